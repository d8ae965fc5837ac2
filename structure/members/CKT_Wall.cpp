#include "CKT_Wall.h"

#include "CArchive.h"
#include "CKT_FloorFrame.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CKT_Wall, CKT_Member_Area, 0)

CKT_Wall::~CKT_Wall() {
    if (mp_FloorFrame) mp_FloorFrame->rem_member(this);
}

int CKT_Wall::set_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    mp_FloorFrame = floor_frame;
    return 1;
}

int CKT_Wall::del_pointer(CRecord* record) {
    if (!dynamic_cast<CKT_FloorFrame*>(record)) return 0;
    mp_FloorFrame = nullptr;
    return 1;
}

void CKT_Wall::Serialize(CArchive& ar) {
    CKT_Member_Area::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::get();
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_FloorFrame);
        return;
    }
    mp_FloorFrame = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_FloorFrame);
}
