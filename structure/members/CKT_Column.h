#pragma once
// A column of the model: a line member from a bottom joint (end i) to a top
// joint (end j) that belongs to one story, the story at its top. It knows
// the beams that frame into it, the floor frames it lies in, its section
// outline at the top, its display name, its column group, the joint-shear
// marks of its two ends and the two lists the story-shear check fills. It
// prints its forces as a report and lists itself as text for exchange.
//
// Local plane of the column (cal_xoy): origin on the axis, x and y axes in
// plan turned by the member rotation plus 90 degrees about the vertical. So a
// column of rotation 0 has its section width along global y and its depth
// along -x.
//
// Fields of the record (after those of the line member): the section outline
// "section", a polyline held by the column (dashed, visible with its father,
// its menu the column's).
//
// Stored form (after the line member part): joint-shear NG mark at i and at
// j (one byte each); the section outline's own form; the floor frames and
// the story-shear floor frames (pointer lists); the story-shear values
// (int32 count, doubles).
#include <vector>

#include "CKT_Member_Line.h"
#include "CKT_Polyline.h"
#include "CString.h"

class CKT_AdoRecordSet;
class CKT_Beam;
class CKT_FloorFrame;
class CKT_Group_Column;
class CVORN_Check_BCShear_Column;
class CVORN_UShear_Column;
struct CVORN_UShear_Notes;

class CKT_Column : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Column)

public:
    CKT_Column();
    // Tells the line member and the group that the column goes, leaves every
    // floor frame of its list (last first), then frees the rest.
    ~CKT_Column() override;
    // The line member part, the section outline, the three lists and both
    // marks.
    CKT_Column& operator=(const CKT_Column& other);

    // ---- geometry ---------------------------------------------------------------
    // The local plane at fraction t of the axis (0 bottom, 1 top), its axes
    // turned by `degrees` about the vertical. Without both joints the plane
    // is left as it is.
    void cal_xoy(double t, double degrees, MKT_ReferencePlane& plane);
    // The same with the member rotation plus 90 degrees.
    void cal_xoy(double t, MKT_ReferencePlane& plane) override;
    // Clear height: the c-c length less the deepest beam framing in at the
    // top (0 without beams); also stored as the member's net length.
    double cal_net_length();
    // The same with the beams framing in at the top given (as
    // inq_beams_connected(1, ...) finds them): for a pass over a whole story.
    double cal_net_length(const std::vector<CKT_Beam*>& top_beams);
    // Section extent seen along two directions: a rectangle's sides taken in
    // the top plane (|w . d| with w = x b + y h), a circle's diameter twice,
    // an ellipse's width and depth. Other sections leave the outputs alone.
    void get_bh(const MKT_Vector3d& d1, const MKT_Vector3d& d2, double& out1, double& out2);
    // Second moment of area for bending with lever arm along d1 (cm⁴):
    // rectangle |w . d1|³ |w . d2| / 12, circle π r⁴ / 4, ellipse by its
    // full axes (π a b³ / 64 when d1 runs along x, else π b a³ / 64); other
    // sections 0.
    double cal_I(const MKT_Vector3d& d1, const MKT_Vector3d& d2);
    // The local 2 and 3 axes in plan: m2 = (cos θ, sin θ, 0), m3 = (sin θ,
    // -cos θ, 0), θ the rotation.
    void cal_M2M3(MKT_Vector3d& m2, MKT_Vector3d& m3) const;
    // The section outline at the top of the column: the section's outline
    // placed in the top plane, green, dashed. 0 (outline emptied) when the
    // section has none.
    int create_curve_2D();
    CKT_Polyline* get_curve_2D() { return &mo_Curve_2D; }
    // "40X60" (b and h, each the integer part of value + 0.2) for a
    // rectangle, the diameter ("50") for a circle, empty otherwise.
    CString get_dimension() override;
    // Frame direction from is_reverse against the vertical: 1.
    int cal_FrameDirection() override;
    // The frame direction cal_FrameDirection sets (1 running upward, else
    // 0); -1 without both end joints, when it keeps its own.
    int frame_direction() const;

    // ---- joints and beams ----------------------------------------------------------
    // End i (bottom) at joint i, end j (top) at joint j; the column becomes
    // the upper column of joint i and the lower column of joint j. The same
    // joint twice, or none, is reported; the column is attached anyway.
    void setup_joints(CKT_Joint* i, CKT_Joint* j);
    // The same from two points (i, then j): each takes the building's joint
    // within 3 x CKT_JointCtl::md_Tol_Coincidence, or a new joint named by
    // names (with "-1", "-2", ... when the name is taken). Fewer than two
    // names or points, or a column outside a building: reported, nothing
    // done.
    void setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points);
    // Beams of the story at that end (end 1: the column's story, end 0: the
    // story below) whose support at one of their ends is this column,
    // appended once each in the order found; answers how many.
    long inq_beams_connected(long end, std::vector<CKT_Beam*>& beams);
    // Beams of that story with a middle joint whose column below (end 1) or
    // above (end 0) is this column; answers how many.
    long inq_beams_connected_middle(long end, std::vector<CKT_Beam*>& beams);

    // ---- floor frames and frames --------------------------------------------------
    // A floor frame that lists the column: appended (once): 1; any other
    // record 0.
    int set_pointer(CRecord* record);
    // A floor frame: taken out of the list: 1; any other record 0.
    int del_pointer(CRecord* record);
    // Appends the column's floor frames that out does not hold yet.
    void inq_FloorFrames(std::vector<CKT_FloorFrame*>& out) const;
    // The floor frames as the column lists them (the order they took it in).
    const std::vector<CKT_FloorFrame*>& get_FloorFrames() const { return mo_FloorFrames; }
    // One entry per floor frame: the frame line above it (null when none).
    void get_frames(std::vector<CKT_Frame*>& out) override;
    // Puts the column into the frames of the beams that frame into the
    // column line through this column (at both ends, and at middle joints):
    // 1 when there was at least one such frame. frames is not read.
    int update_frame(std::vector<CKT_Frame*>& frames) override;
    int update_frame1(std::vector<CKT_Frame*>& frames) { return update_frame(frames); }

    // ---- groups and names ------------------------------------------------------------
    // Leaves the old column group, joins the new one (null: none), then
    // renames and redraws.
    void set_group(CKT_Group* group, int reversed) override;
    // The story's column group of that name, made when missing; an empty
    // name keeps the current group.
    void set_group_name(const CString& name);
    // The group's members in list order; without group the column alone.
    void get_group_members(std::vector<CKT_Member_Line*>& out) override;
    // The name label: story prefix and the chosen format, placeholders
    // replaced (see the format tables).
    void update_DisplayName() override;
    static void set_DisplayName_Format_ID(long id) { ml_DisplayName_Format_ID = id; }

    // ---- state -------------------------------------------------------------------------
    int get_endi_Mark_Check_BCShear_NG() const { return mu_Check_BCShear_NG_I; }
    void set_endi_Mark_Check_BCShear_NG(int on) { mu_Check_BCShear_NG_I = on ? 1 : 0; }
    int get_endj_Mark_Check_BCShear_NG() const { return mu_Check_BCShear_NG_J; }
    void set_endj_Mark_Check_BCShear_NG(int on) { mu_Check_BCShear_NG_J = on ? 1 : 0; }
    std::vector<CKT_FloorFrame*>& get_UShear_FloorFrames() { return mo_UShear_FloorFrames; }
    std::vector<double>& get_UShear_Values() { return mo_UShear_Values; }

    // ---- text output -------------------------------------------------------------------
    // The force report (units tf and m); layout 0 the analysis program's
    // column table, 1 one row per station with P first. Answers 1.
    int output_forces(CString& out, int basic, int combinations, int not_read, long layout) override;
    // Exchange listing: class, name, story, the outline in its plane, the
    // c-c length.
    void list_2_string(CString& out) override;
    // The same under the group's name (the class always "CKT_Column").
    void list_2_string_by_groupname(CString& out);

    // ---- story shear ------------------------------------------------------------------
    // The column's working record in the frame, made or cleared (init) or
    // looked up (get; null when none); CKT_Frame_story_shear.cpp.
    CVORN_UShear_Column* UShear_init_data(CKT_Frame* frame);
    CVORN_UShear_Column* UShear_get_data(CKT_Frame* frame);
    // Axial forces and in-plane moments (column_in_frame.h: M3 |u·e2| +
    // M2 |u·e3|, u the push, e2 and e3 the local axes) of the basic loads at
    // the first and last station, from the push axis's force file; once per
    // pass. A column with one station fills both ends from it.
    void UShear_read_forces(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, double degree,
                            CVORN_Ctl_UShear& ctl) override;
    // The column's shear in the story part (top |M| / net length, plus the
    // bottom's, which a base column shared by frames adds only in the first
    // story part of its base lists); the bottom and the top end's own
    // shears. 0 without a record.
    double UShear_inq_vp(CKT_Frame* frame, CKT_FloorFrame* part);
    double UShear_inq_vp_IEnd(CKT_Frame* frame);
    double UShear_inq_vp_JEnd(CKT_Frame* frame);

    // ---- joint shear -------------------------------------------------------------------
    // The column's joint-shear record in the frame, made or cleared (init)
    // or looked up (get; null when none or without a frame).
    CVORN_Check_BCShear_Column* Check_BCShear_init_data(CKT_Frame* frame);
    CVORN_Check_BCShear_Column* Check_BCShear_get_data(CKT_Frame* frame);
    // The end moments of the settings' seismic load of that entry (0: X,
    // 1: Y): the magnitude of the moment in the frame's plane
    // (column_in_frame.h: M3 for a column whose local 2 axis runs along the
    // frame, M2 for one across it) at the last station to the top end, at
    // station 0 to the bottom end; once per record (its forces-read flag).
    // Throws "NG:no column forces" when the column has no forces, and a text
    // naming the column when it has no record in the frame or the entry
    // names no load.
    void Check_BCShear_read_forces(CKT_Frame* frame, long entry, CVORN_Ctl_Check_BCShear& ctl);

    // ---- story-shear hooks of the RC column -------------------------------------------
    virtual void UShear_calculate(CKT_Frame* frame, MKT_Vector3d& u, MKT_Vector3d& v, CVORN_Ctl_UShear& ctl,
                                  CVORN_UShear_Notes& notes, double* result1, double* result2, CString* report);
    virtual void UShear_output_LBeam_RBeam(CKT_Beam* left, CKT_Beam* right, CKT_Frame* frame, MKT_Vector3d& u,
                                           MKT_Vector3d& v, CVORN_Ctl_UShear& ctl);

    // ---- record behaviour ---------------------------------------------------------------
    // "col".
    CString get_type_name() override { return "col"; }
    // The line member's handling; then for code 1: the column itself tells
    // its group, the column's group going makes it leave the group.
    long record_notify1(long code, CRecord* r) override;
    // The line member's links and the floor frames that went.
    long release_links(const gone_records& gone) override;
    // Outline, c-c length, name label, solid: 0.
    long update() override;
    // The solid: the section swept up from the bottom plane over the c-c
    // length (CKT_Column_solid.cpp). A section without outline leaves the
    // solid as it was.
    void prepare_model() override;
    // Display attributes from the plane-drawing controller's entity table
    // (CKT_Column_solid.cpp): by colour mode 0 (or 1 without group) the
    // column entries line 1, section 3, name 5, solid 1 (mode 1: 4); mode 1
    // in a group the group entries 6, 7, 8 and 6. Each part takes colour,
    // pattern, width and the entry number as layer; the outline keeps line
    // pattern 2, the solid takes the outline's layer. set_attribute_descendant
    // applies the row of the given child only (null: nothing); both answer 1.
    int set_attribute_descendant(CRecord* child) override;
    // The given controller or the process-wide one; then the name stands at
    // the column's top.
    void set_member_attribute(CKT_DrawCtl_Drawing* drawing) override;
    // The member switches of the active display options ("mbColumn_Line"
    // for the member curve, "mbColumn_Name", "mbColumn_2D", "mbColumn_3D");
    // everything hidden while the material switch of the column's kind is
    // off. Without structure display options the record base decides.
    int is_visible_MyChild(CRecord* child) override;
    // With the active display options: the rebar, the outline of the column
    // above (solid), the member line, then the ductility and joint-shear NG
    // marks of the ends and the axis marks. Nothing without a section.
    void disp_ele() override;
    // ---- forces from the analysis program's files (CKT_Column_forces.cpp) --------
    // The stations (BOTTOM and TOP, or the S3D file's) and all six values of
    // every basic load of force file `file`; 1 on success.
    int Read_Etabs6_Forces(long file, long& loads, CString& message) override;
    // Throws the S3D file's texts.
    int Read_QUBEX_Forces(long file, long& loads, CString& message) override;
    // The force database of an ETABS 8 family file: the member's rows
    // queried with its story and name quoted; too few basic loads fail.
    int Read_Etabs8_Forces(long file, long& loads, CString& message) override;

    void Serialize(CArchive& ar) override;

    // ---- class-wide ---------------------------------------------------------------------
    // The chosen display-name format (index into mo_DisplayName_Formats).
    static long ml_DisplayName_Format_ID;
    // The story part of a column's display name (%floor% stands for the story
    // name); class-wide, kept in the profile by the building.
    static CString mo_DisplayName_Format_Floor;
    // The display-name formats a column can take (placeholders %floor%, %name%,
    // %section%, %group%) and their titles, row for row; the
    // structure library fills them when it is set up.
    static std::vector<CString> mo_DisplayName_Formats;
    static std::vector<CString> mo_DisplayName_Titles;

    // ---- context menu (CKT_Column_menu.cpp) ----------------------------------------
    // "goFrame": shows the frame lines the column lies in (with the records
    // above them) and hides every other line of the building; 1. Any other
    // command goes to the line member.
    long go_frame(CVORN_MenuItem& item, std::vector<CRecord*>& selected);

protected:
    // The story below this column's story (for end 0) or its own (end 1).
    CKT_Floor* story_at_end(long end) const;
    // Outline and plane of the exchange listing; rotate turns a rectangle's
    // plane by the member rotation.
    void list_outline(CString& out, int rotate);

private:
    void init_fields();
    // The building's joint near point, or a new one named after name.
    CKT_Joint* joint_at(const CString& name, const MKT_Vector3d& point);

    CKT_Polyline mo_Curve_2D;
    std::vector<CKT_FloorFrame*> mo_FloorFrames;
    std::vector<CKT_FloorFrame*> mo_UShear_FloorFrames;
    std::vector<double> mo_UShear_Values;
    unsigned char mu_Check_BCShear_NG_I = 0;
    unsigned char mu_Check_BCShear_NG_J = 0;
};
