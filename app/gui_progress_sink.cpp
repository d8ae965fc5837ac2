/*
 * Shows the progress of a run in a dialog that can ask for its cancellation. status, doing, append
 * and progress only store what they are told under a lock; flush, called by the dialog's timer and
 * when another run starts inside, takes the stored reports and writes them to the widgets. Runs
 * can nest: started pushes a dialog and finished pops it, so the two must be paired, and m_current
 * is the innermost dialog. wait keeps the GUI thread's events going, so that the timer and the
 * Cancel button work while a run is waited for.
 */
#include "gui_progress_sink.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui_messages.h"

progress_dialog::progress_dialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("VORN_TALM"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_doing = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setMaximumBlockCount(gui_progress_sink::kKeptLines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &progress_dialog::reject);
    layout->addWidget(m_status);
    layout->addWidget(m_doing);
    layout->addWidget(m_bar);
    layout->addWidget(m_report);
    layout->addWidget(buttons);
    resize(520, 320);
}

void progress_dialog::set_status(const QString& text) { m_status->setText(text); }

void progress_dialog::set_doing(const QString& text) { m_doing->setText(text); }

void progress_dialog::append_line(const QString& line) { m_report->appendPlainText(line); }

// A reversed range is turned round: low 10 and high 0 give a bar from 0 to 10.
void progress_dialog::set_progress(long pos, long low, long high) {
    // The bar takes ints; the range is what a run counts (stories, frames).
    m_bar->setRange(static_cast<int>(std::min(low, high)), static_cast<int>(std::max(low, high)));
    m_bar->setValue(static_cast<int>(pos));
}

// Does not call the base class, so the dialog stays open and only notes the wish; the run learns
// of it through abort_requested. finished is what removes the dialog.
void progress_dialog::reject() {
    if (!m_cancel) set_doing(QStringLiteral("取消中,等待目前的項目結束..."));
    m_cancel = true;
}

gui_progress_sink::gui_progress_sink(std::function<QWidget*()> parent, std::function<void()> finished)
    : m_parent(std::move(parent)), m_finished(std::move(finished)) {}

template <class F>
void gui_progress_sink::keep(F&& f) {
    // Without a dialog the reports are dropped, as nothing would show them. Between two flushes a
    // later status, doing or progress replaces the earlier one, while lines add up.
    if (!m_current.load()) return;
    std::lock_guard<std::mutex> lock(m_reports_lock);
    f(m_reports);
}

void gui_progress_sink::flush() {
    reports r;
    {
        // The reports are swapped out, so the lock is free again before the widgets are touched
        // and a reporting thread never waits for painting.
        std::lock_guard<std::mutex> lock(m_reports_lock);
        std::swap(r, m_reports);
    }
    progress_dialog* d = m_current.load();
    if (!d) return;
    if (r.has_status) d->set_status(r.status);
    if (r.has_doing) d->set_doing(r.doing);
    if (r.has_progress) d->set_progress(r.pos, r.low, r.high);
    if (!r.lines.isEmpty()) d->append_line(r.lines.join(QLatin1Char('\n')));
    // Painted now: the paint requests of the widgets wait behind every other
    // event, which a busy run never lets them reach.
    if (d->isVisible()) d->repaint();
}

namespace {

// Holds back the user's input to the program's windows until the dialog
// shows (then its modality does); dialogs (the questions a run asks) still
// take it.
class input_gate : public QObject {
public:
    // Being a child of the dialog, the gate goes with it at the latest, and its destructor takes
    // the filter off the application.
    explicit input_gate(QWidget* dialog) : QObject(dialog) { qApp->installEventFilter(this); }
    ~input_gate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::Close: {
                auto* w = qobject_cast<QWidget*>(target);
                // True swallows the event. Targets that are not widgets, and widgets inside a
                // dialog, still get theirs.
                return w && !qobject_cast<QDialog*>(w->window());
            }
            default: return false;
        }
    }
};

}  // namespace

void gui_progress_sink::started(const std::string& title) {
    // Counted even for a run that gets no dialog, because finished waits for the count to return
    // to 0.
    ++m_runs;
    if (!vorn::gui::on_gui_thread()) return;
    // The reports of an outer run reach its own dialog.
    flush();
    auto* d = new progress_dialog(m_parent ? m_parent() : nullptr);
    if (!title.empty()) d->set_status(QString::fromStdString(title));
    m_dialogs.push_back(d);
    // flush and abort_requested serve the new dialog from here on, which is why the outer run's
    // reports had to be flushed before.
    m_current = d;
    auto* painter = new QTimer(d);
    painter->setInterval(kPaintEveryMs);
    QObject::connect(painter, &QTimer::timeout, d, [this] { flush(); });
    painter->start();
    auto* gate = new input_gate(d);
    // With d as context the call is dropped once d is deleted, so a run that ends within
    // kShowAfterMs never shows its dialog.
    QTimer::singleShot(kShowAfterMs, d, [d, gate] {
        // After a question the run goes on without its dialog; the gate
        // stays until the run ends.
        if (d->held_back()) return;
        delete gate;
        d->show();
    });
}

void gui_progress_sink::status(const std::string& text) {
    keep([&](reports& r) {
        r.has_status = true;
        r.status = QString::fromStdString(text);
    });
}

void gui_progress_sink::doing(const std::string& text) {
    keep([&](reports& r) {
        r.has_doing = true;
        r.doing = QString::fromStdString(text);
    });
}

void gui_progress_sink::append(const std::string& line) {
    keep([&](reports& r) {
        r.lines.append(QString::fromStdString(line));
        // The dialog keeps its last lines only; so do the reports.
        if (r.lines.size() > kKeptLines) r.lines.erase(r.lines.begin(), r.lines.end() - kKeptLines);
    });
}

void gui_progress_sink::progress(long pos, long low, long high) {
    keep([&](reports& r) {
        r.has_progress = true;
        r.pos = pos;
        r.low = low;
        r.high = high;
    });
}

bool gui_progress_sink::abort_requested() {
    progress_dialog* d = m_current.load();
    return d && d->cancel_requested();
}

void gui_progress_sink::wait(const std::function<bool()>& done) {
    // Off the GUI thread, or without a dialog, this returns at once even if done() is still false,
    // so the caller needs its own wait after it.
    if (!vorn::gui::on_gui_thread() || !m_current.load() || done()) return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start();
    loop.exec();
}

// Dialogs still waiting to appear are held back for good, those of outer runs included, so none
// pops up over the question; one already visible stays.
void gui_progress_sink::question_shown() {
    for (progress_dialog* d : m_dialogs)
        if (!d->isVisible()) d->hold_back();
}

void gui_progress_sink::finished(bool) {
    if (vorn::gui::on_gui_thread() && !m_dialogs.empty()) {
        progress_dialog* d = m_dialogs.back();
        m_dialogs.pop_back();
        // Moved on before the dialog is deleted, so that later calls no longer reach it through
        // m_current.
        m_current = m_dialogs.empty() ? nullptr : m_dialogs.back();
        // The reports not yet shown were the ended run's.
        {
            std::lock_guard<std::mutex> lock(m_reports_lock);
            m_reports = reports();
        }
        delete d;
    }
    // Only the end of the outermost run tells m_finished. From another thread the call is queued,
    // and this method returns without waiting for it.
    if (--m_runs != 0 || !m_finished) return;
    if (vorn::gui::on_gui_thread())
        m_finished();
    else
        QMetaObject::invokeMethod(qApp, m_finished, Qt::QueuedConnection);
}
