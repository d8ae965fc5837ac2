#pragma once
// The settings of the frame lines, one set for the process
// (CKT_Frame::mo_Parameters), kept in the profile section "CKT_Frame":
//
//   Tolerance.Degree_Parallel   1.0     degrees within which two frame lines
//                                       (or a member and a line) are parallel
//   Tolerance.Normal_Deviation  4.0     cm a point may lie off a frame plane
//   Zero_Length                 1.0     cm below which a line has no length
//   Check_Member_Line           1       check the frame system while the text
//                                       model file is read
//   Str_Start                   -450.0  the frame label's distance before the
//                                       line's start
//   Str_Size                    100.0,100.0  the label's text width and height
//   Str_Color                   0x0000FF00   the label's colour (0x00BBGGRR;
//                                            stored as a decimal number)
//   Arrow_Start, Arrow_End      -400.0, -200.0  the label arrow's ends
//   Arrow_W, Arrow_H            16.0, 20.0      the arrow head's width, height
//   Arrow_Color                 0x0000ff00
#include <cstdint>

class CKT_Parameters_Frame {
public:
    // 0 loads the settings from the application profile (missing keys take
    // the defaults above) the first time it is asked; later loads change
    // nothing. 1 saves them: tolerances "%.5lf", colours as decimal
    // numbers ("%lu"). Other modes do nothing. 1, or 0 when a save failed.
    long profile_io(long mode);

    int32_t ml_Loaded = 0;
    double md_Degree_Parallel = 1.0;
    double md_Normal_Deviation = 4.0;
    double md_Zero_Length = 1.0;
    int32_t ml_Check_Member_Line = 1;
    double md_Str_Start = -450.0;
    double md_Str_Size_W = 100.0;
    double md_Str_Size_H = 100.0;
    uint32_t ml_Str_Color = 0x0000FF00u;
    double md_Arrow_Start = -400.0;
    double md_Arrow_End = -200.0;
    double md_Arrow_W = 16.0;
    double md_Arrow_H = 20.0;
    uint32_t ml_Arrow_Color = 0x0000FF00u;
};
