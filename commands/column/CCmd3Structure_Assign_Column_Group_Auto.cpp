/*
 * Runs a dialog that numbers columns after a standard column floor group. The command first sees
 * that the model has column floor groups, ticks them all, makes the first one the standard and
 * sets the view to show columns and their names. From then on the work is driven by the dialog's
 * notifications: the ticks are copied into the floor groups, the floors to work on are selected
 * from them, and the numbering or deletion runs on those floors. The group list, the ticks and the
 * dialog rows share one index, so they must stay the same length and in the same order.
 */
#include "CCmd3Structure_Assign_Column_Group_Auto.h"

#include "CKTUI_Manager.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Group_ColumnCtl.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_FloorGroup.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "member_numbering.h"
#include "model_folder.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Assign_Column_Group_Auto, CCmd3)

namespace {

// One section name for the constructor, the destructor and profile_io, so that all of them address
// the same stored entry for the 串柱方法 choice.
const char* const kSection = "CCmd3Structure_Assign_Column_Group_Auto";

// A refusal the run says in a box and the script sees as a failure.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

}  // namespace

CCmd3Structure_Assign_Column_Group_Auto::CCmd3Structure_Assign_Column_Group_Auto() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_UnionCtl.profile_io(0, kSection, "mo_UnionCtl");
    mo_UnionCtl.set_title(
        "串柱方法,1\n1.VORN:依平行,斷面,支撐條件,相續串接\n2.PMEMBER:依PMEMBER串梁\n3.GROUP DEFINITION:依GROUP "
        "DEFINITION串梁\n4.no:不串柱");
    mo_UnionCtl.add("1.VORN", 1);
    CString text;
    // Methods 2 and 3 are offered only when else_text succeeds for their keyword in this model;
    // without a model just 1 and 4 are listed.
    if (mp_Building && vorn::numbering::else_text(*mp_Building, "PMEMBER", text)) mo_UnionCtl.add("2.PMEMBER", 2);
    if (mp_Building && vorn::numbering::else_text(*mp_Building, "GROUP DEFINITION", text))
        mo_UnionCtl.add("3.GROUP DEFINITION", 3);
    // The entry labelled 4 is added with 0, so label numbers and values are not interchangeable.
    mo_UnionCtl.add("4.NO,不串梁", 0);
}

CCmd3Structure_Assign_Column_Group_Auto::~CCmd3Structure_Assign_Column_Group_Auto() {
    mo_UnionCtl.profile_io(1, kSection, "mo_UnionCtl");
}

void CCmd3Structure_Assign_Column_Group_Auto::profile_io(long io) {
    mo_UnionCtl.profile_io(io ? 1 : 0, kSection, "mo_UnionCtl");
}

// Returns as soon as the dialog is set up; numbering and deleting happen later through
// OnGridNotify.
long CCmd3Structure_Assign_Column_Group_Auto::DoCmd() {
    if (!mp_Building || mp_Building->get_Floors().is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    // The pointer is taken before the groups are built below and is used afterwards, so the code
    // counts on the list being filled in place.
    mp_FloorGroups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Column));
    // A model whose stories were never put in column floor groups gets them
    // by its columns: stories whose columns differ are not drawn as one.
    const CString made = vorn::numbering::set_column_floor_groups(*mp_Building);
    bool changed = !made.IsEmpty();
    if (changed) {
        // Reached only when nothing was built above and the list is still empty; groups that
        // already exist are left as they are.
        CKTUI_Manager::get()->KTUI_output_strings("柱樓群依各層柱斷面建立: " + made, "\n");
    } else if (mp_FloorGroups && mp_FloorGroups->empty()) {
        floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Column));
        changed = true;
    }
    // Rebuilt from nothing on each run, with one entry per group, so that mo_Flags[i] belongs to
    // group i.
    mo_Flags.clear();
    if (mp_FloorGroups)
        for (CVORN_FloorGroup& g : *mp_FloorGroups) {
            // A group that already had setting 1 does not count as a change.
            changed = changed || g.get_setting() != 1;
            g.set_setting(1);
            mo_Flags.push_back(1);
        }
    // The dialog left without numbering leaves the model as it was.
    set_model_changed(changed ? 1 : 0);
    // -1 stands for no standard, which compute refuses.
    ml_Standard = mp_FloorGroups && !mp_FloorGroups->empty() ? 0 : -1;
    if (CKT_Column::ml_DisplayName_Format_ID != 5) {
        CKT_Column::set_DisplayName_Format_ID(5);
        std::vector<CKT_Floor*> floors;
        mp_Building->get_FloorVector_No_Dummy_Base(floors);
        // Each column has its display name renewed after the format changes, so this must come
        // before the redraw below.
        for (CKT_Floor* f : floors)
            for (CKT_Column* c : f->get_Columns().get_list()) c->update_DisplayName();
    }
    if (CKT_DrawCtl_Drawing* d = CKT_DrawCtl_Drawing::get(); d && d->ml_Mode_Column_Color != 1) {
        d->ml_Mode_Column_Color = 1;
        CKTUI_Manager::get()->call_UIM_CMD("new.attr column");
    }
    if (CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get()) {
        o->set_column_line(1);
        o->set_column_2D(1);
        o->set_column_3D(0);
        o->set_column_name(1);
    }
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    DLG();
    return 0;
}

// Builds the dialog anew each time; one of type 2 that is still open is destroyed first.
long CCmd3Structure_Assign_Column_Group_Auto::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "暫存", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 串柱方法:");
    mo_UnionCtl.edit_ui(this);
    dlg_item_group("2. 分段選項:\n已設編號的不再更動\n標準層計算後,其餘各樓層編號同標準層");
    CKT_Group_ColumnCtl::get()->edit_ui(this);
    ml_Id_Format = dlg_item_combo("顯示", CKT_Column::mo_DisplayName_Titles, CKT_Column::ml_DisplayName_Format_ID, 1);
    dlg_item_group("3. 指定樓群範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Row ids belong to the dialog just built, so those of an earlier one are dropped before the
    // new ones are collected in group order.
    mo_Group_Rows.clear();
    if (mp_FloorGroups)
        for (size_t i = 0; i < mp_FloorGroups->size(); ++i)
            mo_Group_Rows.push_back(dlg_item_checkbox((*mp_FloorGroups)[i].get_name(), mo_Flags[i], 1));
    dlg_item_group("4. 功能");
    dlg_item_buttons("4.1計算編號 1/t4.2刪除編號 1", 1, 2, &ml_Id_Compute, &ml_Id_Delete, nullptr);
    dlg_item_buttons(". 1/t4.3刪除串柱 1", 1, 2, &ml_Id_Spare, &ml_Id_Unions, nullptr);
    dlg_item_expand();
    dlg_display();
    set_captions();
    return 1;
}

// Rewrites each row's caption from its group name, which also clears the mark from the former
// standard: when it moves from row 0 to row 2, row 0 gets its bare name back and row 2 gains
// "...active".
void CCmd3Structure_Assign_Column_Group_Auto::set_captions() {
    if (!mp_FloorGroups) return;
    for (size_t i = 0; i < mo_Group_Rows.size() && i < mp_FloorGroups->size(); ++i) {
        CString caption = (*mp_FloorGroups)[i].get_name();
        if (static_cast<long>(i) == ml_Standard) caption += "   ...active";
        dlg_itemset_caption(mo_Group_Rows[i], caption);
    }
}

// Also writes to the model's groups: flags 1, 0, 1 become settings 1, 0, 1 before selected_floors
// reads them. Call it rather than selected_floors directly, or the selection may follow older
// settings.
std::vector<CKT_Floor*> CCmd3Structure_Assign_Column_Group_Auto::collected_floors() {
    if (!mp_FloorGroups) return {};
    for (size_t i = 0; i < mp_FloorGroups->size() && i < mo_Flags.size(); ++i) (*mp_FloorGroups)[i].set_setting(mo_Flags[i]);
    return vorn::numbering::selected_floors(*mp_FloorGroups);
}

long CCmd3Structure_Assign_Column_Group_Auto::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Group rows are looked up first, and a match returns 0 whatever the code, so the tests
    // further down see only the other items.
    for (size_t i = 0; i < mo_Group_Rows.size(); ++i) {
        if (mo_Group_Rows[i] != id) continue;
        // The menu is not offered on the row that is already the standard. Choosing a standard
        // does not tick its group, and compute asks for both.
        if (code == kGridRowRequest && static_cast<long>(i) != ml_Standard) {
            const std::vector<KTUI_menu_item> items = {{"1.set active", false}};
            if (KTUI_popup_menu("設定標準層", items) == 1) {
                ml_Standard = static_cast<long>(i);
                set_captions();
            }
        } else if (code == kGridButton && mp_FloorGroups) {
            (*mp_FloorGroups)[i].set_setting(mo_Flags[i]);
        }
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Format) {
        std::vector<CKT_Floor*> floors;
        mp_Building->get_FloorVector_No_Dummy_Base(floors);
        for (CKT_Floor* f : floors)
            for (CKT_Column* c : f->get_Columns().get_list()) c->update_DisplayName();
        CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        // Inverting turns flags 1, 0, 1 into 0, 1, 0.
        for (size_t i = 0; i < mo_Flags.size(); ++i) mo_Flags[i] = id == ml_Id_All ? 1 : !mo_Flags[i];
        // Called only to copy the flags into the groups; the floors it returns are not needed.
        collected_floors();
        dlg_flushControl_Item(nullptr);
    } else if (id == ml_Id_Compute) {
        compute();
    } else if (id == ml_Id_Delete || id == ml_Id_Unions) {
        // Both deletions reach only the floors selected through the ticks, and the views are
        // redrawn only if something was deleted.
        std::vector<CKT_Floor*> floors = collected_floors();
        const int changed = id == ml_Id_Delete ? CKT_Floor::delete_all_groups_column(floors)
                                               : CKT_Floor::delete_all_unions_column(floors);
        if (changed) redraw_all_views(1);
    }
    return 0;
}

// Returns 1 once columns have been numbered, and 0 on a refusal or when the run had no columns.
int CCmd3Structure_Assign_Column_Group_Auto::compute() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    // The range test has to come first, because ml_Standard is used as an index into the flags and
    // the groups below.
    if (ml_Standard < 0 || !mp_FloorGroups || ml_Standard >= static_cast<long>(mp_FloorGroups->size())) {
        refuse("NG:尚未設定標準層");
        return 0;
    }
    if (!mo_Flags[static_cast<size_t>(ml_Standard)]) {
        refuse("NG:雖已設定標準層,但尚未勾選,計算中止");
        return 0;
    }
    const CVORN_FloorGroup& standard = (*mp_FloorGroups)[static_cast<size_t>(ml_Standard)];
    if (standard.get_floors().empty()) {
        // Nothing to number the other stories after.
        refuse("NG:標準層沒有樓層,計算中止");
        return 0;
    }
    // The run gets a single floor as its standard, the first of the standard group, along with the
    // selected floors and the chosen 串柱 method.
    vorn::numbering::ColumnNumberingRun run =
        vorn::numbering::number_columns(*mp_Building, floors, standard.get_floors().front(), mo_UnionCtl.get_value());
    // With no columns the report goes to a box and the output, and the text editor and the redraw
    // are skipped.
    if (run.columns == 0) {
        AfxMessageBox(run.report, MB_OK);
        CKTUI_Manager::get()->KTUI_output_strings(run.report, "\r\n");
        return 0;
    }
    redraw_all_views(1);
    const CString path = model_folder(*mp_Building) + "tmp-column-grouping.txt";
    KTUI_invoke_text_editor2(path, 0, run.report, 0);
    CKTUI_Manager::get()->KTUI_output_strings(run.report, "\r\n");
    // A line's number is carried to a column only where the group of that
    // number on its story and on the other stories of its column floor group
    // holds columns of the same shape.
    for (const vorn::numbering::ColumnNumberingRun::NotCarried& n : run.not_carried) {
        CString line;
        // Names the place of the differing section: the same story when apart is null or equals
        // the column's own floor, otherwise the other story. For a column on 3F with apart on 5F,
        // the text reads "同柱樓群之 5F".
        const CString where = !n.apart || n.apart == n.floor ? CString("同層 ") : "同柱樓群之 " + n.apart->get_name() + " ";
        // Ends with the number the column got instead, or "?" if it has no group.
        line.Format("NOTE: %s %s 斷面與%s%s 不同, 未沿用柱線編號, 改編為 %s", n.floor->get_name().GetString(),
                    n.column->get_name().GetString(), where.GetString(), n.name.GetString(),
                    n.column->get_mpGroup() ? n.column->get_mpGroup()->get_name().GetString() : "?");
        CKTUI_Manager::get()->KTUI_output_strings(line, "\n");
    }
    return 1;
}
