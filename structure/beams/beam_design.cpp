#include "beam_design.h"

#include <algorithm>
#include <cmath>

#include "CKT_ForceFile.h"
#include "CKT_LoadingCombination.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_ductile_bars.h"
#include "beam_rc_design.h"

namespace vorn::beam_design {

namespace {

using vorn::beam_rules::SectionSteel;

// The step name of the design's own check of its bars in layers.
constexpr const char* kStepLayers = "多層配筋";

FlexureInput flexure_input(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, double As_min_value,
                           int check_4_3) {
    FlexureInput f;
    f.fy = in.fy;
    f.fc = in.fc;
    f.beta1 = in.beta1;
    f.c_d_max = ctl.md_Flexure_c_d_Max;
    f.b = in.b;
    f.d = in.d;
    f.dP_top = in.dP_top;
    f.dP_bot = in.dP_bot;
    // With the 4/3 rule the section design takes no least steel: the rule
    // applies it afterwards.
    f.use_As_min = check_4_3 ? 0 : 1;
    f.As_min = As_min_value;
    f.stations = static_cast<long>(in.x.size());
    f.cases.reserve(in.cases.size());
    for (const BeamCase& c : in.cases) f.cases.push_back({c.file, c.combination, c.station, c.name, c.x, c.Mu});
    for (int z = 0; z < 3; ++z)
        for (int e = 0; e < 2; ++e) {
            f.top_zone[z][e] = in.top_zone[z][e];
            f.bottom_zone[z][e] = in.bottom_zone[z][e];
        }
    return f;
}

// The flexure and shear passes' own results: working values of one
// design, not kept with it (the by-combination records and the extremes
// are merged into the design).
struct Passes {
    FlexureResult flexure;
    ShearResult shear;
};

// The flexural step: bars of the three cores from the section extremes.
// The failure count.
long flexure_step(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, int all_min, int check_4_3,
                  int apply_main, int apply_other, BeamDesign& out, Passes& passes) {
    out.As_Min = As_min(in.fc, in.fy, in.b, in.d);
    const long failures = design_flexure(flexure_input(in, ctl, out.As_Min, check_4_3), passes.flexure);
    out.Extreme_Stations = passes.flexure.stations;
    for (int z = 0; z < 3; ++z) out.Extreme_LMR[z] = passes.flexure.sections[z];
    if (failures > 0) {
        out.message = passes.flexure.message;
        return failures;
    }
    SectionSteel s{out.Extreme_LMR[0].md_Ast, out.Extreme_LMR[0].md_Asb, out.Extreme_LMR[1].md_Ast,
                   out.Extreme_LMR[1].md_Asb, out.Extreme_LMR[2].md_Ast, out.Extreme_LMR[2].md_Asb};
    vorn::beam_rules::apply_minimum_steel(out.As_Min, all_min, check_4_3, apply_main, apply_other, s);
    out.Extreme_LMR[0].md_Ast = s.left_top;
    out.Extreme_LMR[0].md_Asb = s.left_bottom;
    out.Extreme_LMR[1].md_Ast = s.middle_top;
    out.Extreme_LMR[1].md_Asb = s.middle_bottom;
    out.Extreme_LMR[2].md_Ast = s.right_top;
    out.Extreme_LMR[2].md_Asb = s.right_bottom;
    vorn::beam_rules::section_bars(s, in.rebar_top, in.rebar_bottom, ctl.md_Mid_Bottom_Factor,
                                   in.girder && ctl.mb_Girder_Top_GE_Btm, out.rebar.mo_Core);
    out.Extreme_LMR[1].md_Asb = s.middle_bottom * ctl.md_Mid_Bottom_Factor;
    return 0;
}

// What the flexural steps do after the bars: short or walled beams run
// straight, single spans alike at both ends, the story's count limits, the
// layers.
void finish_bars(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out, int alike_groups = 3) {
    CKT_Beam_Section_Rebar_Core* core = out.rebar.mo_Core;
    if ((ctl.mb_Short_Straight && in.short_beam) || in.walled) CKT_Beam_Section_Rebar_Core::set_equal_max(0, 3, core);
    if (ctl.mb_Single_Span_Equal && in.single_span_same_supports)
        for (int k = 0; k < alike_groups; ++k) core[0].update_critical2(k, core[2]);
    if (in.use_limits)
        for (int i = 0; i < 3; ++i)
            core[i].Beam_Limit_Longitude_Rebar_adjust(in.limits[i], in.limits[6 + i], in.limits[3 + i],
                                                      in.limits[9 + i]);
    for (int z = 0; z < 3; ++z) {
        core[z].cal_longitude_rebar_multi_layerTB(0, in.top_per_layer);
        core[z].cal_longitude_rebar_multi_layerTB(1, in.bottom_per_layer);
    }
    out.rebar.set_rebar_layers_equal(0);
    out.rebar.set_rebar_layers_equal(1);
}

ShearInput shear_input(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, const BeamDesign& out,
                       const Passes& passes) {
    ShearInput s;
    s.fys = in.fys;
    s.fyl = in.fyl;
    s.fc = in.fc;
    s.b = in.b;
    s.h = in.h;
    s.d = in.d;
    s.Av = in.Av;
    s.phi_v = in.phi_v;
    s.detailed_Vc = ctl.ml_Calculate_Vc != 0;
    cal_torsion_parameters(in.cover_top, std::max(in.rebar_top, in.rebar_bottom), in.stirrup, in.b, in.h, s.Acp, s.Pcp,
                           s.Aoh, s.Ph, s.Ao);
    s.stations = static_cast<long>(in.x.size());
    s.cases.reserve(in.cases.size());
    for (const BeamCase& c : in.cases) s.cases.push_back({c.file, c.combination, c.station, c.name, c.x, c.Mu, c.Vu, c.Tu});
    if (passes.flexure.records.size() == in.cases.size()) s.flexure = &passes.flexure.records;
    for (int z = 0; z < 3; ++z)
        for (int e = 0; e < 2; ++e) s.zone[z][e] = out.shear_zone[z][e];
    return s;
}

// The stirrup zones: their type, bounds and stations.
void zones(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out) {
    out.Stirrup_Type = vorn::beam_rules::stirrup_zone_type(in.girder, ctl.mb_Wall_Two_Zones != 0, in.L, in.wL, in.wR,
                                                           in.end_length, in.walls_under, in.walls_on,
                                                           ctl.md_Wall_Zone_Reduction, out.bounds);
    long z6[6] = {-1, -1, -1, -1, -1, -1};
    vorn::beam_rules::shear_zone_stations(out.Stirrup_Type, out.bounds, in.x, z6);
    for (int z = 0; z < 3; ++z) {
        out.shear_zone[z][0] = z6[2 * z];
        out.shear_zone[z][1] = z6[2 * z + 1];
    }
}

// An extreme takes the shear values of another and keeps its own bars.
void take_shear(const CKT_Beam_Section_Rebar_Extreme& from, CKT_Beam_Section_Rebar_Extreme& e) {
    const double Ast = e.md_Ast, Asb = e.md_Asb;
    const CVORN_ForceID id_t = e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST],
                        id_b = e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB];
    e = from;
    e.md_Ast = Ast;
    e.md_Asb = Asb;
    e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST] = id_t;
    e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB] = id_b;
}

// The shear and torsion of every case; the failure text on the first
// failed case. Merges the shear values into the by-combination records.
int shear_step(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out, Passes& passes) {
    const int ok = design_shear_torsion(shear_input(in, ctl, out, passes), passes.shear);
    out.Fail_Shear = passes.shear.fail_shear;
    out.Fail_Torsion = passes.shear.fail_torsion;
    out.Rebar_ByForce = passes.flexure.records;
    out.Rebar_ByForce.resize(in.cases.size());
    for (size_t k = 0; k < passes.shear.records.size() && k < out.Rebar_ByForce.size(); ++k) {
        CKT_Beam_Section_Rebar& r = out.Rebar_ByForce[k];
        const CKT_Beam_Section_Rebar& s = passes.shear.records[k];
        const double Ast = r.md_Ast, Asb = r.md_Asb;
        const CString flexure_message = r.mo_Message;
        r = s;
        r.md_Ast = Ast;
        r.md_Asb = Asb;
        if (r.mo_Message.IsEmpty()) r.mo_Message = flexure_message;
    }
    if (!ok) {
        out.message += passes.shear.message;
        return 0;
    }
    // The shear extremes join the flexural ones.
    if (out.Extreme_Stations.size() != passes.shear.stations.size())
        out.Extreme_Stations.resize(passes.shear.stations.size());
    for (size_t i = 0; i < passes.shear.stations.size(); ++i)
        take_shear(passes.shear.stations[i], out.Extreme_Stations[i]);
    return 1;
}

// The beam's section extremes take the shear values of `from`.
void take_shear_sections(const CKT_Beam_Section_Rebar_Extreme from[3], BeamDesign& out) {
    for (int z = 0; z < 3; ++z) take_shear(from[z], out.Extreme_LMR[z]);
}

vorn::beam_rules::StirrupRules stirrup_rules(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl,
                                             const BeamDesign& out) {
    vorn::beam_rules::StirrupRules r;
    r.size = in.stirrup;
    r.balance_LR = ctl.mb_Stirrup_Same_Ends;
    r.balance_middle_num = ctl.mb_Mid_Raise;
    r.ends_ge_middle = ctl.mb_Ends_Raise;
    r.short_span = ctl.mb_Mid_Like_Ends;
    r.short_ratio = ctl.md_Mid_Like_Ends_Ratio;
    r.net_length = in.net_length;
    r.h = in.h;
    r.zone_type = out.Stirrup_Type;
    r.cap = ctl.mb_Floor_Limit;
    r.cap_end = in.limit_end;
    r.cap_middle = in.limit_middle;
    r.middle_length = out.bounds[2] - out.bounds[1];
    r.short_or_walled = (ctl.mb_Short_Straight && in.short_beam) || in.walled;
    const double leg = REBAR_AREA(in.stirrup);
    for (int z = 0; z < 3; ++z) {
        const double At_s = out.Extreme_LMR[z].md_At_s;
        if (At_s > 0 && leg > 0) r.torsion_spacing[z] = std::max(1.0, std::floor(leg / At_s + 1e-9));
    }
    return r;
}

void stirrups(const vorn::beam_rules::StirrupRules& rules, BeamDesign& out) {
    double s[3] = {out.Extreme_LMR[0].md_s, out.Extreme_LMR[1].md_s, out.Extreme_LMR[2].md_s};
    double a[3] = {out.Extreme_LMR[0].md_Avtt_s, out.Extreme_LMR[1].md_Avtt_s, out.Extreme_LMR[2].md_Avtt_s};
    // A zone of the beam without a station of its own (the end zones of a
    // short or deep span reach past each other) still gets stirrups (11.4.6.1):
    // the closest spacing and the most steel of the zones beside it, never a
    // spacing of 0.
    bool used[3];
    vorn::beam_rules::zones_in_use(rules.zone_type, used);
    for (int z = 0; z < 3; ++z) {
        if (!used[z] || s[z] > 0) continue;
        for (int o = 0; o < 3; ++o) {
            if (o == z || !used[o] || !(s[o] > 0)) continue;
            s[z] = s[z] > 0 ? std::min(s[z], s[o]) : s[o];
            a[z] = std::max(a[z], a[o]);
        }
        if (s[z] > 0) {
            out.Extreme_LMR[z].md_s = s[z];
            out.Extreme_LMR[z].md_Avtt_s = a[z];
        }
    }
    vorn::beam_rules::section_stirrups(rules, s, a, out.rebar.mo_Core);
    // Each section keeps what its stirrups were designed for: the drawings
    // copy it and check the stirrups drawn against it.
    for (int z = 0; z < 3; ++z) {
        out.rebar.mo_Core[z].md_Av_s = out.Extreme_LMR[z].md_Av_s;
        out.rebar.mo_Core[z].md_At_s = out.Extreme_LMR[z].md_At_s;
    }
}

// A deep beam's stirrups are also its vertical web steel (ACI 318-11
// 11.7.4.1, Av ≥ 0.0025 bw s): each section's spacing at most Av / (0.0025
// b), in whole cm, so that 0.0025 b s / 2 a face stays within half the
// stirrup set; a beam deep by its span (ln ≤ 4 h, 11.7.1) also within
// min(d/5, 30). 0 with the reason when a section still falls short (a
// stirrup too small for any spacing, or a section without stirrups).
int deep_beam_stirrups(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out) {
    const bool by_span = vorn::beam_rules::is_deep_by_span(in.net_length, in.h);
    if ((in.h < ctl.md_Side_Bar_Depth && !by_span) || !(in.b > 0)) return 1;
    CKT_Beam_Section_Rebar_Core* core = out.rebar.mo_Core;
    for (int z = 0; z < 3; ++z) {
        CVORN_Stirrup& st = core[z].mo_Stirrup;
        if (st.is_empty()) continue;
        double limit = std::floor(st.inq_Av() / (0.0025 * in.b));
        if (by_span) limit = std::min(limit, std::floor(std::min(in.d / 5, 30.0) + 1e-9));
        if (limit >= 1 && st.md_Spacing > limit) st.md_Spacing = static_cast<float>(limit);
    }
    if (vorn::beam_rules::validate_deep_beam_stirrups(in.b, in.h, ctl.md_Side_Bar_Depth, core, "", nullptr,
                                                      in.net_length, in.d, out.Stirrup_Type))
        return 1;
    CString lines;
    vorn::beam_rules::validate_deep_beam_stirrups(in.b, in.h, ctl.md_Side_Bar_Depth, core, "  ", &lines, in.net_length,
                                                  in.d, out.Stirrup_Type);
    out.message += "NG: 深梁垂直腹筋不足 (Asv = 0.0025 bw s / 2 > Asb, ACI 318-11 11.7.4)\n";
    out.message += lines;
    ++out.Fail_Shear;
    return 0;
}

// The side bars of the beam for the largest Al of its sections.
// Al around the perimeter (ACI 318-11 11.5.6.2, R11.5.3.8): a quarter of
// each section's Al on its top and a quarter on its bottom, added to the
// flexural steel the section asks (its required area rises with it, for
// the drawings' checks); a face short of it takes bars of its size, laid
// out again (with add off nothing is added: short is set instead). The side
// faces keep their own bars (side_bars). Answers whether bars were added.
bool torsion_shares(const BeamDesignInput& in, BeamDesign& out, bool add = true, bool* short_of = nullptr) {
    bool grown = false;
    if (short_of) *short_of = false;
    CKT_Beam_Section_Rebar_Core* core = out.rebar.mo_Core;
    for (int z = 0; z < 3; ++z) {
        const double share = out.Extreme_LMR[z].md_Al / 4;
        if (!(share > 0)) continue;
        const double need[2] = {out.Extreme_LMR[z].md_Ast + share, out.Extreme_LMR[z].md_Asb + share};
        for (int g = 0; g < 2; ++g) {
            CKT_Beam_Rebar_Group& bars = core[z].mo_Group[g];
            if (bars.ml_Size < 0) bars.ml_Size = g == 0 ? in.rebar_top : in.rebar_bottom;
            if (bars.ml_Size < 0 || !(REBAR_AREA(bars.ml_Size) > 0)) continue;
            if (!add) {
                if (bars.inq_area() < need[g] * (1 - 1e-9) && short_of) *short_of = true;
                continue;
            }
            for (int round = 0; bars.inq_area() < need[g] * (1 - 1e-9) && round < 200; ++round) {
                bars.set_count(bars.inq_count() + 1);
                const long per_layer = g == 0 ? in.top_per_layer : in.bottom_per_layer;
                if (per_layer > 0) core[z].cal_longitude_rebar_multi_layerTB(g, per_layer);
                grown = true;
            }
        }
        core[z].md_As_Top = need[0];
        core[z].md_As_Bot = need[1];
    }
    return grown;
}

void torsion_bars(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out) {
    if (!ctl.mb_Design_Torsion) return;
    double Al = 0;
    for (int z = 0; z < 3; ++z) Al = std::max(Al, out.Extreme_LMR[z].md_Al);
    double deep_depth = 0, spacing = 0;
    side_bar_rule(in, ctl, deep_depth, spacing);
    out.side = vorn::beam_rules::side_bars(in.b, in.h, in.t1, in.t2, deep_depth, spacing, Al, REBAR_AREA(in.torsion));
    out.rebar.md_Al = Al;
    out.rebar.ml_Torsion_Size = in.torsion;
    out.rebar.ml_Torsion_Num = out.side.per_face;
}

// A beam that cannot be designed at all: the reason, or 1.
int check_input(const BeamDesignInput& in, BeamDesign& out) {
    const char* reason = nullptr;
    if (!(in.b > 0) || !(in.h > 0) || !(in.d > 0)) reason = "NG: 斷面尺寸不合理 (the section has no width or depth)";
    else if (!(in.fc > 0) || !(in.fy > 0) || !(in.fys > 0)) reason = "NG: 材料強度不合理 (fc', fy or fys is not above 0)";
    else if (!(in.L > 0)) reason = "NG: 梁長度為 0 (the beam has no length)";
    else if (in.x.empty()) reason = "no force data !";
    if (!reason) return 1;
    out.message = reason;
    out.Fail_Moment = 1;
    return 0;
}

// The section extremes of the stirrup zones over the stations: Al max, s
// min, Av/s, At/s, Avtt/s max with their cases (a rise of Avtt/s also takes
// the station's At/s case).
void shear_sections(const std::vector<CKT_Beam_Section_Rebar_Extreme>& stations, const long zone[3][2],
                    CKT_Beam_Section_Rebar_Extreme sections[3], bool avtt_takes_at) {
    using E = CKT_Beam_Section_Rebar_Extreme;
    for (int z = 0; z < 3; ++z) {
        E& s = sections[z];
        const long first = zone[z][0], last = zone[z][1];
        if (first < 0 || last < 0 || first > last) continue;
        bool seen = false;
        for (long i = first; i <= last && i < static_cast<long>(stations.size()); ++i) {
            const E& e = stations[static_cast<size_t>(i)];
            s.md_Al = std::max(s.md_Al, e.md_Al);
            s.md_s = seen ? std::min(s.md_s, e.md_s) : e.md_s;
            seen = true;
            if (e.md_Av_s > s.md_Av_s) {
                s.md_Av_s = e.md_Av_s;
                s.mo_ID[E::ID_AV_S] = e.mo_ID[E::ID_AV_S];
            }
            if (e.md_At_s > s.md_At_s) {
                s.md_At_s = e.md_At_s;
                s.mo_ID[E::ID_AT_S] = e.mo_ID[E::ID_AT_S];
            }
            if (e.md_Avtt_s > s.md_Avtt_s) {
                s.md_Avtt_s = e.md_Avtt_s;
                s.mo_ID[E::ID_AVTT_S] = e.mo_ID[E::ID_AVTT_S];
                if (avtt_takes_at) s.mo_ID[E::ID_AT_S] = e.mo_ID[E::ID_AT_S];
            }
        }
    }
}

// The section's hold of the bars a girder ended with (after the bars of
// neighbouring spans were made to agree): every layer within the bars one
// layer of the width takes, every face within As,max of 15.4.2.1. 1, or 0
// with the message naming the section, the face and why.
int final_bars_fit(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core core[3], CString& message) {
    static const char* const section[3] = {"左端", "中央", "右端"};
    static const char* const face[2] = {"上層筋", "下層筋"};
    const double As_max = std::min((in.fc + 100) / (4 * in.fy), 0.025) * in.b * in.d;
    for (int z = 0; z < 3; ++z)
        for (int g = 0; g < 2; ++g) {
            const CKT_Beam_Rebar_Group& bars = core[z].mo_Group[g];
            const long per_layer = g == 0 ? in.top_per_layer : in.bottom_per_layer;
            for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
                if (per_layer > 0 && bars.ml_Num[k] > per_layer) {
                    message = vorn_format("耐震設計N.G.: 最終配筋 %s %s 第%d層 %ld-%s 超過梁寬 %.0f 每層可容 %ld 支 "
                                          "(the final bars do not fit the width)",
                                          section[z], face[g], k + 1, bars.ml_Num[k],
                                          REBAR_NAME(bars.ml_Size).GetString(), in.b, per_layer)
                                  .c_str();
                    return 0;
                }
            const double As = bars.inq_area();
            if (As > As_max * (1 + 1e-9)) {
                message = vorn_format("耐震設計N.G.: 依規範土木401-100 15.4.2.1, 最終配筋 %s %s = %6.2f > As_max =%6.2f "
                                      "(the final bars exceed the largest tension steel)",
                                      section[z], face[g], As, As_max)
                              .c_str();
                return 0;
            }
        }
    return 1;
}

// The largest moment each face of each section carries over its zone's
// design cases: the top bars the most negative Mu of the top zone, the
// bottom bars the largest positive Mu of the bottom zone (kgf·cm, ≥ 0).
void section_moments(const BeamDesignInput& in, double Mu[3][2]) {
    for (int z = 0; z < 3; ++z) Mu[z][0] = Mu[z][1] = 0.0;
    for (const BeamCase& c : in.cases)
        for (int z = 0; z < 3; ++z) {
            const long* zone = c.Mu < 0 ? in.top_zone[z] : in.bottom_zone[z];
            if (zone[0] < 0 || c.station < zone[0] || c.station > zone[1]) continue;
            double& M = Mu[z][c.Mu < 0 ? 0 : 1];
            M = std::max(M, std::fabs(c.Mu));
        }
}

// The strength of one face of a section's bars: every layer of both faces
// at its own depth from the compression face (the core's rule of bar
// centres behind the cover and the stirrup the design's d' holds), the
// bars of face `pulled` (0 top, 1 bottom) in tension, φ by εt (9.3.2). 0
// when the bars or the section are not a section.
int face_strength(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core& c, int pulled, Layered_Moment& m) {
    const double to_hoop[2] = {in.dP_top - REBAR_DIAMETER(in.rebar_top) / 2,
                               in.dP_bot - REBAR_DIAMETER(in.rebar_bottom) / 2};
    std::vector<Bar_Layer> top, bottom;
    vorn::ductile::core_layers(c, to_hoop[0], to_hoop[1], top, bottom);
    const std::vector<Bar_Layer>& pressed = pulled == 0 ? bottom : top;
    const std::vector<Bar_Layer>& pulling = pulled == 0 ? top : bottom;
    std::vector<Bar_Layer> layers = pressed;
    for (const Bar_Layer& l : pulling) layers.push_back({in.h - l.depth, l.area});
    if (pulling.empty()) {
        m = Layered_Moment();
        return 1;
    }
    return cal_layered_section_moment(CVORN_Code::get()->md_Phi_Flexure, 1.0, in.fc, in.fy, in.Es, in.ecu, in.beta1,
                                      in.b, layers, m);
}

bool face_holds(const Layered_Moment& m, double Mu) {
    return m.M >= Mu * (1 - 1e-9) && m.et >= kLeastBeamStrain * (1 - 1e-9);
}

// Each section's cores keep the areas the design asked for (the section
// extremes), not those of the bars chosen: the drawings' ".req" rows, the
// span checks and the rebar editor compare the bars against them.
void keep_required_areas(BeamDesign& out) {
    for (int z = 0; z < 3; ++z) {
        out.rebar.mo_Core[z].md_As_Top = out.Extreme_LMR[z].md_Ast;
        out.rebar.mo_Core[z].md_As_Bot = out.Extreme_LMR[z].md_Asb;
    }
}

// The layered check of the design's bars (check_stored_bars), the sections'
// layers made alike again after bars were added, until nothing changes. 1,
// or 0 with the message and the failure counted.
int layered_bars(const BeamDesignInput& in, bool add, bool ductile, BeamDesign& out) {
    CVORN_MemberRebar_BeamRC& rebar = out.rebar;
    for (int pass = 0; pass < 4; ++pass) {
        CKT_Beam_Section_Rebar_Core before[3] = {rebar.mo_Core[0], rebar.mo_Core[1], rebar.mo_Core[2]};
        CString why;
        if (!check_stored_bars(in, rebar.mo_Core, add, ductile, kStepLayers, why)) {
            out.message += why;
            ++out.Fail_Moment;
            if (ductile) {
                out.Ductile_Message = why;
                out.Ductile_Fail_Moment = out.Fail_Moment;
            }
            return 0;
        }
        bool same = true;
        for (int z = 0; z < 3; ++z) same = same && rebar.mo_Core[z].is_equal(before[z], 0);
        if (same) return 1;
        rebar.set_rebar_layers_equal(0);
        rebar.set_rebar_layers_equal(1);
    }
    return 1;
}

// Bars the layered check added to a ductile girder keep the 15.4.2.2
// rules, counted over all layers: at each end each face at least half the
// bars of the other ((m + 1)/2), every face at least a quarter of the most
// bars of its face ((T + 3)/4); a raised face is laid out again.
void ductile_counts_after_layers(const BeamDesignInput& in, CKT_Beam_Section_Rebar_Core core[3]) {
    auto raise_to = [&](CKT_Beam_Section_Rebar_Core& c, int g, long n) {
        CKT_Beam_Rebar_Group& bars = c.mo_Group[g];
        if (bars.inq_count() >= n || bars.ml_Size < 0) return;
        bars.set_count(n);
        const long per_layer = g == 0 ? in.top_per_layer : in.bottom_per_layer;
        if (per_layer > 0) c.cal_longitude_rebar_multi_layerTB(g, per_layer);
        c.cal_area(c.md_As_Top, c.md_As_Bot);
    };
    for (int z : {0, 2})
        for (int g = 0; g < 2; ++g) raise_to(core[z], g, (core[z].mo_Group[1 - g].inq_count() + 1) / 2);
    for (int g = 0; g < 2; ++g) {
        long most = 0;
        for (int z = 0; z < 3; ++z) most = std::max(most, core[z].mo_Group[g].inq_count());
        for (int z = 0; z < 3; ++z) raise_to(core[z], g, (most + 3) / 4);
    }
}

// The smallest main bar of the girder (the hinge zones' 8 db counts the
// smallest longitudinal bar): the design's sizes, or those of the bars it
// ended with.
long smallest_main_bar(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core* final_bars) {
    long size = 0;
    double db = 0.0;
    auto take = [&](long bar) {
        const double d = REBAR_DIAMETER(bar);
        if (d > 0.0 && (db == 0.0 || d < db)) size = bar, db = d;
    };
    if (!final_bars) {
        take(in.rebar_top);
        take(in.rebar_bottom);
        return size;
    }
    for (int z = 0; z < 3; ++z)
        for (const CKT_Beam_Rebar_Group& g : final_bars[z].mo_Group)
            if (g.inq_count() > 0) take(g.ml_Size);
    if (size == 0) {
        take(in.rebar_top);
        take(in.rebar_bottom);
    }
    return size;
}

}  // namespace

int check_section_bars(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core core[3], FaceCheck faces[3][2]) {
    double Mu[3][2];
    section_moments(in, Mu);
    int ok = 1;
    for (int z = 0; z < 3; ++z)
        for (int f = 0; f < 2; ++f) {
            FaceCheck& r = faces[z][f];
            r = FaceCheck();
            r.Mu = Mu[z][f];
            if (!(r.Mu > 0)) continue;
            Layered_Moment m;
            if (!face_strength(in, core[z], f, m)) {
                r.ok = false;
                ok = 0;
                continue;
            }
            r.phiMn = m.M;
            r.c = m.c;
            r.et = m.et;
            r.phi = m.phi;
            r.ok = face_holds(m, r.Mu);
            if (!r.ok) ok = 0;
        }
    return ok;
}

int check_stored_bars(const BeamDesignInput& in, CKT_Beam_Section_Rebar_Core core[3], bool add, bool ductile,
                      const char* step, CString& message, bool* added) {
    static const char* const section[3] = {"左端", "中央", "右端"};
    static const char* const face_name[2] = {"上層筋", "下層筋"};
    if (added) *added = false;
    double Mu[3][2];
    section_moments(in, Mu);
    const double As_max = ductile ? std::min((in.fc + 100) / (4 * in.fy), 0.025) * in.b * in.d : 0.04 * in.b * in.d;
    const long per_layer[2] = {in.top_per_layer, in.bottom_per_layer};
    const long size[2] = {in.rebar_top, in.rebar_bottom};
    const long most[2][3] = {{in.limits[6], in.limits[7], in.limits[8]}, {in.limits[9], in.limits[10], in.limits[11]}};
    auto bars_of = [&](int z, int f) {
        CString bars_text, other;
        core[z].inq_text_rebar_more(",", "", 0, f == 0 ? &bars_text : &other, f == 0 ? &other : &bars_text, nullptr);
        return bars_text;
    };
    auto refuse = [&](const std::string& line, const char* note = "") {
        message = (line + (add ? vorn_format(", 無法再加筋 (%sno bar can be added)\n", note)
                               : vorn_format(", 配筋不足 (%sthe bars given are not added to)\n", note)))
                      .c_str();
        return 0;
    };
    // One bar more on face g of section z, laid out again: false where the
    // bars may not be added to, no layer takes it, it passes As,max or the
    // story's most bars.
    auto grow = [&](int z, int g) {
        CKT_Beam_Rebar_Group& bars = core[z].mo_Group[g];
        if (!add || (bars.ml_Size < 0 && size[g] < 0) ||
            (in.use_limits && most[g][z] > 0 && bars.inq_count() >= most[g][z]))
            return false;
        CKT_Beam_Rebar_Group more = bars;
        if (more.ml_Size < 0) more.ml_Size = size[g];
        more.set_count(more.inq_count() + 1);
        CKT_Beam_Section_Rebar_Core trial = core[z];
        trial.mo_Group[g] = more;
        const bool laid = per_layer[g] < 1 || trial.cal_longitude_rebar_multi_layerTB(g, per_layer[g]);
        if (!laid || trial.mo_Group[g].inq_area() > As_max * (1 + 1e-9)) return false;
        core[z] = trial;
        core[z].cal_area(core[z].md_As_Top, core[z].md_As_Bot);
        if (added) *added = true;
        return true;
    };
    // A ductile girder's faces within As,max (21.5.2.1), whatever they are
    // asked to carry: bars are never taken away, and none is added past it.
    if (ductile)
        for (int z = 0; z < 3; ++z)
            for (int f = 0; f < 2; ++f) {
                const double As = core[z].mo_Group[f].inq_area();
                if (As > As_max * (1 + 1e-9)) {
                    message = vorn_format("NG: %s後 %s %s %s As = %.2f cm2 > As,max = %.2f cm2 (ACI 318-11 21.5.2.1, "
                                          "the bars exceed the most a ductile girder may hold)\n",
                                          step, section[z], face_name[f], bars_of(z, f).GetString(), As, As_max)
                                  .c_str();
                    return 0;
                }
            }
    // The ductile girder's rules change bars the strength check then sees
    // again, and the other way round: both run until nothing is added.
    for (int pass = 0; pass < 8; ++pass) {
        bool grown = false;
        for (int z = 0; z < 3; ++z)
            for (int f = 0; f < 2; ++f) {
                if (!(Mu[z][f] > 0)) continue;
                for (int round = 0;; ++round) {
                    Layered_Moment m;
                    if (!face_strength(in, core[z], f, m)) {
                        message = vorn_format("NG: %s後 %s %s: 斷面資料不正確, 無法計算 φMn (the section or its bars are "
                                              "not a section)\n",
                                              step, section[z], face_name[f])
                                      .c_str();
                        return 0;
                    }
                    if (face_holds(m, Mu[z][f])) break;
                    // Short of strength with the tension bars yielding well
                    // (εt ≥ 0.005): a tension bar more; otherwise, or strong
                    // enough with εt below 0.004, a bar more on the pressed face.
                    const int g = m.et < 0.005 && m.M > 0 ? 1 - f : f;
                    if (round >= 200 || !grow(z, g)) {
                        std::string why = vorn_format("NG: %s後 %s %s %s φMn = %.3f tf-m %s Mu = %.3f tf-m", step,
                                                      section[z], face_name[f], bars_of(z, f).GetString(), m.M / 1e5,
                                                      m.M >= Mu[z][f] * (1 - 1e-9) ? ">=" : "<", Mu[z][f] / 1e5);
                        if (m.et < kLeastBeamStrain * (1 - 1e-9))
                            why += vorn_format(", εt = %.5f < %.3f (ACI 318-11 10.3.5)", m.et, kLeastBeamStrain);
                        return refuse(why, "each layer at its own depth; ");
                    }
                    grown = true;
                }
            }
        if (!ductile) break;
        // 21.5.2.2 (土木401-100 15.4.2.2) at the faces of the joints: each
        // face at least half the bars of the other ((m + 1)/2), counted over
        // the layers, and φMn+ at least half φMn-; every face at least a
        // quarter of the most bars of its face ((T + 3)/4).
        for (int z : {0, 2})
            for (int g = 0; g < 2; ++g) {
                const long need = (core[z].mo_Group[1 - g].inq_count() + 1) / 2;
                while (core[z].mo_Group[g].inq_count() < need) {
                    if (!grow(z, g))
                        return refuse(vorn_format("NG: %s後 %s %s %s 少於 %s %ld 支之半, 需 (m+1)/2 = %ld 支 (ACI 318-11 "
                                                  "21.5.2.2)",
                                                  step, section[z], face_name[g], bars_of(z, g).GetString(),
                                                  face_name[1 - g], core[z].mo_Group[1 - g].inq_count(), need));
                    grown = true;
                }
            }
        for (int g = 0; g < 2; ++g) {
            long T = 0;
            for (int z = 0; z < 3; ++z) T = std::max(T, core[z].mo_Group[g].inq_count());
            const long need = (T + 3) / 4;
            for (int z = 0; z < 3; ++z)
                while (core[z].mo_Group[g].inq_count() < need) {
                    if (!grow(z, g))
                        return refuse(vorn_format("NG: %s後 %s %s %s 少於最多 %ld 支之四分之一, 需 (T+3)/4 = %ld 支 "
                                                  "(ACI 318-11 21.5.2.2)",
                                                  step, section[z], face_name[g], bars_of(z, g).GetString(), T, need));
                    grown = true;
                }
        }
        for (int z : {0, 2})
            for (int round = 0;; ++round) {
                Layered_Moment hog, sag;
                if (!face_strength(in, core[z], 0, hog) || !face_strength(in, core[z], 1, sag)) {
                    message = vorn_format("NG: %s後 %s: 斷面資料不正確, 無法計算 φMn (the section or its bars are not a "
                                          "section)\n",
                                          step, section[z])
                                  .c_str();
                    return 0;
                }
                if (sag.M >= 0.5 * hog.M * (1 - 1e-9)) break;
                if (round >= 200 || !grow(z, 1))
                    return refuse(vorn_format("NG: %s後 %s 下層筋 %s φMn+ = %.3f tf-m < 0.5 φMn- = 0.5 x %.3f tf-m (上層筋 "
                                              "%s, ACI 318-11 21.5.2.2)",
                                              step, section[z], bars_of(z, 1).GetString(), sag.M / 1e5, hog.M / 1e5,
                                              bars_of(z, 0).GetString()));
                grown = true;
            }
        if (!grown) break;
    }
    return 1;
}

int ductile_size_limits(const BeamDesignInput& in, CString& message) {
    std::string why;
    if (in.h > 0 && in.b < 0.3 * in.h)
        why += vorn_format("  bw/h = %.1f/%.1f = %.3f < 0.3\n", in.b, in.h, in.b / in.h);
    if (in.b < 25.0) why += vorn_format("  bw = %.1f cm < 25 cm\n", in.b);
    // A clear span that is not positive is refused by the seismic shear,
    // with its own reason.
    if (in.net_length > 0 && in.net_length < 4.0 * in.d)
        why += vorn_format("  Ln = %.1f cm < 4d = 4 x %.2f = %.1f cm (Ln/d = %.2f)\n", in.net_length, in.d, 4.0 * in.d,
                           in.d > 0 ? in.net_length / in.d : 0.0);
    if (why.empty()) return 1;
    message = ("耐震設計N.G.: 依 ACI 318-11 21.5.1 (土木401-100 15.4.1) 梁尺寸不符韌性梁限制 "
               "(bw/h >= 0.3, bw >= 25 cm, Ln >= 4d):\n" +
               why)
                  .c_str();
    return 0;
}

void side_bar_rule(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, double& deep_depth, double& spacing) {
    deep_depth = ctl.md_Side_Bar_Depth;
    spacing = ctl.md_Side_Bar_Spacing;
    if (!vorn::beam_rules::is_deep_by_span(in.net_length, in.h)) return;
    deep_depth = 0.0;
    spacing = spacing > 0 ? std::min({spacing, in.d / 5, 30.0}) : std::min(in.d / 5, 30.0);
}

bool has_chosen_combinations(CKT_ForceFile& file) {
    for (long c = 0; c < file.get_LoadingCombination_EQ_count(); ++c)
        if (CKT_LoadingCombination* combination = file.get_LoadingCombination_EQ(c); combination && combination->mb_Design)
            return true;
    return false;
}

bool is_designed_combination(CKT_ForceFile& file, long c, bool chosen) {
    CKT_LoadingCombination* combination = file.get_LoadingCombination_EQ(c);
    return combination && (!chosen || combination->mb_Design);
}

double As_min(double fc, double fy, double b, double d) {
    if (!(fy > 0) || !(fc > 0)) return 0;
    return std::max(14.0 / fy, 0.8 * std::sqrt(fc) / fy) * b * d;
}

int design_non_ductile(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out) {
    out = BeamDesign();
    Passes passes;
    out.input = in;
    out.method = 1;
    if (!check_input(in, out)) return 0;
    if (ctl.mb_Design_Longitude) {
        out.Fail_Moment = flexure_step(in, ctl, ctl.mb_As_Min_14_fy, ctl.mb_As_Min_Check, ctl.mb_As_Min_Apply_A,
                                       ctl.mb_As_Min_Apply_B, out, passes);
        if (out.Fail_Moment > 0) return 0;
        finish_bars(in, ctl, out);
        if (!layered_bars(in, true, false, out)) return 0;
        keep_required_areas(out);
    }
    if (ctl.mb_Design_Stirrup) {
        zones(in, ctl, out);
        if (!shear_step(in, ctl, out, passes)) return 0;
        take_shear_sections(passes.shear.sections, out);
        stirrups(stirrup_rules(in, ctl, out), out);
        if (!deep_beam_stirrups(in, ctl, out)) return 0;
    }
    torsion_bars(in, ctl, out);
    if (ctl.mb_Design_Torsion && ctl.mb_Design_Longitude && torsion_shares(in, out)) {
        // The bars the torsion added are checked as every step's.
        if (!layered_bars(in, true, false, out)) return 0;
        torsion_shares(in, out);
    }
    return 1;
}

int ductile_design(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, double phi, double alpha,
                   BeamDesign& out, const CKT_Beam_Section_Rebar_Core* final_bars) {
    out = BeamDesign();
    out.input = in;
    out.method = 2;
    Passes passes;
    if (!check_input(in, out)) {
        out.Ductile_Fail_Moment = 1;
        return 0;
    }
    if (!ductile_size_limits(in, out.Ductile_Message)) {
        out.Ductile_Fail_Moment = out.Fail_Moment = 1;
        out.message = out.Ductile_Message;
        return 0;
    }
    CKT_Beam_Section_Rebar_Core* core = out.rebar.mo_Core;
    // Flexure: the non-ductile pass with the least steel of 7.1 only, then
    // the 15.4.2 rules.
    if (ctl.mb_Design_Longitude) {
        out.Ductile_Fail_Moment = flexure_step(in, ctl, ctl.mb_As_Min_14_fy, 0, 0, 0, out, passes);
        out.Fail_Moment = out.Ductile_Fail_Moment;
        if (out.Ductile_Fail_Moment > 0) return 0;
        for (int z = 0; z < 3; ++z) out.Extreme_Before_Ductile[z] = out.Extreme_LMR[z];
        const double Ast[3] = {out.Extreme_LMR[0].md_Ast, out.Extreme_LMR[1].md_Ast, out.Extreme_LMR[2].md_Ast};
        const double Asb[3] = {out.Extreme_LMR[0].md_Asb, out.Extreme_LMR[1].md_Asb, out.Extreme_LMR[2].md_Asb};
        if (final_bars) {
            // The bars the girder ended with: taken as they are, if the
            // section can hold them.
            for (int z = 0; z < 3; ++z) {
                core[z].reset();
                core[z].mo_Group[0] = final_bars[z].mo_Group[0];
                core[z].mo_Group[1] = final_bars[z].mo_Group[1];
                core[z].cal_area(core[z].md_As_Top, core[z].md_As_Bot);
            }
            if (!final_bars_fit(in, core, out.Ductile_Message)) {
                ++out.Ductile_Fail_Moment;
                out.Fail_Moment = out.Ductile_Fail_Moment;
                out.message = out.Ductile_Message;
                return 0;
            }
            // The bars given are checked as they lie, never added to.
            if (!layered_bars(in, false, true, out)) return 0;
            keep_required_areas(out);
        } else {
            if (!vorn::ductile::check_bars(in.fc, in.fy, in.b, in.d, in.rebar_top, in.rebar_bottom, Ast, Asb, core,
                                           out.Ductile_Adjusted_Top, out.Ductile_Adjusted_Bot, out.Ductile_Message)) {
                ++out.Ductile_Fail_Moment;
                out.Fail_Moment = out.Ductile_Fail_Moment;
                out.message = out.Ductile_Message;
                return 0;
            }
            vorn::ductile::ductile_main_15_4_2_2(in.girder, ctl, core, out.Ductile_Adjusted_Top,
                                                 out.Ductile_Adjusted_Bot);
            vorn::ductile::ductile_main_TopM_TopLR_3(in.girder, ctl, core, out.Ductile_Adjusted_Top);
            finish_bars(in, ctl, out);
            // The bars the 15.4.2.2 counts raise are checked again.
            bool settled = false;
            for (int pass = 0; pass < 8 && !settled; ++pass) {
                if (!layered_bars(in, true, true, out)) return 0;
                const CKT_Beam_Section_Rebar_Core before[3] = {core[0], core[1], core[2]};
                ductile_counts_after_layers(in, core);
                settled = core[0].is_equal(before[0], 0) && core[1].is_equal(before[1], 0) &&
                          core[2].is_equal(before[2], 0);
            }
            if (!settled && !layered_bars(in, false, true, out)) return 0;
            keep_required_areas(out);
        }
    }
    if (!ctl.mb_Design_Stirrup) return 1;
    // Probable moments with the bars in place, each layer at its own depth,
    // and the seismic shears.
    vorn::ductile::SeismicShearInput si;
    const bool drawn = !ctl.mb_Design_Longitude && in.end_bars_given;
    si.Ast_I = drawn ? in.Ast_I : core[0].cal_area(0);
    si.Asb_I = drawn ? in.Asb_I : core[0].cal_area(1);
    si.Ast_J = drawn ? in.Ast_J : core[2].cal_area(0);
    si.Asb_J = drawn ? in.Asb_J : core[2].cal_area(1);
    if (!drawn) {
        // The depth d and d' give: h itself for a beam's own input.
        si.layered = true;
        si.h = in.d + in.dP_top;
        const double top = in.dP_top - REBAR_DIAMETER(in.rebar_top) / 2, bottom = in.dP_bot - REBAR_DIAMETER(in.rebar_bottom) / 2;
        vorn::ductile::core_layers(core[0], top, bottom, si.top_I, si.bottom_I);
        vorn::ductile::core_layers(core[2], top, bottom, si.top_J, si.bottom_J);
    }
    si.fc = in.fc;
    si.fy = in.fy;
    si.phi = phi;
    si.alpha = alpha;
    si.Es = in.Es;
    si.ecu = in.ecu;
    si.beta1 = in.beta1;
    si.b = in.b;
    si.d = in.d;
    si.dP = in.dP_top;
    si.Ln = in.net_length;
    si.Vw_I = in.Vw_I;
    si.Vw_J = in.Vw_J;
    si.Vg = in.Vg;
    si.Vg.resize(in.x.size());
    CString reason;
    if (!vorn::ductile::cal_seismic_shear(si, out.seismic, reason)) {
        out.message = reason;
        ++out.Ductile_Fail_Shear;
        out.Fail_Shear = out.Ductile_Fail_Shear;
        return 0;
    }
    // Every combination, as the non-ductile design.
    zones(in, ctl, out);
    const int ok = shear_step(in, ctl, out, passes);
    out.Ductile_Fail_Shear = out.Fail_Shear;
    out.Ductile_Fail_Torsion = out.Fail_Torsion;
    if (!ok) return 0;
    // The seismic shears of the stations.
    vorn::ductile::SeismicStationsInput st;
    st.fys = in.fys;
    st.fc = in.fc;
    st.b = in.b;
    st.d = in.d;
    st.Av = in.Av;
    st.phi_v = in.phi_v;
    st.wI = in.wI;
    st.wJ = in.wJ;
    st.h = in.h;
    st.L = in.L;
    st.end_factor = ctl.md_Vc_End;
    st.middle_factor = ctl.md_Vc_Mid;
    st.middle = ctl.mb_Mid_Ductile;
    st.x = in.x;
    // The hoops of the seismic shear carry the station's torsion too: the
    // largest |Tu| of its design combinations.
    st.fyl = in.fyl;
    cal_torsion_parameters(in.cover_top, std::max(in.rebar_top, in.rebar_bottom), in.stirrup, in.b, in.h, st.Acp, st.Pcp,
                           st.Aoh, st.Ph, st.Ao);
    st.Tu.assign(in.x.size(), 0.0);
    for (const BeamCase& c : in.cases)
        if (c.station >= 0 && c.station < static_cast<long>(st.Tu.size()))
            st.Tu[static_cast<size_t>(c.station)] = std::max(st.Tu[static_cast<size_t>(c.station)], std::fabs(c.Tu));
    // A station whose capacity shear the section cannot carry makes the
    // girder NG: its hinge zone is never designed for a station further in.
    if (const long failed = vorn::ductile::design_seismic_stations(st, out.seismic, out.Rebar_Vp_CCW, out.Rebar_Vp_CW);
        failed > 0) {
        CString lines;
        for (const std::vector<CKT_Beam_Section_Rebar>* v : {&out.Rebar_Vp_CCW, &out.Rebar_Vp_CW})
            for (const CKT_Beam_Section_Rebar& r : *v)
                if (r.mo_Message.Find("NG") == 0) lines += "  " + r.mo_Message + "\n";
        out.message = vorn_format("耐震設計N.G.: 韌性剪力設計失敗 %ld 處 (the section cannot carry the capacity shear, "
                                  "土木401-100 15.4.4 / ACI 318-11 21.5.4, 11.4.7.9)\n",
                                  failed)
                          .c_str();
        out.message += lines;
        out.Ductile_Fail_Shear = out.Fail_Shear = failed;
        return 0;
    }
    // The seismic records join the station extremes.
    for (size_t i = 0; i < out.Extreme_Stations.size(); ++i) {
        CKT_Beam_Section_Rebar_Extreme& e = out.Extreme_Stations[i];
        for (int dir = 0; dir < 2; ++dir) {
            const std::vector<CKT_Beam_Section_Rebar>& v = dir == 0 ? out.Rebar_Vp_CCW : out.Rebar_Vp_CW;
            if (i >= v.size()) continue;
            const CKT_Beam_Section_Rebar& r = v[i];
            CVORN_ForceID id;
            id.set(2, 0, dir, static_cast<long>(i));
            // A station skipped by the seismic pass has a reset record.
            if (r.md_s > 0) e.md_s = std::min(e.md_s, r.md_s);
            if (r.md_Av_s > e.md_Av_s) {
                e.md_Av_s = r.md_Av_s;
                e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S] = id;
            }
            if (r.md_At_s > e.md_At_s) {
                e.md_At_s = r.md_At_s;
                e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AT_S] = id;
            }
            e.md_Al = std::max(e.md_Al, r.md_Al);
            if (r.md_Av_s > e.md_Avtt_s) {
                e.md_Avtt_s = r.md_Av_s;
                e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AVTT_S] = id;
            }
            if (r.md_Avtt_s > e.md_Avtt_s) {
                e.md_Avtt_s = r.md_Avtt_s;
                e.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AVTT_S] = id;
            }
            if (!r.mo_Message.IsEmpty()) e.mo_Message = r.mo_Message;
        }
    }
    // The zones again over the joined station extremes.
    CKT_Beam_Section_Rebar_Extreme sections[3];
    shear_sections(out.Extreme_Stations, out.shear_zone, sections, false);
    take_shear_sections(sections, out);
    // Hinge zones.
    out.hinge_spacing = vorn::ductile::hinge_hoop_spacing(in.d, smallest_main_bar(in, final_bars), in.stirrup,
                                                          ctl.md_Ductile_Increment);
    vorn::beam_rules::StirrupRules rules = stirrup_rules(in, ctl, out);
    if (ctl.mb_Girder_Ductile_Spacing && out.hinge_spacing > 0) {
        for (int z : {0, 2}) out.Extreme_LMR[z].md_s = std::min(out.Extreme_LMR[z].md_s, out.hinge_spacing);
        rules.end_spacing = out.hinge_spacing;
    }
    rules.end_least = ctl.ml_Stirrup_End_Least;
    stirrups(rules, out);
    if (!deep_beam_stirrups(in, ctl, out)) {
        out.Ductile_Fail_Shear = out.Fail_Shear;
        return 0;
    }
    torsion_bars(in, ctl, out);
    if (!ctl.mb_Design_Torsion || !ctl.mb_Design_Longitude) return 1;
    if (final_bars) {
        // The final bars are taken as they lie: short of their torsion
        // share, the girder is NG.
        bool short_of = false;
        torsion_shares(in, out, false, &short_of);
        if (!short_of) return 1;
        out.message = "NG: 最終配筋不足扭力縱筋 Al/4 (top or bottom bars below As + Al/4, ACI 318-11 11.5.6.2)\n";
        out.Ductile_Message = out.message;
        out.Ductile_Fail_Torsion = out.Fail_Torsion = out.Fail_Torsion + 1;
        return 0;
    }
    if (!torsion_shares(in, out)) return 1;
    // Bars added for the torsion: checked, then the probable moments, the
    // seismic shear and the hinge zones follow them.
    if (!layered_bars(in, true, true, out)) return 0;
    CKT_Beam_Section_Rebar_Core bars[3] = {core[0], core[1], core[2]};
    BeamDesign again;
    const int designed = ductile_design(in, ctl, phi, alpha, again, bars);
    for (int z = 0; z < 3; ++z) {
        again.Extreme_Before_Ductile[z] = out.Extreme_Before_Ductile[z];
        again.Ductile_Adjusted_Top[z] = out.Ductile_Adjusted_Top[z];
        again.Ductile_Adjusted_Bot[z] = out.Ductile_Adjusted_Bot[z];
    }
    out = std::move(again);
    return designed;
}

int design_by_program(const BeamDesignInput& in, const std::vector<CKT_Beam_Section_Rebar_Extreme>& program,
                      bool cantilever, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out) {
    using E = CKT_Beam_Section_Rebar_Extreme;
    out = BeamDesign();
    out.input = in;
    out.method = 3;
    if (!check_input(in, out)) return 0;
    out.Extreme_Stations = program;
    CKT_Beam_Section_Rebar_Core* core = out.rebar.mo_Core;
    out.As_Min = As_min(in.fc, in.fy, in.b, in.d);
    if (ctl.mb_Design_Longitude) {
        bool has_steel = false;
        for (const E& e : program) has_steel = has_steel || e.md_Ast != 0 || e.md_Asb != 0;
        if (ctl.mb_NG_Use_Min || has_steel) {
            for (int z = 0; z < 3; ++z) {
                E& s = out.Extreme_LMR[z];
                s.reset();
                for (int face = 0; face < 2; ++face) {
                    const long* zone = face == 0 ? in.top_zone[z] : in.bottom_zone[z];
                    const int id = face == 0 ? E::ID_AST : E::ID_ASB;
                    double& mine = face == 0 ? s.md_Ast : s.md_Asb;
                    if (zone[0] < 0 || zone[1] < zone[0]) continue;
                    for (long i = zone[0]; i <= zone[1] && i < static_cast<long>(program.size()); ++i) {
                        const E& e = program[static_cast<size_t>(i)];
                        const double theirs = face == 0 ? e.md_Ast : e.md_Asb;
                        if (theirs > mine) {
                            mine = theirs;
                            s.mo_ID[id] = e.mo_ID[id];
                        }
                    }
                }
            }
            out.Extreme_LMR[1].md_Asb *= ctl.md_Mid_Bottom_Factor;
            // 7.2 with 7.3 / 7.4 (a group whose item is off stays), then 7.1.
            double* v[6] = {&out.Extreme_LMR[0].md_Ast, &out.Extreme_LMR[1].md_Asb, &out.Extreme_LMR[2].md_Ast,
                            &out.Extreme_LMR[0].md_Asb, &out.Extreme_LMR[1].md_Ast, &out.Extreme_LMR[2].md_Asb};
            if (ctl.mb_As_Min_Check)
                for (int i = 0; i < 6; ++i) {
                    if (!(i < 3 ? ctl.mb_As_Min_Apply_A : ctl.mb_As_Min_Apply_B)) continue;
                    *v[i] = out.As_Min > 1.33333 * *v[i] ? 1.33333 * *v[i] : std::max(*v[i], out.As_Min);
                }
            if (ctl.mb_As_Min_14_fy)
                for (double* x : v) *x = std::max(*x, out.As_Min);
            for (int z = 0; z < 3; ++z)
                core[z].cal_longitude_num(in.rebar_top, out.Extreme_LMR[z].md_Ast, in.rebar_bottom,
                                          out.Extreme_LMR[z].md_Asb);
            if (in.girder && ctl.mb_Girder_Top_GE_Btm) vorn::beam_rules::girder_ends_top_at_least_bottom(core);
            vorn::ductile::ductile_main_15_4_2_2(in.girder, ctl, core, out.Ductile_Adjusted_Top,
                                                 out.Ductile_Adjusted_Bot);
            vorn::ductile::ductile_main_TopM_TopLR_3(in.girder, ctl, core, out.Ductile_Adjusted_Top);
            finish_bars(in, ctl, out, 2);
            keep_required_areas(out);
        }
    }
    if (ctl.mb_Design_Stirrup) {
        zones(in, ctl, out);
        CKT_Beam_Section_Rebar_Extreme sections[3];
        shear_sections(program, out.shear_zone, sections, true);
        take_shear_sections(sections, out);
        E* s = out.Extreme_LMR;
        const double f2 = ctl.md_ETABS_Mid_Reduction;
        if (f2 > 0.001 && std::fabs(s[1].md_Avtt_s) > 1e-5)
            s[1].md_Avtt_s = std::max(0.0, s[1].md_Avtt_s - 0.53 * std::sqrt(in.fc) * in.b * in.d / (in.fys * in.d) * f2);
        const double smax = std::min(ctl.md_Stirrup_Max_Spacing, in.d * ctl.md_Stirrup_Max_d);
        out.hinge_spacing = vorn::ductile::hinge_hoop_spacing(in.d, std::max(in.rebar_top, in.rebar_bottom),
                                                              in.stirrup, ctl.md_Ductile_Increment);
        for (int z = 0; z < 3; ++z)
            s[z].md_s = std::fabs(s[z].md_Avtt_s) < 1e-5 ? smax : std::min(smax, in.Av / s[z].md_Avtt_s);
        if (ctl.mb_Girder_Ductile_Spacing && (in.girder || cantilever) && out.hinge_spacing > 0)
            for (int z : {0, 2}) s[z].md_s = std::min(s[z].md_s, out.hinge_spacing);
        vorn::beam_rules::StirrupRules rules = stirrup_rules(in, ctl, out);
        if (ctl.mb_Girder_Ductile_Spacing && in.girder && out.hinge_spacing > 0) rules.end_spacing = out.hinge_spacing;
        rules.end_least = ctl.ml_Stirrup_End_Least;
        stirrups(rules, out);
        if (!deep_beam_stirrups(in, ctl, out)) return 0;
    }
    torsion_bars(in, ctl, out);
    bool has_bars = false;
    for (int z = 0; z < 3; ++z) has_bars = has_bars || core[z].mo_Group[0].inq_count() > 0 || core[z].mo_Group[1].inq_count() > 0;
    if (ctl.mb_Design_Torsion && ctl.mb_Design_Longitude && has_bars) torsion_shares(in, out);
    return 1;
}

}  // namespace vorn::beam_design
