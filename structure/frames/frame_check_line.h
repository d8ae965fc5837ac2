#pragma once
// The output line of the check for members outside every frame line: the
// status text "核算未歸屬構架之桿件..." when the check starts, and the time it
// took when it ends, which closes the line, so that the next text starts a
// line of its own. Each check prints its line once, whoever runs it (the
// frame system's update, the text model file's read).
#include <chrono>

#include "CKTUI_Manager.h"
#include "CString.h"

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
        CKTUI_Manager::get()->KTUI_output_strings(vorn_format(" %.3f sec\r\n", seconds).c_str());
    }
    ~FrameCheckLine() { close(); }
    FrameCheckLine(const FrameCheckLine&) = delete;
    FrameCheckLine& operator=(const FrameCheckLine&) = delete;

private:
    std::chrono::steady_clock::time_point m_start;
    bool m_closed = false;
};

}  // namespace vorn
