#pragma once
// "ListColumns": the drawn columns as a text list, sheet by sheet (which
// drawings lie on each ticked column sheet) or story by story (which
// column lines have a drawing on each story, every sheet), each optionally
// with its section size; written as "tmp-sheets-columns.txt" in the model
// folder and opened in the text editor. A list that cannot be written is
// refused ("存檔失敗:<file>") and an older one stays as it was.
//
// With arguments it runs at once, headless:
//   ListColumns style=1;dimension=0;sheets=all;
// style 0 by sheet, 1 by story; sheets "all" or 1-based positions.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawSheet_Column;

class CCmd3_ListColumns_Export : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_ListColumns_Export)

public:
    CCmd3_ListColumns_Export();
    ~CCmd3_ListColumns_Export() override;

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The list text of the chosen style.
    CString sheet_list() const;
    CString story_list() const;
    // Writes the list of the chosen style: 1 when written.
    int write();

    CString mo_Path;
    long ml_ID_File_Style = 0;
    int mb_Enable_Dimension = 1;
    std::vector<int> mo_Flags;
    CString mo_Written;

private:
    // 0 when there is no story or no column sheet (the reason shown).
    int prepare();
    void update_write_button();

    CKT_Model* mp_Building = nullptr;
    std::vector<CKT_DrawSheet_Column*> mo_Sheets;
    long ml_Id_Write = -1, ml_Id_All = -1, ml_Id_Invert = -1;
};
