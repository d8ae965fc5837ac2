// A drawn span following the model: the cut-off rules (table of the
// girder and beam rules, the worked two-span girder of docs/engineering.md),
// the rounding, the cut flags and the list text's cut lines; the bars taken
// as the envelope of the model beams with the keep and reset rules, the
// readiness check made before the reset clears anything, and a girder's end
// top steel kept no less than its end bottom steel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design_rules.h"
#include "beam_rebar_cutting.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

long id(const char* name) { return REBAR_ID(name); }

void set_group(CVORN_MemberRebar_BeamRC& rebar, int face, const char* size, long L, long M, long R) {
    const long counts[3] = {L, M, R};
    for (int p = 0; p < 3; ++p) {
        CKT_Beam_Rebar_Group& g = rebar.mo_Core[p].mo_Group[face];
        g = CKT_Beam_Rebar_Group();
        g.ml_Size = id(size);
        g.ml_Num[0] = counts[p];
    }
}

// Stories 2F and 1F, on each RC girders B1 (800 c-c) and B2 (500 c-c) in a
// line on 60 x 60 columns; one drawing of B1 and B2 from 2F over both
// stories, supports and upper columns 60 wide: clear spans 740 and 440.
class SpanUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1);
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
        auto* col = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
        const double levels[] = {720, 400, 0};
        const double xs[] = {0, 800, 1300};
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *building->get_floor(s == 0 ? "2F" : "1F");
            std::vector<CKT_Joint*> joints;
            for (int k = 0; k < 3; ++k) {
                const std::string name = std::to_string(s) + "-" + std::to_string(k);
                joints.push_back(vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(xs[k], 0, levels[s])));
                const std::string low = name + "-low";
                CKT_Joint* base = vorn_test::add_joint_at(*building, low.c_str(), MKT_Vector3d(xs[k], 0, levels[s + 1]));
                const std::string column = "C" + std::to_string(k);
                vorn_test::add_line_member<CKT_Column_RC>(story, column.c_str(), base, joints[k], col);
            }
            beams[s][0] = vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", joints[0], joints[1], section);
            beams[s][1] = vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", joints[1], joints[2], section);
        }
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        drawing = new CKT_DrawBeams;
        drawing->set_name("2F~1F B1 B2");
        drawing->set_floor_start(building->get_floor("2F"), 2);
        drawing->get_support_RD().init("C", "60", "60");
        drawing->set_UpColumn_Width_R(60);
        const double lengths[] = {800, 500};
        for (int k = 0; k < 2; ++k) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(k == 0 ? "B1" : "B2");
            span->set_dimension(40, 70);
            span->set_Length_C2C(lengths[k]);
            span->set_UpColumn_Width_L(60);
            span->get_support_LD().init("C", "60", "60");
            drawing->add_record(span);
            spans[k] = span;
        }
        EXPECT_EQ(sheet->add_record(drawing), 1);
        control()->add_record(sheet);
        control()->relate_DrawSpan_2_BeamRC();
        control()->get_Parameters().md_Rebar_Round_Off_Cutting_Length = 5.0;
        control()->set_changed_members(1);
        // Every beam designed: 4, 3, 4 top and 3, 4, 3 bottom #8.
        for (auto& story : beams)
            for (CKT_Beam_RC* beam : story) {
                set_group(*beam->get_rebar(), 0, "#8", 4, 3, 4);
                set_group(*beam->get_rebar(), 1, "#8", 3, 4, 3);
                for (CKT_Beam_Section_Rebar_Core& core : beam->get_rebar()->mo_Core)
                    core.mo_Stirrup = CVORN_Stirrup(1, id("#4"), 15);
            }
    }
    void TearDown() override {
        building.reset();
        ::unsetenv("VORN_TALM_PROFILE");
    }
    CKT_DrawCtl_Beam* control() { return building->get_DrawCtl_Beam(); }

    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> building;
    CKT_Beam_RC* beams[2][2] = {};
    CKT_DrawBeams* drawing = nullptr;
    CKT_DrawSpan* spans[2] = {};
};

}  // namespace

TEST(CutOffRules, GirderAndBeamRulesByMethodLayerAndNeighbour) {
    struct Case {
        bool girder;
        long method;
        int inner;
        double ln_left, ln, ln_right;
        double left_neg, left_pos, right_neg, right_pos;
    };
    // Fractions: girder 0.3/0.3 top, 0.125/0.2 bottom; beam 0.25/0.3 top,
    // 0.125/0.125 bottom (the defaults).
    const Case cases[] = {
        // The worked example: span A (740, neighbour 440 on the right), span B.
        {true, 1, 0, 0, 740, 440, 222.0, 92.5, 222.0, 92.5},
        {true, 1, 0, 740, 440, 0, 222.0, 55.0, 132.0, 55.0},
        {true, 1, 1, 740, 440, 0, 222.0, 88.0, 132.0, 88.0},
        // Rule 0 of girders: the span's own clear length.
        {true, 0, 0, 740, 440, 900, 132.0, 55.0, 132.0, 55.0},
        // Beams: max, min, own.
        {false, 0, 0, 740, 440, 300, 185.0, 55.0, 110.0, 55.0},
        {false, 1, 0, 740, 440, 300, 110.0, 55.0, 75.0, 55.0},
        {false, 2, 1, 740, 440, 300, 132.0, 55.0, 132.0, 55.0},
        // A method outside the list takes the max rule; a bad length counts 0.
        {false, 7, 0, 740, 440, 0, 185.0, 55.0, 110.0, 55.0},
        {true, 1, 0, NAN, -5, 0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double left[2], right[2];
        if (c.girder)
            cal_cutting_position_girder(c.method, 0.3, 0.3, 0.125, 0.2, c.ln_left, c.ln, c.ln_right, left, right, c.inner);
        else
            cal_cutting_position_beam(c.method, 0.25, 0.3, 0.125, 0.125, c.ln_left, c.ln, c.ln_right, left, right,
                                      c.inner);
        SCOPED_TRACE(testing::Message() << c.girder << " method " << c.method << " ln " << c.ln);
        EXPECT_NEAR(left[0], c.left_neg, 1e-9);
        EXPECT_NEAR(left[1], c.left_pos, 1e-9);
        EXPECT_NEAR(right[0], c.right_neg, 1e-9);
        EXPECT_NEAR(right[1], c.right_pos, 1e-9);
    }
    EXPECT_DOUBLE_EQ(round_off_cutting(222.0, 5, 1), 225.0);
    EXPECT_DOUBLE_EQ(round_off_cutting(92.5, 5, 0), 90.0);
    EXPECT_DOUBLE_EQ(round_off_cutting(55.0, 5, 1), 55.0);
    EXPECT_DOUBLE_EQ(round_off_cutting(0.3 * 550.0, 5, 1), 165.0);  // 164.99999... stays on its step
    EXPECT_DOUBLE_EQ(round_off_cutting(157.47, 0, 1), 157.47);
}

TEST_F(SpanUpdate, CutLengthsOfTheWorkedExample) {
    EXPECT_DOUBLE_EQ(spans[0]->inq_net_length(), 740.0);
    EXPECT_DOUBLE_EQ(spans[1]->inq_net_length(), 440.0);
    ASSERT_EQ(spans[0]->update_rebar(), 1);
    ASSERT_EQ(spans[1]->update_rebar(), 1);
    double ln, pos, rn, rpos;
    spans[0]->cal_cutting_position(ln, pos, rn, rpos);
    EXPECT_DOUBLE_EQ(ln, 225.0);
    EXPECT_DOUBLE_EQ(pos, 90.0);
    EXPECT_DOUBLE_EQ(rn, 225.0);
    EXPECT_DOUBLE_EQ(rpos, 90.0);
    spans[1]->cal_cutting_position(ln, pos, rn, rpos);
    EXPECT_DOUBLE_EQ(ln, 225.0);
    EXPECT_DOUBLE_EQ(pos, 55.0);
    EXPECT_DOUBLE_EQ(rn, 160.0);  // f x Ld = 157.47 governs over 132
    EXPECT_DOUBLE_EQ(rpos, 55.0);
    // Inner layers: bottom 0.2 x Ln rounded down.
    spans[1]->cal_cutting_position(ln, pos, rn, rpos, 1);
    EXPECT_DOUBLE_EQ(pos, 85.0);
    // f x Ld raised: f = 1.5 gives 236.2 -> 240 at the right end of B (and
    // now above 222 at its left).
    control()->get_Parameters().md_Min_Neg_Ld_Factor = 1.5;
    spans[1]->cal_cutting_position(ln, pos, rn, rpos);
    EXPECT_DOUBLE_EQ(rn, 240.0);
    EXPECT_DOUBLE_EQ(ln, 240.0);
    // Without rounding the lengths are the rule's own.
    control()->get_Parameters().md_Min_Neg_Ld_Factor = 1.0;
    control()->get_Parameters().md_Rebar_Round_Off_Cutting_Length = 0.0;
    spans[1]->cal_cutting_position(ln, pos, rn, rpos);
    EXPECT_NEAR(rn, 157.47, 0.01);
    EXPECT_DOUBLE_EQ(pos, 55.0);

    // The list text prints the lengths at ends whose bars are cut.
    control()->get_Parameters().md_Rebar_Round_Off_Cutting_Length = 5.0;
    CString text;
    spans[1]->list_2_string(text);
    const std::string s = text.str();
    EXPECT_NE(s.find("lcut_neg=225,225;\nlcut_pos=55,55;\nrcut_neg=160,160;\nrcut_pos=55,55;\n"), std::string::npos)
        << s;
    EXPECT_NE(s.find("floors=2F,1F;\n"), std::string::npos) << s;
    EXPECT_NE(s.find("top=4#8 3#8 4#8;\nbot=3#8 4#8 3#8;\n"), std::string::npos) << s;
    // Equal counts along the span: nothing is cut, 0 printed.
    set_group(spans[1]->get_rebar(), 0, "#8", 4, 4, 4);
    set_group(spans[1]->get_rebar(), 1, "#8", 4, 4, 4);
    text.Empty();
    spans[1]->list_2_string(text);
    EXPECT_NE(text.str().find("lcut_neg=0,0;\nlcut_pos=0,0;\nrcut_neg=0,0;\nrcut_pos=0,0;\n"), std::string::npos)
        << text.str();
}

TEST_F(SpanUpdate, CutFlags) {
    int fewer[2], more[2];
    set_group(spans[0]->get_rebar(), 0, "#8", 4, 3, 4);
    set_group(spans[0]->get_rebar(), 1, "#8", 3, 3, 3);
    spans[0]->inq_rebar_cuting(2, fewer, more);
    EXPECT_EQ(more[0], 1);
    EXPECT_EQ(more[1], 1);
    EXPECT_EQ(fewer[0], 0);
    EXPECT_EQ(fewer[1], 0);
    set_group(spans[0]->get_rebar(), 1, "#8", 2, 3, 3);
    spans[0]->inq_rebar_cuting(1, fewer, more);
    EXPECT_EQ(fewer[0], 1);
    EXPECT_EQ(fewer[1], 0);
    EXPECT_EQ(more[0], 0);
}

TEST_F(SpanUpdate, BarsAreTheEnvelopeOfTheStoriesWithKeepAndReset) {
    // 1F's B1 has 6 bars at the left top: the envelope takes them.
    beams[1][0]->get_rebar()->mo_Core[0].mo_Group[0].ml_Num[0] = 6;
    EXPECT_EQ(spans[0]->update(), 1);
    EXPECT_EQ(spans[0]->get_rebar(0, 0, 0), 6);
    EXPECT_EQ(spans[0]->get_rebar(0, 0, 1), 3);
    EXPECT_EQ(spans[0]->get_rebar(1, 0, 1), 4);
    EXPECT_EQ(spans[0]->update_rebar(), 0);  // nothing new

    // The design reduces the left top to 4: without reset the span keeps 6,
    // with reset it takes 4.
    beams[1][0]->get_rebar()->mo_Core[0].mo_Group[0].ml_Num[0] = 4;
    control()->mb_Rebar_Reset = 0;
    EXPECT_EQ(spans[0]->update_rebar(), 0);
    EXPECT_EQ(spans[0]->get_rebar(0, 0, 0), 6);
    control()->mb_Rebar_Reset = 1;
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    EXPECT_EQ(spans[0]->get_rebar(0, 0, 0), 4);

    // Only the bars are taken when the boundary switch is off.
    control()->set_flag_ReCompute_Boundary(0);
    spans[0]->set_name("kept");
    beams[0][0]->get_rebar()->mo_Core[1].mo_Group[1].ml_Num[0] = 5;
    EXPECT_EQ(spans[0]->update(), 1);
    EXPECT_EQ(spans[0]->get_name(), "kept");
    EXPECT_EQ(spans[0]->get_rebar(1, 0, 1), 5);
    // No changed members: nothing happens.
    control()->set_changed_members(0);
    beams[0][0]->get_rebar()->mo_Core[1].mo_Group[1].ml_Num[0] = 7;
    EXPECT_EQ(spans[0]->member_is_changed(), 0);
    EXPECT_EQ(spans[0]->update(), 0);
    EXPECT_EQ(spans[0]->get_rebar(1, 0, 1), 5);
}

TEST_F(SpanUpdate, ABeamNotReadyLeavesTheDrawnBarsEvenWithTheResetSwitch) {
    ASSERT_EQ(spans[0]->update_rebar(), 1);
    ASSERT_EQ(spans[0]->get_rebar6(0, 0), 4);
    // 1F's B1 lost its design: the span gives up before clearing anything.
    beams[1][0]->get_rebar()->reset_data();
    control()->mb_Rebar_Reset = 1;
    control()->mb_All_Members_Must_Be_Ready = 1;
    EXPECT_EQ(spans[0]->update_rebar(), 0);
    EXPECT_EQ(spans[0]->get_rebar6(0, 0), 4);
    EXPECT_EQ(spans[0]->get_rebar6(1, 1), 4);
    // Without the readiness rule the ready story's bars are taken.
    control()->mb_All_Members_Must_Be_Ready = 0;
    set_group(beams[0][0]->get_rebar()[0], 0, "#8", 2, 2, 2);
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    EXPECT_EQ(spans[0]->get_rebar6(0, 1), 2);
}

TEST_F(SpanUpdate, GirderEndsKeepTopSteelNoLessThanBottom) {
    // Left end: top 2 #8 (10.13 cm2) under bottom 4 #8 (20.27 cm2).
    for (auto& story : beams) {
        set_group(*story[0]->get_rebar(), 0, "#8", 2, 2, 4);
        set_group(*story[0]->get_rebar(), 1, "#8", 4, 2, 3);
    }
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 1;
    ASSERT_EQ(spans[0]->is_girder(), 1);
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    // The design's rule (docs/engineering.md): ⌈20.27 / 5.067⌉ = 4 #8.
    EXPECT_EQ(spans[0]->get_rebar6(0, 0), 4);
    EXPECT_EQ(spans[0]->get_rebar6(0, 1), 2);  // the middle is untouched
    EXPECT_EQ(spans[0]->get_rebar6(0, 2), 4);  // the right end already has enough
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 0;
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    EXPECT_EQ(spans[0]->get_rebar6(0, 0), 2);

    // Left end: top 3 #7 (11.61 cm2) under bottom 4 #8 (20.27 cm2): the top
    // layer keeps the top's own size along the span (#7, as the middle and
    // the right end), never #8 at one end of it: ⌈20.27 / 3.871⌉ = 6 #7
    // (23.23 cm2).
    for (auto& story : beams) {
        set_group(*story[0]->get_rebar(), 0, "#7", 3, 2, 4);
        set_group(*story[0]->get_rebar(), 1, "#8", 4, 2, 3);
    }
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 1;
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    for (int p = 0; p < 3; ++p) {
        const CKT_Beam_Rebar_Group& top = spans[0]->get_rebar().mo_Core[p].mo_Group[0];
        EXPECT_EQ(top.ml_Size, id("#7")) << p;
        EXPECT_FALSE(top.has_layer_sizes()) << p;
    }
    EXPECT_EQ(spans[0]->get_rebar().mo_Core[0].mo_Group[0].inq_count(), 6);
    EXPECT_GE(spans[0]->get_rebar().mo_Core[0].mo_Group[0].inq_area(), 20.268);
    EXPECT_EQ(spans[0]->get_rebar6(0, 1), 2);
    EXPECT_EQ(spans[0]->get_rebar6(0, 2), 4);  // 4 #7 over 3 #8: enough
    // The span's rule on the beam's own bars gives the span's ends (the
    // sheets' carry-over compares with it).
    CVORN_MemberRebar_BeamRC own;
    own.copy_rebar(*beams[0][0]->get_rebar());
    EXPECT_EQ(spans[0]->girder_ends_top_at_least_bottom(own), 1);
    EXPECT_DOUBLE_EQ(own.mo_Core[0].mo_Group[0].inq_area(), spans[0]->get_rebar().mo_Core[0].mo_Group[0].inq_area());
    // No top bars at the end: it takes the span's top size, ⌈10.13 / 3.871⌉
    // = 3 #7.
    for (auto& story : beams) {
        set_group(*story[0]->get_rebar(), 0, "#7", 0, 2, 4);
        set_group(*story[0]->get_rebar(), 1, "#8", 2, 2, 3);
    }
    EXPECT_EQ(spans[0]->update_rebar(), 1);
    EXPECT_EQ(spans[0]->get_rebar().mo_Core[0].mo_Group[0].ml_Size, id("#7"));
    EXPECT_EQ(spans[0]->get_rebar6(0, 0), 3);
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 0;
}

TEST_F(SpanUpdate, SpansNotFromTheModelKeepWhatTheyHave) {
    spans[1]->set_model_name("nil");
    set_group(spans[1]->get_rebar(), 0, "#7", 1, 1, 1);
    EXPECT_EQ(spans[1]->update(), 0);
    EXPECT_EQ(spans[1]->update_rebar(), 0);
    EXPECT_EQ(spans[1]->update_boundary(), 0);
    EXPECT_EQ(spans[1]->get_rebar6(0, 1), 1);
    // update_critical0 makes a span the envelope of another.
    ASSERT_EQ(spans[0]->update_rebar(), 1);
    EXPECT_EQ(spans[1]->update_critical0(spans[0]), 1);
    EXPECT_EQ(spans[1]->get_rebar6(0, 0), 4);
    EXPECT_EQ(spans[1]->update_critical0(spans[0]), 0);
}

TEST_F(SpanUpdate, BoundaryFromTheModelBeam) {
    drawing->set_LSpan(450, 55);
    drawing->set_RSpan(520, 65);
    drawing->set_relative_height_RSpan(-20);
    spans[0]->set_dimension(10, 10);
    spans[0]->set_Length_C2C(1);
    // The first span: no RC beam on its left, so the outer left length is 0
    // and the depth is kept; a middle span would leave them alone.
    EXPECT_EQ(spans[0]->update_boundary(), 1);
    EXPECT_DOUBLE_EQ(spans[0]->get_width(), 40.0);
    EXPECT_DOUBLE_EQ(spans[0]->get_depth(), 70.0);
    EXPECT_DOUBLE_EQ(spans[0]->get_Length_C2C(), 800.0);
    EXPECT_DOUBLE_EQ(drawing->get_LSpan_Length(), 0.0);
    EXPECT_DOUBLE_EQ(drawing->get_LSpan_Depth(), 55.0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Length(), 520.0);  // not the last span
    EXPECT_EQ(spans[0]->get_model_name(), "B1");
    // The last span: no RC beam on its right: length and height difference
    // 0, depth kept.
    EXPECT_EQ(spans[1]->update_boundary(), 1);
    EXPECT_DOUBLE_EQ(spans[1]->get_Length_C2C(), 500.0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Length(), 0.0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Depth(), 65.0);
    EXPECT_DOUBLE_EQ(drawing->get_RSpan_Relative_Height(), 0.0);
    // A drawing whose model name is gone keeps the span as it is.
    spans[1]->set_model_name("B9");
    spans[1]->set_Length_C2C(123);
    EXPECT_EQ(spans[1]->update_boundary(), 0);
    EXPECT_EQ(spans[1]->update(), 0);
    EXPECT_DOUBLE_EQ(spans[1]->get_Length_C2C(), 123.0);
}

// "配筋先歸零" off: the drawn bars stay wherever they carry more than the
// computed ones, face by face and section by section, and a layer keeps one
// bar size along the span, a size that either the drawing or the design
// chose. No section's area falls below either.
TEST_F(SpanUpdate, WithoutResetNoDrawnBarAreaIsLoweredAndNoSizeIsInvented) {
    struct Bars {
        const char* size;
        long L, M, R;
    };
    struct Case {
        const char* what;
        int face;
        Bars drawn, computed;
        Bars expected;  // size "" when only the rules are checked
        const char* said = nullptr;  // a line of the update's checks
    };
    const Case cases[] = {
        // Only the left end needs more: the drawn #9 stays in the middle and
        // at the right, the left takes ⌈15.48 / 6.469⌉ = 3 #9.
        {"top #9 drawn, #7 computed", 0, {"#9", 2, 2, 2}, {"#7", 4, 2, 2}, {"#9", 3, 2, 2}},
        // 3 #7 = 11.61 over 4 #6 = 11.46 at the ends: 5 #6, never 4 #7 in
        // the middle.
        {"bottom #6 drawn, #7 computed", 1, {"#6", 4, 4, 4}, {"#7", 3, 2, 3}, {"#6", 5, 4, 5}},
        {"same size", 1, {"#8", 2, 2, 2}, {"#8", 4, 3, 4}, {"#8", 4, 3, 4}},
        {"drawn carries more everywhere", 0, {"#10", 4, 4, 4}, {"#8", 3, 2, 3}, {"#10", 4, 4, 4}},
        // 40.7 cm² at the left takes 15 #6, more than two layers hold: the
        // design's #10 is taken and the drawn middle keeps its 20.06 cm².
        {"drawn size does not fit", 0, {"#6", 2, 7, 2}, {"#10", 5, 1, 2}, {"#10", 0, 0, 0}},
        // 3 #4 = 3.80 cm² is one #7 by area, but a layer of one bar leaves a
        // stirrup corner empty: 2 #7; the size the design did not choose is
        // said, section by section.
        {"one bar of the drawn size", 1, {"#7", 2, 0, 0}, {"#4", 2, 3, 3}, {"#7", 2, 2, 2},
         "下層筋 中央: 設計 3-#4, 繪 2-#7"},
    };
    control()->mb_Rebar_Reset = 0;
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_group(spans[0]->get_rebar(), c.face, c.drawn.size, c.drawn.L, c.drawn.M, c.drawn.R);
        set_group(spans[0]->get_rebar(), 1 - c.face, "#8", 1, 1, 1);
        for (auto& story : beams) {
            set_group(*story[0]->get_rebar(), c.face, c.computed.size, c.computed.L, c.computed.M, c.computed.R);
            set_group(*story[0]->get_rebar(), 1 - c.face, "#8", 1, 1, 1);
        }
        CVORN_MemberRebar_BeamRC drawn;
        drawn.copy_rebar(spans[0]->get_rebar());
        control()->take_bar_checks();
        spans[0]->update_rebar();
        const std::string checks = control()->take_bar_checks().str();
        if (c.said) {
            EXPECT_NE(checks.find(c.said), std::string::npos) << checks;
        }
        const CVORN_MemberRebar_BeamRC& got = spans[0]->get_rebar();
        const long sizes[2] = {id(c.drawn.size), id(c.computed.size)};
        for (int p = 0; p < 3; ++p) {
            const CKT_Beam_Rebar_Group& g = got.mo_Core[p].mo_Group[c.face];
            EXPECT_GE(g.inq_area() + 1e-9, drawn.mo_Core[p].mo_Group[c.face].inq_area()) << p;
            EXPECT_GE(g.inq_area() + 1e-9, beams[0][0]->get_rebar()->mo_Core[p].mo_Group[c.face].inq_area()) << p;
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
                if (g.ml_Num[k] > 0) {
                    EXPECT_TRUE(g.size_of(k) == sizes[0] || g.size_of(k) == sizes[1]) << p << " layer " << k;
                    // One size per layer along the span, as it is drawn.
                    EXPECT_EQ(g.size_of(k), spans[0]->get_rebar_id(c.face, k)) << p << " layer " << k;
                }
        }
        if (c.expected.L > 0) {
            EXPECT_EQ(spans[0]->get_rebar_id(c.face, 0), id(c.expected.size));
            EXPECT_EQ(spans[0]->get_rebar6(c.face, 0), c.expected.L);
            EXPECT_EQ(spans[0]->get_rebar6(c.face, 1), c.expected.M);
            EXPECT_EQ(spans[0]->get_rebar6(c.face, 2), c.expected.R);
        } else {
            EXPECT_EQ(spans[0]->get_rebar_id(c.face, 0), id(c.expected.size));
        }
        // The other face kept its drawn bar.
        EXPECT_EQ(spans[0]->get_rebar6(1 - c.face, 1), 1);
    }

    // Taken anew, the envelope of the stories (2F 2 #10 at the left, 1F #7)
    // is laid in one size too, each section at least its envelope, in the
    // size that takes less steel: #7 5 3 3 (42.6 cm²; ⌈16.29 / 3.871⌉ = 5)
    // before #10 2 2 2 (48.9 cm²).
    control()->mb_Rebar_Reset = 1;
    set_group(*beams[0][0]->get_rebar(), 0, "#10", 2, 1, 1);
    set_group(*beams[1][0]->get_rebar(), 0, "#7", 2, 3, 3);
    spans[0]->update_rebar();
    const long expected[3] = {5, 3, 3};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(spans[0]->get_rebar().mo_Core[p].mo_Group[0].ml_Size, id("#7")) << p;
        EXPECT_EQ(spans[0]->get_rebar6(0, p), expected[p]) << p;
    }
    CVORN_DesignCtl_BeamRC::get()->mb_Girder_Top_GE_Btm = 1;
}
