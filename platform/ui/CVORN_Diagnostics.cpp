/*
 * Routes each report to whichever receiver is in force. The shared dispatcher first looks for a
 * holder on the calling thread, then offers the report to the held calls, and last passes it to
 * the installed sink, or to message boxes when there is none. The installed sink is one atomic
 * pointer for the process, while the holder is kept per thread.
 */
#include "CVORN_Diagnostics.h"

#include "DialogDriver.h"

#include <atomic>

#include "MessageService.h"
#include "diagnostics_held.h"
#include "held_calls.h"

namespace {

class MessageBoxes : public CVORN_Diagnostics {
public:
    void report(const char* text, Kind) override { vorn::MessageService::get().ask(text, MB_OK); }
};

std::atomic<CVORN_Diagnostics*> g_installed{nullptr};
thread_local Diagnostics_Held* t_held = nullptr;

class Dispatch : public CVORN_Diagnostics {
public:
    void report(const char* text, Kind kind) override {
        if (Diagnostics_Held* held = Diagnostics_Held::on_thread()) {
            held->keep(text, kind);
            return;
        }
        // The text is copied because the held call may run after the caller's buffer is gone; null
        // becomes an empty text.
        std::string kept(text ? text : "");
        // The waiting thread makes the report again once the work is done.
        if (vorn::HeldCalls::hold([kept, kind] { sink().report(kept.c_str(), kind); })) return;
        // An error is something asked for that was not done: the statement
        // of a script that asked for it fails with it.
        if (kind == kError) vorn::DialogDriver::statement_error(kept);
        CVORN_Diagnostics* installed = g_installed.load();
        (installed ? *installed : message_boxes()).report(kept.c_str(), kind);
    }
};

}  // namespace

CVORN_Diagnostics& CVORN_Diagnostics::sink() {
    static Dispatch* dispatch = new Dispatch;
    return *dispatch;
}

CVORN_Diagnostics* CVORN_Diagnostics::set_sink(CVORN_Diagnostics* sink) { return g_installed.exchange(sink); }

CVORN_Diagnostics& CVORN_Diagnostics::message_boxes() {
    static MessageBoxes* boxes = new MessageBoxes;
    return *boxes;
}

// Captures may nest, but each puts back the sink it replaced, so they have to end in reverse
// order.
CVORN_Diagnostics::Capture::Capture() : m_previous(set_sink(this)) {}

CVORN_Diagnostics::Capture::~Capture() { set_sink(m_previous); }

void CVORN_Diagnostics::Capture::report(const char* text, Kind kind) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.push_back({text ? text : "", kind});
}

std::vector<CVORN_Diagnostics::Capture::Report> CVORN_Diagnostics::Capture::reports() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

Diagnostics_Held::Diagnostics_Held() : m_previous(t_held) { t_held = this; }

Diagnostics_Held::~Diagnostics_Held() {
    if (m_holding) t_held = m_previous;
}

Diagnostics_Held* Diagnostics_Held::on_thread() { return t_held; }

void Diagnostics_Held::release() {
    if (!m_holding) return;
    // Holding ends before the loop, since the sink looks up the thread's holder again and would
    // otherwise add to m_reports while it is being walked. With an outer holder, the reports move
    // to that one.
    m_holding = false;
    t_held = m_previous;
    for (const CVORN_Diagnostics::Capture::Report& r : m_reports) CVORN_Diagnostics::sink().report(r.text.c_str(), r.kind);
    m_reports.clear();
}
