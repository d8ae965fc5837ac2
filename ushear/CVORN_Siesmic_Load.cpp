/*
 * Saves and loads one axis's seismic load reference, with both indices as 32-bit integers.
 */
#include "CVORN_Siesmic_Load.h"

#include <cstdint>

#include "CArchive.h"

void CVORN_Siesmic_Load::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << mo_Name << static_cast<int32_t>(ml_Load) << static_cast<int32_t>(ml_File);
        return;
    }
    // Locals keep the members unchanged if extraction throws.
    CString name;
    int32_t load = 0, file = 0;
    ar >> name >> load >> file;
    mo_Name = name;
    ml_Load = load;
    ml_File = file;
}
