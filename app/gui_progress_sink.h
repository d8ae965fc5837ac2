#pragma once
// The progress dialog of the long runs. The run starts on the GUI thread,
// which then waits in the dialog's event loop (the main window blocked)
// while the worker reports. The dialog shows once the run has taken half a
// second, so short runs (a small open or save) do not flash it; until then
// the user's input to the program is held back all the same; the worker's reports reach the dialog as queued
// calls, and its questions are answered on the GUI thread meanwhile. A run
// that has asked a question before its dialog showed goes on without one:
// the dialog never covers the box nor comes up after it. Cancel (or closing
// the dialog) asks the worker to stop at its next item.
//
// A worker reports far more often than a screen can show (a line per
// column of a run over hundreds): its reports are kept, the latest status,
// step and position and the lines since, and the GUI thread takes them and
// paints the dialog at a bounded rate, so the dialog shows its bar and texts
// while the run works and the event loop is never flooded.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

#include "ProgressSink.h"
#include "std_function.h"
#include "std_mutex.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

class progress_dialog : public QDialog {
    Q_OBJECT
public:
    explicit progress_dialog(QWidget* parent);

    void set_status(const QString& text);
    void set_doing(const QString& text);
    void append_line(const QString& line);
    void set_progress(long pos, long low, long high);
    bool cancel_requested() const { return m_cancel; }
    // A question of the run was shown: the dialog, not yet shown, stays
    // hidden for the rest of the run, so it never covers the question or
    // comes up after it.
    void hold_back() { m_held = true; }
    bool held_back() const { return m_held; }
    // Cancel, Escape and the close button: the run is asked to stop; the
    // dialog stays until its worker has.
    void reject() override;

private:
    QLabel* m_status;
    QLabel* m_doing;
    QProgressBar* m_bar;
    QPlainTextEdit* m_report;
    std::atomic<bool> m_cancel{false};
    bool m_held = false;
};

class gui_progress_sink : public vorn::ProgressSink {
public:
    // parent answers the window the dialog belongs to; finished is told on
    // the GUI thread when a run has ended.
    gui_progress_sink(std::function<QWidget*()> parent, std::function<void()> finished);

    void started(const std::string& title) override;
    void status(const std::string& text) override;
    void doing(const std::string& text) override;
    void append(const std::string& line) override;
    void progress(long pos, long low, long high) override;
    void finished(bool aborted) override;
    bool abort_requested() override;
    void wait(const std::function<bool()>& done) override;
    // Told on the GUI thread just before a message box, prompt or menu
    // shows: the dialogs of the runs under way that have not shown yet
    // stay hidden (their runs still hold back the input to the program's
    // windows until they end).
    void question_shown();

    // Whether a run is under way: the model belongs to its worker until it
    // ends, so nothing else reads it.
    bool busy() const { return m_runs > 0; }
    progress_dialog* dialog() const { return m_current.load(); }

    // How long a run goes before its dialog shows.
    static constexpr int kShowAfterMs = 500;
    // How often the reports are taken and the dialog painted during a run.
    static constexpr int kPaintEveryMs = 50;
    // The lines a dialog keeps.
    static constexpr int kKeptLines = 5000;

    // On the GUI thread: the reports kept since the last call reach the
    // dialog of the innermost run, which is painted at once when shown.
    void flush();

private:
    // What the worker reported since the last flush.
    struct reports {
        bool has_status = false, has_doing = false, has_progress = false;
        QString status, doing;
        long pos = 0, low = 0, high = 0;
        QStringList lines;
    };
    // Runs f on the reports under the lock, when a run has a dialog.
    template <class F>
    void keep(F&& f);

    std::function<QWidget*()> m_parent;
    std::function<void()> m_finished;
    std::vector<progress_dialog*> m_dialogs;  // nested runs, innermost last
    std::atomic<progress_dialog*> m_current{nullptr};
    std::atomic<int> m_runs{0};
    std::mutex m_reports_lock;
    reports m_reports;
};
