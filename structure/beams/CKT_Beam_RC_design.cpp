// The design of an RC beam from its forces: the beam's section, materials,
// settings, stations and forces gathered for the design functions, and the
// design kept with the beam.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Database_Channel.h"
#include "CVORN_Amplify_Rebar_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Support.h"
#include "beam_design.h"
#include "beam_design_report.h"
#include "beam_ductile_bars.h"
#include "beam_rc_design.h"
#include "vorn_format_to.h"

namespace {

void pairs_of(const std::vector<float>& v, std::vector<std::pair<double, double>>& out) {
    out.clear();
    for (size_t i = 0; i + 1 < v.size(); i += 2) out.emplace_back(v[i], v[i + 1]);
}

// The probable moment's strength factor and fy factor of a ductile girder.
constexpr double kMprPhi = 1.0, kMprAlpha = 1.25;

// The beam design settings in force. A set of defaults is made (in
// fallback) only when there are none: making one reads the rebar table.
const CVORN_DesignCtl_BeamRC& settings_in_force(std::optional<CVORN_DesignCtl_BeamRC>& fallback) {
    if (const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get()) return *ctl;
    return fallback.emplace();
}

}  // namespace

int CKT_Beam_RC::design_input(vorn::beam_design::BeamDesignInput& in, CString& text, bool forces) {
    in = vorn::beam_design::BeamDesignInput();
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CKT_Material* material = get_material();
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!story || !material || !section) {
        text += vorn_format("NG: %s: 無斷面或材料 (the beam has no story, section or material)",
                            get_name().GetString())
                    .c_str();
        return 0;
    }
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    CKT_Parameter_RC_Beam parameter;
    get_design_parameter(parameter);
    in.fc = material->get_fc();
    in.fy = material->get_fy();
    in.fys = material->get_fys();
    in.Es = material->get_Es();
    in.ecu = material->get_ecu();
    in.fyl = story->get_Material_Properties().get_fyl();
    in.beta1 = beam_RC_cal_beta1(in.fc);
    in.b = section->get_Width();
    in.h = section->get_Depth();
    in.rebar_top = parameter.get_Rebar(0);
    in.rebar_bottom = parameter.get_Rebar(1);
    in.stirrup = parameter.get_Stirrup();
    in.torsion = parameter.get_Tor();
    in.cover_top = md_Cover_TBLR[0];
    in.dP_top = cal_dP(md_Cover_TBLR[0], in.rebar_top, in.stirrup);
    in.dP_bot = cal_dP(md_Cover_TBLR[1], in.rebar_bottom, in.stirrup);
    in.d = in.h - in.dP_top;
    in.Av = 2 * REBAR_AREA(in.stirrup);
    if (ctl) {
        in.top_per_layer = ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story->get_Material_Properties(),
                                                                         in.stirrup, in.rebar_top);
        in.bottom_per_layer = ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story->get_Material_Properties(),
                                                                            in.stirrup, in.rebar_bottom);
    }
    in.girder = is_girder() != 0;
    in.short_beam = is_short() != 0;
    in.walled = parameter.walled.mb_Consider_Wall && WalledBeam_is(1);
    in.L = inq_c2c_length();
    in.net_length = inq_net_length();
    get_support_width(0, in.wL, in.wR);
    double iu = 0, ju = 0, id = 0, jd = 0;
    get_col_width_IJ(&iu, &ju, &id, &jd);
    in.wI = std::max(id, iu);
    in.wJ = std::max(jd, ju);
    in.end_length = parameter.cal_stirrup_EndLen(in.h, in.net_length);
    in.t1 = story->get_mpParameter_RC_Slab()->get_Thickness();
    in.t2 = story->get_mpParameter_RC_Slab()->get_Thickness_Lower();
    std::vector<float> above, below;
    wall_search(0, &above, &below);
    pairs_of(above, in.walls_on);
    pairs_of(below, in.walls_under);
    in.limit_end = parameter.get_Stirrup_Max_LR();
    in.limit_middle = parameter.get_Stirrup_Max_M();
    if (auto* building = model_of(this);
        building && building->Beam_Limit_Longitude_Rebar_get()) {
        in.use_limits = true;
        const auto& data = parameter.mo_ExtraRule.get_data();
        for (int i = 0; i < 12; ++i) in.limits[i] = data[static_cast<size_t>(i)];
    }
    if (!get_beam_L() && !get_beam_R())
        in.single_span_same_supports = inq_support(1, 0, 1).get_type() == inq_support(1, 1, 1).get_type();
    in.phi_v = CVORN_Code::get()->md_Phi_Shear;
    // A design of picked beams gives its own materials and bar sizes.
    apply_picked_design(in, story->get_Material_Properties());

    // Stations, zones and the forces of every flagged combination of every
    // force file.
    in.x = *get_Loc_array();
    cal_middle_loc_BE();
    long counted = 0;
    for (long set = 0; set < 2; ++set)
        for (long z = 0; z < 3; ++z) counted += get_zone_count(set, z);
    if (counted > 0) {
        for (int z = 0; z < 3; ++z) {
            get_loc_BE(z, 0, in.top_zone[z][0], in.top_zone[z][1]);
            get_loc_BE(z, 1, in.bottom_zone[z][0], in.bottom_zone[z][1]);
        }
    } else if (ctl) {
        // No zones counted on the beam yet: the middle zone of the top bars
        // and of the bottom bars by the design control's fractions of the
        // c-c length; the stations before it are the left zone, those after
        // it the right.
        for (int set = 0; set < 2; ++set) {
            long (&zone)[3][2] = set == 0 ? in.top_zone : in.bottom_zone;
            const double a = in.L * ctl->md_Mid_Zone[2 * set], c = in.L * ctl->md_Mid_Zone[2 * set + 1];
            for (long k = 0; k < static_cast<long>(in.x.size()); ++k) {
                const double x = in.x[static_cast<size_t>(k)];
                const int z = x < a ? 0 : x <= c ? 1 : 2;
                if (zone[z][0] < 0) zone[z][0] = k;
                zone[z][1] = k;
            }
        }
    }
    if (!forces) return 1;
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const long n = static_cast<long>(in.x.size());
    try {
        for (size_t f = 0; f < files.size(); ++f) {
            CKT_ForceFile* file = files[f];
            const bool chosen = vorn::beam_design::has_chosen_combinations(*file);
            for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c) {
                if (!vorn::beam_design::is_designed_combination(*file, c, chosen)) continue;
                const CString name = file->get_moLoadNames_Combination(c);
                for (long k = 0; k < n; ++k) {
                    vorn::beam_design::BeamCase one;
                    one.file = static_cast<long>(f);
                    one.combination = c;
                    one.station = k;
                    one.name = name;
                    one.x = in.x[static_cast<size_t>(k)];
                    cal_combination_force(one.file, c, k, one.Mu, one.Vu, one.Tu);
                    in.cases.push_back(one);
                }
            }
        }
        if (in.girder) {
            // Bars not designed: the probable moments take the bars of the
            // beam's first drawn span, its I end being its left end or not.
            if (CKT_DrawSpan* span = get_DrawSpan_front(); span && ctl && !ctl->mb_Design_Longitude) {
                const bool i_left = inq_FrameDirection() != 0;
                CVORN_MemberRebar_BeamRC& drawn = CKT_Drawing_Part::get().DrawSpan_rebar(*span);
                CKT_Beam_Section_Rebar_Core I = drawn.mo_Core[i_left ? 0 : 2];
                CKT_Beam_Section_Rebar_Core J = drawn.mo_Core[i_left ? 2 : 0];
                in.end_bars_given = true;
                in.Ast_I = I.cal_area(0);
                in.Asb_I = I.cal_area(1);
                in.Ast_J = J.cal_area(0);
                in.Asb_J = J.cal_area(1);
            }
            get_ends_shear_forces_14DL_17LL(in.Vw_I, in.Vw_J);
            ductile_step0_cal_shear_forces_14DL_17LL(in.Vg);
        }
    } catch (const CString& thrown) {
        text += thrown;
        return 0;
    }
    if (in.cases.empty() && !in.x.empty()) {
        text += "NG: 無設計載重組合 (the force files hold no load combination to design for)";
        return 0;
    }
    return 1;
}

double CKT_Beam_RC::get_d() {
    if (!get_pFrame_Section()) return 0.0;
    CKT_Parameter_RC_Beam parameter;
    get_design_parameter(parameter);
    return get_h() - cal_dP(md_Cover_TBLR[1], parameter.get_Rebar(0), parameter.get_Stirrup());
}

void CKT_Beam_RC::store_design(const vorn::beam_design::BeamDesign& d, int ok) {
    // What the new design leaves as it was stays the last one's.
    unpack_kept_design();
    init_rebars();
    init_rebars_byforce();
    // The by-combination records in the record's order (file, combination,
    // station); combinations not designed stay reset.
    const std::vector<vorn::beam_design::BeamCase>& cases = d.input.cases;
    for (size_t k = 0; k < cases.size() && k < d.Rebar_ByForce.size(); ++k)
        if (CKT_Beam_Section_Rebar* r = get_pRebar_byforce(cases[k].file, cases[k].combination, cases[k].station))
            *r = d.Rebar_ByForce[k];
    mo_Extreme_Stations = d.Extreme_Stations;
    for (int z = 0; z < 3; ++z) {
        mo_Extreme_LMR[z] = d.Extreme_LMR[z];
        mo_Extreme_Before_Ductile[z] = d.Extreme_Before_Ductile[z];
        md_As_Min[z] = d.As_Min;
        mb_Ductile_Adjusted_Top[z] = static_cast<BYTE>(d.Ductile_Adjusted_Top[z]);
        mb_Ductile_Adjusted_Bot[z] = static_cast<BYTE>(d.Ductile_Adjusted_Bot[z]);
    }
    ml_Fail_Moment = static_cast<int32_t>(d.Fail_Moment);
    ml_Fail_Shear = static_cast<int32_t>(d.Fail_Shear);
    ml_Fail_Torsion = static_cast<int32_t>(d.Fail_Torsion);
    ml_Ductile_Fail_Moment = static_cast<int32_t>(d.Ductile_Fail_Moment);
    ml_Ductile_Fail_Shear = static_cast<int32_t>(d.Ductile_Fail_Shear);
    ml_Ductile_Fail_Torsion = static_cast<int32_t>(d.Ductile_Fail_Torsion);
    mb_Stirrup_Type = static_cast<BYTE>(d.Stirrup_Type);
    mo_Ductile_Message = d.Ductile_Message;
    if (d.method == 2) {
        const vorn::ductile::SeismicShear& v = d.seismic;
        md_Mpr1_CW = v.Mpr1_CW;
        md_Mpr2_CW = v.Mpr2_CW;
        md_Mpr1_CCW = v.Mpr1_CCW;
        md_Mpr2_CCW = v.Mpr2_CCW;
        md_Shear_Seismic_CCW = v.Shear_Seismic_CCW;
        md_Shear_Seismic_CW = v.Shear_Seismic_CW;
        md_Vw_I = d.input.Vw_I;
        md_Vw_J = d.input.Vw_J;
        md_Vu_CCW_I = v.Vu_CCW_I;
        md_Vu_CCW_J = v.Vu_CCW_J;
        md_Vu_CW_I = v.Vu_CW_I;
        md_Vu_CW_J = v.Vu_CW_J;
        mb_Vc0_CCW_I = static_cast<BYTE>(v.Vc0_CCW_I);
        mb_Vc0_CCW_J = static_cast<BYTE>(v.Vc0_CCW_J);
        mb_Vc0_CW_I = static_cast<BYTE>(v.Vc0_CW_I);
        mb_Vc0_CW_J = static_cast<BYTE>(v.Vc0_CW_J);
        mo_Vp_CCW = v.Vp_CCW;
        mo_Vp_CW = v.Vp_CW;
        mo_Rebar_Vp_CCW = d.Rebar_Vp_CCW;
        mo_Rebar_Vp_CW = d.Rebar_Vp_CW;
    }
    // The bars stay reset when the design did not reach them.
    if (CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar(); rebar && ok) {
        for (int z = 0; z < 3; ++z) rebar->mo_Core[z] = d.rebar.mo_Core[z];
        rebar->ml_Torsion_Size = d.rebar.ml_Torsion_Size;
        rebar->ml_Torsion_Num = d.rebar.ml_Torsion_Num;
        rebar->md_Al = d.rebar.md_Al;
    }
}

namespace {

template <class T>
void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// The analysis program's rebar of the beam's stations amplified by its
// story (a copy: the stations keep what the program gave), and the stations
// of its top, bottom and shear zones, as the design and the numbering's
// comparison of steel both take them.
std::vector<CKT_Beam_Section_Rebar_Extreme> amplified_program_rebar(const CKT_Beam_RC& beam,
                                                                    const vorn::beam_design::BeamDesignInput& in,
                                                                    const CVORN_DesignCtl_BeamRC& settings,
                                                                    vorn::beam_rules::ZoneStations& zones) {
    double bounds[4] = {0, 0, 0, 0};
    const long type = vorn::beam_rules::stirrup_zone_type(in.girder, settings.mb_Wall_Two_Zones != 0, in.L, in.wL, in.wR,
                                                          in.end_length, in.walls_under, in.walls_on,
                                                          settings.md_Wall_Zone_Reduction, bounds);
    long z6[6] = {-1, -1, -1, -1, -1, -1};
    vorn::beam_rules::shear_zone_stations(type, bounds, in.x, z6);
    for (int z = 0; z < 3; ++z)
        for (int e = 0; e < 2; ++e) {
            zones.top[z][e] = in.top_zone[z][e];
            zones.bottom[z][e] = in.bottom_zone[z][e];
            zones.shear[z][e] = z6[2 * z + e];
        }
    auto* story = static_cast<CKT_Floor*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    auto* building = model_of(&beam);
    const long program = building && building->get_database_channel() ? building->get_database_channel()->get_program_id() : 0;
    const CVORN_Amplify_Rebar_Beam_RC none;
    return vorn::beam_rules::amplified(beam.mo_Extreme_Program, beam.get_Loc_count(), zones,
                                       story ? story->get_Amplify_Rebar_Beam_RC() : none, settings.mb_Design_Longitude,
                                       settings.mb_Design_Stirrup, settings.mb_Design_Torsion, program,
                                       settings.md_ETABS_Torsion_Factor, settings.md_Al_Factor);
}

}  // namespace

void CKT_Beam_RC::keep_last_design(vorn::beam_design::BeamDesign& d) {
    unpack_kept_design();
    // The by-combination records, station and section extremes are in the
    // record now: the summary leaves the section extremes out.
    release(d.Rebar_ByForce);
    release(d.Extreme_Stations);
    if (d.method == 2) {
        release(d.seismic.Vp_CCW);
        release(d.seismic.Vp_CW);
        release(d.Rebar_Vp_CCW);
        release(d.Rebar_Vp_CW);
    }
    auto kept = std::make_shared<vorn::beam_design::BeamDesignSummary>();
    *kept = std::move(static_cast<vorn::beam_design::BeamDesignSummary&>(d));
    mp_Design = std::move(kept);
}

int CKT_Beam_RC::whole_design(vorn::beam_design::BeamDesign& out, const vorn::beam_design::BeamDesignSummary& kept,
                              const std::vector<CKT_Beam_Section_Rebar>& by_force,
                              const std::vector<CKT_Beam_Section_Rebar>& rebar_vp_ccw,
                              const std::vector<CKT_Beam_Section_Rebar>& rebar_vp_cw,
                              const std::vector<double>& vp_ccw, const std::vector<double>& vp_cw) {
    static_cast<vorn::beam_design::BeamDesignSummary&>(out) = kept;
    for (int z = 0; z < 3; ++z) {
        out.Extreme_LMR[z] = mo_Extreme_LMR[z];
        out.Extreme_Before_Ductile[z] = mo_Extreme_Before_Ductile[z];
    }
    // The by-combination records in the design's case order, as far as the
    // record still holds them (a case past them reports as not designed).
    const std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const size_t n = static_cast<size_t>(get_Loc_count());
    std::vector<size_t> before(files.size() + 1, 0);
    for (size_t f = 0; f < files.size(); ++f)
        before[f + 1] = before[f] + (files[f] ? static_cast<size_t>(files[f]->get_LoadingCombination_EQ_count()) : 0);
    // Force files changed since the design (the record is laid out for
    // other files): none of the records is taken.
    const bool same_files = by_force.size() == n * before.back();
    const size_t cases = same_files ? out.input.cases.size() : 0;
    out.Rebar_ByForce.reserve(cases);
    for (size_t k = 0; k < cases; ++k) {
        const vorn::beam_design::BeamCase& c = out.input.cases[k];
        const auto f = static_cast<size_t>(c.file);
        if (c.file < 0 || f >= files.size() || !files[f] || c.combination < 0 || c.station < 0 ||
            static_cast<size_t>(c.station) >= n || before[f] + static_cast<size_t>(c.combination) >= before[f + 1])
            break;
        const size_t index = n * (before[f] + static_cast<size_t>(c.combination)) + static_cast<size_t>(c.station);
        if (index >= by_force.size()) break;
        out.Rebar_ByForce.push_back(by_force[index]);
    }
    out.Extreme_Stations = mo_Extreme_Stations;
    if (out.method == 2) {
        out.seismic.Vp_CCW = vp_ccw;
        out.seismic.Vp_CW = vp_cw;
        out.Rebar_Vp_CCW = rebar_vp_ccw;
        out.Rebar_Vp_CW = rebar_vp_cw;
    }
    return 1;
}

int CKT_Beam_RC::keep_design(vorn::beam_design::BeamDesign& result, int ok, CString& text) {
    store_design(result, ok);
    keep_last_design(result);
    if (!ok) {
        text = mp_Design->message;
        return 0;
    }
    complete_design();
    return 1;
}

int CKT_Beam_RC::design_by_program(CString& text) {
    vorn::beam_design::BeamDesign result;
    result.method = 3;
    begin_design(3);
    init_rebars();
    clear_rebars_byforce();
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    vorn::beam_design::BeamDesignInput in;
    CString reason;
    if (!design_input(in, reason, false) || (settings.mb_Design_Longitude && !inq_rebars_ready(0))) {
        if (reason.IsEmpty())
            reason = vorn_format("%s, skipped...無配筋資料 或 配筋資料不完整", who_am_I().GetString()).c_str();
        result.message = reason;
        result.Fail_Moment = 1;
        store_design(result, 0);
        keep_last_design(result);
        text = reason;
        return 0;
    }
    // The story's amplification, on a copy of the program's rebar.
    vorn::beam_rules::ZoneStations zones;
    const std::vector<CKT_Beam_Section_Rebar_Extreme> amplified = amplified_program_rebar(*this, in, settings, zones);
    const int ok = vorn::beam_design::design_by_program(in, amplified, is_cantilever() != 0, settings, result);
    return keep_design(result, ok, text);
}

namespace {

// The section extremes of one beam zone over the stations first .. last
// (-1 none): the top or bottom area, or the stirrup values (Al and Av/s,
// At/s, Avtt/s the largest, s the least), each largest with its case.
void take_zone_steel(const std::vector<CKT_Beam_Section_Rebar_Extreme>& stations, long first, long last, int item,
                     CKT_Beam_Section_Rebar_Extreme& s) {
    using E = CKT_Beam_Section_Rebar_Extreme;
    if (first < 0 || last < first) return;
    bool seen = false;
    for (long i = first; i <= last && i < static_cast<long>(stations.size()); ++i) {
        const E& e = stations[static_cast<size_t>(i)];
        auto take = [&](double E::*value, int id) {
            if (e.*value > s.*value) {
                s.*value = e.*value;
                if (id >= 0) s.mo_ID[id] = e.mo_ID[id];
            }
        };
        if (item == E::ID_AST) {
            take(&E::md_Ast, E::ID_AST);
        } else if (item == E::ID_ASB) {
            take(&E::md_Asb, E::ID_ASB);
        } else {
            s.md_Al = std::max(s.md_Al, e.md_Al);
            s.md_s = seen ? std::min(s.md_s, e.md_s) : e.md_s;
            take(&E::md_Av_s, E::ID_AV_S);
            take(&E::md_At_s, E::ID_AT_S);
            if (e.md_Avtt_s > s.md_Avtt_s) s.mo_ID[E::ID_AT_S] = e.mo_ID[E::ID_AT_S];
            take(&E::md_Avtt_s, E::ID_AVTT_S);
        }
        seen = true;
    }
}

}  // namespace

void CKT_Beam_RC::analyzing_program_cal_section_extreme() {
    using E = CKT_Beam_Section_Rebar_Extreme;
    // Gathered afresh from the stations the beam holds now, on a copy
    // amplified by the story: a second call amplifies nothing twice, and a
    // reread of the program's rebar is never compared by the sections of the
    // rebar read before it.
    mo_Extreme_Program_LMR.assign(3, E());
    if (mo_Extreme_Program.empty()) return;
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    vorn::beam_design::BeamDesignInput in;
    CString reason;
    const long last = static_cast<long>(mo_Extreme_Program.size()) - 1;
    if (!design_input(in, reason, false) || static_cast<long>(in.x.size()) != get_Loc_count()) {
        // A beam the design cannot read (no section or material, stations
        // not matching its records): each section takes the whole span, so
        // that beams of different steel still compare apart.
        for (E& s : mo_Extreme_Program_LMR) {
            take_zone_steel(mo_Extreme_Program, 0, last, E::ID_AST, s);
            take_zone_steel(mo_Extreme_Program, 0, last, E::ID_ASB, s);
            take_zone_steel(mo_Extreme_Program, 0, last, E::ID_AV_S, s);
        }
        return;
    }
    vorn::beam_rules::ZoneStations zones;
    const std::vector<E> amplified = amplified_program_rebar(*this, in, settings, zones);
    for (int z = 0; z < 3; ++z) {
        E& s = mo_Extreme_Program_LMR[static_cast<size_t>(z)];
        take_zone_steel(amplified, zones.top[z][0], zones.top[z][1], E::ID_AST, s);
        take_zone_steel(amplified, zones.bottom[z][0], zones.bottom[z][1], E::ID_ASB, s);
        take_zone_steel(amplified, zones.shear[z][0], zones.shear[z][1], E::ID_AV_S, s);
    }
}

int CKT_Beam_RC::inq_extreme_program(long section, double& as_top, double& as_bottom, double& av_s, double& al) {
    as_top = as_bottom = av_s = al = 0.0;
    if (section < 0 || section > 2 || mo_Extreme_Program_LMR.size() != 3) return 0;
    const CKT_Beam_Section_Rebar_Extreme& s = mo_Extreme_Program_LMR[static_cast<size_t>(section)];
    as_top = s.md_Ast;
    as_bottom = s.md_Asb;
    av_s = s.md_Av_s;
    al = s.md_Al;
    return 1;
}

namespace {

// A rule of the ductile bars run on the beam's own bars: the flags it
// raises join the beam's and those of its last design.
template <class Rule>
int on_own_bars(CKT_Beam_RC& beam, BYTE (&top)[3], BYTE (&bottom)[3],
                std::shared_ptr<vorn::beam_design::BeamDesignSummary>& last, Rule rule) {
    CVORN_MemberRebar_BeamRC* rebar = beam.get_rebar();
    if (!rebar) return 0;
    int raised_top[3] = {0, 0, 0}, raised_bottom[3] = {0, 0, 0};
    // The rule raises bars; each section keeps the areas its design asked
    // for.
    double required[3][2];
    for (int z = 0; z < 3; ++z) {
        required[z][0] = rebar->mo_Core[z].md_As_Top;
        required[z][1] = rebar->mo_Core[z].md_As_Bot;
    }
    const int ran = rule(rebar->mo_Core, raised_top, raised_bottom);
    for (int z = 0; z < 3; ++z) {
        rebar->mo_Core[z].md_As_Top = required[z][0];
        rebar->mo_Core[z].md_As_Bot = required[z][1];
    }
    bool any = false;
    for (int z = 0; z < 3; ++z) any = any || raised_top[z] || raised_bottom[z];
    if (!any) return ran;
    for (int z = 0; z < 3; ++z) {
        if (raised_top[z]) {
            top[z] = 1;
            if (last) last->Ductile_Adjusted_Top[z] = 1;
        }
        if (raised_bottom[z]) {
            bottom[z] = 1;
            if (last) last->Ductile_Adjusted_Bot[z] = 1;
        }
    }
    return ran;
}

}  // namespace

void CKT_Beam_RC::ductile_main_15_4_2_2() {
    unpack_kept_design();
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    const bool girder = is_girder() != 0;
    on_own_bars(*this, mb_Ductile_Adjusted_Top, mb_Ductile_Adjusted_Bot, mp_Design,
                [&](CKT_Beam_Section_Rebar_Core* core, int* top, int* bottom) {
                    vorn::ductile::ductile_main_15_4_2_2(girder, settings, core, top, bottom);
                    return 1;
                });
}

int CKT_Beam_RC::ductile_main_TopM_TopLR_3() {
    unpack_kept_design();
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    const bool girder = is_girder() != 0;
    return on_own_bars(*this, mb_Ductile_Adjusted_Top, mb_Ductile_Adjusted_Bot, mp_Design,
                       [&](CKT_Beam_Section_Rebar_Core* core, int* top, int*) {
                           return vorn::ductile::ductile_main_TopM_TopLR_3(girder, settings, core, top);
                       });
}

namespace {

// The bars one layer of the width takes for the largest bar of each face
// of the cores (at least the design's sizes).
void per_layer_of(CKT_Beam_RC& beam, const CVORN_DesignCtl_BeamRC& settings, const CKT_Beam_Section_Rebar_Core cores[3],
                  vorn::beam_design::BeamDesignInput& in) {
    auto* story = static_cast<CKT_Floor*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) return;
    for (int g = 0; g < 2; ++g) {
        long size = g == 0 ? in.rebar_top : in.rebar_bottom;
        for (int z = 0; z < 3; ++z)
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
                if (cores[z].mo_Group[g].ml_Num[k] > 0 &&
                    REBAR_DIAMETER(cores[z].mo_Group[g].size_of(k)) > REBAR_DIAMETER(size))
                    size = cores[z].mo_Group[g].size_of(k);
        (g == 0 ? in.top_per_layer : in.bottom_per_layer) =
            settings.cal_max_count_longitude_rebar_each_Layer(in.b, story->get_Material_Properties(), in.stirrup, size);
    }
}

}  // namespace

int CKT_Beam_RC::check_bars_again(const char* step, CString& text) {
    CVORN_MemberRebar_BeamRC* rebar = get_rebar();
    if (!rebar) return 0;
    CKT_Beam_Section_Rebar_Core cores[3] = {rebar->mo_Core[0], rebar->mo_Core[1], rebar->mo_Core[2]};
    const int done = check_given_bars(cores, step, text, false);
    // The bars added; each section keeps the areas it asks for.
    if (done == 2)
        for (int z = 0; z < 3; ++z)
            for (int g = 0; g < 2; ++g) rebar->mo_Core[z].mo_Group[g] = cores[z].mo_Group[g];
    return done;
}

int CKT_Beam_RC::check_given_bars(CKT_Beam_Section_Rebar_Core cores[3], const char* step, CString& text,
                                  bool unless_own) {
    if (is_design_packed() && ml_Packed_Method >= 0 && ml_Packed_Method != 1 && ml_Packed_Method != 2) return 0;
    CVORN_MemberRebar_BeamRC* rebar = get_rebar();
    if (!rebar) return 0;
    if (ml_Fail_Moment > 0 || ml_Fail_Shear > 0 || ml_Fail_Torsion > 0) return 0;
    // Bars the design itself checked (its own, or the beam's own after a
    // step checked them) are not checked twice.
    auto same_as = [&](const CVORN_MemberRebar_BeamRC& bars) {
        for (int z = 0; z < 3; ++z)
            for (int g = 0; g < 2; ++g)
                if (!(cores[z].mo_Group[g] == bars.mo_Core[z].mo_Group[g])) return false;
        return true;
    };
    if (unless_own && same_as(*rebar)) return 0;
    // A design kept packed is packed again after a drawing's check. A check
    // that left the design as it was read takes back the bytes it was read
    // from, as packing it again would give them (packing is the costly
    // half, and a numbered beam is checked for each span its group stands
    // in); one that made the design NG packs it anew.
    struct Packed_Again {
        CKT_Beam_RC* beam;
        std::shared_ptr<const vorn::design_archive::Packed> bytes;
        bool changed = false;
        ~Packed_Again() {
            if (!beam) return;
            if (changed || !bytes || beam->mp_Packed || !beam->mp_Design) {
                beam->pack_kept_design();
                return;
            }
            // As pack_kept_design leaves the beam.
            beam->mp_Packed = std::move(bytes);
            beam->ml_Packed_Method = static_cast<int32_t>(beam->mp_Design->method);
            beam->mp_Design.reset();
            std::vector<CKT_Beam_Section_Rebar>().swap(beam->mo_Rebar_ByForce);
            std::vector<CKT_Beam_Section_Rebar>().swap(beam->mo_Rebar_Vp_CCW);
            std::vector<CKT_Beam_Section_Rebar>().swap(beam->mo_Rebar_Vp_CW);
            std::vector<double>().swap(beam->mo_Vp_CCW);
            std::vector<double>().swap(beam->mo_Vp_CW);
        }
    } again{unless_own && is_design_packed() ? this : nullptr, unless_own ? mp_Packed : nullptr};
    unpack_kept_design();
    if (!mp_Design || (mp_Design->method != 1 && mp_Design->method != 2)) return 0;
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    if (!settings.mb_Design_Longitude) return 0;
    if (same_as(mp_Design->rebar)) return 0;
    vorn::beam_design::BeamDesignInput in = mp_Design->input;
    per_layer_of(*this, settings, cores, in);
    CString why;
    bool added = false;
    if (vorn::beam_design::check_stored_bars(in, cores, true, mp_Design->method == 2, step, why, &added))
        return added ? 2 : 1;
    // NG: the design keeps the reason; the report, the log and the NG file
    // name it. A reason the design already keeps (the same bars checked
    // again by another drawing of the beam) is not counted twice.
    vorn::beam_design::BeamDesignSummary& d = *mp_Design;
    text = why;
    text.Replace("\n", " ");
    text.Trim();
    if (d.message.Find(why) >= 0) return -1;
    again.changed = true;
    ++d.Fail_Moment;
    ml_Fail_Moment = static_cast<int32_t>(d.Fail_Moment);
    d.message += why;
    if (d.method == 2) {
        ++d.Ductile_Fail_Moment;
        ml_Ductile_Fail_Moment = static_cast<int32_t>(d.Ductile_Fail_Moment);
        d.Ductile_Message = why;
        mo_Ductile_Message = why;
    }
    set_status_text(text);
    return -1;
}

int CKT_Beam_RC::design_hinge_zones_again(CString& text) {
    // Only a ductile design is designed again: another stays packed.
    if (is_design_packed() && ml_Packed_Method >= 0 && ml_Packed_Method != 2) return 0;
    unpack_kept_design();
    CVORN_MemberRebar_BeamRC* rebar = get_rebar();
    if (!mp_Design || mp_Design->method != 2 || !rebar) return 0;
    if (ml_Fail_Moment > 0 || ml_Fail_Shear > 0 || ml_Fail_Torsion > 0) return 0;
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    if (!settings.mb_Design_Longitude || !settings.mb_Design_Stirrup) return 0;
    bool same = true;
    for (int z = 0; z < 3; ++z)
        for (int g = 0; g < 2; ++g) same = same && rebar->mo_Core[z].mo_Group[g] == mp_Design->rebar.mo_Core[z].mo_Group[g];
    if (same) return 0;
    // The final bars are copied: the design's record is reset before it
    // takes the design's bars.
    CKT_Beam_Section_Rebar_Core final_bars[3];
    for (int z = 0; z < 3; ++z) final_bars[z] = rebar->mo_Core[z];
    vorn::beam_design::BeamDesignInput in = mp_Design->input;
    // The bars one layer of the width takes, for the largest bar of each
    // face the girder ended with.
    per_layer_of(*this, settings, final_bars, in);
    int adjusted_top[3], adjusted_bottom[3];
    for (int z = 0; z < 3; ++z) {
        adjusted_top[z] = mp_Design->Ductile_Adjusted_Top[z];
        adjusted_bottom[z] = mp_Design->Ductile_Adjusted_Bot[z];
    }
    vorn::beam_design::BeamDesign result;
    begin_design(2);
    const int ok = vorn::beam_design::ductile_design(in, settings, kMprPhi, kMprAlpha, result, final_bars);
    // The sections the 15.4.2 rules raised stay marked.
    for (int z = 0; z < 3; ++z) {
        result.Ductile_Adjusted_Top[z] = adjusted_top[z];
        result.Ductile_Adjusted_Bot[z] = adjusted_bottom[z];
    }
    return keep_design(result, ok, text) ? 1 : -1;
}

int CKT_Beam_RC::design(long method, CString& text) {
    if (method == 3) return design_by_program(text);
    if (method != 1 && method != 2) return 0;
    // Ductile design is for girders; other beams keep what they have.
    if (method == 2 && !is_girder()) return 0;
    long loads = 0;
    CString reason;
    if (!read_forces(loads, reason)) {
        text = vorn_format("無法設計:此桿件無內力資料 或 內力資料不完整 \n  %s", reason.GetString()).c_str();
        return 0;
    }
    vorn::beam_design::BeamDesign result;
    result.method = method;
    begin_design(method);
    vorn::beam_design::BeamDesignInput in;
    CString gathered;
    if (!design_input(in, gathered)) {
        result.message = gathered;
        result.Fail_Moment = 1;
        store_design(result, 0);
        keep_last_design(result);
        text = gathered;
        return 0;
    }
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    const int ok = method == 2 ? vorn::beam_design::ductile_design(in, settings, kMprPhi, kMprAlpha, result)
                               : vorn::beam_design::design_non_ductile(in, settings, result);
    return keep_design(result, ok, text);
}

int CKT_Beam_RC::output_report(CString& text) { return output_report(text.str()); }

int CKT_Beam_RC::output_report(std::string& text) {
    vorn::beam_design::ReportBeam beam;
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    beam.title.Format("%s %s", story ? story->get_name().GetString() : "", get_name().GetString());
    beam.files = inq_ForceFiles();
    beam.in_group = get_mpGroup() != nullptr;
    beam.marked = get_Mark_Drawing() != 0;
    if (auto* building = model_of(this);
        building && building->get_database_channel())
        beam.program_name = building->get_database_channel()->get_AnalyzingProgram_Name();
    vorn::beam_design::BeamDesign whole;
    const bool designed = whole_design(whole) != 0;
    // The report prints the bars the beam holds: a step after the design
    // (bars made alike across a support, a walled or short beam's, a rule
    // run again) may have changed them, and checked them again.
    if (CVORN_MemberRebar_BeamRC* rebar = get_rebar(); designed && rebar && !rebar->is_empty())
        for (int z = 0; z < 3; ++z)
            for (int g = 0; g < 2; ++g) whole.rebar.mo_Core[z].mo_Group[g] = rebar->mo_Core[z].mo_Group[g];
    std::optional<CVORN_DesignCtl_BeamRC> fallback;
    const CVORN_DesignCtl_BeamRC& settings = settings_in_force(fallback);
    const bool failed = ml_Fail_Moment > 0 || ml_Fail_Shear > 0 || ml_Fail_Torsion > 0;
    if (!designed && !failed && is_designed() && get_design_method(nullptr) != 0) {
        // A beam of a model file that did not keep the design's details (an
        // older version): its bars are there, the details are not. Not a
        // failure: the report says so.
        using vorn::beam_design::report_option;
        if (report_option(settings, vorn::beam_design::OPT_GROUP_ONLY) && !beam.in_group) return 0;
        if (report_option(settings, vorn::beam_design::OPT_MARKED_ONLY) && !beam.marked) return 0;
        vorn_format_to(text,
                       "begin of beam = %s  "
                       "************************************************************************************\n"
                       "  設計明細未存於模型檔(舊版檔案), 請重新設計\n",
                       beam.title.GetString());
        return 1;
    }
    return vorn::beam_design::beam_report(beam, designed ? &whole : nullptr, settings, text);
}

int CKT_Beam_RC::output_to_file(FILE* file) {
    if (!file) return 0;
    // The report is written from one buffer of the thread's, kept from beam
    // to beam: a run writes tens of thousands of reports.
    thread_local std::string text;
    text.clear();
    const int result = output_report(text);
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
    return result;
}
