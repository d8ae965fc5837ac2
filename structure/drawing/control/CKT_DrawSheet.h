#pragma once
// Drawing sheets: one sheet of a drawing controller and the drawings placed
// on it, in placement order. A beam sheet holds continuous-beam drawings
// (CKT_DrawBeams), a column sheet column drawings (CKT_DrawColumns); each
// takes only its own kind. The sheet owns its drawings as its children and
// is stored with them.
//
// The sheet's frame, layout and the drawing of its contents come with the
// drawing work; until then a sheet's update redraws nothing.
#include <vector>

#include "CKT_Structure.h"

class CKT_Building;
class CVORN_Ctl_CStdioFile;

class CKT_DrawSheet : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawSheet)

public:
    CKT_DrawSheet() = default;
    // The drawings go while the sheet is whole.
    ~CKT_DrawSheet() override { CKT_Structure::empty(); }

    // "<place among the controller's sheets> <name>,".
    void get_name_display(CString& out) override;
    // Redraws the sheet: 1.
    long update() override { return 1; }
};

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
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Building* building);
    // ---- end of text model file ----
};

class CKT_DrawSheet_Column : public CKT_DrawSheet {
    DECLARE_SERIAL(CKT_DrawSheet_Column)

public:
    // A CKT_DrawColumns is appended: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
};
