#pragma once
// A text record: a line of text laid in the x-y plane of its placement plane,
// reading along the plane's x axis.
//
// Size: every character is `width` wide per display column (a Chinese
// character takes two columns) and `height` high.
//
// Placement code: which point of the text's box lies at the plane's origin.
// The codes run up the columns of the box: 1, 2, 3 on its left edge (bottom,
// middle, top), 4, 5, 6 on its vertical centre line, 7, 8, 9 on its right
// edge. So 1 starts the text at the origin, 5 centres it there and 8 ends it
// there, centred in height.
//
// Option bits: a 32-bit word of flags kept for the view and the writers.
//
// The record's attribute is a CAttribute_Obj, whose 2-D switch lets a label
// be drawn flat in the view.
//
// Stored form (after the record part): the text, width and height
// (doubles), the placement code (int32), the option bits (uint32) and the
// plane (nine doubles).
#include "CRecord.h"
#include "MKT_ReferencePlane.h"

class CKT_String : public CRecord {
    DECLARE_SERIAL(CKT_String)

public:
    CKT_String();
    ~CKT_String() override = default;
    CKT_String& operator=(const CKT_String& other);

    const CString& get_string() const { return mo_String; }
    void set_string(const char* text) { mo_String = text; }

    double get_text_width() const { return md_Width; }
    double get_text_height() const { return md_Height; }
    // Both sizes must be positive and finite; otherwise answers 0 and changes
    // nothing.
    int set_text_size(double width, double height);

    long get_placement() const { return ml_Placement; }
    // Codes 1 to 9; another code answers 0 and changes nothing.
    int set_placement(long code);
    // What the two setters above take.
    static bool is_valid_size(double size);
    static bool is_valid_placement(long code);

    DWORD get_mmOption() const { return mu_Option; }
    void set_mmOption(DWORD bits) { mu_Option = bits; }
    // Sets or clears bit 0 .. 31; other bit numbers are ignored.
    void set_option_bit(int bit, int on);
    int get_option_bit(int bit) const;

    const MKT_ReferencePlane& get_plane() const { return mo_Plane; }
    void set_plane(const MKT_ReferencePlane& plane) { mo_Plane = plane; }
    // The text's position is the origin of its plane.
    const MKT_Vector3d& get_position() const { return mo_Plane.get_origin(); }
    void set_position(const MKT_Vector3d& position) { mo_Plane.set_origin(position); }

    // The text's box in plane coordinates (lower left x0, y0; upper right
    // x1, y1) as the placement code puts it. 0 for an empty text.
    int inq_text_box(double& x0, double& y0, double& x1, double& y1) const;

    void Serialize(CArchive& ar) override;
    // Record part and attribute values as CRecord::copy, and the text's own
    // values when the other record is a text.
    void copy(CRecord* other) override;
    // Draws the text; an empty text draws nothing.
    void disp_ele() override;
    // The box of the text's four corners in space; 0 (box untouched) for an
    // empty text.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // The plane goes from the given plane's coordinates to the enclosing
    // space (moved by the offset when one is given); the sizes stay.
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    // Reflects the text's plane in the plane's x-y plane, so the text comes
    // out as the mirror image of itself.
    int mirror(MKT_ReferencePlane& plane) override;

private:
    CString mo_String;
    double md_Width = 10.0;
    double md_Height = 10.0;
    long ml_Placement = 1;
    DWORD mu_Option = 0;
    MKT_ReferencePlane mo_Plane;
};
