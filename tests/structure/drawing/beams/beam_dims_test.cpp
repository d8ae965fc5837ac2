// Text anchoring, the dimension records and drawn chains of the beam
// drawings, the level-difference and development-length dimensions, and
// the continuous elevation's bar texts with their leaders, cut-off
// dimension rows and anchor points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CDxfOut.h"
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
#include "CStrCtl.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_DimStyleTableRecord.h"
#include "CVORN_RebarTableCtl.h"
#include "binary_file_support.h"
#include "draw_dimension_text.h"
#include "elevation_pass.h"
#include "model_builder.h"

using namespace binary_file_test;

namespace {

std::string fmt(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return buffer;
}

// The numbers of a control record, as text.
std::string numbers_of(const CKT_Draw& d, const CKT_Draw::Primitive& p) {
    long first = 0, count = 0;
    d.inq_numbers(p, first, count);
    std::string out;
    for (long i = 0; i < count; ++i) {
        if (i) out += " ";
        out += fmt(d.get_Array_Boundary_Ply_Point()[static_cast<size_t>(first + i)]);
    }
    return out;
}

// Dimension records of a drawing as "16 a: numbers" (layer kind first).
std::vector<std::string> dimensions_of(const CKT_Draw& d) {
    std::vector<std::string> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.kind == CKT_Draw::KIND_CTL && (p.code == 16 || p.code == 17))
            out.push_back(std::to_string(p.attribute) + " " + std::to_string(p.code) + " " + std::to_string(p.a) +
                          ": " + numbers_of(d, p));
    return out;
}

// Bar texts as "text x y" and their leaders as "guide x y x y x y".
std::vector<std::string> texts_of(const CKT_Draw& d) {
    std::vector<std::string> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives()) {
        if (p.kind == CKT_Draw::KIND_CTL_TEXT && p.attribute == 7) {
            out.push_back(std::string(d.inq_text(p)) + " " + fmt(p.points[0].x) + " " + fmt(p.points[0].y));
        } else if (p.kind == CKT_Draw::KIND_GUIDE_PLY && p.attribute == 6) {
            std::string line = "guide";
            for (const MKT_Vector2d& q : p.points) line += " " + fmt(q.x) + " " + fmt(q.y);
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace

// ---- text anchoring -------------------------------------------------------------------------

// A text of 4 characters 0.3 wide and 0.4 high (1.2 x 0.4): where its
// insertion point goes for one alignment when another's point is given.
TEST(TextAnchoring, ConvertPointBetweenAlignments) {
    const struct {
        long from, to;
        double x, y, ex, ey;
    } cases[] = {
        {8, 2, 10, 5, 8.8, 5},     // ends at x: starts 1.2 before it
        {2, 8, 10, 5, 11.2, 5},    // starts at x
        {2, 2, 10, 5, 10, 5},      // same alignment: unchanged
        {5, 1, 0, 0, -0.6, -0.2},  // centred on the point
        {1, 9, 0, 0, 1.2, 0.4},    // bottom left to top right
        {7, 3, 0, 0, -1.2, 0.4},   // bottom right to top left
        {0, 5, 0, 0, 0.6, 0.2},    // an unknown code counts as 1
        {5, 12, 0, 0, -0.6, -0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const MKT_Vector2d p = CStrCtl::convert_pt(0.3, 0.4, 4, c.from, c.x, c.y, c.to);
        EXPECT_NEAR(p.x, c.ex, 1e-9);
        EXPECT_NEAR(p.y, c.ey, 1e-9);
        double x = c.x, y = c.y;
        CStrCtl::convert_xy(0.3, 0.4, 4, c.from, x, y, c.to);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
}

// ---- dimension records ----------------------------------------------------------------------

TEST(BeamDimensions, StraightRecordsKeepTheirNumbersInOrder) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    d.push_attribute(9);
    layout.push_dimension_H01(300, 100, 50);
    layout.push_dimension_H0m1(400, 250, 100, -7);
    layout.push_dimension_H01(20, 20, 0);
    EXPECT_EQ(dimensions_of(d), (std::vector<std::string>{"9 16 2: 100.00 300.00 50.00",
                                                          "9 16 3: 100.00 250.00 400.00 -7.00",
                                                          "9 16 2: 20.00 20.00 0.00"}));
    // Drawn: the line at y from the first x to the last, a tick at each.
    std::vector<std::vector<MKT_Vector2d>> lines;
    d.outline(d.get_primitives()[1], lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<MKT_Vector2d>{{100, -7}, {400, -7}}));
    EXPECT_DOUBLE_EQ(lines[2][0].x, 250);
    // A chain cut short (its numbers never came) draws nothing.
    CKT_Draw bare;
    bare.push_ctl(16, 3, 4, nullptr);
    lines.clear();
    bare.outline(bare.get_primitives()[0], lines);
    EXPECT_TRUE(lines.empty());
}

TEST(BeamDimensions, ChainScalesItsXAndItsYApart) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    layout.push_dimension_H0m1(0, 100, 300, 10);
    std::vector<double> xs{0, 0, 100, 50, 300, 150};
    std::vector<double> ys{0, 0, 10, 20};
    d.scale2D_compute(xs, ys);
    EXPECT_EQ(dimensions_of(d), (std::vector<std::string>{"0 16 3: 0.00 50.00 150.00 20.00"}));
}

// The measured values a dimension shows (in the DXF and the view): per
// measure of a chain, the length in the style's decimals, at its middle
// the text gap above the line; an aligned one along its line.
TEST(BeamDimensions, MeasuredValuesOfChainsAndAlignedDimensions) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    layout.push_dimension_H0m1(100, 250, 400.4, -7);
    layout.push_dimension_rotated({0, 0}, {0, 10}, 1, 2);
    std::vector<Dimension_Text> texts;
    dimension_texts(d, d.get_primitives()[0], texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "150");
    EXPECT_EQ(texts[1].text, "150");
    EXPECT_NEAR(texts[0].at.x, 175, 1e-6);
    EXPECT_NEAR(texts[0].at.y, -6.95, 1e-6);
    EXPECT_NEAR(texts[1].at.x, 325.2, 1e-4);
    EXPECT_DOUBLE_EQ(texts[0].angle, 0);
    EXPECT_DOUBLE_EQ(texts[0].height, 0.25);
    texts.clear();
    dimension_texts(d, d.get_primitives()[1], texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "10");
    EXPECT_DOUBLE_EQ(texts[0].angle, 90);
    // The style's decimals and linear scale.
    CVORN_DimStyleTableRecord style;
    style.ml_Decimals = 1;
    style.md_LinearScale = 10;
    CKT_Draw e;
    e.push_ctl(16, 2, 3, &style);
    for (float f : {0.f, 12.34f, 0.f}) e.get_Array_Boundary_Ply_Point().push_back(f);
    texts.clear();
    dimension_texts(e, e.get_primitives()[0], texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "123.4");
    // Not a dimension: nothing.
    texts.clear();
    e.push_seg(0, 0, 1, 1);
    dimension_texts(e, e.get_primitives()[1], texts);
    EXPECT_TRUE(texts.empty());
}

// Aligned dimensions: p1, p2 and the text point at the middle, off the
// line by the style's distances and the offset, on the left of p1 -> p2
// for side 1 and on the right for side -1. Without a building the default
// style: offset 0.1 + gap 0.05 on the left; + text height 0.25 on the right.
TEST(BeamDimensions, AlignedTextOnTheSideAsked) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    layout.push_dimension_rotated({0, 0}, {0, 10}, 1, 2);
    layout.push_dimension_rotated({0, 0}, {0, 10}, -1, 2);
    layout.push_dimension_rotated({0, 0}, {10, 0}, 1, 0);
    EXPECT_EQ(dimensions_of(d), (std::vector<std::string>{"0 17 0: 0.00 0.00 0.00 10.00 -2.15 5.00",
                                                          "0 17 0: 0.00 0.00 0.00 10.00 2.40 5.00",
                                                          "0 17 0: 0.00 0.00 10.00 0.00 5.00 0.15"}));
}

// Level steps where girders of different depths meet: the step's text is
// longer than the step (2 characters of a 2.5 mm text at 1:50 and 1:100,
// 20 and 40 cm, over a step of 5 to 20 cm), and the shallower girder's
// bottom line runs on from the column face on one side, the deeper one's
// on the other. The text finds its place clear of both lines and of the
// column's faces, beyond an end of the step when it is longer than the
// step, the dimension line drawn on out to it; it still reads the step.
TEST(BeamDimensions, LevelStepsShorterThanTheirTextsFindTheirPlace) {
    struct Support {
        double left_depth, right_depth, column, scale;
    };
    for (const Support c : {Support{60, 80, 60, 50}, Support{80, 60, 60, 50}, Support{60, 80, 60, 100},
                            Support{60, 65, 60, 50}, Support{70, 80, 40, 100}, Support{60, 70, 80, 50}}) {
        SCOPED_TRACE(testing::Message() << c.left_depth << "/" << c.right_depth << " at " << c.column << " 1:"
                                        << c.scale);
        CVORN_DimStyleTableRecord style;
        style.md_TextHeight = 0.25 * c.scale;  // 2.5 mm on paper, in cm
        style.md_TextGap = style.md_TextHeight / 5.0;
        CKT_DrawBeams d;
        CKT_DrawBeams_Layout layout(d);
        const double x0 = 0.0, x1 = c.column, yl = -c.left_depth, yr = -c.right_depth;
        // The girders' bottom lines and the lower column's faces.
        d.push_seg(x0 - 500, yl, x0, yl);
        d.push_seg(x1, yr, x1 + 500, yr);
        d.push_seg(x0, std::min(yl, yr), x0, -300);
        d.push_seg(x1, std::min(yl, yr), x1, -300);
        // The step on the shallower side's face, its text off the face.
        const double x = yl > yr ? x0 : x1;
        const double lo = std::min(yl, yr), hi = std::max(yl, yr);
        const double off = (yl > yr ? 1.0 : -1.0) * 1.5 * style.md_TextHeight;
        d.push_ctl(17, 0, 6, &style);
        for (double v : {x, lo, x, hi, x + off, (lo + hi) / 2.0}) d.get_Array_Boundary_Ply_Point().push_back(static_cast<float>(v));
        layout.clear_aligned_dimensions();
        EXPECT_FALSE(d.is_annotation_misfit());
        const CKT_Draw::Primitive& p = d.get_primitives().back();
        std::vector<Dimension_Text> texts;
        dimension_texts(d, p, texts);
        ASSERT_EQ(texts.size(), 1u);
        char step[16];
        std::snprintf(step, sizeof step, "%.0f", hi - lo);
        EXPECT_EQ(texts[0].text, step);
        // The text's box (the height across, 0.8 of it a character along)
        // keeps clear of every line but its own dimension's.
        const double len = 0.8 * texts[0].height * static_cast<double>(texts[0].text.size());
        const double bx0 = texts[0].at.x - texts[0].height, bx1 = texts[0].at.x;
        const double by0 = texts[0].at.y - len / 2.0, by1 = texts[0].at.y + len / 2.0;
        if (len > hi - lo + 1e-6)
            EXPECT_TRUE(by1 < lo || by0 > hi) << "the text stands beyond the step: " << by0 << " " << by1;
        for (size_t k = 0; k + 1 < d.get_primitives().size(); ++k) {
            std::vector<std::vector<MKT_Vector2d>> lines;
            d.outline(d.get_primitives()[k], lines);
            for (const auto& line : lines) {
                const double lx0 = std::min(line[0].x, line[1].x), lx1 = std::max(line[0].x, line[1].x);
                const double ly0 = std::min(line[0].y, line[1].y), ly1 = std::max(line[0].y, line[1].y);
                EXPECT_FALSE(lx0 < bx1 && lx1 > bx0 && ly0 < by1 && ly1 > by0)
                    << "line " << lx0 << "," << ly0 << " " << lx1 << "," << ly1;
            }
        }
        // The dimension line reaches the text.
        std::vector<std::vector<MKT_Vector2d>> own;
        d.outline(p, own);
        ASSERT_EQ(own.size(), 3u);
        const double dl0 = std::min(own[2][0].y, own[2][1].y), dl1 = std::max(own[2][0].y, own[2][1].y);
        EXPECT_LE(dl0, texts[0].at.y + 1e-6);
        EXPECT_GE(dl1, texts[0].at.y - 1e-6);
    }
}

TEST(BeamDimensions, DrawnChainsOfOneTwoAndThreePoints) {
    const double xs[] = {0, 50, 120};
    const struct {
        long n;
        size_t segments, arrows;
    } cases[] = {{1, 2, 1}, {2, 3, 2}, {3, 4 + 2, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        CKT_DrawBeams d;
        CKT_DrawBeams_Layout layout(d);
        layout.push_dimension_Hn(c.n, xs, 5, 2, 0.5, 0.25);
        size_t segments = 0, arrows = 0;
        for (const CKT_Draw::Primitive& p : d.get_primitives()) {
            if (p.kind == CKT_Draw::KIND_SEG) ++segments;
            if (p.kind == CKT_Draw::KIND_PLY) ++arrows;
        }
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(arrows, c.arrows);
        if (c.n == 0) continue;
        // The base line, then the first tick; the first arrowhead opens
        // to the right, the last to the left.
        const auto& p = d.get_primitives();
        EXPECT_EQ(p[0].points, (std::vector<MKT_Vector2d>{{0, 5}, {xs[c.n - 1], 5}}));
        EXPECT_EQ(p[1].points, (std::vector<MKT_Vector2d>{{0, 4}, {0, 6}}));
        const CKT_Draw::Primitive& first_arrow = p[p.size() - c.arrows];
        EXPECT_EQ(first_arrow.points, (std::vector<MKT_Vector2d>{{0.5, 5.25}, {0, 5}, {0.5, 4.75}}));
        if (c.n == 3) {
            // The inner point's crossing strokes.
            EXPECT_EQ(p[4].points, (std::vector<MKT_Vector2d>{{50.5, 5.25}, {49.5, 4.75}}));
            EXPECT_EQ(p.back().points, (std::vector<MKT_Vector2d>{{119.5, 5.25}, {120, 5}, {119.5, 4.75}}));
        }
    }
}

// A level step between the spans at a support whose left face is at 100
// and right face at 140: dimensioned from more than 0.99 on, standing at
// the face where the step is, its text outside the beams.
TEST(BeamDimensions, LevelDifferenceFromOneCentimetre) {
    const struct {
        int face;
        double yl, yr;
        const char* expected;  // "" none
    } cases[] = {
        {0, 0, 1.0, "0 17 0: 100.00 0.00 100.00 1.00 97.85 0.50"},
        {0, 0, 0.9, ""},
        {0, 0, -1.0, "0 17 0: 140.00 -1.00 140.00 0.00 142.40 -0.50"},
        {0, 0, -0.9, ""},
        {1, -60, -40, "0 17 0: 140.00 -60.00 140.00 -40.00 142.40 -50.00"},
        {1, -60, -80, "0 17 0: 100.00 -80.00 100.00 -60.00 97.85 -70.00"},
        {1, -60, -59.1, ""},
        {0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.face) + " " + fmt(c.yr - c.yl));
        CKT_DrawBeams d;
        CKT_DrawBeams_Layout layout(d);
        const int drawn = layout.push_dimension_level_difference(c.face, 100, c.yl, 140, c.yr, 2.0);
        const std::vector<std::string> dims = dimensions_of(d);
        EXPECT_EQ(drawn, *c.expected ? 1 : 0);
        if (*c.expected) {
            ASSERT_EQ(dims.size(), 1u);
            EXPECT_EQ(dims[0], c.expected);
        } else {
            EXPECT_TRUE(dims.empty());
        }
    }
}

// Three layers 6 cm apart whose bars of one size run the same length give
// one development-length dimension; another length gives its own.
TEST(BeamDimensions, DevelopmentLengthsOncePerRepeatedLayer) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    std::vector<CKT_DrawBeams_Layout::Ld_Pair> pairs = {
        {{30, -4}, {187, -4}}, {{30, -10}, {187, -10}}, {{30, -16}, {187, -16}}, {{30, -22}, {200, -22}}};
    EXPECT_EQ(layout.push_dimension_Ld(pairs, 6.0, 0.2), 2);
    const std::vector<std::string> dims = dimensions_of(d);
    ASSERT_EQ(dims.size(), 2u);
    EXPECT_EQ(dims[0].substr(0, 39), "0 17 0: 30.00 -4.00 187.00 -4.00 108.50");
    // Not a pitch apart: each is dimensioned.
    CKT_DrawBeams e;
    EXPECT_EQ(CKT_DrawBeams_Layout(e).push_dimension_Ld({{{30, -4}, {187, -4}}, {{30, -14}, {187, -14}}}, 6.0, 0.2), 2);
    CKT_DrawBeams f;
    EXPECT_EQ(CKT_DrawBeams_Layout(f).push_dimension_Ld({}, 6.0, 0.2), 0);
}

// Break marks: one six-point polyline each, the zig-zag at the middle;
// the wall's mark with its two faces.
TEST(BeamDimensions, BreakMarks) {
    const auto points = [](const CKT_Draw& d, size_t i) {
        std::string out;
        for (const MKT_Vector2d& q : d.get_primitives()[i].points) out += (out.empty() ? "" : " ") + fmt(q.x) + "," + fmt(q.y);
        return out;
    };
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    layout.push_dimension_cut_beam(10, -60, 0, 5, 8, 3);
    layout.push_dimension_cut_column(100, 160, 20, 5, 10, 4);
    layout.push_dimension_cut_wall(200, 220, 0, 30, 2, 6, 3);
    ASSERT_EQ(d.get_primitives().size(), 5u);
    EXPECT_EQ(points(d, 0), "10.00,-65.00 10.00,-34.00 7.00,-34.00 13.00,-26.00 10.00,-26.00 10.00,5.00");
    EXPECT_EQ(points(d, 1), "95.00,20.00 125.00,20.00 125.00,24.00 135.00,16.00 135.00,20.00 165.00,20.00");
    EXPECT_EQ(points(d, 2), "198.00,30.00 207.00,30.00 207.00,33.00 213.00,27.00 213.00,30.00 222.00,30.00");
    EXPECT_EQ(points(d, 3), "200.00,0.00 200.00,30.00");
    EXPECT_EQ(points(d, 4), "220.00,0.00 220.00,30.00");
    EXPECT_EQ(d.get_primitives()[0].kind, CKT_Draw::KIND_PLY);
}

TEST(BeamDimensions, ArrowSizeFromTheParameters) {
    CKT_DrawBeams d;
    double length = 0, width = 0;
    d.inq_arrow_size(length, width);
    EXPECT_DOUBLE_EQ(length, 0.2);
    EXPECT_DOUBLE_EQ(width, 0.07);
}

// ---- bar texts and cut-off dimensions of the continuous elevation -------------------------

namespace {

long bar8() { return REBAR_ID("#8"); }

// One story of RC beams along x on 60 cm columns, drawn one step after
// another as the drawing's update runs them.
struct model {
    std::unique_ptr<CKT_Building> building;
    std::vector<CKT_Beam_RC*> beams;
    CKT_DrawSheet_Beam* sheet = nullptr;

    explicit model(const std::vector<double>& lengths) {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X60", 40, 60);
        CKT_Floor& story = *building->get_floor("2F");
        double x = 0;
        auto joint_at = [&](size_t k, double at) {
            const std::string name = "J" + std::to_string(k);
            return vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(at, 0, 720));
        };
        CKT_Joint* i = joint_at(0, 0);
        for (size_t b = 0; b < lengths.size(); ++b) {
            x += lengths[b];
            CKT_Joint* j = joint_at(b + 1, x);
            const std::string name = "B" + std::to_string(b + 1);
            beams.push_back(vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), i, j, section));
            i = j;
        }
        for (CKT_Beam_RC* beam : beams) beam->cal_net_length();
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("S1");
        control().add_record(sheet);
        CKT_DrawBeams_Parameters& p = control().get_Parameters();
        p.ml_Girder_Rebar_Cutting_Position = 1;
        p.ml_Beam_Rebar_Cutting_Position = 0;
        p.rebar_cut.girder.top_outer = p.rebar_cut.girder.top_inner = 0.3;
        p.rebar_cut.girder.btm_outer = 0.125;
        p.rebar_cut.girder.btm_inner = 0.2;
        p.rebar_cut.beam.top_outer = 0.25;
        p.rebar_cut.beam.top_inner = 0.3;
        p.rebar_cut.beam.btm_outer = p.rebar_cut.beam.btm_inner = 0.125;
        p.md_Min_Neg_Ld_Factor = 1.0;
        p.md_Rebar_Round_Off_Cutting_Length = 5.0;
        p.rebar_cut.girder.TB_extend.m_Flag = 0;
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
            EXPECT_EQ(d->add_record(span), 1);
        }
        d->set_UpColumn_Width_R(60);
        d->get_support_RD().init("C", "60", "60");
        EXPECT_EQ(sheet->add_record(d), 1);
        d->set_entity_attributes(&control().get_array_entity_attribute());
        return d;
    }
    static void draw(CKT_DrawBeams_Layout& layout) { draw_elevation_pass(layout); }
    static void draw(CKT_DrawBeams& d) { draw_elevation_pass(d); }
};

void set_bars(CKT_DrawSpan& span, long top_L, long top_M, long top_R, long btm_L, long btm_M, long btm_R) {
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar8(), top_L, top_M, top_R), 1);
    ASSERT_EQ(span.set_rebars(1, 0, bar8(), btm_L, btm_M, btm_R), 1);
}

class BeamBarTexts : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_output_sink(nullptr);
        BinaryFileTest::TearDown();
    }
};

}  // namespace

// One 600 cm span between 60 cm columns: faces 30 and 570, top at 0,
// bottom at -60, bars 4 cm in (y -4 and -56). At 1:50 the texts are 10 x
// 12.5 aligned 2 (kind 7), the leader 50 and its gap 5 (1.0 and 0.1 paper
// cm): the left text min(150, half the top cut 82.5, 0.6 of the bottom cut
// 65 = 39) in from the face, the middle one between the top cuts, the
// right one mirrored (its end 55 short of the leader's foot at 531); text
// rows 25 (0.5 paper cm) above the top and below the bottom.
TEST_F(BeamBarTexts, TextsLeadersAndAnchorsOfOneSpan) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawBeams_Layout pass(*d);
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    set_bars(span, 4, 2, 4, 2, 3, 2);
    model::draw(pass);
    const double mid = (span.md_Cut_TL + span.md_Cut_TR) / 2;
    EXPECT_EQ(texts_of(*d), (std::vector<std::string>{
                                "guide 69.00 -4.00 69.00 25.00 119.00 25.00", "4-#8 124.00 25.00",
                                "guide " + fmt(mid) + " -4.00 " + fmt(mid) + " 25.00 " + fmt(mid + 50) + " 25.00",
                                "2-#8 " + fmt(mid + 55) + " 25.00",
                                "guide 531.00 -4.00 531.00 25.00 481.00 25.00", "4-#8 436.00 25.00",
                                "guide 69.00 -56.00 69.00 -85.00 119.00 -85.00", "2-#8 124.00 -85.00",
                                "guide " + fmt(mid) + " -56.00 " + fmt(mid) + " -85.00 " + fmt(mid + 50) + " -85.00",
                                "3-#8 " + fmt(mid + 55) + " -85.00",
                                "guide 531.00 -56.00 531.00 -85.00 481.00 -85.00", "2-#8 436.00 -85.00"}));
    const CTMP_Span& table = *pass.get_TMP_Span(0);
    const MKT_Vector2d anchors[2][4] = {{{30, 0}, {span.md_Cut_TL, 0}, {span.md_Cut_TR, 0}, {570, 0}},
                                        {{30, -60}, {span.md_Cut_TL, -60}, {span.md_Cut_TR, -60}, {570, -60}}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(table.mo_Anchor[f][k].x, anchors[f][k].x, 1e-3);
            EXPECT_NEAR(table.mo_Anchor[f][k].y, anchors[f][k].y, 1e-3);
        }
}

// Cut-off dimensions: the top row 2 paper cm (100 at 1:50) above the top
// with the top bars' cut-offs (more bars at the ends: from the face to the
// top-type cut), the bottom row 100 below the bottom with the bottom bars' (more in the middle:
// to the bottom-type cut); with the switch off one row above the beam
// with both, each side through its two cuts; a kind both faces have is
// dimensioned in the top row only.
TEST_F(BeamBarTexts, CutOffDimensionRows) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    set_bars(span, 4, 2, 4, 2, 3, 2);
    model::draw(*d);
    const std::string TL = fmt(span.md_Cut_TL), BL = fmt(span.md_Cut_BL), TR = fmt(span.md_Cut_TR),
                      BR = fmt(span.md_Cut_BR);
    EXPECT_EQ(dimensions_of(*d), (std::vector<std::string>{"9 16 2: 30.00 " + TL + " 100.00",
                                                           "9 16 2: " + TR + " 570.00 100.00",
                                                           "9 16 2: 30.00 " + BL + " -160.00",
                                                           "9 16 2: " + BR + " 570.00 -160.00"}));

    m.parameters().mb_Rebar_Cutting_Label_At_TopBottom = 0;
    model::draw(*d);
    EXPECT_EQ(dimensions_of(*d), (std::vector<std::string>{"9 16 3: 30.00 " + BL + " " + TL + " 100.00",
                                                           "9 16 3: " + TR + " " + BR + " 570.00 100.00"}));
    // A negative top height puts the one row below the bottom: -5 paper cm.
    m.parameters().md_Rebar_Cutting_Text_Height_Top = -5;
    model::draw(*d);
    EXPECT_EQ(dimensions_of(*d).front(), "9 16 3: 30.00 " + BL + " " + TL + " -310.00");

    m.parameters().mb_Rebar_Cutting_Label_At_TopBottom = 1;
    m.parameters().md_Rebar_Cutting_Text_Height_Top = 2;
    set_bars(span, 4, 2, 4, 3, 2, 3);  // both faces: more bars at the ends
    model::draw(*d);
    EXPECT_EQ(dimensions_of(*d), (std::vector<std::string>{"9 16 2: 30.00 " + fmt(span.md_Cut_TL) + " 100.00",
                                                           "9 16 2: " + fmt(span.md_Cut_TR) + " 570.00 100.00"}));
    // No cut-offs: no dimension.
    set_bars(span, 3, 3, 3, 3, 3, 3);
    model::draw(*d);
    EXPECT_TRUE(dimensions_of(*d).empty());
}

// Equal groups in every layer: only the middle text when the switch of
// the span's length class is set (a 540 clear span is long against the
// design control's 200), all three when it is off.
TEST_F(BeamBarTexts, EqualGroupsShowTheMiddleOnly) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    set_bars(span, 3, 3, 3, 3, 3, 3);
    ASSERT_GT(d->inq_net_length(&span), CVORN_DesignCtl_BeamRC::get()->md_Short_Length);
    const auto count_texts = [&]() {
        size_t n = 0;
        for (const CKT_Draw::Primitive& p : d->get_primitives()) n += p.kind == CKT_Draw::KIND_CTL_TEXT && p.attribute == 7;
        return n;
    };
    m.parameters().main.mb_Show_Middle_If_LMR_Equal_L = 1;
    model::draw(*d);
    EXPECT_EQ(count_texts(), 2u);
    m.parameters().main.mb_Show_Middle_If_LMR_Equal_L = 0;
    model::draw(*d);
    EXPECT_EQ(count_texts(), 6u);
    // The short-span switch does not apply to a long span.
    m.parameters().main.mb_Show_Middle_If_LMR_Equal_S = 1;
    model::draw(*d);
    EXPECT_EQ(count_texts(), 6u);

    // One text where left and middle (or middle and right) agree in every
    // layer: the top face 4, 4, 2 loses its left text, the bottom face
    // 2, 3, 2 keeps all three.
    m.parameters().mb_MainBar_Show_1_If_LM_Or_MR_Equal = 1;
    set_bars(span, 4, 4, 2, 2, 3, 2);
    model::draw(*d);
    std::vector<std::string> texts;
    for (const std::string& t : texts_of(*d))
        if (t.rfind("guide", 0) != 0) texts.push_back(t.substr(0, t.find(' ')));
    EXPECT_EQ(texts, (std::vector<std::string>{"4-#8", "2-#8", "2-#8", "3-#8", "2-#8"}));
}

// A span of 300 between 60 cm columns (clear 240) whose top cut-offs
// overlap: the middle text goes to the quarter point when the counts fall
// from left to right, to the three-quarter point when they rise.
TEST_F(BeamBarTexts, OverlappingSpanMovesTheMiddleText) {
    model m({300});
    CKT_DrawBeams* d = m.drawing({300});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    for (int trend : {-1, 1}) {
        SCOPED_TRACE(trend);
        if (trend < 0) set_bars(span, 5, 3, 2, 3, 3, 3);
        else set_bars(span, 2, 3, 5, 3, 3, 3);
        m.parameters().main.mb_Show_Middle_If_LMR_Equal_S = 0;
        model::draw(*d);
        const double x = trend < 0 ? span.md_Cut_TL + 0.25 * (span.md_Cut_BR - span.md_Cut_TL)
                                   : span.md_Cut_BL + 0.75 * (span.md_Cut_TR - span.md_Cut_BL);
        const std::vector<std::string> t = texts_of(*d);
        ASSERT_GE(t.size(), 4u);
        EXPECT_EQ(t[3], "3-#8 " + fmt(x + 55) + " 25.00");
    }
}

// Right texts without mirror stand in one column worked out on the first
// layer that has a right text: the leader's leg 105 before the right text
// x 531 (at 1:50: 5 characters of 10, the leader 50 and the gap 5), the
// texts starting 5 after the leader's end; a layer without a right text before
// it does not move them, nor does a shorter text after it.
TEST_F(BeamBarTexts, RightTextsInOneColumnWithoutMirror) {
    model m({600});
    CKT_DrawBeams* d = m.drawing({600});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar8(), 4, 2, 0), 1);
    ASSERT_EQ(span.set_rebars(0, 1, bar8(), 2, 0, 12), 1);
    ASSERT_EQ(span.set_rebars(0, 2, bar8(), 2, 0, 3), 1);
    ASSERT_EQ(span.set_rebars(1, 0, bar8(), 3, 3, 3), 1);
    m.parameters().rebar.guide.m_Mirror = 0;
    model::draw(*d);
    std::vector<std::string> right;
    for (const std::string& t : texts_of(*d))
        if (t.find("12-#8") == 0 || t.find("3-#8 486") == 0 || t.find("guide 426.00") == 0) right.push_back(t);
    // Layers 1 and 2: text rows 25 + 22.5 and 25 above the top (0.5 and
    // 0.45 paper cm at 1:50).
    EXPECT_EQ(right, (std::vector<std::string>{"guide 426.00 -8.00 426.00 47.50 481.00 47.50", "12-#8 486.00 47.50",
                                               "guide 426.00 -12.00 426.00 25.00 481.00 25.00", "3-#8 486.00 25.00"}));
}

// VORN_REBAR_DXF names a DXF file to look at (skipped without it): two
// spans with texts and cut-off rows, the second one step lower.
TEST_F(BeamBarTexts, DxfForLooking) {
    const char* path = std::getenv("VORN_REBAR_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_REBAR_DXF names no file";
    model m({600, 500});
    CKT_DrawBeams* d = m.drawing({600, 500});
    set_bars(*d->get_DrawSpan(0), 5, 3, 6, 3, 4, 3);
    ASSERT_EQ(d->get_DrawSpan(0)->set_rebars(0, 1, bar8(), 2, 0, 3), 1);
    set_bars(*d->get_DrawSpan(1), 4, 2, 4, 2, 3, 2);
    model::draw(*d);
    CDxfOut out;
    out.open_file_new();
    EXPECT_GT(d->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}
