#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "ProgressSink.h"

namespace vorn {

// A bar and the current texts on one line of a terminal, redrawn in place;
// report lines and the end of the run go on lines of their own.
class ConsoleProgressSink : public ProgressSink {
public:
    explicit ConsoleProgressSink(FILE* out = stderr, int bar_width = 30) : m_out(out), m_bar_width(bar_width) {}

    void started(const std::string& title) override;
    void status(const std::string& text) override;
    void doing(const std::string& text) override;
    void append(const std::string& line) override;
    void progress(long pos, long low, long high) override;
    void finished(bool aborted) override;

    // The line as it was last drawn (without the carriage return).
    std::string current_line() const;

private:
    void redraw();  // with m_mutex held
    std::string compose() const;

    mutable std::mutex m_mutex;
    FILE* m_out;
    int m_bar_width;
    std::string m_title, m_status, m_doing;
    long m_pos = 0, m_low = 0, m_high = 0;
    size_t m_drawn = 0;  // display columns of the line on screen
};

}  // namespace vorn
