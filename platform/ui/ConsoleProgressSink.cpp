/*
 * Draws a run's progress on a console stream from state that the reporting calls update under one
 * mutex. On a terminal, status, doing and progress store their values and redraw only when enough
 * time has passed, while started, append and finished draw at once. Elsewhere those three write
 * plain text and the others only store. The width last drawn is remembered so that a shorter line
 * can cover a longer one.
 */
#include "ConsoleProgressSink.h"

#include <algorithm>
#include <unistd.h>

#include "text_codec.h"

namespace vorn {

namespace {

bool stream_is_terminal(FILE* out) {
    if (!out) return false;
    const int fd = fileno(out);
    return fd >= 0 && isatty(fd) == 1;
}

}  // namespace

ConsoleProgressSink::ConsoleProgressSink(FILE* out, int bar_width)
    : ConsoleProgressSink(out, bar_width, stream_is_terminal(out)) {}

ConsoleProgressSink::ConsoleProgressSink(FILE* out, int bar_width, bool terminal, Clock clock)
    : m_out(out), m_bar_width(bar_width), m_terminal(terminal), m_clock(std::move(clock)) {}

long long ConsoleProgressSink::now() const {
    if (m_clock) return m_clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string ConsoleProgressSink::compose() const {
    std::string line = "[";
    long span = m_high - m_low;
    int filled = 0;
    int percent = 0;
    if (span > 0) {
        // A position outside the range counts as its nearer end. With 0 to 200, position 50 and a
        // bar of 30, 7 cells are filled and the figure is 25; an empty range leaves both at 0.
        long done = std::clamp(m_pos - m_low, 0L, span);
        filled = static_cast<int>(done * m_bar_width / span);
        percent = static_cast<int>(done * 100 / span);
    }
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(m_bar_width - filled), ' ');
    line += "] ";
    std::string pct = std::to_string(percent);
    // Pads the figure to three places, so the texts after it do not shift as it grows from 7 to
    // 100.
    line.append(3 - std::min<size_t>(3, pct.size()), ' ');
    line += pct;
    line += '%';
    for (const std::string* t : {&m_title, &m_status, &m_doing})
        if (!t->empty()) {
            line += ' ';
            line += *t;
        }
    return line;
}

void ConsoleProgressSink::redraw() {
    if (!m_terminal) return;
    m_last_draw = now();
    std::string line = compose();
    // Measured in display columns, not bytes, because the blanks below must cover cells: 42
    // columns after 50 need 8 blanks.
    size_t width = static_cast<size_t>(display_width(line));
    std::fputs("\r", m_out);
    std::fputs(line.c_str(), m_out);
    // Blank out what is left of a longer earlier line.
    if (width < m_drawn) std::fputs(std::string(m_drawn - width, ' ').c_str(), m_out);
    m_drawn = width;
    std::fflush(m_out);
}

void ConsoleProgressSink::redraw_if_due() {
    // A report that comes too early is not lost: its values are stored and appear with the next
    // redraw.
    if (m_terminal && now() - m_last_draw >= kRedrawMs) redraw();
}

void ConsoleProgressSink::started(const std::string& title) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_title = title;
    m_status.clear();
    m_doing.clear();
    m_pos = m_low = m_high = 0;
    m_drawn = 0;
    if (m_terminal) {
        redraw();
    } else {
        if (!title.empty()) {
            std::fputs(title.c_str(), m_out);
            std::fputs("\n", m_out);
        }
        std::fflush(m_out);
    }
}

void ConsoleProgressSink::status(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = text;
    redraw_if_due();
}

void ConsoleProgressSink::doing(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_doing = text;
    redraw_if_due();
}

void ConsoleProgressSink::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_terminal) {
        std::fputs("\r", m_out);
        // Wipes the bar so that the report line can take its place; the bar is then drawn anew on
        // the line below.
        std::fputs(std::string(m_drawn, ' ').c_str(), m_out);
        std::fputs("\r", m_out);
    }
    std::fputs(line.c_str(), m_out);
    if (line.empty() || line.back() != '\n') std::fputs("\n", m_out);
    m_drawn = 0;
    if (m_terminal) redraw();
    else std::fflush(m_out);
}

void ConsoleProgressSink::progress(long pos, long low, long high) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pos = pos;
    m_low = low;
    m_high = high;
    redraw_if_due();
}

void ConsoleProgressSink::finished(bool aborted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (aborted) m_doing = "(aborted)";
    if (m_terminal) {
        // Drawn without regard to kRedrawMs, so the last values stored are the ones left on
        // screen.
        redraw();
    } else {
        // The bar as the run left it, once.
        std::fputs(compose().c_str(), m_out);
    }
    std::fputs("\n", m_out);
    std::fflush(m_out);
    m_drawn = 0;
}

std::string ConsoleProgressSink::current_line() const {
    // Takes the lock itself, so code that already holds m_mutex, such as redraw, has to call
    // compose instead.
    std::lock_guard<std::mutex> lock(m_mutex);
    return compose();
}

}  // namespace vorn
