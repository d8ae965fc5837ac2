/*
 * Holds two kinds of view command that leave the model marked unchanged. A style, typed or picked
 * in the grid, goes through take_style, which sets it on the active view, redraws and then sends
 * the notice. A frame step turns the frames' visibility into a list of flags, lets frame_view_step
 * pick a position from it, and touches the frames only when there is a position to go to.
 */
#include "CCmd3Structure_SetView.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "KTUI_notify.h"
#include "KTUI_view.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_SetView, CCmd3)
IMPLEMENT_DYNCREATE(CCmd0Structure_Switch_2D_Frame_View_Up, CCmd3)
IMPLEMENT_DYNCREATE(CCmd0Structure_Switch_2D_Frame_View_Down, CCmd0Structure_Switch_2D_Frame_View_Up)

namespace {

// The notice of a view style changed (code 0xB).
constexpr WPARAM kStyleChanged = 0xB0000;

}  // namespace

// ---- SetView ----------------------------------------------------------------

long CCmd3Structure_SetView::DoCmd() {
    set_model_changed(0);
    KTUI_View* view = KTUI_get_active_view();
    if (!view) {
        CKTUI_Manager::get()->report_error("NG: SetView: 沒有視圖 (no view)");
        return KTUI_CMD_FAILED;
    }
    mo_Styles = KTUI_view_styles();
    // A view whose style is not in the list leaves the index at 0, so the grid then starts on the
    // first style.
    ml_Style = 0;
    for (size_t i = 0; i < mo_Styles.size(); ++i)
        if (mo_Styles[i] == view->get_view_style()) ml_Style = static_cast<long>(i);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_SetView::DLG() {
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonLeave, "關閉", 1);
    // The combo works on ml_Style itself: OnGridNotify reads the new choice from there, and the id
    // kept here tells it which row changed.
    ml_Id_Style = dlg_item_combo("視圖型式", mo_Styles, ml_Style, 1);
    dlg_display();
    return 1;
}

long CCmd3Structure_SetView::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridChoiceChanged || item != ml_Id_Style) return 0;
    if (ml_Style < 0 || ml_Style >= static_cast<long>(mo_Styles.size())) return 0;
    // The same style chosen again still redraws and tells the views.
    take_style(mo_Styles[static_cast<size_t>(ml_Style)]);
    return 0;
}

long CCmd3Structure_SetView::DoCmd_by_args(char* args) {
    set_model_changed(0);
    std::vector<CString> words;
    string_2_tokens(args ? args : "", words, " ");
    if (words.size() != 1) {
        CString name;
        inq_status(name);
        CString samples("samples:\n");
        for (const char* s : {"XOY", "XOZ", "YOZ", "XYZ"}) samples.AppendFormat("  %s %s\n", name.GetString(), s);
        AfxMessageBox(samples);
        CKTUI_Manager::get()->report_error(
            vorn_format("NG: SetView \"%s\": 一個視圖型式 (one view style)", args ? args : ""));
        return KTUI_CMD_FAILED;
    }
    CString word = words.front();
    // Typed text is raised to upper case, so "xoz" asks for "XOZ"; a choice from the grid is
    // passed on as it stands.
    word.MakeUpper();
    return take_style(word) ? long{KTUI_CMD_NOTHING} : long{KTUI_CMD_FAILED};
}

bool CCmd3Structure_SetView::take_style(const CString& text) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    KTUI_View* view = KTUI_get_active_view();
    if (!view) {
        ui->report_error("NG: SetView: 沒有視圖 (no view)");
        return false;
    }
    // The style is set before the redraw and the notice, so both find the new one in place, and a
    // refused style causes neither.
    if (!view->set_view_style(text)) {
        ui->report_error(vorn_format("NG: SetView %s: 沒有這個視圖型式 (no such view style)", text.GetString()));
        return false;
    }
    ui->call_UIM_CMD("redraw 1 active");
    ui->send_notify(kStyleChanged, 0);
    return true;
}

// ---- the frame elevation, a frame up or down ------------------------------------

long frame_view_step(const std::vector<int>& visible, bool up) {
    const long n = static_cast<long>(visible.size());
    // No frame shown yet: the elevation starts at the first frame (Down) or
    // the last (Up).
    if (n > 0 && std::find(visible.begin(), visible.end(), 1) == visible.end()) return up ? n - 1 : 0;
    // The first visible frame with a neighbour on the wanted side decides. For flags 1,0,1 Up
    // passes over position 0, which has nothing before it, and answers 1 from position 2; for
    // 0,1,0,1 Down answers 2.
    for (long i = 0; i < n; ++i) {
        if (!visible[static_cast<size_t>(i)]) continue;
        if (up && i > 0) return i - 1;
        if (!up && i < n - 1) return i + 1;
    }
    // Reached with an empty list, or when the one visible frame is already at the end: flags 0,0,1
    // with Down.
    return -1;
}

long CCmd0Structure_Switch_2D_Frame_View_Up::DoCmd() { return step(true); }

long CCmd0Structure_Switch_2D_Frame_View_Down::DoCmd() { return step(false); }

long CCmd0Structure_Switch_2D_Frame_View_Up::step(bool up) {
    set_model_changed(0);
    CKT_Model* building = model_of_database(get_database());
    if (!building || building->get_Frames().get_count() == 0) {
        AfxMessageBox("無立構圖");
        return KTUI_CMD_FINISHED;
    }
    const std::vector<CKT_Frame*> frames = building->get_Frames().get_list();
    std::vector<int> visible;
    // A null frame counts as hidden but still takes a place, so positions in the flags and in the
    // frames stay the same.
    for (CKT_Frame* frame : frames) visible.push_back(frame && frame->get_mmVisible() ? 1 : 0);
    const long shown = frame_view_step(visible, up);
    if (shown < 0) {
        // No frame on that side: the frames shown stay.
        vorn::MessageService::get().beep(MB_OK);
        return KTUI_CMD_FINISHED;
    }
    // Hiding comes before showing because the target may be visible already: with flags 1,1 Down
    // picks position 1, and hiding afterwards would leave no frame shown.
    for (CKT_Frame* frame : frames)
        if (frame && frame->get_mmVisible()) frame->set_visible(0, 1);
    if (CKT_Frame* frame = frames[static_cast<size_t>(shown)]) frame->set_visible(1, 1);
    CKTUI_Manager::get()->call_UIM_CMD("SetViewElevation");
    return KTUI_CMD_FINISHED;
}
