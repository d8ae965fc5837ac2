#pragma once
// Where a column drawing draws in its table: the cell's x left, x right,
// y bottom and y top, then the lower edge of each of the cell's six sub-rows
// from the top down (the last equals y bottom). Drawing units.
class CVORN_Location_DrawColumns {
public:
    CVORN_Location_DrawColumns& operator=(const CVORN_Location_DrawColumns&) = default;

    double md_X_Left = 0.0;
    double md_X_Right = 0.0;
    double md_Y_Bottom = 0.0;
    double md_Y_Top = 0.0;
    double md_Row_Bottom[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};
