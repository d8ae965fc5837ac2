// The column rebar record: governing values of a section list, bar
// arrangement and the confinement demand of the ties.
#include <gtest/gtest.h>

#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"

TEST(ColumnRebar, GoverningValuesOfTheSections) {
    std::vector<CKT_SectionRebar_Column> sections(3);
    sections[0].md_As = 20;
    sections[1].md_As = 25;
    sections[1].mo_ID[0].set(1, 0, 4, 1);
    sections[2].md_As = 25;  // a tie keeps the earlier section
    sections[2].md_Av_s33 = 0.07;
    CMemRebar_Column_RECT rebar;
    rebar.update_criticals(sections, 1, 0);
    EXPECT_EQ(rebar.md_As_Required, 25);
    EXPECT_EQ(rebar.mo_ForceID.ml_Load, 4);
    EXPECT_EQ(rebar.md_Av_s_Required[1], 0.0);  // shear not selected
    rebar.update_criticals(sections, 0, 1);
    EXPECT_EQ(rebar.md_Av_s_Required[1], 0.07);
    std::vector<CKT_SectionRebar_Column> none;
    EXPECT_THROW(rebar.update_criticals(none, 1, 1), CString);
    sections[0].ml_Check[0] = -1;
    EXPECT_THROW(rebar.update_criticals(sections, 1, 0), CString);
}

TEST(ColumnRebar, HoopsDesignedForTheConfinement) {
    // 60 × 60, fc' 350, fyt 2800, clear cover 4: bc = 52, Ag/Ach = 1.3314,
    // Ash/s >= 0.3 × 0.3314 × 0.125 × 52 = 0.6462 cm²/cm each way.
    CKT_Material material;
    material.set_fc(350);
    material.set_fys(2800);
    CKT_Frame_Section_Rectangle rect(60, 60);
    CKT_Parameter_RC_Column parameters;  // #8 bars, #4 ties at 10 cm in the confined zone
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const long principle = ctl->ml_Tie_Principle;
    ctl->ml_Tie_Principle = 1;  // a crosstie at every bar
    struct Case {
        double As;
        const char* confined;
        long legs;
    } cases[] = {
        // 8 #8: three bars a face, three legs: s <= 3 × 1.267 / 0.6462 = 5.88
        // (the story's #4 @ 10 gives only 0.3801): 5 cm.
        {36, "#4@5", 3},
        // 24 #8: seven a face, seven legs: s <= 13.72, within so = 15: the
        // preferred 12 cm.
        {120, "#4@12", 7},
    };
    for (const Case& k : cases) {
        CMemRebar_Column_RECT rebar;
        rebar.md_As_Required = k.As;
        CString note;
        rebar.design_details(&rect, nullptr, &material, &parameters, 1, 4.0, note);
        EXPECT_EQ(note, "") << k.As;
        EXPECT_TRUE(rebar.mo_Failure.IsEmpty());
        EXPECT_GE(rebar.inq_rebars_area(), k.As);
        EXPECT_EQ(rebar.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], k.confined) << k.As;
        EXPECT_EQ(rebar.mo_Checks.hoop.legs[0], k.legs);
        for (int d = 0; d < 2; ++d)
            EXPECT_GE(rebar.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, d), 0.6462) << k.As;
    }
    // A spiral in a circle of 60: Dc = 52, ρs >= 0.45 × 0.3314 × 0.125 =
    // 0.01864; #4 at 10 gives 0.00975, at 5 cm 0.01949.
    CKT_Frame_Section_Circle circle(30);
    const long kind = ctl->ml_Circle_Hoop_Kind;
    ctl->ml_Circle_Hoop_Kind = 1;
    CMemRebar_Column_CIRC round;
    round.md_As_Required = 40;
    CString note;
    round.design_details(&circle, nullptr, &material, &parameters, 1, 4.0, note);
    EXPECT_EQ(note, "");
    EXPECT_EQ(round.ml_Bars_Edge[0], 8);
    EXPECT_EQ(round.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], "#4@5");
    EXPECT_NEAR(round.mo_Checks.hoop.rho_s, 0.019492, 1e-6);

    // Hoops that cannot serve: the design keeps the story's hoops, notes why
    // and keeps it as the failure.
    CMemRebar_Column_RECT weak;
    weak.md_As_Required = 36;
    weak.md_Av_s_Required[0] = 5.0;
    note.Empty();
    weak.design_details(&rect, nullptr, &material, &parameters, 1, 4.0, note);
    EXPECT_NE(note.Find("圍束箍筋不足"), -1) << note.GetString();
    EXPECT_EQ(weak.mo_Failure, note);
    EXPECT_EQ(weak.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], "#4@10");
    ctl->ml_Circle_Hoop_Kind = kind;
    ctl->ml_Tie_Principle = principle;
}

TEST(ColumnRebar, CircularHoopsByTheVolumetricRatio) {
    // D 80, fc' 280, fyt 2800, cover 4, 10 #8: circular hoops meet ρs >=
    // 0.12 fc'/fyt = 0.012 (0.45 (6400/5184 - 1) fc'/fyt = 0.0106 is less):
    // #4 s <= 4 × 1.267 / (72 × 0.012) = 5.87 → 5 cm, ρs 0.014078. The
    // middle zone needs no ρs: 7.10.5.2 (16 × 2.54 = 40.6 cm) allows the
    // preferred 15 cm.
    CKT_Material material;
    material.set_fc(280);
    material.set_fys(2800);
    CKT_Frame_Section_Circle circle(40);
    CKT_Parameter_RC_Column parameters;  // #8 bars, #4 hoops
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const long kind = ctl->ml_Circle_Hoop_Kind;
    ctl->ml_Circle_Hoop_Kind = 0;
    CMemRebar_Column_CIRC round;
    round.md_As_Required = 50;
    CString note;
    round.design_details(&circle, nullptr, &material, &parameters, 1, 4.0, note);
    EXPECT_EQ(note, "");
    EXPECT_TRUE(round.mo_Failure.IsEmpty()) << round.mo_Failure.GetString();
    EXPECT_EQ(round.ml_Bars_Edge[0], 10);
    EXPECT_EQ(round.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], "#4@5");
    EXPECT_EQ(round.mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "#4@15");
    EXPECT_FALSE(round.mo_Checks.spiral);
    EXPECT_NEAR(round.mo_Checks.hoop.ash_s[0], 0.012, 1e-9);
    EXPECT_NEAR(round.mo_Checks.hoop.rho_s, 0.0140778, 1e-6);

    // A circle of no diameter: NG with the reason, no bars.
    CKT_Frame_Section_Circle none(0);
    CMemRebar_Column_CIRC empty;
    empty.md_As_Required = 50;
    note.Empty();
    empty.design_details(&none, nullptr, &material, &parameters, 1, 4.0, note);
    EXPECT_NE(note.Find("D=0 <= 0"), -1) << note.GetString();
    EXPECT_EQ(empty.mo_Failure, note);
    EXPECT_EQ(empty.inq_rebars_area(), 0.0);
    ctl->ml_Circle_Hoop_Kind = kind;
}
