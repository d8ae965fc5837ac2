#include "CKT_Beam.h"

#include "CArchive.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"

IMPLEMENT_SERIAL(CKT_Beam, CKT_Member_Line, 0)

CString CKT_Beam::mo_DisplayName_Format_Floor = "%floor%,";
std::vector<CString> CKT_Beam::mo_DisplayName_Formats;
std::vector<CString> CKT_Beam::mo_DisplayName_Titles;

CKT_Beam::~CKT_Beam() {
    if (mp_FloorFrame) mp_FloorFrame->rem_member(this);
}

CKT_Beam& CKT_Beam::operator=(const CKT_Beam& other) {
    CKT_Member_Line::operator=(other);
    return *this;
}

int CKT_Beam::set_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    mp_FloorFrame = floor_frame;
    return 1;
}

int CKT_Beam::del_pointer(CRecord* record) {
    if (!dynamic_cast<CKT_FloorFrame*>(record)) return 0;
    mp_FloorFrame = nullptr;
    return 1;
}

double CKT_Beam::get_b() const { return get_pFrame_Section() ? get_pFrame_Section()->get_Width() : 0.0; }

double CKT_Beam::get_h() const { return get_pFrame_Section() ? get_pFrame_Section()->get_Depth() : 0.0; }

void CKT_Beam::get_group(CKT_Group_Beam*& group, int& reverse) const {
    group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    reverse = get_mbGroupReverse();
}

void CKT_Beam::get_ends_LR(CKT_Joint*& left, CKT_Joint*& right) {
    if (inq_FrameDirection()) {
        left = get_endi();
        right = get_endj();
        return;
    }
    left = get_endj();
    right = get_endi();
}

void CKT_Beam::get_ends_LR(MKT_Vector3d& left, MKT_Vector3d& right) {
    if (inq_FrameDirection()) {
        get_ends_IJ(left, right);
        return;
    }
    get_ends_IJ(right, left);
}

int CKT_Beam::is_connected(CKT_Beam* other, int in_frame) {
    if (!other) return 0;
    CKT_Joint* a[2] = {nullptr, nullptr};
    CKT_Joint* b[2] = {nullptr, nullptr};
    if (in_frame) {
        if (get_frame() != other->get_frame()) return 0;
        get_ends_LR(a[0], a[1]);
        other->get_ends_LR(b[0], b[1]);
    } else {
        get_ends_IJ(a[0], a[1]);
        other->get_ends_IJ(b[0], b[1]);
    }
    for (CKT_Joint* p : a)
        for (CKT_Joint* q : b)
            if (p && p == q) return 1;
    return 0;
}

int CKT_Beam::is_girder_by_plottype() {
    CVORN_Error::report("CKT_Beam::is_girder_by_plottype", __LINE__, "NGS: not built");
    return 0;
}

void CKT_Beam::Serialize(CArchive& ar) {
    CKT_Member_Line::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::get();
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_FloorFrame);
        return;
    }
    mp_FloorFrame = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_FloorFrame);
}

int CKT_Beam::is_girder() {
    CVORN_Error::report("CKT_Beam::is_girder", __LINE__, "NGS: not built");
    return 0;
}

void CKT_Beam::set_group(CKT_Group*, int) {
    CVORN_Error::report("CKT_Beam::set_group", __LINE__, "NGS: not built");
}

void CKT_Beam::get_bh(double& b, double& h) {
    b = get_b();
    h = get_h();
}

CVORN_Support& CKT_Beam::inq_support(long flag, long end, long k) {
    if ((end != 0 && end != 1) || (k != 0 && k != 1)) {
        CVORN_Error::report("CKT_Beam::inq_support", __LINE__, "NGS: end and level are 0 or 1");
        thread_local CVORN_Support none;
        none.reset();
        return none;
    }
    if (flag && inq_FrameDirection() == 0) end = 1 - end;
    return mo_Supports[k + 2 * end];
}

CKT_Curve* CKT_Beam::get_Curve_2D(long) { return nullptr; }
