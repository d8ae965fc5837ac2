#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CStdioFile.h"
#include "MessageService.h"
#include "file_open_prompt.h"
#include "held_calls.h"
#include "reading_threads.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn::MessageService;

class MessageServiceTest : public UiTest {};

TEST_F(MessageServiceTest, HeadlessAnswersComeFromTheScriptThenTheDefault) {
    MessageService& ms = MessageService::get();
    ms.push_answer(IDNO);
    ms.push_answer(IDYES);    // an OK/Cancel box takes "yes" as OK
    ms.push_answer(IDRETRY);  // does not fit a Yes/No box: dropped, default used
    struct Case {
        unsigned type;
        int expected;
    } cases[] = {
        {MB_OK | MB_ICONWARNING, IDOK},  // one button: takes no scripted answer
        {MB_YESNO, IDNO},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDYES},  // nothing scripted left: the default button
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
    };
    for (const Case& c : cases) EXPECT_EQ(AfxMessageBox("q", c.type), c.expected) << c.type;

    ms.set_default_answer(IDNO);  // talm --answer no
    EXPECT_EQ(AfxMessageBox("q", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("q", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("q", MB_OK), IDOK);

    auto records = ms.records();
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[1].text, "q");
    EXPECT_EQ(records[1].type, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(records[1].answer, IDNO);
    EXPECT_EQ(ms.pending_answers(), 0u);
}

TEST_F(MessageServiceTest, AnswerWordsAndBeeps) {
    EXPECT_EQ(MessageService::parse_answer("YES"), IDYES);
    EXPECT_EQ(MessageService::parse_answer("Cancel"), IDCANCEL);
    EXPECT_EQ(MessageService::parse_answer("maybe"), 0);
    EXPECT_STREQ(MessageService::answer_name(IDNO), "no");
    MessageBeep(MB_ICONWARNING);
    MessageBeep(static_cast<unsigned>(-1));
    EXPECT_EQ(MessageService::get().beeps(), (std::vector<unsigned>{MB_ICONWARNING, 0xFFFFFFFFu}));
}

TEST_F(MessageServiceTest, AnInstalledHandlerAnswers) {
    MessageService& ms = MessageService::get();
    std::string asked;
    ms.set_box_handler([&](const std::string& text, unsigned) {
        asked = text;
        return IDCANCEL;
    });
    EXPECT_EQ(AfxMessageBox("NG: 2 lost modules\n", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(asked, "NG: 2 lost modules\n");
    ms.set_box_handler(nullptr);
    EXPECT_EQ(AfxMessageBox("again", MB_OKCANCEL), IDOK);
    EXPECT_EQ(ms.records().size(), 2u);
}

TEST_F(MessageServiceTest, QuestionsFromWorkerThreadsAreAllAnsweredAndRecorded) {
    MessageService& ms = MessageService::get();
    const int threads = 4, per_thread = 50;
    for (int i = 0; i < threads * per_thread; ++i) ms.push_answer(i % 2 ? IDNO : IDYES);
    std::vector<int> yes(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < per_thread; ++i) {
                if (AfxMessageBox(("worker " + std::to_string(t)).c_str(), MB_YESNO) == IDYES) ++yes[t];
                AfxMessageBox("progress", MB_OK);  // takes no scripted answer
            }
        });
    for (std::thread& w : workers) w.join();
    int total_yes = 0;
    for (int y : yes) total_yes += y;
    EXPECT_EQ(total_yes, threads * per_thread / 2) << "each scripted answer used exactly once";
    EXPECT_EQ(ms.pending_answers(), 0u);
    EXPECT_EQ(ms.records().size(), static_cast<size_t>(2 * threads * per_thread));
}

TEST_F(MessageServiceTest, AFileThatCannotBeOpenedIsSaidWithItsPath) {
    const std::string readable = ::testing::TempDir() + "open_file_or_say.txt";
    std::FILE* made = std::fopen(readable.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    const std::string missing = ::testing::TempDir() + "no-such-folder/x.txt";

    CStdioFile file;
    EXPECT_TRUE(open_file_or_say(file, readable.c_str(), CFile::modeRead | CFile::typeText, "開檔失敗: "));
    EXPECT_TRUE(MessageService::get().records().empty());
    file.Close();

    CString shown;
    CStdioFile other;
    EXPECT_FALSE(open_file_or_say(other, missing.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText,
                                  "NG: 開檔失敗, file=", &shown));
    EXPECT_EQ(shown.str(), "NG: 開檔失敗, file=" + missing);
    auto records = MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, shown.str());
    EXPECT_EQ(records[0].type, static_cast<unsigned>(MB_OK));
    std::remove(readable.c_str());
}

// Work on several threads while the calling thread waits: a box asked by a
// worker is not handed to the desktop's handler from that worker (it would
// wait for the GUI thread, which waits for the worker) but shown by the
// calling thread once the work is done, in work order, whatever the timing;
// the worker goes on with the box's default answer. On one thread a box is
// shown at once, as always.
TEST_F(MessageServiceTest, BoxesOfWorkersAreShownByTheWaitingThreadInWorkOrder) {
    MessageService& ms = MessageService::get();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> shown;
    bool elsewhere = false;
    ms.set_box_handler([&](const std::string& text, unsigned) {
        if (std::this_thread::get_id() != caller) elsewhere = true;
        shown.push_back(text);
        return IDNO;
    });
    std::vector<int> answers(4, 0);
    vorn::on_threads(4, [&](size_t part) {
        // The later parts ask first.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (4 - static_cast<int>(part))));
        answers[part] = AfxMessageBox(("part " + std::to_string(part)).c_str(), MB_YESNO);
        MessageBeep(MB_ICONWARNING);
    });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(shown, (std::vector<std::string>{"part 0", "part 1", "part 2", "part 3"}));
    EXPECT_EQ(answers, (std::vector<int>{IDYES, IDYES, IDYES, IDYES}));  // the default button
    EXPECT_EQ(ms.beeps().size(), 4u);

    // A work that fails still has its boxes shown before the failure is thrown.
    shown.clear();
    EXPECT_THROW(vorn::on_threads(3,
                                  [&](size_t part) {
                                      AfxMessageBox(("part " + std::to_string(part)).c_str(), MB_OK);
                                      if (part == 1) throw std::runtime_error("part 1");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(shown, (std::vector<std::string>{"part 0", "part 1", "part 2"}));

    shown.clear();
    vorn::on_threads(1, [&](size_t) { EXPECT_EQ(AfxMessageBox("alone", MB_YESNO), IDNO); });
    EXPECT_EQ(shown, (std::vector<std::string>{"alone"}));
    ms.set_box_handler(nullptr);
}

}  // namespace
