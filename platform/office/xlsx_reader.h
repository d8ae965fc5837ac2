#pragma once
// Reads the cell texts of an .xlsx workbook (Office Open XML: a zip archive
// of XML parts). Only what a reader of tables needs: the sheet names, each
// sheet's used rows and each cell's text (shared strings, inline strings,
// formula results, numbers as written), each cell's kind (number or text),
// the columns' widths and the merged ranges. No styles, no formulas
// computed.
//
// Every count and offset of the archive is checked before use (a stored
// part's bytes against the size its entry states); entries are capped in size
// and in packing ratio, and the parts together in what they unpack to (a part
// named by many sheets counts at each use), so no workbook can make the reader
// crash or run away. A part is unpacked piece by piece into its parser, never
// held whole, and read once however many sheets name it; the book's texts are
// kept once each (a cell holds the number of its text), so what the book
// takes grows with its distinct content. A part the workbook needs that is
// damaged (the zip entry or its XML, a document type or entity declaration
// among it) fails the read naming the part, as does a sheet the workbook
// lists that the archive lacks, two sheets of one name, a cell naming a
// shared string the book lacks or a cell reference that does not read
// (naming sheet and cell). Cells and rows without their optional reference
// follow the one before.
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
    long first_row() const { return cells().empty() ? -1 : cells().begin()->first; }
    long last_row() const { return cells().empty() ? -2 : cells().rbegin()->first; }
    // The text of the cell (from 0); "" for a cell that is not there.
    std::string cell(long row, long column) const;
    // The same without a copy: cells of one shared string give one text.
    const std::string& text(long row, long column) const;
    // The cell holds a number (its text is the number as written); false
    // for a text, a formula's text result, a truth value, an empty cell.
    bool is_number(long row, long column) const;
    // Every cell: row -> column -> its text and kind (as text() and
    // is_number() give them).
    const std::map<long, std::map<long, size_t>>& cells() const { return m_content->cells; }
    // Column (from 0) -> width in characters, for the columns the sheet sizes.
    const std::map<long, double>& column_widths() const { return m_content->widths; }
    const std::vector<XlsxRange>& merged() const { return m_content->merged; }

    // What a sheet part holds: sheets naming one part share it.
    struct Content {
        // Each cell's place in the book's texts times 2, plus 1 for a number.
        std::map<long, std::map<long, size_t>> cells;
        std::map<long, double> widths;
        std::vector<XlsxRange> merged;
    };

private:
    friend class XlsxBook;
    std::string m_name;
    std::shared_ptr<const Content> m_content = std::make_shared<const Content>();
    // The book's texts, each once.
    std::shared_ptr<const std::vector<std::string>> m_texts;
};

class XlsxBook {
public:
    // The workbook, or null with the reason in error.
    static std::unique_ptr<XlsxBook> open(const std::string& path, std::string& error);

    // The sheet of that exact name, or null.
    const XlsxSheet* sheet(const std::string& name) const;
    const std::vector<XlsxSheet>& sheets() const { return m_sheets; }

private:
    static std::unique_ptr<XlsxBook> read(const std::string& path, std::string& error);

    std::vector<XlsxSheet> m_sheets;
};

}  // namespace vorn::office

// The workbook interface of the model code: a book or null; a sheet of the
// book or null; its used rows; a cell's text (1, or 0 when the cell is
// empty); the book released.
using VORN_LibXL_Book = vorn::office::XlsxBook;
using VORN_LibXL_Sheet = vorn::office::XlsxSheet;
VORN_LibXL_Book* VORN_LibXL_open_book(const char* path, CString* error = nullptr);
// The refusal of a book that did not open, with why (the error above):
// "NG: no such file= <path> (why)" when there is no such file, else
// "NG: cannot read the workbook <path>: why".
CString VORN_LibXL_open_refusal(const char* path, const CString& why);
const VORN_LibXL_Sheet* VORN_LibXL_get_sheet(const VORN_LibXL_Book* book, const char* name);
long VORN_LibXL_first_row(const VORN_LibXL_Sheet* sheet);
long VORN_LibXL_last_row(const VORN_LibXL_Sheet* sheet);
int VORN_LibXL_read_cell_string(const VORN_LibXL_Sheet* sheet, long row, long column, CString& text, int flag);
void VORN_LibXL_release(VORN_LibXL_Book* book);
