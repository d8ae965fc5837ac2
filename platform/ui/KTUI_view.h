#pragma once
// A model view as commands reach it through the UI manager: the desktop's
// four windows and talm's four views without windows are the same to a
// command. A view has a style, which names both its camera preset and the
// profile section its display options live in ("view.ISO", "view.XOY",
// "view.XOZ", "view.YOZ"), and owns its display options. One view is the
// active one (the UI manager's active view: the one the user last worked
// in); while command code runs its options are CVORN_DisplayOption::mp_Active
// (KTUI_views.h, which registers the views).
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "std_function.h"

class CVORN_DisplayOption;

class KTUI_View : public CObject {
public:
    ~KTUI_View() override = default;

    // The style the view shows.
    virtual CString get_view_style() const = 0;
    // Takes one of the styles (KTUI_view_style_of): its display options
    // loaded anew from the profile section of that name, into the same set
    // (the set's address stays), and its camera preset. False, and nothing
    // changes, for a text that names no style.
    virtual bool set_view_style(const char* style) = 0;
    // The view's display options; the view owns them.
    virtual CVORN_DisplayOption* get_display_option() const = 0;
};

// The four styles, in the order the views are listed headless.
const std::vector<CString>& KTUI_view_styles();
// The style a text names, or "" for none: a style's own name or its last
// word ("XOY", "view.xoy"), any case; "XYZ" and "ISO" are the iso view.
CString KTUI_view_style_of(const char* text);

// The model views the program registered, in its order (none in a bare
// test), and the active one: the UI manager's active view when it is one
// of them, else null.
std::vector<KTUI_View*> KTUI_get_views();
KTUI_View* KTUI_get_active_view();
void KTUI_set_views(std::vector<KTUI_View*> views);

// What the program keeps in force while command code runs: enter is called
// as the outermost call into command code starts, leave as it returns, on
// the thread that makes it (the UI manager calls KTUI_command_scope). Empty
// ones do nothing.
void KTUI_set_command_scope(std::function<void()> enter, std::function<void()> leave);
void KTUI_command_scope(bool entering);
