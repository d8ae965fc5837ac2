#include "CCmd3Structure_Empty_Floor_BeamRC.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "MessageService.h"
#include "collect_records.h"
#include "design_run_command.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Empty_Floor_BeamRC, CCmd3)

namespace {

template <class T>
void below(CKT_Floor* story, std::vector<T*>& out) {
    record_rules_guard guard(RUNTIME_CLASS(T), SELECT_RECORD_COLLECT, 1);
    collect_records_by_rules(story, out);
}

bool any_designed(const std::vector<long>& designed) {
    return std::any_of(designed.begin(), designed.end(), [](long n) { return n > 0; });
}

}  // namespace

CCmd3Structure_Empty_Floor_BeamRC::CCmd3Structure_Empty_Floor_BeamRC() {
    mp_Building = dynamic_cast<CKT_Building*>(get_database());
    if (mp_Building) mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    mo_Captions.resize(mo_Floors.size());
    mb_Ticks.assign(mo_Floors.size(), 0);
    ml_Designed.assign(mo_Floors.size(), 0);
}

long CCmd3Structure_Empty_Floor_BeamRC::DoCmd() {
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        std::vector<CKT_Beam*> beams;
        below(mo_Floors[k], beams);
        long designed = 0;
        for (CKT_Beam* b : beams)
            if (b->is_designed()) ++designed;
        ml_Designed[k] = designed;
        const long total = static_cast<long>(beams.size());
        mo_Captions[k].Format("%s-%ld-%ld", mo_Floors[k]->get_name().GetString(), total, designed);
        if (total == 0)
            mo_Captions[k] += " (無梁)";
        else if (designed == 0)
            mo_Captions[k] += " (無配筋資料)";
    }
    DLG();
    if (!any_designed(ml_Designed)) {
        AfxMessageBox("尚無梁配筋資料,不必清空", MB_OK);
        CKTUI_Manager::get()->post_notify(KTUI_NOTIFY_END_COMMAND, 0);
    }
    return 0;
}

long CCmd3Structure_Empty_Floor_BeamRC::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(200, "計算", 1);
    dlg_item_Defbutton(202, "取消", 1);
    dlg_item_group("樓層-總梁數-配筋梁數");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    ml_Row_Ids.clear();
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        ml_Row_Ids.push_back(dlg_item_checkbox(mo_Captions[k], mb_Ticks[k], ml_Designed[k] > 0));
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Empty_Floor_BeamRC::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == 21 && (id == ml_Id_All || id == ml_Id_Invert)) {
        design_run_choose(mb_Ticks, ml_Designed, id == ml_Id_Invert);
        dlg_flushControl_Item();
    }
    return 0;
}

long CCmd3Structure_Empty_Floor_BeamRC::CBS() {
    CString names;
    long count = 0;
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mb_Ticks[k]) {
            names += mo_Floors[k]->get_name() + "\n   ";
            ++count;
        }
    if (count == 0) {
        AfxMessageBox("尚未勾選樓層", MB_OK);
        return 1;
    }
    CString question;
    question.Format("要清空這%ld個樓層嗎 ?\n   %s", count, names.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
    std::vector<CKT_Beam_RC*> beams;
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        if (!mb_Ticks[k]) continue;
        mo_Floors[k]->empty_rebars(RUNTIME_CLASS(CKT_Beam));
        below(mo_Floors[k], beams);
        mb_Ticks[k] = 0;
        ml_Designed[k] = 0;
        dlg_enableControl_Item(ml_Row_Ids[k], 0);
    }
    dlg_flushControl_Item();
    // Beam unions do not exist in this build: every beam stands for itself.
    CString text;
    mp_Building->update_drawing_beam(beams, text);
    redraw_all_views(1);
    if (!any_designed(ml_Designed)) {
        AfxMessageBox("已清空全部配筋資料", MB_OK);
        CKTUI_Manager::get()->post_notify(KTUI_NOTIFY_END_COMMAND, 0);
    }
    return 1;
}
