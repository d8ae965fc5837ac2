#include "wall_panels.h"

#include "CKT_Model.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "display_list.h"

namespace {

// The drawing control's entry of the walls.
constexpr long kWallEntity = 29;

// The wall's own outline once the model has set it up (lowered under its
// beam, turned along its frame line); before that its joints.
bool corners_of(CKT_Wall& wall, MKT_Vector3d (&c)[4]) {
    for (int k = 0; k < 4; ++k) c[k] = wall.get_corner(k);
    if ((c[2] - c[0]).length() > 0.0) return true;
    const std::vector<CKT_Joint*>& joints = wall.get_joints();
    if (joints.size() != 4) return false;
    for (size_t k = 0; k < 4; ++k) {
        if (!joints[k]) return false;
        c[k] = joints[k]->get_point();
    }
    return true;
}

}  // namespace

void draw_walls(CRecord* root, display_list& list) {
    auto* building = dynamic_cast<CKT_Model*>(root);
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!building || !options || !building->is_visible()) return;
    // The wall draws its own outline and top face; the panel is the view's.
    if (!options->mbWall_2D) return;
    float rgb[3] = {1, 1, 1};
    if (CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get()) {
        const CTALM_Entity_Attribute& a = ctl->get_entity_attribute(kWallEntity);
        rgb[0] = a.mf_Red;
        rgb[1] = a.mf_Green;
        rgb[2] = a.mf_Blue;
    }
    if (!building->get_Floors().is_visible()) return;
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        if (!story || !story->is_visible() || !story->get_Walls().is_visible()) continue;
        for (CKT_Wall* wall : story->get_Walls().get_list()) {
            MKT_Vector3d c[4];
            if (!wall || !wall->is_visible() || !wall->get_Shell_Section() || !corners_of(*wall, c)) continue;
            const size_t first = list.items().size();
            list.draw_triangles(*wall, {c[0], c[1], c[2], c[0], c[2], c[3]});
            list.set_colour(first, rgb);
        }
    }
}
