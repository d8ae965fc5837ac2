// The building's update pass with its box cache, the column stubs below
// column ends, and the stories' design defaults and name prefixes.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "building_model_operations.h"
#include "CKT_Building_update_threads.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Joint_Locator.h"
#include "CKT_Update_Pass_Cache.h"
#include "CKT_JointCtl.h"
#include "CKT_Polyline.h"
#include "CKT_Wall.h"
#include "held_calls.h"
#include "reading_threads.h"
#include "CVORN_Support.h"
#include "CVORN_TALM_Globals.h"

namespace {

// One thread a core, up to eight: a 40-story building's completion still
// gains from the fifth to the eighth.
std::atomic<int> g_update_threads{static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u))};

// Finds the records of a list (a story's columns or beams) by their
// pointers. A record listed twice answers with its first place; null is
// never found.
class Record_Places {
public:
    template <class T>
    void fill(const std::vector<T*>& records) {
        m_places.clear();
        m_places.reserve(records.size());
        m_first.resize(records.size());
        for (size_t k = 0; k < records.size(); ++k)
            m_first[k] = records[k] ? m_places.try_emplace(records[k], k).first->second : k;
    }
    // The record's first place in the list; npos when it is not listed.
    size_t place(const CRecord* record) const {
        auto found = m_places.find(record);
        return found == m_places.end() ? npos : found->second;
    }
    // The first place of the record listed at k.
    size_t first(size_t k) const { return m_first[k]; }
    static constexpr size_t npos = ~size_t{0};

private:
    std::unordered_map<const CRecord*, size_t> m_places;
    std::vector<size_t> m_first;
};

// Runs work(k) for every k below count on up to `threads` threads (the
// common thread runner's, the calling one among them), each taking the next
// k; the workers share the calling thread's joint locator and the pass's
// cache. An exception stops
// the taking of further items; that of the lowest item is thrown again here.
// What an item reports or asks of the user is made here afterwards, in
// item order, so it is the same on any number of threads.
template <class Work>
void run_items(size_t count, size_t threads, CKT_Update_Pass_Cache* cache, const Work& work) {
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (size_t k = 0; k < count; ++k) work(k);
        return;
    }
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    size_t error_item = count;
    std::mutex error_lock;
    std::vector<vorn::HeldCallList> held(count);
    auto take = [&] {
        size_t k = 0;
        try {
            for (k = next++; k < count; k = next++) vorn::run_holding(held[k], [&] { work(k); });
        } catch (...) {
            const std::lock_guard<std::mutex> lock(error_lock);
            if (k < error_item) {
                error = std::current_exception();
                error_item = k;
            }
            next = count;
        }
    };
    // Every thread, the calling one too, works with the calling thread's
    // joint locator and the pass's cache.
    CKT_Joint_Locator* locator = CKT_Joint_Locator::installed();
    vorn::on_threads(threads, [&](size_t) {
        const CKT_Joint_Locator::Share shared_locator(locator);
        const CKT_Update_Pass_Cache::Share shared_cache(cache);
        take();
    });
    for (vorn::HeldCallList& calls : held) vorn::run_held(calls);
    if (error) std::rethrow_exception(error);
}

// Members whose update changes only themselves (their outlines, supports,
// lengths, solid and looks) and reads other members without changing them.
// Unions change their members and joints, and other classes may do more:
// their stories are completed on the calling thread.
bool updates_only_itself(const CKT_Column* column) {
    const CRuntimeClass* kind = column->GetRuntimeClass();
    return kind == RUNTIME_CLASS(CKT_Column) || kind == RUNTIME_CLASS(CKT_Column_RC) ||
           kind == RUNTIME_CLASS(CKT_Column_ST);
}

bool updates_only_itself(const CKT_Beam* beam) {
    const CRuntimeClass* kind = beam->GetRuntimeClass();
    return kind == RUNTIME_CLASS(CKT_Beam) || kind == RUNTIME_CLASS(CKT_Beam_RC) || kind == RUNTIME_CLASS(CKT_Beam_ST);
}

// Stories completed together, in the building's order, and whether they may
// run beside other groups.
struct StoryGroup {
    std::vector<CKT_Floor*> stories;
    bool alone_only = false;
};

// Runs update(story) for every story of every group: the groups that may run
// beside others on up to `threads` threads, then the others on the calling
// thread, each group's stories in order. With `after`, a group that runs
// beside others then runs after(story) for each of its stories, in order.
template <class Update>
void update_groups(const std::vector<StoryGroup>& groups, size_t threads, CKT_Update_Pass_Cache* cache,
                   const Update& update, void (*after)(CKT_Floor*) = nullptr) {
    std::vector<const StoryGroup*> beside, alone;
    for (const StoryGroup& group : groups) (group.alone_only ? alone : beside).push_back(&group);
    run_items(beside.size(), threads, cache, [&](size_t k) {
        for (CKT_Floor* story : beside[k]->stories) update(story);
        if (after)
            for (CKT_Floor* story : beside[k]->stories) after(story);
    });
    for (const StoryGroup* group : alone)
        for (CKT_Floor* story : group->stories) update(story);
}

// What the pass works out about a story before its beams are completed: its
// beams, sorted and once, whether a beam of another class than the plain
// ones is among them, and the beams of other stories (or of none) at the
// clusters of its beams' ends, sorted and once. The answers for the cache
// (each beam end's cluster and members, the rectangular columns' plan
// rectangles) go to the cache.
struct StoryBeams {
    std::vector<const CKT_Beam*> beams;
    bool alone_only = false;
    std::vector<const CKT_Beam*> foreign;
};

template <class T>
void sort_once(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// Completes the members in order.
template <class Member>
void update_in_order(const std::vector<Member*>& members) {
    for (Member* member : members) member->update();
}

// Works out what the pass's cache keeps for one story (its beams' end joints'
// clusters and the members at them, the plan rectangles of its rectangular
// columns) and what the grouping of the stories needs. Nothing here changes
// the model.
void work_out_story(CKT_Floor* story, StoryBeams& part, CKT_Update_Pass_Cache::Story_Answers& known) {
    std::vector<CKT_Joint*> ends;
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        if (!updates_only_itself(beam)) part.alone_only = true;
        part.beams.push_back(beam);
        for (CKT_Joint* joint : {beam->get_endi(), beam->get_endj()})
            if (joint) ends.push_back(joint);
    }
    sort_once(part.beams);
    sort_once(ends);
    std::vector<CKT_Joint*> cluster;
    CKT_Update_Pass_Cache::Cluster_Members members;
    Record_Places own_beams;
    own_beams.fill(part.beams);
    for (CKT_Joint* end : ends) {
        end->get_cluster(cluster);
        CKT_Update_Pass_Cache::collect_members(cluster, members);
        known.add_joint(end, cluster, &members);
        for (const CKT_Beam* other : members.beams)
            if (own_beams.place(other) == Record_Places::npos) part.foreign.push_back(other);
    }
    sort_once(part.foreign);
    for (CKT_Column* column : story->get_Columns().get_list())
        if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(column->get_pFrame_Section())) {
            MKT_Vector3d u, w;
            CKT_Update_Pass_Cache::plan_rectangle(column, *rect, u, w);
            known.add_rectangle(column, u, w);
        }
}

// Completes the columns and fills the pass's cache, then freezes it. When
// no beam's update changes joints' members (all are plain beams), the
// members at each cluster's joints are kept too. A joint at the ends of two
// stories' beams is worked out for each, the same both times.
//
// On several threads, a story whose columns are all plain has them completed
// by the thread that then works out its answers (one round of the threads
// fewer): a plain column's update changes neither joints nor links nor what
// a plan rectangle is made of. A story with columns of other kinds is left
// out of that round; its columns are completed after it on the calling
// thread, in the building's order, and then every story's answers are
// worked out again, as such a completion may change joints and links.
std::vector<StoryBeams> update_columns_fill_cache(const std::vector<CKT_Floor*>& stories, size_t threads,
                                                  CKT_Update_Pass_Cache& cache) {
    auto update_columns = [](CKT_Floor* story) { update_in_order(story->get_Columns().get_list()); };
    std::vector<StoryBeams> parts(stories.size());
    std::vector<CKT_Update_Pass_Cache::Story_Answers> answers(stories.size());
    auto work_out_all = [&] {
        run_items(stories.size(), threads, &cache, [&](size_t s) { work_out_story(stories[s], parts[s], answers[s]); });
    };
    if (threads <= 1) {
        for (CKT_Floor* story : stories) update_columns(story);
        work_out_all();
    } else {
        std::vector<char> alone(stories.size(), 0);
        run_items(stories.size(), threads, &cache, [&](size_t s) {
            const std::vector<CKT_Column*>& columns = stories[s]->get_Columns().get_list();
            if (!std::all_of(columns.begin(), columns.end(), [](const CKT_Column* c) { return updates_only_itself(c); })) {
                alone[s] = 1;
                return;
            }
            update_columns(stories[s]);
            work_out_story(stories[s], parts[s], answers[s]);
        });
        if (std::find(alone.begin(), alone.end(), 1) != alone.end()) {
            for (size_t s = 0; s < stories.size(); ++s)
                if (alone[s]) update_columns(stories[s]);
            parts.assign(stories.size(), StoryBeams());
            answers.assign(stories.size(), CKT_Update_Pass_Cache::Story_Answers());
            work_out_all();
        }
    }
    const bool plain_beams =
        std::none_of(parts.begin(), parts.end(), [](const StoryBeams& part) { return part.alone_only; });
    cache.adopt(std::move(answers), plain_beams);
    return parts;
}

// A beam reads the outlines of the beams at the joints near its ends (the
// clusters of its end joints), which they draw and cut in the same phase:
// stories whose beams meet so, through a joint of one story near one of
// another, are completed together, in the building's order. All else a beam
// reads (joints, columns, walls, sections) stays as it is during the phase.
std::vector<StoryGroup> beam_groups(const std::vector<CKT_Floor*>& stories, const std::vector<StoryBeams>& parts) {
    std::vector<size_t> parent(stories.size());
    for (size_t s = 0; s < parent.size(); ++s) parent[s] = s;
    auto root = [&](size_t s) {
        while (parent[s] != s) s = parent[s] = parent[parent[s]];
        return s;
    };
    auto join = [&](size_t a, size_t b) {
        a = root(a);
        b = root(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    // Each beam of another story joins that story (the first that holds it).
    for (size_t s = 0; s < stories.size(); ++s)
        for (const CKT_Beam* other : parts[s].foreign)
            for (size_t t = 0; t < stories.size(); ++t)
                if (std::binary_search(parts[t].beams.begin(), parts[t].beams.end(), other)) {
                    join(s, t);
                    break;
                }
    std::vector<StoryGroup> groups;
    std::vector<size_t> group_of(stories.size());
    for (size_t s = 0; s < stories.size(); ++s) {
        const size_t r = root(s);
        if (r == s) {
            group_of[s] = groups.size();
            groups.emplace_back();
        }
        StoryGroup& group = groups[group_of[r]];
        group.stories.push_back(stories[s]);
        if (parts[s].alone_only) group.alone_only = true;
    }
    return groups;
}

// Whether each story's columns may take their clear heights right after its
// group's beams are completed, in the same round of the threads: only when
// every beam is a plain one (beams of other kinds are completed after the
// round and may read any column), and when the beams that read columns'
// clear heights while they are completed (those of the bottom story, at the
// columns under their ends, to tell a girder) find there only columns of
// their own story, whose clear heights come after them either way.
bool clear_heights_with_beams(const std::vector<CKT_Floor*>& stories, const std::vector<StoryGroup>& groups) {
    for (const StoryGroup& group : groups)
        if (group.alone_only) return false;
    for (CKT_Floor* story : stories) {
        const std::vector<CKT_Beam*>& beams = story->get_Beams().get_list();
        // The bottom story is a story's, the same for all its beams.
        if (beams.empty() || !beams.front()->is_bottom_floor()) continue;
        for (const CKT_Beam* beam : beams)
            for (const CKT_Joint* joint : {beam->get_endi(), beam->get_endj()}) {
                const CKT_Column* column = joint ? joint->get_column_down() : nullptr;
                if (column && column->get_ancestor(RUNTIME_CLASS(CKT_Floor)) != story) return false;
            }
    }
    return true;
}

// Completes a story's beams in order.
void update_story_beams(CKT_Floor* story) { update_in_order(story->get_Beams().get_list()); }

}  // namespace

// Each column's clear height takes the deepest beam at its top (the story's
// beams resting on it), as CKT_Column::inq_beams_connected(1, ...) finds them
// one column at a time.
void cal_story_net_lengths(CKT_Floor* story) {
    const std::vector<CKT_Column*>& columns = story->get_Columns().get_list();
    Record_Places places;
    places.fill(columns);
    // Each column's deepest beam so far, in the beams' order, the depth
    // taken as CKT_Column::cal_net_length takes it (from 0, a beam only
    // where it is deeper): that beam alone gives the column the clear height
    // all its beams give it. A beam met twice (both ends on one column)
    // is never deeper than itself.
    struct Deepest {
        double depth;
        CKT_Beam* beam;
    };
    std::vector<Deepest> deepest(columns.size(), Deepest{0.0, nullptr});
    for (CKT_Beam* beam : story->get_Beams().get_list())
        for (long end = 0; end < 2; ++end) {
            const CVORN_Support& support = beam->inq_support(0, end, 1);
            if (support.get_type() != CVORN_Support::TYPE_C || !support.get_member()) continue;
            const size_t at = places.place(support.get_member());
            if (at == Record_Places::npos) continue;
            CKT_Frame_Section* section = beam->get_pFrame_Section();
            if (!section) continue;
            const double depth = section->get_Depth();
            if (deepest[at].depth < depth) deepest[at] = Deepest{depth, beam};
        }
    std::vector<CKT_Beam*> beams;
    for (size_t k = 0; k < columns.size(); ++k) {
        beams.clear();
        if (CKT_Beam* beam = deepest[places.first(k)].beam) beams.push_back(beam);
        columns[k]->cal_net_length(beams);
    }
}

int update_threads() { return g_update_threads.load(); }
void set_update_threads(int threads) { g_update_threads = std::max(1, threads); }

long CKT_Building::update() {
    // Joint clusters and column rectangles, looked up by many members, are
    // found once for the whole pass.
    CKT_Update_Pass_Cache cache(this);
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    for (CKT_Floor* story : stories)
        for (CKT_Wall* wall : story->get_Walls().get_list()) {
            MKT_RangeUVW box;
            box.set_empty();
            wall->inq_bounding_box(box);
            mo_BBox_Cache[wall] = box;
        }
    for (CKT_Floor* story : stories)
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->update();
    const size_t threads = stories.size() > 1 ? static_cast<size_t>(update_threads()) : 1;
    bool heights_done = false;
    if (threads <= 1) {
        update_columns_fill_cache(stories, 1, cache);
        for (CKT_Floor* story : stories) update_story_beams(story);
    } else {
        // The members' looks come from the drawing settings, made on first use.
        CKT_DrawCtl_Drawing::get();
        const std::vector<StoryBeams> parts = update_columns_fill_cache(stories, threads, cache);
        const std::vector<StoryGroup> groups = beam_groups(stories, parts);
        heights_done = clear_heights_with_beams(stories, groups);
        update_groups(groups, threads, &cache, update_story_beams, heights_done ? cal_story_net_lengths : nullptr);
    }
    // A story's columns take their clear heights from that story's beams.
    if (!heights_done)
        run_items(stories.size(), threads, &cache, [&](size_t s) { cal_story_net_lengths(stories[s]); });
    for (CKT_Floor* story : stories)
        for (CKT_Brace* brace : story->get_Braces().get_list()) brace->update();
    return 1;
}

void CKT_Building::create_member_spine_curve() {
    for (CKT_Floor* story : mo_Floors.get_list()) {
        for (CKT_Beam* beam : story->get_Beams().get_list()) beam->create_member_spine_curve();
        for (CKT_Brace* brace : story->get_Braces().get_list()) brace->create_member_spine_curve();
        for (CKT_Column* column : story->get_Columns().get_list()) column->create_member_spine_curve();
    }
}

void CKT_Building::create_section_curve() {
    for (CKT_Frame_Section* section : mo_Frame_Sections.get_list()) section->create_section_curve();
}

int CKT_Building::inq_object_BBox(CRecord* r, MKT_RangeUVW& box) {
    if (!r) return 0;
    auto found = mo_BBox_Cache.find(r);
    if (found != mo_BBox_Cache.end()) {
        box = found->second;
        return 1;
    }
    MKT_RangeUVW own;
    own.set_empty();
    const int done = r->inq_bounding_box(own);
    mo_BBox_Cache[r] = own;
    box = own;
    return done;
}

void CKT_Building::model_create_column_IEnd(std::vector<CKT_Column*>& out) {
    // The stories' lists as they stand: the stubs made here are not looked at.
    std::vector<std::vector<CKT_Column*>> columns;
    for (CKT_Floor* story : mo_Floors.get_list()) columns.push_back(story->get_Columns().get_list());
    for (const std::vector<CKT_Column*>& list : columns)
        for (CKT_Column* column : list) {
            CKT_Joint* j = column->get_end(0);
            if (!j || j->get_column_down()) continue;
            double depth = -1.0;
            CKT_Floor* owner = nullptr;
            for (long side = 0; side < 2; ++side) {
                std::vector<CKT_Beam*> beams;
                j->get_beams_IJ1(side, beams);
                for (CKT_Beam* beam : beams) {
                    if (CKT_Frame_Section* section = beam->get_pFrame_Section())
                        depth = std::max(depth, section->get_Depth());
                    owner = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
                }
            }
            if (depth < 0.0 || !owner) continue;
            MKT_Vector3d p = j->get_point();
            p.z -= depth;
            CKT_Joint* i = joint_search(*this, p, CKT_JointCtl::md_Tol_Coincidence, 0);
            if (!i) {
                CString name;
                name.Format("%s-1", j->get_name().GetString());
                i = joint_create(*this, name, p);
                if (!i) continue;
            }
            auto* stub = dynamic_cast<CKT_Column*>(column->duplicate());
            if (!stub) continue;
            CString name;
            name.Format("%s.1", column->get_name().GetString());
            stub->set_name(name);
            stub->set_pFrame_Section(column->get_pFrame_Section());
            stub->set_rotate_degree(column->get_rotate_degree());
            if (!owner->add_record(stub)) {
                delete stub;
                continue;
            }
            stub->setup_joints(i, j);
            out.push_back(stub);
        }
}

int CKT_Floor::is_bottom_floor() {
    auto* building = static_cast<CKT_Model*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
    if (!building) return 0;
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    if (stories.empty()) return 0;
    CKT_Floor* lowest = stories.back();
    if (lowest == this) return 1;
    return stories.size() >= 2 && stories[stories.size() - 2] == this && lowest->is_empty() ? 1 : 0;
}

void CKT_Building::init_floor_design_parameters() {
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    const std::vector<CKT_Floor*>& stories = mo_Floors.get_list();
    for (size_t i = 0; i < stories.size(); ++i) {
        CKT_Floor* story = stories[i];
        const int bottom = story->is_bottom_floor();
        *story->get_mpParameter_RC_Column() = globals->get_Parameter_RC_Column();
        *story->get_mpParameter_RC_Girder() = globals->get_Parameter_RC_Girder(bottom);
        *story->get_mpParameter_RC_Beam() = globals->get_Parameter_RC_Beam(bottom);
        const long id = static_cast<long>(i);
        story->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), id, id);
        story->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), id, id);
    }
    init_floors_prefix_beam();
    init_floors_prefix_column();
}

int CKT_Building::init_floors_material_properties() {
    int all = 1;
    for (CKT_Floor* story : mo_Floors.get_list())
        if (!story->is_dummy_base() && !story->init_material_properties()) all = 0;
    return all;
}

// The drawing controllers keep no prefix option yet: their first mode (the
// story name cut before its 'F') is the one in use.
void CKT_Building::init_floors_prefix_beam() {
    for (CKT_Floor* story : mo_Floors.get_list()) story->cal_prefix_beam(0);
}

void CKT_Building::init_floors_prefix_column() {
    for (CKT_Floor* story : mo_Floors.get_list()) story->cal_prefix_column(0);
}
