#pragma once
// What the building's update pass looks up again and again and that does not
// change while it runs: each joint's cluster of nearby joints and each
// rectangular column's plan rectangle. The pass installs one for its thread
// at its start and drops it at its end; outside a pass (or for a building
// other than the pass's) the callers compute afresh, as they always did.
//
// The cache holds only what the pass does not change: joints are neither
// added nor moved by it, and a column's rotation and section stay as read.
#include <unordered_map>
#include <vector>

#include "MKT_Vector3d.h"

class CKT_Building;
class CKT_Column;
class CKT_Joint;

class CKT_Update_Pass_Cache {
public:
    explicit CKT_Update_Pass_Cache(const CKT_Building* building);
    ~CKT_Update_Pass_Cache();
    CKT_Update_Pass_Cache(const CKT_Update_Pass_Cache&) = delete;
    CKT_Update_Pass_Cache& operator=(const CKT_Update_Pass_Cache&) = delete;

    // The calling thread's cache when it serves `building`, else null.
    static CKT_Update_Pass_Cache* current(const CKT_Building* building);

    // The joint's cluster as last stored for it, or null.
    const std::vector<CKT_Joint*>* cluster(const CKT_Joint* joint) const;
    const std::vector<CKT_Joint*>& store_cluster(const CKT_Joint* joint, std::vector<CKT_Joint*> cluster);

    // A column's plan rectangle sides U and W; false when not stored yet.
    bool rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) const;
    void store_rectangle(const CKT_Column* column, const MKT_Vector3d& u, const MKT_Vector3d& w);

private:
    const CKT_Building* mp_Building;
    CKT_Update_Pass_Cache* mp_Previous;
    std::unordered_map<const CKT_Joint*, std::vector<CKT_Joint*>> mo_Clusters;
    std::unordered_map<const CKT_Column*, std::pair<MKT_Vector3d, MKT_Vector3d>> mo_Rectangles;
};
