#pragma once
// Section design of rectangular RC beams: flexure, shear, torsion, the
// nominal and probable moment strength of a given section, and the small
// quantities these need (β1, the depth of the bar centre, the torsion
// section properties, the clear distance between bars).
//
// Units: cm, cm², kgf, kgf·cm, kgf/cm². The rules are those of 土木401-100
// (ACI 318-11 in kgf and cm); docs/engineering.md gives each formula with
// its clause and a worked example.
//
// Every int result is 1 on success. A failure never leaves inf or NaN in a
// record: the values it would have written are 0 and the record's message
// (the torsion message for torsion) says why.
#include <vector>

#include "CString.h"

class CKT_Beam_Section_Rebar;
class CKT_Beam_Section_Rebar_Core;

// β1 of the equivalent rectangular stress block:
// 0.85 - 0.05 (fc' - 280) / 70, within [0.65, 0.85].
double beam_RC_cal_beta1(double fc);

// The least tension steel of a beam section (ACI 318-11 10.5.1):
// max(0.8 √fc', 14) b d / fy, the larger of the two ratios. 0 when fy, b or
// d is not positive.
double beam_RC_cal_As_min(double fc, double fy, double b, double d);

// d': the depth of the centre of the main bars from the face of the beam,
// cover (clear, to the stirrup) + stirrup diameter + half the main bar
// diameter. Bar sizes are ids of the active rebar table.
double cal_dP(double cover, long rebar_main, long rebar_stirrup);

// Vc by the detailed equation (ACI 318-11 eq. 11-5):
// Vc = (0.5 √fc' + 176 ρw Vu d / Mu) b d ≤ 0.93 √fc' b d, with
// Vu d / Mu ≤ 1 (and taken as 1 where Mu is 0) and ρw = As / (b d).
// Answers 0 when b or d is not positive.
double cal_Vc_by_eq_4_5(double fc, double b, double d, double Vu, double Mu, double As);

// The thin-walled tube of a rectangular section: Acp = b h, Pcp = 2 (b + h);
// the stirrup's centre line at cover + half the stirrup diameter from each
// face gives x0, y0, Aoh = x0 y0, Ph = 2 (x0 + y0), Ao = 0.85 Aoh. The main
// bar size is accepted for the callers' sake; the tube does not depend on
// it. 0 (all five 0) when the stirrup's centre line leaves no core.
int cal_torsion_parameters(double cover, long rebar_main, long rebar_stirrup, double b, double h, double& Acp,
                           double& Pcp, double& Aoh, double& Ph, double& Ao);

// Flexural design. Mu > 0 puts the bottom bars in tension, Mu < 0 the top
// bars. c_d_max is the design control's limit of the neutral-axis depth c/d
// for a singly reinforced section (0.375 keeps it tension-controlled, φ =
// 0.9); past it the section is doubly reinforced with the compression steel
// at d'top or d'bot. As_min, when given and positive, is the least tension
// steel. Fills Ast, Asb, the two parts of the tension steel (the concrete
// couple and the steel couple) and the message (the check text). Answers 0,
// with Ast = Asb = 0 and the message saying why, when the section cannot
// carry Mu: more tension steel than ρ = 0.04 b d, compression steel that
// does not reach compression, or dimensions that are not positive.
int design_moment_beam_RC_section_rectangle(double fy, double fc, double beta1, double c_d_max, double b, double d,
                                            double dP_top, double dP_bot, double Mu, const double* As_min,
                                            CKT_Beam_Section_Rebar& r);

// Shear design with vertical stirrups: Vs = |Vu| / φv - Vc must not exceed
// 2.12 √fc' b d (0, message set, when it does). Av/s = Vs / (fys d), at
// least max(0.2 √fc', 3.5) b / fys when |Vu| > φv Vc / 2; 0 below that.
// The spacing limit is min(d/2, 60), or min(d/4, 30) when Vs > 1.06 √fc' b
// d; Sv.Max = min(Av / (Av/s), limit) (the limit when Av/s is 0). Vc0 (0.53
// √fc' b d) is the simple Vc the limits are measured against. Fills Av,
// Av/s, Avtt/s (= Av/s), Sv.Max, Vs and the message; keeps |Vu| and Vc for
// the torsion check.
int design_shear_beam_RC_section_rectangle(double fys, double fc, double b, double d, double Av, double phi_v,
                                           double Vu, double Vc, double Vc0, CKT_Beam_Section_Rebar& r);

// Torsion design (thin-walled tube, θ = 45°), after the shear design of the
// same record. Below φ 0.27 √fc' Acp² / Pcp torsion is neglected (At/s =
// Al = 0, St.Max = Sv.Max: torsion sets no stricter spacing). Else the section must satisfy √((Vu/(b d))² + (Tu Ph / (1.7
// Aoh²))²) ≤ φ (Vc / (b d) + 2.12 √fc'); At/s = Tu / (φ 2 Ao fys); Al = At/s
// Ph fys / fyl, at least 1.33 √fc' Acp / fyl - max(At/s, 1.75 b / fys) Ph
// fys / fyl; St.Max = min(Ph / 8, 30); Avtt/s = Av/s + 2 At/s, at least
// max(0.2 √fc', 3.5) b / fys. φ is the design code's φ of torsion. Av is
// the area of one stirrup set (kept for the record). 0, torsion message
// set, when the section is too small or a dimension is not positive.
int design_torsion_beam_RC_section_rectangle(double fys, double Av, double fyl, double fc, double b, double h,
                                             double d, double Acp, double Pcp, double Aoh, double Ph, double Ao,
                                             double Tu, CKT_Beam_Section_Rebar& r);

// Moment strength of a doubly reinforced rectangular section by strain
// compatibility: εcu at the compression face, the equivalent stress block
// 0.85 fc' over β1 c, steel stress Es ε within ±α fy (α = 1.25 for the
// probable moment), the concrete the compression bars displace taken off.
// As_c is the steel at the compression face (at d'), As_t at the tension
// face (at d). With φ < 1 the φ given is the tension-controlled one and is
// lowered by the net tensile strain εt: 0.65 at εt ≤ fy / Es, linear to φ at
// 0.005. φ = 1 (probable moment) is used as given.
// The value form answers φ Mn (0 when the input is not a section).
double cal_rectangle_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                    double beta1, double b, double d, double dP, double As_c, double As_t);
// The same, giving the neutral-axis depth c and φ Mn; 0 when the input is
// not a section (b, d, fc', fy, Es, εcu not positive, d' not below d, a
// negative area).
int cal_rectangle_section_momentx(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                  double beta1, double b, double d, double dP, double As_c, double As_t, double& c,
                                  double& M);
// The text form: the worked steps (c, a, strains, stresses, forces, φ, Mn,
// φ Mn) appended to steps. Answers as cal_rectangle_section_momentx.
int cal_rectangle_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu,
                                 double beta1, double b, double d, double dP, double As_c, double As_t,
                                 CString& steps);

// One layer of bars: the depth of its centre from the compression face
// and its area.
struct Bar_Layer {
    double depth = 0.0;
    double area = 0.0;
};
struct Layered_Moment {
    double c = 0.0, a = 0.0, Cc = 0.0;
    double dt = 0.0;  // depth of the extreme tension layer (the deepest with bars)
    double et = 0.0;  // net tensile strain there
    double phi = 0.0, Mn = 0.0, M = 0.0;  // M = φ Mn
};
// Moment strength of a rectangular section whose bars lie in layers, each
// at its own depth (ACI 318-11 10.2): strain compatibility as above, every
// layer strained εcu (c - y) / c whether it ends in tension or compression,
// the moment taken about the extreme tension layer and φ (when below 1)
// lowered by the net tensile strain there. A section without bars answers
// M = 0. 0 when the input is not a section (b, fc', fy, Es, εcu, β1 not
// positive, no layer, a negative depth or area).
int cal_layered_section_moment(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1,
                               double b, const std::vector<Bar_Layer>& layers, Layered_Moment& out);

// The moment strength of a beam end from the bars of its core: every
// layer of the top and the bottom bars at its own depth
// (CKT_Beam_Section_Rebar_Core::layer_centre with the top and bottom
// covers), the bottom bars in tension (bottom_in_tension) or the top bars,
// by cal_layered_section_moment with φ (ψ) and α as given, β1 of fc'. d is
// the depth of the centroid of the group in tension, the As the areas of
// the two groups. Without bars in tension M = 0. Every check that asks a
// beam end's nominal or probable moment from its bars asks it here.
struct Beam_End_Moment {
    double As_Top = 0.0, As_Bot = 0.0;
    double d = 0.0;
    Layered_Moment m;
};
int cal_beam_end_moment(const CKT_Beam_Section_Rebar_Core& core, bool bottom_in_tension, double b, double h,
                        double cover_top, double cover_bottom, double phi, double alpha, double fc, double fy,
                        double Es, double ecu, Beam_End_Moment& out);

// Clear distance between the n bars of one layer across b:
// (b - 2 cover - 2 stirrup diameter - n main diameter) / (n - 1). 0 when n
// is below 2 (no distance between bars) or b is not positive.
int cal_rebar_net_distance(double b, double cover, long rebar_main, long rebar_stirrup, long n, double& distance);
