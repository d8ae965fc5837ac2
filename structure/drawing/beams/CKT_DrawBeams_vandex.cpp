// Beam drawings from a Vandex rebar workbook: the girder, beam and ground
// beam sheets ("大梁配筋", "小梁配筋", "地梁配筋") list the bars span by span,
// four rows a span from the sheet's third row on:
//   row r:     story, span, width, depth, (not read), top layer 1 L M R,
//              side bars, stirrups L M R
//   row r + 1: top layer 2 L M R (columns 5 to 7)
//   row r + 2: bottom layer 2 L M R
//   row r + 3: bottom layer 1 L M R
// Each span becomes a single-span drawing on its story. The workbook gives
// no geometry beyond the section: every span is 678 long between the
// centres of two 58-wide columns 400 deep, level with its neighbours.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "field_limits.h"
#include "string_helpers.h"
#include "xlsx_reader.h"

namespace {

const char* const kSheets[3] = {"大梁配筋", "小梁配筋", "地梁配筋"};

enum Column { COL_STORY = 0, COL_SPAN = 1, COL_WIDTH = 2, COL_DEPTH = 3, COL_TOP = 5, COL_SIDE = 8, COL_STIRRUP = 9 };

struct BookRelease {
    void operator()(VORN_LibXL_Book* book) const { VORN_LibXL_release(book); }
};

CString cell(const VORN_LibXL_Sheet* sheet, long row, long column) {
    CString text;
    VORN_LibXL_read_cell_string(sheet, row, column, text, 0);
    text.Trim();
    return text;
}

// A group skipped or a cell not taken, named by workbook, sheet, row and
// column (both from 1).
void note(const CString& file, const char* sheet, long row, long column, const CString& value, const char* why) {
    CString text;
    text.Format("NG: %s: %s 第%ld列 第%ld欄 \"%s\": %s", file.GetString(), sheet, row + 1, column + 1,
                value.GetString(), why);
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
}

// A size in cm: the whole cell a decimal number ("0x1p5" is none), else
// false.
bool read_size(const CString& text, double& out) { return text_to_double(text.str(), out); }

// A bar group: "4#8", "4-#8", "4 - #8", or empty / "0" for none.
bool read_bars(const CString& text, CTeam_Rebar& out) {
    std::string s;
    for (char c : text.str())
        if (c != ' ' && c != '\t') s += c;
    out = CTeam_Rebar{};
    if (s.empty() || s == "0") return true;
    const size_t hash = s.find('#');
    if (hash == std::string::npos) return false;
    std::string digits = s.substr(0, hash);
    if (!digits.empty() && digits.back() == '-') digits.pop_back();
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long count = 0;
    const long size = REBAR_ID(s.substr(hash).c_str());
    if (!text_to_long(digits, count) || count > 255 || size < 0 || REBAR_AREA(size) <= 0.0) return false;
    out = CTeam_Rebar{count > 0 ? size : -1, count};
    return true;
}

// What the import reads of the group starting at row r: its sizes, bars,
// side bars and stirrups (the story and the name are its key), one cell
// after another.
std::string group_cells(const VORN_LibXL_Sheet* sheet, long r) {
    std::string out;
    auto add = [&](long row, long column) {
        out += cell(sheet, row, column).str();
        out += '\x1f';
    };
    add(r, COL_WIDTH);
    add(r, COL_DEPTH);
    for (long k = 0; k < 4; ++k)
        for (long z = 0; z < 3; ++z) add(r + k, COL_TOP + z);
    add(r, COL_SIDE);
    for (long z = 0; z < 3; ++z) add(r, COL_STIRRUP + z);
    return out;
}

}  // namespace

void CKT_DrawBeams_Exchange::import_Vandex(CKT_Model* building, const CString& path,
                                  std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings) {
    CString why;
    std::unique_ptr<VORN_LibXL_Book, BookRelease> book(VORN_LibXL_open_book(path.GetString(), &why));
    if (!book) throw VORN_LibXL_open_refusal(path.GetString(), why);
    int found = 0;
    for (const char* name : kSheets)
        if (VORN_LibXL_get_sheet(book.get(), name)) ++found;
    if (found == 0) {
        CString text;
        text.Format("NG: %s: 活頁簿中沒有 %s, %s, %s 任一工作表", path.GetString(), kSheets[0], kSheets[1], kSheets[2]);
        throw text;
    }

    struct Taken {
        const char* sheet;  // the group's first row, on this sheet
        long row;
        std::string cells;  // what the import reads of it
        CString name;       // the span name, as the sheet has it
        std::vector<std::pair<const char*, long>> others;  // rows that differ
    };
    std::map<std::string, Taken> keys;
    std::vector<std::string> order;  // the keys as first met
    int skipped = 0;  // groups named and left out
    const size_t before = drawings.size();
    for (const char* name : kSheets) {
        const VORN_LibXL_Sheet* sheet = VORN_LibXL_get_sheet(book.get(), name);
        if (!sheet) {
            CString text;
            text.Format("NG: no such sheet=%s", name);
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kInfo);
            continue;
        }
        const long first = VORN_LibXL_first_row(sheet), limit = VORN_LibXL_last_row(sheet) + 1;
        for (long r = first + 2; first >= 0 && r < limit; r += 4) {
            const CString story = cell(sheet, r, COL_STORY), span_name = cell(sheet, r, COL_SPAN);
            if (story.IsEmpty() && span_name.IsEmpty()) continue;  // no group
            if (story.IsEmpty() || span_name.IsEmpty()) {
                const long field = story.IsEmpty() ? COL_STORY : COL_SPAN;
                note(path, name, r, field, "", "未填, 略過此跨");
                ++skipped;
                continue;
            }
            CString key;
            key.Format("%s,%s", story.GetString(), span_name.GetString());
            // The writer lists every beam of a group under the group's name,
            // each with the group's section and bars: a row that says the
            // same again is the group's once more. A row of that story and
            // name whose cells differ (a beam edited in the workbook) is not
            // taken, and said, the first standing for the group.
            const std::string cells = group_cells(sheet, r);
            if (const auto seen = keys.find(key.str()); seen != keys.end()) {
                if (seen->second.cells != cells) {
                    seen->second.others.emplace_back(name, r);
                    ++skipped;
                }
                continue;
            }
            const CString width_text = cell(sheet, r, COL_WIDTH), depth_text = cell(sheet, r, COL_DEPTH);
            double width = 0.0, depth = 0.0;
            if (!read_size(width_text, width)) {
                note(path, name, r, COL_WIDTH, width_text, "寬度不是數字, 略過此跨");
                ++skipped;
                continue;
            }
            if (!read_size(depth_text, depth)) {
                note(path, name, r, COL_DEPTH, depth_text, "深度不是數字, 略過此跨");
                ++skipped;
                continue;
            }
            if (width < 0.0 || depth < 0.0) {
                note(path, name, r, width < 0.0 ? COL_WIDTH : COL_DEPTH, width < 0.0 ? width_text : depth_text,
                     "尺寸為負, 略過此跨");
                ++skipped;
                continue;
            }
            if (width < 1.0 || depth < 1.0) {
                note(path, name, r, width < 1.0 ? COL_WIDTH : COL_DEPTH, width < 1.0 ? width_text : depth_text,
                     "小於 1 cm, 略過此跨");
                ++skipped;
                continue;
            }
            if (!vorn::within(vorn::Field::beam_size, width) || !vorn::within(vorn::Field::beam_size, depth)) {
                const bool wide = !vorn::within(vorn::Field::beam_size, width);
                const CString& text = wide ? width_text : depth_text;
                note(path, name, r, wide ? COL_WIDTH : COL_DEPTH, text,
                     (vorn::out_of_bounds(vorn::Field::beam_size, text.view()) + " (cm), 略過此跨").c_str());
                ++skipped;
                continue;
            }
            // A span on a story the building lacks would make a drawing of
            // no story, which the text model file refuses to read back:
            // skipped and named.
            CKT_Floor* floor = building ? building->get_floor(story) : nullptr;
            if (!floor) {
                note(path, name, r, COL_STORY, story, "建物中沒有此樓層, 略過此跨");
                ++skipped;
                continue;
            }

            // Top layers 1 and 2, bottom layers 2 and 1, down the group.
            struct Place {
                long row;
                int face, layer;
            };
            const Place places[4] = {{r, 0, 0}, {r + 1, 0, 1}, {r + 2, 1, 1}, {r + 3, 1, 0}};
            CTeam_Rebar bars[2][2][3];  // face, layer, zone
            bool ok = true;
            for (const Place& at : places)
                for (int z = 0; z < 3 && ok; ++z) {
                    const CString text = cell(sheet, at.row, COL_TOP + z);
                    if (!read_bars(text, bars[at.face][at.layer][z])) {
                        note(path, name, at.row, COL_TOP + z, text, "鋼筋無法讀取 (如 4#8, 根數至多 255), 略過此跨");
                        ok = false;
                    }
                }
            if (!ok) {
                ++skipped;
                continue;
            }
            std::string side = cell(sheet, r, COL_SIDE).str();
            while (!side.empty() && (side.back() == 'E' || side.back() == 'F' || side.back() == '.' ||
                                     side.back() == ' '))
                side.pop_back();
            CTeam_Rebar side_bars;
            // "-" is the writer's cell for a span without side bars.
            if (side == "-") side.clear();
            if (!read_bars(CString(side.c_str()), side_bars)) {
                note(path, name, r, COL_SIDE, cell(sheet, r, COL_SIDE), "腰筋無法讀取, 以無腰筋計");
                side_bars = CTeam_Rebar{};
            }
            CVORN_Stirrup stirrups[3];
            for (int z = 0; z < 3; ++z) {
                const CString text = cell(sheet, r, COL_STIRRUP + z);
                if (!text.IsEmpty() && !stirrups[z].init(text.GetString()))
                    note(path, name, r, COL_STIRRUP + z, text, "箍筋無法讀取, 以無箍筋計");
            }

            auto span = std::make_unique<CKT_DrawSpan>();
            span->set_name(span_name);
            span->set_dimension(width, depth);
            span->set_Length_C2C(678.0);
            span->set_relative_height(0.0);
            span->set_UpColumn_Width_L(58.0);
            span->get_support_LD().set(CVORN_Support::TYPE_C, nullptr, 58.0f, 400.0f);
            span->reset_rebar();
            // Each zone keeps its own size ("4#8 | 2#8 | 4#7": #7 at the
            // right end only).
            for (int f = 0; f < 2; ++f)
                for (int z = 0; z < 3; ++z) {
                    CKT_Beam_Rebar_Group& group = span->get_rebar().mo_Core[z].mo_Group[f];
                    for (int layer = 0; layer < 2; ++layer) {
                        const CTeam_Rebar& b = bars[f][layer][z];
                        if (b.is_empty()) continue;
                        // The first layer with bars gives the group's
                        // size; the other keeps its own.
                        if (group.inq_count() == 0) group.ml_Size = b.ml_Size;
                        group.ml_Num[layer] = b.ml_Num;
                        group.set_size_of(layer, b.ml_Size);
                    }
                }
            span->get_rebar().ml_Torsion_Size = side_bars.ml_Size;
            span->get_rebar().ml_Torsion_Num = side_bars.ml_Num;
            for (int z = 0; z < 3; ++z) span->get_rebar().mo_Core[z].mo_Stirrup = stirrups[z];

            auto drawing = std::make_unique<CKT_DrawBeams>();
            drawing->set_format_drawing(CKT_DrawBeams::FORMAT_ELEVATION);
            drawing->set_floor_start(floor, 1);
            drawing->ml_Text_Layers[0] = drawing->ml_Text_Layers[1] = 2;  // two layers a face and zone
            drawing->set_name(key);
            drawing->add_record(span.release());
            drawings.push_back(std::move(drawing));
            keys.emplace(key.str(), Taken{name, r, cells, span_name, {}});
            order.push_back(key.str());
        }
    }
    // A group's rows that say otherwise than its first, one line a group.
    CString differing;
    for (const std::string& key : order) {
        const Taken& t = keys[key];
        if (t.others.empty()) continue;
        CString rows;
        const char* sheet = nullptr;
        for (const auto& [on, row] : t.others) {
            if (on != sheet) rows.AppendFormat("%s%s 第", sheet ? "列; " : "", on);
            else rows += ", ";
            rows.AppendFormat("%ld", row + 1);
            sheet = on;
        }
        // The first row, named by its sheet when the others are on another.
        CString first;
        first.Format("%s第%ld列", t.others.front().first == t.sheet ? "" : (CString(t.sheet) + " ").GetString(),
                     t.row + 1);
        CString left;
        if (t.others.size() == 1) left = "此跨";
        else left.Format(" %d 跨", static_cast<int>(t.others.size()));
        CString text;
        text.Format("NG: %s: %s列 第%d欄 \"%s\": 與%s同樓層同梁名而內容不同, 略過%s (以%s為準)", path.GetString(),
                    rows.GetString(), COL_SPAN + 1, t.name.GetString(), first.GetString(), left.GetString(),
                    first.GetString());
        differing += (differing.IsEmpty() ? "" : "\n") + text;
    }
    // One message for them all (each is a box on the desktop).
    if (!differing.IsEmpty()) CVORN_Diagnostics::sink().report(differing.GetString(), CVORN_Diagnostics::kWarning);
    if (skipped > 0) {
        CString text;
        text.Format("NG: %s: 略過 %d 跨, 讀入 %d 跨", path.GetString(), skipped,
                    static_cast<int>(drawings.size() - before));
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
}
