/*
 * Sorts the beams at a column end by plan direction, then reduces each joint to its moment sums
 * and magnification factor. sort_beam has to fill the lists before sum_joint reads them.
 */
#include "CDuctile_Column.h"

#include <cmath>

namespace vorn::ductile {

namespace {
constexpr double kPi = 3.141592653589793;
}

double plan_angle(double x, double y) {
    double a = std::atan2(y, x);
    if (a < 0.0) a += 6.283185307179586;
    return a * 180.0 / kPi;
}

void sort_beam(const CDuctile_JBeam& beam, double t, CDuctile_CEnd& end) {
    const double a = beam.md_Angle;
    auto within = [t](double v) { return -t <= v && v <= t; };
    if (within(a - 180.0)) end.mo_JointEQ[0].mo_JBeams[0].push_back(beam);
    // Only the 0° axis needs a second test, since angles wrap there: 350° with t = 45 passes as
    // 350 - 360 = -10.
    if (within(a) || within(a - 360.0)) end.mo_JointEQ[0].mo_JBeams[1].push_back(beam);
    if (within(a - 270.0)) end.mo_JointEQ[1].mo_JBeams[0].push_back(beam);
    if (within(a - 90.0)) end.mo_JointEQ[1].mo_JBeams[1].push_back(beam);
}

// Adds onto the sums already in the joint and scales Mp in place, so it expects zeroed sums and
// one call per joint.
void sum_joint(CDuctile_JointEQ& J, long d, bool below_base) {
    for (int k = 0; k < 2; ++k) {
        // X gives 180 and 0 for sides 0 and 1, Y gives 270 and 90.
        const double reference = (1 - k) * 180.0 + d * 90.0;
        for (const CDuctile_JBeam& r : J.mo_JBeams[k]) {
            const double cs = std::cos((r.md_Angle - reference) * kPi / 180.0);
            const double c = cs * cs;
            for (int m = 0; m < 2; ++m) {
                J.md_Me[m] += std::fabs(r.md_Me[m]) * c;
                J.md_Mp[m] += std::fabs(r.md_Mp[m]) * c;
            }
        }
    }
    for (int m = 0; m < 2; ++m) {
        J.md_Mp[m] *= 1.2;
        J.md_Ratio[m] = std::fabs(J.md_Me[m]) > 1.0 ? J.md_Mp[m] / J.md_Me[m] : 0.0;
    }
    J.md_Delta = J.md_Ratio[0] > J.md_Ratio[1] ? J.md_Ratio[0] : J.md_Ratio[1];
    if (below_base) J.md_Delta = 1.0;
}

}  // namespace vorn::ductile
