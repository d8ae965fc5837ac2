/*
 * Checks the report editor, the output pane and timer, and the launching of an outside viewer. The
 * first two tests go through the shared UI manager that the fixture resets, with reports written
 * into the fixture's temporary folder. The viewer test starts real child processes instead.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "debug_log.h"
#include "KTUI_text_editor.h"
#include "temp_dir.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn_test::read_bytes;

class TextEditorTest : public UiTest {};

TEST_F(TextEditorTest, WritesReportsAndRecordsWhatWasOpened) {
    CKTUI_Manager* m = CKTUI_Manager::get();
    m->set_report_folder(m_dir->path().string());
    EXPECT_EQ(KTUI_invoke_text_editor2("tmp-no-frame-member.txt", 0, "3F B12 梁\n", 0), 1);
    std::string report = m_dir->file("tmp-no-frame-member.txt");
    EXPECT_EQ(read_bytes(report), "3F B12 梁\n");
    EXPECT_EQ(KTUI_invoke_text_editor(report.c_str(), 0), 1);
    EXPECT_EQ(KTUI_invoke_text_editor("missing.txt", 0), 0) << "no such file: nothing opened";
    // The list holds the path twice because writing the report and reopening it each add an entry;
    // the missing file adds none.
    EXPECT_EQ(m->edited_files(), (std::vector<std::string>{report, report}));

    std::string opened;
    m->set_text_editor([&](const std::string& path) { opened = path; });
    EXPECT_EQ(KTUI_invoke_text_editor2("COMBO-EQ.txt", 0, "", 0), 1);
    EXPECT_EQ(opened, m_dir->file("COMBO-EQ.txt"));

    // The folder does not exist, so the write fails with 0 and an error text. The count stays at
    // 3: two openings of the first report and one of COMBO-EQ.txt.
    EXPECT_EQ(KTUI_invoke_text_editor2(m_dir->file("no/folder/x.txt").c_str(), 0, "text", 0), 0);
    EXPECT_NE(m->last_error().Find("cannot"), -1);
    EXPECT_EQ(m->edited_files().size(), 3u);
}

// The output pane takes the texts; an elapsed time goes to the debug log, the
// pane getting only the end of the line it closes.
TEST_F(TextEditorTest, OutputPaneTakesUpToFiveTextsAndElapsedTimesGoToTheDebugLog) {
    CKTUI_Manager::get()->KTUI_output_strings("讀檔", nullptr, ",completed \r\n");
    KTUI_time_difference(0);
    double s = KTUI_time_difference(1, "load ", "\r\n");
    EXPECT_GE(s, 0.0);
    KTUI_time_difference(1, "step ", nullptr);
    // The null text is skipped. The second line break is the ending passed with "load "; "step "
    // passes null and adds nothing.
    EXPECT_EQ(output(), "讀檔,completed \r\n\r\n");
    const std::vector<std::string> debug = KTUI_debug_lines();
    ASSERT_GE(debug.size(), 2u);
    const std::regex load(R"(load \d+\.\d{3} sec)"), step(R"(step \d+\.\d{3} sec)");
    EXPECT_TRUE(std::regex_match(debug[debug.size() - 2], load)) << debug[debug.size() - 2];
    EXPECT_TRUE(std::regex_match(debug.back(), step)) << debug.back();
}

TEST_F(TextEditorTest, TheViewerGetsThePathAsOneArgument) {
    // A name that a shell would split or run: it must arrive untouched.
    std::string src = m_dir->file("a b;$(touch pwned) 報告.txt");
    vorn_test::write_bytes(src, "content");
    std::string dst = m_dir->file("copy.txt");
    // cp succeeds only if the odd name arrives as a single argument. The child must be waited for
    // before the copy is read.
    pid_t pid = vorn::spawn_viewer({"cp", src, dst});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_bytes(dst), "content");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(vorn::spawn_viewer({"/no/such/viewer", src}), -1);
    EXPECT_EQ(vorn::spawn_viewer({}), -1);
}

}  // namespace
