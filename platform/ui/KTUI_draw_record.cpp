/*
 * Holds one drawer shared by all threads and passes records to it.
 */
#include "KTUI_draw_record.h"

#include <mutex>

namespace {

std::mutex g_lock;
KTUI_record_drawer g_drawer;

}  // namespace

void KTUI_set_record_drawer(KTUI_record_drawer drawer) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_drawer = std::move(drawer);
}

void KTUI_draw_record(CObject* record) {
    KTUI_record_drawer drawer;
    {
        // Only the copy is locked, so the drawer may call back here without deadlock.
        std::lock_guard<std::mutex> lock(g_lock);
        drawer = g_drawer;
    }
    if (record && drawer) drawer(record);
}
