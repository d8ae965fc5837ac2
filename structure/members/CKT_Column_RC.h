#pragma once
// A reinforced-concrete column. It designs its own reinforcement in two ways:
// from member forces (method 4: main bars by the column design library, ties
// taken from the analysis program) and from the section reinforcement the
// analysis program reported (method 3).
//
// Section rebar sets of the line member: A, the analysis program's per
// station; B, their envelope (one record when filled); C, designed from
// forces per station.
//
// The column rebar record is the RC column's own: its destructor deletes it.
//
// Stored form, after the column part: design result code (int32), stored
// main steel area and a second real (doubles), sets A, B and C (int32 count,
// then each record's own 84 bytes; B only in files of 2017.3.15.1 or later),
// the column rebar as an object (null allowed), the id of the linked column
// drawing. Files of version 2026.12.12.5 and later go on with the block of
// the last design from the forces (design_archive.h): a column of an older
// file has none.
#include <memory>
#include <vector>

#include "CKT_Column.h"
#include "std_function.h"

class CKT_Frame;
class CKT_DrawColumns;
class MKT_Vector3d;
class CKT_Column_RC;
class CVORN_UShear_CEnd;
class MKT_Vector2d;
class CKT_String;
class CVORN_Ctl_Material_Volume;
class CDuctile_Column;
class CKT_ForceFile;

// The story-shear capacity of one column end: the ray from the end's
// gravity point S = (|M|, -P) along its seismic (|M|, -P) (the moment axis
// when the end carries no seismic force, with a warning) shot at the P-M
// curve; the moment at the hit and the multiplier (stored as the end's
// md_Factor; the warning goes to the run's notes). 0 when the ray misses.
// detail: the plot records and the worked text appended to text.
int UShear_shoot_PM_curve(CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, CKT_Column_RC& column,
                          const std::vector<MKT_Vector2d>& curve, CVORN_UShear_CEnd& end, double& moment,
                          double& factor, const CString* detail, CString& text);
// One curve point as "%10.2lf  %10.2lf" in t-m and t.
CString format_PM_point(const MKT_Vector2d& point);

class CKT_Column_RC : public CKT_Column {
    DECLARE_SERIAL(CKT_Column_RC)

public:
    CKT_Column_RC() = default;
    ~CKT_Column_RC() override;
    // The column assignment, then both stored reals.
    CKT_Column_RC& operator=(const CKT_Column_RC& other);
    // The member line's design state, then both stored reals and the kept
    // design.
    void copy_design_state(const CKT_Member_Line& other) override;

    // Designs the main bars from the forces; 1 when the design ran, 0 when
    // it failed (the message "柱設計失敗:\n<member>, 因為<reason>" is shown,
    // kept as status text, design result code 1).
    int design_by_forces(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                         std::vector<CVORN_Force>& forces, std::vector<double>& As, std::vector<double>& fai,
                         CVORN_Capacity_Table*& table, CString& text, const Column_Design_Run& run = {}) override;
    // Takes over the analysis program's reinforcement; 1, or the reason
    // thrown on when the design settings do not let a failure pass.
    int design_by_analyzing_program(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                                    CString& text) override;
    // Stores the method and clears the design result code.
    void begin_design(long method) override;
    // 1 with an analysis set, else 1 with a column rebar that holds bars.
    int is_designed() override;
    // Kind 0: the analysis set is filled; kind 4: a column drawing is linked.
    int inq_rebars_ready(long kind) override;
    // Fills set B with the envelope of set A, unless it already holds one
    // record.
    void analyzing_program_cal_section_extreme();
    // Set A's maxima against the minimum: "NG= 無主筋量,無剪力筋量,..." for
    // each quantity below it; 1 when none is.
    int validate_data_rebar(double minimum, const char* not_read, CString& message) override;
    void SectionRebar_Column_add_main(double location, double area);
    void SectionRebar_Column_add_shear(double location, double shear22, double shear33);
    // Copies the stations and set A of another RC column (both expected
    // empty here; reported when not, copied anyway).
    void SectionRebar_Column_copy(CKT_Column_RC* other);
    // Concrete volume in cm³ (the text gets "L x A= ..." in m, m², m³).
    double cal_volume(CVORN_Ctl_Material_Volume& ctl, CString& text) override;

    // The rebar texts beside the member, as the display options' column
    // rebar type chooses: 0 the analysis set per station, 1 its envelope at
    // mid-height, 2 the designed set per station; 3 and others nothing (the
    // drawing text, 4, comes with the column drawings).
    void disp_rebar(const std::function<void(void*)>& draw) override;
    // One text per record at its station along the member (stations past
    // the location list are not drawn).
    void disp_rebar_by_section(std::vector<double>& locations, std::vector<CKT_SectionRebar_Column>& records,
                               const std::function<void(void*)>& draw);
    // The points of the column's load combinations and their envelope as
    // curves in a new collection "Col <story>-<member>" of the record
    // library's focus input (nothing unless curves or envelope is set).
    // ids[k] = file × 10000 + combination × 100 + station, labelled
    // "<file+1>-<combination+1>-<station+1>"; counts[k] points of `points`
    // each (1 a point, 2 and more a polyline); all at scale 1000.
    void draw_envelope_curve(std::vector<long>& ids, std::vector<MKT_Vector3d>&, std::vector<long>& counts,
                             std::vector<int>&, std::vector<MKT_Vector3d>& points, std::vector<MKT_Vector3d>&,
                             std::vector<MKT_Vector3d>& envelope, int axes, int curves, int envelope_flag);
    // The one label of every rebar text; other modules may set its sizes.
    static CKT_String mo_String_Rebar;

    double get_As_stored() const { return md_As_Stored; }
    void set_As_stored(double area) { md_As_Stored = area; }

    // ---- the analysis program's rebar from the S3D file (CKT_Column_RC_rebar_readers.cpp)
    // The stations (scaled by the building's length scale) and, per station,
    // the longitudinal area and the two shear values (divided by 100) with
    // their governing combinations, into section rebar set A; a value marked
    // failed ("C", "H", "K" or "#") is 0 and its check -1. 1; throws the S3D
    // texts.
    int read_rebars_QUBEX() override;
    // ---- from the ETABS 7 and 8 text design output (CKT_Column_RC_rebar_readers.cpp) ----
    // Stations from the column's block of force file 0's design output
    // (times L), then set A from every force file's block: As (x L²), the
    // two shear values (x L) with their combinations. 0, reported, when
    // there is no design output or a block cannot be read; the column then
    // keeps what it had. Also the reader of ETABS 7.
    int read_rebars_ETABS8() override;
    // The CONKER design output of ETABS 6: stations 0 and the centre-to-
    // centre length when the column has none, then set A (two fresh
    // sections) from every force file's block, the larger value kept. 1; throws the CONKER texts, the column
    // then keeping what it had.
    int read_rebars_ETABS6() override;
    // ---- from the ETABS 9 and 2013 rebar databases (CKT_Column_RC_rebar_database.cpp) ----
    // The column's rows of the column summary table (ETABS 9: by story and
    // ColLine, ordered by StnLoc; ETABS 2013: by story and Label, ordered by
    // Station) become its stations and set A: "PMMArea" x L², "AVMajor" and
    // "AVMinor" x L, with "PMMCombo", "VMajCombo" and "VMinCombo". 0,
    // reported, when the table is unknown, the query fails, it finds no rows
    // or lacks a field; the column keeps what it had.
    int read_rebars_ETABS9() override;
    int read_rebars_ETABS2013() override;

    // ---- context menu (CKT_Column_menu.cpp) ------------------------------------
    // The title (story, name, place in the list, section, length), the
    // column's commands, "goFrame" (grey outside every frame line) and
    // "del", then the line member's items. Answers the field id.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "goFrame" (CKT_Column::go_frame); anything else to the line member.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

    // ---- story shear (CKT_Column_RC_story_shear.cpp) -----------------------------------
    // The end moments the column develops in the push: by the settings'
    // base-floor method, 0 the drawn section's P-M curve, 1 the largest
    // design moment; times the settings' factor. bottom and top receive
    // them when given; detail names the worked details and plot of the
    // bottom end (the worked text goes to the run's notes, with the
    // warnings). Throws "%s: error, non rectangle or circle section",
    // "柱配筋圖中,查無資料=%s", "無配筋資料,無法計算塑性彎矩, %s" (the last two
    // unless the settings allow empty members) and "計算塑性彎矩失敗,%s".
    void UShear_calculate(CKT_Frame* frame, MKT_Vector3d& dir1, MKT_Vector3d& dir2, CVORN_Ctl_UShear& ctl,
                          CVORN_UShear_Notes& notes, double* bottom, double* top, CString* detail) override;
    void UShear_calculate_by_1_PM_curve(CKT_Frame* frame, MKT_Vector3d& dir1, MKT_Vector3d& dir2,
                                        CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, double* bottom,
                                        double* top, CString* detail);
    void UShear_calculate_by_2_Design(CKT_Frame* frame, MKT_Vector3d& dir1, MKT_Vector3d& dir2,
                                      CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes, double* bottom, double* top,
                                      CString* detail);
    // The report's row pair of the beams beside the column's top joint, and
    // the row pair of the column's end moments and shear (total: the story
    // part's shear after its last column).
    void UShear_output_LBeam_RBeam(CKT_Beam* left, CKT_Beam* right, CKT_Frame* frame, MKT_Vector3d& dir1,
                                   MKT_Vector3d& dir2, CVORN_Ctl_UShear& ctl) override;
    void UShear_output2(CKT_Frame* frame, CVORN_Ctl_UShear& ctl, double* total) override;

    void Serialize(CArchive& ar) override;

    // ---- capacity surface from the column drawing ----
    // The P-M capacity table of the section with the bars of the column's
    // drawing (the caller's; null in table until it is made): fc' and fy of
    // the section's material, the story's column clear cover, the capacity
    // control's angle steps and curve points. Throws "NG: <column>," and
    // the reason: a section neither rectangle nor circle, no drawing
    // ("NG:無柱配筋圖"), a drawing without bars.
    void PM_Surface_create(CVORN_Capacity_Table*& table) override;
    // The n + 1 compression directions 0, 90°/n, ..., π/2 (the last
    // exactly π/2; n below 1 taken as 1).
    static std::vector<double> PM_angles(long n);
    // 1 when the section is a rectangle, the building's column drawings
    // follow the end side (ml_Rules_Rectangle_Column_WH 1) and the end side
    // runs nearer y than x (|s.x| <= |s.y|); else 0.
    long inq_DrawSection_End_Axis() override;
    // The column shear of the frame's joint-shear check, once per record:
    // Ve = (top + bottom end moment used by the check) / net length, with
    // its report line. Quietly nothing without drawing or bars when the
    // story-shear settings allow members without bars; otherwise, and for a
    // section neither rectangle nor circle, missing forces (method 0), no
    // record or no net length, a text naming the column is thrown.
    void Check_BCShear_calculate(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl) override;

    // ---- column ductility ----
    // The ductile (strong-column/weak-beam) forces of the column's ends: for
    // every combination carrying the X or Y seismic load, the combined force
    // at each end with the governing moment raised to the end's minimum
    // strength, the other moment by the minor-moment method and P and the
    // moments divided by φ. Appends them (X top, X foot, Y top, Y foot) and
    // answers 1; 0 with a text in the report (when given) and forces as they
    // were when the loads, the drawn beams (method 0) or the forces are
    // missing. Writes the column's report into report when given.
    int Ductile_calculate_forces(std::vector<CVORN_Force>& forces, CString* report) override;
    // Method 0 (the column seismic moment times δ) and method 1 (1.2 DF Σ
    // beam end moments) for both ends and directions.
    void Ductile_calculate_by_Scale_Beam_MuMe(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, long dead, long live,
                                              long live2, long* seismic);
    void Ductile_calculate_by_Scale_Beam_Mnp(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, long dead, long live,
                                             long live2, long* seismic, CKT_ForceFile* file);
    // The column's results: the beams' probable moments (method 0), the δ
    // or Mnb table and the adjusted forces; nothing when out is null.
    void Ductile_output(CDuctile_Column& cd, CVORN_Ctl_Ductile& ctl, std::vector<CString>& comboNames, long dead,
                        long live, long live2, long* seismic, CString* out);

    // ---- the last design from the forces (CKT_Column_RC.cpp) ----------------------
    // What the report of the last design from the forces prints that the
    // column's record does not hold: the values the design was given, the
    // capacity table of its main bars (name and end-face share; no table:
    // has_table false), its notes, and per design force the main steel and
    // φ it needed.
    struct Kept_Design {
        double fc = 0, fy = 0, fys = 0, Es = 0, ecu = 0;
        double bar_area = 0, bar_diameter = 0, cover = 0;
        bool has_table = false;
        CString table_name;
        double table_end_ratio = 0;
        CString note;
        std::vector<CVORN_Force> forces;
        std::vector<double> As, fai;
    };
    // Null before a design from the forces, after a failed one and for a
    // column of a file that did not keep it.
    const Kept_Design* inq_kept_design() const { return mp_Kept.get(); }
    // The report of the last design from the forces, as the whole-building
    // run writes it: the design details and the table of the forces,
    // appended to text. 0 (nothing written) without a kept design.
    int output_report(CString& text);

private:
    // The section shape and the drawing's bars: 1 ready, 0 (drawing null or
    // not ready) when the settings allow empty members; else throws.
    int UShear_drawing_ready(CVORN_Ctl_UShear& ctl, CKT_DrawColumns*& drawing);
    CKT_SectionRebar_Column* section_at(double location);
    // Whether the file written or read keeps the last design, and that block.
    static bool keeps_design(const CArchive& ar);
    void Serialize_kept_design(CArchive& ar);

    // Each column has its own: a copied column gets a copy.
    std::shared_ptr<Kept_Design> mp_Kept;

    double md_As_Stored = 0.0;
    double md_Real2 = 0.0;
};
