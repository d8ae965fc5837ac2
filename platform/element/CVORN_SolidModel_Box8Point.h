#pragma once
// A solid of six faces between eight corner points: the body of a wall. The
// points come as two faces of four: 0..3 the face at one end, 4..7 the face
// at the other, point k + 4 across from point k; the side faces join them.
// The body is taken as convex (a wall's box), so a point lies inside when it
// lies on the inner side of every face.
//
// Stored form (after the solid part): the reference plane, then the eight
// points.
#include <array>
#include <vector>

#include "CVORN_SolidModel.h"
#include "MKT_ReferencePlane.h"

class CVORN_SolidModel_Box8Point : public CVORN_SolidModel {
    DECLARE_SERIAL(CVORN_SolidModel_Box8Point)

public:
    CVORN_SolidModel_Box8Point() = default;
    ~CVORN_SolidModel_Box8Point() override = default;

    // Takes the plane and the points and builds the faces: 1. 0 (nothing
    // kept) when a point is not finite or the points enclose no volume.
    int init_model(const MKT_ReferencePlane& plane, const MKT_Vector3d points[8]);

    const MKT_ReferencePlane& get_plane() const { return mo_Plane; }
    const std::array<MKT_Vector3d, 8>& get_points() const { return mo_Points; }
    // The faces, three points per triangle.
    const std::vector<MKT_Vector3d>& inq_triangles() const { return mo_Triangles; }

    int pt_is_inside(MKT_Vector3d& p) override;
    int inq_bounding_box(MKT_RangeUVW& box) override;
    void disp_ele() override;
    void Serialize(CArchive& ar) override;

private:
    void build_faces();

    MKT_ReferencePlane mo_Plane;
    std::array<MKT_Vector3d, 8> mo_Points{};
    std::vector<MKT_Vector3d> mo_Triangles;
};
