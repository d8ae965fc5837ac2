#pragma once
// The unit control that readers of bar and stirrup texts are given: the
// length unit in which the texts write spacings and lengths. Unit 0 is "cm"
// (the standard unit), unit 1 "mm".
#include "CVORN_Unit.h"

class CVORN_UnitCtl {
public:
    CVORN_UnitCtl();

    // 1 when index names a unit (it becomes current), else 0.
    int set_unit(long index) { return mo_Length.set_current(index); }
    const CVORN_Unit& get_length_unit() const { return mo_Length; }

private:
    CVORN_Unit mo_Length;
};
