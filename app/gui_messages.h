#pragma once
// Message boxes, prompts and beeps of the program. The message service's
// handlers run on whatever thread asks; a question from a worker is handed
// to the GUI thread, which shows it and hands the answer back while the
// worker waits. A worker never touches a widget.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "KTUI_program.h"
#include "std_function.h"

class QWidget;

namespace vorn::gui {

bool on_gui_thread();

// Runs fn on the GUI thread and waits for it (at once when called there).
// The GUI thread must be running an event loop, as it does in the program
// and in a progress run's wait.
void run_on_gui_thread(const std::function<void()>& fn);

// A Qt message box for an MB_* button set, icon and default button;
// answers the ID* value of the button chosen. Closing a box that offers
// Cancel answers IDCANCEL, one with only Yes and No answers IDNO.
int show_message_box(QWidget* parent, const QString& text, unsigned type);

// A pop-up menu 20 pixels right of the mouse: a greyed caption line (none
// when empty), a separator and the items, greyed ones shown but not to be
// chosen; answers the item chosen, 1 for the first, or 0 when the menu was
// closed.
int show_popup_menu(QWidget* parent, const std::string& caption, const std::vector<KTUI_menu_item>& items);

// The box a question is shown in: the Qt box by default; tests put their
// own in its place. Always called on the GUI thread.
using box_presenter = std::function<int(const std::string& text, unsigned type)>;

// The message service's box, prompt and beep, the pop-up menus and the
// report grids, shown on the GUI thread; parent answers the window they belong to (the main
// window, or null). The program object registers them with its other
// services (KTUI_register_program).
// showing, when set, is told on the GUI thread just before each box,
// prompt or menu shows (the progress display keeps out of its way).
KTUI_program message_handlers(std::function<QWidget*()> parent, box_presenter presenter = {},
                              std::function<void()> showing = {});
// Installs those four alone, and the model's diagnostics sink (its reports
// shown as boxes with OK).
void install_message_handlers(std::function<QWidget*()> parent, box_presenter presenter = {});
void remove_message_handlers();

}  // namespace vorn::gui
