/*
 * Hands the members of one KTUI_program to the services that use them, so an empty member takes
 * the place of what was installed before.
 */
#include "KTUI_program.h"

#include "CKTUI_Manager.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "QDlgReportCtr.h"

void KTUI_register_program(KTUI_program program) {
    vorn::MessageService& messages = vorn::MessageService::get();
    messages.set_box_handler(std::move(program.message_box));
    messages.set_prompt_handler(std::move(program.prompt));
    messages.set_beep_handler(std::move(program.beep));
    KTUI_set_menu_handler(std::move(program.popup_menu));
    CFileDialog::set_handler(std::move(program.file_dialog));
    CBrowseForFolder::set_handler(std::move(program.folder_dialog));
    vorn::set_print_handler(std::move(program.print));
    QDlgReportCtr::set_presenter(std::move(program.report_grid));
    CKTUI_Manager::get()->set_text_editor(std::move(program.text_editor));
    // Passed as a bare pointer and not owned, so the sink has to outlive its registration.
    CVORN_DLG_ProgressCtl_Std::set_default_sink(program.progress);
}
