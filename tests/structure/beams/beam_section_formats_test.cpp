// The section and table formats of beam drawings: format 3 (one section a
// span in a cell with its bar rows), format 1 (left, centre and right
// sections in a table a span) and format 2 (one row a span in the sheet's
// beam table, whose grid and headings the sheet draws).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "CVORN_Format_DrawBeams_Section3.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Support.h"
#include "CVORN_Format_DrawBeams_TableMOLP.h"
#include "KTUI_profile.h"
#include "model_builder.h"

namespace {

long bar(const char* name) { return REBAR_ID(name); }

struct Text {
    long layer;
    std::string text;
    double x, y;
};

std::vector<Text> texts_of(const CKT_Draw& d, long layer = -1, const CRecord* mark = nullptr) {
    std::vector<Text> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if ((p.kind == CKT_Draw::KIND_TEXT || p.kind == CKT_Draw::KIND_CTL_TEXT) && (layer < 0 || p.attribute == layer) &&
            (!mark || p.mark == mark))
            out.push_back({p.attribute, d.inq_text(p), p.points[0].x, p.points[0].y});
    return out;
}

long count_of(const CKT_Draw& d, CKT_Draw::Kind kind, long layer = -1, const CRecord* mark = nullptr) {
    long n = 0;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.kind == kind && (layer < 0 || p.attribute == layer) && (!mark || p.mark == mark)) ++n;
    return n;
}

// Story 2F (1F below) with spans of 40 x 60 cm; drawings on one sheet of the
// building's beam drawing controller. The texts of layer kinds 20 and 21
// are placed by their bottom-left corner, 2 cm characters.
struct model {
    std::unique_ptr<CKT_Building> building;
    CKT_DrawSheet_Beam* sheet = nullptr;

    model() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("S1");
        control().add_record(sheet);
        for (long kind : {20L, 21L, 26L}) {
            CTALM_Entity_Attribute& a = control().get_array_entity_attribute()[static_cast<size_t>(kind)];
            a.mf_TextSize1 = 2.0f;
            a.mf_TextSize2 = 2.0f;
            a.ml_Placement = 1;
        }
        CKT_DrawBeams_Parameters& p = parameters();
        CVORN_Format_DrawBeams_Section1& f = p.get_Section1();
        f.profile_io(0, "no such section");
        p.mo_Format_Section3.profile_io(0, "no such section");
        p.mo_Stirrup_Connecting_Str = "x";
        p.mo_Rebar_Connecting_Str = "-";
        p.md_Cover_SC = 6.0;
        p.md_Rebar_CC = 5.0;
        p.mb_DrawName_With_UnderScore = 0;
    }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }
    CKT_DrawBeams_Parameters& parameters() { return control().get_Parameters(); }

    // A drawing of 2F in the format with a span per name.
    CKT_DrawBeams* drawing(int format, const std::vector<const char*>& names) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), 1);
        d->set_format_drawing(format);
        for (const char* name : names) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(name);
            span->set_name(name);
            span->set_Length_C2C(600);
            span->set_dimension(40, 60);
            span->get_support_LD().init("C", "60", "60");
            EXPECT_EQ(d->add_record(span), 1);
        }
        d->get_support_RD().init("C", "60", "60");
        EXPECT_EQ(sheet->add_record(d), 1);
        return d;
    }
};

// Top bars 4 #8 in one layer, bottom 3 #8 outer and 2 #8 inner, #4
// stirrups: 2 sets at 15 in the middle, 1 at 10 at the ends.
void typical_bars(CKT_DrawSpan& span) {
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar("#8"), 4, 4, 4), 1);
    ASSERT_EQ(span.set_rebars(1, 0, bar("#8"), 3, 3, 3), 1);
    ASSERT_EQ(span.set_rebars(1, 1, bar("#8"), 2, 2, 2), 1);
    span.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 10);
    span.get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(2, bar("#4"), 15);
    span.get_rebar().mo_Core[2].mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 10);
}

}  // namespace

// ---- format 3: one section a span ---------------------------------------------------------

// One top layer and two bottom layers: the rows TOP, STIR, BOT, BOT, the
// last (outer layer) level with the section's bottom; the cell 150 x 200;
// the stirrup text "2x#4@15"; no WEB row without side bars; a bar in cut
// for every bar of the middle section.
TEST(BeamSection1, RowsCellAndBars) {
    model m;
    CKT_DrawBeams* d = m.drawing(CKT_DrawBeams::FORMAT_SECTION1, {"B1", "B2"});
    typical_bars(*d->get_DrawSpan(0));
    typical_bars(*d->get_DrawSpan(1));
    d->update();
    CKT_DrawSpan* span = d->get_DrawSpan(0);

    // Cells of 150 x 200 side by side.
    std::vector<std::vector<MKT_Vector2d>> frames;
    for (const CKT_Draw::Primitive& p : d->get_primitives())
        if (p.kind == CKT_Draw::KIND_RECT && p.attribute == 23) frames.push_back(p.points);
    ASSERT_EQ(frames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const MKT_Vector2d& q : frames[i]) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        EXPECT_DOUBLE_EQ(x0, 150.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(x1 - x0, 150.0);
        EXPECT_DOUBLE_EQ(y0, -200.0);
        EXPECT_DOUBLE_EQ(y1, 0.0);
    }

    // Labels and values of the first span, top to bottom.
    std::vector<Text> rows = texts_of(*d, 21, span);
    std::sort(rows.begin(), rows.end(), [](const Text& a, const Text& b) { return a.y > b.y || (a.y == b.y && a.x < b.x); });
    std::vector<std::string> got;
    for (const Text& t : rows) got.push_back(t.text);
    // The note over them says the section is the mid-span one.
    const std::vector<std::string> expected = {"跨中斷面", "TOP ", "4-#8", "STIR", "2x#4@15",
                                               "BOT ",     "2-#8", "BOT ", "3-#8"};
    EXPECT_EQ(got, expected);
    // The last row lies level with the section's bottom: -200 + 0.15 x 200.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_NEAR(rows.back().y, -170.0, 1e-9);
    EXPECT_NEAR(rows[1].y, -170.0 + 3 * 25.0, 1e-9);
    EXPECT_NEAR(rows.front().y, -170.0 + 4 * 25.0, 1e-9);
    // Labels and the note start 5 right of the section (75 + 20 + 5),
    // values after the longest label (4 characters of 2) and 5 more.
    EXPECT_NEAR(rows[0].x, 100.0, 1e-9);
    EXPECT_NEAR(rows[1].x, 100.0, 1e-9);
    EXPECT_NEAR(rows[2].x, 113.0, 1e-9);

    // Bars in cut: 4 + 3 + 2 of the middle section; one hoop.
    EXPECT_EQ(count_of(*d, CKT_Draw::KIND_SECTION, 24, span), 9);
    EXPECT_EQ(count_of(*d, CKT_Draw::KIND_HOOP, 24, span), 1);

    // The title names the floor group, the drawing name and the size.
    const std::vector<Text> titles = texts_of(*d, 20, span);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_NE(titles[0].text.find("(40x60)"), std::string::npos) << titles[0].text;
}

// The title's underline stands its gap below the title at the sheet's
// scale, as under the elevation's names: 0.15 cm of paper at 1:50 is 7.5 cm
// of drawing, at 1:100 15 cm (the title placed by its bottom-left corner).
TEST(BeamSection1, TitleUnderlineGapAtTheSheetScale) {
    for (const double scale : {50.0, 100.0}) {
        model m;
        ASSERT_EQ(m.control().set_scale_paper(scale, 841.0, 594.0), 1);
        m.control().get_array_entity_attribute()[20].ml_Placement = 1;
        m.parameters().mb_DrawName_With_UnderScore = 1;
        m.parameters().md_DrawName_Bottom_2_UnderScore = 0.15;
        CKT_DrawBeams* d = m.drawing(CKT_DrawBeams::FORMAT_SECTION1, {"B1"});
        typical_bars(*d->get_DrawSpan(0));
        d->update();
        const std::vector<Text> titles = texts_of(*d, 20);
        ASSERT_EQ(titles.size(), 1u);
        std::vector<double> lines;
        for (const CKT_Draw::Primitive& p : d->get_primitives())
            if (p.kind == CKT_Draw::KIND_SEG && p.attribute == 30) lines.push_back(p.points[0].y);
        ASSERT_EQ(lines.size(), 1u) << scale;
        EXPECT_NEAR(titles[0].y - lines[0], 0.15 * scale, 1e-9) << scale;
    }
}

// Bars of a layer spread between the cover lines, a lone bar at the left
// one; side bars at even levels with a WEB row; the cell frame off leaves
// the cells advancing.
TEST(BeamSection1, BarPlacesSideBarsAndNoFrame) {
    model m;
    m.parameters().get_Section1().mb_BBOX_Enable = 0;
    CKT_DrawBeams* d = m.drawing(CKT_DrawBeams::FORMAT_SECTION1, {"B1", "B2"});
    CKT_DrawSpan* span = d->get_DrawSpan(1);
    span->reset_rebar();
    ASSERT_EQ(span->set_rebars(0, 0, bar("#8"), 1, 1, 1), 1);
    ASSERT_EQ(span->set_rebars(1, 0, bar("#8"), 3, 3, 3), 1);
    span->get_rebar().ml_Torsion_Size = bar("#4");
    span->get_rebar().ml_Torsion_Num = 2;
    d->update();
    EXPECT_EQ(count_of(*d, CKT_Draw::KIND_RECT, 23), 0);

    // Section centre: x 150 + 75, y -170 + 30.
    std::vector<MKT_Vector2d> top, bottom, side;
    for (const CKT_Draw::Primitive& p : d->get_primitives()) {
        if (p.kind != CKT_Draw::KIND_SECTION || p.mark != span) continue;
        if (p.attribute == 1)
            side.push_back(p.points[0]);
        else if (p.points[0].y > -140.0)
            top.push_back(p.points[0]);
        else
            bottom.push_back(p.points[0]);
    }
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR(top[0].x, 225.0 - 20.0 + 6.0, 1e-9);
    EXPECT_NEAR(top[0].y, -140.0 + 30.0 - 6.0, 1e-9);
    ASSERT_EQ(bottom.size(), 3u);
    EXPECT_NEAR(bottom[0].x, 211.0, 1e-9);
    EXPECT_NEAR(bottom[1].x, 225.0, 1e-9);
    EXPECT_NEAR(bottom[2].x, 239.0, 1e-9);
    // Side bars: levels between -164 and -116 in thirds, a bar at each face.
    ASSERT_EQ(side.size(), 4u);
    EXPECT_NEAR(side[0].y, -164.0 + 2 * 16.0, 1e-9);
    EXPECT_NEAR(side[2].y, -164.0 + 16.0, 1e-9);
    EXPECT_NEAR(side[0].x, 211.0, 1e-9);
    EXPECT_NEAR(side[1].x, 239.0, 1e-9);

    std::vector<std::string> labels;
    for (const Text& t : texts_of(*d, 21, span)) labels.push_back(t.text);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "WEB"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "2-#4 E.F."), labels.end());
}

// ---- format 1: three sections a span --------------------------------------------------------

// One span on a wall with no support at the right end: "END(W)", "CENTER",
// "END(EXT)"; the cell 403.5 x 425 (three section cells, each grown from
// 120 to hold the 40 wide section with its depth dimension on either side:
// 40 + 2 x (8 + 8 + 2.5 x 12.5), the dimension text 2.5 mm at 1:50);
// three sections.
TEST(BeamSection3, LabelsCellAndSections) {
    model m;
    CKT_DrawBeams* d = m.drawing(CKT_DrawBeams::FORMAT_SECTION3, {"B1"});
    d->get_DrawSpan(0)->get_support_LD().init("W", "25", "300");
    d->get_support_RD().init("X", "0", "0");
    typical_bars(*d->get_DrawSpan(0));
    d->update();
    CKT_DrawSpan* span = d->get_DrawSpan(0);

    std::vector<MKT_Vector2d> frame;
    for (const CKT_Draw::Primitive& p : d->get_primitives())
        if (p.kind == CKT_Draw::KIND_RECT && p.attribute == 23) frame = p.points;
    ASSERT_EQ(frame.size(), 4u);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const MKT_Vector2d& q : frame)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    EXPECT_DOUBLE_EQ(x1 - x0, 3 * 134.5);
    EXPECT_DOUBLE_EQ(y1 - y0, 425.0);

    // The column labels in the label row (y between -65 and -95).
    std::vector<std::string> labels;
    for (const Text& t : texts_of(*d, 21, span))
        if (t.y < -65.0 && t.y > -95.0 && t.text.find("x") == std::string::npos) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"END(W)", "CENTER", "END(EXT)"}));

    // Three sections: hoops and 9 bars in cut each.
    EXPECT_EQ(count_of(*d, CKT_Draw::KIND_HOOP, 24, span), 3);
    EXPECT_EQ(count_of(*d, CKT_Draw::KIND_SECTION, 24, span), 27);
    // The stirrups differ between the zones: three texts.
    long stirrups = 0;
    for (const Text& t : texts_of(*d, 21, span))
        if (t.text.find("@") != std::string::npos) ++stirrups;
    EXPECT_EQ(stirrups, 3);
}

// The middle span of three names its neighbours; the slab is 10 wide and
// 15 thick whatever the profile says (kept on purpose); equal stirrups of
// a short span give one text in the centre column; the outer layer's text
// lies nearer the beam face.
TEST(BeamSection3, NeighboursSlabStirrupsAndLayers) {
    model m;
    CVORN_Format_DrawBeams_Section3& f = m.parameters().mo_Format_Section3;
    f.md_W_Slab_1_Side = 30.0;
    f.md_W_Slab_Thickness = 40.0;
    f.profile_io(0, "no such section");
    EXPECT_DOUBLE_EQ(f.md_W_Slab_1_Side, 10.0);
    EXPECT_DOUBLE_EQ(f.md_W_Slab_Thickness, 15.0);
    m.parameters().mb_Stirrup_Show_Middle_If_LMR_Equal = 0;

    CKT_DrawBeams* d = m.drawing(CKT_DrawBeams::FORMAT_SECTION3, {"B1", "B2", "B3"});
    for (long i = 0; i < 3; ++i) typical_bars(*d->get_DrawSpan(i));
    CKT_DrawSpan* mid = d->get_DrawSpan(1);
    for (auto& core : mid->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 12.5);
    d->update();

    std::vector<std::string> labels;
    for (const Text& t : texts_of(*d, 21, mid))
        if (t.y < -65.0 && t.y > -95.0 && t.text.find("x") == std::string::npos) labels.push_back(t.text);
    const std::string left = d->get_DrawSpan(0)->get_draw_name(0).GetString();
    const std::string right = d->get_DrawSpan(2)->get_draw_name(0).GetString();
    EXPECT_EQ(labels, (std::vector<std::string>{left + " DIR", "CENTER", right + " DIR"}));

    // The slab line and the outline's slab steps of the left section: 10
    // beyond the beam's sides, 15 below its top.
    bool slab = false;
    for (const CKT_Draw::Primitive& p : d->get_primitives())
        if (p.mark == mid && p.kind == CKT_Draw::KIND_PLY && p.attribute == 1 && p.points.size() == 6) {
            EXPECT_NEAR(p.points[1].x - p.points[0].x, 10.0, 1e-9);
            slab = true;
        }
    EXPECT_TRUE(slab);

    // 600 c-c, no columns drawn: the span is not above the short length
    // (200) only when its clear length is: here one text appears only
    // where the switch is on or the span is short.
    long stirrups = 0;
    double x = 0;
    for (const Text& t : texts_of(*d, 21, mid))
        if (t.text.find("@") != std::string::npos) ++stirrups, x = t.x;
    if (mid->inq_net_length() <= 200.0) {
        EXPECT_EQ(stirrups, 1);
    } else {
        EXPECT_EQ(stirrups, 3);
    }
    m.parameters().mb_Stirrup_Show_Middle_If_LMR_Equal = 1;
    d->update();
    stirrups = 0;
    for (const Text& t : texts_of(*d, 21, mid))
        if (t.text.find("@") != std::string::npos) ++stirrups, x = t.x;
    EXPECT_EQ(stirrups, 1);
    // In the centre column of the middle span's cell (cells 134.5 wide).
    EXPECT_GT(x, 3 * 134.5 + 134.5);
    EXPECT_LT(x, 3 * 134.5 + 2 * 134.5);

    // Bottom face: two layers, the outer one ("3-#8") on the lower quarter
    // line of its row, the inner ("2-#8") on the upper.
    double outer = 0, inner = 0;
    const double row_top = -35.0 - 60.0 - 150.0 - 60.0, row_bottom = row_top - 60.0;
    for (const Text& t : texts_of(*d, 21, mid)) {
        if (t.y > row_top || t.y < row_bottom) continue;
        if (t.text == "3-#8") outer = t.y;
        if (t.text == "2-#8") inner = t.y;
    }
    EXPECT_LT(outer, inner);
    EXPECT_NEAR(inner - outer, 30.0, 1e-9);
}

// ---- the cells' sizes from the profile -------------------------------------------------------

// A cell size the profile gives that cannot be drawn (not a number, 0,
// negative, one of two missing) is not taken: the default is used and a
// warning names the key and the text; good texts pass quietly.
TEST(BeamSectionFormats, CellSizesFromTheProfileAreChecked) {
    const std::string profile = ::testing::TempDir() + "bsec_cells.ini";
    std::remove(profile.c_str());
    ::setenv("VORN_TALM_PROFILE", profile.c_str(), 1);
    struct Case {
        const char* record;
        const char* key;
        const char* text;
        bool taken;
    } cases[] = {
        {"Section1", "BBOX.m_BH", "180, 240", true},   {"Section1", "BBOX.m_BH", "0,200", false},
        {"Section1", "BBOX.m_BH", "150", false},       {"Section1", "BBOX.m_BH", "wide,tall", false},
        {"Section3", "md_W_Section", "100", true},     {"Section3", "md_W_Section", "-120", false},
        {"Section3", "md_H_Cell_Else", "abc", false},  {"Section3", "md_H_Dimension_Width_Line", "0", true},
        {"TableMOLP", "md_H_DrawSpan", "0", false},    {"TableMOLP", "md_W_TL", "0", true},
        {"TableMOLP", "md_W_TL", "-5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        std::remove(profile.c_str());
        ASSERT_EQ(ini_write("F", c.key, nullptr, "%s", c.text), 1);
        CVORN_Diagnostics::Capture capture;
        double got = 0, expected_default = 0;
        if (std::string(c.record) == "Section1") {
            CVORN_Format_DrawBeams_Section1 f;
            f.profile_io(0, "F");
            got = f.mo_BBOX_BH.x + f.mo_BBOX_BH.y;
            expected_default = 350.0;
        } else if (std::string(c.record) == "Section3") {
            CVORN_Format_DrawBeams_Section3 f;
            f.profile_io(0, "F");
            got = std::string(c.key) == "md_W_Section" ? f.md_W_Section
                  : std::string(c.key) == "md_H_Cell_Else" ? f.md_H_Cell_Else : f.md_H_Dimension_Width_Line;
            expected_default = std::string(c.key) == "md_W_Section" ? 120 : 30;
        } else {
            CVORN_Format_DrawBeams_TableMOLP f;
            f.profile_io(0, "F");
            got = std::string(c.key) == "md_W_TL" ? f.md_W_TL : f.md_H_DrawSpan;
            expected_default = std::string(c.key) == "md_W_TL" ? 60 : 5;
        }
        const auto reports = capture.reports();
        if (c.taken) {
            EXPECT_TRUE(reports.empty());
            EXPECT_NE(got, expected_default);
        } else {
            EXPECT_DOUBLE_EQ(got, expected_default);
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].text.find(c.key), std::string::npos) << reports[0].text;
            EXPECT_NE(reports[0].text.find(c.text), std::string::npos) << reports[0].text;
        }
    }
    ::unsetenv("VORN_TALM_PROFILE");
    std::remove(profile.c_str());
}

// ---- format 2: the sheet's beam table ---------------------------------------------------------

// The grid: 18 column lines 537 mm wide on paper with the defaults, 2685 cm
// at 1:50, from the sheet's top left corner inside its 10 mm margins (50
// cm); header bands of 22 mm (110 cm) and span rows of 5 mm (25 cm, two
// table text heights of 12.5); 10 spans give 14 row lines; no spans give
// the header alone; the headings (table texts) and the floor group.
TEST(BeamTable, GridLinesAndHeader) {
    model m;
    const double H = m.control().get_dimension().y;
    std::vector<double> xs, ys;
    m.sheet->TableMOLP_cal_grid(xs, ys);
    ASSERT_EQ(xs.size(), 18u);
    EXPECT_DOUBLE_EQ(xs.front(), 50.0);
    EXPECT_DOUBLE_EQ(xs.back(), 50.0 + 537.0 * 5.0);
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_DOUBLE_EQ(ys[0], H - 50.0);
    EXPECT_DOUBLE_EQ(ys[3], H - 50.0 - 220.0);

    m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B1", "B2", "B3", "B4"});
    m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B5", "B6", "B7", "B8", "B9", "B10"});
    m.sheet->TableMOLP_cal_grid(xs, ys);
    ASSERT_EQ(ys.size(), 14u);
    EXPECT_DOUBLE_EQ(ys.back(), H - 50.0 - 220.0 - 250.0);
    // A sheet of A1 at 1:50 holds (2970 - 2 x 50 - 220) / 25 span rows; its
    // list of spans stands beside the table.
    EXPECT_EQ(CKT_DrawSheet_Beam::TableMOLP_rows_per_sheet(m.control()), 106);

    m.sheet->update();
    const CKT_Draw& frame = m.sheet->get_rect();
    long lines = 0;
    for (const CKT_Draw::Primitive& p : frame.get_primitives())
        if (p.kind == CKT_Draw::KIND_SEG && p.attribute == CKT_DrawCtl_Beam::ENTITY_TABLEMOLP_GRID) ++lines;
    // Rows: 4 header lines, 9 span lines between, the bottom; columns 18.
    EXPECT_EQ(lines, 4 + 9 + 1 + 18);
    std::vector<std::string> heads;
    for (const Text& t : texts_of(frame, 26)) heads.push_back(t.text);
    ASSERT_GE(heads.size(), 3u);
    EXPECT_EQ(heads[0], "樓層");
    EXPECT_EQ(heads[1], "Location");
    EXPECT_EQ(heads.back(), "箍筋 HOOPS");
    EXPECT_NE(std::find(heads.begin(), heads.end(), "TOP LONGITUDINAL REINFORCEMENT"), heads.end());
}

// A table wider than the sheet narrows to it, each column alike: on A3
// at 1:50 the 537 mm of columns take the sheet's 400 mm inside its margins
// (2000 cm), TL 60 x 400 / 537 mm; a 250 mm paper would leave the name
// column under 7 mm, less than its 5 characters of 2 mm (10 cm at 1:50) and a
// quarter: the sheet holds no row. A table that narrow leaves no room
// beside it for the list of spans, which takes rows under it.
TEST(BeamTable, NarrowedToTheSheetOrNoRows) {
    model m;
    CTALM_Entity_Attribute& text = m.control().get_array_entity_attribute()[26];
    text.mf_TextSize1 = 10.0f;
    text.mf_TextSize2 = 12.5f;
    ASSERT_EQ(m.control().set_scale_paper(50.0, 420.0, 297.0), 1);
    std::vector<double> xs, ys;
    m.sheet->TableMOLP_cal_grid(xs, ys);
    ASSERT_EQ(xs.size(), 18u);
    EXPECT_NEAR(xs.back(), 50.0 + 2000.0, 1e-9);
    EXPECT_NEAR(xs[6] - xs[5], 300.0 * 400.0 / 537.0, 1e-9);
    const long rows = CKT_DrawSheet_Beam::TableMOLP_rows_per_sheet(m.control());
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, static_cast<long>((1485.0 - 2 * 50.0 - 220.0) / 25.0));
    ASSERT_EQ(m.control().set_scale_paper(50.0, 250.0, 297.0), 1);
    EXPECT_EQ(CKT_DrawSheet_Beam::TableMOLP_rows_per_sheet(m.control()), 0);
    // A1 keeps the table as the format gives it.
    ASSERT_EQ(m.control().set_scale_paper(50.0, 841.0, 594.0), 1);
    m.sheet->TableMOLP_cal_grid(xs, ys);
    EXPECT_NEAR(xs.back(), 50.0 + 537.0 * 5.0, 1e-9);
}

// Rows: the second drawing after three spans starts in row 6; a top layer
// without bars writes nothing and no "+"; stirrups only in the middle
// give the bar, "2" and a spacing in column 15 alone; 39.999996 is "40".
TEST(BeamTable, SpanRows) {
    model m;
    m.control().set_sheet_data(840.0, 594.0);
    CKT_DrawBeams* first = m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B1", "B2", "B3"});
    CKT_DrawBeams* second = m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B4"});
    CKT_DrawSpan* span = second->get_DrawSpan(0);
    span->set_dimension(39.999996, 60);
    span->reset_rebar();
    ASSERT_EQ(span->set_rebars(0, 0, bar("#8"), 4, 3, 4), 1);
    ASSERT_EQ(span->set_rebars(0, 2, bar("#8"), 2, 0, 2), 1);
    ASSERT_EQ(span->set_rebars(1, 0, bar("#8"), 3, 3, 3), 1);
    span->get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 15);
    m.sheet->update();
    (void)first;

    std::vector<double> xs, ys;
    m.sheet->TableMOLP_cal_grid(xs, ys);
    const double y = (ys[6] + ys[7]) / 2.0;
    auto at = [&](size_t column) {
        std::vector<std::string> out;
        for (const Text& t : texts_of(*second, 26))
            if (std::fabs(t.y - y) < 1e-9 && t.x >= xs[column] - 1e-9 && t.x < xs[column + 1] - 1e-9)
                out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(at(2), (std::vector<std::string>{"40"}));
    EXPECT_EQ(at(3), (std::vector<std::string>{"60"}));
    // Top left: layer 0 "4-#8", layer 1 empty (nothing, no "+"), layer 2
    // "2-#8" with its "+".
    EXPECT_EQ(at(5), (std::vector<std::string>{"4-#8", "2-#8", "+"}));
    EXPECT_EQ(at(6), (std::vector<std::string>{"3-#8"}));
    EXPECT_EQ(at(12), (std::vector<std::string>{"#4"}));
    EXPECT_EQ(at(13), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(at(14).empty());
    EXPECT_EQ(at(15), (std::vector<std::string>{"15"}));
    EXPECT_TRUE(at(16).empty());
    // Every text of the drawing lies in its row.
    for (const Text& t : texts_of(*second, 26)) EXPECT_NEAR(t.y, y, 1e-9);
}

// A table-format drawing on no sheet draws nothing.
TEST(BeamTable, OffASheetNothing) {
    model m;
    CKT_DrawBeams d;
    d.set_format_drawing(CKT_DrawBeams::FORMAT_TABLE);
    CKT_DrawBeams_Layout(d).drawing_boundary_TableMOLP();
    EXPECT_TRUE(d.get_primitives().empty());
}

// VORN_REBAR_DXF names a DXF file to look at (skipped without it): two
// spans in format 3, two in format 1 below them, each with side bars on
// its second span.
TEST(BeamSectionFormats, DxfForLooking) {
    const char* path = std::getenv("VORN_REBAR_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_REBAR_DXF names no file";
    model m;
    for (long kind : {20L, 21L}) {
        CTALM_Entity_Attribute& a = m.control().get_array_entity_attribute()[static_cast<size_t>(kind)];
        a.mf_TextSize1 = 4.0f;
        a.mf_TextSize2 = 5.0f;
    }
    m.parameters().mb_DrawName_With_UnderScore = 1;
    m.parameters().md_DrawName_Bottom_2_UnderScore = 1.5;
    CKT_DrawBeams* one = m.drawing(CKT_DrawBeams::FORMAT_SECTION1, {"B1", "B2"});
    CKT_DrawBeams* three = m.drawing(CKT_DrawBeams::FORMAT_SECTION3, {"B1", "B2"});
    three->set_starting_point(0, -250);
    for (CKT_DrawBeams* d : {one, three}) {
        typical_bars(*d->get_DrawSpan(0));
        typical_bars(*d->get_DrawSpan(1));
        d->get_DrawSpan(1)->get_rebar().ml_Torsion_Size = bar("#4");
        d->get_DrawSpan(1)->get_rebar().ml_Torsion_Num = 2;
        d->update();
    }
    CDxfOut out;
    out.open_file_new();
    EXPECT_GT(one->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    EXPECT_GT(three->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}

// The same for the table format: a sheet of two drawings, its grid and
// rows (VORN_TABLE_DXF).
TEST(BeamSectionFormats, TableDxfForLooking) {
    const char* path = std::getenv("VORN_TABLE_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_TABLE_DXF names no file";
    model m;
    m.control().set_sheet_data(600.0, 200.0);
    for (long kind : {25L, 26L}) {
        CTALM_Entity_Attribute& a = m.control().get_array_entity_attribute()[static_cast<size_t>(kind)];
        a.mf_TextSize1 = 1.6f;
        a.mf_TextSize2 = 2.0f;
        a.ml_Placement = 5;
    }
    CKT_DrawBeams* first = m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B1", "B2", "B3"});
    CKT_DrawBeams* second = m.drawing(CKT_DrawBeams::FORMAT_TABLE, {"B4"});
    for (CKT_DrawBeams* d : {first, second})
        for (long i = 0; i < d->get_DrawSpans_Count(); ++i) typical_bars(*d->get_DrawSpan(i));
    m.sheet->update();
    CDxfOut out;
    out.open_file_new();
    m.sheet->export_2_ACAD_contents(out, MKT_Vector3d(0, 0, 0), nullptr, 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}

// ---- every output of a span states the same bars ------------------------------------------

namespace {

// A bottom face laid per section (left, middle, right) as counts of #size by
// layer from the face in.
struct Layers_Case {
    const char* name;
    const char* size;
    std::vector<std::vector<long>> sections;  // [position][layer]
};

void lay_bottom(CKT_DrawSpan& span, const Layers_Case& c) {
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar("#8"), 4, 4, 4), 1);
    size_t layers = 0;
    for (const auto& s : c.sections) layers = std::max(layers, s.size());
    for (size_t k = 0; k < layers; ++k) {
        long n[3];
        for (int p = 0; p < 3; ++p) n[p] = k < c.sections[p].size() ? c.sections[p][k] : 0;
        ASSERT_EQ(span.set_rebars(1, static_cast<int>(k), bar(c.size), n[0], n[1], n[2]), 1);
    }
    for (auto& core : span.get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 12);
}

std::string bars_text(long n, const char* size, const char* sep) {
    return n > 0 ? std::to_string(n) + sep + size : std::string();
}

}  // namespace

// The list text, the short listing and both section formats give each
// section's own count in each layer: the middle's second layer where the
// left has one layer; a third layer kept apart from the second (11 + 11 + 2
// #4, not 11 over 13).
TEST(BeamOutputsPerLayer, ListListingAndSheetsSayTheSameBars) {
    const Layers_Case cases[] = {
        {"middle deeper", "#8", {{4}, {6, 1}, {3}}},
        {"three layers", "#4", {{11, 11, 2}, {11, 11, 2}, {10, 11, 2}}},
    };
    for (const Layers_Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t layers = 0;
        for (const auto& s : c.sections) layers = std::max(layers, s.size());
        auto count = [&](int p, size_t k) { return k < c.sections[p].size() ? c.sections[p][k] : 0L; };

        // The list text: each layer's left, middle and right.
        model m;
        CKT_DrawBeams* three = m.drawing(CKT_DrawBeams::FORMAT_SECTION3, {"B1"});
        CKT_DrawSpan* span = three->get_DrawSpan(0);
        lay_bottom(*span, c);
        three->update();
        std::string bot = "bot=";
        for (size_t k = 0; k < layers; ++k) {
            if (k) bot += "  ";
            for (int p = 0; p < 3; ++p) {
                const std::string t = bars_text(count(p, k), c.size, "");
                bot += (p ? " " : "") + (t.empty() ? std::string("0") : t);
            }
        }
        CString list;
        span->list_2_string(list);
        EXPECT_NE(list.str().find(bot + ";\n"), std::string::npos) << list.str();

        // The short listing: a row a layer, BOT1 the layer at the face.
        std::string k2;
        CKT_DrawBeams_Exchange(*three).write_TYPE_K_2(k2, "X", 0);
        for (size_t k = 0; k < layers; ++k) {
            const std::string label = "BOT" + std::to_string(k + 1) + " ";
            const size_t at = k2.find(label);
            ASSERT_NE(at, std::string::npos) << k2;
            std::string row = k2.substr(at + label.size(), k2.find('\n', at) - at - label.size());
            std::string want;
            for (int p = 0; p < 3; ++p) {
                const std::string t = bars_text(count(p, k), c.size, "");
                if (!t.empty()) want += (want.empty() ? "" : " ") + t;
            }
            std::string got;
            for (size_t i = 0; i < row.size();) {
                const size_t b = row.find_first_not_of(' ', i);
                if (b == std::string::npos) break;
                const size_t e = std::min(row.find(' ', b), row.size());
                got += (got.empty() ? "" : " ") + row.substr(b, e - b);
                i = e;
            }
            EXPECT_EQ(got, want) << k2;
        }

        // Three sections a span: each section's bottom texts, from the face
        // up, one a layer.
        const double row_top = -35.0 - 60.0 - 150.0 - 60.0, row_bottom = row_top - 60.0;
        std::vector<std::pair<double, Text>> bottom;  // centre x, text
        for (const Text& t : texts_of(*three, 21, span))
            if (t.y < row_top && t.y > row_bottom) bottom.push_back({t.x + static_cast<double>(t.text.size()), t});
        std::vector<double> columns;
        for (const auto& b : bottom)
            if (std::none_of(columns.begin(), columns.end(), [&](double x) { return std::fabs(x - b.first) < 1.0; }))
                columns.push_back(b.first);
        std::sort(columns.begin(), columns.end());
        ASSERT_EQ(columns.size(), 3u);
        for (int p = 0; p < 3; ++p) {
            std::vector<Text> in;
            for (const auto& b : bottom)
                if (std::fabs(b.first - columns[static_cast<size_t>(p)]) < 1.0) in.push_back(b.second);
            std::sort(in.begin(), in.end(), [](const Text& a, const Text& b) { return a.y < b.y; });
            std::vector<std::string> got, want;
            for (const Text& t : in) got.push_back(t.text);
            for (size_t k = 0; k < c.sections[p].size(); ++k) want.push_back(bars_text(count(p, k), c.size, "-"));
            EXPECT_EQ(got, want) << "section " << p;
        }

        // One section a span (the middle one): a BOT row a layer, the
        // innermost first, the layer at the face last.
        model m1;
        CKT_DrawBeams* one = m1.drawing(CKT_DrawBeams::FORMAT_SECTION1, {"B1"});
        lay_bottom(*one->get_DrawSpan(0), c);
        one->update();
        std::vector<Text> rows = texts_of(*one, 21, one->get_DrawSpan(0));
        std::sort(rows.begin(), rows.end(), [](const Text& a, const Text& b) { return a.y > b.y || (a.y == b.y && a.x < b.x); });
        std::vector<std::string> got, want;
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].text == "BOT ") got.push_back(rows[i + 1].text);
        for (size_t k = c.sections[1].size(); k-- > 0;) want.push_back(bars_text(count(1, k), c.size, "-"));
        EXPECT_EQ(got, want);
    }
}
