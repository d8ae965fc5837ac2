// The building's column drawing sheets: column tables laid out on new
// column sheets for chosen floor groups and frame lines
// (create_drawing_column); their update after a column design is in
// structure/drawing/design_update.
//
// Layout. Floor groups are batched so that each batch's table fits the
// sheet height (one table row per group, its height from the tallest
// section of the group's first story); within a batch the column lines, in
// natural order, fill sheets left to right, a line that no longer fits
// starting a new sheet "p-<n>" with a new table "柱表-1". Sizes are those of
// the sheets' scale (Column_Table_Sizes): a column is as wide as its
// sections with their margins and the texts of its drawings, and the width
// of the table's summary and the sheet margins (paper cm) stay free. A table
// too large for its sheet goes on to the next sheet; nothing shrinks. Once
// drawn, each new table stands at the sheet's margins or is centred by the
// settings' Centering.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CKT_Brace_RC.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CKT_Group_Column.h"
#include "CKT_Parameters.h"
#include "CVORN_FloorGroup.h"
#include "column_line_order.h"
#include "CVORN_Diagnostics.h"
#include "design_drawing_update.h"
#include "text_codec.h"

namespace vorn {

namespace {

struct Name_Parts {
    std::string lead, digits, rest;
};

Name_Parts split_name(const std::string& s) {
    Name_Parts p;
    size_t i = 0;
    while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    p.lead = s.substr(0, i);
    size_t j = i;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    p.digits = s.substr(i, j - i);
    p.rest = s.substr(j);
    return p;
}

}  // namespace

bool column_line_less(const CString& a, const CString& b) {
    const Name_Parts x = split_name(a.str()), y = split_name(b.str());
    if (x.lead != y.lead) return x.lead < y.lead;
    if (x.digits.empty() || y.digits.empty()) {
        if (x.digits.empty() != y.digits.empty()) return x.digits.empty();
        return x.rest < y.rest;
    }
    const bool plain = (x.digits[0] != '0' && y.digits[0] != '0') || x.digits == y.digits;
    if (!plain) return x.digits < y.digits;
    // Numbers without leading zeros: the shorter is the smaller, else the
    // digits compare as the numbers do (whatever their length).
    if (x.digits.size() != y.digits.size()) return x.digits.size() < y.digits.size();
    if (x.digits != y.digits) return x.digits < y.digits;
    return x.rest < y.rest;
}

}  // namespace vorn

namespace {

// The RC braces and RC columns of a story that stand on one of the frames,
// braces first, each list in the story's order.
void members_on_frames(CKT_Floor* story, std::vector<CKT_Frame*>& frames, std::vector<CKT_Member_Line*>& out) {
    out.clear();
    if (!story) return;
    for (CKT_Brace* brace : story->get_Braces().get_list())
        if (auto* rc = dynamic_cast<CKT_Brace_RC*>(brace))
            if (rc->is_on_frame(frames)) out.push_back(rc);
    for (CKT_Column* column : story->get_Columns().get_list())
        if (auto* rc = dynamic_cast<CKT_Column_RC*>(column))
            if (rc->is_on_frame(frames)) out.push_back(rc);
}

// The height of a member's section on the drawing: a circle's diameter; a
// rectangle's second size when the member draws its section turned (axis
// 1), else its first; 0 for any other section.
double section_height(CKT_Member_Line* member) {
    CKT_Frame_Section* section = member->get_pFrame_Section();
    if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section)) return 2.0 * circle->get_radius();
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section))
        return member->inq_DrawSection_End_Axis() == 1 ? rect->get_Depth() : rect->get_Width();
    return 0.0;
}

// The sheet margins and the centring of the common drawing parameters
// (CKT_Parameters); a parameter set without them takes the built-in values.
template <class T>
double indent_top_down(const T& p) {
    if constexpr (std::is_base_of_v<CKT_Parameters, T>) return p.Indent_Top_Down;
    else return 1.0;
}
template <class T>
double indent_left_right(const T& p) {
    if constexpr (std::is_base_of_v<CKT_Parameters, T>) return p.Indent_Left_Right;
    else return 1.0;
}
template <class T>
long centering(const T& p) {
    if constexpr (std::is_base_of_v<CKT_Parameters, T>) return p.Centering;
    else return 0;
}

// The extent of what was placed on one new sheet.
struct Sheet_Extent {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

}  // namespace

void create_drawing_column_phase0_compute_heights(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups,
                                                                std::vector<CKT_Frame*>& frames,
                                                                std::vector<double>& heights) {
    heights.assign(groups.size(), 0.0);
    std::vector<CKT_Member_Line*> members;
    for (size_t i = 0; i < groups.size(); ++i) {
        CVORN_FloorGroup& g = groups[i];
        if (!g.get_drawn() || g.get_floors().empty()) continue;
        members_on_frames(g.get_floors().front(), frames, members);
        double h = 0.0;
        for (CKT_Member_Line* m : members) h = std::max(h, section_height(m));
        heights[i] = h;
    }
}

CString vorn::column_drawings::free_sheet_name(const CKT_DrawCtl_Column& control, long first) {
    std::vector<CKT_DrawSheet*> sheets;
    control.get_DrawSheets(sheets);
    CString name;
    for (long n = std::max(first, 1L);; ++n) {
        name.Format("p-%ld", n);
        if (std::none_of(sheets.begin(), sheets.end(), [&name](CKT_DrawSheet* s) {
                return dynamic_cast<CKT_DrawSheet_Column*>(s) && s->get_name() == name;
            }))
            return name;
    }
}

int create_drawing_column(CKT_Model& building, std::vector<CVORN_FloorGroup>& groups, std::vector<CKT_Frame*>& frames,
                          const std::function<bool(CKT_Member_Line*)>& skip, std::vector<CKT_Member_Line*>* off_sheet) {
    CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
    if (!control) return 1;
    const CKT_DrawColumns_Parameters& P = control->get_Parameters();
    const Column_Table_Sizes S = P.table_sizes(control);
    const double N = control->get_annotation_scale();
    std::vector<double> heights;
    create_drawing_column_phase0_compute_heights(building, groups, frames, heights);
    double sheet_w = 0.0, sheet_h = 0.0;
    control->get_dimension(sheet_w, sheet_h);

    // The column sheets there before: drawn again with each batch, as they
    // may draw its members.
    std::vector<CKT_DrawSheet_Column*> kept;
    for (CKT_DrawSheet* sheet : control->get_DrawSheets())
        if (sheet->IsKindOf(RUNTIME_CLASS(CKT_DrawSheet_Column))) kept.push_back(static_cast<CKT_DrawSheet_Column*>(sheet));

    const bool reversed = P.ml_TopFloorGroup_At_First != 0;
    std::vector<CVORN_FloorGroup> batch;
    bool drawn = false;
    auto finish = [&]() {
        if (batch.empty()) return;
        if (reversed) std::reverse(batch.begin(), batch.end());
        drawn = create_drawing_column_phase1(building, batch, frames, kept, skip, off_sheet) == 2 || drawn;
        batch.clear();
    };
    double free_height = 0.0;
    const size_t n = groups.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = reversed ? n - 1 - k : k;
        const double r = S.group_height(heights[i]);
        if (free_height < r) {
            finish();
            free_height = sheet_h - S.header - 2.0 * indent_top_down(P) * N;
        }
        if (!groups[i].get_drawn()) continue;
        batch.push_back(groups[i]);
        free_height -= r;
    }
    finish();
    // The members' links to their drawings, once all batches are drawn (a
    // link is found over every drawing of the controller).
    if (drawn) control->relate_plot_2_member();
    return 1;
}

int create_drawing_column_phase1(CKT_Model& building, std::vector<CVORN_FloorGroup>& batch, std::vector<CKT_Frame*>& frames,
                                 const std::vector<CKT_DrawSheet_Column*>& kept,
                                 const std::function<bool(CKT_Member_Line*)>& skip,
                                 std::vector<CKT_Member_Line*>* off_sheet) {
    CKT_DrawCtl_Column* control = building.get_DrawCtl_Column();
    if (!control) return 0;
    const CKT_DrawColumns_Parameters& P = control->get_Parameters();
    const Column_Table_Sizes S = P.table_sizes(control);
    const double N = control->get_annotation_scale();
    double sheet_w = 0.0, sheet_h = 0.0;
    control->get_dimension(sheet_w, sheet_h);

    std::map<CString, std::unique_ptr<CKT_DrawColumns_Stack>> stacks;
    std::vector<CKT_Member_Line*> all_members, members;
    long row = 0;
    for (CVORN_FloorGroup& g : batch) {
        if (!g.get_drawn()) continue;
        CKT_Floor* first = g.get_floors().empty() ? nullptr : g.get_floors().front();
        const short count = static_cast<short>(g.get_floors().size());
        // A drawing stands for its column on every story of the group: the
        // groups of them all take their members' bars before it is drawn
        // (numbered columns of a lower story would else keep no bars).
        std::vector<CKT_Member_Line*> below;
        for (size_t k = 1; k < g.get_floors().size(); ++k) {
            members_on_frames(g.get_floors()[k], frames, below);
            if (skip) below.erase(std::remove_if(below.begin(), below.end(), skip), below.end());
            all_members.insert(all_members.end(), below.begin(), below.end());
        }
        members_on_frames(first, frames, members);
        if (skip) members.erase(std::remove_if(members.begin(), members.end(), skip), members.end());
        all_members.insert(all_members.end(), members.begin(), members.end());
        // The drawings' column lines: a member's number, or its name.
        const auto line_of = [&P](CKT_Member_Line* m) -> CString {
            if (CKT_Group* group = m->get_mpGroup()) return group->get_name();
            return P.mb_No_Group_No_Draw ? CString() : m->get_name() + "x";
        };
        if (off_sheet) {
            // The other stories' members on no line of the first story have
            // no drawing: said by the caller, never left out unsaid.
            std::set<CString> on_first;
            for (CKT_Member_Line* m : members) on_first.insert(line_of(m));
            for (size_t k = 1; k < g.get_floors().size(); ++k) {
                std::vector<CKT_Member_Line*> story;
                members_on_frames(g.get_floors()[k], frames, story);
                for (CKT_Member_Line* m : story) {
                    const CString line = line_of(m);
                    if (!line.IsEmpty() && !on_first.count(line) && !(skip && skip(m))) off_sheet->push_back(m);
                }
            }
        }
        for (CKT_Member_Line* m : members) {
            const CString line = line_of(m);
            if (line.IsEmpty()) continue;
            std::unique_ptr<CKT_DrawColumns_Stack>& stack = stacks[line];
            if (!stack) {
                stack = std::make_unique<CKT_DrawColumns_Stack>();
                stack->set_name(line);
            }
            if (stack->inq_row(row)) continue;
            CKT_DrawColumns* drawing = m->create_1_DrawColumns();
            if (!drawing) continue;
            drawing->set_row(static_cast<short>(row));
            drawing->init_data(first, count, m->get_name());
            if (!stack->add_record(drawing)) delete drawing;
        }
        ++row;
    }

    std::vector<CString> lines;
    for (const auto& [name, stack] : stacks) lines.push_back(name);
    std::stable_sort(lines.begin(), lines.end(), vorn::column_line_less);

    // The summary right of each table lists up to five column lines a line
    // after the group's label: its width is kept free on every sheet.
    size_t longest_line = 0, longest_label = 0;
    for (const CString& name : lines) longest_line = std::max(longest_line, static_cast<size_t>(vorn::display_width(name.str())));
    for (const CVORN_FloorGroup& g : batch) {
        const CString title = vorn::column_drawings::floor_group_title(g);
        longest_label = std::max(longest_label, static_cast<size_t>(vorn::display_width(title.str())));
    }
    const CTALM_Entity_Attribute& summary_kind = control->get_entity_attribute(COLUMN_TALM_ENTITY_Text_Summary);
    const double summary_w = static_cast<double>(longest_label + 2 + 5 * (longest_line + 2)) * summary_kind.mf_TextSize1 +
                             summary_offset(S, summary_kind) + S.gap;

    // A new sheet with an empty table for the batch's groups.
    auto new_sheet = [&]() {
        std::vector<CKT_DrawSheet*> sheets;
        control->get_DrawSheets(sheets);
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name(vorn::column_drawings::free_sheet_name(*control, static_cast<long>(sheets.size()) + 1));
        control->add_record(sheet);
        control->cal_sheet_location(sheet);
        auto* table = new CKT_DrawGrid_Column;
        table->set_name("柱表-1");
        table->update_labels_FloorGroup(&batch);
        sheet->add_record(table);
        return std::make_pair(sheet, table);
    };
    if (lines.empty()) return 1;
    // Every column line in one table first: the tables are drawn with their
    // bars, and their widths follow the texts they hold.
    std::vector<CKT_DrawSheet_Column*> new_sheets;
    auto [first_sheet, first_table] = new_sheet();
    new_sheets.push_back(first_sheet);
    long column = 0;
    for (const CString& name : lines) {
        first_table->add_columns_stack(column++, stacks[name].get());
        stacks[name].reset();
    }
    // The batch's members are drawn on its own sheet and on the sheets kept
    // from before the creation: the sheets of the batches before stay as
    // drawn, and the members are linked to their drawings once all batches
    // are done (drawing and linking every sheet again for each batch made
    // the creation grow with the square of the floor groups).
    CString report;
    std::vector<CKT_DrawSheet_Column*> drawn = kept;
    drawn.push_back(first_sheet);
    vorn::design_drawings::update_columns(building, all_members, report, &drawn);
    // A table wider than its sheet leaves the column lines past the last
    // that fits, in order, to a table on the next new sheet (the first line
    // of a table stays whatever its width).
    const double room = sheet_w - summary_w - 2.0 * indent_left_right(P) * N;
    // The splits come from the first table's drawn columns (a column is as
    // wide in any table of the batch, beside the same labels): pieces of
    // column lines in order, each as many as fit beside the labels. A column
    // line wider than that on its own is not placed: it is reported and
    // left out, never drawn past its frame or over another drawing.
    struct Piece {
        long start = 0, end = 0;
        bool placed = true;
    };
    std::vector<Piece> pieces;
    CString not_placed;
    {
        const std::vector<double> x = first_table->get_x_lines();
        const double label = x.size() > 1 ? x[1] : 0.0;
        double used = label;
        for (size_t c = 0; c + 2 < x.size(); ++c) {
            const double w = x[c + 2] - x[c + 1];
            if (label + w > room) {
                pieces.push_back({static_cast<long>(c), static_cast<long>(c) + 1, false});
                not_placed.AppendFormat("%s%s (%.0f cm)", not_placed.IsEmpty() ? "" : ", ",
                                        c < lines.size() ? lines[c].GetString() : "?", w);
                continue;
            }
            if (pieces.empty() || !pieces.back().placed || used + w > room) {
                pieces.push_back({static_cast<long>(c), static_cast<long>(c), true});
                used = label;
            }
            pieces.back().end = static_cast<long>(c) + 1;
            used += w;
        }
    }
    if (!not_placed.IsEmpty()) {
        CString text;
        text.Format("not placed: column lines wider than a sheet's %.0f cm beside the labels at 1:%g: %s", room,
                    N, not_placed.GetString());
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
    if (pieces.size() > 1 || (pieces.size() == 1 && !pieces.front().placed)) {
        // The columns leave the first table for a pool; each piece takes its
        // own from the pool's front, into a table of its own sheet (the
        // first placed piece into the first table); a piece not placed goes
        // with its pool.
        auto pool = std::make_unique<CKT_DrawGrid_Column>();
        first_table->move_columns(0, *pool);
        bool first_used = false;
        for (const Piece& piece : pieces) {
            auto rest = std::make_unique<CKT_DrawGrid_Column>();
            pool->move_columns(piece.end - piece.start, *rest);
            if (piece.placed) {
                CKT_DrawGrid_Column* target = first_table;
                if (first_used) {
                    auto [sheet, table] = new_sheet();
                    new_sheets.push_back(sheet);
                    target = table;
                }
                first_used = true;
                pool->move_columns(0, *target);
            }
            pool = std::move(rest);
        }
        if (!first_used) {
            // Not one line placed: the batch's sheet goes.
            new_sheets.clear();
            CRecord::del_record(first_sheet);
        }
        for (CKT_DrawSheet_Column* sheet : new_sheets) sheet->update();
    }
    // Each new table stands inside the sheet's margins, or centred when the
    // settings ask, by its drawn extent with its summary.
    for (CKT_DrawSheet_Column* sheet : new_sheets) {
        Sheet_Extent e;
        for (CRecord* child : sheet->get_drawings()) {
            auto* t = dynamic_cast<CKT_DrawGrid_Column*>(child);
            if (!t || t->get_x_lines().empty() || t->get_y_lines().empty()) continue;
            // The table with its summary as drawn.
            std::vector<CString> summary;
            t->create_table_DrawSpan(0, ", ", 5, summary);
            CString all;
            for (const CString& line : summary) all += line + "\n";
            e.right = std::max(e.right, t->get_x_lines().back() + summary_offset(S, summary_kind) +
                                          column_text_width(all.GetString(), summary_kind));
            e.top = std::max(e.top, t->get_y_lines().front());
        }
        const long mode = centering(P);
        if (mode < 1 || mode > 3) {
            for (CRecord* child : sheet->get_drawings())
                if (auto* t = dynamic_cast<CKT_DrawGrid_Column*>(child))
                    t->set_starting_point(indent_left_right(P) * N, indent_top_down(P) * N);
            continue;
        }
        // The margins stand where the settings do not centre.
        for (CRecord* child : sheet->get_drawings())
            if (auto* t = dynamic_cast<CKT_DrawGrid_Column*>(child))
                t->set_starting_point(mode == 2 ? indent_left_right(P) * N : 0.0, mode == 1 ? indent_top_down(P) * N : 0.0);
        sheet->do_centering(mode, sheet_w, sheet_h, e.left, e.bottom, e.right, e.top);
    }
    return 2;
}
