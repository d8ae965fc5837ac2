/*
 * Finds a story index to propose for the story range, and the columns at such an index; both count
 * in the same list of stories.
 */
#include "story_range.h"

#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Ctl_UShear.h"

namespace story_range {

// Gives the last index, 4 for five stories, or -1 for no proposal: a range is already set, a
// column already has a hinge, or there are fewer than two stories.
long proposed_lowest(CKT_Model& building, const CVORN_Ctl_UShear& ctl) {
    if (ctl.ml_Floor_Start != 0 || ctl.ml_Floor_End != 0) return -1;
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    if (stories.size() < 2) return -1;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Column* column : story->get_Columns().get_list())
            if (column->get_endi_UShear_Plastic_Hinge()) return -1;
    return static_cast<long>(stories.size()) - 1;
}

std::vector<CKT_Column*> columns_of(CKT_Model& building, long index) {
    std::vector<CKT_Floor*> stories;
    building.get_FloorVector_No_Dummy_Base(stories);
    if (index < 0 || index >= static_cast<long>(stories.size())) return {};
    return stories[static_cast<size_t>(index)]->get_Columns().get_list();
}

}  // namespace story_range
