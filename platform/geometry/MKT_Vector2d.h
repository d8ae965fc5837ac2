#pragma once
// A 2-D point or size in drawing or section coordinates (cm unless the
// caller's unit says otherwise): sheet sizes, profile points, polyline
// points of bars and P-M curves. Same conventions as MKT_Vector3d.
class MKT_Vector2d {
public:
    static constexpr double kZeroLength = 1e-12;

    double x = 0.0;
    double y = 0.0;

    constexpr MKT_Vector2d() = default;
    constexpr MKT_Vector2d(double x_, double y_) : x(x_), y(y_) {}

    void set(double x_, double y_) { x = x_; y = y_; }

    // Coordinate 0 or 1; any other index throws std::out_of_range.
    double& operator[](int i);
    double operator[](int i) const;

    MKT_Vector2d operator-() const { return {-x, -y}; }
    MKT_Vector2d& operator+=(const MKT_Vector2d& v) { x += v.x; y += v.y; return *this; }
    MKT_Vector2d& operator-=(const MKT_Vector2d& v) { x -= v.x; y -= v.y; return *this; }
    MKT_Vector2d& operator*=(double s) { x *= s; y *= s; return *this; }
    MKT_Vector2d& operator/=(double s) { x /= s; y /= s; return *this; }

    double dot(const MKT_Vector2d& v) const { return x * v.x + y * v.y; }

    double length() const;
    int is_zero() const { return length() <= kZeroLength; }
    // Scales to length 1 and answers 1; a zero vector stays as it is and
    // answers 0.
    int unitize();
    double distance(const MKT_Vector2d& p) const;
};

inline MKT_Vector2d operator+(MKT_Vector2d a, const MKT_Vector2d& b) { return a += b; }
inline MKT_Vector2d operator-(MKT_Vector2d a, const MKT_Vector2d& b) { return a -= b; }
inline MKT_Vector2d operator*(MKT_Vector2d a, double s) { return a *= s; }
inline MKT_Vector2d operator*(double s, MKT_Vector2d a) { return a *= s; }
inline MKT_Vector2d operator/(MKT_Vector2d a, double s) { return a /= s; }
inline bool operator==(const MKT_Vector2d& a, const MKT_Vector2d& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const MKT_Vector2d& a, const MKT_Vector2d& b) { return !(a == b); }
