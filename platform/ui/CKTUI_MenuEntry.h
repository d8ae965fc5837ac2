#pragma once
// A menu entry a module declares beside its registered commands: a command
// started by class name only, shown in the module's menu after the
// registered commands. mo_Alias, when set, is the command name the records'
// context menus use for it; the program registers the alias once its window
// is up, where the class is loaded and no module registered the name.
#include "CString.h"

struct CKTUI_MenuEntry {
    CString mo_Module;   // the module whose menu shows it
    CString mo_Caption;  // "全棟梁設計"
    CString mo_Command;  // a command name or a command class name
    CString mo_Alias;    // "Design_ColumnRC", or empty
};
