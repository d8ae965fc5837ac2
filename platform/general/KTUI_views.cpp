/*
 * Ties the shared pointer to the display options in force to the active view while a command runs.
 * Installing views hands enter and leave to the command scope; g_put remembers the set that enter
 * placed, and leave and a view switch touch the pointer only while it still holds that set.
 */
#include "KTUI_views.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CVORN_DisplayOption.h"
#include "KTUI_view.h"

namespace {

// The set the command scope put in force, to take back only that one.
CVORN_DisplayOption* g_put = nullptr;

void enter() {
    if (CVORN_DisplayOption::mp_Active) return;
    g_put = KTUI_active_view_options();
    CVORN_DisplayOption::mp_Active = g_put;
}

void leave() {
    if (g_put && CVORN_DisplayOption::mp_Active == g_put) CVORN_DisplayOption::mp_Active = nullptr;
    g_put = nullptr;
}

}  // namespace

void KTUI_install_views(const std::vector<KTUI_View*>& views, KTUI_View* active) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Done before the views change, so options placed for a former view do not stay in force.
    leave();
    KTUI_set_views(views);
    if (views.empty()) {
        ui->set_active_view(nullptr);
        KTUI_set_command_scope(nullptr, nullptr);
        return;
    }
    const bool known = active && std::find(views.begin(), views.end(), active) != views.end();
    ui->set_active_view(known ? active : views.front());
    KTUI_set_command_scope(&enter, &leave);
}

void KTUI_set_active_view(KTUI_View* view) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::vector<KTUI_View*> views = KTUI_get_views();
    if (!view || std::find(views.begin(), views.end(), view) == views.end()) return;
    const bool in_force = g_put && CVORN_DisplayOption::mp_Active == g_put;
    ui->set_active_view(view);
    // Outside a command, or with a set in force that enter did not place, the switch ends here.
    if (!in_force) return;
    g_put = view->get_display_option();
    CVORN_DisplayOption::mp_Active = g_put;
}

CVORN_DisplayOption* KTUI_active_view_options() {
    KTUI_View* view = KTUI_get_active_view();
    return view ? view->get_display_option() : nullptr;
}
