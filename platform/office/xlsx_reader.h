#pragma once
// Reads the cell texts of an .xlsx workbook (Office Open XML: a zip archive
// of XML parts). Only what a reader of tables needs: the sheet names, each
// sheet's used rows and each cell's text (shared strings, inline strings,
// formula results, numbers as written), each cell's kind (number or text),
// the columns' widths and the merged ranges. No styles, no formulas
// computed.
//
// Every count and offset of the archive is checked before use; entries are
// capped in size and in packing ratio, and the parts together in what they
// unpack to, so no workbook can make the reader crash or run away. A cell
// showing a shared string holds the string's number: the text is kept once.
// A part the workbook needs that is damaged (the zip entry or its XML)
// fails the read, naming the part.
// The VORN_LibXL_* functions are the interface the model code uses.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CString.h"

namespace vorn::office {

// A block of cells, rows and columns from 0, both ends inside.
struct XlsxRange {
    long first_row = 0, first_column = 0, last_row = 0, last_column = 0;
    bool operator==(const XlsxRange&) const = default;
};

class XlsxSheet {
public:
    const std::string& name() const { return m_name; }
    // The first and last row holding a cell (from 0); -1 and -2 when the
    // sheet holds none.
    long first_row() const { return m_cells.empty() ? -1 : m_cells.begin()->first; }
    long last_row() const { return m_cells.empty() ? -2 : m_cells.rbegin()->first; }
    // The text of the cell (from 0); "" for a cell that is not there.
    std::string cell(long row, long column) const;
    // The same without a copy: cells of one shared string give one text.
    const std::string& text(long row, long column) const;
    // The cell holds a number (its text is the number as written); false
    // for a text, a formula's text result, a truth value, an empty cell.
    bool is_number(long row, long column) const;
    // Every cell: row -> column -> its place in the book's texts.
    const std::map<long, std::map<long, size_t>>& cells() const { return m_cells; }
    // Column (from 0) -> width in characters, for the columns the sheet sizes.
    const std::map<long, double>& column_widths() const { return m_widths; }
    const std::vector<XlsxRange>& merged() const { return m_merged; }

private:
    friend class XlsxBook;
    std::string m_name;
    // Each cell's text by its place in the book's list of texts.
    std::map<long, std::map<long, size_t>> m_cells;
    std::shared_ptr<const std::vector<std::string>> m_texts;
    std::set<std::pair<long, long>> m_numbers;
    std::map<long, double> m_widths;
    std::vector<XlsxRange> m_merged;
};

class XlsxBook {
public:
    // The workbook, or null with the reason in error.
    static std::unique_ptr<XlsxBook> open(const std::string& path, std::string& error);

    // The sheet of that exact name, or null.
    const XlsxSheet* sheet(const std::string& name) const;
    const std::vector<XlsxSheet>& sheets() const { return m_sheets; }
    // Sheets the workbook names whose part the archive does not hold.
    const std::vector<std::string>& missing_sheets() const { return m_missing; }

private:
    std::vector<XlsxSheet> m_sheets;
    std::vector<std::string> m_missing;
};

}  // namespace vorn::office

// The workbook interface of the model code: a book or null; a sheet of the
// book or null; its used rows; a cell's text (1, or 0 when the cell is
// empty); the book released.
using VORN_LibXL_Book = vorn::office::XlsxBook;
using VORN_LibXL_Sheet = vorn::office::XlsxSheet;
VORN_LibXL_Book* VORN_LibXL_open_book(const char* path, CString* error = nullptr);
const VORN_LibXL_Sheet* VORN_LibXL_get_sheet(const VORN_LibXL_Book* book, const char* name);
long VORN_LibXL_first_row(const VORN_LibXL_Sheet* sheet);
long VORN_LibXL_last_row(const VORN_LibXL_Sheet* sheet);
int VORN_LibXL_read_cell_string(const VORN_LibXL_Sheet* sheet, long row, long column, CString& text, int flag);
void VORN_LibXL_release(VORN_LibXL_Book* book);
