#pragma once
// The strong-column/weak-beam check of the frames between two stories
// ("RC.Ductile.check.sColumn.wBeam"): the process-wide settings
// (CTALM_Ctl_Check_sColumn_wBeam) edited in place, the top and bottom
// story, the frames ticked. The report "tmp-Check_sColumn_wBeam.txt" is
// written whole in the model folder and opened in the text editor. The
// button "移除警告標記" takes back the NG marks this check set.
//
// With arguments it runs at once, headless:
//   RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=1,1;
// top and bottom story names (either order; default every story), frames
// "all" or frame names joined by ",", dirs the switches of the positive and
// the reverse sense (default the settings': both on with a fresh profile,
// as the last check from the dialog left them else; both off is refused
// with "NG: 未選取方向"); optional eqx=, eqy= (seismic basic loads), beam_fai=,
// beam_fy=, t_factor=, column_fai=, column_fy= (the five factors) and
// clear_marks=1 (only take back this check's marks). The report's path is
// printed; a refusal fails the command and writes nothing. The settings are
// read from the profile when the check first starts in the process, and
// written there by a check made from the dialog.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_Floor;
class CKT_Frame;
class CTALM_Ctl_Check_sColumn_wBeam;

class CCmd3_Ductile_Check_sColumn_wBeam : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Ductile_Check_sColumn_wBeam)

public:
    CCmd3_Ductile_Check_sColumn_wBeam();
    ~CCmd3_Ductile_Check_sColumn_wBeam() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long LBD(unsigned, double*) override { return 2; }
    long MBD(unsigned, double*) override { return 0; }
    void profile_io(long write) override;

    // The frames of the story range with two columns or more and a beam;
    // flags of frames listed before keep their value, new ones start ticked.
    void build_frames();
    // Runs the check over the ticked frames and writes the report: 1 when
    // written (mo_Written its path), 0 when refused (the reason reported).
    int run();

    CKT_Model* mp_Building = nullptr;
    CTALM_Ctl_Check_sColumn_wBeam* mp_Ctl = nullptr;
    CKT_Floor* mp_Top = nullptr;
    CKT_Floor* mp_Bottom = nullptr;
    int32_t mb_UseProgressCtl = 1;
    std::vector<CKT_Frame*> mo_Frames;
    std::vector<int> mo_Flags;
    CString mo_Written;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Clear = -1;
};
