#pragma once
// A point record: a named point of the model with its marker size and
// display code. Joints and structure points derive from it.
//
// Stored form (after the record part): x, y, z as doubles, the point size as
// a float, the display code as int32.
#include "CRecord.h"
#include "MKT_Vector3d.h"

class CKT_Point3d : public CRecord {
    DECLARE_SERIAL(CKT_Point3d)

public:
    CKT_Point3d() = default;
    explicit CKT_Point3d(const MKT_Vector3d& point) : mo_Point(point) {}
    ~CKT_Point3d() override = default;
    // The record part (CRecord::operator=) and the point's own values.
    CKT_Point3d& operator=(const CKT_Point3d& other);

    const MKT_Vector3d& get_point() const { return mo_Point; }
    void set_point(const MKT_Vector3d& point) { mo_Point = point; }
    void set_point(double x, double y, double z) { mo_Point.set(x, y, z); }
    double get_x() const { return mo_Point.x; }
    double get_y() const { return mo_Point.y; }
    double get_z() const { return mo_Point.z; }

    // Marker size in pixels.
    float get_point_size() const { return mf_Point_Size; }
    void set_point_size(float size) { mf_Point_Size = size; }
    // How the view marks the point; 0 a plain dot.
    long get_point_display() const { return ml_Point_Display; }
    void set_point_display(long code) { ml_Point_Display = code; }

    void Serialize(CArchive& ar) override;
    // The record's text, then "point=x, y, z;\n" with six decimals.
    void list_2_string(CString& out) override;
    // Record part and attribute values as CRecord::copy, and the point's own
    // values when the other record is a point.
    void copy(CRecord* other) override;
    void disp_ele() override;
    // The box of the point alone; always 1.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // The point goes from the plane's coordinates to the enclosing space, then
    // moves by the offset when one is given.
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    // Reflects the point in the plane's x-y plane.
    int mirror(MKT_ReferencePlane& plane) override;

private:
    MKT_Vector3d mo_Point;
    float mf_Point_Size = 4.0f;
    long ml_Point_Display = 0;
};
