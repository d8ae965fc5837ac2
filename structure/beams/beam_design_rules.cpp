/*
 * Turns the steel demands of an RC beam's left, middle and right sections into bars and stirrups
 * by value rules. Demands can be lifted to the least steel and then become main bars, with girder
 * end tops checked against the bottoms. Wall positions give a zone type and bounds, which decide
 * the stations of each stirrup zone and whether the balancing rules run. Those rules act on the
 * same three cores in turn, so their order shapes the outcome. No state is kept between calls;
 * results go to the caller's arguments or the return value.
 */
#include "beam_design_rules.h"

#include <algorithm>
#include <cmath>

#include "CVORN_DesignCtl_BeamRC.h"

namespace vorn::beam_rules {

namespace {

constexpr double kFourThirds = 1.33333;

// With As_min = 10, a demand of 6 becomes about 8, while 9 becomes 10 because 4/3 of it would be
// 12. A demand of 0 stays 0 when the 4/3 rule is on.
void least(double As_min, int four_thirds, double& v) {
    if (four_thirds && As_min > kFourThirds * v) v = kFourThirds * v;
    else v = std::max(v, As_min);
}

}  // namespace

void apply_minimum_steel(double As_min, int all_min, int check_4_3, int four_thirds_main, int four_thirds_other,
                         SectionSteel& s) {
    if (check_4_3) {
        for (double* v : {&s.left_top, &s.middle_bottom, &s.right_top}) least(As_min, four_thirds_main, *v);
        for (double* v : {&s.left_bottom, &s.middle_top, &s.right_bottom}) least(As_min, four_thirds_other, *v);
    }
    // Runs last so that it overrides the 4/3 relief: a value left at 8 above goes up to an As_min
    // of 10, and a zero demand gets As_min too.
    if (all_min)
        for (double* v : {&s.left_top, &s.left_bottom, &s.middle_top, &s.middle_bottom, &s.right_top, &s.right_bottom})
            *v = std::max(*v, As_min);
}

SideBars side_bars(double b, double h, double t1, double t2, double deep_depth, double spacing, double Al,
                   double bar_area) {
    SideBars s;
    s.bar_area = bar_area;
    s.Al = std::max(0.0, Al);
    // Leaves before the divisions by bar_area; the counts keep their zero defaults, though Al is
    // already filled in.
    if (!(bar_area > 0)) return s;
    // The bars are shared by two faces, so an odd count rounds up: 5 bars give 3 a face.
    s.by_Al = (CVORN_DesignCtl::cal_rebar_count(s.Al, bar_area) + 1) / 2;
    s.deep = h > deep_depth && spacing > 0;
    if (s.deep) {
        s.S = h - (t2 + t1);
        // Slabs as thick as the beam make S zero or negative; this count and Ash are then held at
        // 0 instead of going below it.
        s.by_spacing = s.S > 0 ? static_cast<long>(std::floor(s.S / spacing)) : 0;
        s.Ash = std::max(0.0, 0.0015 * b * s.S);
        // Adding 0.8 before the floor rounds up unless the fraction is under 0.2. With b = 40, S =
        // 70 and a bar of 1.27, Ash is 4.2, the ratio 1.65 and the count 2.
        s.by_area = static_cast<long>(std::floor(s.Ash / (2 * bar_area) + 0.8));
    }
    s.per_face = std::max({s.by_Al, s.by_spacing, s.by_area});
    return s;
}

// Prints the values held in s instead of working them out again, so b, h, the slabs and the
// spacing must be the ones given to side_bars. Depths are shown in whole cm, so a printed sum may
// look off by one.
void side_bars_report(const SideBars& s, double b, double h, double t1, double t2, double deep_depth, double spacing,
                      const char* bar_name, CString& report) {
    const char* p2 = "  ";
    const char* p9 = "         ";
    std::string t = "計算縱向扭力筋支數:\n";
    t += vorn_format("%s單筋面積 %s, as1 = %.2lf\n", p2, bar_name, s.bar_area);
    t += vorn_format("%sstep1. 扭力筋縱向總面積(分析值)= %.3lf\n", p2, s.Al);
    t += vorn_format("%s單面支數 n1= %ld\n", p9, s.by_Al);
    if (s.deep) {
        // A deep_depth of 0 or less selects the clear-span wording, as there is no depth limit to
        // print.
        if (deep_depth > 0)
            t += vorn_format("%sstep2. 梁深=%.0lf > %.0lf\n", p2, h, deep_depth);
        else
            t += vorn_format("%sstep2. 深梁 (Ln <= 4h, ACI 318-11 11.7.4.2): 間距 <= %.2lf\n", p2, spacing);
        t += vorn_format("%s上版厚= %.2lf, 下版厚= %.2lf\n", p9, t1, t2);
        t += vorn_format("%s可配置深度= %.0lf-(%.0lf+ %.0lf) = %.0lf\n", p9, h, t1, t2, s.S);
        t += vorn_format("%s單面支數 n2= %.0lf/%.0lf= %ld\n", p9, s.S, spacing, s.by_spacing);
        t += vorn_format("%sstep3. Ash = 0.0015 x bw x S\n", p2);
        t += vorn_format("%s需配置扭力筋量= 0.0015 x %.0lf x %.0lf = %.2lf\n", p9, b, s.S, s.Ash);
        t += vorn_format("%s單面支數 n3= %.2lf / (%.2lfx2) = %ld\n", p9, s.Ash, s.bar_area, s.by_area);
        t += vorn_format("%s故配置= %ld-%s E.F\n", p9, s.per_face, bar_name);
    }
    report += t.c_str();
}

// The stations must be in ascending order, in the same unit as bounds, since both scans stop at
// the first station that fails. For x = 0, 1, 2, 3, 4, 5 with inner bounds 1.2 and 3.8, type 0
// gives left 0 to 1, middle 2 to 3 and right 4 to 5.
void shear_zone_stations(long type, const double bounds[4], const std::vector<double>& x, long out[6]) {
    const long n = static_cast<long>(x.size());
    if (type == 4) {
        out[0] = n > 0 ? 0 : -1;
        out[1] = n - 1;
        out[2] = out[3] = out[4] = out[5] = -1;
        return;
    }
    if (type != 0 && type != 2 && type != 3) return;
    if (n == 0) {
        for (int k = 0; k < 6; ++k) out[k] = -1;
        return;
    }
    // Station 0 belongs to the left zone whatever its x, so that zone is never empty here. The
    // right scan stops short of left_last, so a station that meets both bounds stays left.
    long left_last = 0;
    while (left_last + 1 < n && x[static_cast<size_t>(left_last + 1)] <= bounds[1]) ++left_last;
    long right_first = n;
    while (right_first - 1 > left_last && x[static_cast<size_t>(right_first - 1)] >= bounds[2]) --right_first;
    // With no station left for the right zone, the last one serves it, even if the left zone
    // already holds it.
    if (right_first == n) right_first = n - 1;
    out[0] = 0;
    out[1] = left_last;
    out[4] = right_first;
    out[5] = n - 1;
    // The middle takes what lies strictly between the other two; when nothing does, it is marked
    // as empty.
    if (type == 0 && left_last + 1 <= right_first - 1) {
        out[2] = left_last + 1;
        out[3] = right_first - 1;
    } else {
        out[2] = out[3] = -1;
    }
}

long stirrup_zone_type(bool girder, bool walls_count, double L, double wL, double wR, double e,
                       const std::vector<std::pair<double, double>>& walls_under,
                       const std::vector<std::pair<double, double>>& walls_on, double shorten, double bounds[4]) {
    // The bounds are set before any return, so types 0 and 4 leave with these plain values.
    bounds[0] = 0;
    bounds[1] = 0.5 * wL + e;
    bounds[2] = L - (0.5 * wR + e);
    bounds[3] = L;
    if (!girder || !walls_count) return 0;
    // The first list whose single wall reaches a face decides, so walls under the beam go before
    // walls on it. A list with no wall or several is skipped, as is a wall touching neither face.
    for (const auto* walls : {&walls_under, &walls_on}) {
        if (walls->size() != 1) continue;
        const double s = walls->front().first, t = walls->front().second;
        const bool left = std::fabs(s - 0.5 * wL) < 10, right = std::fabs(t - (L - 0.5 * wR)) < 10;
        if (left && right) return 4;
        if (left) {
            // Both inner bounds meet at one point, which leaves no middle zone. With a wall from
            // 30 to 300 and shorten 20, the left zone ends at 280 and the right one starts there.
            bounds[1] = bounds[2] = t - shorten;
            return 2;
        }
        if (right) {
            bounds[1] = bounds[2] = s + shorten;
            return 3;
        }
    }
    return 0;
}

namespace {

bool rules_apply(int on, long type) { return on && type != 2 && type != 3; }

}  // namespace

int stirrup_balance_LR(int on, long type, CKT_Beam_Section_Rebar_Core core[3]) {
    if (!rules_apply(on, type)) return 0;
    core[0].mo_Stirrup.update2(core[2].mo_Stirrup);
    return 1;
}

// The size comes from the left core alone. A return of 0 also covers ends with different counts
// and a middle that already agrees.
int stirrup_balance_middle_num(int on, long type, CKT_Beam_Section_Rebar_Core core[3]) {
    if (!rules_apply(on, type)) return 0;
    const long hoops = core[0].mo_Stirrup.ml_Num;
    if (hoops != core[2].mo_Stirrup.ml_Num || core[1].mo_Stirrup.ml_Num == hoops) return 0;
    core[1].change_stirrup(core[0].mo_Stirrup.ml_Size, hoops);
    return 1;
}

int stirrup_LR_GE_M(int on, long type, CKT_Beam_Section_Rebar_Core core[3]) {
    if (!rules_apply(on, type)) return 0;
    core[0].mo_Stirrup.update(core[1].mo_Stirrup);
    core[2].mo_Stirrup.update(core[1].mo_Stirrup);
    return 1;
}

// The test on h comes before the division and also turns the rule off for a zero depth. The right
// end is not consulted.
int stirrup_balance_middle_if_netlen_small(int on, double ratio, double net_length, double h, long type,
                                           CKT_Beam_Section_Rebar_Core core[3]) {
    if (!rules_apply(on, type) || !(h > 0) || net_length / h > ratio) return 0;
    core[1].mo_Stirrup.update(core[0].mo_Stirrup);
    return 1;
}

void section_bars(const SectionSteel& steel, long top_size, long bottom_size, double middle_bottom_factor,
                  bool top_ge_bottom, CKT_Beam_Section_Rebar_Core core[3]) {
    core[0].cal_longitude_num(top_size, steel.left_top, bottom_size, steel.left_bottom);
    core[1].cal_longitude_num(top_size, steel.middle_top, bottom_size, steel.middle_bottom * middle_bottom_factor);
    core[2].cal_longitude_num(top_size, steel.right_top, bottom_size, steel.right_bottom);
    // Must follow the three counts above, because it compares the areas of the bars they chose.
    if (top_ge_bottom) girder_ends_top_at_least_bottom(core);
}

int girder_ends_top_at_least_bottom(CKT_Beam_Section_Rebar_Core core[3], bool raised[2]) {
    int n = 0;
    for (int end = 0; end < 2; ++end) {
        CKT_Beam_Section_Rebar_Core& c = core[2 * end];
        // Group 0 is the top and group 1 the bottom. Chosen bar areas are compared, not demands,
        // so rounding to whole bars can decide it; equal areas change nothing.
        const bool low = c.mo_Group[0].inq_area() < c.mo_Group[1].inq_area();
        if (low) {
            c.cal_longitude_Top_GE_Btm();
            ++n;
        }
        if (raised) raised[end] = low;
    }
    return n;
}

void section_stirrups(const StirrupRules& rules, const double s[3], const double Avtt_s[3],
                      CKT_Beam_Section_Rebar_Core core[3]) {
    for (int z = 0; z < 3; ++z) {
        const bool end = z != 1;
        // A cap of 0 means no limit and is passed on as null. An end with a hinge spacing of 15
        // and a torsion spacing of 12 gets 12; the middle looks at torsion alone.
        double cap = end && rules.end_spacing > 0 ? rules.end_spacing : 0.0;
        if (rules.torsion_spacing[z] > 0) cap = cap > 0 ? std::min(cap, rules.torsion_spacing[z]) : rules.torsion_spacing[z];
        core[z].cal_stirrup_from_distance(rules.size, 1, s[z], cap > 0 ? &cap : nullptr, end ? rules.end_least : 1);
        core[z].md_Avtt_s = Avtt_s[z];
    }
    // All three sections get the largest size chosen in any of them, with their own hoop counts
    // passed along, before the balancing rules compare the sets.
    long largest = -1;
    for (int z = 0; z < 3; ++z) largest = std::max(largest, core[z].mo_Stirrup.ml_Size);
    for (int z = 0; z < 3; ++z)
        if (core[z].mo_Stirrup.ml_Size != largest) core[z].change_stirrup(largest, core[z].mo_Stirrup.ml_Num);
    // The ends are matched first, because the next rule acts only when their hoop counts agree.
    // The ends are then compared with the middle as that rule left it.
    stirrup_balance_LR(rules.balance_LR, rules.zone_type, core);
    stirrup_balance_middle_num(rules.balance_middle_num, rules.zone_type, core);
    stirrup_LR_GE_M(rules.ends_ge_middle, rules.zone_type, core);
    stirrup_balance_middle_if_netlen_small(rules.short_span, rules.short_ratio, rules.net_length, rules.h,
                                           rules.zone_type, core);
    if (rules.cap) {
        for (int z = 0; z < 3; ++z) {
            const double cap = z == 1 ? rules.cap_middle : rules.cap_end;
            // These caps come after balancing and can only lower a spacing; a cap of 0 leaves the
            // section alone.
            if (cap > 0)
                core[z].mo_Stirrup.md_Spacing =
                    static_cast<float>(std::min(core[z].mo_Stirrup.md_Spacing, cap));
        }
    }
    // A middle spacing longer than its own zone, say 20 in a zone of 15, also brings all three
    // sections into line, but only for zone type 0.
    if ((core[1].mo_Stirrup.md_Spacing > rules.middle_length && rules.zone_type == 0) || rules.short_or_walled)
        CKT_Beam_Section_Rebar_Core::set_equal_max(1, 3, core);
    // Whatever the rules above made of the spacings, the outer hoop still
    // carries the section's At/s.
    for (int z = 0; z < 3; ++z)
        if (rules.torsion_spacing[z] > 0 && !core[z].mo_Stirrup.is_empty() &&
            core[z].mo_Stirrup.md_Spacing > rules.torsion_spacing[z])
            core[z].mo_Stirrup.md_Spacing = static_cast<float>(rules.torsion_spacing[z]);
}

// The limit itself counts: h = 80 is deep at a span of 320. An unknown span, given as 0, is not
// deep.
bool is_deep_by_span(double net_length, double h) { return net_length > 0 && h > 0 && net_length <= 4 * h; }

void zones_in_use(long type, bool used[3]) {
    used[0] = true;
    used[1] = type != 2 && type != 3 && type != 4;
    used[2] = type != 4;
}

int validate_deep_beam_stirrups(double b, double h, double deep_depth, const CKT_Beam_Section_Rebar_Core core[3],
                                const char* prefix, CString* report, double net_length, double d, long zone_type) {
    const bool by_span = is_deep_by_span(net_length, h);
    if (h < deep_depth && !by_span) return 1;
    static const char* const kZone[3] = {"左區", "中區", "右區"};
    bool used[3];
    zones_in_use(zone_type, used);
    // A value of 0 stands for no spacing limit. A d of 120 gives 24, while 200 gives 30 because
    // d/5 would be 40.
    const double s_max = by_span && d > 0 ? std::min(d / 5, 30.0) : 0.0;
    int ok = 1;
    for (int z = 0; z < 3; ++z) {
        if (!used[z]) continue;
        const CVORN_Stirrup& st = core[z].mo_Stirrup;
        const double s = st.md_Spacing;
        // Both sides are per face: b = 40 and s = 15 need 0.75, set against half the area of the
        // stirrup set.
        const double Asv = 0.0025 * b * s / 2, Asb = st.is_empty() ? 0.0 : st.inq_Av() / 2;
        // A section without stirrups has no vertical web steel at all.
        const bool none = st.is_empty() || !(s > 0);
        const bool good = !none && Asv <= Asb && (s_max <= 0 || s <= s_max + 1e-9);
        // The loop goes on after a failure so that the report still gets its lines for the
        // remaining sections.
        if (!good) ok = 0;
        if (!report) continue;
        if (none) {
            *report += vorn_format("%s%s每側: 無箍筋 (no stirrups: Av = 0 < 0.0025 bw s) ...NG \n", prefix ? prefix : "",
                                   kZone[z])
                           .c_str();
            continue;
        }
        *report += vorn_format("%s%s每側: Asv=0.0025 x %.0lf x %.0lf/2 = %.4lf 採用: %s  Asb = %.4lf ...%s \n",
                               prefix ? prefix : "", kZone[z], b, s, Asv, st.inq_size(0).GetString(), Asb,
                               Asv <= Asb ? "OK" : "NG")
                       .c_str();
        if (s_max > 0)
            *report += vorn_format("%s%s: s = %.0lf <= min(d/5, 30) = %.2lf ...%s \n", prefix ? prefix : "", kZone[z], s,
                                   s_max, s <= s_max + 1e-9 ? "OK" : "NG")
                           .c_str();
    }
    return ok;
}

std::vector<CKT_Beam_Section_Rebar_Extreme> amplified(const std::vector<CKT_Beam_Section_Rebar_Extreme>& stations,
                                                      long station_count, const ZoneStations& zones,
                                                      const CVORN_Amplify_Rebar_Beam_RC& factors, int longitude,
                                                      int stirrups, int torsion, long program, double torsion_factor,
                                                      double Al_factor) {
    std::vector<CKT_Beam_Section_Rebar_Extreme> out = stations;
    if (out.empty() || static_cast<long>(out.size()) != station_count) return out;
    const long n = station_count;
    // Visits a zone's stations with both ends included. Zones marked −1 or reversed are skipped,
    // and the end is cut to the list's length.
    auto each = [&](const long zone[2], auto&& f) {
        if (zone[0] < 0 || zone[1] < 0 || zone[0] > zone[1]) return;
        for (long i = zone[0]; i <= zone[1] && i < n; ++i) f(out[static_cast<size_t>(i)]);
    };
    if (longitude) {
        for (int z = 0; z < 3; ++z) {
            each(zones.top[z], [&](CKT_Beam_Section_Rebar_Extreme& r) { r.md_Ast *= factors.get(z); });
            // The factors are indexed by use: 0 to 2 top, 3 to 5 bottom, 6 to 8 stirrups, each
            // from left to right, and 9 for torsion.
            each(zones.bottom[z], [&](CKT_Beam_Section_Rebar_Extreme& r) { r.md_Asb *= factors.get(3 + z); });
        }
    }
    if (stirrups) {
        const bool scaled_alike = program == 1 || program == 2 || program == 8;
        for (int z = 0; z < 3; ++z) {
            const double f = factors.get(6 + z);
            each(zones.shear[z], [&](CKT_Beam_Section_Rebar_Extreme& r) {
                r.md_Av_s *= f;
                r.md_At_s *= f;
                // Otherwise the sum is rebuilt from the two values just scaled, so it must come
                // after them. Av/s 0.10 and At/s 0.03 with f = 1.2 and a torsion factor of 1 give
                // 0.12 + 0.072 = 0.192.
                if (scaled_alike) r.md_Avtt_s *= f;
                else r.md_Avtt_s = r.md_Av_s + 2 * r.md_At_s * torsion_factor;
            });
        }
    }
    if (torsion) {
        // Al is scaled at every station, without regard to zones. The two factors multiply: 10
        // with 1.2 and 1.1 becomes 13.2.
        for (auto& r : out) {
            if (std::fabs(Al_factor - 1) > 0.001) r.md_Al *= Al_factor;
            r.md_Al *= factors.get(9);
        }
    }
    return out;
}

}  // namespace vorn::beam_rules
