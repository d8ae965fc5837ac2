#pragma once
// The base of the steel frame sections made of plates: a depth D (along the
// section's y axis), a width B (along its x axis), the flange thickness tf
// and the web thickness tw, in cm, as an analysis program's I/Wide Flange
// and Box/Tube sections give them. The take-off weighs a steel member whose
// section no steel table holds by these sizes.
//
// Stored form (after the frame section part): D, B, tf and tw as doubles.
#include "CKT_Frame_Section.h"

class CKT_Frame_Section_Plated : public CKT_Frame_Section {
    DECLARE_SERIAL(CKT_Frame_Section_Plated)

public:
    CKT_Frame_Section_Plated() = default;
    CKT_Frame_Section_Plated(double depth, double width, double flange, double web)
        : md_Depth(depth), md_Width(width), md_Flange(flange), md_Web(web) {}
    ~CKT_Frame_Section_Plated() override = default;
    CKT_Frame_Section_Plated& operator=(const CKT_Frame_Section_Plated& other);

    void set_size(double depth, double width, double flange, double web) {
        md_Depth = depth;
        md_Width = width;
        md_Flange = flange;
        md_Web = web;
    }
    double get_Width() const override { return md_Width; }
    double get_Depth() const override { return md_Depth; }
    double get_Flange_Thickness() const { return md_Flange; }
    double get_Web_Thickness() const { return md_Web; }

    // 0 when other is of the same class and each size differs by no more
    // than tol.
    int compare(const CKT_Frame_Section* other, double tol) const override;
    // "30x15x0.9x0.65": D, B, tf, tw.
    CString get_dimension() const override;

    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

protected:
    double md_Depth = 0.0;
    double md_Width = 0.0;
    double md_Flange = 0.0;
    double md_Web = 0.0;
};
