#pragma once
// talm's mouse: the statements that hand the command on top what a user
// does with the mouse in a view, through the views' one entry
// (KTUI_mouse_event), so that a script drives a command that picks, drags
// and drags out windows as the program's view would.
//
//   click P [ctrl]      the left button pressed and released at P (LBD,
//                       LBU); with ctrl the control key is held
//   drag P1 P2 [ctrl]   the left button pressed at P1, the mouse moved to
//                       P2 in ten equal steps with the button held (MSM),
//                       released at P2
//   window P1 P2        the window selection from P1 to P2: the button
//                       pressed at P1, the window dragged out to P2 and
//                       released there, as the view delivers it to a
//                       command that takes a window on its press
//                       (KTUI_track_window); refused when the command took
//                       no window
//   middle              one press of the middle button (MBD): a command's
//                       undo of one step
//
// The view: the plan, seen from above, one pixel a centimetre, a pick
// taking what lies within five pixels as the program's view does (the view's
// own hit test, display_pick_tester). A command that takes a window during
// a press gets the window's other corner from the statement (P1 for a
// click, P2 for a drag or window); the moves and the release of that
// gesture are the window's and do not reach the command, as in the program.
//
// P is a point or a record:
//   x,y or x,y,z        a world point (cm); x,y lies in the plane of the
//                       sheets (z = 0) or, when the selection is one story
//                       (select story), at that story's elevation
//   <record>            a record as select names it (2F B3, sheet S-1,
//                       drawing 2F B1 [span <span>], story 2F, frame A):
//                       the point of its drawing in the view nearest the
//                       middle of what it draws; a record the view does
//                       not show is refused
//
// Each statement is refused without an active command, and fails when the
// command's event fails (its error is the statement's).
#include <string>

namespace talm {

// Makes click, drag, window and middle statements of the scripts talm runs.
void register_mouse_statements();

}  // namespace talm
