#pragma once
// The axes of a rectangular column section: where a column force's moments
// and shears act on the section. Every design, check and drawing of a
// rectangular column takes its axes from here.
//
// In the analysis model a rectangle's depth D lies along the member's local
// axis 2 (global X for a column of rotation 0) and its width B along local
// axis 3 (CKT_Column::cal_xoy, get_bh and cal_M2M3 place it so in plan; the
// second moment for M3 is I33 = B D³ / 12). M3 and V2 act in the 1-2 plane:
// M3 bends the section over its depth (lever arm along D) and V2 runs along
// D. M2 and V3 act in the 1-3 plane: M2 bends over the width (lever arm
// along B) and V3 runs along B.
//
// The column library's section frame (column_strength.h, the capacity
// tables, the design's bar counts) has x along b and y along h. A column is
// placed in it with b = B and h = D, so:
//  - Mux (about x, lever arm along h, unit scale b h²) is M3; Muy (about y,
//    lever arm along b, unit scale b² h) is M2;
//  - nx, the bars on each face along b (the two B-wide faces at ±D/2), are
//    the bars M3 stretches and squeezes; ny, the bars on each face along h
//    (the two D-long faces at ±B/2), those of M2;
//  - V2 runs along h: web width B, depth along D, carried by the hoop legs
//    ∥ h; V3 runs along b: web width D, depth along B, legs ∥ b;
//  - the compression side of a positive M3 faces +y (α = 90° from x), of M2
//    +x (α = 0).
//
// The two planes are indexed as the design records index them: 0 the 1-2
// plane (V2, M3), 1 the 1-3 plane (V3, M2).
#include "CString.h"
#include "MKT_Vector3d.h"

class CVORN_Force;

class Column_Axes {
public:
    enum Plane : int { PLANE_12 = 0, PLANE_13 = 1 };

    Column_Axes() = default;
    // width B along local 3, depth D along local 2 (cm).
    Column_Axes(double width, double depth) : md_B(width), md_D(depth) {}

    double width() const { return md_B; }
    double depth() const { return md_D; }
    // False, with the reason ("NG: ..."), when B or D is not a positive
    // finite size: nothing is to be designed or checked on it.
    bool valid(CString* why = nullptr) const;

    // ---- the library's section frame ------------------------------------------
    double b() const { return md_B; }
    double h() const { return md_D; }
    // Moments of a force about the frame's axes (kgf·cm).
    static double Mux(double /*M2*/, double M3) { return M3; }
    static double Muy(double M2, double /*M3*/) { return M2; }
    static double Mux(const CVORN_Force& force);
    static double Muy(const CVORN_Force& force);
    // Back from the frame: the local moments of (Mux, Muy).
    static double M2_of(double /*mux*/, double muy) { return muy; }
    static double M3_of(double mux, double /*muy*/) { return mux; }
    // The force in the capacity tables' unit space: (Mux / (b h²), Muy /
    // (b² h), Pu / (b h)), Pu positive in compression. Moments keep their
    // signs.
    MKT_Vector3d unit(const CVORN_Force& force) const;

    // ---- the two planes -----------------------------------------------------------
    // The moment and the shear of plane p of a force: M3 and V2, or M2 and V3.
    static double moment(const CVORN_Force& force, int plane);
    static double shear(const CVORN_Force& force, int plane);
    // The section's extent along plane p's lever arm (D, B) and across it
    // (the width of the faces the moment stretches: B, D).
    double lever_extent(int plane) const { return plane == PLANE_12 ? md_D : md_B; }
    double face_width(int plane) const { return plane == PLANE_12 ? md_B : md_D; }
    // Shear of plane p: the web width and the extent along the shear from
    // which the effective depth is taken (11.2: d = extent - cover to the bar
    // centre).
    double shear_web(int plane) const { return face_width(plane); }
    double shear_extent(int plane) const { return lever_extent(plane); }
    // True when plane p's shear runs along the frame's b (x): V3.
    static bool shear_along_b(int plane) { return plane == PLANE_13; }
    // The compression direction (radians from the frame's x axis) of plane
    // p's positive moment: 90° for M3, 0 for M2.
    static double alpha(int plane);
    // The bars on each face plane p's moment stretches, of a layout with nx
    // on each face along b and ny on each face along h: nx for M3, ny for M2.
    static long face_bars(int plane, long nx, long ny) { return plane == PLANE_12 ? nx : ny; }

private:
    double md_B = 0.0;
    double md_D = 0.0;
};
