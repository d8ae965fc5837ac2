#include "CVORN_Frame_Joint.h"

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CVORN_XAR.h"

void CVORN_Frame_Joint::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_Column_Up);
        xar.write_ptr(ar, mp_Column_Down);
        xar.write_ptr(ar, mp_Beam_L);
        xar.write_ptr(ar, mp_Beam_R);
        xar.write_ptr(ar, mp_Beam_U);
        xar.write_ptr(ar, mp_Beam_D);
        ar << md_Mp_Sum << md_Reserved;
        ar << mo_Text_Beams << mo_Text_Column_Up << mo_Text_Column_Down << mo_Text_Check;
        return;
    }
    // The slots may wait for their members until the whole file is read:
    // they must stay where they are, so the caller sizes the joint list
    // before reading into it.
    mp_Column_Up = mp_Column_Down = nullptr;
    mp_Beam_L = mp_Beam_R = mp_Beam_U = mp_Beam_D = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Column_Up);
    xar.get_pointer(xar.read_ptr(ar), mp_Column_Down);
    xar.get_pointer(xar.read_ptr(ar), mp_Beam_L);
    xar.get_pointer(xar.read_ptr(ar), mp_Beam_R);
    xar.get_pointer(xar.read_ptr(ar), mp_Beam_U);
    xar.get_pointer(xar.read_ptr(ar), mp_Beam_D);
    ar >> md_Mp_Sum >> md_Reserved;
    ar >> mo_Text_Beams >> mo_Text_Column_Up >> mo_Text_Column_Down >> mo_Text_Check;
}
