#include "ConsoleProgressSink.h"

#include <algorithm>

#include "text_codec.h"

namespace vorn {

std::string ConsoleProgressSink::compose() const {
    std::string line = "[";
    long span = m_high - m_low;
    int filled = 0;
    int percent = 0;
    if (span > 0) {
        long done = std::clamp(m_pos - m_low, 0L, span);
        filled = static_cast<int>(done * m_bar_width / span);
        percent = static_cast<int>(done * 100 / span);
    }
    line += std::string(static_cast<size_t>(filled), '#');
    line += std::string(static_cast<size_t>(m_bar_width - filled), ' ');
    line += "] ";
    std::string pct = std::to_string(percent);
    line += std::string(3 - std::min<size_t>(3, pct.size()), ' ') + pct + "%";
    for (const std::string* t : {&m_title, &m_status, &m_doing})
        if (!t->empty()) line += " " + *t;
    return line;
}

void ConsoleProgressSink::redraw() {
    std::string line = compose();
    size_t width = static_cast<size_t>(display_width(line));
    std::fputs("\r", m_out);
    std::fputs(line.c_str(), m_out);
    // Blank out what is left of a longer earlier line.
    if (width < m_drawn) std::fputs(std::string(m_drawn - width, ' ').c_str(), m_out);
    m_drawn = width;
    std::fflush(m_out);
}

void ConsoleProgressSink::started(const std::string& title) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_title = title;
    m_status.clear();
    m_doing.clear();
    m_pos = m_low = m_high = 0;
    m_drawn = 0;
    redraw();
}

void ConsoleProgressSink::status(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = text;
    redraw();
}

void ConsoleProgressSink::doing(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_doing = text;
    redraw();
}

void ConsoleProgressSink::append(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fputs("\r", m_out);
    std::fputs(std::string(m_drawn, ' ').c_str(), m_out);
    std::fputs("\r", m_out);
    std::fputs(line.c_str(), m_out);
    if (line.empty() || line.back() != '\n') std::fputs("\n", m_out);
    m_drawn = 0;
    redraw();
}

void ConsoleProgressSink::progress(long pos, long low, long high) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pos = pos;
    m_low = low;
    m_high = high;
    redraw();
}

void ConsoleProgressSink::finished(bool aborted) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (aborted) m_doing = "(aborted)";
    redraw();
    std::fputs("\n", m_out);
    std::fflush(m_out);
    m_drawn = 0;
}

std::string ConsoleProgressSink::current_line() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return compose();
}

}  // namespace vorn
