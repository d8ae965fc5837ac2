#pragma once
// The beam rebar import ("RC.DrawBeams.Import"): continuous-beam drawings
// read from a text file in the model folder, SKETRA ("sketra") or TYPE_K
// ("simple"), placed on new beam sheets by the controller's nesting in the
// drawing format chosen. A TYPE_K drawing starts at the first story of the
// beam floor group of the story its block names (a story the building
// lacks refuses the file, naming it); a SKETRA drawing, which names none,
// starts at the building's first story. A reading error (for TYPE_K also a
// header that does not read, or lines before the first header) after some
// drawings asks whether to keep them (yes) or drop them all (no, the
// answer without one); with none read the file is refused.
// Drawings already there of the same beams (the same run of stories, span
// by span the same model beam), as when the file is read a second time:
// existing=replace deletes them, existing=add keeps them beside the new
// ones; unsaid, the desktop asks (是 replace, 否 add, 取消 nothing) and a
// typed or unanswered run is refused naming the argument, importing nothing.
// Typed: RC.DrawBeams.Import file=<name in the model folder>;format=simple|sketra;existing=replace|add;
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawBeams;

class CCmd3Structure_Import_Rebar_RC_Beam : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Import_Rebar_RC_Beam)

public:
    CCmd3Structure_Import_Rebar_RC_Beam();
    ~CCmd3Structure_Import_Rebar_RC_Beam() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    long ml_Format_Index = 1;  // 0 "sketra", 1 "simple"
    CString mo_File;
    // The drawings of the same beams already there: 0 unsaid, 1 replaced,
    // 2 kept beside.
    long ml_Existing = 0;
    bool mb_Typed = false;
    // Reads mo_File (in mo_Folder) and places its drawings: 1, or 0 with
    // the reason said.
    int import_file();

private:
    CKT_Model* mp_Building = nullptr;
    CString mo_Folder;
    CString mo_Kept_File;
    long ml_Id_File = -1;
};
