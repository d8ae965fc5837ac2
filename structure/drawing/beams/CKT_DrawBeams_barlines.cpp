// Bar lines of the continuous elevation: every longitudinal layer of one
// span as a line at its face and layer, the left, middle and right groups
// joined into one line that breaks where the count changes, hooks at the
// ends of the drawing that have nothing to anchor in, slanted end marks at
// the cut-offs and the staggered cut-offs of a size table.
#include <algorithm>
#include <cmath>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// The extra length of the size table for a bar size (0 for a size it does
// not name).
double table_length(const CKT_DrawBeams_Parameters& parameters, long size) {
    const auto& table = parameters.rebar_cut.girder.TB_extend.m_Table_ID2Len;
    const auto found = table.find(REBAR_NAME(size).str());
    return found == table.end() ? 0.0 : found->second;
}

}  // namespace

double CKT_DrawBeams_Layout::inq_hook_extension(long size) { return 12.0 * REBAR_DIAMETER(size); }

void CKT_DrawBeams_Layout::push_rebar_LMR(long size, const std::vector<double>& xy, int hook_left, int hook_right) {
    const long n = static_cast<long>(xy.size() / 2);
    if (n < 2) return;
    const auto x = [&](long i) { return xy[static_cast<size_t>(2 * i)]; };
    const auto y = [&](long i) { return xy[static_cast<size_t>(2 * i + 1)]; };
    // The points the straight pieces run between: after the left hook's
    // polyline, up to the right hook's; pushed from left to right.
    const long first = hook_left && n >= 3 ? 2 : 0;
    const long last = hook_right && n - 3 >= first ? n - 3 : n - 1;
    if (first == 2) push_ply_rebar_3p(1.0, size, x(0), y(0), x(1), y(1), x(2), y(2), 1);
    for (long i = first; i < last; ++i)
        if (x(i) != x(i + 1) || y(i) != y(i + 1)) m_drawing.push_seg(x(i), y(i), x(i + 1), y(i + 1));
    if (last == n - 3) push_ply_rebar_3p(1.0, size, x(n - 3), y(n - 3), x(n - 2), y(n - 2), x(n - 1), y(n - 1), 1);
}

void CKT_DrawBeams_Layout::push_rebar_LM(long size, const std::vector<double>& points) {
    push_rebar_LMR(size, points, 0, 0);
}

void CKT_DrawBeams_Layout::push_rebar_LM_hook(long size, const std::vector<double>& points) {
    push_rebar_LMR(size, points, 1, 0);
}

void CKT_DrawBeams_Layout::push_rebar_MR(long size, const std::vector<double>& points) {
    push_rebar_LMR(size, points, 0, 0);
}

void CKT_DrawBeams_Layout::push_rebar_MR_hook(long size, const std::vector<double>& points) {
    push_rebar_LMR(size, points, 0, 1);
}

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_lines(CKT_DrawSpan& span, const CTMP_Support& left,
                                                      const CTMP_Support& right, const Rebar_Lines_Layout& at,
                                                      Rebar_Cut_Pairs pairs[2]) {
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const double cover = parameters.md_Cover_SC;
    const double pitch = parameters.md_Rebar_CC;
    const int table_on = parameters.rebar_cut.girder.TB_extend.m_Flag;
    double depth = 0.0, width = 0.0;
    span.get_dimension(width, depth);

    // Plain ends: the span-side faces of the two supports, the wider member
    // deciding on either side.
    const double x1 = std::max(left.mo_Corner_UR.x, left.mo_Corner_LR.x);
    const double x2 = std::min(right.mo_Corner_UL.x, right.mo_Corner_LL.x);

    for (int face = 0; face < 2; ++face) {
        const double s = face == 0 ? 1.0 : -1.0;
        pairs[face] = Rebar_Cut_Pairs();
        for (long k = 0; k < at.layers[face]; ++k) {
            long size = -1, nL = 0, nM = 0, nR = 0;
            const long pattern = span.get_rebars(face, static_cast<int>(k), size, nL, nM, nR);
            if (pattern == 0) continue;
            const double y = (face == 0 ? left.mo_Corner_UR.y : left.mo_Corner_LR.y) - s * cover - k * s * pitch;
            const double xa = (face == 0 ? left.mo_Corner_UL.x : left.mo_Corner_LL.x) + cover +
                              face * parameters.md_Shift_UD + k * pitch;
            const double xb = (face == 0 ? right.mo_Corner_UR.x : right.mo_Corner_LR.x) - cover -
                              face * parameters.md_Shift_UD - k * pitch;
            // The hook's leg, kept inside the beam: at most down (up) to the
            // cover line of the other face.
            const double leg = std::clamp(inq_hook_extension(size), 0.0, std::max(0.0, depth - 2.0 * cover - k * pitch));
            const double yh = y - s * leg;
            const double ext = table_on && ((face == 0 && k == 0) || (face == 1 && k == 1)) ? table_length(parameters, size)
                                                                                           : 0.0;

            // Break points: where the count changes the bars of the larger
            // group stop at their cut-off.
            const bool break_L = nL != nM;
            const double xl = nM < nL ? at.xTL : at.xBL;
            const bool break_R = nR != nM;
            const double xr = nM < nR ? at.xTR : at.xBR;

            std::vector<double> points;
            const auto left_end = [&]() {
                if (at.hook_L)
                    points.insert(points.end(), {xa, yh, xa, y});
                else
                    points.insert(points.end(), {x1, y});
            };
            const auto right_end = [&]() {
                if (at.hook_R)
                    points.insert(points.end(), {xb, y, xb, yh});
                else
                    points.insert(points.end(), {x2, y});
            };
            const auto piece_L = [&]() {
                if (at.hook_L)
                    push_ply_rebar_3p(1.0, size, xa, yh, xa, y, at.xTL, y, 1);
                else
                    m_drawing.push_seg(x1, y, at.xTL, y);
            };
            const auto piece_R = [&]() {
                if (at.hook_R)
                    push_ply_rebar_3p(1.0, size, at.xTR, y, xb, y, xb, yh, 1);
                else
                    m_drawing.push_seg(at.xTR, y, x2, y);
            };
            switch (pattern) {
            case 1:
                piece_R();
                break;
            case 2:
                m_drawing.push_seg(at.xBL, y, at.xBR, y);
                break;
            case 3:
                points = {at.xBL + ext, y};
                if (break_R) points.insert(points.end(), {xr, y});
                right_end();
                if (at.hook_R)
                    push_rebar_MR_hook(size, points);
                else
                    push_rebar_MR(size, points);
                break;
            case 4:
                piece_L();
                break;
            case 5:
                piece_L();
                piece_R();
                break;
            case 6:
                left_end();
                if (break_L) points.insert(points.end(), {xl, y});
                points.insert(points.end(), {at.xBR - ext, y});
                if (at.hook_L)
                    push_rebar_LM_hook(size, points);
                else
                    push_rebar_LM(size, points);
                break;
            default:
                left_end();
                if (break_L) points.insert(points.end(), {xl, y});
                if (break_R) points.insert(points.end(), {xr, y});
                if (at.hook_L && at.hook_R && !break_L && !break_R) points.insert(points.end(), {(x1 + x2) / 2.0, y});
                right_end();
                push_rebar_LMR(size, points, at.hook_L, at.hook_R);
                break;
            }

            // End marks at the cuts of the larger group; the first layer of
            // a face with a staggered cut of the size table moves its mark
            // by the table's length and records the pair.
            const auto mark = [&](double x, double d) {
                m_drawing.push_seg(x, y, x + d * parameters.md_Len_Tailx, y - s * parameters.md_Len_Taily);
            };
            const auto next_pattern = [&]() { return span.get_rebars_LMR(face, 1); };
            const double e = table_on && k == 0 ? table_length(parameters, size) : 0.0;
            if (nL > 0 && nM > 0) {
                if (nM < nL) {
                    double x = at.xTL;
                    if (table_on && k == 0) {
                        const long p1 = next_pattern();
                        if (p1 == 4 || p1 == 5) {
                            x = at.xTL + e;
                            pairs[face].TL = {at.xTL, x};
                        }
                    }
                    mark(x, 1.0);
                } else if (nL < nM) {
                    const long p1 = table_on && k == 0 ? next_pattern() : 0;
                    const bool staggered = p1 == 2 || p1 == 3;
                    if (face == 0) {
                        double x = at.xBL;
                        if (staggered) {
                            x = at.xBL - e;
                            pairs[face].BL = {at.xBL, x};
                        }
                        mark(x, -1.0);
                    } else {
                        mark(at.xBL, -1.0);
                        if (staggered) pairs[face].BL = {at.xBL, at.xBL + e};
                    }
                }
            }
            if (nM > 0 && nR > 0) {
                if (nM < nR) {
                    double x = at.xTR;
                    if (table_on && k == 0) {
                        const long p1 = next_pattern();
                        if (p1 == 1 || p1 == 5) {
                            x = at.xTR - e;
                            pairs[face].TR = {x, at.xTR};
                        }
                    }
                    mark(x, -1.0);
                } else if (nR < nM) {
                    const long p1 = table_on && k == 0 ? next_pattern() : 0;
                    const bool staggered = p1 == 2 || p1 == 6;
                    if (face == 0) {
                        double x = at.xBR;
                        if (staggered) {
                            x = at.xBR + e;
                            pairs[face].BR = {x, at.xBR};
                        }
                        mark(x, 1.0);
                    } else {
                        mark(at.xBR, 1.0);
                        if (staggered) pairs[face].BR = {at.xBR - e, at.xBR};
                    }
                }
            }
        }
    }
}
