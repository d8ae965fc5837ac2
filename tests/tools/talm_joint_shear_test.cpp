// talm and the joint shear check on the designed demo with its beam and
// column drawings: every joint of every frame rated once per run, the
// confinement factor by the faces the beams confine (XX-2 2F C5 NG at 3.2),
// the NG list as long as the NG verdicts, both senses and both methods, one
// joint on its own, and the strong-column report beside it.
#include <gtest/gtest.h>

#include <set>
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

// talm on the test's copy of the designed demo (designed once for the whole
// program): each command run in order.
Result designed_demo(const vorn_test::TempDir& dir, const std::vector<std::string>& commands) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini"),
                                  vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir)};
    for (const std::string& command : commands) {
        argv.push_back("--run");
        argv.push_back(command);
    }
    return vorn_test::run_process(std::move(argv), dir);
}

}  // namespace

TEST(TalmJointShear, DesignedDemoRatesEveryJointOfEveryFrame) {
    vorn_test::TempDir dir;
    const std::string all = "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=";
    Result r = designed_demo(dir, {all + "-; method=1;", all + "+; method=1;", all + "-; method=0;",
                                   "RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=1,1;",
                                   all + "+; method=0;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Each run counts the same 96 joints: 24 a story, 4 on each X line and
    // 3 on each Y line with columns.
    EXPECT_EQ(count_of(r.out, "Joint shear check: "), 4) << r.out;
    EXPECT_EQ(count_of(r.out, "(joints 96, "), 4) << r.out;

    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    EXPECT_TRUE(contains(report, "...梁柱接頭 總數 = 96\n")) << report.substr(0, 1500);
    EXPECT_TRUE(contains(report, "建物名稱: Building\n"));
    EXPECT_FALSE(contains(report, "XXXX大樓"));
    EXPECT_EQ(count_of(report, "\njoint-"), 96);
    // γ by the faces confined (a beam at least 3/4 of the column's width at
    // its face). 2F and 3F: 40 cm girders on 60 x 60 columns (40 < 45)
    // confine no face: 3.2 at all 48 joints. 4F and RF: 50 x 50 columns
    // (40 >= 37.5), every face with a beam confined: the two inner columns'
    // joints 5.3 (4 a story), the corners 3.2 (8), the other edge joints
    // 3.9 (12).
    EXPECT_EQ(count_of(report, "     Vn= 5.3 x sqrt(fc) x Aj"), 8);
    EXPECT_EQ(count_of(report, "     Vn= 3.9 x sqrt(fc) x Aj"), 24);
    EXPECT_EQ(count_of(report, "     Vn= 3.2 x sqrt(fc) x Aj"), 64);
    EXPECT_EQ(count_of(report, "     圍束面: 無 ("), 48);
    EXPECT_EQ(count_of(report, "     圍束面: "), 96);
    // The NG count of the head is the number of NG verdicts.
    const long ng = count_of(report, " kg       NG\n");
    const long ok = count_of(report, " kg       OK\n");
    EXPECT_EQ(ok + ng, 96);
    EXPECT_TRUE(contains(report, "...梁柱接頭 NG   = " + std::to_string(ng) + " ***\n")) << report.substr(0, 1500);
    // The strong-column check writes its own report: both stay.
    const std::string scwb = vorn_test::read_bytes(dir.file("tmp-Check_sColumn_wBeam.txt"));
    EXPECT_FALSE(scwb.empty());
    EXPECT_FALSE(contains(scwb, "梁柱接頭 總數"));
}

namespace {

// The report's block of the joint over the column of the story in the
// frame line: from its "joint-" to the next.
std::string joint_block(const std::string& report, const std::string& frame, const std::string& story,
                        const std::string& column) {
    const std::string head = "Frame:" + frame + "\nFloor:" + story + "\n";
    for (size_t at = report.find("\njoint-"); at != std::string::npos;) {
        const size_t next = report.find("\njoint-", at + 1);
        const std::string block = report.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        if (contains(block, head) && contains(block, "\n下柱:  " + story + ", ?, " + column + "\n")) return block;
    }
    return std::string();
}

}  // namespace

// The demo's 40 cm girders on 60 x 60 columns confine no face of XX-2 2F
// C5: γ 3.2, Aj = 60 x 60, φVn = 0.75 x 3.2 x sqrt(280) x 3600 = 144 575
// kgf, below Vu (191 770 kgf by hand in docs/engineering.md): NG. At 4F the
// 50 x 50 column is confined on all four faces by the same girders: 5.3.
TEST(TalmJointShear, DemoJointConfinedByTheCodesRule) {
    vorn_test::TempDir dir;
    Result r = designed_demo(dir, {"CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    for (const char* column : {"C5", "C8"})
        for (const char* story : {"2F", "3F"}) {
            SCOPED_TRACE(std::string(story) + " " + column);
            const std::string block = joint_block(report, "XX-2", story, column);
            ASSERT_FALSE(block.empty()) << report.substr(0, 3000);
            EXPECT_TRUE(contains(block, "     圍束梁數: 4\n"
                                        "     圍束面: 無 (梁寬 >= 0.75 柱寬: 左 40<45, 右 40<45, 上 40<45, 下 40<45)\n"))
                << block;
            EXPECT_TRUE(contains(block, "     Vn= 3.2 x sqrt(fc) x Aj\n       = 3.2 x sqrt(280) x 3600 = 192766\n"))
                << block;
            EXPECT_TRUE(contains(block, "> 0.75 x 192766 = 144575 kg       NG\n")) << block;
        }
    const std::string c5 = joint_block(report, "XX-2", "2F", "C5");
    EXPECT_TRUE(contains(c5, "     T1= 34.839 x 4200 * 1.25 = 182905\n")) << c5;
    EXPECT_TRUE(contains(c5, "     C2= 11.613 x 4200 * 1.25 = 60968\n")) << c5;
    // Vu = 182 905 + 60 968 - Ve 52 103 = 191 770 by hand, Ve over the
    // upper column's story height 320 (66 692 over its clear 250 would give
    // 177 181); Ve follows the beams' probable moments, so the figure is
    // held to 2 %.
    const std::string head = "     Vu= T1 +C2 -Ve = 182905 + 60968 - ";
    const size_t at = c5.find(head);
    ASSERT_NE(at, std::string::npos) << c5;
    const size_t eq = c5.find("= ", at + head.size());
    ASSERT_NE(eq, std::string::npos) << c5;
    const double vu = std::stod(c5.substr(eq + 2));
    EXPECT_NEAR(vu, 191770.0, 0.02 * 191770.0);
    EXPECT_GT(vu, 144575.0);
    const std::string above = joint_block(report, "XX-2", "4F", "C5");
    EXPECT_TRUE(contains(above, "     圍束面: 左,右,上,下 (梁寬 >= 0.75 柱寬: 左 40>=37.5,")) << above;
    EXPECT_TRUE(contains(above, "     Vn= 5.3 x sqrt(fc) x Aj\n")) << above;
}

TEST(TalmJointShear, OneJointAtAColumnsTop) {
    vorn_test::TempDir dir;
    Result r = designed_demo(dir, {"CCmd3_Check_BC_Shear_1 joint=2F C6; x=10,10,10,10;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    // C6 stands in one X and one Y frame line: one joint in each.
    EXPECT_EQ(count_of(report, "\njoint-"), 2) << report.substr(0, 3000);
    EXPECT_FALSE(contains(report, "XXXX大樓"));
}

TEST(TalmJointShear, RefusesWhatItCannotRate) {
    vorn_test::TempDir dir;
    Result r = designed_demo(dir, {"CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=ZZ-9; direction=+; method=0;"});
    EXPECT_NE(r.status, 0) << r.out;
    Result x = designed_demo(dir, {"CCmd3_Check_BC_Shear_1 joint=2F C6; x=10,10,10,300;"});
    EXPECT_NE(x.status, 0) << x.out;
}

namespace {

// The NG joints of a report: each joint's block from "joint-" to its
// verdict; the column end a NG joint marks, its upper column's lower end, or
// on the roof its lower column's upper end.
std::set<std::string> marked_ends(const std::string& report) {
    std::set<std::string> ends;
    for (size_t at = report.find("\njoint-"); at != std::string::npos;) {
        const size_t next = report.find("\njoint-", at + 1);
        const std::string block = report.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        if (block.find(" kg       NG\n") == std::string::npos) continue;
        auto member = [&](const std::string& head) {
            const size_t h = block.find(head);
            if (h == std::string::npos) return std::string("?");
            const size_t from = h + head.size();
            return block.substr(from, block.find('\n', from) - from);
        };
        const std::string up = member("\n上柱:  "), down = member("\n下柱:  ");
        ends.insert(up != "nil" ? "i " + up : "j " + down);
    }
    return ends;
}

}  // namespace

TEST(TalmJointShear, MarksFollowTheNGListAndClearOnRequest) {
    vorn_test::TempDir dir;
    // The range typed bottom first is the same range.
    Result r = designed_demo(dir, {"CCmd3_Check_BC_Shear top=2F; bottom=RF; frames=all; direction=-; method=1;",
                                   "CCmd3_Check_BC_Shear clear_marks=1;",
                                   "CCmd3_Check_BC_Shear clear_marks=1;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(contains(r.out, "(joints 96, ")) << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    const std::set<std::string> ends = marked_ends(report);
    const size_t marked = ends.size();
    EXPECT_TRUE(contains(r.out, ", marked " + std::to_string(marked) + ")\n")) << r.out;
    // The first clearing takes back those marks, the second finds none.
    EXPECT_TRUE(contains(r.out, "梁柱接頭剪力: 移除警告標記 " + std::to_string(marked) + "\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "梁柱接頭剪力: 移除警告標記 0\n")) << r.out;
}

// The checks with their defaults on a fresh profile rate the whole
// building: the joint shear check its story range (printed at the top of the
// report), the strong-column check every story. The demo renamed so that its
// quakes are EX and EY (typed QUAKE in the ETABS model): the checks find them
// by their type, not by the names EQX and EQY.
TEST(TalmJointShear, DefaultsCheckTheWholeBuildingOnQuakesOfAnyName) {
    vorn_test::TempDir dir;
    const std::string demo = std::string(TALM_DEMO_DIR);
    auto renamed = [](std::string text) {
        for (const char* from : {"EQX", "EQY"})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 2))
                text.replace(at, 3, from[2] == 'X' ? "EX" : "EY");
        return text;
    };
    vorn_test::write_bytes(dir.file("demo.e2k"), renamed(vorn_test::read_bytes(demo + "/demo.e2k")));
    vorn_test::write_bytes(dir.file("demo.s3d"), renamed(vorn_test::read_bytes(demo + "/demo.s3d")));
    Result r = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), "--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
         "--run", "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
         "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;", "--run",
         "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;", "--run",
         "RC.DrawSheet_Column.Create groups=all;frames=all;", "--run", "RC.DrawSheet_Beam.Create groups=all;format=0;",
         "--run", "CCmd3_Check_BC_Shear frames=all;", "--run", "RC.Ductile.check.sColumn.wBeam frames=all;", "--run",
         "UShear_Setting np=120;", "--run", "CCmd3_Ductile_Setting major=0;", "--run",
         "CCmd3_Ductile_Column_RC_N stories=all; frames=all;"},
        dir);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_FALSE(contains(r.out + r.err, "無地震力組合")) << r.out << r.err;
    // Joint shear: the 96 joints of the four stories.
    EXPECT_TRUE(contains(r.out, "(joints 96, ")) << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    EXPECT_EQ(report.rfind("梁柱接頭剪力檢核\n檢核樓層: RF ~ 2F (全部樓層)\n", 0), 0u) << report.substr(0, 300);
    EXPECT_FALSE(contains(report, "韌性檢討:強柱弱梁"));
    EXPECT_FALSE(contains(report, "尚無")) << "the drawings exist";
    // Strong column, weak beam: 72 joints in each sense, on EX and EY.
    EXPECT_TRUE(contains(r.out, "強柱弱梁檢核: RF ~ 2F, ")) << r.out;
    EXPECT_TRUE(contains(r.out, "檢核接頭 144, ")) << r.out;
    const std::string strong = vorn_test::read_bytes(dir.file("tmp-Check_sColumn_wBeam.txt"));
    EXPECT_TRUE(contains(strong, "X向地震力 EX, 組合: COMB3 COMB4 COMB7 COMB8\n")) << strong.substr(0, 3000);
    EXPECT_TRUE(contains(strong, "Y向地震力 EY, 組合:")) << strong.substr(0, 3000);
    // Story shear and ductility propose the loads by type and the whole
    // building.
    EXPECT_TRUE(contains(r.out, "1.00 x DL + 0.50 x LL")) << r.out;
    EXPECT_TRUE(contains(r.out, "X EX, Y EY")) << r.out;
    EXPECT_TRUE(contains(r.out, "Ductility settings: EQX=EX EQY=EY base=2F ")) << r.out;
    EXPECT_TRUE(contains(r.out, "Ductility check: ")) << r.out;
    EXPECT_FALSE(contains(r.out, "無EQX或重複")) << r.out;
}

TEST(TalmJointShear, FramesWithoutBeamDrawingsAreLoggedNGAndTheRunFails) {
    vorn_test::TempDir dir;
    const std::string demo = std::string(TALM_DEMO_DIR);
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(demo + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(demo + "/demo.s3d"));
    // Column drawings, no beam drawings: no beam has drawn bars.
    Result r = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), "--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
         "--run", "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
         "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;", "--run",
         "RC.DrawSheet_Column.Create groups=all;frames=all;", "--run",
         "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;"},
        dir);
    // Not one joint checked: the run fails, never 0 NG for what it did not check.
    EXPECT_EQ(r.status, 1) << r.err << r.out;
    EXPECT_TRUE(contains(r.err, "NG: Joint shear check: no joint checked (frames NG ")) << r.err;
    EXPECT_FALSE(contains(r.out, "(joints 0, NG 0")) << r.out;
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check_BC_Shear.txt"));
    // Every frame is logged NG with its reason, none rates a joint.
    EXPECT_TRUE(contains(report, "  ...NG, ")) << report.substr(0, 2000);
    EXPECT_FALSE(contains(report, "normally completed")) << report.substr(0, 2000);
    EXPECT_EQ(count_of(report, " kg       OK\n") + count_of(report, " kg       NG\n"), 0);
    // Said once, at the top and in the output: which drawings and the
    // command that makes them.
    const std::string note = "NG: 尚無梁配筋圖: 本檢核依梁配筋圖之鋼筋, 請先以 RC梁 › 新增-配筋圖 (RC.DrawSheet_Beam.Create) 建立\n";
    EXPECT_EQ(count_of(report, note), 1) << report.substr(0, 2000);
    EXPECT_LT(report.find(note), report.find("frame="));
    EXPECT_EQ(count_of(r.out, note), 1) << r.out;
}
