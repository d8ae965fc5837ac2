#include "KTUI_popup_menu.h"

#include <deque>
#include <mutex>

namespace {

struct menu_state {
    std::mutex mutex;
    KTUI_menu_handler handler;
    std::deque<int> choices;
    std::vector<KTUI_menu_record> records;
};

menu_state& state() {
    static menu_state* s = new menu_state;
    return *s;
}

}  // namespace

int KTUI_popup_menu(const std::string& caption, const std::vector<std::string>& items) {
    menu_state& s = state();
    KTUI_menu_record rec{caption, items, 0};
    KTUI_menu_handler handler;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        handler = s.handler;
        if (!handler && !s.choices.empty()) {
            rec.chosen = s.choices.front();
            s.choices.pop_front();
        }
    }
    if (handler) rec.chosen = handler(caption, items);
    // A choice that names no item closes the menu.
    if (rec.chosen < 1 || rec.chosen > static_cast<int>(items.size())) rec.chosen = 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.records.push_back(rec);
    return rec.chosen;
}

void KTUI_set_menu_handler(KTUI_menu_handler handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().handler = std::move(handler);
}

void KTUI_push_menu_choice(int choice) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().choices.push_back(choice);
}

std::vector<KTUI_menu_record> KTUI_menu_records() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().records;
}

void KTUI_reset_menus() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().choices.clear();
    state().records.clear();
}
