#pragma once
// The selection window a press starts: the view under the mouse follows the
// mouse, drawing the window, until the left button is released, and answers
// where it was released. A headless driver installs a tracker that answers
// the corner its script gave. Without a tracker the window ends where it
// started (a window without area, which catches nothing).
#include <functional>

// press: the world point of the press (three doubles); end receives the
// world point of the release. False when no window was drawn (end is then
// the press point).
using KTUI_window_tracker = std::function<bool(const double* press, double* end)>;

// Installs the tracker of the calling thread and answers the one it replaces.
KTUI_window_tracker KTUI_set_window_tracker(KTUI_window_tracker tracker);
// Runs the installed tracker.
bool KTUI_track_window(const double* press, double* end);

// Installs a tracker for one scope.
class KTUI_window_tracker_scope {
public:
    explicit KTUI_window_tracker_scope(KTUI_window_tracker tracker)
        : m_previous(KTUI_set_window_tracker(std::move(tracker))) {}
    ~KTUI_window_tracker_scope() { KTUI_set_window_tracker(std::move(m_previous)); }
    KTUI_window_tracker_scope(const KTUI_window_tracker_scope&) = delete;
    KTUI_window_tracker_scope& operator=(const KTUI_window_tracker_scope&) = delete;

private:
    KTUI_window_tracker m_previous;
};
