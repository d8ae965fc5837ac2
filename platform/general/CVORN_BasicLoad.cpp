/*
 * Archives one basic load; reading must follow the writing order and widths, so the index passes
 * through a 32-bit integer.
 */
#include "CVORN_BasicLoad.h"

#include <cstdint>

#include "CArchive.h"

void CVORN_BasicLoad::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_Name << static_cast<int32_t>(ml_ID) << md_Factor;
    } else {
        CString name;
        int32_t id = 0;
        double factor = 0.0;
        ar >> name >> id >> factor;
        mo_Name = name;
        ml_ID = id;
        md_Factor = factor;
    }
}
