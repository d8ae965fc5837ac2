/*
 * Keeps the selected records beside the database that was current when they were set.
 */
#include "KTUI_selection.h"

#include <mutex>

#include "CKTUI_Manager.h"

namespace {

std::mutex g_lock;
std::vector<KTUI_selected> g_selection;
CObject* g_model = nullptr;

}  // namespace

void KTUI_set_selection(std::vector<KTUI_selected> records) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_selection = std::move(records);
    g_model = CKTUI_Manager::get()->get_database();
}

std::vector<KTUI_selected> KTUI_selection() {
    std::lock_guard<std::mutex> lock(g_lock);
    // Compared by address only; the records are kept, so they read again if that database returns.
    if (g_model != CKTUI_Manager::get()->get_database()) return {};
    return g_selection;
}
