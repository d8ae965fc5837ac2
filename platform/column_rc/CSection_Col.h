#pragma once
// A free-standing column section with its load cases, as the section text
// file lists it ("$VORN_TALM Design_Column"):
//
//   =<column name>
//   fc, fy, rect, b, h, cover, bar, hoop bar      (or: fc, fy, circ, D, hoop|spiral, cover, bar, hoop bar)
//   combo|ductile, Mux, Muy, Pu                   (any number of load lines)
//
// Fields are separated by blanks, commas or tabs; "//" starts a comment.
// Bars are named as in the active bar table ("#8"); the cover is the clear
// cover to the ties or hoops. Pu is positive in compression and is stored
// as the force's axial force -Pu. Mux bends about the section's x axis
// (lever arm along h), Muy about y (lever arm along b): with b and h the
// model's B and D they are the force's M3 and M2 (Column_Axes).
#include <vector>

#include "CString.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Force.h"

class CSection_Col {
public:
    enum Shape : long { SHAPE_CIRC = 0, SHAPE_RECT = 1 };
    enum Load : int { LOAD_COMBO = 0, LOAD_DUCTILE = 1 };

    // The design of one load case; status 1 designed, 0 failed with the
    // message.
    struct Result {
        CVORN_Column_Design design;
        int status = 0;
        CString message;
    };

    CString mo_Name;
    double md_fc = 0.0;
    double md_fy = 0.0;
    long ml_Shape = SHAPE_RECT;
    double md_b = 0.0;  // width, or the diameter of a circle
    double md_h = 0.0;
    long ml_Hoop = 0;   // circle: 0 hoops, 1 spiral
    double md_Cover = 0.0;
    long ml_Bar = -1;       // bar ids of the active bar table
    long ml_Hoop_Bar = -1;
    double md_Es = 2040000.0;
    double md_ecu = 0.003;
    std::vector<CVORN_Force> mo_Forces;
    std::vector<int> mo_Loads;
    std::vector<Result> mo_Results;
    // The column's own bars: the layout of the load case with the most bars,
    // checked against every load case, the next layout taken while one
    // fails (status 0 with the message when none carries them all); the
    // bars of the first layout and their ratio when it failed.
    Result mo_Layout;
    long ml_Layout_First = 0;
    double md_Layout_First_Ratio = 0.0;

    // The column in the file's form, after a comment line (comment mark and
    // the field names).
    void to_string(CString& out, const char* comment) const;
    // Per load case one line: kind, Mux, Muy, Pu, then "bars=<n>-<bar>",
    // for a rectangle "nx=<n> ny=<n>", "As=<cm²>" and "ratio=<%.3f>"; or
    // "NG: <reason>"; then the column's own bars ("  柱配筋: ..." with the
    // largest ratio over the load cases).
    void to_string_output(CString& out) const;
    // Designs every load case (results replace earlier ones); a load case
    // that fails keeps its reason and the others go on.
    void design();
    // The column's own bars from the load cases' designs (mo_Layout).
    void design_layout();

    // Reads the columns of the section "Design_Column" of lines (the file's
    // lines after the section line, up to the next section line; comments
    // and blank lines removed). On an error: false, error holds the reason,
    // out the columns read before it.
    static bool read(const std::vector<CString>& lines, std::vector<CSection_Col>& out, CString& error);
};
