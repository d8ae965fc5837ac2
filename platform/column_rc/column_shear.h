#pragma once
// Shear and hoops of RC columns (ACI 318-11 / 土木401-100, kgf and cm):
//  - Vc with the axial force: 11.2.1.2 in compression, 11.2.2.3 in tension;
//  - Av/s for Vu with φ 0.75 (11.4.7.2), the section's upper limit on Vs
//    (11.4.7.9) and the least shear steel (11.4.6.3);
//  - the probable moment strength of a section for the capacity shear of
//    ductile columns (21.6.5.1: 1.25 fy, φ = 1);
//  - the hoops of the confined length (21.6.4): size, legs and spacing that
//    meet Ash (21.6.4.4) and the shear demand within the spacing limits
//    (21.6.4.2, 21.6.4.3); and the spacing of the middle zone.
//
// Directions (Column_Axes, b = B and h = D): V2 runs along the depth h (y),
// V3 along the width b (x). The hoop legs parallel to b carry the shear
// along b (V3) and confine the core across h (Ash for bc = h - 2 cover); the
// legs parallel to h carry the shear along h (V2) and confine across b.
#include <vector>

#include "CString.h"
#include "column_strength.h"

// Shear strength reduction factor, ACI 318-11 9.3.2.3.
constexpr double kColumn_Phi_Shear = 0.75;

// Vc (kgf) of a section bw × d with gross area Ag under the axial force Nu
// (kgf, compression positive): 0.53 (1 + Nu / (140 Ag)) √fc' bw d in
// compression (11.2.1.2), 0.53 (1 + Nu / (35 Ag)) √fc' bw d in tension,
// never below 0 (11.2.2.3).
double column_Vc(double fc, double bw, double d, double Ag, double Nu);

// The shear steel one direction needs.
struct Column_Shear_Need {
    double Vu = 0.0;     // kgf
    double Nu = 0.0;     // kgf, compression positive
    double Vc = 0.0;     // kgf (0 where the rule takes it so)
    double Vs = 0.0;     // Vu / φ - Vc, not below 0
    double av_s = 0.0;   // cm²/cm, the least shear steel included
    bool over = false;   // Vs above 2.1 √fc' bw d: the section is too small
};

// Av/s for Vu: (Vu / φ - Vc) / (fyt d), at least max(0.2 √fc', 3.5) bw / fyt
// where Vu > φ Vc / 2 (11.4.6.1, 11.4.6.3). vc_zero takes Vc as 0 (21.6.5.2).
Column_Shear_Need column_shear_need(double fc, double fyt, double bw, double d, double Ag, double Vu, double Nu,
                                   bool vc_zero);

// 11.4.5.3: where Vs exceeds 1.06 √fc' bw d the spacing limits of 11.4.5.1
// halve. True then.
bool column_shear_halves_spacing(double fc, double bw, double d, double Vs);

// The spacing limit the shear of one direction sets on the hoops: d / 2
// (11.4.5.1), d / 4 where Vs exceeds 1.06 √fc' bw d (11.4.5.3); no limit
// (infinity) without a depth.
double column_shear_spacing_limit(double fc, double bw, double d, double Vs);

// The probable moment strength (kgf·cm) of the section under the axial force
// P (compression positive) bending with the compression side toward α:
// steel at 1.25 fy, no φ (21.6.5.1). 0 when P lies outside the section's
// axial range.
double column_Mpr(const Column_Material& material, const Column_Shape& shape, const std::vector<Column_Bar>& bars,
                  double alpha, double P);

// What the hoops of a rectangular column must meet, and what they may be.
struct Column_Hoop_Demand {
    double b = 0.0, h = 0.0;
    double cover = 0.0;        // clear cover to the hoops' outside
    double fc = 0.0, fyt = 0.0;
    double db = 0.0;           // main bar diameter
    long nx = 0, ny = 0;       // main bars on each face along b and along h
    double av_s[2] = {0, 0};   // shear Av/s of the confined zone: along b (legs ∥ b), along h (legs ∥ h)
    std::vector<long> sizes;   // hoop bar ids allowed, smallest first
    std::vector<double> spacings;  // preferred spacings, increasing
    long least_legs[2] = {2, 2};   // legs ∥ b and ∥ h the tie rules ask for
    double hx_max = 35.0;      // 21.6.4.2
    double s_min = 5.0;        // the closest hoops that can be placed
    double s_shear = 1e300;    // the shear's spacing limit, d/2 or d/4 (11.4.5)
    // A spiral's volumetric ratio over the whole height (10.9.3); the
    // middle zone's spiral pitch keeps it.
    double rho_spiral = 0.0;
};

// The hoops chosen for the confined length.
struct Column_Hoops {
    long bar = -1;
    long legs[2] = {0, 0};     // legs ∥ b, ∥ h
    double s = 0.0;            // spacing, cm
    double so = 0.0;           // spacing limit, 21.6.4.3
    double hx = 0.0;           // largest distance between legs, 21.6.4.2
    double ash_s[2] = {0, 0};  // Ash/s needed across b (legs ∥ h) and across h (legs ∥ b)
    double have[2] = {0, 0};   // Av/s of the legs ∥ b, ∥ h
    double rho_s = 0.0;        // a spiral's 4 Asp / (Dc s)
};

// Ash/s each way for a rectangle (21.6.4.4(b)): max(0.3 (Ag/Ach - 1), 0.09)
// fc'/fyt bc, bc and Ach to the hoops' outside; [0] across b, [1] across h.
// False when the core has no size.
bool column_Ash_s_RECT(double b, double h, double cover, double fc, double fyt, double out[2]);

// The least steel (Σ legs × bar area / s) among the allowed hoops that meets
// Ash and the shear each way with the spacing within 21.6.4.3: so at most a
// quarter of the least section size, 6 db and 10 + (35 - hx) / 3 cm, kept
// within 10 to 15 cm; and within the shear's s_shear (11.4.5). The spacing is the largest preferred one that
// serves, else the whole centimetres below the limit. False with the reason
// when no hoop serves.
bool column_design_hoops_RECT(const Column_Hoop_Demand& demand, Column_Hoops& out, CString& why);

// The volumetric ratio a circular hoop or spiral must reach (21.6.4.4(a)
// with 10.9.3): max(0.45 (Ag/Ach - 1), 0.12) fc'/fyt, Ag/Ach = D² / Dc², Dc
// = D - 2 cover the core to the outside of the hoop. False when the core
// has no size.
bool column_rho_s_CIRC(double D, double cover, double fc, double fyt, double& rho_s);

// Circles, circular hoops (two legs each way) or a spiral alike: ρs = 4 Ab
// / (Dc s) at least column_rho_s_CIRC; the spacing within 21.6.4.3 (D / 4,
// 6 db, 10 + (35 - hx)/3 kept in 10..15 cm, hx the chord between two
// neighbouring bars, which the hoop holds each); a spiral's clear pitch 2.5
// to 7.5 cm (7.10.4.3). nx is the bar count. The shear demand is av_s[0]
// (two legs).
bool column_design_hoops_CIRC(const Column_Hoop_Demand& demand, bool spiral, Column_Hoops& out, CString& why);

// The spacing limit of the middle zone (outside lo): 21.6.4.5 (6 db, 15 cm)
// for ductile columns, 7.10.5.2 (16 db, 48 tie diameters, the least section
// size) otherwise; and d / 2 (11.4.5.1) for each d above 0, d / 4 where
// quarter (given) holds for that direction (11.4.5.3: Vs > 1.06 √fc' bw d).
// The middle zone needs no confinement steel (Ash or ρs): its hoops carry
// the middle zone's shear within this spacing.
double column_middle_limit(bool ductile, double db, double dt, double least_size, const double d[2],
                           const bool* quarter = nullptr);

// A spiral (7.10.4) over one zone: its clear pitch s - dt within 2.5 to 7.5
// cm (7.10.4.3) and its volumetric ratio 4 Ab / (Dc s) at least rho (10.9.3).
// False with the reason otherwise.
bool column_spiral_pitch_ok(double s, double dt, double ab, double dc, double rho, CString* why = nullptr);

// The spiral ratio of 10.9.3 over the whole height: 0.45 (Ag/Ach - 1)
// fc'/fyt, Ag/Ach = D² / Dc², Dc = D - 2 cover. False when the core has no
// size.
bool column_rho_spiral(double D, double cover, double fc, double fyt, double& rho);

// The largest spacing for the middle zone with the legs of the confined
// zone: the preferred spacing (or whole centimetres) at most limit that
// gives each way at least av_s; never closer than the confined zone's s.
double column_middle_spacing(const Column_Hoops& hoops, double bar_area, const double av_s[2], double limit,
                             const std::vector<double>& spacings);

// What the middle zone of a rectangle asks: Av/s on the legs ∥ b and ∥ h
// (as Column_Hoop_Demand::av_s), and its spacing limit's inputs
// (column_middle_limit: ductile, d and the d/4 flags of each direction).
struct Column_Middle_Demand {
    double av_s[2] = {0, 0};
    bool ductile = false;
    double d[2] = {0, 0};
    bool quarter[2] = {false, false};
};

// The hoops of both zones of a rectangle by the design's rules, the one
// place the design and the drawn column's hoop recompute take them from:
// the confined length's by column_design_hoops_RECT, the middle zone's
// spacing with the same hoops by column_middle_spacing within
// column_middle_limit (with the chosen hoop's diameter). False with the
// reason when no hoop serves.
bool column_design_zones_RECT(const Column_Hoop_Demand& demand, const Column_Middle_Demand& middle,
                              Column_Hoops& hoops, double& s_middle, double& limit, CString& why);

// The middle zone's pitch of a spiral: as column_middle_spacing, and a
// spiral there too: clear pitch at most 7.5 cm and ρs at least rho (10.9.3)
// with the spiral's bar of diameter dt in the core Dc.
double column_middle_spacing_spiral(const Column_Hoops& hoops, double bar_area, double dt, double dc, double rho,
                                    const double av_s[2], double limit, const std::vector<double>& spacings);
