#include "column_shear.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CVORN_RebarTableCtl.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

// The largest preferred spacing at most limit, else the whole centimetres
// below it; 0 when that is closer than s_min.
double pick_spacing(double limit, const std::vector<double>& spacings, double s_min) {
    if (!(limit >= s_min)) return 0.0;
    double best = 0.0;
    for (double s : spacings)
        if (s >= s_min && s <= limit + 1e-9) best = std::max(best, s);
    if (best > 0.0) return best;
    const double whole = std::floor(limit + 1e-9);
    return whole >= s_min ? whole : 0.0;
}

// Spacing that gives at least need cm²/cm with the area of all legs.
double spacing_for(double legs_area, double need) { return need > 0.0 ? legs_area / need : kInfinity; }

// The largest centre distance between legs on a face of n bars (pitch p)
// when legs stand at the corners and as evenly as can be at legs - 2 inner
// bars.
double leg_gap(long n, long legs, double p) {
    if (n <= 1 || legs <= 1) return 0.0;
    const long steps = (n - 1 + legs - 2) / (legs - 1);
    return static_cast<double>(steps) * p;
}

}  // namespace

double column_Vc(double fc, double bw, double d, double Ag, double Nu) {
    if (!(fc > 0.0) || !(bw > 0.0) || !(d > 0.0) || !(Ag > 0.0)) return 0.0;
    const double base = 0.53 * std::sqrt(fc) * bw * d;
    // 11.2.1.2 (compression) and 11.2.2.3 (tension, Nu negative).
    const double factor = Nu >= 0.0 ? 1.0 + Nu / (140.0 * Ag) : 1.0 + Nu / (35.0 * Ag);
    return std::max(0.0, factor * base);
}

Column_Shear_Need column_shear_need(double fc, double fyt, double bw, double d, double Ag, double Vu, double Nu,
                                   bool vc_zero) {
    Column_Shear_Need n;
    n.Vu = std::fabs(Vu);
    n.Nu = Nu;
    if (!(fc > 0.0) || !(fyt > 0.0) || !(bw > 0.0) || !(d > 0.0)) {
        n.over = n.Vu > 0.0;
        return n;
    }
    n.Vc = vc_zero ? 0.0 : column_Vc(fc, bw, d, Ag, Nu);
    n.Vs = std::max(0.0, n.Vu / kColumn_Phi_Shear - n.Vc);
    // 11.4.7.9: Vs at most 2.1 √fc' bw d.
    n.over = n.Vs > 2.1 * std::sqrt(fc) * bw * d * (1.0 + 1e-12);
    n.av_s = n.Vs / (fyt * d);
    // 11.4.6.1 and 11.4.6.3: the least shear steel where Vu > φ Vc / 2.
    if (n.Vu > 0.5 * kColumn_Phi_Shear * n.Vc)
        n.av_s = std::max(n.av_s, std::max(0.2 * std::sqrt(fc), 3.5) * bw / fyt);
    return n;
}

bool column_shear_halves_spacing(double fc, double bw, double d, double Vs) {
    if (!(fc > 0.0) || !(bw > 0.0) || !(d > 0.0)) return false;
    return Vs > 1.06 * std::sqrt(fc) * bw * d * (1.0 + 1e-12);
}

double column_shear_spacing_limit(double fc, double bw, double d, double Vs) {
    if (!(d > 0.0)) return kInfinity;
    return column_shear_halves_spacing(fc, bw, d, Vs) ? d / 4.0 : d / 2.0;
}

double column_Mpr(const Column_Material& material, const Column_Shape& shape, const std::vector<Column_Bar>& bars,
                  double alpha, double P) {
    Column_Material m = material;
    m.fy = 1.25 * material.fy;
    const double ux = std::cos(alpha), uy = std::sin(alpha);
    const double depth = 2.0 * shape.extreme(ux, uy);
    if (!(depth > 0.0) || !std::isfinite(P)) return 0.0;
    // P grows with the neutral-axis depth c: bisect on it.
    double lo = depth * 1e-4, hi = depth * 50.0;
    const Column_Point low = column_section_point(m, shape, bars, alpha, lo, false);
    const Column_Point high = column_section_point(m, shape, bars, alpha, hi, false);
    if (P < low.P || P > high.P) return 0.0;
    for (int i = 0; i < 60; ++i) {
        const double c = std::sqrt(lo * hi);
        if (column_section_point(m, shape, bars, alpha, c, false).P < P)
            lo = c;
        else
            hi = c;
        if (hi / lo < 1.0 + 1e-9) break;
    }
    const Column_Point p = column_section_point(m, shape, bars, alpha, std::sqrt(lo * hi), false);
    return std::fabs(ux * p.My + uy * p.Mx);
}

bool column_Ash_s_RECT(double b, double h, double cover, double fc, double fyt, double out[2]) {
    const double bc_b = b - 2.0 * cover, bc_h = h - 2.0 * cover;
    if (!(bc_b > 0.0) || !(bc_h > 0.0) || !(fyt > 0.0)) return false;
    const double k = std::max(0.3 * (b * h / (bc_b * bc_h) - 1.0), 0.09) * fc / fyt;
    out[0] = k * bc_b;
    out[1] = k * bc_h;
    return true;
}

bool column_design_hoops_RECT(const Column_Hoop_Demand& d, Column_Hoops& out, CString& why) {
    out = Column_Hoops();
    double ash[2] = {0.0, 0.0};
    if (!column_Ash_s_RECT(d.b, d.h, d.cover, d.fc, d.fyt, ash)) {
        why.Format("NG: 斷面 %g x %g 扣除保護層 %g 無核心, 無法配置箍筋", d.b, d.h, d.cover);
        return false;
    }
    if (d.nx < 2 || d.ny < 2) {
        why = "NG: 無主筋配置, 無法配置箍筋";
        return false;
    }
    // Legs ∥ b carry the shear along b (V3) and confine across h; legs ∥ h
    // the shear along h (V2) and confine across b.
    const double need[2] = {std::max(d.av_s[0], ash[1]), std::max(d.av_s[1], ash[0])};
    Column_Hoops best;
    double best_cost = kInfinity;
    double hx_least = kInfinity;
    for (long bar : d.sizes) {
        const double ab = REBAR_AREA(bar), dt = REBAR_DIAMETER(bar);
        if (!(ab > 0.0)) continue;
        const double f = 2.0 * (d.cover + dt + 0.5 * d.db);
        const double e = d.b - f, s = d.h - f;
        if (!(e > 0.0) || !(s > 0.0)) continue;
        const double pitch_b = e / static_cast<double>(d.nx - 1), pitch_h = s / static_cast<double>(d.ny - 1);
        for (long l0 = std::min(std::max<long>(d.least_legs[0], 2), d.ny); l0 <= d.ny; ++l0)
            for (long l1 = std::min(std::max<long>(d.least_legs[1], 2), d.nx); l1 <= d.nx; ++l1) {
                // Legs ∥ b stand on the faces along h, spaced along h.
                const double hx = std::max(leg_gap(d.ny, l0, pitch_h), leg_gap(d.nx, l1, pitch_b));
                hx_least = std::min(hx_least, hx);
                if (hx > d.hx_max + 1e-9) continue;
                // 21.6.4.3.
                const double so = std::min({std::min(d.b, d.h) / 4.0, 6.0 * d.db,
                                            std::clamp(10.0 + (35.0 - hx) / 3.0, 10.0, 15.0)});
                const double allow = std::min({so, d.s_shear, spacing_for(static_cast<double>(l0) * ab, need[0]),
                                               spacing_for(static_cast<double>(l1) * ab, need[1])});
                const double spacing = pick_spacing(allow, d.spacings, d.s_min);
                if (!(spacing > 0.0)) continue;
                const double cost = static_cast<double>(l0 + l1) * ab / spacing;
                if (cost > best_cost * (1.0 + 1e-9)) continue;
                if (cost > best_cost * (1.0 - 1e-9) && spacing <= best.s) continue;
                best_cost = cost;
                best.bar = bar;
                best.legs[0] = l0;
                best.legs[1] = l1;
                best.s = spacing;
                best.so = so;
                best.hx = hx;
            }
    }
    if (best.bar < 0) {
        const long top = d.sizes.empty() ? -1 : d.sizes.back();
        if (hx_least > d.hx_max + 1e-9 && hx_least < kInfinity)
            why.Format("NG: 圍束箍筋無法配置: 繫筋間距 hx=%.1lfcm > %.0lfcm (21.6.4.2)", hx_least, d.hx_max);
        else
            why.Format("NG: 圍束箍筋不足: 需 Ash/s(b向)=%.4lf, Ash/s(h向)=%.4lf, Av/s(V2)=%.4lf, Av/s(V3)=%.4lf "
                       "cm2/cm, 可用最大 %s %ld x %ld 肢 @%.0lfcm 亦不足 (21.6.4)",
                       ash[0], ash[1], d.av_s[1], d.av_s[0], REBAR_NAME(top).GetString(), d.ny, d.nx, d.s_min);
        return false;
    }
    out = best;
    out.ash_s[0] = ash[0];
    out.ash_s[1] = ash[1];
    const double ab = REBAR_AREA(best.bar);
    out.have[0] = static_cast<double>(best.legs[0]) * ab / best.s;
    out.have[1] = static_cast<double>(best.legs[1]) * ab / best.s;
    return true;
}

bool column_rho_s_CIRC(double D, double cover, double fc, double fyt, double& rho_s) {
    const double dc = D - 2.0 * cover;
    if (!(D > 0.0) || !(dc > 0.0) || !(fyt > 0.0)) return false;
    // Ag / Ach = (π D² / 4) / (π Dc² / 4).
    rho_s = std::max(0.45 * (D * D / (dc * dc) - 1.0), 0.12) * fc / fyt;
    return true;
}

bool column_design_hoops_CIRC(const Column_Hoop_Demand& d, bool spiral, Column_Hoops& out, CString& why) {
    out = Column_Hoops();
    const double D = d.b, dc = D - 2.0 * d.cover;
    double rho = 0.0;
    if (!(D > 0.0)) {
        why.Format("NG: 圓形斷面直徑 D=%g <= 0, 無法配置箍筋", D);
        return false;
    }
    if (!column_rho_s_CIRC(D, d.cover, d.fc, d.fyt, rho)) {
        why.Format("NG: 直徑 %g 扣除保護層 %g 無核心, 無法配置箍筋", D, d.cover);
        return false;
    }
    Column_Hoops best;
    double best_cost = kInfinity;
    for (long bar : d.sizes) {
        const double ab = REBAR_AREA(bar), dt = REBAR_DIAMETER(bar);
        if (!(ab > 0.0)) continue;
        // The hoop holds every bar: hx is the chord between two neighbours
        // on the bar circle (the whole circle when the bars are not known).
        const double ring = D - 2.0 * (d.cover + dt + 0.5 * d.db);
        const double hx = d.nx >= 2 ? ring * std::sin(kPi / static_cast<double>(d.nx)) : ring;
        // 21.6.4.3.
        const double so = std::min({D / 4.0, 6.0 * d.db, std::clamp(10.0 + (35.0 - hx) / 3.0, 10.0, 15.0)});
        // ρs = 4 Ab / (Dc s) (21.6.4.4(a)); the shear with both legs.
        double allow = std::min({so, d.s_shear, spacing_for(2.0 * ab, d.av_s[0]), 4.0 * ab / (dc * rho)});
        double least = d.s_min;
        if (spiral) {
            // 7.10.4.3: a clear pitch of 2.5 to 7.5 cm.
            allow = std::min(allow, 7.5 + dt);
            least = std::max(least, 2.5 + dt);
        }
        const double spacing = pick_spacing(allow, d.spacings, least);
        if (!(spacing > 0.0)) continue;
        const double cost = ab / spacing;
        if (cost > best_cost * (1.0 - 1e-9)) continue;
        best_cost = cost;
        best.bar = bar;
        best.legs[0] = best.legs[1] = 2;
        best.s = spacing;
        best.so = so;
        best.hx = hx;
    }
    if (best.bar < 0) {
        const long top = d.sizes.empty() ? -1 : d.sizes.back();
        why.Format("NG: %s不足: 需 ρs=%.5lf, Av/s=%.4lf cm2/cm, 可用最大 %s @%.0lfcm 亦不足 (21.6.4)",
                   spiral ? "螺箍筋" : "圓形圍束箍筋", rho, d.av_s[0], REBAR_NAME(top).GetString(), d.s_min);
        return false;
    }
    out = best;
    const double ab = REBAR_AREA(best.bar);
    out.ash_s[0] = out.ash_s[1] = rho;
    out.have[0] = out.have[1] = 2.0 * ab / best.s;
    out.rho_s = 4.0 * ab / (dc * best.s);
    return true;
}

double column_middle_limit(bool ductile, double db, double dt, double least_size, const double d[2],
                           const bool* quarter) {
    double limit = ductile ? std::min(6.0 * db, 15.0) : std::min({16.0 * db, 48.0 * dt, least_size});
    for (int j = 0; j < 2; ++j)
        if (d[j] > 0.0) limit = std::min(limit, d[j] / (quarter && quarter[j] ? 4.0 : 2.0));
    return limit;
}

bool column_spiral_pitch_ok(double s, double dt, double ab, double dc, double rho, CString* why) {
    CString reason;
    const double clear = s - dt;
    if (!(s > 0.0) || !(dc > 0.0))
        reason.Format("螺距 s=%.1lf 無法成為螺箍", s);
    else if (clear < 2.5 - 1e-9 || clear > 7.5 + 1e-9)
        reason.Format("螺箍淨距 %.2lf cm 不在 2.5~7.5 cm (7.10.4.3)", clear);
    else if (4.0 * ab / (dc * s) < rho * (1.0 - 1e-9))
        reason.Format("螺箍 ρs=%.5lf < %.5lf (10.9.3)", 4.0 * ab / (dc * s), rho);
    if (why) *why = reason;
    return reason.IsEmpty();
}

bool column_rho_spiral(double D, double cover, double fc, double fyt, double& rho) {
    const double dc = D - 2.0 * cover;
    if (!(D > 0.0) || !(dc > 0.0) || !(fyt > 0.0)) return false;
    rho = 0.45 * (D * D / (dc * dc) - 1.0) * fc / fyt;
    return true;
}

double column_middle_spacing(const Column_Hoops& hoops, double bar_area, const double av_s[2], double limit,
                             const std::vector<double>& spacings) {
    if (!(hoops.s > 0.0)) return 0.0;
    const double allow = std::min({limit, spacing_for(static_cast<double>(hoops.legs[0]) * bar_area, av_s[0]),
                                   spacing_for(static_cast<double>(hoops.legs[1]) * bar_area, av_s[1])});
    return std::max(hoops.s, pick_spacing(allow, spacings, hoops.s));
}

double column_middle_spacing_spiral(const Column_Hoops& hoops, double bar_area, double dt, double dc, double rho,
                                    const double av_s[2], double limit, const std::vector<double>& spacings) {
    if (!(hoops.s > 0.0)) return 0.0;
    double allow = std::min({limit, 7.5 + dt, spacing_for(2.0 * bar_area, std::max(av_s[0], av_s[1]))});
    if (rho > 0.0 && dc > 0.0) allow = std::min(allow, 4.0 * bar_area / (dc * rho));
    return std::max(hoops.s, pick_spacing(allow, spacings, hoops.s));
}

bool column_design_zones_RECT(const Column_Hoop_Demand& demand, const Column_Middle_Demand& middle,
                              Column_Hoops& hoops, double& s_middle, double& limit, CString& why) {
    s_middle = limit = 0.0;
    if (!column_design_hoops_RECT(demand, hoops, why)) return false;
    limit = column_middle_limit(middle.ductile, demand.db, REBAR_DIAMETER(hoops.bar), std::min(demand.b, demand.h),
                                middle.d, middle.quarter);
    s_middle = column_middle_spacing(hoops, REBAR_AREA(hoops.bar), middle.av_s, limit, demand.spacings);
    return true;
}
