#pragma once
// The shears V2 and V3 of some columns of one story added up, for some basic
// loads and some load combinations of the first force file: the column
// values and their sums go to "<story>-loads.txt" in the model folder, which
// opens in the text editor. The quick check of the story shear a group of
// columns carries. Started by class name; the typed names live as long as
// the command (no profile).
//
// Values are the stored forces (kgf) at station 0 of each column. A name
// that is no column of the story, no basic load or no combination of the
// file stops the run before anything is written, as does a column whose
// forces cannot be read; in talm the statement fails.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Floor;
class CKT_Model;

class CCmd3Structure_Read_Member_Forces2 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Read_Member_Forces2)
public:
    long DoCmd() override;
    long DoCmd_by_args(char*) override { return KTUI_CMD_NOTHING; }
    long DLG() override;
    long CBS() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The report built for the story, the columns and the loads as typed;
    // empty with a refusal said (and reported).
    static CString sums_text(CKT_Model& building, CKT_Floor& story, const CString& columns, const CString& basic,
                             const CString& combinations, bool& refused);

private:
    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_Floor*> mo_Stories;
    std::vector<CString> mo_Story_Names;
    long ml_Story = -1;
    CString mo_Columns, mo_Basic, mo_Combinations;
    long ml_Id_Story = -1;
};
