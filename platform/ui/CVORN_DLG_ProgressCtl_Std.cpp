/*
 * Runs a long job on a worker thread while the caller waits in DoModal, and passes its texts,
 * report lines and bar position to a ProgressSink. The bar, the kept lines and the list of holds
 * are shared between threads under m_mutex; the abort flag is atomic. Report lines go through
 * append_txt, which either shows a line or parks it with the calling thread's innermost Hold.
 * CVORN_Progress_Lines_In_Order uses those holds to release the lines of parallel works in work
 * order.
 */
#include "CVORN_DLG_ProgressCtl_Std.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <new>
#include <thread>

#include "afx_types.h"

namespace {

vorn::NullProgressSink g_null_sink;
// Not null at any time, because set_default_sink puts g_null_sink in place of a null; sink() can
// therefore dereference it unchecked.
std::atomic<vorn::ProgressSink*> g_default_sink{&g_null_sink};

}  // namespace

CVORN_DLG_ProgressCtl_Std::CVORN_DLG_ProgressCtl_Std(void*) {}

void CVORN_DLG_ProgressCtl_Std::set_default_sink(vorn::ProgressSink* sink) {
    g_default_sink = sink ? sink : &g_null_sink;
}

vorn::ProgressSink* CVORN_DLG_ProgressCtl_Std::default_sink() { return g_default_sink; }

vorn::ProgressSink& CVORN_DLG_ProgressCtl_Std::sink() { return m_sink ? *m_sink : *g_default_sink.load(); }

void CVORN_DLG_ProgressCtl_Std::set_title(const char* title) { mo_Shown_Text = title ? title : ""; }

int CVORN_DLG_ProgressCtl_Std::DoModal() {
    if (!mo_Work && !mp_Thread) {
        m_failure = "no thread function";
        return IDCANCEL;
    }
    m_failure.clear();
    sink().started(mo_Shown_Text.str());
    // The worker's failures are texts thrown by the model code; one that
    // escapes the worker must not end the program, so it ends the run here.
    std::atomic<bool> done{false};
    std::thread worker([this, &done] {
        try {
            m_exit_code = mo_Work ? mo_Work() : mp_Thread(&mo_Thread_Args);
        } catch (const CString& e) {
            m_failure = e.str();
        } catch (const std::bad_alloc&) {
            m_failure = "記憶體不足 (out of memory): the model is too big for the memory left";
        } catch (const std::exception& e) {
            m_failure = e.what();
        } catch (...) {
            m_failure = "unknown failure";
        }
        // Set last, after the exit code or failure text is stored, since it ends the wait below.
        // The join then makes those results readable here and keeps the local flag alive until the
        // worker is through with it.
        done = true;
    });
    sink().wait([&done] { return done.load(); });
    worker.join();
    if (!m_failure.empty()) append_txt(("NG: " + m_failure).c_str());
    bool aborted = mb_Abort != 0 || !m_failure.empty();
    sink().finished(aborted);
    return aborted ? IDCANCEL : IDOK;
}

void CVORN_DLG_ProgressCtl_Std::display_txt(const char* text) { sink().status(text ? text : ""); }

void CVORN_DLG_ProgressCtl_Std::display_txt_doing(const char* text) { sink().doing(text ? text : ""); }

void CVORN_DLG_ProgressCtl_Std::append_txt(const char* text) {
    std::string line = text ? text : "";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::thread::id self = std::this_thread::get_id();
        // Searched from the back so that, with nested holds on one thread, the innermost gets the
        // line. A held line is neither kept in m_appended nor shown until it is appended again.
        for (auto h = m_holds.rbegin(); h != m_holds.rend(); ++h)
            if (h->thread == self) {
                h->held->push_back(std::move(line));
                return;
            }
        m_appended.push_back(line);
    }
    // Called after the lock is released, so a sink may read appended() or position() from here.
    sink().append(line);
}

int CVORN_DLG_ProgressCtl_Std::user_want_to_abort() {
    // The sink's request is latched: once mb_Abort is set, later calls answer 1 without asking the
    // sink again.
    if (!mb_Abort && sink().abort_requested()) mb_Abort = 1;
    return mb_Abort;
}

void CVORN_DLG_ProgressCtl_Std::request_abort() { mb_Abort = 1; }

// DoModal returns when the worker thread ends, so there is nothing left to
// close here.
void CVORN_DLG_ProgressCtl_Std::prepare_to_exit() {}

// m_mutex is held here and is not recursive, so a sink's progress() must not call back into
// position() or appended().
void CVORN_DLG_ProgressCtl_Std::report_progress() { sink().progress(m_pos, m_low, m_high); }

void CVORN_DLG_ProgressCtl_Std::set_step(long step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = step;
}

void CVORN_DLG_ProgressCtl_Std::set_range(long low, long high) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_low = low;
    m_high = high;
    m_pos = low;
    report_progress();
}

void CVORN_DLG_ProgressCtl_Std::step_it() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A progress bar that reaches its end starts again from the bottom.
    m_pos += m_step;
    // With range 0 to 100, step 10 and position 95, the sum 105 becomes 5. Exactly 100 stays at
    // 100 and wraps on the next step.
    if (m_pos > m_high) m_pos = m_low + (m_pos - m_high);
    report_progress();
}

void CVORN_DLG_ProgressCtl_Std::set_pos(long pos) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The limits are sorted first because std::clamp needs the lower one first, and set_range
    // takes a reversed range as given.
    m_pos = std::clamp(pos, std::min(m_low, m_high), std::max(m_low, m_high));
    report_progress();
}

std::vector<std::string> CVORN_DLG_ProgressCtl_Std::appended() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_appended;
}

long CVORN_DLG_ProgressCtl_Std::position() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pos;
}

// ---- report lines in work order ---------------------------------------------------------------

CVORN_Progress_Lines_In_Order::CVORN_Progress_Lines_In_Order(CVORN_DLG_ProgressCtl_Std* dlg, size_t works)
    : m_dlg(dlg), m_lines(works), m_done(works, 0) {}

CVORN_Progress_Lines_In_Order::~CVORN_Progress_Lines_In_Order() {
    if (!m_dlg) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Starts at the first work not yet shown and no longer looks at m_done, so works behind a gap
    // are shown too.
    for (; m_shown < m_lines.size(); ++m_shown)
        for (const std::string& line : m_lines[m_shown]) m_dlg->append_txt(line.c_str());
}

CVORN_Progress_Lines_In_Order::Hold::Hold(CVORN_DLG_ProgressCtl_Std* dlg, std::vector<std::string>* lines)
    : m_dlg(lines ? dlg : nullptr) {
    if (!m_dlg) return;
    const std::lock_guard<std::mutex> lock(m_dlg->m_mutex);
    m_dlg->m_holds.push_back({std::this_thread::get_id(), lines});
}

CVORN_Progress_Lines_In_Order::Hold::~Hold() {
    if (!m_dlg) return;
    const std::lock_guard<std::mutex> lock(m_dlg->m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    for (auto h = m_dlg->m_holds.rbegin(); h != m_dlg->m_holds.rend(); ++h)
        if (h->thread == self) {
            // next(h).base() is the forward iterator to the very element h stands on, which erase
            // needs. The entry is found by thread, so a Hold must end on the thread that made it,
            // and nested ones in reverse order.
            m_dlg->m_holds.erase(std::next(h).base());
            return;
        }
}

void CVORN_Progress_Lines_In_Order::done(size_t work) {
    if (!m_dlg) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (work < m_done.size()) m_done[work] = 1;
    // If works 0 to 2 end in the order 1, 0, 2, done(1) shows nothing, done(0) shows the lines of
    // 0 and 1, and done(2) shows its own.
    for (; m_shown < m_lines.size() && m_done[m_shown]; ++m_shown) {
        // On a thread that still has a hold, append_txt would push the line back into a waiting
        // list instead of showing it.
        for (const std::string& line : m_lines[m_shown]) m_dlg->append_txt(line.c_str());
        m_lines[m_shown].clear();
    }
}
