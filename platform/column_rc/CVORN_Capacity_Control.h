#pragma once
// The column capacity tables of the process and the column design that
// uses them.
//
// Tables are a cache: each is computed on demand, written to the user's data
// folder ($XDG_DATA_HOME/VORN_TALM/column_tables, else
// ~/.local/share/VORN_TALM/column_tables) through a temporary file renamed
// over the target, and read back on later runs; a missing or damaged file is
// recomputed.
//
// Design of one load case (RECT_design_major_rebar1, CIRC_design_major_rebar1):
// the least steel ratio between the table ratios' start and end (ACI 318-11
// 10.9.1: 1 % to 8 %) whose surface holds the load, then the fewest bars of
// the given size that give that steel and fit the section with the clear
// distance of the design settings, and the capacity ratio of those bars. A
// load that no steel up to the end ratio carries, or bars that do not fit,
// throw a CString that says why.
#include <filesystem>
#include <map>
#include <vector>

#include "CString.h"
#include "CVORN_Capacity_Table.h"
#include "MKT_Vector3d.h"
#include "std_mutex.h"
#include "std_unique_ptr.h"

class CKT_SectionRebar_Column;
class CSection_Col;
class CVORN_Force;

// The outcome of one load case.
struct CVORN_Column_Design {
    long nx = 0;           // rectangle: bars on each face along b (corners counted)
    long ny = 0;           // rectangle: bars on each face along h
    long count = 0;        // all bars
    double As = 0.0;       // steel provided, cm²
    double As_required = 0.0;
    double ratio = 0.0;    // capacity ratio of the bars provided
    double phi = 0.0;      // φ at the capacity point (1 for ductile loads)
    long plane = -1;       // rectangle: the table's direction nearest the load
    CVORN_Capacity_Table* table = nullptr;
};

class CVORN_Capacity_Control {
public:
    static CVORN_Capacity_Control& get_control();

    // ---- computation parameters -------------------------------------------------
    long ml_Bar_Count = 5;           // bars per face that spread a table's steel
    double md_EndRatio_Start = 0.5;  // share of the end faces, start/end/steps
    double md_EndRatio_End = 0.5;
    long ml_EndRatio_Steps = 0;
    double md_Ratio_Start = 0.01;    // steel ratios of the tables
    double md_Ratio_End = 0.08;
    long ml_Ratio_Steps = 70;
    long ml_Direction_Steps = 18;    // moment directions over 90°
    long ml_Curve_Points = 120;      // neutral-axis depths per direction
    // Precisions of the unit section (axial force, neutral-axis position and
    // direction) and of the plane direction (radians). The depth sweep needs
    // no iteration; they are kept as the settings hold them.
    double md_Prec_Axial = 0.001;
    double md_Prec_NA_Position = 0.0005;
    double md_Prec_NA_Direction = 0.0005;
    double md_Prec_Direction = 1.7453292519943296e-05;
    // The ratios start + i (end - start) / steps, i = 0 .. steps.
    std::vector<double> inq_ratios() const;

    // ---- tables -------------------------------------------------------------------
    long get_count() const { return static_cast<long>(mo_Tables.size()); }
    void get_tables(std::vector<CString>& names) const;
    CVORN_Capacity_Table* get_table(long index) const;
    // 1 when there are tables and every one is computed.
    int is_ready() const;
    // Forgets every table and deletes their files.
    void empty_tables();
    // Recomputes every table with the current parameters and writes it.
    void compute_and_write_tables_all();
    void compute_and_write_tables_step1(std::vector<CVORN_Capacity_Table*>& tables);
    // Forgets the table (its file, if any, stays a valid cache).
    void delete_table(CVORN_Capacity_Table* table);
    // A known table of that key, or one read from its file; null otherwise.
    CVORN_Capacity_Table_RECT* inq_table_RECT(double fc, double fy, double m1, double m2, double gx, double gy,
                                              double ratio);
    CVORN_Capacity_Table_CIRC* inq_table_CIRC(double fc, double fy, double m1, double m2, double g, long tie);
    // A new, not yet computed table of that key.
    CVORN_Capacity_Table_RECT* new_table_RECT(double fc, double fy, double m1, double m2, double gx, double gy,
                                              double ratio);
    CVORN_Capacity_Table_CIRC* new_table_CIRC(double fc, double fy, double m1, double m2, double g, long tie);
    // The tables the sections need (found or new), the new ones, and a line
    // for every section of another shape.
    void prepare_RC_Column_tables(std::vector<CSection_Col>& sections, std::vector<CVORN_Capacity_Table*>& needed,
                                  std::vector<CVORN_Capacity_Table*>& missing, std::vector<CString>& others);
    // The list of those tables that asks whether to make the missing ones:
    // the heading line, the counts, every needed table with its state, then
    // the sections of another shape.
    static CString tables_needed_text(const char* heading, const std::vector<CVORN_Capacity_Table*>& needed,
                                      const std::vector<CVORN_Capacity_Table*>& missing,
                                      const std::vector<CString>& others);

    // ---- keys -----------------------------------------------------------------------
    // e = b - f, s = h - f with f = 2 (cover + tie diameter + bar diameter / 2);
    // gx = e / b, gy = s / h, ratio = e / (e + s). Throws when nothing is left.
    static void key_RECT(double b, double h, double db, double dt, double cover, double& gx, double& gy,
                         double& ratio);
    // γ = (D - f) / D.
    static double key_CIRC(double d, double db, double dt, double cover);

    // ---- design ---------------------------------------------------------------------
    // A rectangle b = B (width, local 3) by h = D (depth, local 2) under a
    // model force: P (compression negative), M2 and M3 placed by
    // Column_Axes (M3 bends over h, M2 over b). The result's nx are the bars
    // on each B-wide face, ny on each D-long face. ductile: no φ, no reduced
    // cap.
    void RECT_design_major_rebar1(double fc, double fy, double Es, double ecu, double b, double h, double bar_area,
                                  double bar_diameter, double tie_diameter, double cover, const CVORN_Force& force,
                                  int ductile, CVORN_Column_Design& out);
    // hoop: 0 hoops (ties), 1 spiral.
    void CIRC_design_major_rebar1(double fc, double fy, double Es, double ecu, double d, long hoop,
                                  double bar_area, double bar_diameter, double tie_diameter, double cover,
                                  const CVORN_Force& force, int ductile, CVORN_Column_Design& out);
    // A ductile column-end force (kind 2, from the column's ductility check)
    // holds nominal strengths: its moments and axial force are already
    // divided by φ, so it is held by the unreduced surface.
    static bool is_ductile_force(const CVORN_Force& force);
    // Every force of a member: the required steel and φ per force, the
    // largest required steel per station into the designed set, the table
    // (ductile forces unreduced, the others reduced).
    void RECT_design_major_rebar(double fc, double fy, double m1, double m2, double b, double h, double bar_area,
                                 double bar_diameter, double tie_diameter, double cover,
                                 std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                 std::vector<double>& fai, std::vector<CKT_SectionRebar_Column>& set,
                                 CVORN_Capacity_Table*& table);
    void CIRC_design_major_rebar(double fc, double fy, double m1, double m2, double d, double hoop,
                                 double bar_area, double bar_diameter, double tie_diameter, double cover,
                                 std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                 std::vector<double>& fai, std::vector<CKT_SectionRebar_Column>& set,
                                 CVORN_Capacity_Table*& table);

    // The capacity ratio of the bars as they lie (a rectangle's nx × ny bars,
    // a circle's n bars, each of bar_area) under every force, on the
    // surface of that arrangement (reduced, as for combined loads, except
    // the forces that ductile marks): the largest ratio and the index of its
    // force (-1 without forces). Throws a CString for a non-finite force or
    // a section without bar outline.
    double layout_ratio_RECT(double fc, double fy, double Es, double ecu, double b, double h, double bar_area,
                             double bar_diameter, double tie_diameter, double cover, long nx, long ny,
                             const std::vector<CVORN_Force>& forces, long& governing,
                             const std::vector<int>* ductile = nullptr);
    double layout_ratio_CIRC(double fc, double fy, double Es, double ecu, double d, long hoop, double bar_area,
                             double bar_diameter, double tie_diameter, double cover, long n,
                             const std::vector<CVORN_Force>& forces, long& governing,
                             const std::vector<int>* ductile = nullptr);

    // The fewest bars, at least n, on a rectangle whose bar centres lie e × s
    // apart: nx on each face along b, ny on each face along h (corners on
    // both), each face within the clear distance of the design settings,
    // shared like e and s; false when no count fits.
    static bool arrange_RECT(double e, double s, double db, bool square, long n, long& nx, long& ny);
    // The most bars of diameter db around a bar circle of that diameter.
    static long max_bars_CIRC(double bar_circle, double db);

    // A rectangle's load in unit space (Column_Axes::unit, b = B, h = D):
    // (Mux / (b h²), Muy / (b² h), Pu / (b h)) with Mux = M3, Muy = M2, Pu
    // positive in compression.
    static MKT_Vector3d inq_force_UnitSpace_RECT(const CVORN_Force& force, double b, double h);

    // The cache folder and a table's file in it.
    static std::filesystem::path data_folder();
    static std::filesystem::path table_path(const CVORN_Capacity_Table& table);

private:
    CVORN_Capacity_Control() = default;
    // The computed table of the key: known, read or computed now.
    CVORN_Capacity_Table* ready_table_RECT(double fc, double fy, double m1, double m2, double gx, double gy,
                                           double ratio);
    CVORN_Capacity_Table* ready_table_CIRC(double fc, double fy, double m1, double m2, double g, long tie);
    // The table lookups without the lock.
    CVORN_Capacity_Table_RECT* find_RECT(double fc, double fy, double m1, double m2, double gx, double gy,
                                         double ratio);
    CVORN_Capacity_Table_CIRC* find_CIRC(double fc, double fy, double m1, double m2, double g, long tie);
    CVORN_Capacity_Table_RECT* add_RECT(double fc, double fy, double m1, double m2, double gx, double gy,
                                        double ratio);
    CVORN_Capacity_Table_CIRC* add_CIRC(double fc, double fy, double m1, double m2, double g, long tie);
    // The surface of the actual bars: a rectangle's nx × ny arrangement, or
    // a circle's n bars, under the table's key; computed once and kept for
    // the process.
    const CVORN_Capacity_Table& arrangement(const CVORN_Capacity_Table& table, long nx, long ny);
    const CVORN_Capacity_Table& arrangement(const std::vector<double>& key, bool circle, long tie, long nx, long ny);
    std::map<std::vector<double>, std::unique_ptr<CVORN_Capacity_Table>> mo_Arrangements;
    void compute_and_write(CVORN_Capacity_Table& table);
    bool read_file(CVORN_Capacity_Table& table);
    std::vector<std::unique_ptr<CVORN_Capacity_Table>> mo_Tables;
    // The designs of several stories side by side find, read, compute and
    // keep tables and arrangements under this lock; a table once handed out
    // is only read.
    std::mutex mo_Lock;
};
