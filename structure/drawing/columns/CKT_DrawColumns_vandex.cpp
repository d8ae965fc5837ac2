// Rectangular column drawings from the column sheet of a Vandex rebar
// workbook: one row per story and column line (story, name, width, depth,
// main bars, bars per end face and per side face, the joint/confined and
// middle-zone hoops, the cross-tie counts of the side and end bars).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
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

    std::set<std::string> keys;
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
        if (keys.count(key.str())) {
            note(row, COL_NAME, key, "樓層與柱名重複, 略過此列 (以第一列為準)");
            ++skipped;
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
        keys.insert(key.str());
    }
    if (skipped > 0) {
        CString text;
        text.Format("NG: 柱: 略過 %d 列, 讀入 %d 列", skipped, static_cast<int>(out.size() - before));
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
}
