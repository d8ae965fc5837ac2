#pragma once
// Rules of the RC beam design that work on values alone: the least steel of
// the six section values, the side (torsion) bars of a deep beam with their
// report, and the stations of the stirrup zones.
#include <vector>

#include <utility>

#include "CKT_Beam_Section_Rebar.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CVORN_Amplify_Rebar_Beam_RC.h"
#include "CString.h"

namespace vorn::beam_rules {

// Section demands of the three sections, top and bottom (cm²).
struct SectionSteel {
    double left_top = 0, left_bottom = 0, middle_top = 0, middle_bottom = 0, right_top = 0, right_bottom = 0;
};

// The least steel As_min applied to the six demands. check_4_3 (7.2): a
// demand v takes 4/3 v when that is below As_min (the sections of 7.3 for
// the left top, middle bottom and right top, of 7.4 for the other three),
// else max(v, As_min); without the 4/3 rule for its sections, max(v,
// As_min). all_min (7.1), after that: every value at least As_min.
void apply_minimum_steel(double As_min, int all_min, int check_4_3, int four_thirds_main, int four_thirds_other,
                         SectionSteel& s);

// Side bars of one beam face.
struct SideBars {
    double bar_area = 0;  // one bar (cm²)
    double Al = 0;        // the torsion steel to place (cm²)
    long by_Al = 0;       // bars a face for Al: half of the bar count, rounded up
    bool deep = false;    // h above the deep-beam depth with a spacing set
    double S = 0;         // depth to fill between the slabs (cm)
    long by_spacing = 0;  // S / spacing
    double Ash = 0;       // 0.0015 b S
    long by_area = 0;     // bars a face for Ash
    long per_face = 0;    // the larger of the three
};

// The side bars of a beam b x h between slabs t1 (its story) and t2 (the
// story below) for the torsion steel Al: the bar count of the design
// control for Al, half a face rounded up; a beam deeper than deep_depth with
// a spacing above 0 also needs (h − t1 − t2)/spacing bars a face and
// 0.0015 b (h − t1 − t2) of steel. bar_area 0 gives no bars.
SideBars side_bars(double b, double h, double t1, double t2, double deep_depth, double spacing, double Al,
                   double bar_area);
// The worked lines of the side bars ("計算縱向扭力筋支數:" ...) appended to
// report, with the bar's name; the count shown is the one designed.
void side_bars_report(const SideBars& s, double b, double h, double t1, double t2, double deep_depth, double spacing,
                      const char* bar_name, CString& report);

// First and last station of the left, middle and right stirrup zones
// (−1, −1 for a zone without stations) for stations x and the zone bounds
// (0, end of the left zone, start of the right zone, length). Zone type 4 (a
// wall under the whole span): all stations left; types 2 and 3 (a wall at
// one end): left and right only; 0: all three. Any other type leaves out as
// it was.
void shear_zone_stations(long type, const double bounds[4], const std::vector<double>& x, long out[6]);

// The stirrup zones of a beam of centre-to-centre length L with supports
// wL and wR wide and end zones e long: bounds = (0, 0.5 wL + e,
// L − 0.5 wR − e, L). A girder with walls_count on looks at the walls
// under it, then at those on it ([start, end] along the beam); a list
// counts when it holds one wall, which reaches a support face within 10 cm:
// both faces give type 4 (bounds kept), the left face only type 2 and the
// right face only type 3, the two inner bounds then at the wall's free end
// moved back by shorten. Otherwise type 0.
long stirrup_zone_type(bool girder, bool walls_count, double L, double wL, double wR, double e,
                       const std::vector<std::pair<double, double>>& walls_under,
                       const std::vector<std::pair<double, double>>& walls_on, double shorten, double bounds[4]);

// The stirrup balancing rules on the left, middle and right cores; each
// does nothing (0) when its switch is off or the zone type is 2 or 3, and
// answers 1 when it applied.
// Both ends made alike (the stronger of the two).
int stirrup_balance_LR(int on, long type, CKT_Beam_Section_Rebar_Core core[3]);
// Ends with the same hoop count and a middle with another: the middle takes
// the left's bar size and that count.
int stirrup_balance_middle_num(int on, long type, CKT_Beam_Section_Rebar_Core core[3]);
// Each end at least as strong as the middle.
int stirrup_LR_GE_M(int on, long type, CKT_Beam_Section_Rebar_Core core[3]);
// A short span (net length / h at most ratio): the middle at least as
// strong as the left end.
int stirrup_balance_middle_if_netlen_small(int on, double ratio, double net_length, double h, long type,
                                           CKT_Beam_Section_Rebar_Core core[3]);

// The stations (first, last; −1 none) of the three sections' top zones,
// bottom zones and stirrup zones of a beam.
struct ZoneStations {
    long top[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    long bottom[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    long shear[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};

// A deep beam by its span (ACI 318-11 11.7.1): a clear span ln of at most
// 4 h.
bool is_deep_by_span(double net_length, double h);

// The vertical web steel of a deep beam against its stirrups: in each
// section (left, middle, right) Asv = 0.0025 b s / 2 a face must not exceed
// half the stirrup set's area (11.7.4.1, Av ≥ 0.0025 bw s), and a deep beam
// by its span (ln ≤ 4 h, given net_length and d) also keeps s within
// min(d/5, 30). A section without stirrups, or with a spacing of 0, is NG.
// Zone type 2 or 3 (a wall at one end) leaves the middle section out, 4 (a
// wall under the span) all but the left. A beam shallower than deep_depth
// and not deep by its span needs no check (1). With report, one line per
// section after prefix. 1 when all are OK.
int validate_deep_beam_stirrups(double b, double h, double deep_depth, const CKT_Beam_Section_Rebar_Core core[3],
                                const char* prefix, CString* report, double net_length = 0, double d = 0,
                                long zone_type = 0);
// The sections a stirrup zone type holds (see shear_zone_stations).
void zones_in_use(long type, bool used[3]);

// A girder's ends keep their top steel not below their bottom steel
// (design setting 3.2.4): at the left and at the right core whose bottom
// bars have more area than its top bars, the top bars are raised by
// CKT_Beam_Section_Rebar_Core::cal_longitude_Top_GE_Btm (the bottom bar
// size where the top's is smaller, then ⌈As,bottom / bar area⌉ bars, all in
// the first layer). The one rule: the design applies it to the bars it
// chooses and the drawing update to the bars its spans gather from their
// beams. raised (when given): whether the left and the right end changed.
// The number of ends raised.
int girder_ends_top_at_least_bottom(CKT_Beam_Section_Rebar_Core core[3], bool raised[2] = nullptr);

// Main bars of the three cores from the section demands: the middle bottom
// demand times middle_bottom_factor, bar counts by the design control, and
// for a girder with top_ge_bottom the end tops at least the end bottoms
// (girder_ends_top_at_least_bottom).
void section_bars(const SectionSteel& steel, long top_size, long bottom_size, double middle_bottom_factor,
                  bool top_ge_bottom, CKT_Beam_Section_Rebar_Core core[3]);

// Stirrups of the three cores from the zones' spacing s and Avtt/s.
struct StirrupRules {
    long size = -1;
    int balance_LR = 0, balance_middle_num = 0, ends_ge_middle = 0, short_span = 0;
    double short_ratio = 0, net_length = 0, h = 0;
    long zone_type = 0;
    // 4.2.3: spacing caps of the ends and of the middle (cm).
    int cap = 0;
    double cap_end = 0, cap_middle = 0;
    // Length of the middle zone; short_or_walled makes the three alike.
    double middle_length = 0;
    bool short_or_walled = false;
    // Ductile girders: the hinge-zone spacing the end sections keep below
    // (0 none) and their least hoop count.
    double end_spacing = 0;
    long end_least = 1;
    // Torsion (ACI 318-11 11.5.3.6, R11.5.3.8): At/s is carried by the
    // outer closed hoop alone, one leg of it, whatever sets lie inside (they
    // add to Av only): the most spacing of each section, Ab/(At/s) in whole
    // cm (0 where no torsion counts).
    double torsion_spacing[3] = {0, 0, 0};
};
void section_stirrups(const StirrupRules& rules, const double s[3], const double Avtt_s[3],
                      CKT_Beam_Section_Rebar_Core core[3]);

// The story's amplification of per-station extremes, as a copy: the main
// bars of each zone (when the longitudinal bars are designed), Av/s and At/s
// of each stirrup zone, and Avtt/s with them (scaled alike when the analysis
// program gave it, program ids 1, 2 and 8; else Av/s + 2 At/s × the torsion
// contribution factor), and Al by the torsion-bar factor Al_factor and the
// story's torsion factor (when the torsion bars are designed). A list whose
// length is not the station count comes back unchanged.
std::vector<CKT_Beam_Section_Rebar_Extreme> amplified(const std::vector<CKT_Beam_Section_Rebar_Extreme>& stations,
                                                      long station_count, const ZoneStations& zones,
                                                      const CVORN_Amplify_Rebar_Beam_RC& factors, int longitude,
                                                      int stirrups, int torsion, long program, double torsion_factor,
                                                      double Al_factor);

}  // namespace vorn::beam_rules
