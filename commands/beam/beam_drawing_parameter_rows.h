#pragma once
// The format-specific rows of the beam drawing parameters dialog, as data:
// for each drawing format the groups and rows shown below the general
// groups, each with its caption, kind, profile key, limits and the value of
// the parameter record it edits. Beam_Param_Rows puts them into a dialog
// and recognises them in its notifications.
#include <cfloat>
#include <map>
#include <vector>

#include "CString.h"

class CKT_DrawBeams_Parameters;
class CVORN_DLGx;

struct Beam_Param_Row {
    enum Kind {
        GROUP,         // a group row
        HEADING,       // a caption row without value
        LENGTH,        // double, in the drawing's length unit
        NUMBER,        // double
        INT,           // whole number (an int)
        CHECK,         // check box (an int 0 or 1)
        TEXT,          // CString
        POINT,         // two doubles, "%.2lf,%.2lf"
        COMBO,         // an int index into list
        COMBO_LONG,    // a long index into list
        TABLE,         // bar name to length, "%.3lf", 0 to 100
        RECORD_COMBO,  // the record's own combo item (CDlgItem_ComboN_String)
        COUPLER,       // the rows of the coupler settings
        SECTION1,      // the rows of the one-section format
    };
    Kind kind;
    const char* caption;
    const char* key;
    double lower = -DBL_MAX;
    double upper = DBL_MAX;
    void* (*bind)(CKT_DrawBeams_Parameters&) = nullptr;
    const std::vector<CString>* list = nullptr;
    int enabled = 1;
};

// The rows of format 0 (continuous spans), 1 (three sections), 2 (text
// table) and 3 (one section); no rows for another format.
const std::vector<Beam_Param_Row>& beam_format_rows(long format);

class Beam_Param_Rows {
public:
    // Adds the rows of the format to the dialog.
    void add(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p, long format);
    // Adds after them the text table's column widths and row height (group
    // "文字表:梁參數-A"), for tables drawn while another format is chosen.
    void add_table_widths(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p);
    // The row a dialog row id stands for, or null.
    const Beam_Param_Row* row_of(long id) const;
    // The dialog row id of the row with that key, or -1.
    long id_of(const char* key) const;
    // A value change of the table row: the table taken into the record
    // (true); false for any other row.
    bool take_table(long id, CKT_DrawBeams_Parameters& p);

private:
    void add_rows(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p, const Beam_Param_Row* first,
                  const Beam_Param_Row* last);

    std::map<long, const Beam_Param_Row*> m_Rows;
    std::map<CString, double> m_Table;
    long ml_Table = -1;
};
