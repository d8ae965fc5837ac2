#pragma once
// The parameters of the strong-column/weak-beam check: moment reduction and
// fy amplification factors of beams and columns, the slab-bar effect on
// T-beams in negative moment, and which frame directions are checked. One
// process-wide instance (get()); the column command edits it directly and the
// building's check reads it, appending its report to the text that mp_Report
// names (set by the caller for the run). Kept in the profile section
// "CTALM_Ctl_Check_sColumn_wBeam".
#include <cstdint>

#include "CString.h"

class CVORN_DLGx;

class CTALM_Ctl_Check_sColumn_wBeam {
public:
    // The five factors 1.0 (not the profile's 0.9 for the beam moment
    // factor), both directions off, no report.
    CTALM_Ctl_Check_sColumn_wBeam() = default;

    // The process-wide instance, made on first use and destroyed at exit.
    static CTALM_Ctl_Check_sColumn_wBeam* get();

    // Non-zero writes, 0 reads the factors and direction switches.
    void profile_io(long write);
    // Group "1. 參數": the five factors and the two direction check boxes.
    // Answers the rows added.
    long edit_ui(CVORN_DLGx* dlg);

    struct {
        double fai_Mu = 1.0;              // moment reduction factor
        double factor_fy = 1.0;           // main-bar fy amplification
        double md_T_Shape_Effect = 1.0;   // slab bars of a T-beam in negative moment, >= 1
    } beam;
    struct {
        double fai_Mu = 1.0;
        double factor_fy = 1.0;
    } column;
    // [0] the frame's positive direction, [1] its reverse.
    int32_t mo_Frame_Dirs[2] = {0, 0};
    CString* mp_Report = nullptr;
};
