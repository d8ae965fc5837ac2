#pragma once
// Where a drawn column stands (sheet, table, floor-group row, column-line
// column) and the five location lists the column drawing editors show:
// sheets, tables of the current sheet, floor groups and column lines of the
// current table, members of the current drawing.
#include <vector>

#include "CString.h"

class CKT_DrawColumns;
class CKT_DrawCtl_Column;
class CKT_DrawGrid_Column;
class CKT_DrawSheet_Column;
class CRecord;

namespace drawn_columns {

// A request the command will not carry out: the message box and the UI
// manager's error (text, then ": reason"), and the running script statement
// fails with it.
void refuse(const CString& text, const CString& reason = CString());

// The column sheets of the controller, in order.
// The refusal of a drawing whose section is not its columns' (their bars
// are laid in it, their check rates it), naming the first such column and
// the size asked ("60 x 80"); empty when every column has the drawing's
// size, either way round.
CString section_not_its_columns(CKT_DrawColumns& drawing, const CString& asked);

std::vector<CKT_DrawSheet_Column*> sheets(const CKT_DrawCtl_Column* control);
// The column tables of a sheet, in order.
std::vector<CKT_DrawGrid_Column*> tables(const CKT_DrawSheet_Column* sheet);
// The drawings under a record (a controller, a sheet or a table), in tree
// order, invisible ones included.
std::vector<CKT_DrawColumns*> under(CRecord* root);
// The table and the sheet that hold a drawing, or null.
CKT_DrawGrid_Column* table_of(const CKT_DrawColumns* drawing);
CKT_DrawSheet_Column* sheet_of(const CKT_DrawColumns* drawing);
// The first drawing of a table in the order of its list, or null.
CKT_DrawColumns* first_of(const CKT_DrawGrid_Column* table);

// The location lists and their chosen indices (-1: none).
struct Places {
    std::vector<CString> sheet_names, table_names, group_names, line_names, member_names;
    long sheet = -1, table = -1, group = -1, line = -1, member = 0;
    CKT_DrawSheet_Column* current_sheet = nullptr;
    CKT_DrawGrid_Column* current_table = nullptr;

    // Refills every list for the drawing (with null: for the sheet and
    // table given, their first when null).
    void fill(const CKT_DrawCtl_Column* control, CKT_DrawColumns* drawing, CKT_DrawSheet_Column* sheet = nullptr,
              CKT_DrawGrid_Column* table = nullptr);
};

}  // namespace drawn_columns
