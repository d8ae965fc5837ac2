/*
 * Lets each thread swap in its own tracker, which finds a window's end.
 */
#include "KTUI_mouse_window.h"

#include <utility>

namespace {
thread_local KTUI_window_tracker t_tracker;
}

KTUI_window_tracker KTUI_set_window_tracker(KTUI_window_tracker tracker) {
    KTUI_window_tracker previous = std::move(t_tracker);
    t_tracker = std::move(tracker);
    return previous;
}

bool KTUI_track_window(const double* press, double* end) {
    for (int i = 0; i < 3; ++i) end[i] = press[i];
    // Without a tracker the cast gives false, and end stays at press.
    if (!t_tracker || t_tracker(press, end)) return static_cast<bool>(t_tracker);
    // A tracker answering false may have changed end.
    for (int i = 0; i < 3; ++i) end[i] = press[i];
    return false;
}
