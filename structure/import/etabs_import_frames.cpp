#include "CKT_Building.h"
#include "building_model_operations.h"
#include "frame_system.h"
#include "CKT_Member_Line.h"
#include "CKT_Wall.h"
#include "etabs_import.h"

namespace vorn::etabs {

std::vector<CString> complete_building(CKT_Building& building) {
    std::vector<CKT_Frame*> frames;
    frame_system_clear(building);
    frame_system_update(building, frames);
    complete_details_joints(building);
    complete_details_walls(building);
    // The stories' beam name prefixes, which beam drawing names and floor-group
    // labels carry ("(2~4)<B1>"): an imported story starts without them.
    building.init_floors_prefix_beam();
    // The walls' solids, from the outlines the completion gave them.
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Wall* wall : story->get_Walls().get_list()) wall->update();
    std::vector<CKT_Member_Line*> members;
    frame_system_members_outside(building, members);
    std::vector<CString> outside;
    outside.reserve(members.size());
    for (CKT_Member_Line* member : members) outside.push_back(member->who_am_I());
    return outside;
}

}  // namespace vorn::etabs
