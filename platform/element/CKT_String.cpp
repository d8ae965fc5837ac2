/*
 * Keeps one text with its character size, placement code, option bits and plane, and derives its
 * extent and drawing from them. The box is worked out in plane coordinates by inq_text_box and
 * carried into space through mo_Plane by inq_bounding_box. Moving or mirroring the text therefore
 * changes the plane alone. The size and placement tests are shared by the setters and Serialize,
 * so a loaded text meets the same limits as one set by a caller.
 */
#include "CKT_String.h"

#include <cmath>

#include "CArchive.h"
#include "CAttribute_Obj.h"
#include "display_sink.h"
#include "element_geometry.h"
#include "text_codec.h"

IMPLEMENT_SERIAL(CKT_String, CRecord, 0)

bool CKT_String::is_valid_size(double size) { return std::isfinite(size) && size > 0.0; }
bool CKT_String::is_valid_placement(long code) { return code >= 1 && code <= 9; }

CKT_String::CKT_String() { make_attribute<CAttribute_Obj>(); }

CKT_String& CKT_String::operator=(const CKT_String& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    mo_String = other.mo_String;
    md_Width = other.md_Width;
    md_Height = other.md_Height;
    ml_Placement = other.ml_Placement;
    mu_Option = other.mu_Option;
    mo_Plane = other.mo_Plane;
    return *this;
}

int CKT_String::set_text_size(double width, double height) {
    // Both sizes are tested before either is written, so a bad height cannot leave a new width
    // behind.
    if (!is_valid_size(width) || !is_valid_size(height)) return 0;
    md_Width = width;
    md_Height = height;
    return 1;
}

int CKT_String::set_placement(long code) {
    if (!is_valid_placement(code)) return 0;
    ml_Placement = code;
    return 1;
}

void CKT_String::set_option_bit(int bit, int on) {
    if (bit < 0 || bit > 31) return;
    // The one is unsigned so that bit 31 can be shifted to without signed overflow. Bit 3 gives
    // the mask 8; clearing it keeps the other 31 bits.
    const DWORD mask = DWORD{1} << bit;
    mu_Option = on ? (mu_Option | mask) : (mu_Option & ~mask);
}

int CKT_String::get_option_bit(int bit) const {
    if (bit < 0 || bit > 31) return 0;
    return (mu_Option >> bit) & 1u;
}

int CKT_String::inq_text_box(double& x0, double& y0, double& x1, double& y1) const {
    if (mo_String.IsEmpty()) return 0;
    // The box the views draw it in, lines and all.
    display_text_box(mo_String, md_Width, md_Height, ml_Placement, x0, y0, x1, y1);
    return 1;
}

void CKT_String::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mo_String << md_Width << md_Height << static_cast<int32_t>(ml_Placement) << static_cast<uint32_t>(mu_Option);
        mo_Plane.Serialize(ar);
        return;
    }
    CString text;
    double width = 0.0, height = 0.0;
    int32_t placement = 0;
    uint32_t option = 0;
    MKT_ReferencePlane plane;
    ar >> text >> width >> height >> placement >> option;
    plane.Serialize(ar);
    // The values wait in locals until both tests pass, so a bad size or code throws with the
    // text's own members unchanged. The record part has been read by then.
    if (!is_valid_size(width) || !is_valid_size(height)) throw CString("NG: text with a bad size");
    if (!is_valid_placement(placement)) throw CString("NG: text with a bad placement code");
    mo_String = text;
    md_Width = width;
    md_Height = height;
    ml_Placement = placement;
    mu_Option = option;
    mo_Plane = plane;
}

void CKT_String::copy(CRecord* other) {
    if (!other || other == this) return;
    CRecord::copy(other);
    if (auto* text = dynamic_cast<CKT_String*>(other)) {
        mo_String = text->mo_String;
        md_Width = text->md_Width;
        md_Height = text->md_Height;
        ml_Placement = text->ml_Placement;
        mu_Option = text->mu_Option;
        mo_Plane = text->mo_Plane;
    }
}

void CKT_String::disp_ele() {
    if (mo_String.IsEmpty()) return;
    if (display_sink* sink = get_display_sink()) {
        sink->draw_text(*this, mo_String, mo_Plane, md_Width, md_Height, ml_Placement);
    }
}

int CKT_String::inq_bounding_box(MKT_RangeUVW& box) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!inq_text_box(x0, y0, x1, y1)) return 0;
    MKT_RangeUVW all;
    // All four corners are needed because the plane may be turned. With a 10 x 10 box turned by 45
    // degrees in its plane, the corners (0,0) and (10,10) land on one vertical line, and those two
    // alone would give a box without width.
    all.add(mo_Plane.map_pt(MKT_Vector3d(x0, y0, 0.0)));
    all.add(mo_Plane.map_pt(MKT_Vector3d(x1, y0, 0.0)));
    all.add(mo_Plane.map_pt(MKT_Vector3d(x1, y1, 0.0)));
    all.add(mo_Plane.map_pt(MKT_Vector3d(x0, y1, 0.0)));
    box = all;
    return 1;
}

int CKT_String::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    mo_Plane = element_transform_plane(plane, offset, mo_Plane);
    return 1;
}

int CKT_String::mirror(MKT_ReferencePlane& plane) {
    mo_Plane = element_mirror_plane(plane, mo_Plane);
    return 1;
}
