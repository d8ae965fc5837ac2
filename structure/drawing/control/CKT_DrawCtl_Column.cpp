#include "CKT_DrawCtl_Column.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Column, CKT_Structure, 0)

CKT_DrawCtl_Column::CKT_DrawCtl_Column() {
    set_name("柱配筋圖");
    mo_Unit.add_unit("cm", 1.0, "%.2lf");
    mo_Unit.add_unit("mm", 0.1, "%.2lf");
    mo_Unit.set_current(0);
    mo_FloorGroup_Formats[FORMAT_RANGE] = "%s~%s";
    mo_FloorGroup_Formats[FORMAT_TOP] = "ABOVE EL%.0lf";
    mo_FloorGroup_Formats[FORMAT_TO] = "EL %.0lf~EL %.0lf";
    mo_FloorGroup_Formats[FORMAT_BOTTOM] = "BELOW EL%.0lf";
}

CString CKT_DrawCtl_Column::get_FloorGroup_Format(int i) const {
    return i >= 0 && i < FORMAT_COUNT ? mo_FloorGroup_Formats[i] : CString();
}

void CKT_DrawCtl_Column::set_FloorGroup_Format(int i, const char* format) {
    if (i >= 0 && i < FORMAT_COUNT) mo_FloorGroup_Formats[i] = format;
}
