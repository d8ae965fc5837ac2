#pragma once
// The table format of the beam drawings: one row per span with the columns
// location, name, width B, depth H, beam type, top bars left, middle and
// right, bottom bars left, middle and right, side bars, hoop size, hoop
// legs and hoop spacing left, middle and right (widths in cm on the sheet),
// under two title rows. Kept in the beam drawing parameters' profile
// section.
class CVORN_Format_DrawBeams_TableMOLP {
public:
    // The size one span takes on a sheet: every column but the location by
    // the height of one span row.
    void cal_span_dimension(double& width, double& height) const;
    // 0 reads (missing keys take the defaults), anything else writes: 1, or
    // 0 when a write failed.
    long profile_io(long flag, const char* section);

    double md_W_Location = 24.0;
    double md_W_Name = 15.0;
    double md_W_B = 15.0;
    double md_W_H = 15.0;
    double md_W_BeamType = 15.0;
    double md_W_TL = 60.0;
    double md_W_TM = 60.0;
    double md_W_TR = 60.0;
    double md_W_BL = 60.0;
    double md_W_BM = 60.0;
    double md_W_BR = 60.0;
    double md_W_SideBar = 24.0;
    double md_W_Hoop_Size = 18.0;
    double md_W_Hoop_Legs = 12.0;
    double md_W_Hoop_SL = 13.0;
    double md_W_Hoop_SM = 13.0;
    double md_W_Hoop_SR = 13.0;
    double md_H_Title_Upper = 22.0;
    double md_H_Title_Lower = 22.0;
    double md_H_DrawSpan = 5.0;
};
