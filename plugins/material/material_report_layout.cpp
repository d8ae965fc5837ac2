/*
 * Turns mother file lines into a printable document for one of four report kinds.
 * layout_material_report first checks that sizes and page fit, then sums the lines into text rows
 * by story, section or material, and finally cuts the rows into pages of positioned cells. The
 * kind table supplies the class name that serves as profile section for the sizes and as document
 * title. The paint report differs throughout: two columns, no title or headings, and a footer on
 * its last page alone.
 */
#include "material_report_layout.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <map>

#include "CKT_Material_Center.h"
#include "KTUI_profile.h"

namespace {

using vorn::print_align;
using vorn::printed_cell;

const char* const kAll = "  全   部  ";

// One body row: up to three texts, with the paint report's right-hand texts.
struct Row {
    // The table reports fill all three cells and leave right empty. The paint report uses cell[0]
    // and cell[1] as labels, with right[0] and right[1] as the values in the same two columns.
    CString cell[3];
    CString right[2];
};

// A group of the by-section (規格) and by-material (材質) reports: its rows per story.
struct Group {
    CString key;
    // Runs parallel to weights: weights[s] is the sum in kg for stories[s], so both must grow
    // together.
    std::vector<CString> stories;
    std::vector<double> weights;
};

// The format must hold exactly one conversion, of string type here and of double type in the
// overload below.
CString fmt(const char* format, const char* text) {
    CString s;
    s.Format(format, text);
    return s;
}

CString fmt(const char* format, double value) {
    CString s;
    s.Format(format, value);
    return s;
}

// Returns the position of a known key, or -1 for a new one. A new key is recorded at next at once,
// so the caller must append its entry at exactly that position; otherwise later lookups point to
// the wrong one.
int index_of(std::map<std::string, size_t>& index, const CString& key, size_t next) {
    auto [it, added] = index.emplace(key.str(), next);
    return added ? -1 : static_cast<int>(it->second);
}

// A missing, unreadable, zero or negative entry gives def, so a bad profile value cannot produce a
// row or column without size.
long profile_size(const char* section, const char* key, long def) {
    long value = 0;
    if (ini_read(section, key, "0", nullptr, "%ld", &value) != 1 || value <= 0) return def;
    return value;
}

}  // namespace

const std::vector<Material_Report_Kind_Info>& material_report_kinds() {
    // The order matters: find_material_report_kind accepts the position counted from 1, so "1"
    // means the paint report and "4" the total length report.
    static const std::vector<Material_Report_Kind_Info> kinds{
        {Material_Report_Kind::PaintArea, "樓層-總重-面積", "CKT_Report_View_PaintArea"},
        {Material_Report_Kind::Architecture, "樓層-規格-總重", "CKT_Report_View_Architecture"},
        {Material_Report_Kind::Material, "樓層-材質-總重", "CKT_Report_View_Material"},
        {Material_Report_Kind::TotalLength, "規格-總長-總重", "CKT_Report_View_TotalLength"},
    };
    return kinds;
}

const Material_Report_Kind_Info& material_report_info(Material_Report_Kind kind) {
    for (const auto& k : material_report_kinds())
        if (k.kind == kind) return k;
    // A kind outside the table falls back to the first entry, so the reference is valid for any
    // value.
    return material_report_kinds().front();
}

// Accepts the label, the view class or the number, with surrounding blanks ignored. When nothing
// matches, kind is left as it was.
bool find_material_report_kind(const CString& name, Material_Report_Kind& kind) {
    const std::string text = CString(name).Trim().str();
    const auto& kinds = material_report_kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (text == kinds[i].label || text == kinds[i].view_class || text == std::to_string(i + 1)) {
            kind = kinds[i].kind;
            return true;
        }
    }
    return false;
}

Material_Report_Sizes material_report_sizes(Material_Report_Kind kind) {
    const char* section = material_report_info(kind).view_class;
    // d stays untouched and supplies the default for each size; s receives the values read.
    Material_Report_Sizes d;
    Material_Report_Sizes s;
    s.row_h = profile_size(section, "Row_H", d.row_h);
    s.left_w = profile_size(section, "Left_W", d.left_w);
    s.rect0_w = profile_size(section, "Rect0_W", d.rect0_w);
    s.rect1_w = profile_size(section, "Rect1_W", d.rect1_w);
    // The paint report has two columns and no third width.
    if (kind != Material_Report_Kind::PaintArea) s.rect2_w = profile_size(section, "Rect2_W", d.rect2_w);
    return s;
}

Material_Report_Date material_report_today() {
    Material_Report_Date date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the clock or the conversion fails, the date keeps its default values. tm_year counts from
    // 1900 and tm_mon from 0, hence the two additions.
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local)) {
        date.year = local.tm_year + 1900;
        date.month = local.tm_mon + 1;
        date.day = local.tm_mday;
    }
    return date;
}

bool layout_material_report(Material_Report_Kind kind, const std::vector<const CKT_Material_Center*>& lines,
                            const Material_Report_Sizes& sizes, const Material_Report_Page& page,
                            const CString& file_name, const Material_Report_Date& date,
                            vorn::printed_document& doc, std::string& error) {
    // The document is reset first, so after any refusal below the caller holds an empty one
    // together with the reason in error.
    doc = vorn::printed_document{};
    const bool paint = kind == Material_Report_Kind::PaintArea;
    // Device sizes; a size that does not fit the page's integers is refused
    // with the row height that does not fit.
    auto scaled = [&](long units, long long& out) {
        // Multiplied in long long so that a large size shows up as too big instead of overflowing:
        // a height of 10 at unit 5 gives 50, while a product above INT_MAX is refused.
        out = static_cast<long long>(units) * page.unit;
        return units > 0 && out <= INT_MAX;
    };
    long long h = 0, L = 0, W0 = 0, W1 = 0, W2 = 0;
    const char* section = material_report_info(kind).view_class;
    if (page.unit <= 0 || page.height <= 0 || page.width <= 0) {
        error = "NG: 報表頁面大小不正確";
        return false;
    }
    // The paint report has no third column; the 1 stands in for its width so that the check
    // passes. Its cells end at x2, so that width never reaches the page. The sum is tested too,
    // because widths that fit one by one may not fit together.
    if (!scaled(sizes.row_h, h) || !scaled(sizes.left_w, L) || !scaled(sizes.rect0_w, W0) ||
        !scaled(sizes.rect1_w, W1) || !scaled(paint ? 1 : sizes.rect2_w, W2) || L + W0 + W1 + W2 > INT_MAX) {
        error = std::string("NG: ") + section + " 的 Row_H, Left_W, Rect0_W, Rect1_W, Rect2_W 太大";
        return false;
    }
    // h is at least 1 here, since both the unit and the row height were found positive. With a
    // height of 1000 and h = 50, N is 20: 19 rows a page for the paint report, 17 for the tables.
    const long long N = page.height / h;
    // A page needs the title, the headings, a row and the footer (the paint
    // report: a row and the footer).
    const long long per_page = paint ? N - 1 : N - 3;
    if (per_page < 1) {
        CString why;
        why.Format("NG: %s 的列高 Row_H=%ld 太大: 一頁放不下一列", section, sizes.row_h);
        error = why.str();
        return false;
    }

    // Grouping, in the order of first appearance.
    std::vector<Row> rows;
    CString heads[4];
    double weight_all = 0, other_all = 0;
    if (kind == Material_Report_Kind::Architecture || kind == Material_Report_Kind::Material) {
        std::vector<Group> groups;
        std::map<std::string, size_t> index;
        for (const CKT_Material_Center* line : lines) {
            const CString key = kind == Material_Report_Kind::Architecture ? line->get_moArchitecture()
                                                                           : line->get_moMaterail();
            // The map only finds the position; the order of the report comes from the groups
            // vector, which is not sorted.
            int at = index_of(index, key, groups.size());
            if (at < 0) {
                groups.push_back(Group{key, {}, {}});
                at = static_cast<int>(groups.size() - 1);
            }
            // Taken after the push_back above, which may move the groups in memory and would leave
            // an earlier reference dangling.
            Group& g = groups[static_cast<size_t>(at)];
            const CString story = line->get_moFloor();
            // A linear search keeps the stories in order of first appearance within the group. A
            // story not yet seen leaves s at the size, which is the index the new entry gets.
            size_t s = 0;
            while (s < g.stories.size() && g.stories[s] != story) ++s;
            if (s == g.stories.size()) {
                g.stories.push_back(story);
                g.weights.push_back(0.0);
            }
            g.weights[s] += line->get_mdTotalWeight();
        }
        const bool spec = kind == Material_Report_Kind::Architecture;
        for (const Group& g : groups) {
            double sum = 0;
            auto add = [&](const CString& story, double kg) {
                Row r;
                r.cell[0] = fmt("   %5s   ", story.GetString());
                r.cell[1] = spec ? fmt("  %10s", g.key.GetString()) : fmt("%s", g.key.GetString());
                // Weights are summed in kg and printed in tonnes: 12500 becomes "12.500", padded
                // to ten characters.
                r.cell[2] = fmt("%10.3f", kg / 1000.0);
                rows.push_back(r);
            };
            for (size_t s = 0; s < g.stories.size(); ++s) {
                add(g.stories[s], g.weights[s]);
                sum += g.weights[s];
            }
            // Each group closes with its own total row, so a group with three stories takes four
            // rows. These two reports have no grand total, and without lines they have no rows at
            // all.
            add(kAll, sum);
        }
        heads[0] = "   各 類 規 格 鋼 材 總 量 計 算 表   ";
        heads[1] = "   樓  層   ";
        heads[2] = spec ? "   規    格   " : "   材     質   ";
        heads[3] = spec ? "   總 重 量(噸)   " : "     總 重 量(噸)   ";
    } else if (kind == Material_Report_Kind::TotalLength) {
        std::vector<CString> keys;
        std::vector<double> length, weight;
        std::map<std::string, size_t> index;
        for (const CKT_Material_Center* line : lines) {
            // keys, length and weight are parallel, and a new key must extend all three before the
            // sums below use the index.
            int at = index_of(index, line->get_moArchitecture(), keys.size());
            if (at < 0) {
                keys.emplace_back(line->get_moArchitecture());
                length.push_back(0.0);
                weight.push_back(0.0);
                at = static_cast<int>(keys.size() - 1);
            }
            length[static_cast<size_t>(at)] += line->get_mdTotalLength();
            weight[static_cast<size_t>(at)] += line->get_mdTotalWeight();
        }
        auto add = [&](const CString& key, double m, double kg) {
            Row r;
            r.cell[0] = fmt("  %10s", key.GetString());
            r.cell[1] = fmt("%10.1f", m);
            r.cell[2] = fmt("%10.3f", kg / 1000.0);
            rows.push_back(r);
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            add(keys[i], length[i], weight[i]);
            other_all += length[i];
            weight_all += weight[i];
        }
        // Added outside the loop, so this report has a total row even when there are no lines.
        add(kAll, other_all, weight_all);
        heads[0] = "   各 類 規 格 鋼 材 總 長 總 重 計 算 表   ";
        heads[1] = "   規    格   ";
        heads[2] = "   總 長 度(公尺)   ";
        heads[3] = "   總 重 量(噸)   ";
    } else {
        std::vector<CString> stories;
        std::vector<double> weight, area;
        std::map<std::string, size_t> index;
        for (const CKT_Material_Center* line : lines) {
            // Same scheme as above, keyed by story: stories, weight and area share one index.
            int at = index_of(index, line->get_moFloor(), stories.size());
            if (at < 0) {
                stories.emplace_back(line->get_moFloor());
                weight.push_back(0.0);
                area.push_back(0.0);
                at = static_cast<int>(stories.size() - 1);
            }
            weight[static_cast<size_t>(at)] += line->get_mdTotalWeight();
            area[static_cast<size_t>(at)] += line->get_mdPaintArae();
        }
        for (size_t i = 0; i < stories.size(); ++i) {
            Row r;
            r.cell[0] = fmt("   第 %5s 層總重量 :", stories[i].GetString());
            r.right[0] = fmt("%10.3f   噸  ", weight[i] / 1000.0);
            r.cell[1] = "   油漆面積 :";
            r.right[1] = fmt("%10.3f   m2  ", area[i]);
            rows.push_back(r);
            weight_all += weight[i];
            other_all += area[i];
        }
        // The total is an ordinary row that takes a slot and can move to a new page. It also means
        // the paint report has at least one row, and so at least one page.
        Row total;
        total.cell[0] = "   全部樓層總重 :";
        total.right[0] = fmt("%10.3f   噸  ", weight_all / 1000.0);
        total.cell[1] = "   油漆總面積 :";
        total.right[1] = fmt("%10.3f   m2  ", other_all);
        rows.push_back(total);
    }

    // Pages: the table reports cut their body rows into pages of N − 3 and
    // the page open when the rows run out is the last (empty when they fill
    // the pages exactly); the paint report's total row ends its last page.
    const size_t per = static_cast<size_t>(per_page);
    // With 17 rows a page, a table report of 34 rows gets 34 / 17 + 1 = 3 pages, the third without
    // rows; 35 rows also need 3. The paint count rounds up instead: at 19 a page, 19 rows fill one
    // page and 20 need two.
    const size_t count = paint ? (rows.size() + per - 1) / per : rows.size() / per + 1;
    doc.title = section;
    doc.width = page.width;
    doc.height = page.height;
    doc.unit = page.unit;
    doc.pages.resize(count);
    // Column edges from left to right. The whole sum was checked against INT_MAX above, so none of
    // these casts loses anything.
    const int x0 = static_cast<int>(L), x1 = static_cast<int>(L + W0), x2 = static_cast<int>(L + W0 + W1),
              x3 = static_cast<int>(L + W0 + W1 + W2);
    const int hh = static_cast<int>(h);
    // A page is divided into slots of height hh. The table reports use slot 0 for the title and
    // slot 1 for the headings, so their body starts at slot 2.
    const int first_slot = paint ? 0 : 2;
    for (size_t p = 0; p < count; ++p) {
        std::vector<printed_cell>& cells = doc.pages[p].cells;
        if (!paint) {
            cells.push_back({x0, 0, x3, hh, heads[0].str(), print_align::centre, true});
            cells.push_back({x0, hh, x1, 2 * hh, heads[1].str(), print_align::centre, true});
            cells.push_back({x1, hh, x2, 2 * hh, heads[2].str(), print_align::centre, true});
            cells.push_back({x2, hh, x3, 2 * hh, heads[3].str(), print_align::centre, true});
        }
        // Where the last row drawn stands; a page without rows puts its
        // footer in the first body slot.
        int last_top = (first_slot - 1) * hh;
        // On a table report's empty last page from equals rows.size(), so to equals from and the
        // loop does not run.
        const size_t from = p * per, to = std::min(rows.size(), from + per);
        for (size_t i = from; i < to; ++i) {
            const Row& r = rows[i];
            // The slot counts from the page's own first row: with 17 rows a page, row 20 is on the
            // second page, in slot 2 + 3 = 5.
            const int top = (first_slot + static_cast<int>(i - from)) * hh, bottom = top + hh;
            if (paint) {
                // Label and value share one rectangle, the label set to the left and the value to
                // the right, so each column needs two cells.
                cells.push_back({x0, top, x1, bottom, r.cell[0].str(), print_align::left, true});
                cells.push_back({x0, top, x1, bottom, r.right[0].str(), print_align::right, false});
                cells.push_back({x1, top, x2, bottom, r.cell[1].str(), print_align::left, true});
                cells.push_back({x1, top, x2, bottom, r.right[1].str(), print_align::right, false});
            } else {
                // The section name is set to the left, in whichever column the kind puts it: the
                // first for total length, the middle for the by-section report. The other columns
                // are centred.
                const bool spec_left = kind == Material_Report_Kind::TotalLength;
                const bool spec_mid = kind == Material_Report_Kind::Architecture;
                cells.push_back({x0, top, x1, bottom, r.cell[0].str(),
                                 spec_left ? print_align::left : print_align::centre, true});
                cells.push_back({x1, top, x2, bottom, r.cell[1].str(),
                                 spec_mid ? print_align::left : print_align::centre, true});
                cells.push_back({x2, top, x3, bottom, r.cell[2].str(), print_align::centre, true});
            }
            last_top = top;
        }
        const bool last = p + 1 == count;
        // Paint pages before the last get no footer, though per_page keeps a slot for it on each
        // page.
        if (paint && !last) continue;
        CString footer;
        if (last)
            footer.Format("Marvo   %s   %d/%d/%d   page %d/%d", file_name.GetString(), date.year, date.month, date.day,
                          static_cast<int>(p + 1), static_cast<int>(count));
        else
            footer.Format("%s   page %d/%d", file_name.GetString(), static_cast<int>(p + 1), static_cast<int>(count));
        // The footer takes the slot below the last row. On a full table page with N = 20 the body
        // fills slots 2 to 18 and the footer takes 19, the last that fits, which is why per_page
        // subtracts it.
        cells.push_back({0, last_top + hh, page.width, last_top + 2 * hh, footer.str(), print_align::right, false});
    }
    return true;
}
