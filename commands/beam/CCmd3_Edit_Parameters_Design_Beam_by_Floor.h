#pragma once
// Edits the per-story beam design settings: the stirrup end zones and the
// walled-beam settings of the stories' girder and beam parameter records
// (on working copies, written to the stories on "存檔" or when the command
// ends, after "Confirm to change data"); the stories' rebar amplification
// factors, exchanged through a text file; and the building's limits on the
// number of main bars per story with their switch, listed and read through
// a text file. Files read take effect
// at once; a file that fails to read changes nothing.
#include <vector>

#include "CCmd3.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CString.h"

class CKT_Model;
class CKT_Floor;
class CVORN_Amplify_Rebar_Beam_RC;
class CVORN_Ctl_CStdioFile;

// The amplification factors as a line of text (ten numbers joined by ", "),
// and back: read_data reads the next data line; a line that is not ten
// numbers throws the reader's error.
void amplify_write_data(const CVORN_Amplify_Rebar_Beam_RC& amplify, CString& out);
void amplify_read_data(CVORN_Amplify_Rebar_Beam_RC& amplify, CVORN_Ctl_CStdioFile& file);

class CCmd3_Edit_Parameters_Design_Beam_by_Floor : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Edit_Parameters_Design_Beam_by_Floor)

public:
    CCmd3_Edit_Parameters_Design_Beam_by_Floor();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long ABORT() override;

    struct Row {
        CKT_Floor* floor = nullptr;
        long id = -1;
        int checked = 0;
        int enabled = 0;
        CKT_Parameter_RC_Beam girder, beam;
    };

    // The amplification file of "Sample" (sample 1) or "檢視現值" (0); its
    // path, or empty after "開檔失敗: %s".
    CString write_amplify(int sample);
    // Reads an amplification file into the stories; 1 when they changed.
    int read_amplify(const CString& path);
    // Reads a limit file into the building.
    int read_limits(const CString& path);

    std::vector<Row> mo_Rows;
    CKT_Parameter_RC_Beam mo_Girder, mo_Beam;
    long mb_Single = 1;
    long mb_Limit = 0;
    long ml_Limit_Reads = 0;

private:
    void refresh();
    void to_rows();
    long differences() const;
    void write_rows();
    long ask_and_write(bool always_ask_when_changed);

    CKT_Model* mp_Building = nullptr;
    CString mo_Folder;
    long ml_Id_Single = -1, ml_Id_All = -1, ml_Id_Invert = -1;
    long ml_Id_Stirrup[4] = {-1, -1, -1, -1};
    long ml_Id_Wall = -1, ml_Id_Wall_Tol = -1;
    long ml_Id_Sample = -1, ml_Id_Show = -1, ml_Id_Read = -1, ml_Id_Clear = -1;
    long ml_Id_Limit = -1, ml_Id_Limit_Show = -1, ml_Id_Limit_Read = -1;
    int mb_Limit_Start = 0;
};
