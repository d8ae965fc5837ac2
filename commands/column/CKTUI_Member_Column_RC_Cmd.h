#pragma once
// The module object of the column command plug-in (KTDLL_Column_RC_Cmd): it
// registers the plug-in's commands under the menu "Column_RC".
#include "CKTUI_Member.h"

class CKTUI_Member_Column_RC_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Column_RC_Cmd();
    ~CKTUI_Member_Column_RC_Cmd() override = default;
    // Left to the UI manager: the module keeps no state of its own.
    int process_CmdUI(int cmd_id, int& state) override;
    // The eight commands in their fixed order (indices 0 .. 7), then the menu.
    long setup_cmds_and_enviroment() override;
};
