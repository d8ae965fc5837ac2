/*
 * Holds what the section shapes have in common: the material link, the redefinition and the
 * outline curve. A shape supplies its points through the virtual get_outline_points, and
 * create_section_curve turns them into a polyline. Copying and reading work from the sizes too, so
 * these must be in place before the curve is built. The size setters do not refresh the curve;
 * their caller must build it again.
 */
#include "CKT_Frame_Section.h"

#include <cmath>
#include <numbers>

#include "CArchive.h"
#include "CKT_Material.h"
#include "CKT_Polyline.h"
#include "CVORN_XAR.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Frame_Section, CRecord, 0)

CKT_Frame_Section::CKT_Frame_Section() = default;

CKT_Frame_Section::~CKT_Frame_Section() = default;

CKT_Frame_Section& CKT_Frame_Section::operator=(const CKT_Frame_Section& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    // The curve is left out here because the shape's sizes are not copied yet; the shape calls
    // copy_outline_state once they are.
    mp_Material = other.mp_Material;
    mo_Redefinition = other.mo_Redefinition;
    return *this;
}

int CKT_Frame_Section::compare(const CKT_Frame_Section*, double) const { return 1; }

CString CKT_Frame_Section::get_name_shape(long) const { return "?"; }

int CKT_Frame_Section::get_outline_points(std::vector<MKT_Vector3d>& points) const {
    points.clear();
    return 0;
}

int CKT_Frame_Section::create_section_curve() {
    std::vector<MKT_Vector3d> points;
    // A shape with no valid outline also loses a curve built earlier, so none is left over from
    // former sizes.
    if (!get_outline_points(points)) {
        mp_Section_Curve.reset();
        return 0;
    }
    auto curve = std::make_unique<CKT_Polyline>();
    curve->init(3, points);
    curve->set_mmKnotDisplayable(0);
    curve->set_name("section");
    // The former curve is destroyed here, so a pointer taken earlier from get_section_curve must
    // not be used afterwards.
    mp_Section_Curve = std::move(curve);
    return 1;
}

CKT_Curve* CKT_Frame_Section::get_section_curve() const { return mp_Section_Curve.get(); }

void CKT_Frame_Section::copy_outline_state(const CKT_Frame_Section& other) {
    if (other.mp_Section_Curve)
        create_section_curve();
    else
        mp_Section_Curve.reset();
}

int CKT_Frame_Section::ellipse_outline(double a, double b, std::vector<MKT_Vector3d>& points) {
    points.clear();
    // Written as negated comparisons so that NaN is refused as well; a <= 0.0 would let it
    // through.
    if (!(a > 0.0) || !(b > 0.0)) return 0;
    points.reserve(kCurveSegments + 1);
    for (int k = 0; k < kCurveSegments; ++k) {
        // With 72 steps each is 5 degrees: for a = 40 and b = 60, k = 0 gives (20, 0) and k = 18
        // gives (0, 30).
        const double t = 2.0 * std::numbers::pi * k / kCurveSegments;
        points.emplace_back(0.5 * a * std::cos(t), 0.5 * b * std::sin(t), 0.0);
    }
    // Repeating the stored point closes the curve exactly, which the rounded sine of 2π would not.
    points.push_back(points.front());
    return 1;
}

long CKT_Frame_Section::release_links(const gone_records& gone) {
    long dropped = CRecord::release_links(gone);
    if (is_gone(gone, mp_Material)) {
        mp_Material = nullptr;
        ++dropped;
    }
    return dropped;
}

void CKT_Frame_Section::copy(CRecord* other) {
    auto* section = dynamic_cast<CKT_Frame_Section*>(other);
    // A record of another kind gives only its record part; the material and redefinition here
    // stay.
    if (!section) {
        CRecord::copy(other);
        return;
    }
    if (section == this) return;
    CRecord::copy(other);
    mp_Material = section->mp_Material;
    mo_Redefinition = section->mo_Redefinition;
}

void CKT_Frame_Section::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_Material);
        mo_Redefinition.Serialize(ar);
        return;
    }
    mp_Material = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Material);
    mo_Redefinition.Serialize(ar);
}

void CKT_Frame_Section::serialize_sizes(CArchive& ar, std::initializer_list<double*> sizes) {
    // The qualified name prevents virtual dispatch, which would re-enter the shape's Serialize and
    // recurse without end.
    CKT_Frame_Section::Serialize(ar);
    if (ar.IsStoring()) {
        for (double* size : sizes) ar << *size;
        return;
    }
    for (double* size : sizes) ar >> *size;
    create_section_curve();
}

CString frame_section_size_text(double value) { return value_2_string(value, "%.1lf"); }
