// The bar work at the supports of the continuous elevation (through bars,
// hooks, development lengths, short extensions, the zero-width support,
// SRC columns with couplers) and the lap-splice zones of beams and girders,
// against hand-worked numbers: #8 bars (db 2.54) in fc' 280, fy 4200:
//   ld  = 0.19 x 4200 x 2.54 / sqrt(280) = 121.13 cm (bottom bars)
//   ldt = 1.3 ld = 157.47 cm (top bars)
//   hook tail 12 db = 30.48 cm
//   lap, class B: bottom 1.3 ld = 157.47 -> "158", top 1.3 ldt = 204.71 -> "205".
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
#include "CTMP_Support.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_Code.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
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

long bar8() { return REBAR_ID("#8"); }

// The collected pieces as "x0 y0 x1 y1 [x2 y2]".
std::vector<std::string> pieces_of(const std::vector<std::vector<MKT_Vector2d>>& polylines) {
    std::vector<std::string> out;
    for (const auto& p : polylines) {
        std::string line;
        for (const MKT_Vector2d& q : p) line += (line.empty() ? "" : " ") + fmt(q.x) + " " + fmt(q.y);
        out.push_back(line);
    }
    return out;
}

// Primitives of a kind (and control code for control records) on a layer.
long count_of(const CKT_Draw& d, CKT_Draw::Kind kind, long attribute = -1, long code = -1) {
    long n = 0;
    for (const auto& p : d.get_primitives())
        if (p.kind == kind && (attribute < 0 || p.attribute == attribute) && (code < 0 || p.code == code)) ++n;
    return n;
}

// A working support: left corners at xl (tops tl, bottoms bl), right
// corners at xr; widths of the column below and above.
CTMP_Support support(double xl, double xr, double tl, double bl, double tr, double br, double below, double above) {
    CTMP_Support s;
    s.md_X = (xl + xr) / 2;
    s.md_Top_L = tl;
    s.md_Top_R = tr;
    s.mo_Corner_UL = {static_cast<float>(xl), static_cast<float>(tl)};
    s.mo_Corner_LL = {static_cast<float>(xl), static_cast<float>(bl)};
    s.mo_Corner_UR = {static_cast<float>(xr), static_cast<float>(tr)};
    s.mo_Corner_LR = {static_cast<float>(xr), static_cast<float>(br)};
    s.md_W_Support = below;
    s.md_W_UpColumn = above;
    return s;
}

// Two spans in a drawing without building (built-in parameters; the spans
// are beams: their supports are no columns), and a layout on it.
struct two_spans {
    CKT_DrawBeams drawing;
    CKT_DrawBeams_Layout layout{drawing};
    CKT_DrawSpan* left = new CKT_DrawSpan;
    CKT_DrawSpan* right = new CKT_DrawSpan;
    CKT_DrawBeams_Parameters parameters;
    CVORN_Material_Properties material;
    two_spans() {
        for (CKT_DrawSpan* s : {left, right}) {
            s->set_dimension(40, 60);
            s->set_Length_C2C(600);
            EXPECT_EQ(drawing.add_record(s), 1);
        }
        parameters.md_Tol_Level = 3.0;
        parameters.mb_Beam_End_Want_Anchor = 0;
        parameters.mo_Anchor.mb_Always_If_Depth_Change = 0;
        parameters.mo_Dim_HDIF.on = 1;
        parameters.mo_Dim_LD.on = 1;
    }
    std::vector<long> ids;
    std::vector<std::vector<MKT_Vector2d>> polylines;
    void run(const CTMP_Support& s, bool with_left, bool with_right, long top_layers = 1, long bottom_layers = 1) {
        ids.clear();
        polylines.clear();
        drawing.empty();
        const long layers[2] = {top_layers, bottom_layers};
        layout.draw_1_support(*CVORN_Code::get(), parameters, material, 1.0, 4.0, 4.0, 2.0, layers, s, 0, 0.0, 0, 0.0,
                              with_left ? left : nullptr, with_right ? right : nullptr, ids, polylines);
    }
};

}  // namespace

// One support at a time, the pieces collected: a table of the cases.
TEST(BeamSupportBars, SupportCases) {
    ASSERT_GE(bar8(), 0);
    const CTMP_Support column = support(270, 330, 0, -60, 0, -60, 60, 60);
    struct Row {
        const char* name;
        CTMP_Support at;
        bool with_left, with_right;
        // top layer 0: left span's right count, right span's left count;
        // bottom layer 0 likewise
        long top_m, top_l, btm_m, btm_l;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"level, same bars: one piece through", column, true, true, 3, 3, 0, 0, {"270.00 -4.00 330.00 -4.00"}},
        {"level, 4 left and 3 right: through and a hook",
         column,
         true,
         true,
         4,
         3,
         0,
         0,
         {"270.00 -4.00 330.00 -4.00", "270.00 -4.00 326.00 -4.00 326.00 -34.48"}},
        {"level, 3 left and 4 right: through and the right bar hooked",
         column,
         true,
         true,
         3,
         4,
         0,
         0,
         {"270.00 -4.00 330.00 -4.00", "274.00 -34.48 274.00 -4.00 330.00 -4.00"}},
        {"level, no bars on the right: the left bar hooked",
         column,
         true,
         true,
         3,
         0,
         0,
         0,
         {"270.00 -4.00 326.00 -4.00 326.00 -34.48"}},
        // Bottom hooks stand a further 2 cm from the face and turn up.
        {"level, bottom bars through a column, hooked where they differ",
         column,
         true,
         true,
         0,
         0,
         2,
         3,
         {"270.00 -56.00 330.00 -56.00", "276.00 -25.52 276.00 -56.00 330.00 -56.00"}},
        // The end of the drawing on a girder of 30 (no column): bottom bars
        // of a beam end straight min(w - 5, w/2 + 15) = 25 past the face,
        // top bars hook.
        {"right end on a 30 cm girder",
         support(285, 315, 0, -60, 0, -60, 0, 0),
         true,
         false,
         2,
         0,
         2,
         0,
         {"285.00 -4.00 311.00 -4.00 311.00 -34.48", "285.00 -56.00 310.00 -56.00"}},
        {"right end on a 40 cm girder: 35",
         support(280, 320, 0, -60, 0, -60, 0, 0),
         true,
         false,
         0,
         0,
         2,
         0,
         {"280.00 -56.00 315.00 -56.00"}},
        {"left end on a 30 cm girder: the right span's bottom bars 25 in",
         support(285, 315, 0, -60, 0, -60, 0, 0),
         false,
         true,
         0,
         0,
         0,
         2,
         {"290.00 -56.00 315.00 -56.00"}},
        // Right side 20 higher: the left top bars run on into the right span
        // by ldt = 157.47; the right span's top bars hook.
        {"step up: top bars developed into the right span",
         support(270, 330, 0, -60, 20, -40, 60, 60),
         true,
         true,
         3,
         3,
         0,
         0,
         {"270.00 -4.00 427.47 -4.00", "274.00 -14.48 274.00 16.00 330.00 16.00"}},
        // Right side 20 lower: the left top bars hook; the right span's top
        // bars lie inside the left beam and reach back ldt.
        {"step down: the right span's top bars developed back",
         support(270, 330, 0, -60, -20, -80, 60, 60),
         true,
         true,
         3,
         3,
         0,
         0,
         {"270.00 -4.00 326.00 -4.00 326.00 -34.48", "172.53 -24.00 330.00 -24.00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        two_spans t;
        t.left->reset_rebar();
        t.right->reset_rebar();
        if (row.top_m) { ASSERT_EQ(t.left->set_rebars(0, 0, bar8(), row.top_m, row.top_m, row.top_m), 1); }
        if (row.top_l) { ASSERT_EQ(t.right->set_rebars(0, 0, bar8(), row.top_l, row.top_l, row.top_l), 1); }
        if (row.btm_m) { ASSERT_EQ(t.left->set_rebars(1, 0, bar8(), row.btm_m, row.btm_m, row.btm_m), 1); }
        if (row.btm_l) { ASSERT_EQ(t.right->set_rebars(1, 0, bar8(), row.btm_l, row.btm_l, row.btm_l), 1); }
        t.run(row.at, row.with_left, row.with_right);
        EXPECT_EQ(pieces_of(t.polylines), row.expected);
        EXPECT_EQ(t.ids.size(), t.polylines.size());
        for (long id : t.ids) EXPECT_EQ(id, bar8());
        EXPECT_TRUE(t.layout.mo_Support_Faults.empty());
    }
}

// The level-difference dimension stands at a step of 1.0 but not of 0.9;
// development-length dimensions of three layers of one size at the same
// x give one dimension.
TEST(BeamSupportBars, Dimensions) {
    for (const double drop : {1.0, 0.9}) {
        SCOPED_TRACE(drop);
        two_spans t;
        ASSERT_EQ(t.left->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
        ASSERT_EQ(t.right->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
        // The right top lower by the drop, both bottoms level.
        t.run(support(270, 330, 0, -60, -drop, -60, 60, 60), true, true);
        EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), drop > 0.95 ? 1 : 0);
        // Within the level tolerance the bar runs through.
        EXPECT_EQ(t.polylines.size(), 1u);
    }
    two_spans t;
    t.parameters.mo_Dim_HDIF.on = 0;
    for (int k = 0; k < 3; ++k) ASSERT_EQ(t.left->set_rebars(0, k, bar8(), 3, 3, 3), 1);
    t.run(support(270, 330, 0, -60, 20, -40, 60, 60), true, false, 3, 0);
    // No right span: every layer hooks; nothing to dimension.
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), 0);
    t.run(support(270, 330, 0, -60, 20, -40, 60, 60), true, true, 3, 0);
    EXPECT_EQ(pieces_of(t.polylines), (std::vector<std::string>{"270.00 -4.00 427.47 -4.00", "270.00 -8.00 427.47 -8.00",
                                                                "270.00 -12.00 427.47 -12.00"}));
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), 1);
    t.parameters.mo_Dim_LD.on = 0;
    t.run(support(270, 330, 0, -60, 20, -40, 60, 60), true, true, 3, 0);
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), 0);
}

// A support of no width between two level spans: the side with more bars
// carries them on by the development length, with a tail where the other
// side has bars too; equal counts run through.
TEST(BeamSupportBars, ZeroWidthLevelSupport) {
    two_spans t;
    ASSERT_EQ(t.left->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
    ASSERT_EQ(t.right->set_rebars(0, 0, bar8(), 2, 2, 2), 1);
    ASSERT_EQ(t.left->set_rebars(1, 0, bar8(), 2, 2, 2), 1);
    ASSERT_EQ(t.right->set_rebars(1, 0, bar8(), 2, 2, 2), 1);
    t.run(support(300, 300, 0, -60, 0, -60, 0, 0), true, true);
    EXPECT_EQ(pieces_of(t.polylines),
              (std::vector<std::string>{"300.00 -4.00 457.47 -4.00", "457.47 -4.00 460.47 -6.00", "300.00 -56.00 300.00 -56.00"}));
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), 1);
    // The right side has more: mirror image with a bottom bar's ld.
    ASSERT_EQ(t.right->set_rebars(1, 0, bar8(), 4, 4, 4), 1);
    ASSERT_EQ(t.right->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
    t.run(support(300, 300, 0, -60, 0, -60, 0, 0), true, true);
    EXPECT_EQ(pieces_of(t.polylines), (std::vector<std::string>{"300.00 -4.00 300.00 -4.00", "175.87 -54.00 178.87 -56.00",
                                                                "178.87 -56.00 300.00 -56.00"}));
}

// At an SRC column a bar through the support becomes two pieces, each
// ending a coupler's height before its outer steel line, each with one
// coupler; the steel lines and a stiffener plate pair at the bar level.
TEST(BeamSupportBars, SrcColumnCutsTheThroughBar) {
    two_spans t;
    ASSERT_EQ(t.left->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
    ASSERT_EQ(t.right->set_rebars(0, 0, bar8(), 3, 3, 3), 1);
    CTMP_Support s = support(270, 330, 0, -60, 0, -60, 60, 60);
    // Built-in couplers: steel cover 9, plate 3, coupler 2.5 x 6.
    s.mb_SRC = 1;
    s.md_Face_L = 270;
    s.md_Face_R = 330;
    s.md_Coupler_X[0] = 279;
    s.md_Coupler_X[1] = 321;
    s.md_Coupler_X[2] = 282;
    s.md_Coupler_X[3] = 318;
    s.md_SRC_Top = 0.5;
    s.md_SRC_Bottom = -60.5;
    s.mo_Levels_L = {-4};
    s.mo_Levels_R = {-4};
    t.run(s, true, true);
    ASSERT_EQ(pieces_of(t.polylines), (std::vector<std::string>{"270.00 -4.00 330.00 -4.00"}));
    t.layout.draw_lower_column_SRC(t.left, 1, s, 1.0, 4.0, 4.0, t.ids, t.polylines);
    std::vector<std::string> bars, couplers;
    long steel = 0, steel_inner = 0, plates = 0;
    for (const auto& p : t.drawing.get_primitives()) {
        if (p.attribute == 5 && p.kind == CKT_Draw::KIND_PLY)
            bars.push_back(fmt(p.points.front().x) + " " + fmt(p.points.back().x));
        if (p.attribute == 33 && p.kind == CKT_Draw::KIND_RECT) {
            double cx = 0, cy = 0;
            for (const auto& q : p.points) cx += q.x / 4, cy += q.y / 4;
            couplers.push_back(fmt(cx) + " " + fmt(cy) + " " + fmt(std::hypot(p.points[1].x - p.points[0].x,
                                                                             p.points[1].y - p.points[0].y)));
        }
        steel += p.attribute == 34;
        steel_inner += p.attribute == 35;
        plates += p.attribute == 36;
    }
    EXPECT_EQ(bars, (std::vector<std::string>{"270.00 273.00", "327.00 330.00"}));
    EXPECT_EQ(couplers, (std::vector<std::string>{"276.00 -4.00 2.50", "324.00 -4.00 2.50"}));
    EXPECT_EQ(steel, 2);
    EXPECT_EQ(steel_inner, 2);
    EXPECT_EQ(plates, 2);
    // No level-difference or development-length dimension at an SRC column.
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_CTL, -1, 17), 0);
    EXPECT_TRUE(t.layout.mo_Support_Faults.empty());

    // Steel lines that do not fit in the column: drawn as a plain support,
    // the fault kept.
    s.md_Coupler_X[2] = 330;
    t.drawing.empty();
    t.layout.draw_lower_column_SRC(t.left, 1, s, 1.0, 4.0, 4.0, t.ids, t.polylines);
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_PLY, 5), 1);
    EXPECT_EQ(count_of(t.drawing, CKT_Draw::KIND_RECT, 33), 0);
    ASSERT_EQ(t.layout.mo_Support_Faults.size(), 1u);
    EXPECT_NE(t.layout.mo_Support_Faults[0].why.Find("SRC"), -1);
}

// A bar size the design code does not know: the hook is drawn without its
// tail and the development length left out, never a length of 0 or NaN;
// the span is kept as a fault.
TEST(BeamSupportBars, UnknownBarSizeGivesNoExtension) {
    two_spans t;
    const long unknown = 999;
    ASSERT_EQ(REBAR_DIAMETER(unknown), 0.0);
    ASSERT_EQ(t.left->set_rebars(0, 0, unknown, 3, 3, 3), 1);
    t.run(support(270, 330, 0, -60, 20, -40, 60, 60), true, true);
    // Step up: the left top bar would run on by ldt; there is none.
    EXPECT_TRUE(t.polylines.empty());
    ASSERT_EQ(t.layout.mo_Support_Faults.size(), 1u);
    EXPECT_EQ(t.layout.mo_Support_Faults[0].span, t.left);
    t.layout.mo_Support_Faults.clear();
    t.run(support(270, 330, 0, -60, 0, -60, 60, 60), true, false);
    EXPECT_EQ(pieces_of(t.polylines), (std::vector<std::string>{"270.00 -4.00 326.00 -4.00"}));
    ASSERT_EQ(t.layout.mo_Support_Faults.size(), 1u);
    EXPECT_NE(t.layout.mo_Support_Faults[0].why.Find("hook"), -1);
    for (const auto& p : t.polylines)
        for (const auto& q : p) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

// The polyline cut keeps the part before or after x.
TEST(BeamSupportBars, PolylineCut) {
    const std::vector<MKT_Vector2d> in{{0, 0}, {10, 0}, {10, -5}};
    std::vector<MKT_Vector2d> out;
    double t = 0;
    EXPECT_EQ(ply2D_xCut(0.001, 0, 4, t, in, out), 1);
    EXPECT_EQ(pieces_of({out}), (std::vector<std::string>{"0.00 0.00 4.00 0.00"}));
    EXPECT_NEAR(t, 0.4, 1e-12);
    EXPECT_EQ(ply2D_xCut(0.001, 1, 4, t, in, out), 1);
    EXPECT_EQ(pieces_of({out}), (std::vector<std::string>{"4.00 0.00 10.00 0.00 10.00 -5.00"}));
    // The vertical leg is never cut; an x outside gives nothing.
    EXPECT_EQ(ply2D_xCut(0.001, 0, 12, t, in, out), 0);
    EXPECT_TRUE(out.empty());
    std::vector<MKT_Vector2d> same = in;
    EXPECT_EQ(ply2D_xCut(0.001, 0, 4, t, same, same), 0);
}

// ---- splices -------------------------------------------------------------------------------

TEST(BeamSplice, LapLengthsAndLabels) {
    const CVORN_Material_Properties material;
    const CVORN_Code& code = *CVORN_Code::get();
    EXPECT_NEAR(CKT_DrawBeams_Layout::inq_lap_length(code, bar8(), 0, material), 157.47, 0.01);
    EXPECT_NEAR(CKT_DrawBeams_Layout::inq_lap_length(code, bar8(), 1, material), 204.71, 0.01);
    EXPECT_EQ(CKT_DrawBeams_Layout::inq_lap_length(code, 999, 1, material), 0.0);
    EXPECT_EQ(CKT_DrawBeams_Layout::inq_lap_length(code, -1, 0, material), 0.0);
    EXPECT_EQ(std::string(CKT_DrawBeams_Layout::format_lap_label(72.3).GetString()), "73");
    EXPECT_EQ(std::string(CKT_DrawBeams_Layout::format_lap_label(157.47).GetString()), "158");
    EXPECT_EQ(std::string(CKT_DrawBeams_Layout::format_lap_label(72.0).GetString()), "72");
}

namespace {

// Stories 3F, 2F and an empty 1F: 2F is the building's bottom floor (the
// story below it holds nothing), 3F is not. On each, beams B1 and B2 of
// 40 x 60 in a row, 700 and 500 c-c.
struct splice_model {
    std::unique_ptr<CKT_Building> building;
    CKT_DrawSheet_Beam* sheet = nullptr;
    splice_model() {
        building = vorn_test::model_builder().story("3F", 320).story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X60", 40, 60);
        for (const char* story_name : {"3F", "2F"}) {
            CKT_Floor& story = *building->get_floor(story_name);
            const std::string s = story_name;
            CKT_Joint* a = vorn_test::add_joint_at(*building, (s + "J0").c_str(), MKT_Vector3d(0, 0, 1000));
            CKT_Joint* b = vorn_test::add_joint_at(*building, (s + "J1").c_str(), MKT_Vector3d(700, 0, 1000));
            CKT_Joint* c = vorn_test::add_joint_at(*building, (s + "J2").c_str(), MKT_Vector3d(1200, 0, 1000));
            vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", a, b, section)->cal_net_length();
            vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", b, c, section)->cal_net_length();
        }
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("S1");
        building->get_DrawCtl_Beam()->add_record(sheet);
        CKT_DrawBeams_Parameters& p = parameters();
        p.splice.mb_Enable = 1;
        p.splice.mb_DrawSeg = 1;
        p.splice.mo_IndentBT.set(20, 20);
        p.splice.md_RectH = 20;
        p.splice.md_Dy_Right = 5;
        p.rebar_cut.beam.btm_inner = 0.125;
    }
    CKT_DrawBeams_Parameters& parameters() { return building->get_DrawCtl_Beam()->get_Parameters(); }
    // A drawing on the story, supports of type `type` (C: girders on 60 cm
    // columns, G: beams on 40 cm girders).
    CKT_DrawBeams* drawing(const char* story, const char* type) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor(story), 1);
        const double lengths[2] = {700, 500};
        const char* names[2] = {"B1", "B2"};
        const std::string width = type[0] == 'C' ? "60" : "40";
        for (int k = 0; k < 2; ++k) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(names[k]);
            span->set_name(names[k]);
            span->set_Length_C2C(lengths[k]);
            span->set_dimension(40, 60);
            span->get_support_LD().init(type, width.c_str(), "60");
            // Columns of the support's width above a girder's supports,
            // none above a beam's.
            span->set_UpColumn_Width_L(type[0] == 'C' ? 60 : 0);
            EXPECT_EQ(d->add_record(span), 1);
            span->reset_rebar();
            EXPECT_EQ(span->set_rebars(0, 0, bar8(), 4, 2, 4), 1);
            EXPECT_EQ(span->set_rebars(1, 0, bar8(), 2, 3, 2), 1);
        }
        d->get_support_RD().init(type, width.c_str(), "60");
        d->set_UpColumn_Width_R(type[0] == 'C' ? 60 : 0);
        EXPECT_EQ(sheet->add_record(d), 1);
        return d;
    }
    static void draw(CKT_DrawBeams_Layout& layout) {
        CKT_DrawBeams& d = layout.get_drawing();
        d.set_entity_attributes(&d.get_building()->get_DrawCtl_Beam()->get_array_entity_attribute());
        draw_elevation_pass(layout);
    }
    static void draw(CKT_DrawBeams& d) {
        CKT_DrawBeams_Layout layout(d);
        draw(layout);
    }
};

// The splice zones of a drawing: "rect x1 y1 x2 y2" (corners sorted) and
// "text label" and "seg x1 y1 x2 y2" on the splice layers.
std::vector<std::string> zones_of(const CKT_Draw& d) {
    std::vector<std::string> out;
    for (const auto& p : d.get_primitives()) {
        if (p.attribute == 27 && p.kind == CKT_Draw::KIND_RECT) {
            double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
            for (const auto& q : p.points) {
                x1 = std::min(x1, q.x), y1 = std::min(y1, q.y);
                x2 = std::max(x2, q.x), y2 = std::max(y2, q.y);
            }
            out.push_back("rect " + fmt(x1) + " " + fmt(y1) + " " + fmt(x2) + " " + fmt(y2));
        } else if (p.attribute == 27 && p.kind == CKT_Draw::KIND_SEG) {
            out.push_back("seg " + fmt(p.points[0].x) + " " + fmt(p.points[0].y) + " " + fmt(p.points[1].x) + " " +
                          fmt(p.points[1].y));
        } else if (p.attribute == 28 && p.kind == CKT_Draw::KIND_TEXT) {
            out.push_back(std::string("text ") + d.get_Array_String()[static_cast<size_t>(p.text)].GetString());
        }
    }
    return out;
}

class BeamSpliceZones : public BinaryFileTest {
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

// Beams (on girders of 40: faces 20 | 680, 720 | 1180; clear 660 and 460)
// above the bottom floor: the top zone over the middle between the top
// cuts, 20 above the top; the bottom zone over the interior support from
// 0.125 Ln into either span, 20 below the bottom. On the bottom floor the
// bottom zone lies in the middle and the top zone over the support.
TEST_F(BeamSpliceZones, BeamsMirroredOnTheBottomFloor) {
    splice_model m;
    ASSERT_FALSE(m.building->get_floor("3F")->is_bottom_floor());
    ASSERT_TRUE(m.building->get_floor("2F")->is_bottom_floor());
    CKT_DrawBeams* upper = m.drawing("3F", "G");
    CKT_DrawBeams_Layout upper_pass(*upper);
    splice_model::draw(upper_pass);
    ASSERT_EQ(upper_pass.mo_TMP_Spans.size(), 2u);
    ASSERT_EQ(upper_pass.mo_TMP_Spans[0].mb_Girder, 0);
    const CTMP_Span& s1 = upper_pass.mo_TMP_Spans[0];
    const CTMP_Span& s2 = upper_pass.mo_TMP_Spans[1];
    const double top = s1.mo_Anchor[0][0].y, bottom = s1.mo_Anchor[1][0].y;
    // The zones stand beyond the annotation rows (1:50, one layer a face):
    // top ones over the top cut-off row (100) and its text as drawn at the
    // sheet's scale (12.5 high, 2.5 over the line; the fixture's dimension
    // style is unscaled, and the text kind's size holds) by 6.25; bottom ones under
    // the bottom cut-off row (100), its ticks (10) and 6.25, over the span
    // names, which stand the lowest of the drawing.
    const double i1 = 121.25, i0 = 116.25;
    char buffer[200];
    std::vector<std::string> expected;
    // Span 1: top middle zone, label 205 (1.3 ldt), its line centred 1 + a/2
    // below the zone's centre (a = 10 of the text kind at 1:50).
    std::snprintf(buffer, sizeof buffer, "rect %s %s %s %s", fmt(s1.mo_Anchor[0][1].x).c_str(), fmt(top + i1).c_str(),
                  fmt(s1.mo_Anchor[0][2].x).c_str(), fmt(top + i1 + 20).c_str());
    expected.push_back(buffer);
    const double c1 = (s1.mo_Anchor[0][1].x + s1.mo_Anchor[0][2].x) / 2;
    std::snprintf(buffer, sizeof buffer, "seg %s %s %s %s", fmt(c1 - 204.71 / 2).c_str(), fmt(top + i1 + 10 - 6).c_str(),
                  fmt(c1 + 204.71 / 2).c_str(), fmt(top + i1 + 10 - 6).c_str());
    expected.push_back(buffer);
    expected.push_back("text 205");
    // Span 1: bottom zone over the interior support, 158 (1.3 ld).
    const double x1 = s1.mo_Anchor[1][3].x - 0.125 * s1.md_Net_Length;
    const double x2 = s2.mo_Anchor[1][0].x + 0.125 * s2.md_Net_Length;
    EXPECT_NEAR(x1, 680 - 0.125 * 660, 1e-6);
    EXPECT_NEAR(x2, 720 + 0.125 * 460, 1e-6);
    std::snprintf(buffer, sizeof buffer, "rect %s %s %s %s", fmt(x1).c_str(), fmt(bottom - i0 - 20).c_str(),
                  fmt(x2).c_str(), fmt(bottom - i0).c_str());
    expected.push_back(buffer);
    std::snprintf(buffer, sizeof buffer, "seg %s %s %s %s", fmt((x1 + x2) / 2 - 157.47 / 2).c_str(),
                  fmt(bottom - i0 - 10 - 6).c_str(), fmt((x1 + x2) / 2 + 157.47 / 2).c_str(), fmt(bottom - i0 - 10 - 6).c_str());
    expected.push_back(buffer);
    expected.push_back("text 158");
    const auto zones = zones_of(*upper);
    ASSERT_GE(zones.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(zones.begin(), zones.begin() + 6), expected);
    // Span 2 (the last): its top zone only.
    EXPECT_EQ(zones.size(), 9u);
    EXPECT_EQ(zones.back(), "text 205");

    // The bottom floor: bottom zone in the middle, top zone over the support
    // in the top zones' row.
    CKT_DrawBeams* lower = m.drawing("2F", "G");
    CKT_DrawBeams_Layout lower_pass(*lower);
    splice_model::draw(lower_pass);
    const auto swapped = zones_of(*lower);
    ASSERT_EQ(swapped.size(), 9u);
    const CTMP_Span& t1 = lower_pass.mo_TMP_Spans[0];
    std::snprintf(buffer, sizeof buffer, "rect %s %s %s %s", fmt(t1.mo_Anchor[1][1].x).c_str(),
                  fmt(t1.mo_Anchor[1][1].y - i0 - 20).c_str(), fmt(t1.mo_Anchor[1][2].x).c_str(),
                  fmt(t1.mo_Anchor[1][2].y - i0).c_str());
    EXPECT_EQ(swapped[0], buffer);
    EXPECT_EQ(swapped[2], "text 158");
    std::snprintf(buffer, sizeof buffer, "rect %s %s %s %s", fmt(x1).c_str(), fmt(t1.mo_Anchor[0][3].y + i1).c_str(),
                  fmt(x2).c_str(), fmt(t1.mo_Anchor[0][3].y + i1 + 20).c_str());
    EXPECT_EQ(swapped[3], buffer);
    EXPECT_EQ(swapped[5], "text 205");

    // Without the line: rectangles and texts only; switched off: nothing.
    m.parameters().splice.mb_DrawSeg = 0;
    splice_model::draw(upper_pass);
    EXPECT_EQ(zones_of(*upper).size(), 6u);
    m.parameters().splice.mb_Enable = 0;
    splice_model::draw(upper_pass);
    EXPECT_TRUE(zones_of(*upper).empty());
}

// Girders (on columns of 60: faces 30 | 670, 730 | 1170): bottom zones start
// twice the depth (120) from the faces and are as long as the lap (157.47);
// the right one's line lies md_Dy_Right (5) higher; the zones 116.25 under
// the bottom (under the bottom cut-off row, over the span names) and 20
// high.
TEST_F(BeamSpliceZones, GirderEndZones) {
    splice_model m;
    CKT_DrawBeams* d = m.drawing("3F", "C");
    CKT_DrawBeams_Layout pass(*d);
    splice_model::draw(pass);
    ASSERT_EQ(pass.mo_TMP_Spans[0].mb_Girder, 1);
    const double bottom = pass.mo_TMP_Spans[0].mo_Anchor[1][0].y;
    const auto zones = zones_of(*d);
    ASSERT_EQ(zones.size(), 18u);
    EXPECT_EQ(zones[3], "rect 150.00 " + fmt(bottom - 136.25) + " 307.47 " + fmt(bottom - 116.25));
    EXPECT_EQ(zones[4], "seg 150.00 " + fmt(bottom - 132.25) + " 307.47 " + fmt(bottom - 132.25));
    EXPECT_EQ(zones[5], "text 158");
    EXPECT_EQ(zones[6], "rect 392.53 " + fmt(bottom - 136.25) + " 550.00 " + fmt(bottom - 116.25));
    EXPECT_EQ(zones[7], "seg 392.53 " + fmt(bottom - 127.25) + " 550.00 " + fmt(bottom - 127.25));

    // The bottom floor: the top bars' end zones, 204.71 long, above the top
    // in the top zones' row (121.25).
    CKT_DrawBeams* lower = m.drawing("2F", "C");
    CKT_DrawBeams_Layout lower_pass(*lower);
    splice_model::draw(lower_pass);
    const double top = lower_pass.mo_TMP_Spans[0].mo_Anchor[0][0].y;
    const auto swapped = zones_of(*lower);
    ASSERT_EQ(swapped.size(), 18u);
    EXPECT_EQ(swapped[3], "rect 150.00 " + fmt(top + 121.25) + " 354.71 " + fmt(top + 141.25));
    EXPECT_EQ(swapped[5], "text 205");
    // The two zones meet (150 .. 354.71 and 345.29 .. 550): the right one
    // stands a row further out, its 20 cm height and the 6.25 cm gap.
    EXPECT_EQ(swapped[6], "rect 345.29 " + fmt(top + 147.5) + " 550.00 " + fmt(top + 167.5));
}

// A bar size the design code does not know: no splice zone for that face
// and none of its support extensions, the span marked and reported.
TEST_F(BeamSpliceZones, UnknownBarSizeIsReportedBySpan) {
    splice_model m;
    CKT_DrawBeams* d = m.drawing("3F", "C");
    CKT_DrawBeams_Layout pass(*d);
    ASSERT_EQ(d->get_DrawSpan(1)->set_rebars(1, 0, 999, 2, 3, 2), 1);
    CVORN_Diagnostics::Capture capture;
    splice_model::draw(pass);
    ASSERT_EQ(pass.mo_TMP_Spans.size(), 2u);
    EXPECT_EQ(pass.mo_TMP_Spans[0].mb_Incomplete, 0);
    EXPECT_EQ(pass.mo_TMP_Spans[1].mb_Incomplete, 1);
    EXPECT_NE(pass.mo_TMP_Spans[1].mo_Incomplete_Why.Find("lap length"), -1);
    long reports = 0;
    for (const auto& r : capture.reports())
        if (r.text.find("span 2 (B2)") != std::string::npos) ++reports;
    EXPECT_GE(reports, 1);
    // Span 2 keeps its top zone; its two bottom zones are left out.
    EXPECT_EQ(zones_of(*d).size(), 12u);
    for (const auto& p : d->get_primitives())
        for (const auto& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

// For looking at: girders on columns with a step, a beam line on girders,
// and girders on SRC columns, written to the DXF VORN_SUPPORT_DXF names.
TEST_F(BeamSpliceZones, DxfForLooking) {
    const char* path = std::getenv("VORN_SUPPORT_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_SUPPORT_DXF names no file";
    splice_model m;
    CKT_DrawBeams_Parameters& P = m.parameters();
    P.md_Column_Extension = 40;
    P.md_Beam_Extension = 60;
    P.md_Len_Tailx = 6;
    P.md_Len_Taily = 4;
    CKT_DrawBeams* girders = m.drawing("3F", "C");
    girders->get_DrawSpan(1)->set_relative_height(-20);
    ASSERT_EQ(girders->get_DrawSpan(0)->set_rebars(0, 1, bar8(), 2, 0, 3), 1);
    splice_model::draw(*girders);
    CKT_DrawBeams* beams = m.drawing("2F", "G");
    beams->set_starting_point(0, -300);
    splice_model::draw(*beams);
    CKT_DrawBeams* src = m.drawing("3F", "C");
    src->set_starting_point(0, -600);
    P.get_Coupler2Column().set_Keys_Text("always");
    splice_model::draw(*src);
    long couplers = 0;
    for (const auto& p : src->get_primitives()) couplers += p.attribute == 33;
    EXPECT_GT(couplers, 0);

    CDxfOut out;
    out.open_file_new();
    for (CKT_DrawBeams* d : {girders, beams, src}) EXPECT_GT(d->create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}
