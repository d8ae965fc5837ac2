#pragma once
// CCmd3_DrawSheet_Column_Edit (started by class name): deletes every column
// sheet of the building at once. Its dialog's "清空柱圖" button asks
// "delete <n> sheets ?"; any answer but No deletes them with their tables
// and drawings, and the members keep no link to a drawing that went. With
// no column sheet the button only beeps. With arguments ("confirm=no;")
// the clearing runs at once, headless, without the question.
#include "CCmd3.h"

class CKT_Model;

class CCmd3_DrawSheet_Column_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawSheet_Column_Edit)

public:
    CCmd3_DrawSheet_Column_Edit();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long CBS() override { return 0; }
    long MBD(unsigned flags, double* point) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // Deletes the column sheets (after the question when ask): their number.
    long clear_sheets(bool ask);

private:
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Clear = -1;
};
