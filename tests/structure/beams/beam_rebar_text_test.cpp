// The nine-line rebar text of an RC beam.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "CKT_Parameter_RC.h"
#include "beam_rebar_text.h"

namespace beam_rebar_text_test {

namespace {

using vorn::beam_text::RebarTextInput;
constexpr long B4 = CKT_Parameter_RC::BAR_4, B5 = CKT_Parameter_RC::BAR_5, B8 = CKT_Parameter_RC::BAR_8;

// Group 0 is the top face and group 1 the bottom, both in #8. The areas are computed last because
// they follow from the counts just set: a later change to ml_Num leaves md_As_Top and md_As_Bot as
// they were.
void bars(CKT_Beam_Section_Rebar_Core& c, long top1, long top2, long bot1, long bot2, CVORN_Stirrup s) {
    c.mo_Group[0].ml_Size = c.mo_Group[1].ml_Size = B8;
    c.mo_Group[0].ml_Num[0] = top1;
    c.mo_Group[0].ml_Num[1] = top2;
    c.mo_Group[1].ml_Num[0] = bot1;
    c.mo_Group[1].ml_Num[1] = bot2;
    c.mo_Stirrup = s;
    c.cal_area(c.md_As_Top, c.md_As_Bot);
}

// A 40 x 70 girder of story RF designed ductile: 6-#8 top at the ends
// (4 + 2), 2-#8 in the middle, 3-#8 and 5-#8 bottom; two #4 hoops at 15 at
// the ends, one at 20 in the middle; side bars 2-#5 a face.
RebarTextInput girder() {
    RebarTextInput in;
    in.story = "RF";
    in.frame = "A";
    in.beam = "G12a";
    in.bay1 = 1;
    in.bay2 = 2;
    in.method = 2;
    in.b = 40;
    in.h = 70;
    in.support_I = 60;
    in.support_J = 60.4;
    in.length_left = 0;
    in.length = 800;
    // A half goes up: 750.5 is printed as 751, while support_J at 60.4 is printed as 60.
    in.length_right = 750.5;
    // Printed in hundredths and cut, not rounded: 0.306 gives 30 where rounding 30.6 would give
    // 31.
    in.scale = 0.306;
    in.XO = 10;
    in.YO = 20;
    in.cut_off = 0.25;
    in.dimension_lines = 1;
    in.stirrup_ratio = 0.25;
    in.rebar_top = B8;
    in.rebar_bottom = B8;
    in.stirrup = B4;
    bars(in.core[0], 4, 2, 3, 0, CVORN_Stirrup(2, B4, 15));
    bars(in.core[1], 2, 0, 5, 0, CVORN_Stirrup(1, B4, 20));
    bars(in.core[2], 4, 2, 3, 0, CVORN_Stirrup(2, B4, 15));
    for (auto& c : in.core) c.md_Avtt_s = 0.15;
    in.core[1].md_Avtt_s = 0.1;
    in.torsion_size = B5;
    // A count for one face; the last line shows both faces together, 4-# 5.
    in.torsion_num = 2;
    return in;
}

// The newlines are dropped, and one at the very end of the block adds no empty line, so the count
// of nine holds with or without it.
std::vector<std::string> lines(const CString& block) {
    std::vector<std::string> out;
    std::istringstream in(block.str());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

}  // namespace

TEST(BeamRebarText, NineLinesOfADuctileGirder) {
    const std::vector<std::string> l = lines(vorn::beam_text::rebar_block(girder()));
    // Must stop the test on a wrong count, since the checks below index l[0] to l[8].
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "Q");
    EXPECT_EQ(l[1], "R     G12a --- RF BAY 1-2 FRAME A VORN韌性");
    EXPECT_EQ(l[2], "      40      70      60      60       0     800     751   18.00    1.00");
    EXPECT_EQ(l[3], "       1      30   10.00   20.00    0.25       0       Y       G    0.25");
    // Counts run left, middle, right. The four bar lines go down through the section: top first
    // layer, top second, bottom second, bottom first.
    EXPECT_EQ(l[4], "   4-# 8   2-# 8   4-# 8   0-# 0    0-DL");
    // The areas at the end total both layers of the face: 6 x 5.067 = 30.40 at the ends, 2 x 5.067
    // = 10.13 in the middle.
    EXPECT_EQ(l[5], "   2-# 8   0-# 8   2-# 8   0-# 0                   30.40   10.13   30.40");
    EXPECT_EQ(l[6], "   0-# 8   0-# 8   0-# 8   0-# 0                   15.20   25.34   15.20");
    EXPECT_EQ(l[7], "   3-# 8   5-# 8   3-# 8   0-# 0    0-DR    0-HR");
    // 15 / 2 hoops = 7.5, cut to 7.
    EXPECT_EQ(l[8], "   #4@ 7   #4@20   #4@ 7   4-# 5                    0.150   0.100   0.150");
}

TEST(BeamRebarText, HeadLineNamesAndMethods) {
    // The story loses its F (12F gives 12) and B1 leaves that column blank. The beam's letter has
    // its own column and the rest is set right in three places, so B7 becomes "B  7". The fail
    // flags stand for Mu, Vu and Tu in that order; one set flag brings out all three verdicts, and
    // with none set nothing is added.
    const struct {
        const char *story, *beam;
        long method, fail[3];
        const char* expected;
    } cases[] = {
        {"12F", "G12a", 1, {0, 0, 0}, "12    G12a --- 12F BAY 1-2 FRAME A VORN非韌性"},
        {"B1", "12", 2, {0, 1, 0}, "        12 --- B1 BAY 1-2 FRAME A VORN韌性Mu = OK  Vu = NG  Tu = OK"},
        {"3F", "B7", 7, {0, 0, 0}, "3     B  7 --- 3F BAY 1-2 FRAME A ???"},
    };
    for (const auto& c : cases) {
        RebarTextInput in = girder();
        in.story = c.story;
        in.beam = c.beam;
        in.method = c.method;
        for (int k = 0; k < 3; ++k) in.fail[k] = c.fail[k];
        EXPECT_EQ(lines(vorn::beam_text::rebar_block(in))[1], c.expected);
    }
    RebarTextInput in = girder();
    // Here the group takes the beam's place, cut to five characters, and the beam's own name moves
    // behind the frame.
    in.method = 3;
    in.analysis_program = "ETABS";
    in.source = 1;
    in.has_group = true;
    in.group = "GB1234";
    in.reverse = true;
    EXPECT_EQ(lines(vorn::beam_text::rebar_block(in))[1], "R    GB123 --- RF BAY 1-2 FRAME A  G12a REV ETABS");
    in.has_group = false;
    in.source = 2;
    EXPECT_EQ(lines(vorn::beam_text::rebar_block(in))[1], "R      ??? --- RF BAY 1-2 FRAME A  G12a --- ETABS");
}

TEST(BeamRebarText, ReverseStringListsTheRightSectionFirst) {
    RebarTextInput in = girder();
    // The girder's ends are alike, so one must differ for the swap to show.
    in.core[2].mo_Group[0].ml_Num[0] = 5;
    in.has_group = true;
    in.group = "G1";
    in.reverse = true;
    in.source = 1;
    const std::vector<std::string> l = lines(vorn::beam_text::rebar_block(in));
    EXPECT_EQ(l[4], "   5-# 8   2-# 8   4-# 8   0-# 0    0-DL");
    // Supports and neighbours keep their I-to-J order.
    EXPECT_EQ(l[2], "      40      70      60      60       0     800     751   18.00    1.00");
}

TEST(BeamRebarText, SpacingWarningsUseEachFacesOwnBarsAndCover) {
    // 40 wide, #4 hoops: top 2-#8 with cover 4 leaves (40 - 8 - 2.54 - 5.08)
    // = 24.38 cm between them; the bottom's 3-#5 with cover 10 leave
    // (40 - 20 - 2.54 - 4.77)/2 = 6.35 cm: only the top is warned.
    RebarTextInput in = girder();
    in.spacing_warning = 1;
    in.cover_bottom = 10;
    // The groups still hold #8, so the listing goes on printing # 8 while the gaps worked out
    // above take the #5 diameter.
    in.rebar_bottom = B5;
    const std::vector<std::string> l = lines(vorn::beam_text::rebar_block(in));
    // The middle section alone causes this: four bars at the ends leave (40 - 8 - 2.54 - 10.16) /
    // 3 = 6.43 cm.
    EXPECT_NE(l[4].find("***主筋間距 > 15 cm"), std::string::npos) << l[4];
    EXPECT_EQ(l[7], "   3-# 8   5-# 8   3-# 8   0-# 0    0-DR    0-HR");
    // Bottom bars of 2-#5 at cover 4: 40 - 8 - 2.54 - 3.18 = 26.28 > 15.
    for (auto& c : in.core) c.mo_Group[1].ml_Num[0] = 2;
    in.cover_bottom = 4;
    EXPECT_NE(lines(vorn::beam_text::rebar_block(in))[7].find("***主筋間距 > 15 cm"), std::string::npos);
    // Switches off: no warning, As_min and Al appended when asked.
    in.spacing_warning = 0;
    in.show_As_min = 1;
    in.show_Al = 1;
    in.As_min = 9.33;
    in.Al = 4.5;
    const std::vector<std::string> m = lines(vorn::beam_text::rebar_block(in));
    EXPECT_EQ(m[4].find("***"), std::string::npos);
    EXPECT_NE(m[6].find("   As_min= 9.33    "), std::string::npos) << m[6];
    EXPECT_NE(m[8].find("  Al= 4.50    "), std::string::npos) << m[8];
    // Al is still 4.5 in the input, but source 2 prints it as zero.
    in.source = 2;
    EXPECT_NE(lines(vorn::beam_text::rebar_block(in))[8].find("  Al= 0.00    "), std::string::npos);
}

TEST(BeamRebarText, NoHoopsIsNGNotADivision) {
    RebarTextInput in = girder();
    // The hoop count divides the spacing, as in 15 / 2, so zero needs its own path; the end
    // sections keep their computed spacing.
    in.core[1].mo_Stirrup.ml_Num = 0;
    const std::vector<std::string> l = lines(vorn::beam_text::rebar_block(in));
    ASSERT_EQ(l.size(), 9u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(l[8].rfind("   #4@ 7   #4@NG   #4@ 7", 0), 0u) << l[8];
    EXPECT_NE(l[8].find("NG: 箍筋組數為 0"), std::string::npos) << l[8];
}

}  // namespace beam_rebar_text_test
