#pragma once
// The base of the line members of a story (columns, beams, braces and the
// unions designed as one): a member between two joints, each end offset from
// its joint, with a frame section (a reference to a record of the building's
// "Frame Sections"), a rotation, end releases, a group, the joints met along
// it, its spine curve, and the state that force reading, rebar reading and
// design leave on it.
//
// Forces. The stations are the locations along the member (cm from end i,
// ascending as the readers store them). The force table holds, per force
// file, per basic load of that file, per station one CVORN_Force: the record
// of file a, load b, station c is at (B_0 + ... + B_(a-1) + b) * n + c, with
// B_f the basic-load count of file f and n the station count. Combinations
// are computed from it (CKT_Member_Line_forces.cpp).
//
// Design methods: 0 not designed, 1 non-ductile beam design, 2 ductile beam
// design, 3 rebar taken from the analysis program, 4 main bars designed from
// forces with ties from the analysis program.
//
// Section rebar sets (per station, columns and braces): set A for method 3,
// set B for the member kinds, set C for method 4.
//
// Ownership: the curve is an owned field of the record; the forces, stations,
// file positions and section rebar sets are values of the member. Joints,
// section, group, member rebar and column drawing are references. The column
// rebar object is created by init_rebars; the RC kinds release it with
// ColumnBrace_del_rebar, and the line member deletes whatever is left.
//
// Stored form (after the member part), the same on writing and reading:
// c-c length, net length (doubles); the curve as an object (null allowed);
// design method (int32); ten bytes (four rebar-status flags, drawing mark,
// plastic hinge i, j, ductility NG i, j, frame direction); end releases
// (int32); rotation (double); group reversed (int32); status text; ids of
// section, joint i; offset i; id of joint j; offset j; middle joints (pointer
// list); stations (int32 count, doubles); forces (int32 count, then each
// force); ids of section, joint i, joint j again; id of the group; the six
// zone-count bytes. File positions are not stored.
#include <cstdint>
#include <vector>

#include "CKT_Member.h"
#include "CString.h"
#include "CVORN_Force.h"
#include "CVORN_ForceID.h"
#include "MKT_Vector3d.h"
#include "column_design_run.h"
#include "std_function.h"

class CKT_Brep;
class CKT_Curve;
class CKT_DrawColumns;
class CKT_ForceFile;
class CKT_Frame;
class CKT_Frame_Section;
class CKT_Group;
class CKT_Joint;
class CKT_Material;
class CKT_Parameter_RC_Column;
class CKT_SectionRebar_Column;
class CMemRebar_Column;
class CPtrList;
class CRBD_Manager;
class CVORN_Capacity_Table;
class CVORN_Ctl_Check_BCShear;
class CVORN_Ctl_CStdioFile;
class CVORN_Ctl_Ductile;
class CVORN_Ctl_Material_Volume;
class CVORN_Ctl_UShear;
class CVORN_MemberRebar_BeamRC;
class CVORN_MenuItem;
class CVORN_SolidModel_Extrude;
class MKT_ReferencePlane;

// The member kind a member answers: 0 column, 1 beam, 2 brace, 3 wall,
// 5 isolator.
enum ENUM_MEMBER : int {
    MEMBER_COLUMN = 0,
    MEMBER_BEAM = 1,
    MEMBER_BRACE = 2,
    MEMBER_WALL = 3,
    MEMBER_ISOLATOR = 5,
};

// Whether a member stands alone (0) or is a union of members designed as one
// (1).
enum ENUM_SOURCE : int {
    SOURCE_SINGLE = 0,
    SOURCE_UNION = 1,
};

// One item of a get_info text: what to append (0 building name, 1 story
// name, 2 type name, 3 member name, 4 group name or "?", 5 section text) and
// the format it is appended with (for 5, the format of each dimension).
struct CKT_Member_Line_InfoItem {
    long code;
    const char* format;
};

class CKT_Member_Line : public CKT_Member {
    DECLARE_SERIAL(CKT_Member_Line)

public:
    // The four rebar-status flags, set by the force files' rebar indexing.
    enum RebarStatus : int {
        REBAR_LONGITUDINAL_FOUND = 0,
        REBAR_LONGITUDINAL_NG = 1,
        REBAR_SHEAR_FOUND = 2,
        REBAR_SHEAR_NG = 3,
    };

    // Positions of the member's data in force file i (0 until set).
    struct FilePosition {
        uint32_t force = 0;
        uint32_t rebar = 0;
        uint32_t rebar1 = 0;
    };

    CKT_Member_Line();
    // Tells joint i and joint j that the member goes (record_notify1(1, ...)),
    // then releases its values; the curve goes with the record's fields.
    ~CKT_Member_Line() override;
    // Member-wise; references stay references. The curve, the file
    // positions and the column rebar are not copied: each member keeps its
    // own.
    CKT_Member_Line& operator=(const CKT_Member_Line& other);
    // What a design writes in the member, copied from other (a member of
    // the same class, or a spare one that keeps it): the design method and
    // result, the status text, the rebar-status flags, the hinge and
    // ductile marks, the zone counts, the section rebar lists, the content
    // of the rebar records (each member keeps its own records) and the link
    // to its column drawing. The RC kinds add their design's own state.
    // A design run that fails gives the members back what it kept.
    virtual void copy_design_state(const CKT_Member_Line& other);

    // ---- ends and geometry ---------------------------------------------------
    // Joint i for 0, joint j for any other value.
    CKT_Joint* get_end(long which) const { return which == 0 ? mp_Joint_I : mp_Joint_J; }
    CKT_Joint* get_endi() const { return mp_Joint_I; }
    CKT_Joint* get_endj() const { return mp_Joint_J; }
    void set_endi(CKT_Joint* joint) { mp_Joint_I = joint; }
    void set_endj(CKT_Joint* joint) { mp_Joint_J = joint; }
    void get_ends_IJ(CKT_Joint*& i, CKT_Joint*& j) const;
    // End points: each joint's point plus that end's offset. Both joints must
    // be set (callers check get_endi/get_endj first).
    void get_ends_IJ(MKT_Vector3d& pi, MKT_Vector3d& pj) const;
    MKT_Vector3d get_end_IJ(long which) const;
    void set_endi_translate(MKT_Vector3d offset) { mo_Offset_I = offset; }
    void set_endj_translate(MKT_Vector3d offset) { mo_Offset_J = offset; }
    void get_ends_IJ_translate(MKT_Vector3d& oi, MKT_Vector3d& oj) const;
    void get_translate_rotate(MKT_Vector3d& oi, MKT_Vector3d& oj, double& degrees) const;
    double get_rotate_degree() const { return md_Rotate; }
    // Unit vector from joint i's point to joint j's point (offsets left out).
    void cal_axis_IJ(MKT_Vector3d& out) const;
    // Angle between the joint-to-joint vectors of the two members.
    double cal_angle(CKT_Member_Line* other) const;
    // 0 when the joint is already listed, else appends it: 1.
    int add_middle_joint(CKT_Joint* joint);
    std::vector<CKT_Joint*>& get_middle_joints() { return mo_Middle_Joints; }
    double inq_c2c_length() const { return md_C2C_Length; }
    // The c-c length while mbC2CLength is set, else inq_net_length().
    double inq_length();
    // Recomputes the c-c length from the end points: 1.
    long update() override;
    // 1 when both end points lie on the frame's plane.
    int is_on_frame(CKT_Frame* frame);
    // The first of the member's own frames that is also in frames; null if
    // none.
    CKT_Frame* is_on_frame(std::vector<CKT_Frame*>& frames);
    // 1 when (end point j - end point i) . dir < -0.01.
    int is_reverse(MKT_Vector3d& dir) const;
    // The field id of the member's story; -1 outside a story.
    long get_floor_id() const;
    // The frame section's material; null without section.
    CKT_Material* get_material() const;
    // Release flags: each output is non-zero when that end is released.
    void get_release_T(int& i, int& j) const;
    void get_release_M2(int& i, int& j) const;
    void get_release_M3(int& i, int& j) const;
    void set_release_T(int i, int j);
    void set_release_M2(int i, int j);
    void set_release_M3(int i, int j);
    long get_releases() const { return ml_Releases; }
    // Stores the new drawing mark and answers the previous one.
    int set_Mark_Drawing(int mark);
    int get_Mark_Drawing() const { return mu_Mark_Drawing; }
    // ---- exchange-file export mark ----
    // Working state of the last SKETRA export (1: the member was written as
    // a marked RC beam); neither stored nor copied.
    int get_Mark_Export() const { return mu_Mark_Export; }
    void set_Mark_Export(int mark) { mu_Mark_Export = mark ? 1 : 0; }
    int get_endi_UShear_Plastic_Hinge() const { return mu_Plastic_Hinge_I; }
    void set_endi_UShear_Plastic_Hinge(int on) { mu_Plastic_Hinge_I = on ? 1 : 0; }
    int get_endj_UShear_Plastic_Hinge() const { return mu_Plastic_Hinge_J; }
    void set_endj_UShear_Plastic_Hinge(int on) { mu_Plastic_Hinge_J = on ? 1 : 0; }
    int get_endi_Mark_Ductile_NG() const { return mu_Ductile_NG_I; }
    void set_endi_Mark_Ductile_NG(int on) { mu_Ductile_NG_I = on ? 1 : 0; }
    int get_endj_Mark_Ductile_NG() const { return mu_Ductile_NG_J; }
    void set_endj_Mark_Ductile_NG(int on) { mu_Ductile_NG_J = on ? 1 : 0; }
    int inq_FrameDirection() const { return mu_FrameDirection; }
    void set_FrameDirection(int direction) { mu_FrameDirection = static_cast<unsigned char>(direction); }

    int get_Rebar_Status(RebarStatus which) const { return mu_Rebar_Status[which]; }
    void set_Rebar_Status(RebarStatus which, int on) { mu_Rebar_Status[which] = on ? 1 : 0; }
    void clear_Rebar_Status();
    // Deletes the current curve, then installs c (named "mline", knots off,
    // a field child of the member); null leaves the member without curve.
    void set_curve1(CKT_Curve* c);
    CKT_Curve* get_curve1() const { return mp_Curve; }
    CKT_Frame_Section* get_pFrame_Section() const { return mp_Frame_Section; }
    void set_pFrame_Section(CKT_Frame_Section* section) { mp_Frame_Section = section; }
    CKT_Group* get_mpGroup() const { return mp_Group; }
    int get_mbGroupReverse() const { return mb_GroupReverse; }
    CVORN_MemberRebar_BeamRC* get_MemberRebar() const { return mp_MemberRebar; }

    CMemRebar_Column* ColumnBrace_get_rebar() const { return mp_Rebar_Column; }
    // Deletes the column rebar object, if any, and forgets it.
    void ColumnBrace_del_rebar();
    // RC column and RC brace only ("type denied" otherwise, still answered):
    // the section's two edge directions in plan.
    void get_End_Side(MKT_Vector3d& e1, MKT_Vector3d& e2);

    // ---- names and texts -----------------------------------------------------
    // "%s: %s %s": type name, story name, member name.
    CString who_am_I() override;
    // Type name, story name and member name joined by sep ("-" when empty).
    CString who_am_I(const char* sep);
    // The base answers "?"; the kinds name themselves.
    CString get_type_name() override;
    // The group's name; empty without group.
    CString get_Group_Name();
    // The group's name; without group "<name>".
    CString get_GroupName_or_name();
    // The items appended in order, each with its format; with trim set, each
    // section size loses the trailing zeros of its decimals ("50.00" gives
    // "50.", "40" stays).
    CString get_info(const std::vector<CKT_Member_Line_InfoItem>& items, int trim);
    // "%s_%s is NG: %s\n": story name, member name, status text.
    void output_to_logfile(FILE* file);
    const CString& get_status_text() const { return mo_Status; }
    void set_status_text(const char* text) { mo_Status = text; }
    long get_design_result() const { return ml_Design_Result; }
    void set_design_result(long code) { ml_Design_Result = code; }

    // ---- tree, menu, notifications ------------------------------------------
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // The joint items run here.
    int Menuitem_runs_itself(const CString& command) override;
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    long record_notify1(long code, CRecord* r) override;
    // Group, joints, section and drawing that went are let go of.
    long release_links(const gone_records& gone) override;
    // From another line member: releases, section, rotation, joints with
    // offsets, drawing mark and middle joints.
    void copy(CRecord* other) override;
    // Plastic hinges, when the active display options show them.
    void disp_ele() override;

    // ---- forces (CKT_Member_Line_forces.cpp) ----------------------------------
    long get_Loc_count() const { return static_cast<long>(mo_Locs.size()); }
    std::vector<double>* get_Loc_array() { return &mo_Locs; }
    std::vector<CVORN_Force>& get_basic_forces() { return mo_Forces; }
    // Index of the first station closer than md_Tol_Loc to x; -1 when none.
    long get_Loc_position(double x) const;
    // The force record of file, basic load and station; null for -1 or an
    // index outside the table (reported).
    CVORN_Force* get_basic_force(long file, long load, long station);
    // Stores a position for force file index; files sizes the array on first
    // use. An index outside the array is reported and ignored.
    void set_ForceFile_Position(int files, int index, unsigned long pos);
    void set_RebarFile_Position(int files, int index, unsigned long pos);
    void set_RebarFile_Position1(int files, int index, unsigned long pos);
    // 0 for an index outside the array (reported).
    unsigned long get_ForceFile_Position(long index) const;
    unsigned long get_RebarFile_Position(long index) const;
    unsigned long get_RebarFile_Position1(long index) const;
    // The force files of the building the member belongs to (empty outside a
    // building); inq_ForceFile answers null for an index outside them
    // (reported).
    std::vector<CKT_ForceFile*>& inq_ForceFiles() const;
    CKT_ForceFile* inq_ForceFile(long index) const;
    // The zone counts of set 0 or 1 (stations in the zone at the first end,
    // in the middle, at the far end); the kinds fill them.
    unsigned char get_zone_count(long set, long zone) const;
    void set_zone_counts(long set, unsigned char first, unsigned char middle, unsigned char last);

    // ---- rebar and design (CKT_Member_Line_rebar.cpp) ---------------------------
    // The stored method; text (when given) gets the method's name.
    long get_design_method(CString* text);
    // Entry of set A at the first station closer than md_Tol_Loc to x.
    CKT_SectionRebar_Column* SectionRebar_Column_inquire(double x);
    // Inserts station x and a new empty entry of set A, keeping the stations
    // in order; answers the entry.
    CKT_SectionRebar_Column* SectionRebar_Column_create(double x);
    // Entry index of set A (method 3) or set C (method 4); null otherwise.
    CKT_SectionRebar_Column* ColumnBrace_get_rebar_loc(long method, long index);
    std::vector<CKT_SectionRebar_Column>& get_SectionRebar_A() { return mo_SectionRebar_A; }
    std::vector<CKT_SectionRebar_Column>& get_SectionRebar_B() { return mo_SectionRebar_B; }
    std::vector<CKT_SectionRebar_Column>& get_SectionRebar_C() { return mo_SectionRebar_C; }
    // A new column drawing of the member's section kind (the caller owns
    // it); RC columns and braces only.
    CKT_DrawColumns* create_1_DrawColumns();
    // The design report of a column or brace; always 1.
    int ColumnBrace_output_design(CString& out, double fc, double fy, double fyh, double, double, double, double,
                                  double a, CString* note, CVORN_Capacity_Table* table);
    // The schematic of the local axes, when the design control asks for it.
    static void ColumnBrace_output_design_convention(CString& out);
    // The table of rebar per load combination.
    void ColumnBrace_output_force_As(CString& out, const std::vector<CVORN_Force>& forces,
                                     const std::vector<double>& As, const std::vector<double>& fai);

    // ---- virtual operations of the line member ----------------------------------
    virtual void set_plot(CKT_DrawColumns* drawing);
    // The member's column drawing (search_DrawColumns).
    virtual CKT_DrawColumns* get_plot();
    // The member's column drawing: the linked one, else the building's column
    // drawing that names the member; null when none does.
    virtual CKT_DrawColumns* search_DrawColumns();
    // The column drawing linked to the member (null when none is linked).
    CKT_DrawColumns* linked_plot() const { return mp_DrawColumns; }
    // Counts the stations of set A (method 3) or C (method 4) whose
    // longitudinal, shear 2-2 and shear 3-3 checks failed.
    virtual void ColumnBrace_get_chk(long type, long& n_long, long& n_v22, long& n_v33);
    virtual void disp_rebar(const std::function<void(void*)>& callback);
    virtual void disp_reduce_End_Moment_Factor(void (*callback)(void*));
    // Red marks at the chosen ends, reaching fraction x along the member.
    virtual void disp_mark_IJ(double x, int at_i, int at_j);
    // Green marks chosen by the display byte's bits 4, 8 and 16.
    virtual void disp_marks();
    // The group's name (if any), then sep and the member's name.
    virtual CString get_Group_Name(const char* sep);
    virtual ENUM_MEMBER get_type();
    virtual void create_curves_2D();
    virtual double cal_volume(CVORN_Ctl_Material_Volume& ctl, CString& text);
    virtual void set_rotate_degree(double degrees);
    // A straight spine from end point i to end point j (both joints set).
    virtual void create_member_spine_curve();
    // The section's solid from fraction u0 to u1 of the member, swept from
    // the member's plane at u0 (cal_xoy) along its normal; null when the
    // section has no outline. The caller owns it.
    virtual CKT_Brep* create_model(double u0, double u1);
    // The solid takes its field place before the member line, as a member
    // read from a file has it.
    void SolidModel_set(CVORN_SolidModel* m) override;
    // The section's outline in that plane swept `length` along its normal:
    // 1, or 0 (solid untouched) without a section outline or length.
    int make_section_solid(const MKT_ReferencePlane& plane, double length, CVORN_SolidModel_Extrude& solid) const;
    virtual void cal_xoy(double u, MKT_ReferencePlane& plane);
    virtual void get_group_members(std::vector<CKT_Member_Line*>& out);
    virtual void set_group(CKT_Group* group, int reversed);
    // Combination `combination` of force file `file` at `station`. A
    // combination that refers to itself, directly or through others, throws
    // a CString naming it.
    virtual void cal_combination_force(long file, long combination, long station, CVORN_Force& out);
    virtual void cal_combination_force(long file, long combination, long station, double& outM3, double& outV2,
                                       double& outT);
    // Appends every combination holding terms of every file at every station.
    virtual void cal_combination_forces(std::vector<CVORN_Force>& out);
    // The largest M3 (which 0) or M2 over the first file's combinations that
    // hold basic load `load` with a factor of the wanted sign (0: <= 0, 1:
    // >= 0, other: any), each compared by its complete value.
    virtual double inq_combination_force_max_M3M2(long which, long load, long sign, long station);
    virtual int cal_middle_loc_BE();
    // First and last station of zone 0, 1 or 2 of zone-count set 0 or 1.
    virtual void get_loc_BE(long zone, long set, long& first, long& last);
    virtual int output_forces(CString& out, int, int, int, long);
    // Sizes the force table for the stations and clears it.
    virtual void init_forces();
    virtual int inq_forces_ready();
    virtual int inq_rebars_ready(long);
    virtual int read_forces(long& count, CString& text);
    // "[file-]combination-location" of a force id.
    virtual CString inq_force_name(CVORN_ForceID id);
    virtual int can_read_rebars();
    virtual int read_rebars();
    virtual int read_rebars_ETABS6();
    virtual int read_rebars_QUBEX();
    virtual int read_rebars_ETABS7();
    virtual int read_rebars_ETABS8();
    virtual int read_rebars_ETABS9();
    virtual int read_rebars_ETABS2013();
    virtual int Read_Etabs6_Forces(long file, long& count, CString& text);
    virtual int Read_QUBEX_Forces(long file, long& count, CString& text);
    virtual int Read_Etabs8_Forces(long file, long& count, CString& text);
    // Creates the column rebar object of a rectangular or circular section
    // when missing, then initialises it.
    virtual void init_rebars();
    virtual int update_frame(std::vector<CKT_Frame*>& frames);
    virtual CString get_dimension();
    virtual double inq_net_length();
    virtual int is_short();
    virtual int cal_FrameDirection();
    virtual ENUM_SOURCE inq_source();
    virtual int design_by_analyzing_program(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double,
                                            CString& text);
    virtual void begin_design(long method);
    virtual void complete_design();
    virtual int is_designed();
    virtual int design(long method, CString& text);
    // max(b, c, Ln / 6, 45) through the column design control's adjustment;
    // meant for RC columns and braces.
    virtual double cal_confined_length();
    virtual long inq_DrawSection_End_Axis();
    virtual void UShear_output(CKT_Frame* frame, MKT_Vector3d& u, MKT_Vector3d& v, CVORN_Ctl_UShear& ctl);
    virtual void UShear_output2(CKT_Frame* frame, CVORN_Ctl_UShear& ctl, double* values);
    virtual void UShear_read_forces(CKT_Frame* frame, MKT_Vector3d& u, MKT_Vector3d& v, double, CVORN_Ctl_UShear& ctl);
    virtual void Ductile_read_forces(CKT_Frame* frame, double, CVORN_Ctl_Ductile& ctl);
    virtual void Ductile_calculate(CKT_Frame* frame, MKT_Vector3d& u, MKT_Vector3d& v, CVORN_Ctl_Ductile& ctl);
    virtual void Check_BCShear_calculate(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl);
    virtual void PM_Surface_create(CVORN_Capacity_Table*& table);
    virtual void read_talm_rebar(CVORN_Ctl_CStdioFile& file);
    virtual void write_talm_rebar(CVORN_Ctl_CStdioFile& file);
    // Compares the i end points only, on the flagged coordinates.
    virtual int is_similar(CKT_Member_Line* other, int x, int y, int z, double tol);
    virtual int Ductile_calculate_forces(std::vector<CVORN_Force>& forces, CString* text);
    virtual int design_by_forces(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double,
                                 std::vector<CVORN_Force>& forces, std::vector<double>& As, std::vector<double>& fai,
                                 CVORN_Capacity_Table*& table, CString& text, const Column_Design_Run& run = {});

    void Serialize(CArchive& ar) override;

    // ---- class-wide settings --------------------------------------------------
    static int get_mbC2CLength() { return mbC2CLength; }
    static void set_mbC2CLength(int on) { mbC2CLength = on; }
    // Non-zero: inq_length answers the c-c length, else the net length.
    static int mbC2CLength;
    // Tolerance (cm) for matching a location to a station.
    static double md_Tol_Loc;

protected:
    // For the member kinds and their readers.
    void set_net_length(double length) { md_Net_Length = length; }
    // A continuous beam keeps the sum of its members' c-c lengths.
    void set_c2c_length(double length) { md_C2C_Length = length; }
    void set_member_rebar(CVORN_MemberRebar_BeamRC* rebar) { mp_MemberRebar = rebar; }
    void set_group_fields(CKT_Group* group, int reversed) {
        mp_Group = group;
        mb_GroupReverse = reversed;
    }
    // The column rebar record and the linked column drawing, for the RC
    // kinds' stored form: set_rebar_column deletes the record held before.
    void set_rebar_column(CMemRebar_Column* rebar);
    CKT_DrawColumns*& plot_slot() { return mp_DrawColumns; }
    // Whether the member is an RC column or an RC brace; otherwise shows
    // "type denied: <class>" (OK box) and answers 0.
    int check_RC_column_or_brace();

private:
    // One step of a combination walk: the combinations being expanded, to
    // refuse one that refers to itself.
    struct CombinationPath;
    void add_combination(long file, long combination, long station, CVORN_Force& out, CombinationPath& path);
    void set_position(int files, int index, unsigned long pos, int which, const char* function);
    unsigned long get_position(long index, int which, const char* function) const;
    CString get_story_name() const;

    CKT_Curve* mp_Curve = nullptr;
    long ml_Design_Method = 0;
    unsigned char mu_Rebar_Status[4] = {0, 0, 0, 0};
    unsigned char mu_Mark_Drawing = 1;
    unsigned char mu_Mark_Export = 0;
    unsigned char mu_Plastic_Hinge_I = 0;
    unsigned char mu_Plastic_Hinge_J = 0;
    unsigned char mu_Ductile_NG_I = 0;
    unsigned char mu_Ductile_NG_J = 0;
    unsigned char mu_FrameDirection = 1;
    std::vector<double> mo_Locs;
    std::vector<CVORN_Force> mo_Forces;
    std::vector<FilePosition> mo_FilePositions;
    long ml_Releases = 0;
    double md_Rotate = 0.0;
    CKT_Frame_Section* mp_Frame_Section = nullptr;
    CKT_Joint* mp_Joint_I = nullptr;
    MKT_Vector3d mo_Offset_I;
    CKT_Joint* mp_Joint_J = nullptr;
    MKT_Vector3d mo_Offset_J;
    std::vector<CKT_Joint*> mo_Middle_Joints;
    CKT_Group* mp_Group = nullptr;
    int mb_GroupReverse = 0;
    unsigned char mu_Zone_Counts[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double md_C2C_Length = 0.0;
    double md_Net_Length = 0.0;
    CVORN_MemberRebar_BeamRC* mp_MemberRebar = nullptr;
    CString mo_Status;
    long ml_Design_Result = 0;
    std::vector<CKT_SectionRebar_Column> mo_SectionRebar_A;
    std::vector<CKT_SectionRebar_Column> mo_SectionRebar_B;
    std::vector<CKT_SectionRebar_Column> mo_SectionRebar_C;
    CMemRebar_Column* mp_Rebar_Column = nullptr;
    CKT_DrawColumns* mp_DrawColumns = nullptr;
};
