#pragma once
// The module object of the beam command plug-in (KTDLL_Beam_RC_Cmd): it
// registers the plug-in's 34 named commands under the menu "Beam_RC" (and,
// after them, the beam drawing menu's "CKT_DrawBeams.edit.rebar2") and
// writes the first-use rows of the beam rebar export's format choice; it
// also loads the stored beam design parameter sets.
//
// A registered command whose class this build does not hold is still
// registered; run, it answers that it is not available in this build.
#include "CKTUI_Member.h"

struct CKTUI_Beam_RC_Cmd_Entry {
    const char* name;
    const char* class_name;
    const char* help_page;
};

class CKTUI_Member_Beam_RC_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Beam_RC_Cmd();
    ~CKTUI_Member_Beam_RC_Cmd() override = default;

    long setup_cmds_and_enviroment() override;

    // The registration table, in index order.
    static const CKTUI_Beam_RC_Cmd_Entry kCommands[34];
};
