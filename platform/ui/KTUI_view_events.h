#pragma once
// The events of a view for the command on top: every view, and every
// headless driver, hands its picks and keys to the commands through these
// two. A pick the command makes while one runs looks at what the caller
// installed around the call (the pick tester of the view under the mouse).
// Failures thrown by the command are reported, as for every call into
// command code. Answers the command's answer; 0 when no command runs.
enum class KTUI_Mouse { LBD, LBU, MBD, MBU, RBD, RBU, MSM };

// flags: the MK_* key flags; point: the world point under the mouse (three
// doubles, null for the origin).
long KTUI_mouse_event(KTUI_Mouse what, unsigned flags, const double* point);
// key: the virtual-key code; repeat: the repeat count; flags bit 14: the
// key was already down.
long KTUI_key_event(unsigned key, unsigned repeat, unsigned flags);
