#pragma once
// What the building's update pass looks up again and again and that does not
// change while it runs: each joint's cluster of nearby joints and each
// rectangular column's plan rectangle. The pass installs one for its thread
// at its start and drops it at its end; outside a pass (or for a building
// other than the pass's) the callers compute afresh, as they always did.
//
// The cache holds only what the pass does not change: joints are neither
// added nor moved by it, and a column's rotation and section stay as read.
//
// A pass that completes its stories on several threads fills the cache
// first and freezes it: from then on it only answers (what it does not hold
// is computed afresh by the asker, not stored), so its workers may read it
// at once, each sharing it for its own thread.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "MKT_Vector3d.h"

class CKT_Beam;
class CKT_Model;
class CKT_Floor;
class CRecord;
class CKT_Column;
class CKT_Frame_Section_Rectangle;
class CKT_Joint;

class CKT_Update_Pass_Cache {
public:
    explicit CKT_Update_Pass_Cache(const CKT_Model* building);
    ~CKT_Update_Pass_Cache();
    CKT_Update_Pass_Cache(const CKT_Update_Pass_Cache&) = delete;
    CKT_Update_Pass_Cache& operator=(const CKT_Update_Pass_Cache&) = delete;

    // The calling thread's cache when it serves `building`, else null.
    static CKT_Update_Pass_Cache* current(const CKT_Model* building);

    // Makes a cache the calling thread's while it lives (a worker of the
    // pass that owns the cache); the thread's previous one comes back after.
    class Share {
    public:
        explicit Share(CKT_Update_Pass_Cache* cache);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        CKT_Update_Pass_Cache* mp_Previous;
    };

    // After freeze() nothing more is stored: askers must not call store_*.
    void freeze() { mb_Frozen = true; }
    bool frozen() const { return mb_Frozen; }

    // The plan rectangle sides of a rectangular column, U = -y x depth and
    // W = x x width of the column's top plane, worked out afresh.
    static void plan_rectangle(CKT_Column* column, const CKT_Frame_Section_Rectangle& rect, MKT_Vector3d& u,
                               MKT_Vector3d& w);

    // What the calling thread's cache holds for a joint or a column, if any.
    // It holds only its own building's joints and columns, so the asker
    // need not find its building first.
    static bool known_cluster(const CKT_Joint* joint, std::span<CKT_Joint* const>& cluster);
    static bool known_rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w);

    // The joint's cluster as last stored for it; false when none is.
    bool cluster(const CKT_Joint* joint, std::span<CKT_Joint* const>& out) const;
    std::span<CKT_Joint* const> store_cluster(const CKT_Joint* joint, std::vector<CKT_Joint*> cluster);

    // The members at the joints of a joint's cluster whose outlines its
    // get_curves_2d takes: the RC columns below those joints and their
    // beams (girders, beams ending there, of any kind), each once, in no
    // particular order. Stored only by a pass whose beam updates change no
    // joint's members (no unions), after the columns are updated.
    struct Cluster_Members {
        std::vector<CKT_Column*> columns;
        std::vector<CKT_Beam*> beams;
    };
    // The members as the cache holds them.
    struct Members_View {
        std::span<CKT_Column* const> columns;
        std::span<CKT_Beam* const> beams;
    };
    static void collect_members(std::span<CKT_Joint* const> cluster, Cluster_Members& out);
    static bool known_members(const CKT_Joint* joint, Members_View& members);
    bool members(const CKT_Joint* joint, Members_View& out) const;
    void store_members(const CKT_Joint* joint, Cluster_Members members);

    // A column's plan rectangle sides U and W; false when not stored yet.
    bool rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) const;
    void store_rectangle(const CKT_Column* column, const MKT_Vector3d& u, const MKT_Vector3d& w);

    // The answers for one story's beam ends and columns, worked out together
    // (on one of the pass's threads) and kept in a few flat lists, so that
    // neither storing nor dropping them costs an allocation per joint.
    class Story_Answers {
    public:
        // A joint's cluster and, unless null, the members at it.
        void add_joint(const CKT_Joint* joint, std::span<CKT_Joint* const> cluster, const Cluster_Members* members);
        void add_rectangle(const CKT_Column* column, const MKT_Vector3d& u, const MKT_Vector3d& w);

    private:
        friend class CKT_Update_Pass_Cache;
        std::vector<const CKT_Joint*> mo_Joints;
        // Joint k's lists end at these offsets (and begin where joint k-1's end).
        std::vector<uint32_t> mo_Cluster_End, mo_Columns_End, mo_Beams_End;
        std::vector<CKT_Joint*> mo_Clusters;
        std::vector<CKT_Column*> mo_Columns;
        std::vector<CKT_Beam*> mo_Beams;
        std::vector<const CKT_Column*> mo_Rect_Columns;
        std::vector<std::pair<MKT_Vector3d, MKT_Vector3d>> mo_Rectangles;
    };
    // Takes the stories' answers (a joint or a column in two stories: the
    // later story's, the same) and freezes the cache; the members only when
    // `with_members`.
    void adopt(std::vector<Story_Answers> stories, bool with_members);

private:
    // Where a joint's or column's answer lies in mo_Stories.
    struct Slot {
        uint32_t story = 0, item = 0;
    };
    using Index = std::unordered_map<const void*, Slot>;
    static const Slot* index_find(const Index& table, const void* key);

    const CKT_Model* mp_Building;
    CKT_Update_Pass_Cache* mp_Previous;
    bool mb_Frozen = false;
    struct Joint_Entry {
        std::vector<CKT_Joint*> cluster;
        bool has_cluster = false;
        bool has_members = false;
        Cluster_Members members;
    };
    std::unordered_map<const CKT_Joint*, Joint_Entry> mo_Joints;
    std::unordered_map<const CKT_Column*, std::pair<MKT_Vector3d, MKT_Vector3d>> mo_Rectangles;
    std::vector<Story_Answers> mo_Stories;
    bool mb_Story_Members = false;
    Index mo_Joint_Index, mo_Column_Index;
};
