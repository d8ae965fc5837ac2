#pragma once
// The column ductility (strong-column/weak-beam) commands of the column
// plug-in, reached by class name. Each runs headless with its arguments:
//
//   CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=2F; major=0|1;
//     further keys: dead=, live=, live2= (basic-load names, "無" or empty
//     for none), eqx2=, eqy2= (secondary seismic names joined by ","),
//     minor=0|1 with x=, y=, z= (its factors), mnc_max=0|1, fai_mu=,
//     factor_fy=, t_shape=, fai_inv=;
//   CCmd3_Ductile_ComputeLoads column=2F C5;
//   CCmd3_Ductile_Column_RC_1 column=2F C5; text=1; plot=0;
//   CCmd3_Ductile_Column_RC_N stories=all|<top>,<bottom>; frames=all|<names>;
//
// Without arguments each shows its dialog: the settings' rows (loads,
// lowest story, factors) committed by "計算"; the column commands take the
// selected (or picked, left button) RC column, show its frames and run on
// "確定"; the all-columns command lists the frames of the building with
// their ticks.
//
// The runs write their report "tmp-Ductile.txt" in the model folder (whole,
// through a temporary file) and print its path. A refused command changes
// nothing and exits with a failure.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_Column_RC;
class CKT_Frame;
class CVORN_Ctl_Ductile;
namespace vorn::ductility {
struct Run;
}

// The settings never chosen take what the first force file's load types
// propose and the whole building (CVORN_Ctl_Ductile::propose); answers how
// many were proposed (0 without a force file).
long ductile_propose(CKT_Model& building, CVORN_Ctl_Ductile& ctl);

class CCmd3_Ductile_Setting : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Ductile_Setting)
public:
    CCmd3_Ductile_Setting();
    ~CCmd3_Ductile_Setting() override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    // Commits the working settings: 1 when taken, 0 when nothing changed
    // (a beep) or the loads are refused (the reason reported).
    long CBS() override;
    long ABORT() override;
    void profile_io(long) override {}

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_Ductile* mp_Work = nullptr;  // the working copy, owned
    std::vector<CString> mo_LoadNames;     // the force file's basic loads, then "無"
    std::vector<CString> mo_Stories;
    // The five load choices while the dialog is open ("無" is the last entry).
    long ml_Dead = 0, ml_Live = 0, ml_Live2 = 0, ml_EQ[2] = {0, 0};
    CString mo_EQ2_Text[2];
    long ml_Story = 0;
    long ml_Changes = 0;
    long ml_Id_Major = -1, ml_Id_Minor = -1, ml_Id_Story = -1, ml_Id_EQ2[2] = {-1, -1};
    long ml_Id_Factor[3] = {-1, -1, -1};

private:
    void choices_from_work();
};

// What the column commands share: the picked column (highlighted), its
// frames with their ticks, the report.
class CCmd3_Ductile_Column_Base : public CCmd3 {
public:
    CCmd3_Ductile_Column_Base();
    ~CCmd3_Ductile_Column_Base() override;
    // The selected RC column is the first pick; the dialog shows.
    long DoCmd() override;
    // Picks an RC column (a beep when none is hit).
    long LBD(unsigned flags, double* point) override;
    // Takes the highlight back.
    long MBD(unsigned flags, double* point) override;
    // Runs the picked column and opens its report: 1 when written.
    long CBS() override;
    long OnGridNotify(unsigned long long, long long) override { return 0; }
    void profile_io(long) override {}

    // Takes column as the picked one (null: none): the highlight moves to
    // it, its text and frames are rebuilt.
    void pick(CKT_Column_RC* column);
    // Gives the highlighted column its own look again: 1 when there was one.
    int take_back_highlight();

    CKT_Column_RC* mp_Column = nullptr;
    CString mo_Column_Text;
    CString mo_FilePath;
    CString mo_FileName = "tmp-Ductile.txt";
    long ml_Story = 0;  // story index of the picked column (shown only)
    // The X and Y frames (ComputeLoads) or the column's frames in the first
    // list (Column_RC_1), each with its tick.
    std::vector<CKT_Frame*> mo_Frames[2];
    std::vector<int> mo_Flags[2];
    CString mo_Written;

protected:
    // The column "<story> <name>" (or "<story>,<name>"); null with the
    // reason refused.
    CKT_Column_RC* find_column(const CString& text);
    // Runs the building's ductility check with the column (null: the
    // whole-building run over run's columns) and writes the report: 1 when
    // written.
    int run_and_write(CKT_Column_RC* column, int withDialog, vorn::ductility::Run* run = nullptr);
    // Fills the frame lists of the picked column.
    virtual void build_frames();
    // Before the run of the main action: the dialog's output switches.
    virtual void before_run() {}
    // The dialog's rows shared by both: "選項" and the picked column.
    void dlg_head(const char* group);
    void dlg_frames(int lists);

    CKT_Model* building();

private:
    struct Highlight;
    Highlight* mp_Highlight = nullptr;
};

class CCmd3_Ductile_ComputeLoads : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_ComputeLoads)
public:
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    // The column's frames along X and along Y: |cos| of the frame's U axis
    // with the global axis above cos 45°, so frames running along -X or -Y
    // count too.
    static void split_frames(CKT_Column_RC& column, std::vector<CKT_Frame*>& x, std::vector<CKT_Frame*>& y);

protected:
    void build_frames() override;
    void before_run() override;
};

class CCmd3_Ductile_Column_RC_1 : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_Column_RC_1)
public:
    CCmd3_Ductile_Column_RC_1();
    long DoCmd_by_args(char* args) override;
    long DLG() override;

    int32_t mb_Text = 1, mb_Plot = 1;  // the dialog's output switches

protected:
    void before_run() override;
};

class CCmd3_Ductile_Column_RC_N : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_Column_RC_N)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long LBD(unsigned, double*) override { return 0; }
    long MBD(unsigned, double*) override { return 0; }
    // Every RC column of the ticked frames within the stories: 1 when the
    // report is written.
    long CBS() override;

    int32_t mb_UseProgressCtl = 1;
    std::vector<CString> mo_Stories;
    long ml_Top = 0, ml_Bottom = 0;  // story indices of the range
    long ml_Id_Top = -1, ml_Id_Bottom = -1, ml_Id_All = -1, ml_Id_Invert = -1;

private:
    // The frames of the range, ticks kept by frame.
    void build_range_frames();
    void story_range(long& from, long& to);
    int run_frames();
};
