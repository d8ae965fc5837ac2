// The rebar take-off: the bars of a continuous-beam drawing as rebar-use
// records (pieces by the span's own cut-off lengths, bars running on over a
// shared support, anchors at the ends, stirrups by zone), and the story
// reports of beams and columns (lines, couplers, bad input named and
// counted as 0).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_quantity.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"
#include "beam_fixtures.h"
#include "floor_material.h"
#include "model_builder.h"

namespace {

const long k4 = REBAR_ID("#4");
const long k8 = REBAR_ID("#8");

// Two spans on 60 cm columns, 800 and 500 cm centre to centre, 40 x 70,
// top #8 4/3/4, bottom #8 3/4/3, stirrups #4 @10/15/10, on story 3F of
// fc' 280, fy 4200.
struct TwoSpans {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("3F", 320).dummy_base().build();
    std::unique_ptr<CKT_DrawBeams> drawing = std::make_unique<CKT_DrawBeams>();
    TwoSpans() {
        CKT_Floor* story = building->get_floor("3F");
        story->get_Material_Properties().set(CVORN_Material_Properties::FC, 280);
        story->get_Material_Properties().set(CVORN_Material_Properties::FY, 4200);
        story->get_Material_Properties().set(CVORN_Material_Properties::FYS, 2800);
        drawing->set_floor_start(story, 1);
        for (double length : {800.0, 500.0}) {
            auto* span = new CKT_DrawSpan;
            span->set_Length_C2C(length);
            span->set_dimension(40, 70);
            span->get_support_LD().set(CVORN_Support::TYPE_C, nullptr, 60, 60);
            span->set_rebars(0, 0, k8, 4, 3, 4);
            span->set_rebars(1, 0, k8, 3, 4, 3);
            for (int p = 0; p < 3; ++p)
                span->get_rebar().mo_Core[p].mo_Stirrup = CVORN_Stirrup(1, k4, p == 1 ? 15 : 10);
            EXPECT_EQ(drawing->add_record(span), 1);
        }
        drawing->get_support_RD().set(CVORN_Support::TYPE_C, nullptr, 60, 60);
    }
    CKT_DrawSpan* span(long i) { return drawing->get_DrawSpan(i); }
};

std::vector<CVORN_RebarUse_Major_Beam*> bars(const CVORN_Objects<CVORN_RebarUse*>& list, long face, long reach) {
    std::vector<CVORN_RebarUse_Major_Beam*> out;
    for (CVORN_RebarUse* u : list)
        if (auto* b = dynamic_cast<CVORN_RebarUse_Major_Beam*>(u); b && b->get_face() == face && b->get_type() == reach)
            out.push_back(b);
    return out;
}

TEST(BeamDrawingQuantity, PiecesJoinsAnchorsAndStirrups) {
    TwoSpans t;
    std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
    beam_quantity::material_calculate(*t.drawing, 0, result);
    // Both spans are of no model beam: the last span's list is kept.
    ASSERT_EQ(result.size(), 1u);
    const auto& list = result[nullptr];
    double cut_L[2], cut_R[2];
    t.span(1)->cal_cutting_position(cut_L[0], cut_L[1], cut_R[0], cut_R[1]);
    const double Ln = 500 - 30 - 30;
    // ldh = max(0.075 x 4200 x 2.54 / √280, 20.32, 15) = 47.815, + 12 db.
    const double anchor = 47.8151 + 12 * 2.54;
    // Top 4/3/4, but the two top cut-offs and the straight-bar gap (80)
    // reach over the 440 clear span: the elevation runs the end bars
    // through, the drawing now stores 4/4/4, and the take-off measures four
    // through bars (kept: the take-off raises the stored middle count).
    EXPECT_GE(cut_L[0] + cut_R[0] + 80.0, Ln);
    EXPECT_EQ(t.span(1)->get_rebar(0, 0, 1), 4);
    auto through = bars(list, 0, 7);
    ASSERT_EQ(through.size(), 4u);
    for (auto* b : through) {
        // Running on from the span before over half the 60 cm column; anchored at the far end.
        EXPECT_NEAR(b->get_length(), Ln + 30, 1e-9);
        EXPECT_EQ(b->get_anchor(0), 0.0);
        EXPECT_NEAR(b->get_anchor(1), anchor, 1e-3);
    }
    EXPECT_TRUE(bars(list, 0, 4).empty());
    EXPECT_TRUE(bars(list, 0, 1).empty());
    // The first span (740 clear) is not short: 4/3/4 stays, with three
    // through bars and one piece at each end; its right piece runs on over
    // the column into the second span.
    EXPECT_EQ(t.span(0)->get_rebar(0, 0, 1), 3);
    EXPECT_GE(cut_R[0], 157.47 - 1e-6);  // at least f x Ld of a #8 top bar
    // Bottom 3/4/3: three through, one middle piece between the two cuts.
    ASSERT_EQ(bars(list, 1, 7).size(), 3u);
    auto middle = bars(list, 1, 2);
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_NEAR(middle[0]->get_length(), Ln - cut_L[1] - cut_R[1], 1e-9);
    // Stirrups as the elevation lays them: end zones max(2 x 70, 0.25 x 440)
    // = 140 from the faces, the first 5 cm off: int(135/10 + 1.95) = 15 each
    // end, the last ones at 145 and 295; between them int(150/15 + 0.95) - 1
    // = 9 in the middle.
    long hoops = 0;
    for (CVORN_RebarUse* u : list)
        if (std::string(u->get_class_name()) == "CVORN_RebarUse_Hoop") {
            ++hoops;
            EXPECT_EQ(u->get_num(), 39);
            EXPECT_EQ(u->get_id(), k4);
        }
    EXPECT_EQ(hoops, 1);
}

TEST(BeamDrawingQuantity, StirrupFormsAndLevelSteps) {
    {
        TwoSpans t;
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
        beam_quantity::material_calculate(*t.drawing, 1, result);
        long u = 0, tie = 0;
        for (CVORN_RebarUse* r : result[nullptr]) {
            u += std::string(r->get_class_name()) == "CVORN_RebarUse_HoopU";
            tie += std::string(r->get_class_name()) == "CVORN_RebarUse_Tie";
        }
        EXPECT_EQ(u, 1);
        EXPECT_EQ(tie, 1);
    }
    {
        // The second span's top 20 cm lower (tolerance 3): its top bars are
        // anchored at the left instead of running on.
        TwoSpans t;
        t.span(1)->set_relative_height(-20);
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
        beam_quantity::material_calculate(*t.drawing, 0, result);
        for (auto* b : bars(result[nullptr], 0, 7)) {
            EXPECT_GT(b->get_anchor(0), 0.0);
            EXPECT_NEAR(b->get_length(), 440, 1e-9);
        }
    }
    {
        // No bars ready: nothing at all.
        CKT_DrawBeams empty;
        auto* span = new CKT_DrawSpan;
        span->set_Length_C2C(500);
        empty.add_record(span);
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
        beam_quantity::material_calculate(empty, 0, result);
        EXPECT_TRUE(result.empty());
    }
}

// ---- the story reports ----------------------------------------------------------------

// Story 2F with columns C1 (0, 0) and C2 (600, 0) of 60 x 60 and the girder
// B1 between them; 1F with C2 (0, 0), 70 x 70, under 2F's C1. Column
// drawings on a sheet of the building's column controller: 2F's C1 with
// 12 #8, 1F's C2 with 16 #8; 2F's C2 has none.
struct Story : beam_test::Model {
    CKT_Column_RC* c1 = nullptr;
    CKT_Column_RC* c2 = nullptr;
    CKT_Column_RC* below = nullptr;
    CKT_DrawGrid_Column* table = nullptr;
    Story() {
        c1 = column("2F", 0, 0, 60, 60);
        c2 = column("2F", 600, 0, 60, 60);
        below = column("1F", 0, 0, 70, 70);
        for (CKT_Column_RC* c : {c1, c2, below}) c->get_pFrame_Section()->set_pMaterial(c280());
        CKT_Beam_RC* b1 = beam("2F", "B1", 0, 0, 600, 0, 40, 70);
        b1->get_pFrame_Section()->set_pMaterial(c280());
        complete();
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        building->get_DrawCtl_Column()->add_record(sheet);
        give("2F", c1, 60, 4, 4);
        give("1F", below, 70, 5, 5);
    }
    void give(const char* story_name, CKT_Column_RC* c, double size, long nEnd, long nSide) {
        auto* d = new CKT_DrawColumns_RECT;
        EXPECT_EQ(table->add_record(d), 1);
        d->init_data(building->get_floor(story_name), 1, c->get_name().GetString());
        d->set_dimension(size, size);
        d->get_end_bars().init_rebar(k8, nEnd);
        d->get_side_bars().init_rebar(k8, nSide);
        for (int z = 0; z < 3; ++z) d->get_stirrup(z) = CVORN_Stirrup(1, k4, z == 2 ? 15 : 10);
        d->set_confined_length(70);
    }
};

TEST(StoryMaterial, ColumnReportCouplersAndAColumnWithoutDrawing) {
    Story m;
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 2;
    std::vector<double> weights(CVORN_RebarTableCtl::get()->get_active_table()->get_count(), 7.0);
    double total = -1;
    CString report, couplers = "old";
    CVORN_Diagnostics::Capture capture;
    material_calculate_column(m.story("2F"), settings, 0, report, couplers, weights, total);
    const std::string text = report.str();
    EXPECT_EQ(text.rfind("Floor: 2F  column count= 2\n" + std::string(60, '-') + "\n", 0), 0u) << text;
    // The column without drawing: 0.00, after an empty line.
    EXPECT_NE(text.find("\n\n    2         2F"), std::string::npos) << text;
    EXPECT_NE(text.find("       0.00\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n\n    1"), std::string::npos) << text;
    // Six bars run on from the column below by couplers (12 on 16, both sizes 10 cm larger below).
    EXPECT_EQ(couplers, CString("   #8-#8 x   6")) << text;
    EXPECT_GT(total, 0.0);
    double sum = 0;
    for (size_t s = 0; s < weights.size(); ++s) {
        const bool used = static_cast<long>(s) == k8 || static_cast<long>(s) == k4;
        EXPECT_EQ(used ? 0.0 : weights[s], 0.0);
        sum += weights[s];
    }
    EXPECT_NEAR(sum, total, 1e-6);
    CString line;
    line.Format("%38s%10.lf\n\n", "sum of all columns", total);
    EXPECT_EQ(text.substr(text.size() - line.str().size()), line.str());
    // The column without drawing is named.
    bool named = false;
    for (const auto& r : capture.reports()) named = named || (r.text.find("2F") != std::string::npos &&
                                                              r.text.find(m.c2->get_name().str()) != std::string::npos);
    EXPECT_TRUE(named);
}

TEST(StoryMaterial, ColumnDetailsListEachUsage) {
    Story m;
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 1;
    std::vector<double> weights(9, 0.0);
    double total = 0;
    CString report, couplers;
    CVORN_Diagnostics::Capture capture;
    material_calculate_column(m.story("2F"), settings, 1, report, couplers, weights, total);
    const std::string text = report.str();
    EXPECT_NE(text.find("        鋼筋         鋼筋    單位重   (    a       b      a   lsto) x  N  =  總重 續接\n"),
              std::string::npos);
    EXPECT_NE(text.find("      柱主筋"), std::string::npos) << text;
    EXPECT_NE(text.find("      箍筋"), std::string::npos) << text;
    EXPECT_TRUE(couplers.IsEmpty());
}

TEST(StoryMaterial, ABeamReportOfAStoryWithoutFloorFrames) {
    Story m;
    CVORN_Ctl_Material_Beam settings;
    settings.ml_SpliceType = 0;
    std::vector<double> weights(9, 3.0);
    double total = -1;
    CString report;
    material_calculate_beam(m.story("3F"), settings, 1, report, weights, total);
    EXPECT_EQ(total, 0.0);
    for (double w : weights) EXPECT_EQ(w, 0.0);
    const std::string expected = "Floor: 3F  連續梁數目: 0 \n"
                                 "  No 跨數  鋼筋 +搭接 =   總重  各跨\n"
                                 "           重量  重量           名稱\n" +
                                 std::string(64, '-') + "\n" + std::string(64, '-') + "\n" +
                                 "     sum of all beams       0.0\n\n\n"
                                 "Floor: 3F  beam count= 0 各跨資料如下:\n" +
                                 std::string(64, '-') + "\n" + "    No      樓名            編號,單跨       重量\n" +
                                 "  " + std::string(90, '-') + "\n";
    EXPECT_EQ(report.str(), expected);
}

}  // namespace

// ---- the cases the take-off is worked by -----------------------------------------------------------

TEST(BeamDrawingQuantity, CountsFourTwoFourAndAOneZoneSpan) {
    // One layer 4/2/4 in a span 1060 on 60 cm columns (Ln 1000, far longer
    // than the two top cut-offs and the straight-bar gap): two through bars,
    // two left pieces of the left negative cut-off, two right pieces of the
    // right one.
    {
        TwoSpans t;
        t.drawing->get_DrawSpans().del_child(t.span(1));
        ASSERT_EQ(t.drawing->get_DrawSpans_Count(), 1);
        CKT_DrawSpan& span = *t.span(0);
        span.set_Length_C2C(1060);
        span.set_rebars(0, 0, k8, 4, 2, 4);
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
        beam_quantity::material_calculate(*t.drawing, 0, result);
        const auto& list = result[nullptr];
        double cut_L[2], cut_R[2];
        span.cal_cutting_position(cut_L[0], cut_L[1], cut_R[0], cut_R[1]);
        ASSERT_DOUBLE_EQ(t.drawing->inq_net_length(&span), 1000.0);
        ASSERT_LT(cut_L[0] + cut_R[0] + 80.0, 1000.0);
        const auto through = bars(list, 0, 7), left = bars(list, 0, 4), right = bars(list, 0, 1);
        ASSERT_EQ(through.size(), 2u);
        ASSERT_EQ(left.size(), 2u);
        ASSERT_EQ(right.size(), 2u);
        EXPECT_TRUE(bars(list, 0, 2).empty());
        for (auto* b : through) EXPECT_NEAR(b->get_length(), 1000.0, 1e-9);
        for (auto* b : left) EXPECT_NEAR(b->get_length(), cut_L[0], 1e-9);
        for (auto* b : right) EXPECT_NEAR(b->get_length(), cut_R[0], 1e-9);
        EXPECT_EQ(span.get_rebar(0, 0, 1), 2);  // the drawing as it was
    }
    // A span 360 (Ln 300) with a wall under its whole length: one stirrup
    // zone, int((300 - 5 - 5) / 15 + 0.95 + 1) = 21; its 4/2/4 top runs
    // through (short span), the drawing's middle count raised to 4.
    {
        TwoSpans t;
        t.drawing->get_DrawSpans().del_child(t.span(1));
        CKT_DrawSpan& span = *t.span(0);
        span.set_Length_C2C(360);
        span.set_rebars(0, 0, k8, 4, 2, 4);
        span.get_walls_btm() = {30.0f, 330.0f};
        for (auto& core : span.get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, k4, 15);
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
        beam_quantity::material_calculate(*t.drawing, 0, result);
        const auto& list = result[nullptr];
        ASSERT_DOUBLE_EQ(t.drawing->inq_net_length(&span), 300.0);
        long stirrups = 0;
        for (CVORN_RebarUse* u : list)
            if (std::string(u->get_class_name()) == "CVORN_RebarUse_Hoop") stirrups += u->get_num();
        EXPECT_EQ(stirrups, 21);
        EXPECT_EQ(bars(list, 0, 7).size(), 4u);
        EXPECT_EQ(span.get_rebar(0, 0, 1), 4);
    }
}
