#pragma once
// A beam drawing sheet: a sheet of the beam drawing controller holding
// continuous-beam drawings (CKT_DrawBeams).
#include "CKT_DrawSheet.h"

class CKT_Building;
class CVORN_Ctl_CStdioFile;

class CKT_DrawSheet_Beam : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Beam)

public:
    // A CKT_DrawBeams is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;

    // ---- text model file ----
    // The sheet's BEAM-PAGE section: its name, the number of its drawings
    // (those on a story), then the drawings, the first with the sheet's
    // comment flag. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // The next BEAM-PAGE section into the sheet: 1; 0 when no such section
    // comes next. Throws a text naming the line on a missing name or count
    // or a drawing that does not read; the drawings read before stay.
    using CKT_DrawSheet::read_talm;
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Building* building);
    // ---- end of text model file ----
};
