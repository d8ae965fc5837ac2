/*
 * Builds, composes, applies and inverts affine transforms kept as three rows of four numbers,
 * columns 0 to 2 being the linear part and column 3 the translation. The factories start from the
 * identity set by the constructor and overwrite the elements they need. map_vector applies the
 * linear part alone; map_pt and get_inverse both build on it and deal with the translation
 * themselves. get and set check their indices and answer for the bottom row, which has no storage.
 */
#include "CMatrix.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

void check_index(int row, int col) {
    if (row < 0 || row > 3 || col < 0 || col > 3) {
        throw std::out_of_range("CMatrix: element (" + std::to_string(row) + ", " + std::to_string(col) + ")");
    }
}

}  // namespace

CMatrix::CMatrix() { set_identity(); }

void CMatrix::set_identity() {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) m_[r][c] = r == c ? 1.0 : 0.0;
    }
}

CMatrix CMatrix::translation(const MKT_Vector3d& offset) {
    CMatrix t;
    for (int r = 0; r < 3; ++r) t.m_[r][3] = offset[r];
    return t;
}

CMatrix CMatrix::scaling(double sx, double sy, double sz) {
    CMatrix s;
    s.m_[0][0] = sx;
    s.m_[1][1] = sy;
    s.m_[2][2] = sz;
    return s;
}

CMatrix CMatrix::rotation(double degrees, const MKT_Vector3d& axis) {
    MKT_Vector3d n = axis;
    if (!n.unitize()) throw std::invalid_argument("CMatrix::rotation: zero axis");
    double a = degrees * M_PI / 180.0;
    // For 90 degrees about z, c is 0 and s and t are 1, which makes the first column (0, 1, 0): x
    // turns onto y.
    double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    // Rodrigues' rotation formula.
    CMatrix r;
    r.m_[0][0] = t * n.x * n.x + c;
    r.m_[0][1] = t * n.x * n.y - s * n.z;
    r.m_[0][2] = t * n.x * n.z + s * n.y;
    r.m_[1][0] = t * n.x * n.y + s * n.z;
    r.m_[1][1] = t * n.y * n.y + c;
    r.m_[1][2] = t * n.y * n.z - s * n.x;
    r.m_[2][0] = t * n.x * n.z - s * n.y;
    r.m_[2][1] = t * n.y * n.z + s * n.x;
    r.m_[2][2] = t * n.z * n.z + c;
    return r;
}

CMatrix CMatrix::from_axes(const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis, const MKT_Vector3d& z_axis,
                           const MKT_Vector3d& origin) {
    CMatrix f;
    // The axes go in as given, neither unitized nor made perpendicular, so a scaled or skewed
    // frame gives a scaled or skewed matrix.
    for (int r = 0; r < 3; ++r) {
        f.m_[r][0] = x_axis[r];
        f.m_[r][1] = y_axis[r];
        f.m_[r][2] = z_axis[r];
        f.m_[r][3] = origin[r];
    }
    return f;
}

double CMatrix::get(int row, int col) const {
    check_index(row, col);
    if (row == 3) return col == 3 ? 1.0 : 0.0;
    return m_[row][col];
}

void CMatrix::set(int row, int col, double value) {
    check_index(row, col);
    if (row == 3) throw std::out_of_range("CMatrix: the bottom row of an affine transform is fixed");
    m_[row][col] = value;
}

CMatrix CMatrix::operator*(const CMatrix& b) const {
    CMatrix p;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The bottom row of b is 0 0 0 1, so this matrix's translation enters column 3 alone,
            // and k needs to run over three rows only.
            double sum = c == 3 ? m_[r][3] : 0.0;
            for (int k = 0; k < 3; ++k) sum += m_[r][k] * b.m_[k][c];
            p.m_[r][c] = sum;
        }
    }
    return p;
}

MKT_Vector3d CMatrix::map_pt(const MKT_Vector3d& p) const {
    MKT_Vector3d out = map_vector(p);
    return out + MKT_Vector3d(m_[0][3], m_[1][3], m_[2][3]);
}

MKT_Vector3d CMatrix::map_vector(const MKT_Vector3d& v) const {
    return {m_[0][0] * v.x + m_[0][1] * v.y + m_[0][2] * v.z,
            m_[1][0] * v.x + m_[1][1] * v.y + m_[1][2] * v.z,
            m_[2][0] * v.x + m_[2][1] * v.y + m_[2][2] * v.z};
}

int CMatrix::get_inverse(CMatrix& out) const {
    const auto& a = m_;
    // Cofactors of the linear part; its inverse is their transpose over the
    // determinant.
    double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    // The minus sign of this cofactor is already worked in by the order of the two products, so
    // the determinant below is a plain sum.
    double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Relative to the product of the column lengths (the largest the
    // determinant can be), so that small drawing scales are not singular.
    double bound = MKT_Vector3d(a[0][0], a[1][0], a[2][0]).length() * MKT_Vector3d(a[0][1], a[1][1], a[2][1]).length() *
                   MKT_Vector3d(a[0][2], a[1][2], a[2][2]).length();
    // A uniform scale of 0.001 has determinant 1e-9 and bound 1e-9, so it passes, while a zero
    // column makes both 0 and fails. Written as a negated comparison so that a NaN determinant
    // also counts as singular.
    if (!(std::fabs(det) > 1e-12 * bound)) return 0;
    CMatrix inv;
    inv.m_[0][0] = c00 / det;
    inv.m_[1][0] = c01 / det;
    inv.m_[2][0] = c02 / det;
    inv.m_[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    inv.m_[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    inv.m_[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    inv.m_[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    inv.m_[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    inv.m_[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    // The inverse translation is -L^-1 t.
    MKT_Vector3d t = inv.map_vector(MKT_Vector3d(a[0][3], a[1][3], a[2][3]));
    for (int r = 0; r < 3; ++r) inv.m_[r][3] = -t[r];
    // Written last, because `a` refers to this matrix's own elements: the caller may pass the
    // matrix itself as `out`.
    out = inv;
    return 1;
}

// Exact comparison without a tolerance: two matrices that reach the same transform by different
// arithmetic can differ in the last bits and compare unequal.
bool operator==(const CMatrix& a, const CMatrix& b) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (a.get(r, c) != b.get(r, c)) return false;
        }
    }
    return true;
}
