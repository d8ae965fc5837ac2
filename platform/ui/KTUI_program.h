#pragma once
// What the program object provides to every command: the message service's
// boxes, prompts and beeps, the pop-up menus, the commands' file dialogs,
// the folder prompt, the printer of laid-out pages, the report viewer, the
// report grids and the progress display of long runs. The desktop
// program registers it at start-up (its program object) and an empty one
// at exit; talm registers its progress bar on stderr.
//
// Every member may be empty; an empty one does what a headless run does:
// questions take the scripted answers, menus the scripted choices, file
// dialogs and the folder prompt the queued prompt inputs, printing fails
// (the commands write their pages to a file instead), report grids the script's statements,
// reports are only recorded, and long runs show nothing.
#include <string>

#include "CBrowseForFolder.h"
#include "CFileDialog.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "printed_pages.h"
#include "std_function.h"

class QDlgReportCtr;
namespace vorn {
class ProgressSink;
}

struct KTUI_program {
    vorn::MessageService::BoxHandler message_box;
    vorn::MessageService::PromptHandler prompt;
    vorn::MessageService::BeepHandler beep;
    KTUI_menu_handler popup_menu;
    CFileDialog::Handler file_dialog;
    // The folder prompt (CBrowseForFolder).
    CBrowseForFolder::Handler folder_dialog;
    // Prints laid-out pages through the print dialog (vorn::print_document).
    vorn::print_handler print;
    // Shows a report grid and returns once it has ended (QDlgReportCtr::set_presenter).
    std::function<void(QDlgReportCtr& table)> report_grid;
    // Opens a report (CKTUI_Manager::open_in_text_editor).
    std::function<void(const std::string& path)> text_editor;
    // The default progress display of CVORN_DLG_ProgressCtl_Std; not owned.
    vorn::ProgressSink* progress = nullptr;
};

// Replaces every service at once.
void KTUI_register_program(KTUI_program program);
