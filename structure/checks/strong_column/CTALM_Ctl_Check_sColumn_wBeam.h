#pragma once
// The parameters of the strong-column/weak-beam check: moment reduction and
// fy amplification factors of beams and columns, the slab-bar effect on
// T-beams in negative moment, and which frame directions are checked. One
// process-wide instance (get()); the column command edits it directly and the
// building's check reads it (the report text is the run's caller's:
// vorn::strong_column::run_check). Kept in the profile section
// "CTALM_Ctl_Check_sColumn_wBeam".
#include <cstdint>
#include <set>
#include <utility>

#include "CString.h"

class CKT_Column;
class CVORN_DLGx;
namespace vorn::strong_column {
struct Run;
}

class CTALM_Ctl_Check_sColumn_wBeam {
public:
    // The five factors 1.0 (not the profile's 0.9 for the beam moment
    // factor), both directions off.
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

    // ---- the check's run ----
    // The seismic basic loads of frames along X [0] and Y [1] by name; an
    // empty name takes the story-shear settings' load of that axis when it
    // holds one, else the load the force file's types propose, else the
    // basic load "EQX" or "EQY".
    CString mo_Seismic_Names[2];
    // What the last run found, for the command's line: the joints rated and
    // NG over both senses, and the drawings it needed and the building
    // lacked (check_report.h).
    long ml_Last_Rated = 0;
    long ml_Last_NG = 0;
    CString mo_Last_Missing;
    // The story indices of the joints rated (the tops of the columns of
    // these stories), ordered by the run; last below 0: every story.
    long ml_Story_First = 0;
    long ml_Story_Last = -1;
    // The working data of the run under way (the building's run sets it
    // and clears it after the last frame); null between runs.
    vorn::strong_column::Run* mp_Run = nullptr;
    // The column ends this check marked NG (0 the I end, 1 the J end), so
    // that it can take back its own marks. Compared only, never followed:
    // a listed column may be gone.
    std::set<std::pair<const CKT_Column*, int>> mo_Marked;
};
