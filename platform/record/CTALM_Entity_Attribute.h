#pragma once
// How one kind of drawn entity looks: colour (three floats 0 .. 1), line
// pattern and line width bytes, two text sizes (character width and height)
// and a placement code (the text's reference point, 1 .. 9 column by
// column: 1-3 the left edge from bottom to top, 4-6 the centre line, 7-9 the
// right edge, as CKT_String places its text). The drawing control keeps a
// table of them; set_member_attribute applies one to a record.
//
// Drawings also read the kind's key (its name in settings and dumps), its
// label, its DXF layer and colour number, and its alpha.
#include "CString.h"
#include "afx_types.h"

class CTALM_Entity_Attribute {
public:
    // What the entity is: 1 a line entity (colour, pattern, width), 0 a text
    // entity (colour, text sizes and codes, text).
    long ml_Kind = 1;
    float mf_Red = 1.0f;
    float mf_Green = 1.0f;
    float mf_Blue = 1.0f;
    BYTE mu_LinePattern = 0;
    BYTE mu_LineWidth = 1;
    float mf_TextSize1 = 0.0f;
    float mf_TextSize2 = 0.0f;
    long ml_Placement = 1;

    CString mo_Key;         // "Column_Section"
    CString mo_Label;       // what the settings show
    CString mo_Layer;       // DXF layer
    long ml_LineKind = 0;   // 0 continuous; the writer's line types
    long ml_TextKind = 0;   // 0 the standard text style
    long ml_Colour = 7;     // ACI colour number of the layer
    float mf_Alpha = 1.0f;
    long ml_Code1 = 0;
    long ml_Code2 = 0;
    CString mo_Text;
};
