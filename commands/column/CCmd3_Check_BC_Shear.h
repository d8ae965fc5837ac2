#pragma once
// The two beam-column joint shear commands of the column plug-in, reached by
// class name: the check over frames and stories (CCmd3_Check_BC_Shear) and
// the check of one joint picked in the view (CCmd3_Check_BC_Shear_1). Both
// edit a working copy of the building's CVORN_Ctl_Check_BCShear in their
// dialog; the main action ("確定") copies it back, runs the check, writes
// "tmp-Check_BC_Shear.txt" in the model folder, opens it and marks the NG
// joints' columns. "移除警告標記" clears the joint-shear marks of every
// column. With arguments each runs at once, headless (see the .cpp files).
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "record_highlight.h"

class CKT_Model;
class CKT_Frame;
class CKT_Joint;

class CCmd3_Check_BC_Shear : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Check_BC_Shear)

public:
    CCmd3_Check_BC_Shear();
    ~CCmd3_Check_BC_Shear() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long LBD(unsigned, double*) override { return 2; }
    void profile_io(long write) override;

    // The frames of the story range with two columns or more and a beam;
    // a frame listed before keeps its tick, a new one starts ticked.
    void build_frames();
    // The run over the ticked frames: 1 when the report was written
    // (mo_Written its path), 0 when refused (the reason reported).
    int run();

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_Check_BCShear mo_Work;
    CString mo_FilePath;
    CString mo_FileName = "tmp-Check_BC_Shear.txt";
    int mb_UseProgressCtl = 1;
    std::vector<CString> mo_Story_Names;
    std::vector<CKT_Frame*> mo_Frames;
    std::vector<int> mo_Flags;
    CString mo_Written;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Clear = -1;
    long ml_Id_Top = -1, ml_Id_Btm = -1, ml_Id_Method = -1, ml_Id_Ratio = -1;
};

class CCmd3_Check_BC_Shear_1 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Check_BC_Shear_1)

public:
    CCmd3_Check_BC_Shear_1();
    ~CCmd3_Check_BC_Shear_1() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long LBD(unsigned, double*) override;
    long MBD(unsigned, double*) override;

    // Takes the joint (as the pick does): its columns, frames, beams and the
    // x of each beam; 0 with the reason reported when it has no column.
    int pick(CKT_Joint* joint);
    // Forgets the picked joint and puts its look back.
    void drop_pick();
    int run();

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_Check_BCShear mo_Work;
    CString mo_FilePath;
    CString mo_FileName = "tmp-Check_BC_Shear.txt";
    std::vector<CString> mo_Story_Names;
    std::vector<CString> mo_ForceFile_Names;
    std::vector<CString> mo_Load_Names;
    CKT_Joint* mp_Joint = nullptr;
    record_highlight mo_Highlight;  // the picked joint, red
    CString mo_Story;
    // Shown: upper and lower column, frame 1 and its left and right beam,
    // frame 2 and its beams.
    CString mo_Up, mo_Down, mo_Frame[2], mo_Left[2], mo_Right[2];
    CString mo_Written;
    long ml_Id_Clear = -1, ml_Id_Method = -1, ml_Id_Ratio = -1;
    long ml_Id_Loads[4] = {-1, -1, -1, -1};
};
