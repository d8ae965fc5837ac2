#include "CKT_DrawSheet_Column.h"

#include "CKT_DrawColumns.h"

IMPLEMENT_SERIAL(CKT_DrawSheet_Column, CKT_DrawSheet, 0)

int CKT_DrawSheet_Column::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawColumns*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}
