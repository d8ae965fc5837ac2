#include "CKT_Frame_Section_Plated.h"

#include <cmath>

#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Frame_Section_Plated, CKT_Frame_Section, 0)
IMPLEMENT_SERIAL(CKT_Frame_Section_I_Wide_Flange, CKT_Frame_Section_Plated, 0)
IMPLEMENT_SERIAL(CKT_Frame_Section_BoxTube, CKT_Frame_Section_Plated, 0)

CKT_Frame_Section_Plated& CKT_Frame_Section_Plated::operator=(const CKT_Frame_Section_Plated& other) {
    if (this == &other) return *this;
    CKT_Frame_Section::operator=(other);
    // The depth comes first here, unlike in the rectangle and ellipse, whose set_size takes the
    // width first.
    set_size(other.md_Depth, other.md_Width, other.md_Flange, other.md_Web);
    copy_outline_state(other);
    return *this;
}

int CKT_Frame_Section_Plated::compare(const CKT_Frame_Section* other, double tol) const {
    if (!other || other->GetRuntimeClass() != GetRuntimeClass()) return 1;
    auto* o = static_cast<const CKT_Frame_Section_Plated*>(other);
    const bool same = std::fabs(md_Depth - o->md_Depth) <= tol && std::fabs(md_Width - o->md_Width) <= tol &&
                      std::fabs(md_Flange - o->md_Flange) <= tol && std::fabs(md_Web - o->md_Web) <= tol;
    return same ? 0 : 1;
}

CString CKT_Frame_Section_Plated::get_dimension() const {
    // Plates are thinner than a centimetre: two decimals, trailing zeros dropped.
    auto text = [](double v) { return value_2_string(v, "%.2lf"); };
    return text(md_Depth) + "x" + text(md_Width) + "x" + text(md_Flange) + "x" + text(md_Web);
}

void CKT_Frame_Section_Plated::copy(CRecord* other) {
    CKT_Frame_Section::copy(other);
    auto* o = dynamic_cast<CKT_Frame_Section_Plated*>(other);
    if (!o || o == this) return;
    set_size(o->md_Depth, o->md_Width, o->md_Flange, o->md_Web);
    copy_outline_state(*o);
}

void CKT_Frame_Section_Plated::Serialize(CArchive& ar) {
    // This order, D, B, tf, tw, is the stored layout and must stay the same for reading and
    // writing.
    serialize_sizes(ar, {&md_Depth, &md_Width, &md_Flange, &md_Web});
}

double CKT_Frame_Section_I_Wide_Flange::cal_area() const {
    // The web counts only between the flanges, so the corners are not added twice: 30x15x0.9x0.65
    // gives 27 + 28.2 · 0.65 = 45.33 cm².
    return 2.0 * md_Width * md_Flange + (md_Depth - 2.0 * md_Flange) * md_Web;
}

double CKT_Frame_Section_I_Wide_Flange::cal_I_x() const {
    const double inner = md_Depth - 2.0 * md_Flange;
    // The full B x D rectangle less the empty strips beside the web, which together are B - tw
    // wide; 30x15x0.9x0.65 gives about 6932.5 cm⁴.
    return (md_Width * std::pow(md_Depth, 3) - (md_Width - md_Web) * std::pow(inner, 3)) / 12.0;
}

double CKT_Frame_Section_I_Wide_Flange::cal_I_y() const {
    // Flanges and web are all centred on the y axis, so their own second moments add up without
    // offset terms.
    return (2.0 * md_Flange * std::pow(md_Width, 3) + (md_Depth - 2.0 * md_Flange) * std::pow(md_Web, 3)) / 12.0;
}

CString CKT_Frame_Section_I_Wide_Flange::get_name_shape(long program) const {
    return program == PROGRAM_ETABS2013 ? "Steel I/Wide Flange" : "I/Wide Flange";
}

double CKT_Frame_Section_BoxTube::cal_area() const {
    return 2.0 * md_Width * md_Flange + 2.0 * (md_Depth - 2.0 * md_Flange) * md_Web;
}

double CKT_Frame_Section_BoxTube::cal_I_x() const {
    // The hollow inside is b wide and h high: 30x15x0.9x0.65 leaves 13.7 x 28.2. It shares the
    // centroid of the outer rectangle, so its second moment is simply subtracted.
    const double h = md_Depth - 2.0 * md_Flange, b = md_Width - 2.0 * md_Web;
    return (md_Width * std::pow(md_Depth, 3) - b * std::pow(h, 3)) / 12.0;
}

double CKT_Frame_Section_BoxTube::cal_I_y() const {
    const double h = md_Depth - 2.0 * md_Flange, b = md_Width - 2.0 * md_Web;
    return (md_Depth * std::pow(md_Width, 3) - h * std::pow(b, 3)) / 12.0;
}

CString CKT_Frame_Section_BoxTube::get_name_shape(long program) const {
    return program == PROGRAM_ETABS2013 ? "Steel Box/Tube" : "Box/Tube";
}
