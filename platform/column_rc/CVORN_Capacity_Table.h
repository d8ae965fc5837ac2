#pragma once
// A column capacity table: the interaction surfaces of one section family
// in unit space, for every steel ratio at once.
//
// The unit section is the real section scaled to 1 × 1 (rectangle) or to a
// diameter of 1 (circle). The strain field of a column is linear in the
// coordinates, and so is this scaling, so a strain state of the real
// section is a strain state of the unit section and its stress block maps
// onto the unit section's block (the block is where ε >= (1 - β1) εcu).
// Forces then scale by b h (D²) and moments by b h² and b² h (D³): one unit
// table serves every section with the same bar-centre ratios, key below.
//
// For a fixed neutral axis (compression direction α, depth c) the concrete
// part of a surface point does not depend on the steel, the bar strains do
// not either, and the steel part is proportional to the steel ratio ρ. The
// table keeps, per (α, c), the concrete resultant and the steel resultant
// of ρ = 1, and φ; the surface of any ρ is their sum with the steel scaled.
//
// Keys: rectangle (fc', fy, Es, εcu, gx, gy, e/(e+s)) with e, s the bar-centre
// distances along b and h and gx = e/b, gy = s/h; circle (fc', fy, Es, εcu,
// γ, tie kind) with γ the bar circle over the diameter.
//
// The capacity ratio of a load is taken along the ray from the origin
// through the load point (P, Mx, My): the load over the capacity in the same
// direction. The surface is searched at the load's moment direction (the
// unit sections are doubly symmetric, so the first quadrant serves all):
// at each depth the two table directions whose moments bracket it are
// interpolated. φ scales a nominal point along its own ray, so the design
// surface meets the ray where the nominal one does, scaled by φ of that
// point: the ray is met on the nominal meridian and φ taken from the net
// tensile strain there (interpolated like the forces), not from a chord
// between reduced points, which lies outside the surface where φ changes.
#include <string>
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"
class CRecord;
#include "column_strength.h"

class CVORN_Capacity_Table {
public:
    // The surface cell of one neutral axis: concrete and ρ = 1 steel parts,
    // φ and the net tensile strain εt it comes from (the bar strains do not
    // depend on the steel ratio).
    struct Cell {
        double Pc = 0.0, Mxc = 0.0, Myc = 0.0;
        double Ps = 0.0, Mxs = 0.0, Mys = 0.0;
        double phi = 0.65;
        double et = 0.0;
    };
    // What a capacity search found.
    struct Capacity {
        double ratio = 0.0;   // load / capacity along the ray
        double phi = 0.0;     // φ at the capacity point (1 when not reduced)
        double P = 0.0;       // capacity point, unit space
        double M = 0.0;       // its moment (resultant)
        long plane = -1;      // the angle index nearest the load's direction
    };

    CVORN_Capacity_Table() = default;
    virtual ~CVORN_Capacity_Table() = default;

    const CString& get_name() const { return mo_Name; }
    const CString& inq_name() const { return mo_Name; }
    void set_name(const char* name) { mo_Name = name; }
    // Share of the steel on the two end faces (along b).
    double inq_end_ratio() const { return md_End_Ratio; }
    void set_end_ratio(double ratio) { md_End_Ratio = ratio; }
    // "OK" once computed or read, "尚未計算" before.
    CString inq_status() const;
    bool is_computed() const { return !mo_Cells.empty(); }
    bool is_circle() const { return mb_Circle; }
    const std::vector<double>& get_key() const { return mo_Key; }
    bool same_key(const std::vector<double>& key, bool circle) const;

    // Fills the cells: directions 0 .. 90° in `directions` steps (the circle
    // needs one), `points` neutral-axis depths per direction.
    void compute(long directions, long points);
    long inq_direction_count() const { return mo_Planes.empty() ? ml_Directions : static_cast<long>(mo_Planes.size()); }
    long inq_point_count() const { return ml_Points; }
    // Direction index i as an angle (radians) of the moment plane.
    double inq_direction(long i) const;

    // Capacity ratio of the unit-space load (p axial, compression positive;
    // mx, my moments) for steel ratio rho; reduce applies φ and the tied or
    // spiral cap on axial strength.
    Capacity capacity(double rho, double p, double mx, double my, bool reduce) const;
    // The least steel ratio in [lo, hi] whose ratio is at most 1; -1 when
    // even hi does not carry the load.
    double required_ratio(double lo, double hi, double p, double mx, double my, bool reduce) const;
    // Points (M, P) of the interaction curve of steel ratio rho in the moment
    // plane of angle psi (radians from the x moment axis), top to bottom.
    void curve(double rho, double psi, bool reduce, std::vector<double>& M, std::vector<double>& P) const;

    // The points of direction i of steel ratio rho as (Mx, My, P) of a
    // b × h (or D) section, kgf-cm and kgf, compression up: curve 0 the
    // nominal strengths, any other the design strengths (φ); top (pure compression,
    // capped as in curve) to bottom (pure tension). Empty before compute or
    // for a direction outside the table.
    void get_points(int which, long direction, double rho, double b, double h,
                    std::vector<MKT_Vector3d>& out) const;

    // The curve of the given plane (-1: the plane of the x moment) and
    // ratios (index into ratios, -1 all) as text, scaled to a b × h (or D)
    // section.
    void write_2_string(CString& text, int reduce, double b, double h, long plane, long ratio_index,
                        const std::vector<double>& ratios) const;

    // Draws interaction curves into the record as polylines: per chosen plane
    // (-1 all) and steel ratio (-1 all of ratios) one curve, points at
    // (Mx scale x, My scale y, P scale z) of a b × h (or D) section,
    // compression up.
    void plot(CRecord* record, int reduce, const double scales[3], double b, double h, long plane, long ratio_index,
              const std::vector<double>& ratios) const;

    // ---- the column check ----
    // The load point demand (x, y: the moments over the table's moment
    // scales, z: the axial force over its force scale, compression
    // positive) against the design surface of steel ratio rho (φ by the
    // tension strain, axial strength capped): ratio is the load over the
    // capacity along the ray through the origin, capacity the point where
    // the ray meets the surface (the same scales). False, ratio and
    // capacity untouched, when the table is not computed or the ray meets
    // no surface. A load of zero has ratio 0 and capacity 0.
    bool check_force(const MKT_Vector3d& demand, double& ratio, MKT_Vector3d& capacity, double rho = 1.0) const;

    // The table's file: text, every number exact, a checksum last.
    std::string to_text() const;
    // false (and the table untouched) for a damaged or foreign text.
    bool from_text(const std::string& text);

protected:
    void set_identity(const char* name, std::vector<double> key, bool circle, bool spiral);
    // The cells of one real b × h rectangle with its bars (key set first):
    // see CVORN_Capacity_Table_RECT::compute.
    // The same section again (every input the same to the bit) copies the
    // cells computed before.
    void compute_section(double b, double h, const std::vector<Column_Bar>& bars, long points,
                         const std::vector<double>& angles);
    std::vector<double> mo_Key;
    // The compression directions α (radians from the x axis, ascending) of
    // a table of one drawn section; empty for a family table, whose
    // directions are evenly spread.
    std::vector<double> mo_Angles;
    // A drawn table's given directions (the planes of get_points, plot and
    // inq_direction) as indices into mo_Angles, which holds more between
    // them where the section is not square; empty: every direction.
    std::vector<long> mo_Planes;
    bool mb_Circle = false;
    bool mb_Spiral = false;
    // Bars per face (rectangle) or around (circle) that spread the steel.
    long ml_Bar_Layout = 0;

public:
    struct Section_Cells;

private:
    void compute_section_cells(double b, double h, const std::vector<Column_Bar>& bars, long points,
                               const std::vector<double>& angles);
    // A point of the nominal (unreduced) meridian of one depth: moment along
    // the load's direction, axial force, φ there and the strain it comes from.
    struct Meridian_Point {
        double M, P, phi, et;
    };
    // What a search of the capacity works in, kept between calls so that
    // the ratio bisection allocates nothing (one per thread: tables are
    // shared).
    struct Scratch {
        std::vector<Meridian_Point> meridian;
        std::vector<double> M, P, et;
    };
    static Scratch& scratch();
    // The nominal meridian of steel ratio rho in the moment plane of
    // direction (ux, uy), one point per depth; without with_phi, φ is left
    // at 0 (the capacity search takes φ only where the ray meets).
    void meridian(double rho, double ux, double uy, std::vector<Meridian_Point>& out, bool with_phi = true) const;
    // The interaction curve of that meridian, reduced or not (see curve).
    void curve_of(const std::vector<Meridian_Point>& meridian, double rho, bool reduce, std::vector<double>& M,
                  std::vector<double>& P) const;
    // The direction of plane i (see mo_Planes); -1 outside the table.
    long plane_direction(long i) const;
    // The cells depth by depth: the directions of one depth side by side,
    // as the meridian's search through them reads them.
    const Cell& cell(long i, long j) const { return mo_Cells[static_cast<size_t>(j * ml_Directions + i)]; }
    Cell& cell_at(long i, long j) { return mo_Cells[static_cast<size_t>(j * ml_Directions + i)]; }
    CString mo_Name;
    double md_End_Ratio = 0.0;
    long ml_Directions = 0;
    long ml_Points = 0;
    // Pure compression of the unit section: concrete part and ρ = 1 steel.
    double md_Po_c = 0.0, md_Po_s = 0.0;
    double md_Pt_s = 0.0;
    std::vector<Cell> mo_Cells;
};

class CVORN_Capacity_Table_RECT : public CVORN_Capacity_Table {
public:
    // fc', fy, Es, εcu, gx, gy, e/(e+s); the steel lies on the bar-centre
    // rectangle, bars_per_face on each end face and as many inside each side
    // face, the end faces holding the share e/(e+s).
    CVORN_Capacity_Table_RECT(const std::vector<double>& key, long bars_per_face);
    static CString make_name(const std::vector<double>& key);
    // The bars that spread steel area `area` over the unit section's faces.
    static std::vector<Column_Bar> layout_bars(double gx, double gy, double end, long per_face, double area);
    long inq_bars_per_face() const { return ml_Bar_Layout; }
    // Lays the steel on actual bars instead: nx equal bars on each end face
    // and ny on each side face, corners counted on both (before compute).
    void set_bar_arrangement(long nx, long ny) {
        ml_Exact_nx = nx;
        ml_Exact_ny = ny;
    }
    long inq_bar_arrangement_nx() const { return ml_Exact_nx; }
    long inq_bar_arrangement_ny() const { return ml_Exact_ny; }

    // ---- one drawn section ---------------------------------------------------
    // A table of the bars of one section as they lie (a column drawing's
    // capacity): not a member of the capacity control's family nor cached.
    CVORN_Capacity_Table_RECT() = default;
    using CVORN_Capacity_Table::compute;
    // Its key: fc', fy, Es, εcu and the bar-centre ratios gb, gh (bar-centre
    // rectangle over b and h); the capacity control's four precisions as it
    // hands them (axial, plane direction, neutral-axis position and
    // direction) are kept; the depth sweep needs none.
    void cal_net_0_control_data(double fc, double fy, double Es, double ecu, double gb, double gh, double prec_axial,
                                double prec_direction, double prec_na_position, double prec_na_direction);
    // The surface of the bars (cm from the centroid, x along b; each with its
    // area) of a b × h section: `points` neutral-axis depths for each
    // compression direction α of angles (radians from the x axis toward y,
    // ascending within 0 .. π/2; none: α = 0). Steel ratio 1 stands for the
    // bars as given (get_points(which, i, 1, b, h, ...)). The planes are the
    // given angles; where the unit section's directions of two of them lie
    // more than 7.5° apart (a section far from square) the surface also
    // holds directions between them, so that the capacity search
    // interpolates as closely as on a family table.
    void compute(double b, double h, const std::vector<Column_Bar>& bars, long points,
                 const std::vector<double>& angles);
    const std::vector<double>& inq_precisions() const { return mo_Precisions; }

private:
    long ml_Exact_nx = 0;
    long ml_Exact_ny = 0;
    std::vector<double> mo_Precisions;
};

class CVORN_Capacity_Table_CIRC : public CVORN_Capacity_Table {
public:
    // fc', fy, Es, εcu, γ; tie kind 0 hoops, 1 spiral; the steel on `bars`
    // equal bars around the bar circle.
    CVORN_Capacity_Table_CIRC(const std::vector<double>& key, long tie_kind, long bars);
    static CString make_name(const std::vector<double>& key, long tie_kind);
    long inq_tie_kind() const { return mb_Spiral ? 1 : 0; }
};
