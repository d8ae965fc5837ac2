#pragma once
// A support as a continuous-elevation drawing sees it while it is drawn (and
// while the bars of a drawing are measured): its centre line, the top of the
// beam on either side, the corners of the column above and the support
// below, the two widths, whether the bars end here, the couplers of an SRC
// column, and the levels of the bar layers that reach it from either side.
// Drawing coordinates (cm). Built anew on every drawing pass, never stored.
#include <cstdint>
#include <vector>

#include "CString.h"
#include "MKT_Vector2d.h"

class CKT_Beam_RC;
class CKT_DrawSpan;

struct CTMP_Support_Corner {
    float x = 0.0f;
    float y = 0.0f;
};

class CTMP_Support {
public:
    CTMP_Support() = default;

    // The widest of the column above, the support below, and the span of
    // the four corners along x (rightmost right corner less leftmost left).
    double cal_width() const;
    // The levels of both sides in ascending order, a level kept only when it
    // lies at least tolerance above the last one kept in out (out's last
    // value when it holds any); appended to out.
    void inq_positions(double tolerance, std::vector<double>& out) const;

    double md_X = 0.0;      // centre line
    double md_Top_L = 0.0;  // top of the beam on the left
    double md_Top_R = 0.0;  // on the right
    CTMP_Support_Corner mo_Corner_UL;  // left face of the column above; top of the left span
    CTMP_Support_Corner mo_Corner_LL;  // left face of the support below; bottom of the left span
    CTMP_Support_Corner mo_Corner_UR;  // right face of the column above; top of the right span
    CTMP_Support_Corner mo_Corner_LR;  // right face of the support below; bottom of the right span
    double md_W_UpColumn = 0.0;  // width of the column above (0: none)
    double md_W_Support = 0.0;   // width of the support below (0: none)
    int mb_End_Top = 0;          // the top bars are anchored here
    int mb_End_Bottom = 0;       // the bottom bars are anchored here
    int mb_SRC = 0;              // an SRC column whose couplers are set up
    double md_SRC_Top = 0.0, md_SRC_Bottom = 0.0;  // the steel column's height drawn
    double md_Face_L = 0.0, md_Face_R = 0.0;       // the faces the couplers take
    // Coupler ends: left face + cover, right face - cover, and the same two
    // moved inward by the steel plate's thickness.
    double md_Coupler_X[4] = {0.0, 0.0, 0.0, 0.0};
    std::vector<double> mo_Levels_L;  // bar layer levels of the left span reaching here
    std::vector<double> mo_Levels_R;  // and of the right span
};

// One span of a continuous-elevation drawing while the drawing is built:
// the drawn span and its RC beam (null when none), whether it is drawn as a
// girder, its clear length and the anchor points of its bars (per end, four
// points), filled by the outline, layout and text passes in turn. A span the
// outline finds unfit for bars (no clear length, no depth, no model beam, a
// level step that swallows it, a drawing whose story went) is marked
// mb_No_Rebar with the reason; the bar passes leave it without bars. A wall
// on or under the span does not make it unfit.
class CTMP_Span {
public:
    CKT_DrawSpan* mp_Span = nullptr;
    CKT_Beam_RC* mp_Beam = nullptr;
    int32_t mb_Girder = 0;
    double md_Net_Length = 0.0;
    MKT_Vector2d mo_Anchor[2][4];
    int mb_No_Rebar = 0;
    CString mo_No_Rebar_Why;

    // ---- support bar work and splices ----
    // The span was drawn without a part of its support bar work or splice
    // marks (a bar size the design code does not answer, an SRC column
    // without room for its steel section): the reasons, "; " between them.
    int mb_Incomplete = 0;
    CString mo_Incomplete_Why;
};
