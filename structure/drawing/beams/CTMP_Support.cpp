/*
 * Measures a support's overall width and merges the bar levels of its two sides into one thinned
 * list.
 */
#include "CTMP_Support.h"

#include <algorithm>

double CTMP_Support::cal_width() const {
    const double right = std::max(mo_Corner_UR.x, mo_Corner_LR.x);
    const double left = std::min(mo_Corner_UL.x, mo_Corner_LL.x);
    return std::max({md_W_UpColumn, md_W_Support, right - left});
}

void CTMP_Support::inq_positions(double tolerance, std::vector<double>& out) const {
    std::vector<double> levels(mo_Levels_L);
    levels.insert(levels.end(), mo_Levels_R.begin(), mo_Levels_R.end());
    std::sort(levels.begin(), levels.end());
    // With tolerance 2, levels 10, 11 and 12 keep 10 and 12.
    for (double level : levels)
        if (out.empty() || !(level - out.back() < tolerance)) out.push_back(level);
}
