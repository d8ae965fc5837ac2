#pragma once
// The structure library's module object. One instance lives for as long as
// the library is loaded and registers itself with the UI manager under its
// class name. The library has no commands of its own: setting it up loads the
// process-wide settings of the library from the profile and fills the
// display-name formats of beams and columns; closing saves the settings.
#include "CKTUI_Member.h"

class CKTUI_Member_Structure : public CKTUI_Member {
public:
    CKTUI_Member_Structure();
    ~CKTUI_Member_Structure() override = default;

    // Loads the frame-line parameters and the beam and column grouping
    // settings, reads the story formats of beam and column display names
    // (sections "CKT_Beam::mo_DisplayName" and "CKT_Column::mo_DisplayName",
    // key "Format_Floor", default "%floor%,") and fills the beams' and
    // columns' format and title tables afresh, seven rows each. 1.
    long setup_cmds_and_enviroment() override;
    // Saves the frame-line parameters and the beam and column grouping
    // settings. The display-name formats are the building's to save.
    void on_close() override;
};
