/*
 * Sweeps a flat outline along its plane's z axis and answers faces, inside tests and bounds from
 * the section. The work is done in plane coordinates, where the solid is the outline between z = 0
 * and md_Length, and mo_Plane maps to and from the model. set checks its input before it changes a
 * member, while Serialize reads straight into the members, so inq_triangles tests the length and
 * point count again. Each call to inq_triangles or disp_ele builds the faces anew.
 */
#include "CVORN_SolidModel_Extrude.h"

#include <cmath>

#include "CArchive.h"
#include "MKT_RangeUVW.h"
#include "display_sink.h"
#include "plane_geometry.h"
#include "segment_geometry.h"

IMPLEMENT_SERIAL(CVORN_SolidModel_Extrude, CVORN_SolidModel, 0)

int CVORN_SolidModel_Extrude::set(const MKT_ReferencePlane& plane, const std::vector<MKT_Vector3d>& outline,
                                  double length) {
    if (outline.size() < 3 || !std::isfinite(length) || !(length > 0.0)) return 0;
    // z is not tested because the faces, the bounds and the inside test's own point use x and y
    // with a z of their own.
    for (const MKT_Vector3d& p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
    mo_Plane = plane;
    mo_Outline = outline;
    md_Length = length;
    return 1;
}

int CVORN_SolidModel_Extrude::init_model() const {
    // The triangles are thrown away; only the success of the triangulation counts here.
    std::vector<long> caps;
    return polygon_triangulate2(mo_Outline, caps) ? 1 : 0;
}

std::vector<MKT_Vector3d> CVORN_SolidModel_Extrude::inq_triangles() const {
    std::vector<MKT_Vector3d> triangles;
    std::vector<long> caps;
    // A file can hold a sweep no solid has: no faces then.
    if (!std::isfinite(md_Length) || !(md_Length > 0.0)) return triangles;
    if (mo_Outline.size() < 3 || !polygon_triangulate2(mo_Outline, caps)) return triangles;
    const MKT_Vector3d up(0.0, 0.0, md_Length);
    auto at = [&](const MKT_Vector3d& local, bool top) {
        MKT_Vector3d p(local.x, local.y, 0.0);
        return mo_Plane.map_pt(top ? p + up : p);
    };
    // caps holds indices into mo_Outline, three per triangle. Each triple makes two faces, one at
    // either end, and the near one swaps b and c so that the two ends face opposite ways.
    for (size_t k = 0; k + 2 < caps.size(); k += 3) {
        const MKT_Vector3d& a = mo_Outline[static_cast<size_t>(caps[k])];
        const MKT_Vector3d& b = mo_Outline[static_cast<size_t>(caps[k + 1])];
        const MKT_Vector3d& c = mo_Outline[static_cast<size_t>(caps[k + 2])];
        triangles.insert(triangles.end(), {at(a, false), at(c, false), at(b, false)});
        triangles.insert(triangles.end(), {at(a, true), at(b, true), at(c, true)});
    }
    const size_t n = mo_Outline.size();
    for (size_t k = 0; k < n; ++k) {
        const MKT_Vector3d& a = mo_Outline[k];
        // The modulo joins the last point back to the first, so the outline need not repeat its
        // first point.
        const MKT_Vector3d& b = mo_Outline[(k + 1) % n];
        // An outline that does repeat it has a closing edge without length, which would make walls
        // without area. A rectangle given as five points thus gets 4 walls of 2 triangles, not 5.
        if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 1e-12) continue;
        triangles.insert(triangles.end(), {at(a, false), at(b, false), at(b, true)});
        triangles.insert(triangles.end(), {at(a, false), at(b, true), at(a, true)});
    }
    return triangles;
}

int CVORN_SolidModel_Extrude::pt_is_inside(MKT_Vector3d& p) {
    if (mo_Outline.size() < 3) return 0;
    const MKT_Vector3d local = mo_Plane.inverse_map_pt(p);
    // Both ends count as inside: with length 3, local z of 0 and 3 pass and 3.1 does not.
    if (local.z < 0.0 || local.z > md_Length) return 0;
    const MKT_Vector3d flat(local.x, local.y, 0.0);
    return point_inside_pgn(2, 0.0, flat, static_cast<int>(mo_Outline.size()), mo_Outline.data());
}

int CVORN_SolidModel_Extrude::inq_bounding_box(MKT_RangeUVW& box) {
    if (mo_Outline.empty()) return 0;
    const MKT_Vector3d up(0.0, 0.0, md_Length);
    for (const MKT_Vector3d& p : mo_Outline) {
        const MKT_Vector3d flat(p.x, p.y, 0.0);
        box.add(mo_Plane.map_pt(flat));
        box.add(mo_Plane.map_pt(flat + up));
    }
    return 1;
}

void CVORN_SolidModel_Extrude::disp_ele() {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    const std::vector<MKT_Vector3d> triangles = inq_triangles();
    if (!triangles.empty()) sink->draw_triangles(*this, triangles);
}

void CVORN_SolidModel_Extrude::Serialize(CArchive& ar) {
    CVORN_SolidModel::Serialize(ar);
    mo_Plane.Serialize(ar);
    if (ar.IsStoring()) {
        ar << md_Length << static_cast<int32_t>(mo_Outline.size());
        for (MKT_Vector3d& p : mo_Outline) p.Serialize(ar);
        return;
    }
    int32_t count = 0;
    ar >> md_Length >> count;
    // Tested before the cast, which would turn -1 into a huge unsigned count.
    if (count < 0) throw CString("CVORN_SolidModel_Extrude: bad point count");
    ar.check_count(static_cast<ULONGLONG>(count), 24, "CVORN_SolidModel_Extrude");
    mo_Outline.assign(static_cast<size_t>(count), MKT_Vector3d());
    for (MKT_Vector3d& p : mo_Outline) p.Serialize(ar);
}
