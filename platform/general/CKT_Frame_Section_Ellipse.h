#pragma once
// An elliptical frame section whose full axes are the width a (along the
// section's x axis) and the depth b (along its y axis), in cm.
//
// Stored form (after the frame section part): width and depth as doubles.
#include "CKT_Frame_Section.h"

class CKT_Frame_Section_Ellipse : public CKT_Frame_Section {
    DECLARE_SERIAL(CKT_Frame_Section_Ellipse)

public:
    CKT_Frame_Section_Ellipse() = default;
    CKT_Frame_Section_Ellipse(double width, double depth) : md_Width(width), md_Depth(depth) {}
    ~CKT_Frame_Section_Ellipse() override = default;
    CKT_Frame_Section_Ellipse& operator=(const CKT_Frame_Section_Ellipse& other);

    // The full axes alone; create_section_curve builds the outline for them.
    void set_size(double width, double depth) {
        md_Width = width;
        md_Depth = depth;
    }

    double get_Width() const override { return md_Width; }
    double get_Depth() const override { return md_Depth; }
    // π a b / 4
    double cal_area() const override;
    // With full axes: π a b³ / 64 about the x axis, π b a³ / 64 about y.
    double cal_I_x() const override;
    double cal_I_y() const override;
    int compare(const CKT_Frame_Section* other, double tol) const override;
    // "ELLIPSE"; "40x60" (a, then b).
    CString get_shape() const override { return "ELLIPSE"; }
    CString get_dimension() const override;
    CString get_name_shape(long program) const override;
    int get_outline_points(std::vector<MKT_Vector3d>& points) const override;

    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

private:
    double md_Width = 0.0;
    double md_Depth = 0.0;
};
