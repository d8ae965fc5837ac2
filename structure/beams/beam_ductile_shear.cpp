#include "beam_ductile_shear.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"

namespace vorn::ductile {

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

// The depth of layer k of group g of the core from its face: the core's
// own rule of bar centres on a core holding one bar in that layer alone.
double layer_depth(const CKT_Beam_Section_Rebar_Core& core, int g, int k, double to_hoop_inside) {
    CKT_Beam_Section_Rebar_Core one;
    one.mo_Group[g] = core.mo_Group[g];  // the layers' sizes
    std::fill(std::begin(one.mo_Group[g].ml_Num), std::end(one.mo_Group[g].ml_Num), 0L);
    one.mo_Group[g].ml_Num[k] = 1;
    double top = 0, bottom = 0;
    one.cal_rebar_center(0, to_hoop_inside, to_hoop_inside, top, bottom);
    return g == 0 ? top : bottom;
}

}  // namespace

void core_layers(const CKT_Beam_Section_Rebar_Core& core, double top_face_to_hoop_inside,
                 double bottom_face_to_hoop_inside, std::vector<BarLayer>& top, std::vector<BarLayer>& bottom) {
    top.clear();
    bottom.clear();
    for (int g = 0; g < 2; ++g) {
        const CKT_Beam_Rebar_Group& group = core.mo_Group[g];
        for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
            const double bar = REBAR_AREA(group.size_of(k));
            if (group.ml_Num[k] <= 0 || !(bar > 0)) continue;
            (g == 0 ? top : bottom)
                .push_back({layer_depth(core, g, k, g == 0 ? top_face_to_hoop_inside : bottom_face_to_hoop_inside),
                            static_cast<double>(group.ml_Num[k]) * bar});
        }
    }
}

int layered_moment(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1, double b,
                   const std::vector<BarLayer>& layers, double& c, double& M) {
    c = M = 0.0;
    // An end without bars has no strength; the section itself must still be
    // one.
    if (layers.empty())
        return positive(phi) && positive(alpha) && positive(fc) && positive(fy) && positive(Es) && positive(ecu) &&
                       positive(beta1) && positive(b)
                   ? 1
                   : 0;
    // The beam's own layered solver: the same strain compatibility every
    // check reads a beam end's strength with.
    Layered_Moment m;
    if (!cal_layered_section_moment(phi, alpha, fc, fy, Es, ecu, beta1, b, layers, m)) return 0;
    c = m.c;
    M = m.M;
    return 1;
}

int cal_seismic_shear(const SeismicShearInput& in, SeismicShear& out, CString& reason) {
    out = SeismicShear();
    if (!(in.Ln > 0)) {
        reason = vorn_format("NG: 淨跨 Ln = %.2lf, 無法計算地震剪力 (the clear span must be above 0)", in.Ln).c_str();
        return 0;
    }
    // Probable moment with the compression and the tension steel given:
    // each layer at its own depth, or the two areas at d' and d.
    bool ok = true;
    auto mpr = [&](const std::vector<BarLayer>& pressed, const std::vector<BarLayer>& pulled, double h) {
        std::vector<BarLayer> layers = pressed;
        double pulling = 0.0;
        for (const BarLayer& l : pulled) {
            layers.push_back({h - l.depth, l.area});
            pulling += l.area;
        }
        double c = 0, M = 0;
        if (!(h > 0) || !layered_moment(in.phi, in.alpha, in.fc, in.fy, in.Es, in.ecu, in.beta1, in.b, layers, c, M))
            ok = false;
        return pulling > 0.0 ? M : 0.0;
    };
    if (in.layered) {
        out.Mpr1_CCW = mpr(in.bottom_I, in.top_I, in.h);
        out.Mpr2_CCW = mpr(in.top_J, in.bottom_J, in.h);
        out.Mpr1_CW = mpr(in.top_I, in.bottom_I, in.h);
        out.Mpr2_CW = mpr(in.bottom_J, in.top_J, in.h);
    } else {
        auto one = [&](double As) { return std::vector<BarLayer>{{in.dP, As}}; };
        const double h = in.d > in.dP ? in.d + in.dP : 0.0;
        out.Mpr1_CCW = mpr(one(in.Asb_I), one(in.Ast_I), h);
        out.Mpr2_CCW = mpr(one(in.Ast_J), one(in.Asb_J), h);
        out.Mpr1_CW = mpr(one(in.Ast_I), one(in.Asb_I), h);
        out.Mpr2_CW = mpr(one(in.Asb_J), one(in.Ast_J), h);
    }
    if (!ok) {
        out = SeismicShear();
        reason = "NG: 無法計算端部可能彎矩 Mpr (the section or its bars are not a section)";
        return 0;
    }
    out.Shear_Seismic_CCW = (out.Mpr1_CCW + out.Mpr2_CCW) / in.Ln;
    out.Shear_Seismic_CW = (out.Mpr1_CW + out.Mpr2_CW) / in.Ln;
    out.Vu_CCW_I = std::fabs(in.Vw_I) + out.Shear_Seismic_CCW;
    out.Vu_CCW_J = out.Shear_Seismic_CCW - std::fabs(in.Vw_J);
    out.Vu_CW_I = out.Shear_Seismic_CW - std::fabs(in.Vw_I);
    out.Vu_CW_J = std::fabs(in.Vw_J) + out.Shear_Seismic_CW;
    out.Vc0_CCW_I = out.Shear_Seismic_CCW > 0.5 * std::fabs(out.Vu_CCW_I);
    out.Vc0_CCW_J = out.Shear_Seismic_CCW > 0.5 * std::fabs(out.Vu_CCW_J);
    out.Vc0_CW_I = out.Shear_Seismic_CW > 0.5 * std::fabs(out.Vu_CW_I);
    out.Vc0_CW_J = out.Shear_Seismic_CW > 0.5 * std::fabs(out.Vu_CW_J);
    out.Vp_CCW.reserve(in.Vg.size());
    out.Vp_CW.reserve(in.Vg.size());
    for (double v : in.Vg) {
        out.Vp_CCW.push_back(v - out.Shear_Seismic_CCW);
        out.Vp_CW.push_back(v + out.Shear_Seismic_CW);
    }
    return 1;
}

int seismic_zone(const SeismicStationsInput& in, double x) {
    const double xI = 0.5 * in.wI + 2 * in.h, xJ = in.L - 0.5 * in.wJ - 2 * in.h;
    const bool left = in.wI != 0 && x <= xI, right = in.wJ != 0 && x >= xJ;
    return right ? 2 : left ? 0 : 1;
}

long design_seismic_stations(const SeismicStationsInput& in, const SeismicShear& shear,
                             std::vector<CKT_Beam_Section_Rebar>& ccw, std::vector<CKT_Beam_Section_Rebar>& cw) {
    const size_t n = in.x.size();
    ccw.assign(n, CKT_Beam_Section_Rebar());
    cw.assign(n, CKT_Beam_Section_Rebar());
    const double Vc0 = 0.53 * std::sqrt(in.fc) * in.b * in.d;
    // Vc = 0 over an end zone where the seismic shear is more than half the
    // largest design shear of the zone (21.5.4.2): the largest over both
    // sways, with the seismic shear of the sway that gives it. Taken by
    // magnitude, so that it holds whichever sign the analysis program gives
    // the gravity shear at the I end.
    double Vmax[3] = {0, 0, 0}, Ve_of[3] = {0, 0, 0};
    // The design shears at the supports (Vu1 at I, Vu2 at J: the end's
    // gravity shear and the Ve of the sway that hogs there): the hinge zone
    // is designed for the largest shear over it, so the zone's station
    // nearest its support carries no less.
    const double face[3] = {std::fabs(shear.Vu_CCW_I), 0.0, std::fabs(shear.Vu_CW_J)};
    long nearest[3] = {-1, -1, -1};
    for (size_t i = 0; i < n; ++i) {
        const int z = seismic_zone(in, in.x[i]);
        if (z == 1) continue;
        const long k = nearest[z];
        if (k < 0 || (z == 0 ? in.x[i] < in.x[static_cast<size_t>(k)] : in.x[i] > in.x[static_cast<size_t>(k)]))
            nearest[z] = static_cast<long>(i);
    }
    for (int z : {0, 2})
        if (nearest[z] >= 0 && face[z] > Vmax[z]) {
            Vmax[z] = face[z];
            Ve_of[z] = z == 0 ? shear.Shear_Seismic_CCW : shear.Shear_Seismic_CW;
        }
    for (int dir = 0; dir < 2; ++dir) {
        const std::vector<double>& Vp = dir == 0 ? shear.Vp_CCW : shear.Vp_CW;
        const double Ve = dir == 0 ? shear.Shear_Seismic_CCW : shear.Shear_Seismic_CW;
        for (size_t i = 0; i < n && i < Vp.size(); ++i) {
            const int z = seismic_zone(in, in.x[i]);
            if (std::fabs(Vp[i]) > Vmax[z]) {
                Vmax[z] = std::fabs(Vp[i]);
                Ve_of[z] = Ve;
            }
        }
    }
    long failed = 0;
    for (int dir = 0; dir < 2; ++dir) {
        const std::vector<double>& Vp = dir == 0 ? shear.Vp_CCW : shear.Vp_CW;
        std::vector<CKT_Beam_Section_Rebar>& out = dir == 0 ? ccw : cw;
        for (size_t i = 0; i < n && i < Vp.size(); ++i) {
            const int zone = seismic_zone(in, in.x[i]);
            if (zone == 1 && !in.middle) continue;
            double f = 1.0;
            if (zone == 1) f = in.middle_factor;
            else if (Ve_of[zone] > 0.5 * Vmax[zone]) f = in.end_factor;
            double V = Vp[i];
            if (zone != 1 && static_cast<long>(i) == nearest[zone]) {
                // The larger sway at the station takes the support's shear
                // where that is more.
                const std::vector<double>& other = dir == 0 ? shear.Vp_CW : shear.Vp_CCW;
                const double theirs = i < other.size() ? std::fabs(other[i]) : 0.0;
                if (std::fabs(V) >= theirs && std::fabs(V) < face[zone]) V = V < 0 ? -face[zone] : face[zone];
            }
            CKT_Beam_Section_Rebar& r = out[i];
            // A station that cannot be designed names itself: the sway, the
            // station, its Vp, the Vs it asks against 2.12 √fc' b d and why.
            auto refuse = [&](const CString& why) {
                const double Va = std::fabs(V);
                const double Vs = in.phi_v > 0 ? std::max(0.0, Va / in.phi_v - f * Vc0) : 0.0;
                r.mo_Message = vorn_format("NG:ductile shear design Vp %s x=%.1f cm: Vp=%.3f tf, Vs=%.3f tf, "
                                           "2.12√fc'bw d=%.3f tf: %s",
                                           dir == 0 ? "CCW" : "CW", in.x[i], Va / 1000, Vs / 1000, 4.0 * Vc0 / 1000,
                                           why.GetString())
                                   .c_str();
                ++failed;
            };
            if (!design_shear_beam_RC_section_rectangle(in.fys, in.fc, in.b, in.d, in.Av, in.phi_v, V, f * Vc0, Vc0,
                                                        r)) {
                refuse(r.mo_Message);
                continue;
            }
            r.md_Avtt_s = r.md_Av_s;
            const double Tu = i < in.Tu.size() ? in.Tu[i] : 0.0;
            // With the section's tube given, the torsion is designed as for
            // every combination (a torsion below the threshold is noted as
            // neglected).
            if (in.Acp > 0) {
                // The crushing limit of the section (11.5.3.1) takes the
                // concrete's Vc; the hoops are sized with the Vc above.
                const double Vc_used = r.md_Vc;
                r.md_Vc = Vc0;
                const int ok = design_torsion_beam_RC_section_rectangle(in.fys, in.Av, in.fyl, in.fc, in.b, in.h, in.d,
                                                                        in.Acp, in.Pcp, in.Aoh, in.Ph, in.Ao, Tu, r);
                r.md_Vc = Vc_used;
                if (!ok) {
                    refuse(r.mo_Message_Torsion);
                    continue;
                }
            }
            double s = r.md_Sv_Max;
            if (std::fabs(r.md_Avtt_s) > 1e-5) s = std::min(s, in.Av / r.md_Avtt_s);
            if (r.md_At_s > 0) s = std::min(s, r.md_St_Max);
            r.md_s = s;
        }
    }
    return failed;
}

double hinge_hoop_spacing(double d, long main_bar, long hoop_bar, double increment) {
    const double db = REBAR_DIAMETER(main_bar), dh = REBAR_DIAMETER(hoop_bar);
    if (!(d > 0) || !(db > 0) || !(dh > 0)) return 0.0;
    return std::min({d / 4, 8 * db, 24 * dh, 30.0}) + increment;
}

}  // namespace vorn::ductile
