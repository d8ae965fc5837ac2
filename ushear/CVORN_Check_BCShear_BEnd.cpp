/*
 * Zeroes a beam end's computed values, from the constructor as well.
 */
#include "CVORN_Check_BCShear_BEnd.h"

void CVORN_Check_BCShear_BEnd::init() {
    md_As_Top = md_As_Bot = 0.0;
    md_Spare_1 = md_Spare_2 = 0.0;
    md_Depth_Eff = 0.0;
    md_Mp = 0.0;
}
