#pragma once
// The printed summaries of the mother file in memory: the user picks one of
// four (樓層-總重-面積, 樓層-規格-總重, 樓層-材質-總重, 規格-總長-總重) and
// confirms; the report is laid out (material_report_layout.h) and printed
// through the program's print dialog. Needs a mother file
// ("尚無母檔資料,不執行!" otherwise). Reached by class name.
//
// With arguments it runs at once, headless, and writes the pages as text
// (vorn::printed_pages_text) on an A4 page at 600 dpi, u = 100:
//   CCmd3Material_Report kind=樓層-規格-總重;file=take-spec.txt;
// kind the check box's label, the report's name (CKT_Report_View_...) or
// 1 to 4 in the dialog's order (default 1); file the text's path, a bare
// name in the model folder (without it the pages go to the printer). The
// path and the number of pages are printed.
#include "CCmd3.h"
#include "CString.h"
#include "material_report_layout.h"

class CCmd3Material_Report : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Material_Report)

public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;

    // The pages of the chosen report over the mother file in memory, on the
    // page given; false with the reason shown when they cannot be laid out.
    bool layout(const Material_Report_Page& page, vorn::printed_document& doc);

    Material_Report_Kind mo_Kind = Material_Report_Kind::PaintArea;
    // The dialog's four check boxes; exactly one is on.
    int mb_Choice[4] = {1, 0, 0, 0};

private:
    void choose(size_t index);
    long ml_Id_Choice[4] = {-1, -1, -1, -1};
};
