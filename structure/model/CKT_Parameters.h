#pragma once
// The common part of the rebar drawing parameters (beam and column
// drawings): how drawings are placed on a sheet, how a summary is ordered,
// the indents, and how stirrups and bar diameters are drawn. The derived
// parameter sets name the profile section the fields are kept in.
//
// A plain class copied member by member. The constructor leaves Centering
// and the two indents to init_30 (the derived sets call it from their own
// constructors).
#include <vector>

#include "CString.h"

class CKT_Parameters {
public:
    CKT_Parameters();
    CKT_Parameters(const CKT_Parameters&) = default;
    CKT_Parameters& operator=(const CKT_Parameters&) = default;

    // Centering 0, Summery_Method 0, both indents 1.0; the stirrup type and
    // the three diameter settings are left as they are.
    virtual void init_30();

    // Mode 0 reads the eight fields from the section (missing keys take the
    // profile defaults), any other mode writes them: 1, or 0 when a write
    // failed.
    long profile_io(long flag, const CString& section);

    // Placement of the drawings on a sheet: index into mo_Names_Centering
    // (0 left and bottom, 1 centred across, 2 centred up and down, 3 both).
    long Centering;
    // Order of a summary: index into mo_Names_Summery_Method.
    long Summery_Method = 0;
    double Indent_Top_Down;
    double Indent_Left_Right;
    // How a stirrup is drawn: index into mo_Names_Hoop_Type.
    long ml_Type_Stirrup = 0;
    double md_Rebar_Diameter_Scale = 1.0;
    double md_Rebar_Diameter_Scale_TxtW = 0.4;
    double md_Rebar_Hoop_Clear_Distance = 0.0;

    // The choices' names, shared by the process (filled by the first
    // constructor).
    static std::vector<CString> mo_Names_Centering;
    static std::vector<CString> mo_Names_Summery_Method;
    static std::vector<CString> mo_Names_Hoop_Type;

protected:
    // Not virtual: parameter sets are never deleted through this base.
    ~CKT_Parameters() = default;
};
