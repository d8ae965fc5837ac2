/*
 * Moves column sheets in two passes over one list of pointers. The first pass runs while the
 * sheets still hang under the source: it collects each sheet's drawings, renames them by matched
 * column and re-anchors them to the destination's stories. The second pass detaches each sheet,
 * hands its drawings the destination's attribute table, settles its name and adds it. Only then is
 * the destination updated, once for all sheets, and the counts from both passes written as one
 * report line.
 */
#include "column_drawings_merge.h"

#include <algorithm>
#include <vector>

#include "CKT_Column.h"
#include "CKT_Draw.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CTALM_Building2.h"

namespace {

// The record's fields below it: a record's field 0 is the record itself, a
// collection's is its first item.
template <class Visit>
void for_fields(CRecord* record, Visit visit) {
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i)
        if (CRecord* field = record->get_field(i); field && field != record) visit(field);
}

// Walks the whole subtree and goes on below a drawing, since drawings nested in tables need the
// table as well. The table belongs to the destination controller, so it must outlive the records
// pointed at it.
void point_to_attributes(CRecord* record, std::vector<CTALM_Entity_Attribute>* table) {
    if (!record) return;
    if (auto* draw = dynamic_cast<CKT_Draw*>(record)) draw->set_entity_attributes(table);
    for_fields(record, [table](CRecord* field) { point_to_attributes(field, table); });
}

// Stops at the first drawing on each branch, so whatever lies inside a CKT_DrawColumns is not
// listed separately.
void drawings_below(CRecord* record, std::vector<CKT_DrawColumns*>& out) {
    if (!record) return;
    if (auto* drawing = dynamic_cast<CKT_DrawColumns*>(record)) {
        out.push_back(drawing);
        return;
    }
    for_fields(record, [&out](CRecord* field) { drawings_below(field, out); });
}

}  // namespace

void merge_column_drawings(CKT_DrawCtl_Column& destination, CKT_DrawCtl_Column& source, CTALM_Building2& pair,
                           CString& report) {
    // Gathered into a list of its own because the second loop takes sheets out of the source while
    // it runs.
    std::vector<CKT_DrawSheet_Column*> sheets;
    for (CKT_DrawSheet* sheet : source.get_DrawSheets())
        if (auto* columns = dynamic_cast<CKT_DrawSheet_Column*>(sheet)) sheets.push_back(columns);
    // Without column sheets the destination is not updated and the report gets no line.
    if (sheets.empty()) return;

    std::vector<CTALM_Entity_Attribute>* table = &destination.get_array_entity_attribute();
    long drawings = 0, renamed = 0, unanchored = 0;
    for (CKT_DrawSheet_Column* sheet : sheets) {
        std::vector<CKT_DrawColumns*> list;
        drawings_below(sheet, list);
        // The members are found in the source, before the sheet leaves it.
        for (CKT_DrawColumns* drawing : list) {
            std::vector<CKT_Member_Line*> members;
            drawing->get_members(members);
            std::vector<CKT_Column*> matches;
            for (CKT_Member_Line* m : members)
                if (auto* column = dynamic_cast<CKT_Column*>(m))
                    if (CKT_Column* match = pair.convert_2_des(column)) matches.push_back(match);
            const CString name = drawing->get_name();
            const bool named = std::any_of(matches.begin(), matches.end(),
                                           [&name](CKT_Column* c) { return c->get_name() == name; });
            // With matches C3 and C4, a drawing named C4 keeps its name and one named C1 becomes
            // C3. Without a match the old name stays.
            if (!matches.empty() && !named) {
                drawing->set_name(matches.front()->get_name());
                ++renamed;
            }
            CKT_Floor* story = pair.convert_2_des(drawing->get_floor_start());
            if (!story) ++unanchored;
            // Also called with a null story, so that the drawing no longer refers to a story of
            // the source model.
            drawing->set_floor_start(story, static_cast<short>(drawing->get_floor_count()));
            ++drawings;
        }
    }
    // A sheet whose name the model has already (both "p-1") takes the next
    // free one: two sheets of one name are not told apart on export.
    CString sheet_names;
    for (CKT_DrawSheet_Column* sheet : sheets) {
        source.rem_record(sheet);
        point_to_attributes(sheet, table);
        const CString name = sheet->get_name();
        bool taken = false;
        // Only column sheets count as a clash. Sheets are added one by one, so a sheet moved
        // earlier in this loop is compared too.
        for (CKT_DrawSheet* other : destination.get_DrawSheets())
            taken = taken || (dynamic_cast<CKT_DrawSheet_Column*>(other) && other->get_name() == name);
        if (taken) {
            // The number passed is one past the count of sheets of every kind: with 3 sheets it is
            // 4.
            const CString free = vorn::column_drawings::free_sheet_name(
                destination, static_cast<long>(destination.get_DrawSheets().size()) + 1);
            sheet_names += (sheet_names.IsEmpty() ? "" : ", ") + name + " → " + free;
            sheet->set_name(free);
        }
        destination.add_record(sheet);
        destination.cal_sheet_location(sheet);
    }

    const int visible = destination.get_mmVisible();
    // Switched off around the update only if it was visible, so a hidden controller stays hidden.
    if (visible) destination.set_visible(0, 1);
    destination.update();
    if (visible) destination.set_visible(1, 1);

    report.AppendFormat("  柱配筋圖: 併入圖紙 %ld 張, 柱斷面 %ld 個", static_cast<long>(sheets.size()), drawings);
    if (renamed > 0) report.AppendFormat(", 改用匹配柱名稱 %ld 個", renamed);
    if (unanchored > 0) report.AppendFormat(", 本模型無此樓層 %ld 個", unanchored);
    if (!sheet_names.IsEmpty()) report += ", 圖紙同名改名: " + sheet_names;
    report += "\n";
}
