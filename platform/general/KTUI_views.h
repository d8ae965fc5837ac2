#pragma once
// The program's model views with the UI manager, and the active view's
// display options in force while command code runs: a command (and what it
// calls: an export, a drawing) reads CVORN_DisplayOption::mp_Active as a
// view being drawn would, on the desktop and headless alike. A view that is
// drawing keeps its own set in force (mp_Active already set is left alone).
#include <vector>

class CVORN_DisplayOption;
class KTUI_View;

// Registers the views and the active one (null: the first), and the command
// scope that puts the active view's options in force. An empty list takes
// them back (no view, no options put in force).
void KTUI_install_views(const std::vector<KTUI_View*>& views, KTUI_View* active);
// Makes the view active (one of the installed views; another is ignored).
// While command code runs with the previous view's options in force, the
// new view's take their place at once.
void KTUI_set_active_view(KTUI_View* view);
// The active view's display options; null without views.
CVORN_DisplayOption* KTUI_active_view_options();
