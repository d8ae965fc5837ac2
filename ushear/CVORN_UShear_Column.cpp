/*
 * Resets both column ends, leaving each md_Factor at the largest double, and zeroes the section
 * values.
 */
#include "CVORN_UShear_Column.h"

void CVORN_UShear_Column::init() {
    mo_End_J.init();
    mo_End_I.init();
    md_B = md_H = md_I_L = 0.0;
}
