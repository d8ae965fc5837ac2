#pragma once
// "RC.Column.Export.Checking.Rebar": the drawn bars of the RC columns of
// chosen stories as ETABS text-model sections (materials, frame sections,
// concrete column sections with their bars, line assignments), so that the
// analysis program checks the columns with the bars as drawn
// ("強柱弱梁核算資料"). The text goes to "強柱弱梁核算資料-<building>.txt" in
// the model folder (the building's name made safe for a file name) and is
// opened.
//
// Only rectangular sections drawn as rectangles get a section: a column
// whose drawing is of another kind is listed in a "$" comment instead of
// being assigned a section the file never defines. The concrete-section
// lines are those of ETABS 9 and ETABS 2013; for other analysis programs
// that block holds a comment saying so.
//
// Started on a story (the current record), that story starts ticked.
//
// With arguments it runs at once, headless:
//   RC.Column.Export.Checking.Rebar stories=all;
// stories "all" (every story with drawn columns) or a story selection.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_Floor;
class CKT_Member_Line;

class CCmd3_Ductile_Column_RC_Export_Info : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Ductile_Column_RC_Export_Info)

public:
    CCmd3_Ductile_Column_RC_Export_Info();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    struct Row {
        CKT_Floor* story = nullptr;
        CString label;
        int flag = 0;
        std::vector<CKT_Member_Line*> columns;  // those with a drawing
    };
    std::vector<Row> mo_Rows;

    // The text of the ticked rows (program: the analysis program id).
    static CString make_text(const std::vector<Row>& rows, long program);
    // The path written by the last run.
    CString mo_Written;

private:
    void make_rows();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_All = -1, ml_Id_Invert = -1;
};
