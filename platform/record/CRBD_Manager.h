#pragma once
// The right-button menu manager: builds the context menu of a record as a
// list of items and runs the item chosen on the current selection.
//
// Building: a record with a menu child shift n shows the menu of its n-th
// ancestor; otherwise the record's own Menuitem_append fills the list.
// Running: the item's owner when it names one; else the father when it runs
// its children's items (Menuitem_child_is_owner), else the record the menu
// is for when it runs its own (Menuitem_is_owner). A command that no record
// runs (Menuitem_execute answers 0) goes to the UI manager as the text
// "<command> <arguments>" with the selection as argument objects.
#include <vector>

#include "CVORN_MenuItem.h"

class CRecord;

class CRBD_Manager {
public:
    CRBD_Manager() = default;

    void set_objects(const std::vector<CRecord*>& selection) { mo_Objects = selection; }
    const std::vector<CRecord*>& get_objects() const { return mo_Objects; }

    // The record whose menu is shown for record (see above).
    static CRecord* menu_record(CRecord* record);
    // Empties items and fills them with the menu of record; answers the
    // record whose menu it is.
    CRecord* build_menu(CRecord* record, std::vector<CVORN_MenuItem>& items);
    // Runs item, chosen in the menu of record, on the selection (on record
    // alone when nothing is selected). A greyed item runs nothing: 0.
    // Otherwise what the runner answered.
    long execute(CRecord* record, CVORN_MenuItem& item);

private:
    std::vector<CRecord*> mo_Objects;
};
