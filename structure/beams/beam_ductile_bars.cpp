/*
 * Turns steel demands into bar counts at three beam sections, then raises the counts to meet
 * detailing rules. check_bars fills the cores and clears the adjustment flags; the two functions
 * after it start from the counts already present and only add to the flags, so they must run
 * later. Each rule raises the outer layer alone, and the areas are refreshed once the counts
 * settle.
 */
#include "beam_ductile_bars.h"

#include <algorithm>
#include <cmath>

#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"

namespace vorn::ductile {

namespace {

const char* const kSection[3] = {"左端", "中央", "右端"};
const char* const kFace[2] = {"上層筋", "下層筋"};

long& outer(CKT_Beam_Section_Rebar_Core& c, int g) { return c.mo_Group[g].ml_Num[0]; }
long total(const CKT_Beam_Section_Rebar_Core& c, int g) { return c.mo_Group[g].ml_Num[0] + c.mo_Group[g].ml_Num[1]; }

// Leaves the flag untouched when the count already suffices, so one flag can gather the result of
// several rules.
void raise(long& count, long to, int& flag) {
    if (count < to) {
        count = to;
        flag = 1;
    }
}

void refresh_areas(CKT_Beam_Section_Rebar_Core core[3]) {
    for (int z = 0; z < 3; ++z) core[z].cal_area(core[z].md_As_Top, core[z].md_As_Bot);
}

void end_rule(CKT_Beam_Section_Rebar_Core core[3], int adjusted_top[3], int adjusted_bottom[3]) {
    for (int z : {0, 2}) {
        // Taken before either face is raised, so only the smaller one can change. With 5 top and 2
        // bottom bars, half is 6 / 2 = 3 and the bottom becomes 3.
        const long half = (std::max(outer(core[z], 0), outer(core[z], 1)) + 1) / 2;
        raise(outer(core[z], 0), half, adjusted_top[z]);
        raise(outer(core[z], 1), half, adjusted_bottom[z]);
    }
}

}  // namespace

int check_bars(double fc, double fy, double b, double d, long top_size, long bottom_size, const double Ast[3],
               const double Asb[3], CKT_Beam_Section_Rebar_Core core[3], int adjusted_top[3], int adjusted_bottom[3],
               CString& message) {
    for (int z = 0; z < 3; ++z) adjusted_top[z] = adjusted_bottom[z] = 0;
    message.Empty();
    const double As_min = beam_RC_cal_As_min(fc, fy, b, d);
    // With fc 280 and fy 4200 the first ratio is 380 / 16800 = 0.0226 and governs; with fy 2800 it
    // is 0.034, so 0.025 applies.
    const double As_max = std::min((fc + 100) / (4 * fy), 0.025) * b * d;
    const double A[2] = {REBAR_AREA(top_size), REBAR_AREA(bottom_size)};
    long least[2], most[2];
    for (int g = 0; g < 2; ++g) {
        least[g] = CVORN_DesignCtl::cal_rebar_count(As_min, A[g]);
        most[g] = CVORN_DesignCtl::cal_rebar_count(As_max, A[g]);
    }
    for (int z = 0; z < 3; ++z) {
        core[z].cal_longitude_num(top_size, Ast[z], bottom_size, Asb[z]);
        int failed = -1;
        for (int g = 0; g < 2; ++g) {
            long& n = outer(core[z], g);
            // Written through the reference without setting a flag: the flags record the later
            // rules, not the minimum steel.
            if (n < least[g]) n = least[g];
            if (n > most[g]) failed = g;  // the bottom is named when both fail
        }
        if (failed >= 0) {
            refresh_areas(core);
            message = vorn_format("耐震設計N.G.: 依規範土木401-100 15.4.2.1, 拉力鋼筋比太大,%s %s = %6.2f > As_max =%6.2f",
                                  kSection[z], kFace[failed], outer(core[z], failed) * A[failed], As_max)
                          .c_str();
            return 0;
        }
    }
    end_rule(core, adjusted_top, adjusted_bottom);
    // Taken after the end rule so that its added bars count. Adding 3 rounds the quarter up: 9
    // bars need 12 / 4 = 3.
    long most_total[2] = {0, 0};
    for (int z = 0; z < 3; ++z)
        for (int g = 0; g < 2; ++g) most_total[g] = std::max(most_total[g], total(core[z], g));
    for (int z = 0; z < 3; ++z) {
        raise(outer(core[z], 0), (most_total[0] + 3) / 4, adjusted_top[z]);
        raise(outer(core[z], 1), (most_total[1] + 3) / 4, adjusted_bottom[z]);
    }
    refresh_areas(core);
    return 1;
}

void ductile_main_15_4_2_2(bool girder, const CVORN_DesignCtl_BeamRC& ctl, CKT_Beam_Section_Rebar_Core core[3],
                           int adjusted_top[3], int adjusted_bottom[3]) {
    if (!girder || !ctl.mb_Check_15_4_2_2) return;
    end_rule(core, adjusted_top, adjusted_bottom);
    long most = 0;
    // One maximum serves both faces, unlike in check_bars: with 10 top and 4 bottom bars at most,
    // the bottom also needs 13 / 4 = 3.
    for (int z = 0; z < 3; ++z) most = std::max({most, total(core[z], 0), total(core[z], 1)});
    const long q = (most + 3) / 4;
    for (int z = 0; z < 3; ++z) {
        raise(outer(core[z], 0), q, adjusted_top[z]);
        raise(outer(core[z], 1), q, adjusted_bottom[z]);
    }
    refresh_areas(core);
}

int ductile_main_TopM_TopLR_3(bool girder, const CVORN_DesignCtl_BeamRC& ctl, CKT_Beam_Section_Rebar_Core core[3],
                              int adjusted_top[3]) {
    if (!girder || !ctl.mb_Top_Mid_Third) return 0;
    const long most = std::max(total(core[0], 0), total(core[2], 0));
    // Adding 2 rounds the third up: 7 top bars at an end ask for 9 / 3 = 3 in the middle.
    raise(outer(core[1], 0), (most + 2) / 3, adjusted_top[1]);
    refresh_areas(core);
    return 1;
}

}  // namespace vorn::ductile
