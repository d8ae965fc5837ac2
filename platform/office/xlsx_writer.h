#pragma once
// Writes .xlsx workbooks (made and packed here, the same bytes as
// libxlsxwriter writes): sheets of text and number cells, column widths and
// merged ranges; no styles. The file goes through the atomic writer
// (atomic_write.h): it replaces the output only when it is whole, so a failed
// write never leaves a half-written workbook nor touches the file that was
// there; a link is written through, a device or FIFO refused.
//
// A sheet holds cells placed by row and column (from 0) and, for a table,
// a header of fields (a text and the column's width in characters) in the
// first row with rows of texts under it, a fixed number a row.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "xlsx_reader.h"

class CVORN_EXCEL_Field {
public:
    CVORN_EXCEL_Field() = default;
    CVORN_EXCEL_Field(const char* text, long integer) { set(text, integer); }
    // The header text and the column's width in characters.
    void set(const char* text, long integer) {
        mo_Text = text ? text : "";
        ml_Integer = integer;
    }
    CString mo_Text;
    long ml_Integer = 0;
};

class CVORN_EXCEL_Sheet {
public:
    struct Cell {
        std::string text;
        double number = 0.0;
        bool is_number = false;
    };

    CVORN_EXCEL_Sheet() = default;
    CVORN_EXCEL_Sheet(const char* name, long columns) : mo_Name(name ? name : ""), ml_Columns(columns) {}

    // A placed cell (row and column from 0); a later one at the same place
    // replaces it.
    void set_text(long row, long column, const std::string& text) { mo_Placed[{row, column}] = Cell{text, 0.0, false}; }
    void set_number(long row, long column, double value) { mo_Placed[{row, column}] = Cell{{}, value, true}; }
    const Cell* placed(long row, long column) const {
        const auto c = mo_Placed.find({row, column});
        return c == mo_Placed.end() ? nullptr : &c->second;
    }
    // The column's width as the file holds it (what the reader gives).
    void set_width(long column, double width) { mo_Widths[column] = width; }
    void merge(const vorn::office::XlsxRange& range) { mo_Merged.push_back(range); }

    CString mo_Name;
    // The table: ml_Columns texts a row in mo_Cells, row after row, from the
    // row under the header (or from the first row without a header). The
    // header's integers are the columns' widths.
    long ml_Columns = 0;
    std::vector<CVORN_EXCEL_Field> mo_Header;
    std::vector<CString> mo_Cells;

    std::map<std::pair<long, long>, Cell> mo_Placed;
    std::map<long, double> mo_Widths;
    std::vector<vorn::office::XlsxRange> mo_Merged;
};

// Writes the sheets to output_path: 1, or 0 with the reason in error (the
// output then untouched). The template is not read here: a caller that
// builds on a template copies its cells into the sheets (XlsxBook).
int VORN_EXCEL_out1(const char* template_path, const char* output_path, const std::vector<CVORN_EXCEL_Sheet>& sheets,
                    CString* error = nullptr);
