/*
 * Writes the design results of a beam station to an archive, reads them back, and lays out the
 * extreme values as a row of texts. One Serialize serves both directions: IsStoring picks the
 * branch, and both branches must keep the same field order because the stream holds no field
 * names. The extreme class runs the base Serialize first and then appends its governing cases.
 */
#include "CKT_Beam_Section_Rebar.h"

#include "CArchive.h"
#include "CKT_String.h"
#include "MKT_ReferencePlane.h"

namespace {

constexpr int32_t kVersion = 1;

void check_version(CArchive& ar, const char* who) {
    int32_t version = 0;
    ar >> version;
    if (version != kVersion) throw CString(who) + ": unknown version";
}

void serialize_id(CArchive& ar, CVORN_ForceID& id) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(id.ml_Type) << static_cast<int32_t>(id.ml_File) << static_cast<int32_t>(id.ml_Load)
           << static_cast<int32_t>(id.ml_Loc);
        return;
    }
    int32_t v[4];
    for (int32_t& x : v) ar >> x;
    id.ml_Type = v[0];
    id.ml_File = v[1];
    id.ml_Load = v[2];
    id.ml_Loc = v[3];
}

}  // namespace

void CKT_Beam_Section_Rebar::reset() { *this = CKT_Beam_Section_Rebar(); }

void CKT_Beam_Section_Rebar::Serialize(CArchive& ar) {
    // Storing and loading both walk this one list, so its order is the stored order; a moved or
    // added entry changes the format.
    double* values[] = {&md_Ast, &md_Asb,  &md_Sv_Max, &md_Av_s,         &md_At_s,         &md_St_Max, &md_Avtt_s,
                        &md_s,   &md_Al,   &md_Av,     &md_As_Parts[0], &md_As_Parts[1], &md_Vs,     &md_Vu,
                        &md_Vc};
    if (ar.IsStoring()) {
        ar << kVersion;
        for (double* v : values) ar << *v;
        ar << mo_Message << mo_Message_Torsion;
        return;
    }
    check_version(ar, "CKT_Beam_Section_Rebar");
    for (double* v : values) ar >> *v;
    ar >> mo_Message >> mo_Message_Torsion;
}

void CKT_Beam_Section_Rebar_Extreme::reset() { *this = CKT_Beam_Section_Rebar_Extreme(); }

void CKT_Beam_Section_Rebar_Extreme::Serialize(CArchive& ar) {
    // The version the base writes also covers the cases after it, which carry none of their own.
    CKT_Beam_Section_Rebar::Serialize(ar);
    for (CVORN_ForceID& id : mo_ID) serialize_id(ar, id);
}

const double CKT_Beam_Section_Rebar_Extreme::md_Columns[5] = {-9.0, -5.0, 1.0, 7.0, 16.0};

void CKT_Beam_Section_Rebar_Extreme::draw(CRecord* owner, void (*callback)(void*), double x, CKT_String& text) const {
    const MKT_ReferencePlane plane = text.get_plane();
    const double w = text.get_text_width();
    CString values[5];
    values[0].Format("%.0lf", x);
    values[1].Format("%.2lf", md_Ast);
    values[2].Format("%.2lf", md_Asb);
    values[3].Format("%.3lf", md_Av_s);
    values[4].Format("%.3lf", md_At_s);
    text.set_father(owner);
    text.set_placement(2);
    for (int k = 0; k < 5; ++k) {
        MKT_ReferencePlane at = plane;
        at.set_origin(plane.get_origin() + plane.get_xaxis() * (md_Columns[k] * w));
        text.set_plane(at);
        text.set_string(values[k]);
        // One text object serves all five columns, so a callback must use or copy it before
        // returning; the next column overwrites its plane and string.
        if (callback)
            callback(&text);
        else
            text.disp_ele();
    }
    text.set_plane(plane);
}
