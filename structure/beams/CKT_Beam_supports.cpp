// What carries a beam: supports, lengths, the girder, cantilever and deep
// tests, neighbours and joints.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "CKT_Beam.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Column.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Polyline.h"
#include "CKT_Shell_Section.h"
#include "CKT_Update_Pass_Cache.h"
#include "CKT_Wall.h"
#include "CRecordP.h"
#include "MKT_RangeUVW.h"
#include "MKT_ReferencePlane.h"
#include "rectangle_chord.h"
#include "segment_geometry.h"
#include "CVORN_Error.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Width of a column whose section is neither a rectangle nor a circle.
constexpr double kOtherColumnWidth = 39.9;

CKT_Floor* story_of(const CRecord* r) {
    return r ? static_cast<CKT_Floor*>(r->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

CKT_Model* building_of(const CRecord* r) {
    return model_of(r);
}

// The plan rectangle of a rectangular column: corners 0, U, U + W, W with
// U = -y x depth and W = x x width of the column's top plane.
void column_rectangle(CKT_Column* column, CKT_Frame_Section_Rectangle* rect, MKT_Vector3d& u, MKT_Vector3d& w) {
    if (CKT_Update_Pass_Cache::known_rectangle(column, u, w)) return;
    CKT_Update_Pass_Cache::plan_rectangle(column, *rect, u, w);
    CKT_Update_Pass_Cache* cache = CKT_Update_Pass_Cache::current(building_of(column));
    if (cache && !cache->frozen()) cache->store_rectangle(column, u, w);
}

// The chord of the column's section along the beam axis through its centre.
double column_width_along(CKT_Column* column, const MKT_Vector3d& axis) {
    CKT_Frame_Section* section = column->get_pFrame_Section();
    // Nearly every column is a plain rectangle: known without a cast.
    auto* rect = section && section->GetRuntimeClass() == RUNTIME_CLASS(CKT_Frame_Section_Rectangle)
                     ? static_cast<CKT_Frame_Section_Rectangle*>(section)
                     : dynamic_cast<CKT_Frame_Section_Rectangle*>(section);
    if (rect) {
        MKT_Vector3d u, w;
        column_rectangle(column, rect, u, w);
        return rectangle_chord(u, w, axis);
    }
    if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) return circle->get_diameter();
    return kOtherColumnWidth;
}

// The angle between two directions, degrees in [0, 180].
double angle_between(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    const double la = a.length(), lb = b.length();
    if (!(la > 0.0) || !(lb > 0.0)) return 0.0;
    double c = a.dot(b) / (la * lb);
    c = std::max(-1.0, std::min(1.0, c));
    return std::acos(c) / kDegree;
}

bool transverse(CKT_Beam* other, const MKT_Vector3d& axis, double angle) {
    if (!other || !other->get_endi() || !other->get_endj()) return false;
    MKT_Vector3d pi, pj;
    other->get_ends_IJ(pi, pj);
    return std::fabs(angle_between(pj - pi, axis) - 90.0) <= angle;
}

// The corner k of a wall: its joint k's point (0, 1 the bottom edge, 2, 3
// the top edge from the end back to the start).
bool wall_corner(CKT_Wall* wall, size_t k, MKT_Vector3d& p) {
    std::vector<CKT_Joint*>& joints = wall->get_joints();
    if (k >= joints.size() || !joints[k]) return false;
    p = joints[k]->get_point();
    return true;
}

double wall_thickness(CKT_Wall* wall) {
    CKT_Shell_Section* section = wall->get_Shell_Section();
    return section ? section->get_Thickness() : 0.0;
}

// The beam's local frame: origin end point I, x along the beam, y to its
// left in plan, z = x cross y.
struct LocalFrame {
    MKT_Vector3d o, x, y, z;
    bool init(const MKT_Vector3d& pi, const MKT_Vector3d& pj) {
        o = pi;
        x = pj - pi;
        if (!x.unitize()) return false;
        y = MKT_Vector3d::kZAxis.cross(x);
        if (!y.unitize()) return false;
        z = x.cross(y);
        return true;
    }
    MKT_Vector3d local(const MKT_Vector3d& p) const {
        const MKT_Vector3d d = p - o;
        return MKT_Vector3d(d.dot(x), d.dot(y), d.dot(z));
    }
};

// The box of the beam in its local frame, enlarged by margin.
MKT_RangeUVW local_box(double length, double b, double h, double margin) {
    MKT_RangeUVW box;
    box.add(MKT_Vector3d(-margin, -b / 2.0 - margin, -h - margin));
    box.add(MKT_Vector3d(length + margin, b / 2.0 + margin, margin));
    return box;
}

bool inside(const MKT_RangeUVW& box, const MKT_Vector3d& p) {
    const MKT_Vector3d& lo = box.get_low();
    const MKT_Vector3d& hi = box.get_high();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The column under (level 1) or over (level 0) a beam's end and its width
// along the beam's axis, given the axis: cal_support1_column's work, the
// axis worked out once for the four ends and levels of cal_supports.
CKT_Column* support_column(CKT_Beam& beam, long end, long level, const MKT_Vector3d& axis, double& width) {
    CKT_Joint* joint = beam.get_end(end);
    if (!joint || !beam.get_endi() || !beam.get_endj()) return nullptr;
    CKT_Column* own = level == 0 ? joint->get_column_up() : joint->get_column_down();
    if (own) {
        width = column_width_along(own, axis);
        return own;
    }
    CKT_Model* building = building_of(&beam);
    const double b = beam.get_b();
    if (!building || !(b > 0.0)) return nullptr;
    std::vector<CKT_Joint*> near;
    CKT_Joint_Locator::joints_near(building->get_JPoints(), joint->get_point(), 3.0 * b, near);
    std::vector<MKT_Vector3d> curves[3];
    if (CKT_Curve* upper = beam.CKT_Beam::get_Curve_2D(0)) upper->inq_display_points(curves[0]);
    if (CKT_Curve* lower = beam.CKT_Beam::get_Curve_2D(1)) lower->inq_display_points(curves[1]);
    if (beam.get_curve1()) beam.get_curve1()->inq_display_points(curves[2]);
    const std::vector<CKT_Joint*>& middle = beam.get_middle_joints();
    for (CKT_Joint* other : near) {
        if (other == joint || other == beam.get_endi() || other == beam.get_endj()) continue;
        if (std::find(middle.begin(), middle.end(), other) != middle.end()) continue;
        CKT_Column* column = level == 0 ? other->get_column_up() : other->get_column_down();
        if (!column) continue;
        double tol = CKT_JointCtl::md_Tol_Coincidence;
        if (level == 0) tol += column->inq_c2c_length();
        const std::vector<MKT_Vector3d>& outline = column->get_curve_2D()->inq_data();
        if (outline.empty()) continue;
        for (const std::vector<MKT_Vector3d>& curve : curves) {
            if (curve.empty() || ply_ply_distance3(outline, curve) > tol) continue;
            width = column_width_along(column, axis);
            return column;
        }
    }
    return nullptr;
}

}  // namespace

// ---- ends ---------------------------------------------------------------------------------

void CKT_Beam::get_ends_LR(CKT_Column*& left, CKT_Column*& right) {
    CKT_Joint *l = nullptr, *r = nullptr;
    get_ends_LR(l, r);
    left = l ? l->get_column_down() : nullptr;
    right = r ? r->get_column_down() : nullptr;
}

void CKT_Beam::get_ends_LR_Up(CKT_Column*& left, CKT_Column*& right) {
    CKT_Joint *l = nullptr, *r = nullptr;
    get_ends_LR(l, r);
    left = l ? l->get_column_up() : nullptr;
    right = r ? r->get_column_up() : nullptr;
}

void CKT_Beam::get_ends_LR_translate(MKT_Vector3d& left, MKT_Vector3d& right) const {
    if (inq_FrameDirection())
        get_ends_IJ_translate(left, right);
    else
        get_ends_IJ_translate(right, left);
}

void CKT_Beam::set_ends_LR_translate(const MKT_Vector3d& left, const MKT_Vector3d& right) {
    if (inq_FrameDirection()) {
        set_endi_translate(left);
        set_endj_translate(right);
    } else {
        set_endi_translate(right);
        set_endj_translate(left);
    }
}

void CKT_Beam::get_col_width_IJ(double* i_up, double* j_up, double* i_down, double* j_down) {
    auto width = [&](long end, long level) {
        const CVORN_Support& s = mo_Supports[level + 2 * end];
        return s.get_type() == CVORN_Support::TYPE_C ? static_cast<double>(s.get_width1()) : 0.0;
    };
    if (i_up) *i_up = width(0, 0);
    if (j_up) *j_up = width(1, 0);
    if (i_down) *i_down = width(0, 1);
    if (j_down) *j_down = width(1, 1);
}

void CKT_Beam::get_col_width_LR(double* l_up, double* r_up, double* l_down, double* r_down) {
    if (inq_FrameDirection())
        get_col_width_IJ(l_up, r_up, l_down, r_down);
    else
        get_col_width_IJ(r_up, l_up, r_down, l_down);
}

// ---- supports ------------------------------------------------------------------------------

void CKT_Beam::cal_supports() {
    if (!get_endi() || !get_endj()) {
        for (CVORN_Support& s : mo_Supports) s.reset();
        return;
    }
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    CKT_Floor* story = story_of(this);
    std::vector<CKT_Wall*> walls;
    bool walls_searched = false;
    MKT_Vector3d axis;
    cal_axis_IJ(axis);
    for (long end = 0; end < 2; ++end) {
        for (long level = 0; level < 2; ++level) {
            CVORN_Support& support = mo_Supports[level + 2 * end];
            support.reset();
            double width = 0.0;
            if (CKT_Column* column = support_column(*this, end, level, axis, width)) {
                support.set(CVORN_Support::TYPE_C, column, static_cast<float>(width), 0.0f);
                continue;
            }
            if (level == 1) {
                double b = 0.0, h = 0.0;
                if (CKT_Beam* girder = get_transverse_beam_wh(0, static_cast<int>(end), 80.0, 1, b, h)) {
                    support.set(CVORN_Support::TYPE_G, girder, static_cast<float>(b), static_cast<float>(h));
                    continue;
                }
            }
            if (!story || story->get_Walls().get_count() == 0) continue;
            if (!walls_searched) {
                search_close_walls(0.0, walls);
                walls_searched = true;
            }
            double from = 0.0, at = 0.0, to = 0.0;
            if (CKT_Wall* wall = cal_support1_wall_transverse(pi, pj, end, level, 15.0, 10.0, walls, from, at, to))
                support.set(CVORN_Support::TYPE_W, wall, static_cast<float>(to - from), 0.0f);
        }
    }
}

CKT_Column* CKT_Beam::cal_support1_column(long end, long level, double& width) {
    if (!get_end(end) || !get_endi() || !get_endj()) return nullptr;
    MKT_Vector3d axis;
    cal_axis_IJ(axis);
    return support_column(*this, end, level, axis, width);
}

void CKT_Beam::search_close_walls(double margin, std::vector<CKT_Wall*>& out) {
    CKT_Floor* story = story_of(this);
    if (!story || !get_endi() || !get_endj()) return;
    MKT_RangeUVW box;
    box.set_empty();
    inq_bounding_box(box);
    if (box.is_empty()) return;
    const MKT_Vector3d grow(margin, margin, margin);
    MKT_RangeUVW near;
    near.set_empty();
    near.add(box.get_low() - grow);
    near.add(box.get_high() + grow);
    for (CKT_Wall* wall : story->get_Walls().get_list()) {
        MKT_RangeUVW wall_box;
        wall_box.set_empty();
        MKT_Vector3d p;
        for (size_t k = 0; k < 4; ++k)
            if (wall_corner(wall, k, p)) wall_box.add(p);
        if (!wall_box.is_empty() && !near.is_disjoint(wall_box)) out.push_back(wall);
    }
}

CKT_Wall* CKT_Beam::cal_support1_wall_transverse(const MKT_Vector3d& pi, const MKT_Vector3d& pj, long end,
                                                 long level, double angle, double tol,
                                                 const std::vector<CKT_Wall*>& walls, double& from, double& at,
                                                 double& to) {
    if (walls.empty()) return nullptr;
    LocalFrame frame;
    if (!frame.init(pi, pj)) return nullptr;
    const double length = inq_c2c_length() > 0.0 ? inq_c2c_length() : pi.distance(pj);
    const MKT_RangeUVW box = local_box(length, get_b(), get_h(), tol);
    const MKT_Vector3d end_point = end == 0 ? MKT_Vector3d() : MKT_Vector3d(length, 0.0, 0.0);
    for (CKT_Wall* wall : walls) {
        MKT_Vector3d p0, p1;
        const size_t k0 = level == 0 ? 0 : 3, k1 = level == 0 ? 1 : 2;
        if (!wall_corner(wall, k0, p0) || !wall_corner(wall, k1, p1)) continue;
        const MKT_Vector3d q0 = frame.local(p0), q1 = frame.local(p1);
        MKT_RangeUVW edge_box;
        edge_box.set_empty();
        edge_box.add(q0);
        edge_box.add(q1);
        if (box.is_disjoint(edge_box)) continue;
        const MKT_Vector3d d = q1 - q0;
        const double theta = std::atan2(std::fabs(d.y), d.x) / kDegree;
        if (theta < 90.0 - angle || theta > 90.0 + angle) continue;
        // The crossing of the wall edge with the beam axis (local x axis):
        // the lines must come within tol of each other.
        double ta = 0.0, tb = 0.0;
        const MKT_Vector3d a0, a1(length, 0.0, 0.0);
        if (!line_line_cross2(a0, a1, q0, q1, ta, tb)) continue;
        const MKT_Vector3d on_beam = a0 + (a1 - a0) * ta;
        const MKT_Vector3d on_wall = q0 + d * tb;
        if ((on_beam - on_wall).length() > tol) continue;
        const MKT_Vector3d gap = on_beam - end_point;
        if (gap.dot(gap) > tol * tol) continue;
        const double s = std::sin(theta * kDegree);
        const double half = wall_thickness(wall) / (2.0 * (s > 0.0 ? s : 1.0));
        at = on_beam.x;
        from = at - half;
        to = at + half;
        return wall;
    }
    return nullptr;
}

void CKT_Beam::get_transverse_beam(long lr, int end, double angle, CKT_Beam*& a, CKT_Beam*& b, CKT_Beam*& c) {
    a = b = c = nullptr;
    CKT_Joint *first = nullptr, *second = nullptr;
    if (lr == 0)
        get_ends_IJ(first, second);
    else
        get_ends_LR(first, second);
    if (!first || !second) return;
    const MKT_Vector3d axis = second->get_point() - first->get_point();
    CKT_Joint* joint = end == 0 ? first : second;
    std::vector<CKT_Beam*> beams;
    joint->get_beams_IJ1(0, beams);
    for (CKT_Beam* other : beams)
        if (other != this && transverse(other, axis, angle)) {
            a = other;
            break;
        }
    beams.clear();
    joint->get_beams_IJ1(1, beams);
    for (CKT_Beam* other : beams)
        if (other != this && transverse(other, axis, angle)) {
            b = other;
            break;
        }
    CKT_Beam* girder = joint->get_girder();
    if (girder && girder != this && transverse(girder, axis, angle)) c = girder;
}

CKT_Beam* CKT_Beam::get_transverse_beam_wh(long lr, int end, double angle, int deeper, double& b, double& h) {
    CKT_Beam *a = nullptr, *bb = nullptr, *c = nullptr;
    get_transverse_beam(lr, end, angle, a, bb, c);
    CKT_Beam* chosen = nullptr;
    if (a && bb) {
        const double ha = a->get_h(), hb = bb->get_h();
        if (deeper)
            chosen = ha >= hb ? a : bb;
        else
            chosen = hb <= ha ? bb : a;
    } else if (a || bb) {
        chosen = a ? a : bb;
    } else {
        chosen = c;
    }
    b = chosen ? chosen->get_b() : 0.0;
    h = chosen ? chosen->get_h() : 0.0;
    return chosen;
}

void CKT_Beam::get_support_width(long lr, double& first, double& second) {
    first = second = 0.0;
    CKT_Joint *j0 = nullptr, *j1 = nullptr;
    if (lr == 0)
        get_ends_IJ(j0, j1);
    else
        get_ends_LR(j0, j1);
    if (!j0 || !j1) return;
    MKT_Vector3d axis = j1->get_point() - j0->get_point();
    axis.z = 0.0;
    if (!axis.unitize()) return;
    auto width = [&](CKT_Joint* joint) {
        if (CKT_Column* column = joint->get_column_down()) {
            CKT_Frame_Section* section = column->get_pFrame_Section();
            if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section)) {
                MKT_Vector3d u, w;
                column_rectangle(column, rect, u, w);
                return std::fabs((u + w).dot(axis));
            }
            if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) return circle->get_diameter();
            return kOtherColumnWidth;
        }
        CKT_Beam* girder = joint->get_girder();
        return girder ? girder->get_b() : 0.0;
    };
    first = width(j0);
    second = width(j1);
}

// ---- lengths and tests ------------------------------------------------------------------------

double CKT_Beam::cal_net_length() {
    if (!get_endi() || !get_endj()) {
        set_net_length(0.0);
        return 0.0;
    }
    double widths[2] = {0.0, 0.0};
    for (long end = 0; end < 2; ++end) {
        const CVORN_Support& down = mo_Supports[1 + 2 * end];
        const CVORN_Support& up = mo_Supports[2 * end];
        double w = down.get_type() == CVORN_Support::TYPE_C ? down.get_width1() : 0.0;
        if (w == 0.0 && up.get_type() == CVORN_Support::TYPE_C) w = up.get_width1();
        if (w == 0.0) {
            double b = 0.0, h = 0.0;
            get_transverse_beam_wh(0, static_cast<int>(end), 10.0, 1, b, h);
            w = b;
        }
        widths[end] = w;
    }
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    const double net = pi.distance(pj) - (widths[0] + widths[1]) / 2.0;
    set_net_length(net);
    return net;
}

double CKT_Beam::inq_length() {
    if (CKT_Member_Line::mbC2CLength != 0 || !is_girder()) return inq_c2c_length();
    return inq_net_length();
}

int CKT_Beam::is_bottom_floor() {
    CKT_Floor* story = story_of(this);
    CKT_Model* building = building_of(story);
    if (!story || !building) return 0;
    // The stories without the dummy base, read in place: this test runs for
    // every beam.
    const std::vector<CKT_Floor*>& stories = building->get_Floors().get_list();
    size_t n = stories.size();
    if (n > 0 && stories[n - 1]->is_dummy_base()) --n;
    if (n == 0) return 0;
    if (stories[n - 1] == story) return 1;
    // The cheap test first: an empty bottom story matters only to the story above it.
    return n >= 2 && stories[n - 2] == story && stories[n - 1]->is_empty() ? 1 : 0;
}

namespace {

// A column of a bottom-story girder: at least 250 long (net) and 400 in area.
bool stout(CKT_Column* column) {
    if (!column) return false;
    CKT_Frame_Section* section = column->get_pFrame_Section();
    return column->inq_net_length() >= 250.0 && section && section->cal_area() >= 400.0;
}

}  // namespace

int CKT_Beam::is_girder() {
    if (is_bottom_floor()) {
        CKT_Column *left = nullptr, *right = nullptr;
        get_ends_LR(left, right);
        if (stout(left) && stout(right)) return 1;
        return mo_Supports[0].get_type() == CVORN_Support::TYPE_C && mo_Supports[2].get_type() == CVORN_Support::TYPE_C
                   ? 1
                   : 0;
    }
    const int columns = (mo_Supports[1].get_type() == CVORN_Support::TYPE_C ? 1 : 0) +
                        (mo_Supports[3].get_type() == CVORN_Support::TYPE_C ? 1 : 0);
    if (columns == 2) return 1;
    if (columns == 0 || !mb_Girder_By_Label) return 0;
    CKT_Group* group = get_mpGroup();
    if (!group) return 0;
    const CString& name = group->get_name();
    if (name.IsEmpty()) return 0;
    for (const CString& label : mo_Girder_Labels)
        if (name.Left(1).FindOneOf(label) == 0) return 1;
    return 0;
}

int CKT_Beam::is_girder_by_plottype() {
    // The plot type the user gave the beam's group decides first.
    auto* group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    CKT_Model* building = building_of(this);
    int girder = 0;
    if (group && building &&
        building->get_Attribute_by_GroupBeam().inq_data(CVORN_Attribute_by_GroupBeam::PLOTTYPE, group, girder))
        return girder;
    if (mo_Supports[1].get_type() == CVORN_Support::TYPE_C || mo_Supports[3].get_type() == CVORN_Support::TYPE_C)
        return 1;
    if (is_bottom_floor() &&
        (mo_Supports[0].get_type() == CVORN_Support::TYPE_C || mo_Supports[2].get_type() == CVORN_Support::TYPE_C))
        return 1;
    return 0;
}

int CKT_Beam::is_cantilever() {
    if (!get_beam_L() && !get_beam_R()) return 0;
    CKT_Column *left = nullptr, *right = nullptr;
    get_ends_LR(left, right);
    if (!is_bottom_floor()) return (left != nullptr) != (right != nullptr) ? 1 : 0;
    if (stout(left) && stout(right)) return 0;
    CKT_Column *left_up = nullptr, *right_up = nullptr;
    get_ends_LR_Up(left_up, right_up);
    return (left_up != nullptr) != (right_up != nullptr) ? 1 : 0;
}

int CKT_Beam::is_deep() { return get_h() > md_Deep_Beam_Depth ? 1 : 0; }

int CKT_Beam::is_ground_beam() { return is_bottom_floor(); }

int CKT_Beam::is_horizontal() {
    MKT_Vector3d oi, oj;
    get_ends_IJ_translate(oi, oj);
    return std::fabs(oi.z - oj.z) <= 2.0 ? 1 : 0;
}

double CKT_Beam::inq_relative_height(CKT_Beam* other) {
    if (!other) return 0.0;
    MKT_Vector3d oi, oj, other_i, other_j;
    get_ends_IJ_translate(oi, oj);
    other->get_ends_IJ_translate(other_i, other_j);
    return oi.z - other_j.z;
}

// ---- neighbours and joints ----------------------------------------------------------------------

namespace {

CKT_Beam* neighbour(CKT_Beam* beam, CKT_FloorFrame* floor_frame, int step) {
    if (!floor_frame) return nullptr;
    const std::vector<CRecordP*>& list = floor_frame->get_BeamPs().get_list();
    for (size_t k = 0; k < list.size(); ++k) {
        if (list[k]->get_obj() != beam) continue;
        const long next = static_cast<long>(k) + step;
        if (next < 0 || next >= static_cast<long>(list.size())) return nullptr;
        auto* other = dynamic_cast<CKT_Beam*>(list[static_cast<size_t>(next)]->get_obj());
        return other && beam->is_connected(other, 1) ? other : nullptr;
    }
    return nullptr;
}

}  // namespace

CKT_Beam* CKT_Beam::get_beam_L() { return neighbour(this, mp_FloorFrame, -1); }

CKT_Beam* CKT_Beam::get_beam_R() { return neighbour(this, mp_FloorFrame, 1); }

void CKT_Beam::get_joints(std::vector<CKT_Joint*>& out) {
    CKT_Joint *left = nullptr, *right = nullptr;
    get_ends_LR(left, right);
    out.push_back(left);
    const std::vector<CKT_Joint*>& middle = get_middle_joints();
    out.insert(out.end(), middle.begin(), middle.end());
    out.push_back(right);
}

void CKT_Beam::setup_joints(CKT_Joint* i, CKT_Joint* j) {
    if (i) i->add_beam_by_IEndPt(this);
    set_endi(i);
    if (j) j->add_beam_by_JEndPt(this);
    set_endj(j);
}

void CKT_Beam::setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points) {
    CKT_Model* building = building_of(this);
    if (names.size() < 2 || points.size() < 2 || !building) {
        CVORN_Error::report("CKT_Beam::setup_joints", __LINE__, "NGS: two joint names and points in a building");
        return;
    }
    CRecords<CKT_Joint*>& joints = building->get_JPoints();
    // The first joint of the list within the distance, the distance itself
    // included (through the thread's locator when one indexes the list).
    const double reach = 3.0 * CKT_JointCtl::md_Tol_Coincidence;
    const double radius = std::nextafter(reach, std::numeric_limits<double>::infinity());
    bool created = false;
    CKT_Joint* ends[2] = {nullptr, nullptr};
    std::vector<CKT_Joint*> near;
    for (size_t k = 0; k < 2; ++k) {
        near.clear();
        CKT_Joint_Locator::joints_near(joints, points[k], radius, near);
        // A joint made for the first end comes after every joint the
        // locator knows.
        if (k == 1 && created && ends[0]) near.push_back(ends[0]);
        for (CKT_Joint* joint : near)
            if (joint->get_point().distance(points[k]) <= reach) {
                ends[k] = joint;
                break;
            }
        if (ends[k]) continue;
        CString name = names[k];
        for (long n = 1; joints.search_name(name); ++n) name.Format("%s-%ld", names[k].GetString(), n);
        auto* joint = new CKT_Joint(points[k]);
        joint->set_name(name);
        if (!building->add_record(joint)) {
            delete joint;
            continue;
        }
        ends[k] = joint;
        created = true;
    }
    setup_joints(ends[0], ends[1]);
    if (created) joints.node_draw_name(nullptr);
}

int CKT_Beam::is_similar(CKT_Member_Line* other, int x, int y, int z, double tol) {
    auto* beam = dynamic_cast<CKT_Beam*>(other);
    if (!beam || !get_endi() || !get_endj() || !beam->get_endi() || !beam->get_endj()) return 0;
    MKT_Vector3d a, a_right, b, b_right;
    get_ends_LR(a, a_right);
    beam->get_ends_LR(b, b_right);
    if (x && std::fabs(a.x - b.x) > tol) return 0;
    if (y && std::fabs(a.y - b.y) > tol) return 0;
    if (z && std::fabs(a.z - b.z) > tol) return 0;
    return 1;
}

long CKT_Beam::wall_search(long lr, std::vector<float>* above, std::vector<float>* below) {
    if (!mp_FloorFrame || !get_endi() || !get_endj()) return 0;
    MKT_Vector3d p0, p1;
    if (lr == 0)
        get_ends_IJ(p0, p1);
    else
        get_ends_LR(p0, p1);
    LocalFrame frame;
    if (!frame.init(p0, p1)) return 0;
    const MKT_RangeUVW box = local_box(p0.distance(p1), get_b(), get_h(), 3.0);
    // The floor frame is kept by its frame line, not by the story: it names
    // its story itself.
    CKT_Floor* story = mp_FloorFrame->get_mpFloor() ? mp_FloorFrame->get_mpFloor() : story_of(this);
    std::vector<float> on_top, under;
    auto scan = [&](CKT_Floor* floor, size_t k0, size_t k1, std::vector<float>& list) {
        if (!floor) return;
        for (CKT_Wall* wall : floor->get_Walls().get_list()) {
            MKT_Vector3d a, b;
            if (!wall_corner(wall, k0, a) || !wall_corner(wall, k1, b)) continue;
            const MKT_Vector3d qa = frame.local(a), qb = frame.local(b);
            if (!inside(box, qa) || !inside(box, qb)) continue;
            list.push_back(static_cast<float>(std::min(qa.x, qb.x)));
            list.push_back(static_cast<float>(std::max(qa.x, qb.x)));
        }
    };
    scan(story ? dynamic_cast<CKT_Floor*>(story->get_prev()) : nullptr, 0, 1, on_top);
    scan(story, 3, 2, under);
    if (above) *above = on_top;
    if (below) *below = under;
    return static_cast<long>((on_top.size() + under.size()) / 2);
}

void CKT_Beam::update_support_girders() {
    for (CVORN_Support& support : mo_Supports)
        if (auto* girder = dynamic_cast<CKT_Beam*>(support.get_member())) girder->update();
}
