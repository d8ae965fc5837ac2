#pragma once
// An affine transformation of model or drawing space: a 4x4 matrix acting on
// column vectors (p' = M p) whose bottom row is always 0 0 0 1, so only the
// upper three rows are kept. Records carry one as their transform to the
// parent's coordinates; nested transforms compose as parent * child.
#include "MKT_Vector3d.h"

class CMatrix {
public:
    CMatrix();  // identity

    static CMatrix translation(const MKT_Vector3d& offset);
    static CMatrix scaling(double sx, double sy, double sz);
    // Turn by `degrees` counter-clockwise about the direction `axis` through
    // the origin (right-hand rule). A zero axis throws std::invalid_argument.
    static CMatrix rotation(double degrees, const MKT_Vector3d& axis);
    // The matrix whose columns are the three axes and the origin: it maps
    // coordinates in that frame to the enclosing space.
    static CMatrix from_axes(const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis,
                             const MKT_Vector3d& z_axis, const MKT_Vector3d& origin);

    // Element of row 0..3 and column 0..3 (row 3 reads 0 0 0 1). Indices
    // outside throw std::out_of_range; so does setting an element of row 3.
    double get(int row, int col) const;
    void set(int row, int col, double value);
    void set_identity();

    // (A * B) maps a point as A(B(p)).
    CMatrix operator*(const CMatrix& b) const;
    CMatrix& operator*=(const CMatrix& b) { return *this = *this * b; }

    // A point takes the translation; a direction does not.
    MKT_Vector3d map_pt(const MKT_Vector3d& p) const;
    MKT_Vector3d map_vector(const MKT_Vector3d& v) const;

    // Writes the inverse transformation and answers 1; a singular matrix
    // (determinant of the linear part at most 1e-12 times the product of its
    // column lengths) answers 0 and leaves `out` alone.
    int get_inverse(CMatrix& out) const;

private:
    double m_[3][4];
};

bool operator==(const CMatrix& a, const CMatrix& b);
inline bool operator!=(const CMatrix& a, const CMatrix& b) { return !(a == b); }
