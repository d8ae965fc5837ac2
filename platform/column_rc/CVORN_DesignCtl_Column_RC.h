#pragma once
// The settings of RC column design as named sets: the process keeps a list
// of sets (mo_DesignCtls, owned) and the index of the active one
// (ml_Active_ID); get() answers the active set, loading the list from the
// profile on first use. A set holds the main-bar and tie rules of the design
// and what the design report shows.
//
// Output switches (each on by default): reduced output (for sections whose
// flag bit 0 is set), the design code line, the method line, the whole
// column's rebar extremes, the extremes of each section, the schematic of
// the local axes and the table of rebar per load combination.
//
// Profile: section "CVORN_DesignCtl_Column_RC" holds "version"
// (2016,12,24,1), "id" and "nSet"; set i its keys in
// "CVORN_DesignCtl_Column_RC-<i>".
#include <utility>
#include <vector>

#include "CString.h"
#include "CStringArray.h"

class CVORN_DLGx;

class CVORN_DesignCtl_Column_RC {
public:
    // One bar-count table: for each bar size the most bars on one face of
    // widths 30 to 120 cm.
    struct Table {
        CString name;
        CString text;
    };

    CVORN_DesignCtl_Column_RC();
    CVORN_DesignCtl_Column_RC(const CVORN_DesignCtl_Column_RC&) = default;
    CVORN_DesignCtl_Column_RC& operator=(const CVORN_DesignCtl_Column_RC&) = default;

    static CVORN_DesignCtl_Column_RC* get();
    static std::vector<CVORN_DesignCtl_Column_RC*> mo_DesignCtls;
    static long ml_Active_ID;
    // The names of the tie principles; the first is not offered.
    static const std::vector<CString> mo_TieType_Names;
    static constexpr const char* kProfileName = "CVORN_DesignCtl_Column_RC";

    // 0 loads the list of sets from the profile (replacing it), 1 saves it.
    static void profile_io_all(long io);
    // One set's keys in the section.
    void profile_io(long io, const char* section);

    // The confined (hoop) zone length, rounded up to a whole multiple of
    // md_Confined_Length_Step (cm) when mb_Confined_Round_5 is on (no
    // rounding when the step is not positive).
    double modify_confined_length(double length) const;
    // The bar counts of a circular column whose bar centres lie on a circle
    // of diameter bar_circle: least, the fewest bars the settings ask for
    // (hoops or spiral); most, the most bundle positions around the circle
    // at the least clear distance between bars of diameter db.
    void cal_min_rebar_count_CIRC(double bar_circle, double db, long& least, long& most) const;
    // 1 when a hoop spacing (cm) of the three zones is positive and below
    // md_Stirrup_Spacing_Min; text then gets the warning "箍筋間距小於%.0lfcm",
    // otherwise it is emptied.
    int has_too_small_stirrup_disnance(double s_bc, double s_confined, double s_middle, CString& text) const;
    // The confinement demand of a rectangular section, ACI 318-11 21.6.4.4
    // (b): Ash/s >= max(0.3 (Ag / Ach - 1), 0.09) fc' / fyt bc, for each
    // direction, bc the core width across the hoop legs (b - 2a, h - 2a with
    // a the cover to the hoops' outside). Appends the lines of both
    // directions and the hoops provided.
    void design_details_stirrup_RECT_info(CString& out, double fc, double fyh, double b, double h, double a,
                                          long bars_b, long bars_h, const CString stirrups[3]) const;
    // 1 when the preferred spacings increase and lie in 0.1 .. 100 cm; else
    // 0 with the reason in message.
    int validate_stirrup_distance(CString& message) const;
    // The built-in table and one per "*.txt" file of the folder
    // <data folder>/column_bar_tables (its name the file's, its text the
    // file's); the chosen table is kept in range.
    void Table_Rebar_MaxCounts_import_tables();
    // The chosen table's text.
    CString Table_Rebar_MaxCounts_write() const;
    // Names of the main-bar and of the tie sizes: every size of the active
    // rebar table, so that a bar id is the index of its name.
    void get_Names_Longitude(CStringArray& names, const void* unused) const;
    void get_Names_Stirrup(CStringArray& names, const void* unused) const;
    // The output switches as check boxes of the dialog.
    void edit_ui_Output_Option(CVORN_DLGx* dialog);

    CString mo_Name = "預設";
    // Main bars (cm).
    long ml_Count_Method = 0;
    std::vector<CString> mo_Count_Method_Names;
    double md_Clear_Max = 15.0;
    // The least clear distance between adjacent bars (ACI 318-11 7.6.3:
    // 1.5 db, at least 4 cm; the larger is used).
    double md_Clear_Min = 4.0;
    double md_Clear_Max_Tol = 0.3;
    double md_Count_Round_Tol = 0.05;
    int mb_Square_Multiple_4 = 0;
    long ml_Table = 0;
    std::vector<Table> mo_Tables;
    int mb_Least_When_NG = 1;
    double md_Partial_OK_Amplify = 1.0;
    // The least bars on each face of a rectangle, of a circle with hoops and
    // with a spiral (10.9.2).
    long ml_Min_Bars_Side = 2;
    long ml_Min_Bars_Circle_Hoop = 4;
    long ml_Min_Bars_Circle_Spiral = 6;
    long ml_Bundle_Corner = 1;
    long ml_Bundle_Inner = 1;
    // Take the analysis program's redefined section properties.
    int mb_Redefinition = 0;
    // Ties and hoops. Circular columns: 0 hoops, 1 spiral.
    long ml_Circle_Hoop_Kind = 0;
    long ml_Hoop_Size_Increment = 0;
    int mb_Story_Spacing_Limit = 0;
    std::vector<double> mo_Preferred_Spacings{10.0, 12.0, 15.0};
    double md_Preferred_Tol = 0.2;
    int mb_Check_15_3 = 1;
    int mb_Check_15_4 = 1;
    int mb_Check_Middle_15_3 = 0;
    int mb_Check_15_5_4_2 = 1;
    int mb_Check_15_5_4_6 = 1;
    int mb_Confined_Round_5 = 1;
    double md_Tie_Spacing_Max = 35.0;
    double md_TieCtl1_Clear = 15.0;
    int mb_TieCtl2 = 0;
    double md_TieCtl2_Side = 70.0;
    long ml_TieCtl2_Count = 2;
    int mb_TieCtl_Bundles = 0;
    // (bundle count, least ties).
    std::vector<std::pair<long, long>> mo_Bundle_Ties{{2, 0}, {3, 1}, {4, 2}};
    long ml_Tie_Principle = 1;
    int mb_Add_Main_For_Ties = 0;
    // Let a failed take-over of the analysis program's rebar pass with the
    // stored area.
    int mb_Pass_Failed_Takeover = 0;

    int mb_Output_Reduced = 1;
    int mb_Output_Code = 1;
    int mb_Output_Method = 1;
    int mb_Output_Whole = 1;
    int mb_Output_Sections = 1;
    int mb_Output_Schematic = 1;
    int mb_Output_Force_Table = 1;
    double md_Confined_Length_Step = 5.0;
    double md_Stirrup_Spacing_Min = 10.0;
};
