// The bar work at the supports of the continuous elevation: through bars,
// hooks into the support, straight extensions by the development length
// into the next span, short extensions of bottom bars into narrow supports,
// the zero-width level support, and at SRC columns the cut at the steel
// column with couplers, stiffener plates and the steel lines.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_Code.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Layer kinds of the beam drawing's entity list.
constexpr long kKind_Rebar_Line = 5;
constexpr long kKind_Rebar_Dimension_Line = 9;
constexpr long kKind_Coupler = 33;
constexpr long kKind_Steel_Column = 34;
constexpr long kKind_Steel_Columni = 35;
constexpr long kKind_Steel_Column_Reinforce_Plate = 36;
// A column narrower than this does not hold a hook (cm).
constexpr double kNarrow_Column = 10.0;

using Polyline = std::vector<MKT_Vector2d>;

// Rejects NaN and infinity as well as zero and negative values, so a length that passes can be
// divided by or drawn without a further check.
bool positive(double v) { return std::isfinite(v) && v > 0.0; }


// What one support's pieces are collected with.
struct Support_Work {
    // Holds references to the caller's vectors and to the layout's fault list, so a Support_Work
    // must not outlive the call that builds it.
    const CVORN_Code& code;
    const CVORN_Material_Properties& material;
    double scale;
    std::vector<long>& ids;
    std::vector<Polyline>& polylines;
    std::vector<CKT_DrawBeams_Layout::Support_Fault>& faults;

    // Bar id and polyline are pushed together; index i of one list must keep matching index i of
    // the other, because draw_lower_column_SRC pairs them by position.
    void add(long id, Polyline p) {
        ids.push_back(id);
        polylines.push_back(std::move(p));
    }
    void fault(CKT_DrawSpan* span, long size, const char* what) {
        CString why;
        why.Format("bar size %s has no %s in the design code; drawn without it",
                   CKT_DrawBeams_Layout::inq_bar_size_name(size).GetString(), what);
        // The same reason for the same span is kept once, since several layers of one bar size
        // would otherwise repeat it.
        for (const CKT_DrawBeams_Layout::Support_Fault& f : faults)
            if (f.span == span && f.why == why) return;
        faults.push_back({span, why});
    }
    // The development length of a top or bottom bar (ldt with its top-bar
    // factor, ld); 0 (and the span noted) when the code has none.
    double development(CKT_DrawSpan* span, long size, int face) {
        // The three lengths start at zero, so a size the code does not fill in fails the
        // positive() test below and becomes a fault, not a random length.
        double ldb = 0.0, ldt = 0.0, ld = 0.0;
        code.cal_develop_length(size, material.get_fy(), material.get_fc(), material.get_fys(), ldb, ldt, ld);
        // Face 0 is the top and takes ldt, the bottom takes ld. Dividing by scale brings the
        // code's length into drawing units.
        const double l = (face == 0 ? ldt : ld) / scale;
        if (positive(l)) return l;
        fault(span, size, "development length");
        return 0.0;
    }
    // Same contract as development(): a result of 0 means no usable length, with the fault already
    // noted, and the hook lambdas then draw the bar straight.
    double hook_tail(CKT_DrawSpan* span, long size) {
        const double l = code.inq_anchor_length(size) / scale;
        if (positive(l)) return l;
        fault(span, size, "hook length");
        return 0.0;
    }
};

}  // namespace

CString CKT_DrawBeams_Layout::inq_bar_size_name(long size) {
    CString name = REBAR_NAME(size);
    // A size without a name still gives a readable text, for example "id 12", so fault messages
    // are not left with a gap.
    if (name.IsEmpty()) name.Format("id %ld", size);
    return name;
}

// ---- polyline cut ---------------------------------------------------------------------------

int ply2D_xCut(double tolerance, int keep_end, double x, double& out_t, const std::vector<MKT_Vector2d>& in,
               std::vector<MKT_Vector2d>& out) {
    out_t = 0.0;
    // The output is cleared before the input is read, so sharing one vector would destroy the
    // points; this case is reported and returns 0 with nothing changed.
    if (&in == &out) {
        CVORN_Error::report("ply2D_xCut", 0, "NGS: plyi and plyo must be different location");
        return 0;
    }
    out.clear();
    const long n = static_cast<long>(in.size());
    // Tells whether segment i crosses x. Segments whose horizontal run is within the tolerance are
    // passed over, which keeps the vertical legs of hooks out and guards the division in cut().
    const auto spans = [&](long i) {
        const double a = in[static_cast<size_t>(i)].x, b = in[static_cast<size_t>(i + 1)].x;
        if (!(std::fabs(b - a) > tolerance)) return false;
        return (a <= x && x <= b) || (b <= x && x <= a);
    };
    // Linear interpolation on segment i, leaving the fraction in out_t. From (0,10) to (20,30)
    // with x = 5 the fraction is 0.25 and the point is (5,15).
    const auto cut = [&](long i) {
        const MKT_Vector2d& a = in[static_cast<size_t>(i)];
        const MKT_Vector2d& b = in[static_cast<size_t>(i + 1)];
        out_t = (x - a.x) / (b.x - a.x);
        return MKT_Vector2d(x, a.y + out_t * (b.y - a.y));
    };
    // With keep_end the search runs backwards and keeps the part from the cut to the last point;
    // otherwise it runs forwards and keeps the part from the first point to the cut. When x falls
    // on a vertex, the cut point can repeat that vertex.
    if (keep_end) {
        for (long i = n - 2; i >= 0; --i) {
            if (!spans(i)) continue;
            out.push_back(cut(i));
            for (long j = i + 1; j < n; ++j) out.push_back(in[static_cast<size_t>(j)]);
            return 1;
        }
    } else {
        for (long i = 0; i + 1 < n; ++i) {
            if (!spans(i)) continue;
            for (long j = 0; j <= i; ++j) out.push_back(in[static_cast<size_t>(j)]);
            out.push_back(cut(i));
            return 1;
        }
    }
    // No segment crosses x: the output stays empty and out_t stays 0, so callers must test the
    // result before using the points.
    return 0;
}

// ---- collecting the pieces ---------------------------------------------------------------------

void CKT_DrawBeams_Layout::draw_1_support(const CVORN_Code& code, const CKT_DrawBeams_Parameters& parameters,
                                          const CVORN_Material_Properties& material, double scale, double cover,
                                          double pitch, double bottom_shift, const long layers[2],
                                          const CTMP_Support& support, int fix_right, double x_right, int fix_left,
                                          double x_left, CKT_DrawSpan* left_span, CKT_DrawSpan* right_span,
                                          std::vector<long>& ids, std::vector<std::vector<MKT_Vector2d>>& polylines) {
    // A zero, negative or NaN scale falls back to 1, since tolerances and code lengths are divided
    // by it.
    if (!(scale > 0.0)) scale = 1.0;
    // An SRC support gets a zero tolerance. The strict comparisons below then cannot hold, so it
    // does not take the zero-width route, and later a level difference counts as none only when it
    // is exactly zero.
    const double t = support.mb_SRC ? 0.0 : parameters.md_Tol_Level / scale;
    const double dTop = static_cast<double>(support.mo_Corner_UR.y) - support.mo_Corner_UL.y;
    const double dBtm = static_cast<double>(support.mo_Corner_LR.y) - support.mo_Corner_LL.y;
    // Both spans present, no column width above or below and both faces level: bars then just lap
    // past a line, and the hook logic below has no support to hook into.
    if (left_span && right_span && support.md_W_UpColumn < 0.01 && support.md_W_Support < 0.01 &&
        std::fabs(dTop) < t && std::fabs(dBtm) < t) {
        draw_1_support_Support0_HDif0(code, parameters, material, scale, cover, pitch, bottom_shift, layers, support,
                                      fix_right, x_right, fix_left, x_left, left_span, right_span, ids, polylines);
        return;
    }
    // Faults go to the layout's own list, which outlives this call; drawing_rebar_Taiwan_supports
    // reports and empties it after both supports are done.
    Support_Work work{code, material, scale, ids, polylines, mo_Support_Faults};
    // Pieces begin at the outermost left face and end at the outermost right one, so they meet the
    // span's bars even when upper and lower corners differ in x.
    const double xL = std::min(support.mo_Corner_UL.x, support.mo_Corner_LL.x);
    const double xR = std::max(support.mo_Corner_UR.x, support.mo_Corner_LR.x);
    // Width of the support between its bottom corners, for the short
    // extension of bottom bars.
    const double w = static_cast<double>(support.mo_Corner_LR.x) - support.mo_Corner_LL.x;
    // Length of the short extension: w = 8 gives min(3, 19) = 3, w = 60 gives min(55, 45) = 45,
    // and the two terms meet at w = 40. For w of 5 or less e is not positive, and short_ok then
    // rules the extension out.
    const double e = std::min(w - 5.0, w / 2.0 + 15.0);
    const bool narrow = support.md_W_UpColumn <= kNarrow_Column && support.md_W_Support <= kNarrow_Column;
    const int always_anchor = parameters.mo_Anchor.mb_Always_If_Depth_Change;
    // Start and end of the pieces drawn by a development length, gathered over both faces and
    // dimensioned together at the end.
    std::vector<Ld_Pair> pairs;

    for (int j = 0; j < 2; ++j) {
        // Sign that turns one set of formulas into both faces: top bars (j = 0) sit below their
        // face and hook down, bottom bars sit above theirs and hook up.
        const double s = j == 0 ? 1.0 : -1.0;
        const CTMP_Support_Corner& cl = j == 0 ? support.mo_Corner_UL : support.mo_Corner_LL;
        const CTMP_Support_Corner& cr = j == 0 ? support.mo_Corner_UR : support.mo_Corner_LR;
        const double xl = cl.x, yl = cl.y, xr = cr.x, yr = cr.y;
        // Positive when the right beam's face is the higher one. It is taken for this face alone,
        // so top and bottom can follow different branches at the same support.
        const double d = yr - yl;
        // The bar level lies strictly inside the other side's beam.
        const auto inside_right = [&](double y) { return y > support.mo_Corner_LR.y && y < support.mo_Corner_UR.y; };
        // Mirror test for bars of the right span: a level exactly on the left beam's top or bottom
        // does not count as inside.
        const auto inside_left = [&](double y) { return y > support.mo_Corner_LL.y && y < support.mo_Corner_UL.y; };

        // 1. Level-difference dimension.
        if (left_span && right_span && parameters.mo_Dim_HDIF.on) {
            // The drawing keeps one layer kind in force for what is pushed next, so it is set back
            // to bar lines right after the dimension.
            m_drawing.push_attribute(kKind_Rebar_Dimension_Line);
            push_dimension_level_difference(j, xl, yl, xr, yr, m_drawing.get_annotation_in_force().dim_clear_hdif);
            m_drawing.push_attribute(kKind_Rebar_Line);
        }

        // 2. Each layer.
        for (long k = 0; k < layers[j]; ++k) {
            const int kk = static_cast<int>(k);
            // Bars that meet at this support: m from the left span's last zone (2), l from the
            // right span's first zone (0). A missing span counts as 0 bars with id -1, so its
            // branch below is skipped and the null pointer is not used.
            const long m = left_span ? left_span->get_rebar(j, kk, 2) : 0;
            const long l = right_span ? right_span->get_rebar(j, kk, 0) : 0;
            const long tL = left_span ? left_span->get_rebar_id(j, kk) : -1;
            const long tR = right_span ? right_span->get_rebar_id(j, kk) : -1;
            // Bar level of layer k. With cover 6 and pitch 5, layer 1 under a top face at 300 lies
            // at 289, and layer 1 above a bottom face at 240 lies at 251.
            const double yL = yl - s * cover - k * s * pitch;
            const double yR = yr - s * cover - k * s * pitch;
            // x of the hook's vertical leg, just inside the far face. Each deeper layer steps back
            // by the pitch and bottom bars by the extra shift, so legs do not coincide: with xr =
            // 100, cover 6, shift 3 and pitch 5, top layer 0 gets 94 and bottom layer 1 gets 86.
            const double hL = xr - cover - j * bottom_shift - k * pitch;
            const double hR = xl + cover + j * bottom_shift + k * pitch;
            // One piece for both spans, named after the side with more bars, the left on a tie.
            // Levels that differ within the tolerance make it slope slightly.
            const auto through = [&]() { work.add(m >= l ? tL : tR, {{xL, yL}, {xR, yR}}); };

            if (m >= 1) {
                const auto hook = [&]() {
                    const double tail = work.hook_tail(left_span, tL);
                    if (!(tail > 0.0)) {
                        work.add(tL, {{xL, yL}, {hL, yL}});
                        return;
                    }
                    // The tail turns towards the beam's inside: down for a top bar, up for a
                    // bottom bar.
                    double KL = yL - s * tail;
                    // With no real column below, a long tail would leave the concrete, so it stops
                    // one cover above the left beam's bottom face. The next test does the same for
                    // bottom bars when there is no column above.
                    if (j == 0 && support.md_W_Support < kNarrow_Column)
                        KL = std::max(KL, static_cast<double>(support.mo_Corner_LL.y) + cover);
                    if (j == 1 && support.md_W_UpColumn < kNarrow_Column)
                        KL = std::min(KL, static_cast<double>(support.mo_Corner_UL.y) - cover);
                    work.add(tL, {{xL, yL}, {hL, yL}, {hL, KL}});
                };
                // The short extension is for bottom bars of beams that are not girders, where
                // columns above and below are both narrow and end anchorage was not asked for.
                const bool short_ok =
                    j == 1 && !parameters.mb_Beam_End_Want_Anchor && narrow && !left_span->is_girder() && e > 0.0;
                const auto short_ext = [&]() { work.add(tL, {{xL, yL}, {xL + e, yL}}); };
                // Straight on into the right span by the development length.
                const auto develop = [&]() {
                    // The caller has set where the bar ends, as at the edge of the drawing. Such a
                    // piece is not entered in pairs, because its length is not a development
                    // length and must not be dimensioned as one.
                    if (fix_left) {
                        work.add(tL, {{xL, yL}, {x_left, yL}});
                        return;
                    }
                    const double ld = work.development(left_span, tL, j);
                    if (!(ld > 0.0)) return;
                    work.add(tL, {{xL, yL}, {xL + ld, yL}});
                    pairs.push_back({{xL, yL}, {xL + ld, yL}});
                };
                // End 1 is the right end of the left span, the one at this support.
                const bool anchored = left_span->get_rebar_end(1) != 0;
                // The right beam's face is higher. A left top bar may then run on inside the right
                // beam's depth, while a left bottom bar lies under that beam's bottom and has to
                // end at the support.
                if (d > t) {
                    if (j == 0) {
                        if (!anchored && !always_anchor && right_span && inside_right(yL))
                            develop();
                        else
                            hook();
                    } else if (short_ok) {
                        short_ext();
                    } else {
                        hook();
                    }
                } else if (d < -t) {
                    // The right face is lower, so the roles swap: a left bottom bar can run on
                    // inside the deeper right beam, whereas a left top bar lies above its top and
                    // is hooked.
                    if (j == 1 && !anchored && !always_anchor) {
                        if (inside_right(yL))
                            develop();
                        else if (short_ok)
                            short_ext();
                        else
                            hook();
                    } else {
                        hook();
                    }
                } else if (!right_span || anchored) {
                    // Nothing to continue into, or the span is marked as anchored here: the bar
                    // ends within the support even though the faces are level.
                    if (short_ok)
                        short_ext();
                    else
                        hook();
                } else if (l >= 1) {
                    through();
                    // The through piece stands for the bars both sides share. With 5 bars on the
                    // left and 3 of the same size on the right, the 2 left over need their own
                    // hook.
                    if (tL != tR || m > l) hook();
                } else {
                    hook();
                }
            }

            // Bars of the right span, mirrored. Their points still run from left to right, so the
            // last point lies on the right face, which is how draw_lower_column_SRC recognises
            // them.
            if (l >= 1) {
                const auto hook = [&]() {
                    const double tail = work.hook_tail(right_span, tR);
                    if (!(tail > 0.0)) {
                        work.add(tR, {{hR, yR}, {xR, yR}});
                        return;
                    }
                    double KR = yR - s * tail;
                    if (j == 0 && support.md_W_Support < kNarrow_Column)
                        KR = std::max(KR, static_cast<double>(support.mo_Corner_LR.y) + cover);
                    if (j == 1 && support.md_W_UpColumn < kNarrow_Column)
                        KR = std::min(KR, static_cast<double>(support.mo_Corner_UR.y) - cover);
                    // Tail first, face last: the mirror image of the left bar's hook in shape and
                    // in the order of its points.
                    work.add(tR, {{hR, KR}, {hR, yR}, {xR, yR}});
                };
                const bool short_ok =
                    j == 1 && !parameters.mb_Beam_End_Want_Anchor && narrow && !right_span->is_girder() && e > 0.0;
                const auto short_ext = [&]() { work.add(tR, {{xR - e, yR}, {xR, yR}}); };
                const auto develop = [&]() {
                    // Here x_right is the left end of the right span's bar, given by the caller;
                    // as on the other side it is not dimensioned.
                    if (fix_right) {
                        work.add(tR, {{x_right, yR}, {xR, yR}});
                        return;
                    }
                    const double ld = work.development(right_span, tR, j);
                    if (!(ld > 0.0)) return;
                    work.add(tR, {{xR - ld, yR}, {xR, yR}});
                    pairs.push_back({{xR - ld, yR}, {xR, yR}});
                };
                const bool anchored = right_span->get_rebar_end(0) != 0;
                // End 0 of the right span is the one at this support. A level difference alone
                // also forces anchorage when the parameters ask for it.
                if (!left_span || anchored || (std::fabs(d) > t && always_anchor)) {
                    if (short_ok)
                        short_ext();
                    else
                        hook();
                } else if (std::fabs(d) <= t) {
                    // The right bar has no partner in this layer, so no through piece can stand
                    // for it and it is hooked.
                    if (m == 0) {
                        hook();
                    } else {
                        // The piece through the support is the left bar's.
                        if (tL != tR || m < l) hook();
                    }
                } else if (d < -t) {
                    // The right beam is lower here. Its bottom bar lies under the left beam and
                    // ends at the support, but its top bar may lie within the left beam's depth
                    // and run on into it.
                    if (j == 1) {
                        if (short_ok)
                            short_ext();
                        else
                            hook();
                    } else if (inside_left(yR)) {
                        develop();
                    } else {
                        hook();
                    }
                } else {  // d > t
                    // The right beam is higher: its top bar has no concrete beyond the support and
                    // is hooked, while its bottom bar may lie within the left beam's depth.
                    if (j == 0)
                        hook();
                    else if (short_ok)
                        short_ext();
                    else if (inside_left(yR))
                        develop();
                    else
                        hook();
                }
            }
        }
    }

    // 3. Development-length dimensions.
    if (!pairs.empty() && parameters.mo_Dim_LD.on && !support.mb_SRC) {
        // Skipped at SRC columns, where the pieces are cut at couplers afterwards and a dimension
        // would point to bar ends that are not drawn.
        m_drawing.push_attribute(kKind_Rebar_Dimension_Line);
        push_dimension_Ld(pairs, pitch, m_drawing.get_annotation_in_force().dim_clear_ld);
        m_drawing.push_attribute(kKind_Rebar_Line);
    }
}

// Zero-width support with level faces. In each layer the side with more bars runs past the support
// by its development length, and equal counts give one piece straight through. There are no hooks,
// because there is no column to turn them in.
void CKT_DrawBeams_Layout::draw_1_support_Support0_HDif0(
    const CVORN_Code& code, const CKT_DrawBeams_Parameters& parameters, const CVORN_Material_Properties& material,
    double scale, double cover, double pitch, double /*bottom_shift*/, const long layers[2],
    const CTMP_Support& support, int fix_right, double x_right, int fix_left, double x_left, CKT_DrawSpan* left_span,
    CKT_DrawSpan* right_span, std::vector<long>& ids, std::vector<std::vector<MKT_Vector2d>>& polylines) {
    if (!(scale > 0.0)) scale = 1.0;
    Support_Work work{code, material, scale, ids, polylines, mo_Support_Faults};
    const double xa = support.mo_Corner_LL.x, xb = support.mo_Corner_LR.x;
    // Offsets of the short slanting tail drawn at a bar's end where the other span has bars on the
    // same level.
    const double tx = parameters.md_Len_Tailx / scale, ty = parameters.md_Len_Taily / scale;
    std::vector<Ld_Pair> pairs;
    for (int j = 0; j < 2; ++j) {
        const double s = j == 0 ? 1.0 : -1.0;
        // The left corner's level serves both spans, since the caller checked that the faces agree
        // within the tolerance.
        const double yl = j == 0 ? support.mo_Corner_UL.y : support.mo_Corner_LL.y;
        bool left_recorded = false, right_recorded = false;
        // Starts at -2 because -1 already means a missing bar, so the first layer cannot match a
        // previous one.
        long previous_tL = -2, previous_tR = -2;
        for (long k = 0; k < layers[j]; ++k) {
            const int kk = static_cast<int>(k);
            const long tL = left_span ? left_span->get_rebar_id(j, kk) : -1;
            const long tR = right_span ? right_span->get_rebar_id(j, kk) : -1;
            // An id of -1 forces the count to 0, so a layer without a bar size cannot win the
            // comparison below and be drawn.
            const long m = tL != -1 && left_span ? left_span->get_rebar(j, kk, 2) : 0;
            const long l = tR != -1 && right_span ? right_span->get_rebar(j, kk, 0) : 0;
            const double y = yl - s * cover - k * s * pitch;
            if (m > l) {
                if (fix_left) {
                    work.add(tL, {{xa, y}, {x_left, y}});
                } else if (const double ld = work.development(left_span, tL, j); ld > 0.0) {
                    work.add(tL, {{xa, y}, {xa + ld, y}});
                    // The tail marks where the bar ends, as the right span's bars continue on the
                    // same line. With xa = 500, ld = 80 and offsets of 3, a top bar ends at 580
                    // and its tail at 583, 3 lower.
                    if (l > 0) work.add(tL, {{xa + ld, y}, {xa + tx + ld, y - s * ty}});
                    // Consecutive layers of one bar size share a dimension: sizes 8, 8, 10 over
                    // three layers give an entry for the first and the third.
                    if (!(left_recorded && tL == previous_tL)) pairs.push_back({{xa, y}, {xa + ld, y}});
                    left_recorded = true;
                }
            } else if (l > m) {
                if (fix_right) {
                    work.add(tR, {{x_right, y}, {xb, y}});
                } else if (const double ld = work.development(right_span, tR, j); ld > 0.0) {
                    // Mirror image: the tail comes first and rises or falls into the bar's left
                    // end, so the points again run from left to right.
                    if (m > 0) work.add(tR, {{xb - ld - tx, y - s * ty}, {xb - ld, y}});
                    work.add(tR, {{xb - ld, y}, {xb, y}});
                    if (!(right_recorded && tR == previous_tR)) pairs.push_back({{xb - ld, y}, {xb, y}});
                    right_recorded = true;
                }
            } else if (m >= 1) {
                // Equal counts: a single piece from face to face, with either end moved to the
                // caller's x where that side is fixed.
                work.add(tL, {{fix_right ? x_right : xa, y}, {fix_left ? x_left : xb, y}});
            }
            // Updated in every layer, also where nothing was drawn, so the comparison above is
            // with the layer directly before.
            previous_tL = tL;
            previous_tR = tR;
        }
    }
    if (!pairs.empty() && parameters.mo_Dim_LD.on && !support.mb_SRC) {
        m_drawing.push_attribute(kKind_Rebar_Dimension_Line);
        push_dimension_Ld(pairs, pitch, m_drawing.get_annotation_in_force().dim_clear_ld);
        m_drawing.push_attribute(kKind_Rebar_Line);
    }
}

// ---- putting the pieces into the drawing ------------------------------------------------------------

void CKT_DrawBeams_Layout::draw_lower_column_SRC(CKT_DrawSpan* span, int /*side*/, const CTMP_Support& support,
                                                 double /*scale*/, double /*cover*/, double /*pitch*/,
                                                 const std::vector<long>& ids,
                                                 const std::vector<std::vector<MKT_Vector2d>>& polylines) {
    // Guards against lists of unequal length; an unpaired id or polyline at the end is ignored.
    const size_t n = std::min(ids.size(), polylines.size());
    const CVORN_BIM_DrawSpan_Coupler2Column& coupler = m_drawing.get_parameters_in_force().get_Coupler2Column();
    // The coupler's y size is measured along the bar and its x size across it.
    const double ch = coupler.mo_Coupler_WH.y, cw = coupler.mo_Coupler_WH.x;
    const double* X = support.md_Coupler_X;
    // The steel column must lie inside the support: outer lines within the
    // faces, inner lines between them, a height to draw, couplers of a size.
    bool steel = support.mb_SRC != 0;
    if (steel) {
        // Infinite values are tested separately because the order comparisons below could still
        // accept them, for instance an infinite top.
        bool finite = std::isfinite(support.md_SRC_Top) && std::isfinite(support.md_SRC_Bottom) &&
                      std::isfinite(support.md_Face_L) && std::isfinite(support.md_Face_R);
        for (int i = 0; i < 4; ++i) finite = finite && std::isfinite(X[i]);
        // Required order from left to right, for example face 0, outer 20, inner 28, inner 52,
        // outer 60, face 80. Outer and inner lines may coincide, but the two inner ones must leave
        // a gap for the stiffener plates.
        const bool fits = finite && support.md_Face_L <= X[0] && X[0] <= X[2] && X[2] < X[3] && X[3] <= X[1] &&
                          X[1] <= support.md_Face_R && support.md_SRC_Top > support.md_SRC_Bottom;
        if (!fits || !positive(ch) || !positive(cw) || !std::isfinite(coupler.md_T_Reinforce)) {
            steel = false;
            // The support is still drawn, as an ordinary one with uncut bars; the reason reaches
            // the span's incomplete mark through the fault list.
            mo_Support_Faults.push_back({span, "SRC column without room for its steel section; drawn without the "
                                              "steel column and couplers"});
        }
    }
    m_drawing.push_attribute(kKind_Rebar_Line);
    if (!steel) {
        for (size_t i = 0; i < n; ++i) {
            // A copy is handed over, so the caller's const polylines stay as they are.
            std::vector<MKT_Vector2d> p = polylines[i];
            push_ply_rebar(1.0, ids[i], p, 1);
        }
        return;
    }

    // 1. The steel column's outer and inner lines.
    m_drawing.push_attribute(kKind_Steel_Column);
    m_drawing.push_seg(X[0], support.md_SRC_Top, X[0], support.md_SRC_Bottom);
    m_drawing.push_seg(X[1], support.md_SRC_Top, X[1], support.md_SRC_Bottom);
    m_drawing.push_attribute(kKind_Steel_Columni);
    m_drawing.push_seg(X[2], support.md_SRC_Top, X[2], support.md_SRC_Bottom);
    m_drawing.push_seg(X[3], support.md_SRC_Top, X[3], support.md_SRC_Bottom);
    // 2. Stiffener plates at the bar levels.
    std::vector<double> levels;
    support.inq_positions(0.1, levels);
    m_drawing.push_attribute(kKind_Steel_Column_Reinforce_Plate);
    // The plate is shown by two lines centred on the bar level: for thickness 2 at level 300 they
    // lie at 299 and 301.
    const double half = coupler.md_T_Reinforce / 2.0;
    for (double y : levels) {
        m_drawing.push_seg(X[2], y - half, X[3], y - half);
        m_drawing.push_seg(X[2], y + half, X[3], y + half);
    }
    // 3. The pieces cut a coupler's height before the outer steel lines.
    struct Cut {
        long id;
        Polyline points;
        // True for a piece that starts at the left face and was cut at its right end; it decides
        // which end carries the coupler.
        bool left;
    };
    std::vector<Cut> cuts;
    for (size_t i = 0; i < n; ++i) {
        const Polyline& p = polylines[i];
        if (p.size() < 2) continue;
        double t = 0.0;
        if (std::fabs(p.front().x - support.md_Face_L) <= 0.001) {
            Polyline out;
            // If the cut position lies outside the piece, for example where the face is nearer to
            // the steel than a coupler's height, the cut fails and nothing is added.
            if (ply2D_xCut(0.001, 0, X[0] - ch, t, p, out)) cuts.push_back({ids[i], std::move(out), true});
        }
        if (std::fabs(p.back().x - support.md_Face_R) <= 0.001) {
            Polyline out;
            if (ply2D_xCut(0.001, 1, X[1] + ch, t, p, out)) cuts.push_back({ids[i], std::move(out), false});
        }
    }
    // 4. The cut pieces, repeated points dropped.
    m_drawing.push_attribute(kKind_Rebar_Line);
    // Taken by reference, because the cleaned points are stored back and the coupler step below
    // reads them.
    for (Cut& c : cuts) {
        Polyline kept;
        // A cut that falls on a vertex leaves the same point twice; without this the first two
        // points could coincide and give the coupler no direction.
        for (const MKT_Vector2d& q : c.points)
            if (kept.empty() || std::hypot(q.x - kept.back().x, q.y - kept.back().y) > 0.001) kept.push_back(q);
        c.points = kept;
        if (c.points.size() >= 2) push_ply_rebar(1.0, c.id, c.points, 1);
    }
    // 5. A coupler at the cut end of each piece, on the bar's axis.
    m_drawing.push_attribute(kKind_Coupler);
    for (const Cut& c : cuts) {
        if (c.points.size() < 2) continue;
        // The direction runs towards the steel from either side. For a right piece from 65 to 80
        // it goes from 80 to 65, so ux is -1.
        const MKT_Vector2d a = c.left ? c.points[0] : c.points[1];
        const MKT_Vector2d b = c.left ? c.points[1] : c.points[0];
        double ux = b.x - a.x, uy = b.y - a.y;
        const double len = std::hypot(ux, uy);
        if (!(len > 0.0)) continue;
        ux /= len, uy /= len;
        // For a left-face piece the axis runs first to second point and the
        // coupler sits beyond the last point; for a right-face piece the
        // axis runs second to first and the coupler sits before the first.
        // Either way the coupler lies between the cut and the steel line.
        const MKT_Vector2d end = c.left ? c.points.back() : c.points.front();
        // Centre of the coupler, half its height beyond the cut: a cut at 65 with height 5 gives
        // 62.5, and the coupler fills 60 to 65, up to the outer steel line.
        const double cx = end.x + ux * ch / 2.0;
        const double cy = end.y + uy * ch / 2.0;
        // Corner of the rectangle: half a height back along the axis, half
        // a diameter across it.
        const double vx = -uy, vy = ux;
        const MKT_Vector2d p1(cx - ux * ch / 2.0 - vx * cw / 2.0, cy - uy * ch / 2.0 - vy * cw / 2.0);
        // The second and third points give the directions of the width and the height as unit
        // steps from the corner; the sizes themselves follow as cw and ch.
        m_drawing.push_rect(coupler.mb_Coupler_Solid, p1, MKT_Vector2d(p1.x + vx, p1.y + vy),
                            MKT_Vector2d(p1.x + ux, p1.y + uy), cw, ch);
    }
    m_drawing.push_attribute(kKind_Rebar_Line);
}

// ---- the supports of one span in the elevation ------------------------------------------------------

CVORN_Material_Properties CKT_DrawBeams_Layout::inq_span_material(const CKT_DrawSpan& span) const {
    CVORN_Material_Properties block;
    // The floor's values are the base, and they stay in force if no beam with a material is found
    // below.
    if (CKT_Floor* start = m_drawing.get_floor_start()) block = start->get_Material_Properties();
    // Overwrites just the three strengths and keeps the rest of the block. A null material returns
    // false, so the search can go on to the next beam.
    const auto take = [&](const CKT_Material* m) {
        if (!m) return false;
        block.set(CVORN_Material_Properties::FC, m->get_fc());
        block.set(CVORN_Material_Properties::FY, m->get_fy());
        block.set(CVORN_Material_Properties::FYS, m->get_fys());
        return true;
    };
    if (const CKT_Beam_RC* beam = span.get_beam_RC(); beam && take(beam->get_material())) return block;
    // A span without a model beam: the first model beam's strengths.
    for (CKT_DrawSpan* other : m_drawing.get_DrawSpans().get_list())
        if (const CKT_Beam_RC* beam = other->get_beam_RC(); beam && take(beam->get_material())) break;
    return block;
}

// Handles the two supports of span i: draw_1_support collects the pieces, draw_lower_column_SRC
// puts them into the drawing, and the faults noted on the way are then written to the spans and
// reported.
void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_supports(long i, CKT_DrawSpan* previous, CKT_DrawSpan* next,
                                                         const Rebar_Lines_Layout& layout) {
    const long n = m_drawing.get_DrawSpans_Count();
    // n spans stand between n + 1 supports. If the lists do not match the drawing's present spans,
    // nothing is drawn, which keeps the indexing below in range.
    if (i < 0 || i >= n || mo_Supports_2D.size() != static_cast<size_t>(n + 1) ||
        mo_TMP_Spans.size() != static_cast<size_t>(n))
        return;
    CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
    const CTMP_Support& S_L = mo_Supports_2D[static_cast<size_t>(i)];
    const CTMP_Support& S_R = mo_Supports_2D[static_cast<size_t>(i + 1)];
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const CVORN_Code& code = *CVORN_Code::get();
    const CVORN_Material_Properties material = inq_span_material(*span);
    const bool first = i == 0, last = i + 1 == n;
    // Inside the drawing there is a neighbour on the left; at the first span that depends on
    // whether a span outside the drawing adjoins it.
    const bool go_L = !first || m_drawing.has_left_span();
    const bool go_R = !last || m_drawing.has_right_span();
    // A span the outline left without bars brings none to the support.
    const auto fit = [&](CKT_DrawSpan* s, long at) -> CKT_DrawSpan* {
        // A neighbour outside the drawing has no entry in mo_TMP_Spans, so it is passed on without
        // the test for bars.
        if (!s || at < 0 || at >= n) return s;
        return mo_TMP_Spans[static_cast<size_t>(at)].mb_No_Rebar ? nullptr : s;
    };
    // Where bars stop when they run into a neighbour that is not drawn: a fixed extension beyond
    // the outer face of the support.
    const double left_limit =
        std::min(S_L.mo_Corner_UL.x, S_L.mo_Corner_LL.x) - m_drawing.get_annotation_in_force().beam_extension;
    const double right_limit =
        std::max(S_R.mo_Corner_UR.x, S_R.mo_Corner_LR.x) + m_drawing.get_annotation_in_force().beam_extension;
    const double cover = parameters.md_Cover_SC, pitch = parameters.md_Rebar_CC;
    const int anchored_R = span->get_rebar_end(1);
    std::vector<long> ids;
    std::vector<std::vector<MKT_Vector2d>> polylines;
    m_drawing.push_attribute(kKind_Rebar_Line);
    if (!layout.hook_L || anchored_R) {
        // At the first span with a neighbour outside the drawing, the right-hand bars are fixed to
        // end at left_limit instead of by a development length. The scale is 1.0, so code lengths
        // are used undivided.
        draw_1_support(code, parameters, material, 1.0, cover, pitch, parameters.md_Shift_UD, layout.layers, S_L,
                       first && m_drawing.has_left_span() ? 1 : 0, left_limit, 0, right_limit,
                       go_L ? fit(previous, i - 1) : nullptr, span, ids, polylines);
        draw_lower_column_SRC(span, 0, S_L, 1.0, cover, pitch, ids, polylines);
    }
    // Emptied between the supports; otherwise the left support's pieces would be drawn again with
    // the right one's.
    ids.clear();
    polylines.clear();
    if ((last || anchored_R) && !layout.hook_R) {
        // The mirrored call: this span is now the left one, and its bars are fixed to right_limit
        // when the neighbour on the right lies outside the drawing.
        draw_1_support(code, parameters, material, 1.0, cover, pitch, parameters.md_Shift_UD, layout.layers, S_R, 0,
                       left_limit, last && m_drawing.has_right_span() ? 1 : 0, right_limit, span,
                       go_R ? fit(next, i + 1) : nullptr, ids, polylines);
        draw_lower_column_SRC(span, 1, S_R, 1.0, cover, pitch, ids, polylines);
    }

    // What could not be drawn: the span marked and reported once per reason.
    for (const Support_Fault& f : mo_Support_Faults) {
        // A fault can belong to the neighbouring span, so its own index is looked up. A span that
        // is not in this drawing is charged to span i.
        long at = i;
        for (long q = 0; q < n; ++q)
            if (m_drawing.get_DrawSpan(q) == f.span) at = q;
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(at)];
        // The text stays with the span between calls, so a reason met again at its other support
        // is neither added nor reported a second time.
        if (t.mo_Incomplete_Why.Find(f.why.GetString()) >= 0) continue;
        t.mb_Incomplete = 1;
        if (!t.mo_Incomplete_Why.IsEmpty()) t.mo_Incomplete_Why += "; ";
        t.mo_Incomplete_Why += f.why;
        CString text;
        text.Format("NG: beam drawing %s, span %ld (%s): %s", m_drawing.get_name().GetString(), at + 1,
                    m_drawing.get_DrawSpan(at)->get_model_name().GetString(), f.why.GetString());
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
    // Emptied after reporting, so the next span starts without the faults of this one.
    mo_Support_Faults.clear();
}
