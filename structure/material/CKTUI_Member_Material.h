#pragma once
// The module object of the take-off's data library. It has no commands and
// no settings of its own to load: the take-off plug-in reads the material
// settings when it is set up.
#include "CKTUI_Member.h"

class CKTUI_Member_Material : public CKTUI_Member {
public:
    CKTUI_Member_Material();
    ~CKTUI_Member_Material() override = default;

    // Registers nothing. 1.
    long setup_cmds_and_enviroment() override { return 1; }
};
