/*
 * Keeps one panel factory for the whole process and opens panels with a copy of it, outside the
 * lock.
 */
#include "KTUI_progress_panel.h"

#include <mutex>

namespace {

std::mutex g_lock;
KTUI_progress_panel_service g_service;

}  // namespace

void KTUI_set_progress_panel_service(KTUI_progress_panel_service s) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_service = std::move(s);
}

std::unique_ptr<KTUI_progress_panel> KTUI_open_progress_panel(const CString& title, int bars) {
    KTUI_progress_panel_service s;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        s = g_service;
    }
    if (!s) return nullptr;
    // The count is forced to 1 or 2: 0 gives 1 and 5 gives 2.
    return s(title, bars < 2 ? 1 : 2);
}
