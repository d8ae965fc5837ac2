#pragma once
// A section of line members (columns, beams, braces): the building keeps
// them in "Frame Sections", members point to them. A section carries its
// material (a reference to a record of the building's "Materials", not
// owned), the ETABS 6 column redefinition and, once built, its outline
// curve. The shapes derive from it: rectangle, circle and ellipse; the base
// itself has no shape, no size and no outline.
//
// Section axes: x along the width b, y along the depth h, the origin at the
// centroid. The outline lies in that plane.
//
// Units: cm, cm², cm⁴.
//
// Stored form (after the record part): the material as a pointer id, the
// redefinition (see CVORN_ETABS6_Redefinition); the shapes add their sizes.
// The outline is not stored: reading a section builds it again.
#include <initializer_list>
#include <vector>

#include "CRecord.h"
#include "CString.h"
#include "CVORN_ETABS6_Redefinition.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class CKT_Curve;
class CKT_Material;
class CKT_Polyline;

class CKT_Frame_Section : public CRecord {
    DECLARE_SERIAL(CKT_Frame_Section)

public:
    // Analysis program ids whose shape names get_name_shape knows.
    enum : long { PROGRAM_ETABS2013 = 6 };

    CKT_Frame_Section();
    ~CKT_Frame_Section() override;
    // The record part, the material and the redefinition. The shapes copy
    // their sizes and build the outline again when the source has one.
    CKT_Frame_Section& operator=(const CKT_Frame_Section& other);

    CKT_Material* get_pMaterial() const { return mp_Material; }
    void set_pMaterial(CKT_Material* material) { mp_Material = material; }
    CVORN_ETABS6_Redefinition& get_ETABS6_Redefinition() { return mo_Redefinition; }
    const CVORN_ETABS6_Redefinition& get_ETABS6_Redefinition() const { return mo_Redefinition; }

    // ---- sizes and properties ------------------------------------------------
    // Extent along the section's x axis (b) and y axis (h); 0 without a shape.
    virtual double get_Width() const { return 0.0; }
    virtual double get_Depth() const { return 0.0; }
    virtual double cal_area() const { return 0.0; }
    // Second moment of area about the section's x axis (the axis along the
    // width, so the depth is the lever arm: b h³ / 12 for a rectangle) and
    // about its y axis; 0 without a shape.
    virtual double cal_I_x() const { return 0.0; }
    virtual double cal_I_y() const { return 0.0; }
    // 0 when other has the same shape and each size differs by no more than
    // tol; 1 otherwise (also for null, or for a section without shape).
    // Materials are not compared.
    virtual int compare(const CKT_Frame_Section* other, double tol) const;

    // ---- texts -----------------------------------------------------------------
    // The shape's short name ("RECT", "CIRC", "ELLIPSE"); empty without shape.
    // get_shape followed by get_dimension names a new section.
    virtual CString get_shape() const { return CString(); }
    // The sizes in cm, decimals only where needed: "40x60", "50" (the
    // diameter); empty without shape.
    virtual CString get_dimension() const { return CString(); }
    // The shape as the analysis program of that id names it: "Rectangular",
    // "Circle", "Ellipse", with "Concrete " in front for ETABS 2013 (id 6);
    // "?" without shape.
    virtual CString get_name_shape(long program) const;

    // ---- outline -----------------------------------------------------------------
    // The closed outline in the section plane, first point repeated at the
    // end; 0 (points emptied) without shape or with a size that is not
    // positive.
    virtual int get_outline_points(std::vector<MKT_Vector3d>& points) const;
    // Builds the outline curve from the current sizes: 1, or 0 (no curve)
    // when the section has no outline.
    int create_section_curve();
    // The outline curve, null until built or when the section has none.
    CKT_Curve* get_section_curve() const;

    void copy(CRecord* other) override;
    // The material, when it went.
    long release_links(const gone_records& gone) override;
    void Serialize(CArchive& ar) override;

protected:
    // Points of a closed curve sampled at this many equal angle steps.
    static constexpr int kCurveSegments = 72;
    // After the sizes were copied from other: the outline as other has it
    // (built again, or none).
    void copy_outline_state(const CKT_Frame_Section& other);
    // The closed outline of an ellipse of full axes a (along x) and b (along
    // y) about the origin: 0 (points emptied) unless both are positive.
    static int ellipse_outline(double a, double b, std::vector<MKT_Vector3d>& points);
    // A shape's Serialize: the frame section part, then the shape's sizes as
    // doubles in the order given; reading them builds the outline again.
    void serialize_sizes(CArchive& ar, std::initializer_list<double*> sizes);

private:
    CKT_Material* mp_Material = nullptr;
    CVORN_ETABS6_Redefinition mo_Redefinition;
    std::unique_ptr<CKT_Polyline> mp_Section_Curve;
};

// A text of a size in cm as the section names write it: one decimal at most,
// trailing zeros dropped ("40", "40.5").
CString frame_section_size_text(double value);
