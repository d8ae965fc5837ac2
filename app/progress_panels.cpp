/*
 * Gives commands modeless progress windows through a service that the constructor installs and the
 * destructor clears. Opening a panel makes a window under the main one and returns a handle, which
 * forwards bar updates and deletes the window when released. Either may go first, since the handle
 * watches its window through a QPointer.
 */
#include "progress_panels.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

QString qs(const CString& s) { return QString::fromUtf8(s.GetString()); }

// Where long has 64 bits, 3000000000 becomes 2147483647 instead of wrapping.
int clamped(long v) { return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX)); }

// The command's side: what it holds while the panel shows. The window may
// have gone with the main window before the command lets go.
class panel : public KTUI_progress_panel {
public:
    explicit panel(progress_panel_window* window) : m_window(window) {}
    // The pointer is null once the parent has deleted the window, and deleting null does nothing.
    ~panel() override { delete m_window.data(); }
    void set_bar(int bar, long pos, long low, long high, const CString& message) override {
        if (m_window) m_window->set_bar(bar, pos, low, high, qs(message));
    }

private:
    QPointer<progress_panel_window> m_window;
};

}  // namespace

progress_panel_window::progress_panel_window(QWidget* parent, const QString& title, int bars)
    : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("progress_panel"));
    setWindowTitle(title);
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < std::clamp(bars, 1, 2); ++k) {
        auto* message = new QLabel(this);
        auto* bar = new QProgressBar(this);
        // A range of 0 to 0 would show Qt's busy indicator.
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setMinimumWidth(360);
        layout->addWidget(message);
        layout->addWidget(bar);
        m_messages.push_back(message);
        m_bars.push_back(bar);
    }
}

void progress_panel_window::set_bar(int bar, long pos, long low, long high, const QString& message) {
    if (bar < 0 || bar >= static_cast<int>(m_bars.size())) return;
    QProgressBar* b = m_bars[static_cast<size_t>(bar)];
    b->setRange(clamped(low), clamped(std::max(low, high)));
    // std::clamp needs ordered bounds, so a high below low counts as low: pos 7, low 5, high 3
    // gives 5.
    b->setValue(clamped(std::clamp(pos, low, std::max(low, high))));
    m_messages[static_cast<size_t>(bar)]->setText(message);
}

progress_panels::progress_panels(QWidget* parent) : QObject(parent), m_parent(parent) {
    KTUI_set_progress_panel_service([this](const CString& title, int bars) { return open(title, bars); });
}

progress_panels::~progress_panels() { KTUI_set_progress_panel_service({}); }

std::unique_ptr<KTUI_progress_panel> progress_panels::open(const CString& title, int bars) {
    auto* window = new progress_panel_window(m_parent, qs(title), bars);
    window->show();
    return std::make_unique<panel>(window);
}

// Searches the parent's children, so no list needs upkeep; without Q_OBJECT, only dynamic_cast
// tells these windows from other dialogs.
std::vector<progress_panel_window*> progress_panels::windows() const {
    std::vector<progress_panel_window*> out;
    if (m_parent)
        for (QDialog* d : m_parent->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            if (auto* w = dynamic_cast<progress_panel_window*>(d)) out.push_back(w);
    return out;
}
