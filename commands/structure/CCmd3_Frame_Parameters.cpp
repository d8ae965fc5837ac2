/*
 * Opens a settings grid on the frame parameters shared by the whole process and runs three actions
 * on the building's frame lines. start() finds the building and the parameter set, then DLG ties
 * the grid rows to the set's own fields, so no copy is kept to go back to. OnGridNotify counts the
 * edits and sends button clicks to the actions by the ids DLG received. CBS renews the labels and
 * clears the count.
 */
#include "CCmd3_Frame_Parameters.h"

#include <cfloat>

#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CKT_Parameters_Frame.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "frame_system.h"
#include "model_of.h"

IMPLEMENT_DYNCREATE(CCmd3_Frame_Parameters, CCmd3)

long CCmd3_Frame_Parameters::DoCmd() { return start(); }

// Arguments are not used: the command edits the one parameter set.
long CCmd3_Frame_Parameters::DoCmd_by_args(char*) { return start(); }

// Without a building the grid still opens, since the parameters do not depend on one; the actions
// and CBS test the pointer themselves.
long CCmd3_Frame_Parameters::start() {
    mp_Building = model_of_database(get_database());
    mp_Parameters = &CKT_Frame::get_parameters();
    // The saved settings, the first time they are asked for.
    mp_Parameters->profile_io(0);
    ml_Changes = 0;
    set_model_changed(0);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Frame_Parameters::DLG() {
    // Guards a DLG call made before start() has set the pointer: p must refer to a real set before
    // the rows are built.
    if (!mp_Parameters) mp_Parameters = &CKT_Frame::get_parameters();
    CKT_Parameters_Frame& p = *mp_Parameters;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("1. 構架分析參數");
    dlg_item_double("1.1 精度 角度, deg", p.md_Degree_Parallel, 0.1, 20.0, 1);
    dlg_item_double("1.2 精度 距離, cm", p.md_Normal_Deviation, 0.1, 300.0, 1);
    // The ids are written through these pointers and later tell OnGridNotify which button was
    // clicked.
    dlg_item_buttons("清空 1/t重建 1", 0, 5, &ml_Id_Clear, &ml_Id_Rebuild, nullptr);
    dlg_item_group("2. 構架顯示參數");
    dlg_item_double("2.1 字串起點之偏移量\n預設-450", p.md_Str_Start, -1000.0, 0.0, 1);
    dlg_item_double("2.2 字寬\n預設80", p.md_Str_Size_W, 1.0, 9999.0, 1);
    dlg_item_double("2.3 字高\n預設100", p.md_Str_Size_H, 1.0, 9999.0, 1);
    dlg_item_colorbox("2.4 字色", p.ml_Str_Color, 1);
    dlg_item_double("2.5 箭頭起點之偏移量\ndef=-300", p.md_Arrow_Start, -9999.0, DBL_MAX, 1);
    dlg_item_double("2.6 箭頭終點之偏移量\ndef=-50", p.md_Arrow_End, -9999.0, DBL_MAX, 1);
    dlg_item_double("2.7 箭頭寬\ndef=20", p.md_Arrow_W, 1.0, 9999.0, 1);
    dlg_item_double("2.8 箭頭高\ndef=20", p.md_Arrow_H, 1.0, 9999.0, 1);
    dlg_item_colorbox("2.9 箭頭顏色", p.ml_Arrow_Color, 1);
    // ml_Id_None has no branch in OnGridNotify, so a click reported with that id starts no action.
    dlg_item_buttons(". 0/t更新名稱 1", 0, 5, &ml_Id_None, &ml_Id_Labels, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Frame_Parameters::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridValueChanged || code == kGridButton) {
        // DBM_Counter answers this count: three edited values give 3. The action buttons below
        // take effect at once and are not counted.
        ++ml_Changes;
    } else if (code == kGridButtonsItem) {
        const long id = dlg_getItemID(item);
        if (id == ml_Id_Clear)
            clear_frames();
        else if (id == ml_Id_Rebuild)
            rebuild_frames();
        else if (id == ml_Id_Labels)
            renew_labels();
    }
    return 0;
}

void CCmd3_Frame_Parameters::clear_frames() {
    if (!mp_Building) return;
    frame_system_clear(*mp_Building);
    mp_Building->get_Frames().node_draw_name(nullptr);
    set_model_changed(1);
    redraw_all_views(1);
}

void CCmd3_Frame_Parameters::rebuild_frames() {
    if (!mp_Building) return;
    // The old frames go first; the new ones are then worked out into the list, and the update
    // hands that list to the building. The beams' plane names are renewed after that, with the new
    // frames in place.
    frame_system_clear(*mp_Building);
    std::vector<CKT_Frame*> frames;
    frame_system_retrieve_analyzing(*mp_Building, frames);
    frame_system_update(*mp_Building, frames);
    mp_Building->get_Frames().node_draw_name(nullptr);
    mp_Building->redraw_window();
    for (CKT_Floor* story : mp_Building->get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list()) beam->update_DisplayName_plane();
    set_model_changed(1);
    AfxMessageBox("OK, completed", MB_OK);
}

void CCmd3_Frame_Parameters::renew_labels() {
    if (!mp_Building) return;
    for (CKT_Frame* frame : mp_Building->get_Frames().get_list()) frame->update_label(nullptr);
    set_model_changed(1);
    redraw_all_views(1);
}

long CCmd3_Frame_Parameters::CBS() {
    if (mp_Building) {
        update_frame_label(*mp_Building, nullptr);
        set_model_changed(1);
    }
    ml_Changes = 0;
    return 1;
}

long CCmd3_Frame_Parameters::MBD(unsigned, double*) {
    // UNDO is the inherited one; when it answers 0, no label is renewed and nothing is redrawn.
    const long undone = UNDO();
    if (!undone) return undone;
    if (mp_Building) update_frame_label(*mp_Building, nullptr);
    redraw(1);
    return 1;
}

long CCmd3_Frame_Parameters::ABORT() {
    // The edited values stay in force; only the count goes.
    ml_Changes = 0;
    return 1;
}
