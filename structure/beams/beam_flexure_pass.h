#pragma once
// The passes of an RC beam design over its forces. Flexure: every station
// of every design combination of every force file designed for its Mu,
// then the extremes of each station and of each section (left, middle,
// right; top bars over the top zone's stations, bottom bars over the bottom
// zone's); a failed case does not stop the pass and the message names every
// failed case. Shear and torsion: below.
#include <vector>

#include "CKT_Beam_Section_Rebar.h"
#include "CString.h"

namespace vorn::beam_design {

struct FlexureCase {
    long file = 0, combination = 0, station = 0;
    CString name;  // the combination's name, for messages
    double x = 0;  // the station's place (cm), for messages
    double Mu = 0;
};

struct FlexureInput {
    double fy = 0, fc = 0, beta1 = 0.85, c_d_max = 0.375;
    double b = 0, d = 0, dP_top = 0, dP_bot = 0;
    // The least tension steel passed to the section design; none when
    // use_As_min is 0.
    int use_As_min = 1;
    double As_min = 0;
    long stations = 0;
    // In file, combination, station order; only the combinations to design.
    std::vector<FlexureCase> cases;
    // First and last station of the top and the bottom zone of each section
    // (−1 none).
    long top_zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    long bottom_zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};

struct FlexureResult {
    long failures = 0;
    CString message;
    std::vector<CKT_Beam_Section_Rebar> records;  // one per case
    std::vector<CKT_Beam_Section_Rebar_Extreme> stations;
    CKT_Beam_Section_Rebar_Extreme sections[3];
};

// Runs the pass; the failure count (0 when every case was designed). A beam
// without stations is one failure with the message "no force data !".
long design_flexure(const FlexureInput& in, FlexureResult& out);

// The shear and torsion pass: every case designed for Vu and Tu (Vc by
// eq. 11-5 with the case's flexural steel when detailed_Vc, else 0.53 √fc'
// b d), the spacing s of each case (Sv,max, Av/(Avtt/s), St,max), then the
// extremes of each station (Al max, s min, Av/s, At/s, Avtt/s max with
// their cases) and of each stirrup zone. The first failed case stops the
// pass: 0 with the message naming it; else 1.
struct ShearCase {
    long file = 0, combination = 0, station = 0;
    CString name;
    double x = 0;
    double Mu = 0, Vu = 0, Tu = 0;
};

struct ShearInput {
    double fys = 0, fyl = 0, fc = 0, b = 0, h = 0, d = 0, Av = 0, phi_v = 0.75;
    int detailed_Vc = 0;
    // The tube of the section (cal_torsion_parameters).
    double Acp = 0, Pcp = 0, Aoh = 0, Ph = 0, Ao = 0;
    long stations = 0;
    std::vector<ShearCase> cases;
    // Flexural records of the same cases (for eq. 11-5); may be empty.
    const std::vector<CKT_Beam_Section_Rebar>* flexure = nullptr;
    // First and last station of the left, middle and right stirrup zone.
    long zone[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};

struct ShearResult {
    long fail_shear = 0, fail_torsion = 0;
    CString message;
    std::vector<CKT_Beam_Section_Rebar> records;
    std::vector<CKT_Beam_Section_Rebar_Extreme> stations;
    CKT_Beam_Section_Rebar_Extreme sections[3];
};

int design_shear_torsion(const ShearInput& in, ShearResult& out);

}  // namespace vorn::beam_design
