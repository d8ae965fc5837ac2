// The story-shear run: a column end's ray on its P-M curve (hit, multiplier,
// the zero-seismic warning, a miss), and the whole check in talm on the
// demo building with its column drawings and story forces (the report's
// counts, sums and verdict, two runs alike, and the run without story
// forces).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CKT_Column_RC.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_UShear_CEnd.h"
#include "CVORN_UShear_Notes.h"
#include "MKT_Vector2d.h"
#include "private_profile.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(UShearColumnCapacity, RayOnTheCurve) {
    const std::vector<MKT_Vector2d> curve = {{0, 500}, {50, 200}, {40, 0}, {0, -100}};
    struct Case {
        const char* what;
        double m_dead, p_dead, m_seismic, p_seismic;
        int found;
        double moment, factor;
        bool warning;
    } cases[] = {
        // S = (5, 100) (the analysis program's P is negative in compression),
        // d = (10, 0): the ray meets the segment (50,200)-(40,0) at M = 45.
        {"along the moment axis", 5, -100, 10, 0, 1, 45.0, 4.0, false},
        {"negative seismic moment taken by its size", -5, -100, -10, 0, 1, 45.0, 4.0, false},
        // d = (0, 100): straight up from (5, 100) to the first segment at
        // P = 500 - 300 * 5 / 50 = 470; the multiplier by P, 370 / 100.
        {"along the axial force", 5, -100, 0, -100, 1, 5.0, 3.7, false},
        {"no seismic force: the moment axis, a warning", 5, -100, 0, 0, 1, 45.0, 40.0, true},
        {"start outside the curve", 100, -100, 10, 0, 0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        CVORN_Ctl_UShear ctl;
        ctl.mo_Dead.md_Factor = 1.0;
        ctl.mo_Live.md_Factor = 0.0;
        ctl.mo_Live2.md_Factor = 0.0;
        CKT_Column_RC column;
        CVORN_UShear_CEnd end;
        end.md_M_Dead = c.m_dead;
        end.md_P_Dead = c.p_dead;
        end.md_M_Seismic = c.m_seismic;
        end.md_P_Seismic = c.p_seismic;
        double moment = 0.0, factor = 0.0;
        CString text;
        CVORN_UShear_Notes notes;
        const int found = UShear_shoot_PM_curve(ctl, notes, column, curve, end, moment, factor, nullptr, text);
        EXPECT_EQ(found, c.found) << c.what;
        if (!c.found) continue;
        EXPECT_NEAR(moment, c.moment, 1e-9) << c.what;
        EXPECT_EQ(notes.mo_Warnings.size(), c.warning ? 1u : 0u) << c.what;
        if (c.warning) { EXPECT_TRUE(contains(notes.mo_Warnings[0].GetString(), ": 柱端之地震力=0")) << c.what; }
        EXPECT_NEAR(factor, c.factor, 1e-9) << c.what;
        EXPECT_NEAR(end.md_Factor, factor, 1e-12) << c.what;
    }
}

TEST(UShearColumnCapacity, PointFormat) {
    EXPECT_EQ(std::string(format_PM_point(MKT_Vector2d(1234567.0, -25000.0)).GetString()), "     12.35      -25.00");
}

// ---- the check on the demo building ------------------------------------------------

struct Demo_Run {
    vorn_test::TempDir dir;
    Demo_Run() {
        for (const char* name : {"demo.e2k", "demo.s3d", "story-forces.txt"})
            vorn_test::write_bytes(dir.file(name), vorn_test::read_bytes(std::string(std::string(VORN_DEMO_DIR) + "/") + name));
    }
    vorn_test::ProcessRun talm(std::vector<std::string> args) {
        std::vector<std::string> all = {VORN_TALM_PATH,
                                        "--profile",
                                        dir.file("p.ini"),
                                        dir.file("demo.e2k"),
                                        "--run",
                                        "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";",
                                        "--run",
                                        "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
                                        "--run",
                                        "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
                                        "--run",
                                        "RC.DrawSheet_Column.Create groups=all;frames=all;",
                                        "--run",
                                        "RC.DrawSheet_Beam.Create groups=all;format=0;"};
        all.insert(all.end(), args.begin(), args.end());
        return vorn_test::run_process(all, dir);
    }
    std::string report(const char* name) { return vorn_test::read_bytes(dir.file(name)); }
};

// The rows of the ratio table: story, F, Ve, Vp.
struct Row {
    std::string story;
    double F = 0, Ve = 0, Vp = 0;
    std::string rest;
};

std::vector<Row> check_rows(const std::string& report) {
    std::vector<Row> rows;
    const size_t from = report.find("樓層極限層剪力強度之檢核:");
    if (from == std::string::npos) return rows;
    std::istringstream in(report.substr(from));
    std::string line;
    int rules = 0;
    while (std::getline(in, line)) {
        if (line.rfind("-----", 0) == 0) {
            if (++rules == 3) break;
            continue;
        }
        if (rules != 2) continue;
        std::istringstream fields(line);
        Row r;
        fields >> r.story >> r.F >> r.Ve >> r.Vp;
        std::getline(fields, r.rest);
        rows.push_back(r);
    }
    return rows;
}

// The designed demo with its column and beam drawings: every beam end has
// drawn bars, so members without them are refused (allow_empty=N).
TEST(UShearRunInTalm, DemoBuildingBothAxes) {
    Demo_Run demo;
    const std::vector<std::string> settings = {
        "--run", "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=N; "
                 "story_forces=" + demo.dir.file("story-forces.txt") + ";",
        "--run", "UShear_Plastic_Hing highest=RF; lowest=2F;"};
    std::vector<std::string> args = settings;
    args.insert(args.end(), {"--run", "UShearCal direction=+X; details=C6;", "--run", "UShearCal direction=+Y;"});
    vorn_test::ProcessRun run = demo.talm(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // Each run's line says what ran, its counts and the report.
    EXPECT_TRUE(contains(run.out, "極限層剪力計算: +X, 構架 3, 警告 ")) << run.out;
    EXPECT_TRUE(contains(run.out, "極限層剪力計算: +Y, 構架 4, 警告 ")) << run.out;
    EXPECT_TRUE(contains(run.out, "US_X_0.txt")) << run.out;
    EXPECT_TRUE(contains(run.out, "US_Y_90.txt")) << run.out;
    EXPECT_TRUE(contains(run.err, "極限層剪力計算:")) << "progress on stderr";
    const std::string x = demo.report("US_X_0.txt"), y = demo.report("US_Y_90.txt");
    for (const std::string* text : {&x, &y}) {
        EXPECT_FALSE(contains(*text, "XXXX大樓"));
        EXPECT_FALSE(contains(*text, "nan"));
        EXPECT_FALSE(contains(*text, "inf"));
        EXPECT_TRUE(contains(*text, "normally completed")) << *text;
        EXPECT_FALSE(contains(*text, "NG, ")) << *text;
    }
    EXPECT_TRUE(contains(x, "構架數目: 3")) << x;
    EXPECT_TRUE(contains(y, "構架數目: 4")) << y;
    EXPECT_TRUE(contains(x, "計算例:從柱之P-M curve求柱I端塑性彎矩")) << "C6's details";

    // F and Ve are the file's EQX forces and their running sums from the top.
    const double eqx[] = {76.6252, 67.5445, 47.4576, 27.0683};
    const std::vector<Row> rows = check_rows(x);
    ASSERT_EQ(rows.size(), 4u) << x;
    double ve = 0.0;
    for (size_t k = 0; k < rows.size(); ++k) {
        ve += eqx[k];
        EXPECT_NEAR(rows[k].F, eqx[k], 0.006) << rows[k].story;
        EXPECT_NEAR(rows[k].Ve, ve, 0.006) << rows[k].story;
        // The drawn beams' probable moments reach every story, the roof too.
        EXPECT_GT(rows[k].Vp, 0.0) << rows[k].story;
    }
    EXPECT_TRUE(contains(x, "(Vp/Ve)ave")) << x;

    // Two runs write the same files.
    Demo_Run again;
    std::vector<std::string> args2 = settings;
    args2.insert(args2.end(), {"--run", "UShearCal direction=+X; details=C6;"});
    args2[1] = "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=N; "
               "story_forces=" + again.dir.file("story-forces.txt") + ";";
    ASSERT_EQ(again.talm(args2).status, 0);
    std::string a = x, b = again.report("US_X_0.txt");
    // The model path names each run's own folder.
    a = std::regex_replace(a, std::regex("檔案名稱: [^\n]*"), "");
    b = std::regex_replace(b, std::regex("檔案名稱: [^\n]*"), "");
    EXPECT_EQ(a, b);
}

TEST(UShearRunInTalm, WithoutStoryForcesNothingIsChecked) {
    Demo_Run demo;
    vorn_test::ProcessRun run =
        demo.talm({"--run", "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=Y;",
                   "--run", "UShear_Plastic_Hing highest=RF; lowest=2F;", "--run", "UShearCal direction=+X;"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string x = demo.report("US_X_0.txt");
    const std::vector<Row> rows = check_rows(x);
    ASSERT_EQ(rows.size(), 4u) << x;
    for (const Row& r : rows) EXPECT_TRUE(contains(r.rest, "Ve=0")) << r.story << ":" << r.rest;
    EXPECT_TRUE(contains(x, "not checked")) << x;
    EXPECT_FALSE(contains(x, "nan"));
    EXPECT_FALSE(contains(x, "inf"));
}

TEST(UShearRunInTalm, RefusalsExitOne) {
    Demo_Run demo;
    // No beam drawings (the model imported, nothing designed): no frame can
    // be calculated, the run fails and says so, the last report left as it
    // was (it said "構架 3, 警告 0", exit 0).
    vorn_test::write_bytes(demo.dir.file("US_X_0.txt"), "an earlier run's report\n");
    const vorn_test::ProcessRun bare = vorn_test::run_process(
        {VORN_TALM_PATH, "--profile", demo.dir.file("p.ini"), demo.dir.file("demo.e2k"), "--run",
         "Open_QUBEX_Model path=" + demo.dir.file("demo.s3d") + ";", "--run", "UShearCal direction=+X;"},
        demo.dir);
    EXPECT_EQ(bare.status, 1) << bare.out;
    EXPECT_TRUE(contains(bare.err, "皆未能計算, 未檢核")) << bare.err;
    EXPECT_TRUE(contains(bare.err, "無繪圖梁")) << bare.err;
    EXPECT_FALSE(contains(bare.out, "警告 0")) << bare.out;
    EXPECT_EQ(demo.report("US_X_0.txt"), "an earlier run's report\n");
    EXPECT_EQ(demo.talm({"--run", "UShearCal direction=+Z;"}).status, 1);
    EXPECT_EQ(demo.talm({"--run", "UShearCal frames=NOPE;"}).status, 1);
    // A run on settings never chosen (a new model's: every load on the dead
    // load) takes the loads the ETABS load types propose and replaces the
    // last report, nothing left beside it. (Settings that cannot run are
    // refused: ushear_cmd_test.)
    vorn_test::write_bytes(demo.dir.file("US_X_0.txt"), "an earlier run's report\n");
    const vorn_test::ProcessRun fresh = demo.talm({"--run", "UShearCal direction=+X;"});
    EXPECT_EQ(fresh.status, 0) << fresh.out << fresh.err;
    EXPECT_NE(demo.report("US_X_0.txt"), "an earlier run's report\n");
    // A range never chosen is the whole building: RF to 2F rated.
    EXPECT_EQ(check_rows(demo.report("US_X_0.txt")).size(), 4u) << demo.report("US_X_0.txt");
    EXPECT_FALSE(contains(fresh.out, "未能計算")) << fresh.out;
    for (const auto& e : std::filesystem::directory_iterator(demo.dir.file("")))
        EXPECT_EQ(e.path().filename().string().find("US_X_0.txt."), std::string::npos) << e.path();
}

}  // namespace
