#pragma once
// The output line of the check for members outside every frame line: the
// status text "核算未歸屬構架之桿件..." when the check starts, closed when it
// ends (the time it took goes to the debug log), so that the next text starts
// a line of its own. Each check prints its line once, whoever runs it (the
// frame system's update, the text model file's read).
#include <chrono>

#include "CKTUI_Manager.h"
#include "CString.h"
#include "debug_log.h"

namespace vorn {

class FrameCheckLine {
public:
    FrameCheckLine() : m_start(std::chrono::steady_clock::now()) {
        CKTUI_Manager::get()->KTUI_output_strings("核算未歸屬構架之桿件...");
    }
    // Closes the line (once; the destructor closes a line left open).
    void close() {
        if (m_closed) return;
        m_closed = true;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        KTUI_output_debug(vorn_format("核算未歸屬構架之桿件 %.3f sec", seconds));
        CKTUI_Manager::get()->KTUI_output_strings("\r\n");
    }
    ~FrameCheckLine() { close(); }
    FrameCheckLine(const FrameCheckLine&) = delete;
    FrameCheckLine& operator=(const FrameCheckLine&) = delete;

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_closed = false;
};

}  // namespace vorn
