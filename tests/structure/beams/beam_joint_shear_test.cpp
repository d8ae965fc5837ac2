// The RC beam's hooks of the beam-column joint shear check: seismic end
// moments, probable moments of the drawn span's end cores with their texts,
// the end records along the frame and the report lines; and the probable
// moments the story-shear check takes from the same cores.
#include <gtest/gtest.h>

#include <string>

#include "CKT_Database_Channel.h"
#include "CStdioFile.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Joint.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_UShear_Beam.h"
#include "beam_fixtures.h"
#include "temp_dir.h"

using beam_test::give_bars;
using beam_test::Model;

namespace {

// Worked by hand (strain compatibility, ψ 1, α 1.25: bars at ±5250 kgf/cm2,
// fc' 280, β1 0.85, Es 2.04e6, εcu 0.003) for B1 of 40 × 60, #7 bars (3.871
// cm2) in one layer behind #4 stirrups and 4 cm cover: centroid 4 + 1.27 +
// 2.22/2 = 6.38 from the face, d = 53.62, d' = 6.38.
//  left core 4-#7 top, 3-#7 bottom; right core 5-#7 top, 2-#7 bottom.
//  bottom 3 pull, top 4 push: T = 11.613 × 5250 = 60968.25; a = 5.784 < d'
//    (no displaced concrete), c = 6.8042, fs' = 6120 (c - 6.38)/c = 381.6,
//    Cc = 8092 c = 55059.9, Cs = 5908.3: Mp = Cc (d - a/2) + Cs (d - d')
//    = 3072200.
//  top 5 pull, bottom 2 push: T = 101613.75, c = 10.4907, fs' = 2398.1
//    less 238 displaced, Mp = 4963348.
//  top 4 pull, bottom 3 push: T = 81291, c = 8.3308, Mp = 4031600.
//  bottom 2 pull, top 5 push: T = 40645.5, c = 5.9861 < d' (the top bars
//    pull: fs' = -402.7), Mp = 2105903.
constexpr double kMpLeftBottom = 3072200.0;
constexpr double kMpRightTop = 4963348.0;
constexpr double kMpLeftTop = 4031600.0;
constexpr double kMpRightBottom = 2105903.0;
constexpr double kD = 53.62;
const double kAs[6] = {0, 3.871, 2 * 3.871, 3 * 3.871, 4 * 3.871, 5 * 3.871};

// B1 of 2F (40 × 60, fc' 280) between the columns at x 0 and 600, frame F1
// along it and frame F2 against it, forces of two basic loads at stations
// 0, 300, 600, and a beam drawing of 2F whose span B1 the test fills.
struct Fixture {
    Model m;
    CKT_Beam_RC* beam = nullptr;
    CKT_Frame* along = nullptr;
    CKT_Frame* against = nullptr;
    CKT_DrawSpan* span = nullptr;
    CVORN_Ctl_Check_BCShear ctl;
    CString output;

    Fixture() {
        beam = m.girder_2f();
        along = m.frame_f1();
        against = new CKT_Frame;
        against->set_name("F2");
        against->init_data(MKT_Vector3d(1000, 0, 0), MKT_Vector3d(0, 0, 0));
        m.building->get_Frames().add_record(against);
        auto* drawing = new CKT_DrawBeams;
        drawing->set_floor_start(&m.story("2F"), 1);
        span = new CKT_DrawSpan;
        span->set_model_name("B1");
        span->set_name("B1");
        span->set_Length_C2C(600);
        span->set_dimension(40, 60);
        EXPECT_EQ(drawing->add_record(span), 1);
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        EXPECT_EQ(sheet->add_record(drawing), 1);
        m.building->get_DrawCtl_Beam()->add_record(sheet);
    }
    void bars() {
        give_bars(span->get_rebar().mo_Core[0], 4, 3);
        give_bars(span->get_rebar().mo_Core[1], 2, 2);
        give_bars(span->get_rebar().mo_Core[2], 5, 2);
    }
    // Load 1 of a force file: M2 and M3 at stations 0, 300, 600.
    void forces(const double (&m2)[3], const double (&m3)[3]) {
        if (m.building->get_database_channel()->get_forcefile_array().empty()) {
            auto* file = new CKT_ForceFile_QUBEX;
            file->add_basic_load("DL");
            file->add_basic_load("EQX");
            m.building->get_database_channel()->add_forcefile(file);
        }
        *beam->get_Loc_array() = {0, 300, 600};
        beam->get_basic_forces().assign(6, CVORN_Force());
        for (int s = 0; s < 3; ++s) {
            beam->get_basic_forces()[3 + s].md_M2 = m2[s];
            beam->get_basic_forces()[3 + s].md_M3 = m3[s];
            beam->get_basic_forces()[s].md_M3 = 1e9;  // the dead load, never read
        }
        ctl.mo_Seismic_Loads[0].ml_File = 0;
        ctl.mo_Seismic_Loads[0].ml_Load = 1;
    }
    std::string thrown_calculate(CKT_Frame* frame) {
        try {
            beam->Check_BCShear_calculate(frame, ctl);
        } catch (const CString& text) {
            return text.str();
        }
        return "";
    }
};

std::string end_text(bool bottom_pulls, double top, double bottom, double mp, const CString& unit_text) {
    CString text;
    text.Format("          梁頂%s主筋: %.3lf\n          梁底%s主筋: %.3lf\n          b, h: 40, 60\n"
                "          mp: %.2lf kg-cm= %s\n",
                bottom_pulls ? "壓力" : "拉力", top, bottom_pulls ? "拉力" : "壓力", bottom, mp,
                unit_text.GetString());
    return text.str();
}

}  // namespace

TEST(BeamJointShear, FrameKeepsOneRecordPerBeamUntilFreed) {
    Fixture f;
    EXPECT_EQ(f.beam->Check_BCShear_get_data(f.along), nullptr);
    EXPECT_EQ(f.beam->Check_BCShear_init_data(nullptr), nullptr);
    CVORN_Check_BCShear_Beam* record = f.beam->Check_BCShear_init_data(f.along);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(f.beam->Check_BCShear_get_data(f.along), record);
    EXPECT_EQ(f.beam->Check_BCShear_get_data(f.against), nullptr);
    // Made again: the same record cleared, its forces and texts kept.
    record->mb_Forces_Read = 1;
    record->mb_Calculated = 1;
    record->mo_End_I.md_Mp = 5.0;
    record->mo_End_I.md_M_Seismic = 7.0;
    record->mo_End_I.mo_Text = "x";
    EXPECT_EQ(f.beam->Check_BCShear_init_data(f.along), record);
    EXPECT_EQ(record->mb_Forces_Read, 1u);
    EXPECT_EQ(record->mb_Calculated, 0);
    EXPECT_EQ(record->mo_End_I.md_Mp, 0.0);
    EXPECT_EQ(record->mo_End_I.md_M_Seismic, 7.0);
    EXPECT_EQ(record->mo_End_I.mo_Text, "x");
    f.along->Check_BCShear_free_data();
    EXPECT_EQ(f.beam->Check_BCShear_get_data(f.along), nullptr);
}

TEST(BeamJointShear, SeismicEndMomentsAreTheLargerOfM2AndM3OncePerPass) {
    Fixture f;
    const std::string who = f.beam->who_am_I().str();
    auto thrown = [&](long axis) {
        try {
            f.beam->Check_BCShear_read_forces(f.along, axis, f.ctl);
        } catch (const CString& text) {
            return text.str();
        }
        return std::string();
    };
    EXPECT_EQ(thrown(0), "NG: " + who + ", 無接頭剪力資料");
    CVORN_Check_BCShear_Beam* record = f.beam->Check_BCShear_init_data(f.along);
    EXPECT_EQ(thrown(0), "NG:no beam forces");
    EXPECT_EQ(record->mb_Forces_Read, 0u);
    f.forces({-300, 10, 20}, {150, -999, -400});
    EXPECT_EQ(thrown(2), "NG: " + who + ", 地震力載重 2 不存在");
    EXPECT_EQ(thrown(0), "");
    EXPECT_EQ(record->mo_End_I.md_M_Seismic, 300.0);  // |M2| at the first station
    EXPECT_EQ(record->mo_End_J.md_M_Seismic, 400.0);  // |M3| at the last
    EXPECT_EQ(record->mb_Forces_Read, 1u);
    // Read once: new forces change nothing until the record is made anew.
    f.forces({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(thrown(0), "");
    EXPECT_EQ(record->mo_End_J.md_M_Seismic, 400.0);
}

TEST(BeamJointShear, ProbableMomentsOfTheDrawnCoresByDirection) {
    struct Case {
        const char* name;
        bool frame_along;  // false: the beam runs against the frame
        int direction;
        double mp_left, mp_right;
        bool left_bottom_pulls;
    } cases[] = {
        {"along, +", true, 1, kMpLeftBottom, kMpRightTop, true},
        {"along, -", true, 0, kMpLeftTop, kMpRightBottom, false},
        {"against, +", false, 1, kMpLeftBottom, kMpRightTop, true},
        {"against, -", false, 0, kMpLeftTop, kMpRightBottom, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.bars();
        f.ctl.ml_Direction_ID = c.direction;
        CKT_Frame* frame = c.frame_along ? f.along : f.against;
        CVORN_Check_BCShear_Beam* record = f.beam->Check_BCShear_init_data(frame);
        ASSERT_EQ(f.thrown_calculate(frame), "");
        EXPECT_EQ(record->mb_Calculated, 1);
        // Against the frame the J end is the left one.
        CVORN_Check_BCShear_BEnd& left = c.frame_along ? record->mo_End_I : record->mo_End_J;
        CVORN_Check_BCShear_BEnd& right = c.frame_along ? record->mo_End_J : record->mo_End_I;
        CVORN_Check_BCShear_BEnd *first = nullptr, *second = nullptr;
        double b = 0, h = 0;
        f.beam->Check_BCShear_get_1_end(0, frame, b, h, first);
        f.beam->Check_BCShear_get_1_end(1, frame, b, h, second);
        EXPECT_EQ(first, &left);
        EXPECT_EQ(second, &right);
        EXPECT_EQ(b, 40.0);
        EXPECT_EQ(h, 60.0);
        // Positive at both ends, no T-beam factor.
        EXPECT_NEAR(left.md_Mp, c.mp_left, 1.0);
        EXPECT_NEAR(right.md_Mp, c.mp_right, 1.0);
        EXPECT_NEAR(left.md_Depth_Eff, kD, 1e-9);
        EXPECT_NEAR(right.md_Depth_Eff, kD, 1e-9);
        EXPECT_NEAR(left.md_As_Top, kAs[4], 1e-9);
        EXPECT_NEAR(left.md_As_Bot, kAs[3], 1e-9);
        EXPECT_NEAR(right.md_As_Top, kAs[5], 1e-9);
        EXPECT_NEAR(right.md_As_Bot, kAs[2], 1e-9);
        EXPECT_EQ(left.mo_Text.str(), end_text(c.left_bottom_pulls, kAs[4], kAs[3], left.md_Mp,
                                               f.ctl.mp_UnitCtl->moment_2_str(left.md_Mp, 1)));
        EXPECT_EQ(right.mo_Text.str(), end_text(!c.left_bottom_pulls, kAs[5], kAs[2], right.md_Mp,
                                                f.ctl.mp_UnitCtl->moment_2_str(right.md_Mp, 1)));
        // Once per record: other bars change nothing until it is made anew.
        give_bars(f.span->get_rebar().mo_Core[0], 2, 2);
        EXPECT_EQ(f.thrown_calculate(frame), "");
        EXPECT_NEAR(left.md_Mp, c.mp_left, 1.0);
        f.beam->Check_BCShear_init_data(frame);
        EXPECT_EQ(f.thrown_calculate(frame), "");
        EXPECT_LT(left.md_Mp, c.mp_left);
        EXPECT_NEAR(right.md_Mp, c.mp_right, 1.0);
    }
}

// A left core of 6+2-#7 top (layers at 6.38 and 11.10 from the top) and
// 3-#7 bottom, each layer at its depth (docs/engineering.md, "Beam end
// moments from the bars", the same bars on this 40 x 60 beam, 1.25 fy):
// bottom bars pulling, the inner top layer pulls too (c = 7.7230): Mp =
// 3 171 518 (3 071 284 with all top bars pressed at 6.38); top bars
// pulling (d = 60 - 7.56 = 52.44, bottom bars pressed at 6.38, c =
// 15.3103): 7 472 809 (7 402 729 with them at 7.56). The story-shear check
// reads the same.
TEST(BeamJointShear, TwoLayerCoreTakesEachLayerAtItsDepth) {
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        Fixture f;
        f.bars();
        CKT_Beam_Section_Rebar_Core& left = f.span->get_rebar().mo_Core[0];
        left.mo_Group[0].ml_Num[0] = 6;
        left.mo_Group[0].ml_Num[1] = 2;
        f.ctl.ml_Direction_ID = direction;
        CVORN_Check_BCShear_Beam* record = f.beam->Check_BCShear_init_data(f.along);
        ASSERT_EQ(f.thrown_calculate(f.along), "");
        const CVORN_Check_BCShear_BEnd& end = record->mo_End_I;
        EXPECT_NEAR(end.md_Mp, direction == 1 ? 3171518.0 : 7472809.0, 2.0);
        EXPECT_NEAR(end.md_Depth_Eff, direction == 1 ? kD : 52.44, 1e-9);
        EXPECT_NEAR(end.md_As_Top, 8 * 3.871, 1e-9);
    }
    Fixture f;
    f.bars();
    CKT_Beam_Section_Rebar_Core& left = f.span->get_rebar().mo_Core[0];
    left.mo_Group[0].ml_Num[0] = 6;
    left.mo_Group[0].ml_Num[1] = 2;
    CVORN_Ctl_UShear& ctl = *f.m.building->UShear_get_ctl();
    ctl.md_Beam_Fai = 1.0;
    ctl.md_Beam_Fy_Factor = 1.25;
    ctl.md_Beam_T_Factor = 1.0;
    MKT_Vector3d push(1, 0, 0), back(-1, 0, 0), u(1, 0, 0);
    CVORN_UShear_Beam* record = f.beam->UShear_init_data(f.along);
    f.beam->UShear_calculate(f.along, push, u, ctl);
    EXPECT_NEAR(record->mo_End_I.md_Mp, 3171518.0, 2.0);
    f.beam->UShear_calculate(f.along, back, u, ctl);
    EXPECT_NEAR(record->mo_End_I.md_Mp, -7472809.0, 2.0);
}

TEST(BeamJointShear, WithoutDrawnSpanOrBarsThePassEndsNamingTheBeam) {
    Fixture f;
    const std::string who = f.beam->who_am_I().str();
    EXPECT_EQ(f.thrown_calculate(f.along), "NG: " + who + ", 無接頭剪力資料");
    f.beam->Check_BCShear_init_data(f.along);
    EXPECT_EQ(f.thrown_calculate(f.along), who + "無配筋資料");
    // A drawing whose only span draws another beam.
    Fixture none;
    none.span->set_model_name("B9");
    none.span->set_name("B9");
    none.bars();
    none.beam->Check_BCShear_init_data(none.along);
    EXPECT_EQ(none.thrown_calculate(none.along), none.beam->who_am_I().str() + "無繪圖梁");
    // The story-shear setting that lets beams without bars pass does not
    // apply to the joint shear check.
    none.m.building->UShear_get_ctl()->mb_Allowed_Member_With_Empty_RebarData = 1;
    none.beam->Check_BCShear_init_data(none.along);
    EXPECT_EQ(none.thrown_calculate(none.along), none.beam->who_am_I().str() + "無繪圖梁");
}

TEST(BeamJointShear, ReportLinesInFrameOrder) {
    for (bool frame_along : {true, false}) {
        SCOPED_TRACE(frame_along ? "along" : "against");
        Fixture f;
        f.bars();
        CKT_Frame* frame = frame_along ? f.along : f.against;
        f.beam->Check_BCShear_output(frame, f.ctl, f.output);
        EXPECT_TRUE(f.output.IsEmpty());  // no record
        f.beam->Check_BCShear_init_data(frame);
        ASSERT_EQ(f.thrown_calculate(frame), "");
        f.beam->Check_BCShear_output(frame, f.ctl, f.output);
        const CString at_0 = f.beam->get_endi()->get_column_down()->get_name();
        const CString at_600 = f.beam->get_endj()->get_column_down()->get_name();
        ASSERT_NE(at_0, at_600);
        const CString left = frame_along ? at_0 : at_600, right = frame_along ? at_600 : at_0;
        CVORN_Check_BCShear_BEnd *l = nullptr, *r = nullptr;
        double b = 0, h = 0;
        f.beam->Check_BCShear_get_1_end(0, frame, b, h, l);
        f.beam->Check_BCShear_get_1_end(1, frame, b, h, r);
        CString expected;
        expected.Format("%10s %10s %6s %6s %4.0lf %4.0lf %5.1lf %6.2lf %6.2lf %10s%s\n", "2F", "B1",
                        left.GetString(), right.GetString(), 40.0, 60.0, kD, kAs[4], kAs[3],
                        f.ctl.mp_UnitCtl->moment_2_str(l->md_Mp, 0).GetString(), frame_along ? "" : " (-)");
        expected.AppendFormat("%42s    %5.1lf %6.2lf %6.2lf %10s\n", "", kD, kAs[5], kAs[2],
                              f.ctl.mp_UnitCtl->moment_2_str(r->md_Mp, 0).GetString());
        EXPECT_EQ(f.output, expected);
        EXPECT_NE(f.output.Find("  53.6  15.48  11.61"), -1);
    }
}

TEST(BeamStoryShear, ProbableMomentsOfTheSameCoresWithTheTBeamFactor) {
    Fixture f;
    f.bars();
    CVORN_Ctl_UShear& ctl = *f.m.building->UShear_get_ctl();
    ctl.md_Beam_Fai = 1.0;
    ctl.md_Beam_Fy_Factor = 1.25;
    ctl.md_Beam_T_Factor = 1.1;
    MKT_Vector3d push(1, 0, 0), back(-1, 0, 0), u(1, 0, 0);
    CVORN_UShear_Beam* record = f.beam->UShear_init_data(f.along);
    // Pushed along the frame: the I end pulls its bottom bars (left core),
    // the J end its top bars (right core).
    f.beam->UShear_calculate(f.along, push, u, ctl);
    EXPECT_NEAR(record->mo_End_I.md_Mp, kMpLeftBottom, 1.0);
    EXPECT_NEAR(record->mo_End_J.md_Mp, -1.1 * kMpRightTop, 1.1);
    EXPECT_NEAR(record->mo_End_I.md_D, kD, 1e-9);
    EXPECT_NEAR(record->mo_End_J.md_Ast, kAs[5], 1e-9);
    // Pushed against it: the J end pulls the bottom bars of the right core.
    f.beam->UShear_calculate(f.along, back, u, ctl);
    EXPECT_NEAR(record->mo_End_J.md_Mp, kMpRightBottom, 1.0);
    EXPECT_NEAR(record->mo_End_I.md_Mp, -1.1 * kMpLeftTop, 1.1);

    // The two report lines: the left end (I) first, moments in tf-m.
    vorn_test::TempDir dir;
    const std::string path = dir.file("us.txt");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    ctl.mp_File = &file;
    f.beam->UShear_output(f.along, push, u, ctl);
    ctl.mp_File = nullptr;
    file.Close();
    const CString at_0 = f.beam->get_endi()->get_column_down()->get_name();
    const CString at_600 = f.beam->get_endj()->get_column_down()->get_name();
    CString expected;
    expected.Format("%10s %10s %6s %6s %4.0lf %4.0lf %5.1lf %6.2lf %6.2lf %10.2lf\n", "2F", "B1", at_0.GetString(),
                    at_600.GetString(), 40.0, 60.0, kD, kAs[4], kAs[3], -1.1 * kMpLeftTop / 1e5);
    expected.AppendFormat("    %5.1lf %6.2lf %6.2lf %10.2lf\n", kD, kAs[5], kAs[2], kMpRightBottom / 1e5);
    EXPECT_EQ(vorn_test::read_bytes(path), expected.str());
}
