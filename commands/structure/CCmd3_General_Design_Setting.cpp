/*
 * Edits the load names of one force file and the process-wide RC parameter records directly, with
 * a snapshot for going back. The constructor finds the building and its force file and takes the
 * snapshot; DLG then builds the rows on the live data. OnGridNotify offers each notification to
 * the records first, then handles the load rows and counts the edit. The count decides whether
 * CBS, DBM and UNDO have anything to do. Applying writes no values, as they are in force already:
 * it renews the snapshot and clears the count.
 */
#include "CCmd3_General_Design_Setting.h"
#include "dialog_codes.h"

#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "CKT_Model.h"
#include "KTUI_notify.h"
#include "MessageService.h"
#include "structure_command_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_General_Design_Setting, CCmd3)

namespace {

// The captions of the five global records' rows, in their order.
const char* const kColumnTitle = "2.1 柱 ";
// The index is the beam record's number, so the titles must stay in the order of
// get_Parameter_RC_Beam_Record.
const char* const kBeamTitles[CVORN_TALM_Globals::BEAM_RECORD_COUNT] = {
    "2.2 基礎大梁 ", "2.3 基礎小梁 ", "2.4 大梁 ", "2.5 小梁 "};

}  // namespace

CCmd3_General_Design_Setting::CCmd3_General_Design_Setting() {
    // The record the command was started on decides the building; the open database is the
    // fallback. Of several force files the first is used, and with none mp_ForceFile stays null,
    // which the load code tests for.
    find_ancestor(dynamic_cast<CRecord*>(get_start_record()), mp_Building);
    if (!mp_Building) mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) {
        CKT_Database_Channel* channel = mp_Building->get_database_channel();
        if (channel && !channel->get_forcefile_array().empty()) mp_ForceFile = channel->get_forcefile_array().front();
    }
    if (mp_ForceFile) {
        mo_Load_Names = mp_ForceFile->get_moLoadNames_Basic();
        mo_Dead = mp_ForceFile->load_get_dead();
        mo_Live = mp_ForceFile->load_get_live();
    }
    keep_start();
    // Nothing is changed until an edit is counted.
    set_model_changed(0);
}

// Copies by value, so later edits of the live records and loads leave mo_Start alone. The
// constructor and apply() call it; each call moves the point to which UNDO returns.
void CCmd3_General_Design_Setting::keep_start() {
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    mo_Start.column = globals->get_Parameter_RC_Column();
    for (int i = 0; i < CVORN_TALM_Globals::BEAM_RECORD_COUNT; ++i)
        mo_Start.beams[i] = *globals->get_Parameter_RC_Beam_Record(i);
    if (mp_ForceFile) {
        mo_Start.dead = mp_ForceFile->get_loads_dead();
        mo_Start.live = mp_ForceFile->get_loads_live();
    }
}

// A missing building or one without stories is reported before missing loads. note may be null;
// otherwise it is overwritten, with an empty text when the rows can be edited.
bool CCmd3_General_Design_Setting::loads_editable(CString* note) const {
    CString why;
    if (!mp_Building || mp_Building->get_Floors().get_count() == 0)
        why = "尚未開啟檔案,不需設定";
    else if (!mp_ForceFile || mo_Load_Names.empty())
        why = "NG:無載重資料";
    if (note) *note = why;
    return why.IsEmpty();
}

long CCmd3_General_Design_Setting::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_General_Design_Setting::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    CString note;
    const bool editable = loads_editable(&note);
    CString group = "1. 載重";
    if (!editable) group += "\n" + note;
    dlg_item_group(group);
    ml_Id_Dead = dlg_item_text("1.1 Dead Loads\nex: DL 或 DL1,DL2", mo_Dead, 0, editable ? 1 : 0);
    ml_Id_Live = dlg_item_text("1.2 Live Loads\nex: LL 或 LL1,LL2", mo_Live, 0, editable ? 1 : 0);
    dlg_item_group("2. 鋼筋號數");
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    globals->get_Parameter_RC_Column().edit_ui(this, kColumnTitle);
    for (int i = 0; i < CVORN_TALM_Globals::BEAM_RECORD_COUNT; ++i)
        globals->get_Parameter_RC_Beam_Record(i)->edit_ui(this, kBeamTitles[i]);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_General_Design_Setting::OnGridNotify(unsigned long long code, long long item) {
    // The records' own notifications first: one they take to the end is
    // no edit to count.
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    if (globals->get_Parameter_RC_Column().OnGridNotify(this, code, item)) return 0;
    for (int i = 0; i < CVORN_TALM_Globals::BEAM_RECORD_COUNT; ++i)
        if (globals->get_Parameter_RC_Beam_Record(i)->OnGridNotify(this, code, item)) return 0;
    switch (code) {
        case kGridButtonsItem:
        case kGridChoiceChanged: ++ml_Changes; break;
        case kGridValueChanged: {
            const long id = dlg_getItemID(item);
            const bool dead = id == ml_Id_Dead;
            if ((dead || id == ml_Id_Live) && mp_ForceFile && loads_editable(nullptr)) {
                // text refers to the member its row was built on, so its address tells
                // dlg_updateControl_Item which row to refresh. The load kind is 0 for dead and 1
                // for live.
                CString& text = dead ? mo_Dead : mo_Live;
                // A name that is no basic load: the row shows what the file has.
                if (!mp_ForceFile->set_loads(dead ? 0 : 1, text)) {
                    text = dead ? mp_ForceFile->load_get_dead() : mp_ForceFile->load_get_live();
                    dlg_updateControl_Item(&text);
                }
            }
            ++ml_Changes;
            break;
        }
        default: return 0;
    }
    set_model_changed(1);
    return 0;
}

long CCmd3_General_Design_Setting::apply() {
    ml_Changes = 0;
    mb_Applied = true;
    // From here UNDO returns to the applied values: after two edits, an apply and a third edit, it
    // takes back the third alone.
    keep_start();
    dlg_follow_pending_changes();
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

long CCmd3_General_Design_Setting::CBS() {
    if (ml_Changes == 0) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    return apply();
}

// 套用 applies as 計算 does: the edits are in force already.
long CCmd3_General_Design_Setting::DBM() { return CBS(); }

long CCmd3_General_Design_Setting::UNDO() {
    // All pending edits go back in one step: after five edits one call restores the snapshot, and
    // a second call answers 0.
    if (ml_Changes == 0) return 0;
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    globals->get_Parameter_RC_Column() = mo_Start.column;
    for (int i = 0; i < CVORN_TALM_Globals::BEAM_RECORD_COUNT; ++i)
        *globals->get_Parameter_RC_Beam_Record(i) = mo_Start.beams[i];
    if (mp_ForceFile) {
        mp_ForceFile->get_loads_dead() = mo_Start.dead;
        mp_ForceFile->get_loads_live() = mo_Start.live;
        // The texts are read again after the loads are back, so that the rows show what the file
        // now holds.
        mo_Dead = mp_ForceFile->load_get_dead();
        mo_Live = mp_ForceFile->load_get_live();
    }
    ml_Changes = 0;
    // Values applied earlier in the run remain a change to the model, so the flag is cleared only
    // if nothing was applied.
    set_model_changed(mb_Applied ? 1 : 0);
    dlg_flushControl_Item();
    dlg_follow_pending_changes();
    return 1;
}

long CCmd3_General_Design_Setting::ABORT() {
    // The first UNDO clears the count, so the next one answers 0 and ends the loop. Values already
    // applied stay.
    while (UNDO()) {
    }
    return 1;
}

long CCmd3_General_Design_Setting::MBD(unsigned, double*) { return UNDO(); }

long CCmd3_General_Design_Setting::DBM_Counter() { return ml_Changes; }
