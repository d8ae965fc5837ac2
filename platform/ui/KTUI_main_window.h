#pragma once
// The main window as commands reach it through the UI manager: the output
// pane, the notifications, the view commands "redraw", "zall" and
// "view.adjust" that every layer sends by name, and the file dialogs "CCmd3File_Open" and
// "CCmd3File_SaveAs". The desktop program's main window registers it while
// it exists (CKTUI_Manager::set_main_window) and registers an empty one when
// it goes; talm registers its output only.
//
// Every member may be empty; an empty one does what a headless run does:
// output goes to stdout, notifications are only recorded, the view
// commands answer 1, and the dialog commands are not there (a call names an
// unknown command).
#include <string>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CObject;

struct KTUI_Notification;

inline constexpr const char* KTUI_CMD_FILE_OPEN_DIALOG = "CCmd3File_Open";
inline constexpr const char* KTUI_CMD_FILE_SAVE_AS_DIALOG = "CCmd3File_SaveAs";

struct KTUI_main_window {
    // Callable from any thread.
    std::function<void(const std::string& text)> output;
    // KTUI_NOTIFY_* after the UI manager recorded it; callable from any thread.
    std::function<void(const KTUI_Notification& notification)> notify;
    // "redraw" (any arguments) and "zall": the command's answer.
    std::function<long()> redraw;
    std::function<long()> zoom_all;
    // "view.adjust <how>,<what>,<class>" on the records of a context menu:
    // "6,broker,<class>" shows each record's broker of that class
    // (CRecord::broker_obj), selected and zoomed to. The command's answer.
    std::function<long(const CString& args, const std::vector<CObject*>& objects)> view_adjust;
    // "CCmd3File_Open", "CCmd3File_SaveAs": 1 done, 0 cancelled,
    // KTUI_CMD_FAILED when the open or save failed.
    std::function<long()> open_dialog;
    std::function<long()> save_as_dialog;
};
