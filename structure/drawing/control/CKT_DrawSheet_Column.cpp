/*
 * Keeps a drawing sheet whose children are column tables, and passes updates, the notice before
 * destruction, DXF output and the shear check down to them. The sheet adds its own frame, redrawn
 * from the controller's size before the tables update, and its own transform on export. Children
 * are cast to the table type again at each use, and one that is not a table is passed over.
 */
#include "CKT_DrawSheet_Column.h"

#include <algorithm>

#include "CDxfOut.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CMatrix.h"
#include "CVORN_MenuItem.h"

IMPLEMENT_SERIAL(CKT_DrawSheet_Column, CKT_DrawSheet, 0)

CKT_DrawSheet_Column::CKT_DrawSheet_Column() { get_rect().set_name("圖框"); }

// A null record fails the cast as well and answers 0. get_DrawList_count() counts children without
// a cast and so relies on this test.
int CKT_DrawSheet_Column::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawGrid_Column*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}

long CKT_DrawSheet_Column::update() {
    update_frame();
    for (CRecord* child : get_drawings())
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child)) table->update();
    return 1;
}

void CKT_DrawSheet_Column::update_frame() {
    CKT_DrawCtl* control = get_DrawCtl();
    double w = 0.0, h = 0.0;
    if (control) {
        control->cal_sheet_location(this);
        control->get_dimension(w, h);
    }
    CKT_Draw& frame = get_rect();
    // Emptied first, since otherwise each update would add another outline to the earlier ones.
    // Without a controller w and h are still 0 and the outline shrinks to a point.
    frame.empty();
    if (auto* columns = dynamic_cast<CKT_DrawCtl_Column*>(control))
        frame.set_entity_attributes(&columns->get_array_entity_attribute());
    else if (control)
        frame.set_entity_attributes(&control->get_array_entity_attribute());
    frame.push_attribute(0);
    frame.push_rect(0, 0.0, 0.0, w, h);
}

long CKT_DrawSheet_Column::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0) {
        // Walks a copy of the list, so a table that changes the sheet's children while it handles
        // the notice does not disturb the loop.
        const std::vector<CRecord*> tables = get_drawings();
        for (CRecord* child : tables)
            if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child)) table->record_notify(what, p, q, item);
    }
    return 0;
}

long CKT_DrawSheet_Column::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    item.mo_Label = get_name();
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "visible.only", "invisible.only", "goTree",
                            "goView.nth", "goView.name"}) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    }
    items.emplace_back("del", "del2", "dlg.LineWidth=yes;");
    return 0;
}

void CKT_DrawSheet_Column::export_2_ACAD_contents(CDxfOut& out, MKT_Vector3d origin, double*, int flag) {
    CMatrix m = CMatrix::translation(origin);
    CMatrix own;
    if (get_transform_this(own)) m = m * own;
    // The outline is written with flag 0 whatever the caller asked; only the tables receive flag.
    get_rect().create_ACAD_entities(out, nullptr, 0, &m);
    for (CRecord* child : get_drawings())
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child)) table->create_ACAD_entities(out, nullptr, flag, &m);
}

long CKT_DrawSheet_Column::inq_number() const {
    const CKT_DrawCtl* control = get_DrawCtl();
    return control ? control->get_sheet_index(this) + 1 : 0;
}

long CKT_DrawSheet_Column::check_shear(std::vector<CKT_DrawColumns*>& passed, std::vector<CKT_DrawColumns*>& failed,
                                       CString& text1, CString& text2) {
    long added = 0;
    for (CRecord* child : get_drawings()) {
        auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child);
        if (!table) continue;
        // Starts at -1 so that a table without drawings runs no column at all. With drawings in
        // columns 0 and 2, last becomes 2, column 1 is skipped without a line end, and text2 gets
        // two of them.
        long last = -1;
        for (CKT_DrawColumns* drawing : table->DrawColumns_get().get_list()) {
            long col = 0, row = 0;
            drawing->inq_location(col, row);
            last = std::max(last, col);
        }
        std::vector<CKT_DrawColumns*> column;
        for (long col = 0; col <= last; ++col) {
            if (table->DrawColumns_get_col(col, column) == 0) continue;
            for (CKT_DrawColumns* drawing : column) {
                if (drawing->check_shear(text1, text2)) {
                    passed.push_back(drawing);
                } else {
                    failed.push_back(drawing);
                    ++added;
                }
            }
            text2 += "\n";
        }
    }
    // Counts this call's failures only; passed and failed are appended to, not cleared, so failed
    // may hold more.
    return added;
}
