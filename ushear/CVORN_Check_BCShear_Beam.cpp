/*
 * Resets a beam record by clearing its flag and both ends.
 */
#include "CVORN_Check_BCShear_Beam.h"

void CVORN_Check_BCShear_Beam::init() {
    mb_Calculated = 0;
    mo_End_I.init();
    mo_End_J.init();
}
