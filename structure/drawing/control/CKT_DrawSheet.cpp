#include "CKT_DrawSheet.h"

#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"

IMPLEMENT_SERIAL(CKT_DrawSheet, CKT_Structure, 0)
IMPLEMENT_SERIAL(CKT_DrawSheet_Beam, CKT_DrawSheet, 0)
IMPLEMENT_SERIAL(CKT_DrawSheet_Column, CKT_DrawSheet, 0)

void CKT_DrawSheet::get_name_display(CString& out) {
    out.Format("%ld %s,", get_fieldid(), get_name().GetString());
}

int CKT_DrawSheet_Beam::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawBeams*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}

int CKT_DrawSheet_Column::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawColumns*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}
