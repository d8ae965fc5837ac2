/*
 * Passes timer requests of commands to the service installed at the moment of the call. The
 * functions run on a copy, outside the lock, so they may themselves replace the service.
 */
#include "KTUI_timer.h"

#include <mutex>

namespace {

std::mutex g_lock;
KTUI_timer_service g_service;

KTUI_timer_service service() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_service;
}

}  // namespace

void KTUI_set_timer_service(KTUI_timer_service s) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_service = std::move(s);
}

// Decided by set alone: a service holding only kill counts as none.
bool KTUI_timer_service_installed() { return static_cast<bool>(service().set); }

long KTUI_set_timer(CCmd* cmd, unsigned id, long ms) {
    if (!cmd || ms < 1) return 0;
    const KTUI_timer_service s = service();
    return s.set ? s.set(cmd, id, ms) : 0;
}

void KTUI_kill_timer(CCmd* cmd, unsigned id) {
    if (!cmd) return;
    const KTUI_timer_service s = service();
    if (s.kill) s.kill(cmd, id);
}
