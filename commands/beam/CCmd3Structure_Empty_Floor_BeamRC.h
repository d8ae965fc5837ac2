#pragma once
// Clears the designed beam rebar of the stories the user ticks, after the
// user's Yes, and brings the beam drawings up to date. Each story row reads
// "name-beams-designed"; only stories with designed beams can be ticked. The
// command ends by itself once no story has designed beams left.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Building;
class CKT_Floor;

class CCmd3Structure_Empty_Floor_BeamRC : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Empty_Floor_BeamRC)

public:
    CCmd3Structure_Empty_Floor_BeamRC();

    long DoCmd() override;
    long DLG() override;
    long CBS() override;
    long MBD(unsigned, double*) override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    std::vector<CKT_Floor*> mo_Floors;
    std::vector<CString> mo_Captions;
    std::vector<int> mb_Ticks;
    std::vector<long> ml_Designed;

private:
    CKT_Building* mp_Building = nullptr;
    std::vector<long> ml_Row_Ids;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
