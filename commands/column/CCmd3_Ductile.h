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
// The runs write their report "tmp-Ductile.txt" in the model folder (whole,
// through a temporary file) and print its path. A refused command changes
// nothing and exits with a failure.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Building;
class CKT_Column_RC;
class CKT_Frame;

class CCmd3_Ductile_Setting : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Ductile_Setting)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
};

// What the column commands share: the picked column, its frames, the report.
class CCmd3_Ductile_Column_Base : public CCmd3 {
public:
    long DoCmd() override;
    long MBD(unsigned, double*) override { return 0; }

protected:
    // The column "<story> <name>" (or "<story>,<name>"); null with the
    // reason refused.
    CKT_Column_RC* find_column(const CString& text);
    // Runs the building's ductility calculation with the column (null: the
    // whole-building run) and writes the report: 1 when written.
    int run_and_write(CKT_Column_RC* column, int withDialog);

    CKT_Building* building();
    CString mo_Written;
};

class CCmd3_Ductile_ComputeLoads : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_ComputeLoads)
public:
    long DoCmd_by_args(char* args) override;
    // The column's frames along X and along Y: |cos| of the frame's U axis
    // with the global axis above cos 45°, so frames running along -X or -Y
    // count too.
    static void split_frames(CKT_Column_RC& column, std::vector<CKT_Frame*>& x, std::vector<CKT_Frame*>& y);
};

class CCmd3_Ductile_Column_RC_1 : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_Column_RC_1)
public:
    long DoCmd_by_args(char* args) override;
};

class CCmd3_Ductile_Column_RC_N : public CCmd3_Ductile_Column_Base {
    DECLARE_DYNCREATE(CCmd3_Ductile_Column_RC_N)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    // The building's frames reaching the story range, without those with
    // fewer than two columns or without a beam.
    static void frames_of(CKT_Building& building, long from, long to, std::vector<CKT_Frame*>& out);
};
