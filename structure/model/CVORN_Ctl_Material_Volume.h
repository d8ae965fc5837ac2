#pragma once
// The settings of the concrete take-off: whether beams and columns are
// counted, and whether their overlap with the slab of their own story (top)
// and with the slab below (bottom) is deducted. The volume command loads them
// when it starts and saves them when it ends (profile section
// "CVORN_Ctl_Material_Volume").
#include <cstdint>

#include "CString.h"

class CVORN_DLGx;

class CVORN_Ctl_Material_Volume {
public:
    // 0 reads, anything else writes the six switches ("%ld").
    void profile_io(long io);
    // Groups "梁參數" and "柱參數", each with its three check boxes. Answers
    // the rows added.
    long edit_ui(CVORN_DLGx* dlg);
    // Appends the method of the volume take-off for the report.
    void get_description(CString& text);

    // Start as the profile's defaults; every user loads the profile at once.
    struct Switches {
        int32_t mb_Computing = 1;
        int32_t mb_RemoveSlabT = 1;
        int32_t mb_RemoveSlabB = 1;
    };
    Switches beam;
    Switches column{1, 1, 0};
};
