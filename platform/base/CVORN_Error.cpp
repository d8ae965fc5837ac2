/*
 * Hands each report to one process-wide sink, or prints it to stderr while none is set. One
 * recursive mutex guards both the sink and its calls, so replacing a sink waits for a report still
 * running in another thread. Capture installs itself through set_sink and guards its own list with
 * a second mutex.
 */
#include "CVORN_Error.h"

#include <cstdio>
#include <mutex>

namespace {

// Recursive, so a sink that itself reports cannot dead-lock the program.
std::recursive_mutex& sink_mutex() {
    static std::recursive_mutex m;
    return m;
}

CVORN_Error::Sink& current_sink() {
    static CVORN_Error::Sink sink;
    return sink;
}

}  // namespace

CString CVORN_Error::format(const Report& r) {
    CString s;
    s.Format("ERROR in %s, line %ld: %s", r.function.GetString(), r.line, r.text.GetString());
    return s;
}

void CVORN_Error::report(const char* function, long line, const char* text) {
    Report r{CString(function ? function : "?"), line, CString(text)};
    std::lock_guard<std::recursive_mutex> lock(sink_mutex());
    if (current_sink()) {
        current_sink()(r);
        return;
    }
    std::fprintf(stderr, "%s\n", format(r).GetString());
    std::fflush(stderr);
}

CVORN_Error::Sink CVORN_Error::set_sink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex());
    Sink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

CVORN_Error::Capture::Capture() {
    m_previous = set_sink([this](const Report& r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(r);
    });
}

// After set_sink returns, no report can still reach this object's members. Nested captures must
// end in reverse order, or the sink of a dead one would be put back.
CVORN_Error::Capture::~Capture() { set_sink(std::move(m_previous)); }

std::vector<CVORN_Error::Report> CVORN_Error::Capture::reports() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

size_t CVORN_Error::Capture::count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports.size();
}

void CVORN_Error::Capture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.clear();
}
