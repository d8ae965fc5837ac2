#pragma once
// Slab parameters of a story: the thickness of its own slab and of the slab
// below it (cm); 0 until the model gives them.
//
// Stored form: the two thicknesses as doubles.
class CArchive;

class CKT_Parameter_RC_Slab {
public:
    double get_Thickness() const { return md_Thickness; }
    double get_Thickness_Lower() const { return md_Thickness_Lower; }
    void set_Thickness(double t) { md_Thickness = t; }
    void set_Thickness_Lower(double t) { md_Thickness_Lower = t; }

    void Serialize(CArchive& ar);

private:
    double md_Thickness = 0.0;
    double md_Thickness_Lower = 0.0;
};
