/*
 * Edits the project texts of one building and chooses the rebar table in use. DoCmd and
 * DoCmd_by_args gather records, and start() accepts them only if they are a single building, then
 * copies its texts and notes the current table. The two kinds of data take different paths: texts
 * wait in the members until CBS writes them, while OnGridNotify puts a chosen table in force at
 * once. ABORT therefore has the table to put back, but leaves texts already written.
 */
#include "CCmd3_TALM_Set_Building_Data.h"
#include "dialog_codes.h"

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "structure_command_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_TALM_Set_Building_Data, CCmd3)

namespace {

const char* const kOnlyOne = "NG: only 1 object allowed";

// The names of the rebar tables, in their order.
std::vector<CString> table_names() {
    // A name's place in this list is the table's index, which lets ml_Table serve both as the
    // combo's choice and as the argument of get_table.
    std::vector<CString> names;
    const CVORN_RebarTableCtl* tables = CVORN_RebarTableCtl::get();
    for (long i = 0; i < tables->get_count(); ++i) names.push_back(tables->get_table(i)->get_name());
    return names;
}

}  // namespace

long CCmd3_TALM_Set_Building_Data::DoCmd() {
    // Started without an object it takes what is selected, if anything.
    std::vector<CRecord*> records;
    // A selection entry counts only if its serial still finds a live record and that record is the
    // same object. The stored pointer is compared but not followed, so an entry left by a deleted
    // record is skipped.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) records.push_back(r);
    if (records.empty()) return KTUI_CMD_NOTHING;
    return start(records);
}

long CCmd3_TALM_Set_Building_Data::DoCmd_by_args(char*) {
    // The words typed are not used: the command works on its object.
    std::vector<CRecord*> records;
    pointer_2_objects(&mo_Messenger.mo_Objects, records);
    // Only words typed: the selection.
    if (mo_Messenger.mo_Objects.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) records.push_back(r);
    return start(records);
}

long CCmd3_TALM_Set_Building_Data::start(const std::vector<CRecord*>& records) {
    // Two records give null here even if one of them is the building, and so does a single record
    // of another type. The message box shows the same text for both cases; the reported error
    // tells them apart.
    CKT_Model* building = records.size() == 1 ? dynamic_cast<CKT_Model*>(records.front()) : nullptr;
    if (!building) {
        AfxMessageBox(kOnlyOne, MB_OK);
        CKTUI_Manager::get()->report_error(
            records.size() == 1 ? CString(kOnlyOne) + ": the object is not the building" : CString(kOnlyOne));
        set_model_changed(0);
        return KTUI_CMD_FAILED;
    }
    mp_Building = building;
    mo_Name = building->get_name();
    mo_Client = building->get_Client();
    mo_Construction = building->get_Construction();
    mo_Architecture = building->get_Architecture();
    mo_Structural = building->get_Structural();
    const CVORN_RebarTableCtl* tables = CVORN_RebarTableCtl::get();
    ml_Table = tables->get_active_index();
    // Two names are kept because the table in force and the name stored in the building are
    // separate values and may differ; ABORT puts back each from its own copy.
    mo_Start_Table = tables->get_active_table()->get_name();
    mo_Start_Building_Table = building->get_RebarTable();
    set_model_changed(0);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_TALM_Set_Building_Data::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.專案資料");
    dlg_item_text("建物名稱", mo_Name, 0, 1);
    dlg_item_text("客戶名稱", mo_Client, 0, 1);
    dlg_item_text("施工規劃", mo_Construction, 0, 1);
    dlg_item_text("結構設計", mo_Structural, 0, 1);
    dlg_item_text("建築設計", mo_Architecture, 0, 1);
    dlg_item_group("2.鋼筋規格");
    ml_Id_Table = dlg_item_combo("規格表", table_names(), ml_Table, ml_Flag);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_TALM_Set_Building_Data::OnGridNotify(unsigned long long code, long long item) {
    // Edits of the text rows end here with 0, as they need no action before CBS.
    if (code != kGridChoiceChanged || dlg_getItemID(item) != ml_Id_Table || !mp_Building) return 0;
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_table(ml_Table);
    if (!table) return 0;
    CVORN_RebarTableCtl::get()->set_active_table(table->get_name());
    mp_Building->set_RebarTable(table->get_name());
    set_model_changed(1);
    return 1;
}

long CCmd3_TALM_Set_Building_Data::CBS() {
    if (!mp_Building) return 0;
    mp_Building->set_name(mo_Name);
    mp_Building->set_Client(mo_Client);
    mp_Building->set_Construction(mo_Construction);
    mp_Building->set_Structural(mo_Structural);
    mp_Building->set_Architecture(mo_Architecture);
    // The tree shows the building by its name.
    mp_Building->node_draw_name(nullptr);
    // ABORT reads this to keep the model marked as changed once texts have been written.
    mb_Texts_Applied = true;
    set_model_changed(1);
    return 1;
}

long CCmd3_TALM_Set_Building_Data::ABORT() {
    // The table chosen during the run goes back to the one it started with.
    if (mp_Building && !mo_Start_Table.IsEmpty()) {
        CVORN_RebarTableCtl::get()->set_active_table(mo_Start_Table);
        mp_Building->set_RebarTable(mo_Start_Building_Table);
        // The index is read again after the table is back, so the combo shows the restored table.
        ml_Table = CVORN_RebarTableCtl::get()->get_active_index();
        dlg_updateControl_Item(&ml_Table);
        set_model_changed(mb_Texts_Applied ? 1 : 0);
    }
    return 1;
}

long CCmd3_TALM_Set_Building_Data::UNDO() { return 1; }
