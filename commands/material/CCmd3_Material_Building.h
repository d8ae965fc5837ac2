#pragma once
// The rebar weight of the beams and columns of chosen stories, in total, per
// story and per bar size, written to the report "tmp-tebar.txt" in the
// model folder (with the stories' own reports when "Output Details" is on).
// The stories' weights come from material_calculate_beam and
// material_calculate_column (floor_material.h) with the command's copies of the building's
// beam and column quantity settings; the copies go back to the building
// when a calculation has run. Reached by class name.
//
// With arguments it runs at once, headless:
//   CCmd3_Material_Building stories=all;details=1;beam_splice=1;column_splice=2;
// stories "all" or names joined by ","; details 0/1; beam_splice and
// column_splice the splice types (0 none, 1 laps, 2 by stock length /
// couplers); beams=0 or columns=0 leaves that part out; file the report's
// name. Each key optional. The report's path is printed.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_Material_Building : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Material_Building)

public:
    CCmd3_Material_Building();
    ~CCmd3_Material_Building() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // The calculation; 1 when the report was written, else 0 (the reason
    // shown).
    int calculate();
    // What the run wrote, in the output pane (talm: its standard output).
    void say_written();

    CVORN_Ctl_Material_Beam mo_Beam;
    CVORN_Ctl_Material_Column mo_Column;
    int mb_Beams = 1;
    int mb_Columns = 1;
    std::vector<CKT_Floor*> mo_Floors;
    std::vector<int> mo_Switches;
    int mb_Details = 0;
    CString mo_Path;
    CString mo_Name = "tmp-tebar.txt";
    // The file of the last calculation.
    CString mo_Written;

private:
    void take_folder();

    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
