// The longitudinal bars of a ductile girder: steel limits, the end, quarter
// and one-third rules.
#include <gtest/gtest.h>

#include "CKT_Parameter_RC.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "beam_ductile_bars.h"

namespace {

constexpr long B6 = CKT_Parameter_RC::BAR_6, B8 = CKT_Parameter_RC::BAR_8;

struct Girder {
    CKT_Beam_Section_Rebar_Core core[3];
    int top[3] = {9, 9, 9}, bottom[3] = {9, 9, 9};
    CString message;
    int check(const double Ast[3], const double Asb[3]) {
        // 40 x 70, d 64, fc' 420, fy 4200: As,min = 0.8 √420/4200 x 40 x 64
        // = 9.993 (the larger ratio; 14/fy would give 8.533), As,max =
        // 0.025 x 2560 = 64.0.
        return vorn::ductile::check_bars(420, 4200, 40, 64, B8, B6, Ast, Asb, core, top, bottom, message);
    }
};

}  // namespace

TEST(DuctileBars, LeastSteelEndAndQuarterRules) {
    CVORN_DesignCtl_BeamRC::reset_all();
    Girder g;
    const double Ast[3] = {50, 0, 50}, Asb[3] = {0, 25, 0};
    ASSERT_EQ(g.check(Ast, Asb), 1) << g.message.str();
    // Ends: 50/5.067 gives 10 top bars; the bottom's least is 9.993/2.865 =
    // 3.49 -> 4 #6 (3 by the smaller ratio), raised to (10 + 1)/2 = 5.
    for (int z : {0, 2}) {
        EXPECT_EQ(g.core[z].mo_Group[0].ml_Num[0], 10);
        EXPECT_EQ(g.core[z].mo_Group[1].ml_Num[0], 5);
        EXPECT_EQ(g.top[z], 0);
        EXPECT_EQ(g.bottom[z], 1);
    }
    // Middle: the top's 2 bars raised to a quarter of 10, (10 + 3)/4 = 3;
    // 25/2.865 gives 9 bottom bars.
    EXPECT_EQ(g.core[1].mo_Group[0].ml_Num[0], 3);
    EXPECT_EQ(g.top[1], 1);
    EXPECT_EQ(g.core[1].mo_Group[1].ml_Num[0], 9);
    EXPECT_EQ(g.bottom[1], 0);
    EXPECT_NEAR(g.core[1].md_As_Top, 3 * 5.067, 1e-9);
}

TEST(DuctileBars, TooMuchTensionSteelNamesTheSectionAndFace) {
    CVORN_DesignCtl_BeamRC::reset_all();
    Girder g;
    // 70/5.067 gives 14 bars, 70.94 cm² > 64.00 (13 bars at most).
    const double Ast[3] = {30, 0, 70}, Asb[3] = {0, 25, 0};
    ASSERT_EQ(g.check(Ast, Asb), 0);
    EXPECT_EQ(g.message.str(), "耐震設計N.G.: 依規範土木401-100 15.4.2.1, 拉力鋼筋比太大,右端 上層筋 =  70.94 > As_max = 64.00");
    // Both faces over: the bottom is named.
    const double Ast2[3] = {70, 0, 30}, Asb2[3] = {70, 0, 0};
    Girder h;
    ASSERT_EQ(h.check(Ast2, Asb2), 0);
    EXPECT_NE(h.message.str().find("左端 下層筋"), std::string::npos) << h.message.str();
}

TEST(DuctileBars, OptionalRules) {
    CKT_Beam_Section_Rebar_Core core[3];
    int top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    // Top totals 9, 4, 7; bottom 3, 5, 4: the end rule raises the left
    // bottom to 5; the common quarter (9 + 3)/4 = 3 is met everywhere.
    const long t[3] = {9, 4, 7}, b[3] = {3, 5, 4};
    for (int z = 0; z < 3; ++z) {
        core[z].mo_Group[0].ml_Size = B8;
        core[z].mo_Group[1].ml_Size = B8;
        core[z].mo_Group[0].ml_Num[0] = t[z];
        core[z].mo_Group[1].ml_Num[0] = b[z];
    }
    CVORN_DesignCtl_BeamRC ctl;
    ctl.mb_Check_15_4_2_2 = 1;
    ctl.mb_Top_Mid_Third = 1;
    vorn::ductile::ductile_main_15_4_2_2(true, ctl, core, top, bottom);
    EXPECT_EQ(core[0].mo_Group[1].ml_Num[0], 5);
    EXPECT_EQ(bottom[0], 1);
    EXPECT_EQ(core[2].mo_Group[1].ml_Num[0], 4);
    EXPECT_EQ(core[1].mo_Group[0].ml_Num[0], 4);
    // End top totals 7 and 5 (the left's 5 + 2): the middle top at least
    // (7 + 2)/3 = 3.
    core[0].mo_Group[0].ml_Num[0] = 5;
    core[0].mo_Group[0].ml_Num[1] = 2;
    core[2].mo_Group[0].ml_Num[0] = 5;
    core[1].mo_Group[0].ml_Num[0] = 2;
    EXPECT_EQ(vorn::ductile::ductile_main_TopM_TopLR_3(true, ctl, core, top), 1);
    EXPECT_EQ(core[1].mo_Group[0].ml_Num[0], 3);
    EXPECT_EQ(top[1], 1);
}
