#pragma once
// A choice item: a titled list of entries, each a text with a value, of
// which one is chosen. Settings hold one where a choice's meaning is a value
// (a method number, a drawing format) rather than a position in the list.
//
// The title is the caption of the item's dialog row and may carry hints after
// "\n". It also names the entry chosen while nothing else chose one: "def=N"
// anywhere in it, else a first line ending in ",N", picks the N-th entry
// (counting from 1); without either the first entry is the default.
//
// The profile keeps the value of the chosen entry ("%ld"). Owners load the
// profile before they give the item its entries; a value read then is
// remembered and chooses its entry when that entry is added.
#include <vector>

#include "CString.h"

class CVORN_DLGx;

class CDlgItem_ComboN_String {
public:
    CDlgItem_ComboN_String() = default;
    // Copies title, entries and choice; a copy is in no dialog.
    CDlgItem_ComboN_String(const CDlgItem_ComboN_String& other);
    CDlgItem_ComboN_String& operator=(const CDlgItem_ComboN_String& other);

    // The title, then the entry texts, ended by a null pointer; the entries
    // get the values 0, 1, 2, ... in that order and replace any before.
    void init(const char* title, ...) __attribute__((sentinel));
    void set_title(const char* title) { mo_Title = title; }
    const CString& get_title() const { return mo_Title; }
    // Appends an entry.
    void add(const char* text, long value);

    long get_count() const { return static_cast<long>(mo_Texts.size()); }
    const std::vector<CString>& get_texts() const { return mo_Texts; }
    // The text of an entry; empty for an index out of range.
    CString get_text(long index) const;
    // The text of the chosen entry.
    CString get_text() const { return get_text(get_index()); }

    // The entry the title names as default (see above), limited to the
    // entries there are; -1 without entries.
    long get_default_index() const;
    // The chosen entry: the one chosen last, else the default; -1 without entries.
    long get_index() const;
    // 1 when index names an entry (it becomes the choice), else 0.
    int set_index(long index);
    // The value of the chosen entry. Without entries: the value set or read
    // for an entry still to come, else 0.
    long get_value() const;
    // Chooses the first entry with that value: 1. Without entries the value
    // waits for its entry: 1. A value no entry has: 0, the choice is kept.
    int set_value(long value);

    // Adds the item's combo row (caption = title) to the dialog; answers its id.
    long edit_ui(CVORN_DLGx* dlg, int enabled = 1);
    // 1 when the notification is a change of this item's row (the row has
    // already stored the new choice), else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

    // io 0 reads the chosen value under key (a missing key or a text that is
    // not a whole number leaves the choice alone); any other io writes it.
    // A null file means the application profile.
    void profile_io(long io, const char* section, const char* key, const char* file = nullptr);

private:
    CString mo_Title;
    std::vector<CString> mo_Texts;
    std::vector<long> mo_Values;
    long ml_Index = -1;       // -1: nothing chosen, the default applies
    bool mb_Pending = false;  // ml_Pending waits for an entry with that value
    long ml_Pending = 0;
    long ml_ItemID = 0;       // row of the dialog the item was last shown in
};
