#pragma once
// A drawing: plane primitives (cm, in the drawing's own x-y plane) kept in
// the order they were pushed, each with the layer kind in force when it was
// pushed (push_attribute; an index into the layer list of the drawing's
// controller). Drawings fill it from empty on every update; the view shows
// the primitives as lines at z = 0 of the drawing plane.
//
// Kinds: a segment (two points), an open polyline, and a member in cut
// (push_rectx): a rectangle by two corners, with its two diagonals when the
// flag is set.
#include <vector>

#include "CRecord.h"
#include "MKT_Vector2d.h"

class CKT_Draw : public CRecord {
    DECLARE_SERIAL(CKT_Draw)

public:
    enum Kind : int { KIND_SEG = 0, KIND_PLY = 1, KIND_RECTX = 2 };
    struct Primitive {
        Kind kind = KIND_SEG;
        long attribute = 0;
        int flag = 0;
        std::vector<MKT_Vector2d> points;
    };

    CKT_Draw() = default;
    ~CKT_Draw() override = default;

    void push_attribute(long kind) { ml_Attribute = kind; }
    long get_attribute() const { return ml_Attribute; }
    void push_seg(double x1, double y1, double x2, double y2);
    // An open polyline through the points; fewer than two points push
    // nothing.
    void push_ply(const std::vector<MKT_Vector2d>& points);
    void push_rectx(int flag, double x1, double y1, double x2, double y2);
    const std::vector<Primitive>& get_primitives() const { return mo_Primitives; }

    // The drawing's origin on its sheet.
    void set_starting_point(double x, double y) { mo_Start.set(x, y); }
    const MKT_Vector2d& get_starting_point() const { return mo_Start; }

    // Removes every primitive (the children stay) and sets the layer kind
    // back to 0.
    void empty() override;
    int is_empty() override { return mo_Primitives.empty() && CRecord::is_empty() ? 1 : 0; }
    // Each primitive as lines (a cut member: outline, then diagonals).
    void disp_ele() override;

private:
    std::vector<Primitive> mo_Primitives;
    long ml_Attribute = 0;
    MKT_Vector2d mo_Start;
};
