/*
 * Answers repeated questions about a joint's cluster, the members around it and a column's plan
 * rectangle from memory while an update pass runs. A thread-local pointer names the cache in
 * force, and construction and destruction work it like a stack. Answers arrive one at a time
 * through the store calls or a whole story at a time through adopt, which indexes them by pointer
 * and then freezes the cache. Lookups try the story index first and fall back to the maps filled
 * one at a time. Cluster and member answers are views into the cache's own vectors, so they must
 * not outlive it.
 */
#include "CKT_Update_Pass_Cache.h"

#include <algorithm>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "MKT_ReferencePlane.h"

namespace {
// Starts null on each thread, so a worker finds no cache until it constructs one or holds a Share.
thread_local CKT_Update_Pass_Cache* t_Current = nullptr;
}

CKT_Update_Pass_Cache::CKT_Update_Pass_Cache(const CKT_Model* building)
    : mp_Building(building), mp_Previous(t_Current) {
    t_Current = this;
}

// Restores the pointer of the thread that runs it, so a cache must be destroyed on the thread that
// built it, and nested caches and Shares must end in reverse order.
CKT_Update_Pass_Cache::~CKT_Update_Pass_Cache() { t_Current = mp_Previous; }

CKT_Update_Pass_Cache::Share::Share(CKT_Update_Pass_Cache* cache) : mp_Previous(t_Current) { t_Current = cache; }

CKT_Update_Pass_Cache::Share::~Share() { t_Current = mp_Previous; }

void CKT_Update_Pass_Cache::plan_rectangle(CKT_Column* column, const CKT_Frame_Section_Rectangle& rect,
                                           MKT_Vector3d& u, MKT_Vector3d& w) {
    MKT_ReferencePlane plane;
    column->cal_xoy(1.0, plane);
    u = plane.get_yaxis() * (-rect.get_Depth());
    w = plane.get_xaxis() * rect.get_Width();
    // Dropping z leaves the plan projection, so on a tilted plane the sides come out shorter than
    // the full depth and width.
    u.z = w.z = 0.0;
}

CKT_Update_Pass_Cache* CKT_Update_Pass_Cache::current(const CKT_Model* building) {
    // A null building gets null even while a cache is installed.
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
    // With ends {2, 5, 5}, k = 0 gives items 0 and 1, k = 1 gives items 2 to 4, and k = 2 gives an
    // empty span.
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
    // The span views the vector inside the map entry. Map entries stay put when others are added,
    // so it survives storing other joints but not storing this joint again.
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
    // A beam reached from two joints of the cluster can be listed twice. Sorting by address brings
    // the copies together, which std::unique needs because it drops only adjacent repeats.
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
    // Without this test, stories adopted without members would answer with empty lists and true,
    // and the asker would take that as a joint with no members.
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
    // Creates the entry if the joint has none and leaves its cluster flag alone, so each kind of
    // answer can be present without the other.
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
    // Pushed even when members is null, so that the end lists stay in step with mo_Joints: with 3
    // columns so far, such a joint records 3 again and its part is empty.
    mo_Columns_End.push_back(static_cast<uint32_t>(mo_Columns.size()));
    mo_Beams_End.push_back(static_cast<uint32_t>(mo_Beams.size()));
}

void CKT_Update_Pass_Cache::Story_Answers::add_rectangle(const CKT_Column* column, const MKT_Vector3d& u,
                                                         const MKT_Vector3d& w) {
    mo_Rect_Columns.push_back(column);
    mo_Rectangles.emplace_back(u, w);
}

// Uses find rather than operator[], which would insert missing keys and so break concurrent
// reading by the workers.
const CKT_Update_Pass_Cache::Slot* CKT_Update_Pass_Cache::index_find(const Index& table, const void* key) {
    auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

void CKT_Update_Pass_Cache::adopt(std::vector<Story_Answers> stories, bool with_members) {
    mo_Stories = std::move(stories);
    mb_Story_Members = with_members;
    size_t joints = 0, columns = 0;
    for (const Story_Answers& story : mo_Stories) {
        joints += story.mo_Joints.size();
        columns += story.mo_Rect_Columns.size();
    }
    // Old slots point into the story list just replaced, so they must go. The maps filled one at a
    // time are kept and still answer for what the stories lack.
    mo_Joint_Index.clear();
    mo_Column_Index.clear();
    // A joint found in two stories is counted twice, so this is an upper bound that spares
    // rehashing during the fill.
    mo_Joint_Index.reserve(joints);
    mo_Column_Index.reserve(columns);
    for (uint32_t s = 0; s < mo_Stories.size(); ++s) {
        const Story_Answers& story = mo_Stories[s];
        // A null joint is skipped but still uses up its k, which keeps slots aligned with the end
        // lists. A joint at item 4 of story 0 and item 0 of story 1 ends up with slot {1, 0}.
        for (uint32_t k = 0; k < story.mo_Joints.size(); ++k)
            if (story.mo_Joints[k]) mo_Joint_Index[story.mo_Joints[k]] = Slot{s, k};
        for (uint32_t k = 0; k < story.mo_Rect_Columns.size(); ++k)
            if (story.mo_Rect_Columns[k]) mo_Column_Index[story.mo_Rect_Columns[k]] = Slot{s, k};
    }
    // The flag is a plain bool set after both indexes are complete, so workers must start reading
    // only once adopt has returned.
    freeze();
}
