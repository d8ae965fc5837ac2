#pragma once
// The working records of the strong-column/weak-beam ductility check of one
// RC column: the beams framing into each end joint with their seismic and
// probable moments, the joint sums and the column moment magnification
// factor δ, and the column's combined forces before and after the
// adjustment. Plain values: made on the stack or in vectors by the column's
// calculation, dropped when it returns. Every record copies deeply.
//
// Indices used throughout: direction 0 = X, 1 = Y; column end 0 = I (lower),
// 1 = J (upper); sense 0 = counterclockwise ("逆鐘"), 1 = clockwise ("順鐘");
// side 0 = the beams leaving the joint toward 180° (X) or 270° (Y), whose
// right end is at the joint ("左梁右端"), side 1 = toward 0° or 90° ("右梁左端").
// Moments in kgf·cm, forces in kgf, angles in degrees.
#include <cstdint>
#include <vector>

#include "CString.h"
#include "CVORN_Force.h"

class CKT_Beam_RC;

// The common first part of the beam and column records.
class CDuctile_Member_Line {
public:
    uint32_t mb_Flag : 1;  // cleared by every constructor; not used
    CDuctile_Member_Line() : mb_Flag(0) {}
    CDuctile_Member_Line(const CDuctile_Member_Line&) : mb_Flag(0) {}
    CDuctile_Member_Line& operator=(const CDuctile_Member_Line& other) {
        mb_Flag = other.mb_Flag;
        return *this;
    }
};

// One bending case of one beam end.
class CDuctile_BEnd {
public:
    CDuctile_BEnd() { init(); }
    void init() { md_As1 = md_As2 = md_d = md_Mp = 0.0; }

    double md_As1;  // top bars of the end core (cm2)
    double md_As2;  // bottom bars (cm2)
    double md_d;    // effective depth to the bars in tension (cm)
    double md_Mp;   // probable moment of this bending case (kgf·cm)
};

// The probable moments of one RC beam, filled by
// CKT_Beam_RC::Ductile_calculate.
class CDuctile_Beam : public CDuctile_Member_Line {
public:
    CDuctile_Beam() = default;
    void init() {
        for (auto& end : mo_End)
            for (auto& c : end) c.init();
    }
    // [end: 0 I, 1 J][case: 0 bottom bars in tension, 1 top bars in tension
    // times the T-beam factor]
    CDuctile_BEnd mo_End[2][2];
};

// One beam framing into a column-end joint, for one direction.
class CDuctile_JBeam {
public:
    CKT_Beam_RC* mp_Beam = nullptr;  // not owned
    int32_t ml_End = 0;              // the beam's end at the joint: 0 I, 1 J
    double md_Angle = 0.0;           // plan direction leaving the joint, [0, 360)
    double md_Me[2] = {0.0, 0.0};    // per sense: the seismic M3 at the joint end
    double md_Mp[2] = {0.0, 0.0};    // per sense: the probable moment resisting it
};

// One column-end joint, one direction.
class CDuctile_JointEQ {
public:
    std::vector<CDuctile_JBeam> mo_JBeams[2];  // per side
    double md_Me[2] = {0.0, 0.0};              // per sense: Σ|Me| cos²
    double md_Mp[2] = {0.0, 0.0};              // per sense: 1.2 Σ|Mp| cos²
    double md_Ratio[2] = {0.0, 0.0};           // per sense: Mp / Me, 0 when |Me| <= 1
    double md_Delta = 0.0;                     // δ, written by the joint calculation

    bool has_beams() const { return !mo_JBeams[0].empty() || !mo_JBeams[1].empty(); }
};

// One column end, one direction: the adjusted forces.
class CDuctile_CEndLoad {
public:
    double md_Me = 0.0;        // beam-moment method: the column's seismic moment here
    double md_Me_Delta = 0.0;  // beam-moment method: δ Me
    std::vector<CVORN_Force> mo_Forces;          // per seismic combination of the direction
    std::vector<CVORN_Force> mo_Forces_Ductile;  // the adjusted forces, same order
    double md_DF = 0.0;                           // Mnb method: the column's stiffness share
    std::vector<double> mo_Mnb;                   // Mnb method: per combination
    std::vector<double> mo_Mnc;                   // Mnb method: 1.2 DF Mnb
    double md_Mnc_Max = 0.0;                      // Mnb method with the extreme option
    double md_Reserved[2] = {0.0, 0.0};
};

class CDuctile_CEnd {
public:
    void init() {}
    CDuctile_JointEQ mo_JointEQ[2];  // per direction
    CDuctile_CEndLoad mo_Load[2];    // per direction
};

// The ductility data of one column, one calculation.
class CDuctile_Column : public CDuctile_Member_Line {
public:
    void init() {}
    CDuctile_CEnd mo_CEnd[2];  // per column end: 0 I (lower), 1 J (upper)
    CString mo_Message;        // empty while the calculation succeeds
};

class CVORN_Ctl_Ductile;

namespace vorn::ductile {

// The plan direction of a beam leaving a joint along (x, y), in [0, 360).
double plan_angle(double x, double y);
// Appends a copy of the beam record to every list of the end whose angle
// test holds, with tolerance t (degrees, bounds inclusive): X side 0 around
// 180°, X side 1 around 0° (and 360°), Y side 0 around 270°, Y side 1 around
// 90°. A beam at exactly 45° with t = 45 lands in two lists.
void sort_beam(const CDuctile_JBeam& beam, double t, CDuctile_CEnd& end);
// The joint's sums of one direction d: Me and Mp per sense with the weight
// cos² of each beam's deviation from its side's axis, Mp times 1.2, the
// ratios (0 when |Me| <= 1) and δ, the larger ratio; below_base gives
// δ = 1.0 (joints at and under the base floor's lower level).
void sum_joint(CDuctile_JointEQ& joint, long d, bool below_base);
// The start of every ductility run of a column or of the building: both
// joint lists and the plot list of the settings emptied (the plot records
// are their callers'), the output texts destroyed.
void reset_working_lists(CVORN_Ctl_Ductile& ctl);

}  // namespace vorn::ductile
