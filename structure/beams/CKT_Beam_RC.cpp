#include "CKT_Beam_RC.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "CArchive.h"
#include "CAttribute_Records.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_Version.h"
#include "archive_vectors.h"
#include "beam_design.h"

IMPLEMENT_SERIAL(CKT_Beam_RC, CKT_Beam, 0)

namespace {

// This program's versions whose files carry the covers only.
const CVORN_Version kVersion_Covers_Only_First(2026, 12, 12, 1);
const CVORN_Version kVersion_Covers_Only_Last(2026, 12, 12, 2);

// The least bytes of one stored section record and of one stored extreme:
// the version, fifteen doubles and two empty texts; the extreme adds its
// five cases of four int32.
constexpr ULONGLONG kSectionRebar_Bytes = 4 + 15 * 8 + 2;
constexpr ULONGLONG kSectionRebar_Extreme_Bytes = kSectionRebar_Bytes + 5 * 16;

int covers_only(const CVORN_Version& v) { return v >= kVersion_Covers_Only_First && v <= kVersion_Covers_Only_Last; }

// Compares a file's version with a date, by year, month and day.
int compare_date(const CVORN_Version& v, long year, long month, long day) {
    return CVORN_Version(v.get_part(0), v.get_part(1), v.get_part(2), 0).compare(year, month, day, 0);
}

void serialize_bytes(CArchive& ar, BYTE* bytes, UINT count) {
    if (ar.IsStoring())
        ar.Write(bytes, count);
    else
        ar.Read(bytes, count);
}

template <class T>
void serialize_values(CArchive& ar, std::initializer_list<T*> values) {
    for (T* v : values) {
        if (ar.IsStoring())
            ar << *v;
        else
            ar >> *v;
    }
}

}  // namespace

CKT_Beam_RC::CKT_Beam_RC() {
    mo_DrawSpans.set_name("配筋");
    mo_DrawSpans.set_TreeNodeType(32770);
    mo_DrawSpans.set_Visible_Check_by_Father(1);
    if (auto* attribute = dynamic_cast<CAttribute_Records*>(mo_DrawSpans.get_attribute()))
        attribute->set_mmRepeat_Allowed(1);
    mo_DrawSpans.set_father(this);
    push_fields(&mo_DrawSpans);
    set_member_rebar(new CVORN_MemberRebar_BeamRC);
}

CKT_Beam_RC::~CKT_Beam_RC() {
    delete_children();
    record_notify1(1, this);
    delete get_MemberRebar();
    set_member_rebar(nullptr);
}

CKT_Beam_RC& CKT_Beam_RC::operator=(const CKT_Beam_RC& other) {
    if (this == &other) return *this;
    // The beam part would share the other's rebar record: this beam keeps
    // its own and takes the other's content.
    CVORN_MemberRebar_BeamRC* own = get_MemberRebar();
    CKT_Beam::operator=(other);
    set_member_rebar(own);
    if (own && other.get_MemberRebar()) own->copy_rebar(*other.get_MemberRebar());
    for (int i = 0; i < 4; ++i) md_Cover_TBLR[i] = other.md_Cover_TBLR[i];
    copy_design(other);
    return *this;
}

void CKT_Beam_RC::copy_design_state(const CKT_Member_Line& other) {
    CKT_Beam::copy_design_state(other);
    const auto* beam = dynamic_cast<const CKT_Beam_RC*>(&other);
    if (!beam || beam == this) return;
    copy_design(*beam);
}

void CKT_Beam_RC::copy_design(const CKT_Beam_RC& o) {
    // A packed design is shared: it never changes in place.
    mp_Packed = o.mp_Packed;
    ml_Packed_Method = o.ml_Packed_Method;
    mb_Stirrup_Type = o.mb_Stirrup_Type;
    mo_Extreme_Program = o.mo_Extreme_Program;
    mo_Extreme_Program_LMR = o.mo_Extreme_Program_LMR;
    mo_Extreme_Stations = o.mo_Extreme_Stations;
    mo_Rebar_ByForce = o.mo_Rebar_ByForce;
    mo_Rebar_Vp_CCW = o.mo_Rebar_Vp_CCW;
    mo_Rebar_Vp_CW = o.mo_Rebar_Vp_CW;
    std::copy(std::begin(o.mo_Extreme_LMR), std::end(o.mo_Extreme_LMR), mo_Extreme_LMR);
    std::copy(std::begin(o.mo_Extreme_Before_Ductile), std::end(o.mo_Extreme_Before_Ductile), mo_Extreme_Before_Ductile);
    std::copy(std::begin(o.md_As_Min), std::end(o.md_As_Min), md_As_Min);
    ml_Fail_Moment = o.ml_Fail_Moment;
    ml_Fail_Shear = o.ml_Fail_Shear;
    ml_Fail_Torsion = o.ml_Fail_Torsion;
    ml_Ductile_Fail_Moment = o.ml_Ductile_Fail_Moment;
    ml_Ductile_Fail_Shear = o.ml_Ductile_Fail_Shear;
    ml_Ductile_Fail_Torsion = o.ml_Ductile_Fail_Torsion;
    std::copy(std::begin(o.mb_Ductile_Adjusted_Top), std::end(o.mb_Ductile_Adjusted_Top), mb_Ductile_Adjusted_Top);
    std::copy(std::begin(o.mb_Ductile_Adjusted_Bot), std::end(o.mb_Ductile_Adjusted_Bot), mb_Ductile_Adjusted_Bot);
    mb_Vc0_CCW_I = o.mb_Vc0_CCW_I;
    mb_Vc0_CCW_J = o.mb_Vc0_CCW_J;
    mb_Vc0_CW_I = o.mb_Vc0_CW_I;
    mb_Vc0_CW_J = o.mb_Vc0_CW_J;
    md_Mpr1_CW = o.md_Mpr1_CW;
    md_Mpr2_CW = o.md_Mpr2_CW;
    md_Mpr1_CCW = o.md_Mpr1_CCW;
    md_Mpr2_CCW = o.md_Mpr2_CCW;
    md_Shear_Seismic_CCW = o.md_Shear_Seismic_CCW;
    md_Shear_Seismic_CW = o.md_Shear_Seismic_CW;
    md_Vw_I = o.md_Vw_I;
    md_Vw_J = o.md_Vw_J;
    std::copy(std::begin(o.md_Reserved_16), std::end(o.md_Reserved_16), md_Reserved_16);
    md_Vu_CCW_I = o.md_Vu_CCW_I;
    md_Vu_CCW_J = o.md_Vu_CCW_J;
    md_Vu_CW_I = o.md_Vu_CW_I;
    md_Vu_CW_J = o.md_Vu_CW_J;
    mo_Vp_CCW = o.mo_Vp_CCW;
    mo_Vp_CW = o.mo_Vp_CW;
    mo_Ductile_Message = o.mo_Ductile_Message;
    mo_Reserved_Text = o.mo_Reserved_Text;
    // The last design is the beam's own: a copy, never the other's, which
    // the other's next design or its deletion would change under this beam.
    mp_Design.reset();
    if (o.mp_Design) {
        mp_Design = std::make_shared<vorn::beam_design::BeamDesignSummary>();
        *mp_Design = *o.mp_Design;
    }
}

void CKT_Beam_RC::Serialize(CArchive& ar) {
    CKT_Beam::Serialize(ar);
    for (double& cover : md_Cover_TBLR) {
        if (ar.IsStoring())
            ar << cover;
        else
            ar >> cover;
    }
    if (ar.IsStoring()) {
        // The file gets the form of the version its header carries.
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        if (covers_only(written)) return;
    } else if (covers_only(CKT_Database_Channel::FileVersioni(ar))) {
        return;
    }
    Serialize_design(ar);
}

void CKT_Beam_RC::Serialize_design(CArchive& ar) {
    const CVORN_Version& version = CKT_Database_Channel::FileVersioni(ar);
    const bool storing = ar.IsStoring();
    serialize_bytes(ar, &mb_Stirrup_Type, 1);
    serialize_values<int32_t>(ar, {&ml_Fail_Moment, &ml_Fail_Shear, &ml_Fail_Torsion, &ml_Ductile_Fail_Moment,
                                   &ml_Ductile_Fail_Shear, &ml_Ductile_Fail_Torsion});
    serialize_values<double>(ar, {&md_Shear_Seismic_CCW, &md_Shear_Seismic_CW});
    serialize_values<CString>(ar, {&mo_Ductile_Message, &mo_Reserved_Text});
    CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar();
    if (!rebar) {
        rebar = new CVORN_MemberRebar_BeamRC;
        set_member_rebar(rebar);
    }
    rebar->Serialize(ar);
    if (storing || compare_date(version, 2017, 4, 2) >= 0) {
        mo_DrawSpans.Serialize(ar);
    } else if (compare_date(version, 2017, 3, 24) <= 0) {
        BYTE unused[4] = {};
        serialize_bytes(ar, unused, 4);
    }
    Serialize_object_vector(ar, mo_Extreme_Program, kSectionRebar_Extreme_Bytes);
    if (storing || compare_date(version, 2017, 3, 15) >= 0)
        Serialize_object_vector(ar, mo_Extreme_Program_LMR, kSectionRebar_Extreme_Bytes);
    else
        mo_Extreme_Program_LMR.clear();
    Serialize_object_vector(ar, mo_Extreme_Stations, kSectionRebar_Extreme_Bytes);
    if (storing) {
        // The by-combination design is not kept with the model: the file
        // gets none, the beam in memory keeps its own.
        std::vector<CKT_Beam_Section_Rebar> none;
        Serialize_object_vector(ar, none);
    } else {
        Serialize_object_vector(ar, mo_Rebar_ByForce, kSectionRebar_Bytes);
        mo_Rebar_ByForce.clear();
    }
    for (CKT_Beam_Section_Rebar_Extreme& e : mo_Extreme_LMR) e.Serialize(ar);
    for (CKT_Beam_Section_Rebar_Extreme& e : mo_Extreme_Before_Ductile) e.Serialize(ar);
    serialize_values<double>(ar, {&md_As_Min[0], &md_As_Min[1], &md_As_Min[2]});
    serialize_bytes(ar, mb_Ductile_Adjusted_Top, 3);
    serialize_bytes(ar, mb_Ductile_Adjusted_Bot, 3);
    serialize_bytes(ar, &mb_Vc0_CCW_I, 1);
    serialize_bytes(ar, &mb_Vc0_CCW_J, 1);
    serialize_bytes(ar, &mb_Vc0_CW_I, 1);
    serialize_bytes(ar, &mb_Vc0_CW_J, 1);
    serialize_values<double>(ar, {&md_Mpr1_CW, &md_Mpr2_CW, &md_Mpr1_CCW, &md_Mpr2_CCW, &md_Vw_I, &md_Vw_J});
    serialize_bytes(ar, md_Reserved_16, 16);
    serialize_values<double>(ar, {&md_Vu_CCW_I, &md_Vu_CCW_J, &md_Vu_CW_I, &md_Vu_CW_J});
    if (keeps_design(ar)) Serialize_kept_design(ar);
}

int CKT_Beam_RC::add_record(CRecord* record) {
    CRecord* span = CKT_Drawing_Part::get().as_DrawSpan(record) ? record : nullptr;
    if (!span) return 0;
    // A span is linked once: a second link would outlive the span when it
    // goes, since only the first link is then deleted. The beam of a
    // numbered group is linked to every span the group is drawn in: the
    // list looks the span up (Span_Link_List).
    mo_DrawSpans.link(span);
    return 1;
}

long CKT_Beam_RC::record_notify1(long code, CRecord* r) {
    const long answer = CKT_Beam::record_notify1(code, r);
    if (code != 1) return answer;
    if (r == this) {
        for (CRecordP* link : mo_DrawSpans.get_list())
            if (link) link->record_notify1(1, this);
        return answer;
    }
    // The link is the beam's own: the list hands out the spans, never the
    // links, so nothing else in the model can hold one, and it goes without
    // a walk of the model (as drop_span_links empties the list). A drawing
    // made and thrown away (a layout's trial, a span measured alone) costs
    // no more than its own records.
    mo_DrawSpans.unlink(r);
    return answer;
}

CKT_DrawSpan* CKT_Beam_RC::get_DrawSpan_front() const {
    const CRecordP* link = mo_DrawSpans.get_at(0);
    return link ? CKT_Drawing_Part::get().as_DrawSpan(link->get_obj()) : nullptr;
}

void CKT_Beam_RC::get_DrawSpans_Exclusive(std::vector<CKT_DrawSpan*>& out) {
    out.clear();
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    for (CRecordP* link : mo_DrawSpans.get_list())
        if (CKT_DrawSpan* span = link ? part.as_DrawSpan(link->get_obj()) : nullptr) out.push_back(span);
}

CRecord* CKT_Beam_RC::broker_obj(const char* class_name) {
    if (!class_name) return nullptr;
    if (std::strcmp(class_name, "CKT_Beam_RC") == 0) return this;
    // The first drawn span as the record its link points to.
    const CRecordP* link = mo_DrawSpans.get_at(0);
    CRecord* span = link && CKT_Drawing_Part::get().as_DrawSpan(link->get_obj()) ? link->get_obj() : nullptr;
    if (std::strcmp(class_name, "CKT_DrawSpan") == 0) return span;
    if (std::strcmp(class_name, "CKT_DrawBeams") == 0)
        return span ? span->get_ancestor(CRuntimeClass::FromName("CKT_DrawBeams")) : nullptr;
    return nullptr;
}

int CKT_Beam_RC::inq_rebars_ready(long kind) {
    if (kind == 0) return mo_Extreme_Program.empty() ? 0 : 1;
    if (kind == 4) return get_DrawSpan_front() ? 1 : 0;
    return 0;
}
