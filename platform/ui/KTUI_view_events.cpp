/*
 * Routes mouse and key events to the active command, each through the UI manager's run_guarded,
 * which is given the handler's name. A handler that needs a window calls KTUI_track_window, which
 * asks the tracker of the calling thread. The KTUI_window_tracker_scope that installs it must
 * therefore surround the event call on that same thread.
 */
#include "KTUI_view_events.h"

#include <algorithm>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "KTUI_command_input.h"

long KTUI_mouse_event(KTUI_Mouse what, unsigned flags, const double* point) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CCmd* cmd = ui->active_command();
    if (!cmd) return 0;
    // The handlers get this copy, so they cannot change the caller's point.
    double at[3] = {0, 0, 0};
    if (point) std::copy(point, point + 3, at);
    // A click is a pick (or its end); the mouse moving over the views is not.
    if (what != KTUI_Mouse::MSM) KTUI_command_input(cmd);
    switch (what) {
        case KTUI_Mouse::LBD: return ui->run_guarded("LBD", [&] { return cmd->LBD(flags, at); });
        case KTUI_Mouse::LBU: return ui->run_guarded("LBU", [&] { return cmd->LBU(flags, at); });
        case KTUI_Mouse::MBD: return ui->run_guarded("MBD", [&] { return cmd->MBD(flags, at); });
        case KTUI_Mouse::MBU: return ui->run_guarded("MBU", [&] { return cmd->MBU(flags, at); });
        case KTUI_Mouse::RBD: return ui->run_guarded("RBD", [&] { return cmd->RBD(flags, at); });
        case KTUI_Mouse::RBU: return ui->run_guarded("RBU", [&] { return cmd->RBU(flags, at); });
        case KTUI_Mouse::MSM: return ui->run_guarded("MSM", [&] { return cmd->MSM(flags, at); });
    }
    return 0;
}

long KTUI_key_event(unsigned key, unsigned repeat, unsigned flags) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CCmd* cmd = ui->active_command();
    if (!cmd) return 0;
    KTUI_command_input(cmd);
    return ui->run_guarded("KeyDown", [&] { return cmd->KeyDown(key, repeat, flags); });
}

namespace {
thread_local KTUI_window_tracker t_window_tracker;
}  // namespace

bool KTUI_track_window(const double* press, double* corner) {
    double at[3] = {0, 0, 0};
    if (press) std::copy(press, press + 3, at);
    // Set before the tracker runs, so corner holds the press even if the tracker throws. Going
    // through at lets press and corner be the same array.
    std::copy(at, at + 3, corner);
    if (!t_window_tracker) return false;
    // A separate buffer keeps what a failing tracker wrote out of corner.
    double got[3] = {at[0], at[1], at[2]};
    if (!t_window_tracker(at, got)) return false;
    std::copy(got, got + 3, corner);
    return true;
}

KTUI_window_tracker_scope::KTUI_window_tracker_scope(KTUI_window_tracker tracker)
    : m_previous(std::move(t_window_tracker)) {
    t_window_tracker = std::move(tracker);
}

// Scopes on a thread have to end in reverse order of their start, or an older tracker would
// replace a newer one.
KTUI_window_tracker_scope::~KTUI_window_tracker_scope() { t_window_tracker = std::move(m_previous); }
