#pragma once
// How one kind of drawn entity looks: colour (three floats 0 .. 1), line
// pattern and line width bytes, two text sizes and a placement code (the
// text's reference point, 1 .. 9 column by column: 1-3 the left edge from
// bottom to top, 4-6 the centre line, 7-9 the right edge, as CKT_String
// places its text). The drawing control keeps
// a table of them; set_member_attribute applies one to a record.
#include "afx_types.h"

class CTALM_Entity_Attribute {
public:
    float mf_Red = 1.0f;
    float mf_Green = 1.0f;
    float mf_Blue = 1.0f;
    BYTE mu_LinePattern = 0;
    BYTE mu_LineWidth = 1;
    float mf_TextSize1 = 0.0f;
    float mf_TextSize2 = 0.0f;
    long ml_Placement = 1;
};
