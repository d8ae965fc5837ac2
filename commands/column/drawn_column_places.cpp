/*
 * Walks the drawing tree from controller to sheet to table to drawing, downwards to list what a
 * record holds and upwards to find what holds a drawing. Places::fill joins both directions: it
 * climbs from the drawing to its table and sheet, then lists their neighbours and finds the chosen
 * index in each list. The size check and the refusal serve commands that change drawings. The
 * lists hold bare pointers to records that stay in the tree.
 */
#include "drawn_column_places.h"

#include <cmath>

#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Member_Line.h"
#include "CStringArray.h"
#include "DialogDriver.h"
#include "typed_args.h"

namespace drawn_columns {

CString section_not_its_columns(CKT_DrawColumns& drawing, const CString& asked) {
    const double w = drawing.get_dimension_w(), h = drawing.get_dimension_h();
    // A drawing without a positive size has nothing to compare, so it is not refused; the same
    // goes below for members without a usable section.
    if (w <= 0 || h <= 0) return CString();
    std::vector<CKT_Member_Line*> members;
    drawing.get_members(members);
    // Sizes within 0.05 count as equal: 60 and 60.04 match, 60 and 60.1 do not.
    auto same = [](double a, double b) { return std::fabs(a - b) < 0.05; };
    for (CKT_Member_Line* m : members) {
        CKT_Frame_Section* section = m ? m->get_pFrame_Section() : nullptr;
        if (!section || section->get_Width() <= 0 || section->get_Depth() <= 0) continue;
        const double sw = section->get_Width(), sd = section->get_Depth();
        // A 60 x 80 drawing fits a 60 x 80 or an 80 x 60 column; against a 60 x 70 column it goes
        // on to the refusal.
        if ((same(w, sw) && same(h, sd)) || (same(w, sd) && same(h, sw))) continue;
        const CRecord* story = m->get_ancestor(RUNTIME_CLASS(CKT_Floor));
        CString why;
        why.Format("NG: 柱配筋圖之斷面須同其柱: %s %s 為 %s (%gx%g), 不可改為 %s: 請先刪除其柱配筋圖, "
                   "以 RC.Column.Edit 改其斷面後再繪",
                   story ? story->get_name().GetString() : "", m->get_name().GetString(),
                   section->get_name().GetString(), sw, sd, asked.GetString());
        return why;
    }
    return CString();
}

void refuse(const CString& text, const CString& reason) {
    vorn::refuse_command(text, reason);
    // The script statement takes a single string, so the reason is joined on here; with no reason
    // the colon is left off as well.
    vorn::DialogDriver::refuse_statement((reason.IsEmpty() ? text : text + ": " + reason).str());
}

std::vector<CKT_DrawSheet_Column*> sheets(const CKT_DrawCtl_Column* control) {
    std::vector<CKT_DrawSheet_Column*> out;
    if (!control) return out;
    for (CRecord* r : control->get_children())
        if (auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(r)) out.push_back(sheet);
    return out;
}

std::vector<CKT_DrawGrid_Column*> tables(const CKT_DrawSheet_Column* sheet) {
    std::vector<CKT_DrawGrid_Column*> out;
    if (!sheet) return out;
    for (CRecord* r : sheet->get_drawings())
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(r)) out.push_back(table);
    return out;
}

namespace {

void add_table(CKT_DrawGrid_Column* table, std::vector<CKT_DrawColumns*>& out) {
    for (CKT_DrawColumns* d : table->DrawColumns_get().get_list())
        if (d) out.push_back(d);
}

}  // namespace

std::vector<CKT_DrawColumns*> under(CRecord* root) {
    std::vector<CKT_DrawColumns*> out;
    // The casts pick the level to start from. A drawing gives a list of just itself; null or a
    // record of another class gives an empty list.
    if (auto* control = dynamic_cast<CKT_DrawCtl_Column*>(root)) {
        for (CKT_DrawSheet_Column* sheet : sheets(control))
            for (CKT_DrawGrid_Column* table : tables(sheet)) add_table(table, out);
    } else if (auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(root)) {
        for (CKT_DrawGrid_Column* table : tables(sheet)) add_table(table, out);
    } else if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(root)) {
        add_table(table, out);
    } else if (auto* drawing = dynamic_cast<CKT_DrawColumns*>(root)) {
        out.push_back(drawing);
    }
    return out;
}

CKT_DrawGrid_Column* table_of(const CKT_DrawColumns* drawing) {
    return drawing ? dynamic_cast<CKT_DrawGrid_Column*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)))
                   : nullptr;
}

CKT_DrawSheet_Column* sheet_of(const CKT_DrawColumns* drawing) {
    // The climb goes through the table, so a drawing that stands in no table has no sheet either.
    CKT_DrawGrid_Column* table = table_of(drawing);
    return table ? dynamic_cast<CKT_DrawSheet_Column*>(table->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)))
                 : nullptr;
}

CKT_DrawColumns* first_of(const CKT_DrawGrid_Column* table) {
    if (!table) return nullptr;
    // The const is cast away only to call DrawColumns_get; the loop just reads the list and skips
    // null entries.
    for (CKT_DrawColumns* d : const_cast<CKT_DrawGrid_Column*>(table)->DrawColumns_get().get_list())
        if (d) return d;
    return nullptr;
}

namespace {

template <class T>
long index_in(const std::vector<T*>& list, const T* item) {
    // Compares addresses, not names, so items of equal name are told apart. The -1 for a missing
    // item is what Places uses for "none".
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<long>(i);
    return -1;
}

}  // namespace

void Places::fill(const CKT_DrawCtl_Column* control, CKT_DrawColumns* drawing, CKT_DrawSheet_Column* sheet_in,
                  CKT_DrawGrid_Column* table_in) {
    // Everything is emptied first because the lists below are filled by appending and the object
    // may be filled again.
    sheet_names.clear();
    table_names.clear();
    group_names.clear();
    line_names.clear();
    member_names.clear();
    sheet = table = group = line = -1;
    member = 0;
    const std::vector<CKT_DrawSheet_Column*> all = sheets(control);
    for (CKT_DrawSheet_Column* s : all) sheet_names.push_back(s->get_name());
    // With a drawing given, the sheet and table arguments are ignored and its own holders are
    // used. The first sheet and table step in when none is found.
    current_sheet = drawing ? sheet_of(drawing) : sheet_in;
    if (!current_sheet && !all.empty()) current_sheet = all.front();
    sheet = index_in(all, current_sheet);
    const std::vector<CKT_DrawGrid_Column*> on_sheet = tables(current_sheet);
    for (CKT_DrawGrid_Column* t : on_sheet) table_names.push_back(t->get_name());
    current_table = drawing ? table_of(drawing) : table_in;
    if (!current_table && !on_sheet.empty()) current_table = on_sheet.front();
    table = index_in(on_sheet, current_table);
    if (current_table) {
        CStringArray lines, groups;
        current_table->get_names(lines, groups);
        for (int i = 0; i < groups.GetSize(); ++i) group_names.push_back(groups[i]);
        for (int i = 0; i < lines.GetSize(); ++i) line_names.push_back(lines[i]);
    }
    if (drawing) {
        long col = -1, row = -1;
        // The location comes column first, then row: the column is the column line, the row the
        // floor group.
        drawing->inq_location(col, row);
        group = row;
        line = col;
        std::vector<CKT_Member_Line*> members;
        drawing->get_members(members);
        for (CKT_Member_Line* m : members) {
            CString text;
            auto* story = dynamic_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            // A column outside the line names becomes -1 and shows as "?", so the list is not
            // indexed out of range.
            const long at = col >= 0 && col < static_cast<long>(line_names.size()) ? col : -1;
            text.Format("%s  %s  %s", at >= 0 ? line_names[static_cast<size_t>(at)].GetString() : "?",
                        story ? story->get_name().GetString() : "?", m->get_name().GetString());
            member_names.push_back(text);
        }
    }
}

}  // namespace drawn_columns
