#include "CCmd3Structure_Construction_Simulating.h"

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "KTUI_draw_record.h"
#include "KTUI_profile.h"
#include "KTUI_progress_panel.h"
#include "KTUI_timer.h"
#include "MessageService.h"
#include "ProgressSink.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Construction_Simulating, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3Structure_Construction_Simulating";
constexpr long kElapseLow = 50, kElapseHigh = 10000;

CCmd3Structure_Construction_Simulating* g_running = nullptr;

}  // namespace

CCmd3Structure_Construction_Simulating* CCmd3Structure_Construction_Simulating::running() { return g_running; }

CCmd3Structure_Construction_Simulating::CCmd3Structure_Construction_Simulating() {
    g_running = this;
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    profile_io(0);
    // Visibility is given back at the end: the model is not changed.
    set_model_changed(0);
}

CCmd3Structure_Construction_Simulating::~CCmd3Structure_Construction_Simulating() {
    if (g_running == this) g_running = nullptr;
    stop();
    mp_Progress.reset();
    restore();
    redraw_all_views(1);
}

void CCmd3Structure_Construction_Simulating::profile_io(long io) {
    if (io == 0) {
        ini_read(kSection, "mb_ProgressDialog", "1", nullptr, "%ld", &mb_ProgressDialog);
        ini_read(kSection, "ml_Timer_Elapse", "100", nullptr, "%ld", &ml_Timer_Elapse);
        // A stored interval out of the rows' range takes the nearer end.
        if (ml_Timer_Elapse < kElapseLow) ml_Timer_Elapse = kElapseLow;
        if (ml_Timer_Elapse > kElapseHigh) ml_Timer_Elapse = kElapseHigh;
        return;
    }
    ini_write(kSection, "mb_ProgressDialog", nullptr, "%ld", mb_ProgressDialog);
    ini_write(kSection, "ml_Timer_Elapse", nullptr, "%ld", ml_Timer_Elapse);
}

long CCmd3Structure_Construction_Simulating::DoCmd() {
    if (mp_Building) mp_Building->get_beam_count(&mo_Beams, &mo_Beams_RC, nullptr);
    // The building's counts run over its stories, the base last: the same
    // order as the stories here.
    mo_Beams.resize(mo_Floors.size(), 0);
    mo_Beams_RC.resize(mo_Floors.size(), 0);
    mo_Ticks.assign(mo_Floors.size(), 0);
    for (size_t k = 0; k < mo_Floors.size(); ++k) mo_Ticks[k] = mo_Beams[k] > 0;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Construction_Simulating::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("樓層開關");
    ml_All = dlg_item_button("全選", 1);
    ml_Invert = dlg_item_button("反相", 1);
    dlg_item_group("樓層-總數-RC梁");
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        CString caption;
        caption.Format("%6s %ld-%ld", mo_Floors[k]->get_name().GetString(), mo_Beams[k], mo_Beams_RC[k]);
        dlg_item_checkbox(caption, mo_Ticks[k], mo_Beams[k] > 0);
    }
    dlg_item_group("參數");
    dlg_item_long("Timer Elapse", ml_Timer_Elapse, kElapseLow, kElapseHigh, 1);
    dlg_item_checkbox("Progress.DLG", mb_ProgressDialog, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Construction_Simulating::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButton) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_All && id != ml_Invert) return 0;
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mo_Beams[k] > 0) mo_Ticks[k] = id == ml_All ? 1 : !mo_Ticks[k];
    dlg_flushControl_Item();
    return 0;
}

long CCmd3Structure_Construction_Simulating::build_script() {
    mo_Script_Floors.clear();
    mo_Script_Counts.clear();
    mo_Steps.clear();
    mo_Step_Visible.clear();
    // The list runs top down: the lowest story is the last.
    for (size_t k = mo_Floors.size(); k-- > 0;) {
        if (!mo_Ticks[k]) continue;
        CKT_Floor* floor = mo_Floors[k];
        mo_Script_Floors.push_back(floor);
        mo_Steps.push_back(floor);
        for (CKT_Column* c : floor->get_Columns().get_list()) mo_Steps.push_back(c);
        for (CKT_Beam* b : floor->get_Beams().get_list()) mo_Steps.push_back(b);
        mo_Script_Counts.push_back(static_cast<int>(floor->get_Columns().get_count() + floor->get_Beams().get_count()));
    }
    for (CRecord* r : mo_Steps) {
        mo_Step_Visible.push_back(r->get_mmVisible());
        r->set_mmVisible(0);
    }
    ml_Step = 0;
    ml_Floor = -1;
    ml_Floor_Step = 0;
    return static_cast<long>(mo_Script_Floors.size());
}

void CCmd3Structure_Construction_Simulating::restore() {
    for (size_t k = 0; k < mo_Steps.size() && k < mo_Step_Visible.size(); ++k)
        mo_Steps[k]->set_mmVisible(mo_Step_Visible[k]);
}

void CCmd3Structure_Construction_Simulating::stop() {
    if (!mb_Running) return;
    KTUI_kill_timer(this, kTimerId);
    mb_Running = 0;
}

long CCmd3Structure_Construction_Simulating::CBS() {
    // A run under way starts again from the beginning; a panel left from
    // an earlier run goes.
    mp_Progress.reset();
    if (mb_Running) {
        stop();
        restore();
    }
    const long floors = build_script();
    redraw_all_views(1);
    if (floors == 0) {
        AfxMessageBox("無樓層!", MB_OK);
        return 0;
    }
    if (!KTUI_timer_service_installed()) {
        // Headless: every tick at once.
        mb_Running = 1;
        while (step()) {
        }
        return 1;
    }
    if (!KTUI_set_timer(this, kTimerId, ml_Timer_Elapse)) {
        restore();
        redraw_all_views(1);
        AfxMessageBox("NG: 計時器無法啟動,施工模擬未執行", MB_OK);
        return 0;
    }
    mb_Running = 1;
    if (mb_ProgressDialog) {
        CString title = "樓層桿件施工次序模擬";
        if (floors == 1) title.Format("樓名 %s", mo_Script_Floors.front()->get_name().GetString());
        mp_Progress = KTUI_open_progress_panel(title, floors > 1 ? 2 : 1);
    }
    return 1;
}

long CCmd3Structure_Construction_Simulating::ON_TIMER(unsigned id) {
    if (id != kTimerId || !mb_Running) return 0;
    step();
    return 1;
}

long CCmd3Structure_Construction_Simulating::step() {
    const long last = static_cast<long>(mo_Steps.size());
    if (ml_Step >= last) {
        stop();
        ml_Floor = -1;
        ml_Step = 0;
        restore();
        redraw_all_views(1);
        AfxMessageBox("施工模擬完成!", MB_OK);
        mp_Progress.reset();
        return 0;
    }
    const long floors = static_cast<long>(mo_Script_Floors.size());
    if (dynamic_cast<CKT_Floor*>(mo_Steps[static_cast<size_t>(ml_Step)])) {
        ml_Floor_Step = ml_Step;
        ++ml_Step;
        ++ml_Floor;
        mo_Floor_Text.Format("樓名 %s (%ld-%ld)", mo_Script_Floors[static_cast<size_t>(ml_Floor)]->get_name().GetString(),
                             floors, ml_Floor + 1);
        if (mp_Progress && floors > 1) mp_Progress->set_bar(0, ml_Floor + 1, 0, floors, mo_Floor_Text);
    }
    if (ml_Step < last) {
        CRecord* member = mo_Steps[static_cast<size_t>(ml_Step)];
        KTUI_draw_record(member);
        const long m = ml_Floor >= 0 ? mo_Script_Counts[static_cast<size_t>(ml_Floor)] : 0;
        mo_Member_Text.Format(" 梁名 %s (%ld/%ld)", member->get_name().GetString(), ml_Step - ml_Floor_Step, m);
        if (mp_Progress) mp_Progress->set_bar(floors > 1 ? 1 : 0, ml_Step - ml_Floor_Step, 0, m, mo_Member_Text);
        if (!KTUI_timer_service_installed())
            CVORN_DLG_ProgressCtl_Std::default_sink()->append((mo_Floor_Text + mo_Member_Text).str());
    }
    ++ml_Step;
    return 1;
}
