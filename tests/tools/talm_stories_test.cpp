// talm drives the story editor on the demo: examples/demo/stories.talm as
// the README runs it, the text model file written after it and the binary
// one read back; a refused statement or Cancel leaves the stories as they
// were and a refusal exits 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

namespace {

// Runs talm as a separate process and judges it by the files it writes. Each test gets its own
// temporary folder with a copy of the demo's ETABS text; run() imports that copy, plays a script
// on it, exports the text model and saves the binary one. section() then cuts a named block out of
// an export, so the tests compare story tables as text. Runs within one test share the folder and
// write the same demo.TALM.
class TalmStories : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
    }
    // Imports the demo, runs the script and writes the text model file.
    vorn_test::ProcessRun run(const std::string& script, const std::string& text_file = "after.txt") {
        // The export is the script's last statement, so a script that is refused earlier never
        // writes text_file. The newline before it closes a script that does not end in one.
        vorn_test::write_bytes(dir.file("s.talm"), script + "\nrun Export_VORN_TALM binary=no; path=" +
                                                       dir.file(text_file) + "\n");
        // The import stands before --script because talm runs the two in the order written, and
        // the editor needs the demo's stories.
        return vorn_test::run_process({TALM_EXE, "--profile", dir.file("talm.ini"), "--run",
                                       "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--script",
                                       dir.file("s.talm"), "--save", dir.file("demo.TALM")},
                                      dir);
    }
    // A section of a text model file, up to the next one.
    std::string section(const std::string& file, const std::string& name) {
        const std::string text = vorn::decode(vorn_test::read_bytes(dir.file(file)),
                                              vorn::detect_encoding(vorn_test::read_bytes(dir.file(file))));
        // The newline after the name makes it match whole: a header that only begins with the name
        // is passed over.
        const size_t at = text.find("$VORN_TALM " + name + "\n");
        if (at == std::string::npos) return "no section " + name;
        // Searching from at + 1 skips this section's own header. For the last section find() gives
        // npos, and substr cuts the huge length down to the end of the text.
        return text.substr(at, text.find("$VORN_TALM", at + 1) - at);
    }
    static std::string script_file() { return std::string(TALM_DEMO_DIR) + "/stories.talm"; }

    vorn_test::TempDir dir;
};

// An empty part is found in every text, so a case that expects no message passes here.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(TalmStories, TheExampleEditsTheDemosStories) {
    const vorn_test::ProcessRun r = run(vorn_test::read_bytes(script_file()));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The second number is the running sum of the heights from the base: 400, 400 + 350 = 750, 750
    // + 320 = 1070, 1070 + 320 = 1390.
    EXPECT_TRUE(contains(r.out, "RF | 320.0 | 1390.0 |")) << r.out;
    EXPECT_TRUE(contains(r.out, "4F | 320.0 | 1070.0 |")) << r.out;
    EXPECT_TRUE(contains(r.out, "3F | 350.0 | 750.0 |")) << r.out;
    EXPECT_TRUE(contains(r.out, "2F | 400.0 | 400.0 |")) << r.out;
    const std::string stories = section("after.txt", "STORY DATA");
    // The elevations the table showed, in the file too.
    EXPECT_TRUE(contains(stories, "   3F           350.0     750.0\n")) << stories;
    EXPECT_TRUE(contains(stories, "   RF           320.0    1390.0\n")) << stories;
    const std::string girders = section("after.txt", "STORY MATERIAL DATA GIRDER");
    // Girder rows carry the story name without its F (RF gives R), the column rows below the whole
    // name.
    for (const char* row : {"   RF       R       #8 ", "   4F       4       #8 ", "   3F       3       #8 ",
                            "   2F       2       #8 "})
        EXPECT_TRUE(contains(girders, row)) << row << "\n" << girders;
    const std::string columns = section("after.txt", "STORY MATERIAL DATA COLUMN");
    for (const char* row : {"   RF       RF      #8", "   3F       3F      #8", "   2F       2F      #8"})
        EXPECT_TRUE(contains(columns, row)) << row << "\n" << columns;

    // The binary file keeps them.
    vorn_test::write_bytes(dir.file("x.talm"), "run Export_VORN_TALM binary=no; path=" + dir.file("again.txt") + "\n");
    // No import here: the stories can only come from demo.TALM, which the first run saved.
    const vorn_test::ProcessRun again = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("demo.TALM"), "--script", dir.file("x.talm")}, dir);
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    for (const char* name : {"STORY DATA", "STORY MATERIAL DATA GIRDER", "STORY MATERIAL DATA BEAM",
                             "STORY MATERIAL DATA COLUMN"})
        EXPECT_EQ(section("again.txt", name), section("after.txt", name)) << name;
}

TEST_F(TalmStories, CancelAndARefusalChangeNothing) {
    // An empty script exports the demo as imported, the baseline for the comparison below.
    ASSERT_EQ(run("", "before.txt").status, 0);
    struct ending {
        const char* script;
        int status;
        const char* said;
    };
    // The first case confirms the inner girder dialog with OK and then cancels the editor, so the
    // inner change must go too. The others give 4F the name 3F already has, a height of -5, and a
    // prefix with a % in it.
    const std::vector<ending> cases = {
        {"run EditStory\nset 3F|樓高=350\nmenu 3\npress 1.柱前置碼重整\npress 4F|大梁參數\nset 1|上主筋=#8\n"
         "press OK\npress Cancel",
         0, ""},
        {"run EditStory\nset 3F|樓高=350\nmenu 3\npress 1.柱前置碼重整\nset 4F|樓名=3F\npress OK", 1, "重複命名"},
        {"run EditStory\nmenu 1\npress 2.梁前置碼重整\nset 3F|樓高=-5\npress OK", 1, "-5 is outside"},
        {"run EditStory\npress 3F|大梁參數\nset 1|前置碼=G%d\npress OK\npress OK", 1, "字串非法: 必需為azAZ-_?"},
    };
    for (const ending& c : cases) {
        SCOPED_TRACE(c.script);
        // The baseline run and the first case each save this file; left in place, it would fail
        // the check that a refusal saves nothing.
        std::filesystem::remove(dir.file("demo.TALM"));
        const vorn_test::ProcessRun r = run(c.script);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_TRUE(contains(r.out + r.err, c.said)) << r.out << r.err;
        if (r.status != 0) {
            // talm stops at the refusal and saves nothing.
            EXPECT_FALSE(std::filesystem::exists(dir.file("demo.TALM")));
            // after.txt still holds the first case's export here, so comparing it would say
            // nothing about this script.
            continue;
        }
        for (const char* name : {"STORY DATA", "STORY MATERIAL DATA GENERAL", "STORY MATERIAL DATA GIRDER",
                                 "STORY MATERIAL DATA BEAM", "STORY MATERIAL DATA COLUMN", "FLOOR_GROUP_BEAM",
                                 "FLOOR_GROUP_COLUMN"})
            EXPECT_EQ(section("after.txt", name), section("before.txt", name)) << name;
    }
}
