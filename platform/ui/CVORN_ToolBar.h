#pragma once
// A module's toolbar as data for the program to render: one command id per
// button (0 for a button without a command), the button size, and the image
// list built from named bitmaps of the module.
#include <vector>

#include "CString.h"
#include "afx_types.h"

class CVORN_ToolBar {
public:
    CString mo_Name;
    std::vector<long> mo_CmdIDs;
    int ml_Button_Width = 16;
    int ml_Button_Height = 15;

    std::vector<CString> mo_Bitmaps;  // in image-list order
    int ml_Image_Width = 16;
    int ml_Image_Grow = 8;
    COLORREF ml_Mask_Color = 0xC0C0C0;
};
