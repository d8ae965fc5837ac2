#pragma once
// The module object of the import plug-in (KTDLL_Import_Cmd): registers
// "Import_VORN_TALM" (the model file), "Import_ETABS_Text" (the ETABS text
// model file) and "Model_Summary", and declares the model file and the
// ETABS text model file (".e2k", ".$et") as the types it opens.
#include "CKTUI_Member.h"

class CKTUI_Member_Import_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Import_Cmd();
    long setup_cmds_and_enviroment() override;
};
