/*
 * Clears, accumulates, indexes and archives one force record. Repeated add() calls on a cleared
 * record build up a factored sum.
 */
#include "CVORN_Force.h"

#include "CArchive.h"

void CVORN_Force::init() { *this = CVORN_Force(); }

void CVORN_Force::add(double factor, const CVORN_Force& other) {
    // With P at 100, adding 1.5 times a record whose P is 40 gives 160.
    md_P += factor * other.md_P;
    md_V2 += factor * other.md_V2;
    md_V3 += factor * other.md_V3;
    md_T += factor * other.md_T;
    md_M2 += factor * other.md_M2;
    md_M3 += factor * other.md_M3;
}

double& CVORN_Force::component(int i) {
    switch (i) {
        case 0: return md_P;
        case 1: return md_V2;
        case 2: return md_V3;
        case 3: return md_T;
        case 4: return md_M2;
        default: return md_M3;
    }
}

// Both overloads share one switch; the cast is harmless because the other overload only selects a
// member.
double CVORN_Force::component(int i) const { return const_cast<CVORN_Force*>(this)->component(i); }

void CVORN_Force::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << ml_Type << ml_File << ml_Load << ml_Loc << md_Reserved;
        ar << md_P << md_V2 << md_V3 << md_T << md_M2 << md_M3;
        return;
    }
    ar >> ml_Type >> ml_File >> ml_Load >> ml_Loc >> md_Reserved;
    ar >> md_P >> md_V2 >> md_V3 >> md_T >> md_M2 >> md_M3;
}
