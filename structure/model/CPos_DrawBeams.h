#pragma once
// A hit on a beam drawing: the picked point, the drawn span and the beam
// drawing it belongs to, and the hit parameter (the span's index in the
// drawing plus 0.1 when the span's centre lies right of the pick, plus 0.9
// otherwise). Nothing is owned.
#include "MKT_Vector3d.h"

class CKT_DrawBeams;
class CKT_DrawSpan;

class CPos_DrawBeams {
public:
    CPos_DrawBeams() = default;

    void reset() {
        mp_DrawSpan = nullptr;
        mp_DrawBeams = nullptr;
    }
    int is_ready() const { return mp_DrawSpan && mp_DrawBeams ? 1 : 0; }
    // The same span of the same drawing; the point and the hit parameter are
    // not compared.
    int is_equal(const CPos_DrawBeams& other) const {
        return mp_DrawSpan == other.mp_DrawSpan && mp_DrawBeams == other.mp_DrawBeams ? 1 : 0;
    }

    MKT_Vector3d mo_Point;
    CKT_DrawSpan* mp_DrawSpan = nullptr;
    CKT_DrawBeams* mp_DrawBeams = nullptr;
    double md_Position = 0.0;
};
