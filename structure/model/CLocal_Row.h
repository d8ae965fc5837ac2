#pragma once
// One row of continuous-beam drawings while beam sheets are laid out: the
// row's extent in x (left and right, or the indent and the cursor where the
// next drawing starts, as the layout uses them), its extent in y (bottom
// starts at the largest double and top at the most negative one, so that
// the first drawing placed sets both) and the drawings placed, in order.
#include <limits>
#include <vector>

#include "CLocal_DrawBeams.h"

class CKT_DrawBeams;

class CLocal_Row {
public:
    CLocal_Row() = default;

    // Appends the drawing of every entry, in row order; out is not cleared.
    void inq_DrawBeams(std::vector<CKT_DrawBeams*>& out) const;

    double md_Left = 0.0;
    double md_Right = 0.0;
    double md_Bottom = std::numeric_limits<double>::max();
    double md_Top = -std::numeric_limits<double>::max();
    std::vector<CLocal_DrawBeams> mo_DrawBeams;
};
