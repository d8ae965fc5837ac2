#include "CKT_Update_Pass_Cache.h"

#include <algorithm>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "MKT_ReferencePlane.h"

namespace {
thread_local CKT_Update_Pass_Cache* t_Current = nullptr;

// The calling thread's story in work: its beam and column lists, the story,
// its building.
struct Story_Known {
    const CRecord* list = nullptr;
    const CRecord* columns = nullptr;
    CKT_Floor* story = nullptr;
    CKT_Building* building = nullptr;
    uint64_t columns_stay = 0;  // 0: not vouched for
};
thread_local Story_Known t_Story;
thread_local uint64_t t_Story_Serial = 0;
}

CKT_Update_Pass_Cache::CKT_Update_Pass_Cache(const CKT_Building* building)
    : mp_Building(building), mp_Previous(t_Current) {
    t_Current = this;
}

CKT_Update_Pass_Cache::~CKT_Update_Pass_Cache() { t_Current = mp_Previous; }

CKT_Update_Pass_Cache::Share::Share(CKT_Update_Pass_Cache* cache) : mp_Previous(t_Current) { t_Current = cache; }

CKT_Update_Pass_Cache::Share::~Share() { t_Current = mp_Previous; }

CKT_Update_Pass_Cache::Story_In_Work::Story_In_Work(CKT_Floor* story, bool columns_stay)
    : mp_List(t_Story.list),
      mp_Columns(t_Story.columns),
      mp_Story(t_Story.story),
      mp_Building(t_Story.building),
      mb_Columns_Stay(t_Story.columns_stay != 0) {
    // get_ancestor walks from a member's father, its story's list, to the
    // story and on: the list must be the story's child and of neither kind
    // asked for, so that the walk's answers are the story and the story's own
    // building. Otherwise no story is known (and no column list, unless it
    // too is such a child).
    auto walks_to_story = [story](const CRecord* list) {
        return list && list->get_father() == story && !list->IsKindOf(RUNTIME_CLASS(CKT_Floor)) &&
               !list->IsKindOf(RUNTIME_CLASS(CKT_Building));
    };
    const CRecord* beams = story ? &story->get_Beams() : nullptr;
    const CRecord* columns = story ? &story->get_Columns() : nullptr;
    if (walks_to_story(beams) && !story->IsKindOf(RUNTIME_CLASS(CKT_Building)))
        t_Story = {beams, walks_to_story(columns) ? columns : nullptr, story,
                   static_cast<CKT_Building*>(story->get_ancestor(RUNTIME_CLASS(CKT_Building))), 0};
    else
        t_Story = {};
    t_Story.columns_stay = columns_stay ? ++t_Story_Serial : 0;
}

// The outer story in work comes back under a new number: columns may have
// changed while this one lived.
CKT_Update_Pass_Cache::Story_In_Work::~Story_In_Work() {
    t_Story = {mp_List, mp_Columns, mp_Story, mp_Building, mb_Columns_Stay ? ++t_Story_Serial : 0};
}

uint64_t CKT_Update_Pass_Cache::columns_stay_serial() { return t_Story.columns_stay; }

bool CKT_Update_Pass_Cache::known_story(const CRecord* record, CKT_Floor*& story, CKT_Building*& building) {
    const Story_Known& known = t_Story;
    const CRecord* father = record ? record->get_father() : nullptr;
    if (!known.list || !father || (father != known.list && father != known.columns)) return false;
    story = known.story;
    building = known.building;
    return true;
}

void CKT_Update_Pass_Cache::plan_rectangle(CKT_Column* column, const CKT_Frame_Section_Rectangle& rect,
                                           MKT_Vector3d& u, MKT_Vector3d& w) {
    MKT_ReferencePlane plane;
    column->cal_xoy(1.0, plane);
    u = plane.get_yaxis() * (-rect.get_Depth());
    w = plane.get_xaxis() * rect.get_Width();
    u.z = w.z = 0.0;
}

CKT_Update_Pass_Cache* CKT_Update_Pass_Cache::current(const CKT_Building* building) {
    return t_Current && building && t_Current->mp_Building == building ? t_Current : nullptr;
}

bool CKT_Update_Pass_Cache::known_cluster(const CKT_Joint* joint, std::span<CKT_Joint* const>& cluster) {
    return t_Current && t_Current->cluster(joint, cluster);
}

bool CKT_Update_Pass_Cache::known_rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) {
    return t_Current && t_Current->rectangle(column, u, w);
}

namespace {

// The part [end[k - 1], end[k]) of a flat list.
template <class T>
std::span<T* const> part_of(const std::vector<T*>& list, const std::vector<uint32_t>& end, uint32_t k) {
    const uint32_t from = k == 0 ? 0 : end[k - 1];
    return std::span<T* const>(list.data() + from, end[k] - from);
}

}  // namespace

bool CKT_Update_Pass_Cache::cluster(const CKT_Joint* joint, std::span<CKT_Joint* const>& out) const {
    if (const Slot* slot = index_find(mo_Joint_Index, joint)) {
        const Story_Answers& story = mo_Stories[slot->story];
        out = part_of(story.mo_Clusters, story.mo_Cluster_End, slot->item);
        return true;
    }
    auto found = mo_Joints.find(joint);
    if (found == mo_Joints.end() || !found->second.has_cluster) return false;
    out = found->second.cluster;
    return true;
}

std::span<CKT_Joint* const> CKT_Update_Pass_Cache::store_cluster(const CKT_Joint* joint,
                                                                 std::vector<CKT_Joint*> cluster) {
    Joint_Entry& entry = mo_Joints[joint];
    entry.has_cluster = true;
    return entry.cluster = std::move(cluster);
}

void CKT_Update_Pass_Cache::collect_members(std::span<CKT_Joint* const> cluster, Cluster_Members& out) {
    out.columns.clear();
    out.beams.clear();
    for (CKT_Joint* joint : cluster) {
        CKT_Column* column = joint->get_column_down();
        if (column && column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) out.columns.push_back(column);
        if (CKT_Beam* girder = joint->get_girder()) out.beams.push_back(girder);
        joint->get_beams_IJ1(0, out.beams);
        joint->get_beams_IJ1(1, out.beams);
    }
    auto once_each = [](auto& list) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    };
    once_each(out.columns);
    once_each(out.beams);
}

bool CKT_Update_Pass_Cache::known_members(const CKT_Joint* joint, Members_View& members) {
    return t_Current && t_Current->members(joint, members);
}

bool CKT_Update_Pass_Cache::members(const CKT_Joint* joint, Members_View& out) const {
    if (mb_Story_Members) {
        if (const Slot* slot = index_find(mo_Joint_Index, joint)) {
            const Story_Answers& story = mo_Stories[slot->story];
            out.columns = part_of(story.mo_Columns, story.mo_Columns_End, slot->item);
            out.beams = part_of(story.mo_Beams, story.mo_Beams_End, slot->item);
            return true;
        }
    }
    auto found = mo_Joints.find(joint);
    if (found == mo_Joints.end() || !found->second.has_members) return false;
    out.columns = found->second.members.columns;
    out.beams = found->second.members.beams;
    return true;
}

void CKT_Update_Pass_Cache::store_members(const CKT_Joint* joint, Cluster_Members members) {
    Joint_Entry& entry = mo_Joints[joint];
    entry.has_members = true;
    entry.members = std::move(members);
}

bool CKT_Update_Pass_Cache::rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) const {
    if (const Slot* slot = index_find(mo_Column_Index, column)) {
        const std::pair<MKT_Vector3d, MKT_Vector3d>& sides = mo_Stories[slot->story].mo_Rectangles[slot->item];
        u = sides.first;
        w = sides.second;
        return true;
    }
    auto found = mo_Rectangles.find(column);
    if (found == mo_Rectangles.end()) return false;
    u = found->second.first;
    w = found->second.second;
    return true;
}

void CKT_Update_Pass_Cache::store_rectangle(const CKT_Column* column, const MKT_Vector3d& u, const MKT_Vector3d& w) {
    mo_Rectangles[column] = {u, w};
}

void CKT_Update_Pass_Cache::Story_Answers::add_joint(const CKT_Joint* joint, std::span<CKT_Joint* const> cluster,
                                                     const Cluster_Members* members) {
    mo_Joints.push_back(joint);
    mo_Clusters.insert(mo_Clusters.end(), cluster.begin(), cluster.end());
    mo_Cluster_End.push_back(static_cast<uint32_t>(mo_Clusters.size()));
    if (members) {
        mo_Columns.insert(mo_Columns.end(), members->columns.begin(), members->columns.end());
        mo_Beams.insert(mo_Beams.end(), members->beams.begin(), members->beams.end());
    }
    mo_Columns_End.push_back(static_cast<uint32_t>(mo_Columns.size()));
    mo_Beams_End.push_back(static_cast<uint32_t>(mo_Beams.size()));
}

void CKT_Update_Pass_Cache::Story_Answers::add_rectangle(const CKT_Column* column, const MKT_Vector3d& u,
                                                         const MKT_Vector3d& w) {
    mo_Rect_Columns.push_back(column);
    mo_Rectangles.emplace_back(u, w);
}

std::vector<CKT_Update_Pass_Cache::Slot> CKT_Update_Pass_Cache::index_of(size_t count) {
    size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return std::vector<Slot>(slots);
}

namespace {
size_t slot_hash(const void* key, size_t mask) {
    uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(h ^ (h >> 29)) & mask;
}
}  // namespace

void CKT_Update_Pass_Cache::index_put(std::vector<Slot>& table, const void* key, uint32_t story, uint32_t item) {
    const size_t mask = table.size() - 1;
    for (size_t s = slot_hash(key, mask);; s = (s + 1) & mask)
        if (!table[s].key || table[s].key == key) {
            table[s] = Slot{key, story, item};
            return;
        }
}

const CKT_Update_Pass_Cache::Slot* CKT_Update_Pass_Cache::index_find(const std::vector<Slot>& table,
                                                                      const void* key) {
    if (table.empty() || !key) return nullptr;
    const size_t mask = table.size() - 1;
    for (size_t s = slot_hash(key, mask);; s = (s + 1) & mask) {
        if (table[s].key == key) return &table[s];
        if (!table[s].key) return nullptr;
    }
}

void CKT_Update_Pass_Cache::adopt(std::vector<Story_Answers> stories, bool with_members) {
    mo_Stories = std::move(stories);
    mb_Story_Members = with_members;
    size_t joints = 0, columns = 0;
    for (const Story_Answers& story : mo_Stories) {
        joints += story.mo_Joints.size();
        columns += story.mo_Rect_Columns.size();
    }
    mo_Joint_Index = index_of(joints);
    mo_Column_Index = index_of(columns);
    for (uint32_t s = 0; s < mo_Stories.size(); ++s) {
        const Story_Answers& story = mo_Stories[s];
        for (uint32_t k = 0; k < story.mo_Joints.size(); ++k)
            if (story.mo_Joints[k]) index_put(mo_Joint_Index, story.mo_Joints[k], s, k);
        for (uint32_t k = 0; k < story.mo_Rect_Columns.size(); ++k)
            if (story.mo_Rect_Columns[k]) index_put(mo_Column_Index, story.mo_Rect_Columns[k], s, k);
    }
    freeze();
}
