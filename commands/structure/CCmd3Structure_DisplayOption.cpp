/*
 * Lets the user choose what the model views draw. The constructor gathers each view with structure
 * options, backs those options up and loads the edited view's into mo_Work, to whose fields most
 * dialog rows are bound. OnGridNotify answers a change with apply, which copies mo_Work onto the
 * edited view or all of them, and then redraws. The display-name rows take another path: their
 * settings belong to the member classes, so a change there renames the members instead. UNDO
 * copies the backups back, and ABORT saves the views' options once mn_Changes is above zero.
 */
#include "CCmd3Structure_DisplayOption.h"

#include <cfloat>
#include <sstream>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Member_Area.h"
#include "CKT_Model.h"
#include "CKT_Wall.h"
#include "KTUI_notify.h"
#include "collect_records.h"
#include "dialog_codes.h"
#include "KTUI_view.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_DisplayOption, CCmd3)

namespace {

// Every record of the class under the building, the building first when it
// is one, hidden ones included; each renamed.
template <class T>
void rename_every(CKT_Model* building) {
    if (!building) return;
    std::vector<T*> found;
    {
        // The inner block ends the guard's life once the records are collected, so the renaming
        // below runs without it.
        record_rules_guard guard(RUNTIME_CLASS(T), 2, 1);
        collect_records_by_rules_with_root(building, found);
    }
    for (T* record : found) record->update_DisplayName();
}

// The words of the arguments, split at "," and blanks.
std::vector<std::string> words_of(const char* args) {
    // Null arguments become an empty text and so give no words, which DoCmd_by_args reports as an
    // error.
    std::string text = args ? args : "";
    // With commas turned into blanks, "line,all" and "line, all" both give two words; the stream
    // skips runs of blanks, so no empty word appears.
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool same_word(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b) == 0; }

}  // namespace

CCmd3Structure_DisplayOption::CCmd3Structure_DisplayOption() {
    // Null when the database is not a CKT_Model; rename_every and follow_drawings_switch test for
    // it before use.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    dlg_expand_groups_set(1);
    const KTUI_View* active = KTUI_get_active_view();
    // The model views with the structure's options; the active one edited.
    for (KTUI_View* v : KTUI_get_views()) {
        // Views with another kind of options are left out, so an index into mo_Views is not an
        // index into the UI's list of views.
        auto* options = v ? dynamic_cast<CKT_Structure_DisplayOption*>(v->get_display_option()) : nullptr;
        if (!options) continue;
        View entry;
        entry.view = v;
        entry.options = options;
        // The backup has to be a separate object, because apply overwrites the view's own options
        // in place.
        entry.backup = std::make_unique<CKT_Structure_DisplayOption>();
        entry.backup->copy(options);
        entry.style = v->get_view_style();
        // The size before push_back is the index this entry is about to get. When the active view
        // is not among those gathered, ml_Edited stays 0 and the first entry is edited.
        if (v == active) ml_Edited = static_cast<long>(mo_Views.size());
        mo_Views.push_back(std::move(entry));
    }
    // Without a model view mo_Work keeps its defaults and ml_Edited points at nothing, so code
    // that indexes mo_Views must test for empty first.
    if (!mo_Views.empty()) mo_Work.copy(mo_Views[static_cast<size_t>(ml_Edited)].options);
    show_attribute_rows();
    // Only views change here: the model is never marked modified.
    set_model_changed(0);
}

CCmd3Structure_DisplayOption::~CCmd3Structure_DisplayOption() = default;

// The colour and width rows edit members of this class, not mo_Work itself. This loads them from
// mo_Work and take_attribute_rows stores them back, so it has to run whenever mo_Work is loaded
// from a view; otherwise the next apply would put the previous view's colour and width into it.
void CCmd3Structure_DisplayOption::show_attribute_rows() {
    const CAttribute_Obj& a = mo_Work.beam.reduce_End_Moment_Factor.m_Attr;
    mf_Color[0] = a.get_mfRed();
    mf_Color[1] = a.get_mfGreen();
    mf_Color[2] = a.get_mfBlue();
    mu_Line_Width = a.get_mmLineWidth();
}

void CCmd3Structure_DisplayOption::take_attribute_rows() {
    CAttribute_Obj& a = mo_Work.beam.reduce_End_Moment_Factor.m_Attr;
    a.set_color(mf_Color[0], mf_Color[1], mf_Color[2]);
    a.set_mmLineWidth(mu_Line_Width);
}

void CCmd3Structure_DisplayOption::apply() {
    // Comes before the loop so that the copies below carry the colour and width now in the rows.
    take_attribute_rows();
    for (size_t k = 0; k < mo_Views.size(); ++k) {
        if (!mb_All_Views && static_cast<long>(k) != ml_Edited) continue;
        // Whether a view draws a plan goes with its camera, not with the
        // switches the user edits: a plan view stays one.
        CKT_Structure_DisplayOption* options = mo_Views[k].options;
        const int plan = options->mb_Plan;
        options->copy(&mo_Work);
        options->mb_Plan = plan;
    }
    // Comes after the loop because the drawings' node takes its switch from the active view's
    // options, which have just been replaced.
    follow_drawings_switch();
}

void CCmd3Structure_DisplayOption::follow_drawings_switch() {
    // "1.2 梁圖" is the beam drawings' own switch (their node in the tree).
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) return;
    // The state before the call is kept so that the tree node is redrawn only when its visibility
    // really changed.
    const int before = control->get_mmVisible();
    control->follow_view_switch(true);
    if (control->get_mmVisible() != before) control->node_draw_name(nullptr);
}

void CCmd3Structure_DisplayOption::format_beams() {
    // The id is stored before the renaming so that the new names follow the new choice. It is
    // static in CKT_Beam, so it holds for all views at once, whatever "1.1 All Views" says.
    CKT_Beam::set_DisplayName_Format_ID(ml_Beam_Format);
    CKT_Wall::ml_DisplayName_FormatID = ml_Wall_Format;
    rename_every<CKT_Beam>(mp_Building);
}

void CCmd3Structure_DisplayOption::format_braces() {
    CKT_Brace::set_DisplayName_Format_ID(ml_Brace_Format);
    rename_every<CKT_Brace>(mp_Building);
}

void CCmd3Structure_DisplayOption::format_columns() {
    CKT_Column::set_DisplayName_Format_ID(ml_Column_Format);
    rename_every<CKT_Column>(mp_Building);
}

void CCmd3Structure_DisplayOption::format_walls() {
    CKT_Wall::ml_DisplayName_FormatID = ml_Wall_Format;
    rename_every<CKT_Wall>(mp_Building);
}

long CCmd3Structure_DisplayOption::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_DisplayOption::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    // The combos work on copies of the class-wide format ids. Taking them again at each build
    // shows the current choice, and the format steps write a new one back.
    ml_Beam_Format = CKT_Beam::ml_DisplayName_Format_ID;
    ml_Brace_Format = CKT_Brace::ml_DisplayName_Format_ID;
    ml_Column_Format = CKT_Column::ml_DisplayName_Format_ID;
    ml_Wall_Format = CKT_Wall::ml_DisplayName_FormatID;
    // The brace and wall format names are filled with their classes' first
    // use.
    CKT_Brace::set_DisplayName_Format_ID(ml_Brace_Format);
    // The temporary wall is made just for what its constructor does to the name list and is gone
    // at the end of the statement. With the list still empty, row 6.2 would have no choices.
    if (CKT_Member_Area::mo_DisplayName_Format_Names.empty()) CKT_Wall();
    CKT_Structure_DisplayOption& o = mo_Work;
    using O = CKT_Structure_DisplayOption;

    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);

    dlg_item_group("1. Global");
    dlg_item_checkbox("1.1 All Views", mb_All_Views, 1);
    dlg_item_checkbox("1.2 梁圖", o.mo_DrawCtl[O::DrawCtl_Beam], 1);
    dlg_item_checkbox("1.3 柱圖", o.mo_DrawCtl[O::DrawCtl_Column], 1);
    dlg_item_checkbox("1.4 構架編號", o.mo_Frame[O::Label], 1);
    dlg_item_checkbox("1.5 構架幾何", o.mo_Frame[O::Geometry], 1);
    dlg_item_checkbox("1.6 樓層幾何", o.mo_Floor[O::Geometry], 1);

    dlg_item_group("2. Objects");
    dlg_item_checkbox("2.1 joint.point", o.joint.point, 1);
    dlg_item_checkbox("2.2 joint.girder", o.joint.girder, 1);
    dlg_item_checkbox("2.3 joint.model", o.joint.model, 1);
    dlg_item_checkbox("2.4 joint.column_up", o.joint.column_up, 1);
    dlg_item_checkbox("2.5 joint.column_down", o.joint.column_down, 1);
    dlg_item_checkbox("2.6 joint.beams_IEnd", o.joint.beams_IEnd, 1);
    dlg_item_checkbox("2.7 joint.beams_JEnd", o.joint.beams_JEnd, 1);
    dlg_item_checkbox("2.8 Release", o.mbLine_Release, 1);
    dlg_item_checkbox("2.9 Plastic Hinge", o.UShear_Plastic_Hinge.on, 1);

    dlg_item_group("3. 柱");
    dlg_item_checkbox("3.1 Name", o.mbColumn_Name, 1);
    // Bound to a static string of CKT_Column rather than to mo_Work; OnGridNotify knows this row
    // by that address and renames the columns instead of calling apply.
    dlg_item_text("3.2 Name之樓名\nex:%floor%,空字串時,不顯示樓名", CKT_Column::mo_DisplayName_Format_Floor, 0, 1);
    // The row's id is kept because OnGridNotify tells the column, brace and wall format combos by
    // id, while the beam combo is told by the address of ml_Beam_Format.
    ml_Column_Row = dlg_item_combo("3.3 Name之格式", CKT_Column::mo_DisplayName_Titles, ml_Column_Format, 1);
    dlg_item_checkbox("3.4 1-Line", o.mbColumn_Line, 1);
    dlg_item_checkbox("3.5 2-Line 上層實線", o.mbColumn_2D_Higher_Floor, 1);
    dlg_item_checkbox("3.6 2-Line 本層虛線", o.mbColumn_2D, 1);
    dlg_item_checkbox("3.7 3D", o.mbColumn_3D, 1);
    dlg_item_checkbox("3.8 Rebar", o.mbColumn_Rebar, 1);
    // The chosen rebar type is a static member of the options class, as in 4.11, so one choice
    // serves all views.
    dlg_item_combo("3.9 配筋類別", O::mo_Column_Rebar_Types, O::mn_Column_Rebar_Type, 1);
    dlg_item_checkbox("3.10 樓層柱編號\ndef=0,大部分時機都要關掉", o.column.group.on, 1);
    dlg_item_checkbox("3.11 RC柱,Y", o.column.material.on_RC, 1);
    dlg_item_checkbox("3.12 ST柱,Y", o.column.material.on_ST, 1);

    dlg_item_group("4. 梁");
    dlg_item_checkbox("4.1 Name", o.mbBeam_Name, 1);
    dlg_item_text("4.2 Name.樓名\nex:%floor%,", CKT_Beam::mo_DisplayName_Format_Floor, 0, 1);
    dlg_item_combo("4.3 Name.格式", CKT_Beam::mo_DisplayName_Titles, ml_Beam_Format, 1);
    dlg_item_checkbox("4.4 1-Line", o.mbBeam_Line, 1);
    dlg_item_checkbox("4.5 2-Line", o.mbBeam_2D, 1);
    dlg_item_checkbox("4.6 3D", o.mbBeam_3D, 1);
    dlg_item_checkbox("4.7 Rebar", o.beam.rebar.on, 1);
    dlg_item_checkbox("4.8 Rebar.title", o.mbBeam_Rebar_Title, 1);
    dlg_item_checkbox("4.9 配筋標記", o.mbBeam_Mark_DrawBeams, 1);
    dlg_item_checkbox("4.10 I-J方向", o.beam.IJ.direction, 1);
    dlg_item_combo("4.11 配筋類別\n分析配筋量:力學分析之主筋面積\n群組配筋量:多跨同編號時之主筋面積\n"
                   "設計配筋量:實配主筋支數,餘同",
                   O::mo_Beam_Rebar_Types, O::mn_Beam_Rebar_Type, 1);
    dlg_item_checkbox("4.12 顯示串接梁子跨,n\n一般不必顯示,", o.beam.union_.member, 1);
    dlg_item_checkbox("4.13 樓層梁編號\ndef=0,大部分時機都要關掉", o.beam.group.on, 1);
    dlg_item_text("4.15 梁彎矩鋼筋折減係數");
    dlg_item_checkbox("4.15.1 要顯示", o.beam.reduce_End_Moment_Factor.on, 1);
    dlg_item_length("4.15.2 顯示位置\nex:72.從端點向中心點移動72CM", o.beam.reduce_End_Moment_Factor.dx, -DBL_MAX,
                    DBL_MAX, 1);
    show_attribute_rows();
    dlg_item_colorbox("顏色", mf_Color, 1);
    dlg_item_byte("線寬", mu_Line_Width, 1, 255, 1);

    dlg_item_group("5. 斜撐");
    dlg_item_checkbox("5.1 Name", o.mbBrace_Name, 1);
    ml_Brace_Row = dlg_item_combo("5.2 格式", CKT_Brace::mo_DisplayName_Titles, ml_Brace_Format, 1);
    dlg_item_checkbox("5.3 1-Line", o.mbBrace_Line, 1);
    dlg_item_checkbox("5.4 3D", o.mbBrace_3D, 1);

    dlg_item_group("6. 牆");
    dlg_item_checkbox("6.1 Name", o.mbWall_Name, 1);
    ml_Wall_Row = dlg_item_combo("6.2 格式", CKT_Member_Area::mo_DisplayName_Format_Names, ml_Wall_Format, 1);
    dlg_item_checkbox("6.3 1-Line", o.mbWall_Line, 1);
    dlg_item_checkbox("6.4 2D", o.mbWall_2D, 1);
    dlg_item_checkbox("6.5 3D", o.mbWall_3D, 1);

    dlg_item_group("7. 地面");
    dlg_item_checkbox("7.1 Grid", o.mbGround_Grid, 1);

    dlg_item_group("8. Isolator");
    dlg_item_checkbox("8.1 Line", o.mbIsolator_Line, 1);
    dlg_item_checkbox("8.2 3D", o.mbIsolator_3D, 1);

    dlg_expand_groups_read();
    dlg_display();
    return 1;
}

// Finds the changed row by its id or by the variable it is bound to, then either renames one kind
// of member or applies mo_Work. For example, a new choice in 5.2 matches ml_Brace_Row and runs
// format_braces, while ticking 2.1 matches no name row and runs apply.
long CCmd3Structure_DisplayOption::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    const void* bound = dlg_itemget_obj(id);
    if (code == kGridChoiceChanged) {
        ++mn_Changes;
        // The two rebar type combos, 3.9 and 4.11, match none of these tests and end in apply.
        if (bound == &ml_Beam_Format)
            format_beams();
        else if (id == ml_Brace_Row)
            format_braces();
        else if (id == ml_Column_Row)
            format_columns();
        else if (id == ml_Wall_Row)
            format_walls();
        else
            apply();
        redraw_all_views(1);
    } else if (code == kGridButton) {
        ++mn_Changes;
        apply();
        redraw_all_views(1);
    } else if (code == kGridValueChanged) {
        ++mn_Changes;
        if (bound == &CKT_Beam::mo_DisplayName_Format_Floor)
            format_beams();
        else if (bound == &CKT_Column::mo_DisplayName_Format_Floor)
            format_columns();
        else
            apply();
        redraw_all_views(1);
    }
    return 0;
}

long CCmd3Structure_DisplayOption::LBD(unsigned, double*) {
    const KTUI_View* active = KTUI_get_active_view();
    // The empty test must stay first, as it guards the index. A click in the view already being
    // edited returns 0 and changes nothing here.
    if (mo_Views.empty() || active == mo_Views[static_cast<size_t>(ml_Edited)].view) return 0;
    for (size_t k = 0; k < mo_Views.size(); ++k) {
        if (!active || mo_Views[k].view != active) continue;
        ml_Edited = static_cast<long>(k);
        // Overwriting mo_Work loses no edit of the view being left, since apply copied each one
        // there as it was made. If the active view is not in mo_Views, the loop finds no match and
        // the edited view stays the same.
        mo_Work.copy(mo_Views[k].options);
        show_attribute_rows();
        break;
    }
    dlg_flushControl_Item();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_DisplayOption::MBD(unsigned, double*) {
    UNDO();
    redraw_all_views(1);
    return 0;
}

long CCmd3Structure_DisplayOption::UNDO() {
    // The backups are copied from and kept, so undo can be used again after further changes.
    for (View& v : mo_Views) v.options->copy(v.backup.get());
    follow_drawings_switch();
    return 1;
}

long CCmd3Structure_DisplayOption::ABORT() {
    profile_io(1);
    return 1;
}

// Nothing is left to apply here, because each edit reached the views when it was made; this just
// asks for the command to end.
long CCmd3Structure_DisplayOption::CBS() {
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_END_COMMAND, 0);
    return 1;
}

void CCmd3Structure_DisplayOption::profile_io(long io) {
    // Without a change the profile is left alone in both directions, reading as well as writing.
    if (mn_Changes <= 0) return;
    for (View& v : mo_Views) v.options->profile_io(v.style, io);
}

long CCmd3Structure_DisplayOption::DoCmd_by_args(char* args) {
    const std::vector<std::string> words = words_of(args);
    const bool line = words.size() == 2 && same_word(words[0], "line");
    const bool solid = words.size() == 2 && same_word(words[0], "3D");
    if (!line && !solid) {
        CKTUI_Manager::get()->report_error("NG: args, CCmd3Structure_DisplayOption::DoCmd_by_args");
        return KTUI_CMD_NOTHING;
    }
    // Another second word is accepted too, but leaves mb_All_Views as it was, so by default just
    // the edited view changes.
    if (same_word(words[1], "all")) mb_All_Views = 1;
    // "line" gives on = 1, so the line switches become 1 and the 3D ones 0; "3D" gives on = 0 and
    // the reverse. The wall switches are not touched.
    const int on = line ? 1 : 0;
    mo_Work.mbColumn_Line = on;
    mo_Work.mbBeam_Line = on;
    mo_Work.mbBrace_Line = on;
    mo_Work.mbIsolator_Line = on;
    mo_Work.mbColumn_3D = 1 - on;
    mo_Work.mbBeam_3D = 1 - on;
    mo_Work.mbBrace_3D = 1 - on;
    mo_Work.mbIsolator_3D = 1 - on;
    // apply also takes the colour and width rows, which still hold the edited view's values from
    // the constructor. mn_Changes is not raised, so this change alone does not make profile_io
    // write.
    apply();
    return KTUI_CMD_NOTHING;
}
