#pragma once
// The design of one RC beam from its forces, on values: the beam gathers
// its section, materials, settings, stations, zones and the forces of every
// station of every design combination of every force file, and these
// functions run the whole design (flexure, shear, torsion, stirrup zones
// and rules, side bars; for a ductile girder also the 15.4.2 bar rules, the
// probable moments and the seismic shear design) and leave every result in
// one BeamDesign. kgf, cm.
#include <utility>
#include <vector>

#include "CKT_Beam_Section_Rebar.h"
#include "CString.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "beam_design_rules.h"
#include "beam_ductile_shear.h"
#include "beam_flexure_pass.h"

class CKT_ForceFile;
class CVORN_DesignCtl_BeamRC;

namespace vorn::beam_design {

// One station of one design combination of one force file.
struct BeamCase {
    long file = 0, combination = 0, station = 0;
    CString name;  // the combination's name
    double x = 0;  // the station (cm from end I)
    double Mu = 0, Vu = 0, Tu = 0;
};

struct BeamDesignInput {
    // Materials: concrete, main bars, stirrups, torsion bars; β1; steel Es
    // and concrete εcu for the probable moments.
    double fc = 0, fy = 0, fys = 0, fyl = 0, beta1 = 0.85, Es = 2.04e6, ecu = 0.003;
    // Section: b x h, d = h − d'top, the bar centres, Av = two legs of the
    // stirrup bar, the top cover.
    double b = 0, h = 0, d = 0, dP_top = 0, dP_bot = 0, Av = 0, cover_top = 4;
    // Bar sizes (ids of the rebar table) and the most bars in one layer.
    long rebar_top = -1, rebar_bottom = -1, stirrup = -1, torsion = -1;
    long top_per_layer = 0, bottom_per_layer = 0;
    // The beam.
    bool girder = false, short_beam = false, walled = false;
    // A single span whose two supports are of one kind (rule 2.4 applies).
    bool single_span_same_supports = false;
    double L = 0;           // centre-to-centre length
    double net_length = 0;  // clear span
    double wL = 0, wR = 0;  // support widths at the two ends (stirrup zones)
    double wI = 0, wJ = 0;  // column widths at the two ends (ductile hinge zones; 0 no column)
    double end_length = 0;  // length of an end stirrup zone
    double t1 = 0, t2 = 0;  // slab of the story and of the story below
    std::vector<std::pair<double, double>> walls_under, walls_on;
    // The design parameter's stirrup spacing limits (ends, middle).
    double limit_end = 0, limit_middle = 0;
    // The story's main-bar count limits (left/middle/right top least, top
    // most... as the story keeps them); used when use_limits.
    bool use_limits = false;
    long limits[12] = {};
    double phi_v = 0.75;
    // Stations and the top and bottom zones of the three sections.
    std::vector<double> x;
    long top_zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    long bottom_zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    // In file, combination, station order; only the flagged combinations.
    std::vector<BeamCase> cases;
    // Ductile: the gravity shears at the two ends and at every station.
    double Vw_I = 0, Vw_J = 0;
    std::vector<double> Vg;
    // Ductile with the longitudinal bars not designed: the top and bottom
    // bar areas at the I and J ends of the beam's drawing, when it has one.
    bool end_bars_given = false;
    double Ast_I = 0, Asb_I = 0, Ast_J = 0, Asb_J = 0;
};

// Everything of a design but the six section extremes: what a beam keeps of
// its last design (the extremes are in the beam's record).
struct BeamDesignSummary {
    // What the design was given (the reports print it).
    BeamDesignInput input;
    long method = 0;
    CString message;
    double As_Min = 0;
    long Fail_Moment = 0, Fail_Shear = 0, Fail_Torsion = 0;
    long Stirrup_Type = 0;
    double bounds[4] = {0, 0, 0, 0};
    long shear_zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    // The by-combination records (flexure, shear and torsion of each case).
    std::vector<CKT_Beam_Section_Rebar> Rebar_ByForce;
    // The per-station extremes.
    std::vector<CKT_Beam_Section_Rebar_Extreme> Extreme_Stations;
    CVORN_MemberRebar_BeamRC rebar;
    vorn::beam_rules::SideBars side;
    // Ductile girders.
    long Ductile_Fail_Moment = 0, Ductile_Fail_Shear = 0, Ductile_Fail_Torsion = 0;
    int Ductile_Adjusted_Top[3] = {0, 0, 0}, Ductile_Adjusted_Bot[3] = {0, 0, 0};
    CString Ductile_Message;
    vorn::ductile::SeismicShear seismic;
    std::vector<CKT_Beam_Section_Rebar> Rebar_Vp_CCW, Rebar_Vp_CW;
    double hinge_spacing = 0;
};

struct BeamDesign : BeamDesignSummary {
    // The three section extremes, and for a ductile girder those before its
    // bar rules.
    CKT_Beam_Section_Rebar_Extreme Extreme_LMR[3];
    CKT_Beam_Section_Rebar_Extreme Extreme_Before_Ductile[3];
};

// The design from the analysis program's rebar (method 3): program holds
// the program's required steel of every station, already amplified by the
// story; cantilever as the beam. 1, or 0 with the reason (no stations).
int design_by_program(const BeamDesignInput& in, const std::vector<CKT_Beam_Section_Rebar_Extreme>& program,
                      bool cantilever, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out);

// Whether the file has combinations chosen for design; a file without
// designs all of its combinations, so that no beam passes for no forces.
bool has_chosen_combinations(CKT_ForceFile& file);
// Whether combination c of the file is designed.
bool is_designed_combination(CKT_ForceFile& file, long c, bool chosen);

// The least tension steel of the section: the larger of 14/fy and
// 0.8 √fc'/fy, times b d.
double As_min(double fc, double fy, double b, double d);

// The non-ductile design of a beam: 1, or 0 with out.message saying why
// (every failed flexural case named; the first failed shear or torsion
// case named, the rest not designed).
int design_non_ductile(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, BeamDesign& out);

// The least net tensile strain of a beam's extreme tension layer at its
// nominal strength (ACI 318-11 10.3.5).
constexpr double kLeastBeamStrain = 0.004;

// One face of one section of a beam checked on its bars: Mu the largest
// moment the face's bars pull for over the section's zone (kgf·cm, 0 when
// none: nothing is asked), φMn of the bars with every layer of both faces
// at its own depth (strain compatibility, 10.2), c and εt of the extreme
// tension layer, φ by εt (9.3.2); ok when φMn ≥ Mu and εt ≥ 0.004.
struct FaceCheck {
    double Mu = 0.0, phiMn = 0.0, c = 0.0, et = 0.0, phi = 0.0;
    bool ok = true;
};

// The check of a beam's stored bars, the one every step that changes a
// section's bars calls: faces[z][f] for the left, middle and right
// sections (z) with the top (f = 0, hogging) or the bottom bars (f = 1) in
// tension, against the moments of the design's cases (in.cases by zone).
// 1 when every face holds.
int check_section_bars(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core core[3], FaceCheck faces[3][2]);

// The same check with its mending: a face short of Mu takes one bar more at
// a time, to its tension bars while εt ≥ 0.005, else (or when εt < 0.004
// alone) to the pressed face, laid out again by the bars a layer of the
// width takes (in.top_per_layer / in.bottom_per_layer); never beyond five
// layers, As,max (0.04 b d, for a ductile girder that of 15.4.2.1) or the
// story's most bars (in.use_limits). With add off nothing is added. A
// ductile girder's bars also keep 21.5.2 (土木401-100 15.4.2) wherever a step
// leaves them: at each end section each face at least (m + 1)/2 of the
// other's bars and φMn+ at least half φMn- (bottom bars added while short),
// every face at least (T + 3)/4 of the most bars of its face, and every face
// within As,max of 15.4.2.1 whether or not it is asked to carry a moment.
// 1 (with *added when bars were added), or 0 with the message "NG: <step>後
// <section> <face> <bars> φMn = .. tf-m < Mu = .. tf-m[, εt = .. < 0.004]"
// (the section's own Mu), or naming the ductile rule missed (21.5.2.1,
// 21.5.2.2).
int check_stored_bars(const BeamDesignInput& in, CKT_Beam_Section_Rebar_Core core[3], bool add, bool ductile,
                      const char* step, CString& message, bool* added = nullptr);

// The side bars' rule of a beam: the depth past which a beam takes them
// for its depth and their largest spacing (design settings 5.2 and 5.3); a
// deep beam by its span (ln ≤ 4 h, ACI 318-11 11.7.1) takes them whatever
// its depth (11.7.4.2, Avh ≥ 0.0015 bw s2), at most min(d/5, 30) apart.
void side_bar_rule(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, double& deep_depth, double& spacing);

// The size limits of a ductile girder (ACI 318-11 21.5.1, 土木401-100
// 15.4.1): bw/h at least 0.3, bw at least 25 cm, the clear span at least
// 4 d. 1, or 0 with the message naming each limit missed with its values.
int ductile_size_limits(const BeamDesignInput& in, CString& message);

// The ductile design of a girder (φ and the fy factor of the probable
// moment): 1, or 0 with the reason in out.message (a 15.4.2.1 failure or a
// girder outside the size limits above also in out.Ductile_Message). A
// station whose seismic shear cannot be designed (Vs above 2.12 √fc' b d,
// or the torsion's section limit) makes the girder NG: out.message names
// each such station with its sway, |Vp|, Vs, the limit and the reason, and
// nothing further is designed. The probable moments take every layer of
// the end bars at its own depth.
// With final_bars (the girder's three cores after a later step changed its
// bars) the bars are not designed: the girder takes those, and its seismic
// shear and hoops are designed from them; bars the section cannot hold (a
// layer beyond the bars one layer of the width takes, in.top_per_layer /
// in.bottom_per_layer, or a face beyond As,max of 15.4.2.1) are NG with
// the section, the face and the reason, and nothing further is designed.
int ductile_design(const BeamDesignInput& in, const CVORN_DesignCtl_BeamRC& ctl, double phi, double alpha,
                   BeamDesign& out, const CKT_Beam_Section_Rebar_Core* final_bars = nullptr);

}  // namespace vorn::beam_design
