#include "CKT_Member_Line.h"

#include "CArchive.h"
#include "CKT_Frame_Section.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CKT_Member_Line, CKT_Member, 0)

void CKT_Member_Line::Serialize(CArchive& ar) {
    CKT_Member::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::get();
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_Frame_Section);
        return;
    }
    mp_Frame_Section = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Frame_Section);
}
