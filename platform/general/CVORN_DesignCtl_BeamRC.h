#pragma once
// The RC beam design parameters. The building holds a list of named sets
// (mo_DesignCtls, ml_Active_ID the one in force, get() answers it); the
// beam design reads the set in force, the parameter command edits the sets
// and profile_io_all keeps them in the profile.
//
// The settings are named after the items of the parameter dialog
// (2.1 ... 7.4); each set keeps them under its own profile section, one key
// per setting, the key being the member's name.
#include <vector>

#include "CString.h"
#include "CStringArray.h"
#include "CVORN_Ctl.h"
#include "CVORN_Version.h"

class CVORN_DLGx;
class CVORN_DesignCtl_BeamRC;
class CVORN_Material_Properties;

// What the beam design report shows: a list of named switches.
class CKT_Output_Option_Beam_RC {
public:
    CKT_Output_Option_Beam_RC();

    void turn_all(int on);
    // Every switch changes to the other state.
    void toggle();

    static const std::vector<CString>& names();
    std::vector<int> mb_Options;
};

// A bar-count table: for each beam width (cm, increasing) the largest count
// of main bars in one layer, per bar size of the active rebar table.
struct CVORN_Table_Rebar_MaxCounts {
    CString mo_Name;
    std::vector<double> md_Widths;
    std::vector<std::vector<long>> ml_Counts;  // [width][bar size]
};

// The base of design controls: bar counts and the list of sets.
class CVORN_DesignCtl : public CVORN_Ctl {
public:
    // Bars of bar_area for area: the whole count, one more when the rest is
    // above the threshold fraction of a bar (3.3.3 of the set in force). 0
    // for an area of 0 or less or a bar area that is not positive.
    static long cal_rebar_count(double area, double bar_area);

    // Stores (io non-zero) or restores the list of sets and the active id
    // under this control's profile section.
    void profile_io_all(long io, long& active_id, std::vector<CVORN_DesignCtl_BeamRC*>& sets);

    CString mo_Section;
    CVORN_Version mo_Version;
};

class CVORN_DesignCtl_BeamRC : public CVORN_DesignCtl {
public:
    CVORN_DesignCtl_BeamRC();
    ~CVORN_DesignCtl_BeamRC() override = default;
    CVORN_DesignCtl_BeamRC(const CVORN_DesignCtl_BeamRC&) = default;
    CVORN_DesignCtl_BeamRC& operator=(const CVORN_DesignCtl_BeamRC&) = default;

    // The set in force; the list always holds at least one set.
    static CVORN_DesignCtl_BeamRC* get();
    static std::vector<CVORN_DesignCtl_BeamRC*> mo_DesignCtls;
    static long ml_Active_ID;
    // Frees every set and puts back one set of defaults.
    static void reset_all();
    // Replaces the list with the sets stored in the profile (one set of
    // defaults when none are stored); the beam plug-in does it at start-up.
    static void load_all();

    // One set under section: io 0 reads (missing keys keep their values), 1
    // writes.
    virtual void profile_io_set(const CVORN_Version& version, const char* section, long io);

    static const std::vector<CString> mo_Names_Calculate_dP;
    static const std::vector<CString> mo_Names_Calculate_Vc;
    static const std::vector<CString> mo_Names_Scheme;
    static const std::vector<CString> mo_Names_Priority;

    // The control's own notices: the output-option buttons. Non-zero when the
    // notice was its own.
    long OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item);
    // The group of output options with its two buttons (all on, toggle).
    long edit_ui_Output_Option(CVORN_DLGx* dlg, const char* caption);
    // The rows a design command shows of the set in force, below its choice
    // of set: the three switches of what the design sizes (1.3 main bars,
    // 1.4 stirrups, 1.5 torsion bars). Answers the number of rows.
    long edit_ui_design(CVORN_DLGx* dlg);
    // 1 when the preferred spacings (4.2.4) are positive and increasing;
    // else 0 and the message says which is wrong.
    int validate_stirrup_distance(CString& message) const;
    // Rebuilds the bar-count tables from the rebar table in force and the
    // minimum clear spacings (3.1); answers the number of tables.
    long Table_Rebar_MaxCounts_import_tables();
    void Table_Rebar_MaxCounts_write(CString& text) const;
    // Names of the stirrup sizes of the active rebar table.
    void get_Names_Stirrup(CStringArray& names, const void* unused) const;
    // Names of the main (longitudinal) and of the side (torsion) bar sizes
    // of the active rebar table; as for the stirrups, every size of the
    // table, its bar id the place in the list.
    void get_Names_Longitude(CStringArray& names, const void* unused) const;
    void get_Names_Torsion(CStringArray& names, const void* unused) const;

    // Largest count of main bars of size in one layer across b: clear
    // spacing at least max(2.5 cm, 1 db, the minimum of 3.1 in cm and in db),
    // covers from the story block (left and right, to the stirrup). 0 when
    // not one bar fits.
    long cal_max_count_longitude_rebar_each_Layer(double b, const CVORN_Material_Properties& material,
                                                  long stirrup, long size) const;

    // A fresh set is named as the column design's is; a profile keeps the
    // names its sets were saved with.
    CString mo_Name = "預設";

    // Switches the design command sets.
    int mb_Design_Longitude = 1;
    int mb_Design_Stirrup = 1;
    int mb_Design_Torsion = 1;
    // The flexural limit c/d of a singly reinforced section (tension
    // controlled at 0.375).
    double md_Flexure_c_d_Max = 0.375;
    // The control's limit on the stirrup count (bounds 4.1.2, 4.1.3).
    long ml_Stirrup_Count_Limit = 4;
    // Settings without a dialog item that the design report reads: the
    // factor on ρb of its balanced steel As.bal (non-ductile report), and
    // whether the torsion details are written (the clause 401-96 4.7.5
    // check; off, the report says it is not checked).
    double md_Rho_b_Factor = 0.75;
    int mb_Torsion_Check_4_7_5 = 1;

    // 2. general
    long ml_Calculate_dP = 1;             // 2.1
    double md_dP = 6.0;                   // 2.2
    int mb_Cantilever_As_Main = 0;        // 2.3
    int mb_Single_Span_Equal = 0;         // 2.4
    int mb_Girder_By_Name = 0;            // 2.5.1
    CString mo_Girder_Names = "G,CG";     // 2.5.2
    // 3. main bars
    long ml_Count_Scheme = 0;             // 3.1
    double md_Main_Clear_Min_cm = 2.5;
    double md_Main_Clear_Min_db = 1.0;
    long ml_Table_Index = 0;
    long ml_Least_Outer = 2;              // 3.2.1
    long ml_Least_Inner = 2;              // 3.2.2
    long ml_Max_Layers[2] = {2, 2};       // 3.2.3
    int mb_Girder_Top_GE_Btm = 1;         // 3.2.4
    long ml_Straight_Count_Diff = 2;      // 3.2.5
    double md_Straight_Width_Diff = 5.0;  // 3.2.6
    int mb_NG_Use_Min = 0;                // 3.2.7
    int mb_Short_Straight = 1;            // 3.3.1
    double md_Short_Length = 200.0;       // 3.3.2
    double md_Round_Threshold = 0.05;     // 3.3.3
    double md_Mid_Bottom_Factor = 1.0;    // 3.3.4
    double md_End_Gap_Straight = 80.0;    // 3.3.6
    double md_Mid_Zone[4] = {0.25, 0.75, 0.15, 0.85};  // 3.4.1 - 3.4.4
    // 4. stirrups
    long ml_Calculate_Vc = 0;             // 4.1
    long ml_Stirrup_Priority = 0;         // 4.1.1
    long ml_Stirrup_Max_Hoops = 2;        // 4.1.2
    long ml_Stirrup_End_Least = 1;        // 4.1.3
    long ml_Stirrup_Size_Increase = 1;    // 4.1.4
    double md_Stirrup_Max_Spacing = 60.0; // 4.2.1
    double md_Stirrup_Max_d = 0.5;        // 4.2.2
    int mb_Floor_Limit = 1;               // 4.2.3
    std::vector<double> md_Stirrup_Preferred = {10.0, 12.0, 15.0, 18.0, 20.0, 25.0, 30.0};  // 4.2.4
    double md_Stirrup_Preferred_Tol = 0.1;  // 4.2.5
    int mb_Stirrup_Same_Ends = 1;         // 4.2.6
    int mb_Girder_Ductile_Spacing = 1;    // 4.2.7
    double md_Ductile_Increment = 0.05;   // 4.2.8
    int mb_Mid_Raise = 1;                 // 4.3.1
    int mb_Ends_Raise = 1;                // 4.3.2
    int mb_Mid_Like_Ends = 0;             // 4.3.3
    double md_Mid_Like_Ends_Ratio = 4.0;  // 4.3.3, clear span / depth
    int mb_Wall_Two_Zones = 1;            // 4.4.1
    double md_Wall_Zone_Reduction = 20.0; // 4.4.2
    double md_ETABS_Torsion_Factor = 0.0; // 4.5.1
    double md_ETABS_Mid_Reduction = 0.0;  // 4.5.2
    // 5. torsion bars
    double md_Al_Factor = 1.0;            // 5.1
    double md_Side_Bar_Depth = 90.0;      // 5.2
    double md_Side_Bar_Spacing = 30.0;    // 5.3
    // 6. ductile design
    double md_Shear_Factor_DL = 1.0;      // 6.1.1
    double md_Shear_Factor_D = 1.2;       // 6.1.2
    double md_Shear_Factor_L = 1.6;       // 6.1.3
    double md_Vc_End = 0.0;               // 6.2.1
    double md_Vc_Mid = 1.0;               // 6.2.2
    int mb_Mid_Ductile = 0;               // 6.2.3
    int mb_Check_15_4_2_2 = 1;            // 6.3.1
    int mb_Top_Mid_Third = 0;             // 6.3.2
    // 7. minimum steel
    int mb_As_Min_14_fy = 1;              // 7.1
    int mb_As_Min_Check = 0;              // 7.2
    int mb_As_Min_Apply_A = 1;            // 7.3
    int mb_As_Min_Apply_B = 0;            // 7.4

    CKT_Output_Option_Beam_RC mo_Output_Option;
    std::vector<CVORN_Table_Rebar_MaxCounts> mo_Tables;

    // ---- what the whole-building beam design command sets (not stored) ----
    // Bars typed into a drawn span are checked against the span's required
    // areas (a bar's worth of tolerance per the round-up threshold, 3.3.3)
    // and a shortfall is asked about before it is taken (not stored).
    int mb_Rebar_Edit_Check = 1;

    // Ids of the output-option buttons of the last dialog built.
    long ml_Id_Output_All = -1;
    long ml_Id_Output_Toggle = -1;
};
