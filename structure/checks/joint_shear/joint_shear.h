#pragma once
// The arithmetic of the beam-column joint shear check, apart from the
// model: the effective joint width and the nominal strength, the beam bar
// forces and the verdict. kgf and cm.
//
//   Vn = gamma sqrt(fc') Aj, Aj = hc w, w = min over the beams framing in
//   along the frame of min(bw + hc, bw + 2x), x = (bc - bw) / 2 unless the
//   user gave it; Vu = T1 + C2 - Ve; OK when phi Vn > Vu (equal is NG).
//
//   gamma by the faces confined (ACI 318-11 21.7.4.1): a face is confined
//   where a beam framing into it is at least 3/4 of the column's width at
//   that face; 5.3 with four faces, 3.9 with three, else 3.2 (the code
//   allows 4.0 with three or two opposite faces).
#include "CString.h"

namespace vorn::joint_shear {

// One beam along the frame at the joint: its width and the distance x.
struct Beam_Width {
    bool present = false;
    double bw = 0.0;
    double x = 0.0;
};

// The four faces of a joint: left and right along the frame, up and down
// across it (the beams of the crossing frame line).
enum Face { Face_Left = 0, Face_Right = 1, Face_Up = 2, Face_Down = 3 };

// The beam framing into one face: its width and the column's width at that
// face (the section's extent measured along the face).
struct Face_Beam {
    bool present = false;
    double bw = 0.0;
    double column_width = 0.0;
};

struct Confinement {
    Face_Beam faces[4];
    bool confined[4] = {false, false, false, false};
    int beams = 0;     // beams framing in
    int confined_faces = 0;
    double gamma = 3.2;
};

// Whether the beam confines its face: bw >= 0.75 of the column's width
// there, the column's width known.
bool confines(const Face_Beam& face);

// The faces confined and gamma of a joint's four faces (Face order).
Confinement confinement(const Face_Beam (&faces)[4]);

// The report's line naming the faces counted as confined, each face with
// its beam's width against 3/4 of the column's, e.g.
// "     圍束面: 左,右 (梁寬 >= 0.75 柱寬: 左 50>=45, 右 50>=45, 上 40<45, 下 無梁)\n".
CString confinement_text(const Confinement& c);

struct Strength {
    double w = 0.0;   // effective joint width
    double Aj = 0.0;  // w hc
    double Vn = 0.0;
};

// x of a beam when the user gave none: (bc - bw) / 2.
inline double default_x(double bc, double bw) { return (bc - bw) * 0.5; }

// The nominal strength; its worked example is appended to text when given,
// with the confinement line (faces) after the count of beams framing in.
// Without any beam along the frame the width is the column's bc.
Strength nominal_strength(double gamma, int beams, double fc, double hc, double bc, const Beam_Width& left,
                          const Beam_Width& right, CString* text, const CString& faces = CString());

// The joint passes when phi Vn is above Vu.
inline bool passes(double phi, double Vn, double Vu) { return phi * Vn > Vu; }

}  // namespace vorn::joint_shear
