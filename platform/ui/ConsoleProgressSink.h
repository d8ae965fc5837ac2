#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "ProgressSink.h"
#include "std_function.h"
#include "std_mutex.h"

namespace vorn {

// The progress of a run on a console stream.
//
// On a terminal: a bar and the current texts on one line, redrawn in place
// at most a few times a second however fast the run reports (a run reports
// each member, tens of thousands a run); report lines and the end of the run
// go on lines of their own.
//
// Not on a terminal (a pipe, a log file): no line redrawn in place, only
// what is worth keeping: the run's title, its report lines (the design runs
// write one per story) and the final state of the bar.
class ConsoleProgressSink : public ProgressSink {
public:
    // Milliseconds of a steady clock; a test gives its own.
    using Clock = std::function<long long()>;
    // Least time between two redraws on a terminal.
    static constexpr long long kRedrawMs = 200;

    // Whether out is a terminal is asked of the stream itself.
    explicit ConsoleProgressSink(FILE* out = stderr, int bar_width = 30);
    ConsoleProgressSink(FILE* out, int bar_width, bool terminal, Clock clock = {});

    void started(const std::string& title) override;
    void status(const std::string& text) override;
    void doing(const std::string& text) override;
    void append(const std::string& line) override;
    void progress(long pos, long low, long high) override;
    void finished(bool aborted) override;

    // The line as it would be drawn now (without the carriage return).
    std::string current_line() const;
    bool is_terminal() const { return m_terminal; }

private:
    std::string compose() const;
    void redraw();           // with m_mutex held; draws at once (terminal only)
    void redraw_if_due();    // with m_mutex held; draws when kRedrawMs have passed
    long long now() const;

    mutable std::mutex m_mutex;
    FILE* m_out;
    int m_bar_width;
    bool m_terminal;
    Clock m_clock;
    std::string m_title, m_status, m_doing;
    long m_pos = 0, m_low = 0, m_high = 0;
    size_t m_drawn = 0;       // display columns of the line on screen
    long long m_last_draw = 0;
};

}  // namespace vorn
