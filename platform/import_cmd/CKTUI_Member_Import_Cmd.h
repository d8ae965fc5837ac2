#pragma once
// The module object of the import plug-in (KTDLL_Import_Cmd): registers the
// command that reads the binary model file.
#include "CKTUI_Member.h"

class CKTUI_Member_Import_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Import_Cmd();
    long setup_cmds_and_enviroment() override;
};
