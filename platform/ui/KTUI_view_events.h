#pragma once
// The events of a view for the command on top: every view, and every
// headless driver, hands its picks and keys to the commands through these
// two. A pick the command makes while one runs looks at what the caller
// installed around the call (the pick tester of the view under the mouse).
// Failures thrown by the command are reported, as for every call into
// command code. Answers the command's answer; 0 when no command runs.
#include "std_function.h"

enum class KTUI_Mouse { LBD, LBU, MBD, MBU, RBD, RBU, MSM };

// flags: the MK_* key flags; point: the world point under the mouse (three
// doubles, null for the origin).
long KTUI_mouse_event(KTUI_Mouse what, unsigned flags, const double* point);
// key: the virtual-key code; repeat: the repeat count; flags bit 14: the
// key was already down.
long KTUI_key_event(unsigned key, unsigned repeat, unsigned flags);

// A command's window selection: from a press of the left button (the world
// point the command got with its LBD) the user drags out a window and
// releases the button. The view under the mouse follows the mouse itself
// until the release (the command sees no move or release of it), shows the
// window while the mouse is at least KTUI_WINDOW_SHOW_PIXELS from the press,
// and answers the world point of the release in corner. A headless driver
// answers the corner its statement gave. Without a tracker installed (or
// when the tracker fails) the window has no size: corner is the press.
// Answers true when a tracker answered.
inline constexpr double KTUI_WINDOW_SHOW_PIXELS = 20;
bool KTUI_track_window(const double* press, double* corner);

// The window tracker of the calling thread: answers false when it cannot.
using KTUI_window_tracker = std::function<bool(const double* press, double* corner)>;
// Installs one for a scope (the view under the mouse, or a headless
// driver's, around the event it hands a command) and puts the previous one
// back, also when the scope is left by an exception.
class KTUI_window_tracker_scope {
public:
    explicit KTUI_window_tracker_scope(KTUI_window_tracker tracker);
    ~KTUI_window_tracker_scope();
    KTUI_window_tracker_scope(const KTUI_window_tracker_scope&) = delete;
    KTUI_window_tracker_scope& operator=(const KTUI_window_tracker_scope&) = delete;

private:
    KTUI_window_tracker m_previous;
};
