/*
 * Holds one vertical plane of the building and the members lying in it, story by story. The two
 * plan ends are the source: cal_viewing derives the unit axes U, V and W, the eye points and the
 * normal's degree from them, and the distance, ordering and story-shear methods read those derived
 * values, so ends changed without it leave the axes behind. Members enter through add_record,
 * which finds the story above the member and passes it to that story's floor frame, made on demand
 * by new_floor_frame. The floor frame list is owned here and kept in ascending story index, which
 * the range queries rely on. Serialize writes or reads two layouts, chosen by file version.
 */
#include "CKT_Frame.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Curve.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Member_Line.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "CVORN_Version.h"

// The schema number stays 0 because the stored layout is chosen by the file version inside
// Serialize, not by the archive's class schema.
IMPLEMENT_SERIAL(CKT_Frame, CKT_Structure, 0)

CKT_Parameters_Frame CKT_Frame::mo_Parameters;

namespace {

constexpr double kDegree = 180.0 / std::numbers::pi;

// How far the eye of a frame's elevation view stands off the plane, cm.
constexpr double kEyeDistance = 1000.0;

// Files of this version and later keep a frame line whole: title, eye
// points, name label, direction arrow, degree and the shear runs' flags.
const CVORN_Version kVersion_Frames_Whole(2026, 12, 12, 4);

// An angle in degrees brought into [0, 360].
double angle_0_360(double a) {
    // fmod keeps the sign of its first argument, so -90 stays -90 here and the next line lifts it
    // to 270, while 450 becomes 90 at once.
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

}  // namespace

CKT_Frame::CKT_Frame() {
    // The tree shows the name label, the direction arrow, the axis line and
    // the floor frames as the frame's children; only the floor frames can go.
    mo_Str_Name.set_name("名稱");
    mo_Ply_Direction.set_name("方向");
    mo_Ply_Axis.set_name("軸線");
    for (CRecord* field : {static_cast<CRecord*>(&mo_Str_Name), static_cast<CRecord*>(&mo_Ply_Direction),
                           static_cast<CRecord*>(&mo_Ply_Axis)}) {
        field->set_father(this);
        field->set_TreeNodeType(0x1000);
        // These three records are members of the frame object itself, not separately allocated
        // ones, so they must not be erased on their own.
        field->set_mmErasable(0);
    }
    mo_FloorFrames.set_name("Floors");
    mo_FloorFrames.set_father(this);
    mo_FloorFrames.set_Visible_Check_by_Father(1);
    mo_FloorFrames.set_TreeNodeType(0x2002);
    push_fields(&mo_Str_Name, &mo_Ply_Direction, &mo_Ply_Axis, &mo_FloorFrames, nullptr);
    // The building draws the label and the arrow (disp_label); the frame
    // itself shows only when asked to.
    set_visible(0, 0);
}

// Emptied here while the whole frame still exists. Members are destroyed in reverse order of
// declaration, so mo_Label_Floor would already be gone when the list's own destructor ran.
CKT_Frame::~CKT_Frame() { mo_FloorFrames.empty(); }

CKT_Frame& CKT_Frame::operator=(const CKT_Frame& other) {
    // Without this guard a self-assignment would empty the floor frame list below and then copy
    // from the emptied list.
    if (this == &other) return *this;
    // The base part comes first, then the frame's own values. The statements below do not take
    // over the working records, the joint sites, mo_Label_Floor or mo_Ply_Axis, so a new field has
    // to be added here by hand if copies need it.
    CKT_Structure::operator=(other);
    mo_Str_Title = other.mo_Str_Title;
    mo_Start = other.mo_Start;
    mo_End = other.mo_End;
    moEyeFrom = other.moEyeFrom;
    moEyeTo = other.moEyeTo;
    mo_U = other.mo_U;
    mo_V = other.mo_V;
    mo_W = other.mo_W;
    md_Degree_PlaneNormal = other.md_Degree_PlaneNormal;
    mb_UShear_Done = other.mb_UShear_Done;
    mb_BCShear_Done = other.mb_BCShear_Done;
    md_UShear_Sign = other.md_UShear_Sign;
    md_UShear_Angle = other.md_UShear_Angle;
    mo_Str_Name = other.mo_Str_Name;
    mo_Ply_Direction = other.mo_Ply_Direction;
    // Floor frames are owned: each frame gets copies of its own, never the
    // other frame's records.
    mo_FloorFrames.empty();
    for (CKT_FloorFrame* source : other.mo_FloorFrames.get_list()) {
        auto* copy = new CKT_FloorFrame;
        *copy = *source;
        // A refused copy belongs to no list, so it is deleted here or it would leak.
        if (!mo_FloorFrames.add_record(copy)) delete copy;
    }
    return *this;
}

// The ends are stored before they are checked: on a return of 0 the new ends are in place while
// the axes, the eye and the degree still belong to the old line.
int CKT_Frame::init_data(MKT_Vector3d p1, MKT_Vector3d p2) {
    mo_Start = p1;
    mo_End = p2;
    return cal_viewing();
}

int CKT_Frame::cal_viewing() {
    // The height difference is dropped, so ends at different levels still give a horizontal U and
    // a vertical plane.
    MKT_Vector3d u(mo_End.x - mo_Start.x, mo_End.y - mo_Start.y, 0.0);
    // This test stands before the first assignment, so a line too short to have a direction leaves
    // the earlier axes whole instead of half replaced.
    if (u.length() < mo_Parameters.md_Zero_Length || !u.unitize()) return 0;
    mo_U = u;
    mo_V = MKT_Vector3d::kZAxis;
    mo_W = mo_U.cross(mo_V);
    mo_W.unitize();
    // Needs the new mo_W, so it follows the cross product. For a line from (0,0) toward +x, W is
    // (0,-1,0) and the eye lands at (0,-1000).
    place_eye();
    md_Degree_PlaneNormal = std::atan2(mo_W.y, mo_W.x) * kDegree;
    // atan2 can answer -180 when W points along -x with a tiny negative y. Folding that to 180
    // gives one direction one value, which is_less needs because it compares degrees by plain
    // subtraction.
    if (md_Degree_PlaneNormal <= -180.0) md_Degree_PlaneNormal += 360.0;
    return 1;
}

void CKT_Frame::place_eye() {
    moEyeFrom = mo_Start + mo_W * kEyeDistance;
    moEyeTo = mo_Start;
}

void CKT_Frame::get_viewing(MKT_Vector3d& eye_from, MKT_Vector3d& eye_to, MKT_Vector3d& up) const {
    eye_from = moEyeFrom;
    eye_to = moEyeTo;
    up = mo_V;
}

void CKT_Frame::get_UVW(MKT_Vector3d* u, MKT_Vector3d* v, MKT_Vector3d* w) const {
    if (u) *u = mo_U;
    if (v) *v = mo_V;
    if (w) *w = mo_W;
}

// The offset is taken into a local first, so p and out may be the same object. With the start at
// (100,0,0) and U along +y, W is +x, and the point (130,200,300) becomes (200,300,30).
void CKT_Frame::transform_pt(const MKT_Vector3d& p, MKT_Vector3d& out) const {
    MKT_Vector3d d(p.x - mo_Start.x, p.y - mo_Start.y, p.z - mo_Start.z);
    out.set(d.dot(mo_U), d.dot(mo_V), d.dot(mo_W));
}

// The dot product is a distance in length units only because W has length 1. It is positive on the
// side of the plane where the eye stands.
double CKT_Frame::pt_2_plane(const MKT_Vector3d& p) const {
    MKT_Vector3d d(p.x - mo_Start.x, p.y - mo_Start.y, p.z - mo_Start.z);
    return d.dot(mo_W);
}

int CKT_Frame::pt_on_plane(const MKT_Vector3d& p) const {
    return std::fabs(pt_2_plane(p)) < mo_Parameters.md_Normal_Deviation ? 1 : 0;
}

// A difference near 180 also counts, since a line and its reverse lie in the same plane direction:
// -90 and 90 become 270 and 90, which differ by exactly 180.
int CKT_Frame::is_parallel2(double a, double b) {
    const double d = std::fabs(angle_0_360(a) - angle_0_360(b));
    const double tol = mo_Parameters.md_Degree_Parallel;
    return d < tol || std::fabs(d - 180.0) < tol ? 1 : 0;
}

// The arguments are changed in place, so the caller's two points may come back exchanged. A member
// running from +x to -x has theta 180, is swapped and then runs toward +x.
double CKT_Frame::modify_ends(MKT_Vector3d& a, MKT_Vector3d& b) {
    MKT_Vector3d d = b - a;
    if (d.length() < 1.0) return 0.0;
    const double theta = std::atan2(d.y, d.x) * kDegree;
    if (theta < -45.0 || theta > 135.0) std::swap(a, b);
    // This vector runs from b back to a, so the normal is opposite to the one cal_viewing gives: a
    // member along +x answers 90 where the frame has -90. is_parallel2 accepts the two as
    // parallel.
    MKT_Vector3d n = a - b;
    n.unitize();
    n = n.cross(MKT_Vector3d::kZAxis);
    return std::atan2(n.y, n.x) * kDegree;
}

double CKT_Frame::cal_ccw_angle(const MKT_Vector3d& v) const {
    double angle = 0.0;
    // When no angle can be formed the answer is 0, the same as for a vector along U.
    if (!mo_U.ccw_angle_between(v, MKT_Vector3d::kZAxis, angle)) angle = 0.0;
    while (angle < 0.0) angle += 2.0 * std::numbers::pi;
    return angle;
}

// An empty point list arrives from update_ends as last = -1 and leaves at the first test with 0.
// The range is checked as a whole, so a bad index moves nothing.
int CKT_Frame::extend_ends(const std::vector<MKT_Vector3d>& points, long first, long last) {
    if (first > last || first < 0 || last >= static_cast<long>(points.size())) return 0;
    const double dx = mo_End.x - mo_Start.x, dy = mo_End.y - mo_Start.y;
    double length = std::hypot(dx, dy);
    // Dividing by so short a length would give no usable direction. The first point farther from
    // the start than the present length becomes the stop, and the points after it are handled by a
    // recursive call that then has a direction to measure along.
    if (length <= mo_Parameters.md_Zero_Length) {
        for (long i = first; i <= last; ++i) {
            const MKT_Vector3d& p = points[static_cast<size_t>(i)];
            const double px = p.x - mo_Start.x, py = p.y - mo_Start.y;
            if (px * px + py * py <= length * length) continue;
            mo_End.set(p.x, p.y, 0.0);
            extend_ends(points, i + 1, last);
            return 1;
        }
        return 0;
    }
    // The direction is fixed for the whole pass, even though an end takes the point itself and not
    // its projection on the line.
    const double ux = dx / length, uy = dy / length;
    long count = 0;
    for (long i = first; i <= last; ++i) {
        const MKT_Vector3d& p = points[static_cast<size_t>(i)];
        // t is measured from the present start, so length has to follow each move. With the line
        // from 0 to 100, a point at 150 makes the length 150, then a point at -20 moves the start
        // there and makes it 170.
        const double t = (p.x - mo_Start.x) * ux + (p.y - mo_Start.y) * uy;
        if (t > length) {
            mo_End.set(p.x, p.y, 0.0);
            length = t;
            ++count;
        } else if (t < 0.0) {
            mo_Start.set(p.x, p.y, 0.0);
            length -= t;
            ++count;
            place_eye();
        }
    }
    return count > 0 ? 1 : 0;
}

// The ends are only moved outward, because the work is done by extend_ends: a line longer than its
// members keeps its length.
int CKT_Frame::update_ends() {
    std::vector<MKT_Vector3d> points;
    // Only the first and last member of each list are asked, which covers the line only while the
    // lists are kept in order along it. Members lacking either end add no point. Columns give one
    // end and beams and braces both.
    auto add_ends = [&points](CRecords<CRecordP*>& list, bool both_ends) {
        std::vector<CKT_Member_Line*> members;
        collect_records_P(list, members);
        if (members.empty()) return;
        auto take = [&](CKT_Member_Line* m) {
            if (!m->get_end(0) || !m->get_end(1)) return;
            MKT_Vector3d pi, pj;
            m->get_ends_IJ(pi, pj);
            if (both_ends) points.push_back(pi);
            points.push_back(pj);
        };
        take(members.front());
        if (members.size() > 1) take(members.back());
    };
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        add_ends(floor_frame->get_ColumnPs(), false);
        add_ends(floor_frame->get_BeamPs(), true);
        add_ends(floor_frame->get_BracePs(), true);
    }
    const int result = extend_ends(points, 0, static_cast<long>(points.size()) - 1);
    // The start may not have moved in extend_ends and can still carry a height. The eye is placed
    // again afterwards because it is derived from the start.
    mo_Start.z = 0.0;
    place_eye();
    return result;
}

// Exchanging the ends turns U and W round, so the axes are recomputed first. The beams' order and
// their frame directions depend on the direction of the line and are refreshed after it.
void CKT_Frame::reverse() {
    std::swap(mo_Start, mo_End);
    cal_viewing();
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        floor_frame->reverse_beams();
        std::vector<CKT_Beam*> beams;
        collect_records_P(floor_frame->get_BeamPs(), beams);
        for (CKT_Beam* beam : beams) {
            beam->cal_FrameDirection();
            beam->update_DisplayName_plane();
        }
    }
}

// Normals within half a degree count as equal, and then the lines are compared across the plane.
// For two lines along +x at y = 0 and y = 500, W is -y and s is -500, so the lower y comes first.
int CKT_Frame::is_less(CKT_Frame* other) {
    if (!other) return 0;
    const double diff = md_Degree_PlaneNormal - other->md_Degree_PlaneNormal;
    if (diff < -0.5) return 1;
    if (diff > 0.5) return 0;
    const MKT_Vector3d d = other->mo_Start - mo_Start;
    double s = d.dot(mo_W);
    // From -45 degrees up the sign is turned so that the smaller coordinate still comes first: for
    // lines along +y at x = 0 and x = 500, W is +x and s is 500, which becomes -500.
    if (md_Degree_PlaneNormal >= -45.0) s = -s;
    // Less than 4 cm apart, the two are taken as pieces of one line, and the one whose start comes
    // earlier along U goes first.
    if (std::fabs(s) < 4.0) return d.dot(mo_U) > 0.0 ? 1 : 0;
    return s < 0.0 ? 1 : 0;
}

void CKT_Frame::sort_ccw(std::vector<CKT_Frame*>& frames, double offset_degree) {
    std::vector<std::pair<double, CKT_Frame*>> keyed;
    keyed.reserve(frames.size());
    for (CKT_Frame* frame : frames) {
        double a = 0.0;
        // A null entry, or a frame whose angle cannot be formed, gets the angle 0 and stays in the
        // list.
        if (!frame || !frame->mo_U.ccw_angle_between(MKT_Vector3d::kXAxis, MKT_Vector3d::kZAxis, a)) a = 0.0;
        while (a < 0.0) a += 2.0 * std::numbers::pi;
        keyed.emplace_back(a + offset_degree * std::numbers::pi / 180.0, frame);
    }
    // Frames of one angle keep their order; none is lost or repeated.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) frames[i] = keyed[i].second;
}

int CKT_Frame::beam_is_less(CKT_Member_Line* a, CKT_Member_Line* b) const {
    auto along = [this](CKT_Member_Line* m) {
        MKT_Vector3d p;
        CKT_Curve* curve = m->get_curve1();
        // The spine's middle is preferred. Without a usable curve the middle of the two ends
        // stands in, and a member lacking an end as well is measured at the origin.
        if (!curve || !curve->inq_point(curve->get_interval().evaluate(0.5), p)) {
            MKT_Vector3d pi, pj;
            if (m->get_end(0) && m->get_end(1)) m->get_ends_IJ(pi, pj);
            p = (pi + pj) * 0.5;
        }
        return (p - mo_Start).dot(mo_U);
    };
    // Equal positions and null members answer 0, so no member sorts before itself.
    return a && b && along(b) > along(a) ? 1 : 0;
}

CKT_FloorFrame* CKT_Frame::inq_floor_frame(CKT_Floor* story) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        if (floor_frame->get_mpFloor() == story) return floor_frame;
    return nullptr;
}

// The story must not be null; it is read at once. The caller checks that the story has no floor
// frame yet, as add_record does, since no duplicate is looked for here.
CKT_FloorFrame* CKT_Frame::new_floor_frame(CKT_Floor* story) {
    auto* floor_frame = new CKT_FloorFrame;
    floor_frame->set_mpFloor(story);
    floor_frame->set_name(story->get_name());
    const long id = story->get_fieldid();
    // The place is the first floor frame with a higher story index: with 2, 3 and 5 in the list,
    // story 4 goes in at index 2. The value stays -1 when no story is higher.
    long index = -1;
    const auto& list = mo_FloorFrames.get_list();
    for (size_t k = 0; k < list.size(); ++k) {
        CKT_Floor* other = list[k]->get_mpFloor();
        if (other && other->get_fieldid() > id) {
            index = static_cast<long>(k);
            break;
        }
    }
    if (!mo_FloorFrames.ins_record(index, floor_frame)) {
        delete floor_frame;
        return nullptr;
    }
    if (mo_FloorFrames.get_father() != this) mo_FloorFrames.set_father(this);
    floor_frame->set_father(&mo_FloorFrames);
    return floor_frame;
}

// Matches by field id, where inq_floor_frame matches by the story's address. Floor frames without
// a story are passed over.
CKT_FloorFrame* CKT_Frame::get_floor_frame(long index) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        if (floor_frame->get_mpFloor() && floor_frame->get_mpFloor()->get_fieldid() == index) return floor_frame;
    return nullptr;
}

long CKT_Frame::get_floor_frames(long first, long last, std::vector<CKT_FloorFrame*>& out) {
    out.clear();
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        const long id = floor_frame->get_mpFloor() ? floor_frame->get_mpFloor()->get_fieldid() : -1;
        // Stopping here is right only because the list ascends by story index; a floor frame put
        // in out of order would hide those behind it. One without a story counts as -1.
        if (id > last) break;
        if (id >= first) out.push_back(floor_frame);
    }
    return static_cast<long>(out.size());
}

// Reads just the two ends of the list, so it depends on the same ascending order as
// get_floor_frames.
int CKT_Frame::get_floor_range(long& first, long& last) {
    first = last = -1;
    if (mo_FloorFrames.is_empty()) return 0;
    auto id_of = [](CKT_FloorFrame* f) { return f->get_mpFloor() ? f->get_mpFloor()->get_fieldid() : -1; };
    first = id_of(mo_FloorFrames.get_list().front());
    last = id_of(mo_FloorFrames.get_list().back());
    return 1;
}

void CKT_Frame::get_members(std::vector<CKT_Column*>& columns, std::vector<CKT_Beam*>& beams,
                            std::vector<CKT_Brace*>& braces, std::vector<CKT_Wall*>& walls) {
    columns.clear();
    beams.clear();
    braces.clear();
    walls.clear();
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        collect_records_P(floor_frame->get_ColumnPs(), columns);
        collect_records_P(floor_frame->get_BeamPs(), beams);
        collect_records_P(floor_frame->get_BracePs(), braces);
        collect_records_P(floor_frame->get_WallPs(), walls);
    }
}

void CKT_Frame::get_beams(std::vector<CKT_Beam*>& beams) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) collect_records_P(floor_frame->get_BeamPs(), beams);
}

void CKT_Frame::get_columns(std::vector<CKT_Column*>& columns) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        collect_records_P(floor_frame->get_ColumnPs(), columns);
}

void CKT_Frame::get_beams_RC(std::vector<CKT_Beam_RC*>& beams) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        std::vector<CKT_Beam*> all;
        collect_records_P(floor_frame->get_BeamPs(), all);
        for (CKT_Beam* beam : all)
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) beams.push_back(rc);
    }
}

// The pointer leads into the floor frame's own joint list, which Joints_walk rebuilds, so it
// should not be kept across such a pass. A null column would match the first joint with nothing on
// the side asked for.
CVORN_Frame_Joint* CKT_Frame::get_joint(CKT_Column* column, long below) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        for (CVORN_Frame_Joint& joint : floor_frame->get_joints())
            if ((below ? joint.mp_Column_Down : joint.mp_Column_Up) == column) return &joint;
    return nullptr;
}

int CKT_Frame::rem_column(CKT_Column* column) { return rem_member(column); }

int CKT_Frame::rem_beam(CKT_Beam* beam) { return rem_member(beam); }

void CKT_Frame::get_name_display(CString& out) { out.Format("%ld %s,", get_fieldid(), get_name().GetString()); }

int CKT_Frame::is_visible() { return CVORN_DisplayOption::mp_Active ? CRecord::is_visible() : 0; }

int CKT_Frame::is_visible_MyChild(CRecord* child) {
    if (child != &mo_FloorFrames) return 0;
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    return options && !options->mo_Frame.empty() ? options->mo_Frame[CKT_Structure_DisplayOption::Geometry] : 0;
}

// Stops at the first floor frame that gives the member up; a second listing of it elsewhere in the
// frame would stay.
int CKT_Frame::rem_member(CRecord* member) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        if (floor_frame->rem_member(member)) return 1;
    return 0;
}

int CKT_Frame::del_child(CRecord* record) {
    if (auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record)) return mo_FloorFrames.del_child(floor_frame);
    if (auto* story = dynamic_cast<CKT_Floor*>(record)) {
        if (CKT_FloorFrame* floor_frame = inq_floor_frame(story)) mo_FloorFrames.del_child(floor_frame);
        return 1;
    }
    return 0;
}

long CKT_Frame::record_notify(const char* what, void*, void*, CVORN_MenuItem*) {
    if (!what || strcasecmp(what, "System_PreDestory") != 0) return 0;
    empty();
    return 1;
}

int CKT_Frame::add_record(CRecord* record) {
    if (!record) return 0;
    if (auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record)) return mo_FloorFrames.add_record(floor_frame);
    if (!record->IsKindOf(RUNTIME_CLASS(CKT_Member_Line)) && !record->IsKindOf(RUNTIME_CLASS(CKT_Wall))) return 0;
    // The story is found by climbing the member's fathers, so a member has to be placed in the
    // building before it is added to a frame.
    auto* story = static_cast<CKT_Floor*>(record->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) {
        CVORN_Error::report("CKT_Frame::add_record", __LINE__, "NGS: member outside a story");
        return 0;
    }
    CKT_FloorFrame* floor_frame = inq_floor_frame(story);
    if (!floor_frame) floor_frame = new_floor_frame(story);
    if (!floor_frame) return 0;
    // The frame is passed along because the member's place in the list depends on this line's
    // direction.
    floor_frame->ins_record(*this, record);
    return 1;
}

void CKT_Frame::empty() {
    mo_FloorFrames.empty();
    CKT_Structure::empty();
}

void CKT_Frame::UShear_calculate_degree(double radians) {
    const MKT_Vector3d d(std::cos(radians), std::sin(radians), 0.0);
    const double c = mo_U.dot(d);
    md_UShear_Sign = c < 0.0 ? -1.0 : 1.0;
    // The cosine of two unit vectors can round to slightly above 1, for which acos gives NaN,
    // hence the cap. With U along +x and a push at 120 degrees, c is -0.5, so the sign is -1 and
    // the angle 60.
    md_UShear_Angle = std::acos(std::min(1.0, std::fabs(c))) * kDegree;
}

void CKT_Frame::rank_1_beam_name(long flag, long first_id, long last_id, long& rank, long& number) {
    // The largest 32-bit value stands for "nothing ranked yet". Both values are handed on from
    // floor frame to floor frame, so the best result so far carries through the whole range.
    rank = number = std::numeric_limits<int32_t>::max();
    // Each story's place in its list, found once for the call (a story
    // asked for its place searches the list).
    const CRecord* list = nullptr;
    std::unordered_map<const CRecord*, long> place;
    // Answers a story's position from a table built once per father list. A story without a
    // father, or whose father is not a list of stories, answers its field id instead.
    auto id_of = [&](CKT_Floor* story) {
        const CRecord* father = story->get_father();
        if (!father) return story->get_fieldid();
        if (father != list) {
            list = father;
            place.clear();
            const auto* stories = dynamic_cast<const CRecords<CKT_Floor*>*>(father);
            if (!stories) {
                // Forgetting the father makes the next story under it take this same path;
                // otherwise it would be looked up in the empty table and answer -1.
                list = nullptr;
                return story->get_fieldid();
            }
            // The first place of each, as the list's search answers.
            long i = 0;
            for (CKT_Floor* f : stories->get_list()) place.emplace(f, i++);
        }
        const auto found = place.find(story);
        return found == place.end() ? -1L : found->second;
    };
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        CKT_Floor* story = floor_frame->get_mpFloor();
        if (!story) continue;
        const long id = id_of(story);
        if (id < first_id || id > last_id) continue;
        std::vector<CKT_Beam*> beams;
        collect_records_P(floor_frame->get_BeamPs(), beams);
        CKT_FloorFrame::rank_beam_names(beams, flag, floor_frame->get_DrawCtl_Beam(), rank, number, nullptr);
    }
}

// Storing and loading run through the same sequence, so a change of order or a new value needs its
// own version test, or existing files would be read out of step.
void CKT_Frame::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    // The file gets the form of the version its header carries.
    CVORN_Version version;
    if (ar.IsStoring())
        version.GetVersionInfo("KTDLL_Structure", "FileVersion");
    else
        version = CKT_Database_Channel::FileVersioni(ar);
    if (version < kVersion_Frames_Whole) {
        serialize_short(ar);
        return;
    }
    mo_Str_Title.Serialize(ar);
    MKT_Vector3d* points[] = {&mo_Start, &mo_End, &moEyeFrom, &moEyeTo, &mo_U, &mo_V, &mo_W};
    for (MKT_Vector3d* p : points) p->Serialize(ar);
    mo_FloorFrames.Serialize(ar);
    mo_Str_Name.Serialize(ar);
    mo_Ply_Direction.Serialize(ar);
    if (ar.IsStoring()) {
        ar << md_Degree_PlaneNormal << mb_UShear_Done << mb_BCShear_Done << md_UShear_Sign << md_UShear_Angle;
        return;
    }
    // The flags go through byte locals so that any non-zero byte in a file becomes exactly 1.
    BYTE ushear_done = 0, bcshear_done = 0;
    ar >> md_Degree_PlaneNormal >> ushear_done >> bcshear_done >> md_UShear_Sign >> md_UShear_Angle;
    mb_UShear_Done = ushear_done ? 1 : 0;
    mb_BCShear_Done = bcshear_done ? 1 : 0;
}

// The sign and angle stand before the floor frames here, unlike in the whole form, so the two
// sequences cannot share their tail.
void CKT_Frame::serialize_short(CArchive& ar) {
    MKT_Vector3d* points[] = {&mo_Start, &mo_End, &mo_U, &mo_V, &mo_W};
    for (MKT_Vector3d* p : points) p->Serialize(ar);
    if (ar.IsStoring())
        ar << md_UShear_Sign << md_UShear_Angle;
    else
        ar >> md_UShear_Sign >> md_UShear_Angle;
    mo_FloorFrames.Serialize(ar);
    if (ar.IsStoring()) return;
    // What these files leave out follows from the line.
    md_Degree_PlaneNormal = std::atan2(mo_W.y, mo_W.x) * kDegree;
    // Uses the start point and W, both read above. The axes themselves are taken from the file and
    // not computed again from the ends.
    place_eye();
    mb_UShear_Done = mb_BCShear_Done = 0;
}
