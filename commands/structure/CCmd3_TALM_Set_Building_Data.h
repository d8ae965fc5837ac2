#pragma once
// "TALM.set.building.data": the project data of the building (its name and
// the names of the client, the construction planning, the structural and
// the architectural design) and the rebar size table in use.
//
// It works on one argument object, the building (the building's context
// menu hands it over); started without any it takes the selection ("select
// building" in talm). Started with nothing at all and nothing selected it
// does nothing (6); any other count of objects, or one that is not the
// building, is refused with "NG: only 1 object allowed".
//
// The texts are written into the building by 確定 (200); a table chosen is in
// force at once and stays when the run is left with 離開 (202); abort takes
// it back to the table the run started with.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CRecord;

class CCmd3_TALM_Set_Building_Data : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_TALM_Set_Building_Data)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long ABORT() override;
    long UNDO() override;

private:
    // Takes the building from the records: exactly one, and the building.
    long start(const std::vector<CRecord*>& records);

    CKT_Model* mp_Building = nullptr;
    CString mo_Name;
    CString mo_Client;
    CString mo_Construction;
    CString mo_Architecture;
    CString mo_Structural;
    int ml_Flag = 1;
    long ml_Table = 0;
    long ml_Id_Table = -1;
    // The table in force when the run started, and the building's table name.
    CString mo_Start_Table;
    CString mo_Start_Building_Table;
    bool mb_Texts_Applied = false;
};
