/*
 * Turns a list of sheet descriptions into one .xlsx file and returns 1, or 0 with a reason for the
 * caller. Sheets of one name are refused first; then sheet_xml gathers each sheet's placed cells,
 * header and table into one sorted cell list and writes its XML. A text cell carries just a number
 * into a string table shared by the sheets, so the shared strings part can be made only after the
 * last sheet. Part names and relationship numbers are computed from the sheet's position in
 * several places and must stay in step. Packer then compresses the parts in turn, and one atomic
 * write puts the result on disk.
 */
#include "xlsx_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "atomic_write.h"
#include "xlsx_theme.h"

// The workbook is made in memory, part by part, and packed into its zip
// file in one go: the sheets' XML with their shared strings, the fixed
// parts (content types, relationships, workbook, styles, theme, document
// properties), each part deflated (level 6, raw) and stored with its CRC,
// sizes and a DOS date of 1 January 1980, as libxlsxwriter packs them (the
// tests hold our workbooks against libxlsxwriter's part by part).
namespace {

// Excel's limits: 1 048 576 rows, 16 384 columns, 32 767 characters a cell.
constexpr long kRows = 1048576;
constexpr long kColumns = 16384;
// Compared with chars(), so it limits characters and not bytes: a text of 32767 Chinese characters
// passes although it takes about 98 KB.
constexpr size_t kCellChars = 32767;

// Starts each XML part built in this file; the theme text is packed as it stands, without this
// head being added.
constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The number of characters of a UTF-8 text.
size_t chars(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "第1列" is 3 + 1 + 3 = 7
    // bytes, of which 4 are continuations, so it counts as 3.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The width Excel shows for a width the file holds. The writer takes the
// shown width and stores it with the cell padding added (5 pixels of
// 7-pixel characters); a file's width goes back as it came, so that a
// template's columns do not widen at each copy.
double shown_width(double stored) {
    // Undoes stored_width up to rounding. A stored 9.140625 is shown as about 8.426; stored_width
    // makes 59 pixels of that, adds 5, and 64 / 7 cut to 1/256 is 9.140625 again.
    constexpr double pad = 5.0 / 7.0;
    // The two branches meet at a stored 12/7, which both turn into 1. Below it stored_width counts
    // 12 pixels to the character and divides by 7, hence the factor 7/12 here.
    return stored >= 1.0 + pad ? stored - pad : stored * 7.0 / 12.0;
}

// The width the file holds for a shown width: whole pixels of 7-pixel
// characters plus the 5 pixels of padding, in 1/256 of a character.
double stored_width(double width) {
    constexpr double digit = 7.0, padding = 5.0;
    // Zero goes back unchanged, without padding, so a column of width 0 stays 0. The negated test
    // also lets a NaN out here, before the integer casts.
    if (!(width > 0)) return width;
    // Below one character the padding shrinks with the width: 0.5 gives 6 pixels, 6 / 7 x 256 =
    // 219 after the cut, so 219 / 256 or about 0.855 is stored.
    if (width < 1)
        return static_cast<uint16_t>(static_cast<uint16_t>(width * (digit + padding) + 0.5) / digit * 256.0) / 256.0;
    // The uint16_t casts rely on widths of at most 255, which sheet_xml ensures: 255 x 7 + 5 =
    // 1790 pixels, and 1790 / 7 x 256 is 65462, just under 65535. A width of 256 would give 65718
    // and not fit.
    return static_cast<uint16_t>((static_cast<uint16_t>(width * digit + 0.5) + padding) / digit * 256.0) / 256.0;
}

// The place named in an error message. Rows and columns run from 0 in the code and from 1 in the
// message, as the user counts them.
std::string where(const CVORN_EXCEL_Sheet& sheet, long row, long column) {
    char cell[64];
    std::snprintf(cell, sizeof cell, " 第%ld列 第%ld欄", row + 1, column + 1);
    return sheet.mo_Name.str() + cell;
}

void append_uint(std::string& out, uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A number as "%.16G" writes it, with a point whatever the locale.
void append_double(std::string& out, double v) {
    // Sixteen significant digits drop the noise of binary fractions: 0.1 + 0.2 is written as 0.3.
    // NaN and infinity would come out as words, so sheet_xml refuses them beforehand.
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%.16G", v);
    if (n < 0) n = 0;
    // snprintf takes the decimal sign from the C locale; a comma would make the number unreadable
    // as XML content.
    for (int i = 0; i < n; ++i)
        if (buf[i] == ',') buf[i] = '.';
    out.append(buf, static_cast<size_t>(std::min<int>(n, static_cast<int>(sizeof buf) - 1)));
}

// "A", ..., "Z", "AA", ...: the column's letters.
void append_column(std::string& out, long column) {
    char buf[8];
    int n = 0;
    // Letters are digits from 1 to 26 with no zero, hence the minus 1 at each step. They come out
    // last letter first and are turned round below. Column 26 gives 27: 'A', then 26 / 26 = 1
    // gives 'A', so "AA". The last column, 16383, gives "XFD"; three letters are the most for a
    // checked column.
    for (long c = column + 1; c > 0; c = (c - 1) / 26) buf[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0) out += buf[--n];
}

// The row and column must be checked already: a negative column would write no letters and a
// negative row would wrap in the unsigned cast.
void append_cell(std::string& out, long row, long column) {
    append_column(out, column);
    append_uint(out, static_cast<uint64_t>(row + 1));
}

// "A1" for one cell, "A1:B2" for more.
void append_range(std::string& out, long r0, long c0, long r1, long c1) {
    append_cell(out, r0, c0);
    if (r0 == r1 && c0 == c1) return;
    out += ':';
    append_cell(out, r1, c1);
}

// Element text: &, < and > escaped.
void append_text(std::string& out, std::string_view s) {
    // Start of the run not copied yet. Plain text is appended in whole runs, and what follows the
    // last escaped character is appended after the loop.
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* e = nullptr;
        switch (s[i]) {
            case '&': e = "&amp;"; break;
            case '<': e = "&lt;"; break;
            case '>': e = "&gt;"; break;
            default: continue;
        }
        out.append(s.data() + from, i - from);
        out += e;
        from = i + 1;
    }
    out.append(s.data() + from, s.size() - from);
}

// Attribute value: also the double quote.
void append_attribute(std::string& out, std::string_view s) {
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char* e = nullptr;
        switch (s[i]) {
            case '&': e = "&amp;"; break;
            case '<': e = "&lt;"; break;
            case '>': e = "&gt;"; break;
            // Attribute values are written between double quotes, so a bare quote in a sheet name
            // would end the value early.
            case '"': e = "&quot;"; break;
            default: continue;
        }
        out.append(s.data() + from, i - from);
        out += e;
        from = i + 1;
    }
    out.append(s.data() + from, s.size() - from);
}

// A control character other than tab and line feed.
bool is_control(char c) { return c > '\0' && c < ' ' && c != '\t' && c != '\n'; }

// Matches space and the bytes from tab to carriage return without asking the locale, so bytes of a
// UTF-8 character do not count as white space.
bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One shared string: control characters as _xHHHH_, the text kept whole
// where it (so written) starts or ends with white space.
void append_shared(std::string& out, std::string_view s) {
    // Declared outside the block because s is made to view it below; inside, the view would
    // outlive its text.
    std::string escaped;
    if (std::any_of(s.begin(), s.end(), is_control)) {
        escaped.reserve(s.size() + 16);
        for (char c : s) {
            if (is_control(c)) {
                // Exactly enough: a carriage return becomes "_x000D_", seven characters and the
                // NUL. Control characters lie between 1 and 31, so four hex digits always hold
                // them.
                char buf[8];
                std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(c));
                escaped += buf;
            } else {
                escaped += c;
            }
        }
        s = escaped;
    }
    // The text must not be empty, as front() and back() are read; the text step of sheet_xml adds
    // no empty string. The test comes after the escaping, so a text ending in a carriage return
    // now ends in "_" and needs no preserve on that account.
    out += is_space(static_cast<unsigned char>(s.front())) || is_space(static_cast<unsigned char>(s.back()))
               ? "<si><t xml:space=\"preserve\">"
               : "<si><t>";
    append_text(out, s);
    out += "</t></si>";
}

// The workbook's shared strings: each text once, numbered in the order of
// first use; count is every text cell written.
struct SharedStrings {
    // Keys and texts are views into the caller's sheets, not copies. Those sheets must stay
    // unchanged until append_shared has written the strings part.
    std::unordered_map<std::string_view, uint32_t> index;
    std::vector<std::string_view> texts;
    uint64_t count = 0;
    uint32_t add(std::string_view s) {
        ++count;
        // The size before the push is the number the new text gets. Adding "a", "b", "a" returns
        // 0, 1, 0, with count at 3 and two texts.
        const auto [at, added] = index.emplace(s, static_cast<uint32_t>(texts.size()));
        if (added) texts.push_back(s);
        return at->second;
    }
};

// A cell waiting to be written. The flag tells which value counts: number for a number cell,
// otherwise text, the position in SharedStrings. The order number settles which of two cells at
// one place wins.
struct OutCell {
    long row;
    long column;
    uint64_t order;
    bool is_number;
    double number;
    uint32_t text;
};

// The sheet's XML; "" in error when it is written, else the reason.
std::string sheet_xml(const CVORN_EXCEL_Sheet& sheet, bool first, SharedStrings& sst, std::string& xml) {
    // The used area starts turned inside out, the minima past the last row and column, so that the
    // first extend() sets both ends. Minima still untouched at the end mean a sheet without
    // content.
    long row_min = kRows, row_max = 0, col_min = kColumns, col_max = 0;
    auto extend = [&](long r, long c) {
        row_min = std::min(row_min, r);
        row_max = std::max(row_max, r);
        col_min = std::min(col_min, c);
        col_max = std::max(col_max, c);
    };
    std::vector<OutCell> cells;
    // Room for the most cells possible, since each source entry gives at most one; empty texts
    // give none.
    cells.reserve(sheet.mo_Placed.size() + sheet.mo_Header.size() + sheet.mo_Cells.size());
    uint64_t order = 0;
    // A text ends at a NUL; an empty text writes nothing (no cell, as Excel
    // keeps none).
    auto text = [&](long row, long column, std::string_view value) -> std::string {
        // Tested before the empty text is dropped, so even an empty text outside the sheet fails
        // the whole workbook.
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return where(sheet, row, column) + ": 超出工作表範圍";
        if (chars(value) > kCellChars) return where(sheet, row, column) + ": 文字長於 32767 字";
        value = value.substr(0, value.find('\0'));
        // An empty text leaves no trace: it neither widens the used area nor replaces a cell
        // already put at that place. A placed "x" in A1 survives an empty first header title.
        if (value.empty()) return {};
        extend(row, column);
        cells.push_back({row, column, order++, false, 0.0, sst.add(value)});
        return {};
    };

    // Kept as shown widths and sorted by column, so the col elements below come out in ascending
    // order.
    std::map<long, double> widths;
    for (const auto& [column, width] : sheet.mo_Widths) {
        // The upper limit also keeps stored_width within its 16-bit arithmetic. The finite test
        // catches NaN, which would pass both comparisons.
        if (column < 0 || column >= kColumns || !std::isfinite(width) || width < 0 || width > 255)
            return sheet.mo_Name.str() + ": 欄寬不可用, 第" + std::to_string(column + 1) + "欄";
        // These widths come as a file holds them, unlike the header's, which are shown widths
        // already and go in unconverted.
        widths[column] = shown_width(width);
    }
    // Merged first: a merge reaches to its last cell; the cells below put
    // the values in.
    std::vector<const vorn::office::XlsxRange*> merged;
    for (const vorn::office::XlsxRange& m : sheet.mo_Merged) {
        if (m.first_row < 0 || m.first_column < 0 || m.last_row >= kRows || m.last_column >= kColumns ||
            m.first_row > m.last_row || m.first_column > m.last_column)
            return sheet.mo_Name.str() + ": 合併範圍不可用";
        // A merge of one cell is left out, as it joins nothing; the count written later is
        // therefore that of the merges kept.
        if (m.first_row == m.last_row && m.first_column == m.last_column) continue;
        // With merge A1:C2 and no values the dimension is C2; a text in A1 brings it to A1:C2.
        extend(m.last_row, m.last_column);
        merged.push_back(&m);
    }
    for (const auto& [at, cell] : sheet.mo_Placed) {
        if (cell.is_number) {
            if (at.first < 0 || at.first >= kRows || at.second < 0 || at.second >= kColumns)
                return where(sheet, at.first, at.second) + ": 超出工作表範圍";
            // append_double would write such a value as a word like INF or NAN, which a numeric
            // cell cannot hold.
            if (!std::isfinite(cell.number)) return where(sheet, at.first, at.second) + ": 數值不可用";
            extend(at.first, at.second);
            cells.push_back({at.first, at.second, order++, true, cell.number, 0});
        } else if (std::string e = text(at.first, at.second, cell.text); !e.empty()) {
            return e;
        }
    }
    // The table: its header in the first row, its rows under it.
    long row = 0;
    if (!sheet.mo_Header.empty()) {
        for (size_t c = 0; c < sheet.mo_Header.size(); ++c) {
            const CVORN_EXCEL_Field& f = sheet.mo_Header[c];
            const std::string_view title(f.mo_Text.GetString(), static_cast<size_t>(f.mo_Text.GetLength()));
            if (std::string e = text(0, static_cast<long>(c), title); !e.empty()) return e;
            // A header width from 1 to 255 replaces one set for the same column above; zero or a
            // value outside leaves that one standing.
            if (f.ml_Integer > 0 && f.ml_Integer <= 255) widths[static_cast<long>(c)] = static_cast<double>(f.ml_Integer);
        }
        row = 1;
    }
    if (!sheet.mo_Cells.empty()) {
        // The column count divides the cell index below, so it must be positive; it is asked for
        // only when there are table cells.
        if (sheet.ml_Columns <= 0) return sheet.mo_Name.str() + ": 欄數為 0";
        for (size_t k = 0; k < sheet.mo_Cells.size(); ++k) {
            // The table is one flat list, row after row. With a header and three columns, cell 7
            // goes to row 1 + 7 / 3 = 3 and column 7 % 3 = 1, which is B4. The last row may be
            // short.
            const long r = row + static_cast<long>(k / static_cast<size_t>(sheet.ml_Columns));
            const long c = static_cast<long>(k % static_cast<size_t>(sheet.ml_Columns));
            const CString& cell = sheet.mo_Cells[k];
            if (std::string e = text(r, c, std::string_view(cell.GetString(), static_cast<size_t>(cell.GetLength())));
                !e.empty())
                return e;
        }
    }
    // By place; of two at one place the later stays.
    auto before = [](const OutCell& a, const OutCell& b) {
        return a.row != b.row ? a.row < b.row : a.column != b.column ? a.column < b.column : a.order < b.order;
    };
    // A table alone is already in order, and then the sort is skipped. Order numbers differ, so no
    // two cells compare equal and a plain sort gives one fixed result. Placed cells were numbered
    // first, hence header and table texts win over them.
    if (!std::is_sorted(cells.begin(), cells.end(), before)) std::sort(cells.begin(), cells.end(), before);
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells of one place now stand together, oldest first; each is skipped while a newer one
        // follows it. kept never passes i, so packing in place overwrites nothing still to be
        // read.
        if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row && cells[i + 1].column == cells[i].column)
            continue;
        cells[kept++] = cells[i];
    }
    cells.resize(kept);

    xml.clear();
    xml.reserve(512 + cells.size() * 32);
    xml += kXmlHead;
    // The schema fixes the order of the elements in a worksheet: dimension, views, format, cols,
    // sheetData, mergeCells, pageMargins. Excel reports a file with them in another order as
    // damaged.
    xml +=
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"";
    if (row_min == kRows && col_min == kColumns)
        xml += "A1";
    else
        append_range(xml, row_min, col_min, row_max, col_max);
    // The first sheet alone is marked selected; Excel treats several selected sheets as a group
    // and would edit them together.
    xml += first ? "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                 : "\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    xml += "<sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!widths.empty()) {
        xml += "<cols>";
        for (const auto& [column, width] : widths) {
            xml += "<col min=\"";
            append_uint(xml, static_cast<uint64_t>(column + 1));
            xml += "\" max=\"";
            append_uint(xml, static_cast<uint64_t>(column + 1));
            xml += "\" width=\"";
            // The width is turned back to the file's form here; the test below still looks at the
            // shown value.
            append_double(xml, stored_width(width));
            // Excel's default width is not marked as set.
            xml += width == 8.43 ? "\"/>" : "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    if (cells.empty()) {
        xml += "<sheetData/>";
    } else {
        xml += "<sheetData>";
        // Each row says the columns its block of 16 rows spans, from the
        // block's first written row on.
        long block = -1;
        char spans[32] = "";
        // One round for each row: i stands at the row's first cell and end just past its last,
        // which relies on the sorting above.
        for (size_t i = 0; i < cells.size();) {
            const long r = cells[i].row;
            size_t end = i;
            while (end < cells.size() && cells[end].row == r) ++end;
            // Rows ascend, so a higher block number means a new block, and its span is worked out
            // once and reused for its other rows. With cells in A1 and D5, rows 1 and 5 both say
            // "1:4"; row 17 starts the next block.
            if (r / 16 > block) {
                block = r / 16;
                // Within a row the cells are sorted, so its first and last give its bounds; the
                // loop below looks at the block's later rows cell by cell.
                long lo = cells[i].column, hi = cells[end - 1].column;
                for (size_t j = end; j < cells.size() && cells[j].row / 16 == block; ++j) {
                    lo = std::min(lo, cells[j].column);
                    hi = std::max(hi, cells[j].column);
                }
                std::snprintf(spans, sizeof spans, "%ld:%ld", lo + 1, hi + 1);
            }
            xml += "<row r=\"";
            append_uint(xml, static_cast<uint64_t>(r + 1));
            xml += "\" spans=\"";
            xml += spans;
            xml += "\">";
            for (size_t j = i; j < end; ++j) {
                const OutCell& c = cells[j];
                xml += "<c r=\"";
                append_cell(xml, c.row, c.column);
                if (c.is_number) {
                    xml += "\"><v>";
                    append_double(xml, c.number);
                } else {
                    // With t="s" the value is a position in the shared strings, so the strings
                    // part must list the texts in the order SharedStrings numbered them.
                    xml += "\" t=\"s\"><v>";
                    append_uint(xml, c.text);
                }
                xml += "</v></c>";
            }
            xml += "</row>";
            i = end;
        }
        xml += "</sheetData>";
    }
    if (!merged.empty()) {
        xml += "<mergeCells count=\"";
        append_uint(xml, merged.size());
        xml += "\">";
        for (const vorn::office::XlsxRange* m : merged) {
            xml += "<mergeCell ref=\"";
            append_range(xml, m->first_row, m->first_column, m->last_row, m->last_column);
            xml += "\"/>";
        }
        xml += "</mergeCells>";
    }
    xml +=
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    return {};
}

// A sheet name Excel takes: 1 to 31 characters, none of []:*?/\, not
// starting or ending with an apostrophe.
bool sheet_name_ok(const std::string& name) {
    // Counted in characters, so 31 Chinese ones pass. The empty name is refused first, since
    // front() and back() below need a character.
    if (name.empty() || chars(name) > 31) return false;
    if (name.find_first_of("[]:*?/\\") != std::string::npos) return false;
    return name.front() != '\'' && name.back() != '\'';
}

// Changes the letters A to Z alone. Bytes of multi-byte UTF-8 characters lie above them and stay
// whole, but accented capitals are not folded.
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// ---- the zip file -------------------------------------------------------------------------------

void put16(std::string& out, uint32_t v) {
    // Low byte first, the byte order of every number in a zip file, whatever the machine's own
    // order: 0x0021 becomes 21 00.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Builds the archive in two strings: zip takes each part's header and data, directory the matching
// entry. finish() joins them, so it comes after the last add(). After a failed add() the archive
// is not to be used; error says why.
struct Packer {
    std::string zip;
    std::string directory;
    uint32_t entries = 0;
    std::string error;

    bool add(const char* name, std::string_view data) {
        // Sizes are 32-bit fields in the zip headers, and zlib takes its input length as a 32-bit
        // number too.
        if (data.size() > 0xFFFFFFF0u) {
            error = std::string(name) + ": 檔案過大";
            return false;
        }
        z_stream z{};
        // Negative window bits ask for a raw deflate stream without zlib's own header and
        // checksum, which is what a zip entry holds.
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            error = "壓縮失敗";
            return false;
        }
        // With room for the worst case, a single deflate call with Z_FINISH can take the whole
        // part; no loop is needed.
        const uLong bound = deflateBound(&z, static_cast<uLong>(data.size()));
        std::string packed(bound, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        const int rc = deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        // Released before the result is looked at, so the failing path frees zlib's memory too.
        deflateEnd(&z);
        if (rc != Z_STREAM_END) {
            error = std::string(name) + ": 壓縮失敗";
            return false;
        }
        // Taken over the unpacked bytes, as a reader checks it after unpacking.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Where this part's header will begin, noted before anything is appended; the directory
        // entry uses it to point back. It fits 32 bits because the add() before would have failed
        // past the limit.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        const uint32_t name_length = static_cast<uint32_t>(std::strlen(name));
        // The local header.
        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, 8);
        put16(zip, 0);
        // The DOS date: years since 1980 in the high bits, then month x 32 plus day, so 1 x 32 + 1
        // = 0x21. The time before it is 0. Fixed values keep the clock out of the entry headers.
        put16(zip, 0x21);
        // The part is packed before its header is written, so checksum and sizes are known here
        // and no data descriptor has to follow the data.
        put32(zip, crc);
        put32(zip, static_cast<uint32_t>(packed.size()));
        put32(zip, static_cast<uint32_t>(data.size()));
        put16(zip, name_length);
        put16(zip, 0);
        zip += name;
        zip += packed;
        // Its central directory entry (a text file).
        put32(directory, 0x02014b50);
        put16(directory, 0);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 8);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, static_cast<uint32_t>(packed.size()));
        put32(directory, static_cast<uint32_t>(data.size()));
        put16(directory, name_length);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 1);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
        ++entries;
        // Keeps the offset of the next part, and the directory's start in finish(), within 32
        // bits.
        if (zip.size() > 0xFFFFFFF0u) {
            error = "活頁簿過大";
            return false;
        }
        return true;
    }

    std::string finish() {
        // Taken before the directory is appended, since the end record must say where the
        // directory starts.
        const uint32_t at = static_cast<uint32_t>(zip.size());
        zip += directory;
        put32(zip, 0x06054b50);
        put16(zip, 0);
        put16(zip, 0);
        put16(zip, entries);
        put16(zip, entries);
        put32(zip, static_cast<uint32_t>(directory.size()));
        put32(zip, at);
        put16(zip, 0);
        // zip is a member, so without the move the whole archive would be copied. The Packer is
        // spent afterwards.
        return std::move(zip);
    }
};

// The time in UTC, which the closing Z states, for the document properties; gmtime_r fills a local
// struct and not a shared one.
std::string now_w3c() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

// The first argument is ignored. The error pointer may be null; otherwise it receives the reason
// on failure and is emptied on success, so no old message stays in it.
int VORN_EXCEL_out1(const char*, const char* output_path, const std::vector<CVORN_EXCEL_Sheet>& sheets,
                    CString* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why.c_str();
        return 0;
    };
    const std::string out = output_path ? output_path : "";
    if (out.empty()) return fail("沒有輸出檔名");
    if (sheets.empty()) return fail(out + ": 沒有工作表");
    // Two sets for two messages: names finds exact repeats before any sheet is built, while "Data"
    // beside "data" passes it and is refused through folded as an unusable name.
    std::set<std::string> names, folded;
    for (const CVORN_EXCEL_Sheet& s : sheets)
        if (!names.insert(s.mo_Name.str()).second) return fail(out + ": 工作表重複: " + s.mo_Name.str());

    // Every part is made before anything is written: a sheet that cannot
    // be written leaves no file.
    SharedStrings sst;
    std::vector<std::string> sheet_parts(sheets.size());
    for (size_t k = 0; k < sheets.size(); ++k) {
        const std::string name = sheets[k].mo_Name.str();
        // Excel tells sheet names apart without regard to case.
        if (!sheet_name_ok(name) || !folded.insert(lower_ascii(name)).second)
            return fail(out + ": 工作表名稱不可用: \"" + name + "\"");
        // One string table goes through all sheets, so a text used on two sheets has one number.
        // Building the strings part before this loop ends would miss texts.
        if (std::string e = sheet_xml(sheets[k], k == 0, sst, sheet_parts[k]); !e.empty()) return fail(out + ": " + e);
    }
    // A book without texts has no strings part. Content types, relationships and the packing below
    // all ask this flag, since a part declared but not packed would make the file damaged.
    const bool with_strings = sst.count > 0;
    const size_t n = sheets.size();

    std::string types(kXmlHead);
    types +=
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/docProps/app.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/><Override "
        "PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override "
        "PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (size_t k = 0; k < n; ++k) {
        types += "<Override PartName=\"/xl/worksheets/sheet";
        // Sheet files are numbered from 1. The same k + 1 names the part here, in its relationship
        // and when it is packed.
        append_uint(types, k + 1);
        types += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    if (with_strings)
        types +=
            "<Override PartName=\"/xl/sharedStrings.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    types += "</Types>";

    std::string root_rels(kXmlHead);
    root_rels +=
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/><Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
        "Target=\"docProps/app.xml\"/></Relationships>";

    std::string book_rels(kXmlHead);
    book_rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    auto relation = [&](size_t id, const char* type, const std::string& target) {
        book_rels += "<Relationship Id=\"rId";
        append_uint(book_rels, id);
        book_rels += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        book_rels += type;
        book_rels += "\" Target=\"";
        book_rels += target;
        book_rels += "\"/>";
    };
    // Sheets take the first numbers so that the workbook can refer to sheet k as rId k + 1. With
    // two sheets the theme is rId3, the styles rId4 and the strings rId5.
    for (size_t k = 0; k < n; ++k) relation(k + 1, "worksheet", "worksheets/sheet" + std::to_string(k + 1) + ".xml");
    relation(n + 1, "theme", "theme/theme1.xml");
    relation(n + 2, "styles", "styles.xml");
    if (with_strings) relation(n + 3, "sharedStrings", "sharedStrings.xml");
    book_rels += "</Relationships>";

    std::string book(kXmlHead);
    book +=
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><fileVersion appName=\"xl\" "
        "lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/><workbookPr defaultThemeVersion=\"124226\"/>"
        "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/>"
        "</bookViews><sheets>";
    for (size_t k = 0; k < n; ++k) {
        book += "<sheet name=\"";
        // The name check lets & and " through, so the name is escaped here for an attribute and as
        // element text in the properties part.
        append_attribute(book, sheets[k].mo_Name.str());
        book += "\" sheetId=\"";
        append_uint(book, k + 1);
        book += "\" r:id=\"rId";
        append_uint(book, k + 1);
        book += "\"/>";
    }
    book += "</sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";

    std::string strings;
    if (with_strings) {
        // Just an estimate to spare reallocations: 24 bytes cover the plain tags of 16, while
        // escapes and the preserve attribute may take more and let the string grow.
        size_t size = 256;
        for (std::string_view s : sst.texts) size += s.size() + 24;
        strings.reserve(size);
        strings += kXmlHead;
        strings += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"";
        append_uint(strings, sst.count);
        strings += "\" uniqueCount=\"";
        append_uint(strings, sst.texts.size());
        strings += "\">";
        for (std::string_view s : sst.texts) append_shared(strings, s);
        strings += "</sst>";
    }

    std::string styles(kXmlHead);
    // Cells are written without a style number, so they all take format 0, the single entry of
    // cellXfs. Excel reserves the first two fills, none and gray125, which is why both are listed.
    styles +=
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts count=\"1\"><font>"
        "<sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>"
        "</fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
        "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\" xfId=\"0\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
        "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
        "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";

    // Read once, so that the created and modified times are the same.
    const std::string when = now_w3c();
    std::string core(kXmlHead);
    core +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created "
        "xsi:type=\"dcterms:W3CDTF\">" +
        when + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + when +
        "</dcterms:modified></cp:coreProperties>";

    std::string app(kXmlHead);
    app +=
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>Microsoft "
        "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector "
        "size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>";
    append_uint(app, n);
    app += "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"";
    // The size of the titles vector must match the names listed below it, one for each sheet.
    append_uint(app, n);
    app += "\" baseType=\"lpstr\">";
    for (const CVORN_EXCEL_Sheet& s : sheets) {
        app += "<vt:lpstr>";
        append_text(app, s.mo_Name.str());
        app += "</vt:lpstr>";
    }
    app +=
        "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false"
        "</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";

    Packer pack;
    // The && chain stops at the first part that fails, so pack.error keeps that part's message;
    // the sheet loop ends on the same flag.
    bool ok = pack.add("[Content_Types].xml", types) && pack.add("_rels/.rels", root_rels) &&
              pack.add("xl/_rels/workbook.xml.rels", book_rels);
    for (size_t k = 0; ok && k < n; ++k)
        ok = pack.add(("xl/worksheets/sheet" + std::to_string(k + 1) + ".xml").c_str(), sheet_parts[k]);
    ok = ok && pack.add("xl/workbook.xml", book) && (!with_strings || pack.add("xl/sharedStrings.xml", strings)) &&
         pack.add("xl/theme/theme1.xml", vorn::office::kXlsxTheme) && pack.add("xl/styles.xml", styles) &&
         pack.add("docProps/core.xml", core) && pack.add("docProps/app.xml", app);
    if (!ok) return fail(out + ": " + pack.error);
    // The sheets' XML is already packed, so its memory is given back before the archive is
    // completed and written.
    sheet_parts.clear();
    const std::string bytes = pack.finish();

    // Through the atomic writer, as every file we write: the old workbook
    // stays until the new one is whole on disk, a link is written through
    // and a device or FIFO refused.
    std::string why;
    if (!vorn::write_file_atomically(out, bytes, &why)) return fail("寫檔失敗: " + why);
    if (error) error->Empty();
    return 1;
}
