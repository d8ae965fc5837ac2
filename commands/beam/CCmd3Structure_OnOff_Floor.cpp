/*
 * Makes one story of the building visible at a time, from a dialog of story rows or from a typed
 * name. The constructor gathers the stories once; floors, ticks and row ids then share one index,
 * so position k means the same story in each. A clicked row or a matched name is turned into that
 * index for show(), which sets the visibility.
 */
#include "CCmd3Structure_OnOff_Floor.h"
#include "dialog_codes.h"

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_OnOff_Floor, CCmd3)

CCmd3Structure_OnOff_Floor::CCmd3Structure_OnOff_Floor() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    mb_Ticks.assign(mo_Floors.size(), 0);
    // Only the first visible story is ticked: with the second and third of four visible, the ticks
    // become 0,1,0,0. With none visible ml_Shown stays -1.
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mo_Floors[k]->get_mmVisible()) {
            ml_Shown = static_cast<long>(k);
            mb_Ticks[k] = 1;
            break;
        }
}

long CCmd3Structure_OnOff_Floor::DoCmd() {
    if (mo_Floors.empty()) {
        AfxMessageBox("無樓層資料", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return 0;
}

long CCmd3Structure_OnOff_Floor::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("樓層");
    ml_Row_Ids.clear();
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        ml_Row_Ids.push_back(
            dlg_item_checkbox(mo_Floors[k]->get_name(), mb_Ticks[k], mo_Floors[k]->get_Beams().get_count() > 0));
    dlg_item_expand();
    dlg_display();
    return 1;
}

// The index must be valid in mo_Floors; mp_Building is then non-null too, as the list is filled
// only from a building.
void CCmd3Structure_OnOff_Floor::show(long index) {
    for (size_t k = 0; k < mo_Floors.size(); ++k) mo_Floors[k]->set_visible(static_cast<long>(k) == index, 1);
    mp_Building->get_Frames().set_visible(0, 1);
    redraw_all_views(1);
    CKTUI_Manager::get()->call_UIM_CMD(("title " + mo_Floors[static_cast<size_t>(index)]->get_name()).GetString());
}

long CCmd3Structure_OnOff_Floor::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButton) return 0;
    const long id = dlg_getItemID(item);
    for (size_t k = 0; k < ml_Row_Ids.size(); ++k) {
        if (ml_Row_Ids[k] != id) continue;
        // Exactly one tick remains, so clicking the story already shown keeps it ticked.
        for (size_t j = 0; j < mb_Ticks.size(); ++j) mb_Ticks[j] = j == k;
        dlg_flushControl_Item();
        ml_Shown = static_cast<long>(k);
        show(ml_Shown);
        break;
    }
    return 0;
}

long CCmd3Structure_OnOff_Floor::DoCmd_by_args(char* args) {
    // A null argument is taken as an empty name, and the first matching story wins.
    const CString name = CString(args ? args : "").Trim();
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        if (mo_Floors[k]->get_name().CompareNoCase(name) != 0) continue;
        show(static_cast<long>(k));
        return KTUI_CMD_NOTHING;
    }
    CKTUI_Manager::get()->report_error("NG: 無此樓層 " + name);
    return KTUI_CMD_NOTHING;
}

long CCmd3Structure_OnOff_Floor::CBS() {
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
