// Exchange files of the structure plug-in: the rebar file comparison with
// the file dialog's multiple choice, and the SAFE-to-S3D front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CCmd.h"
#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "test_plugins.h"
#include "text_codec.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// Two continuous beams in SKETRA form; "G2" of the second holds bar
// counts given by the caller.
std::string sketra(const char* g2_top) {
    return std::string("2 0 2\nG1\n40 70 800 0\n60 0.05 0 0\n8 7\n4 2\n3 0\n4 2\n3 0\n4 0\n3 0\n-4 4 -4\n10 15 10\n4 2\n\n"
                       "G2\n30, 60, 600, -10\n0 -40 50 55\n8 8 7 7\n") +
           g2_top + "3 0\n3 0\n2 0\n2 0\n2 0\n3 3 3\n12 12 12\n0 0\n";
}

// The TYPE_K text of the beams of a SKETRA text, as two blocks (frames X1
// and X2 on 3F), so that the files hold two continuous beams.
std::string type_k(const char* g2_top) {
    std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
    CKT_DrawBeams_Exchange::read_SKETRA(sketra(g2_top), drawings);
    std::string out;
    CKT_DrawBeams_Exchange(*drawings.front()).write_TYPE_K_1(out, "3F", "X1");
    out += "\n\n";
    CKT_DrawBeams_Exchange(*drawings.front()).write_TYPE_K_1(out, "3F", "X2");
    return out;
}

// Two continuous beams as type_k gives them, but the second (X2) with G1
// only: the files agree in beams, not in spans.
std::string type_k_second_short() {
    std::vector<std::unique_ptr<CKT_DrawBeams>> two, one;
    CKT_DrawBeams_Exchange::read_SKETRA(sketra("3 0\n"), two);
    CKT_DrawBeams_Exchange::read_SKETRA("1 0 2\nG1\n40 70 800 0\n60 0.05 0 0\n8 7\n4 2\n3 0\n4 2\n3 0\n4 0\n3 0\n-4 4 -4\n10 15 10\n4 2\n",
                               one);
    std::string out;
    CKT_DrawBeams_Exchange(*two.front()).write_TYPE_K_1(out, "3F", "X1");
    out += "\n\n";
    CKT_DrawBeams_Exchange(*one.front()).write_TYPE_K_1(out, "3F", "X2");
    return out;
}

void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExchangeFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    std::string last_box() const {
        std::string out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out = r.text;
        return out;
    }
    std::string file(const char* name) const { return (m_dir.path() / name).string(); }
    std::string report() const { return file("tmp-beam-rebar-compare.txt"); }

    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

}  // namespace

TEST_F(ExchangeFiles, MultipleChoiceSplitsTheInputAndTakesTheDefaultExtension) {
    vorn::MessageService::get().push_input(" a.txt ; b;;" + file("c.TXT") + ";");
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.GetPathNames().size(), 3u);
    EXPECT_EQ(dialog.GetPathNames()[0], "a.txt");
    EXPECT_EQ(dialog.GetPathNames()[1], "b.txt");
    EXPECT_EQ(dialog.GetPathName(), "a.txt");
    // Without the flag the text is one path.
    vorn::MessageService::get().push_input("a.txt;b.txt");
    CFileDialog single(TRUE, "txt");
    ASSERT_EQ(single.DoModal(), IDOK);
    EXPECT_EQ(single.GetPathNames().size(), 1u);
    // Only separators: cancelled.
    vorn::MessageService::get().push_input(" ; ;");
    CFileDialog none(TRUE, "txt", nullptr, OFN_ALLOWMULTISELECT);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
}

TEST_F(ExchangeFiles, ComparisonMarksTheSpansThatDifferAndWritesTheMergedBeams) {
    const std::string same = type_k("3 0\n"), changed = type_k("5 0\n");
    write(file("a.txt"), same);
    write(file("B.txt"), changed);
    write(file("c.txt"), same);
    // "B" sorts before "a" (byte order) and is the first file.
    ASSERT_EQ(run("run File_Compare_Rebar\ninput " + file("c.txt") + ";" + file("a.txt") + ";" + file("B.txt") +
                  "\npress 選配筋檔案\nshow"),
              "");
    auto* cmd = dynamic_cast<CCmd*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(run("press Compute"), "");
    const std::string text = read(report());
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    const std::string utf8 = vorn::cp950_to_utf8(text);
    const size_t diff = utf8.find("差異分析:");
    ASSERT_NE(diff, std::string::npos) << utf8;
    const std::string tail = utf8.substr(diff);
    // G1 equal everywhere, G2 differs in one file; both beams alike.
    EXPECT_NE(tail.find("3F X1 span=2\r\n \"G1\"( 40* 70) =\r\n \"G2\"( 30* 60) !=\r\n"), std::string::npos) << tail;
    EXPECT_NE(tail.find("3F X2 span=2\r\n \"G1\"( 40* 70) =\r\n \"G2\"( 30* 60) !=\r\n"), std::string::npos) << tail;
    EXPECT_NE(last_box().find("比對完成!"), std::string::npos) << last_box();
    EXPECT_NE(last_box().find("    1 B.txt  2\n    2 a.txt  2\n    3 c.txt  2\n"), std::string::npos) << last_box();
    // The folder kept in the profile, read back under any case of its key.
    EXPECT_EQ(ini_read("CCmd3Structure_File_Compare_Rebar", "PATH", "", nullptr).str(), m_dir.path().string());
}

TEST_F(ExchangeFiles, FilesFromTwoFoldersAreRefusedByName) {
    const std::string good = type_k("3 0\n");
    std::filesystem::create_directory(m_dir.path() / "other");
    write(file("a.txt"), good);
    write(file("b.txt"), good);
    write(m_dir.path() / "other" / "b.txt", type_k("5 0\n"));
    const std::string other = (m_dir.path() / "other" / "b.txt").string();
    ASSERT_EQ(run("run File_Compare_Rebar"), "");
    const std::string why = run("input " + file("a.txt") + ";" + other + "\npress 選配筋檔案");
    EXPECT_NE(why.find("NG: 配筋檔案須在同一資料夾 " + m_dir.path().string() + ": " + other), std::string::npos) << why;
    // Nothing was taken: nothing to compare, no report.
    EXPECT_NE(run("press Compute"), "");
    EXPECT_FALSE(std::filesystem::exists(report()));
}

TEST_F(ExchangeFiles, ComparisonsThatCannotCompleteFailAndOpenNothing) {
    const std::string good = type_k("3 0\n");
    const std::string one_beam = good.substr(0, good.find("\n\n\n") + 1);
    std::string damaged = good;
    // The second header without its depth: the reading ends there, and
    // the beams after it would be missing from the comparison.
    damaged.replace(damaged.find("* 70)", damaged.find("F.NO=X2")), 5, ")");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name, text ("" for none)
        std::string expected;
    } cases[] = {
        {"a file missing", {{"a.txt", good}, {"b.txt", ""}}, "    2 b.txt  0 *** NG\n"},
        {"beam counts differ", {{"a.txt", good}, {"b.txt", one_beam}}, "    2 b.txt  1 *** NG\n"},
        {"damaged file", {{"a.txt", good}, {"b.txt", damaged}}, "b.txt: 第22行的 F.NO= 表頭格式不符"},
        {"first file empty", {{"a.txt", "\n"}, {"b.txt", good}}, "no data in file "},
        // The same beams, the second with one span less in the third file.
        {"span counts differ",
         {{"a.txt", good}, {"b.txt", good}, {"c.txt", type_k_second_short()}},
         "第3檔案之第2連續樑跨數異常\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string input;
        for (const auto& [name, text] : c.files) {
            std::filesystem::remove(file(name.c_str()));
            if (!text.empty()) write(file(name.c_str()), text);
            input += (input.empty() ? "" : ";") + file(name.c_str());
        }
        write(report(), "stale");
        const std::string why = run("run File_Compare_Rebar\ninput " + input + "\npress 選配筋檔案\npress Compute");
        EXPECT_NE(why.find(c.expected), std::string::npos) << why;
        EXPECT_EQ(read(report()), "stale");
        CKTUI_Manager::get()->end_all_commands();
    }
}

TEST_F(ExchangeFiles, ElevenFilesCompareTheFirstTenAndAnUnwritableReportFails) {
    const std::string good = type_k("3 0\n");
    std::string input;
    for (int i = 0; i < 11; ++i) {
        const std::string name = "f" + std::to_string(10 + i) + ".txt";
        write(file(name.c_str()), good);
        input += (i ? ";" : "") + file(name.c_str());
    }
    ASSERT_EQ(run("run File_Compare_Rebar\ninput " + input + "\npress 選配筋檔案\npress Compute"), "");
    EXPECT_EQ(last_box().rfind("最大允許檔案數目= 10\n", 0), 0u) << last_box();
    EXPECT_EQ(last_box().find("f20.txt"), std::string::npos) << last_box();
    // The report's place taken by a folder: the comparison fails, nothing
    // is opened.
    std::filesystem::remove(report());
    std::filesystem::create_directory(report());
    const std::string why =
        run("run File_Compare_Rebar\ninput " + file("f10.txt") + ";" + file("f11.txt") + "\npress 選配筋檔案\npress Compute");
    EXPECT_NE(why.find("fail to open file for writing = " + report()), std::string::npos) << why;
}

TEST_F(ExchangeFiles, SafeFrontEndKeepsItsFilesInOneFolderAndIsNotReady) {
    const std::string there = (m_dir.path() / "safe").string();
    std::filesystem::create_directories(there);
    ASSERT_EQ(run("run CCmd3Structure_File_SAFE_2_S3D"), "");
    // The rebar file before the model file: the folder is still the
    // profile's (none), so a file from another folder is refused.
    std::string why = run("set rebar=" + there + "/r.txt");
    EXPECT_NE(why.find("檔案路徑必須為"), std::string::npos) << why;
    ASSERT_EQ(run("set model=" + there + "/m.txt"), "");
    ASSERT_EQ(run("set rebar=" + there + "/r.txt"), "");
    // 轉換 stays disabled until all three are set.
    EXPECT_NE(run("press 轉換"), "");
    why = run("set column=" + m_dir.path().string() + "/c.txt");
    EXPECT_NE(why.find("檔案路徑必須為" + there), std::string::npos) << why;
    ASSERT_EQ(run("set column=" + there + "/c.txt"), "");
    why = run("press 轉換");
    EXPECT_NE(why.find("not ready"), std::string::npos) << why;
    EXPECT_EQ(last_box(), "not ready");
    EXPECT_FALSE(std::filesystem::exists(there + "/m.txt"));
}
