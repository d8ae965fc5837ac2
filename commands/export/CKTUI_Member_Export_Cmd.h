#pragma once
// The module object of the export plug-in (KTDLL_Export_Cmd): registers the
// command that saves the model file.
#include "CKTUI_Member.h"

class CKTUI_Member_Export_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Export_Cmd();
    long setup_cmds_and_enviroment() override;
};
