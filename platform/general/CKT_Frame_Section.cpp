#include "CKT_Frame_Section.h"

#include "CArchive.h"
#include "CKT_Material.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CKT_Frame_Section, CRecord, 0)

void CKT_Frame_Section::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::get();
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_Material);
        return;
    }
    mp_Material = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Material);
}
