// The RC beam's kept design in the binary model file: the last design's
// summary (what the design was given and everything it found that the
// beam's record does not hold) and the records the beam keeps only in
// memory (by-combination records, seismic design shears and their
// records), in one block after the beam's stored form (design_archive.h);
// packed from version 2026.12.12.8 on, and kept packed in memory from the
// end of a design run, a save or an open until the design is asked for.
//
// Adding a field to the design's structures: append its io call at the end
// of kept_fields, under `if (layout >= N)` with N = kDesign_Layout
// + 1, and make N the new kDesign_Layout. The size checks below fail to
// compile until the structures' new fields are accounted for here.
#include <memory>
#include <mutex>

#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_Version.h"
#include "beam_design.h"
#include "design_archive.h"

namespace vorn::beam_rules {

static_assert(sizeof(SideBars) == 72, "SideBars changed: archive its new fields in CKT_Beam_RC_design_archive.cpp");

void io(CArchive& ar, SideBars& s) {
    using vorn::design_archive::io;
    io(ar, s.bar_area);
    io(ar, s.Al);
    io(ar, s.by_Al);
    io(ar, s.deep);
    io(ar, s.S);
    io(ar, s.by_spacing);
    io(ar, s.Ash);
    io(ar, s.by_area);
    io(ar, s.per_face);
}

}  // namespace vorn::beam_rules

namespace vorn::ductile {

static_assert(sizeof(SeismicShear) == 144,
              "SeismicShear changed: archive its new fields in CKT_Beam_RC_design_archive.cpp");

void io(CArchive& ar, SeismicShear& s) {
    using vorn::design_archive::io;
    io(ar, s.Mpr1_CCW);
    io(ar, s.Mpr2_CCW);
    io(ar, s.Mpr1_CW);
    io(ar, s.Mpr2_CW);
    io(ar, s.Shear_Seismic_CCW);
    io(ar, s.Shear_Seismic_CW);
    io(ar, s.Vu_CCW_I);
    io(ar, s.Vu_CCW_J);
    io(ar, s.Vu_CW_I);
    io(ar, s.Vu_CW_J);
    io(ar, s.Vc0_CCW_I);
    io(ar, s.Vc0_CCW_J);
    io(ar, s.Vc0_CW_I);
    io(ar, s.Vc0_CW_J);
    io(ar, s.Vp_CCW);
    io(ar, s.Vp_CW);
}

}  // namespace vorn::ductile

namespace vorn::beam_design {

static_assert(sizeof(BeamCase) == 88, "BeamCase changed: archive its new fields in CKT_Beam_RC_design_archive.cpp");
static_assert(sizeof(BeamDesignInput) == 640,
              "BeamDesignInput changed: archive its new fields in CKT_Beam_RC_design_archive.cpp");
static_assert(sizeof(BeamDesignSummary) == 2200,
              "BeamDesignSummary changed: archive its new fields in CKT_Beam_RC_design_archive.cpp");

void io(CArchive& ar, BeamCase& c) {
    using vorn::design_archive::io;
    io(ar, c.file);
    io(ar, c.combination);
    io(ar, c.station);
    io(ar, c.name);
    io(ar, c.x);
    io(ar, c.Mu);
    io(ar, c.Vu);
    io(ar, c.Tu);
}

void io(CArchive& ar, BeamDesignInput& in) {
    using vorn::design_archive::io;
    for (double* v : {&in.fc, &in.fy, &in.fys, &in.fyl, &in.beta1, &in.Es, &in.ecu, &in.b, &in.h, &in.d, &in.dP_top,
                      &in.dP_bot, &in.Av, &in.cover_top})
        io(ar, *v);
    for (long* v : {&in.rebar_top, &in.rebar_bottom, &in.stirrup, &in.torsion, &in.top_per_layer,
                    &in.bottom_per_layer})
        io(ar, *v);
    for (bool* v : {&in.girder, &in.short_beam, &in.walled, &in.single_span_same_supports}) io(ar, *v);
    for (double* v : {&in.L, &in.net_length, &in.wL, &in.wR, &in.wI, &in.wJ, &in.end_length, &in.t1, &in.t2})
        io(ar, *v);
    io(ar, in.walls_under);
    io(ar, in.walls_on);
    io(ar, in.limit_end);
    io(ar, in.limit_middle);
    io(ar, in.use_limits);
    io(ar, in.limits);
    io(ar, in.phi_v);
    io(ar, in.x);
    io(ar, in.top_zone);
    io(ar, in.bottom_zone);
    io(ar, in.cases);
    io(ar, in.Vw_I);
    io(ar, in.Vw_J);
    io(ar, in.Vg);
    io(ar, in.end_bars_given);
    for (double* v : {&in.Ast_I, &in.Asb_I, &in.Ast_J, &in.Asb_J}) io(ar, *v);
}

// The rebar record's bars, without its record part (the summary's copy is
// no record of the model).
void io_bars(CArchive& ar, CVORN_MemberRebar_BeamRC& r) {
    using vorn::design_archive::io;
    for (CKT_Beam_Section_Rebar_Core& core : r.mo_Core) core.Serialize(ar);
    io(ar, r.ml_Torsion_Size);
    io(ar, r.ml_Torsion_Num);
    io(ar, r.md_Al);
}

void io(CArchive& ar, BeamDesignSummary& d) {
    using vorn::design_archive::io;
    io(ar, d.input);
    io(ar, d.method);
    io(ar, d.message);
    io(ar, d.As_Min);
    io(ar, d.Fail_Moment);
    io(ar, d.Fail_Shear);
    io(ar, d.Fail_Torsion);
    io(ar, d.Stirrup_Type);
    io(ar, d.bounds);
    io(ar, d.shear_zone);
    io(ar, d.Rebar_ByForce);
    io(ar, d.Extreme_Stations);
    io_bars(ar, d.rebar);
    io(ar, d.side);
    io(ar, d.Ductile_Fail_Moment);
    io(ar, d.Ductile_Fail_Shear);
    io(ar, d.Ductile_Fail_Torsion);
    io(ar, d.Ductile_Adjusted_Top);
    io(ar, d.Ductile_Adjusted_Bot);
    io(ar, d.Ductile_Message);
    io(ar, d.seismic);
    io(ar, d.Rebar_Vp_CCW);
    io(ar, d.Rebar_Vp_CW);
    io(ar, d.hinge_spacing);
}

}  // namespace vorn::beam_design

namespace {

// Files of this version and later keep the beam's last design.
const CVORN_Version kVersion_Design_Kept(2026, 12, 12, 5);
// Files of this version and later keep it packed.
const CVORN_Version kVersion_Design_Packed(2026, 12, 12, 8);
// The kept design's field list (see the head of this file).
constexpr int32_t kDesign_Layout = 1;

// The version of the file written or read.
CVORN_Version file_version(const CArchive& ar) {
    if (ar.IsStoring()) {
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        return written;
    }
    return CKT_Database_Channel::FileVersioni(ar);
}

// The packed designs are read back one at a time.
std::mutex g_Unpacking;

}  // namespace

bool CKT_Beam_RC::keeps_design(const CArchive& ar) { return file_version(ar) >= kVersion_Design_Kept; }

bool CKT_Beam_RC::packs_design(const CArchive& ar) { return file_version(ar) >= kVersion_Design_Packed; }

namespace {

// Where the block's fields go: the summary and the records the beam keeps
// in memory only.
struct Kept_Parts {
    vorn::beam_design::BeamDesignSummary& d;
    std::vector<CKT_Beam_Section_Rebar>& by_force;
    std::vector<CKT_Beam_Section_Rebar>& rebar_vp_ccw;
    std::vector<CKT_Beam_Section_Rebar>& rebar_vp_cw;
    std::vector<double>& vp_ccw;
    std::vector<double>& vp_cw;
};

// The block's fields: the summary, then the records the beam keeps in
// memory only (layout 1).
vorn::design_archive::Fields kept_fields(const Kept_Parts& parts) {
    return [parts](CArchive& a, int32_t) {
        using vorn::design_archive::io;
        vorn::beam_design::io(a, parts.d);
        io(a, parts.by_force);
        io(a, parts.rebar_vp_ccw);
        io(a, parts.rebar_vp_cw);
        io(a, parts.vp_ccw);
        io(a, parts.vp_cw);
    };
}

vorn::design_archive::Fields kept_fields(CKT_Beam_RC& beam, vorn::beam_design::BeamDesignSummary& d) {
    return kept_fields(Kept_Parts{d, beam.mo_Rebar_ByForce, beam.mo_Rebar_Vp_CCW, beam.mo_Rebar_Vp_CW, beam.mo_Vp_CCW,
                                  beam.mo_Vp_CW});
}

template <class T>
void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

}  // namespace

void CKT_Beam_RC::pack_kept_design() {
    if (mp_Packed || !mp_Design) return;
    auto packed = vorn::design_archive::pack(kDesign_Layout, true, kept_fields(*this, *mp_Design));
    std::lock_guard<std::mutex> lock(g_Unpacking);
    mp_Packed = std::move(packed);
    ml_Packed_Method = static_cast<int32_t>(mp_Design->method);
    mp_Design.reset();
    release(mo_Rebar_ByForce);
    release(mo_Rebar_Vp_CCW);
    release(mo_Rebar_Vp_CW);
    release(mo_Vp_CCW);
    release(mo_Vp_CW);
}

void CKT_Beam_RC::unpack_kept_design() {
    if (!mp_Packed) return;
    std::lock_guard<std::mutex> lock(g_Unpacking);
    if (!mp_Packed) return;
    const std::shared_ptr<const vorn::design_archive::Packed> packed = std::move(mp_Packed);
    mp_Packed.reset();
    auto kept = std::make_shared<vorn::beam_design::BeamDesignSummary>();
    try {
        vorn::design_archive::unpack(*packed, kDesign_Layout, kept_fields(*this, *kept));
        mp_Design = std::move(kept);
    } catch (...) {
        // Only a file damaged past its check gets here: the beam reports
        // its design as not kept.
        mp_Design.reset();
        release(mo_Rebar_ByForce);
        release(mo_Rebar_Vp_CCW);
        release(mo_Rebar_Vp_CW);
        release(mo_Vp_CCW);
        release(mo_Vp_CW);
        CVORN_Diagnostics::sink().report("NG: " + who_am_I() + ": the design kept in the model file cannot be read",
                                         CVORN_Diagnostics::kError);
    }
}

int CKT_Beam_RC::whole_design(vorn::beam_design::BeamDesign& out) {
    std::shared_ptr<const vorn::design_archive::Packed> packed;
    {
        std::lock_guard<std::mutex> lock(g_Unpacking);
        packed = mp_Packed;
    }
    if (packed) {
        // Read from the packed form, which stays: a run's reports read every
        // beam's design once, and unpacked they would all be in memory.
        vorn::beam_design::BeamDesignSummary d;
        std::vector<CKT_Beam_Section_Rebar> by_force, rebar_vp_ccw, rebar_vp_cw;
        std::vector<double> vp_ccw, vp_cw;
        bool read = false;
        try {
            vorn::design_archive::unpack(*packed, kDesign_Layout,
                                         kept_fields(Kept_Parts{d, by_force, rebar_vp_ccw, rebar_vp_cw, vp_ccw, vp_cw}));
            read = true;
        } catch (...) {
            // Unpacked below, which reports it.
        }
        if (read) return whole_design(out, d, by_force, rebar_vp_ccw, rebar_vp_cw, vp_ccw, vp_cw);
    }
    unpack_kept_design();
    if (!mp_Design) return 0;
    return whole_design(out, *mp_Design, mo_Rebar_ByForce, mo_Rebar_Vp_CCW, mo_Rebar_Vp_CW, mo_Vp_CCW, mo_Vp_CW);
}

const vorn::beam_design::BeamDesignSummary* CKT_Beam_RC::inq_design() const {
    const_cast<CKT_Beam_RC*>(this)->unpack_kept_design();
    return mp_Design.get();
}

void CKT_Beam_RC::Serialize_kept_design(CArchive& ar) {
    if (ar.IsStoring()) {
        if (packs_design(ar)) {
            // Packed once: the beam keeps it so, and a second save writes
            // the same bytes at once.
            pack_kept_design();
            vorn::design_archive::store_packed(ar, mp_Packed.get());
            return;
        }
        unpack_kept_design();
        vorn::beam_design::BeamDesignSummary none;
        vorn::design_archive::store_block(ar, kDesign_Layout, mp_Design != nullptr,
                                          kept_fields(*this, mp_Design ? *mp_Design : none));
        return;
    }
    mp_Design.reset();
    mp_Packed.reset();
    if (packs_design(ar)) {
        mp_Packed = vorn::design_archive::load_packed(ar);
        ml_Packed_Method = -1;
        return;
    }
    auto kept = std::make_shared<vorn::beam_design::BeamDesignSummary>();
    if (vorn::design_archive::load_block(ar, kDesign_Layout, kept_fields(*this, *kept))) mp_Design = std::move(kept);
}
