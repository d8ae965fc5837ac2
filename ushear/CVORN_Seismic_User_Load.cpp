/*
 * Saves and loads one user story force in a fixed field order.
 */
#include "CVORN_Seismic_User_Load.h"

#include "CArchive.h"

void CVORN_Seismic_User_Load::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_Name1 << mo_Story << mo_Name3 << md_Value_X << md_Value_Y << md_Value_3;
        return;
    }
    // An extraction that throws leaves this record unchanged.
    CVORN_Seismic_User_Load read;
    ar >> read.mo_Name1 >> read.mo_Story >> read.mo_Name3 >> read.md_Value_X >> read.md_Value_Y >> read.md_Value_3;
    *this = read;
}
