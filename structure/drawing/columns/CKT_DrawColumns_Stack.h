#pragma once
// A column stack: the drawings of one column line, at most one per floor
// group (table row), gathered before they move into a column table
// (CKT_DrawGrid_Column::add_columns_stack). Its record name is the line's
// name. A stack is a working object of the sheet generation and of the
// column text reader: it is never stored.
#include "CKT_DrawColumns.h"
#include "CKT_Structure.h"
#include "CRecords.h"



class CKT_DrawColumns_Stack : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawColumns_Stack)

public:
    CKT_DrawColumns_Stack();
    // Deletes the drawings it still holds.
    ~CKT_DrawColumns_Stack() override;

    // A CKT_DrawColumns is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // Deletes every drawing of the stack.
    void empty() override;
    // Forgets the drawings without deleting them (a table owns them by then)
    // and clears the name.
    void reset();

    // The first drawing of that row, or null.
    CKT_DrawColumns* inq_row(long row) const;
    // The widest (tallest) drawing's get_dimension_w (get_dimension_h); 0
    // without drawings.
    double DrawColumn_get_max_width() const;
    double DrawColumn_get_max_height() const;

    CRecords<CKT_DrawColumns*>& get_List_DrawColumns() { return mo_List; }
    const CRecords<CKT_DrawColumns*>& get_List_DrawColumns() const { return mo_List; }

    // ---- the column drawing block of the text file ----
    // Reads the next COLUMN-LINE section: the stack takes its name and its
    // drawings (column index line, row index the position of each record's
    // label among labels). 1, or throws a text (the drawings read so far
    // stay in the stack for the caller to delete).
    int read_talm(CVORN_Ctl_CStdioFile& file, long format, long line, std::vector<CString>& labels,
                  CKT_Model* building);

private:
    CRecords<CKT_DrawColumns*> mo_List;
};
