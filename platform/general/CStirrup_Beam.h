#pragma once
// The stirrup end zones of a beam: the zone at each end reaches the larger
// of md_End_Range_Factor_H times the beam depth and md_End_Range_Factor_Ln
// times the clear span.
//
// Stored form: the two factors as doubles.
class CArchive;

class CStirrup_Beam {
public:
    bool operator==(const CStirrup_Beam& o) const = default;
    void Serialize(CArchive& ar);

    double md_End_Range_Factor_H = 0.0;
    double md_End_Range_Factor_Ln = 0.25;
};
