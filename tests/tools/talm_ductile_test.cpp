// talm and the column ductility commands on the designed demo with its beam
// and column drawings: the settings, one column's ductile loads (the δ table
// and the adjusted force rows of 2F C5), every RC column of the frames, the
// column design from the adjusted forces; the same through the dialogs, the
// settings kept in the saved model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

using Result = vorn_test::ProcessRun;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

long count_of(const std::string& text, const std::string& part) {
    long n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The demo designed once with its column and beam drawings, saved as a
// model file each test opens in a folder of its own.
class TalmDuctile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<vorn_test::TempDir>();
        s_made = vorn_test::save_designed_demo(TALM_EXE, TALM_DEMO_DIR, *s_dir, "designed.TALM");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_made.status, 0) << s_made.out << s_made.err;
        std::filesystem::copy_file(s_dir->file("designed.TALM"), dir.file("designed.TALM"));
    }

    // talm on the test's copy of the designed demo: each command run in
    // order, then the further arguments.
    Result designed_demo(const std::vector<std::string>& commands, const std::vector<std::string>& more = {}) {
        std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("designed.TALM")};
        for (const std::string& command : commands) {
            argv.push_back("--run");
            argv.push_back(command);
        }
        argv.insert(argv.end(), more.begin(), more.end());
        return vorn_test::run_process(std::move(argv), dir);
    }

    static std::unique_ptr<vorn_test::TempDir> s_dir;
    static Result s_made;
    vorn_test::TempDir dir;
};

std::unique_ptr<vorn_test::TempDir> TalmDuctile::s_dir;
Result TalmDuctile::s_made;

// The rows of the report's force table of one column: the lines after the
// "韌性載重" head and its rule, up to the first blank line.
std::vector<std::string> force_rows(const std::string& report) {
    std::vector<std::string> rows;
    size_t at = report.find("韌性載重    Loc");
    if (at == std::string::npos) return rows;
    at = report.find("-----\n", at);
    if (at == std::string::npos) return rows;
    std::istringstream in(report.substr(report.find('\n', at) + 1));
    std::string line;
    while (std::getline(in, line) && line.find_first_not_of(' ') != std::string::npos) rows.push_back(line);
    return rows;
}

}  // namespace

TEST_F(TalmDuctile, DoneWhenOnTheDesignedDemo) {
    Result r = designed_demo({"CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=2F;",
                                   "CCmd3_Ductile_Column_RC_N stories=all; frames=all;",
                                   "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all; ductile=1; "
                                   "combination=0; calc=ductile_column.txt;",
                                   "CCmd3_Ductile_ComputeLoads column=2F C5;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(contains(r.out, "Ductility settings: EQX=EQX EQY=EQY base=2F")) << r.out;
    // The all-columns command checks every RC column of the frames.
    EXPECT_TRUE(contains(r.out, "Ductility check: 48 columns, ")) << r.out;
    // The design from the adjusted forces holds them unreduced (they are
    // nominal): the columns of 2F and 3F are designed; the roof columns
    // carry 1.2 ΣMn of both roof girders alone (δ 7.5 at RF C5) and stay NG,
    // and so do half of those of 4F under 1.2 ΣMn. The girders' drawn bars
    // are those of their floor group, 4F~RF on 50 cm columns (2F~3F, on 60
    // cm columns, is drawn apart): with the bars of 2F and 3F in the
    // envelope no 4F column was designed. The girders' tops and bottoms
    // carry a quarter of their Al each (torsion around the perimeter):
    // 1.2 ΣMn grows, and 10 of the 12 4F columns stay NG (6 before). By
    // hand, a 4F~RF girder end of 40 x 70 (d 63.62, fc' 280, fy 4200): 5-#7
    // over 3-#7 before, Mn- 48.445 and Mn+ 29.804 t-m, 1.2 (Mn- + Mn+) =
    // 93.90; with the shares (16.67 + 4.42 top, 8.48 + 4.42 bottom) 6-#7
    // over 4-#7, Mn- 57.692 and Mn+ 39.147, 1.2 ΣMn = 116.21 t-m (+24 %).
    EXPECT_TRUE(contains(r.out, "RC columns designed: 26 of 48\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "not designed by story: RF 12 4F 10 3F 0 2F 0\n")) << r.out;

    const std::string report = vorn_test::read_bytes(dir.file("tmp-Ductile.txt"));
    EXPECT_FALSE(contains(report, "XXXX大樓"));
    // The δ tables of both directions at 2F C5's top, its foot without beams.
    EXPECT_TRUE(contains(report, "放大係數")) << report;
    // 4 X and 4 Y combinations at its top.
    const std::vector<std::string> rows = force_rows(report);
    EXPECT_EQ(rows.size(), 8u) << report;
}

// The column-end moment of the first adjusted force row (2F C5's top, the
// first EQX combination): M3, t-m; 0 when the report has no row.
double first_row_M3(const std::string& report) {
    const std::vector<std::string> rows = force_rows(report);
    if (rows.empty()) return 0.0;
    const size_t at = rows[0].find_last_of(' ');
    return at == std::string::npos ? 0.0 : std::fabs(std::atof(rows[0].c_str() + at + 1));
}

TEST_F(TalmDuctile, AFreshProfileAsksTheCodesSixFifthsOfTheBeamsStrength) {
    // ACI 318-11 21.6.2.2: ΣMnc ≥ 1.2 ΣMnb. A fresh profile takes ψ 1.0 and
    // α 1.0; ψ 0.9, set on purpose, asks 1.08 ΣMnb and the report says so.
    Result fresh = designed_demo({"CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=2F;",
                                  "CCmd3_Ductile_ComputeLoads column=2F C5;"});
    ASSERT_EQ(fresh.status, 0) << fresh.err << fresh.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Ductile.txt"));
    EXPECT_TRUE(contains(report, "柱彎矩強度 Mnc = 1.2 x ψ x ΣMnb(α fy), ψ=1.000, α=1.000\n")) << report.substr(0, 3000);
    EXPECT_TRUE(contains(report, "梁.彎矩折減係數 = 1.000\n"));
    const double mnc = first_row_M3(report);

    Result set = designed_demo({"CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=2F; fai_mu=0.9;",
                                "CCmd3_Ductile_ComputeLoads column=2F C5;"});
    ASSERT_EQ(set.status, 0) << set.err << set.out;
    const std::string reduced = vorn_test::read_bytes(dir.file("tmp-Ductile.txt"));
    EXPECT_TRUE(contains(reduced, "柱彎矩強度 Mnc = 1.2 x ψ x ΣMnb(α fy), ψ=0.900, α=1.000 (< 規範 1.2 ΣMnb)\n"))
        << reduced.substr(0, 3000);
    // δ = 1.2 ψ ΣMn / ΣMe, ΣMe = 28.64 + 27.52, column Me 22.74 t-m; the
    // girders' Mn 31.35 and 82.07 t-m with each bar layer at its own depth:
    // ψ 1.0 δ = 2.424, Mnc = 55.11; ψ 0.9 δ = 2.181, Mnc = 49.60 t-m (48.58
    // with the compression bars read in one layer).
    EXPECT_NEAR(mnc * 0.9, first_row_M3(reduced), 0.011);
    EXPECT_NEAR(first_row_M3(reduced), 49.60, 49.60 * 0.01);
    EXPECT_NEAR(mnc, 55.11, 55.11 * 0.01);
}

TEST_F(TalmDuctile, DialogsAndTheSettingsKeptInTheModel) {
    // The settings' dialog: EQX and EQY alike are refused, nothing is taken
    // and the refusal fails its statement; then the loads and the base are
    // taken with "計算". The column command takes the selected column; the
    // all-columns command's frames all unticked are refused (failing the
    // statement), all ticked are run.
    vorn_test::write_bytes(dir.file("alike.txt"),
                           "run CCmd3_Ductile_Setting\n"
                           "set 1.6 X向主地震力=EQX\n"
                           "set 1.7 Y向主地震力=EQX\n"
                           "press 計算\n");
    Result alike = designed_demo({}, {"--script", dir.file("alike.txt"), "--save", dir.file("alike.TALM")});
    EXPECT_NE(alike.status, 0) << alike.err << alike.out;
    EXPECT_TRUE(contains(alike.err + alike.out, "line 4: NG: 無EQY或重複")) << alike.err << alike.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("alike.TALM")));

    vorn_test::write_bytes(dir.file("dialogs.txt"),
                           "run CCmd3_Ductile_Setting\n"
                           "set 1.6 X向主地震力=EQX\n"
                           "set 1.7 Y向主地震力=EQY\n"
                           "set 1.2 柱端次彎矩算法=2. x Dead + y Live\n"
                           "set 1.3 1.00 x=DL\n"
                           "set 1.4 1.00 x=LL\n"
                           "input 1.2\n"
                           "request 1.3 1.00 x\n"
                           "show\n"
                           "set \"1.10 最低樓層,其柱下端delta=1\"=2F\n"
                           "press 計算\n"
                           "end\n"
                           "select 2F C5\n"
                           "run CCmd3_Ductile_ComputeLoads\n"
                           "show\n"
                           "press 確定\n"
                           "end\n"
                           "run CCmd3_Ductile_Column_RC_N\n"
                           "set use ProgressCtl=0\n"
                           "press 全選\n"
                           "press 確定\n"
                           "end\n");
    Result r = designed_demo({}, {"--script", dir.file("dialogs.txt"), "--save", dir.file("model.TALM")});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(count_of(r.out, "Ductility settings: EQX=EQX EQY=EQY base=2F major=0 minor=1"), 1) << r.out;
    // The dead load's factor through its caption's prompt: 1.2 D, the usual
    // factor, is taken.
    EXPECT_TRUE(contains(r.out, "1.3 1.20 x")) << r.out;
    // The column's frames, X then Y, numbered on.
    EXPECT_TRUE(contains(r.out, "指定柱位, ex: 3FL,C1 = 2F")) << r.out;
    EXPECT_TRUE(contains(r.out, "Ductility check: 48 columns")) << r.out;

    // No column selected; every frame unticked: each refused, failing its
    // statement.
    const struct {
        const char* script;
        const char* refusal;
    } refusals[] = {
        {"select none\nrun CCmd3_Ductile_Column_RC_1\npress 確定\n", "line 3: NG:無柱"},
        {"run CCmd3_Ductile_Column_RC_N\nset use ProgressCtl=0\npress 反相\npress 確定\n", "line 4: NG:未選取構架"},
    };
    for (const auto& c : refusals) {
        vorn_test::write_bytes(dir.file("refused.txt"), c.script);
        Result refused = vorn_test::run_process(
            {TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("model.TALM"), "--script", dir.file("refused.txt")}, dir);
        EXPECT_NE(refused.status, 0) << c.script << refused.err << refused.out;
        EXPECT_TRUE(contains(refused.err + refused.out, c.refusal)) << c.script << refused.err << refused.out;
    }

    // The reopened model keeps the load choices: the column runs at once.
    Result again = vorn_test::run_process({TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("model.TALM"),
                                           "--run", "CCmd3_Ductile_ComputeLoads column=2F C5;"},
                                          dir);
    ASSERT_EQ(again.status, 0) << again.err << again.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Ductile.txt"));
    EXPECT_EQ(force_rows(report).size(), 8u) << report;
    EXPECT_TRUE(contains(report, "DEAD Load: DL\n")) << report.substr(0, 2000);
}

// The demo's girders designed ductile over the whole building: each hinge
// zone's hoops hold the need of the bars the girder ended with, after the
// bars of neighbouring spans were made to agree. 2F B5 and 3F B5 end with
// 6+3 top and 5 bottom #7 at both ends (designed 6+2 / 4): their hoops are
// designed again from those bars with the gravity shear of 1.2 D + 1.0 L
// (22 951): Av/s 0.2095 (docs/engineering.md, "Ductile girders"), #4@12.
TEST_F(TalmDuctile, HingeZoneHoopsHoldTheNeedOfTheFinalBars) {
    Result r = designed_demo({"CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all; method=2; "
                              "calc=ductile_beams.txt; log=ductile_log.txt;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("ductile_beams.txt"));
    const std::string log = vorn_test::read_bytes(dir.file("ductile_log.txt"));
    EXPECT_TRUE(contains(log, "hinge zones designed again from the final bars): 5\n")) << log;
    // Every hinge-zone line: the need (Av + 2At)/s and the hoops provided.
    std::istringstream lines(report);
    std::string line;
    long zones = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("  左端: Vp=", 0) != 0 && line.rfind("  右端: Vp=", 0) != 0) continue;
        ++zones;
        const size_t need_at = line.find("= ", line.find("2At/s="));
        const size_t have_at = line.find("= ", line.find("採用"));
        ASSERT_NE(need_at, std::string::npos) << line;
        ASSERT_NE(have_at, std::string::npos) << line;
        const double need = std::atof(line.c_str() + need_at + 2), have = std::atof(line.c_str() + have_at + 2);
        EXPECT_GE(have, need) << line;
        EXPECT_TRUE(contains(line, "...OK")) << line;
    }
    EXPECT_EQ(zones, 136);
    for (const char* girder : {"2F B5", "3F B5"}) {
        const size_t at = report.find(std::string("3斷面配筋資料(required): ") + girder);
        ASSERT_NE(at, std::string::npos) << girder;
        const std::string table = report.substr(at, 200);
        EXPECT_TRUE(contains(table, "   6- #7    3- #7   6- #7\n   3- #7    0- #7   3- #7\n\n   5- #7    5- #7   5- #7\n"
                                    "   #4@12   #4@10   #4@12"))
            << table;
    }
    EXPECT_TRUE(contains(report, "Av/s= 0.2095 + 2At/s= 0.0000 =  0.2095;  採用 #4@12 = 0.2112 ...OK"));
}

// A girder designed ductile lists its capacity shears with its forces
// (1.9 大梁Vp): the probable moments of each sense, Ln, their shear and
// Vp at every station, from the girder's last ductile design.
TEST_F(TalmDuctile, TheForceListingOfADuctileGirderHasItsVp) {
    vorn_test::write_bytes(dir.file("forces.txt"), "select 2F B5\nrun talm.read.forces\nset 1.9 大梁Vp=1\n"
                                                   "press 3.1匯出內力\nend\n");
    Result r = designed_demo({"CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all; method=2;"},
                             {"--script", dir.file("forces.txt")});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string listing = vorn_test::read_bytes(dir.file("BM_2F_B5.TXT"));
    for (const char* sense : {"CCW:\n", "CW:\n", "    Ln             =", " Vp.CCW ", "  Vp.CW "})
        EXPECT_TRUE(contains(listing, sense)) << sense << "\n" << listing;
    // (Mpr1 + Mpr2) / Ln by hand from the listed values.
    const size_t at = listing.find("   (Mpr1, Mpr2)    =");
    ASSERT_NE(at, std::string::npos);
    double m1 = 0, m2 = 0, ln = 0, v = 0;
    ASSERT_EQ(std::sscanf(listing.c_str() + at, "   (Mpr1, Mpr2)    = %lf %lf\n    Ln             = %lf\n"
                                                "   (Mpr1+ Mpr2)/Ln = %lf", &m1, &m2, &ln, &v), 4)
        << listing.substr(at, 200);
    EXPECT_NEAR(v, (m1 + m2) / (ln / 100.0), 0.002);
}
