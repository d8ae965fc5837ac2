#include "KTUI_view_events.h"

#include <algorithm>

#include "CCmd.h"
#include "CKTUI_Manager.h"

long KTUI_mouse_event(KTUI_Mouse what, unsigned flags, const double* point) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CCmd* cmd = ui->active_command();
    if (!cmd) return 0;
    double at[3] = {0, 0, 0};
    if (point) std::copy(point, point + 3, at);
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
    return ui->run_guarded("KeyDown", [&] { return cmd->KeyDown(key, repeat, flags); });
}
