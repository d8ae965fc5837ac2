#pragma once
// The head word of the joint-shear member records: bit 0 is set once the
// member's end forces have been read for the current frame.
#include <cstdint>

class CVORN_Check_BCShear_Member_Line {
public:
    CVORN_Check_BCShear_Member_Line() : mb_Forces_Read(0) {}

    uint32_t mb_Forces_Read : 1;
};
