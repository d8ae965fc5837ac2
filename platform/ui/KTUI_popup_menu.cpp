/*
 * Answers pop-up menus from an installed handler or a queue of scripted choices, and keeps a log
 * of both menus and refusals. One process-wide state behind a mutex holds all of this. A menu call
 * settles its answer first, reduces one that cannot be taken to 0, then logs it.
 */
#include "KTUI_popup_menu.h"

#include <deque>
#include <mutex>

#include "ascii_text.h"

namespace {

// A scripted choice: an item's number, or its text when by_text.
struct scripted_choice {
    int number = 0;
    std::string text;
    bool by_text = false;
};

// The mutex guards every other field; each function below takes it before touching them.
struct menu_state {
    std::mutex mutex;
    KTUI_menu_handler handler;
    std::deque<scripted_choice> choices;
    std::vector<KTUI_menu_record> records;
    std::deque<std::string> refusals;
};

// Allocated once and never deleted, so menus still work while other static objects are being
// destroyed.
menu_state& state() {
    static menu_state* s = new menu_state;
    return *s;
}

// The item a scripted choice names (1 for the first, 0 none) and, when it
// cannot be taken, why.
int resolve(const scripted_choice& c, const std::string& caption, const std::vector<KTUI_menu_item>& items,
            std::string& refused) {
    int chosen = c.number;
    if (c.by_text) {
        chosen = 0;
        // The exact pass runs over all items before the caseless one: with items "Copy" and
        // "copy", the text "copy" gives 2, not 1.
        for (size_t i = 0; i < items.size() && !chosen; ++i)
            if (items[i].text == c.text) chosen = static_cast<int>(i) + 1;
        for (size_t i = 0; i < items.size() && !chosen; ++i)
            if (lower_ascii(items[i].text) == lower_ascii(c.text)) chosen = static_cast<int>(i) + 1;
        if (!chosen) {
            refused = "no item \"" + c.text + "\" in the menu \"" + caption + "\"";
            return 0;
        }
    }
    // A number out of range skips this test and is returned as it is; the caller turns it into 0
    // without a refusal.
    if (chosen >= 1 && chosen <= static_cast<int>(items.size()) && items[static_cast<size_t>(chosen) - 1].greyed) {
        refused = "the item \"" + items[static_cast<size_t>(chosen) - 1].text + "\" of the menu \"" + caption +
                  "\" is greyed and cannot be chosen";
        return 0;
    }
    return chosen;
}

}  // namespace

int KTUI_popup_menu(const std::string& caption, const std::vector<KTUI_menu_item>& items) {
    menu_state& s = state();
    KTUI_menu_record rec{caption, {}, {}, 0, {}};
    for (const KTUI_menu_item& item : items) {
        rec.items.push_back(item.text);
        rec.greyed.push_back(item.greyed);
    }
    KTUI_menu_handler handler;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        handler = s.handler;
        // With a handler installed the queue is left untouched, so its choices wait for a later
        // menu without one.
        if (!handler && !s.choices.empty()) {
            rec.chosen = resolve(s.choices.front(), caption, items, rec.refused);
            // The choice is used up even when refused, so the next menu gets the next one.
            s.choices.pop_front();
        }
    }
    // Called on a copy with the lock released: the mutex is not recursive, so a handler that opens
    // another menu or pushes a choice would otherwise deadlock.
    if (handler) rec.chosen = handler(caption, items);
    // A choice that names no item, or a greyed one, closes the menu.
    if (rec.chosen < 1 || rec.chosen > static_cast<int>(items.size()) ||
        items[static_cast<size_t>(rec.chosen) - 1].greyed)
        rec.chosen = 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!rec.refused.empty()) s.refusals.push_back(rec.refused);
    s.records.push_back(rec);
    return rec.chosen;
}

int KTUI_popup_menu(const std::string& caption, const std::vector<std::string>& items) {
    std::vector<KTUI_menu_item> plain;
    plain.reserve(items.size());
    for (const std::string& text : items) plain.push_back({text, false});
    return KTUI_popup_menu(caption, plain);
}

void KTUI_set_menu_handler(KTUI_menu_handler handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().handler = std::move(handler);
}

void KTUI_push_menu_choice(int choice) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().choices.push_back({choice, {}, false});
}

void KTUI_push_menu_choice(const std::string& item_text) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().choices.push_back({0, item_text, true});
}

std::string KTUI_take_menu_refusal() {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().refusals.empty()) return {};
    std::string first = std::move(state().refusals.front());
    state().refusals.pop_front();
    return first;
}

std::vector<KTUI_menu_record> KTUI_menu_records() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().records;
}

// The handler stays installed; only KTUI_set_menu_handler changes it.
void KTUI_reset_menus() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().choices.clear();
    state().records.clear();
    state().refusals.clear();
}
