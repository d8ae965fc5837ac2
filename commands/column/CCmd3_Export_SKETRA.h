#pragma once
// Writes the SKETRA exchange file (".drw") of the column floor groups the
// user ticks, next to the model, and opens it in the text editor. Not
// registered: it runs by class name.
//
// A building without column floor groups offers each story as a group of
// its own. The file name must be a plain name inside the model folder: no folder
// separators, no "..", no control characters. When no group is ticked, or
// the ticked groups hold no story, nothing is written and the command says
// so. The file is written beside its target and renamed over it, so a
// failed write never leaves a half-written file over a good one.
//
// With arguments it runs at once, headless:
//   CCmd3_Export_SKETRA groups=all;file=a.drw;
// groups "all" or group names joined by ","; file the output name
// ("a.drw" when not given).
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_Export_SKETRA : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Export_SKETRA)

public:
    CCmd3_Export_SKETRA();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    // Writes the file: 1 when written, else 0 (the reason reported).
    long CBS() override;

    // "" when the name may be used; otherwise why it may not.
    static CString check_file_name(const CString& name);

    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<int> mo_Checked;
    std::vector<CKT_Floor*> mo_Floors;
    CString mo_FileName = "a.drw";

private:
    int prepare();

    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
