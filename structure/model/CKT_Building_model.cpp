// The building's operations on the model as a whole: joints, the frame
// lines walls need, frame directions, and the checks of name prefixes and
// story similarity.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "building_model_operations.h"
#include "frame_system.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Wall.h"
#include "CVORN_Diagnostics.h"
#include "plane_geometry.h"
#include "frame_members_outside.h"
#include "record_kind.h"

// The new joint is named before it is added. On success the building owns it; if the building
// refuses it, the joint is freed and the caller gets null.
CKT_Joint* joint_create(CKT_Model& building, CString& name, MKT_Vector3d& point) {
    auto* joint = new CKT_Joint(point);
    joint->set_name(name);
    if (!building.add_record(joint)) {
        delete joint;
        return nullptr;
    }
    return joint;
}

// Returns the first joint in list order that lies near enough, not the nearest one, or null if
// there is none. A nonzero flag measures with 2 instead of 3 as the dimension passed to disofpt.
// The reach is three times the given tolerance: with tol 0.5, a joint 1.5 away still matches.
CKT_Joint* joint_search(CKT_Model& building, MKT_Vector3d& point, double tol, int flag) {
    const int n = flag ? 2 : 3;
    const double limit = 3.0 * tol;
    for (CKT_Joint* joint : building.get_JPoints().get_list())
        if (disofpt(n, joint->get_point(), point, 3) <= limit) return joint;
    return nullptr;
}

long joint_purge(CKT_Model& building) {
    // The joints to go are gathered first and deleted in a second loop, because deleting them
    // during the walk would change the list being walked. The count returned is that of the joints
    // gathered.
    std::vector<CKT_Joint*> idle;
    for (CKT_Joint* joint : building.get_JPoints().get_list())
        if (joint->is_empty() || joint->is_empty_but_girder()) idle.push_back(joint);
    for (CKT_Joint* joint : idle) CRecord::del_record(joint);
    building.get_JPoints().node_draw_name(nullptr);
    return static_cast<long>(idle.size());
}

// Links joints that have no column below to the girder that passes through them, for the whole
// building. The story boxes come first, as a cheap test that spares most joint and story pairs the
// girder search.
void complete_details_joints(CKT_Model& building) {
    // The box of each story's beam ends, grown by the search distance: a
    // story whose box misses the joint has no girder through it.
    const double grow = 5.0 * CKT_JointCtl::md_Tol_Coincidence;
    std::vector<std::pair<MKT_Vector3d, MKT_Vector3d>> boxes;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        // The box starts inside out. A story without beam ends keeps it that way, so each joint
        // fails the test against it and the story is never searched.
        MKT_Vector3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (CKT_Beam* beam : story->get_Beams().get_list())
            for (long end = 0; end < 2; ++end)
                if (CKT_Joint* j = beam->get_end(end)) {
                    const MKT_Vector3d& p = j->get_point();
                    lo.set(std::min(lo.x, p.x - grow), std::min(lo.y, p.y - grow), std::min(lo.z, p.z - grow));
                    hi.set(std::max(hi.x, p.x + grow), std::max(hi.y, p.y + grow), std::max(hi.z, p.z + grow));
                }
        // One box is stored for each story, even an empty one, because the loop below pairs
        // boxes[k] with stories[k] by index.
        boxes.emplace_back(lo, hi);
    }
    for (CKT_Joint* joint : building.get_JPoints().get_list()) {
        if (joint->get_column_down()) continue;
        const MKT_Vector3d& p = joint->get_point();
        const std::vector<CKT_Floor*>& stories = building.get_Floors().get_list();
        for (size_t k = 0; k < stories.size(); ++k) {
            const auto& [lo, hi] = boxes[k];
            if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) continue;
            CKT_Floor* story = stories[k];
            CKT_Beam* girder = story->search_girder(joint);
            if (!girder) continue;
            // The link is made on both sides, joint to girder and girder to joint. The first story
            // in list order that yields a girder wins, and the break keeps a joint from being
            // added to a second one.
            joint->set_girder(girder);
            girder->add_middle_joint(joint);
            break;
        }
    }
}

// The same linking after a single beam has been placed, limited to the joints around that beam.
// Nothing happens if the beam is not under a story or lacks one of its end joints.
void complete_details_joints(CKT_Model& building, CKT_Beam& placed) {
    auto* story = static_cast<CKT_Floor*>(placed.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CKT_Joint* ends[2] = {placed.get_endi(), placed.get_endj()};
    if (!story || !ends[0] || !ends[1]) return;
    // A joint the girder search can find the beam from lies within this of
    // its axis (CKT_Floor::search_girder).
    const double grow = 5.0 * CKT_JointCtl::md_Tol_Coincidence;
    const MKT_Vector3d& a = ends[0]->get_point();
    const MKT_Vector3d& b = ends[1]->get_point();
    // The minimum and maximum are taken per axis because the beam may run either way. Ends at x =
    // 8 and x = 2 with a grow of 0.05 give a box from 1.95 to 8.05; a beam parallel to an axis
    // still gets a box with some thickness.
    const MKT_Vector3d lo(std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow, std::min(a.z, b.z) - grow);
    const MKT_Vector3d hi(std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow, std::max(a.z, b.z) + grow);
    std::vector<CKT_Joint*> joints;
    CKT_Joint_Locator::joints_in_box(building.get_JPoints(), lo, hi, joints);
    for (CKT_Joint* joint : joints) {
        // Joints that already have a girder are left alone, so their existing link is not made
        // twice or replaced. This differs from the run over the whole building, which does not
        // look at an earlier girder.
        if (joint->get_column_down() || joint->get_girder()) continue;
        // The search covers the whole story, so the girder it returns may be another beam than the
        // one just placed.
        CKT_Beam* girder = story->search_girder(joint);
        if (!girder) continue;
        joint->set_girder(girder);
        girder->add_middle_joint(joint);
    }
}

long complete_details_walls(CKT_Model& building) {
    // This is a copy of the building's frame list. The walls are handed the copy, and whatever
    // lies beyond the original size afterwards is a new frame that the building does not yet hold.
    std::vector<CKT_Frame*> frames = building.get_Frames().get_list();
    const size_t start = frames.size();
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->step1_setup_details(frames);
    if (frames.size() == start) return 0;
    CString text;
    text.Format("因為牆必須新增 %ld 個構架\n", static_cast<long>(frames.size() - start));
    for (size_t i = start; i < frames.size(); ++i) {
        CKT_Frame* frame = frames[i];
        CString name;
        // The angle is shifted by 90 and rounded to the nearest whole degree, and the index in the
        // combined list keeps names apart. With 7 frames present, a first new frame at 44.6
        // degrees gives floor(135.1) = 135 and the name "wall-135-7".
        name.Format("wall-%ld-%ld", static_cast<long>(std::floor(frame->get_Degree_PlaneNormal() + 90.0 + 0.5)),
                    static_cast<long>(i));
        frame->set_name(name);
        text.AppendFormat("%ld %s\n", static_cast<long>(i - start + 1), name.GetString());
        // A line that cannot be filed under its name does not stay half made:
        // its walls leave it.
        if (!building.add_record(frame))
            delete frame;
        else
            frame->update_label(nullptr);
    }
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
    // The count includes frames that were refused and deleted above, just as the report text lists
    // them.
    return static_cast<long>(frames.size() - start);
}

namespace {

// A member's kind in a floor frame's lists, in the order the directions are
// set within a frame.
enum ListKind : uint8_t { kBeams, kBraces, kColumns };

// Gives 0 if the member runs against u and 1 otherwise. From (5,0,0) to (0,0,0) with u = (1,0,0)
// the product is -5, hence 0. The small negative limit makes a member at right angles to u come
// out as 1 despite rounding noise.
int line_direction(const CKT_Member_Line& m, const MKT_Vector3d& u) {
    MKT_Vector3d pi, pj;
    m.get_ends_IJ(pi, pj);
    return (pj - pi).dot(u) < -0.01 ? 0 : 1;
}

CRecords<CRecordP*>& list_of(CKT_FloorFrame& f, ListKind kind) {
    switch (kind) {
    case kBeams: return f.get_BeamPs();
    case kBraces: return f.get_BracePs();
    default: return f.get_ColumnPs();
    }
}

}  // namespace

// Sets the frame direction of the members listed in frames, and collects in out those that no
// frame lists, returning what members_outside returns.
long cal_member_FrameDirection(CKT_Model& building, std::vector<CKT_Member_Line*>& out) {
    // Every direction is worked out before any is set: the beams and braces
    // take theirs along the frame's U axis (1 from end i to end j, 0 against
    // it), the columns their own (a column without one is left as it is).
    // They are set in frame order, beams, braces, then columns of each
    // frame, so that a member listed by two frames takes the later one's
    // direction. The members no frame names are those outside.
    std::unordered_set<const CRecord*> named;
    // A list rather than a map, since its order carries the rule that the later frame wins.
    std::vector<std::pair<CKT_Member_Line*, int>> set;
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        MKT_Vector3d u;
        frame->get_UVW(&u, nullptr, nullptr);
        for (const ListKind kind : {kBeams, kBraces, kColumns})
            for (CKT_FloorFrame* f : frame->get_FloorFrames().get_list())
                for (CRecordP* p : list_of(*f, kind).get_list()) {
                    if (!p) continue;
                    CRecord* obj = p->get_obj();
                    // Noted before the class test, so a member counts as named by a frame even if
                    // no direction can be worked out for it.
                    named.insert(obj);
                    // The records' own class test: a reference's target is,
                    // as a rule, of its list's kind, and a language cast
                    // would compare the class names across the libraries
                    // for each.
                    CKT_Member_Line* m = nullptr;
                    switch (kind) {
                    case kBeams: m = kind_of<CKT_Beam, CKT_Beam_RC>(obj); break;
                    case kBraces: m = kind_of<CKT_Member_Line>(obj); break;
                    default: m = kind_of<CKT_Column, CKT_Column_RC>(obj); break;
                    }
                    int direction = -1;
                    if (m && kind == kColumns)
                        direction = static_cast<CKT_Column*>(m)->frame_direction();
                    else if (m && m->get_endi() && m->get_endj())
                        direction = line_direction(*m, u);
                    // A direction of -1 means none was found, for instance for a beam lacking an
                    // end joint; such a member keeps the direction it had.
                    if (direction >= 0) set.emplace_back(m, direction);
                }
    }
    for (const auto& [member, direction] : set) member->set_FrameDirection(direction);
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    return vorn::members_outside(stories, named, out);
}

// Lists the column, girder and beam prefix of each story and looks for prefixes shared between
// stories. It returns 1 if there are none and 0 otherwise. The report is overwritten, not appended
// to.
int check_member_prefix(CKT_Model& building, CString& report) {
    report = "目前檔案前置碼如下:\n樓名\t柱\t大梁\t小梁\n";
    std::vector<CString> lists[3];
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        const CString prefixes[3] = {story->get_mpParameter_RC_Column()->get_prevfix(),
                                     story->get_mpParameter_RC_Girder()->get_prevfix(),
                                     story->get_mpParameter_RC_Beam()->get_prevfix()};
        report.AppendFormat("%s\t%s\t%s\t%s\t\n", story->get_name().GetString(), prefixes[0].GetString(),
                            prefixes[1].GetString(), prefixes[2].GetString());
        for (int k = 0; k < 3; ++k) lists[k].push_back(prefixes[k]);
    }
    static const char* const kinds[3] = {"(柱) ", "(大梁) ", "(小梁) "};
    CString note;
    for (int k = 0; k < 3; ++k) {
        // A copy is sorted so that equal prefixes become neighbours: B1, B2, B1 turns into B1, B1,
        // B2 and the kind is noted. Each kind is compared only with itself, and two empty prefixes
        // count as equal.
        std::vector<CString> sorted = lists[k];
        std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) note += kinds[k];
    }
    if (note.IsEmpty()) {
        report += "\n*** 前置碼正常 ! \n";
        return 1;
    }
    report += "\n*** 前置碼異常: \n";
    report.AppendFormat("\t%s之前置碼重複,必須手動修正，以免運算錯誤!", note.GetString());
    return 0;
}

// Checks within each group whether its stories are similar, appending to out. It returns 1 as soon
// as one group differs and 0 if all agree, while still reporting the groups that follow. A group
// of fewer than two stories is OK without a comparison.
int compare_members(CKT_Model& building, unsigned long type, double tol, std::vector<CVORN_FloorGroup>& groups,
                                  CString& indent, CString& out) {
    const char* kind = type == 2 ? "梁" : type == 1 ? "柱" : "";
    out.AppendFormat("Checking %ld 樓群:\n", static_cast<long>(groups.size()));
    int any = 0;
    for (CVORN_FloorGroup& group : groups) {
        out.AppendFormat("%s:", group.get_name().GetString());
        const std::vector<CKT_Floor*>& stories = group.get_floors();
        if (stories.size() < 2) {
            out += "...OK\n";
            continue;
        }
        std::vector<std::pair<CKT_Floor*, CKT_Floor*>> pairs;
        if (stories.size() == 2) {
            pairs.emplace_back(stories[0], stories[1]);
        } else {
            // Neighbours are compared and the ring is closed from last to first: stories A, B, C
            // give A-B, B-C and C-A. With two stories the closing pair would repeat the first,
            // which is why that case stands apart.
            for (size_t k = 0; k + 1 < stories.size(); ++k) pairs.emplace_back(stories[k], stories[k + 1]);
            pairs.emplace_back(stories.back(), stories.front());
        }
        CString detail;
        bool differs = false;
        for (const auto& [a, b] : pairs) {
            CString note_a, note_b;
            // Asked from both sides, because each story reports its own differences in its own
            // note. The pair counts as similar only if both agree.
            const int ok_a = a->is_similar(type, tol, b, note_a);
            const int ok_b = b->is_similar(type, tol, a, note_b);
            const char* na = a->get_name().GetString();
            const char* nb = b->get_name().GetString();
            if (ok_a && ok_b) {
                detail.AppendFormat("%s%s位相似: %s == %s\n", indent.GetString(), kind, na, nb);
                continue;
            }
            differs = true;
            detail.AppendFormat("%s%s位相異: %s -> %s ***\n", indent.GetString(), kind, na, nb);
            if (!ok_a) detail.AppendFormat("%s%s%s:%s->?\n", indent.GetString(), indent.GetString(), na, note_a.GetString());
            if (!ok_b) detail.AppendFormat("%s%s%s:%s->?\n", indent.GetString(), indent.GetString(), nb, note_b.GetString());
        }
        out.AppendFormat("...%s\n", differs ? "NG***" : "OK");
        // The pair lines are held back in detail until the verdict is known, so that OK or NG
        // stands beside the group's name and the particulars follow beneath.
        out += detail;
        if (differs) any = 1;
    }
    return any;
}
