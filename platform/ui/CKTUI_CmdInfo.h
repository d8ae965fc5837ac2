#pragma once
// A registered command: its name, the index its module gave it, the class
// that runs it, the text and help page given at registration, the module
// that registered it and the id the UI manager answered.
#include "CString.h"

struct CKTUI_CmdInfo {
    long ml_ID = 0;
    long ml_Index = 0;
    CString mo_Name;
    CString mo_Class;
    CString mo_Text;
    CString mo_Help;
    CString mo_Module;
};
