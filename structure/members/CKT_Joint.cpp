/*
 * Ties a joint to the members that meet at it and answers questions about its surroundings from
 * those ties. Each tie is a CRecordP link: single slots for the upper column, the lower column and
 * the girder, and one list each for beams starting and ending here. Setters and loading go through
 * install_link, and a member's release goes through drop_references, so slots, field list and tree
 * stay in step. Frames, story, left and right beams and the outlines near the joint are worked out
 * from the links on demand.
 */
#include "CKT_Joint.h"
#include "CKT_Joint_Locator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Update_Pass_Cache.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "display_sink.h"
#include "model_of.h"
#include "record_kind.h"
#include "record_rules_guard.h"

IMPLEMENT_SERIAL(CKT_Joint, CKT_Point3d, 0)

double CKT_Joint::mdSweepLength_Beam = 100.0;
double CKT_Joint::mdSweepLength_Column_Up = 75.0;
double CKT_Joint::mdSweepLength_Column_Down = 150.0;

namespace {

// Tree-node type of a link record: an expanded node that can hold children
// (0x8002).
constexpr long kLinkNodeType = 32770;

// Joints closer than this to a joint form its cluster for the outlines.
constexpr double kClusterDistance = 150.0;

// The name prefix of the link of that kind: column up, column down, girder.
const char* link_prefix(int kind) {
    // set_link passes its LinkKind here as a plain int, so 0 and 1 must stay the values of LINK_UP
    // and LINK_DOWN.
    switch (kind) {
        case 0: return "上柱";
        case 1: return "下柱";
        default: return "大梁";
    }
}

// Null goes in and comes out as null, which lets get_floor chain its lookups without testing each
// member first.
CKT_Floor* floor_of(const CRecord* record) {
    return record ? static_cast<CKT_Floor*>(record->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

CKT_Beam* beam_of(CRecord* record) {
    auto* link = dynamic_cast<CRecordP*>(record);
    return link ? dynamic_cast<CKT_Beam*>(link->get_obj()) : nullptr;
}

// The first beam a list refers to, as the story search takes it.
CKT_Beam* first_beam(CRecords<CRecordP*>& list) {
    return list.get_count() > 0 ? beam_of(list.get_at(0)) : nullptr;
}

bool excluded(const std::vector<CKT_Member_Line*>& exclude, const CKT_Member_Line* member) {
    return std::find(exclude.begin(), exclude.end(), member) != exclude.end();
}

void add_beam_outlines(CKT_Beam* beam, const std::vector<CKT_Member_Line*>& exclude, std::vector<CKT_Curve*>& out) {
    // Only RC beams add outlines; either side may have no curve and is then left out.
    if (!beam || excluded(exclude, beam) || !kind_of<CKT_Beam_RC, CKT_Beam_RC>(beam)) return;
    for (long side = 0; side < 2; ++side)
        if (CKT_Curve* curve = beam->get_Curve_2D(side)) out.push_back(curve);
}

// The counter-clockwise angle about the vertical from `from` to v, in
// [0, 2π); 0 when either has no direction in plan.
double ccw_angle_in_plan(const MKT_Vector3d& from, const MKT_Vector3d& v) {
    double angle = 0.0;
    if (!from.ccw_angle_between(v, MKT_Vector3d::kZAxis, angle)) return 0.0;
    // A quarter turn clockwise, -π/2, becomes 3π/2. A tiny negative angle plus 2π can round to
    // exactly 2π, which the last line turns back into 0.
    if (angle < 0.0) angle += 2.0 * std::numbers::pi;
    return angle >= 2.0 * std::numbers::pi ? 0.0 : angle;
}

// Orders frames counter-clockwise by the angle from global x to their U
// axis, turned by `degrees` and brought into [0, 2π). Frames of one angle
// keep their order; none is dropped.
void sort_frames_ccw(std::vector<CKT_Frame*>& frames, double degrees) {
    // With a turn of 30 degrees, U axes at 0, 90 and 340 degrees get the keys 30, 120 and 10, so
    // the order is 340, 0, 90. An axis that rounding puts just below global x thus still sorts
    // beside it and not at the end. Null entries are left out.
    std::vector<std::pair<double, CKT_Frame*>> keyed;
    for (CKT_Frame* frame : frames) {
        if (!frame) continue;
        MKT_Vector3d u;
        frame->get_UVW(&u, nullptr, nullptr);
        double key = ccw_angle_in_plan(MKT_Vector3d::kXAxis, u) + degrees * std::numbers::pi / 180.0;
        key = std::fmod(key, 2.0 * std::numbers::pi);
        keyed.emplace_back(key, frame);
    }
    // Only the angle is compared; comparing whole pairs would order equal angles by address, which
    // can differ from run to run.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    frames.clear();
    for (const auto& entry : keyed) frames.push_back(entry.second);
}

}  // namespace

CKT_Joint::CKT_Joint() { init_fields(); }

CKT_Joint::CKT_Joint(const MKT_Vector3d& point) : CKT_Point3d(point) { init_fields(); }

// Inside a destructor a virtual call stays in this class, so the notice reaches
// CKT_Joint::record_notify1, which takes its branch for the joint itself.
CKT_Joint::~CKT_Joint() {
    delete_children();
    record_notify1(1, this);
}

// Both constructors come through here, so the two beam lists have their father and their place
// among the fields before any beam is added. The single links join the fields later, in
// install_link.
void CKT_Joint::init_fields() {
    mo_Beams_IEnd.set_name("I端梁串");
    mo_Beams_JEnd.set_name("J端梁串");
    mo_Beams_IEnd.set_Visible_Check_by_Father(1);
    mo_Beams_JEnd.set_Visible_Check_by_Father(1);
    mo_Beams_IEnd.set_father(this);
    mo_Beams_JEnd.set_father(this);
    push_fields(&mo_Beams_IEnd, &mo_Beams_JEnd);
}

// ---- links --------------------------------------------------------------------

CRecordP*& CKT_Joint::link_slot(LinkKind kind) {
    // The slot is returned by reference so that callers can replace the pointer in it. Any kind
    // but up and down means the girder; link_target repeats this mapping and must agree with it.
    switch (kind) {
        case LINK_UP: return mp_Column_Up;
        case LINK_DOWN: return mp_Column_Down;
        default: return mp_Girder;
    }
}

CRecord* CKT_Joint::link_target(LinkKind kind) const {
    const CRecordP* link = kind == LINK_UP ? mp_Column_Up : kind == LINK_DOWN ? mp_Column_Down : mp_Girder;
    return link ? link->get_obj() : nullptr;
}

// The slot is cleared first, so code called during the removal no longer finds the link. The link
// leaves the field list and the tree before it is deleted, or both would keep a dangling pointer.
void CKT_Joint::drop_link(LinkKind kind) {
    CRecordP*& slot = link_slot(kind);
    if (!slot) return;
    CRecordP* link = slot;
    slot = nullptr;
    pop_field(link);
    link->TreeNode_delete_this();
    delete link;
}

// Takes over the link, which must not be null nor the one already in the slot, since the old link
// is deleted first.
void CKT_Joint::install_link(LinkKind kind, CRecordP* link) {
    drop_link(kind);
    link->set_father(this);
    link->set_Visible_Check_by_Father(1);
    link->set_TreeNodeType(kLinkNodeType);
    push_field2(link);
    link_slot(kind) = link;
}

void CKT_Joint::set_link(LinkKind kind, CRecord* target) {
    if (!target) {
        drop_link(kind);
        return;
    }
    auto* link = new CRecordP(target);
    // The name is put together once from the target's present name, so a later change of that name
    // does not reach the link through this code.
    link->set_name(CString(link_prefix(kind)) + target->get_name());
    install_link(kind, link);
}

int CKT_Joint::set_girder(CKT_Beam* beam) {
    if (!beam) return 0;
    // The first girder stays. Setting the same beam again is silently refused, another beam is
    // also reported, and both answer 0; the column setters replace the old link instead.
    if (mp_Girder) {
        if (mp_Girder->get_obj() != beam) CVORN_Error::report("CKT_Joint::set_girder", __LINE__, "NGS:重複");
        return 0;
    }
    set_link(LINK_GIRDER, beam);
    return 1;
}

int CKT_Joint::set_column_up(CKT_Column* column) {
    set_link(LINK_UP, column);
    return 1;
}

int CKT_Joint::set_column_down(CKT_Column* column) {
    set_link(LINK_DOWN, column);
    return 1;
}

int CKT_Joint::add_beam(CRecords<CRecordP*>& list, CKT_Beam* beam) {
    if (!beam) return 0;
    auto* link = new CRecordP(beam);
    link->set_name(beam->get_name());
    // The list owns the link once it accepts it; a refused link is still ours and is deleted here.
    // Nothing here looks for a beam that is already listed.
    if (!list.add_record(link)) {
        delete link;
        return 0;
    }
    return 1;
}

int CKT_Joint::add_beam_by_IEndPt(CKT_Beam* beam) { return add_beam(mo_Beams_IEnd, beam); }

int CKT_Joint::add_beam_by_JEndPt(CKT_Beam* beam) { return add_beam(mo_Beams_JEnd, beam); }

CKT_Beam* CKT_Joint::get_girder() const { return kind_of<CKT_Beam>(link_target(LINK_GIRDER)); }

CKT_Column* CKT_Joint::get_column_up() const { return kind_of<CKT_Column, CKT_Column_RC>(link_target(LINK_UP)); }

CKT_Column* CKT_Joint::get_column_down() const { return kind_of<CKT_Column, CKT_Column_RC>(link_target(LINK_DOWN)); }

CKT_Column* CKT_Joint::get_column_IJ(long which) const { return which ? get_column_up() : get_column_down(); }

// ---- neighbours -------------------------------------------------------------------

void CKT_Joint::get_beams_IJ1(long which, std::vector<CKT_Beam*>& out) const {
    // Beams are appended to what out already holds; a value other than 0 or 1 adds nothing.
    if (which != 0 && which != 1) return;
    const CRecords<CRecordP*>& list = which == 0 ? mo_Beams_IEnd : mo_Beams_JEnd;
    // The list holds links already: only their targets need a cast.
    for (CRecordP* link : list.get_list())
        if (CKT_Beam* beam = link ? kind_of<CKT_Beam>(link->get_obj()) : nullptr) out.push_back(beam);
}

void CKT_Joint::get_beams_IJ(std::vector<CKT_Beam*>& out) const {
    get_beams_IJ1(0, out);
    get_beams_IJ1(1, out);
    // Sorting by address brings duplicates together for unique, so a beam in both lists comes out
    // once. The order has no geometric meaning, and entries that were in out beforehand are sorted
    // and merged too.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Sides are judged in the frame's own coordinates by the middle of each beam: for a joint at x =
// 500, a beam from 500 to 1100 has its middle at 800 and is the right one. Both answers stay null
// when no story or floor frame is found. With several beams on one side the last one wins.
void CKT_Joint::get_beams_LR(CKT_Frame& frame, CKT_Beam*& left, CKT_Beam*& right) {
    left = right = nullptr;
    MKT_Vector3d here;
    frame.transform_pt(get_point(), here);
    CKT_Floor* story = get_floor();
    CKT_FloorFrame* floor_frame = story ? frame.inq_floor_frame(story) : nullptr;
    if (!floor_frame) return;
    std::vector<CKT_Beam*> in_frame;
    collect_records_P(floor_frame->get_BeamPs(), in_frame);
    // Continuous beams come with the beam work; until then each beam stands
    // for itself.
    std::vector<CKT_Beam*> beams;
    get_beams_IJ1(0, beams);
    get_beams_IJ1(1, beams);
    for (CKT_Beam* beam : beams) {
        if (std::find(in_frame.begin(), in_frame.end(), beam) == in_frame.end()) continue;
        // Both end joints are needed to form the middle point below.
        if (!beam->get_endi() || !beam->get_endj()) continue;
        MKT_Vector3d pi, pj, middle;
        beam->get_ends_IJ(pi, pj);
        frame.transform_pt((pi + pj) * 0.5, middle);
        (middle.x > here.x ? right : left) = beam;
    }
}

// A beam whose far end lies on the frame's plane is left or right; the others are up or down, by
// their angle from the frame's U axis. Of several candidates, up and down take the beam closest to
// square with the frame, while right and left take the last one found.
void CKT_Joint::get_beams_RULD(CKT_Frame& frame, CKT_Beam*& right, CKT_Beam*& up, CKT_Beam*& left,
                               CKT_Beam*& down) {
    right = up = left = down = nullptr;
    MKT_Vector3d here;
    frame.transform_pt(get_point(), here);
    MKT_Vector3d u;
    frame.get_UVW(&u, nullptr, nullptr);
    std::map<double, CKT_Beam*> ups, downs;
    for (long which = 0; which < 2; ++which) {
        std::vector<CKT_Beam*> beams;
        get_beams_IJ1(which, beams);
        for (CKT_Beam* beam : beams) {
            CKT_Curve* curve = beam->get_curve1();
            MKT_Vector3d head, tail;
            if (!curve || !curve->inq_end_points(head, tail)) continue;
            // The beam's far end: the tail of a beam starting here, the head
            // of one ending here.
            const MKT_Vector3d far = which == 0 ? tail : head;
            if (frame.pt_on_plane(far)) {
                MKT_Vector3d local;
                frame.transform_pt(far, local);
                (local.x > here.x ? right : left) = beam;
                continue;
            }
            // The map key is the deviation from 90 degrees for up and from 270 degrees for down.
            // Beams at 60 and 80 degrees get the keys 30 and 10 (in radians), so the one at 80
            // comes first in the map and becomes up.
            const double a = ccw_angle_in_plan(u, far - get_point());
            if (a < std::numbers::pi)
                ups[std::fabs(a - std::numbers::pi / 2.0)] = beam;
            else
                downs[std::fabs(a - 1.5 * std::numbers::pi)] = beam;
        }
    }
    if (!ups.empty()) up = ups.begin()->second;
    if (!downs.empty()) down = downs.begin()->second;
}

void CKT_Joint::get_frames(std::vector<CKT_Frame*>& out) {
    out.clear();
    // The lower column decides and the upper one stands in for it; a joint without columns gets no
    // frames.
    CKT_Column* column = get_column_down();
    if (!column) column = get_column_up();
    if (column) column->get_frames(out);
    sort_frames_ccw(out, 30.0);
}

// The joint itself comes first and is there even when no model is found. The others must be
// strictly nearer than kClusterDistance, so one at exactly 150 stays out.
void CKT_Joint::get_cluster(std::vector<CKT_Joint*>& out) {
    out.clear();
    out.push_back(this);
    auto* building = model_of(this);
    if (!building) return;
    // One buffer per thread saves an allocation per joint. It is cleared before use because it
    // still holds the previous joint's neighbours.
    thread_local std::vector<CKT_Joint*> near;  // kept from joint to joint
    near.clear();
    CKT_Joint_Locator::joints_near(building->get_JPoints(), get_point(), kClusterDistance, near);
    for (CKT_Joint* other : near)
        if (other != this && get_point().distanceN(other->get_point(), 3) < kClusterDistance) out.push_back(other);
}

void CKT_Joint::get_curves_2d(const std::vector<CKT_Member_Line*>& exclude, std::vector<CKT_Curve*>& out) {
    add_curves_2d(exclude, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CKT_Joint::add_curves_2d(const std::vector<CKT_Member_Line*>& exclude, std::vector<CKT_Curve*>& out) {
    // The pass may know the cluster's members already.
    CKT_Update_Pass_Cache::Members_View members;
    // Declared outside the block so that what members takes from it still exists in the loops at
    // the end.
    CKT_Update_Pass_Cache::Cluster_Members found_members;
    if (!CKT_Update_Pass_Cache::known_members(this, members)) {
        // known only views a list held elsewhere, either found or the cache's. found therefore has
        // to live until collect_members has run.
        std::span<CKT_Joint* const> known;
        std::vector<CKT_Joint*> found;
        if (!CKT_Update_Pass_Cache::known_cluster(this, known)) {
            get_cluster(found);
            known = found;
            auto* building = model_of(this);
            CKT_Update_Pass_Cache* cache = CKT_Update_Pass_Cache::current(building);
            // Moving found into the cache empties it, so known is pointed at the list that
            // store_cluster returns. A frozen cache is not written to, and known then stays on
            // found.
            if (cache && !cache->frozen()) known = cache->store_cluster(this, std::move(found));
        }
        CKT_Update_Pass_Cache::collect_members(known, found_members);
        members.columns = found_members.columns;
        members.beams = found_members.beams;
    }
    for (CKT_Column* column : members.columns) {
        if (excluded(exclude, column)) continue;
        CKT_Polyline* outline = column->get_curve_2D();
        if (outline->get_count() > 0) out.push_back(outline);
    }
    for (CKT_Beam* beam : members.beams) add_beam_outlines(beam, exclude, out);
}

// Beams and the lower column belong to the story at the joint's level and are asked first; the
// upper column needs a step down the list. When that column stands in the last listed story there
// is no next one, and the joint is reported and gets null.
CKT_Floor* CKT_Joint::get_floor() {
    if (CKT_Floor* story = floor_of(first_beam(mo_Beams_IEnd))) return story;
    if (CKT_Floor* story = floor_of(first_beam(mo_Beams_JEnd))) return story;
    if (CKT_Floor* story = floor_of(get_girder())) return story;
    if (CKT_Floor* story = floor_of(get_column_down())) return story;
    // A joint with only a column above lies at the bottom of that column's
    // story, the level of the story below it: the stories are listed top
    // down, so that is the next one (the one before stands a story higher).
    if (CKT_Floor* story = floor_of(get_column_up())) {
        if (auto* below = dynamic_cast<CKT_Floor*>(story->get_next())) return below;
    }
    CVORN_Error::report("CKT_Joint::get_floor", __LINE__, "NGS");
    return nullptr;
}

// A null joint answers 0, the same as one at this very point.
double CKT_Joint::distance(const CKT_Joint* other) const {
    return other ? get_point().distance(other->get_point()) : 0.0;
}

// The slots are tested, not what the links refer to. A joint with nothing but a girder is not
// empty here, yet counts as empty in is_empty_but_girder.
int CKT_Joint::is_empty() {
    return !mp_Girder && is_empty_but_girder() ? 1 : 0;
}

int CKT_Joint::is_empty_but_girder() {
    return !mp_Column_Up && !mp_Column_Down && mo_Beams_IEnd.is_empty() && mo_Beams_JEnd.is_empty() ? 1 : 0;
}

// ---- record behaviour -------------------------------------------------------------

void CKT_Joint::Serialize(CArchive& ar) {
    CKT_Point3d::Serialize(ar);
    // Loading reads the links in this same order, before the two lists, so a change of order makes
    // stored models unreadable. An empty slot is written as well, which keeps the following
    // entries in place.
    const LinkKind kinds[] = {LINK_UP, LINK_DOWN, LINK_GIRDER};
    if (ar.IsStoring()) {
        for (LinkKind kind : kinds) ar.WriteObject(link_slot(kind));
    } else {
        for (LinkKind kind : kinds) {
            CRecordP* link = nullptr;
            ar >> link;
            // install_link gives the loaded link its father, tree type and field entry, which
            // assigning the slot alone would not. A null entry clears whatever link the joint had.
            if (link)
                install_link(kind, link);
            else
                drop_link(kind);
        }
    }
    mo_Beams_IEnd.Serialize(ar);
    mo_Beams_JEnd.Serialize(ar);
}

// Joints carry a plain attribute, not a point attribute, so their visible
// bit never hides them from the walks: what a view draws of a joint is
// decided by its display switches.
int CKT_Joint::is_visible() { return 1; }

int CKT_Joint::is_visible_MyChild(CRecord* child) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return CKT_Point3d::is_visible_MyChild(child);
    // This test has to come before the comparisons: an empty slot is null too, so a null child
    // would match it and get that slot's switch.
    if (!child) return 0;
    if (child == mp_Column_Up) return options->joint.column_up;
    if (child == mp_Column_Down) return options->joint.column_down;
    if (child == mp_Girder) return options->joint.girder;
    if (child == &mo_Beams_IEnd) return options->joint.beams_IEnd;
    if (child == &mo_Beams_JEnd) return options->joint.beams_JEnd;
    return 0;
}

void CKT_Joint::list_2_string(CString& out) {
    CRecord* father = get_father();
    out.AppendFormat("%s, %ld-%ld\n", get_name().GetString(), father ? father->get_fieldcount() : 0L, get_fieldid());
    CKT_Point3d::list_2_string(out);
}

void CKT_Joint::copy(CRecord* other) {
    CVORN_Error::report("CKT_Joint::copy", __LINE__, "NGS");
    if (!other || other == this) return;
    CKT_Point3d::copy(other);
    auto* joint = dynamic_cast<CKT_Joint*>(other);
    if (!joint) return;
    // set_link makes new link records to the same targets, so each joint owns its own links. A
    // kind that the other joint lacks is removed here.
    for (LinkKind kind : {LINK_UP, LINK_DOWN, LINK_GIRDER}) set_link(kind, joint->link_target(kind));
}

// Answers 1 for every ReleasePtr, even when nothing matched and a report was made. p arrives as
// void*, so the sender must pass it as a CRecord pointer for the cast back to be right.
long CKT_Joint::record_notify(const char* what, void* p, void*, CVORN_MenuItem*) {
    if (!what || CString(what).CompareNoCase("ReleasePtr") != 0) return 0;
    // A member that goes away releases its joints: its links go with it. A
    // release of anything the joint does not refer to is unexpected.
    if (!p || !drop_references(static_cast<CRecord*>(p)))
        CVORN_Error::report("CKT_Joint::record_notify", __LINE__, "NGS");
    return 1;
}

// r is only compared by address and never read, so it may already be in the middle of its
// destruction. It must not be null, because an empty slot has a null target and would count as a
// match; both callers test for that.
int CKT_Joint::drop_references(CRecord* r) {
    int dropped = 0;
    for (LinkKind kind : {LINK_UP, LINK_DOWN, LINK_GIRDER}) {
        if (link_target(kind) != r) continue;
        drop_link(kind);
        dropped = 1;
    }
    for (CRecords<CRecordP*>* list : {&mo_Beams_IEnd, &mo_Beams_JEnd}) {
        // Works on a copy of the list, because del_child changes the original during the walk.
        const std::vector<CRecordP*> links = list->get_list();
        for (CRecordP* link : links) {
            if (link->get_obj() != r) continue;
            list->del_child(link);
            dropped = 1;
        }
    }
    return dropped;
}

long CKT_Joint::record_notify1(long code, CRecord* r) {
    if (code != 1 || !r) return 0;
    // When the joint itself goes, the links under it are told. For any other record its references
    // are dropped without the report that record_notify makes when there are none.
    if (r == this) {
        std::vector<CRecord*> links;
        {
            // The guard lives only to the end of this block, so its selection rule covers the
            // collecting and no longer applies when the links are notified.
            record_rules_guard guard(RUNTIME_CLASS(CRecordP), SELECT_RECORD_COLLECT, 1);
            select_record(links, 1);
        }
        for (CRecord* link : links) link->record_notify1(1, this);
        return 1;
    }
    return drop_references(r);
}

void CKT_Joint::disp_ele() {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return;
    if (options->joint.model) {
        // The model is made when it is first drawn and kept in mp_Model for later draws.
        if (!mp_Model) create_model();
        if (mp_Model) mp_Model->disp_ele();
    }
    // The name is drawn only together with the point, while the model has a switch of its own.
    if (!options->joint.point) return;
    CKT_Point3d::disp_ele();
    display_sink* sink = get_display_sink();
    if (!sink) return;
    MKT_ReferencePlane plane;
    plane.set_origin(get_point());
    sink->draw_text(*this, get_name(), plane, 30.0, 30.0, 4);
}

long CKT_Joint::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CRecord* father = get_father();
    const long id = get_fieldid();
    CVORN_MenuItem item;
    item.mo_Label.Format("Joint:%s, %ld-%ld", get_name().GetString(), father ? father->get_fieldcount() : 0L, id);
    item.mo_Label.AppendFormat("(%.5lf, %.5lf, %.5lf)", get_x(), get_y(), get_z());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    // Menuitem_append1 fills the item in place, so it is reset before each key; the list receives
    // a copy. Keys it answers with 0 get no entry.
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "list", "goTree", "visible.only", "invisible.only"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    return id;
}

long CKT_Joint::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    // The command "x" ends here with 0 and does not reach the base class.
    if (item.mo_Command == "x") return 0;
    return CKT_Point3d::Menuitem_execute(item, selected);
}
