#pragma once
// A solid made by sweeping a closed section outline along the normal of its
// plane: the body of a beam, column or brace. The outline is given in the
// plane's x-y coordinates; the solid runs from the plane to `length` along
// the plane's z axis (x cross y).
//
// The faces are not kept: they are made from the section when the view
// draws the solid or a caller asks for them, so a building's thousands of
// member solids hold their sections only.
//
// Stored form (after the solid part): the plane, the length (double), the
// point count (int32) and the outline points.
#include <vector>

#include "CVORN_SolidModel.h"
#include "MKT_ReferencePlane.h"

class CVORN_SolidModel_Extrude : public CVORN_SolidModel {
    DECLARE_SERIAL(CVORN_SolidModel_Extrude)

public:
    CVORN_SolidModel_Extrude() = default;
    ~CVORN_SolidModel_Extrude() override = default;

    // Takes the section and the sweep. 0 (nothing kept) when the outline has
    // fewer than three points, or the length is not a finite number above 0.
    int set(const MKT_ReferencePlane& plane, const std::vector<MKT_Vector3d>& outline, double length);
    // Whether the section and the sweep make faces: 1, or 0 when the
    // outline has no area.
    int init_model() const;

    const MKT_ReferencePlane& get_plane() const { return mo_Plane; }
    double get_length() const { return md_Length; }
    const std::vector<MKT_Vector3d>& get_outline() const { return mo_Outline; }
    // The faces, three points per triangle, in model coordinates; empty
    // when the outline has no area.
    std::vector<MKT_Vector3d> inq_triangles() const;

    // Inside the section (plan of the plane) and between the two ends.
    int pt_is_inside(MKT_Vector3d& p) override;
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // The faces, through the display sink.
    void disp_ele() override;
    void Serialize(CArchive& ar) override;

private:
    MKT_ReferencePlane mo_Plane;
    std::vector<MKT_Vector3d> mo_Outline;
    double md_Length = 0.0;
};
