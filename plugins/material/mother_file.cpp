/*
 * Turns take-off lines into the text of a mother file and back, in two forms that differ in the
 * width of the story column. Going out, write calls text_of for the UTF-8 text, converts it to
 * code page 950 and replaces the file only when both steps worked. Coming in, read checks the raw
 * bytes, decodes them, splits them into rows and passes each data row through cells_of and fill.
 * Both directions share number_problem and kNumberCells, so their limits on lengths, weights and
 * areas stay the same. A failure comes back as false with the reason in why.
 */
#include "mother_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

#include "atomic_write.h"
#include "input_file.h"
#include "string_helpers.h"
#include "text_codec.h"

namespace mother_file {

namespace {

// The generator's heading: the story cell 8 wide.
const char* const kHeadingGenerated[4] = {
    "┌──┬────┬───────┬────────┬────┬────┬──┬──┬────┬───┬─────┬────┬───────┬──┬──┬──────┬───┬───┬───┬───┐",
    "│項次│樓   層 │名          稱│規            格│材    質│單位長度│數量│倍數│ 總長度 │單位重│總　重　量│油漆面積│   螺栓規格   │螺栓│螺栓│   剪力釘   │剪力釘│剪力釘│三面漆│四面漆│",
    "│    │        │              │                │        │  (m/支)│(支)│    │  ( m ) │(Kg/m)│   (Kg)   │  ( ㎡) │              │數量│總量│    規格    │ 數量 │ 總量 │ 用量 │ 用量 │",
    "├──┼────┼───────┼────────┼────┼────┼──┼──┼────┼───┼─────┼────┼───────┼──┼──┼──────┼───┼───┼───┼───┤",
};
// Save's heading: the story cell 4 wide.
const char* const kHeadingSaved[4] = {
    "┌──┬──┬───────┬────────┬────┬────┬──┬──┬────┬───┬─────┬────┬───────┬──┬──┬──────┬───┬───┬───┬───┐",
    "│項次│樓層│名          稱│規            格│材    質│單位長度│數量│倍數│ 總長度 │單位重│總　重　量│油漆面積│   螺栓規格   │螺栓│螺栓│   剪力釘   │剪力釘│剪力釘│三面漆│四面漆│",
    "│    │    │              │                │        │  (m/支)│(支)│    │  ( m ) │(Kg/m)│   (Kg)   │  ( ㎡) │              │數量│總量│    規格    │ 數量 │ 總量 │ 用量 │ 用量 │",
    "├──┼──┼───────┼────────┼────┼────┼──┼──┼────┼───┼─────┼────┼───────┼──┼──┼──────┼───┼───┼───┼───┤",
};
// The closing lines, two blanks before the line feed.
const char* const kClosingGenerated = "└──┴────┴───────┴────────┴────┴────┴──┴──┴────┴───┴─────┴────┴───────┴──┴──┴──────┴───┴───┴───┴───┘  \n";
const char* const kClosingSaved = "└──┴──┴───────┴────────┴────┴────┴──┴──┴────┴───┴─────┴────┴───────┴──┴──┴──────┴───┴───┴───┴───┘  \n";

// The bar is three bytes in UTF-8, so the positions used with it count bytes and step over it by
// kBarBytes, not by one.
constexpr std::string_view kBar = "\xE2\x94\x82";  // "│"
constexpr size_t kBarBytes = kBar.size();
constexpr int kCells = 20;

// A bar inside a name would split one cell into two on reading, giving 21 cells instead of 20, and
// a line break would split the row itself.
bool unfit_text(const char* text) {
    std::string_view t(text);
    return t.find(kBar) != std::string_view::npos || t.find_first_of("\r\n") != std::string_view::npos;
}

// The 20 arguments must keep the order and types of the format's fields. fill reads them back by
// the same positions, so a column added or moved has to change here, in both headings and closing
// lines, in number_of and in fill. The two forms differ in the second field only.
CString row_of(Form form, int item, const CKT_Material_Center& l) {
    CString row;
    row.Format(form == Form::generated
                   ? "│%4d│%8s│%14s│%16s│%8s│%8.3f│%4d│%4d│%8.1f│%6.2f│%10.1f│%8.1f│%14s│%4d│%4d│%12s│%6d│%6d│%6.1f│%6.1f│\n"
                   : "│%4d│%4s│%14s│%16s│%8s│%8.3f│%4d│%4d│%8.1f│%6.2f│%10.1f│%8.1f│%14s│%4d│%4d│%12s│%6d│%6d│%6.1f│%6.1f│\n",
               item, l.get_moFloor(), l.get_moName(), l.get_moArchitecture(), l.get_moMaterail(), l.get_mdUnitLength(),
               l.get_mnQuanity(), l.get_mnMultiple(), l.get_mdTotalLength(), l.get_mdUnitWeight(),
               l.get_mdTotalWeight(), l.get_mdPaintArae(), l.get_moBoltName(), l.get_mnBoltQuanity(),
               l.get_mnBoltTotal(), l.get_moNailName(), l.get_mnNailQuanity(), l.get_mnNailTotal(),
               l.get_md3SidePaint(), l.get_md4SidePaint());
    return row;
}

std::string trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// The cells of a row: the texts between its "│", blanks around each
// removed. False when the line does not begin and end with one.
bool cells_of(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    const std::string row = trimmed(line);
    std::string_view r(row);
    // The length test keeps a lone bar from being taken for both the opening and the closing one.
    if (r.size() < 2 * kBarBytes || r.substr(0, kBarBytes) != kBar || r.substr(r.size() - kBarBytes) != kBar)
        return false;
    // The last bar is known to be there, so find succeeds for each cell and end is never npos. For
    // "│a││", 10 bytes long, the cell from 3 to 4 gives "a", the one from 7 to 7 gives an empty
    // text, then at is 10 and the loop ends.
    size_t at = kBarBytes;
    while (at < r.size()) {
        const size_t end = r.find(kBar, at);
        cells.push_back(trimmed(r.substr(at, end - at)));
        at = end + kBarBytes;
    }
    return true;
}

bool number_cell(const std::string& cell, double& value) {
    value = 0;
    return cell.empty() || text_to_double(cell, value);
}

bool count_cell(const std::string& cell, int& value) {
    value = 0;
    if (cell.empty()) return true;
    long v = 0;
    // long can be wider than int, so the range is tested before the cast; 3000000000 is refused
    // instead of being cut to some other count.
    if (!text_to_long(cell, v) || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The number cells (lengths m, weights kg, areas m²): none is below 0, and
// none so large that its cell would not hold it as written.
constexpr int kNumberCells[] = {5, 8, 9, 10, 11, 18, 19};
constexpr double kNumberMax = 1e9;

const char* number_cell_name(int i) {
    switch (i) {
        case 5: return "單位長度";
        case 8: return "總長度";
        case 9: return "單位重量";
        case 10: return "總重量";
        case 11: return "油漆面積";
        case 18: return "三面油漆";
        default: return "四面油漆";
    }
}

// Why the number of cell i is none the file holds, "" when it is one.
std::string number_problem(int i, double value) {
    // Stated as what is allowed, so that a NaN, for which both comparisons fail, is refused too. 0
    // passes; 1e9 itself does not.
    if (value >= 0.0 && value < kNumberMax) return {};
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.6g", value);
    // Cells are numbered from 0 in the code and from 1 in the messages: cell 5 is reported as
    // column 6.
    return "第 " + std::to_string(i + 1) + " 欄" + number_cell_name(i) + " " + shown + " 不在 0 至 1e9 之間";
}

// The cell numbers must match those of the setters in fill, or the writer would test one field and
// name another. The default stands for cell 19, the one member of kNumberCells without a case.
double number_of(int i, const CKT_Material_Center& l) {
    switch (i) {
        case 5: return l.get_mdUnitLength();
        case 8: return l.get_mdTotalLength();
        case 9: return l.get_mdUnitWeight();
        case 10: return l.get_mdTotalWeight();
        case 11: return l.get_mdPaintArae();
        case 18: return l.get_md3SidePaint();
        default: return l.get_md4SidePaint();
    }
}

std::string at_line(const std::string& path, size_t line) { return path + "的第" + std::to_string(line) + "行"; }

// The line's fields, or why not.
bool fill(const std::vector<std::string>& cells, CKT_Material_Center& l, std::string& why) {
    // Checked before anything is indexed, since the code below takes cells by fixed position up to
    // 19.
    if (cells.size() != static_cast<size_t>(kCells)) {
        why = "有 " + std::to_string(cells.size()) + " 欄, 應為 " + std::to_string(kCells) + " 欄";
        return false;
    }
    // Cells 5, 8 to 11, 18 and 19 are lengths, weights and areas; 6, 7, 13,
    // 14, 16 and 17 counts.
    double d[20] = {};
    int n[20] = {};
    for (int i : kNumberCells) {
        if (!number_cell(cells[static_cast<size_t>(i)], d[i])) {
            why = "第 " + std::to_string(i + 1) + " 欄不是數值: " + cells[static_cast<size_t>(i)];
            return false;
        }
        if (std::string problem = number_problem(i, d[i]); !problem.empty()) {
            why = problem;
            return false;
        }
    }
    for (int i : {6, 7, 13, 14, 16, 17})
        if (!count_cell(cells[static_cast<size_t>(i)], n[i])) {
            why = "第 " + std::to_string(i + 1) + " 欄不是整數: " + cells[static_cast<size_t>(i)];
            return false;
        }
    // The setters run only after every number and count has passed, so a refused row leaves l as
    // it was. Cell 0, the item number, is neither checked nor stored; text_of numbers the rows
    // afresh.
    l.set_moFloor(cells[1].c_str());
    l.set_moName(cells[2].c_str());
    l.set_moArchitecture(cells[3].c_str());
    l.set_moMaterail(cells[4].c_str());
    l.set_mdUnitLength(d[5]);
    l.set_mnQuanity(n[6]);
    l.set_mnMultiple(n[7]);
    l.set_mdTotalLength(d[8]);
    l.set_mdUnitWeight(d[9]);
    l.set_mdTotalWeight(d[10]);
    l.set_mdPaintArae(d[11]);
    l.set_moBoltName(cells[12].c_str());
    l.set_mnBoltQuanity(n[13]);
    l.set_mnBoltTotal(n[14]);
    l.set_moNailName(cells[15].c_str());
    l.set_mnNailQuanity(n[16]);
    l.set_mnNailTotal(n[17]);
    l.set_md3SidePaint(d[18]);
    l.set_md4SidePaint(d[19]);
    return true;
}

}  // namespace

// Each line is checked before its row is appended, so on failure text holds the heading and the
// rows before the bad one and must not be used. The item number printed in a row is the same one
// that why names.
bool text_of(Form form, const std::vector<const CKT_Material_Center*>& lines, std::string& text, std::string& why) {
    text.clear();
    for (const char* h : form == Form::generated ? kHeadingGenerated : kHeadingSaved) {
        text += h;
        text += '\n';
    }
    int item = 0;
    for (const CKT_Material_Center* l : lines) {
        ++item;
        for (const char* t : {l->get_moFloor(), l->get_moName(), l->get_moArchitecture(), l->get_moMaterail(),
                              l->get_moBoltName(), l->get_moNailName()})
            if (unfit_text(t)) {
                why = "第 " + std::to_string(item) + " 項的文字含有 │ 或換行, 無法寫成母檔: " + t;
                return false;
            }
        // What the reader would refuse is not written.
        for (int i : kNumberCells)
            if (std::string problem = number_problem(i, number_of(i, *l)); !problem.empty()) {
                why = "第 " + std::to_string(item) + " 項 (" + l->get_moArchitecture() + ") 無法寫成母檔: " + problem;
                return false;
            }
        text += row_of(form, item, *l).str();
    }
    text += form == Form::generated ? kClosingGenerated : kClosingSaved;
    return true;
}

bool write(const std::string& path, Form form, const std::vector<const CKT_Material_Center*>& lines,
           std::string& why) {
    std::string text;
    if (!text_of(form, lines, text, why)) return false;
    std::string bytes;
    try {
        // The conversion throws for a character without a code page 950 form. It runs before the
        // file is touched, so an old file stays in place.
        bytes = vorn::utf8_to_cp950(text);
    } catch (const std::exception& e) {
        why = std::string("無 Big5 字碼的文字: ") + e.what();
        return false;
    }
    std::string error;
    if (!vorn::write_file_atomically(path, bytes, &error)) {
        why = error;
        return false;
    }
    return true;
}

bool read(const std::string& path, Lines& lines, std::string& why, bool* opened) {
    lines.clear();
    // opened stays false when read_input fails and turns true before the content is judged. A
    // caller can thus tell a file that could not be read from one that is no mother file.
    if (opened) *opened = false;
    std::string bytes, error;
    if (!vorn::read_input(path, vorn::kInputMaxText, bytes, error)) {
        why = error;
        return false;
    }
    if (opened) *opened = true;
    // A mother file is text: a control character other than a tab (a NUL
    // would cut a cell short) is no part of one. Below 0x20 the bytes are
    // the same in both code pages.
    size_t line_no = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') ++line_no;
        // A CR ends a line (CRLF) or the file, never stands inside one.
        const bool line_end = c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n'));
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && !line_end) || c == 0x7F) {
            why = at_line(path, line_no) + "含控制字元";
            return false;
        }
    }
    std::string text;
    try {
        text = vorn::decode(bytes, vorn::detect_encoding(bytes));
    } catch (const std::exception& e) {
        why = path + ": 不是 UTF-8 或 Big5 的文字: " + e.what();
        return false;
    }
    // These are views into text, which must stay unchanged while rows is in use. Blank lines are
    // kept, so rows[i] is line i + 1 in the messages. A final line feed adds no row: "a\nb\n"
    // gives two.
    std::vector<std::string_view> rows;
    std::string_view all(text);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rows.push_back(line);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    }
    if (rows.size() < 4) {
        why = path + ": 只有 " + std::to_string(rows.size()) + " 行, 不足表頭的 4 行";
        return false;
    }
    if (rows[0].find("┌") == std::string_view::npos) {
        why = at_line(path, 1) + "不是母檔表頭的上框 (┌)";
        return false;
    }
    // 0 until the closing line is met, then its line number. Data starts at index 4, so that
    // number is at least 5 and cannot be mistaken for 0.
    size_t closing = 0;
    std::vector<std::string> cells;
    for (size_t i = 4; i < rows.size(); ++i) {
        if (closing) {
            if (!blank(rows[i])) {
                why = at_line(path, i + 1) + "在母檔的結尾行之後";
                return false;
            }
            continue;
        }
        // Tested before cells_of, which would refuse the closing line because it does not begin
        // with a bar.
        if (rows[i].find("└") != std::string_view::npos) {
            closing = i + 1;
            continue;
        }
        if (blank(rows[i])) continue;
        if (!cells_of(rows[i], cells)) {
            why = at_line(path, i + 1) + "不是以 │ 分隔的資料列";
            return false;
        }
        auto l = std::make_unique<CKT_Material_Center>();
        std::string detail;
        if (!fill(cells, *l, detail)) {
            why = at_line(path, i + 1) + detail;
            return false;
        }
        // A row enters lines only once fill has accepted it. Rows accepted earlier remain there
        // when a later one fails.
        lines.push_back(std::move(l));
    }
    // A heading followed directly by a closing line is a whole file: the result is true with no
    // lines.
    if (!closing) {
        why = path + ": 沒有母檔的結尾行 (└), 檔案不完整";
        return false;
    }
    return true;
}

}  // namespace mother_file
