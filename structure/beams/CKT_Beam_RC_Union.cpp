// A continuous beam: its members, the chain they form, the geometry and
// lengths derived from them, and the joining of their stations, forces and
// analysis rebar.
#include "CKT_Beam_RC_Union.h"

#include <algorithm>
#include <cmath>

#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "segment_geometry.h"

IMPLEMENT_SERIAL(CKT_Beam_RC_Union, CKT_Beam_RC, 0)

namespace {

// Width of the outlines of a section that is neither a rectangle nor a
// circle.
constexpr double kOtherOutlineWidth = 30.0;

// The member's joint met first (near) and last (far) along the chain.
CKT_Joint* near_joint(const CKT_Beam* m, long dir) { return dir > 0 ? m->get_endi() : m->get_endj(); }
CKT_Joint* far_joint(const CKT_Beam* m, long dir) { return dir > 0 ? m->get_endj() : m->get_endi(); }
MKT_Vector3d near_point(const CKT_Beam* m, long dir) { return m->get_end_IJ(dir > 0 ? 0 : 1); }
MKT_Vector3d far_point(const CKT_Beam* m, long dir) { return m->get_end_IJ(dir > 0 ? 1 : 0); }

// The plan offset of a polyline by `distance` to the left of its direction
// (mitred corners); the points keep their heights.
std::vector<MKT_Vector3d> offset_left(const std::vector<MKT_Vector3d>& points, double distance) {
    const size_t n = points.size();
    std::vector<MKT_Vector3d> normals;
    for (size_t k = 0; k + 1 < n; ++k) {
        MKT_Vector3d d(points[k + 1].x - points[k].x, points[k + 1].y - points[k].y, 0.0);
        MKT_Vector3d left = MKT_Vector3d::kZAxis.cross(d);
        if (!left.unitize()) left = normals.empty() ? MKT_Vector3d(0.0, 0.0, 0.0) : normals.back();
        normals.push_back(left);
    }
    std::vector<MKT_Vector3d> out(points);
    if (normals.empty()) return out;
    for (size_t k = 0; k < n; ++k) {
        MKT_Vector3d shift;
        if (k == 0) {
            shift = normals.front() * distance;
        } else if (k + 1 == n) {
            shift = normals.back() * distance;
        } else {
            MKT_Vector3d mitre = normals[k - 1] + normals[k];
            const double cosine = mitre.unitize() ? mitre.dot(normals[k]) : 0.0;
            // A chain that turns back on itself gets a plain offset there.
            shift = cosine > 0.1 ? mitre * (distance / cosine) : normals[k] * distance;
        }
        out[k] = points[k] + shift;
    }
    return out;
}

// Where the curve crosses the segment a-b, as fractions of a-b.
void crossings(const MKT_Vector3d& a, const MKT_Vector3d& b, CKT_Curve* curve, std::vector<double>& out) {
    std::vector<MKT_Vector3d> points;
    curve->inq_display_points(points);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        double ta = 0.0, tb = 0.0;
        if (line_seg_cross2(a, b, points[k], points[k + 1], 1e-9, ta, tb)) out.push_back(ta);
    }
}

// Cuts end `end` (0 first point, 1 last) of the outline at the curves met
// within the first half of its end segment (the face farthest in); 1 when
// it was cut.
int cut_end(std::vector<MKT_Vector3d>& points, int end, const std::vector<CKT_Curve*>& curves) {
    const size_t n = points.size();
    MKT_Vector3d& a = end == 0 ? points[0] : points[n - 1];
    const MKT_Vector3d b = end == 0 ? points[1] : points[n - 2];
    double best = 0.0;
    bool cut = false;
    for (CKT_Curve* curve : curves) {
        std::vector<double> t;
        crossings(a, b, curve, t);
        for (double v : t)
            if (v > best && v <= 0.5) {
                best = v;
                cut = true;
            }
    }
    if (cut) a = a + (b - a) * best;
    return cut ? 1 : 0;
}

// Extends end `end` of the outline along its end segment to the nearest
// curve beyond it, within the segment's length.
void extend_end(std::vector<MKT_Vector3d>& points, int end, const std::vector<CKT_Curve*>& curves) {
    const size_t n = points.size();
    MKT_Vector3d& a = end == 0 ? points[0] : points[n - 1];
    const MKT_Vector3d b = end == 0 ? points[1] : points[n - 2];
    const MKT_Vector3d out = a - b;
    double best = 0.0;
    bool hit = false;
    for (CKT_Curve* curve : curves) {
        std::vector<MKT_Vector3d> line;
        curve->inq_display_points(line);
        double t = 0.0;
        if (ray_polyline_hit2(a, out, line, 1e-9, t) && (!hit || t < best)) {
            best = t;
            hit = true;
        }
    }
    if (hit && best < 1.0) a = a + out * best;
}

// Whether a cut turned an end segment of the outline round.
bool turned_round(const std::vector<MKT_Vector3d>& before, const std::vector<MKT_Vector3d>& after) {
    const size_t n = before.size();
    return (after[1] - after[0]).dot(before[1] - before[0]) <= 0.0 ||
           (after[n - 1] - after[n - 2]).dot(before[n - 1] - before[n - 2]) <= 0.0;
}

}  // namespace

CKT_Beam_RC_Union::CKT_Beam_RC_Union() {
    mo_Members.set_name("成員");
    mo_Members.set_Visible_Check_by_Father(1);
    mo_Members.set_TreeNodeType(0x2002);
    // The members find their story and building through the union.
    mo_Members.set_father(this);
    push_fields(&mo_Members);
}

CKT_Beam_RC_Union::~CKT_Beam_RC_Union() { give_back_members(); }

void CKT_Beam_RC_Union::empty() {
    // Emptying a record deletes its fields' items: the members go back first.
    give_back_members();
    CKT_Beam_RC::empty();
}

void CKT_Beam_RC_Union::give_back_members() {
    if (mo_Members.get_list().empty()) return;
    std::vector<CKT_Beam_RC*> members = mo_Members.get_list();
    CKT_Floor* story = get_floor_ancestor();
    if (!story) CVORN_Error::report("CKT_Beam_RC_Union::empty", 50, "NGS");
    if (CKT_FloorFrame* floor_frame = get_FloorFrame()) {
        // The members take their places before the union's reference goes:
        // a deletion lets go of the links to what went when its batch ends,
        // by address, and a member's new reference made where the union's
        // was freed would be let go of with it (the member then missing from
        // its frame line).
        if (auto* frame = static_cast<CKT_Frame*>(floor_frame->get_ancestor(RUNTIME_CLASS(CKT_Frame))))
            for (CKT_Beam_RC* m : members) floor_frame->ins_record(*frame, m);
        floor_frame->rem_member(this);
    }
    // Let go of the members before the story takes them back.
    mo_Members.rem_records();
    for (CKT_Beam_RC* m : members) {
        m->set_Mark_Drawing(1);
        if (story && story->add_record(m)) continue;
        // Nowhere to go back to: the member goes with the union rather than
        // being lost to no owner.
        delete m;
    }
}

CString CKT_Beam_RC_Union::members_name() {
    CString name;
    for (CKT_Beam_RC* m : mo_Members.get_list()) name += (name.IsEmpty() ? "" : "-") + m->get_name();
    return name;
}

void CKT_Beam_RC_Union::set_beams(std::vector<CKT_Beam*>& beams) {
    if (beams.size() < 2) {
        CVORN_Error::report("CKT_Beam_RC_Union::set_beams", 85, "NGS");
        return;
    }
    CString name;
    for (CKT_Beam* b : beams) name += (name.IsEmpty() ? "" : "-") + b->get_name();
    set_name(name);
    for (CKT_Beam* b : beams) {
        // Only a single RC beam can be a member; anything else stays where
        // it is rather than be taken out of its story and lost.
        auto* rc = dynamic_cast<CKT_Beam_RC*>(b);
        if (!rc || rc->inq_source() == SOURCE_UNION) {
            CVORN_Error::report("CKT_Beam_RC_Union::set_beams", 103, "NGS");
            continue;
        }
        if (auto* story = static_cast<CKT_Floor*>(b->get_ancestor(RUNTIME_CLASS(CKT_Floor)))) story->get_Beams().rem_record(b);
        if (CKT_FloorFrame* floor_frame = b->get_FloorFrame()) floor_frame->rem_member(b);
        add_record(b);
    }
}

int CKT_Beam_RC_Union::contain(CKT_Beam* beam) {
    const auto& list = mo_Members.get_list();
    return std::find(list.begin(), list.end(), beam) != list.end() ? 1 : 0;
}

int CKT_Beam_RC_Union::add_record(CRecord* record) {
    if (CKT_Beam_RC::add_record(record)) return 1;
    auto* beam = dynamic_cast<CKT_Beam_RC*>(record);
    if (beam && beam != this && beam->inq_source() != SOURCE_UNION) mo_Members.add_record(beam);
    return 1;
}

void CKT_Beam_RC_Union::inq_directions(std::vector<long>& dirs) {
    const auto& m = mo_Members.get_list();
    const size_t n = m.size();
    dirs.resize(n, 1);
    if (n < 2) {
        CVORN_Error::report("CKT_Beam_RC_Union::inq_directions", 668, "NGS");
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        CKT_Joint *a = m[i]->get_endi(), *b = m[i]->get_endj();
        CKT_Joint *c = m[i + 1]->get_endi(), *d = m[i + 1]->get_endj();
        if (a == c || a == d)
            dirs[i] = -1;
        else if (b == c || b == d)
            dirs[i] = 1;
    }
    CKT_Joint *c = m[n - 2]->get_endi(), *d = m[n - 2]->get_endj();
    if (m[n - 1]->get_endi() == c || m[n - 1]->get_endi() == d)
        dirs[n - 1] = 1;
    else if (m[n - 1]->get_endj() == c || m[n - 1]->get_endj() == d)
        dirs[n - 1] = -1;
}

long CKT_Beam_RC_Union::update() {
    const auto& m = mo_Members.get_list();
    if (m.empty()) return 1;
    std::vector<long> dirs;
    inq_directions(dirs);
    set_endi(near_joint(m.front(), dirs.front()));
    set_endj(far_joint(m.back(), dirs.back()));
    set_pFrame_Section(m.front()->get_pFrame_Section());
    create_member_spine_curve();
    set_mmLinePattern(0);
    set_mmLineWidth(3);
    create_curves_2D();
    cal_C2C_length();
    cal_supports();
    cal_net_length();
    trim_curves_2D();
    for (CKT_Beam_RC* b : m) b->set_Mark_Drawing(0);
    rebar_union_members();
    const long method = get_design_method(nullptr);
    if (method != 0) {
        CString scratch;
        design(method, scratch);
    }
    prepare_model();
    return 1;
}

void CKT_Beam_RC_Union::get_ends_LR(CKT_Joint*& left, CKT_Joint*& right) {
    left = right = nullptr;
    const auto& m = mo_Members.get_list();
    if (m.empty()) return;
    std::vector<long> dirs;
    inq_directions(dirs);
    left = near_joint(m.front(), dirs.front());
    right = far_joint(m.back(), dirs.back());
}

void CKT_Beam_RC_Union::get_joints(std::vector<CKT_Joint*>& out) {
    const auto& m = mo_Members.get_list();
    if (m.empty()) return;
    std::vector<long> dirs;
    inq_directions(dirs);
    out.push_back(near_joint(m.front(), dirs.front()));
    for (size_t i = 0; i < m.size(); ++i) out.push_back(far_joint(m[i], dirs[i]));
}

CKT_Beam* CKT_Beam_RC_Union::get_beam_L() {
    return mo_Members.get_list().empty() ? nullptr : mo_Members.get_list().front()->get_beam_L();
}

CKT_Beam* CKT_Beam_RC_Union::get_beam_R() {
    return mo_Members.get_list().empty() ? nullptr : mo_Members.get_list().back()->get_beam_R();
}

int CKT_Beam_RC_Union::is_girder() {
    CKT_Joint *left = nullptr, *right = nullptr;
    get_ends_LR(left, right);
    if (!left || !right) return 0;
    if (is_bottom_floor()) return left->get_column_up() && right->get_column_up() ? 1 : 0;
    return left->get_column_down() && right->get_column_down() ? 1 : 0;
}

void CKT_Beam_RC_Union::cal_supports() {
    const auto& m = mo_Members.get_list();
    if (m.empty()) return;
    std::vector<long> dirs;
    inq_directions(dirs);
    const long first_end = dirs.front() > 0 ? 0 : 1;
    const long last_end = dirs.back() > 0 ? 1 : 0;
    for (long level = 0; level < 2; ++level) {
        inq_support(0, 0, level) = m.front()->inq_support(0, first_end, level);
        inq_support(0, 1, level) = m.back()->inq_support(0, last_end, level);
    }
}

double CKT_Beam_RC_Union::cal_C2C_length() {
    double length = 0.0;
    for (CKT_Beam_RC* b : mo_Members.get_list()) length += b->inq_c2c_length();
    set_c2c_length(length);
    return length;
}

double CKT_Beam_RC_Union::cal_net_length() {
    if (!get_endi() || !get_endj()) {
        set_net_length(0.0);
        return 0.0;
    }
    double up[2] = {0.0, 0.0}, down[2] = {0.0, 0.0};
    get_col_width_IJ(&up[0], &up[1], &down[0], &down[1]);
    double width[2] = {0.0, 0.0};
    for (int end = 0; end < 2; ++end) {
        width[end] = down[end] != 0.0 ? down[end] : up[end];
        if (width[end] == 0.0) {
            double b = 0.0, h = 0.0;
            if (get_transverse_beam_wh(0, end, 10.0, 1, b, h)) width[end] = b;
        }
    }
    MKT_Vector3d pi, pj;
    get_ends_IJ(pi, pj);
    const double net = pi.distance(pj) - (width[0] + width[1]) * 0.5;
    set_net_length(net);
    return net;
}

void CKT_Beam_RC_Union::create_member_spine_curve() {
    const auto& m = mo_Members.get_list();
    if (m.empty()) return;
    for (CKT_Beam_RC* b : m)
        if (!b->get_endi() || !b->get_endj()) return;
    std::vector<long> dirs;
    inq_directions(dirs);
    std::vector<MKT_Vector3d> points{near_point(m.front(), dirs.front())};
    for (size_t i = 0; i < m.size(); ++i) points.push_back(far_point(m[i], dirs[i]));
    auto* spine = new CKT_Polyline;
    spine->set_mmKnotDisplayable(0);
    spine->init(3, points);
    set_curve1(spine);
}

void CKT_Beam_RC_Union::create_curves_2D() {
    CKT_Frame_Section* section = get_pFrame_Section();
    std::vector<MKT_Vector3d> shape;
    if (!section || !section->get_outline_points(shape)) return;
    auto* spine = dynamic_cast<CKT_Polyline*>(get_curve1());
    if (!spine || spine->get_count() < 2) return;
    double b = kOtherOutlineWidth;
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section))
        b = rect->get_Width();
    else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section))
        b = circle->get_diameter();
    CKT_Polyline* sides[2] = {new CKT_Polyline, new CKT_Polyline};
    sides[0]->init(3, offset_left(spine->inq_data(), b / 2.0));
    sides[1]->init(3, offset_left(spine->inq_data(), -b / 2.0));
    for (CKT_Polyline* side : sides) {
        side->set_mmKnotDisplayable(0);
        side->set_mmLinePattern(2);
    }
    set_curves_2D(sides[0], sides[1]);
    update_DisplayName();
    set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
}

void CKT_Beam_RC_Union::trim_curves_2D() {
    if (!mb_Update_trim_curves_2D || !get_endi() || !get_endj()) return;
    std::vector<CKT_Member_Line*> exclude(mo_Members.get_list().begin(), mo_Members.get_list().end());
    exclude.push_back(this);
    std::vector<CKT_Curve*> curves[2];
    get_endi()->get_curves_2d(exclude, curves[0]);
    get_endj()->get_curves_2d(exclude, curves[1]);
    for (long which = 0; which < 2; ++which) {
        auto* outline = dynamic_cast<CKT_Polyline*>(get_Curve_2D(which));
        if (!outline || outline->get_count() < 2) continue;
        std::vector<MKT_Vector3d> points = outline->inq_data();
        const int cut_i = cut_end(points, 0, curves[0]);
        const int cut_j = cut_end(points, 1, curves[1]);
        if (!cut_i) extend_end(points, 0, curves[0]);
        if (!cut_j) extend_end(points, 1, curves[1]);
        // An end segment cut past its other end leaves the outline as it was.
        if (turned_round(outline->inq_data(), points)) {
            CString text;
            text.Format("fail to trim,%s", who_am_I().GetString());
            CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
            continue;
        }
        outline->init(3, points);
    }
}

// ---- joining the members -------------------------------------------------------------------

void CKT_Beam_RC_Union::join_stations(const std::vector<long>& dirs) {
    std::vector<double>& locs = *get_Loc_array();
    locs.clear();
    double offset = 0.0;
    const auto& m = mo_Members.get_list();
    for (size_t i = 0; i < m.size(); ++i) {
        const std::vector<double>& own = *m[i]->get_Loc_array();
        const double length = m[i]->inq_c2c_length();
        const size_t n = own.size();
        for (size_t j = 0; j < n; ++j) locs.push_back(dirs[i] > 0 ? offset + own[j] : offset + (length - own[n - 1 - j]));
        offset += length;
    }
}

int CKT_Beam_RC_Union::force_union_members() {
    const auto& m = mo_Members.get_list();
    if (m.empty()) return 0;
    std::vector<long> dirs;
    inq_directions(dirs);
    size_t loads = 0;
    for (CKT_ForceFile* f : inq_ForceFiles()) loads += static_cast<size_t>(f->get_basic_load_count());
    // A member without the forces of every basic load of every force file at
    // every one of its stations would leave a stretch of the union without
    // forces: the union then keeps none, so that design refuses it.
    for (CKT_Beam_RC* b : m) {
        const size_t n = static_cast<size_t>(b->get_Loc_count());
        if (n > 0 && loads > 0 && b->get_basic_forces().size() >= n * loads) continue;
        CString text;
        text.Format("NG:串接梁%s有一成員%s無內力資料\n", who_am_I().GetString(), b->who_am_I().GetString());
        CVORN_Error::report("CKT_Beam_RC_Union::force_union_members", __LINE__, text);
        get_basic_forces().clear();
        return 0;
    }
    join_stations(dirs);
    if (!cal_middle_loc_BE()) return 0;
    const size_t S = static_cast<size_t>(get_Loc_count());
    std::vector<CVORN_Force>& forces = get_basic_forces();
    forces.assign(S * loads, CVORN_Force());
    // Every force file's basic loads, in the table's order (file by file).
    size_t offset = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const std::vector<CVORN_Force>& own = m[i]->get_basic_forces();
        const size_t n = static_cast<size_t>(m[i]->get_Loc_count());
        for (size_t g = 0; g < loads; ++g)
            for (size_t j = 0; j < n; ++j) {
                CVORN_Force& to = forces[g * S + offset + j];
                to = own[g * n + (dirs[i] > 0 ? j : n - 1 - j)];
                to.ml_Loc = static_cast<int32_t>(offset + j);
            }
        offset += n;
    }
    return 1;
}

void CKT_Beam_RC_Union::join_extreme_program(const std::vector<long>& dirs) {
    const auto& m = mo_Members.get_list();
    mo_Extreme_Program.assign(static_cast<size_t>(get_Loc_count()), CKT_Beam_Section_Rebar_Extreme());
    size_t offset = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const std::vector<CKT_Beam_Section_Rebar_Extreme>& own = m[i]->mo_Extreme_Program;
        const size_t n = static_cast<size_t>(m[i]->get_Loc_count());
        // A member whose records do not match its stations gives empty
        // records rather than another station's.
        for (size_t j = 0; j < n && offset + j < mo_Extreme_Program.size(); ++j) {
            const size_t k = dirs[i] > 0 ? j : n - 1 - j;
            if (k < own.size()) mo_Extreme_Program[offset + j] = own[k];
        }
        offset += n;
    }
}

int CKT_Beam_RC_Union::rebar_union_members() {
    const auto& m = mo_Members.get_list();
    long stations = 0;
    for (CKT_Beam_RC* b : m) stations += b->get_Loc_count();
    if (m.empty() || stations == 0) return 0;
    if (!join_member_rebars()) return 0;
    analyzing_program_cal_section_extreme();
    return 1;
}

int CKT_Beam_RC_Union::join_member_rebars() {
    std::vector<long> dirs;
    inq_directions(dirs);
    join_stations(dirs);
    if (!cal_middle_loc_BE()) return 0;
    init_rebars();
    join_extreme_program(dirs);
    return 1;
}

long CKT_Beam_RC_Union::exclude_member(std::vector<CKT_Beam_RC*>& beams, std::vector<CKT_Beam_RC*>* excluded) {
    std::vector<CKT_Beam_RC*> members;
    for (CKT_Beam_RC* b : beams)
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
            members.insert(members.end(), u->mo_Members.get_list().begin(), u->mo_Members.get_list().end());
    std::sort(members.begin(), members.end());
    const size_t before = beams.size();
    std::vector<CKT_Beam_RC*> kept;
    for (CKT_Beam_RC* b : beams) {
        const bool out = !dynamic_cast<CKT_Beam_RC_Union*>(b) &&
                         (std::binary_search(members.begin(), members.end(), b) || (b && b->inq_my_union()));
        if (!out)
            kept.push_back(b);
        else if (excluded)
            excluded->push_back(b);
    }
    beams.swap(kept);
    return static_cast<long>(before - beams.size());
}

void CKT_Beam_RC_Union::single_beams(CKT_Floor& story, std::vector<CKT_Beam*>& out) {
    for (CKT_Beam* b : story.get_Beams().get_list()) {
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
            out.insert(out.end(), u->mo_Members.get_list().begin(), u->mo_Members.get_list().end());
        else
            out.push_back(b);
    }
}

CKT_Beam_RC* CKT_Beam_RC_Union::search_member(CKT_Floor& story, const CString& name) {
    for (CKT_Beam* b : story.get_Beams().get_list())
        if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
            if (CKT_Beam_RC* m = u->mo_Members.search_name(name)) return m;
    return nullptr;
}

CKT_Beam_RC_Union* CKT_Beam::inq_my_union() {
    CKT_Floor* story = get_floor_ancestor();
    if (!story) return nullptr;
    // A beam joins a continuous beam by leaving the story's list for the
    // continuous beam's member list, and the story takes it back only once
    // it is let go of: a beam of the story's list is no member, a member is
    // an item of its continuous beam's list. Asked for every beam of a
    // story, a search of the story for each would grow with its square.
    CRecord* list = get_father();
    if (list == &story->get_Beams()) return nullptr;
    if (auto* u = list ? dynamic_cast<CKT_Beam_RC_Union*>(list->get_father()) : nullptr;
        u && list == &u->get_members() && u->get_father() == &story->get_Beams())
        return u;
    // Only a continuous beam answers SOURCE_UNION: the cheap test first.
    for (CKT_Beam* b : story->get_Beams().get_list())
        if (b->inq_source() == SOURCE_UNION)
            if (auto* u = dynamic_cast<CKT_Beam_RC_Union*>(b))
                if (u->contain(this)) return u;
    return nullptr;
}

// ---- names, group, visibility, stored form ---------------------------------------------------

void CKT_Beam_RC_Union::update_DisplayName() {
    if (!mo_Members.get_list().empty()) set_name(members_name());
    CKT_Beam_RC::update_DisplayName();
}

void CKT_Beam_RC_Union::set_group(CKT_Group* group, int direction) {
    for (CKT_Beam_RC* b : mo_Members.get_list()) b->set_group(nullptr, 0);
    CKT_Beam_RC::set_group(group, direction);
}

int CKT_Beam_RC_Union::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (child == &mo_Members && options) return options->beam.union_.member;
    return CKT_Beam_RC::is_visible_MyChild(child);
}

void CKT_Beam_RC_Union::Serialize(CArchive& ar) {
    CKT_Beam_RC::Serialize(ar);
    mo_Members.Serialize(ar);
    if (!ar.IsLoading()) return;
    // Only single beams are members: a file that nests continuous beams is
    // damaged.
    for (CKT_Beam_RC* b : mo_Members.get_list())
        if (b->inq_source() == SOURCE_UNION) throw CString("NG: a continuous beam holds another continuous beam");
}
