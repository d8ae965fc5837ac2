// The building drawn as the time-history step shown: while the data set's
// step is shown (the animation) and its joints are read, the ground grid when
// the display options' ground switch is on, then every visible story in the
// looks of its beams' states at that step (CKT_Floor::TimeHistory_disp_record).
#include <vector>

#include "CKT_Building.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_DisplayOption.h"
#include "CVORN_TimeHistory.h"

namespace {

void draw_step(CKT_Model& building, CVORN_TimeHistory& data) {
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (options && options->mbGround_Grid) data.mo_Ground.disp_ele();
    std::vector<CKT_Floor*> floors;
    building.get_FloorVector_No_Dummy_Base(floors);
    CTALM_Entity_Attribute* attributes = CKT_DrawCtl_Drawing::get()->get_array_entity_attribute().data();
    for (CKT_Floor* floor : floors)
        if (floor->is_visible()) floor->TimeHistory_disp_record(&data, attributes);
}

}  // namespace

int CKT_Building::disp_record() {
    CVORN_TimeHistory& data = *mp_TimeHistory;
    if (!data.mb_Step_Shown || !data.mb_Joints_Read) return CKT_Structure::disp_record();
    if (!is_visible()) return 1;
    draw_step(*this, data);
    return 1;
}
