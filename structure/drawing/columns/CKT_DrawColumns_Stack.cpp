/*
 * Gathers column drawings in one record list and answers questions about them by walking it. The
 * list owns its drawings until reset detaches them; otherwise empty or the destructor deletes
 * them.
 */
#include "CKT_DrawColumns_Stack.h"

#include <algorithm>

#include "CKT_DrawColumns.h"

IMPLEMENT_SERIAL(CKT_DrawColumns_Stack, CKT_Structure, 0)

CKT_DrawColumns_Stack::CKT_DrawColumns_Stack() {
    mo_List.set_name("柱線");
    mo_List.set_father(this);
    mo_List.set_TreeNodeType(32770);
    push_fields(&mo_List, nullptr);
}

CKT_DrawColumns_Stack::~CKT_DrawColumns_Stack() { mo_List.empty(); }

int CKT_DrawColumns_Stack::add_record(CRecord* record) {
    auto* drawing = dynamic_cast<CKT_DrawColumns*>(record);
    // A null record fails the cast too; whatever is refused stays with the caller.
    if (!drawing) return 0;
    return mo_List.add_record(drawing) ? 1 : 0;
}

void CKT_DrawColumns_Stack::empty() { mo_List.empty(); }

void CKT_DrawColumns_Stack::reset() {
    // Detaching leaves the destructor nothing to delete, so drawings handed on outlive the stack.
    mo_List.rem_records();
    set_name("");
}

CKT_DrawColumns* CKT_DrawColumns_Stack::inq_row(long row) const {
    for (CKT_DrawColumns* drawing : mo_List.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        // Only the row is compared; the column index is read and ignored.
        if (r == row) return drawing;
    }
    return nullptr;
}

double CKT_DrawColumns_Stack::DrawColumn_get_max_width() const {
    double w = 0.0;
    for (CKT_DrawColumns* drawing : mo_List.get_list()) w = std::max(w, drawing->get_dimension_w());
    return w;
}

double CKT_DrawColumns_Stack::DrawColumn_get_max_height() const {
    double h = 0.0;
    for (CKT_DrawColumns* drawing : mo_List.get_list()) h = std::max(h, drawing->get_dimension_h());
    return h;
}
