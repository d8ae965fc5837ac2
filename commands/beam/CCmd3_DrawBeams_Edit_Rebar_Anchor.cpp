// "CKT_DrawBeams.edit.rebar.anchor" (a click toggles the anchorage of the
// span end nearer to it) and "CKT_DrawBeams.edit.rebar.torsion" (a click
// gives the span the waist bars typed, and every span of a depth range).
#include <algorithm>
#include <cstdlib>

#include "CCmd3_DrawBeams_Edit_Rebar.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "string_helpers.h"

// Two click-driven editors of drawn beam spans share one path here. A click picks a record,
// select_record_span makes it the current span in mo_Pos, and DBM changes the span that mo_Pos
// points to. Each change runs in a fixed order: push_undo_record opens a step, keep_drawing or
// keep_bars saves the old state, the span is written, and end_step closes the step. Saving after
// the write would leave undo with the new values. Settings are read from the profile in the
// constructors and written back in the destructors.
IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar_Anchor, CCmd3_DrawBeams_Edit_Rebar)
IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Edit_Rebar_Torsion, CCmd3_DrawBeams_Edit_Rebar)

namespace {

// Shown when the two depth tokens are not numbers, are in the wrong order or start below zero.
const char* const kDepthMessage = "NG: 最小深度 > 最大深度 或深度太小\n\tgood samples : \n\t 2#4 \n\t 2#4 90 150";
// Row labels of both dialogs. The index ties a label to mo_Geometry[i] and ml_Id_Geometry[i], so
// the order here must follow those arrays.
const char* const kGeometry[8] = {"左外跨心長,梁深", "各跨心長", "右外跨心長,梁深", "各跨頂高程",
                                  "上柱寬度",        "支撐寬度", "支撐深度",        "支撐類型,CGBX"};

}  // namespace

// ---- anchorage ------------------------------------------------------------------------

CCmd3_DrawBeams_Edit_Rebar_Anchor::CCmd3_DrawBeams_Edit_Rebar_Anchor() {
    mo_Profile_Section = "CCmd3_DrawBeams_Edit_Rebar_Anchor";
    mb_Full_Settings = false;
    // Runs after the section name is set, because the read needs it. The class name is spelled out
    // since a virtual call made here could not reach a further derived class anyway.
    CCmd3_DrawBeams_Edit_Rebar_Anchor::profile_io(0);
}

CCmd3_DrawBeams_Edit_Rebar_Anchor::~CCmd3_DrawBeams_Edit_Rebar_Anchor() {
    CCmd3_DrawBeams_Edit_Rebar_Anchor::profile_io(1);
}

// An io of 0 reads, and every other value writes. Keys and formats must match in both halves, or a
// saved setting won't come back.
void CCmd3_DrawBeams_Edit_Rebar_Anchor::profile_io(long io) {
    const char* s = section();
    if (io == 0) {
        ini_read(s, "end.ml_Type", "0", nullptr, "%ld", &ml_Type);
        ini_read(s, "ml_Which_ViewMethod", "0", nullptr, "%ld", &ml_Which_ViewMethod);
        mo_Torsion_New = ini_read(s, "mstr_Torsion_EachFace_New");
        // The view number comes from a stored text and later picks an entry of the view combo, so
        // it is clamped right after the read.
        clamp_view();
        return;
    }
    ini_write(s, "end.ml_Type", nullptr, "%ld", ml_Type);
    ini_write(s, "ml_Which_ViewMethod", nullptr, "%ld", ml_Which_ViewMethod);
    // An empty text is not written, so the value stored earlier stays in the profile.
    if (!mo_Torsion_New.IsEmpty()) ini_write(s, "mstr_Torsion_EachFace_New", nullptr, "%s", mo_Torsion_New.GetString());
}

long CCmd3_DrawBeams_Edit_Rebar_Anchor::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // Row ids are set to -1 before the rows are built, so an id left from an earlier dialog can't
    // be matched against a row of this one. Only entries 0 to 3 of ml_Id_Text get a row again
    // below.
    for (long& id : ml_Id_Text) id = -1;
    ml_Id_Stirrup = ml_Id_Waist = ml_Id_Number = ml_Id_Section = ml_Id_Origin = -1;
    ml_Id_Upper = ml_Id_Lower = ml_Id_Warning = ml_Id_Grouping = ml_Id_Adjust = -1;
    ml_Id_Format = ml_Id_Range = ml_Id_Group_Table = ml_Id_Write = -1;
    ml_Id_Option = ml_Id_Tol = ml_Id_Geometry_Check = ml_Id_Read = -1;
    dlg_init(2, 0, 1);
    dlg_set_title("功能:設定梁跨之主筋錨定, 操作:逐端設定");
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("查表");
    ml_Id_FloorGroup = dlg_item_combo("樓群", mo_FloorGroups, ml_FloorGroup, 1);
    ml_Id_Beam = dlg_item_combo("單跨", mo_BeamLabels, ml_Beam, 1);
    ml_Id_Span = dlg_item_combo("配筋", mo_SpanLabels, ml_Span, 1);
    dlg_item_buttons("Prev 1/tNext 1/t? 1", 0, 5, &ml_Id_Prev, &ml_Id_Next, &ml_Id_Help, nullptr);
    dlg_item_group("主筋");
    dlg_item_text("實配", mo_Top_Provided, 0, 0);
    dlg_item_text("需要", mo_Top_Required, 0, 0);
    ml_Id_Text[0] = dlg_item_text("Top外", mo_Text[0], 1, 1);
    ml_Id_Text[1] = dlg_item_text("Top內", mo_Text[1], 1, 1);
    ml_Id_Text[2] = dlg_item_text("Btm內", mo_Text[2], 1, 1);
    ml_Id_Text[3] = dlg_item_text("Btm外", mo_Text[3], 1, 1);
    dlg_item_text("實配", mo_Btm_Provided, 0, 0);
    dlg_item_text("需要", mo_Btm_Required, 0, 0);
    dlg_item_group("連續梁幾何");
    for (int i = 0; i < 8; ++i) ml_Id_Geometry[i] = dlg_item_text(kGeometry[i], mo_Geometry[i], 1, 1);
    dlg_item_group("工具");
    ml_Id_View = dlg_item_combo("畫面", mo_Views, ml_Which_ViewMethod, 1);
    // The combos above were just filled from the present lists, so no rebuild is pending.
    mb_Lists_Changed = false;
    dlg_item_expand();
    dlg_display();
    refresh_rows();
    return 1;
}

// Takes the end from the fraction of the position along the beam: 2.3 leaves 0.3 and gives end 0,
// while 2.7 leaves 0.7 and gives end 1. Exactly half counts as end 1, and a whole number as end 0.
int CCmd3_DrawBeams_Edit_Rebar_Anchor::current_end() const {
    const double f = mo_Pos.md_Position - static_cast<double>(static_cast<long>(mo_Pos.md_Position));
    return f < 0.5 ? 0 : 1;
}

// Goes straight to the span editor's selection, past the direct base class, and hands its result
// on unchanged. LBD takes 0 as "nothing selected".
long CCmd3_DrawBeams_Edit_Rebar_Anchor::select_record_span(CRecord* record, const double* point) {
    return CCmd3_DrawBeams_Span_Editor::select_record_span(record, point);
}

// Selection must come before DBM, which gets no arguments and reads the span and the end from
// mo_Pos. Returns 0 when no record is hit or selected, and 2 once the click was used.
long CCmd3_DrawBeams_Edit_Rebar_Anchor::LBD(unsigned, double* point) {
    CRecord* hit = pick_record(true);
    if (!hit) return 0;
    if (!select_record_span(hit, point)) return 0;
    DBM();
    return 2;
}

long CCmd3_DrawBeams_Edit_Rebar_Anchor::DBM() {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (!span || !mo_Pos.mp_DrawBeams) return 0;
    // Each click is a step of its own.
    if (!mo_Undo.empty() && mo_Undo.back().state == 0 && mo_Undo.back().drawings.empty() &&
        mo_Undo.back().bars.empty())
        mo_Undo.pop_back();
    // The whole drawing is kept, not just the bars, and it must be kept before set_rebar_end
    // changes the span.
    push_undo_record(0);
    keep_drawing(mo_Pos.mp_DrawBeams);
    const int end = current_end();
    // A toggle: any nonzero state becomes 0 and 0 becomes 1, so a second click on the same end
    // restores a state of 0 or 1.
    span->set_rebar_end(end, span->get_rebar_end(end) ? 0 : 1);
    end_step();
    return 1;
}

// With no undo steps there is nothing to pass on, so the user is told and the base is not called.
// Otherwise the span editor's own CBS does the work.
long CCmd3_DrawBeams_Edit_Rebar_Anchor::CBS() {
    if (mo_Undo.empty()) {
        AfxMessageBox("No data changed", MB_OK);
        return 1;
    }
    return CCmd3_DrawBeams_Span_Editor::CBS();
}

// ---- waist bars -------------------------------------------------------------------------

CCmd3_DrawBeams_Edit_Rebar_Torsion::CCmd3_DrawBeams_Edit_Rebar_Torsion() {
    mo_Profile_Section = "CCmd3_DrawBeams_Edit_Rebar_Torsion";
    mb_Full_Settings = false;
    CCmd3_DrawBeams_Edit_Rebar_Torsion::profile_io(0);
}

CCmd3_DrawBeams_Edit_Rebar_Torsion::~CCmd3_DrawBeams_Edit_Rebar_Torsion() {
    CCmd3_DrawBeams_Edit_Rebar_Torsion::profile_io(1);
}

// Same scheme as the anchorage command, but under its own section and without the end type.
void CCmd3_DrawBeams_Edit_Rebar_Torsion::profile_io(long io) {
    const char* s = section();
    if (io == 0) {
        ini_read(s, "ml_Which_ViewMethod", "0", nullptr, "%ld", &ml_Which_ViewMethod);
        mo_Torsion_New = ini_read(s, "mstr_Torsion_EachFace_New");
        clamp_view();
        return;
    }
    ini_write(s, "ml_Which_ViewMethod", nullptr, "%ld", ml_Which_ViewMethod);
    if (!mo_Torsion_New.IsEmpty()) ini_write(s, "mstr_Torsion_EachFace_New", nullptr, "%s", mo_Torsion_New.GetString());
}

long CCmd3_DrawBeams_Edit_Rebar_Torsion::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    // Clears the ids of rows this dialog does not build. The ids left out here are assigned again
    // further down.
    ml_Id_Waist = ml_Id_Number = -1;
    ml_Id_Upper = ml_Id_Lower = ml_Id_Warning = ml_Id_Grouping = ml_Id_Adjust = -1;
    ml_Id_Format = ml_Id_Range = ml_Id_Group_Table = ml_Id_Write = -1;
    ml_Id_Option = ml_Id_Tol = ml_Id_Geometry_Check = ml_Id_Read = -1;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("查表");
    ml_Id_FloorGroup = dlg_item_combo("樓群", mo_FloorGroups, ml_FloorGroup, 1);
    ml_Id_Beam = dlg_item_combo("單跨", mo_BeamLabels, ml_Beam, 1);
    ml_Id_Span = dlg_item_combo("配筋", mo_SpanLabels, ml_Span, 1);
    dlg_item_buttons("Prev 1/tNext 1/t? 1", 0, 5, &ml_Id_Prev, &ml_Id_Next, &ml_Id_Help, nullptr);
    dlg_item_group("主筋");
    dlg_item_text("實配", mo_Top_Provided, 0, 0);
    dlg_item_text("需要", mo_Top_Required, 0, 0);
    ml_Id_Text[0] = dlg_item_text("Top外", mo_Text[0], 1, 1);
    ml_Id_Text[1] = dlg_item_text("Top內", mo_Text[1], 1, 1);
    ml_Id_Text[2] = dlg_item_text("Btm內", mo_Text[2], 1, 1);
    ml_Id_Text[3] = dlg_item_text("Btm外", mo_Text[3], 1, 1);
    dlg_item_text("實配", mo_Btm_Provided, 0, 0);
    dlg_item_text("需要", mo_Btm_Required, 0, 0);
    dlg_item_group("箍筋");
    ml_Id_Stirrup = dlg_item_text(" LMR", mo_Stirrup, 0, 1);
    dlg_item_text("實配", mo_Stirrup_Provided, 0, 0);
    dlg_item_text("需要", mo_Stirrup_Required, 0, 0);
    dlg_item_group("腰筋");
    dlg_item_text("腰E.F-現值", mo_Waist_Now, 0, 0);
    // This text holds the bars and optionally a depth range, such as "2#4 90 150". DBM parses it
    // at each click.
    ml_Id_New = dlg_item_text("腰E.F-新值", mo_Torsion_New, 0, 1);
    dlg_item_group("其他");
    ml_Id_Name = dlg_item_text("名稱", mo_Name, 0, 1);
    ml_Id_Section = dlg_item_text("斷面", mo_Section, 1, 1);
    ml_Id_Origin = dlg_item_text("X,Y", mo_Origin, 1, 1);
    dlg_item_group("連續梁幾何");
    for (int i = 0; i < 8; ++i) ml_Id_Geometry[i] = dlg_item_text(kGeometry[i], mo_Geometry[i], 1, 1);
    dlg_item_group("工具");
    ml_Id_View = dlg_item_combo("畫面", mo_Views, ml_Which_ViewMethod, 1);
    mb_Lists_Changed = false;
    dlg_item_expand();
    dlg_display();
    refresh_rows();
    return 1;
}

// Refreshes the texts only this dialog shows, then lets the base class do the rest. The base call
// comes last so that the waist text and name are already current.
void CCmd3_DrawBeams_Edit_Rebar_Torsion::refresh_rows() {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (span) {
        // A temporary bar team turns the stored size and count into the text form shown to the
        // user.
        CTeam_Rebar t;
        t.ml_Size = span->get_rebar().ml_Torsion_Size;
        t.ml_Num = span->get_rebar().ml_Torsion_Num;
        mo_Waist_Now = t.inq_text0("", 1);
        mo_Name = span->get_name();
    } else {
        mo_Waist_Now.Empty();
    }
    CCmd3_DrawBeams_Edit_Rebar::refresh_rows();
}

// Folds every nonzero result into 1, because LBD below tests for exactly 1.
long CCmd3_DrawBeams_Edit_Rebar_Torsion::select_record_span(CRecord* record, const double* point) {
    // A click on the current span applies the bars to it again.
    return CCmd3_DrawBeams_Span_Editor::select_record_span(record, point) ? 1 : 0;
}

// Returns 2 for every hit record, even when its selection fails and DBM is not run.
long CCmd3_DrawBeams_Edit_Rebar_Torsion::LBD(unsigned, double* point) {
    CRecord* hit = pick_record(false);
    if (!hit) return 0;
    if (select_record_span(hit, point) == 1) DBM();
    return 2;
}

long CCmd3_DrawBeams_Edit_Rebar_Torsion::DBM() {
    CKT_DrawSpan* span = mo_Pos.mp_DrawSpan;
    if (!span || !mo_Pos.mp_DrawBeams) return 0;
    // A click whose text can't be parsed returns after its step was pushed, so the last record may
    // have state 0 and hold nothing. It is dropped here so that it doesn't sit below the new step.
    if (!mo_Undo.empty() && mo_Undo.back().state == 0 && mo_Undo.back().drawings.empty() &&
        mo_Undo.back().bars.empty())
        mo_Undo.pop_back();
    push_undo_record(0);
    std::vector<CString> tokens;
    // "2#4 90 150" gives three tokens: bars, lowest depth, highest depth. "2#4" alone gives one
    // and changes just the clicked span.
    string_2_tokens(mo_Torsion_New.GetString(), tokens, " ,\t", 0);
    CTeam_Rebar value;
    if (!value.init_data(tokens.empty() ? "" : tokens.front().GetString())) {
        beep();
        return 0;
    }
    // Writes the bars to one span. A span that already has this size and count is skipped, so the
    // step doesn't collect copies of spans that stay the same.
    auto give = [&](CKT_DrawSpan* s) {
        if (s->get_rebar().ml_Torsion_Size == value.ml_Size && s->get_rebar().ml_Torsion_Num == value.ml_Num) return;
        keep_bars(s);
        s->get_rebar().ml_Torsion_Size = value.ml_Size;
        s->get_rebar().ml_Torsion_Num = value.ml_Num;
    };
    // Kept even if the span already has these bars, so the step is not empty. Both this call and
    // the one inside give come before the write, so they see the old bars.
    keep_bars(span);
    give(span);
    // Any count other than three leaves the range out, so two tokens change only the clicked span.
    if (tokens.size() == 3) {
        double low = 0.0, high = 0.0;
        const bool numbers = text_to_double(tokens[1].str(), low) && text_to_double(tokens[2].str(), high);
        // Equal limits and a lower limit of 0 are accepted, while 150 90 is refused. The clicked
        // span has its new bars by then and keeps them; only the range is left out.
        if (!numbers || low > high || low < 0) {
            AfxMessageBox(kDepthMessage, MB_OK);
        } else if (mp_Control) {
            std::vector<CKT_DrawSpan*> range;
            mp_Control->search_DrawSpan(low, high, range);
            // The clicked span may lie in the range too and was already handled above.
            for (CKT_DrawSpan* s : range)
                if (s != span) give(s);
        }
    }
    // One step covers the clicked span and the whole range, so a single undo takes back both.
    end_step();
    return 1;
}

long CCmd3_DrawBeams_Edit_Rebar_Torsion::CBS() {
    if (mo_Undo.empty()) {
        AfxMessageBox("No data changed", MB_OK);
        return 1;
    }
    return CCmd3_DrawBeams_Span_Editor::CBS();
}

// Handles the rows special to this dialog and passes the others to the base class. Value changes
// wait for is_ready, because the branches below use the current span without a null check.
long CCmd3_DrawBeams_Edit_Rebar_Torsion::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged && mo_Pos.is_ready()) {
        // Typing new bars changes no span; the text takes effect at the next click.
        if (id == ml_Id_New) {
            refresh_rows();
            return 0;
        }
        if (id == ml_Id_Name) {
            push_undo_record(0);
            // The name is set on the span itself and not among its bars, so the drawing is kept
            // here instead of the bars.
            keep_drawing(mo_Pos.mp_DrawBeams);
            mo_Pos.mp_DrawSpan->set_name(mo_Name.GetString());
            end_step();
            return 0;
        }
        if (id == ml_Id_Stirrup) {
            push_undo_record(0);
            // init_stirrup3 parses the text into the span directly, so the old bars have to be
            // kept first.
            keep_bars(mo_Pos.mp_DrawSpan);
            if (!mo_Pos.mp_DrawSpan->init_stirrup3(mo_Stirrup.GetString())) {
                beep();
                return 0;
            }
            end_step();
            return 0;
        }
    }
    if (code == kGridButtonsItem && id == ml_Id_Help) {
        AfxMessageBox(help_text(), MB_OK);
        return 0;
    }
    return CCmd3_DrawBeams_Edit_Rebar::OnGridNotify(code, item);
}
