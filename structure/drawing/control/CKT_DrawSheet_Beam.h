#pragma once
// A beam drawing sheet: a sheet of the beam drawing controller holding
// continuous-beam drawings (CKT_DrawBeams).
#include "CKT_DrawSheet.h"

class CKT_DrawSheet_Beam : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Beam)

public:
    // A CKT_DrawBeams is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
};
