// Questions from a worker thread reach the GUI thread and their answers go
// back; the progress dialog of a long run keeps the GUI thread serving them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "CVORN_DLG_ProgressCtl_Std.h"
#include "MessageService.h"
#include "app_test_support.h"
#include "gui_messages.h"
#include "gui_progress_sink.h"

namespace {

using app_test::serve_until;

// Each test starts and ends with a reset service, so counts of its records cover that test alone.
// The handlers go before the last reset.
struct MessagesTest : ::testing::Test {
    void SetUp() override { vorn::MessageService::get().reset(); }
    void TearDown() override {
        vorn::gui::remove_message_handlers();
        vorn::MessageService::get().reset();
    }
};

}  // namespace

TEST_F(MessagesTest, AWorkersQuestionIsShownOnTheGuiThread) {
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id shown_on;
    std::string shown_text;
    vorn::gui::install_message_handlers(nullptr, [&](const std::string& text, unsigned) {
        shown_on = std::this_thread::get_id();
        shown_text = text;
        return IDYES;
    });
    // The worker stores answer before done, so once the GUI thread reads done as true the answer
    // is already in place.
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = AfxMessageBox("continue?", MB_YESNO);
        done = true;
    });
    // Events are served before the join: a bare join would block the GUI thread, which has to run
    // the handler the worker is waiting for.
    serve_until([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(shown_on, gui);
    EXPECT_EQ(shown_text, "continue?");
    // The service records the question and its answer as always.
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].answer, IDYES);
}

TEST_F(MessagesTest, TheQtBoxAnswersTheButtonChosen) {
    vorn::gui::install_message_handlers(nullptr);
    // One kind of box, the button to click and the answer due: an MB_YESNO box clicked on No must
    // give IDNO.
    struct Case {
        unsigned type;
        QMessageBox::StandardButton click;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_OK, QMessageBox::Ok, IDOK},
    };
    for (const Case& c : cases) {
        // Queued before the question because AfxMessageBox does not return until the box is
        // answered; the timer fires from the event loop that runs meanwhile. The reference to c
        // holds, as the click comes within the same turn of the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(c.click)->click();
        });
        EXPECT_EQ(AfxMessageBox("question", c.type), c.answer) << c.type;
    }
}

TEST_F(MessagesTest, AProgressRunServesTheWorkersQuestions) {
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id shown_on;
    vorn::gui::install_message_handlers(nullptr, [&](const std::string&, unsigned) {
        shown_on = std::this_thread::get_id();
        return IDNO;
    });
    int finished_runs = 0;
    gui_progress_sink sink(nullptr, [&] { ++finished_runs; });
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    // What the worker needs and what it found. The thread function captures nothing, so all of it
    // travels through the argument list.
    struct Run {
        CVORN_DLG_ProgressCtl_Std* dlg;
        int answer = 0;
        bool busy_seen = false;
        gui_progress_sink* sink;
    } run{&dlg, 0, false, &sink};
    // The worker finds its arguments by position and casts them back, so slot 2 must stay a Run
    // pointer.
    dlg.mo_Thread_Args = {&dlg, nullptr, &run};
    dlg.mp_Thread = [](void* p) -> unsigned {
        auto& args = *static_cast<std::vector<void*>*>(p);
        auto* r = static_cast<Run*>(args[2]);
        r->busy_seen = r->sink->busy();
        r->dlg->set_range(0, 3);
        r->dlg->append_txt("story 1");
        // Asked while DoModal holds the GUI thread: unless the dialog's loop serves the question,
        // each thread waits for the other.
        r->answer = AfxMessageBox("column C1 failed: go on?", MB_YESNO);
        r->dlg->step_it();
        return 0;
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The fields of Run are plain, not atomic; reading them here relies on the worker having ended
    // before DoModal returns.
    EXPECT_EQ(run.answer, IDNO);
    EXPECT_EQ(shown_on, gui);
    EXPECT_TRUE(run.busy_seen);
    EXPECT_FALSE(sink.busy());
    EXPECT_EQ(finished_runs, 1);
    EXPECT_EQ(sink.dialog(), nullptr);
}

TEST_F(MessagesTest, CancelAsksTheWorkerToStop) {
    gui_progress_sink sink(nullptr, nullptr);
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    std::atomic<long> items{0};
    dlg.mo_Thread_Args = {&dlg, nullptr, &items};
    dlg.mp_Thread = [](void* p) -> unsigned {
        auto& args = *static_cast<std::vector<void*>*>(p);
        auto* d = static_cast<CVORN_DLG_ProgressCtl_Std*>(args[0]);
        auto* n = static_cast<std::atomic<long>*>(args[2]);
        // Items until the user stops the run (bounded, should nobody).
        for (long i = 0; i < 100000 && !d->user_want_to_abort(); ++i) {
            ++*n;
            // At 1 ms or more an item, the full 100000 items would take at least 100 seconds, so a
            // cancel after about 20 ms leaves the count far below the bound.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    };
    QTimer::singleShot(20, [&] {
        ASSERT_NE(sink.dialog(), nullptr);
        sink.dialog()->reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_LT(items.load(), 100000);
}

namespace {

// Counts the paints of a widget and keeps what it showed at the last.
class paint_counter : public QObject {
public:
    // Paints are counted from here on, not from the bar's first showing. The value is copied at
    // each paint, so it can be read without the bar.
    explicit paint_counter(QProgressBar* bar) : m_bar(bar) { bar->installEventFilter(this); }
    int paints = 0;
    int value = -1;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == m_bar && event->type() == QEvent::Paint) {
            ++paints;
            value = m_bar->value();
        }
        // False passes the event on, so the bar still paints itself.
        return false;
    }

private:
    QProgressBar* m_bar;
};

}  // namespace

TEST_F(MessagesTest, TheDialogPaintsItsBarAndTextsWhileAWorkerFloodsItWithReports) {
    // A worker reporting each column of a big run as fast as it goes: the
    // dialog, once shown, keeps painting its bar and its texts.
    gui_progress_sink sink(nullptr, nullptr);
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    dlg.mo_Thread_Args = {&dlg};
    dlg.mp_Thread = [](void* p) -> unsigned {
        auto* d = static_cast<CVORN_DLG_ProgressCtl_Std*>((*static_cast<std::vector<void*>*>(p))[0]);
        d->set_range(0, 840);
        // The looks come 200 ms and 1200 ms after kShowAfterMs, so the worker is still reporting
        // for some 300 ms after the second.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(gui_progress_sink::kShowAfterMs + 1500);
        for (long i = 0; std::chrono::steady_clock::now() < end; ++i) {
            const std::string column = "designing 2F C" + std::to_string(i % 840 + 1);
            d->display_txt_doing(column.c_str());
            // Positions run from 1 to 840 and start over: i = 839 gives 840, i = 840 gives 1. Zero
            // is never reported.
            d->set_pos(i % 840 + 1);
            if (i % 64 == 0) d->append_txt(column.c_str());
        }
        return 0;
    };
    std::unique_ptr<paint_counter> counter;
    QString doing;
    // Looks once the dialog is up, and again a second later.
    QTimer::singleShot(gui_progress_sink::kShowAfterMs + 200, [&] {
        progress_dialog* d = sink.dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        auto* bar = d->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        counter = std::make_unique<paint_counter>(bar);
        // With d as its context, the second look is dropped if the dialog is destroyed first. d is
        // copied because it is a local of the outer lambda, which has returned by then.
        QTimer::singleShot(1000, d, [&, d] {
            for (QLabel* label : d->findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("designing"))) doing = label->text();
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Still null if the first look found no dialog or no bar, since an ASSERT inside the lambda
    // leaves only the lambda.
    ASSERT_NE(counter, nullptr);
    // At 20 paints a second, a second of the run paints the bar many times.
    EXPECT_GE(counter->paints, 5);
    // The counter starts at -1, so a value above 0 shows that a reported position was there at the
    // last paint.
    EXPECT_GT(counter->value, 0);
    EXPECT_TRUE(doing.startsWith(QStringLiteral("designing 2F C"))) << doing.toStdString();
}
