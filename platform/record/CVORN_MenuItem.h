#pragma once
// One entry of a record's context menu, as data: what the menu shows (label,
// greyed or not), what choosing it runs (command text and argument text,
// "key=value;key=value;"), and the records it concerns. The menu is built by
// the records (Menuitem_append) and run by CRBD_Manager, so it can be listed
// and executed without a window.
#include "CString.h"
#include "afx_types.h"

class CRecord;

class CVORN_MenuItem {
public:
    enum : DWORD { STATE_GREY = 0x01 };

    CVORN_MenuItem() = default;
    CVORN_MenuItem(const char* label, const char* command, const char* arguments = "")
        : mo_Label(label), mo_Command(command), mo_Arguments(arguments) {}

    // Back to a new item: texts empty, words 0 and 1, no records, offered in
    // every host application.
    void reset() { *this = CVORN_MenuItem(); }

    // Clears (on 0) or sets the bit of a host application ("VORN_Scenova",
    // "VORN_Trovane", ...): an item whose bit is clear is not offered when
    // the program runs as that host.
    static void reset_bit_muRuningApp(CVORN_MenuItem& item, const char* app, int on);
    // Whether the item is offered when running as that host application.
    int is_offered_in(const char* app) const;

    int is_grey() const { return (mu_State & STATE_GREY) != 0; }

    CString mo_Label;
    long ml_ID = 0;           // the integer field: a position or code the builder chooses
    CString mo_Command;
    CString mo_Arguments;
    DWORD mu_State = 0;       // bit 0: greyed
    CString mo_Reason;        // why the item is greyed, shown as its tip
    DWORD mu_Shown = 1;       // the second word: 1 shows the item
    CRecord* mp_Record = nullptr;  // the record the item concerns (its subject)
    CRecord* mp_Owner = nullptr;   // the record that runs it; null: the record the menu is for
    DWORD mu_RuningApp = 0xFFFFFFFFu;
};
