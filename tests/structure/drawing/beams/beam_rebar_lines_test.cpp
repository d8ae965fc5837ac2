// Bar layout and bar lines of the continuous elevation: the seven L/M/R
// patterns with plain and hooked ends and their end marks, the staggered
// cuts of the size table, the cut-off lengths and positions of whole
// drawings against hand-worked numbers, the overlap rule that raises the
// stored middle counts, symmetry, every bar inside the outline, and spans
// that get no bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CTMP_Support.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "CVORN_Support.h"
#include "binary_file_support.h"
#include "elevation_pass.h"
#include "model_builder.h"

using namespace binary_file_test;

namespace {

std::string fmt(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return buffer;
}

// The primitives of a drawing from index `from` on as short lines: "seg x1
// y1 x2 y2" (kind 5 or 10 prefixed by the kind when asked), "bar x0 y0 xn
// yn arcs" for a bar polyline (its start, its end and its rounded corners).
std::vector<std::string> lines_of(CKT_Draw& d, size_t from = 0, bool with_kind = false) {
    std::vector<std::string> out;
    const auto& primitives = d.get_primitives();
    for (size_t i = from; i < primitives.size(); ++i) {
        const CKT_Draw::Primitive& p = primitives[i];
        std::string line = with_kind ? std::to_string(p.attribute) + " " : "";
        if (p.kind == CKT_Draw::KIND_SEG || p.kind == CKT_Draw::KIND_PLY) {
            line += p.kind == CKT_Draw::KIND_SEG ? "seg" : "ply";
            for (const MKT_Vector2d& q : p.points) line += " " + fmt(q.x) + " " + fmt(q.y);
        } else if (p.kind == CKT_Draw::KIND_CTL && p.code == 15) {
            long first = 0, count = 0;
            d.inq_numbers(p, first, count);
            const std::vector<float>& v = d.get_Array_Boundary_Ply_Point();
            double sx = 0, sy = 0, ex = 0, ey = 0;
            bool started = false;
            int arcs = 0;
            for (long at = first; at < first + count;) {
                if (v[static_cast<size_t>(at)] == 1.0f) {
                    ex = v[static_cast<size_t>(at + 1)];
                    ey = v[static_cast<size_t>(at + 2)];
                    if (!started) sx = ex, sy = ey, started = true;
                    at += 3;
                } else {
                    ++arcs;
                    at += 6;
                }
            }
            line += "bar " + fmt(sx) + " " + fmt(sy) + " " + fmt(ex) + " " + fmt(ey) + " " + std::to_string(arcs);
        } else {
            line += "kind" + std::to_string(static_cast<int>(p.kind));
        }
        out.push_back(line);
    }
    return out;
}

// A working support at x: the support below and the column above each
// `half` to either side, the beam from top down to bottom on both sides.
CTMP_Support support_at(double x, double half_below, double half_above, double top, double bottom) {
    CTMP_Support s;
    s.md_X = x;
    s.md_Top_L = s.md_Top_R = top;
    s.mo_Corner_LL = {static_cast<float>(x - half_below), static_cast<float>(bottom)};
    s.mo_Corner_LR = {static_cast<float>(x + half_below), static_cast<float>(bottom)};
    s.mo_Corner_UL = {static_cast<float>(x - half_above), static_cast<float>(top)};
    s.mo_Corner_UR = {static_cast<float>(x + half_above), static_cast<float>(top)};
    s.md_W_Support = 2 * half_below;
    s.md_W_UpColumn = 2 * half_above;
    return s;
}

long bar8() { return REBAR_ID("#8"); }

}  // namespace

// One layer of the top face (and a few of the bottom face) of a 600 cm
// span between two 60 cm columns, its cut positions given: each pattern's
// pieces, hooks and end marks.
TEST(BeamRebarLines, SevenPatternsPlainAndHooked) {
    ASSERT_GE(bar8(), 0);
    CKT_DrawBeams drawing;
    auto* span = new CKT_DrawSpan;
    span->set_dimension(40, 60);
    span->set_Length_C2C(600);
    ASSERT_EQ(drawing.add_record(span), 1);
    const CTMP_Support left = support_at(0, 30, 30, 0, -60);
    const CTMP_Support right = support_at(600, 30, 30, 0, -60);
    CKT_DrawBeams_Layout::Rebar_Lines_Layout layout;
    layout.xTL = 180;
    layout.xBL = 100;
    layout.xTR = 420;
    layout.xBR = 500;
    // Hook legs: 12 x 2.54 below the top bars (y -4), 4 cm in from the
    // column faces: x -26 and 626.
    struct Row {
        int face;
        long L, M, R;
        int hook_L, hook_R;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {0, 0, 0, 2, 0, 0, {"seg 420.00 -4.00 570.00 -4.00"}},
        {0, 0, 2, 0, 0, 0, {"seg 100.00 -4.00 500.00 -4.00"}},
        {0, 0, 2, 4, 0, 0, {"seg 100.00 -4.00 420.00 -4.00", "seg 420.00 -4.00 570.00 -4.00", "seg 420.00 -4.00 417.00 -6.00"}},
        {0, 0, 4, 2, 0, 0, {"seg 100.00 -4.00 500.00 -4.00", "seg 500.00 -4.00 570.00 -4.00", "seg 500.00 -4.00 503.00 -6.00"}},
        {0, 2, 0, 0, 0, 0, {"seg 30.00 -4.00 180.00 -4.00"}},
        {0, 2, 0, 2, 0, 0, {"seg 30.00 -4.00 180.00 -4.00", "seg 420.00 -4.00 570.00 -4.00"}},
        {0, 4, 2, 0, 0, 0, {"seg 30.00 -4.00 180.00 -4.00", "seg 180.00 -4.00 500.00 -4.00", "seg 180.00 -4.00 183.00 -6.00"}},
        {0, 4, 2, 4, 0, 0,
         {"seg 30.00 -4.00 180.00 -4.00", "seg 180.00 -4.00 420.00 -4.00", "seg 420.00 -4.00 570.00 -4.00",
          "seg 180.00 -4.00 183.00 -6.00", "seg 420.00 -4.00 417.00 -6.00"}},
        {0, 2, 4, 2, 0, 0,
         {"seg 30.00 -4.00 100.00 -4.00", "seg 100.00 -4.00 500.00 -4.00", "seg 500.00 -4.00 570.00 -4.00",
          "seg 100.00 -4.00 97.00 -6.00", "seg 500.00 -4.00 503.00 -6.00"}},
        {0, 3, 3, 3, 0, 0, {"seg 30.00 -4.00 570.00 -4.00"}},
        // Hooked ends.
        {0, 0, 0, 2, 0, 1, {"bar 420.00 -4.00 626.00 -34.48 1"}},
        {0, 2, 0, 0, 1, 0, {"bar -26.00 -34.48 180.00 -4.00 1"}},
        {0, 0, 2, 4, 0, 1, {"seg 100.00 -4.00 420.00 -4.00", "bar 420.00 -4.00 626.00 -34.48 1", "seg 420.00 -4.00 417.00 -6.00"}},
        {0, 4, 2, 0, 1, 0, {"bar -26.00 -34.48 180.00 -4.00 1", "seg 180.00 -4.00 500.00 -4.00", "seg 180.00 -4.00 183.00 -6.00"}},
        {0, 3, 3, 3, 1, 0, {"bar -26.00 -34.48 570.00 -4.00 1"}},
        {0, 3, 3, 3, 1, 1, {"bar -26.00 -34.48 300.00 -4.00 1", "bar 300.00 -4.00 626.00 -34.48 1"}},
        {0, 4, 2, 4, 1, 1,
         {"bar -26.00 -34.48 180.00 -4.00 1", "seg 180.00 -4.00 420.00 -4.00", "bar 420.00 -4.00 626.00 -34.48 1",
          "seg 180.00 -4.00 183.00 -6.00", "seg 420.00 -4.00 417.00 -6.00"}},
        // The bottom face: marks turn up, hook legs rise and stand 2 cm
        // further in.
        {1, 2, 4, 2, 0, 0,
         {"seg 30.00 -56.00 100.00 -56.00", "seg 100.00 -56.00 500.00 -56.00", "seg 500.00 -56.00 570.00 -56.00",
          "seg 100.00 -56.00 97.00 -54.00", "seg 500.00 -56.00 503.00 -54.00"}},
        {1, 3, 3, 3, 1, 1, {"bar -24.00 -25.52 300.00 -56.00 1", "bar 300.00 -56.00 624.00 -25.52 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("face " + std::to_string(row.face) + " " + std::to_string(row.L) + "," + std::to_string(row.M) +
                     "," + std::to_string(row.R) + " hooks " + std::to_string(row.hook_L) + std::to_string(row.hook_R));
        span->reset_rebar();
        ASSERT_EQ(span->set_rebars(row.face, 0, bar8(), row.L, row.M, row.R), 1);
        drawing.empty();
        layout.hook_L = row.hook_L;
        layout.hook_R = row.hook_R;
        layout.layers[0] = layout.layers[1] = 1;
        CKT_DrawBeams_Layout::Rebar_Cut_Pairs pairs[2];
        CKT_DrawBeams_Layout(drawing).drawing_rebar_Taiwan_lines(*span, left, right, layout, pairs);
        EXPECT_EQ(lines_of(drawing), row.expected);
        for (const auto& p : pairs) EXPECT_TRUE(p.TL.empty() && p.BL.empty() && p.TR.empty() && p.BR.empty());
    }

    // An inner layer lies 4 cm further in, its hook leg 4 cm further in.
    span->reset_rebar();
    ASSERT_EQ(span->set_rebars(0, 0, bar8(), 0, 0, 0), 1);
    ASSERT_EQ(span->set_rebars(0, 1, bar8(), 2, 0, 0), 1);
    drawing.empty();
    layout.hook_L = 1;
    layout.hook_R = 0;
    layout.layers[0] = 2;
    CKT_DrawBeams_Layout::Rebar_Cut_Pairs pairs[2];
    CKT_DrawBeams_Layout(drawing).drawing_rebar_Taiwan_lines(*span, left, right, layout, pairs);
    EXPECT_EQ(lines_of(drawing), (std::vector<std::string>{"bar -22.00 -38.48 180.00 -8.00 1"}));
}

namespace {

// Story 2F (and 1F below) with RC beams B1, B2, B3 of 40 x 60 in a row at
// the given centre-to-centre lengths; drawings on one sheet of the
// building's beam drawing controller, drawn in the elevation format step by
// step as its layout's draw runs them.
struct model {
    std::unique_ptr<CKT_Building> building;
    std::vector<CKT_Beam_RC*> beams;
    CKT_DrawSheet_Beam* sheet = nullptr;

    explicit model(const std::vector<double>& lengths, bool on_frame = false) {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X60", 40, 60);
        CKT_Floor& story = *building->get_floor("2F");
        double x = 0;
        // On request one frame line along x, where each beam finds its
        // neighbours in the model (their clear lengths are then the model's:
        // the c-c lengths, no columns being there).
        auto* frame = on_frame ? new CKT_Frame : nullptr;
        if (frame) {
            frame->set_name("F1");
            double total = 0;
            for (double length : lengths) total += length;
            frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(total, 0, 0));
            building->get_Frames().add_record(frame);
        }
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
            if (frame) { EXPECT_EQ(frame->add_record(beams.back()), 1); }
            i = j;
        }
        for (CKT_Beam_RC* beam : beams) beam->cal_net_length();
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("S1");
        control().add_record(sheet);
        // The settings the numbers below were worked with.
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

    // A drawing of 2F with one span per model name at the lengths given,
    // on columns of `column` width below every support (and above when
    // `above`).
    CKT_DrawBeams* drawing(const std::vector<const char*>& names, const std::vector<double>& lengths, double column = 60,
                           bool above = true) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), 1);
        for (size_t k = 0; k < names.size(); ++k) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(names[k]);
            span->set_name(names[k]);
            span->set_Length_C2C(lengths[k]);
            span->set_dimension(40, 60);
            span->set_UpColumn_Width_L(above ? column : 0);
            span->get_support_LD().init("C", std::to_string(column).c_str(), "60");
            EXPECT_EQ(d->add_record(span), 1);
        }
        d->set_UpColumn_Width_R(above ? column : 0);
        d->get_support_RD().init("C", std::to_string(column).c_str(), "60");
        EXPECT_EQ(sheet->add_record(d), 1);
        return d;
    }
    static void draw(CKT_DrawBeams_Layout& layout) { draw_elevation_pass(layout); }
    static void draw(CKT_DrawBeams& d) { draw_elevation_pass(d); }
};

// Top, then bottom: (size, L, M, R) of layer 0.
void set_bars(CKT_DrawSpan& span, long top_L, long top_M, long top_R, long btm_L, long btm_M, long btm_R) {
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar8(), top_L, top_M, top_R), 1);
    ASSERT_EQ(span.set_rebars(1, 0, bar8(), btm_L, btm_M, btm_R), 1);
}

// The bar lines (layer kind 5) of the primitives marked with the span.
std::vector<std::string> bars_of(CKT_Draw& d, CRecord* span) {
    std::vector<std::string> out;
    const auto all = lines_of(d);
    const auto& primitives = d.get_primitives();
    for (size_t i = 0; i < primitives.size(); ++i)
        if (primitives[i].attribute == 5 && (!span || primitives[i].mark == span)) out.push_back(all[i]);
    return out;
}

class BeamRebarLayout : public BinaryFileTest {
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

// Two girders of 700 and 500 between 60 cm columns (clear 640 and 440),
// top bars #8 in fc' 280, fy 4200: Ld = 1.3 x 0.19 x 4200 x 2.54 / sqrt(280)
// = 157.47. Rule "max(Ln1,Ln2)*0.3 >= f x Ld", rounded to 5 cm (top up,
// bottom down):
//   span 1 left  0.3 x max(640, 640) = 192 -> 195;  right 0.3 x max(640, 440) = 192 -> 195
//   span 2 left  0.3 x max(440, 640) = 192 -> 195;  right 0.3 x 440 = 132 < 157.47 -> 160
//   bottom 0.125 x 640 = 80 -> 80;  0.125 x 440 = 55 -> 55.
// Faces: 30 | 670, 730 | 1170.
TEST_F(BeamRebarLayout, CutPositionsOfTwoGirders) {
    model m({700, 500});
    CKT_DrawBeams* d = m.drawing({"B1", "B2"}, {700, 500});
    CKT_DrawBeams_Layout pass(*d);
    for (long i = 0; i < 2; ++i) set_bars(*d->get_DrawSpan(i), 4, 2, 4, 2, 3, 2);
    model::draw(pass);
    const struct {
        double TL, BL, TR, BR;
    } expected[] = {{225, 110, 475, 590}, {925, 785, 1010, 1115}};
    for (long i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CKT_DrawSpan& span = *d->get_DrawSpan(i);
        EXPECT_NEAR(span.md_Cut_TL, expected[i].TL, 1e-6);
        EXPECT_NEAR(span.md_Cut_BL, expected[i].BL, 1e-6);
        EXPECT_NEAR(span.md_Cut_TR, expected[i].TR, 1e-6);
        EXPECT_NEAR(span.md_Cut_BR, expected[i].BR, 1e-6);
        ASSERT_EQ(pass.mo_TMP_Spans.size(), 2u);
        EXPECT_EQ(pass.mo_TMP_Spans[static_cast<size_t>(i)].mb_Girder, 1);
        EXPECT_NEAR(pass.mo_TMP_Spans[static_cast<size_t>(i)].md_Net_Length, i == 0 ? 640 : 440, 1e-6);
    }
    // Span 2 (440) is not above 195 + 160 + 80 = 435: no overlap, its
    // middle stays.
    EXPECT_EQ(d->get_DrawSpan(1)->get_rebar(0, 0, 1), 2);
    // Anchor points: top at the faces and the top cuts, bottom the same x.
    const CTMP_Span& t = pass.mo_TMP_Spans[0];
    EXPECT_NEAR(t.mo_Anchor[0][0].x, 30, 1e-6);
    EXPECT_NEAR(t.mo_Anchor[0][1].x, 225, 1e-6);
    EXPECT_NEAR(t.mo_Anchor[0][2].x, 475, 1e-6);
    EXPECT_NEAR(t.mo_Anchor[0][3].x, 670, 1e-6);
    EXPECT_NEAR(t.mo_Anchor[1][1].x, 225, 1e-6);
    EXPECT_NEAR(t.mo_Anchor[0][0].y - t.mo_Anchor[1][0].y, 60, 1e-6);

    // Span 1's top layer: column face, cut, cut, column face; its end marks.
    EXPECT_EQ(bars_of(*d, d->get_DrawSpan(0)),
              (std::vector<std::string>{"seg 30.00 -4.00 225.00 -4.00", "seg 225.00 -4.00 475.00 -4.00",
                                        "seg 475.00 -4.00 670.00 -4.00", "seg 225.00 -4.00 228.00 -6.00",
                                        "seg 475.00 -4.00 472.00 -6.00", "seg 30.00 -56.00 110.00 -56.00",
                                        "seg 110.00 -56.00 590.00 -56.00", "seg 590.00 -56.00 670.00 -56.00",
                                        "seg 110.00 -56.00 107.00 -54.00", "seg 590.00 -56.00 593.00 -54.00",
                                        // the bars hooked into the end column (its left support)
                                        "bar -26.00 -34.48 30.00 -4.00 1", "bar -24.00 -25.52 30.00 -56.00 1"}));

    // Rounding off: the lengths as the fractions give them.
    m.parameters().md_Rebar_Round_Off_Cutting_Length = 0;
    model::draw(pass);
    EXPECT_NEAR(d->get_DrawSpan(1)->md_Cut_TR, 1170 - 157.47, 0.01);
    EXPECT_NEAR(d->get_DrawSpan(0)->md_Cut_BL, 30 + 80, 1e-6);
}

// A span whose top cut-offs meet (clear 300: 160 + 160 + 80 >= 300) has
// the middle count of every layer that lies below both ends raised to the
// smaller end count, in the span itself: the drawing changes the model's
// bars, and a redraw keeps the raised count (kept on purpose).
TEST_F(BeamRebarLayout, OverlapRaisesTheStoredMiddleCounts) {
    model m({360});
    CKT_DrawBeams* d = m.drawing({"B1"}, {360});
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    set_bars(span, 4, 2, 3, 2, 3, 2);
    model::draw(*d);
    long size = -1, L = 0, M = 0, R = 0;
    span.get_rebars(0, 0, size, L, M, R);
    EXPECT_EQ((std::vector<long>{L, M, R}), (std::vector<long>{4, 3, 3}));
    span.get_rebars(1, 0, size, L, M, R);
    EXPECT_EQ((std::vector<long>{L, M, R}), (std::vector<long>{2, 3, 2}));
    // The top layer then breaks at the left cut only.
    EXPECT_EQ(bars_of(*d, &span)[0], "seg 30.00 -4.00 190.00 -4.00");
    model::draw(*d);
    span.get_rebars(0, 0, size, L, M, R);
    EXPECT_EQ(M, 3);

    // A longer span of the same bars keeps its middle count.
    model m2({800});
    CKT_DrawBeams* d2 = m2.drawing({"B1"}, {800});
    set_bars(*d2->get_DrawSpan(0), 4, 2, 3, 2, 3, 2);
    model::draw(*d2);
    EXPECT_EQ(d2->get_DrawSpan(0)->get_rebar(0, 0, 1), 2);
}

// Mirror-image spans draw mirror-image bar lines, and every bar line lies
// inside the outline.
TEST_F(BeamRebarLayout, SymmetricInputSymmetricLinesInsideTheOutline) {
    model m({600, 450, 600});
    CKT_DrawBeams* d = m.drawing({"B1", "B2", "B3"}, {600, 450, 600});
    CKT_DrawBeams_Layout pass(*d);
    set_bars(*d->get_DrawSpan(0), 3, 2, 5, 2, 4, 3);
    set_bars(*d->get_DrawSpan(1), 5, 3, 5, 3, 3, 3);
    set_bars(*d->get_DrawSpan(2), 5, 2, 3, 3, 4, 2);
    ASSERT_EQ(d->get_DrawSpan(0)->set_rebars(0, 1, bar8(), 2, 0, 0), 1);
    ASSERT_EQ(d->get_DrawSpan(2)->set_rebars(0, 1, bar8(), 0, 0, 2), 1);
    model::draw(pass);

    const double total = 600 + 450 + 600;
    std::vector<std::string> drawn, mirrored;
    double ymin = 1e9, ymax = -1e9, xmin = 1e9, xmax = -1e9;
    // The outline's extent: the outer faces of the end supports (no outer
    // spans here), the tops and bottoms of the spans.
    xmin = std::min(pass.mo_Supports_2D.front().mo_Corner_UL.x, pass.mo_Supports_2D.front().mo_Corner_LL.x);
    xmax = std::max(pass.mo_Supports_2D.back().mo_Corner_UR.x, pass.mo_Supports_2D.back().mo_Corner_LR.x);
    for (const CTMP_Support& s : pass.mo_Supports_2D) {
        ymax = std::max(ymax, static_cast<double>(s.mo_Corner_UR.y));
        ymin = std::min(ymin, static_cast<double>(s.mo_Corner_LR.y));
    }
    long bars = 0;
    for (const auto& p : d->get_primitives()) {
        // The bar lines; the supports' pieces are bar polylines.
        if (p.attribute != 5 || p.kind != CKT_Draw::KIND_SEG) continue;
        ++bars;
        for (const MKT_Vector2d& q : p.points) {
            EXPECT_TRUE(q.x >= xmin && q.x <= xmax && q.y >= ymin && q.y <= ymax) << fmt(q.x) << " " << fmt(q.y);
        }
        const MKT_Vector2d& a = p.points.front();
        const MKT_Vector2d& b = p.points.back();
        // A piece along the bar: its two x in order; a mark: its foot and
        // its slant.
        const bool along = a.y == b.y;
        auto key = [&](double x1, double y1, double x2, double y2) {
            if (along && x1 > x2) std::swap(x1, x2);
            return fmt(x1) + " " + fmt(y1) + " " + fmt(x2) + " " + fmt(y2);
        };
        drawn.push_back(key(a.x, a.y, b.x, b.y));
        mirrored.push_back(key(total - a.x, a.y, total - b.x, b.y));
    }
    EXPECT_GT(bars, 20);
    std::sort(drawn.begin(), drawn.end());
    std::sort(mirrored.begin(), mirrored.end());
    EXPECT_EQ(drawn, mirrored);
}

// Spans that cannot take bars get none, the others theirs; no coordinate
// is NaN: a "nil" span, a span shorter than its supports are wide, and a
// drawing whose spans have no bars at all (nothing of the bar layout).
TEST_F(BeamRebarLayout, UnfitSpansGetNoBars) {
    model m({600, 40, 600});
    CKT_DrawBeams* d = m.drawing({"B1", "nil", "B2"}, {600, 40, 600});
    for (long i = 0; i < 3; ++i) set_bars(*d->get_DrawSpan(i), 4, 2, 4, 2, 3, 2);
    model::draw(*d);
    EXPECT_FALSE(bars_of(*d, d->get_DrawSpan(0)).empty());
    EXPECT_TRUE(bars_of(*d, d->get_DrawSpan(1)).empty());
    for (const auto& p : d->get_primitives())
        for (const MKT_Vector2d& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    for (float v : d->get_Array_Boundary_Ply_Point()) EXPECT_TRUE(std::isfinite(v));

    CKT_DrawBeams* empty = m.drawing({"B1", "B2"}, {600, 600});
    model::draw(*empty);
    EXPECT_TRUE(bars_of(*empty, nullptr).empty());
    for (long i = 0; i < 2; ++i) EXPECT_EQ(empty->get_DrawSpan(i)->md_Cut_TL, 0.0);
}

// With the size table on, the first layer's marks move by the table's
// length where the next layer of the face is cut there too, and the pairs
// are recorded for the dimensions; off, nothing moves.
TEST_F(BeamRebarLayout, StaggeredCutsOfTheSizeTable) {
    model m({700});
    CKT_DrawBeams* d = m.drawing({"B1"}, {700});
    CKT_DrawBeams_Layout pass(*d);
    CKT_DrawSpan& span = *d->get_DrawSpan(0);
    span.reset_rebar();
    ASSERT_EQ(span.set_rebars(0, 0, bar8(), 4, 2, 4), 1);
    ASSERT_EQ(span.set_rebars(0, 1, bar8(), 2, 0, 2), 1);
    ASSERT_EQ(span.set_rebars(1, 0, bar8(), 2, 4, 2), 1);
    ASSERT_EQ(span.set_rebars(1, 1, bar8(), 0, 2, 0), 1);
    m.parameters().rebar_cut.girder.TB_extend.m_Flag = 1;
    m.parameters().rebar_cut.girder.TB_extend.m_Table_ID2Len = {{"#8", 30.0}};
    model::draw(pass);
    const CTMP_Support& S_L = pass.mo_Supports_2D[0];
    const CTMP_Support& S_R = pass.mo_Supports_2D[1];
    CKT_DrawBeams_Layout::Rebar_Lines_Layout layout;
    layout.xTL = span.md_Cut_TL;
    layout.xBL = span.md_Cut_BL;
    layout.xTR = span.md_Cut_TR;
    layout.xBR = span.md_Cut_BR;
    layout.layers[0] = layout.layers[1] = 2;
    CKT_DrawBeams_Layout::Rebar_Cut_Pairs pairs[2];
    const size_t from = d->get_primitives().size();
    pass.drawing_rebar_Taiwan_lines(span, S_L, S_R, layout, pairs);
    EXPECT_EQ(pairs[0].TL, (std::vector<double>{layout.xTL, layout.xTL + 30}));
    EXPECT_EQ(pairs[0].TR, (std::vector<double>{layout.xTR - 30, layout.xTR}));
    EXPECT_EQ(pairs[1].BL, (std::vector<double>{layout.xBL, layout.xBL + 30}));
    EXPECT_EQ(pairs[1].BR, (std::vector<double>{layout.xBR - 30, layout.xBR}));
    EXPECT_TRUE(pairs[0].BL.empty() && pairs[0].BR.empty() && pairs[1].TL.empty() && pairs[1].TR.empty());
    const auto lines = lines_of(*d, from);
    // The top layer 0 mark at the left stands 30 cm further in.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "seg " + fmt(layout.xTL + 30) + " -4.00 " + fmt(layout.xTL + 33) + " -6.00"),
              lines.end());
    // The bottom's inner middle bars run from cut to cut.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "seg " + fmt(layout.xBL) + " -52.00 " + fmt(layout.xBR) + " -52.00"),
              lines.end());
}

// A drawing whose ends go on into outer spans: the bars that the model's
// neighbouring beams bring to the end supports (their drawn spans' bars)
// stick out as stubs as far as the outer spans are drawn, with their
// stirrup lines 5 cm outside the supports; the ends are not hooked.
TEST_F(BeamRebarLayout, StubsIntoTheOuterSpans) {
    model m({600, 600, 600}, true);
    // Paper lengths at the sheets' 1:50: a stub 1.2 cm on paper (60 cm),
    // stirrup sets 0.04 cm apart on paper (2 cm).
    m.parameters().md_Beam_Extension = 1.2;
    m.parameters().mb_Stirrup_Show_Multi_Lines = 1;
    m.parameters().md_Stirrup_Distance_2VLines = 0.04;
    m.parameters().md_Stirrup_Dis_VLine_End_To_Major = 1;
    CKT_DrawBeams* ends = m.drawing({"B1", "B3"}, {600, 600});
    set_bars(*ends->get_DrawSpan(0), 4, 2, 3, 2, 3, 2);  // B1: right end top 3, bottom 2
    set_bars(*ends->get_DrawSpan(1), 5, 2, 4, 0, 3, 2);  // B3: left end top 5, no bottom
    ends->get_DrawSpan(0)->get_rebar().mo_Core[2].mo_Stirrup = CVORN_Stirrup(2, REBAR_ID("#4"), 10);
    ends->get_DrawSpan(1)->get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(1, REBAR_ID("#4"), 10);
    CKT_DrawBeams* d = m.drawing({"B2"}, {600});
    CKT_DrawBeams_Editor(*d).set_span_LR(0, 600, 60);
    CKT_DrawBeams_Editor(*d).set_span_LR(1, 600, 60);
    set_bars(*d->get_DrawSpan(0), 4, 2, 4, 2, 3, 2);
    m.control().relate_DrawSpan_2_BeamRC();
    model::draw(*d);
    std::vector<std::string> stubs;
    const auto all = lines_of(*d, 0, true);
    for (const std::string& line : all)
        if (line.rfind("10 ", 0) == 0 || line.rfind("5 ply", 0) == 0 ||
            (line.rfind("5 ", 0) == 0 && line.find("-90.00") != std::string::npos))
            stubs.push_back(line);
    EXPECT_EQ(stubs, (std::vector<std::string>{
                         "5 seg -90.00 -4.00 -30.00 -4.00", "5 seg -90.00 -56.00 -30.00 -56.00",
                         "10 seg -35.00 -3.00 -35.00 -57.00", "10 seg -37.00 -3.00 -37.00 -57.00",
                         "10 seg 635.00 -3.00 635.00 -57.00", "5 ply 630.00 -4.00 690.00 -4.00",
                         // the bars through the two supports into the outer spans
                         "5 ply -30.00 -4.00 30.00 -4.00", "5 ply -30.00 -56.00 30.00 -56.00",
                         "5 ply 570.00 -4.00 630.00 -4.00"}));
    // Plain ends at the column faces.
    EXPECT_NE(std::find(all.begin(), all.end(), "5 seg 30.00 -4.00 " + fmt(d->get_DrawSpan(0)->md_Cut_TL) + " -4.00"),
              all.end());
}

// VORN_REBAR_DXF names a DXF file to look at (skipped without it): three
// spans going on beyond the left end, a level step onto a shallower span,
// the right end on a girder; below it a span hooked at a free left end.
TEST_F(BeamRebarLayout, DxfForLooking) {
    const char* path = std::getenv("VORN_REBAR_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_REBAR_DXF names no file";
    model m({600, 500, 400});
    CKT_DrawBeams_Parameters& P = m.parameters();
    P.md_Column_Extension = 40;
    P.md_Beam_Extension = 60;
    P.md_Cutting_Wave_W = 20;
    P.md_Cutting_Wave_H = 8;
    P.md_Cutting_Extension = 10;
    P.md_DrawName_Under_Bottom = 25;
    P.md_Len_Tailx = 6;
    P.md_Len_Taily = 4;
    CKT_DrawBeams* d = m.drawing({"B1", "B2", "B3"}, {600, 500, 400});
    d->set_entity_attributes(&m.control().get_array_entity_attribute());
    CKT_DrawBeams_Editor(*d).set_span_LR(0, 300, 60);
    d->get_DrawSpan(1)->set_relative_height(-20);
    d->get_DrawSpan(1)->set_dimension(40, 50);
    d->get_DrawSpan(1)->set_UpColumn_Width_L(0);
    d->get_support_RD().init("G", "40", "80");
    d->set_UpColumn_Width_R(0);
    set_bars(*d->get_DrawSpan(0), 5, 3, 6, 3, 4, 3);
    ASSERT_EQ(d->get_DrawSpan(0)->set_rebars(0, 1, bar8(), 2, 0, 3), 1);
    set_bars(*d->get_DrawSpan(1), 4, 2, 4, 2, 3, 2);
    set_bars(*d->get_DrawSpan(2), 4, 4, 4, 3, 3, 3);
    model::draw(*d);

    CKT_DrawBeams* hooked = m.drawing({"B1"}, {600});
    hooked->set_entity_attributes(&m.control().get_array_entity_attribute());
    hooked->set_starting_point(0, -300);
    hooked->get_DrawSpan(0)->get_support_LD().init("X", "0", "0");
    hooked->get_DrawSpan(0)->set_UpColumn_Width_L(0);
    set_bars(*hooked->get_DrawSpan(0), 3, 2, 4, 3, 3, 2);
    model::draw(*hooked);
    EXPECT_FALSE(bars_of(*hooked, nullptr).empty());

    CDxfOut out;
    out.open_file_new();
    EXPECT_GT(d->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    EXPECT_GT(hooked->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}

// A wall under the whole span (and one on a whole span) leaves the span
// its bars, drawn as its neighbour's are, and nothing is reported: the span
// check counts the spans without bars from their bars, and the drawing
// shows no span without bars where the span has them.
TEST_F(BeamRebarLayout, SpansOnOrUnderAWallKeepTheirBars) {
    for (const bool under : {true, false}) {
        SCOPED_TRACE(under ? "wall under span 1" : "wall on span 1");
        model m({600, 600});
        CKT_DrawBeams* d = m.drawing({"B1", "B2"}, {600, 600});
        CKT_DrawBeams_Layout pass(*d);
        for (long i = 0; i < 2; ++i) set_bars(*d->get_DrawSpan(i), 4, 2, 4, 2, 3, 2);
        (under ? d->get_DrawSpan(0)->get_walls_btm() : d->get_DrawSpan(0)->get_walls_top()) = {-10.f, 610.f};
        CVORN_Diagnostics::Capture capture;
        model::draw(pass);
        EXPECT_EQ(pass.mo_TMP_Spans[0].mb_No_Rebar, 0) << pass.mo_TMP_Spans[0].mo_No_Rebar_Why.GetString();
        for (const auto& r : capture.reports()) EXPECT_EQ(r.text.find("drawn without bars"), std::string::npos) << r.text;
        EXPECT_FALSE(bars_of(*d, d->get_DrawSpan(0)).empty());
        EXPECT_FALSE(bars_of(*d, d->get_DrawSpan(1)).empty());
    }
}
