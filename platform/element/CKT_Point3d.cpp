#include "CKT_Point3d.h"

#include "CArchive.h"
#include "display_sink.h"
#include "element_geometry.h"

IMPLEMENT_SERIAL(CKT_Point3d, CRecord, 0)

CKT_Point3d& CKT_Point3d::operator=(const CKT_Point3d& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    mo_Point = other.mo_Point;
    mf_Point_Size = other.mf_Point_Size;
    ml_Point_Display = other.ml_Point_Display;
    return *this;
}

void CKT_Point3d::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mo_Point.x << mo_Point.y << mo_Point.z << mf_Point_Size << static_cast<int32_t>(ml_Point_Display);
        return;
    }
    MKT_Vector3d point;
    float size = 0.0f;
    int32_t display = 0;
    ar >> point.x >> point.y >> point.z >> size >> display;
    mo_Point = point;
    mf_Point_Size = size;
    ml_Point_Display = display;
}

void CKT_Point3d::list_2_string(CString& out) {
    CRecord::list_2_string(out);
    out.AppendFormat("point=%.6lf, %.6lf, %.6lf;\n", mo_Point.x, mo_Point.y, mo_Point.z);
}

void CKT_Point3d::copy(CRecord* other) {
    if (!other || other == this) return;
    CRecord::copy(other);
    if (auto* point = dynamic_cast<CKT_Point3d*>(other)) {
        mo_Point = point->mo_Point;
        mf_Point_Size = point->mf_Point_Size;
        ml_Point_Display = point->ml_Point_Display;
    }
}

void CKT_Point3d::disp_ele() {
    if (display_sink* sink = get_display_sink()) {
        sink->draw_points(*this, {mo_Point}, mf_Point_Size, ml_Point_Display);
    }
}

int CKT_Point3d::inq_bounding_box(MKT_RangeUVW& box) {
    box = MKT_RangeUVW(mo_Point, mo_Point);
    return 1;
}

int CKT_Point3d::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    mo_Point = element_transform_point(plane, offset, mo_Point);
    return 1;
}

int CKT_Point3d::mirror(MKT_ReferencePlane& plane) {
    mo_Point = element_mirror_point(plane, mo_Point);
    return 1;
}
