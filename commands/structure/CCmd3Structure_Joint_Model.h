#pragma once
// Two small commands of the joints and the forces at hand.
//
// "Joint_Model": the three lengths over which a joint's solid is cut from
// the members meeting at it (upper column up, lower column down, beam
// centred on the joint; cm, 0.1 to 9999). "計算" puts them in force for
// every building and every later joint solid until changed again or the
// program ends; they are not saved. A story builds no joint model of its
// own, so the story switches choose nothing yet.
//
// "CheckForces": a probe. A left click (or "picks=<story> <member>" typed)
// picks a beam, column or brace and shows its name, the combinations of the
// first force file and, for the one chosen, P, V2, V3, T, M2 and M3 at
// station 0 (the I end) in kgf and kgf·cm as the force listings print them.
// Without forces the list stays empty and the values 0.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Member_Line;
class CKT_Model;
class CRecord;

class CCmd3Structure_Create_Joint_Model : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Create_Joint_Model)
public:
    CCmd3Structure_Create_Joint_Model();

    long DoCmd() override;
    long DLG() override;
    long CBS() override;
    long OnGridNotify(unsigned long long, long long) override { return 0; }

private:
    double md_Column_Up = 0, md_Column_Down = 0, md_Beam = 0;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<int> mo_On;
};

class CCmd3Structure_Check_Forces : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Check_Forces)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long LBD(unsigned flags, double* point) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    CRecord* picked() const { return mp_Picked; }
    // P, V2, V3, T, M2, M3 as shown.
    const double* forces() const { return md_Forces; }
    const std::vector<CString>& combinations() const { return mo_Combinations; }

private:
    // Takes member (null: none) and fills the rows from it.
    void pick(CKT_Member_Line* member);
    void fill_forces();

    CKT_Model* mp_Building = nullptr;
    CRecord* mp_Picked = nullptr;
    CString mo_Name;
    std::vector<CString> mo_Combinations;
    long ml_Combination = 0;
    double md_Forces[6] = {0, 0, 0, 0, 0, 0};
    long ml_Id_Combination = -1;
};
