#pragma once
// The head word of the story-shear member records. Bit 0 tells the force
// readers that the member's forces were read for the current frame; they
// skip a member whose bit is set.
#include <cstdint>

class CVORN_UShear_Member_Line {
public:
    CVORN_UShear_Member_Line() : mb_Forces_Read(0) {}

    uint32_t mb_Forces_Read : 1;
};
