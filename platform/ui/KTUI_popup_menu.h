#pragma once
// Pop-up menus at the mouse, which commands offer on a row's right button.
// The desktop program installs a handler that shows the menu and answers
// the choice; without one (talm, tests) the answer is the next scripted
// choice, else 0. Every menu is recorded with its answer.
#include <functional>
#include <string>
#include <vector>

struct KTUI_menu_record {
    std::string caption;
    std::vector<std::string> items;
    int chosen = 0;
};

// A greyed caption line (none when empty), a separator, then the items.
// Answers the item chosen, 1 for the first, or 0 when the menu was closed.
int KTUI_popup_menu(const std::string& caption, const std::vector<std::string>& items);

using KTUI_menu_handler = std::function<int(const std::string& caption, const std::vector<std::string>& items)>;
// Null restores the headless behaviour.
void KTUI_set_menu_handler(KTUI_menu_handler handler);
// Scripted choices, used in order (1 for the first item, 0 closes).
void KTUI_push_menu_choice(int choice);
// The menus shown so far; reset forgets them and the scripted choices.
std::vector<KTUI_menu_record> KTUI_menu_records();
void KTUI_reset_menus();
