/*
 * Indexing, distance, angle tests, text output and archiving for a space vector. The angle tests
 * turn away zero vectors first, then use atan2 of a cross and a dot product, so their inputs need
 * not have unit length.
 */
#include "MKT_Vector3d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "CArchive.h"
#include "number_format.h"

double& MKT_Vector3d::operator[](int i) {
    switch (i) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    }
    throw std::out_of_range("MKT_Vector3d: coordinate index " + std::to_string(i));
}

double MKT_Vector3d::operator[](int i) const { return const_cast<MKT_Vector3d&>(*this)[i]; }

double MKT_Vector3d::distanceN(const MKT_Vector3d& p, int n) const {
    if (n < 1 || n > 3) throw std::invalid_argument("MKT_Vector3d::distanceN: dimension " + std::to_string(n));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = (*this)[i] - p[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

double MKT_Vector3d::angle_between(const MKT_Vector3d& v) const {
    if (is_zero() || v.is_zero()) return 0.0;
    // atan2 of sine and cosine keeps full precision near 0 and pi, where acos
    // of the dot product would not.
    return std::atan2(cross(v).length(), dot(v));
}

int MKT_Vector3d::ccw_angle_between(const MKT_Vector3d& to, const MKT_Vector3d& axis, double& angle) const {
    MKT_Vector3d n = axis;
    if (!n.unitize() || is_zero() || to.is_zero()) return 0;
    // Taking away the part along n leaves the projection on the plane normal to the axis; this
    // holds only because n has been unitized.
    MKT_Vector3d a = *this - n * dot(n);
    MKT_Vector3d b = to - n * to.dot(n);
    const double kAlongAxis = 1e-9;
    if (a.length() <= kAlongAxis * length() || b.length() <= kAlongAxis * to.length()) return 0;
    // Both arguments carry the factor |a||b|, which cancels in atan2. Turning x to y about z gives
    // atan2(1, 0), or pi/2; about -z it gives -pi/2.
    double result = std::atan2(n.dot(a.cross(b)), a.dot(b));
    // For opposite vectors a sine of negative zero makes atan2 answer -pi, which is the same turn
    // as pi.
    if (result <= -M_PI) result = M_PI;
    angle = result;
    return 1;
}

int MKT_Vector3d::is_parallel(const MKT_Vector3d& v, double tolerance_degrees, long* sense) const {
    if (sense) *sense = 0;
    if (is_zero() || v.is_zero()) return 0;
    double a = angle_between(v);
    // Folds opposite directions together: 179 degrees becomes 1, which passes a tolerance of 2
    // with sense -1.
    double between_lines = std::min(a, M_PI - a);
    if (between_lines > tolerance_degrees * M_PI / 180.0) return 0;
    if (sense) *sense = a <= M_PI / 2 ? 1 : -1;
    return 1;
}

void MKT_Vector3d::list_2_string(CString& out, const char* format) const {
    // Checked before anything is appended, so a rejected format leaves out unchanged.
    vorn_geometry::check_double_format(format, 3);
    out += vorn_format(format, x, y, z).c_str();
}

void MKT_Vector3d::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << x << y << z;
        return;
    }
    // Read all three before assigning, so a cut archive leaves the vector as
    // it was.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    ar >> nx >> ny >> nz;
    set(nx, ny, nz);
}
