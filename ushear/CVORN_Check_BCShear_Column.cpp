/*
 * Resets a column record, its report text and both ends included.
 */
#include "CVORN_Check_BCShear_Column.h"

void CVORN_Check_BCShear_Column::init() {
    mo_Text.Empty();
    mo_End_J.init();
    mo_End_I.init();
    md_Ve = 0.0;
    mb_Calculated = 0;
    md_B = md_H = 0.0;
}
