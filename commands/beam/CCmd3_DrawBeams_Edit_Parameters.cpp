/*
 * Edits the beam drawings' parameters, the controller's sheet data and the entity attributes in
 * one dialog, with the result drawn as rows change. DoCmd turns off the controller's two recompute
 * switches while the command lives, and the destructor puts them back; in between an update lays
 * the sheets out without recomputing boundaries and bars. DLG copies controller values into
 * members for the rows, and OnGridNotify passes an edit to the attribute editor, then to the
 * parameters, then to the rows handled here. DBM is the way to ask for a full rebuild meanwhile.
 */
#include "CCmd3_DrawBeams_Edit_Parameters.h"

#include <algorithm>
#include <cfloat>

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Model.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "dialog_codes.h"
#include "model_folder.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Edit_Parameters, CCmd3)

CCmd3_DrawBeams_Edit_Parameters::CCmd3_DrawBeams_Edit_Parameters() {
    mp_Building = model_of_database(get_database());
    // Stays null without a model. DoCmd then refuses with a message, and the handlers that use the
    // controller test it first.
    mp_Ctl = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    dlg_expand_groups_set(1);
}

CCmd3_DrawBeams_Edit_Parameters::~CCmd3_DrawBeams_Edit_Parameters() {
    // The chosen attribute is remembered for the next run even when there is no controller.
    ini_write(kSection, "ItemActive", nullptr, "%ld", ml_Item_Active);
    if (!mp_Ctl) return;
    // The switches go back to what they were, so that later updates (a
    // design run) recompute the boundaries and bars again.
    if (mb_Switches_Taken) {
        // Done only when DoCmd got as far as saving the switches; otherwise the saved values did
        // not come from the controller and would overwrite its settings.
        mp_Ctl->set_flag_ReCompute_Boundary(mb_Saved_Boundary);
        mp_Ctl->set_flag_ReCompute_Group_Rebar(mb_Saved_Rebar);
    }
    mp_Ctl->profile_io(1);
}

long CCmd3_DrawBeams_Edit_Parameters::DoCmd() {
    // Anything but one value read counts as no stored choice and gives item 0.
    if (ini_read(kSection, "ItemActive", "0", nullptr, "%ld", &ml_Item_Active) != 1) ml_Item_Active = 0;
    if (!mp_Ctl) {
        CKTUI_Manager::get()->report_error("NG: 沒有梁配筋圖");
        return KTUI_CMD_NOTHING;
    }
    const long items = static_cast<long>(mp_Ctl->get_array_entity_attribute().size());
    // The stored number may come from a longer list of attributes, so it is checked against the
    // present one: 12 stored with 10 items gives 0.
    if (ml_Item_Active < 0 || ml_Item_Active >= items) ml_Item_Active = 0;
    // Updates while the dialog is open only lay the sheets out again.
    mb_Saved_Boundary = mp_Ctl->inq_flag_ReCompute_Boundary();
    // Both switches are read before they are set to 0 below, and the flag tells the destructor
    // that there is something to put back.
    mb_Saved_Rebar = mp_Ctl->inq_flag_ReCompute_Group_Rebar();
    mb_Switches_Taken = true;
    mp_Ctl->set_flag_ReCompute_Boundary(0);
    mp_Ctl->set_flag_ReCompute_Group_Rebar(0);
    // Opened and left as they were, the parameters leave the model unchanged.
    set_model_changed(0);
    DLG();
    return 0;
}

long CCmd3_DrawBeams_Edit_Parameters::DoCmd_by_args(char*) { return DoCmd(); }

void CCmd3_DrawBeams_Edit_Parameters::set_title() {
    CString title;
    title.Format("%s-梁", inq_caption("繪圖參數").GetString());
    dlg_set_title(title);
}

// Can be called again while the dialog is open: it builds every row from the present values, which
// is how a change of format or attribute brings other rows.
long CCmd3_DrawBeams_Edit_Parameters::DLG() {
    if (!mp_Ctl) return 0;
    if (get_dlg_type() == 2) {
        // The open and closed groups are written before the old dialog goes and read back once the
        // new rows exist, so a rebuild does not fold them.
        dlg_expand_groups_write();
        destroy_XTPDialog();
    }
    CKT_DrawBeams_Parameters& p = mp_Ctl->get_Parameters();
    // The ordering is the controller's (the parameters take it when saved).
    p.mo_Ordering_Ignored_Head_Characters = mp_Ctl->get_Rank_Excluded();
    // Copied from the controller at every build, so a change made only in the parameters would be
    // lost here. OnGridNotify therefore writes this list to both.
    p.mo_Ordering_Table_Ascending_Header = mp_Ctl->get_Rank_Prefixes();
    mo_Ordering_Text.Empty();
    // Joins the list for the text row: B, G, FB is shown as "B ,G ,FB". An edit is split into a
    // list again in OnGridNotify.
    for (size_t i = 0; i < p.mo_Ordering_Table_Ascending_Header.size(); ++i) {
        if (i) mo_Ordering_Text += " ,";
        mo_Ordering_Text += p.mo_Ordering_Table_Ascending_Header[i];
    }
    // The sheet size is edited in copies; it reaches the controller only through set_sheet_data
    // when one of the two rows changes.
    mp_Ctl->get_dimension(md_Sheet_W, md_Sheet_H);
    mo_Prefix = mp_Ctl->get_PageName_Prefix();
    {
        CVORN_Unit& unit = mp_Ctl->get_unit();
        ml_Unit = unit.inq_current();
        mo_Units.clear();
        // A unit's name can be read only while that unit is current, so the loop makes each one
        // current in turn.
        for (long i = 0; i < unit.inq_count(); ++i) {
            unit.set_current(i);
            mo_Units.push_back(unit.get_name());
        }
        // Puts back the unit in use. With three units and number 1 in use the loop ends on 2, and
        // without this line opening the dialog would change the unit.
        unit.set_current(ml_Unit);
    }

    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);

    const double big = 3.4028234663852886e38;
    dlg_item_group("1.排版參數, cm");
    p.edit_ui_format(this, 1, 1);
    dlg_item_checkbox("1.1 依梁編排序1-(yes)", p.mb_Odering_By_GroupName, 1);
    // Ids are kept for the rows whose edit needs more than the stored value, such as this one,
    // which the controller must be told of as well.
    ml_Id_Head = dlg_item_text("1.2 依梁編排序2-忽略首字(cC)", p.mo_Ordering_Ignored_Head_Characters, 0, 1);
    dlg_item_text("1.3 依梁編排序3-尾定界符\n截除尾字串,可為空,\n,若為'-',則將B12-ABC截為B12",
                  p.mo_Ordering_Ignored_Tail_delimiter, 0, 1);
    ml_Id_Ordering = dlg_item_text("1.4 依梁編排序4-指定次序\nex: B,G,b,FB,FG 或 G,B0*,B*a", mo_Ordering_Text, 0, 1);
    dlg_item_checkbox("1.5 樓層排版:低樓在前,高樓在後(1)", p.Nesting_LowestFloor_First, 1);
    dlg_item_checkbox("1.6 樓層排版:圖紙左下方是排版起點(0)", p.Nesting_LowestFloor_At_SheetBottom, 1);
    dlg_item_checkbox("1.7 排版時要併圖", p.Nesting_Merge_Sheets, 1);
    dlg_item_combo("1.8 摘要字串排列", CKT_Parameters::mo_Names_Summery_Method, p.Summery_Method, 1);
    dlg_item_combo("1.9 置中方式", CKT_Parameters::mo_Names_Centering, p.Centering, 1);
    dlg_item_double("1.10 首張紙左上X", mp_Ctl->Starting_Point_LT.x, -big, big, 1);
    dlg_item_double("1.11 首張紙左上Y", mp_Ctl->Starting_Point_LT.y, -big, big, 1);
    dlg_item_point("1.12 圖紙間距", &mp_Ctl->mo_Clear_Distance.x, "%.2lf,%.2lf", 0, 1);
    ml_Id_Unit = dlg_item_combo("1.13 長度單位,cm", mo_Units, ml_Unit, 1);
    ml_Id_Sheet_W = dlg_item_length("1.14 圖紙寬", md_Sheet_W, 10, DBL_MAX, 1);
    ml_Id_Sheet_H = dlg_item_length("1.15 圖紙高", md_Sheet_H, 10, DBL_MAX, 1);
    ml_Id_Prefix = dlg_item_text("1.16 圖紙前置名稱", mo_Prefix, 0, 1);
    dlg_item_length("1.17 圖紙上下留白", p.Indent_Top_Down, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("1.18 圖紙左右留白", p.Indent_Left_Right, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("1.19 梁列間留白", p.Indent_Row_Row, -DBL_MAX, DBL_MAX, 1);
    dlg_item_checkbox("1.20 所有對應梁跨必需有配筋,y", mp_Ctl->mb_All_Members_Must_Be_Ready, 1);

    dlg_item_group("2.圖元屬性");
    mo_Attributes.edit_ui(*this, mp_Ctl->get_array_entity_attribute(), ml_Item_Active);

    // The rows offered depend on the drawing format, so OnGridNotify rebuilds the dialog when the
    // parameters report a change.
    mo_Format_Rows.add(*this, p, p.mo_Format_Drawing.get_value());
    // The format row offers no text table (tables are made by the sheets'
    // format 2); where the sheets hold tables their widths are edited here.
    if (p.mo_Format_Drawing.get_value() != CKT_DrawBeams_Parameters::FORMAT_TABLE) {
        std::vector<CKT_DrawBeams*> drawings;
        mp_Ctl->get_DrawBeams(drawings);
        if (std::any_of(drawings.begin(), drawings.end(), [](CKT_DrawBeams* d) {
                return d->get_format_drawing() == CKT_DrawBeams_Parameters::FORMAT_TABLE;
            }))
            mo_Format_Rows.add_table_widths(*this, p);
    }
    // 5.6.2 follows 5.6.1.
    const long middle = mo_Format_Rows.id_of("mb_Stirrup_Show_Middle_Length");
    // The id is negative when the present format has no such row, and then there is nothing to
    // disable.
    if (middle >= 0 && !p.mb_Stirrup_If_Middle_Use_Guide_Lines) dlg_enableControl_Item(middle, 0);

    dlg_expand_groups_read();
    dlg_display();
    set_title();
    return 1;
}

// The update comes first so that the views show the new layout. With the switches off it does not
// bring boundaries or bars up to date.
void CCmd3_DrawBeams_Edit_Parameters::update_and_redraw() {
    mp_Ctl->update();
    redraw_all_views(1);
}

long CCmd3_DrawBeams_Edit_Parameters::OnGridNotify(unsigned long long code, long long item) {
    if (!mp_Ctl) return 0;
    // A row edited edits the drawings' parameters: the model has changed.
    if (code == kGridValueChanged || code == kGridButton || code == kGridButtonsItem || code == kGridChoiceChanged)
        set_model_changed(1);
    CKT_DrawBeams_Parameters& p = mp_Ctl->get_Parameters();
    // 1. The attribute rows and the attribute file.
    const CString folder = mp_Building ? model_folder(*mp_Building) : CString();
    // Without a model folder the path is left empty, not reduced to the bare file name, which
    // would point into the current directory.
    const CString path = folder.IsEmpty() ? CString() : folder + kFileName;
    switch (mo_Attributes.OnGridNotify(*this, code, item, mp_Ctl->get_array_entity_attribute(), path)) {
        case CTALM_Entity_Attribute_Editor::FILE_READ:
            // The dimension style follows kinds 8 and 9.
            update_and_redraw();
            // The file may have changed any attribute, so the rows are built again from the values
            // read.
            DLG();
            return 0;
        case CTALM_Entity_Attribute_Editor::FILE_DONE: return 0;
        case CTALM_Entity_Attribute_Editor::ITEM_CHOSEN:
            // The rows show one attribute at a time; choosing another needs the dialog built again
            // for it.
            DLG();
            mp_Ctl->update();
            return 0;
        case CTALM_Entity_Attribute_Editor::COLOUR:
        case CTALM_Entity_Attribute_Editor::BASE_POINT:
            redraw_all_views(1);
            update_and_redraw();
            return 0;
        case CTALM_Entity_Attribute_Editor::LINE_TYPE: redraw_all_views(1); return 0;
        case CTALM_Entity_Attribute_Editor::FONT: return 0;
        case CTALM_Entity_Attribute_Editor::VALUE: update_and_redraw(); return 0;
        // Only an event the attribute editor does not know goes on to the parameters and the rows
        // below.
        case CTALM_Entity_Attribute_Editor::NOT_MINE: break;
    }
    // 2. The record's own rows: the format row brings the rows of its format.
    if (p.OnGridNotify(this, code, item)) {
        DLG();
        update_and_redraw();
        return 0;
    }
    const long id = dlg_getItemID(item);
    const Beam_Param_Row* row = mo_Format_Rows.row_of(id);
    // A row outside the format rows gives an empty key, which matches none of the names compared
    // below.
    const CString key = row ? CString(row->key) : CString();
    if (code == kGridValueChanged) {
        if (id == ml_Id_Ordering) {
            p.mo_Ordering_Table_Ascending_Header = CKT_DrawBeams_Parameters::split_list(mo_Ordering_Text.GetString());
            // The controller holds the ordering that DLG reads back. This branch returns without
            // an update, so the sheets are not laid out again by this edit.
            mp_Ctl->get_Rank_Prefixes() = p.mo_Ordering_Table_Ascending_Header;
            return 0;
        }
        if (id == ml_Id_Head) mp_Ctl->set_Rank_Excluded(p.mo_Ordering_Ignored_Head_Characters.GetString());
        // Width and height are passed together, whichever of the two was edited.
        if (id == ml_Id_Sheet_W || id == ml_Id_Sheet_H) mp_Ctl->set_sheet_data(md_Sheet_W, md_Sheet_H);
        if (id == ml_Id_Prefix) mp_Ctl->set_PageName_Prefix(mo_Prefix.GetString());
        mo_Format_Rows.take_table(id, p);
        update_and_redraw();
        return 0;
    }
    if (code == kGridButton) {
        // These two options change the boundaries of end spans, which update() leaves alone while
        // the switch is off. The spans concerned are therefore updated directly: the top ones for
        // the first option, the bottom ones for the second.
        if (key == "mb_Extend_Top_Column" || key == "mb_Ignore_Bottom_Column") {
            const bool top = key == "mb_Extend_Top_Column";
            std::vector<CKT_DrawBeams*> drawings;
            mp_Ctl->get_DrawBeams(drawings);
            for (CKT_DrawBeams* d : drawings) {
                std::vector<CKT_DrawSpan*> spans;
                d->get_DrawSpans(spans);
                for (CKT_DrawSpan* span : spans)
                    if (top ? span->is_top_span() : span->is_bottom_span()) span->update_boundary();
            }
            update_and_redraw();
            return 0;
        }
        if (key == "mb_Stirrup_If_Middle_Use_Guide_Lines") {
            const long middle = mo_Format_Rows.id_of("mb_Stirrup_Show_Middle_Length");
            if (middle >= 0) {
                if (!p.mb_Stirrup_If_Middle_Use_Guide_Lines) {
                    // The dependent option is cleared as well as disabled, so it does not stay in
                    // force behind a row that cannot be edited. Turning the guide lines on again
                    // enables the row but leaves it unchecked.
                    p.mb_Stirrup_Show_Middle_Length = 0;
                    dlg_updateControl_Item(&p.mb_Stirrup_Show_Middle_Length);
                }
                dlg_enableControl_Item(middle, p.mb_Stirrup_If_Middle_Use_Guide_Lines ? 1 : 0);
            }
        }
        update_and_redraw();
        return 0;
    }
    if (code == kGridChoiceChanged) {
        // The combo was filled in the order of the unit numbers, so the chosen position is the
        // unit number itself.
        if (id == ml_Id_Unit) mp_Ctl->get_unit().set_current(ml_Unit);
        update_and_redraw();
        return 0;
    }
    return 0;
}

long CCmd3_DrawBeams_Edit_Parameters::DBM() {
    if (!mp_Ctl) return 1;
    // A full rebuild: boundaries and bars too.
    DrawCtl_flags_scope full(*mp_Ctl, 1, 1);
    // Must run while the scope object above exists, since it holds both switches on; an update
    // outside it would leave boundaries and bars as they are.
    mp_Ctl->update();
    redraw_all_views(1);
    return 1;
}

// Applies nothing itself: the edits were already taken over row by row in OnGridNotify, so only
// the notice is sent.
long CCmd3_DrawBeams_Edit_Parameters::CBS() {
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

// The middle button has no action in this command.
long CCmd3_DrawBeams_Edit_Parameters::MBD(unsigned, double*) { return 0; }
