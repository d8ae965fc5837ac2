#pragma once
#include <initializer_list>
// The module object of a library: each library creates one (a static object)
// whose constructor calls KTUI_register_member with its class name. The UI
// manager later calls setup_cmds_and_enviroment once, where the module
// registers its commands, names its menu, adds its toolbars and declares its
// file types and further menu entries, and on_close once at the end. A module that is destroyed leaves the UI manager.
#include <vector>

#include "CKTUI_FileType.h"
#include "CKTUI_MenuEntry.h"
#include "CKTUI_Messenger.h"
#include "CString.h"
#include "CVORN_ToolBar.h"

class CKTUI_Member {
public:
    CKTUI_Member() = default;
    virtual ~CKTUI_Member();
    CKTUI_Member(const CKTUI_Member&) = delete;
    CKTUI_Member& operator=(const CKTUI_Member&) = delete;

    virtual void on_close();
    virtual void set_name(const char* name);
    virtual long inq_type();
    virtual long process_message(CKTUI_Messenger& msg);
    // The state of a command's menu entry or button; 0 leaves it as it is.
    virtual int process_CmdUI(int cmd_id, int& state);
    // Registers the module under name; 1 on success, 0 when the name is
    // empty or taken.
    virtual long KTUI_register_member(const char* name);
    // Registers a command of this module; answers the command id, or 0 when
    // the name or class is empty or the name is already registered.
    virtual long KTUI_register_cmd(const char* name, long index, const char* class_name, const char* text,
                                   const char* help_page);
    // Registers commands that are typed by their class name (menus and
    // scripts start them so), each under that name; index goes on from
    // the module's last command.
    void KTUI_register_cmds_by_class(std::initializer_list<const char*> class_names, long& index);
    // Declares a file type the module opens or saves, and a menu entry of
    // its own menu beside its registered commands (the UI manager notes the
    // module in both).
    void KTUI_register_file_type(const CKTUI_FileType& type);
    void KTUI_register_menu_entry(const char* caption, const char* command, const char* alias = "");
    virtual long register_module();
    virtual long prepare_resource();
    virtual long setup_cmds_and_enviroment();
    virtual const void* get_accelerator();
    virtual long get_accelerator_count();

    void set_menu_name(const char* name) { mo_Menu_Name = name ? name : ""; }
    const CString& get_menu_name() const { return mo_Menu_Name; }
    const CString& get_name() const { return mo_Name; }
    void add_toolbar(const CVORN_ToolBar& bar) { mo_ToolBars.push_back(bar); }
    const std::vector<CVORN_ToolBar>& get_toolbars() const { return mo_ToolBars; }

private:
    CString mo_Name;
    CString mo_Menu_Name;
    std::vector<CVORN_ToolBar> mo_ToolBars;
};
