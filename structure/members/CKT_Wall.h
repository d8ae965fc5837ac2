#pragma once
// A wall of one story. Its outline, frames and drawing come with the wall
// work.
#include "CKT_Member_Area.h"

class CKT_Wall : public CKT_Member_Area {
    DECLARE_SERIAL(CKT_Wall)

public:
    CKT_Wall() = default;
    ~CKT_Wall() override = default;
};
