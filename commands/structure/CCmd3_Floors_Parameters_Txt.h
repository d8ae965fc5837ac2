#pragma once
// "TALM.floors.parameters.txt": moves the stories' material and design
// parameters between the model and a text file of five blocks (GENERAL,
// SLAB, GIRDER, BEAM, COLUMN, as the text model file writes them).
// "1.1讀檔更新" reads a file and updates every story it names; "1.2顯示現值"
// writes the current values to "tmp-floor-parm.txt" beside the model and
// opens it. Any number of reads in a row undo together to the values before
// the first of them; confirming keeps them.
#include <vector>

#include "CCmd3.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CVORN_Material_Properties.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_Floors_Parameters_Txt : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Floors_Parameters_Txt)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long CBS() override;
    long DBM() override;
    long UNDO() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;
    long DBM_Counter() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The two actions of the buttons row.
    void read_file();
    void write_current();

private:
    struct Snapshot {
        CKT_Floor* story;
        CVORN_Material_Properties material;
        CKT_Parameter_RC_Slab slab;
        CKT_Parameter_RC_Beam girder;
        CKT_Parameter_RC_Beam beam;
        CKT_Parameter_RC_Column column;
    };
    CKT_Model* building();

    std::vector<Snapshot> mo_Snapshots;
    long ml_Id_Read = 0;
    long ml_Id_Write = 0;
    long ml_Id_Undo = 0;
};
