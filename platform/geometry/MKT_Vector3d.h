#pragma once
// A 3-D point or direction in model units (cm).
//
// Conventions shared by the geometry types:
// - Angles are radians unless a name or comment says degrees.
// - A vector no longer than kZeroLength (1e-12 cm) counts as zero: it has no
//   direction, so unitize, angle and parallel tests report failure on it.
// - Text forms are printed in the C locale with caller-given printf formats.
// - Serialize writes the three coordinates as little-endian doubles (24 bytes).

#include "CString.h"

class CArchive;

class MKT_Vector3d {
public:
    static constexpr double kZeroLength = 1e-12;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr MKT_Vector3d() = default;
    constexpr MKT_Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static const MKT_Vector3d kOrigin;
    static const MKT_Vector3d kXAxis;
    static const MKT_Vector3d kYAxis;
    static const MKT_Vector3d kZAxis;

    void set(double x_, double y_, double z_) { x = x_; y = y_; z = z_; }

    // Coordinate 0, 1 or 2; any other index throws std::out_of_range.
    double& operator[](int i);
    double operator[](int i) const;

    MKT_Vector3d operator-() const { return {-x, -y, -z}; }
    MKT_Vector3d& operator+=(const MKT_Vector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    MKT_Vector3d& operator-=(const MKT_Vector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    MKT_Vector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    MKT_Vector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }

    double dot(const MKT_Vector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    MKT_Vector3d cross(const MKT_Vector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }

    // Inline: these are asked for millions of times by a model's completion.
    // The compiler's square root (what std::sqrt calls): <cmath> is not
    // brought into every source that uses a vector.
    double length() const { return __builtin_sqrt(x * x + y * y + z * z); }
    int is_zero() const { return length() <= kZeroLength; }
    // Scales to length 1 and answers 1; a zero vector is left as it is and
    // answers 0.
    int unitize() {
        double len = length();
        if (len <= kZeroLength) return 0;
        *this /= len;
        return 1;
    }

    double distance(const MKT_Vector3d& p) const;
    // Distance over the first n coordinates (2: plan x, y; 3: space).
    // n outside 1..3 throws std::invalid_argument.
    double distanceN(const MKT_Vector3d& p, int n) const;

    // Angle between the two directions in [0, pi]; 0 when either is zero.
    double angle_between(const MKT_Vector3d& v) const;
    // Signed angle that turns this direction into `to` counter-clockwise
    // about `axis` (right-hand rule), in (-pi, pi]. Both directions are
    // first projected on the plane normal to the axis. Answers 0 and leaves
    // `angle` alone when the axis is zero or either projection has no
    // direction (the vector lies along the axis within 1e-9 rad).
    int ccw_angle_between(const MKT_Vector3d& to, const MKT_Vector3d& axis, double& angle) const;
    // 1 when the two directions are parallel or opposite within
    // `tolerance_degrees` (the angle between the lines is at most that), else
    // 0; zero vectors are parallel to nothing. `sense`, when given, receives
    // 1 for the same direction, -1 for opposite ones and 0 when not parallel.
    int is_parallel(const MKT_Vector3d& v, double tolerance_degrees, long* sense = nullptr) const;

    // Appends the coordinates formatted with `format`, which must hold
    // exactly three floating conversions (%f, %lf, %e, %g and their
    // variants); another format throws std::invalid_argument.
    void list_2_string(CString& out, const char* format = "%.6lf, %.6lf, %.6lf") const;

    void Serialize(CArchive& ar);
};

inline constexpr MKT_Vector3d MKT_Vector3d::kOrigin{0.0, 0.0, 0.0};
inline constexpr MKT_Vector3d MKT_Vector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr MKT_Vector3d MKT_Vector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr MKT_Vector3d MKT_Vector3d::kZAxis{0.0, 0.0, 1.0};

inline MKT_Vector3d operator+(MKT_Vector3d a, const MKT_Vector3d& b) { return a += b; }
inline MKT_Vector3d operator-(MKT_Vector3d a, const MKT_Vector3d& b) { return a -= b; }
inline MKT_Vector3d operator*(MKT_Vector3d a, double s) { return a *= s; }
inline MKT_Vector3d operator*(double s, MKT_Vector3d a) { return a *= s; }
inline MKT_Vector3d operator/(MKT_Vector3d a, double s) { return a /= s; }
inline bool operator==(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const MKT_Vector3d& a, const MKT_Vector3d& b) { return !(a == b); }

inline double MKT_Vector3d::distance(const MKT_Vector3d& p) const { return (*this - p).length(); }
