#pragma once
// Couplers where a beam's bars meet a steel-reinforced (SRC) column in the
// continuous elevation: whether they are drawn, the column's steel cover,
// plate and stiffener thicknesses, the coupler's size, and the texts that
// mark a frame section as an SRC column. Kept in the beam drawing
// parameters' profile section followed by ".CVORN_BIM_DrawSpan_Coupler2Column".
#include <vector>

#include "CString.h"
#include "MKT_Vector2d.h"

class CVORN_DLGx;

class CVORN_BIM_DrawSpan_Coupler2Column {
public:
    CVORN_BIM_DrawSpan_Coupler2Column() = default;
    CVORN_BIM_DrawSpan_Coupler2Column(const CVORN_BIM_DrawSpan_Coupler2Column&) = default;
    CVORN_BIM_DrawSpan_Coupler2Column& operator=(const CVORN_BIM_DrawSpan_Coupler2Column&) = default;
    ~CVORN_BIM_DrawSpan_Coupler2Column() = default;

    // 0 for an empty text; else 1 when any key occurs in it (case counts).
    int is_SRC_name(const char* text) const;
    // 0 reads (missing keys take the defaults), anything else writes: 1, or
    // 0 when a write failed. section is the parameters' section.
    long profile_io(long flag, const char* section);
    // Rows 8.1 to 8.7.
    void edit_ui(CVORN_DLGx* dlg);
    // A change of the key row (8.5) takes the keys from its text: 1; any
    // other notification: 0.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);
    // The keys joined by ";", and split from such a text (empty keys left out).
    CString get_Keys_Text() const;
    void set_Keys_Text(const char* text);

    int mb_Enable = 1;
    double md_Cover = 9.0;
    double md_T_Wall = 3.0;
    double md_T_Reinforce = 1.4;
    MKT_Vector2d mo_Coupler_WH{2.5, 6.0};  // outer diameter, height
    std::vector<CString> mo_Keys_Frame_Section{"SRC", "ST"};
    int mb_Coupler_Solid = 1;

private:
    // The key row of the dialog and the text it edits.
    CString mo_Keys_Edit;
    long ml_ID_Keys = 0;
};
