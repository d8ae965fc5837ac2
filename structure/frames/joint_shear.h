#pragma once
// The arithmetic of the beam-column joint shear check, apart from the
// model: the effective joint width and the nominal strength, the beam bar
// forces and the verdict. kgf and cm.
//
//   Vn = gamma sqrt(fc') Aj, Aj = hc w, w = min over the beams framing in
//   along the frame of min(bw + hc, bw + 2x), x = (bc - bw) / 2 unless the
//   user gave it; Vu = T1 + C2 - Ve; OK when phi Vn > Vu (equal is NG).
#include "CString.h"

namespace vorn::joint_shear {

// One beam along the frame at the joint: its width and the distance x.
struct Beam_Width {
    bool present = false;
    double bw = 0.0;
    double x = 0.0;
};

struct Strength {
    double w = 0.0;   // effective joint width
    double Aj = 0.0;  // w hc
    double Vn = 0.0;
};

// x of a beam when the user gave none: (bc - bw) / 2.
inline double default_x(double bc, double bw) { return (bc - bw) * 0.5; }

// The nominal strength; its worked example is appended to text when given.
// Without any beam along the frame the width is the column's bc.
Strength nominal_strength(double gamma, int beams, double fc, double hc, double bc, const Beam_Width& left,
                          const Beam_Width& right, CString* text);

// The joint passes when phi Vn is above Vu.
inline bool passes(double phi, double Vn, double Vu) { return phi * Vn > Vu; }

}  // namespace vorn::joint_shear
