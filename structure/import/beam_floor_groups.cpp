/*
 * Walks the stories once and stamps each with a group number, comparing it with the story that
 * opened the current group. That comparison pairs beams by name, then checks each pair's kind,
 * length, section and end supports, and stops at the first difference.
 */
#include "beam_floor_groups.h"

#include <cmath>
#include <cstdint>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Support.h"

namespace vorn::floor_groups {

namespace {

constexpr double kTol = 0.5;  // cm

// The limit itself counts as near; a NaN on either side compares false, so it counts as different.
bool near(double a, double b) { return std::fabs(a - b) <= kTol; }

}  // namespace

bool spans_alike(CKT_Beam& a, CKT_Beam& b) {
    if ((dynamic_cast<CKT_Beam_RC*>(&a) != nullptr) != (dynamic_cast<CKT_Beam_RC*>(&b) != nullptr)) return false;
    if (!near(a.inq_c2c_length(), b.inq_c2c_length())) return false;
    double ba = 0.0, ha = 0.0, bb = 0.0, hb = 0.0;
    a.get_bh(ba, ha);
    b.get_bh(bb, hb);
    if (!near(ba, bb) || !near(ha, hb)) return false;
    double up_a[2] = {0.0, 0.0}, up_b[2] = {0.0, 0.0};
    a.get_col_width_LR(&up_a[0], &up_a[1], nullptr, nullptr);
    b.get_col_width_LR(&up_b[0], &up_b[1], nullptr, nullptr);
    for (long end = 0; end < 2; ++end) {
        const CVORN_Support& below_a = a.inq_support(1, end, 1);
        const CVORN_Support& below_b = b.inq_support(1, end, 1);
        if (below_a.get_type() != below_b.get_type() || !near(below_a.get_width1(), below_b.get_width1()))
            return false;
        // Bars run over a column support's own width, over any other
        // support the width of the column above it.
        if (below_a.get_type() != CVORN_Support::TYPE_C && !near(up_a[end], up_b[end])) return false;
    }
    return true;
}

bool beams_alike(CKT_Floor& a, CKT_Floor& b) {
    // With equal counts, looking up a's names in b is enough while names are unique within a
    // story. Two stories without beams are alike.
    if (a.get_Beams().get_count() != b.get_Beams().get_count()) return false;
    for (CKT_Beam* beam : a.get_Beams().get_list()) {
        CKT_Beam* other = beam ? b.get_beam(beam->get_name()) : nullptr;
        if (!beam || !other || !spans_alike(*beam, *other)) return false;
    }
    return true;
}

void set_beam_floor_groups(const std::vector<CKT_Floor*>& stories) {
    int16_t group = -1;
    CKT_Floor* first = nullptr;
    for (CKT_Floor* story : stories) {
        if (!story) continue;
        // Compared with the group's first story, not the previous one, so small differences cannot
        // add up: depths 60, 60.4 and 60.8 give groups 0, 0 and 1.
        if (!first || !beams_alike(*first, *story)) {
            first = story;
            ++group;
        }
        story->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), CVORN_FloorGroupID(group, group));
    }
}

}  // namespace vorn::floor_groups
