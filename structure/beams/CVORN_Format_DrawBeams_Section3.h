#pragma once
// The three-section format of the beam drawings: per span a name cell, the
// left, middle and right sections side by side with their dimensions, and
// eight text cells below (cm on the sheet). Kept in the beam drawing
// parameters' profile section.
class CVORN_Format_DrawBeams_Section3 {
public:
    // The size one span takes on a sheet: 3 section widths by the section
    // height, the name cell and eight other cells.
    void cal_span_dimension(double& width, double& height) const;
    // 0 reads (missing keys take the defaults), anything else writes: 1, or
    // 0 when a write failed. The slab is always drawn 10 wide and 15 thick:
    // both are set so before reading or writing.
    long profile_io(long flag, const char* section);

    double md_H_Cell_Name = 35.0;
    double md_H_Cell_Else = 30.0;
    double md_W_Section = 120.0;
    double md_H_Section = 150.0;
    double md_H_Dimension_Width_Line = 8.0;
    double md_H_Dimension_Width_Foot = 8.0;
    double md_H_Section_Indent_Top = 50.0;
    double md_W_Dimension_Depth_Line = 8.0;
    double md_W_Dimension_Depth_Foot = 8.0;
    double md_W_Slab_1_Side = 10.0;
    double md_W_Slab_Thickness = 15.0;
};
