// The frame system: every beam, column, brace and wall of the building
// placed into frame lines, lines in one plane merged, stray columns taken
// out, the lines turned, sorted and named, and the members that ended up in
// no line reported. Also the frame operations that collate and merge lines.
//
// A member is placed through its joints: beams meet at shared end joints, a
// column carries the beams that end at its top and bottom joints (and those
// that cross it through a middle joint), and the columns of one stack are
// linked through their end joints.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Wall.h"
#include "CRBD_Manager.h"
#include "CKTUI_Manager.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "frame_check_line.h"
#include "frame_members_outside.h"

namespace {

using DegreeMap = std::map<CKT_Beam*, double>;

double beam_degree(CKT_Beam* beam) {
    if (!beam->get_endi() || !beam->get_endj()) return 0.0;
    MKT_Vector3d pi, pj;
    beam->get_ends_IJ(pi, pj);
    return CKT_Frame::modify_ends(pi, pj);
}

double degree_of(DegreeMap& degrees, CKT_Beam* beam) {
    auto it = degrees.find(beam);
    if (it == degrees.end()) it = degrees.emplace(beam, 0.0).first;
    return it->second;
}

double squared_length(CKT_Member_Line* member) {
    if (!member->get_endi() || !member->get_endj()) return 0.0;
    MKT_Vector3d pi, pj;
    member->get_ends_IJ(pi, pj);
    const MKT_Vector3d d = pj - pi;
    return d.dot(d);
}

void beams_at(CKT_Joint* joint, std::vector<CKT_Beam*>& out) {
    if (joint) joint->get_beams_IJ(out);
}

void sort_unique(std::vector<CKT_Beam*>& beams) {
    std::sort(beams.begin(), beams.end());
    beams.erase(std::unique(beams.begin(), beams.end()), beams.end());
}

// The beams that end at each joint and those that pass through it (a middle
// joint), for a set of beams.
class JointBeams {
public:
    JointBeams() = default;
    template <class Beams>
    explicit JointBeams(const Beams& beams) {
        for (CKT_Beam* beam : beams) add(beam);
    }
    void add(CKT_Beam* beam) {
        for (long end = 0; end < 2; ++end)
            if (CKT_Joint* joint = beam->get_end(end)) push_once(m_ends[joint], beam);
        for (CKT_Joint* joint : beam->get_middle_joints())
            if (joint) push_once(m_middle[joint], beam);
    }
    const std::vector<CKT_Beam*>& ends(CKT_Joint* joint) const { return find(m_ends, joint); }
    const std::vector<CKT_Beam*>& middle(CKT_Joint* joint) const { return find(m_middle, joint); }

private:
    using Map = std::unordered_map<CKT_Joint*, std::vector<CKT_Beam*>>;
    static void push_once(std::vector<CKT_Beam*>& list, CKT_Beam* beam) {
        if (std::find(list.begin(), list.end(), beam) == list.end()) list.push_back(beam);
    }
    static const std::vector<CKT_Beam*>& find(const Map& map, CKT_Joint* joint) {
        static const std::vector<CKT_Beam*> none;
        auto it = joint ? map.find(joint) : map.end();
        return it == map.end() ? none : it->second;
    }
    Map m_ends, m_middle;
};

// A new frame line from a to b takes the member and is appended to frames: 0.
int start_frame(const MKT_Vector3d& a, const MKT_Vector3d& b, CRecord* member, std::vector<CKT_Frame*>& frames) {
    auto* frame = new CKT_Frame;
    frame->init_data(a, b);
    frame->add_record(member);
    frames.push_back(frame);
    return 0;
}

// The beam joins a frame line of frames through the beams it meets at its
// ends, directly or down the column stacks under its ends, or starts a new
// line appended to frames. 1 when it joined a line, 0 for a new one.
int place_beam(CKT_Beam* beam, std::vector<CKT_Frame*>& frames, DegreeMap& degrees) {
    std::vector<CKT_Beam*> met;
    beams_at(beam->get_endi(), met);
    beams_at(beam->get_endj(), met);
    sort_unique(met);
    met.erase(std::remove(met.begin(), met.end(), beam), met.end());
    const double degree = degree_of(degrees, beam);

    // Down the column stacks under both ends, three stories at most.
    CKT_Column* below[2] = {beam->get_endi() ? beam->get_endi()->get_column_down() : nullptr,
                            beam->get_endj() ? beam->get_endj()->get_column_down() : nullptr};
    for (int round = 0; round < 3 && (below[0] || below[1]); ++round) {
        for (CKT_Column* column : below) {
            if (!column) continue;
            std::vector<CKT_Beam*> lower;
            beams_at(column->get_endi(), lower);
            for (CKT_Beam* other : lower) {
                if (other == beam) continue;
                CKT_Frame* frame = other->get_frame();
                if (frame && CKT_Frame::is_parallel2(degree, degree_of(degrees, other))) {
                    frame->add_record(beam);
                    return 1;
                }
            }
        }
        for (CKT_Column*& column : below)
            column = column && column->get_endi() ? column->get_endi()->get_column_down() : nullptr;
    }

    // The first line of frames whose floor frame on the beam's story holds
    // exactly one of the beams met, parallel to this one. A beam lies in one
    // floor frame, so the floor frames to look at are those of the beams met.
    auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    std::vector<std::pair<CKT_FloorFrame*, CKT_Beam*>> held;  // floor frame, its beam met
    for (CKT_Beam* other : met) {
        CKT_FloorFrame* floor_frame = other->get_FloorFrame();
        if (floor_frame && floor_frame->get_mpFloor() == story) held.emplace_back(floor_frame, other);
    }
    CKT_Frame* chosen = nullptr;
    size_t chosen_index = frames.size();
    for (const auto& entry : held) {
        CKT_FloorFrame* floor_frame = entry.first;
        CKT_Beam* other = entry.second;
        const auto count = std::count_if(held.begin(), held.end(),
                                         [floor_frame](const auto& h) { return h.first == floor_frame; });
        if (count != 1 || !CKT_Frame::is_parallel2(degree, degree_of(degrees, other))) continue;
        auto* frame = static_cast<CKT_Frame*>(floor_frame->get_ancestor(RUNTIME_CLASS(CKT_Frame)));
        const size_t index = static_cast<size_t>(std::find(frames.begin(), frames.end(), frame) - frames.begin());
        if (index < chosen_index) {
            chosen = frame;
            chosen_index = index;
        }
    }
    if (chosen) {
        chosen->add_record(beam);
        return 1;
    }

    MKT_Vector3d pi, pj;
    if (beam->get_endi() && beam->get_endj()) beam->get_ends_IJ(pi, pj);
    return start_frame(pi, pj, beam, frames);
}

// The frame lines of the column stacks: the columns linked end to end
// through their joints form a stack; a beam that ends at or passes through a
// joint of a stack brings its frame line to the stack. Each stack keeps one
// beam per line (the line is read through the beam, so lines merged away
// are never held).
class StackFrames {
public:
    explicit StackFrames(const std::vector<CKT_Floor*>& stories) {
        for (CKT_Floor* story : stories)
            for (CKT_Column* c : story->get_Columns().get_list())
                if (c->get_endi() && c->get_endj()) unite(c->get_endi(), c->get_endj());
        for (auto& [joint, parent] : m_parent) m_stack.emplace(joint, root(joint));
    }
    // The beam's line has been settled: every stack it touches takes it.
    void beam_placed(CKT_Beam* beam) {
        for (long end = 0; end < 2; ++end) add(beam->get_end(end), beam);
        for (CKT_Joint* joint : beam->get_middle_joints()) add(joint, beam);
    }
    // The lines of the column's stack, each once.
    std::vector<CKT_Frame*> frames_of(CKT_Column* column) {
        std::vector<CKT_Frame*> out;
        auto it = m_stack.find(column->get_endi() ? column->get_endi() : column->get_endj());
        if (it == m_stack.end()) return out;
        std::vector<CKT_Beam*>& beams = m_beams[it->second];
        std::vector<CKT_Beam*> kept;
        for (CKT_Beam* beam : beams) {
            CKT_Frame* frame = beam->get_frame();
            if (!frame || std::find(out.begin(), out.end(), frame) != out.end()) continue;
            out.push_back(frame);
            kept.push_back(beam);
        }
        beams.swap(kept);
        return out;
    }

private:
    CKT_Joint* root(CKT_Joint* j) {
        while (m_parent[j] != j) j = m_parent[j] = m_parent[m_parent[j]];
        return j;
    }
    void unite(CKT_Joint* a, CKT_Joint* b) {
        m_parent.emplace(a, a);
        m_parent.emplace(b, b);
        m_parent[root(a)] = root(b);
    }
    void add(CKT_Joint* joint, CKT_Beam* beam) {
        auto it = joint ? m_stack.find(joint) : m_stack.end();
        if (it == m_stack.end()) return;
        std::vector<CKT_Beam*>& beams = m_beams[it->second];
        CKT_Frame* frame = beam->get_frame();
        for (CKT_Beam* b : beams)
            if (b->get_frame() == frame) return;
        beams.push_back(beam);
    }
    std::unordered_map<CKT_Joint*, CKT_Joint*> m_parent;
    std::unordered_map<CKT_Joint*, CKT_Joint*> m_stack;  // joint -> the stack's root joint
    std::unordered_map<CKT_Joint*, std::vector<CKT_Beam*>> m_beams;
};

// The column joins every frame line of its stack. 1 when it joined one.
int place_column(CKT_Column* column, StackFrames& stacks) {
    const std::vector<CKT_Frame*> found = stacks.frames_of(column);
    for (CKT_Frame* frame : found) frame->add_record(column);
    return found.empty() ? 0 : 1;
}

int place_brace(CKT_Brace* brace, std::vector<CKT_Frame*>& frames) {
    MKT_Vector3d a, b;
    if (brace->get_endi() && brace->get_endj()) brace->get_ends_IJ(a, b);
    const double degree = CKT_Frame::modify_ends(a, b);
    for (CKT_Frame* frame : frames) {
        if (!frame || !frame->is_parallel(degree) || !brace->is_on_frame(frame)) continue;
        frame->add_record(brace);
        return 1;
    }
    return start_frame(a, b, brace, frames);
}

// 1 when, on the story, an end beam of a's floor frame meets an end beam of
// b's at a joint and the two are parallel.
int connect_on(CKT_FloorFrame* a, CKT_FloorFrame* b, DegreeMap& degrees) {
    static constexpr long kPairs[4][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    if (!a || !b) return 0;
    for (const auto& pair : kPairs)
        if (a->can_merge(pair[0], pair[1], b, degrees)) return 1;
    return 0;
}

// The beam at one end of a floor frame (0 the first, 1 the last), as
// CKT_FloorFrame::can_merge takes it; null without beams.
CKT_Beam* end_beam(CKT_FloorFrame* f, long end) {
    const std::vector<CRecordP*>& list = f->get_BeamPs().get_list();
    const auto beam_of = [](CRecordP* p) { return p ? dynamic_cast<CKT_Beam*>(p->get_obj()) : nullptr; };
    if (end == 0) {
        for (CRecordP* p : list)
            if (CKT_Beam* beam = beam_of(p)) return beam;
    } else {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (CKT_Beam* beam = beam_of(*it)) return beam;
    }
    return nullptr;
}

// connect_on for two floor frames of one story, each end beam found once.
bool continue_each_other(CKT_FloorFrame* a, CKT_FloorFrame* b, DegreeMap& degrees) {
    if (!a || !b) return false;
    CKT_Beam* ends_a[2] = {end_beam(a, 0), end_beam(a, 1)};
    CKT_Beam* ends_b[2] = {end_beam(b, 0), end_beam(b, 1)};
    if (!ends_a[0] || !ends_b[0]) return false;
    const auto angle = [&degrees](CKT_Beam* beam) {
        const auto it = degrees.find(beam);
        return it == degrees.end() ? 0.0 : it->second;
    };
    for (long e1 = 0; e1 < 2; ++e1)
        for (long e2 = 0; e2 < 2; ++e2) {
            CKT_Joint* joint = ends_a[e1]->get_end(e1);
            if (joint && joint == ends_b[e2]->get_end(e2) &&
                CKT_Frame::is_parallel2(angle(ends_a[e1]), angle(ends_b[e2])))
                return true;
        }
    return false;
}

// Merges the frame lines that continue each other on the story just placed,
// until no pair does; the lines merged away are deleted and dropped. The
// stories below were merged when they were placed.
//
// The pair merged each time is the first pair in the lines' order (the
// earlier line takes the later one), as a scan of all pairs from the start
// after every merge would find it; but lines continue each other only at a
// joint both end at, so each line looks only at the lines ending at its end
// joints. After a merge only the line that grew can meet anew: first a
// line before it that it now continues, else the lines after it.
void merge_connecting(std::vector<CKT_Frame*>& frames, DegreeMap& degrees, CKT_Floor* story) {
    static constexpr size_t none = ~size_t{0};
    std::unordered_map<CKT_Joint*, std::vector<size_t>> ending;  // joint -> lines that ended there
    const auto end_joints = [&](size_t k, CKT_Joint* out[2]) {
        out[0] = out[1] = nullptr;
        CKT_FloorFrame* f = frames[k] ? frames[k]->inq_floor_frame(story) : nullptr;
        if (!f) return;
        if (CKT_Beam* first = end_beam(f, 0)) out[0] = first->get_end(0);
        if (CKT_Beam* last = end_beam(f, 1)) out[1] = last->get_end(1);
    };
    const auto file = [&](size_t k) {
        CKT_Joint* joints[2];
        end_joints(k, joints);
        for (CKT_Joint* joint : joints)
            if (joint) ending[joint].push_back(k);
    };
    for (size_t k = 0; k < frames.size(); ++k) file(k);
    // The first line before (or after) k that continues it; none.
    const auto partner = [&](size_t k, bool after) {
        CKT_Joint* joints[2];
        end_joints(k, joints);
        CKT_FloorFrame* mine = frames[k]->inq_floor_frame(story);
        size_t best = none;
        for (CKT_Joint* joint : joints) {
            if (!joint) continue;
            for (size_t other : ending[joint]) {
                if (other == k || !frames[other] || (after ? other < k : other > k)) continue;
                if (best != none && other >= best) continue;
                CKT_FloorFrame* theirs = frames[other]->inq_floor_frame(story);
                if (after ? continue_each_other(mine, theirs, degrees) : continue_each_other(theirs, mine, degrees))
                    best = other;
            }
        }
        return best;
    };
    const auto merge = [&](size_t keep, size_t gone) {
        frames[keep]->do_merge_members(frames[gone]);
        delete frames[gone];
        frames[gone] = nullptr;
        file(keep);
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i] || !frames[i]->inq_floor_frame(story)) continue;
        for (size_t j; (j = partner(i, true)) != none;) {
            merge(i, j);
            for (size_t before; (before = partner(i, false)) != none; i = before) merge(before, i);
        }
    }
    frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
}

// The frame's columns grouped into stacks, and the beams of the frame each
// column carries.
class CMy_ColumnCtl {
public:
    struct Column {
        CKT_Column* column = nullptr;
        std::vector<CKT_Beam*> beams_J, beams_I, beams_middle_J, beams_middle_I;
        bool carries_end_beams() const { return !beams_J.empty() || !beams_I.empty(); }
        bool carries_beams() const {
            return carries_end_beams() || !beams_middle_J.empty() || !beams_middle_I.empty();
        }
    };

    void build(const std::vector<CKT_Column*>& columns, const std::vector<CKT_Beam*>& beams) {
        const JointBeams index(beams);
        m_columns.reserve(columns.size());
        for (CKT_Column* c : columns) {
            Column record;
            record.column = c;
            record.beams_J = index.ends(c->get_endj());
            record.beams_I = index.ends(c->get_endi());
            record.beams_middle_J = index.middle(c->get_endj());
            record.beams_middle_I = index.middle(c->get_endi());
            m_columns.push_back(std::move(record));
        }
        for (Column& record : m_columns) m_map.emplace(record.column, &record);

        // Stacks, bottom to top: a column continues the one whose top joint
        // is its bottom joint.
        std::unordered_map<CKT_Joint*, CKT_Column*> by_bottom, by_top;
        for (CKT_Column* c : columns) {
            if (c->get_endi()) by_bottom.emplace(c->get_endi(), c);
            if (c->get_endj()) by_top.emplace(c->get_endj(), c);
        }
        std::unordered_set<CKT_Column*> placed;
        for (CKT_Column* c : columns) {
            if (placed.count(c)) continue;
            CKT_Column* bottom = c;
            for (;;) {
                auto it = bottom->get_endi() ? by_top.find(bottom->get_endi()) : by_top.end();
                if (it == by_top.end() || placed.count(it->second) || it->second == c) break;
                bottom = it->second;
                if (bottom == c) break;
            }
            std::vector<CKT_Column*> stack;
            for (CKT_Column* s = bottom; s && placed.insert(s).second;) {
                stack.push_back(s);
                auto it = s->get_endj() ? by_bottom.find(s->get_endj()) : by_bottom.end();
                s = it == by_bottom.end() ? nullptr : it->second;
            }
            for (size_t k = 0; k < stack.size(); ++k) m_position[stack[k]] = {m_stacks.size(), k};
            m_stacks.push_back(std::move(stack));
        }
    }

    // A column stays when it carries beams of the frame, or when its stack
    // reaches, below or above it, a column that carries beams of the frame
    // at one of its ends.
    int is_valid_column(CKT_Column* c) const {
        auto rec = m_map.find(c);
        if (rec == m_map.end()) {
            CVORN_Error::report("CMy_ColumnCtl::is_valid_column", __LINE__, "NGS.0.0");
            return 0;
        }
        auto pos = m_position.find(c);
        if (pos == m_position.end()) {
            CVORN_Error::report("CMy_ColumnCtl::is_valid_column", __LINE__, "NGS.1");
            return 0;
        }
        if (rec->second->carries_beams()) return 1;
        const std::vector<CKT_Column*>& stack = m_stacks[pos->second.first];
        if (stack.size() == 1) return 0;
        for (size_t k = 0; k < stack.size(); ++k) {
            if (k == pos->second.second) continue;
            auto other = m_map.find(stack[k]);
            if (other == m_map.end()) {
                CVORN_Error::report("CMy_ColumnCtl::is_valid_column", __LINE__, "NGS.0.1");
                return 0;
            }
            if (other->second->carries_end_beams()) return 1;
        }
        return 0;
    }

private:
    std::vector<Column> m_columns;
    std::unordered_map<CKT_Column*, Column*> m_map;
    std::vector<std::vector<CKT_Column*>> m_stacks;
    std::unordered_map<CKT_Column*, std::pair<size_t, size_t>> m_position;
};

bool share_column(std::vector<CKT_Column*> a, std::vector<CKT_Column*> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<CKT_Column*> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
    return !common.empty();
}

// The frame direction of each beam of the line: set when it runs along U.
void set_beam_directions(CKT_Frame* frame) {
    MKT_Vector3d u;
    frame->get_UVW(&u, nullptr, nullptr);
    std::vector<CKT_Beam*> beams;
    frame->get_beams(beams);
    for (CKT_Beam* beam : beams) {
        if (!beam->get_endi() || !beam->get_endj()) continue;
        MKT_Vector3d pi, pj;
        beam->get_ends_IJ(pi, pj);
        beam->set_FrameDirection((pj - pi).dot(u) < -0.01 ? 0 : 1);
    }
}

void orient(CKT_Frame* frame) {
    const double d = frame->get_Degree_PlaneNormal();
    if ((d >= 85.0 && d <= 95.0) || d >= 175.0 || d <= -175.0) frame->reverse();
}

long name_key(CKT_Frame* frame) { return static_cast<long>(std::floor(frame->get_Degree_PlaneNormal() + 90.0 + 0.5)); }

CString name_prefix(long key) {
    if (key == 0) return "XX-";
    if (key == 90) return "YY-";
    CString prefix;
    prefix.Format("%ld-", key);
    return prefix;
}

// Insertion sort by is_less: safe for an order that is not transitive
// within its tolerances, and it keeps lines of equal rank in order.
void sort_frames(std::vector<CKT_Frame*>::iterator first, std::vector<CKT_Frame*>::iterator last) {
    for (auto i = first; i != last; ++i)
        for (auto j = i; j != first && (*j)->is_less(*(j - 1)); --j) std::iter_swap(j, j - 1);
}

}  // namespace

// ---- frame operations ----------------------------------------------------------------------------

namespace {

// The frame's columns and beams, and the column control built from them.
struct FrameColumns {
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Beam*> beams;
    CMy_ColumnCtl ctl;
    explicit FrameColumns(CKT_Frame& frame) {
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frame.get_members(columns, beams, braces, walls);
        ctl.build(columns, beams);
    }
};

}  // namespace

void CKT_Frame::do_collating0_remove_garbage() {
    FrameColumns members(*this);
    const std::vector<CKT_Column*>& columns = members.columns;
    const CMy_ColumnCtl& ctl = members.ctl;
    std::vector<CKT_Column*> invalid;
    for (CKT_Column* c : columns)
        if (!ctl.is_valid_column(c)) invalid.push_back(c);
    for (CKT_Column* c : invalid) rem_member(c);
    std::vector<CKT_FloorFrame*> empty_frames;
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        if (floor_frame->is_empty()) empty_frames.push_back(floor_frame);
    for (CKT_FloorFrame* floor_frame : empty_frames) del_child(floor_frame);
}

void CKT_Frame::do_collating1_seperate(std::vector<CKT_Frame*>& out) {
    out.clear();
    FrameColumns members(*this);
    const std::vector<CKT_Column*>& columns = members.columns;
    const std::vector<CKT_Beam*>& beams = members.beams;
    const CMy_ColumnCtl& ctl = members.ctl;
    std::unordered_set<CKT_Column*> valid;
    for (CKT_Column* c : columns)
        if (ctl.is_valid_column(c)) valid.insert(c);
    if (valid.empty()) return;
    std::unordered_set<CKT_Column*> in_frame(columns.begin(), columns.end());
    auto has_column = [&in_frame](CKT_Joint* joint) {
        return joint && ((joint->get_column_down() && in_frame.count(joint->get_column_down())) ||
                         (joint->get_column_up() && in_frame.count(joint->get_column_up())));
    };
    std::vector<CKT_Beam*> loose;
    for (CKT_Beam* beam : beams)
        if (!has_column(beam->get_endi()) && !has_column(beam->get_endj())) loose.push_back(beam);
    if (loose.empty()) return;
    auto* frame = new CKT_Frame;
    MKT_Vector3d pi, pj;
    if (loose.front()->get_endi() && loose.front()->get_endj()) loose.front()->get_ends_IJ(pi, pj);
    frame->init_data(pi, pj);
    out.push_back(frame);
    for (CKT_Beam* beam : loose) {
        rem_member(beam);
        frame->add_record(beam);
    }
}

namespace {

// The frame's first beam (null without beams) and whether it has a column,
// without collecting its members.
template <class T>
T* first_of(CRecords<CRecordP*>& list) {
    for (CRecordP* p : list.get_list())
        if (T* item = p ? dynamic_cast<T*>(p->get_obj()) : nullptr) return item;
    return nullptr;
}

CKT_Beam* first_beam(CKT_Frame& frame) {
    for (CKT_FloorFrame* f : frame.get_FloorFrames().get_list())
        if (CKT_Beam* beam = first_of<CKT_Beam>(f->get_BeamPs())) return beam;
    return nullptr;
}

bool has_column(CKT_Frame& frame) {
    for (CKT_FloorFrame* f : frame.get_FloorFrames().get_list())
        if (first_of<CKT_Column>(f->get_ColumnPs())) return true;
    return false;
}

// What CKT_Frame::do_merge_by_TopView_No_Column asks of a line, kept while
// the line is unchanged.
struct Top_View {
    CKT_Beam* first = nullptr;
    double degree = 0.0;
    bool columns = false;
};

Top_View top_view(CKT_Frame& frame, DegreeMap& degrees) {
    Top_View view;
    view.first = first_beam(frame);
    if (!view.first) return view;
    view.degree = degree_of(degrees, view.first);
    view.columns = has_column(frame);
    return view;
}

}  // namespace

int CKT_Frame::do_merge_by_TopView_No_Column(CKT_Frame* other, std::map<CKT_Beam*, double>& degrees) {
    if (!other || other == this) return 0;
    CKT_Beam* mine = first_beam(*this);
    CKT_Beam* theirs = first_beam(*other);
    if (!mine || !theirs) return 0;
    if (!is_parallel2(degree_of(degrees, mine), degree_of(degrees, theirs))) return 0;
    if (!mine->is_on_frame(other)) return 0;
    const bool columns = has_column(*this);
    if (columns != has_column(*other)) return 0;
    if (columns) {
        std::vector<CKT_Column*> c1, c2;
        get_columns(c1);
        other->get_columns(c2);
        if (!share_column(c1, c2)) return 0;
    }
    do_merge_members(other);
    return 1;
}

int CKT_Frame::do_merge_by_connecting(CKT_Frame* other, std::map<CKT_Beam*, double>& degrees) {
    if (!other || other == this) return 0;
    for (CKT_FloorFrame* a : mo_FloorFrames.get_list()) {
        for (CKT_FloorFrame* b : other->mo_FloorFrames.get_list()) {
            if (a->get_mpFloor() != b->get_mpFloor() || !connect_on(a, b, degrees)) continue;
            do_merge_members(other);
            return 1;
        }
    }
    return 0;
}

void CKT_Frame::do_merge_members(CKT_Frame* other) {
    if (!other || other == this) return;
    const std::vector<CKT_FloorFrame*> floors = other->mo_FloorFrames.get_list();
    for (CKT_FloorFrame* f : floors) {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        collect_records_P(f->get_ColumnPs(), columns);
        collect_records_P(f->get_BeamPs(), beams);
        collect_records_P(f->get_BracePs(), braces);
        collect_records_P(f->get_WallPs(), walls);
        const auto move_over = [&](const auto& members) {
            for (auto* m : members) {
                f->rem_member(m);
                add_record(m);
            }
        };
        move_over(columns);
        move_over(beams);
        move_over(braces);
        move_over(walls);
    }
    for (CKT_FloorFrame* f : floors) other->del_child(f);
}

// ---- the building's frame system ---------------------------------------------------------------

void frame_system_clear(CKT_Model& building) {
    // Frames release their members' links as their floor frames go.
    building.get_Frames().del_all_records();
    building.set_FrameSystem_Done(0);
}

int frame_system_update(CKT_Model& building, std::vector<CKT_Frame*>& frames) {
    std::vector<CKT_Frame*> lines = frames;
    const std::unordered_set<CKT_Frame*> given(frames.begin(), frames.end());
    frames.clear();

    // Very short beams: reported; deleted only when the user says so.
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    std::vector<CKT_Beam*> short_beams;
    for (CKT_Floor* story : stories)
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (squared_length(beam) < 25.0) short_beams.push_back(beam);
    if (!short_beams.empty()) {
        CString text;
        text.Format("異常回報: 極短梁長, 梁數=%ld\n", static_cast<long>(short_beams.size()));
        for (size_t k = 0; k < short_beams.size(); ++k) {
            if (k) text += ",";
            text.AppendFormat("%ld %s\n", static_cast<long>(k + 1), short_beams[k]->who_am_I().GetString());
        }
        text += "建議:應修改ETABS模型,重新匯出檔案!\n";
        text.AppendFormat("\n要刪除此%ld異常梁嗎?\n", static_cast<long>(short_beams.size()));
        // Without an answer the beams stay: nothing is deleted by default.
        if (vorn::MessageService::get().ask(text, MB_YESNO | MB_DEFBUTTON2) == IDYES)
            for (CKT_Beam* beam : short_beams) CRecord::del_record(beam);
    }

    DegreeMap degrees;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* beam : story->get_Beams().get_list()) degrees[beam] = beam_degree(beam);

    StackFrames index(building.get_Floors().get_list());
    for (CKT_Frame* frame : lines) {
        std::vector<CKT_Beam*> beams;
        frame->get_beams(beams);
        for (CKT_Beam* beam : beams) index.beam_placed(beam);
    }

    // Story by story from the lowest up: columns, beams, columns again.
    std::vector<CKT_Column*> pending;
    const std::vector<CKT_Floor*>& floors = building.get_Floors().get_list();
    for (auto it = floors.rbegin(); it != floors.rend(); ++it) {
        CKT_Floor* story = *it;
        for (CKT_Column* column : story->get_Columns().get_list()) place_column(column, index);
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            place_beam(beam, lines, degrees);
            index.beam_placed(beam);
        }
        merge_connecting(lines, degrees, story);
        for (CKT_Column* column : story->get_Columns().get_list())
            if (!place_column(column, index)) pending.push_back(column);
    }
    while (!pending.empty()) {
        std::vector<CKT_Column*> left;
        for (CKT_Column* column : pending)
            if (!place_column(column, index)) left.push_back(column);
        if (left.size() == pending.size()) break;
        pending.swap(left);
    }
    if (!pending.empty()) {
        CString text;
        text.Format("無法歸屬構架的柱數= %lu\n", static_cast<unsigned long>(pending.size()));
        for (CKT_Column* column : pending) text.AppendFormat("%s\n", column->who_am_I().GetString());
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kWarning);
    }

    for (CKT_Floor* story : floors)
        for (CKT_Brace* brace : story->get_Braces().get_list()) place_brace(brace, lines);
    for (CKT_Floor* story : floors)
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->update_frame(lines);

    // Lines in one plane become one: each line takes every later line in its
    // plane (CKT_Frame::do_merge_by_TopView_No_Column), the first beam, its
    // direction and whether there are columns read once a line, again only
    // for a line that took another.
    std::vector<Top_View> views(lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k]) views[k] = top_view(*lines[k], degrees);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const Top_View& mine = views[i];
            const Top_View& theirs = views[j];
            if (!lines[j] || !mine.first || !theirs.first) continue;
            if (!CKT_Frame::is_parallel2(mine.degree, theirs.degree)) continue;
            if (!mine.first->is_on_frame(lines[j]) || mine.columns != theirs.columns) continue;
            if (mine.columns) {
                std::vector<CKT_Column*> c1, c2;
                lines[i]->get_columns(c1);
                lines[j]->get_columns(c2);
                if (!share_column(c1, c2)) continue;
            }
            lines[i]->do_merge_members(lines[j]);
            delete lines[j];
            lines[j] = nullptr;
            views[i] = top_view(*lines[i], degrees);
        }
    }
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());

    // Stray columns out; lines left empty go.
    for (CKT_Frame*& frame : lines) {
        frame->do_collating0_remove_garbage();
        if (frame->get_FloorFrames().is_empty()) {
            delete frame;
            frame = nullptr;
        }
    }
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());

    // The column stacks below a line's lowest story join it.
    for (CKT_Frame* frame : lines) {
        if (frame->get_FloorFrames().is_empty()) continue;
        std::vector<CKT_Column*> lowest;
        collect_records_P(frame->get_FloorFrames().get_list().back()->get_ColumnPs(), lowest);
        for (CKT_Column* column : lowest) {
            std::unordered_set<CKT_Column*> walked{column};
            for (CKT_Joint* joint = column->get_endi(); joint;) {
                CKT_Column* down = joint->get_column_down();
                if (!down || !walked.insert(down).second) break;
                frame->add_record(down);
                joint = down->get_endi();
            }
        }
    }

    // Turn, sort (given lines ahead of new ones), name and file.
    for (CKT_Frame* frame : lines) orient(frame);
    auto split = std::stable_partition(lines.begin(), lines.end(),
                                       [&given](CKT_Frame* f) { return given.count(f) != 0; });
    sort_frames(lines.begin(), split);
    sort_frames(split, lines.end());

    std::map<long, long> counters;
    for (CKT_Frame* frame : lines) {
        CString name = frame->get_name();
        name.Trim(" \t");
        if (name.IsEmpty()) {
            // Numbered by direction; a number a given line bears already is
            // passed over, so no new line is refused for its name.
            const long key = name_key(frame);
            const CString prefix = name_prefix(key);
            do name.Format("%s%ld", prefix.GetString(), ++counters[key]);
            while (building.get_Frames().search_name(name));
            frame->set_name(name);
        }
        if (!building.add_record(frame)) {
            // A name taken already: the line is refused, its members stay
            // in their stories and are reported as outside every line.
            delete frame;
            continue;
        }
        frame->update_ends();
        set_beam_directions(frame);
        frames.push_back(frame);
    }

    std::vector<CKT_Member_Line*> outside;
    {
        vorn::FrameCheckLine line;
        frame_system_members_outside(building, outside);
    }
    if (!outside.empty())
        KTUI_invoke_text_editor2("tmp-no-frame-member.txt", 0, frame_system_outside_text(outside), 0);
    update_frame_label(building, nullptr);
    building.set_FrameSystem_Done(1);
    return 1;
}

void frame_outside_memo::members_outside(CKT_Model& building, std::vector<CKT_Member_Line*>& out) {
    out.clear();
    if (!mb_Known) {
        frame_system_members_outside(building, out);
        for (CKT_Member_Line* m : out) mo_Outside.emplace_back(m, m ? m->get_serial() : 0);
        mb_Known = true;
        return;
    }
    std::erase_if(mo_Outside, [](const auto& kept) {
        return kept.first && CRecord::find_live(kept.second) != static_cast<CRecord*>(kept.first);
    });
    for (const auto& kept : mo_Outside) out.push_back(kept.first);
}

int frame_system_update_beam1(CKT_Model& building, CKT_Beam* beam, frame_outside_memo* memo) {
    if (!beam) return 1;
    std::vector<CKT_Frame*> lines = building.get_Frames().get_list();
    if (squared_length(beam) < 25.0) {
        CString text;
        text.Format("異常: 梁長太短,無法處理%s\n建議:應修改模型!\n", beam->who_am_I().GetString());
        CVORN_Error::report("CKT_Building::frame_system_update_beam1", __LINE__, text);
    }
    DegreeMap degrees;
    if (auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor))))
        for (CKT_Beam* b : story->get_Beams().get_list()) degrees[b] = beam_degree(b);
    if (place_beam(beam, lines, degrees)) return 1;

    CKT_Frame* frame = lines.back();
    orient(frame);
    sort_frames(lines.begin(), lines.end());
    const long k = static_cast<long>(std::find(lines.begin(), lines.end(), frame) - lines.begin());
    const CString prefix = name_prefix(name_key(frame));
    CString name;
    for (long m = 1;; ++m) {
        name.Format("%s%ld", prefix.GetString(), m);
        if (!building.get_Frames().search_name(name)) break;
    }
    frame->set_name(name);
    if (!building.get_Frames().ins_record(k + 1, frame)) {
        delete frame;
        return 1;
    }
    frame->update_ends();
    set_beam_directions(frame);
    frame->update_label(nullptr);
    std::vector<CKT_Member_Line*> outside;
    {
        vorn::FrameCheckLine line;
        if (memo)
            memo->members_outside(building, outside);
        else
            frame_system_members_outside(building, outside);
    }
    if (!outside.empty())
        KTUI_invoke_text_editor2("tmp-no-frame-member.txt", 0, frame_system_outside_text(outside), 0);
    building.get_Frames().node_draw_name(nullptr);
    return 1;
}

void frame_system_report(CKT_Model& building, CString& text) {
    text.AppendFormat("count of frames: %ld", building.get_Frames().get_count());
}

long frame_system_retrieve_analyzing(CKT_Model& building, std::vector<CKT_Frame*>& frames) {
    frames.clear();
    return 0;
}

long frame_system_members_outside(CKT_Model& building, std::vector<CKT_Member_Line*>& out) {
    std::vector<const CRecord*> placed;
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        for (CKT_FloorFrame* f : frame->get_FloorFrames().get_list()) {
            for (CRecords<CRecordP*>* list : {&f->get_ColumnPs(), &f->get_BeamPs(), &f->get_BracePs()})
                for (CRecordP* p : list->get_list())
                    if (p && p->get_obj()) placed.push_back(p->get_obj());
        }
    }
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    return vorn::members_outside(stories, placed, out);
}

CString frame_system_outside_text(std::vector<CKT_Member_Line*>& members) {
    CString text;
    text.Format("檢查構架與桿件關係: 發現尚未歸屬構架的桿件數= %ld", static_cast<long>(members.size()));
    text.AppendFormat("%s\n", CString('-', 60).GetString());
    for (size_t i = 0; i < members.size(); ++i) {
        text.AppendFormat("%s   ", members[i]->who_am_I().GetString());
        if (i % 5 == 0) text += "\n";
    }
    return text;
}

// ---- the frame's context menu ------------------------------------------------------------------

long CKT_Frame::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    item.mo_Label.Format("%s", get_name().GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "goTree", "visible.only", "invisible.only"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    auto add_command = [&items](const char* label, const char* name, CRecord* record) {
        CVORN_MenuItem c(label, name);
        c.mp_Record = record;
        c.ml_ID = 1;
        items.push_back(c);
    };
    add_command("構架逆向", "CKT_Frame.Orient", nullptr);
    item.reset();
    if (Menuitem_append1("menu.popup.begin=TRY", item)) items.push_back(item);
    add_command("TRY-構架合併-梁接續", "CKT_Frame.merge.connecting", this);
    add_command("TRY-構架合併-梁共面", "CKT_Frame.merge.coplannar", this);
    item.reset();
    if (Menuitem_append1("menu.popup.end", item)) items.push_back(item);
    return 0;
}

long CKT_Frame::Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) {
    // Picking the label or the arrow in the plan picks the frame.
    if (child == &mo_Str_Name || child == &mo_Ply_Direction) {
        if (manager) manager->set_objects({this});
        return Menuitem_append(manager, items);
    }
    if (child == &mo_FloorFrames) {
        CVORN_MenuItem item;
        if (child->Menuitem_append1("TreeNode_Expand2", item)) items.push_back(item);
    }
    return 0;
}

long CKT_Frame::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    const bool connecting = item.mo_Command == "CKT_Frame.merge.connecting";
    if (!connecting && item.mo_Command != "CKT_Frame.merge.coplannar") return CKT_Structure::Menuitem_execute(item, selected);
    auto* building = static_cast<CKT_Model*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    CKT_Frame* other = nullptr;
    if (building)
        for (CKT_Frame* f : building->get_Frames().get_list())
            if (f != this && f->get_mmVisible()) {
                other = f;
                break;
            }
    if (!other) {
        CVORN_Diagnostics::sink().report("NG:無指定構架可以合併\n必需開啟2個構架,才執行此功能", CVORN_Diagnostics::kError);
        return 1;
    }
    DegreeMap degrees;
    std::vector<CKT_Beam*> beams;
    get_beams(beams);
    other->get_beams(beams);
    for (CKT_Beam* beam : beams) degrees[beam] = beam_degree(beam);
    const int merged = connecting ? do_merge_by_connecting(other, degrees) : do_merge_by_TopView_No_Column(other, degrees);
    if (merged) CRecord::del_record(other);
    CVORN_Diagnostics::sink().report(merged ? "NG:合併成功" : "NG:合併失敗",
                                     merged ? CVORN_Diagnostics::kInfo : CVORN_Diagnostics::kError);
    return 1;
}

// ---- a story's members placed on frame lines ---------------------------------------------------

void CKT_Floor::update_frame_beam(std::vector<CKT_Frame*>& frames, std::map<CKT_Beam*, double>& degrees) {
    for (CKT_Beam* beam : mo_Beams.get_list()) place_beam(beam, frames, degrees);
    merge_connecting(frames, degrees, this);
}

void CKT_Floor::update_frame_column(std::vector<CKT_Frame*>& frames, std::vector<CKT_Column*>* unplaced) {
    auto* building = static_cast<CKT_Model*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    std::vector<CKT_Floor*> stories{this};
    if (building) stories = building->get_Floors().get_list();
    StackFrames index(stories);
    for (CKT_Frame* frame : frames) {
        std::vector<CKT_Beam*> beams;
        frame->get_beams(beams);
        for (CKT_Beam* beam : beams) index.beam_placed(beam);
    }
    for (CKT_Column* column : mo_Columns.get_list())
        if (!place_column(column, index) && unplaced) unplaced->push_back(column);
}
