#pragma once
// A column drawing sheet: a sheet of the column drawing controller holding
// column drawings (CKT_DrawColumns).
#include "CKT_DrawSheet.h"

class CKT_DrawSheet_Column : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Column)

public:
    // A CKT_DrawColumns is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
};
