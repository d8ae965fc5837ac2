/*
 * Lets a button on the story editor's row edit one story's RC column, girder, beam or slab
 * parameters in a modal table and copy the result to a range of stories. RunFunction drives it:
 * build loads the story's copy into working members that the row's cells are bound to, the dialog
 * runs, and after OK apply writes those members into the target stories' copies, followed by
 * mark_changed. While the dialog is open, cell changes travel from the dialog back to the button's
 * OnValueChanged, which checks prefixes and keeps tie sizes equal. Since build reloads the working
 * members on each run, values left by a cancelled dialog are not carried forward.
 */
#include "QDlgEditParameterRC.h"

#include "CCmd3Structure_Story_Edit.h"
#include "CKT_Floor.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_DesignCtl_Column_RC.h"

namespace {

// Upper limit handed to the spacing and thickness cells together with a lower limit of 0, so in
// practice only negative values fall outside the range.
constexpr double kMost = 1e100;
constexpr const char* kPrefixRefused = "字串非法: 必需為azAZ-_?";

// Keeps the order of the names, because the combo cells hold a choice as its position in this
// list.
std::vector<CString> to_vector(const CStringArray& names) {
    std::vector<CString> out;
    for (int i = 0; i < names.GetSize(); ++i) out.push_back(names[i]);
    return out;
}

}  // namespace

// Works byte by byte: the bytes of a non-ASCII character lie outside the tested ranges, so "B1-"
// passes while "柱" and "B%" fail. Empty text never enters the loop and passes.
bool member_prefix_is_valid(const CString& text) {
    for (const char c : text.view()) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '_' && c != '?') return false;
    }
    return true;
}

// ---- the editor ------------------------------------------------------------------

QDlgEditParameterRC::QDlgEditParameterRC(SFunctor_Param* button, const CString& title, int scope)
    : ml_Scope(scope), mo_Title(title), mp_Button(button) {}

BOOL QDlgEditParameterRC::OnInitDialog() {
    // The group is added only when none exists yet, so a repeated initialisation does not double
    // it. Its options stand in scope order from kScopeThis on: the third, 全棟相同, is 26303 and scope
    // 2.
    if (radio_groups().empty())
        add_radio_group("範圍", {"只限本樓", "以下皆同", "全棟相同"}, kScopeThis, ml_Scope, {7, 7, 360, 23});
    const BOOL done = QDlgReportCtr::OnInitDialog();
    set_title(mo_Title);
    return done;
}

void QDlgEditParameterRC::OnValueChanged(long row, long column) {
    QDlgReportCtr::OnValueChanged(row, column);
    // The rules for single columns belong to the button, which lets one dialog class serve the
    // column, beam and slab tables alike.
    if (mp_Button) mp_Button->OnValueChanged(*this, row, column);
}

// ---- the buttons -------------------------------------------------------------------

SFunctor_Param::SFunctor_Param(QDlgStructure_Story_Edit* editor, int story) : mp_Editor(editor), ml_Story(story) {}

int SFunctor_Param::RunFunction() {
    // Without an editor or a story at this index nothing opens, and the caller gets the same 0 as
    // after Cancel.
    CKT_Floor* story = mp_Editor ? mp_Editor->story(ml_Story) : nullptr;
    if (!story) return 0;
    QDlgEditParameterRC dialog(this, CString(vorn_format(title_format(), story->get_name().GetString()).c_str()),
                               ml_Scope);
    dialog.set_section(section());
    build(dialog);
    if (dialog.DoModal() != IDOK) return 0;
    // Read only after OK, so a cancelled dialog leaves the remembered scope as it was.
    ml_Scope = dialog.scope();
    const long last = mp_Editor->story_count() - 1;
    // Story indexes grow downwards in the list. For story 3 of 10, this story only gives 3 to 3,
    // this and below gives 3 to 9, and the whole building gives 0 to 9.
    const long first = ml_Scope == QDlgEditParameterRC::SCOPE_ALL ? 0 : ml_Story;
    const long end = ml_Scope == QDlgEditParameterRC::SCOPE_THIS ? ml_Story : last;
    for (long target = first; target <= end; ++target) apply(target);
    mark_changed();
    return 1;
}

// mo_Accepted_Prefix moves forward with each valid entry, so a refusal returns to the last good
// text rather than to the one the dialog opened with. Starting from "C", typing "C1" and then "C%"
// puts "C1" back.
void SFunctor_Param::prefix_changed(QDlgReportCtr& dialog, long row, long column) {
    const CString typed = dialog.value_text(row, column);
    if (!member_prefix_is_valid(typed)) {
        dialog.put_text(row, column, mo_Accepted_Prefix);
        dialog.refuse(kPrefixRefused);
        return;
    }
    mo_Accepted_Prefix = typed;
    dialog.put_text(row, column, typed);
}

// ---- columns -------------------------------------------------------------------------

SFunctor_ParamColumn::SFunctor_ParamColumn(QDlgStructure_Story_Edit* editor, int story) : SFunctor_Param(editor, story) {
    mo_Caption = "柱";
}

void SFunctor_ParamColumn::build(QDlgEditParameterRC& dialog) {
    CStringArray longitude, stirrups;
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    ctl->get_Names_Longitude(longitude, nullptr);
    ctl->get_Names_Stirrup(stirrups, nullptr);
    // A copy by value: the editor's record stays untouched until apply runs, and fields the table
    // does not show are carried along in mo_Edit.
    mo_Edit = mp_Editor->column_copy(ml_Story);
    mo_Prefix = mo_Accepted_Prefix = mo_Edit.get_prevfix();
    ml_Main = mo_Edit.get_Rebar(0);
    for (int z = 0; z < CKT_Parameter_RC_Column::ZONE_COUNT; ++z) {
        ml_Tie[z] = mo_Edit.get_Stirrup(z);
        md_Spacing[z] = mo_Edit.get_Spacing(z);
    }
    auto row = std::make_unique<STaskRecord>();
    row->add_text(mo_Prefix, true);
    row->add_combo(ml_Main, true);
    // Cells must be added in the order of the column enum. Zone z puts its tie at 2 + 2z and its
    // spacing at 3 + 2z, so zone 2 lands on kMiddleTie (6) and kMiddleSpacing (7).
    for (int z = 0; z < CKT_Parameter_RC_Column::ZONE_COUNT; ++z) {
        row->add_combo(ml_Tie[z], true);
        row->add_number(md_Spacing[z], "%.01lf", 0, kMost, true);
    }
    dialog.add_record(std::move(row));
    dialog.set_choices(kMainBar, to_vector(longitude));
    for (long column : {kJointTie, kConfinedTie, kMiddleTie}) dialog.set_choices(column, to_vector(stirrups));
}

// Choosing index 2 in kConfinedTie sets index 2 in kJointTie and kMiddleTie; spacings are not
// mirrored. Sizes that differ when the dialog opens stay different until one of them is changed.
void SFunctor_ParamColumn::OnValueChanged(QDlgReportCtr& dialog, long row, long column) {
    if (column == kPrefix) {
        prefix_changed(dialog, row, column);
        return;
    }
    if (column != kJointTie && column != kConfinedTie && column != kMiddleTie) return;
    const STaskCell* chosen = dialog.cell(row, column);
    if (!chosen) return;
    const long index = chosen->index;
    for (long other : {kJointTie, kConfinedTie, kMiddleTie})
        if (other != column) dialog.put_index(row, other, index);
}

// The whole record is replaced, so the target also takes over the fields the table does not show.
// Only the prefix is exempt for other stories.
void SFunctor_ParamColumn::apply(long target) {
    CKT_Parameter_RC_Column edited = mo_Edit;
    edited.set_prevfix(mo_Prefix);
    edited.set_Rebar(0, ml_Main);
    for (int z = 0; z < CKT_Parameter_RC_Column::ZONE_COUNT; ++z) {
        edited.set_Stirrup(z, ml_Tie[z]);
        edited.set_Spacing(z, md_Spacing[z]);
    }
    CKT_Parameter_RC_Column& copy = mp_Editor->column_copy(target);
    // Has to be read before the assignment below overwrites it.
    const CString kept = copy.get_prevfix();
    copy = edited;
    if (target != ml_Story) copy.set_prevfix(kept);
}

void SFunctor_ParamColumn::mark_changed() { mp_Editor->set_column_prefix_changed(); }

// ---- girders and beams -------------------------------------------------------------------

SFunctor_ParamBeam::SFunctor_ParamBeam(QDlgStructure_Story_Edit* editor, int story, int kind)
    : SFunctor_Param(editor, story), ml_Kind(kind) {
    mo_Caption = kind == 1 ? "大梁" : "小梁";
}

// Returns a reference into the story editor, so what apply assigns through it changes the editor's
// copy directly.
CKT_Parameter_RC_Beam& SFunctor_ParamBeam::copy_of(long story) {
    return ml_Kind == 1 ? mp_Editor->girder_copy(story) : mp_Editor->beam_copy(story);
}

void SFunctor_ParamBeam::build(QDlgEditParameterRC& dialog) {
    CStringArray longitude, stirrups, torsion;
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    ctl->get_Names_Longitude(longitude, nullptr);
    ctl->get_Names_Stirrup(stirrups, nullptr);
    ctl->get_Names_Torsion(torsion, nullptr);
    mo_Edit = copy_of(ml_Story);
    mo_Prefix = mo_Accepted_Prefix = mo_Edit.get_prevfix();
    ml_Top = mo_Edit.get_Rebar(0);
    ml_Bottom = mo_Edit.get_Rebar(1);
    ml_Stirrup = mo_Edit.get_Stirrup();
    ml_Side = mo_Edit.get_Tor();
    md_Spacing_Ends = mo_Edit.get_Stirrup_Max_LR();
    md_Spacing_Middle = mo_Edit.get_Stirrup_Max_M();
    auto row = std::make_unique<STaskRecord>();
    // Only the girder table lets the prefix be edited, because apply hands the girders' prefix on
    // to the beams of the same story.
    row->add_text(mo_Prefix, ml_Kind == 1);
    row->add_combo(ml_Top, true);
    row->add_combo(ml_Bottom, true);
    row->add_combo(ml_Stirrup, true);
    row->add_combo(ml_Side, true);
    row->add_number(md_Spacing_Ends, "%.01lf", 0, kMost, true);
    row->add_number(md_Spacing_Middle, "%.01lf", 0, kMost, true);
    // One colour marks the two longitudinal bar cells, another the stirrup and side bar cells.
    for (long column : {kTopBar, kBottomBar}) row->set_background(column, 0xC8C8FF);
    for (long column : {kStirrup, kSideBar}) row->set_background(column, 0xC8FFFF);
    dialog.add_record(std::move(row));
    dialog.set_choices(kTopBar, to_vector(longitude));
    dialog.set_choices(kBottomBar, to_vector(longitude));
    dialog.set_choices(kStirrup, to_vector(stirrups));
    dialog.set_choices(kSideBar, to_vector(torsion));
}

void SFunctor_ParamBeam::OnValueChanged(QDlgReportCtr& dialog, long row, long column) {
    if (column == kPrefix) prefix_changed(dialog, row, column);
}

// Like the column version, this replaces the target's whole record. Rebar 0 is the top bar and
// rebar 1 the bottom bar, matching the order in which build reads them.
void SFunctor_ParamBeam::apply(long target) {
    CKT_Parameter_RC_Beam edited = mo_Edit;
    edited.set_prevfix(mo_Prefix);
    edited.set_Rebar(0, ml_Top);
    edited.set_Rebar(1, ml_Bottom);
    edited.set_Stirrup(ml_Stirrup);
    edited.set_Tor(ml_Side);
    edited.set_Stirrup_Max_LR(md_Spacing_Ends);
    edited.set_Stirrup_Max_M(md_Spacing_Middle);
    CKT_Parameter_RC_Beam& copy = copy_of(target);
    const CString kept = copy.get_prevfix();
    copy = edited;
    if (target != ml_Story) copy.set_prevfix(kept);
    // A story's beams are named with its girders' prefix.
    if (ml_Kind == 1) mp_Editor->beam_copy(target).set_prevfix(copy.get_prevfix());
}

// Called after OK for girders and beams alike, whether or not the prefix text was altered.
void SFunctor_ParamBeam::mark_changed() { mp_Editor->set_beam_prefix_changed(); }

// ---- slabs -----------------------------------------------------------------------------

SFunctor_ParamSlab::SFunctor_ParamSlab(QDlgStructure_Story_Edit* editor, int story) : SFunctor_Param(editor, story) {
    mo_Caption = "版";
}

void SFunctor_ParamSlab::build(QDlgEditParameterRC& dialog) {
    const CKT_Parameter_RC_Slab& slab = mp_Editor->slab_copy(ml_Story);
    md_Top = slab.get_Thickness();
    md_Bottom = slab.get_Thickness_Lower();
    auto row = std::make_unique<STaskRecord>();
    row->add_number(md_Top, "%.01lf", 0, kMost, true);
    row->add_number(md_Bottom, "%.01lf", 0, kMost, true);
    row->set_background(0, 0xC8FFFF);
    row->set_background(1, 0xC8FFFF);
    dialog.add_record(std::move(row));
}

// Sets just the two thicknesses, so the target slab's other parameters stay its own, unlike
// columns and beams, where the whole record is copied.
void SFunctor_ParamSlab::apply(long target) {
    CKT_Parameter_RC_Slab& copy = mp_Editor->slab_copy(target);
    copy.set_Thickness(md_Top);
    copy.set_Thickness_Lower(md_Bottom);
}
