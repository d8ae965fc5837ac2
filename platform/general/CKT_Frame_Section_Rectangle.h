#pragma once
// A rectangular frame section of width b (along the section's x axis) and
// depth h (along its y axis), in cm.
//
// Stored form (after the frame section part): width and depth as doubles.
#include "CKT_Frame_Section.h"

class CKT_Frame_Section_Rectangle : public CKT_Frame_Section {
    DECLARE_SERIAL(CKT_Frame_Section_Rectangle)

public:
    CKT_Frame_Section_Rectangle() = default;
    CKT_Frame_Section_Rectangle(double width, double depth) : md_Width(width), md_Depth(depth) {}
    ~CKT_Frame_Section_Rectangle() override = default;
    CKT_Frame_Section_Rectangle& operator=(const CKT_Frame_Section_Rectangle& other);

    // The sizes alone; create_section_curve builds the outline for them.
    void set_size(double width, double depth) {
        md_Width = width;
        md_Depth = depth;
    }
    void set_Width(double width) { md_Width = width; }
    void set_Depth(double depth) { md_Depth = depth; }

    double get_Width() const override { return md_Width; }
    double get_Depth() const override { return md_Depth; }
    // b h
    double cal_area() const override { return md_Width * md_Depth; }
    // b h³ / 12 and h b³ / 12
    double cal_I_x() const override;
    double cal_I_y() const override;
    int compare(const CKT_Frame_Section* other, double tol) const override;
    // "RECT"; "40x60" (b, then h).
    CString get_shape() const override { return "RECT"; }
    CString get_dimension() const override;
    CString get_name_shape(long program) const override;
    // Five points counter-clockwise from (-b/2, -h/2).
    int get_outline_points(std::vector<MKT_Vector3d>& points) const override;

    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

private:
    double md_Width = 0.0;
    double md_Depth = 0.0;
};
