#pragma once
// The walled-beam settings of a story's beams: whether beam design takes
// the effect of a wall along a beam into account (a beam along a wall keeps
// the same bars over its length, is left out of bar balancing and, when it
// is too short to develop its neighbour's top bars, takes them), and the
// tolerance added to the development length of the main bars in that test
// (cm, 0 by default).
//
// Stored form: the switch as int32, the tolerance as a double.
#include <cstdint>

class CArchive;

class CWalledBeam {
public:
    bool operator==(const CWalledBeam& o) const = default;
    void Serialize(CArchive& ar);

    int32_t mb_Consider_Wall = 0;
    double md_Tol_Ld = 0.0;
};
