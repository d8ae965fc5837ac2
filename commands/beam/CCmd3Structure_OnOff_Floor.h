#pragma once
// Shows one story alone in the views: clicking a story's row shows it and
// hides every other story and the frames; the main window's title becomes
// the story's name. Headless: the argument is a story name (any letter
// case); a name that no story has changes nothing.
#include <vector>

#include "CCmd3.h"

class CKT_Model;
class CKT_Floor;

class CCmd3Structure_OnOff_Floor : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_OnOff_Floor)

public:
    CCmd3Structure_OnOff_Floor();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long CBS() override;
    long ABORT() override { return 0; }
    long MBD(unsigned, double*) override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    std::vector<CKT_Floor*> mo_Floors;
    std::vector<int> mb_Ticks;
    long ml_Shown = -1;

private:
    void show(long index);
    CKT_Model* mp_Building = nullptr;
    std::vector<long> ml_Row_Ids;
};
