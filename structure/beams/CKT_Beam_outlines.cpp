// A beam's plan outlines, their cut at the supports, its solid and its marks
// in the 3-D view.
#include <algorithm>
#include <cmath>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel_Extrude.h"
#include "class_cast.h"
#include "MKT_RangeUVW.h"
#include "MKT_ReferencePlane.h"
#include "display_sink.h"
#include "plane_geometry.h"
#include "segment_geometry.h"

namespace {

// Width of the outlines of a section that is neither a rectangle nor a
// circle.
constexpr double kOtherOutlineWidth = 30.0;

bool finite(const MKT_Vector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The two points of an outline; false when it has not two.
bool outline_points(CKT_Curve* curve, MKT_Vector3d& a, MKT_Vector3d& b) {
    auto* line = class_cast<CKT_Polyline>(curve);
    if (!line || line->get_count() < 2) return false;
    a = line->inq_data().front();
    b = line->inq_data().back();
    return true;
}

// The segments of the curves at each end of a beam, curve after curve, taken
// once for both of its outlines: a polyline's own points (the curves are
// other members' and stay as they are while the outlines are cut), other
// curves' display points.
struct EndCurves {
    void add(CKT_Curve* curve) {
        if (curve->GetRuntimeClass() == RUNTIME_CLASS(CKT_Polyline)) {
            add_plan_segments2(static_cast<CKT_Polyline*>(curve)->inq_data(), segments);
            return;
        }
        shown.clear();
        curve->inq_display_points(shown);
        add_plan_segments2(shown, segments);
    }
    void clear() { segments.clear(); }
    std::vector<Plan_Segment2> segments;
    std::vector<MKT_Vector3d> shown;  // a curve's display points, while its segments are taken
};

// The lists a thread's beam completions work in, kept from beam to beam: a
// pass completes thousands of beams, each with lists of the same few sizes.
// One thread-local look-up a use; no use calls into another.
struct Scratch {
    std::vector<MKT_Vector3d> shape;
    // The section whose outline points `shape` holds while a beam's update
    // keeps them (`keep_shape`), else null.
    const CKT_Frame_Section* shape_of = nullptr;
    bool keep_shape = false;
    std::vector<CKT_Curve*> curves[2];
    std::vector<CKT_Member_Line*> exclude;
    EndCurves points[2];
};

Scratch& scratch() {
    thread_local Scratch lists;
    return lists;
}

// While one lives, a beam's update on the thread keeps the section outline
// points its outlines were drawn from, so that its solid is built from them
// without asking the section again. Nothing a beam's update does between the
// two changes a section; a shape taken for another section (a beam updated
// inside this one) is never taken for this one's.
class Kept_Section_Shape {
public:
    explicit Kept_Section_Shape(Scratch& lists) : m_lists(lists), mb_Previous(lists.keep_shape) {
        m_lists.keep_shape = true;
        m_lists.shape_of = nullptr;
    }
    ~Kept_Section_Shape() {
        m_lists.keep_shape = mb_Previous;
        m_lists.shape_of = nullptr;
    }
    Kept_Section_Shape(const Kept_Section_Shape&) = delete;
    Kept_Section_Shape& operator=(const Kept_Section_Shape&) = delete;

private:
    Scratch& m_lists;
    bool mb_Previous;
};

// Fills the scratch shape with the section's outline points; false when it
// has none. Within a kept update the shape is marked as the section's.
bool take_section_shape(Scratch& lists, const CKT_Frame_Section* section) {
    lists.shape.clear();
    lists.shape_of = nullptr;
    if (!section->get_outline_points(lists.shape)) return false;
    if (lists.keep_shape) lists.shape_of = section;
    return true;
}

// Cuts or extends one two-point outline at the curves of each end; cut[e]
// tells whether end e was cut or extended.
void trim_outline(CKT_Polyline* outline, const EndCurves curves[2], bool cut[2]) {
    MKT_Vector3d a, b;
    cut[0] = cut[1] = false;
    if (!outline_points(outline, a, b) || a.distance(b) <= 0.0) return;
    double s = 0.0, e = 1.0;
    // The start is cut by the curves of joint I in the first half of the
    // outline (the face farthest in), the end by those of joint J in the
    // second half: at the parameters (fractions of a-b) where a curve
    // crosses the line a-b.
    for (int end = 0; end < 2; ++end)
        for (const Plan_Segment2& segment : curves[end].segments) {
            double v = 0.0, tb = 0.0;
            if (!line_seg_cross2(a, b, segment, 1e-9, v, tb)) continue;
            if (end == 0 && v > s && v <= 0.5) {
                s = v;
                cut[0] = true;
            } else if (end == 1 && v < e && v >= 0.5) {
                e = v;
                cut[1] = true;
            }
        }
    // An end not cut reaches out to the first curve beyond it.
    const MKT_Vector3d back = a - b, ahead = b - a;
    // (The nearest hit on any of an end's curves.)
    double best = 0.0;
    if (!cut[0] && ray_segments_hit2(a, back, curves[0].segments, 1e-9, best) && best < 1.0) {
        s = -best;
        cut[0] = true;
    }
    if (!cut[1] && ray_segments_hit2(b, ahead, curves[1].segments, 1e-9, best) && best < 1.0) {
        e = 1.0 + best;
        cut[1] = true;
    }
    if (!(e > s)) return;
    outline->init_line(a + (b - a) * s, a + (b - a) * e);
}

// Shortens the outline by `length` at its start (end 0) or its end.
void shorten(CKT_Polyline* outline, long end, double length) {
    MKT_Vector3d a, b;
    if (!outline_points(outline, a, b)) return;
    const double total = a.distance(b);
    if (!(total > length)) return;
    const MKT_Vector3d d = (b - a) * (1.0 / total);
    if (end == 0)
        outline->init_line(a + d * length, b);
    else
        outline->init_line(a, b - d * length);
}

}  // namespace

// Next to the outlines and solid it draws, so that the two share the
// section's outline points.
long CKT_Beam::update() {
    CKT_Member_Line::update();
    // The section's outline points are taken once, for outlines and solid.
    const Kept_Section_Shape kept_shape(scratch());
    if (draw_curves_2D()) {
        update_DisplayName();
        // The looks are given again below, from the supports found then.
        if (!final_looks_cover_early_ones()) set_attribute_descendant(nullptr);
    }
    cal_supports();
    cal_net_length();
    trim_curves_2D();
    prepare_model();
    set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    return 1;
}

void CKT_Beam::create_curves_2D() {
    if (!draw_curves_2D()) return;
    update_DisplayName();
    set_attribute_descendant(nullptr);
}

bool CKT_Beam::draw_curves_2D() {
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!section || !get_endi() || !get_endj()) return false;
    if (!take_section_shape(scratch(), section)) return false;
    MKT_Vector3d a, b;
    get_ends_IJ(a, b);
    MKT_Vector3d d = b - a;
    if (!finite(a) || !finite(b) || !d.unitize()) return false;
    MKT_Vector3d s = d.cross(MKT_Vector3d::kZAxis);
    if (!s.unitize()) return false;  // a vertical member has no plan outline
    double w = kOtherOutlineWidth;
    if (auto* rect = class_cast<CKT_Frame_Section_Rectangle>(section))
        w = rect->get_Width();
    else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section))
        w = circle->get_diameter();
    // Outlines the beam has already are redrawn in place.
    auto* upper = class_cast<CKT_Polyline>(mp_Curve_2D_Upper);
    auto* lower = class_cast<CKT_Polyline>(mp_Curve_2D_Lower);
    const bool fresh = !upper || !lower;
    if (fresh) {
        upper = new CKT_Polyline;
        lower = new CKT_Polyline;
    }
    upper->init_line(a - s * (w / 2.0), b - s * (w / 2.0));
    lower->init_line(a + s * (w / 2.0), b + s * (w / 2.0));
    if (fresh) set_curves_2D(upper, lower);
    return true;
}

void CKT_Beam::trim_curves_2D() {
    if (!mb_Update_trim_curves_2D || !IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) return;
    if (!get_endi() || !get_endj()) return;
    Scratch& lists = scratch();
    std::vector<CKT_Curve*>* curves = lists.curves;
    std::vector<CKT_Member_Line*>& exclude = lists.exclude;
    EndCurves* points = lists.points;
    exclude.assign(1, this);
    for (int end = 0; end < 2; ++end) {
        curves[end].clear();
        points[end].clear();
    }
    // In no set order, perhaps some twice: an outline is cut at the
    // farthest crossing in and extended to the nearest hit, which neither
    // changes.
    get_endi()->add_curves_2d(exclude, curves[0]);
    get_endj()->add_curves_2d(exclude, curves[1]);
    // The curves at the ends are other members' and stay as they are while
    // this beam's outlines are cut.
    for (int end = 0; end < 2; ++end)
        for (CKT_Curve* curve : curves[end]) points[end].add(curve);
    bool cut_upper[2] = {false, false}, cut_lower[2] = {false, false};
    if (auto* upper = class_cast<CKT_Polyline>(mp_Curve_2D_Upper)) trim_outline(upper, points, cut_upper);
    if (auto* lower = class_cast<CKT_Polyline>(mp_Curve_2D_Lower)) trim_outline(lower, points, cut_lower);
    // Walls under an end that no curve cut.
    std::vector<CKT_Wall*> walls;
    bool searched = false;
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    for (long end = 0; end < 2; ++end) {
        if (cut_upper[end] || cut_lower[end]) continue;
        if (!searched) {
            search_close_walls(10.0, walls);
            searched = true;
        }
        double from = 0.0, at = 0.0, to = 0.0;
        if (!cal_support1_wall_transverse(pi, pj, end, 1, 15.0, 10.0, walls, from, at, to)) continue;
        const double half = to - at;
        for (CKT_Curve* curve : {mp_Curve_2D_Upper, mp_Curve_2D_Lower})
            if (auto* line = class_cast<CKT_Polyline>(curve)) shorten(line, end, half);
    }
}

void CKT_Beam::cal_xoy(double t, MKT_ReferencePlane& plane) {
    if (!get_endi() || !get_endj()) return;
    MKT_Vector3d a, b;
    get_ends_IJ(a, b);
    MKT_Vector3d d = b - a;
    if (!d.unitize()) return;
    MKT_Vector3d x = d.cross(MKT_Vector3d::kZAxis);
    if (!x.unitize()) return;
    MKT_Vector3d y = d.cross(x);
    plane.set(a * (1.0 - t) + b * t + y * (get_h() / 2.0), x, y);
}

void CKT_Beam::prepare_model() {
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!section || !get_endi() || !get_endj()) return;
    MKT_Vector3d p[2];
    get_ends_IJ(p[0], p[1]);
    if (CKT_Curve* curve = get_curve1()) {
        // A polyline's own points, other curves' display points copied.
        std::vector<MKT_Vector3d> copied;
        const std::vector<MKT_Vector3d>* shown = &copied;
        if (curve->GetRuntimeClass() == RUNTIME_CLASS(CKT_Polyline))
            shown = &static_cast<CKT_Polyline*>(curve)->inq_data();
        else
            curve->inq_display_points(copied);
        const std::vector<MKT_Vector3d>& points = *shown;
        for (size_t k = 1; k + 1 < points.size(); ++k) {
            if (disofpt_line(3, &points[k].x, &points.front().x, &points.back().x) > 0.01) {
                CVORN_Error::report("CKT_Beam::prepare_model", 140, "NGS");
                return;
            }
        }
    }
    if (!mp_Curve_2D_Upper || !mp_Curve_2D_Lower) return;
    const MKT_Vector3d axis0 = p[0], axis1 = p[1];
    CKT_Column* columns[2] = {nullptr, nullptr};
    for (long end = 0; end < 2; ++end) {
        const CVORN_Support& down = mo_Supports[1 + 2 * end];
        if (down.get_type() == CVORN_Support::TYPE_C) columns[end] = class_cast<CKT_Column, CKT_Column_RC>(down.get_member());
    }
    bool fixed[2] = {false, false};
    for (CKT_Curve* curve : {mp_Curve_2D_Upper, mp_Curve_2D_Lower}) {
        MKT_Vector3d e[2];
        if (!outline_points(curve, e[0], e[1])) continue;
        for (int k = 0; k < 2; ++k) {
            if (fixed[k]) continue;
            MKT_Vector3d foot;
            double t = 0.0;
            cal_seg_foot(e[k], axis0, axis1, foot, &t);
            if (!finite(foot)) continue;
            const std::vector<MKT_Vector3d>* outline = columns[k] ? &columns[k]->get_curve_2D()->inq_data() : nullptr;
            if (outline && outline->size() >= 3) {
                // In plan: the test takes x and y only.
                MKT_Vector3d plan(e[k].x, e[k].y, 0.0);
                if (point_inside_pgn(2, 1.0, plan, static_cast<int>(outline->size()), outline->data())) {
                    p[k] = foot;
                    fixed[k] = true;
                    continue;
                }
            }
            const MKT_Vector3d& opposite = k == 0 ? p[1] : p[0];
            if (foot.distance(opposite) < p[k].distance(opposite)) p[k] = foot;
        }
    }
    const double length = p[0].distance(p[1]);
    if (!(length > 0.0)) return;
    Scratch& lists = scratch();
    if (!(lists.keep_shape && lists.shape_of == section) && !take_section_shape(lists, section)) return;
    const std::vector<MKT_Vector3d>& shape = lists.shape;
    MKT_ReferencePlane xoy;
    cal_xoy(0.0, xoy);
    MKT_ReferencePlane plane;
    if (!plane.set(p[0] + xoy.get_yaxis() * (get_h() / 2.0), xoy.get_xaxis() * -1.0, xoy.get_yaxis() * -1.0)) return;
    // A solid the beam has already is rebuilt in place.
    if (auto* own = class_cast<CVORN_SolidModel_Extrude>(SolidModel_get_own())) {
        if (own->set(plane, shape, length)) own->init_model();
        return;
    }
    auto* solid = new CVORN_SolidModel_Extrude;
    if (!solid->set(plane, shape, length) || !solid->init_model()) {
        delete solid;
        return;
    }
    SolidModel_set(solid);
}

void CKT_Beam::SolidModel_set(CVORN_SolidModel* m) {
    CKT_Curve* outlines[2] = {mp_Curve_2D_Upper, mp_Curve_2D_Lower};
    for (CKT_Curve* c : outlines)
        if (c) pop_field(c);
    CKT_Member_Line::SolidModel_set(m);
    for (CKT_Curve* c : outlines)
        if (c) push_field2(c);
}

int CKT_Beam::inq_bounding_box(MKT_RangeUVW& box) {
    if (mp_Curve_2D_Upper) mp_Curve_2D_Upper->inq_bounding_box(box);
    if (mp_Curve_2D_Lower) mp_Curve_2D_Lower->inq_bounding_box(box);
    if (CVORN_SolidModel* solid = SolidModel_get()) solid->inq_bounding_box(box);
    if (box.is_empty() && get_endi() && get_endj()) {
        MKT_Vector3d a, b;
        get_ends_IJ(a, b);
        box.add(a);
        box.add(b);
    }
    return 1;
}

void CKT_Beam::disp_ele() {
    if (!get_endi() || !get_endj() || !get_pFrame_Section()) return;
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (options) {
        if (options->beam.rebar.on) disp_rebar(nullptr);
        if (options->beam.reduce_End_Moment_Factor.on) disp_reduce_End_Moment_Factor(nullptr);
    }
    display_sink* sink = get_display_sink();
    if (sink && options) {
        MKT_Vector3d a, b;
        get_ends_IJ(a, b);
        MKT_Vector3d d = b - a;
        if (d.unitize()) {
            const MKT_Vector3d c(-d.y, d.x, d.z);
            const double g = std::min(inq_net_length(), 80.0);
            if (options->beam.IJ.direction) {
                const MKT_Vector3d tip = b - d * (g / 2.0 + 5.0);
                sink->draw_polyline(*this, {tip, tip - d * 30.0 - c * 15.0, tip - d * 30.0});
            }
            if (IsKindOf(RUNTIME_CLASS(CKT_Beam_RC)) && get_Mark_Drawing() && options->mbBeam_Mark_DrawBeams) {
                const MKT_Vector3d m = (a + b) * 0.5;
                const MKT_Vector3d p0 = m - d * (g / 2.0) - c * 10.0, p1 = m + d * (g / 2.0) - c * 10.0;
                const MKT_Vector3d p2 = m + d * (g / 2.0) + c * 10.0, p3 = m - d * (g / 2.0) + c * 10.0;
                sink->draw_triangles(*this, {p0, p1, p2, p0, p2, p3});
            }
        }
    }
    disp_marks();
}
