#include "floor_groups_read.h"

#include <vector>

#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CVORN_FloorGroup.h"

void floor_groups_from_ids(CKT_Building& building, const CRuntimeClass* cls) {
    if (!cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column)) || cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace))) {
        building.floorgroup_update(cls);
        return;
    }
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    bool any_set = false;
    for (CKT_Floor* story : stories)
        if (story->floorgroup_get_id(cls) != CVORN_FloorGroupID()) any_set = true;
    if (any_set) {
        building.floorgroup_update(cls);
        return;
    }
    if (std::vector<CVORN_FloorGroup>* groups = building.floorgroup_get(cls)) groups->clear();
}
