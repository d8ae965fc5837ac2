#pragma once
// The stirrups of a beam section: hoop count (closed two-leg stirrups laid
// together), bar size (an id of the active rebar table, -1 none) and
// spacing (cm).
//
// Text: "#4@15" for one hoop, "2-#4@15" for two or more; "" without a bar
// or spacing. Stored form: int32 hoops, int32 size, double spacing.
#include "CString.h"

class CArchive;

class CVORN_Stirrup {
public:
    CVORN_Stirrup() = default;
    CVORN_Stirrup(long hoops, long size, double spacing) : ml_Num(hoops), ml_Size(size), md_Spacing(spacing) {}

    bool operator==(const CVORN_Stirrup& o) const = default;
    void Serialize(CArchive& ar);

    CString inq_text() const;
    // Reads a text: "#4@15", "2-#4@15" or "2#4@15" (blanks ignored, the
    // spacing in cm). 1 and this set; 0 and this unchanged for any other
    // text or a size the active table does not hold.
    int init(const char* text);
    // prefix, then the text with the spacing times scale ("#4@150" for
    // scale 10, cm to mm); "" when empty.
    CString inq_text_scale(const char* prefix, double scale) const;
    // Same hoops and size, spacings within tolerance (cm).
    int is_equal(const CVORN_Stirrup& other, double tolerance = 1e-6) const;
    // No bar: one hoop, no size, no spacing.
    void reset() { *this = CVORN_Stirrup(); }
    void set_rebar_size(long size) { ml_Size = size; }
    // Joins the other into this one, mode:
    //   0 the one with more steel per cm (Av/s), the other only when it
    //     gives more than (1 + tolerance) times this one's;
    //   1 the envelope: more hoops, the larger bar, the smaller spacing;
    //   2 the one with less steel per cm (an empty one never wins), the
    //     other only when it gives less than (1 - tolerance) times this one's;
    //   3 the other as it stands, an empty one too.
    // Answers 1 when this changed.
    int update_critical3(const CVORN_Stirrup& other, long mode, double tolerance);
    // The bar size name; flag 1 writes the name's digits only ("4" for "#4").
    CString inq_size(int flag) const;
    // Area of one stirrup set: 2 legs × hoops × bar area (cm²).
    double inq_Av() const;
    // Av / s (cm²/cm), 0 without a spacing.
    double inq_Av_s() const;
    // Raises this stirrup to at least the other: takes the other's when it
    // gives more steel per cm (Av/s).
    void update(const CVORN_Stirrup& other);
    // Makes the two alike: both take the one with more steel per cm.
    void update2(CVORN_Stirrup& other);
    int is_empty() const { return ml_Size < 0 || ml_Num <= 0 || md_Spacing <= 0.0; }

    long ml_Num = 1;
    long ml_Size = -1;
    double md_Spacing = 0.0;
};
