#pragma once
// The concrete volume of the beams and columns of chosen stories, for each
// concrete strength fc' of the building, written to the report
// "tmp-material-volume.txt" in the model folder. Each member's volume is its
// own (cal_volume) under the command's volume settings
// (CVORN_Ctl_Material_Volume: beams and columns counted or not, the overlap
// with the slab above and below deducted or not), which the command loads
// from the profile when it is made and saves when it ends, with its
// "Output Details" switch. Reached by class name.
//
// Strengths: the building's materials in their order, each fc' below 10
// left out, one within 0.1 of a strength listed taken as that strength (the
// first value met is kept). A member belongs to the strength its section's
// material is within 0.1 of; one of no listed strength is in no table.
//
// With arguments it runs at once, headless:
//   CCmd3_Material_Volume stories=all;details=0;column_top=0;column_bottom=0;
// stories "all" or names joined by ","; details 0/1; beams, columns 0/1
// (counted); beam_top, beam_bottom, column_top, column_bottom 0/1 (the
// slab's overlap deducted); file the report's name. Each key optional; the
// values typed are the settings saved. The report's path is printed.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_Material_Volume.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_Material_Volume : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Material_Volume)

public:
    CCmd3_Material_Volume();
    ~CCmd3_Material_Volume() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    void profile_io(long io) override;

    // The report's text for the chosen stories; false with the reason shown
    // when there is none to write.
    bool calculate(CString& report);

    CVORN_Ctl_Material_Volume mo_Volume;
    std::vector<CKT_Floor*> mo_Floors;
    std::vector<int> mo_Switches;
    long mb_Output_Details = 1;
    CString mo_Path;
    CString mo_Name = "tmp-material-volume.txt";
    // The file of the last calculation.
    CString mo_Written;

private:
    bool write(const CString& report);
    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};

// The concrete strengths of the building (kgf/cm²), in the order met.
std::vector<double> material_volume_strengths(CKT_Model& building);
