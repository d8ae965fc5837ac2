#pragma once
// The module object of the structure command plug-in (KTDLL_Structure_Cmd):
// it registers the plug-in's 26 named commands under the menu "Structure"
// and adds the toolbar "Display" (the view commands).
//
// A registered command whose class this build does not hold is still
// registered; run, it answers that it is not available in this build.
#include "CKTUI_Member.h"

struct CKTUI_Structure_Cmd_Entry {
    const char* name;
    const char* class_name;
    const char* help_page;
};

class CKTUI_Member_Structure_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Structure_Cmd();
    ~CKTUI_Member_Structure_Cmd() override = default;
    // Every command of the plug-in is always enabled: 6.
    int process_CmdUI(int cmd_id, int& state) override;
    long setup_cmds_and_enviroment() override;

    // The registration table, in index order.
    static const CKTUI_Structure_Cmd_Entry kCommands[26];
};
