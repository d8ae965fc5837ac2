/*
 * Building a menu and running its item both resolve the record through menu_record, so the
 * fallback runner is sought from the record whose menu was shown.
 */
#include "CRBD_Manager.h"

#include "CKTUI_Manager.h"
#include "CRecord.h"

CRecord* CRBD_Manager::menu_record(CRecord* record) {
    if (!record) return nullptr;
    // The shift is read once, from the starting record; a shift of 3 with one ancestor stops at
    // that ancestor.
    for (int shift = record->Menuitem_get_child_shift(); shift > 0 && record->get_father(); --shift)
        record = record->get_father();
    return record;
}

CRecord* CRBD_Manager::build_menu(CRecord* record, std::vector<CVORN_MenuItem>& items) {
    items.clear();
    CRecord* shown = menu_record(record);
    if (shown) shown->Menuitem_append(this, items);
    return shown;
}

long CRBD_Manager::execute(CRecord* record, CVORN_MenuItem& item) {
    if (item.is_grey()) return 0;
    CRecord* shown = menu_record(record);
    std::vector<CRecord*> selection = mo_Objects;
    if (selection.empty() && shown) selection.push_back(shown);

    CRecord* runner = item.mp_Owner;
    if (!runner && shown) {
        CRecord* father = shown->get_father();
        if (father && father->Menuitem_child_is_owner(shown))
            runner = father;
        else if (shown->Menuitem_is_owner())
            runner = shown;
    }
    if (runner) {
        const long done = runner->Menuitem_execute(item, selection);
        // Any nonzero answer, negative included, ends here.
        if (done) return done;
    }
    CString text = item.mo_Command;
    if (!item.mo_Arguments.IsEmpty()) text += " " + item.mo_Arguments;
    std::vector<CObject*> objects(selection.begin(), selection.end());
    return CKTUI_Manager::get()->run_command(text, objects);
}
