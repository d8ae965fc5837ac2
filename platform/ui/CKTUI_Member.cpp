/*
 * Gives a module its default behaviour: the hooks do nothing or answer a fixed value, so a derived
 * module overrides just those it needs. The registration calls hand the module's own pointer to
 * the one CKTUI_Manager, which does the keeping, and the destructor takes that pointer out again.
 */
#include "CKTUI_Member.h"

#include "CKTUI_Manager.h"

CKTUI_Member::~CKTUI_Member() { CKTUI_Manager::get()->remove_member(this); }

void CKTUI_Member::on_close() {}

void CKTUI_Member::set_name(const char* name) { mo_Name = name ? name : ""; }

long CKTUI_Member::inq_type() { return 0; }

long CKTUI_Member::process_message(CKTUI_Messenger&) { return 0; }

int CKTUI_Member::process_CmdUI(int, int&) { return 0; }

long CKTUI_Member::KTUI_register_member(const char* name) {
    if (!CKTUI_Manager::get()->add_member(this, name)) return 0;
    // The name is stored only once the manager has accepted it, so a refused module keeps the name
    // it had.
    set_name(name);
    return 1;
}

long CKTUI_Member::KTUI_register_cmd(const char* name, long index, const char* class_name, const char* text,
                                     const char* help_page) {
    return CKTUI_Manager::get()->add_command(this, name, index, class_name, text, help_page);
}

void CKTUI_Member::KTUI_register_cmds_by_class(std::initializer_list<const char*> class_names, long& index) {
    // With index at 5, three class names get 5, 6 and 7 and index comes back as 8; a refused name
    // still uses up its number.
    for (const char* class_name : class_names) KTUI_register_cmd(class_name, index++, class_name, "", "");
}

void CKTUI_Member::KTUI_register_file_type(const CKTUI_FileType& type) {
    CKTUI_Manager::get()->add_file_type(this, type);
}

void CKTUI_Member::KTUI_register_menu_entry(const char* caption, const char* command, const char* alias) {
    CKTUI_MenuEntry entry;
    entry.mo_Caption = caption ? caption : "";
    entry.mo_Command = command ? command : "";
    entry.mo_Alias = alias ? alias : "";
    CKTUI_Manager::get()->add_menu_entry(this, entry);
}

long CKTUI_Member::register_module() { return 1; }

long CKTUI_Member::prepare_resource() { return 1; }

long CKTUI_Member::setup_cmds_and_enviroment() { return 1; }

const void* CKTUI_Member::get_accelerator() { return nullptr; }

long CKTUI_Member::get_accelerator_count() { return 0; }
