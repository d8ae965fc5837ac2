#include "CKT_DrawSheet_Beam.h"

#include "CKT_DrawBeams.h"

IMPLEMENT_SERIAL(CKT_DrawSheet_Beam, CKT_DrawSheet, 0)

int CKT_DrawSheet_Beam::add_record(CRecord* record) {
    return dynamic_cast<CKT_DrawBeams*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}
