/*
 * Clears the designed rebar of the stories the user ticks, leaving the counting, clearing, wording
 * and redrawing to a derived command. DoCmd loads the stories, counts and captions them and shows
 * the dialog; OnGridNotify serves the two choice buttons, and CBS asks, clears and ends the
 * command when nothing designed is left. The story, caption, tick and count vectors run parallel:
 * index k means the same story in each.
 */
#include "design_run_empty_floor.h"
#include "dialog_codes.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "CVORN_Diagnostics.h"
#include "MessageService.h"
#include "design_run_command.h"

IMPLEMENT_DYNAMIC(CCmd3_Empty_Floor_Rebar, CCmd3)

CKT_Model* CCmd3_Empty_Floor_Rebar::start() {
    // The building pointer doubles as the loaded flag: once it is set, later calls keep the ticks
    // and counts. Without a building the vectors stay empty and the next call looks again.
    if (!mp_Building) {
        mp_Building = dynamic_cast<CKT_Model*>(get_database());
        if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
        mo_Captions.resize(mo_Floors.size());
        mb_Ticks.assign(mo_Floors.size(), 0);
        ml_Designed.assign(mo_Floors.size(), 0);
    }
    return mp_Building;
}

bool CCmd3_Empty_Floor_Rebar::any_designed() const {
    return std::any_of(ml_Designed.begin(), ml_Designed.end(), [](long n) { return n > 0; });
}

long CCmd3_Empty_Floor_Rebar::DoCmd() {
    // The model changes only when stories are cleared.
    set_model_changed(0);
    start();
    const Texts t = texts();
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        long members = 0;
        count(mo_Floors[k], members, ml_Designed[k]);
        mo_Captions[k].Format("%s-%ld-%ld", mo_Floors[k]->get_name().GetString(), members, ml_Designed[k]);
        if (members == 0)
            mo_Captions[k] += t.no_member;
        else if (ml_Designed[k] == 0)
            mo_Captions[k] += " (無配筋資料)";
    }
    DLG();
    if (!any_designed()) {
        CVORN_Diagnostics::sink().report(t.nothing_designed, CVORN_Diagnostics::kWarning);
        CKTUI_Manager::get()->post_notify(KTUI_NOTIFY_END_COMMAND, 0);
    }
    return 0;
}

long CCmd3_Empty_Floor_Rebar::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group(texts().group);
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Rebuilt in story order, because CBS finds the row to disable by the story's index.
    ml_Row_Ids.clear();
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        ml_Row_Ids.push_back(dlg_item_checkbox(mo_Captions[k], mb_Ticks[k], ml_Designed[k] > 0));
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Empty_Floor_Rebar::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        // The designed counts decide which ticks may change: with counts 3, 0, 5 and ticks 1, 0,
        // 0, inverting gives 0, 0, 1.
        design_run_choose(mb_Ticks, ml_Designed, id == ml_Id_Invert);
        dlg_flushControl_Item();
    }
    return 0;
}

long CCmd3_Empty_Floor_Rebar::CBS() {
    CString names;
    long chosen = 0;
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mb_Ticks[k]) {
            // Each name brings its own line break and indent, so the question's tail also starts
            // on an indented line.
            names += mo_Floors[k]->get_name() + "\n   ";
            ++chosen;
        }
    if (chosen == 0) {
        CVORN_Diagnostics::sink().report("尚未勾選樓層", CVORN_Diagnostics::kWarning);
        // Nothing was cleared: the statement that pressed the button fails.
        CKTUI_Manager::get()->report_error("NG: 尚未勾選樓層");
        vorn::DialogDriver::refuse_statement("NG: 尚未勾選樓層");
        return 1;
    }
    CString question;
    question.Format("要清空這%ld個樓層嗎 ?\n   %s", chosen, names.GetString());
    question += texts().question_tail;
    // Any answer but Yes leaves before the first clear, with the ticks as they were.
    if (vorn::MessageService::get().ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        if (!mb_Ticks[k]) continue;
        clear(mo_Floors[k]);
        // Tick and count go to zero together, so a later "全選" passes the story over and
        // any_designed() below sees what is really left.
        mb_Ticks[k] = 0;
        ml_Designed[k] = 0;
        dlg_enableControl_Item(ml_Row_Ids[k], 0);
    }
    set_model_changed(1);
    dlg_flushControl_Item();
    const bool left = any_designed();
    cleared(left);
    if (!left) CKTUI_Manager::get()->post_notify(KTUI_NOTIFY_END_COMMAND, 0);
    return 1;
}
