// The ductile girder rules of 15.4.2.2 run on the bars a beam holds, as the
// design of picked beams runs the one-third rule after balancing: only a
// girder, only with its setting on (6.3.1, 6.3.2), the raised sections
// flagged.
#include <gtest/gtest.h>

#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_fixtures.h"

namespace {

using beam_test::Model;

// Top bars #7 (outer, second layer), bottom bars #7 of the three sections:
// left 8 + 2 / 3, middle 2 / 5, right 6 / 4.
void hand_bars(CKT_Beam_RC& beam) {
    CKT_Beam_Section_Rebar_Core* core = beam.get_rebar()->mo_Core;
    const long top[3] = {8, 2, 6}, bottom[3] = {3, 5, 4};
    for (int z = 0; z < 3; ++z) beam_test::give_bars(core[z], top[z], bottom[z]);
    core[0].mo_Group[0].ml_Num[1] = 2;
}

}  // namespace

TEST(BeamDuctileMain, RulesOnTheBeamsOwnBarsByGirderAndSetting) {
    // By hand: 6.3.1, the end rule: left (8 + 1)/2 = 4 bottom bars (3 -> 4),
    // right (6 + 1)/2 = 3 (4 stay); the common quarter of the most bars
    // (10, the left top) (10 + 3)/4 = 3: the middle top 2 -> 3. 6.3.2: a
    // third of the larger end top total, (10 + 2)/3 = 4: the middle top
    // 2 -> 4 (from 3 when 6.3.1 ran first).
    const struct Case {
        bool girder;
        int check_15_4_2_2, top_mid_third;
        long left_bottom, middle_top;
        int third_ran;
    } cases[] = {
        {true, 1, 0, 4, 3, 0},   {true, 0, 1, 3, 4, 1},  {true, 1, 1, 4, 4, 1},
        {true, 0, 0, 3, 2, 0},   {false, 1, 1, 3, 2, 0},
    };
    CVORN_DesignCtl_BeamRC::reset_all();
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    ASSERT_NE(ctl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "girder " << c.girder << ", 6.3.1 " << c.check_15_4_2_2 << ", 6.3.2 "
                                        << c.top_mid_third);
        Model m;
        // A beam on no column is no girder.
        CKT_Beam_RC* beam = c.girder ? m.girder_2f() : m.beam("2F", "B9", 0, 300, 600, 300, 40, 60);
        m.complete();
        ASSERT_EQ(beam->is_girder() != 0, c.girder);
        hand_bars(*beam);
        // The area the middle's design asked for.
        beam->get_rebar()->mo_Core[1].md_As_Top = 7.5;
        ctl->mb_Check_15_4_2_2 = c.check_15_4_2_2;
        ctl->mb_Top_Mid_Third = c.top_mid_third;
        beam->ductile_main_15_4_2_2();
        EXPECT_EQ(beam->ductile_main_TopM_TopLR_3(), c.third_ran);
        const CKT_Beam_Section_Rebar_Core* core = beam->get_rebar()->mo_Core;
        EXPECT_EQ(core[0].mo_Group[1].ml_Num[0], c.left_bottom);
        EXPECT_EQ(core[1].mo_Group[0].ml_Num[0], c.middle_top);
        // Nothing else moves; the sections keep the areas their design asked
        // for (the drawings' ".req" rows), whatever bars the rules add.
        EXPECT_EQ(core[0].mo_Group[0].ml_Num[0], 8);
        EXPECT_EQ(core[2].mo_Group[1].ml_Num[0], 4);
        EXPECT_EQ(core[1].mo_Group[1].ml_Num[0], 5);
        const double bar = REBAR_AREA(CKT_Parameter_RC::BAR_7);
        EXPECT_EQ(beam->mb_Ductile_Adjusted_Bot[0], c.left_bottom != 3 ? 1 : 0);
        EXPECT_EQ(beam->mb_Ductile_Adjusted_Top[1], c.middle_top != 2 ? 1 : 0);
        EXPECT_EQ(core[1].md_As_Top, 7.5);
        EXPECT_GE(core[1].mo_Group[0].inq_area(), c.middle_top * bar - 1e-9);
    }
    CVORN_DesignCtl_BeamRC::reset_all();
}
