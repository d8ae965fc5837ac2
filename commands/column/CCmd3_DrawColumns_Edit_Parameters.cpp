/*
 * Shows the column drawing parameters in a dialog and applies each edit as it is made. DLG() binds
 * the rows to the controller's parameters and keeps the ids of rows that need extra work.
 * OnGridNotify() offers an edit first to the attribute editor, then to the floor-group labels, and
 * last sorts it by its code. The sheet size and the unit are edited in members of the command and
 * handed back to the controller when their rows change. ml_Changes counts the edits, and the
 * destructor saves the parameters only when there were any.
 */
#include "CCmd3_DrawColumns_Edit_Parameters.h"

#include <cfloat>

#include "CKTUI_Manager.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "dialog_codes.h"
#include "model_folder.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawColumns_Edit_Parameters, CCmd3)

CCmd3_DrawColumns_Edit_Parameters::CCmd3_DrawColumns_Edit_Parameters() {
    mp_Building = model_of_database(get_database());
    mp_Ctl = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    dlg_expand_groups_set(1);
}

CCmd3_DrawColumns_Edit_Parameters::~CCmd3_DrawColumns_Edit_Parameters() {
    // The attribute kind last shown is saved each time, even without a controller. The parameters
    // are written only after at least one counted edit.
    ini_write(kSection, "ItemActive", nullptr, "%ld", ml_Item_Active);
    if (mp_Ctl && ml_Changes > 0) mp_Ctl->profile_io(1);
}

long CCmd3_DrawColumns_Edit_Parameters::DoCmd() {
    if (ini_read(kSection, "ItemActive", "0", nullptr, "%ld", &ml_Item_Active) != 1) ml_Item_Active = 0;
    if (!mp_Ctl) {
        CKTUI_Manager::get()->report_error("NG: 沒有柱配筋圖");
        return KTUI_CMD_NOTHING;
    }
    const long items = static_cast<long>(mp_Ctl->get_array_entity_attribute().size());
    // The saved index may come from a model with other attribute kinds. With ten kinds, a saved 10
    // is out of range and becomes 0.
    if (ml_Item_Active < 0 || ml_Item_Active >= items) ml_Item_Active = 0;
    // Opened and left as they were, the parameters leave the model unchanged.
    set_model_changed(0);
    DLG();
    return 0;
}

// The arguments are ignored; the command opens the same dialog either way.
long CCmd3_DrawColumns_Edit_Parameters::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3_DrawColumns_Edit_Parameters::DLG() {
    if (!mp_Ctl) return 0;
    if (get_dlg_type() == 2) {
        // The open groups are saved before the old dialog goes and read again before the new one
        // is displayed. OnGridNotify() calls DLG() to rebuild the rows, and the groups would
        // otherwise lose their state each time.
        dlg_expand_groups_write();
        destroy_XTPDialog();
    }
    CKT_DrawColumns_Parameters& p = mp_Ctl->get_Parameters();
    // Copies for the two size rows. An edit reaches the controller only through set_sheet_data()
    // in OnGridNotify().
    mp_Ctl->get_dimension(md_Sheet_W, md_Sheet_H);
    {
        CVORN_Unit& unit = mp_Ctl->get_unit();
        // The name is read from the current unit, so the loop makes each unit current in turn. The
        // starting one is kept here and put back after the loop; without that, opening the dialog
        // would leave the last unit in force.
        ml_Unit = unit.inq_current();
        mo_Units.clear();
        for (long i = 0; i < unit.inq_count(); ++i) {
            unit.set_current(i);
            mo_Units.push_back(unit.get_name());
        }
        unit.set_current(ml_Unit);
    }
    mo_Shape_Rules = {"最小號先", "最大號先", "最多根先"};
    // The value is an index into the three names above, so anything outside 0 to 2 is set to 0
    // before the list uses it.
    if (p.ml_Method_Rebar_Shapes < 0 || p.ml_Method_Rebar_Shapes >= static_cast<long>(mo_Shape_Rules.size()))
        p.ml_Method_Rebar_Shapes = 0;

    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);

    // The largest finite float, used as a bound so wide that the two coordinates are in practice
    // unlimited.
    const double big = 3.4028234663852886e38;
    dlg_item_group("1. 排版參數, cm");
    dlg_item_combo("1.1 排圖次序", CKT_DrawColumns_Parameters::mo_Names_TopFloorGroup_At_First,
                   p.ml_TopFloorGroup_At_First, 1);
    ml_Id_Centering = dlg_item_combo("1.2 置中方式", CKT_Parameters::mo_Names_Centering, p.Centering, 1);
    dlg_item_double("1.3 首張左上X", mp_Ctl->Starting_Point_LT.x, -big, big, 1);
    dlg_item_double("1.4 首張左上Y", mp_Ctl->Starting_Point_LT.y, -big, big, 1);
    // The row gets the address of x and a format for two numbers, so it relies on y lying directly
    // behind x.
    dlg_item_point("1.5 圖紙間距", &mp_Ctl->mo_Clear_Distance.x, "%.2lf,%.2lf", 0, 1);
    // Bound to ml_Unit, not to the unit object; OnGridNotify() makes the chosen unit current.
    ml_Id_Unit = dlg_item_combo("1.6 長度單位,cm", mo_Units, ml_Unit, 1);
    ml_Id_Sheet_W = dlg_item_length("1.7 圖紙寬", md_Sheet_W, 10, DBL_MAX, 1);
    ml_Id_Sheet_H = dlg_item_length("1.8 圖紙高", md_Sheet_H, 10, DBL_MAX, 1);
    dlg_item_length("1.9 圖紙上下留白", p.Indent_Top_Down, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("1.10 圖紙左右留白", p.Indent_Left_Right, -DBL_MAX, DBL_MAX, 1);
    dlg_item_checkbox("1.11 所有對應柱必需有配筋,y", mp_Ctl->mb_All_Members_Must_Be_Ready, 1);
    dlg_item_checkbox("1.12 無編號者不繪圖 ", p.mb_No_Group_No_Draw, 1);
    dlg_item_combo("1.13 矩柱寬高原則,1", CKT_DrawColumns_Parameters::mo_Rules_Rectangle_Column_WH,
                   p.ml_Rules_Rectangle_Column_WH, 1);

    dlg_item_group("2. 圖元屬性");
    // The tenth kind's text keeps its own base point.
    mo_Attributes.edit_ui(*this, mp_Ctl->get_array_entity_attribute(), ml_Item_Active, 9);

    dlg_item_group("3. 幾何參數 cm");
    dlg_item_text("3.1 柱格");
    dlg_item_length("3.1.1 寬-樓群格", p.md_Cell_W_FloorGroup, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.2 寬-柱形狀格,0", p.md_Cell_W_Section_Shape, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.3 高-柱 線 格", p.md_Cell_H_ColumnLine, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.4 高-柱形狀格,0", p.md_Cell_H_Section_Shape, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.5 高-主筋格", p.md_Cell_H_Rebar, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.6 高-剪力筋格-梁柱", p.md_Cell_H_Stirrup_BC, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.7 高-剪力筋格-圍束", p.md_Cell_H_Stirrup_Confined, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.8 高-剪力筋格-中段", p.md_Cell_H_Stirrup_Middle, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("3.1.9 高-斷面尺寸格", p.md_Cell_H_Section_Dimension, -DBL_MAX, DBL_MAX, 1);
    dlg_item_double("3.1.10 斷面格左右留白", p.md_Section_Position_X_Indent, 0, 100, 1);
    dlg_item_double("3.1.11 斷面格上下留白", p.md_Section_Position_Y_Indent, 0, 100, 1);
    dlg_item_checkbox("3.1.12 柱格要分細段", p.mb_Grid_by_Segment, 1);
    dlg_item_text("3.2 主筋及斷面");
    dlg_item_length("3.2.1 主筋繪圖斷面放大倍數,斷面區\n主筋斷面直徑=直徑x放大倍數 >=1.0 ex: 1.5",
                    p.md_Rebar_Diameter_Scale, 0.2, 5, 1);
    dlg_item_length("3.2.2 主筋繪圖斷面放大倍數,字串區\n主筋斷面直徑=字寬x放大倍數 >=0.2,ex: 0.5",
                    p.md_Rebar_Diameter_Scale_TxtW, 0.2, 5, 1);
    dlg_item_length("3.2.3 主筋與箍筋線淨距 (0.)", p.md_Rebar_Hoop_Clear_Distance, 0, 40, 1);
    ml_Id_Shapes = dlg_item_combo("3.2.4 主筋斷面形狀決策", mo_Shape_Rules, p.ml_Method_Rebar_Shapes, 1);
    ml_Id_Section_Position = dlg_item_combo("3.2.5 柱斷面位置決策", CKT_DrawColumns_Parameters::mo_Section_Positions,
                                            p.ml_Section_Position, 1);
    dlg_item_length("3.2.6 繫筋外延長度倍數", p.md_Tie_Extent_1_End, 0, 2, 1);
    dlg_item_text("3.3 樓群名");
    // The parameters add these rows themselves, and edits to them are answered by p.OnGridNotify()
    // below.
    p.edit_ui_some(this);

    dlg_item_group("4. 主筋選項");
    dlg_item_checkbox("4.1 主筋要分層顯示,N", p.mb_Rebar_Text_by_Layer, 1);
    dlg_item_checkbox("4.2 主筋要多列顯示,N", p.mb_Rebar_Text_MultiRow, 1);

    dlg_item_group("5. 剪力筋選項");
    ml_Id_Hoop = dlg_item_combo("5.1 閉合箍筋型式", CKT_Parameters::mo_Names_Hoop_Type, p.ml_Type_Stirrup, 1);
    dlg_item_checkbox("5.2 每格畫剪力筋title", p.mb_Stirrup_Title_At_Each_Cell, 1);
    dlg_item_checkbox("5.3 每格畫水平內格線", p.mb_Draw_Inner_HLines, 1);
    dlg_item_checkbox("5.4 無柱時畫斜線", p.mb_Draw_Mark_On_Empty_Cell, 1);
    dlg_item_checkbox("5.5 加註圍束區長度", p.mb_Cell_H_Stirrup_Confined_Length, 1);
    dlg_item_checkbox("5.6 加註支數\n加註箍數,兩向繫筋數", p.stirrup.mb_3Details, 1);
    // As with the sheet spacing, three numbers are edited from the address of x, so y and z must
    // follow it.
    dlg_item_point("5.7 加註簡圖之圖示定位\n以字寬為單位ex: 1.,4.5,8.", &p.stirrup.mo_Scale3d.x,
                   "%.2lf,%.2lf,%.2lf", 0, 1);
    dlg_item_text("5.9 箍筋標註格式");
    // Shared by the format rows for the joint and the confined zone; the middle zone has a shorter
    // hint of its own. The texts typed there pass through verify_formats() after a change.
    const char* const format2 = "\nex:%s --> #3@10\nex:%s韌性箍-> #3@10韌性箍\nex:%s\"\n\"韌性箍-> #3@10韌性箍";
    dlg_item_text("5.9.1 梁柱接頭箍筋title", p.mo_Title_Stirrups[0], 0, 1);
    dlg_item_text((CString("5.9.2 格式") + format2).GetString(), p.stirrup.mo_Formats[0], 0, 1);
    dlg_item_text("5.9.3 柱圍束區箍筋title", p.mo_Title_Stirrups[1], 0, 1);
    dlg_item_text((CString("5.9.4 格式") + format2).GetString(), p.stirrup.mo_Formats[1], 0, 1);
    dlg_item_text("5.9.5 柱中央區箍筋title", p.mo_Title_Stirrups[2], 0, 1);
    dlg_item_text("5.9.6 格式\nex:%s --> #3@10", p.stirrup.mo_Formats[2], 0, 1);
    dlg_item_text("5.9.7 箍筋圍束長格式\nex:,圍束長%.0lfcm,", p.mo_Title_Conf_Len, 0, 1);

    dlg_expand_groups_read();
    dlg_display();
    CString title;
    title.Format("%s-柱", inq_caption("繪圖參數").GetString());
    dlg_set_title(title);
    return 1;
}

void CCmd3_DrawColumns_Edit_Parameters::update_and_redraw() {
    // The drawings are updated before the views are redrawn, or the views would show the old ones.
    // Callers must have made sure that mp_Ctl is set.
    mp_Ctl->update();
    redraw_all_views(1);
}

long CCmd3_DrawColumns_Edit_Parameters::OnGridNotify(unsigned long long code, long long item) {
    if (!mp_Ctl) return 0;
    // A row edited edits the drawings' parameters: the model has changed.
    if (code == kGridValueChanged || code == kGridButton || code == kGridButtonsItem || code == kGridChoiceChanged)
        set_model_changed(1);
    CKT_DrawColumns_Parameters& p = mp_Ctl->get_Parameters();
    // 1. The attribute rows and the attribute file.
    const CString folder = mp_Building ? model_folder(*mp_Building) : CString();
    // Without a folder the path stays empty, so the editor is not given a bare file name.
    const CString path = folder.IsEmpty() ? CString() : folder + kFileName;
    switch (mo_Attributes.OnGridNotify(*this, code, item, mp_Ctl->get_array_entity_attribute(), path)) {
        // The attributes were replaced from a file, so besides the redraw the rows are rebuilt to
        // show the new values.
        case CTALM_Entity_Attribute_Editor::FILE_READ:
            ++ml_Changes;
            redraw_all_views(1);
            DLG();
            return 0;
        case CTALM_Entity_Attribute_Editor::FILE_DONE: return 0;
        // Another kind was chosen, and its attributes need other rows. The drawings look the same,
        // so there is no redraw.
        case CTALM_Entity_Attribute_Editor::ITEM_CHOSEN:
            ++ml_Changes;
            DLG();
            return 0;
        // These three need only a redraw; the drawings are not updated.
        case CTALM_Entity_Attribute_Editor::COLOUR:
        case CTALM_Entity_Attribute_Editor::BASE_POINT:
        case CTALM_Entity_Attribute_Editor::LINE_TYPE:
            ++ml_Changes;
            redraw_all_views(1);
            return 0;
        case CTALM_Entity_Attribute_Editor::FONT: ++ml_Changes; return 0;
        // Unlike a colour or a line type, a changed value needs the drawings updated before the
        // redraw.
        case CTALM_Entity_Attribute_Editor::VALUE:
            ++ml_Changes;
            update_and_redraw();
            return 0;
        // Nothing is counted yet: the edit goes on to the label rows and then to the switch below.
        case CTALM_Entity_Attribute_Editor::NOT_MINE: break;
    }
    // 2. The floor-group label rows.
    if (p.OnGridNotify(this, code, item)) {
        ++ml_Changes;
        // A format that does not fit its numbers takes its default.
        if (p.verify_formats()) dlg_flushControl_Item();
        // The floors work out their prefixes again before the drawings are updated, so the update
        // does not run with the old ones.
        if (mp_Building)
            for (CKT_Floor* story : mp_Building->get_Floors().get_list()) story->cal_prefix_column(0);
        update_and_redraw();
        return 0;
    }
    const long id = dlg_getItemID(item);
    switch (code) {
        case kGridButton:
            ++ml_Changes;
            update_and_redraw();
            return 0;
        case kGridValueChanged:
            ++ml_Changes;
            // Width and height go in together, so an edit of one passes the other along unchanged:
            // a new width of 90 beside a height of 60 gives (90, 60).
            if (id == ml_Id_Sheet_W || id == ml_Id_Sheet_H) mp_Ctl->set_sheet_data(md_Sheet_W, md_Sheet_H);
            // A hoop format that would read what it is not given takes its
            // default (said in the output).
            if (p.verify_formats()) dlg_flushControl_Item();
            update_and_redraw();
            return 0;
        case kGridChoiceChanged:
            ++ml_Changes;
            // Must come before the update below, which would otherwise run with the unit chosen
            // before.
            if (id == ml_Id_Unit) mp_Ctl->get_unit().set_current(ml_Unit);
            // Only these four lists update the drawings at once. A choice in another list, such as
            // the drawing order, is counted as a change but shows after the next update, for
            // instance through DBM().
            if (id == ml_Id_Section_Position || id == ml_Id_Shapes || id == ml_Id_Unit || id == ml_Id_Hoop)
                update_and_redraw();
            return 0;
        default: return 0;
    }
}

long CCmd3_DrawColumns_Edit_Parameters::DBM() {
    if (!mp_Ctl) return 1;
    // The drawings are tied to their members again first, so the update that follows works with
    // the new ties.
    mp_Ctl->relate_plot_2_member();
    update_and_redraw();
    return 1;
}

long CCmd3_DrawColumns_Edit_Parameters::CBS() {
    // Nothing is applied here, since each edit has already reached the controller; only the notice
    // is sent. Saving is left to the destructor.
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

// Edits are not taken back: the rows change the controller's parameters directly and no earlier
// values are kept.
long CCmd3_DrawColumns_Edit_Parameters::ABORT() { return 1; }

long CCmd3_DrawColumns_Edit_Parameters::MBD(unsigned, double*) { return 0; }
