// The rectangular drawn column in engineering use: bundle addressing and
// editing, where the bundles lie, and the confinement check against the
// hand-worked 60 x 60 and 60 x 80 sections of docs/engineering.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CVORN_RebarTableCtl.h"
#include "model_builder.h"

namespace column_rect_use_test {
namespace {

const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kHoop4 = REBAR_ID("#4");

CBundlePos at(long face, long index) {
    CBundlePos p;
    p.ml_Kind = 3;
    p.ml_Index1 = face;
    p.ml_Index2 = index;
    return p;
}

CBundle_Rebar bundle(std::vector<long> bars, long tie = 0) {
    CBundle_Rebar b;
    b.mo_Bars = std::move(bars);
    b.ml_Tie = tie;
    return b;
}

std::vector<long> counts(const CEdge_Rebar& edge) {
    std::vector<long> out;
    for (const CBundle_Rebar& b : edge.mo_Bundles) out.push_back(b.inq_count());
    return out;
}

// B x H, nEnd and nSide single bars of size, hoops of #4 at 10 / 10 / 15.
void section(CKT_DrawColumns_RECT& d, double b, double h, long nEnd, long nSide, long size = kBar8) {
    d.set_dimension(b, h);
    d.get_end_bars().init_rebar(size, nEnd);
    d.get_side_bars().init_rebar(size, nSide);
    d.get_stirrup(0) = CVORN_Stirrup(1, kHoop4, 10);
    d.get_stirrup(1) = CVORN_Stirrup(1, kHoop4, 10);
    d.get_stirrup(2) = CVORN_Stirrup(1, kHoop4, 15);
}

// A building with story 1F (cover 4, fc' 280, fys 4200) and a sheet with a
// table holding one drawing of column line C1 without members.
struct sheet_model {
    std::unique_ptr<CKT_Building> building;
    CKT_DrawSheet_Column* sheet = nullptr;
    CKT_DrawGrid_Column* table = nullptr;
    CKT_DrawColumns_RECT* drawing = nullptr;

    sheet_model(double b, double h) {
        building = vorn_test::model_builder().story("1F", 400).dummy_base().build();
        CVORN_Material_Properties& m = building->get_floor("1F")->get_Material_Properties();
        m.set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
        m.set(CVORN_Material_Properties::FC, 280.0);
        m.set(CVORN_Material_Properties::FYS, 4200.0);
        sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        drawing = new CKT_DrawColumns_RECT;
        EXPECT_EQ(table->add_record(drawing), 1);
        building->get_DrawCtl_Column()->add_record(sheet);
        drawing->init_data(building->get_floor("1F"), 1, "C1");
        section(*drawing, b, h, 4, 4);
    }
};

}  // namespace

TEST(ColumnRectBundles, AddressingReadsAndReplaces) {
    CKT_DrawColumns_RECT d;
    EXPECT_TRUE(d.inq_rebar_1_corner().is_empty());
    section(d, 60, 80, 4, 5);
    d.get_end_bars().mo_Bundles[0] = bundle({kBar10, kBar10});
    EXPECT_EQ(d.inq_rebar_1_corner(), bundle({kBar10, kBar10}));
    // Faces 0 and 2 read the end bars, 1 and 3 the side bars.
    d.get_side_bars().mo_Bundles[2] = bundle({kBar8, kBar8, kBar8});
    EXPECT_EQ(d.inq_rebar(at(1, 2)).inq_count(), 3);
    EXPECT_EQ(d.inq_rebar(at(3, 2)).inq_count(), 3);
    EXPECT_EQ(d.inq_rebar(at(0, 0)).inq_count(), 2);
    EXPECT_EQ(d.inq_rebar(at(2, 0)).inq_count(), 2);
    // Not ready, another face, an index outside: empty, nothing changed.
    EXPECT_TRUE(d.inq_rebar(at(4, 0)).is_empty());
    EXPECT_TRUE(d.inq_rebar(at(1, -1)).is_empty());
    EXPECT_TRUE(d.inq_rebar(at(1, 9)).is_empty());
    CBundlePos none;
    EXPECT_TRUE(d.inq_rebar(none).is_empty());
    const CEdge_Rebar side = d.get_side_bars();
    d.set_rebar_inner(at(3, 9), bundle({kBar10}));
    d.set_rebar_inner(at(5, 1), bundle({kBar10}));
    EXPECT_EQ(d.get_side_bars(), side);
    d.set_rebar_inner(at(3, 1), bundle({kBar10}));
    EXPECT_EQ(d.get_side_bars().mo_Bundles[1], bundle({kBar10}));
    // Every inner bundle of a face pair; not with fewer than three.
    d.set_rebar_inner_end(at(0, 1), bundle({kBar10, kBar10}));
    EXPECT_EQ(counts(d.get_end_bars()), (std::vector<long>{2, 2, 2, 1}));
    d.set_rebar_inner_side(at(1, 1), bundle({kBar8, kBar8}));
    EXPECT_EQ(counts(d.get_side_bars()), (std::vector<long>{1, 2, 2, 2, 1}));
    CKT_DrawColumns_RECT two;
    section(two, 60, 60, 2, 2);
    two.set_rebar_inner_end(at(0, 1), bundle({kBar10}));
    two.set_rebar_inner_side(at(1, 1), bundle({kBar10}));
    EXPECT_EQ(counts(two.get_end_bars()), (std::vector<long>{1, 1}));
    EXPECT_EQ(two.get_end_bars().mo_Bundles[0], bundle({kBar8}));
}

TEST(ColumnRectBundles, CornersCopyDeleteAndCounts) {
    CKT_DrawColumns_RECT d;
    section(d, 60, 80, 4, 5);
    d.get_end_bars().mo_Bundles[1] = bundle({kBar10});
    // Deleting the first corner leaves the former second bundle the corner;
    // set_rebar_corner makes the corners equal again.
    CBundlePos first = at(0, 0);
    EXPECT_EQ(d.op_bundle_$delete(first), 1);
    ASSERT_EQ(d.get_end_bars().inq_bundles(), 3);
    EXPECT_EQ(d.inq_rebar_1_corner().mo_Bars, (std::vector<long>{kBar10}));
    EXPECT_EQ(d.get_end_bars().mo_Bundles[0].ml_Tie, 0);
    d.set_rebar_corner(bundle({kBar8, kBar8}));
    for (const CEdge_Rebar* e : {&d.get_end_bars(), &d.get_side_bars()}) {
        EXPECT_EQ(e->mo_Bundles.front(), bundle({kBar8, kBar8}));
        EXPECT_EQ(e->mo_Bundles.back(), bundle({kBar8, kBar8}));
    }
    // A list of none gets two corners, of one gets one more.
    CKT_DrawColumns_RECT empty;
    empty.get_side_bars().init_rebar(kBar8, 1);
    empty.set_rebar_corner(bundle({kBar10}));
    EXPECT_EQ(counts(empty.get_end_bars()), (std::vector<long>{1, 1}));
    EXPECT_EQ(empty.get_side_bars().inq_bundles(), 2);
    // Copy inserts before the addressed bundle.
    CBundlePos side2 = at(3, 2);
    d.get_side_bars().mo_Bundles[2] = bundle({kBar10, kBar10, kBar10});
    EXPECT_EQ(d.op_bundle_$copy(side2), 1);
    EXPECT_EQ(counts(d.get_side_bars()), (std::vector<long>{2, 1, 3, 3, 1, 2}));
    // Not ready: 0; another face: copy 0, delete 1, nothing changed; an
    // index outside the list changes nothing either.
    const CEdge_Rebar end_before = d.get_end_bars(), side_before = d.get_side_bars();
    CBundlePos none, face9 = at(9, 1), far = at(1, 40);
    EXPECT_EQ(d.op_bundle_$copy(none), 0);
    EXPECT_EQ(d.op_bundle_$delete(none), 0);
    EXPECT_EQ(d.op_bundle_$copy(face9), 0);
    EXPECT_EQ(d.op_bundle_$delete(face9), 1);
    d.op_bundle_$copy(far);
    d.op_bundle_$delete(far);
    EXPECT_EQ(d.get_end_bars(), end_before);
    EXPECT_EQ(d.get_side_bars(), side_before);
    // Counts: (1, 1) does nothing; both lists change or neither.
    CKT_DrawColumns_RECT c;
    section(c, 60, 80, 4, 5);
    EXPECT_EQ(c.op_bundle_$EndNum_SideNum(1, 1), 0);
    EXPECT_EQ(counts(c.get_end_bars()), (std::vector<long>{1, 1, 1, 1}));
    EXPECT_EQ(c.op_bundle_$EndNum_SideNum(3, 1), 0);
    EXPECT_EQ(counts(c.get_end_bars()), (std::vector<long>{1, 1, 1, 1}));
    EXPECT_EQ(c.op_bundle_$EndNum_SideNum(3, 4), 1);
    EXPECT_EQ(c.get_end_bars().inq_bundles(), 3);
    EXPECT_EQ(c.get_side_bars().inq_bundles(), 4);
}

TEST(ColumnRectBundles, AnyTwoCountsOfAtLeastTwoLayTheBundlesOut) {
    // 12-#8 as 4 x 4 (the demo's 2F C1): each face two corner bars and two
    // inner bars. A count that grows adds bars of the inner bars' size, one
    // a new bundle; one that shrinks bundles the inner bars (three at most
    // a bundle, the last left out where they do not fit).
    struct Case {
        long ends, sides;
        std::vector<long> end, side;
    } cases[] = {
        {4, 5, {1, 1, 1, 1}, {1, 1, 1, 1, 1}},
        {6, 4, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1}},
        {3, 3, {1, 2, 1}, {1, 2, 1}},
        {2, 4, {1, 1}, {1, 1, 1, 1}},
        {9, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ends << "x" << c.sides);
        CKT_DrawColumns_RECT d;
        section(d, 60, 60, 4, 4);
        ASSERT_EQ(d.op_bundle_$EndNum_SideNum(c.ends, c.sides), 1);
        EXPECT_EQ(counts(d.get_end_bars()), c.end);
        EXPECT_EQ(counts(d.get_side_bars()), c.side);
        for (const CEdge_Rebar* edge : {&d.get_end_bars(), &d.get_side_bars()})
            for (const CBundle_Rebar& b : edge->mo_Bundles)
                for (long size : b.mo_Bars) EXPECT_EQ(size, kBar8);
    }
    // Added bars take the size the inner bars use; a bundled corner stays.
    CKT_DrawColumns_RECT d;
    section(d, 60, 80, 4, 4);
    d.set_rebar_inner_side(at(1, 1), bundle({kBar10}));
    d.set_rebar_corner(bundle({kBar8, kBar8}));
    ASSERT_EQ(d.op_bundle_$EndNum_SideNum(4, 6), 1);
    const std::vector<CBundle_Rebar>& side = d.get_side_bars().mo_Bundles;
    ASSERT_EQ(side.size(), 6u);
    EXPECT_EQ(side.front().mo_Bars, (std::vector<long>{kBar8, kBar8}));
    for (size_t i = 1; i + 1 < side.size(); ++i) EXPECT_EQ(side[i].mo_Bars, std::vector<long>{kBar10}) << i;
    // Twelve inner bars into one bundle: three stay.
    CKT_DrawColumns_RECT many;
    section(many, 60, 80, 14, 2);
    ASSERT_EQ(many.op_bundle_$EndNum_SideNum(3, 2), 1);
    EXPECT_EQ(counts(many.get_end_bars()), (std::vector<long>{1, 3, 1}));
}

TEST(ColumnRectBundles, NewCountsKeepTheCrossTiesOfEachFace) {
    // 60 x 60 with 4 x 4 bundles, both inner bundles of each face tied (two
    // ties a direction, as the demo's 2F C1): each face keeps its two ties
    // over its new inner bundles; a face left one inner bundle keeps one and
    // the note names the face and the count.
    struct Case {
        long ends, sides;
        std::vector<long> end_ties, side_ties;
        const char* note;
    } cases[] = {
        {4, 5, {0, 1, 1, 0}, {0, 1, 0, 1, 0}, ""},
        {5, 4, {0, 1, 0, 1, 0}, {0, 1, 1, 0}, ""},
        {3, 4, {0, 1, 0}, {0, 1, 1, 0}, "NOTE: 柱線 C1: 端筋繫筋 2 -> 1 (內束只有 1 束)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ends << "x" << c.sides);
        CKT_DrawColumns_RECT d;
        d.set_name("C1");
        section(d, 60, 60, 4, 4);
        for (long face : {0L, 1L})
            for (long i : {1L, 2L}) d.set_rebar_inner(at(face, i), 1, 0);
        ASSERT_EQ(d.get_end_bars().inq_ties(), 2);
        ASSERT_EQ(d.get_side_bars().inq_ties(), 2);
        CString note = "stale";
        ASSERT_EQ(d.op_bundle_$EndNum_SideNum(c.ends, c.sides, &note), 1);
        std::vector<long> end, side;
        for (const CBundle_Rebar& b : d.get_end_bars().mo_Bundles) end.push_back(b.ml_Tie);
        for (const CBundle_Rebar& b : d.get_side_bars().mo_Bundles) side.push_back(b.ml_Tie);
        EXPECT_EQ(end, c.end_ties);
        EXPECT_EQ(side, c.side_ties);
        EXPECT_EQ(std::string(note.GetString()), c.note);
    }
}

TEST(ColumnRectBundles, TieMarksKeepTheLimit) {
    // 60 x 80, eight side bundles of #8: 66.92 cm between the corner bars,
    // 9.56 apart. A mark set by hand stays; the ties laid again keep every
    // held bundle within 35 cm of the next.
    CKT_DrawColumns_RECT d;
    section(d, 60, 80, 3, 8);
    d.set_rebar_inner(at(1, 3), 1, 35);
    const CEdge_Rebar& side = d.get_side_bars();
    EXPECT_EQ(side.mo_Bundles[3].ml_Tie, 1);
    long last = 0;
    for (long i = 1; i < side.inq_bundles(); ++i) {
        if (i + 1 < side.inq_bundles() && side.mo_Bundles[static_cast<size_t>(i)].ml_Tie == 0) continue;
        EXPECT_LE((i - last) * 66.92 / 7.0, 35.0 + 1e-9) << i;
        last = i;
    }
    EXPECT_EQ(side.inq_ties(), side.inq_tie_used());
    // Untied again: the mark goes unless the limit needs it; the tie count
    // follows the marks.
    d.set_rebar_inner(at(1, 3), 0, 100);
    EXPECT_EQ(d.get_side_bars().mo_Bundles[3].ml_Tie, 0);
    EXPECT_EQ(d.get_side_bars().inq_ties(), d.get_side_bars().inq_tie_used());
}

TEST(ColumnRectBundles, PositionsAreWhereTheSectionIsDrawn) {
    // 60 x 80, four #8 end bundles, #4 hoops: the bar centres lie
    // 1.27 + 1.27 + 4 = 6.54 inside, the end bundles at -23.46, -7.82,
    // 7.82, 23.46 from the centre and the side bundles at 33.46 across.
    CKT_DrawColumns_RECT d;
    section(d, 60, 80, 4, 4);
    std::vector<CBundlePos> all, inner;
    d.create_all_bundles(1, all);
    d.create_all_bundles(0, inner);
    ASSERT_EQ(all.size(), 12u);  // 4 top, 4 bottom, 2 left, 2 right
    ASSERT_EQ(inner.size(), 8u);
    // Top then bottom of each end bundle, then left then right.
    EXPECT_EQ(all[0].ml_Index1, 2);
    EXPECT_EQ(all[1].ml_Index1, 0);
    EXPECT_EQ(all[8].ml_Index1, 1);
    EXPECT_EQ(all[9].ml_Index1, 3);
    const double cx = (all[0].mo_Point.x + all[6].mo_Point.x) / 2.0;
    const double cy = (all[0].mo_Point.y + all[1].mo_Point.y) / 2.0;
    const double xs[4] = {-23.46, -7.82, 7.82, 23.46};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(all[static_cast<size_t>(2 * i)].mo_Point.x - cx, xs[i], 1e-9);
        EXPECT_NEAR(all[static_cast<size_t>(2 * i)].mo_Point.y - cy, 33.46, 1e-9);
        EXPECT_NEAR(all[static_cast<size_t>(2 * i + 1)].mo_Point.y - cy, -33.46, 1e-9);
        EXPECT_EQ(all[static_cast<size_t>(2 * i)].ml_Kind, 3);
    }
    EXPECT_NEAR(all[8].mo_Point.x - cx, -23.46, 1e-9);
    EXPECT_NEAR(all[8].mo_Point.y - cy, -33.46 + 66.92 / 3.0, 1e-9);
    EXPECT_NEAR(all[11].mo_Point.x - cx, 23.46, 1e-9);
    // inq_bundle_center agrees and stores the point.
    CBundlePos p = at(3, 2);
    const MKT_Vector3d c = d.inq_bundle_center(p);
    EXPECT_NEAR(c.x - cx, 23.46, 1e-9);
    EXPECT_NEAR(c.y - cy, -33.46 + 2 * 66.92 / 3.0, 1e-9);
    EXPECT_EQ(p.mo_Point, c);
    // Any bundle: the side bars first.
    CBundlePos any;
    EXPECT_EQ(d.inq_any_bundle(0, any), 1);
    EXPECT_EQ(any.ml_Kind, 3);
    EXPECT_EQ(any.ml_Index1, 1);
    EXPECT_EQ(any.ml_Index2, 1);
    CKT_DrawColumns_RECT small;
    section(small, 40, 40, 3, 2);
    EXPECT_EQ(small.inq_any_bundle(0, any), 1);
    EXPECT_EQ(any.ml_Index1, 0);
    section(small, 40, 40, 2, 2);
    EXPECT_EQ(small.inq_any_bundle(0, any), 0);
    EXPECT_EQ(any.ml_Kind, 0);
    EXPECT_EQ(small.inq_any_bundle(1, any), 1);
    EXPECT_EQ(any.ml_Index1, 1);
    EXPECT_EQ(any.ml_Index2, 0);
}

TEST(ColumnRectBundles, PositionsFollowTheHoopClearDistance) {
    // The picture moves the bars inward by the clear distance from the hoop;
    // the picked centres move with them.
    sheet_model m(60, 80);
    CBundlePos a = at(2, 0), b = at(2, 3);
    const MKT_Vector3d p0 = m.drawing->inq_bundle_center(a), q0 = m.drawing->inq_bundle_center(b);
    EXPECT_NEAR(q0.x - p0.x, 46.92, 1e-9);
    m.building->get_DrawCtl_Column()->get_Parameters().md_Rebar_Hoop_Clear_Distance = 1.5;
    const MKT_Vector3d p1 = m.drawing->inq_bundle_center(a), q1 = m.drawing->inq_bundle_center(b);
    EXPECT_NEAR(q1.x - p1.x, 46.92 - 3.0, 1e-9);
    EXPECT_NEAR(p1.y - p0.y, -1.5, 1e-9);
}

TEST(ColumnRectShear, ConfinementDemandsByHand) {
    // 60 x 60 with #4 hoops, fc' 280, fyh 4200, cover 4: bc = 52 (to the
    // hoops' outside), Ach = 52 x 52; 60 x 80: Ach = 52 x 72 and bc 72
    // across the depth.
    struct Case {
        double b, h;
        double a3y, a4y, a3x, a4x;
    } cases[] = {
        {60, 60, 0.34462, 0.31200, 0.34462, 0.31200},
        {60, 80, 0.29333, 0.31200, 0.40615, 0.43200},
    };
    for (const Case& c : cases) {
        sheet_model m(c.b, c.h);
        double a3y, a4y, a3x, a4x;
        m.drawing->shear_cal_15_3(a3y, a4y, a3x, a4x);
        EXPECT_NEAR(a3y, c.a3y, 5e-6) << c.b << " x " << c.h;
        EXPECT_NEAR(a4y, c.a4y, 5e-6);
        EXPECT_NEAR(a3x, c.a3x, 5e-6);
        EXPECT_NEAR(a4x, c.a4x, 5e-6);
    }
}

TEST(ColumnRectShear, ReportAndOneRuleForBothTexts) {
    sheet_model m(60, 60);
    CKT_DrawColumns_RECT& d = *m.drawing;
    // One #4 hoop at 10: 0.2534 cm2/cm < 0.34462 in the confined zone.
    CString summary, detail;
    EXPECT_EQ(d.check_shear(summary, detail), 0);
    // The drawing number: the sheet's place in the controller, from 1.
    const std::string head = "[矩柱剪力筋核算細節]: 圖號 1, 1F C1, RECT 60x60\n" + std::string(70, '=') + "\n已知條件:\n";
    EXPECT_NE(detail.str().find(head), std::string::npos) << head << "|" << detail.str();
    EXPECT_NE(detail.str().find("求 Ag = b x h = 60 x 60 = 3600\n"), std::string::npos);
    EXPECT_NE(detail.str().find("      = (60 - 4.00x2) x (60-4.00x2)= 2704.00000\n"), std::string::npos);
    EXPECT_NE(detail.str().find("bc = 60.0 - 4.00x2 = 52.00 (至箍筋外緣)\n"), std::string::npos);
    EXPECT_NE(detail.str().find("= 0.34462 >  0.25340 ...NG\n"), std::string::npos) << detail.str();
    EXPECT_NE(summary.str().find("NG***"), std::string::npos);
    EXPECT_NE(summary.str().find("//Y"), std::string::npos);
    EXPECT_NE(summary.str().find("//X"), std::string::npos);
    // Ties through both inner bundles of each face: 0.5068 in both zones.
    for (CEdge_Rebar* e : {&d.get_end_bars(), &d.get_side_bars()})
        for (long i = 1; i < 3; ++i) e->mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
    summary = detail = "";
    EXPECT_EQ(d.check_shear(summary, detail), 1);
    EXPECT_EQ(summary.str().find("NG"), std::string::npos) << summary.str();
    // The analysis demand about the provided steel (just below, just above
    // as a float keeps it): the detail and the summary give one verdict.
    const double provided = d.inq_Av_s(1, 1);
    for (float demand : {std::nextafter(static_cast<float>(provided), 0.0f),
                         std::nextafter(static_cast<float>(provided), 1.0f)}) {
        d.set_Av_s(0.0f, demand);
        summary = detail = "";
        d.check_shear(summary, detail);
        const bool meets = provided >= static_cast<double>(demand);
        // The confined zone of //y: the first summary line and the first
        // verdict of the detail.
        const std::string first = summary.str().substr(0, summary.str().find('\n'));
        EXPECT_EQ(first.find("NG***") == std::string::npos, meets) << first;
        const std::string text = detail.str();
        const size_t verdict = std::min(text.find("...OK"), text.find("...NG"));
        ASSERT_NE(verdict, std::string::npos);
        EXPECT_EQ(text.compare(verdict, 5, "...OK") == 0, meets) << text;
    }
}

TEST(ColumnRectShear, TheSheetChecksEveryDrawing) {
    sheet_model m(60, 60);
    auto* second = new CKT_DrawColumns_RECT;
    second->set_col(1);
    second->set_row(0);
    ASSERT_EQ(m.table->add_record(second), 1);
    second->init_data(m.building->get_floor("1F"), 1, "C2");
    section(*second, 60, 60, 4, 4);
    for (CEdge_Rebar* e : {&second->get_end_bars(), &second->get_side_bars()})
        for (long i = 1; i < 3; ++i) e->mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
    m.drawing->set_col(0);
    m.drawing->set_row(0);
    std::vector<CKT_DrawColumns*> passed, failed;
    CString t1, t2;
    EXPECT_EQ(m.sheet->check_shear(passed, failed, t1, t2), 1);
    ASSERT_EQ(passed.size(), 1u);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(passed[0], second);
    EXPECT_EQ(failed[0], m.drawing);
    EXPECT_NE(t1.str().find("NG***"), std::string::npos);
    EXPECT_NE(t2.str().find("[矩柱剪力筋核算細節]"), std::string::npos);
}

TEST(ColumnRectShear, NameAndLocation) {
    // In a table: its floor group and column line; else the start story and
    // the drawing's name; else "? FL ? Line".
    sheet_model m(60, 60);
    m.drawing->set_col(0);
    m.drawing->set_row(0);
    EXPECT_EQ(CKT_DrawColumns_RECT::name_location(*m.drawing, "%s %s"), "1F C1");
    m.table->get_names_FloorGroup() = {"1F-3F"};
    m.table->get_names_ColumnLine() = {"C1a"};
    EXPECT_EQ(CKT_DrawColumns_RECT::name_location(*m.drawing, "%s %s"), "1F-3F C1a");
    CKT_DrawColumns_RECT alone;
    EXPECT_EQ(CKT_DrawColumns_RECT::name_location(alone, "%s %s"), "? FL ? Line");
}

}  // namespace column_rect_use_test
