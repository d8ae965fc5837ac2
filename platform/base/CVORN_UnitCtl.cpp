#include "CVORN_UnitCtl.h"

CVORN_UnitCtl::CVORN_UnitCtl() {
    mo_Length.add_unit("cm", 1.0, "%.2lf");
    mo_Length.add_unit("mm", 0.1, "%.2lf");
}
