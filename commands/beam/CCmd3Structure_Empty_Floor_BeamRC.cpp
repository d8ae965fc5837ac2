/*
 * Supplies the beam-specific steps of a base command that empties rebar story by story: clear
 * gathers the beams of each story into mo_Cleared, and cleared updates their drawings in one pass.
 */
#include "CCmd3Structure_Empty_Floor_BeamRC.h"

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "MessageService.h"
#include "design_drawing_update.h"
#include "design_run_collect.h"
#include "design_runs_floor.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Empty_Floor_BeamRC, CCmd3_Empty_Floor_Rebar)

CCmd3_Empty_Floor_Rebar::Texts CCmd3Structure_Empty_Floor_BeamRC::texts() const {
    return {"樓層-總梁數-配筋梁數", " (無梁)", "尚無梁配筋資料,不必清空", ""};
}

void CCmd3Structure_Empty_Floor_BeamRC::count(CKT_Floor* story, long& members, long& designed) {
    count_designed_below<CKT_Beam>(story, members, designed);
}

void CCmd3Structure_Empty_Floor_BeamRC::clear(CKT_Floor* story) {
    vorn::story_design::empty_rebars(*story, RUNTIME_CLASS(CKT_Beam));
    // Appends to the list, so beams of several stories add up until cleared runs.
    collect_below(story, mo_Cleared);
}

void CCmd3Structure_Empty_Floor_BeamRC::cleared(bool left) {
    // Beam unions do not exist in this build: every beam stands for itself.
    CString text;
    std::vector<CString> held;
    vorn::design_drawings::update_beams(*mp_Building, mo_Cleared, text, held);
    show_held_drawing_messages(held, nullptr);
    // Emptied once the drawings are updated, so a later round starts without these beams.
    mo_Cleared.clear();
    redraw_all_views(1);
    if (!left) AfxMessageBox("已清空全部配筋資料", MB_OK);
}
