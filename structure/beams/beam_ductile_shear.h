#pragma once
// The seismic design shear of a ductile RC girder (土木401-100 15.4.4,
// 15.5.5, 15.4.3.2): the probable moments of both ends with the bars in
// place, the shear they give over the clear span in each sway direction, the
// end design shears with the gravity shear, the ends where Vc is taken as 0
// and the design shear of every station; and the hoop spacing of the hinge
// zones.
//
// CCW is the sway from the J end towards the I end: the I end hogs (top bars
// in tension), the J end sags, and the seismic shear adds to the gravity
// shear at the I end; CW the other way. kgf, cm.
#include <vector>

#include "CKT_Beam_Section_Rebar.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CString.h"
#include "beam_rc_design.h"

namespace vorn::ductile {

// One layer of an end's bars: the depth of its centre from its own face
// (a top layer from the top face, a bottom layer from the bottom face) and
// its area (cm, cm²).
using BarLayer = Bar_Layer;

// The layers of a core's top and bottom bars, outer layer first, each at
// its own depth by the core's rule of bar centres (cover + hoop + db/2,
// each inner layer db + 2.5 further), the faces' cover + hoop given; layers
// without bars are left out.
void core_layers(const CKT_Beam_Section_Rebar_Core& core, double top_face_to_hoop_inside,
                 double bottom_face_to_hoop_inside, std::vector<BarLayer>& top, std::vector<BarLayer>& bottom);

struct SeismicShearInput {
    // Top and bottom bar areas at the I and the J end (cm²), top bars at dP
    // from the top face, bottom bars at dP from the bottom face (h = d + dP);
    // used when the layers below are not given.
    double Ast_I = 0, Asb_I = 0, Ast_J = 0, Asb_J = 0;
    // The end bars layer by layer, each at its own depth, in a section of
    // depth h: when layered, the probable moments take them.
    bool layered = false;
    double h = 0;
    std::vector<BarLayer> top_I, bottom_I, top_J, bottom_J;
    double fc = 0, fy = 0;
    // Strength factor and fy factor of the probable moment (1 and 1.25).
    double phi = 1.0, alpha = 1.25;
    double Es = 2.04e6, ecu = 0.003, beta1 = 0.85;
    double b = 0, d = 0, dP = 0;
    // Clear span (cm).
    double Ln = 0;
    // Gravity shears at the two ends (signed) and at every station.
    double Vw_I = 0, Vw_J = 0;
    std::vector<double> Vg;
};

struct SeismicShear {
    double Mpr1_CCW = 0, Mpr2_CCW = 0, Mpr1_CW = 0, Mpr2_CW = 0;
    double Shear_Seismic_CCW = 0, Shear_Seismic_CW = 0;
    double Vu_CCW_I = 0, Vu_CCW_J = 0, Vu_CW_I = 0, Vu_CW_J = 0;
    // 1 where the seismic shear is more than half the design shear: Vc is
    // taken as 0 there (15.5.5).
    int Vc0_CCW_I = 0, Vc0_CCW_J = 0, Vc0_CW_I = 0, Vc0_CW_J = 0;
    // Design shear of each station: Vg − seismic (CCW), Vg + seismic (CW).
    std::vector<double> Vp_CCW, Vp_CW;
};

// The probable moment of a section of width b whose bars lie in layers
// (depth from the compression face, area): the beam's layered strain
// compatibility (cal_layered_section_moment), c and M = φ Mn of it. M = 0
// without bars. 0 when the input is not a section (b, fc', fy, Es, εcu, β1,
// α or φ not positive, a layer of negative depth or area).
int layered_moment(double phi, double alpha, double fc, double fy, double Es, double ecu, double beta1, double b,
                   const std::vector<BarLayer>& layers, double& c, double& M);

// Fills out; 1, or 0 with the reason (out reset) when the clear span is not
// positive or an end's probable moment cannot be computed (no section).
int cal_seismic_shear(const SeismicShearInput& in, SeismicShear& out, CString& reason);

// Hoop spacing of the hinge zones (15.4.3.2): the least of d/4, 8 diameters
// of the main bar, 24 diameters of the hoop bar and 30 cm, plus increment
// (cm). Bars are ids of the active rebar table; 0 for an unknown bar or a d
// that is not positive.
double hinge_hoop_spacing(double d, long main_bar, long hoop_bar, double increment);

// The seismic shear and torsion design of the stations (21.5.4 with 11.5):
// each station of the end zones (within 0.5 wI + 2h of the I-end joint, or
// from L − 0.5 wJ − 2h on; no zone at an end without a column) and, when
// middle is on, the others, designed for Vp,CCW and Vp,CW with Vc = f Vc0.
// In an end zone f = end_factor when the seismic shear is more than half
// the largest |Vp| of the zone (strictly; both sways, with the seismic
// shear of the sway that gives it), else 1; in the middle middle_factor.
// The station of an end zone nearest its support is designed, for its
// larger sway, for no less than the support's design shear (Vu,CCW,I at I,
// Vu,CW,J at J), which also counts as the zone's largest shear. The station's torsion Tu (the largest |Tu| of
// its design combinations) adds 2 At/s to the hoops: Avtt/s = Av/s + 2 At/s,
// at least max(0.2 √fc', 3.5) b / fys, with the torsion spacing limit; the
// section limit of 11.5.3.1 is checked with Vp and the concrete's own Vc0.
// Records of skipped stations stay reset. A station that cannot be
// designed (Vs above 2.12 √fc' b d, or the torsion's section limit) gets
// "NG:ductile shear design Vp" with its sway, station, |Vp|, the Vs it
// asks, the limit and the reason (a torsion failure also its torsion
// message); the answer is the number of such records.
struct SeismicStationsInput {
    double fys = 0, fyl = 0, fc = 0, b = 0, d = 0, Av = 0, phi_v = 0.75;
    double wI = 0, wJ = 0, h = 0, L = 0;
    double end_factor = 0, middle_factor = 1;
    int middle = 1;
    std::vector<double> x;
    // The torsion tube of the section (cal_torsion_parameters) and the
    // torsion of each station (kgf·cm; none when empty). Without the tube
    // (Acp 0) no torsion is designed.
    double Acp = 0, Pcp = 0, Aoh = 0, Ph = 0, Ao = 0;
    std::vector<double> Tu;
};
// The zone of station x: 0 the I-end hinge zone, 2 the J-end one, else 1.
int seismic_zone(const SeismicStationsInput& in, double x);
long design_seismic_stations(const SeismicStationsInput& in, const SeismicShear& shear,
                             std::vector<CKT_Beam_Section_Rebar>& ccw, std::vector<CKT_Beam_Section_Rebar>& cw);

}  // namespace vorn::ductile
