#pragma once
// A choice item whose title carries a hint line an entry: the dialog row's
// caption is the whole title, its first line the item's name and each
// further line what an entry does ("7.4 自動主筋支數\n1.依據每層最大支數自動
// 調整\n2.依據輸入值,不自動調整def"); the choices are the entries' short texts
// ("1.要自動調整", "2.不自動調整"). The hint line that ends in "def" names the
// entry chosen while nothing else chose one; without one it is the first.
//
// Settings keep the chosen entry's place ("%ld", 0 for the first): the
// meaning of such a choice is its place in the list.
#include <vector>

#include "CString.h"

class CVORN_DLGx;

class CDlgItem_Combo_HT {
public:
    // The title, then the entry texts, ended by a null pointer; they replace
    // any before.
    void init(const char* title, ...) __attribute__((sentinel));
    void set_title(const char* title) { mo_Title = title; }
    const CString& get_title() const { return mo_Title; }
    void add(const char* text) { mo_Texts.emplace_back(text); }

    long get_count() const { return static_cast<long>(mo_Texts.size()); }
    const std::vector<CString>& get_texts() const { return mo_Texts; }
    // The entry the title's hint lines name as default, else the first; -1
    // without entries.
    long get_default_index() const;
    // The chosen entry: the one chosen last, else the default.
    long get_index() const;
    // 1 when index names an entry (it becomes the choice), else 0.
    int set_index(long index);
    // The chosen entry's text; empty without entries.
    CString get_text() const;

    // Adds the item's combo row to the dialog; answers its id.
    long edit_ui(CVORN_DLGx* dlg, int enabled = 1);
    // 1 when the notification is a change of this item's row (the row has
    // already stored the choice), else 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);

    // io 0 reads the chosen place under key (missing, not a whole number or
    // no entry's place: the choice stays); any other io writes it. A null
    // file means the application profile.
    void profile_io(long io, const char* section, const char* key, const char* file = nullptr);

private:
    CString mo_Title;
    std::vector<CString> mo_Texts;
    long ml_Index = -1;  // -1: nothing chosen, the default applies
    long ml_Read = -1;   // a place read before its entry was added
    long ml_ItemID = 0;
};
