#pragma once
// Edits the building's story-shear settings: the algorithm, the factors on
// the beams' plastic moments, the base-floor column moments, the gravity
// combination, the seismic load of each push axis and the calculation
// parameters. The edits go to a private copy; "計算" checks it and applies it
// to the building (and the profile). Loads never chosen (a new model's)
// start as the first force file's load types propose them.
//
// Headless ("key=value;" arguments) the same settings are keys, checked
// against the dialog's limits, and story_forces=<file> enters the user's
// story forces (story_forces_file.h): anything refused changes nothing.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_UShear.h"

class CKT_Model;
struct Story_Force;

class CCmd3_UShear_Setting : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_UShear_Setting)

public:
    CCmd3_UShear_Setting();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long UNDO() override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long DBM_Counter() override;

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_UShear mo_Ctl;                // the private settings the dialog edits
    std::vector<CString> mo_File_Names;     // the force files of the analysis channel
    std::vector<CString> mo_Load_Names;     // the basic loads of the first force file
    long ml_Changes = 0;
    long ml_Proposed = 0;  // loads never chosen were proposed: "計算" takes them
    // The story forces file 計算 enters (story_forces= typed); none: the
    // story forces stay as they are.
    CString mo_Story_Forces;

private:
    // "NG: ..." refused: reported, KTUI_CMD_FAILED.
    long refuse(const CString& why);
    // The caption of a combination row with its factor.
    static CString combination_caption(const char* format, double factor);
    // The story forces of a file, read whole; false with why.
    bool read_forces(const CString& path, std::vector<Story_Force>& forces, CString& why) const;
    long ml_Id_Dead = -1, ml_Id_Live = -1, ml_Id_Live2 = -1;
    // The seismic load rows of each axis (force file, basic load) and the
    // choice last taken there: a choice the run would refuse is refused at
    // its row and the row goes back to it.
    long ml_Id_Seismic_File[2] = {-1, -1}, ml_Id_Seismic_Load[2] = {-1, -1};
    long ml_Taken_File[2] = {0, 0}, ml_Taken_Load[2] = {-1, -1};
};
