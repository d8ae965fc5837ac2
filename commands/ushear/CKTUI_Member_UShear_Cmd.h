#pragma once
// The module object of the story-shear command plug-in (VORNLL_UShear_Cmd):
// it registers the three story-shear commands, without a menu of its own.
#include "CKTUI_Member.h"

class CKTUI_Member_UShear_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_UShear_Cmd();
    ~CKTUI_Member_UShear_Cmd() override = default;
    // "UShear_Setting" (0), "UShear_Plastic_Hing" (1), "UShearCal" (2).
    long setup_cmds_and_enviroment() override;
};
