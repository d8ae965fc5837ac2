// Extents, transforms and placements of a record and the fields below it.
#include "CMatrix.h"
#include "CRecord.h"
#include "MKT_ReferencePlane.h"

int CRecord::inq_bounding_box(MKT_RangeUVW& box) {
    // Gathered apart from box, so the caller's box stays untouched when no field has an extent and
    // the answer is 0.
    MKT_RangeUVW all;
    bool any = false;
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        // A record that lists itself as a field would otherwise recurse without end.
        if (!f || f == this) continue;
        MKT_RangeUVW one;
        if (!f->inq_bounding_box(one)) continue;
        all.add(one);
        any = true;
    }
    if (!any) return 0;
    box = all;
    return 1;
}

int CRecord::inq_bounding_box2(MKT_Vector3d& low, MKT_Vector3d& high) {
    MKT_RangeUVW box;
    if (!inq_bounding_box(box) || box.is_empty()) return 0;
    low = box.get_low();
    high = box.get_high();
    return 1;
}

int CRecord::inq_extreme_view(int, MKT_Vector3d& low, MKT_Vector3d& high, const MKT_Vector3d& eye,
                              const MKT_Vector3d& target, const MKT_Vector3d& up) {
    MKT_RangeUVW box;
    if (!inq_bounding_box(box) || box.is_empty()) return 0;
    // View frame: z from the target towards the eye, y the up direction made
    // square to it, x = y cross z.
    MKT_Vector3d z = eye;
    z -= target;
    // Fails when eye and target coincide, as there is then no viewing direction.
    if (!z.unitize()) return 0;
    MKT_Vector3d y = up;
    MKT_Vector3d along = z;
    along *= up.dot(z);
    y -= along;
    // Fails when up is parallel to the line of sight: nothing is left of it once its part along z
    // is taken off.
    if (!y.unitize()) return 0;
    const MKT_Vector3d x = y.cross(z);

    const MKT_Vector3d& a = box.get_low();
    const MKT_Vector3d& b = box.get_high();
    MKT_RangeUVW seen;
    // Each bit of corner picks low or high on one axis: corner 5 (binary 101) is (b.x, a.y, b.z).
    // All eight are needed, because after turning into the view frame any of them may be an
    // extreme.
    for (int corner = 0; corner < 8; ++corner) {
        MKT_Vector3d p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
        // Measured from target, so low and high are view coordinates with target at the origin.
        p -= target;
        seen.add(MKT_Vector3d(p.dot(x), p.dot(y), p.dot(z)));
    }
    low = seen.get_low();
    high = seen.get_high();
    return 1;
}

int CRecord::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->transform(plane, offset);
    }
    return 1;
}

int CRecord::mirror(MKT_ReferencePlane& plane) {
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (f && f != this) f->mirror(plane);
    }
    return 1;
}

// The base record has no placement of its own; answering 0 makes get_transform skip it.
int CRecord::get_transform_this(CMatrix&) { return 0; }

void CRecord::get_transform(CMatrix& m) {
    CMatrix total;
    for (CRecord* r = this; r; r = r->get_father()) {
        CMatrix own;
        // The father's matrix goes on the left: with own matrix A, father B and grandfather C the
        // result is C * B * A, so A is applied nearest the record.
        if (r->get_transform_this(own)) total = own * total;
    }
    m = total;
}
