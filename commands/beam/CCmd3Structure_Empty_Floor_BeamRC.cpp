#include "CCmd3Structure_Empty_Floor_BeamRC.h"

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "MessageService.h"
#include "collect_records.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Empty_Floor_BeamRC, CCmd3_Empty_Floor_Rebar)

namespace {

template <class T>
void below(CKT_Floor* story, std::vector<T*>& out) {
    record_rules_guard guard(RUNTIME_CLASS(T), SELECT_RECORD_COLLECT, 1);
    collect_records_by_rules(story, out);
}

}  // namespace

CCmd3_Empty_Floor_Rebar::Texts CCmd3Structure_Empty_Floor_BeamRC::texts() const {
    return {"樓層-總梁數-配筋梁數", " (無梁)", "尚無梁配筋資料,不必清空", ""};
}

void CCmd3Structure_Empty_Floor_BeamRC::count(CKT_Floor* story, long& members, long& designed) {
    std::vector<CKT_Beam*> beams;
    below(story, beams);
    members = static_cast<long>(beams.size());
    designed = 0;
    for (CKT_Beam* b : beams)
        if (b->is_designed()) ++designed;
}

void CCmd3Structure_Empty_Floor_BeamRC::clear(CKT_Floor* story) {
    story->empty_rebars(RUNTIME_CLASS(CKT_Beam));
    below(story, mo_Cleared);
}

void CCmd3Structure_Empty_Floor_BeamRC::cleared(bool left) {
    // Beam unions do not exist in this build: every beam stands for itself.
    CString text;
    mp_Building->update_drawing_beam(mo_Cleared, text);
    mo_Cleared.clear();
    redraw_all_views(1);
    if (!left) AfxMessageBox("已清空全部配筋資料", MB_OK);
}
