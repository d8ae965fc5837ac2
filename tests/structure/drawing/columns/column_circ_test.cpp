// The circular drawn column: bundles on the ring (reference positions),
// re-bundling of crowded bars (area kept, at most three a bundle, the
// column named when even three do not fit), the design results of its
// members, the section picture, the text records and record text, the hoop
// count, main-bar quantities with the column below, the P-M curve against
// the squash load worked by hand, and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CMatrix.h"
#include "CVORN_Error.h"
#include "CDxfOut.h"
#include "CKT_Building.h"
#include "binary_model_file.h"
#include "text_model_file.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Table.h"
#include "CStdioFile.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"
#include "MKT_Vector2d.h"
#include "archive_bytes.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "text_codec.h"

namespace {

// Bar sizes pass between drawing, hoops and design results as these ids and not as texts. A hoop
// made from kHoop4 at spacing 10 reads back as "#4@10".
const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kHoop4 = REBAR_ID("#4");
const long kHoop5 = REBAR_ID("#5");

// The using-declaration makes set_rebar_column callable from outside the class, so a test can hand
// a member a ready design result without running the design.
class probe_column : public CKT_Column_RC {
public:
    using CKT_Member_Line::set_rebar_column;
};

// Copies the texts in the order they were reported. Comparing the whole vector therefore checks
// the number and the order of the reports as well as their wording.
std::vector<std::string> reported(const CVORN_Diagnostics::Capture& capture) {
    std::vector<std::string> out;
    for (const auto& r : capture.reports()) out.push_back(r.text);
    return out;
}

// inq_rebars fills a map from size id to count. The sum runs over the sizes, so a drawing with
// mixed sizes is counted in full.
long bars_of(CKT_DrawColumns_CIRC& d) {
    std::map<long, long> counts;
    d.inq_rebars(counts);
    long n = 0;
    for (const auto& [size, count] : counts) n += count;
    return n;
}

// Keeps the bundles' order round the ring, so a test can see which places hold two or three bars
// and not just the total.
std::vector<long> bars_per_bundle(const CKT_DrawColumns_CIRC& d) {
    std::vector<long> out;
    for (const CBundleX_Rebar& b : d.get_bundles()) out.push_back(b.inq_count());
    return out;
}

// A D 60 RC column C1 on 2F and 1F and its circular drawing over both
// stories, in a table of a sheet of the building's column controller.
struct model {
    // The building is the one object this struct deletes itself. The column and drawing pointers
    // lead into its floors and its column controller, so they must not outlive the model.
    std::unique_ptr<CKT_Building> building;
    probe_column* column[2] = {};
    CKT_DrawColumns_CIRC* drawing = nullptr;

    explicit model(double diameter = 60.0) {
        // Stories are given from the top down. The joint levels below follow from the heights: 1F
        // ends at 400 and 2F at 400 + 320 = 720.
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_circle(*building, "C60", diameter);
        const double levels[] = {720, 400, 0};
        CKT_Joint* joints[3];
        for (int k = 0; k < 3; ++k)
            joints[k] = vorn_test::add_joint_at(*building, ("J" + std::to_string(k)).c_str(),
                                                MKT_Vector3d(0, 0, levels[k]));
        const char* names[2] = {"2F", "1F"};
        // Joints also run from the top down, so each column goes from its lower joint s + 1 to its
        // upper joint s. Index 0 is the 2F column (400 to 720) and index 1 the 1F column (0 to
        // 400).
        for (int s = 0; s < 2; ++s)
            column[s] = vorn_test::add_line_member<probe_column>(*building->get_floor(names[s]), "C1", joints[s + 1],
                                                                 joints[s], section);
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        auto* table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        drawing = new CKT_DrawColumns_CIRC;
        // This has to be an EXPECT: gtest's fatal ASSERT macros cannot be used in a constructor. A
        // refusal here marks the test as failed but lets it run on.
        EXPECT_EQ(table->add_record(drawing), 1);
        building->get_DrawCtl_Column()->add_record(sheet);
        // The same zero clear distance that the tests pass to cal_bundle_position, so radii worked
        // out by hand also hold for a drawing filled by update().
        building->get_DrawCtl_Column()->get_Parameters().md_Rebar_Hoop_Clear_Distance = 0.0;
        // Starts at 2F and covers two stories, so the drawing spans both columns. The record text
        // lists them as "floors=2F,1F" and the model file gives back 2F with a count of 2.
        drawing->init_data(building->get_floor("2F"), 2, "C1");
    }

    // Makes the design result a member would carry after its design. Each call allocates a new
    // record, so the two columns never share one. The bar count goes into the first edge slot,
    // which is where the circular drawing takes it from.
    static CMemRebar_Column_CIRC* result(long bar, long count, double as) {
        auto* r = new CMemRebar_Column_CIRC;
        r->ml_Bar = bar;
        r->ml_Bars_Edge[0] = count;
        r->md_As_Required = as;
        r->md_Av_s_Required[0] = 0.2;
        r->md_Av_s_Required[1] = 0.3;
        // Zones 0, 1 and 2 are the joint, the confined ends and the middle, listed in the record
        // text as BC, Confined and Middle. Only the middle has the wider spacing of 15.
        for (int z = 0; z < 3; ++z) r->mo_Stirrup_Text[z] = z == 2 ? "#4@15" : "#4@10";
        return r;
    }

    // Runs the drawing's update with both columns announced to the controller as changed, and
    // hands back the drawing's answer. Design results must be set on the columns before this call,
    // because the update reads them.
    long update() {
        std::vector<CKT_Member_Line*> changed{column[0], column[1]};
        std::vector<CKT_Group_Column*> groups;
        CKT_DrawCtl_Column* ctl = building->get_DrawCtl_Column();
        ctl->set_changed_members(&changed, &groups);
        const long answer = drawing->update();
        // The controller was given pointers to two local vectors. They are taken back before the
        // function returns, or it would keep pointers to destroyed objects.
        ctl->set_changed_members(nullptr, nullptr);
        return answer;
    }
};

// A drawing of n single bars of size with hoops of hoop in all zones.
void single_bars(CKT_DrawColumns_CIRC& d, double diameter, long n, long size, long hoop) {
    d.set_dimension(diameter);
    // Leaves n bundles of one bar each, which is the layout use_bundles_if_too_close starts from.
    // Hoops follow the same zone order as the design results, with the middle at 15.
    d.init_rebar(n, size);
    for (int z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, hoop, z == 2 ? 15.0 : 10.0);
}

}  // namespace

// ---- the ring ----------------------------------------------------------------------------

TEST(ColumnCircDrawing, BundlesOnTheRingAtTheReferencePositions) {
    {  // Seven single #8 in D 60, hoop #4, no clear distance: radius 30 - 5.27 - 1.27.
        // The 5.27 is the cover of 4 plus the #4 hoop's 1.27, and the last 1.27 is half of a #8
        // bar. The bar centres therefore lie on a ring of radius 23.46.
        CKT_DrawColumns_CIRC d;
        single_bars(d, 60.0, 7, kBar8, kHoop4);
        d.cal_bundle_position(0.0);
        for (long i = 0; i < 7; ++i) {
            const CBundleX_Rebar::Bar& bar = d.get_bundles()[static_cast<size_t>(i)].mo_Bars[0];
            // Bar 0 lies on the x axis and the others follow counter-clockwise in equal steps of
            // 360/7 degrees. Bar 1, for example, is at about (14.63, 18.34).
            const double a = static_cast<double>(i) * 2.0 * M_PI / 7.0;
            EXPECT_NEAR(bar.x, 23.46 * std::cos(a), 1e-4) << i;
            EXPECT_NEAR(bar.y, 23.46 * std::sin(a), 1e-4) << i;
        }
    }
    {  // D 80, ten bundles of two #10, hoop #5: bundle 0 at (32.7605, -1.6094) and its mirror.
        CKT_DrawColumns_CIRC d;
        d.set_dimension(80.0);
        std::vector<long> pair{kBar10, kBar10};
        d.init_rebar(10, pair);
        // With #5 hoops the ring radius is 40 - 4 - 1.59 - 1.61 = 32.80. The two bars of a pair
        // stand 3.22 apart along the arc, so each is turned 1.61/32.80 = 0.04909 rad from the
        // bundle's axis. That gives x = 32.80 cos = 32.7605 and y = 32.80 sin = 1.6094. The
        // straight distance is 2 x 1.6094 = 3.2188, slightly under 3.22, hence the wider tolerance
        // on the touching check.
        for (int z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, kHoop5, 10.0);
        d.cal_bundle_position(0.0);
        const CBundleX_Rebar& b0 = d.get_bundles()[0];
        ASSERT_EQ(b0.inq_count(), 2);
        EXPECT_NEAR(b0.mo_Bars[0].x, 32.7605, 1e-4);
        EXPECT_NEAR(b0.mo_Bars[0].y, -1.6094, 1e-4);
        EXPECT_NEAR(b0.mo_Bars[1].x, 32.7605, 1e-4);
        EXPECT_NEAR(b0.mo_Bars[1].y, 1.6094, 1e-4);
        // The two bars of a pair touch: centres one bar diameter apart.
        for (const CBundleX_Rebar& b : d.get_bundles())
            EXPECT_NEAR(std::hypot(b.mo_Bars[0].x - b.mo_Bars[1].x, b.mo_Bars[0].y - b.mo_Bars[1].y), 3.22, 2e-3);
    }
    {  // A third bar sits inside the pair, about touching both.
        CKT_DrawColumns_CIRC d;
        d.set_dimension(80.0);
        std::vector<long> three{kBar10, kBar10, kBar10};
        d.init_rebar(4, three);
        d.cal_bundle_position(0.0);
        const auto& bars = d.get_bundles()[0].mo_Bars;
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(std::hypot(bars[2].x - bars[k].x, bars[2].y - bars[k].y), 3.22, 0.05);
        // Bundle 0 lies on the positive x axis, so a smaller x means nearer the column's centre.
        EXPECT_LT(bars[2].x, bars[0].x);
    }
}

TEST(ColumnCircDrawing, ABundleOfFourKeepsItsPlaceAndIsReported) {
    CVORN_Diagnostics::Capture capture;
    CKT_DrawColumns_CIRC d;
    d.set_dimension(80.0);
    std::vector<long> four{kBar8, kBar8, kBar8, kBar8};
    d.init_rebar(4, four);
    d.cal_bundle_position(0.0);
    // init_rebar takes four bars a bundle without complaint; it is the placing that objects. There
    // is one report for each of the four bundles, and the calculation still runs to its end.
    EXPECT_EQ(reported(capture), std::vector<std::string>(4, "cal_bundle_position"));
    // The fourth bar gets no position of its own and stays at x = 0, so its coordinates must not
    // be taken for a place on the ring.
    EXPECT_EQ(d.get_bundles()[0].mo_Bars[3].x, 0.0f);
}

// ---- re-bundling -------------------------------------------------------------------------

// D 40, hoop #4, #8 bars: the ring of bar centres is 40 - 2 (1.27 + 4) - 2.54
// = 26.92 across and holds floor(π 26.92 / (4 + 2.54)) = 12 positions.
TEST(ColumnCircDrawing, CrowdedBarsGoIntoBundlesOfAtMostThree) {
    CVORN_Diagnostics::Capture capture;
    CKT_DrawColumns_CIRC d;
    single_bars(d, 40.0, 17, kBar8, kHoop4);
    EXPECT_EQ(d.use_bundles_if_too_close(), 1) << "the bars changed";
    // Seventeen bars on twelve positions leave five extra. These go to every other position from
    // bundle 0 on, which makes five pairs and seven singles: 5 x 2 + 7 = 17.
    EXPECT_EQ(bars_per_bundle(d), (std::vector<long>{2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1}));
    // A second run finds the bars already bundled and answers 0. It also makes no report, as the
    // empty capture at the end of the test shows, so calling it repeatedly does no harm.
    EXPECT_EQ(d.use_bundles_if_too_close(), 0) << "nothing more to do";
    // Twelve is exactly what the ring holds, so this is the last count that stays in single bars.
    single_bars(d, 40.0, 12, kBar8, kHoop4);
    EXPECT_EQ(d.use_bundles_if_too_close(), 0) << "twelve fit one by one";
    EXPECT_EQ(d.inq_bundles(), 12);
    EXPECT_TRUE(reported(capture).empty());
}

TEST(ColumnCircDrawing, RebundlingKeepsTheAreaAndBundlesDifferByOneBarAtMost) {
    // The whole range where bundling is both needed and possible: 13 is one more than the 12
    // positions, and 36 fills each of them with three bars.
    for (long n = 13; n <= 36; ++n) {
        CKT_DrawColumns_CIRC d;
        single_bars(d, 40.0, n, kBar8, kHoop4);
        const double area = d.inq_rebars_area();
        EXPECT_EQ(d.use_bundles_if_too_close(), 1) << n;
        EXPECT_NEAR(d.inq_rebars_area(), area, 1e-9) << n;
        const std::vector<long> counts = bars_per_bundle(d);
        // Every position is used, however few bars are extra. Thirty bars, for example, become six
        // bundles of three and six of two.
        EXPECT_EQ(counts.size(), 12u) << n;
        const auto [lo, hi] = std::minmax_element(counts.begin(), counts.end());
        EXPECT_LE(*hi, 3) << n;
        EXPECT_LE(*hi - *lo, 1) << n;
        d.cal_bundle_position(0.0);
        // A bar that was never placed would sit near the centre. The ring's radius is 13.46 and a
        // third bar lies about 2.2 further in, at roughly 11.2, so every placed bar passes the
        // limit of 10.
        for (const CBundleX_Rebar& b : d.get_bundles())
            for (const CBundleX_Rebar::Bar& bar : b.mo_Bars) EXPECT_GT(std::hypot(bar.x, bar.y), 10.0) << n;
    }
}

TEST(ColumnCircDrawing, BarsTheRingCannotHoldStayAndTheColumnIsNamed) {
    // The whole model is used here, and not a bare drawing, because the note and the report have
    // to name the column, and the name C1 comes from init_data.
    model m(40.0);
    CKT_DrawColumns_CIRC& d = *m.drawing;
    {
        CVORN_Diagnostics::Capture capture;
        // One bar more than 12 positions x 3 bars. The answer is 0 because nothing was changed, so
        // 0 alone does not tell "they fit" from "they cannot fit"; the note and the report do.
        single_bars(d, 40.0, 37, kBar8, kHoop4);
        EXPECT_EQ(d.use_bundles_if_too_close(), 0);
        EXPECT_EQ(d.inq_bundles(), 37);
        EXPECT_EQ(d.inq_bundle_max_num(), 1);
        EXPECT_NE(d.inq_update_note().Find("C1"), -1) << d.inq_update_note().GetString();
        ASSERT_EQ(reported(capture).size(), 1u);
        EXPECT_NE(reported(capture)[0].find("C1"), std::string::npos);
    }
    // Mixed sizes are not re-bundled.
    CVORN_Diagnostics::Capture mixed;
    // Twenty bars are too many for this ring of twelve, so they would be bundled if bundle 3 did
    // not hold a #10. The mixed sizes are reported and all twenty places stay as they are.
    d.init_rebar(20, kBar8);
    std::vector<long> other{kBar10};
    d.init_1_bundle(3, other);
    EXPECT_EQ(d.use_bundles_if_too_close(), 0);
    EXPECT_EQ(d.inq_bundles(), 20);
    EXPECT_EQ(reported(mixed), std::vector<std::string>{"NGS:必需為同號且單根配置"});
}

TEST(ColumnCircDrawing, BundleAddressingCopyAndDelete) {
    CVORN_Diagnostics::Capture capture;
    CKT_DrawColumns_CIRC d;
    single_bars(d, 60.0, 5, kBar8, kHoop4);
    // Valid indices here are 0 to 4. One past the end gives a null pointer, and an index of -1
    // empties the caller's list instead of leaving the old sizes in it. The two calls leave two
    // reports.
    EXPECT_EQ(d.get_bundle(5), nullptr);
    std::vector<long> sizes{kBar8};
    d.get_bundle(-1, sizes);
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(reported(capture), std::vector<std::string>(2, "init_1_bundle"));
    std::vector<CBundlePos> all;
    // The positions are worked out before the bundles are listed, since each listed entry carries
    // a point as well as its kind and index.
    d.cal_bundle_position(0.0);
    d.create_all_bundles(0, all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[2].ml_Kind, 1);
    EXPECT_EQ(all[2].ml_Index1, 2);
    // The entries in all are not renewed after a deletion. They address bundles by index, and
    // all[1] stays usable below because the bundle removed stood behind it.
    EXPECT_EQ(d.op_bundle_$delete(all[2]), 1);
    EXPECT_EQ(d.inq_bundles(), 4);
    // Four bundles is the least a circular column keeps, so this deletion is refused with 0 and
    // the count stays at 4 for the copy that follows.
    EXPECT_EQ(d.op_bundle_$delete(all[1]), 0) << "four bundles stay";
    EXPECT_EQ(d.op_bundle_$copy(all[1]), 1);
    EXPECT_EQ(d.inq_bundles(), 5);
    // A default-made address points at no bundle, and copying it is refused without adding one.
    CBundlePos none;
    EXPECT_EQ(d.op_bundle_$copy(none), 0);
}

// ---- design results and the drawing ------------------------------------------------------

// A member whose design failed is drawn as failed: its bars (what the
// failed design last tried) are not taken, and the note names it with the
// reason; with no member designed the section has no bars.
TEST(ColumnCircDrawing, AFailedDesignIsNotDrawn) {
    model m;
    m.column[0]->set_rebar_column(model::result(kBar8, 12, 50.0));
    // The failed result has the larger area, 160 against 50. It would win the choice of the
    // largest result if the failure mark on the next line were not respected.
    m.column[1]->set_rebar_column(model::result(kBar8, 32, 160.0));
    m.column[1]->set_design_result(1);
    m.column[1]->set_status_text("柱設計失敗:\n1F C1, 因為NG: 圍束箍筋不足");
    // The answer is still 1: the sound 2F result was taken, and the failure shows in the note and
    // not in the return value.
    EXPECT_EQ(m.update(), 1);
    CKT_DrawColumns_CIRC& d = *m.drawing;
    EXPECT_EQ(bars_of(d), 12) << "the failed design's 32 bars are not drawn";
    const std::string note = d.inq_update_note().str();
    EXPECT_NE(note.find("柱設計失敗: 1F C1, 因為NG: 圍束箍筋不足"), std::string::npos) << note;
    // The member's status text holds a line break after its heading. The note must be a single
    // line, so the two parts are joined with a space.
    EXPECT_EQ(note.find('\n'), std::string::npos) << note;

    model alone;
    // The 1F column gets no result at all and the 2F one is marked as failed, so there is nothing
    // to draw from. The section ends up with no bars, and the note gives both that fact and the
    // reason of the failed member.
    alone.column[0]->set_rebar_column(model::result(kBar8, 32, 160.0));
    alone.column[0]->set_design_result(1);
    alone.column[0]->set_status_text("柱設計失敗:\n2F C1, 因為NG: 超出柱表");
    EXPECT_EQ(alone.update(), 1);
    EXPECT_EQ(bars_of(*alone.drawing), 0);
    const std::string why = alone.drawing->inq_update_note().str();
    EXPECT_NE(why.find("無設計結果, 柱斷面無配筋"), std::string::npos) << why;
    EXPECT_NE(why.find("2F C1, 因為NG: 超出柱表"), std::string::npos) << why;
}

TEST(ColumnCircDrawing, UpdateTakesTheLargestDesignResult) {
    model m;
    m.column[0]->set_rebar_column(model::result(kBar8, 12, 50.0));
    // The larger required area, 70 against 50, decides, so the drawing takes the 14 bars from the
    // lower column although it begins at the upper one.
    m.column[1]->set_rebar_column(model::result(kBar8, 14, 70.0));
    EXPECT_EQ(m.update(), 1);
    CKT_DrawColumns_CIRC& d = *m.drawing;
    EXPECT_FLOAT_EQ(d.get_diameter(), 60.0f);
    EXPECT_EQ(bars_of(d), 14);
    EXPECT_FLOAT_EQ(d.get_required_area(), 70.0f);
    EXPECT_FLOAT_EQ(d.get_Av_s(1), 0.3f);
    EXPECT_EQ(d.get_stirrup(2).inq_text(), "#4@15");
    EXPECT_TRUE(d.inq_update_note().IsEmpty()) << d.inq_update_note().GetString();
    // Both lists start with a #10 that occurs nowhere in this drawing. The results must not
    // contain it, which shows that get_rebar_MS replaces the contents and does not append to them.
    std::vector<long> main{kBar10}, hoops{kBar10};
    // With the joint zone's hoop cleared, two entries remain, one each for the confined and the
    // middle zone. The hoop is put back afterwards, because the text from get_info lists all three
    // zones.
    d.get_stirrup(0).reset();
    d.get_rebar_MS(main, hoops);
    EXPECT_EQ(main, std::vector<long>{kBar8});
    EXPECT_EQ(hoops, (std::vector<long>{kHoop4, kHoop4})) << "no entry for the zone without hoops";
    d.get_stirrup(0) = d.get_stirrup(1);
    CString info;
    d.get_info(" ", nullptr, "", info);
    EXPECT_NE(info.Find("CIR 60"), -1) << info.GetString();
    EXPECT_NE(info.Find("#4@10 #4@10 #4@15"), -1) << info.GetString();
}

// The hoop check of the drawn circle (柱圖剪力筋核算), as the design: D 80,
// fc' 280, fyt 2800, cover 4, the design's shear on the resultant Av/s
// 0.30594 (V2 = V3 = 60 t at Pu 200 t) in both zones. Confined #4 @ 5: ρs =
// 4 · 1.267/(72 · 5) = 0.01408 ≥ max(0.45 (6400/5184 − 1), 0.12) · 0.1 =
// 0.01200, Av/s 2 · 1.267/5 = 0.50680, s 5 ≤ d/2 = 32. Middle #4 @ 15:
// 0.16893 < 0.30594, NG; #4 @ 8: 0.31675, s 8 within min(16 · 2.54, 48 ·
// 1.27, 80, 32) = 32: OK. Before, a circle was failed with no line at all.
TEST(ColumnCircDrawing, HoopCheckOnTheResultantShear) {
    model m(80.0);
    for (const char* story : {"2F", "1F"}) {
        CVORN_Material_Properties& p = m.building->get_floor(story)->get_Material_Properties();
        p.set(CVORN_Material_Properties::FC, 280.0);
        p.set(CVORN_Material_Properties::FYS, 2800.0);
        p.set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
    }
    for (int s = 0; s < 2; ++s) {
        CMemRebar_Column_CIRC* r = model::result(kBar8, 20, 80.0);
        // Replaces the 0.2 and 0.3 that result() put in. Both directions carry the same resultant
        // value, and the middle zone gets its own requirement through av_s_middle.
        r->md_Av_s_Required[0] = r->md_Av_s_Required[1] = 0.30594;
        r->mo_Checks.shear = true;
        r->mo_Checks.av_s_middle[0] = r->mo_Checks.av_s_middle[1] = 0.30594;
        m.column[s]->set_rebar_column(r);
    }
    ASSERT_EQ(m.update(), 1);
    CKT_DrawColumns_CIRC& d = *m.drawing;
    // Set after the update, because the update fills the hoops from the design result and would
    // put #4@10 back here.
    d.get_stirrup(1) = CVORN_Stirrup(1, kHoop4, 5.0);
    struct Case {
        double middle;
        int ok;
        const char* line;
    } cases[] = {
        {15.0, 0, "中段 #4@15: Av/s = 0.16893 < Av/s(中段設計值) = 0.30594 ...NG***"},
        {8.0, 1, "中段 #4@8: Av/s = 0.31675 >= Av/s(中段設計值) = 0.30594 ...OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        // Only the middle zone changes between the cases. The confined zone's lines must read OK
        // both times, so the failed verdict of the first case comes from the middle spacing alone.
        d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, c.middle);
        CString summary, detail;
        EXPECT_EQ(d.check_shear(summary, detail), c.ok) << summary.GetString() << detail.GetString();
        const std::string det = detail.str();
        EXPECT_NE(det.find("ρs = 4 Ab/(Dc s) = 0.01408 >= max(0.45(Ag/Ach-1), 0.12) fc'/fyt = 0.01200 ...OK"),
                  std::string::npos)
            << det;
        EXPECT_NE(det.find("Av/s = 0.50680 >= Av/s(合力) = 0.30594 ...OK"), std::string::npos) << det;
        EXPECT_NE(det.find(c.line), std::string::npos) << det;
        // The summary gives the verdict of the whole check. One failed zone is enough to turn it
        // to NG even though the confined zone passes.
        EXPECT_NE(summary.str().find(c.ok ? "OK" : "NG***"), std::string::npos) << summary.GetString();
    }
}

TEST(ColumnCircDrawing, TheSectionIsDrawnInItsCell) {
    model m;
    m.column[0]->set_rebar_column(model::result(kBar8, 12, 50.0));
    m.column[1]->set_rebar_column(model::result(kBar8, 12, 50.0));
    ASSERT_EQ(m.update(), 1);
    CKT_DrawColumns_CIRC& d = *m.drawing;
    std::vector<double> circles;
    long bars = 0;
    std::vector<std::string> texts;
    // Sorts the drawn primitives by kind. For circles and sections values[0] is the radius; for
    // texts the text member is an index into the drawing's string array, and a negative one means
    // no string.
    for (const CKT_Draw::Primitive& p : d.get_primitives()) {
        if (p.kind == CKT_Draw::KIND_CIRCLE) circles.push_back(p.values[0]);
        if (p.kind == CKT_Draw::KIND_SECTION) ++bars;
        if (p.kind == CKT_Draw::KIND_TEXT && p.text >= 0)
            texts.push_back(d.get_Array_String()[static_cast<size_t>(p.text)].GetString());
        for (const MKT_Vector2d& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    }
    // The outline and the hoop (inside the middle-zone hoop's cover).
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_DOUBLE_EQ(circles[0], 30.0);
    // The hoop is drawn on its centre line, half a #4 bar (0.635) plus the cover of 4 inside the
    // outline: 30 - 4.635 = 25.365.
    EXPECT_NEAR(circles[1], 30.0 - (1.27 / 2.0 + 4.0), 1e-9);
    // At least and not exactly twelve, because the symbols in the bars row below the section are
    // of the same kind as the bars themselves.
    EXPECT_GE(bars, 12);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "∮ 60"), texts.end());
    // Every bar inside the hoop (the bar text's symbols stand in the bars
    // row below the section, as large as the text).
    const MKT_Vector2d centre = d.get_primitives()[0].points[0];
    for (const CKT_Draw::Primitive& p : d.get_primitives()) {
        // The radius limit drops smaller symbols and the height limit drops those standing below
        // the outline's lowest point, so the bars of the section are what remains.
        if (p.kind == CKT_Draw::KIND_SECTION && p.values[0] > 1.0 && p.points[0].y > centre.y - circles[0]) {
            // The bar's outer edge must stay inside the hoop line: a #8 reaches 23.46 + 1.27 =
            // 24.73, which is less than 25.365.
            EXPECT_LT(std::hypot(p.points[0].x - centre.x, p.points[0].y - centre.y) + p.values[0], circles[1]);
        }
    }

    // The section goes out as DXF (VORN_KEEP_DXF names a file to keep it in
    // for looking at).
    {
        CDxfOut out;
        ASSERT_EQ(out.open_file_new(), 1);
        // More than twelve entities, that is, more than the bars alone would give, so the outline,
        // hoop and texts go out too.
        EXPECT_GT(d.create_ACAD_entities(out, nullptr, 1, nullptr), 12);
        vorn_test::TempDir dir;
        const char* keep = std::getenv("VORN_KEEP_DXF");
        const std::string path = keep ? std::string(keep) : dir.file("circ.dxf");
        EXPECT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 1);
    }

    struct Case {
        double d;
        const char* text;
    } cases[] = {{60.5, "∮ 60.5"}, {60.2, "∮ 60"}};
    for (const Case& c : cases) {
        d.set_dimension(c.d);
        // Changing the diameter does not renew the drawn texts; the section must be drawn again
        // before its strings are looked at. A half centimetre is kept in the size text, while the
        // 0.2 of 60.2 is dropped.
        d.update_drawing();
        bool found = false;
        for (const CString& s : d.get_Array_String()) found = found || s == c.text;
        EXPECT_TRUE(found) << c.text;
    }
}

// A pick looks for the bundle whose point the view shows nearest the cursor:
// each bundle's point is where the view draws its bar, that is the bar's
// place in the drawing moved by the drawing's starting point, its table's
// place on the sheet and the sheet's place among the sheets; with the
// section at the top of its cell as well as in the middle.
TEST(ColumnCircDrawing, EachBundleStandsWhereTheViewDrawsItsBar) {
    struct Case {
        const char* what;
        MKT_Vector2d table;
        MKT_Vector3d sheet;
        long section_position;
    } cases[] = {
        {"the table at the sheet's origin", {0, 0}, {0, 0, 0}, 0},
        {"the table moved on its sheet", {350, -120}, {0, 0, 0}, 0},
        {"the sheet moved among the sheets", {350, -120}, {6410, -4755, 0}, 0},
        {"the section at the top of its cell", {350, -120}, {6410, -4755, 0}, 1},
    };
    for (const Case& c : cases) {
        model m;
        m.column[0]->set_rebar_column(model::result(kBar8, 12, 50.0));
        m.column[1]->set_rebar_column(model::result(kBar8, 12, 50.0));
        CKT_DrawCtl_Column* ctl = m.building->get_DrawCtl_Column();
        // The section's place, the table's starting point and the sheet's transform are all set
        // before the update, so the bundles are listed from a drawing that was laid out with them.
        ctl->get_Parameters().ml_Section_Position = c.section_position;
        auto* table = dynamic_cast<CKT_DrawGrid_Column*>(m.drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)));
        auto* sheet = dynamic_cast<CKT_DrawSheet*>(m.drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)));
        ASSERT_TRUE(table && sheet) << c.what;
        table->set_starting_point(c.table.x, c.table.y);
        sheet->set_transform(CMatrix::translation(c.sheet));
        ASSERT_EQ(m.update(), 1) << c.what;
        CKT_DrawColumns_CIRC& d = *m.drawing;

        // The bars as the view places them.
        const MKT_Vector2d& start = d.get_starting_point();
        // Adds up the whole chain for each drawn bar: sheet, table, the drawing's starting point,
        // then the point inside the drawing. In the third case that starts from 6410 + 350 = 6760
        // in x and -4755 - 120 = -4875 in y.
        std::vector<MKT_Vector2d> drawn;
        for (const CKT_Draw::Primitive& p : d.get_primitives())
            if (p.kind == CKT_Draw::KIND_SECTION && p.values[0] > 1.0)
                drawn.emplace_back(c.sheet.x + c.table.x + start.x + p.points[0].x,
                                   c.sheet.y + c.table.y + start.y + p.points[0].y);
        std::vector<CBundlePos> bundles;
        d.create_all_bundles(1, bundles);
        ASSERT_EQ(bundles.size(), d.get_bundles().size()) << c.what;
        for (const CBundlePos& b : bundles) {
            // Each bundle is held against the nearest drawn bar and not the one with the same
            // index, so the order of drawing does not matter, and a further symbol that passes the
            // radius filter does no harm.
            double nearest = 1e30;
            for (const MKT_Vector2d& q : drawn) nearest = std::min(nearest, std::hypot(q.x - b.mo_Point.x, q.y - b.mo_Point.y));
            EXPECT_LT(nearest, 1e-6) << c.what << ": bundle " << b.ml_Index1 << " at " << b.mo_Point.x << ", "
                                     << b.mo_Point.y;
        }
    }
}

TEST(ColumnCircDrawing, TheGenerationMakesACircularDrawingForACircularColumn) {
    model m;
    // No design result is set on the member, so the type of drawing and its diameter can only come
    // from the column's circular section.
    std::unique_ptr<CKT_DrawColumns> made(CKT_Drawing_Part::get().new_DrawColumns(*m.column[0]));
    auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(made.get());
    ASSERT_NE(circ, nullptr);
    EXPECT_FLOAT_EQ(circ->get_diameter(), 60.0f);
}

TEST(ColumnCircDrawing, SizesAndTheirTexts) {
    CKT_DrawColumns_CIRC d;
    // The first argument is the separator that splits the size text. A circle takes exactly one
    // positive number, which is why "65 70", "-1" and "abc" are refused below with 0.
    EXPECT_EQ(d.set_dimension(" ", CString("65")), 1);
    EXPECT_EQ(d.get_dimension(), "CIRC 65");
    CString text;
    // The key picks the form of the text: "X" gives CIR 65 and "D" gives D65, while the form
    // without a key is spelled CIRC. The spellings differ, so one cannot stand in for another in a
    // comparison.
    d.get_dimension("X", text);
    EXPECT_EQ(text, "CIR 65");
    d.get_dimension("D", text);
    EXPECT_EQ(text, "D65");
    EXPECT_EQ(d.set_dimension(" ", CString("65 70")), 0);
    EXPECT_EQ(d.set_dimension(" ", CString("-1")), 0);
    EXPECT_EQ(d.set_dimension(" ", CString("abc")), 0);
    // The three refused texts must leave the last good size standing.
    EXPECT_FLOAT_EQ(d.get_diameter(), 65.0f);
    EXPECT_NEAR(d.inq_section_area(), M_PI * 65.0 * 65.0 / 4.0, 1e-9);
}

// ---- text records ------------------------------------------------------------------------

TEST(ColumnCircDrawing, StdAndQopRecordsReadBack) {
    model m;
    CKT_DrawColumns_CIRC& d = *m.drawing;
    single_bars(d, 60.0, 12, kBar8, kHoop4);
    d.set_required_area(55.5f);
    d.set_Av_s(0.25f, 0.125f);
    d.set_confined_length(60.0f);
    // The STD record stores the bars' coordinates, so they have to be worked out before writing.
    // One of them is compared after reading back.
    d.cal_bundle_position(0.0);
    vorn_test::TempDir dir;
    const std::string path = dir.file("columns.txt");
    std::vector<CString> names{"1F~2F"};
    d.set_row(0);
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &out);
        // Both records go into one file, STD first. The reading half must take them in the same
        // order through one controller, since each read starts where the last one stopped.
        EXPECT_EQ(d.write_data_STD(ctl, names, 1), 1);
        EXPECT_EQ(d.write_data_QOP(ctl, names, 1), 1);
        out.Close();
    }
    // Read as raw bytes, so the heading is compared in the file's own encoding. The rfind call
    // with position 0 that follows only matches at the very start of the text.
    const std::string text = vorn_test::read_bytes(path);
    // The file is written in code page 950.
    EXPECT_EQ(text.rfind(vorn::utf8_to_cp950("//          樓群  形狀     name\n          1F~2F   CIRC       C1\n  60.0 "
                                             "     55.50 0.2500 0.1250\n    12\n   // 根數"),
                         0),
              0u);
    // The three zones in order, with the confined length of 60 attached to the second hoop text
    // after a comma.
    EXPECT_NE(text.find("                                         #4@10    #4@10,60       #4@15\n"), std::string::npos);
    // The two ratios are steel area over the section's 2827.43: the bars give 12 x 5.067 / 2827.43
    // = 0.0215, and the required area gives 55.50 / 2827.43 = 0.0196.
    EXPECT_NE(text.find("     1F~2F       C1 CIRC   60.0           #8    12  0.0215   55.50  0.0196      #4    10    10"
                        "    15\n"),
              std::string::npos);

    CStdioFile in;
    ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &in);
    std::vector<CString> fields;
    // The caller reads the heading line (stories, shape, name) and passes its fields on;
    // read_talm_STD then takes the remaining lines of the record from the same controller.
    ASSERT_EQ(ctl.read_n_fields(fields), 3);
    CKT_DrawColumns_CIRC std_back;
    EXPECT_EQ(std_back.read_talm_STD(ctl, fields, m.building.get()), 1);
    EXPECT_EQ(std_back.is_equal(&d, 1, 0, 1, 1, 0), 1);
    EXPECT_FLOAT_EQ(std_back.get_required_area(), 55.5f);
    EXPECT_FLOAT_EQ(std_back.get_Av_s(1), 0.125f);
    EXPECT_EQ(std_back.get_name(), "C1");
    EXPECT_NEAR(std_back.get_bundles()[3].mo_Bars[0].y, d.get_bundles()[3].mo_Bars[0].y, 1e-4);
    // A confined length of 60 on a 60 cm column: the design rounding of 60.
    EXPECT_FLOAT_EQ(std_back.get_confined_length(), 60.0f);

    // Getting 13 fields here also shows that the STD reader stopped exactly at the end of its
    // record. A QOP record is this one line, from the stories to the three hoop spacings.
    ASSERT_EQ(ctl.read_n_fields(fields), 13);
    CKT_DrawColumns_CIRC qop_back;
    EXPECT_EQ(qop_back.read_talm_QOP(ctl, fields, m.building.get()), 1);
    EXPECT_EQ(qop_back.is_equal(&d, 1, 0, 1, 1, 0), 1);
}

TEST(ColumnCircDrawing, BadStdRecordsThrowTheirMessages) {
    // Each body is wrong in one place: two numbers where the bundle count stands alone, two hoop
    // texts instead of three, a bundle that announces two bars but describes one, and a bar size
    // that the table in use does not have.
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"60 0 0 0\n1 2\n", "資料異常: 圓柱,主筋幾束"},
        {"60 0 0 0\n1\n1 #8 1 2\n#4@10 #4@10\n", "資料異常: 圓柱箍筋不符"},
        {"60 0 0 0\n1\n2 #8 1 2\n#4@10 #4@10,60 #4@15\n", "資料異常: 圓柱主筋束之欄位不符"},
        {"60 0 0 0\n1\n1 #99 1 2\n#4@10 #4@10,60 #4@15\n", "資料異常: 圓柱主筋號數 #99 不在使用中的鋼筋表"},
    };
    vorn_test::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.txt");
        vorn_test::write_bytes(path, c.body);
        CStdioFile in;
        ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &in);
        std::vector<CString> fields{"1F~2F", "CIRC", "C9"};
        CKT_DrawColumns_CIRC d;
        // The drawing starts with a diameter and bar count that differ from the bodies' 60 and
        // single bundle, so a reader that stored values before finding the error would be caught
        // by the checks after the catch.
        single_bars(d, 50.0, 6, kBar8, kHoop4);
        try {
            d.read_talm_STD(ctl, fields, nullptr);
            // Reached only if the reader accepts the bad record; without this line such a case
            // would pass unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const CString& text) {
            EXPECT_EQ(text, c.message);
        }
        EXPECT_FLOAT_EQ(d.get_diameter(), 50.0f) << "the drawing keeps what it had";
        EXPECT_EQ(bars_of(d), 6);
    }
    // The heading itself is short of the name field. The reader must throw on the field count, as
    // the controller used here was never given a file.
    std::vector<CString> two{"1F~2F", "CIRC"};
    CVORN_Ctl_CStdioFile none;
    CKT_DrawColumns_CIRC d;
    EXPECT_THROW(d.read_talm_STD(none, two, nullptr), CString);
}

TEST(ColumnCircDrawing, RecordTextListsBundlesAndHoops) {
    model m;
    CKT_DrawColumns_CIRC& d = *m.drawing;
    single_bars(d, 60.0, 4, kBar8, kHoop4);
    d.cal_bundle_position(0.0);
    // The text starts with something in it, and the first expected piece begins with "head", so
    // the listing must append to the caller's string and not replace it.
    CString text = "head\n";
    d.list_2_string(text);
    const std::string s = text.GetString();
    for (const char* line :
         {"head\nclass=CVORN_MemberBlock_Column;\nname=C1;\nfloors=2F,1F;\nfloors.ETABS=0;\nshape=CIRC;\n",
          "r=30.00000;\nmp_Analysis_Rebar=\n{class=CVORN_Analysis_Rebar_Column_CIRC;\nlongitude=4-#8;\n"
          "longitude.bundles=4;\nbundle.0.np=1;\nbundle.0.pt.0=#8, 23.46000, 0.00000, 0.00000;\n",
          "shear.tie.num=0;\nshear.BC=#4@10;\nshear.Confined=#4@10;\nshear.Middle=#4@15;\n};\n\n"})
        EXPECT_NE(s.find(line), std::string::npos) << line << "\n---\n" << s;
}

// ---- quantities --------------------------------------------------------------------------

TEST(ColumnCircDrawing, HoopCountsOfAStorey) {
    // For the first storey, the joint is 320 - 260 = 60 high, and 60/10 gives 6 spaces, hence 7
    // hoops. The two confined ends give 6 each. The middle is 260 - 2 x 60 = 140, and 140/15 = 9.3
    // is cut to 9. Together that is 28. In the second, 190/15 = 12.7 is cut to 12.
    struct Case {
        double c2c, net, lo;
        double s[3];
        long expected;
    } cases[] = {
        {320, 260, 60, {10, 10, 15}, 28},  // J 6, C 6, M 9: 7 + 12 + 9
        {400, 330, 70, {10, 10, 15}, 34},  // J 7, C 7, M 12: 8 + 14 + 12
    };
    for (const Case& c : cases) {
        CKT_DrawColumns_CIRC d;
        d.set_confined_length(static_cast<float>(c.lo));
        for (int z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, kHoop4, c.s[z]);
        EXPECT_EQ(d.material_cal_stirrup_count(c.c2c, c.net), c.expected) << c.c2c;
    }
}

TEST(ColumnCircDrawing, MainBarsLapIntoTheStoreyFromTheColumnBelow) {
    const double c2c = 320, net = 260, beam = 70, fc = 280, fy = 4200;
    // The expected lengths are asked from the code object and not written as figures, so these
    // checks follow whichever design code is in force.
    const CVORN_Code* code = CVORN_Code::get();
    // In the rows that sort the bars of an actual splice, continuing and anchored together make up
    // the upper column's n. Dowels come on top of these and occur only in the rows where the
    // larger column below has more bars.
    struct Case {
        const char* what;
        long method;
        double d, d_below;  // 0: no column below
        long n, n_below;
        long continuing, anchored, dowels;
    } cases[] = {
        {"method 0: one record per size", 0, 60, 60, 12, 12, 0, 0, 0},
        {"lowest storey: every bar anchored", 1, 60, 0, 12, 0, 0, 12, 0},
        {"method 1, below 10 cm larger", 1, 60, 70, 12, 12, 6, 6, 0},
        {"method 2, equal sections", 2, 60, 60, 16, 12, 12, 4, 0},
        {"method 1, below larger with more bars", 1, 60, 70, 12, 16, 6, 6, 2},
        {"method 2, below larger with more bars", 2, 60, 70, 12, 16, 6, 6, 2},
        {"an unknown method makes nothing", 5, 60, 60, 12, 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CKT_DrawColumns_CIRC d, below;
        single_bars(d, c.d, c.n, kBar8, kHoop4);
        single_bars(below, c.d_below, c.n_below, kBar8, kHoop4);
        CVORN_Ctl_Material_Column settings;
        settings.ml_SpliceType = static_cast<int32_t>(c.method);
        CVORN_Objects<CVORN_RebarUse*> uses;
        // The column below is always built, but a null pointer is passed when d_below is 0. That
        // null is what marks the lowest storey.
        d.material_calculate(fc, fy, fy, settings, c.d_below > 0 ? &below : nullptr, c2c, net, beam, uses);
        // Method 0 does not sort the bars by how they are joined: all twelve come in one record of
        // the storey height, so the checks after this block do not apply to it.
        if (c.method == 0) {
            ASSERT_EQ(uses.size(), 1u) << c.what;
            EXPECT_EQ(uses[0]->get_num(), 12) << c.what;
            EXPECT_DOUBLE_EQ(uses[0]->cal_length(), c2c) << c.what;
            continue;
        }
        long continuing = 0, anchored = 0, dowels = 0;
        for (CVORN_RebarUse* use : uses) {
            auto* col = dynamic_cast<CVORN_RebarUse_Major_Column*>(use);
            ASSERT_NE(col, nullptr);
            // The order of these tests matters. A bar joined to one below has a partner size; of
            // those without, a bar with an end length is anchored, and what is left counts as
            // dowels.
            if (col->get_size_other() >= 0) {
                continuing += col->get_num();
                EXPECT_DOUBLE_EQ(col->get_length(), c2c) << c.what;
                // Method 1 joins by lapping and adds the code's splice length. The other method
                // that makes continuing bars, 2, uses couplers, so its splice length must be zero.
                if (c.method == 1) {
                    EXPECT_DOUBLE_EQ(col->get_splice_length(), code->inq_splice_length(kBar8, fy, fc, fy)) << c.what;
                } else {
                    EXPECT_EQ(col->has_coupler(), 1) << c.what;
                    EXPECT_DOUBLE_EQ(col->get_splice_length(), 0.0) << c.what;
                }
            } else if (col->get_end_length() > 0.0) {
                anchored += col->get_num();
                // The bar runs through the storey and down into the beam, stopping 10 short of the
                // beam's far side: 70 - 10 + 320 = 380. The anchorage is held separately as the
                // end length.
                EXPECT_DOUBLE_EQ(col->get_length(), beam - 10 + c2c) << c.what;
                EXPECT_DOUBLE_EQ(col->get_end_length(), code->inq_anchor_length(kBar8)) << c.what;
            } else {
                dowels += col->get_num();
                double ldc = 0, ld = 0;
                code->inq_dowel_length(kBar8, fy, fc, fy, ldc, ld);
                // A dowel needs only the part of the development length that the beam depth does
                // not already provide, and never a negative length.
                EXPECT_DOUBLE_EQ(col->get_length(), std::max(0.0, ld - beam)) << c.what;
            }
        }
        EXPECT_EQ(continuing, c.continuing) << c.what;
        EXPECT_EQ(anchored, c.anchored) << c.what;
        EXPECT_EQ(dowels, c.dowels) << c.what;
        // Bars of one kind and size share one record.
        EXPECT_LE(uses.size(), 3u) << c.what;
    }
}

// ---- capacity ----------------------------------------------------------------------------

// D 60 with 12 #8, fc' 280, fy 4200: the nominal squash load
// Po = 0.85 fc' (Ag - Ast) + fy Ast = 0.85 x 280 x (2827.43 - 60.80) + 4200 x 60.80
//    = 658 460 + 255 370 = 913 830 kgf; the curve's top is the tied column's
// Pn,max = 0.80 Po = 731 064 kgf (ACI 318-11 10.3.6.2).
TEST(ColumnCircDrawing, PMCurveFromTheDrawing) {
    CKT_DrawColumns_CIRC d;
    single_bars(d, 60.0, 12, kBar8, kHoop4);
    std::vector<MKT_Vector2d> mp;
    std::vector<MKT_Vector3d> points;
    d.cal_PM_curve(0, 280, 4200, 4.0, 0, 0, &mp, &points);
    ASSERT_GT(mp.size(), 10u);
    // The plane curve and the space points describe the same states one for one, so an index into
    // one list is valid in the other.
    ASSERT_EQ(mp.size(), points.size());
    // In the plane curve x is the moment and y the axial force, with compression positive and
    // tension negative.
    double top = -1e300, bottom = 1e300, most = 0;
    for (const MKT_Vector2d& p : mp) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        most = std::max(most, p.x);
    }
    EXPECT_NEAR(top, 0.80 * 913830.0, 731064.0 * 0.002);
    // With the concrete cracked only the steel acts: 4200 x 12 x 5.067 is about 255 380 kgf, taken
    // as negative.
    EXPECT_NEAR(bottom, -4200 * 12 * 5.067, 4200 * 12 * 5.067 * 0.01) << "pure tension: fy Ast";
    EXPECT_GT(most, 0.0);
    // Nothing to build: no bars, or neither list asked for.
    CKT_DrawColumns_CIRC empty;
    empty.set_dimension(60.0);
    // mp still holds the curve of the column with bars. It must come back empty, so the call
    // clears the caller's list even when there is nothing to build.
    empty.cal_PM_curve(0, 280, 4200, 4.0, 0, 0, &mp, nullptr);
    EXPECT_TRUE(mp.empty());
    // The caller owns the table it is given, hence the unique_ptr.
    std::unique_ptr<CVORN_Capacity_Table_CIRC> table(d.PM_Surface_create(280, 4200, 4.0, 0));
    EXPECT_NE(table, nullptr);
}

// ---- stored form -------------------------------------------------------------------------

TEST(ColumnCircDrawing, StoredFormRoundTrip) {
    CKT_DrawColumns_CIRC d;
    single_bars(d, 80.0, 20, kBar10, kHoop5);
    d.use_bundles_if_too_close();
    d.cal_bundle_position(0.0);
    // Two different values, so that a swap of the two directions on reading would show in the
    // check of index 1.
    d.set_Av_s(0.25f, 0.5f);
    d.set_confined_length(80.0f);
    const std::string bytes = vorn_test::store(d);
    CKT_DrawColumns_CIRC back;
    vorn_test::load(back, bytes);
    EXPECT_EQ(back.is_equal(&d, 1, 1, 1, 1, 0), 1);
    // Compares the bundles themselves, so the stored form has to carry the bars' positions as well
    // as their sizes and counts.
    EXPECT_EQ(back.get_bundles(), d.get_bundles());
    EXPECT_FLOAT_EQ(back.get_Av_s(1), 0.5f);
    // A damaged count is refused.
    std::string bad = bytes;
    CKT_DrawColumns_CIRC broken;
    // The last six bytes are cut off, so the archive ends before the record does. Loading must
    // throw and not return a half-filled drawing.
    EXPECT_ANY_THROW(vorn_test::load(broken, bad.substr(0, bad.size() - 6)));
}

// The building's model file keeps the drawing: written with the building,
// opened into another, the drawing comes back whole in its table.
TEST(ColumnCircDrawing, TheModelFileKeepsTheDrawing) {
    model m;
    m.column[0]->set_rebar_column(model::result(kBar10, 20, 50.0));
    m.column[1]->set_rebar_column(model::result(kBar10, 20, 50.0));
    ASSERT_EQ(m.update(), 1);
    CMemFile memory;
    // Called before writing and again before loading, so neither pass starts with what an earlier
    // one left in the record class.
    CRecord::XAR_clear();
    {
        CArchive ar(&memory, CArchive::store);
        // The header goes in front of the building's data, because load_file opens the result as a
        // complete model file.
        Serialize_header_write(*m.building, ar);
        m.building->Serialize(ar);
        // Closing the archive writes out what it still buffers. The memory file may be detached
        // only after that, or the end of the model would be lost.
        ar.Close();
    }
    CRecord::XAR_clear();
    vorn_test::TempDir dir;
    const std::string path = dir.file("circ.TALM");
    vorn_test::write_bytes(path, memory.Detach());
    CKT_Building loaded;
    CVORN_Error::Capture errors;
    CString file(path.c_str());
    ASSERT_EQ(loaded.load_file(file), 1);
    // A return of 1 alone is not enough here; the load must also have raised no error on the way.
    EXPECT_EQ(errors.count(), 0u);
    CKT_DrawColumns_CIRC* back = nullptr;
    // Goes down the same chain the model was built with, from sheet to table to drawing. The
    // search keeps the last circular drawing it meets, and this model has just one.
    for (CKT_DrawSheet* sheet : loaded.get_DrawCtl_Column()->get_DrawSheets())
        for (CRecord* record : sheet->get_children())
            if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(record))
                for (CKT_DrawColumns* drawing : table->DrawColumns_get().get_list())
                    if (auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(drawing)) back = circ;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->is_equal(m.drawing, 1, 1, 1, 1, 0), 1);
    EXPECT_EQ(back->get_bundles(), m.drawing->get_bundles());
    // The drawing refers to its first story, and that reference has to be found again in the
    // loaded building.
    ASSERT_NE(back->get_floor_start(), nullptr);
    EXPECT_EQ(back->get_floor_start()->get_name(), "2F");
    EXPECT_EQ(back->get_floor_count(), 2);
}
