// The building's operations on the model as a whole: joints, the frame
// lines walls need, frame directions, and the checks of name prefixes and
// story similarity.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_JointCtl.h"
#include "CKT_Wall.h"
#include "MessageService.h"
#include "plane_geometry.h"
#include "text_rows_parallel.h"

CKT_Joint* CKT_Building::joint_create(CString& name, MKT_Vector3d& point) {
    auto* joint = new CKT_Joint(point);
    joint->set_name(name);
    if (!add_record(joint)) {
        delete joint;
        return nullptr;
    }
    return joint;
}

CKT_Joint* CKT_Building::joint_search(MKT_Vector3d& point, double tol, int flag) {
    const int n = flag ? 2 : 3;
    const double limit = 3.0 * tol;
    for (CKT_Joint* joint : mo_Joints.get_list())
        if (disofpt(n, joint->get_point(), point, 3) <= limit) return joint;
    return nullptr;
}

long CKT_Building::joint_purge() {
    std::vector<CKT_Joint*> idle;
    for (CKT_Joint* joint : mo_Joints.get_list())
        if (joint->is_empty() || joint->is_empty_but_girder()) idle.push_back(joint);
    for (CKT_Joint* joint : idle) CRecord::del_record(joint);
    mo_Joints.node_draw_name(nullptr);
    return static_cast<long>(idle.size());
}

void CKT_Building::complete_details_joints() {
    // The box of each story's beam ends, grown by the search distance: a
    // story whose box misses the joint has no girder through it.
    const double grow = 5.0 * CKT_JointCtl::md_Tol_Coincidence;
    std::vector<std::pair<MKT_Vector3d, MKT_Vector3d>> boxes;
    for (CKT_Floor* story : mo_Floors.get_list()) {
        MKT_Vector3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (CKT_Beam* beam : story->get_Beams().get_list())
            for (long end = 0; end < 2; ++end)
                if (CKT_Joint* j = beam->get_end(end)) {
                    const MKT_Vector3d& p = j->get_point();
                    lo.set(std::min(lo.x, p.x - grow), std::min(lo.y, p.y - grow), std::min(lo.z, p.z - grow));
                    hi.set(std::max(hi.x, p.x + grow), std::max(hi.y, p.y + grow), std::max(hi.z, p.z + grow));
                }
        boxes.emplace_back(lo, hi);
    }
    for (CKT_Joint* joint : mo_Joints.get_list()) {
        if (joint->get_column_down()) continue;
        const MKT_Vector3d& p = joint->get_point();
        const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
        for (size_t k = 0; k < stories.size(); ++k) {
            const auto& [lo, hi] = boxes[k];
            if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) continue;
            CKT_Floor* story = stories[k];
            CKT_Beam* girder = story->search_girder(joint);
            if (!girder) continue;
            joint->set_girder(girder);
            girder->add_middle_joint(joint);
            break;
        }
    }
}

long CKT_Building::complete_details_walls() {
    std::vector<CKT_Frame*> frames = mo_Frames.get_list();
    const size_t start = frames.size();
    for (CKT_Floor* story : mo_Floors.get_list())
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->step1_setup_details(frames);
    if (frames.size() == start) return 0;
    CString text;
    text.Format("因為牆必須新增 %ld 個構架\n", static_cast<long>(frames.size() - start));
    for (size_t i = start; i < frames.size(); ++i) {
        CKT_Frame* frame = frames[i];
        CString name;
        name.Format("wall-%ld-%ld", static_cast<long>(std::floor(frame->get_Degree_PlaneNormal() + 90.0 + 0.5)),
                    static_cast<long>(i));
        frame->set_name(name);
        text.AppendFormat("%ld %s\n", static_cast<long>(i - start + 1), name.GetString());
        // A line that cannot be filed under its name does not stay half made:
        // its walls leave it.
        if (!add_record(frame))
            delete frame;
        else
            frame->update_label(nullptr);
    }
    AfxMessageBox(text, MB_OK);
    return static_cast<long>(frames.size() - start);
}

namespace {

// Below this many frames the frame directions are worked out on the calling
// thread alone.
constexpr size_t kFewFrames = 4;

// A frame's beams and braces with the direction each takes along the
// frame's U axis (1 from end i to end j, 0 against it), and its columns.
struct FrameDirections {
    std::vector<std::pair<CKT_Member_Line*, int>> lines;
    std::vector<CKT_Column*> columns;
};

// Only reads the model, so frames may be worked out side by side.
void frame_directions(CKT_Frame& frame, FrameDirections& out) {
    MKT_Vector3d u;
    frame.get_UVW(&u, nullptr, nullptr);
    std::vector<CKT_Beam*> beams;
    frame.get_beams(beams);
    std::vector<CKT_Member_Line*> members(beams.begin(), beams.end());
    for (CKT_FloorFrame* f : frame.get_FloorFrames().get_list()) collect_records_P(f->get_BracePs(), members);
    out.lines.reserve(members.size());
    for (CKT_Member_Line* m : members) {
        if (!m->get_endi() || !m->get_endj()) continue;
        MKT_Vector3d pi, pj;
        m->get_ends_IJ(pi, pj);
        out.lines.emplace_back(m, (pj - pi).dot(u) < -0.01 ? 0 : 1);
    }
    frame.get_columns(out.columns);
}

}  // namespace

long CKT_Building::cal_member_FrameDirection(std::vector<CKT_Member_Line*>& out) {
    // The directions are worked out frame by frame side by side, the members
    // outside every frame found meanwhile (the last item), then set in frame
    // order on the calling thread: a member listed by two frames takes the
    // later one's direction.
    const std::vector<CKT_Frame*>& frames = mo_Frames.get_list();
    std::vector<FrameDirections> directions(frames.size());
    vorn::read_rows_in_parts(frames.size() + 1, kFewFrames, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (i < frames.size())
                frame_directions(*frames[i], directions[i]);
            else
                frame_system_members_outside(out);
        }
    });
    // The members lie all over the model: those a few places on are fetched
    // meanwhile.
    constexpr size_t kAhead = 8;
    for (const FrameDirections& d : directions) {
        for (size_t i = 0; i < d.lines.size(); ++i) {
            if (i + kAhead < d.lines.size()) __builtin_prefetch(d.lines[i + kAhead].first);
            d.lines[i].first->set_FrameDirection(d.lines[i].second);
        }
        for (size_t i = 0; i < d.columns.size(); ++i) {
            if (i + kAhead < d.columns.size()) __builtin_prefetch(d.columns[i + kAhead]);
            d.columns[i]->cal_FrameDirection();
        }
    }
    return static_cast<long>(out.size());
}

int CKT_Building::check_member_prefix(CString& report) {
    report = "目前檔案前置碼如下:\n樓名\t柱\t大梁\t小梁\n";
    std::vector<CString> lists[3];
    std::vector<CKT_Floor*> stories;
    get_FloorVector_No_Dummy_Base(stories);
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

int CKT_Building::compare_members(unsigned long type, double tol, std::vector<CVORN_FloorGroup>& groups,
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
            for (size_t k = 0; k + 1 < stories.size(); ++k) pairs.emplace_back(stories[k], stories[k + 1]);
            pairs.emplace_back(stories.back(), stories.front());
        }
        CString detail;
        bool differs = false;
        for (const auto& [a, b] : pairs) {
            CString note_a, note_b;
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
        out += detail;
        if (differs) any = 1;
    }
    return any;
}
