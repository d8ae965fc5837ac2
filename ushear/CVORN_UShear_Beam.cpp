/*
 * Resets both beam ends; a set mb_Forces_Read still makes the force readers skip the beam.
 */
#include "CVORN_UShear_Beam.h"

void CVORN_UShear_Beam::init() {
    mo_End_I.init();
    mo_End_J.init();
}
