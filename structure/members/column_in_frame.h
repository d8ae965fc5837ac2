#pragma once
// A column seen from a frame line (or a push) along a plan direction: which
// of its section planes the frame bends and by how much, the moment of a
// column force in the frame's plane, the section's extents along and across
// the frame, the compression direction of its capacity surface for the
// frame, and that capacity curve itself. The checks built on a frame's plane
// (strong column/weak beam, story shear, column ductility, joint shear) take
// their column axes from here; where a force's M2/M3/V2/V3 act on the
// section is Column_Axes' rule (column_axes.h), applied here, not repeated.
//
// The local axes in plan are CKT_Column::cal_M2M3's: local 2 at the member
// rotation θ from X, local 3 square to it. A direction u meets them with the
// shares s12 = |u . e2| and s13 = |u . e3| (s12² + s13² = 1): a frame along
// local 2 (s12 = 1) bends the section in its 1-2 plane, by M3, over the depth
// D; a frame along local 3 (s13 = 1) in its 1-3 plane, by M2, over the width
// B. A column of rotation 0 or 180 in a frame along X, or of rotation 90 or
// 270 in a frame along Y, takes M3 and D; the other way round M2 and B.
#include <vector>

#include "CString.h"
#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"
#include "column_axes.h"

class CKT_Column;
class CKT_Column_RC;
class CKT_DrawColumns;
class CVORN_Force;

struct Column_In_Frame {
    double share_12 = 1.0;  // |u . e2|: the 1-2 plane's (M3's) share
    double share_13 = 0.0;  // |u . e3|: the 1-3 plane's (M2's) share

    // The section plane nearer the frame's plane (Column_Axes::PLANE_12 when
    // the shares tie).
    int plane() const { return share_12 >= share_13 ? Column_Axes::PLANE_12 : Column_Axes::PLANE_13; }
    // True when the frame lies within `degrees` of one of the two planes.
    bool aligned(double degrees = 10.0) const;
    // The moment of a force in the frame's plane: the 1-2 plane's moment
    // times s12 plus the 1-3 plane's times s13 (signs kept): M3 along local
    // 2, M2 along local 3.
    double moment(const CVORN_Force& force) const;
    double moment(double M2, double M3) const;
    // The moment across the frame: the 1-2 plane's times s13 plus the 1-3
    // plane's times s12.
    double moment_across(double M2, double M3) const;
    // Back onto the local axes: the M2 and M3 of a moment `in` in the
    // frame's plane and `across` square to it (the inverse of moment and
    // moment_across for a column along one plane).
    double M2_of(double in, double across) const;
    double M3_of(double in, double across) const;
    // Extents of a rectangle B × D in plan: along the frame D s12 + B s13,
    // across it D s13 + B s12.
    double extent_along(const Column_Axes& axes) const;
    double extent_across(const Column_Axes& axes) const;
    // The compression direction of the capacity surface for bending in the
    // frame's plane, radians from the section's b axis (B, local 3) toward
    // its h axis (D, local 2), within 0 .. π/2: Column_Axes::alpha of the
    // plane for a column along one plane.
    double alpha() const;
};

// The axes e2, e3 in plan (unit vectors) against the plan direction along
// (its z ignored); a direction of no length is taken as X.
Column_In_Frame column_in_frame(const MKT_Vector3d& e2, const MKT_Vector3d& e3, MKT_Vector3d along);
// The column's own (CKT_Column::cal_M2M3).
Column_In_Frame column_in_frame(const CKT_Column& column, const MKT_Vector3d& along);

// The axes of the column's rectangular section; false with the reason
// ("NG: <member>, ...") when the section is a rectangle whose B or D is not
// a positive size. Any other section is answered true with axes of zero
// size.
bool column_axes_of(CKT_Column& column, Column_Axes& axes, CString* why = nullptr);

// The column's extents along the frame (hc) and across it (bc): a
// rectangle's by its axes, a circle's diameter twice, other sections
// CKT_Column::get_bh. False with the reason when the rectangle's B or D is
// not positive (hc and bc then 0).
bool column_extents(CKT_Column& column, const MKT_Vector3d& along, double& hc, double& bc, CString* why = nullptr);

// The nominal P-M curve ((M, P), compression positive; kgf-cm, kgf) of the
// column's drawn bars for bending in the frame's plane: a rectangle's from
// the surface of its section B × D with the drawing's bars placed as the
// column's own capacity surface places them (CKT_Column_RC::PM_Surface_create,
// the drawing's end axis included), at the compression direction alpha of
// `in`; a circle's from its drawing. fy as given (factors applied by the
// caller). Empty when the drawing gives no surface.
void column_frame_PM_curve(CKT_Column_RC& column, CKT_DrawColumns& drawing, const Column_In_Frame& in, double fc,
                           double fy, double cover, long points, std::vector<MKT_Vector2d>& curve);
