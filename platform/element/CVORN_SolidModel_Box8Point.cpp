/*
 * Turns eight corner points into twelve outward-facing triangles and answers inside tests, bounds
 * and drawing from them. init_model checks the points before it replaces any member, then
 * build_faces derives mo_Triangles from mo_Points. The triangles are not stored, so a load has to
 * build them again. An empty triangle list marks a body that is not usable, and the queries and
 * the drawing test for it first.
 */
#include "CVORN_SolidModel_Box8Point.h"

#include <cmath>

#include "CArchive.h"
#include "MKT_RangeUVW.h"
#include "display_sink.h"

IMPLEMENT_SERIAL(CVORN_SolidModel_Box8Point, CVORN_SolidModel, 0)

namespace {

// The six faces by point index, each a quadrilateral.
constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};

MKT_Vector3d centroid(const std::array<MKT_Vector3d, 8>& points) {
    MKT_Vector3d c;
    for (const MKT_Vector3d& p : points) c += p;
    return c * (1.0 / 8.0);
}

// Twice the signed volume of the tetrahedron (a, b, c, p), times three.
double side_of(const MKT_Vector3d& a, const MKT_Vector3d& b, const MKT_Vector3d& c, const MKT_Vector3d& p) {
    return (b - a).cross(c - a).dot(p - a);
}

}  // namespace

int CVORN_SolidModel_Box8Point::init_model(const MKT_ReferencePlane& plane, const MKT_Vector3d points[8]) {
    double volume = 0.0;
    std::array<MKT_Vector3d, 8> taken{};
    for (int k = 0; k < 8; ++k) {
        if (!std::isfinite(points[k].x) || !std::isfinite(points[k].y) || !std::isfinite(points[k].z)) return 0;
        taken[static_cast<size_t>(k)] = points[k];
    }
    const MKT_Vector3d c = centroid(taken);
    // Each face is split into two triangles that share its first point: 0, 1, 2, 3 gives (0, 1, 2)
    // and (0, 2, 3). The absolute value is needed because the order of the caller's points decides
    // the sign.
    for (const auto& f : kFaces)
        for (int t = 1; t + 1 < 4; ++t)
            volume += std::fabs(side_of(taken[f[0]], taken[f[t]], taken[f[t + 1]], c));
    // The sum is six times the volume for a convex body: in a unit cube each of the 12 triangles
    // adds 1 * 0.5, giving 6. Written as a negated comparison, the test also refuses NaN.
    if (!(volume > 1e-9)) return 0;
    mo_Plane = plane;
    mo_Points = taken;
    build_faces();
    return 1;
}

void CVORN_SolidModel_Box8Point::build_faces() {
    mo_Triangles.clear();
    const MKT_Vector3d c = centroid(mo_Points);
    for (const auto& f : kFaces)
        for (int t = 1; t + 1 < 4; ++t) {
            const MKT_Vector3d& a = mo_Points[f[0]];
            const MKT_Vector3d& b = mo_Points[f[t]];
            const MKT_Vector3d& d = mo_Points[f[t + 1]];
            // Each face turns outward: the centre lies behind it.
            if (side_of(a, b, d, c) > 0.0)
                mo_Triangles.insert(mo_Triangles.end(), {a, d, b});
            else
                mo_Triangles.insert(mo_Triangles.end(), {a, b, d});
        }
}

int CVORN_SolidModel_Box8Point::pt_is_inside(MKT_Vector3d& p) {
    if (mo_Triangles.empty()) return 0;
    for (size_t k = 0; k + 2 < mo_Triangles.size(); k += 3) {
        // Positive means in front of an outward face. The value is the distance to the face times
        // twice the triangle's area, so the tolerance shrinks in distance as faces grow. A point
        // on a face gives about 0 and counts as inside.
        const double s = side_of(mo_Triangles[k], mo_Triangles[k + 1], mo_Triangles[k + 2], p);
        // Faces without area test nothing.
        if (s > 1e-9) return 0;
    }
    return 1;
}

int CVORN_SolidModel_Box8Point::inq_bounding_box(MKT_RangeUVW& box) {
    if (mo_Triangles.empty()) return 0;
    for (const MKT_Vector3d& p : mo_Points) box.add(p);
    return 1;
}

void CVORN_SolidModel_Box8Point::disp_ele() {
    display_sink* sink = get_display_sink();
    if (sink && !mo_Triangles.empty()) sink->draw_triangles(*this, mo_Triangles);
}

void CVORN_SolidModel_Box8Point::Serialize(CArchive& ar) {
    CVORN_SolidModel::Serialize(ar);
    mo_Plane.Serialize(ar);
    for (MKT_Vector3d& p : mo_Points) p.Serialize(ar);
    // Storing changes nothing, so the triangles stay valid; only a load goes on to replace them.
    // Points that are not finite leave the list empty.
    if (ar.IsStoring()) return;
    mo_Triangles.clear();
    bool finite = true;
    for (const MKT_Vector3d& p : mo_Points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (finite) build_faces();
}
