// Dimensions of the beam drawings: the straight and aligned dimension
// records the container draws in the controller's dimension style, the
// drawn chains of the stirrup zones, the level-difference and
// development-length dimensions at the supports, and the arrow size.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Model.h"
#include "CKT_DrawSpan.h"
#include "CVORN_DimStyleTableRecord.h"
#include "display_sink.h"
#include "draw_dimension_text.h"

namespace {

// Control records of the container.
constexpr unsigned kCtl_Dimension = 16;
constexpr unsigned kCtl_Dimension_Aligned = 17;
// A level step smaller than this is no step (cm).
constexpr double kLevel_Step = 0.99;

}  // namespace

CVORN_DimStyleTableRecord* CKT_DrawBeams_Layout::inq_dimension_style() const {
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    return control ? &control->get_DimStyleTableRecord() : nullptr;
}

long CKT_DrawBeams::inq_dimension_text_attribute() const { return CKT_DrawCtl_Beam::ENTITY_REBAR_DIMENSION_TEXT; }

void CKT_DrawBeams_Layout::push_dimension_H01(double x1, double x2, double y) {
    m_drawing.push_ctl(kCtl_Dimension, 2, 3, inq_dimension_style());
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    numbers.push_back(static_cast<float>(std::min(x1, x2)));
    numbers.push_back(static_cast<float>(std::max(x1, x2)));
    numbers.push_back(static_cast<float>(y));
}

void CKT_DrawBeams_Layout::push_dimension_H0m1(double x1, double xm, double x2, double y) {
    m_drawing.push_ctl(kCtl_Dimension, 3, 4, inq_dimension_style());
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    numbers.push_back(static_cast<float>(std::min(x1, x2)));
    numbers.push_back(static_cast<float>(xm));
    numbers.push_back(static_cast<float>(std::max(x1, x2)));
    numbers.push_back(static_cast<float>(y));
}

void CKT_DrawBeams_Layout::push_dimension_rotated(const MKT_Vector2d& p1, const MKT_Vector2d& p2, double side,
                                                  double offset) {
    CVORN_DimStyleTableRecord* style = inq_dimension_style();
    const CVORN_DimStyleTableRecord fallback;
    const CVORN_DimStyleTableRecord& s = style ? *style : fallback;
    // The text stands clear of the measured points by the extension
    // offset and the text gap on its own side; on the other side the text
    // height comes in between as well, the text being written above the
    // dimension line.
    const double g = side >= 0.0 ? (s.md_ExtensionOffset + s.md_TextGap) * s.md_OverallScale
                                 : (s.md_ExtensionOffset + s.md_TextGap + s.md_TextHeight) * s.md_OverallScale;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, l = std::hypot(dx, dy);
    const double ux = l > 0.0 ? dx / l : 1.0, uy = l > 0.0 ? dy / l : 0.0;
    const double nx = -uy, ny = ux;
    const double k = (side >= 0.0 ? 1.0 : -1.0) * (g + offset);
    const double tx = (p1.x + p2.x) / 2.0 + k * nx, ty = (p1.y + p2.y) / 2.0 + k * ny;
    m_drawing.push_ctl(kCtl_Dimension_Aligned, 0, 6, style);
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    for (double v : {p1.x, p1.y, p2.x, p2.y, tx, ty}) numbers.push_back(static_cast<float>(v));
}

void CKT_DrawBeams_Layout::push_dimension_Hn(long n, const double* xs, double y, double tick, double dx, double dy) {
    if (n < 1 || !xs) return;
    const double first = xs[0], last = xs[n - 1];
    m_drawing.push_seg(first, y, last, y);
    for (long i = 0; i < n; ++i) m_drawing.push_seg(xs[i], y - tick / 2.0, xs[i], y + tick / 2.0);
    for (long i = 1; i + 1 < n; ++i) {
        const double x = xs[i];
        m_drawing.push_seg(x + dx, y + dy, x - dx, y - dy);
        m_drawing.push_seg(x - dx, y + dy, x + dx, y - dy);
    }
    m_drawing.push_ply(3, {first + dx, y + dy, first, y, first + dx, y - dy});
    if (n > 1) m_drawing.push_ply(3, {last - dx, y + dy, last, y, last - dx, y - dy});
}

void CKT_DrawBeams::inq_arrow_size(double& length, double& width) {
    const CKT_DrawBeams_Parameters& parameters = get_parameters_in_force();
    CKT_Model* building = get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    const double unit = control ? control->get_unit().to_std(1.0) : 1.0;
    const double f = unit > 0.0 && std::isfinite(unit) ? 1.0 / unit : 1.0;
    const CKT_DrawBeams_Annotation A = parameters.annotation(control ? control->get_annotation_scale() : 1.0);
    length = f * A.arrow_x;
    width = 2.0 * f * A.arrow_y;
}

int CKT_DrawBeams_Layout::push_dimension_level_difference(int face, double xl, double yl, double xr, double yr,
                                                          double clear) {
    const double d = yr - yl;
    if (!std::isfinite(d) || std::fabs(d) <= kLevel_Step) return 0;
    const bool top = face == 0;
    if (d > 0.0) {
        // The right span stands higher: from yl up to yr.
        const double x = top ? xl : xr;
        push_dimension_rotated(MKT_Vector2d(x, yl), MKT_Vector2d(x, yr), top ? 1.0 : -1.0, clear);
    } else {
        const double x = top ? xr : xl;
        push_dimension_rotated(MKT_Vector2d(x, yr), MKT_Vector2d(x, yl), top ? -1.0 : 1.0, clear);
    }
    return 1;
}

void CKT_DrawBeams_Layout::reserve_level_differences() {
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    if (!parameters.mo_Dim_HDIF.on) return;
    const long n = m_drawing.get_DrawSpans_Count();
    if (mo_Supports_2D.size() != static_cast<size_t>(n + 1)) return;
    const double clear = m_drawing.get_annotation_in_force().dim_clear_hdif;
    double h = 0.0, gap = 0.0;
    inq_dimension_text(h, gap);
    CVORN_DimStyleTableRecord* style = inq_dimension_style();
    const CVORN_DimStyleTableRecord fallback;
    const CVORN_DimStyleTableRecord& st = style ? *style : fallback;
    for (long k = 0; k <= n; ++k) {
        // A support with a span on each side (drawn or going on beyond the
        // drawing).
        if ((k == 0 && !m_drawing.has_left_span()) || (k == n && !m_drawing.has_right_span())) continue;
        const CTMP_Support& support = mo_Supports_2D[static_cast<size_t>(k)];
        for (int face = 0; face < 2; ++face) {
            const CTMP_Support_Corner& cl = face == 0 ? support.mo_Corner_UL : support.mo_Corner_LL;
            const CTMP_Support_Corner& cr = face == 0 ? support.mo_Corner_UR : support.mo_Corner_LR;
            const double yl = cl.y, yr = cr.y, d = yr - yl;
            if (!std::isfinite(d) || std::fabs(d) <= kLevel_Step) continue;
            // Where push_dimension_level_difference stands it: at the face
            // of the step, its line `clear` and the style's offsets off it,
            // to the shallower beam's side.
            const bool top = face == 0;
            const double x = d > 0.0 ? (top ? cl.x : cr.x) : (top ? cr.x : cl.x);
            const double side = d > 0.0 ? (top ? 1.0 : -1.0) : (top ? -1.0 : 1.0);
            const double g = side >= 0.0 ? (st.md_ExtensionOffset + st.md_TextGap) * st.md_OverallScale
                                         : (st.md_ExtensionOffset + st.md_TextGap + st.md_TextHeight) * st.md_OverallScale;
            // The measured points run up from the lower level, their
            // normal to the left.
            const double line_x = x - (side >= 0.0 ? 1.0 : -1.0) * (g + clear);
            CString value;
            value.Format("%.0f", std::fabs(d));
            const double along = std::max(std::fabs(d), (value.GetLength() + 1) * h) / 2.0;
            const double mid = (yl + yr) / 2.0;
            mo_Mark_Boxes.push_back({std::min(x, line_x) - h - gap, mid - along, std::max(x, line_x) + h + gap,
                                     mid + along});
        }
    }
}

int CKT_DrawBeams_Layout::push_dimension_Ld(const std::vector<Ld_Pair>& pairs, double pitch, double clear) {
    constexpr double kSame = 0.01;
    int drawn = 0;
    const Ld_Pair* before = nullptr;
    for (const Ld_Pair& pair : pairs) {
        const bool repeats = before && std::fabs(pair.p1.x - before->p1.x) <= kSame &&
                             std::fabs(pair.p2.x - before->p2.x) <= kSame &&
                             std::fabs(std::fabs(pair.p1.y - before->p1.y) - pitch) <= kSame &&
                             std::fabs(std::fabs(pair.p2.y - before->p2.y) - pitch) <= kSame;
        before = &pair;
        if (repeats) continue;
        push_dimension_rotated(pair.p1, pair.p2, -1.0, clear);
        ++drawn;
    }
    return drawn;
}

namespace {

// A text's box as an oriented rectangle: its bottom left corner, the unit
// direction of its baseline and its width and height.
struct Oriented_Box {
    MKT_Vector2d o, u;
    double w = 0.0, h = 0.0;
    // Whether the segment a-b enters the box grown by g on every side.
    bool meets(const MKT_Vector2d& a, const MKT_Vector2d& b, double g) const {
        const auto local = [&](const MKT_Vector2d& p) {
            const double dx = p.x - o.x, dy = p.y - o.y;
            return std::pair<double, double>(dx * u.x + dy * u.y, -dx * u.y + dy * u.x);
        };
        const auto [ax, ay] = local(a);
        const auto [bx, by] = local(b);
        const double x0 = -g, x1 = w + g, y0 = -g, y1 = h + g;
        double t0 = 0.0, t1 = 1.0;
        const double dx = bx - ax, dy = by - ay;
        for (const auto& [den, num] : {std::pair{-dx, ax - x0}, std::pair{dx, x1 - ax}, std::pair{-dy, ay - y0},
                                       std::pair{dy, y1 - ay}}) {
            if (std::fabs(den) < 1e-12) {
                if (num < 0.0) return false;
                continue;
            }
            const double r = num / den;
            if (den < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
            if (t0 > t1) return false;
        }
        return true;
    }
    // Whether two boxes come closer than g: by the separating axes of both.
    bool meets(const Oriented_Box& b, double g) const {
        const auto corners = [](const Oriented_Box& x) {
            const MKT_Vector2d v(-x.u.y, x.u.x);
            return std::vector<MKT_Vector2d>{x.o, x.o + x.u * x.w, x.o + x.u * x.w + v * x.h, x.o + v * x.h};
        };
        const std::vector<MKT_Vector2d> ca = corners(*this), cb = corners(b);
        for (const MKT_Vector2d& axis : {u, MKT_Vector2d(-u.y, u.x), b.u, MKT_Vector2d(-b.u.y, b.u.x)}) {
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (const MKT_Vector2d& p : ca) {
                const double d = p.x * axis.x + p.y * axis.y;
                a0 = std::min(a0, d), a1 = std::max(a1, d);
            }
            for (const MKT_Vector2d& p : cb) {
                const double d = p.x * axis.x + p.y * axis.y;
                b0 = std::min(b0, d), b1 = std::max(b1, d);
            }
            if (b0 - a1 >= g || a0 - b1 >= g) return false;
        }
        return true;
    }
};

// The box of a dimension's text as it prints: from its bottom centre along
// its angle, a character four fifths of its height wide, and a third of its
// height higher than the text for readers that set it by its middle with
// room for descenders.
Oriented_Box dimension_text_box(const Dimension_Text& t) {
    Oriented_Box b;
    const double r = t.angle * M_PI / 180.0;
    b.u = MKT_Vector2d(std::cos(r), std::sin(r));
    b.w = 0.8 * t.height * static_cast<double>(t.text.size());
    b.h = t.height * 4.0 / 3.0;
    b.o = t.at - b.u * (b.w / 2.0);
    return b;
}

}  // namespace

void CKT_DrawBeams_Layout::clear_aligned_dimensions() {
    const std::vector<CKT_Draw::Primitive>& prims = m_drawing.get_primitives();
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    // Everything else drawn: lines (by primitive) and text boxes.
    std::vector<std::vector<std::vector<MKT_Vector2d>>> lines(prims.size());
    std::vector<std::vector<Oriented_Box>> texts(prims.size());
    std::vector<size_t> dims;
    std::vector<Dimension_Text> shown;
    for (size_t k = 0; k < prims.size(); ++k) {
        const CKT_Draw::Primitive& p = prims[k];
        if (p.kind == CKT_Draw::KIND_TEXT || p.kind == CKT_Draw::KIND_CTL_TEXT) {
            if (p.points.empty()) continue;
            const CTALM_Entity_Attribute* a = m_drawing.inq_entity_attribute(p.attribute);
            const double w = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
            const double h = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            inq_text_ink_box(CString(m_drawing.inq_text(p)), w, h, a ? a->ml_Placement : 1, x0, y0, x1, y1);
            Oriented_Box b;
            b.o = MKT_Vector2d(p.points[0].x + x0, p.points[0].y + y0);
            b.u = MKT_Vector2d(1.0, 0.0);
            b.w = x1 - x0;
            b.h = y1 - y0;
            texts[k].push_back(b);
            continue;
        }
        m_drawing.outline(p, lines[k]);
        if (p.kind == CKT_Draw::KIND_CTL && (p.code == 16 || p.code == 17)) {
            shown.clear();
            dimension_texts(m_drawing, p, shown);
            for (const Dimension_Text& t : shown) texts[k].push_back(dimension_text_box(t));
            if (p.code == 17) dims.push_back(k);
        }
    }
    const auto clear_of_others = [&](size_t self) {
        const double g = 0.0;
        for (const Oriented_Box& t : texts[self]) {
            const double gap = t.h / 8.0;
            // Its own lines: the dimension line it stands on and the
            // extension lines beside it.
            for (const auto& line : lines[self])
                for (size_t j = 1; j < line.size(); ++j)
                    if (t.meets(line[j - 1], line[j], -gap)) return false;
            for (size_t k = 0; k < prims.size(); ++k) {
                if (k == self) continue;
                for (const auto& line : lines[k])
                    for (size_t j = 1; j < line.size(); ++j)
                        if (t.meets(line[j - 1], line[j], gap)) return false;
                for (const Oriented_Box& other : texts[k])
                    if (t.meets(other, gap)) return false;
            }
        }
        for (const auto& line : lines[self])
            for (size_t j = 1; j < line.size(); ++j)
                for (size_t k = 0; k < prims.size(); ++k) {
                    if (k == self) continue;
                    for (const Oriented_Box& other : texts[k])
                        if (other.meets(line[j - 1], line[j], g)) return false;
                }
        return true;
    };
    for (size_t k : dims) {
        const CKT_Draw::Primitive& p = prims[k];
        long first = 0, count = 0;
        m_drawing.inq_numbers(p, first, count);
        if (count < 6) continue;
        const auto remeasure = [&]() {
            lines[k].clear();
            m_drawing.outline(p, lines[k]);
            texts[k].clear();
            shown.clear();
            dimension_texts(m_drawing, p, shown);
            for (const Dimension_Text& t : shown) texts[k].push_back(dimension_text_box(t));
        };
        if (texts[k].empty() || clear_of_others(k)) continue;
        // The text point moved along the normal of the measured points.
        float* v = numbers.data() + first;
        const MKT_Vector2d a(v[0], v[1]), b(v[2], v[3]), d0(v[4], v[5]);
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (!(l > 0.0)) continue;
        const MKT_Vector2d n(-dy / l, dx / l);
        const double off0 = (d0.x - a.x) * n.x + (d0.y - a.y) * n.y;
        const double h = texts[k].front().h;
        const double step = h / 4.0;
        bool placed = false;
        for (int j = 1; j <= 48 && !placed; ++j) {
            for (int s : {1, -1}) {
                // Nearest first; the side of the measured points the text
                // began on before the other, and never onto the points.
                const double off = off0 + (off0 >= 0.0 ? s : -s) * j * step;
                if (std::fabs(off) < h) continue;
                v[4] = static_cast<float>(d0.x + (off - off0) * n.x);
                v[5] = static_cast<float>(d0.y + (off - off0) * n.y);
                remeasure();
                if (clear_of_others(k)) {
                    placed = true;
                    break;
                }
            }
        }
        // A measure shorter than its text (a small level step) finds no
        // room between its own lines: the text goes beyond either end, the
        // dimension line drawn on out to it, off the line and along it,
        // nearest first.
        const MKT_Vector2d u(dx / l, dy / l);
        const double along0 = (d0.x - a.x) * u.x + (d0.y - a.y) * u.y;
        const double reach = texts[k].front().w / 2.0 + step;
        for (int r = 0; r <= 64 && !placed; ++r) {
            for (int m = 0; m <= std::min(r, 16) && !placed; ++m) {
                const int j = r - m;
                if (j > 48) continue;
                for (const double along : {l + reach + m * step, -reach - m * step}) {
                    for (int s : {1, -1}) {
                        if (j == 0 && s < 0) continue;
                        const double off = off0 + (off0 >= 0.0 ? s : -s) * j * step;
                        if (std::fabs(off) < h) continue;
                        v[4] = static_cast<float>(d0.x + (off - off0) * n.x + (along - along0) * u.x);
                        v[5] = static_cast<float>(d0.y + (off - off0) * n.y + (along - along0) * u.y);
                        remeasure();
                        if (clear_of_others(k)) {
                            placed = true;
                            break;
                        }
                    }
                    if (placed) break;
                }
            }
        }
        if (placed) continue;
        v[4] = static_cast<float>(d0.x);
        v[5] = static_cast<float>(d0.y);
        remeasure();
        m_drawing.set_annotation_misfit(true);
        const auto* span = dynamic_cast<const CKT_DrawSpan*>(p.mark);
        CString why;
        why.Format("a dimension at a support finds no place clear of the lines and texts at 1:%g",
                   m_drawing.get_annotation_in_force().scale);
        if (span)
            m_drawing.report_span(*span, why.GetString());
    }
}
