// Stirrup zones and side bars of the continuous elevation: the zone counts
// and lengths of the worked spans of docs/engineering.md, the end-zone
// length of girders and beams, the wall-driven layouts as a table, what
// each layout draws, the bad inputs (empty stirrups, spacing 0, a wall zone
// outside the span, side bars with no depth), and the side bars' heights,
// leader and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CTMP_Support.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "beam_stirrup_zones.h"
#include "elevation_pass.h"
#include "model_builder.h"

namespace {

long bar(const char* name) { return REBAR_ID(name); }

CVORN_Stirrup stirrup(long sets, const char* size, double spacing) { return CVORN_Stirrup(sets, bar(size), spacing); }

// Story 2F (and 1F below) with RC beams B1, B2, ... of 40 x 60 in a row, a
// sheet of the building's beam drawing controller, and drawings of 2F on
// 60 cm columns drawn in the elevation format.
struct model {
    std::unique_ptr<CKT_Building> building;
    CKT_DrawSheet_Beam* sheet = nullptr;

    explicit model(const std::vector<double>& lengths) {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X60", 40, 60);
        CKT_Floor& story = *building->get_floor("2F");
        double x = 0;
        CKT_Joint* i = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, 720));
        for (size_t b = 0; b < lengths.size(); ++b) {
            x += lengths[b];
            const std::string jn = "J" + std::to_string(b + 1), name = "B" + std::to_string(b + 1);
            CKT_Joint* j = vorn_test::add_joint_at(*building, jn.c_str(), MKT_Vector3d(x, 0, 720));
            vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), i, j, section)->cal_net_length();
            i = j;
        }
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("S1");
        control().add_record(sheet);
        CKT_DrawBeams_Parameters& p = parameters();
        p.mb_Stirrup_Show_Count = 1;
        p.stirrup.m_Show_Num_M = 1;
        p.mb_Stirrup_Show_Middle_If_LMR_Equal = 0;
        p.mb_Stirrup_Show_Multi_Lines = 1;
        p.mo_Stirrup_SetNumber_Str = "x";
        p.mo_Stirrup_Connecting_Str = "";
        p.mo_Stirrup_HLine_LCS.set_value(0);
        p.mb_Stirrup_Range_To_HLine = 1;
        p.mb_Stirrup_Show_Middle_Length = 1;
        p.mb_Stirrup_If_Middle_Use_Guide_Lines = 0;
    }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }
    CKT_DrawBeams_Parameters& parameters() { return control().get_Parameters(); }

    CKT_DrawBeams* drawing(const std::vector<double>& lengths) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), 1);
        for (size_t k = 0; k < lengths.size(); ++k) {
            auto* span = new CKT_DrawSpan;
            const std::string name = "B" + std::to_string(k + 1);
            span->set_model_name(name.c_str());
            span->set_name(name.c_str());
            span->set_Length_C2C(lengths[k]);
            span->set_dimension(40, 60);
            span->set_UpColumn_Width_L(60);
            span->get_support_LD().init("C", "60", "60");
            span->reset_rebar();
            EXPECT_EQ(span->set_rebars(0, 0, bar("#8"), 4, 2, 4), 1);
            EXPECT_EQ(span->set_rebars(1, 0, bar("#8"), 3, 3, 3), 1);
            EXPECT_EQ(d->add_record(span), 1);
        }
        d->set_UpColumn_Width_R(60);
        d->get_support_RD().init("C", "60", "60");
        EXPECT_EQ(sheet->add_record(d), 1);
        return d;
    }
    static void draw(CKT_DrawBeams_Layout& layout) { draw_elevation_pass(layout); }
    static void draw(CKT_DrawBeams& d) { draw_elevation_pass(d); }
};

void set_stirrups(CKT_DrawSpan& span, const CVORN_Stirrup& L, const CVORN_Stirrup& M, const CVORN_Stirrup& R) {
    span.get_rebar().mo_Core[0].mo_Stirrup = L;
    span.get_rebar().mo_Core[1].mo_Stirrup = M;
    span.get_rebar().mo_Core[2].mo_Stirrup = R;
}

// The texts of layer kind `kind` marked with the span, in order.
std::vector<std::string> texts_of(const CKT_Draw& d, long kind, const CRecord* span = nullptr) {
    std::vector<std::string> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.attribute == kind && p.text >= 0 && (!span || p.mark == span))
            out.push_back(d.get_Array_String()[static_cast<size_t>(p.text)].GetString());
    return out;
}

// The x of the vertical lines of layer kind 10 marked with the span.
std::vector<double> stirrup_lines(const CKT_Draw& d, const CRecord* span) {
    std::vector<double> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.attribute == 10 && p.mark == span && p.kind == CKT_Draw::KIND_SEG && p.points.size() == 2 &&
            p.points[0].x == p.points[1].x)
            out.push_back(std::round(p.points[0].x * 100.0) / 100.0);
    return out;
}

// Heights of the side-bar lines (layer kind 13) marked with the span.
std::vector<double> side_bar_heights(const CKT_Draw& d, const CRecord* span) {
    std::vector<double> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.attribute == 13 && p.mark == span && p.kind == CKT_Draw::KIND_SEG)
            out.push_back(std::round(p.points[0].y * 1000.0) / 1000.0);
    return out;
}

class BeamStirrup : public ::testing::Test {
protected:
    void SetUp() override {
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        ctl = *CVORN_DesignCtl_BeamRC::get();
    }
    void TearDown() override {
        *CVORN_DesignCtl_BeamRC::get() = ctl;
        CKTUI_Manager::get()->set_output_sink(nullptr);
    }
    CVORN_DesignCtl_BeamRC ctl;
};

}  // namespace

// The worked spans of docs/engineering.md ("Stirrup zones"), first stirrup
// 5 cm from each face.
TEST_F(BeamStirrup, ZoneCountsOfTheWorkedSpans) {
    using vorn::stirrup_zones::zone_count;
    // One zone: Z - a = 100, s = 15: int(100 / 15 + 1.95) = int(8.62) = 8.
    EXPECT_EQ(zone_count(100, stirrup(1, "#4", 15)), 8);
    EXPECT_EQ(zone_count(90, stirrup(1, "#4", 15)), 7);      // 6 + 1.95
    EXPECT_EQ(zone_count(90.5, stirrup(1, "#4", 15)), 7);    // 6.03 + 1.95: within 5 % of a spacing
    EXPECT_EQ(zone_count(91, stirrup(1, "#4", 15)), 8);      // 6.07 + 1.95
    EXPECT_EQ(zone_count(100, stirrup(1, "#4", 0)), 0);      // spacing 0
    EXPECT_EQ(zone_count(100, stirrup(0, "#4", 15)), 0);     // no set
    EXPECT_EQ(zone_count(100, CVORN_Stirrup()), 0);          // no bar
    EXPECT_EQ(zone_count(-40, stirrup(1, "#4", 15)), 0);

    const struct {
        const char* what;
        double Ln, end;
        CVORN_Stirrup L, M, R;
        long counts[3];
        double lengths[3];
        double p[4];
    } rows[] = {
        // Girder 40 x 60, Ln 600: end zones max(2 x 60, 0.25 x 600) = 150;
        // #4@10 at the ends: int(145 / 10 + 1.95) = 16, last at 155 and 445;
        // #4@15 between: int(290 / 15 + 0.95) - 1 = 19.
        {"girder", 600, 150, stirrup(1, "#4", 10), stirrup(1, "#4", 15), stirrup(1, "#4", 10), {16, 19, 16},
         {150, 300, 150}, {5, 150, 450, 595}},
        // Beam 30 x 50, Ln 500: 0.25 x 500 = 125; #3@15: int(120 / 15 +
        // 1.95) = 9, last at 125 and 375; #3@20: int(250 / 20 + 0.95) - 1 = 12.
        {"beam", 500, 125, stirrup(1, "#3", 15), stirrup(1, "#3", 20), stirrup(1, "#3", 15), {9, 12, 9},
         {125, 250, 125}, {5, 125, 375, 495}},
        // A fractional end zone is taken up to whole centimetres.
        {"whole cm", 500, 124.2, stirrup(1, "#3", 15), stirrup(1, "#3", 20), stirrup(1, "#3", 15), {9, 12, 9},
         {125, 250, 125}, {5, 125, 375, 495}},
        // End zones longer than half the span meet in the middle; the right
        // zone counts only the stirrups right of the left zone's last one
        // (left 5 .. 105 at 10: 11; right from 195 leftward, 10 right of 105).
        {"zones meet", 200, 150, stirrup(1, "#4", 10), stirrup(1, "#4", 15), stirrup(1, "#4", 10), {11, 0, 9},
         {100, 0, 100}, {5, 100, 100, 195}},
        // An empty middle stirrup: no middle stirrups, the ends as before.
        {"empty middle", 600, 150, stirrup(1, "#4", 10), stirrup(1, "#4", 0), stirrup(1, "#4", 10), {16, 0, 16},
         {150, 300, 150}, {5, 150, 450, 595}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        long counts[3];
        double lengths[3], p[4];
        ASSERT_EQ(cal_stirrup_LMR(5, 5, r.end, 60, r.Ln, r.L, r.M, r.R, counts, lengths, p), 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(counts[k], r.counts[k]) << k;
            EXPECT_DOUBLE_EQ(lengths[k], r.lengths[k]) << k;
        }
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(p[k], r.p[k]) << k;
    }
    // Two zones meeting 280 cm from the left face of a 540 cm span: left
    // #4@10 from 5: int(275 / 10 + 1.95) = 29 (last at 285); right #4@15
    // from 535: int(255 / 15 + 1.95) = 18, last at 280, which is left of
    // 285: the one stirrup shared is dropped, 17.
    long counts[3];
    double lengths[3], p[4];
    ASSERT_EQ(cal_stirrup_LR(5, 5, 1, 60, 540, 280, stirrup(1, "#4", 10), stirrup(1, "#4", 15), stirrup(1, "#4", 15),
                             counts, lengths, p),
              1);
    EXPECT_EQ(counts[0], 29);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 17);
    EXPECT_DOUBLE_EQ(lengths[0], 280);
    EXPECT_DOUBLE_EQ(lengths[2], 260);
    EXPECT_DOUBLE_EQ(p[1], 280);
    EXPECT_DOUBLE_EQ(p[2], 280);
    EXPECT_DOUBLE_EQ(p[3], 535);
    EXPECT_EQ(cal_stirrup_LMR(5, 5, 150, 60, 0, stirrup(1, "#4", 10), stirrup(1, "#4", 10), stirrup(1, "#4", 10),
                              counts, lengths, p),
              0);
}

TEST_F(BeamStirrup, EndZoneLengthOfGirdersAndBeams) {
    CKT_Parameter_RC_Beam girder, beam;
    girder.stirrup.md_End_Range_Factor_H = 2.0;
    girder.stirrup.md_End_Range_Factor_Ln = 0.25;
    beam.stirrup.md_End_Range_Factor_H = 0.0;
    beam.stirrup.md_End_Range_Factor_Ln = 0.25;
    EXPECT_DOUBLE_EQ(girder.cal_stirrup_EndLen(60, 600), 150);  // 0.25 Ln
    EXPECT_DOUBLE_EQ(girder.cal_stirrup_EndLen(90, 600), 180);  // 2 h
    EXPECT_DOUBLE_EQ(beam.cal_stirrup_EndLen(90, 600), 150);
    EXPECT_DOUBLE_EQ(beam.cal_stirrup_EndLen(90, NAN), 0);
    // Whole centimetres up, at most half the clear span: the one length the
    // design's zones, the drawing, the list and the take-off all take.
    EXPECT_DOUBLE_EQ(beam.cal_stirrup_EndLen(70, 750), 188);     // 187.5
    EXPECT_DOUBLE_EQ(girder.cal_stirrup_EndLen(100, 250), 125);  // 2 h = 200 > 250 / 2
    EXPECT_DOUBLE_EQ(girder.cal_stirrup_EndLen(100, 0), 0);

    // On a drawing: the start story's girder record (the span stands on
    // columns); 0.25 Ln without a start story.
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    ASSERT_EQ(span.is_girder(), 1);
    span.set_dimension(40, 90);
    EXPECT_DOUBLE_EQ(span.cal_stirrup_EndLen(), 180);  // 2 x 90 > 0.25 x 540
    d->set_floor_start(nullptr, 1);
    EXPECT_DOUBLE_EQ(span.cal_stirrup_EndLen(), 0.25 * span.inq_net_length());
}

// A narrow girder on wide columns: 25 x 50 between 80 cm columns, 600 cm
// centre to centre. Ln = 600 - (40 + 40) = 520; end zones max(2 x 50,
// 0.25 x 520) = 130; #4@10 at the ends: int((130 - 5) / 10 + 1.95) = 14
// each, the last at 5 + 13 x 10 = 135 and 515 - 130 = 385; #4@15 between
// them: int(250 / 15 + 0.95) - 1 = 16 (the middle zone's length 520 - 260
// = 260). The drawing, the take-off and the listing read these counts from
// the one function.
TEST_F(BeamStirrup, NarrowGirderOnWideColumnsZonesByHand) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    span.set_dimension(25, 50);
    span.get_support_LD().set_width(80);
    d->get_support_RD().set_width(80);
    ASSERT_EQ(span.is_girder(), 1);
    EXPECT_DOUBLE_EQ(span.inq_net_length(), 520);
    EXPECT_DOUBLE_EQ(span.cal_stirrup_EndLen(), 130);
    set_stirrups(span, stirrup(1, "#4", 10), stirrup(1, "#4", 15), stirrup(1, "#4", 10));
    long counts[3] = {};
    double lengths[3] = {}, p[4] = {};
    span.cal_stirrup_zones_LMR(5.0, 5.0, span.inq_net_length(), counts, lengths, p);
    EXPECT_EQ(counts[0], 14);
    EXPECT_EQ(counts[1], 16);
    EXPECT_EQ(counts[2], 14);
    EXPECT_DOUBLE_EQ(lengths[0], 130);
    EXPECT_DOUBLE_EQ(lengths[1], 260);
    EXPECT_DOUBLE_EQ(lengths[2], 130);
}

// The layout by the walls on and under a 600 cm span between 60 cm
// columns (wall x from the left support's centre; faces at 30 and 570;
// wall offset w = 20).
TEST_F(BeamStirrup, WallLayouts) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawBeams_Layout pass(*d);
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    model::draw(pass);
    ASSERT_EQ(pass.mo_Supports_2D.size(), 2u);
    const CTMP_Support& S_L = pass.mo_Supports_2D[0];
    const CTMP_Support& S_R = pass.mo_Supports_2D[1];
    CVORN_DesignCtl_BeamRC::get()->md_Wall_Zone_Reduction = 20;
    const struct {
        const char* what;
        int wall_switch;
        std::vector<float> under, on;
        long kind;
        double length;
    } rows[] = {
        {"no wall", 1, {}, {}, 0, 0},
        {"wall under from the left support to 3.0 m", 1, {30, 330}, {}, 2, 330 - 30 - 20},
        {"wall under starting 8 cm off the face", 1, {38, 330}, {}, 2, 280},
        {"the same wall reaching the right support", 1, {30, 570}, {}, 4, 540},
        {"wall under from 2.5 m to the right support", 1, {250, 565}, {}, 3, 220 + 20},
        {"wall under in the middle", 1, {200, 400}, {}, 0, 0},
        {"two walls under change nothing", 1, {30, 200, 300, 570}, {}, 0, 0},
        {"wall on the beam from the left column", 1, {}, {30, 330}, 2, 280},
        {"a wall under that fits neither end leaves the one on top", 1, {200, 400}, {30, 570}, 4, 540},
        {"wall switch off", 0, {30, 330}, {}, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CVORN_DesignCtl_BeamRC::get()->mb_Wall_Two_Zones = r.wall_switch;
        span.get_walls_btm() = r.under;
        span.get_walls_top() = r.on;
        double length = -1;
        EXPECT_EQ(span.cal_stirrup_type(S_L, S_R, &m.control(), length), r.kind);
        if (r.kind != 0) { EXPECT_NEAR(length, r.length, 1e-3); }
    }
}

// What each layout draws on a 600 cm span (faces 30 and 570, Ln' 540).
TEST_F(BeamStirrup, LayoutsDrawn) {
    CVORN_DesignCtl_BeamRC::get()->mb_Wall_Two_Zones = 1;
    CVORN_DesignCtl_BeamRC::get()->md_Wall_Zone_Reduction = 20;
    const CVORN_Stirrup end = stirrup(1, "#4", 10), mid = stirrup(1, "#4", 15);
    const struct {
        const char* what;
        std::vector<float> under;
        CVORN_Stirrup L, M, R;
        std::vector<double> lines;
        std::vector<std::string> texts;
    } rows[] = {
        // Three zones: girder end zones max(2 x 60, 0.25 x 540) = 135;
        // int(130 / 10 + 1.95) = 14 at each end (last at 135 and 405 from
        // the face), int(270 / 15 + 0.95) - 1 = 17 between; zone lengths.
        {"three zones", {}, end, mid, end, {35, 165, 435, 565},
         {"14x#4@10", "17x#4@15", "14x#4@10", "135", "270", "135"}},
        // Wall layout 2: two zones meeting 280 from the left face (x 310).
        {"wall layout 2", {30, 330}, end, mid, mid, {35, 310, 565},
         {"29x#4@10", "17x#4@15"}},
        // Wall layout 4: one zone, Z = 540 - 5, count int(530 / 15 + 1.95) = 37.
        {"wall layout 4", {35, 565}, mid, mid, mid, {35, 565}, {"37x#4@15"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        model m({600});
        CKT_DrawBeams* d = m.drawing({600});
        CKT_DrawSpan& span = *d->get_DrawSpan(0);
        span.get_walls_btm() = r.under;
        set_stirrups(span, r.L, r.M, r.R);
        model::draw(*d);
        EXPECT_EQ(stirrup_lines(*d, &span), r.lines);
        EXPECT_EQ(texts_of(*d, 12, &span), r.texts);
    }
}

// One zone under a wall over a 110 cm clear span: Z - a = 110 - 5 - 5 = 100,
// #4@15: 8 stirrups.
TEST_F(BeamStirrup, OneZoneCountOfEight) {
    CVORN_DesignCtl_BeamRC::get()->mb_Wall_Two_Zones = 1;
    model m({170});
    CKT_DrawBeams* d = m.drawing({170});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    span.get_walls_btm() = {35, 135};
    set_stirrups(span, stirrup(1, "#4", 15), stirrup(1, "#4", 15), stirrup(1, "#4", 15));
    model::draw(*d);
    EXPECT_EQ(texts_of(*d, 12, &span), (std::vector<std::string>{"8x#4@15"}));
    EXPECT_EQ(stirrup_lines(*d, &span), (std::vector<double>{35, 135}));
}

// Three equal stirrups: one middle text with the summed count and only the
// outer line groups when the parameters ask; three zones otherwise. Sets
// draw one line each, or one line per group without the multi-line switch.
TEST_F(BeamStirrup, EqualStirrupsAndSets) {
    CVORN_DesignCtl_BeamRC::get()->mb_Wall_Two_Zones = 1;
    CVORN_DesignCtl_BeamRC::get()->md_Short_Length = 200;
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    const CVORN_Stirrup s = stirrup(1, "#4", 10);
    set_stirrups(span, s, s, s);
    model::draw(*d);
    // 14 + int(270 / 10 + 0.95) - 1 + 14 = 14 + 26 + 14.
    EXPECT_EQ(texts_of(*d, 12, &span), (std::vector<std::string>{"14x#4@10", "26x#4@10", "14x#4@10", "135", "270", "135"}));
    m.parameters().mb_Stirrup_Show_Middle_If_LMR_Equal = 1;
    model::draw(*d);
    EXPECT_EQ(texts_of(*d, 12, &span), (std::vector<std::string>{"54x#4@10", "540"}));
    EXPECT_EQ(stirrup_lines(*d, &span), (std::vector<double>{35, 565}));

    // Three sets: groups of three lines 0.05 paper cm apart (2.5 at 1:50), inward.
    m.parameters().mb_Stirrup_Show_Middle_If_LMR_Equal = 0;
    set_stirrups(span, stirrup(3, "#4", 10), stirrup(3, "#4", 15), stirrup(3, "#4", 10));
    model::draw(*d);
    EXPECT_EQ(stirrup_lines(*d, &span),
              (std::vector<double>{35, 37.5, 40, 165, 162.5, 160, 435, 437.5, 440, 565, 562.5, 560}));
    EXPECT_EQ(texts_of(*d, 12, &span)[0], "14x3-#4@10");
    // Without a set-number string the count still stands apart from the
    // hoops: 14 sets of 3-#4@10 in the 135 cm end zone (int(125/10 + 1.95)
    // = 14), never "143-#4@10"; a single hoop keeps "14#4@10".
    m.parameters().mo_Stirrup_SetNumber_Str.Empty();
    model::draw(*d);
    EXPECT_EQ(texts_of(*d, 12, &span)[0], "14x3-#4@10");
    using vorn::stirrup_zones::zone_text;
    const struct {
        long count;
        bool show;
        const char* set_number;
        CVORN_Stirrup s;
        const char* text;
    } texts[] = {
        {14, true, "", stirrup(2, "#4", 14), "14x2-#4@14"},
        {14, true, "", stirrup(1, "#4", 14), "14#4@14"},
        {14, true, "x", stirrup(2, "#4", 14), "14x2-#4@14"},
        {14, false, "", stirrup(2, "#4", 14), "2-#4@14"},
    };
    for (const auto& t : texts) EXPECT_EQ(zone_text(t.count, t.show, t.set_number, "", t.s, 1.0).str(), t.text) << t.text;
    m.parameters().mo_Stirrup_SetNumber_Str = "x";
    m.parameters().mb_Stirrup_Show_Multi_Lines = 0;
    model::draw(*d);
    EXPECT_EQ(stirrup_lines(*d, &span), (std::vector<double>{35, 165, 435, 565}));
}

// Empty stirrups, spacing 0 and a wall zone outside the span: drawn without
// that part and reported with the span; nothing divides by a spacing of 0.
TEST_F(BeamStirrup, BadStirrupInputIsReportedBySpan) {
    CVORN_DesignCtl_BeamRC::get()->mb_Wall_Two_Zones = 1;
    CVORN_DesignCtl_BeamRC::get()->md_Wall_Zone_Reduction = 20;
    const CVORN_Stirrup good = stirrup(1, "#4", 10);
    const struct {
        const char* what;
        std::vector<float> under;
        CVORN_Stirrup L, M, R;
        size_t lines;
        const char* report;
    } rows[] = {
        {"spacing 0 in the middle", {}, good, stirrup(1, "#4", 0), good, 4, "the middle stirrup is empty"},
        {"no sets at the left", {}, stirrup(0, "#4", 10), good, good, 2, "the left stirrup is empty"},
        {"all three with spacing 0", {}, stirrup(1, "#4", 0), stirrup(1, "#4", 0), stirrup(1, "#4", 0), 0,
         "no stirrups"},
        {"one zone with spacing 0", {35, 565}, stirrup(1, "#4", 0), good, good, 0, "the left stirrup is empty"},
        // A wall from the left support shorter than the offset: its zone
        // would end left of the first stirrup; three zones instead.
        {"wall zone outside the span", {30, 45}, good, good, good, 4, "does not lie inside the clear span"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        model m({600});
        CKT_DrawBeams* d = m.drawing({600});
        CKT_DrawSpan& span = *d->get_DrawSpan(0);
        span.get_walls_btm() = r.under;
        set_stirrups(span, r.L, r.M, r.R);
        CVORN_Diagnostics::Capture capture;
        model::draw(*d);
        EXPECT_EQ(stirrup_lines(*d, &span).size(), r.lines);
        bool found = false;
        for (const auto& report : capture.reports())
            if (report.text.find("span 1 (B1)") != std::string::npos && report.text.find(r.report) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << r.report;
    }
}

// Side bars of a 40 x 60 span under a 15 cm slab (cover 4, pitch 4, 1 and
// 10 cm off the slab and the bottom layer): band from 16 to 42 below the
// top.
TEST_F(BeamStirrup, SideBars) {
    model m({600});
    CKT_DrawBeams_Parameters& p = m.parameters();
    p.md_Cover_SC = 4;
    p.md_Rebar_CC = 4;
    p.md_Torsion_Top_Slab_Distance = 1;
    p.md_Torsion_Btm_Slab_Distance = 10;
    p.ml_Torsion_Rebar_EndPt_Type = 0;
    p.ml_Torsion_Rebar_Text_Type = 0;
    p.mo_Rebar_Connecting_Str = "-";
    p.torsion.m_Guide.set_value(0);
    p.md_Length_Torsion_Text_Guide_Ydif = -2;
    CKT_Floor& story = *m.building->get_floor("2F");
    story.get_mpParameter_RC_Slab()->set_Thickness(15);
    story.get_mpParameter_RC_Slab()->set_Thickness_Lower(0);
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawBeams_Layout pass(*d);
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    const struct {
        const char* what;
        double slab, depth;
        long n;
        std::vector<double> below_top;  // depth of each line below the top
    } rows[] = {
        {"one in the middle", 15, 60, 1, {29}},
        {"two at a sixth of the band from its edges", 15, 60, 2, {20.333, 37.667}},
        {"three spread", 15, 60, 3, {16, 29, 42}},
        {"a thin slab: below the top bars' layer", 5, 60, 3, {9, 25.5, 42}},
    };
    // No stirrups: nothing else stands in the band.
    set_stirrups(span, CVORN_Stirrup(), CVORN_Stirrup(), CVORN_Stirrup());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        story.get_mpParameter_RC_Slab()->set_Thickness(r.slab);
        span.set_dimension(40, r.depth);
        span.get_rebar().ml_Torsion_Size = bar("#4");
        span.get_rebar().ml_Torsion_Num = r.n;
        model::draw(pass);
        const double top = pass.mo_Supports_2D[0].md_Top_R;
        std::vector<double> expected;
        for (double v : r.below_top) expected.push_back(std::round((top - v) * 1000.0) / 1000.0);
        const std::vector<double> got = side_bar_heights(*d, &span);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 2e-3) << k;
    }
    // Text and leader: "2-#4 E.F." in its own row under the bottom bar
    // texts (texts 12.5 high at 1:50, gap 6.25: first row max(0.5 x 50,
    // 6.25 + 6.25) = 25 under the bottom, rows max(0.45 x 50, 18.75) = 22.5
    // apart, so 25 + 22.5 = 47.5 under it), the leader through both lines,
    // marked when the parameters ask for arrows.
    story.get_mpParameter_RC_Slab()->set_Thickness(15);
    span.get_rebar().ml_Torsion_Num = 2;
    model::draw(pass);
    EXPECT_EQ(texts_of(*d, 15, &span), (std::vector<std::string>{"2-#4 E.F."}));
    const double top = pass.mo_Supports_2D[0].md_Top_R;
    for (const CKT_Draw::Primitive& q : d->get_primitives()) {
        if (q.mark != &span || q.attribute != 14) continue;
        ASSERT_EQ(q.kind, CKT_Draw::KIND_GUIDE_PLY);
        ASSERT_EQ(q.points.size(), 4u);
        EXPECT_NEAR(q.points[2].y, top - 60 - 47.5, 1e-4);
        EXPECT_EQ(q.flag, p.mb_Guide_With_Arrow ? 1 : 0);
    }
    // The text line moved off the lowest bar when it would come within the
    // arrow size of it: 0.7 paper cm (35 at 1:50).
    p.torsion.m_Guide.set_value(1);
    p.md_Length_Torsion_Text_Guide_Ydif = -0.1;
    p.md_X_Arrow = 0.2;
    model::draw(pass);
    for (const CKT_Draw::Primitive& q : d->get_primitives())
        if (q.mark == &span && q.attribute == 14) { EXPECT_NEAR(q.points[2].y, top - 37.667 - 35, 2e-3); }
    EXPECT_EQ(CKT_DrawBeams::inq_text_torsion(CTeam_Rebar{bar("#4"), 3}, "-", 1), "2x3-#4");

    // A count with no depth clear of the slab to spread over: a 30 cm beam
    // under the 15 cm slab (band from 16 down to 12 below the top... upside
    // down). The bars the beam needs are drawn all the same, over the depth
    // inside the covers, and the span says so.
    span.set_dimension(40, 30);
    CVORN_Diagnostics::Capture capture;
    model::draw(pass);
    EXPECT_FALSE(side_bar_heights(*d, &span).empty());
    bool found = false;
    for (const auto& report : capture.reports())
        if (report.text.find("span 1 (B1)") != std::string::npos && report.text.find("no depth") != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
}

// Seven side bars a face in two 40 x 60 spans whose stirrup texts stand at
// mid-height (12.5 high at 1:50): each bar one whole line from support
// centre to support centre, meeting the next span's at the support, the
// seven closing up in the room the texts leave in the band, none crossing
// a text.
TEST_F(BeamStirrup, SideBarsWholeClearOfStirrupTexts) {
    model m({600, 600});
    CKT_DrawBeams_Parameters& p = m.parameters();
    p.md_Cover_SC = 4;
    p.md_Rebar_CC = 4;
    p.md_Torsion_Top_Slab_Distance = 1;
    p.md_Torsion_Btm_Slab_Distance = 10;
    p.ml_Torsion_Rebar_EndPt_Type = 0;
    CKT_Floor& story = *m.building->get_floor("2F");
    story.get_mpParameter_RC_Slab()->set_Thickness(15);
    story.get_mpParameter_RC_Slab()->set_Thickness_Lower(0);
    CKT_DrawBeams* d = m.drawing({600, 600});
    // The text sizes of the controller's layer table, as a drawing update
    // gives them.
    d->set_entity_attributes(&m.control().get_array_entity_attribute());
    CKT_DrawBeams_Layout pass(*d);
    for (long k = 0; k < 2; ++k) {
        CKT_DrawSpan& span = *d->get_DrawSpan(k);
        set_stirrups(span, stirrup(1, "#4", 10), stirrup(1, "#4", 20), stirrup(1, "#4", 10));
        span.get_rebar().ml_Torsion_Size = bar("#4");
        span.get_rebar().ml_Torsion_Num = 7;
    }
    model::draw(pass);
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    size_t stirrup_texts = 0;
    for (const CKT_Draw::Primitive& q : d->get_primitives()) {
        if (q.points.empty() || (q.kind != CKT_Draw::KIND_TEXT && q.kind != CKT_Draw::KIND_CTL_TEXT)) continue;
        const CTALM_Entity_Attribute* a = d->inq_entity_attribute(q.attribute);
        ASSERT_NE(a, nullptr);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        CKT_DrawBeams_Layout::inq_text_ink_box(CString(d->inq_text(q)), a->mf_TextSize1, a->mf_TextSize2,
                                               a->ml_Placement, x0, y0, x1, y1);
        boxes.push_back({q.points[0].x + x0, q.points[0].y + y0, q.points[0].x + x1, q.points[0].y + y1});
        if (q.attribute == 12) ++stirrup_texts;
    }
    EXPECT_GE(stirrup_texts, 6u);
    const double top = pass.mo_Supports_2D[0].md_Top_R;
    std::vector<double> ends;
    for (long k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const CKT_DrawSpan* span = d->get_DrawSpan(k);
        std::vector<const CKT_Draw::Primitive*> lines;
        for (const CKT_Draw::Primitive& q : d->get_primitives())
            if (q.attribute == 13 && q.mark == span && q.kind == CKT_Draw::KIND_SEG) lines.push_back(&q);
        ASSERT_EQ(lines.size(), 7u);
        std::vector<double> heights;
        for (const CKT_Draw::Primitive* q : lines) {
            EXPECT_EQ(q->points[0].y, q->points[1].y);
            EXPECT_EQ(q->points[0].x, lines[0]->points[0].x);
            EXPECT_EQ(q->points[1].x, lines[0]->points[1].x);
            heights.push_back(q->points[0].y);
            for (const Box& b : boxes)
                EXPECT_FALSE(q->points[0].y > b.y0 && q->points[0].y < b.y1 &&
                             std::max(q->points[0].x, q->points[1].x) > b.x0 &&
                             std::min(q->points[0].x, q->points[1].x) < b.x1)
                    << "line at " << top - q->points[0].y << " below the top crosses a text";
        }
        // Top down, each its own height, within the band 16 to 42 below
        // the top; here the zone lengths (8.3 to 25 below the top, 3.1 clear
        // of them) and the stirrup texts (36.2 to 52.9) leave it 28.1 to 33.1.
        EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend()));
        EXPECT_EQ(std::adjacent_find(heights.begin(), heights.end()), heights.end());
        EXPECT_NEAR(top - heights.front(), 28.125, 1e-3);
        EXPECT_NEAR(top - heights.back(), 33.083, 1e-3);
        ends.push_back(std::min(lines[0]->points[0].x, lines[0]->points[1].x));
        ends.push_back(std::max(lines[0]->points[0].x, lines[0]->points[1].x));
    }
    EXPECT_NEAR(ends[1], ends[2], 1e-6);
    EXPECT_NEAR(ends[1] - ends[0], 600, 1e-6);
}
