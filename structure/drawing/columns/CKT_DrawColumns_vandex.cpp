// Rectangular column drawings from the column sheet of a Vandex rebar
// workbook: one row per story and column line (story, name, width, depth,
// main bars, bars per end face and per side face, the joint/confined and
// middle-zone hoops, the cross-tie counts of the side and end bars).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Model.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "field_limits.h"
#include "string_helpers.h"
#include "xlsx_reader.h"

namespace {

constexpr const char* kSheet = "柱";

enum Column {
    COL_STORY = 0,
    COL_NAME,
    COL_WIDTH,
    COL_DEPTH,
    COL_BARS,
    COL_END_FACE,
    COL_SIDE_FACE,
    COL_HOOP_END,
    COL_HOOP_MIDDLE,
    COL_SIDE_TIES,
    COL_END_TIES,
    COL_COUNT
};

const char* const kFieldNames[COL_COUNT] = {"樓層", "柱名", "寬", "深", "主筋", "端面根數",
                                            "側面根數", "端部箍筋", "中段箍筋", "側面繫筋數", "端面繫筋數"};

void note(long row, int field, const CString& value, const char* why) {
    CString text;
    text.Format("NG: 柱 第%ld列 第%d欄(%s) \"%s\": %s", row + 1, field + 1, kFieldNames[field], value.GetString(), why);
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
}

// "12#8", "12 - #8", "12-#8": a count and a bar name, blanks and dashes
// between them ignored. False for anything else.
bool read_bars(const CString& text, long& count, long& size) {
    std::string s;
    for (char c : text.str())
        if (c != '-' && c != ' ' && c != '\t') s += c;
    size_t digits = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
    if (digits == 0 || digits > 4 || digits == s.size()) return false;
    size = REBAR_ID(s.substr(digits).c_str());
    return text_to_long(std::string_view(s).substr(0, digits), count) && count > 0 && size >= 0 && REBAR_AREA(size) > 0.0;
}

// Marks count inner bundles of the list as tied, spread along it.
void set_tie_count(CEdge_Rebar& edge, long count) {
    const long n = edge.inq_bundles();
    for (CBundle_Rebar& b : edge.mo_Bundles) b.ml_Tie = 0;
    const long inner = std::max<long>(n - 2, 0);
    const long k = std::clamp<long>(count, 0, inner);
    for (long t = 0; t < k; ++t) {
        const long i = 1 + (2 * t + 1) * inner / (2 * k);
        edge.mo_Bundles[static_cast<size_t>(i)].ml_Tie = 1;
    }
    edge.set_ties(std::max<long>(count, 0));
}

struct BookRelease {
    void operator()(VORN_LibXL_Book* book) const { VORN_LibXL_release(book); }
};

}  // namespace

void CKT_DrawColumns::import_Vandex(CKT_Model* building, CString& path, std::vector<CKT_DrawColumns*>& out) {
    CString why;
    std::unique_ptr<VORN_LibXL_Book, BookRelease> book(VORN_LibXL_open_book(path.GetString(), &why));
    if (!book) throw VORN_LibXL_open_refusal(path.GetString(), why);
    const VORN_LibXL_Sheet* sheet = VORN_LibXL_get_sheet(book.get(), kSheet);
    // The columns are all on the one sheet: a workbook without it has
    // nothing to read, and is refused as a file that is no workbook is.
    if (!sheet) {
        CString text;
        text.Format("NG: no such sheet=%s", kSheet);
        throw text;
    }

    struct Taken {
        long row;                 // the first row of its story and name
        std::string cells;        // its cells after the name
        std::vector<long> others;  // rows of that story and name that differ
    };
    std::map<std::string, Taken> keys;
    std::vector<std::string> order;  // the keys as first met
    int skipped = 0;  // rows named and left out
    const size_t before = out.size();
    const long first = VORN_LibXL_first_row(sheet), last = VORN_LibXL_last_row(sheet);
    for (long row = first + 2; first >= 0 && row <= last; ++row) {
        CString cell[COL_COUNT];
        for (int c = 0; c < COL_COUNT; ++c) {
            VORN_LibXL_read_cell_string(sheet, row, c, cell[c], 0);
            cell[c].Trim();
        }
        if (cell[COL_STORY].IsEmpty() && cell[COL_NAME].IsEmpty()) continue;  // a blank row
        if (cell[COL_STORY].IsEmpty() || cell[COL_NAME].IsEmpty()) {
            const int field = cell[COL_STORY].IsEmpty() ? COL_STORY : COL_NAME;
            note(row, field, cell[field], "未填, 略過此列");
            ++skipped;
            continue;
        }
        CString key;
        key.Format("%s,%s", cell[COL_STORY].GetString(), cell[COL_NAME].GetString());
        // The writer gives every column of a group a row under the group's
        // name, each saying the same: such a row is the group's once more.
        // A row of that story and name whose cells differ (a column edited
        // in the workbook) is not taken, and said, the first standing for
        // the group.
        std::string cells;
        for (int c = COL_WIDTH; c < COL_COUNT; ++c) {
            cells += cell[c].str();
            cells += '\x1f';
        }
        if (const auto seen = keys.find(key.str()); seen != keys.end()) {
            if (seen->second.cells != cells) {
                seen->second.others.push_back(row);
                ++skipped;
            }
            continue;
        }
        // Sizes and counts are decimal numbers ("0x1p5" is none), the sizes
        // at least 1 cm, the counts whole and not negative (empty: none).
        double size_of[2] = {0.0, 0.0};
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const int field = k == 0 ? COL_WIDTH : COL_DEPTH;
            double& v = size_of[k];
            if (!text_to_double(cell[field].str(), v)) {
                note(row, field, cell[field], "不是十進位數字, 略過此列");
                ok = false;
            } else if (v < 0.0) {
                note(row, field, cell[field], "尺寸為負, 略過此列");
                ok = false;
            } else if (v < 1.0) {
                note(row, field, cell[field], "小於 1 cm, 略過此列");
                ok = false;
            } else if (!vorn::within(vorn::Field::column_section, v)) {
                note(row, field, cell[field],
                     (vorn::out_of_bounds(vorn::Field::column_section, cell[field].view()) + " (cm), 略過此列").c_str());
                ok = false;
            }
        }
        const double width = size_of[0], depth = size_of[1];
        long count = 0, size = -1;
        if (ok && !read_bars(cell[COL_BARS], count, size)) {
            note(row, COL_BARS, cell[COL_BARS], "無法讀取主筋 (如 12#8), 略過此列");
            ok = false;
        }
        long counts[COL_COUNT] = {};
        for (int field : {COL_END_FACE, COL_SIDE_FACE, COL_SIDE_TIES, COL_END_TIES}) {
            if (!ok || cell[field].IsEmpty()) continue;
            if (!text_to_long(cell[field].str(), counts[field]) || counts[field] < 0) {
                note(row, field, cell[field], "不是 0 以上的整數, 略過此列");
                ok = false;
            }
        }
        if (!ok) {
            ++skipped;
            continue;
        }
        const long nEnd = counts[COL_END_FACE], nSide = counts[COL_SIDE_FACE];
        CVORN_Stirrup hoop_end, hoop_middle;
        if (!cell[COL_HOOP_END].IsEmpty() && !hoop_end.init(cell[COL_HOOP_END].GetString()))
            note(row, COL_HOOP_END, cell[COL_HOOP_END], "無法讀取箍筋, 以空白計");
        if (!cell[COL_HOOP_MIDDLE].IsEmpty() && !hoop_middle.init(cell[COL_HOOP_MIDDLE].GetString()))
            note(row, COL_HOOP_MIDDLE, cell[COL_HOOP_MIDDLE], "無法讀取箍筋, 以空白計");
        const long side_ties = counts[COL_SIDE_TIES], end_ties = counts[COL_END_TIES];

        auto drawing = std::make_unique<CKT_DrawColumns_RECT>();
        drawing->set_name(cell[COL_NAME]);
        drawing->set_floor_start(building ? building->get_floor(cell[COL_STORY]) : nullptr, 1);
        drawing->set_dimension(width, depth);
        // The workbook gives no confined length: the drawing takes the one a
        // column drawing read without it takes (ACI 318-11 21.6.4.1 without
        // the clear height: the larger section size, at least 45 cm, on the
        // design's steps), so that it is not drawn and counted with none.
        drawing->set_confined_length(static_cast<float>(CVORN_DesignCtl_Column_RC::get()->modify_confined_length(
            std::max({45.0, width, depth}))));
        drawing->init_rebar(count, nEnd, nSide, size, 4.0);
        drawing->get_stirrup(0) = hoop_end;
        drawing->get_stirrup(1) = hoop_end;
        drawing->get_stirrup(2) = hoop_middle;
        set_tie_count(drawing->get_end_bars(), end_ties);
        set_tie_count(drawing->get_side_bars(), side_ties);
        out.push_back(drawing.release());
        keys.emplace(key.str(), Taken{row, cells, {}});
        order.push_back(key.str());
    }
    // A group's rows that say otherwise than its first, one line a group.
    CString differing;
    for (const std::string& key : order) {
        const Taken& t = keys[key];
        if (t.others.empty()) continue;
        CString rows, left, text;
        for (long r : t.others) rows.AppendFormat("%s%ld", rows.IsEmpty() ? "" : ", ", r + 1);
        if (t.others.size() == 1) left = "此列";
        else left.Format(" %d 列", static_cast<int>(t.others.size()));
        text.Format("NG: 柱 第%s列 第%d欄(%s) \"%s\": 與第%ld列同樓層同柱名而內容不同, 略過%s (以第%ld列為準)",
                    rows.GetString(), COL_NAME + 1, kFieldNames[COL_NAME], key.c_str(), t.row + 1,
                    left.GetString(), t.row + 1);
        differing += (differing.IsEmpty() ? "" : "\n") + text;
    }
    // One message for them all (each is a box on the desktop).
    if (!differing.IsEmpty()) CVORN_Diagnostics::sink().report(differing.GetString(), CVORN_Diagnostics::kWarning);
    if (skipped > 0) {
        CString text;
        text.Format("NG: 柱: 略過 %d 列, 讀入 %d 列", skipped, static_cast<int>(out.size() - before));
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
}
