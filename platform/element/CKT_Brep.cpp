#include "CKT_Brep.h"

#include "CArchive.h"
#include "CVORN_SolidModel_Extrude.h"
#include "MKT_RangeUVW.h"
#include "display_sink.h"

IMPLEMENT_SERIAL(CKT_Brep, CVORN_SolidModel, 0)

CKT_Brep* CKT_Brep::from_extrusion(CVORN_SolidModel_Extrude& solid) {
    std::vector<MKT_Vector3d> triangles = solid.inq_triangles();
    if (triangles.empty()) return nullptr;
    auto* brep = new CKT_Brep;
    brep->mo_Triangles = std::move(triangles);
    return brep;
}

void CKT_Brep::merge_union(const CKT_Brep& other) {
    if (&other == this) return;
    mo_Triangles.insert(mo_Triangles.end(), other.mo_Triangles.begin(), other.mo_Triangles.end());
}

int CKT_Brep::inq_bounding_box(MKT_RangeUVW& box) {
    if (mo_Triangles.empty()) return 0;
    for (const MKT_Vector3d& p : mo_Triangles) box.add(p);
    return 1;
}

void CKT_Brep::disp_ele() {
    display_sink* sink = get_display_sink();
    if (sink && !mo_Triangles.empty()) sink->draw_triangles(*this, mo_Triangles);
}

void CKT_Brep::Serialize(CArchive& ar) {
    CVORN_SolidModel::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mo_Triangles.size());
        for (MKT_Vector3d& p : mo_Triangles) p.Serialize(ar);
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0 || count % 3 != 0) throw CString("CKT_Brep: bad point count");
    ar.check_count(static_cast<ULONGLONG>(count), 24, "CKT_Brep");
    mo_Triangles.assign(static_cast<size_t>(count), MKT_Vector3d());
    for (MKT_Vector3d& p : mo_Triangles) p.Serialize(ar);
}
