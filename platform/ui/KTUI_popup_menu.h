#pragma once
// Pop-up menus at the mouse, which commands offer on a row's right button
// or a tool button. The desktop program installs a handler that shows the
// menu and answers the choice; without one (talm, tests) the answer is the
// next scripted choice, else 0. Every menu is recorded with its answer.
#include <string>
#include <vector>

#include "std_function.h"

// An item of a menu; a greyed one is shown but cannot be chosen.
struct KTUI_menu_item {
    std::string text;
    bool greyed = false;
};

struct KTUI_menu_record {
    std::string caption;
    std::vector<std::string> items;
    std::vector<bool> greyed;  // index-aligned with items
    int chosen = 0;
    // Why the scripted choice was refused (the menu then closed), or "".
    std::string refused;
};

// A greyed caption line (none when empty), a separator, then the items.
// Answers the item chosen, 1 for the first, or 0 when the menu was closed.
int KTUI_popup_menu(const std::string& caption, const std::vector<KTUI_menu_item>& items);
int KTUI_popup_menu(const std::string& caption, const std::vector<std::string>& items);

using KTUI_menu_handler =
    std::function<int(const std::string& caption, const std::vector<KTUI_menu_item>& items)>;
// Null restores the headless behaviour.
void KTUI_set_menu_handler(KTUI_menu_handler handler);
// Scripted choices, used in order: an item's number (1 for the first, 0
// closes; a number past the last item closes too) or its text (compared
// exactly, then without regard to case). A greyed item or a text that names
// no item is refused: the menu closes and the refusal waits to be taken.
void KTUI_push_menu_choice(int choice);
void KTUI_push_menu_choice(const std::string& item_text);
// The first refusal not yet taken, or ""; taking it forgets it.
std::string KTUI_take_menu_refusal();
// The menus shown so far; reset forgets them, the scripted choices and the
// refusals.
std::vector<KTUI_menu_record> KTUI_menu_records();
void KTUI_reset_menus();
