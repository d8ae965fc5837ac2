/*
 * Stores the two end-zone factors, depth factor first, for reading and writing alike.
 */
#include "CStirrup_Beam.h"

#include "CArchive.h"

void CStirrup_Beam::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << md_End_Range_Factor_H << md_End_Range_Factor_Ln;
    else
        ar >> md_End_Range_Factor_H >> md_End_Range_Factor_Ln;
}
