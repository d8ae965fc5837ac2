#pragma once
// A beam of one story: a straight line member between two joints of the
// story. Besides the line member it knows what carries its two ends (the
// supports: columns, girders and walls, from above and from below), its net
// and design lengths, whether it is a girder, a cantilever, a deep or a
// ground beam, its two plan outlines (the edges seen from above, cut at the
// faces of its supports) and its solid, its display name and its frame.
//
// Update. Everything derived from the geometry is rebuilt by update(): the
// c-c length, the plan outlines, the supports, the net length, the cut of
// the outlines at the supports, the solid and the display attributes, in
// that order. A beam that was never updated has empty supports and no
// outlines.
//
// Supports. Four records: end I from above, end I from below, end J from
// above, end J from below (record level + 2 x end). Column: width of the
// column along the beam; girder: width and depth of the carrying beam; wall:
// width of the wall along the beam. A kind that is not found leaves kind
// none (widths and reference keep their earlier values).
//
// Floor frame. The floor frame that lists the beam links itself into it
// (set_pointer) and out of it (del_pointer). A beam that goes away leaves
// its floor frame first, so the floor frame never lists a beam that is gone.
// A copy made by assignment lies in no floor frame.
//
// Stored form (after the line member part): the floor frame as a pointer
// id. Files of version 2026.12.12.2 and later go on with the upper and the
// lower outline (objects, null allowed), the four supports (kind byte, two
// 4-byte widths, the id of the supporting record) and the two end-moment
// reduction factors (one byte each); older files end here and read the
// factors as 0 (none).
#include <cstdint>
#include <map>
#include <vector>

#include "CKT_Member_Line.h"
#include "CString.h"
#include "CVORN_Support.h"
#include "MKT_Vector3d.h"

class CKT_AdoRecordSet;
class CKT_Beam_RC_Union;
class CKT_Column;
class CKT_Curve;
class CKT_Floor;
class CKT_FloorFrame;
class CKT_Wall;
class CVORN_UShear_Beam;
class CVORN_UShear_BEnd;
class CVORN_Check_BCShear_Beam;
class CVORN_Ctl_Check_BCShear;
class MKT_RangeUVW;
class MKT_ReferencePlane;
class CKT_Group;
class CKT_Group_Beam;
class CKT_Joint;

class CKT_Beam : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Beam)

public:
    CKT_Beam();
    // Leaves its floor frame (CKT_FloorFrame::rem_member).
    ~CKT_Beam() override;
    // The line member part; the copy lies in no floor frame.
    CKT_Beam& operator=(const CKT_Beam& other);

    // ---- floor frame --------------------------------------------------------
    CKT_FloorFrame* get_FloorFrame() override { return mp_FloorFrame; }
    // A floor frame becomes the beam's floor frame: 1; any other record: 0,
    // nothing changes.
    int set_pointer(CRecord* record);
    // A floor frame: the beam's floor frame is cleared, 1; any other record:
    // 0.
    int del_pointer(CRecord* record);

    // ---- queries ------------------------------------------------------------
    // "beam" and the beam kind.
    CString get_type_name() override { return "beam"; }
    ENUM_MEMBER get_type() override { return MEMBER_BEAM; }
    // Width and depth of the frame section; 0 without a section.
    double get_b() const;
    double get_h() const;
    // The beam's group (null when it has none, or when its group is no beam
    // group) and the reverse flag stored with it.
    void get_group(CKT_Group_Beam*& group, int& reverse) const;
    // The end joints (points) left and right along the frame: end i on the
    // left when the frame direction flag is set, else end j.
    virtual void get_ends_LR(CKT_Joint*& left, CKT_Joint*& right);
    // The end points need both joints (see get_ends_IJ).
    void get_ends_LR(MKT_Vector3d& left, MKT_Vector3d& right);
    // With in_frame set: 0 when the two beams lie on different frame lines,
    // else 1 when a left or right end joint of one is one of the other's.
    // With in_frame 0 the same test on the i and j end joints, without the
    // frame test. 0 for a null beam.
    int is_connected(CKT_Beam* other, int in_frame);
    // Whether the beam is drawn as a girder: a column under one end, or on
    // the bottom story a column over one end. (The plot type of the
    // group-beam attributes, which would decide first, is not built.)
    virtual int is_girder_by_plottype();

    // ---- what the beam groups ask of a beam ----------------------------------
    // Whether the beam is a girder, as its supports decide (columns under
    // both ends; see CKT_Beam_supports.cpp for the bottom story and the
    // label rule).
    virtual int is_girder();
    // Links the beam to its beam group (reverse 1: in the group's reverse
    // string), leaving the present one; null just detaches it.
    void set_group(CKT_Group* group, int reverse) override;
    // Width b and depth h of the beam's section (cm); 0 and 0 without one.
    void get_bh(double& b, double& h);

    // ---- what joints and columns ask of a beam --------------------------------
    // Support record k + 2 x end of the beam's four (end 0 I, 1 J; level k 0
    // from above, 1 from below); with flag set and the frame direction 0 the
    // ends are exchanged first. The supports are found by the beam work:
    // until then every record is of kind none. An end or level other than 0
    // and 1 is reported and answered with a record of kind none.
    virtual CVORN_Support& inq_support(long flag, long end, long k);
    // The beam's plan outline on the left (0) or right (any other value) of
    // the direction I to J; null before the first update.
    virtual CKT_Curve* get_Curve_2D(long which);

    // ---- update ----------------------------------------------------------------
    // The c-c length, outlines, supports, net length, cut outlines, solid
    // and display attributes: 1.
    long update() override;
    // "System_PreDestory" (any case): 1, nothing else; other texts go to the
    // line member.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // Code 1 for the beam itself: it leaves its group and drops its
    // outlines; for its group: the beam leaves it.
    long record_notify1(long code, CRecord* r) override;
    // The line member's links; a support whose record went becomes a
    // support of kind none (the beam no longer rests on it).
    long release_links(const gone_records& gone) override;

    // ---- story shear (CKT_Frame_story_shear.cpp) ------------------------------------------
    // The beam's working record in the frame, made or cleared (init) or
    // looked up (get; null when none).
    CVORN_UShear_Beam* UShear_init_data(CKT_Frame* frame);
    CVORN_UShear_Beam* UShear_get_data(CKT_Frame* frame);
    // The end record of the beam at a joint: side 1 (the beam left of the
    // joint) its J end when the beam's I-to-J direction does not run
    // against dir, else its I end; side 0 (the right beam) the other way
    // round. Null when the beam has no record in the frame.
    CVORN_UShear_BEnd* UShear_get_end(CKT_Frame* frame, const MKT_Vector3d& dir, long side);
    // The moments of the basic loads (dead, live, second live, seismic of
    // the settings) at the two column faces, read from the force file of
    // the push axis's seismic load and interpolated between the stations
    // around each face (CKT_Beam_story_shear.cpp). Once per pass; a beam without
    // stations keeps zeros. Throws "梁IJ端內插範圍衝突".
    void UShear_read_forces(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d& u, double degree,
                            CVORN_Ctl_UShear& ctl) override;

    // ---- joint shear (CKT_Beam_joint_shear.cpp) -----------------------------------
    // The beam's joint-shear record in the frame, made or cleared (init) or
    // looked up (get; null when none).
    CVORN_Check_BCShear_Beam* Check_BCShear_init_data(CKT_Frame* frame);
    CVORN_Check_BCShear_Beam* Check_BCShear_get_data(CKT_Frame* frame);
    // The larger of |M2| and |M3| of the seismic load of axis (0 X, 1 Y) at
    // the first and last stations into the I-end and J-end records; once
    // per pass. Throws "NG:no beam forces" without forces, and a text naming
    // the beam without a record or for another axis.
    void Check_BCShear_read_forces(CKT_Frame* frame, long axis, CVORN_Ctl_Check_BCShear& ctl);

    // ---- ends and supports (CKT_Beam_supports.cpp) ------------------------------
    // The columns below (get_ends_LR) and above (get_ends_LR_Up) the left and
    // right joints; null where a joint or column is missing.
    void get_ends_LR(CKT_Column*& left, CKT_Column*& right);
    void get_ends_LR_Up(CKT_Column*& left, CKT_Column*& right);
    // The two end offsets in frame order.
    void get_ends_LR_translate(MKT_Vector3d& left, MKT_Vector3d& right) const;
    void set_ends_LR_translate(const MKT_Vector3d& left, const MKT_Vector3d& right);
    // Width 1 of each support that is a column, else 0; null outputs are
    // skipped. The LR form in frame order.
    void get_col_width_IJ(double* i_up, double* j_up, double* i_down, double* j_down);
    void get_col_width_LR(double* l_up, double* r_up, double* l_down, double* r_down);
    // Finds the four supports: a column, else (from below only) a beam
    // framing in at about 90 degrees, else a wall across the end.
    virtual void cal_supports();
    // The column above (level 0) or below (level 1) end `end`: the end
    // joint's own, else the first column of a nearby joint (closer than 3 b)
    // whose plan outline touches the beam's outlines or member line. Its
    // width along the beam goes to `width`. Null when none.
    CKT_Column* cal_support1_column(long end, long level, double& width);
    // The first wall among `walls` whose bottom edge (level 0) or top edge
    // (level 1) crosses the beam's axis within `tol` of end `end`, at an
    // angle within `angle` degrees of 90. from, at, to: where the wall
    // begins, crosses and ends along the beam (local x from end I).
    CKT_Wall* cal_support1_wall_transverse(const MKT_Vector3d& pi, const MKT_Vector3d& pj, long end, long level,
                                           double angle, double tol, const std::vector<CKT_Wall*>& walls,
                                           double& from, double& at, double& to);
    // The beams at end `end` (stored order for lr 0, frame order for lr 1)
    // that meet this one at 90 degrees within `angle`: a starts there, b ends
    // there, c is the joint's girder.
    void get_transverse_beam(long lr, int end, double angle, CKT_Beam*& a, CKT_Beam*& b, CKT_Beam*& c);
    // Of those the deeper (deeper 1) or shallower (0) of a and b, else the
    // one present, else c; b and h its width and depth (0 when none).
    CKT_Beam* get_transverse_beam_wh(long lr, int end, double angle, int deeper, double& b, double& h);
    // The widths of what carries the two end joints, for the drawings.
    void get_support_width(long lr, double& first, double& second);
    // The walls of the story near the beam (by bounding boxes, enlarged by
    // `margin`).
    void search_close_walls(double margin, std::vector<CKT_Wall*>& out);

    // ---- lengths and tests --------------------------------------------------------
    // Distance of the end points less half the support width at each end;
    // also stored as the member's net length.
    double cal_net_length();
    // The c-c length, or for a girder while CKT_Member_Line::mbC2CLength is
    // 0 the net length.
    virtual double inq_length();
    virtual int is_cantilever();
    virtual int is_ground_beam();
    virtual int is_deep();
    int is_horizontal();
    double inq_relative_height(CKT_Beam* other);
    // The story is the bottom story of its building.
    int is_bottom_floor();

    // ---- neighbours and joints -------------------------------------------------------
    virtual CKT_Beam* get_beam_L();
    virtual CKT_Beam* get_beam_R();
    using CKT_Member::get_joints;
    // Left joint, middle joints, right joint.
    virtual void get_joints(std::vector<CKT_Joint*>& out);
    // The building's joints at the two points, or new ones named by names
    // ("-1", "-2", ... when a name is taken); then registers the beam at them.
    void setup_joints(const std::vector<CString>& names, const std::vector<MKT_Vector3d>& points);
    // Registers the beam as starting at i and ending at j.
    void setup_joints(CKT_Joint* i, CKT_Joint* j);
    void get_group_members(std::vector<CKT_Member_Line*>& out) override;
    // Compares the left end points on the flagged axes.
    int is_similar(CKT_Member_Line* other, int x, int y, int z, double tol) override;
    // Intervals (local x from the left end) of the walls standing on the
    // beam (above) and under it (below); answers their number. 0 without a
    // floor frame.
    long wall_search(long lr, std::vector<float>* above, std::vector<float>* below);
    // Brings the girders that carry this beam up to date.
    void update_support_girders();

    // ---- plan outlines and solid (CKT_Beam_outlines.cpp) -------------------------------
    // Replaces both outlines (deleting the old ones); null leaves none.
    void set_curves_2D(CKT_Curve* upper, CKT_Curve* lower);
    // New outlines from the end points and the section width.
    void create_curves_2D() override;
    // Cuts the outlines of an RC beam at the curves of the other members at
    // its joints, or extends them to reach one, then at walls under the ends.
    virtual void trim_curves_2D();
    // Section plane at fraction t: origin half the depth below the member
    // line, x to the right of I to J, y down.
    void cal_xoy(double t, MKT_ReferencePlane& plane) override;
    // The section extruded between the supports.
    void prepare_model() override;
    // The solid stands before the member line and the outlines among the
    // fields, as a beam read from a file has it.
    void SolidModel_set(CVORN_SolidModel* m) override;
    int inq_bounding_box(MKT_RangeUVW& box) override;
    void disp_ele() override;

    // ---- names, attributes, lists, menu (CKT_Beam_display.cpp) ---------------------------
    void update_DisplayName() override;
    void update_DisplayName_plane() override;
    static void set_DisplayName_Format_ID(long id) { ml_DisplayName_Format_ID = id; }
    int set_attribute_descendant(CRecord* child) override;
    void set_member_attribute(CKT_DrawCtl_Drawing* drawing) override;
    int is_visible_MyChild(CRecord* child) override;
    void list_2_string(CString& out) override;
    void list_2_string_by_groupname(CString& out);
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // The force listing (tf, m) of every force file: basic loads, design
    // combinations and, for an RC girder, the capacity shears. 1.
    int output_forces(CString& out, int basic, int combinations, int ductile, long) override;
    // The ductile block of the listing: an RC girder's probable moments and
    // capacity shears of its last ductile design (nothing without one).
    void append_ductile_Vp(CString& out, const CString& dashes);
    // The group of that name on the beam's story (made when missing); an
    // empty name keeps the present group.
    void set_group_name(const CString& name, int reverse);

    // ---- frame and checks ----------------------------------------------------------
    // 0 without a frame; else the frame direction flag from the frame's U
    // axis: 1.
    int cal_FrameDirection() override;
    // Plan angle of the beam (degrees) as the frames measure it.
    double cal_frame_degree();
    // Places the beam into a frame line: the one of a parallel beam on a
    // column stack under its ends (three stories down at most), else the one
    // whose floor part shares exactly one beam with the beam's joints, when
    // parallel: 1. Otherwise a new frame line through the beam is appended to
    // frames (the caller owns it): 0. degrees holds the beams' plan angles; a
    // beam missing from it is entered with 0.
    int update_frame(std::vector<CKT_Frame*>& frames, std::map<CKT_Beam*, double>& degrees);
    // "梁長極短,%.1lf" for ends closer than 5: 0; else 1.
    virtual int validate_data(double, const char*, CString& report);

    // ---- end-moment reduction factors -----------------------------------------------
    int get_Reduce_End_Moment_Factor(long end) const { return mb_Reduce_End_Moment_Factor[end ? 1 : 0]; }
    void set_Reduce_End_Moment_Factor(long end, int factor) {
        mb_Reduce_End_Moment_Factor[end ? 1 : 0] = static_cast<unsigned char>(factor);
    }

    // ---- time-history member states ----------------------------------------------
    // The step at which the beam first yields and the step at which it fails
    // (16-bit unsigned each); the data set's elastic id means never. Not
    // stored in the model file.
    void TimeHistory_get_status(long& yield, long& failure) const {
        yield = ml_TimeHistory_Status[0];
        failure = ml_TimeHistory_Status[1];
    }
    // Both states; each must lie within 0 .. 65 535 (the data set refuses
    // more steps).
    void TimeHistory_set_status(long yield, long failure) {
        ml_TimeHistory_Status[0] = static_cast<uint16_t>(yield);
        ml_TimeHistory_Status[1] = static_cast<uint16_t>(failure);
    }

    void Serialize(CArchive& ar) override;

    // ---- continuous beams (CKT_Beam_RC_Union.cpp) --------------------------------
    // The first continuous beam of the beam's story that holds it; null when
    // none.
    CKT_Beam_RC_Union* inq_my_union();

    // ---- forces from the analysis program's files (CKT_Beam_forces.cpp) ---------
    // Each reads the stations (when the beam has none; the S3D file always
    // sets them) and the V2, T and M3 of every basic load of force file
    // `file`; loads gets the number of basic loads read. 1 on success.
    int Read_Etabs6_Forces(long file, long& loads, CString& message) override;
    // Throws the S3D file's texts.
    int Read_QUBEX_Forces(long file, long& loads, CString& message) override;
    // The force database of an ETABS 8 family file: the member's rows
    // queried with its story and name quoted; too few basic loads fail.
    int Read_Etabs8_Forces(long file, long& loads, CString& message) override;

    // ---- force inquiries (CKT_Beam_force_inquiries.cpp) -------------------------
    // The factors of the gravity shear that goes with a girder's probable
    // moments: amplification a of Dead+Live and the load factors b (dead)
    // and c (live), those of the seismic combination 1.2 D + 1.0 L (the
    // gravity load of the seismic design shear, ACI 318-11 21.5.4.1 with
    // 9.2.1(b); the load combinations' own 1.2 D + 1.6 L is designed for
    // as every beam's).
    struct GravityShearFactors {
        double a = 1.0;
        double b = 1.2;
        double c = 1.0;
    };
    static GravityShearFactors mo_Gravity_Shear_Factors;
    // a x (b x dead V2 + c x live V2) at the first and the last station
    // (kgf), from force file 0.
    void get_ends_shear_forces_14DL_17LL(double& vI, double& vJ);
    // Appends the two report lines of each end.
    void get_ends_shear_forces_14DL_17LL(CString& textI, CString& textJ);
    // The same at every station.
    void ductile_step0_cal_shear_forces_14DL_17LL(std::vector<double>& v);
    // The largest positive and the most negative combined M3 of each third
    // of the beam; 0 without stations.
    int inq_3_moment(double* positive, double* negative);
    // The zone of a station by the middle zone of layer 0 (top) or 1
    // (bottom): 0 left, 1 middle, 2 right.
    long inq_loc(long layer, long& station);
    // When 0, trim_curves_2D does nothing.
    static int mb_Update_trim_curves_2D;
    // The chosen display-name format (index into mo_DisplayName_Formats).
    static long ml_DisplayName_Format_ID;

    // The beam design control's settings that the girder and deep-beam tests
    // read: girders chosen by group label (on/off), the labels (each a set of
    // first letters), and the depth above which a beam is deep (cm).
    static int mb_Girder_By_Label;
    static std::vector<CString> mo_Girder_Labels;
    static double md_Deep_Beam_Depth;

    // The story part of a beam's display name (%floor% stands for the story
    // name); class-wide, kept in the profile by the building.
    static CString mo_DisplayName_Format_Floor;
    // The display-name formats a beam can take (placeholders %floor%, %name%,
    // %section%, %group%, %direction%) and their titles, row for row; the
    // structure library fills them when it is set up.
    static std::vector<CString> mo_DisplayName_Formats;
    static std::vector<CString> mo_DisplayName_Titles;


private:
    CKT_FloorFrame* mp_FloorFrame = nullptr;
    // End I from above, end I from below, end J from above, end J from below.
    CVORN_Support mo_Supports[4];
    unsigned char mb_Reduce_End_Moment_Factor[2] = {0, 0};
    uint16_t ml_TimeHistory_Status[2] = {0, 0};  // yield step, failure step
    CKT_Curve* mp_Curve_2D_Upper = nullptr;
    CKT_Curve* mp_Curve_2D_Lower = nullptr;

    // The outlines drawn (or redrawn in place) from the end points and the
    // section width; false when the beam has none (no section or ends, a
    // vertical beam), the old ones then left as they are.
    bool draw_curves_2D();
    // Whether the looks given at the end of update() replace all that giving
    // them before its supports are found would set (CKT_Beam_display.cpp).
    bool final_looks_cover_early_ones() const;
};
