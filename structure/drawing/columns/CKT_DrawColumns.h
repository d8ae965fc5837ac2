#pragma once
// The rebar drawing of one column (or a stack of columns) in a column
// table: its cell in the table, the stories it covers, and its bars. The
// section layout, the bars and the drawing come with the column drawing
// work; here is what the model asks of a drawing.
#include <vector>

#include "CKT_Structure.h"
#include "CString.h"

class CKT_DrawColumns : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawColumns)

public:
    CKT_DrawColumns() = default;
    ~CKT_DrawColumns() override = default;
    // The record part, the cell and the story range.
    CKT_DrawColumns& operator=(const CKT_DrawColumns& other);

    // Empties both lists, then fills main with the distinct main-bar ids and
    // ties with the distinct tie-bar ids (ids of the active rebar table) of
    // the drawing. A drawing without bars leaves both empty.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& ties);
    // The section's sizes as text; a drawing of no section kind: " ".
    virtual CString get_dimension() { return " "; }
    // The largest main-bar and tie size; a drawing of no section kind: -1.
    virtual long inq_max_rebar(long*) { return -1; }
    virtual long inq_max_stirrup(long*) { return -1; }

    // Number of stories covered and the first of them.
    long get_floor_count() const { return ml_Floor_Count; }
    long get_floor_start() const { return ml_Floor_Start; }
    // The drawing's cell in its table (column, row).
    void inq_location(long& col, long& row) const {
        col = mi_Col;
        row = mi_Row;
    }
    void set_col(short col) { mi_Col = col; }
    void set_row(short row) { mi_Row = row; }

private:
    short mi_Col = 0;
    short mi_Row = 0;
    long ml_Floor_Count = 0;
    long ml_Floor_Start = 0;
};
