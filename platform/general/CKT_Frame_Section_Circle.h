#pragma once
// A circular frame section of radius r, in cm. Width and depth are both the
// diameter.
//
// Stored form (after the frame section part): the radius as a double.
#include "CKT_Frame_Section.h"

class CKT_Frame_Section_Circle : public CKT_Frame_Section {
    DECLARE_SERIAL(CKT_Frame_Section_Circle)

public:
    CKT_Frame_Section_Circle() = default;
    explicit CKT_Frame_Section_Circle(double radius) : md_Radius(radius) {}
    ~CKT_Frame_Section_Circle() override = default;
    CKT_Frame_Section_Circle& operator=(const CKT_Frame_Section_Circle& other);

    double get_radius() const { return md_Radius; }
    // The radius alone; create_section_curve builds the outline for it.
    void set_radius(double radius) { md_Radius = radius; }
    double get_diameter() const { return 2.0 * md_Radius; }

    double get_Width() const override { return get_diameter(); }
    double get_Depth() const override { return get_diameter(); }
    // π r²
    double cal_area() const override;
    // π r⁴ / 4 about either axis
    double cal_I_x() const override;
    double cal_I_y() const override { return cal_I_x(); }
    int compare(const CKT_Frame_Section* other, double tol) const override;
    // "CIRC"; the diameter ("50").
    CString get_shape() const override { return "CIRC"; }
    CString get_dimension() const override { return frame_section_size_text(get_diameter()); }
    CString get_name_shape(long program) const override;
    int get_outline_points(std::vector<MKT_Vector3d>& points) const override;

    void copy(CRecord* other) override;
    void Serialize(CArchive& ar) override;

private:
    double md_Radius = 0.0;
};
