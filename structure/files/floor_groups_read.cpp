/*
 * Rebuilds a member kind's floor groups through floorgroup_update, except for columns when no
 * story carries a set id: then the group list is emptied instead.
 */
#include "floor_groups_read.h"

#include <vector>

#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CVORN_FloorGroup.h"

void floor_groups_from_ids(CKT_Model& building, const CRuntimeClass* cls) {
    if (!cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column)) || cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace))) {
        floorgroup_update(building, cls);
        return;
    }
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    bool any_set = false;
    for (CKT_Floor* story : stories)
        if (story->floorgroup_get_id(cls) != CVORN_FloorGroupID()) any_set = true;
    if (any_set) {
        floorgroup_update(building, cls);
        return;
    }
    // Without this clear, groups made earlier would stay in the list, since floorgroup_update is
    // not run on this path.
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, cls)) groups->clear();
}
