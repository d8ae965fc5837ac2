/*
 * Designs rectangular beam sections for moment, shear and torsion, and finds the strength of
 * sections whose bars are given. The design functions share one CKT_Beam_Section_Rebar, and shear
 * must run before torsion, which reads back the Vu, Vc, Av/s and spacing limit it stored. The
 * strength functions end in solve_layers, which finds the neutral axis by bisection; two-bar
 * sections reach it through solve_moment, beam ends through cal_layered_section_moment. The
 * empirical coefficients hold only for cm and kgf/cm².
 */
#include "beam_rc_design.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_Beam_Section_Rebar.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CVORN_Code.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Largest tension steel ratio of a designed section: beyond it the bars no
// longer fit a practical beam.
constexpr double kRhoMax = 0.04;
// In kgf/cm². Only the moment design uses these two constants; the strength functions take Es and
// ecu as arguments.
constexpr double kEs = 2.04e6;
constexpr double kEcu = 0.003;

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

// φ by the net tensile strain: phi_t at 0.005 or more, 0.65 at the yield
// strain or less, linear between (ACI 318-11 9.3.2).
double phi_by_strain(double phi_t, double et, double ety) {
    // With phi_t 0.9 and fy 4200, ety is about 0.00206, and a strain of 0.0035 gives 0.65 + 0.25 ×
    // 0.49 = 0.7725. A phi_t of 1 or more passes unreduced. The division cannot meet ety = 0.005,
    // since the two tests have returned by then.
    if (phi_t >= 1.0 || et >= 0.005) return phi_t;
    if (et <= ety) return 0.65;
    return 0.65 + (phi_t - 0.65) * (et - ety) / (0.005 - ety);
}

// Wipes the areas so that no partly finished design stands beside an NG message.
void fail(CKT_Beam_Section_Rebar& r, const char* text) {
    r.md_Ast = r.md_Asb = 0.0;
    r.md_As_Parts[0] = r.md_As_Parts[1] = 0.0;
    r.mo_Message = text;
}

// Tension values (es_t, fs_t, T) are positive here, unlike the compression-positive signs of
// layer_force; solve_moment turns them.
struct MomentState {
    double c = 0, a = 0, es_c = 0, fs_c = 0, es_t = 0, fs_t = 0, Cc = 0, Cs = 0, T = 0, phi = 0, Mn = 0;
};

bool valid_layer(const Bar_Layer& l) {
    return std::isfinite(l.depth) && l.depth >= 0.0 && std::isfinite(l.area) && l.area >= 0.0;
}

// The force of one layer for a neutral-axis depth c, compression positive:
// strain εcu (c - y) / c, stress within ±α fy, the concrete the bars
// displace taken off where they sit in the stress block and are pressed.
double layer_force(const Bar_Layer& l, double c, double a, double alpha, double fc, double fy, double Es, double ecu,
                   double* strain, double* stress) {
    // With ecu 0.003 and c = 20, a layer at 6.5 gets +0.002025 and one at 60 gets -0.006.
    const double e = ecu * (c - l.depth) / c;
    const double limit = alpha * fy;
    const double fs = std::clamp(Es * e, -limit, limit);
    if (strain) *strain = e;
    if (stress) *stress = fs;
    const double displaced = (a > l.depth && fs > 0.0) ? 0.85 * fc : 0.0;
    return l.area * (fs - displaced);
}

// Finds the c at which concrete and bar forces cancel, then takes moments. Answers 0 for unusable
// input but 1 with zero strength when no layer holds steel, so callers can tell the two apart.
int solve_layers(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1, double b,
                 const std::vector<Bar_Layer>& layers, Layered_Moment& out) {
    out = Layered_Moment();
    if (!positive(phi) || !positive(alpha) || !positive(fc) || !positive(fy) || !positive(Es) || !positive(ecu) ||
        !positive(beta1) || !positive(b) || layers.empty() || !std::all_of(layers.begin(), layers.end(), valid_layer))
        return 0;
    out.phi = phi;
    // The extreme tension layer: the deepest that holds bars.
    double total = 0.0;
    for (const Bar_Layer& l : layers) {
        total += l.area;
        if (l.area > 0.0) out.dt = std::max(out.dt, l.depth);
    }
    if (total == 0.0 || !positive(out.dt)) return 1;
    const double dt = out.dt;
    auto balance = [&](double c) {
        // A deeper axis enlarges the block and moves the layers towards compression, so a negative
        // sum sends the search deeper.
        double sum = 0.85 * fc * beta1 * c * b;
        for (const Bar_Layer& l : layers) sum += layer_force(l, c, beta1 * c, alpha, fc, fy, Es, ecu, nullptr, nullptr);
        return sum;
    };
    // lo stays just above zero because layer_force divides by c. hi starts at the deepest layer,
    // where that layer has no strain, and doubles while the sum is still negative.
    double lo = 1e-9 * dt, hi = dt;
    while (balance(hi) < 0.0 && hi < 1e3 * dt) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * dt; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (balance(mid) < 0.0)
            lo = mid;
        else
            hi = mid;
    }
    out.c = 0.5 * (lo + hi);
    out.a = beta1 * out.c;
    out.Cc = 0.85 * fc * out.a * b;
    // Moments about the extreme tension layer.
    out.Mn = out.Cc * (dt - out.a / 2.0);
    for (const Bar_Layer& l : layers)
        out.Mn += layer_force(l, out.c, out.a, alpha, fc, fy, Es, ecu, nullptr, nullptr) * (dt - l.depth);
    out.et = ecu * (dt - out.c) / out.c;
    out.phi = phi_by_strain(phi, out.et, fy / Es);
    out.M = out.phi * out.Mn;
    return 1;
}

// The two-bar section: As_c at d', As_t at d.
int solve_moment(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1, double b,
                 double d, double dP, double As_c, double As_t, MomentState& s) {
    s = MomentState();
    if (!std::isfinite(d) || !std::isfinite(dP) || dP >= d || !std::isfinite(As_c) || As_c < 0.0) return 0;
    // Without tension steel the section has no strength: both layers empty.
    const bool none = As_t == 0.0;
    // Index 0 is the compression layer and 1 the tension layer, as the force calls below expect.
    // As_c is dropped along with As_t, or the bars at dP would count as the deepest layer and earn
    // a strength.
    const std::vector<Bar_Layer> layers = {{dP, none ? 0.0 : As_c}, {d, As_t}};
    Layered_Moment m;
    if (!solve_layers(phi, alpha, fc, fy, Es, ecu, beta1, b, layers, m)) return 0;
    s.phi = m.phi;
    if (none) return 1;
    s.c = m.c;
    s.a = m.a;
    s.Cc = m.Cc;
    s.Cs = layer_force(layers[0], m.c, m.a, alpha, fc, fy, Es, ecu, &s.es_c, &s.fs_c);
    s.T = -layer_force(layers[1], m.c, m.a, alpha, fc, fy, Es, ecu, &s.es_t, &s.fs_t);
    s.es_t = -s.es_t;
    s.fs_t = -s.fs_t;
    s.Mn = m.Mn;
    return 1;
}

}  // namespace

// 0.85 up to fc 280, then 0.05 less per 70: 350 gives 0.80, and from 560 on the value stays at
// 0.65.
double beam_RC_cal_beta1(double fc) { return std::clamp(0.85 - 0.05 * (fc - 280.0) / 70.0, 0.65, 0.85); }

double beam_RC_cal_As_min(double fc, double fy, double b, double d) {
    if (!positive(fy) || !positive(b) || !positive(d) || !std::isfinite(fc) || fc < 0.0) return 0.0;
    return std::max(0.8 * std::sqrt(fc), 14.0) * b * d / fy;
}

// Concrete face to bar centre: cover 4 with a #8 bar inside a #4 stirrup gives 4 + 1.27 + 1.27 =
// 6.54 cm.
double cal_dP(double cover, long rebar_main, long rebar_stirrup) {
    return cover + REBAR_DIAMETER(rebar_stirrup) + 0.5 * REBAR_DIAMETER(rebar_main);
}

double cal_Vc_by_eq_4_5(double fc, double b, double d, double Vu, double Mu, double As) {
    if (!positive(fc) || !positive(b) || !positive(d)) return 0.0;
    const double sq = std::sqrt(fc);
    const double rho = std::max(0.0, As) / (b * d);
    const double Mu_abs = std::fabs(Mu), Vu_abs = std::fabs(Vu);
    // Without moment the ratio takes its cap of 1, which avoids dividing by zero.
    const double ratio = (Mu_abs > 0.0) ? std::min(1.0, Vu_abs * d / Mu_abs) : 1.0;
    return std::min((0.5 * sq + 176.0 * rho * ratio) * b * d, 0.93 * sq * b * d);
}

int cal_torsion_parameters(double cover, long, long rebar_stirrup, double b, double h, double& Acp, double& Pcp,
                           double& Aoh, double& Ph, double& Ao) {
    Acp = Pcp = Aoh = Ph = Ao = 0.0;
    // Aoh and Ph follow the stirrup's centreline, so each side loses the cover and half a bar: b =
    // 40 with cover 4 and #4 gives x0 = 40 - 9.27 = 30.73 cm.
    const double inset = 2.0 * cover + REBAR_DIAMETER(rebar_stirrup);
    const double x0 = b - inset, y0 = h - inset;
    if (!positive(b) || !positive(h) || !positive(x0) || !positive(y0)) return 0;
    Acp = b * h;
    Pcp = 2.0 * (b + h);
    Aoh = x0 * y0;
    Ph = 2.0 * (x0 + y0);
    Ao = 0.85 * Aoh;
    return 1;
}

int design_moment_beam_RC_section_rectangle(double fy, double fc, double beta1, double c_d_max, double b, double d,
                                            double dP_top, double dP_bot, double Mu, const double* As_min,
                                            CKT_Beam_Section_Rebar& r) {
    r.md_Ast = r.md_Asb = 0.0;
    r.md_As_Parts[0] = r.md_As_Parts[1] = 0.0;
    if (!positive(fy) || !positive(fc) || !positive(beta1) || !positive(b) || !positive(d) || !std::isfinite(Mu)) {
        fail(r, "NG: fy, fc', b, d 須大於 0");
        return 0;
    }
    if (!positive(c_d_max) || c_d_max >= 1.0) {
        fail(r, "NG: c/d 上限須在 0 與 1 之間");
        return 0;
    }
    // Returns before As_min is looked at, so zero moment yields zero steel rather than the
    // minimum.
    if (Mu == 0.0) {
        r.mo_Message = "OK: Mu=0";
        return 1;
    }
    const double M = std::fabs(Mu);
    const double dPc = Mu > 0.0 ? dP_top : dP_bot;  // the compression bars
    const double phi_t = CVORN_Code::get()->md_Phi_Flexure;
    const double c_lim = c_d_max * d;
    // At c/d 0.375 the strain is 0.003 × 0.625 / 0.375 = 0.005 and phi_t holds in full; a higher
    // limit can lower the factor used for doubly reinforced sections.
    const double phi_lim = phi_by_strain(phi_t, kEcu * (d - c_lim) / c_lim, fy / kEs);
    double As_t = 0.0, As_c = 0.0;
    CString text;
    // Singly reinforced: Rn = Mu / (φ b d²), ρ = 0.85 fc'/fy (1 - √(1 - 2 Rn / 0.85 fc')).
    const double Rn = M / (phi_t * b * d * d);
    const double disc = 1.0 - 2.0 * Rn / (0.85 * fc);
    double c = 0.0;
    // A negative disc means the concrete block alone cannot reach Rn, whatever the tension steel.
    if (disc >= 0.0) {
        As_t = 0.85 * fc / fy * (1.0 - std::sqrt(disc)) * b * d;
        c = As_t * fy / (0.85 * fc * beta1 * b);
    }
    if (disc >= 0.0 && c <= c_lim) {
        r.md_As_Parts[0] = As_t;
        text.Format("OK 單筋: c/d=%.3lf <= %.3lf", c / d, c_d_max);
    } else {
        // Doubly reinforced: the concrete takes the block of c = c_lim, the
        // compression steel the rest.
        if (!std::isfinite(dPc) || dPc < 0.0 || dPc >= c_lim) {
            fail(r, "NG: 需雙筋, 但壓力筋不在受壓區 (d' >= c), 斷面無法承擔Mu");
            return 0;
        }
        const double a = beta1 * c_lim;
        const double Cc = 0.85 * fc * a * b;
        const double Mn1 = Cc * (d - a / 2.0);
        const double dMn = M / phi_lim - Mn1;
        // Elastic stress at dPc, capped at yield: c_lim 22.5 and dPc 6.5 give 6120 × 16 / 22.5 =
        // 4352, cut to fy 4200. With fc 280, displaced concrete then takes off 238, leaving 3962.
        double fs = std::min(kEs * kEcu * (c_lim - dPc) / c_lim, fy);
        if (a > dPc) fs -= 0.85 * fc;
        if (!positive(fs)) {
            fail(r, "NG: 需雙筋, 但壓力筋應力不足, 斷面無法承擔Mu");
            return 0;
        }
        As_c = dMn / (fs * (d - dPc));
        // Part 0 pulls against the concrete block, part 1 against the compression bars; part 1 is
        // smaller than As_c when fs is below fy.
        r.md_As_Parts[0] = Cc / fy;
        r.md_As_Parts[1] = As_c * fs / fy;
        As_t = r.md_As_Parts[0] + r.md_As_Parts[1];
        text.Format("OK 雙筋: c/d=%.3lf, As'=%.2lf, fs'=%.0lf", c_d_max, As_c, fs);
    }
    if (As_min && positive(*As_min) && As_t < *As_min) {
        // The top-up goes into part 0 so that the parts still add up to As_t.
        r.md_As_Parts[0] += *As_min - As_t;
        As_t = *As_min;
        text.AppendFormat(", As.min=%.2lf 控制", *As_min);
    }
    if (As_t > kRhoMax * b * d) {
        CString why;
        why.Format("NG: As=%.2lf > 0.04bd=%.2lf, 斷面無法承擔Mu", As_t, kRhoMax * b * d);
        fail(r, why.GetString());
        return 0;
    }
    if (Mu > 0.0) {
        r.md_Asb = As_t;
        r.md_Ast = As_c;
    } else {
        r.md_Ast = As_t;
        r.md_Asb = As_c;
    }
    r.mo_Message = text;
    return 1;
}

int design_shear_beam_RC_section_rectangle(double fys, double fc, double b, double d, double Av, double phi_v,
                                           double Vu, double Vc, double Vc0, CKT_Beam_Section_Rebar& r) {
    r.md_Av_s = r.md_Avtt_s = r.md_Sv_Max = r.md_Vs = 0.0;
    // Av, Vu and Vc are stored ahead of the checks, so they are present even after an NG.
    r.md_Av = Av;
    r.md_Vu = std::fabs(Vu);
    r.md_Vc = Vc;
    if (!positive(fys) || !positive(fc) || !positive(b) || !positive(d) || !positive(Av) || !positive(phi_v) ||
        !std::isfinite(Vu) || !std::isfinite(Vc) || Vc < 0.0 || !positive(Vc0)) {
        r.mo_Message = "NG: fys, fc', b, d, Av, φv 須大於 0";
        return 0;
    }
    const double V = std::fabs(Vu);
    const double Vs = std::max(0.0, V / phi_v - Vc);
    // 2.12 √fc' b d and 1.06 √fc' b d are 4 and 2 times 0.53 √fc' b d.
    if (Vs > 4.0 * Vc0) {
        r.mo_Message.Format("NG: Vs=%.0lf > 2.12√fc'bd=%.0lf, 斷面不足", Vs, 4.0 * Vc0);
        return 0;
    }
    // High shear halves both limits: d = 60 allows 30 cm, or 15 cm once Vs passes 2 × Vc0.
    const double limit = Vs > 2.0 * Vc0 ? std::min(d / 4.0, 30.0) : std::min(d / 2.0, 60.0);
    double Av_s = 0.0;
    // The minimum applies once V exceeds half of φVc, even where Vs is zero.
    if (V > 0.5 * phi_v * Vc) {
        const double need = Vs / (fys * d);
        const double least = std::max(0.2 * std::sqrt(fc), 3.5) * b / fys;
        Av_s = std::max(need, least);
        r.mo_Message = need >= least ? "OK" : "OK 最少箍筋量控制";
    } else {
        r.mo_Message = "OK Vu <= φVc/2, 不需箍筋";
    }
    r.md_Vs = Vs;
    r.md_Av_s = r.md_Avtt_s = Av_s;
    // The spacing at which one set of area Av supplies Av_s, if the limit allows it: 2.534 / 0.1 =
    // 25.3 cm.
    r.md_Sv_Max = Av_s > 0.0 ? std::min(Av / Av_s, limit) : limit;
    return 1;
}

int design_torsion_beam_RC_section_rectangle(double fys, double Av, double fyl, double fc, double b, double h,
                                             double d, double Acp, double Pcp, double Aoh, double Ph, double Ao,
                                             double Tu, CKT_Beam_Section_Rebar& r) {
    r.md_At_s = r.md_Al = 0.0;
    // The shear limit holds until torsion counts. A Tu below the threshold also leaves md_Avtt_s
    // as the shear design set it.
    r.md_St_Max = r.md_Sv_Max;
    if (!positive(fys) || !positive(fyl) || !positive(fc) || !positive(b) || !positive(h) || !positive(d) ||
        !positive(Acp) || !positive(Pcp) || !positive(Aoh) || !positive(Ph) || !positive(Ao) || !std::isfinite(Tu)) {
        r.mo_Message_Torsion = "NG: fys, fyl, fc', b, h, d 及斷面性質須大於 0";
        return 0;
    }
    if (Av > 0.0) r.md_Av = Av;
    const double phi = CVORN_Code::get()->md_Phi_Torsion;
    const double T = std::fabs(Tu);
    const double sq = std::sqrt(fc);
    const double Tth = phi * 0.27 * sq * Acp * Acp / Pcp;
    if (T <= Tth) {
        r.mo_Message_Torsion.Format("OK Tu <= φ0.27√fc'Acp²/Pcp=%.0lf, 不計扭力", Tth);
        return 1;
    }
    // v uses the Vu left by the shear design, and rhs its Vc, so values from another section would
    // falsify this check.
    const double v = r.md_Vu / (b * d), t = T * Ph / (1.7 * Aoh * Aoh);
    const double lhs = std::sqrt(v * v + t * t);
    const double rhs = phi * (r.md_Vc / (b * d) + 2.12 * sq);
    if (lhs > rhs) {
        r.mo_Message_Torsion.Format("NG: 剪扭應力 %.2lf > %.2lf, 斷面不足", lhs, rhs);
        r.md_St_Max = 0.0;
        return 0;
    }
    const double At_s = T / (phi * 2.0 * Ao * fys);
    const double Al = At_s * Ph * fys / fyl;
    const double Al_min = 1.33 * sq * Acp / fyl - std::max(At_s, 1.75 * b / fys) * Ph * fys / fyl;
    r.md_At_s = At_s;
    r.md_Al = std::max(Al, Al_min);
    // At_s is the area of one leg and Av_s that of the whole set, so torsion adds two legs.
    r.md_Avtt_s = std::max(r.md_Av_s + 2.0 * At_s, std::max(0.2 * sq, 3.5) * b / fys);
    r.md_St_Max = std::min(Ph / 8.0, 30.0);
    r.mo_Message_Torsion = "OK";
    return 1;
}

int cal_rectangle_section_momentx(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                  double beta1, double b, double d, double dP, double As_c, double As_t, double& c,
                                  double& M) {
    MomentState s;
    c = M = 0.0;
    if (!solve_moment(phi, alpha, fc, fy, Es, ecu, beta1, b, d, dP, As_c, As_t, s)) return 0;
    c = s.c;
    M = s.phi * s.Mn;
    return 1;
}

double cal_rectangle_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                    double beta1, double b, double d, double dP, double As_c, double As_t) {
    double c = 0.0, M = 0.0;
    // The status is dropped, so a result of 0 covers refused input as well as a section without
    // tension steel.
    cal_rectangle_section_momentx(phi, alpha, fc, fy, Es, ecu, beta1, b, d, dP, As_c, As_t, c, M);
    return M;
}

int cal_rectangle_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                 double beta1, double b, double d, double dP, double As_c, double As_t,
                                 CString& steps) {
    MomentState s;
    if (!solve_moment(phi, alpha, fc, fy, Es, ecu, beta1, b, d, dP, As_c, As_t, s)) {
        steps += "NG: 斷面資料不正確 (b, d, fc', fy > 0, 0 <= d' < d, As >= 0)\n";
        return 0;
    }
    // Text is appended, so the caller's earlier steps stay in front.
    steps.AppendFormat("fc'=%.1lf fy=%.1lf (%.2lf fy) Es=%.0lf εcu=%.4lf β1=%.4lf\n", fc, fy, alpha, Es, ecu, beta1);
    steps.AppendFormat("b=%.2lf d=%.2lf d'=%.2lf As'=%.3lf As=%.3lf\n", b, d, dP, As_c, As_t);
    if (As_t == 0.0) {
        steps += "As=0: Mn=0\n";
        return 1;
    }
    steps.AppendFormat("c=%.3lf a=β1 c=%.3lf\n", s.c, s.a);
    steps.AppendFormat("εs'=%.5lf fs'=%.1lf Cs=%.1lf\n", s.es_c, s.fs_c, s.Cs);
    steps.AppendFormat("εs=%.5lf fs=%.1lf T=%.1lf\n", s.es_t, s.fs_t, s.T);
    steps.AppendFormat("Cc=0.85 fc' a b=%.1lf\n", s.Cc);
    steps.AppendFormat("Mn=Cc(d-a/2)+Cs(d-d')=%.1lf\n", s.Mn);
    steps.AppendFormat("φ=%.4lf φMn=%.1lf\n", s.phi, s.phi * s.Mn);
    return 1;
}

int cal_layered_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1,
                               double b, const std::vector<Bar_Layer>& layers, Layered_Moment& out) {
    return solve_layers(phi, alpha, fc, fy, Es, ecu, beta1, b, layers, out);
}

int cal_beam_end_moment(const CKT_Beam_Section_Rebar_Core& core, bool bottom_in_tension, double b, double h,
                        double cover_top, double cover_bottom, double phi, double alpha, double fc, double fy,
                        double Es, double ecu, Beam_End_Moment& out) {
    out = Beam_End_Moment();
    using Core = CKT_Beam_Section_Rebar_Core;
    out.As_Top = core.mo_Group[Core::TOP].inq_area();
    out.As_Bot = core.mo_Group[Core::BOTTOM].inq_area();
    double ct = 0.0, cb = 0.0;
    core.cal_rebar_center(h, cover_top, cover_bottom, ct, cb);
    out.d = h - (bottom_in_tension ? cb : ct);
    if (!positive(h) || !std::isfinite(cover_top) || !std::isfinite(cover_bottom)) return 0;
    // Depths from the compression face: the top face when the bottom bars
    // pull.
    std::vector<Bar_Layer> layers;
    for (int g = Core::TOP; g <= Core::BOTTOM; ++g) {
        const CKT_Beam_Rebar_Group& group = core.mo_Group[g];
        const double cover = g == Core::TOP ? cover_top : cover_bottom;
        for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) {
            if (group.ml_Num[k] <= 0) continue;
            const double bar = REBAR_AREA(group.size_of(k));
            const double y = core.layer_centre(g, k, cover);
            // True for the group beside the compression face, whose y is already a depth. The
            // other group is measured from the far face: with h = 70, y = 6.5 becomes 63.5.
            const bool near_face = (g == Core::TOP) == bottom_in_tension;
            layers.push_back({near_face ? y : h - y, group.ml_Num[k] * bar});
        }
    }
    const double pulled = bottom_in_tension ? out.As_Bot : out.As_Top;
    // Bars beside the compression face would otherwise become the deepest layer and earn a moment.
    // One layer of zero area replaces them, because solve_layers refuses an empty list.
    if (pulled == 0.0) {
        // No bars in tension: no strength; the section is still checked.
        layers.assign(1, Bar_Layer{h / 2.0, 0.0});
    }
    return cal_layered_section_moment(phi, alpha, fc, fy, Es, ecu, beam_RC_cal_beta1(fc), b, layers, out.m);
}

// Clear gap between neighbouring bars of one layer. For b 40, cover 4 and four #8 in #4 stirrups
// it is (40 - 8 - 2.54 - 10.16) / 3 = 6.43 cm; a negative distance means the bars do not fit.
int cal_rebar_net_distance(double b, double cover, long rebar_main, long rebar_stirrup, long n, double& distance) {
    distance = 0.0;
    if (n < 2 || !positive(b)) return 0;
    distance = (b - 2.0 * cover - 2.0 * REBAR_DIAMETER(rebar_stirrup) - n * REBAR_DIAMETER(rebar_main)) /
               static_cast<double>(n - 1);
    return 1;
}
