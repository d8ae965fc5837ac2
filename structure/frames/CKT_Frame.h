#pragma once
// A frame line: the vertical plane through a grid line that holds, story by
// story, the members lying in it. The building keeps its frame lines in
// "Frames"; a frame line keeps one floor frame per story it crosses in its
// list "Floors" (its one field), and owns them.
//
// Geometry. init_data takes the line's two ends; the frame axes are U, the
// line's direction in plan, V the vertical, and W = U x V the normal of the
// plane. Frame coordinates of a point are its offsets from the start point
// along U, V and W: x along the line, y up, z off the plane.
//
// Story shear. The frame's sign (+1 or -1) and angle (degrees, 0 to 90)
// between its U axis and the direction of the story-shear run.
//
// Labels. The frame owns the text record that its floor frames use to write
// their story's name in the frame view.
//
// The frame parameters (CKT_Parameters_Frame) are one set for the process.
//
// Stored form (after the record part): the title; start and end point, eye
// from, eye to, U, V, W; the floor frames; the name label and the direction
// arrow; the plane-normal degree (double), the story-shear and joint-shear
// done flags (a byte each), the story-shear sign and angle (doubles).
// Files before version 2026.12.12.4 keep only start and end point, U, V, W,
// the story-shear sign and angle and the floor frames: loading them computes
// the degree and the eye points from the line and leaves the flags off, and
// the building rebuilds the labels.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "CKT_FloorFrame.h"
#include "CKT_Frame_joints.h"
#include "CKT_Parameters_Frame.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "CKT_Structure.h"
#include "CRecords.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_UShear_Beam.h"
#include "CVORN_UShear_Column.h"
#include "MKT_Vector3d.h"
#include "frame_member_records.h"
#include "std_function.h"

class CKT_Beam;
class CKT_Beam_RC;
class CKT_Brace;
class CKT_Group_Beam;
class CVORN_Ctl_CStdioFile;
class CVORN_Floor_PlaneDrawing;
class CVORN_Frame_Joint;
class CVORN_Ctl_Check_BCShear;
struct CVORN_UShear_Notes;
class CKT_Column;
class CKT_Floor;
class CKT_Member;
class CKT_Member_Line;
class CKT_Model;
class CKT_Wall;
class CVORN_FloorGroup;

class CVORN_FloorGroup;

class CKT_Frame : public CKT_Structure {
    DECLARE_SERIAL(CKT_Frame)

public:
    CKT_Frame();
    ~CKT_Frame() override;
    // The record part, the geometry, the story-shear values and a copy of
    // every floor frame (each copy lists the same members).
    CKT_Frame& operator=(const CKT_Frame& other);

    // ---- geometry -----------------------------------------------------------
    // Stores the two ends and computes the axes (cal_viewing): 1; 0 when the
    // ends lie closer than Zero_Length in plan (the axes stay as they were).
    int init_data(MKT_Vector3d p1, MKT_Vector3d p2);
    // From the ends: U along the line in plan, V up, W = U x V, the eye
    // points of the elevation view, and the plan direction of W in degrees,
    // (-180, 180]. 0 (nothing changes) when the ends lie closer than
    // Zero_Length in plan.
    int cal_viewing();
    // The plan direction of the plane's normal W, degrees: -90 for a line
    // running toward +x, 0 toward +y, 90 toward -x, 180 toward -y.
    double get_Degree_PlaneNormal() const { return md_Degree_PlaneNormal; }
    // is_parallel2 with the frame's own direction.
    int is_parallel(double degree) const { return is_parallel2(degree, md_Degree_PlaneNormal); }
    // The elevation view of the frame: eye point start + 1000 W, target the
    // start point, up V. The eye moves with the start point (cal_viewing,
    // extend_ends, update_ends).
    void get_viewing(MKT_Vector3d& eye_from, MKT_Vector3d& eye_to, MKT_Vector3d& up) const;
    // Copies the axes into the arguments that are not null.
    void get_UVW(MKT_Vector3d* u, MKT_Vector3d* v, MKT_Vector3d* w) const;
    const MKT_Vector3d& get_start() const { return mo_Start; }
    const MKT_Vector3d& get_end() const { return mo_End; }
    // Plain copies of the two ends; nothing is recomputed.
    void set_ends(const MKT_Vector3d& start, const MKT_Vector3d& stop) {
        mo_Start = start;
        mo_End = stop;
    }
    void get_ends(MKT_Vector3d& start, MKT_Vector3d& stop) const {
        start = mo_Start;
        stop = mo_End;
    }
    // Plain copies of start, stop, eye from, eye to, U, V and W, and of the
    // plane-normal degree; nothing is recomputed.
    void set_geometry(const MKT_Vector3d (&points)[7], double degree) {
        mo_Start = points[0];
        mo_End = points[1];
        moEyeFrom = points[2];
        moEyeTo = points[3];
        mo_U = points[4];
        mo_V = points[5];
        mo_W = points[6];
        md_Degree_PlaneNormal = degree;
    }
    // The point in frame coordinates.
    void transform_pt(const MKT_Vector3d& p, MKT_Vector3d& out) const;
    // Signed distance of the point from the frame plane.
    double pt_2_plane(const MKT_Vector3d& p) const;
    // 1 when the point lies within Tolerance.Normal_Deviation of the plane.
    int pt_on_plane(const MKT_Vector3d& p) const;
    // Both angles (degrees) brought into [0, 360]: 1 when they differ, or
    // differ from opposite, by less than Tolerance.Degree_Parallel.
    static int is_parallel2(double a, double b);
    // Orders a member's two ends so that the direction from a to b lies in
    // [-45, 135] degrees (swapping them otherwise) and answers the plan
    // direction of that line's normal, degrees; 0 (ends kept) when the ends
    // lie closer than 1 cm.
    static double modify_ends(MKT_Vector3d& a, MKT_Vector3d& b);
    // Counter-clockwise angle about the vertical from U to v, radians in
    // [0, 2 pi).
    double cal_ccw_angle(const MKT_Vector3d& v) const;
    // Grows the line in plan so that it covers points[first..last] (an end
    // that moves takes the point with z = 0); a line without direction first
    // takes the first point farther than its length as its stop. The axes
    // are not recomputed. 1 when an end moved.
    int extend_ends(const std::vector<MKT_Vector3d>& points, long first, long last);
    int extend_ends(MKT_Vector3d point) { return extend_ends(std::vector<MKT_Vector3d>{point}, 0, 0); }
    // Refits the ends to the first and last columns, beams and braces of
    // every floor frame; the start's z becomes 0. 1 when an end moved.
    int update_ends();
    // Turns the line round: ends exchanged, axes recomputed, every floor
    // frame's beams in reverse order with their frame directions refreshed.
    virtual void reverse();
    // Sort order of frames: by the direction of their normals, then across
    // parallel lines, then along one line.
    int is_less(CKT_Frame* other);
    // Orders frames by the counter-clockwise angle from their U axis to the
    // x axis, plus offset_degree. Frames of equal angle keep their order and
    // every frame stays in the list.
    static void sort_ccw(std::vector<CKT_Frame*>& frames, double offset_degree);
    // 1 when member a's spine midpoint lies before b's along the line.
    int beam_is_less(CKT_Member_Line* a, CKT_Member_Line* b) const;
    // ---- floor frames ---------------------------------------------------------
    CRecords<CKT_FloorFrame*>& get_FloorFrames() { return mo_FloorFrames; }
    // The floor frame of that story, or null.
    CKT_FloorFrame* inq_floor_frame(CKT_Floor* story);
    // A new floor frame of the story, named after it, placed before the
    // first floor frame of a higher story index.
    CKT_FloorFrame* new_floor_frame(CKT_Floor* story);
    // The first floor frame whose story index (field id) is index, or null.
    CKT_FloorFrame* get_floor_frame(long index);
    // The floor frames of story index first..last, in order; their count.
    long get_floor_frames(long first, long last, std::vector<CKT_FloorFrame*>& out);
    // Story indices of the first and last floor frame: 1; both -1 and 0
    // without floor frames.
    int get_floor_range(long& first, long& last);
    // The members of every floor frame, floor frame by floor frame (the
    // vectors are cleared first).
    void get_members(std::vector<CKT_Column*>& columns, std::vector<CKT_Beam*>& beams,
                     std::vector<CKT_Brace*>& braces, std::vector<CKT_Wall*>& walls);
    // Appends the frame's drawable records, as the active structure display
    // options choose them (nothing without active options), member by
    // member in get_members order: beam spines (list 0 girders, 3 others),
    // plan outlines (1, 4), solids (5), names (2, 6); column outlines (10),
    // spines (7), names (8), solids (11). Clears no list.
    void prepare_drawing(CVORN_Floor_PlaneDrawing& drawing);
    // Appended, without clearing.
    void get_beams(std::vector<CKT_Beam*>& beams);
    void get_columns(std::vector<CKT_Column*>& columns);
    // The RC beams of every floor frame's beam list, appended in order.
    void get_beams_RC(std::vector<CKT_Beam_RC*>& beams);
    // The first joint, floor frame by floor frame, whose column above
    // (below 0) or below (below non-zero) is the column; null when none.
    CVORN_Frame_Joint* get_joint(CKT_Column* column, long below);
    // rem_member for a column or a beam.
    int rem_column(CKT_Column* column);
    int rem_beam(CKT_Beam* beam);
    // Takes the member out of the first floor frame that lists it: 1; 0
    // when none does.
    int rem_member(CRecord* member);
    // A floor frame is taken out and deleted; for a story, its floor frame
    // (1 also when there is none). 0 for anything else.
    int del_child(CRecord* record) override;
    // "System_PreDestory" (any case) empties the frame: 1; else 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;

    // ---- SKETRA exchange block ----
    // Appends the frame's "*B" blocks of the groups whose drawn flag is set
    // (CKT_Frame_sketra.cpp): rows are the floor frames on each group's
    // first story, spans matched by their ends within 10 cm, sorted by
    // midpoint and cut into blocks of spans sharing a row with the block's
    // first. Sets every row beam's export mark. Nothing without rows.
    void create_sketra(std::vector<CVORN_FloorGroup>& groups, CString& text);

    // ---- the frame system's collating and merging ------------------------------------
    // Takes out the columns that carry no beam of the frame and reach none
    // that does up or down their stack, then the floor frames left empty.
    void do_collating0_remove_garbage();
    // Moves the beams that touch none of the frame's columns into one new
    // frame, returned in out (emptied first); nothing when there are none or
    // the frame keeps no column.
    void do_collating1_seperate(std::vector<CKT_Frame*>& out);
    // Merges other into this frame when both lie in one plane (first beams
    // parallel by the degree map, this frame's first beam on other's
    // plane) and either both have no column or they share one: 1.
    int do_merge_by_TopView_No_Column(CKT_Frame* other, std::map<CKT_Beam*, double>& degrees);
    // Merges other into this frame when, on one story, an end beam of each
    // meets the other's at a joint and the two are parallel: 1.
    int do_merge_by_connecting(CKT_Frame* other, std::map<CKT_Beam*, double>& degrees);
    // Moves every member of other into this frame; other keeps no floor frame.
    void do_merge_members(CKT_Frame* other);

    // ---- context menu (CKT_Frame_system.cpp) ---------------------------------------------
    // The frame's name and standard items, "構架逆向" (CKT_Frame.Orient) and
    // the sub-menu "TRY" with the two merges of this frame with the first
    // other frame shown.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // The name label and the arrow make the frame the selection and offer
    // its own menu; "Floors" offers its expand item.
    long Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) override;
    // The two merges: the first other frame of the building that is shown is
    // merged into this one by connecting beams or by their common plane and
    // deleted; the outcome is shown in a message. Other commands go to the
    // record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // A floor frame joins the list: 1 (0 when the list refuses it). A line
    // member or a wall goes, in frame order, into the floor frame of its
    // story, made when the frame has none: 1; a member outside a story is
    // reported, 0. Anything else: 0.
    int add_record(CRecord* record) override;
    // Deletes the floor frames, then the children.
    void empty() override;

    // ---- story shear ------------------------------------------------------------
    // The sign and angle between the U axis and the plan direction at the
    // given angle (radians from the X axis): the sign of their dot product
    // (+1 when 0) and the angle between the two lines, 0 to 90 degrees.
    void UShear_calculate_degree(double radians);
    void UShear_get_params(double& sign, double& angle) const {
        sign = md_UShear_Sign;
        angle = md_UShear_Angle;
    }
    // Whether the frame holds results of a story-shear run and of a joint
    // shear check; set and cleared by those runs, kept in the file.
    int UShear_get_done() const { return mb_UShear_Done; }
    void UShear_set_done(int done) { mb_UShear_Done = done ? 1 : 0; }
    int BCShear_get_done() const { return mb_BCShear_Done; }
    void BCShear_set_done(int done) { mb_BCShear_Done = done ? 1 : 0; }
    // U oriented with the push: U times the sign.
    void UShear_get_direction(MKT_Vector3d& out) const;

    // ---- story-shear working records (CKT_Frame_story_shear.cpp) ----------------------
    // One record per beam and per column met by the frame's pass, owned by
    // the frame; a member shared by two frames has one in each. create_data
    // makes the member's record, or clears the one it has (its forces-read
    // flag stays); get_data answers it or null; free_data deletes them all
    // and clears the done flag. Not stored, not copied.
    CVORN_UShear_Beam* UShear_create_data(CKT_Beam* beam) { return mo_UShear_Records.fresh(beam); }
    CVORN_UShear_Column* UShear_create_data(CKT_Column* column) { return mo_UShear_Records.fresh(column); }
    CVORN_UShear_Beam* UShear_get_data(CKT_Beam* beam) { return mo_UShear_Records.find(beam); }
    CVORN_UShear_Column* UShear_get_data(CKT_Column* column) { return mo_UShear_Records.find(column); }
    void UShear_free_data();

    // ---- joint-shear working records (CKT_Frame_joint_shear.cpp) ----
    // One record per beam and per column of the frame's joint-shear check,
    // owned by the frame: create_data makes it (or clears the one there is:
    // its forces and their flag stay, and a beam's end texts), get_data
    // answers it or null. Not stored, not copied.
    CVORN_Check_BCShear_Beam* Check_BCShear_create_data(CKT_Beam* beam) { return mo_BCShear_Records.fresh(beam); }
    CVORN_Check_BCShear_Column* Check_BCShear_create_data(CKT_Column* column) {
        return mo_BCShear_Records.fresh(column);
    }
    CVORN_Check_BCShear_Beam* Check_BCShear_get_data(CKT_Beam* beam) { return mo_BCShear_Records.find(beam); }
    CVORN_Check_BCShear_Column* Check_BCShear_get_data(CKT_Column* column) { return mo_BCShear_Records.find(column); }
    // The sites of the last pass and every record go, the done flag is
    // cleared; the floor frames keep their joint lists (the settings' OK and
    // NG lists point into them until the next pass).
    void Check_BCShear_free_data();
    // ---- frame joints ----
    // The joints of the floor frames of story indices top - 1 .. btm (top
    // the uppermost story, the smaller index; a reversed pair is ordered),
    // story by story from the top, each story's along U (CKT_Frame_joints.h).
    // Each of those floor frames gets its joint list rebuilt; out gets one
    // site per joint, the story above the range marked rim. A joint needs a
    // column above or below; with a filter, joints for whose columns (above,
    // below) it answers false are left out. Answers the number of sites
    // outside the rim.
    long Joints_walk(long top, long btm, std::vector<CKT_Frame_Joint_Site>& out,
                     const std::function<bool(CKT_Column*, CKT_Column*)>& filter = {});
    // The joints of the last joint-shear pass over the frame
    // (structure/checks/joint_shear), kept with its working records until
    // Check_BCShear_free_data.
    std::vector<CKT_Frame_Joint_Site>& Check_BCShear_sites() { return mo_BCShear_Sites; }
    const std::vector<CKT_Frame_Joint_Site>& Check_BCShear_sites() const { return mo_BCShear_Sites; }
    // ---- the story-shear pass (CKT_Frame_story_shear.cpp) ------------------------------
    // 1 when the settings' floor range holds a column and a girder, or a
    // story whose beams rest on two or more distinct columns.
    int UShear_is_valid(CVORN_Ctl_UShear& ctl);
    // The pass over the range: joints rebuilt, records made, forces read,
    // beams' probable moments distributed to the column ends; the lowest
    // story's hinged columns take their plastic moments. The worked examples
    // of the settings' detail columns and the warnings go to the run's notes.
    // Failures are thrown as texts; the records stay until UShear_free_data.
    void UShear_calculate(CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes);
    // shears[0 .. last - first] = each story's shear of the range (kgf; 0
    // before a completed pass).
    void UShear_inq_shears(CVORN_Ctl_UShear& ctl, std::vector<double>& shears);
    // The joints of every story and the records with the columns' sizes and
    // EI/L, without forces or distribution.
    void calculate_EI_L();
    // The frame's section of the report file (nothing before a completed
    // pass).
    void UShear_output(CVORN_Ctl_UShear& ctl);

    // ---- drawings -------------------------------------------------------------
    // The best beam-name rank over the floor frames whose story's field id
    // lies in [first_id, last_id] (CKT_FloorFrame::rank_beam_names): the
    // best-ranked prefix and the smallest number among the names of that
    // prefix; rank and number are 2147483647 when no name ranks.
    void rank_1_beam_name(long flag, long first_id, long last_id, long& rank, long& number);
    // The text record that floor frames write their story's name with.
    CKT_String& get_Label_Floor() { return mo_Label_Floor; }

    // ---- name label and direction arrow (CKT_Frame_label.cpp) -----------------------
    // Rebuilds both in the plan from the parameters (null: the class-wide
    // ones): the name ends Str_Start before the start point along U, the
    // arrow runs from Arrow_Start to Arrow_End along U with its head at the
    // end. The title gets its text size (20 by 30), its colour (yellow) and
    // its plane (the origin, axes U and V); its text is left as it is.
    void update_label(CKT_Parameters_Frame* parameters);
    // Draws the label and the arrow.
    void disp_label();
    CKT_String& get_Label_Name() { return mo_Str_Name; }
    CKT_String& get_Title() { return mo_Str_Title; }
    CKT_Polyline& get_Label_Arrow() { return mo_Ply_Direction; }

    // ---- class-wide parameters ---------------------------------------------------
    static CKT_Parameters_Frame& get_parameters() { return mo_Parameters; }
    static void set_parameters(CKT_Parameters_Frame& parameters) { mo_Parameters = parameters; }
    static CKT_Parameters_Frame mo_Parameters;

    void Serialize(CArchive& ar) override;

    // ---- text model file ---------------------------------------------------------------
    // The frame's block of the text model file is written and read in the
    // files part (frame_talm.h). The block as read, its floor frames' members
    // looked up apart (see CKT_FloorFrame::TalmLines), before it is taken.
    struct TalmBlock {
        CString name;
        bool one_line = false;
        // Start, stop, eye from, eye to, U, V, W (only start and stop in the
        // one-line form).
        MKT_Vector3d points[7];
        double degree = 0.0;
        std::vector<CKT_FloorFrame::TalmLines> floors;
    };
    // The floor frames of the model's frame lines kept by a frame section
    // read again (CKT_Frame_keep.cpp).
    struct TalmKeep {
        // Per block, per floor frame: the floor frame kept for it (null
        // where the lines take nothing).
        std::vector<std::vector<CKT_FloorFrame*>> kept;
        // Columns whose list of floor frames must be put into the blocks'
        // order, with their floor frames in that order.
        std::vector<std::pair<CKT_Column*, std::vector<CKT_FloorFrame*>>> reorder;
    };
    // Whether the settled blocks give again exactly the floor frames the
    // frame lines hold, in order: then every floor frame is kept (all or
    // none), and the model after keep_talm_floor_frames, the clear of the
    // frame lines and the making of the blocks' frames is the model that
    // clearing them and making every floor frame anew gives.
    static bool plan_talm_keep(CRecords<CKT_Frame*>& frames, const std::vector<TalmBlock>& blocks, TalmKeep& keep);
    // Takes the kept floor frames out of their frame lines, as new and in
    // the columns' lists in the blocks' order. The members of the lines of
    // a kept floor frame are let go of then (taking the block needs them no
    // more).
    static void keep_talm_floor_frames(CRecords<CKT_Frame*>& frames, std::vector<TalmBlock>& blocks,
                                       const TalmKeep& keep);

    // ---- tree and display -------------------------------------------------------
    // "<field id> <name>,".
    void get_name_display(CString& out) override;
    // 0 while no display options are active; else as any record.
    int is_visible() override;
    // "Floors" shows by the frame geometry switch of the active display
    // options; the other fields do not show.
    int is_visible_MyChild(CRecord* child) override;
    CKT_Polyline& get_Axis() { return mo_Ply_Axis; }

    // ---- beam-name ranking and the rebar output's group table (CKT_Frame_rank.cpp) ----
    // 1 when frame a sorts before b by the best-ranked group name of their
    // beams over their stories; frames without rankable group names compare
    // by their beam names.
    static int compare_by_beam_GroupName(CKT_Frame* a, CKT_Frame* b);

    // The rebar output's group table, the output run's own (it starts
    // empty): "<group> <floor group> <floor rank> <in the reverse string>"
    // -> the first beam entered under that key.
    using Rebar_Group_Table = std::map<CString, CKT_Beam*>;
    // Enters the key of beam into table: 1 when the key was new, 0 when it
    // was there (the first beam stays).
    int register_beam_at_map(Rebar_Group_Table& table, CKT_Floor* story, CKT_Group_Beam* group, CKT_Beam* beam);

    // ---- the beam rebar output's lists (CKT_Frame_rebar_lists.cpp) ----
    // The five lists the beam rebar output writes from, grown in step: per
    // entry the frame line, the story of the floor frame the beam was found
    // in, bay 1 (always 1), bay 2 (the number of entries of that floor
    // frame's beam list: RC and steel beams and unions alike) and the RC
    // beam. Only stories whose selection flag is set take part
    // (story_selection.h). Neither collector clears a list nor changes the
    // frame line.
    struct Rebar_Lists {
        std::vector<CKT_Frame*> frames;
        std::vector<CKT_Floor*> stories;
        std::vector<int32_t> bay1, bay2;
        std::vector<CKT_Beam_RC*> beams;
        size_t size() const { return beams.size(); }
    };
    // Every RC beam of the frame line (classes derived from it count too),
    // floor frame by floor frame in order, each beam list in order.
    void output_to_rebar_all_beams(Rebar_Lists& lists);
    // The same walk, listing an RC beam only when it has a group and its
    // key is new in table (register_beam_at_map): one beam a group, beam
    // floor group and string direction over the whole run of the table.
    void output_to_rebar_by_group(Rebar_Group_Table& table, Rebar_Lists& lists);

private:
    // plan_talm_keep's steps: the floor frames paired one for one and
    // compared; paired in order, those that take
    // nothing passed over; the members' links back.
    static bool pair_all_talm_lines(const std::vector<CKT_FloorFrame*>& held, const std::vector<TalmBlock>& blocks,
                                    const CKT_FloorFrame& fresh, const CRecordP& reference, TalmKeep& keep,
                                    std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                    std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing, bool& linked);
    static bool pair_talm_lines_in_order(const std::vector<CKT_FloorFrame*>& held,
                                         const std::vector<TalmBlock>& blocks, const CKT_FloorFrame& fresh,
                                         const CRecordP& reference, TalmKeep& keep,
                                         std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                         std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing);
    static bool plan_talm_links(const std::vector<CKT_FloorFrame*>& held,
                                std::vector<std::pair<CKT_Column*, uint32_t>>& listed,
                                const std::vector<std::pair<CKT_Member*, CKT_FloorFrame*>>& pointing, TalmKeep& keep);
    // The sequence of files before the title and labels were kept.
    void serialize_short(CArchive& ar);
    // The eye of the elevation view follows the start point: 1000 cm off
    // the plane along W, looking at the start.
    void place_eye();

    CKT_String mo_Str_Title;
    MKT_Vector3d mo_Start;
    MKT_Vector3d mo_End;
    MKT_Vector3d moEyeFrom;
    MKT_Vector3d moEyeTo;
    MKT_Vector3d mo_U{1.0, 0.0, 0.0};
    MKT_Vector3d mo_V{0.0, 0.0, 1.0};
    MKT_Vector3d mo_W{0.0, -1.0, 0.0};
    double md_Degree_PlaneNormal = -90.0;
    BYTE mb_UShear_Done = 0;
    BYTE mb_BCShear_Done = 0;
    double md_UShear_Sign = 1.0;
    double md_UShear_Angle = 0.0;
    // The working records: a copied frame starts without any.
    void UShear_build_joints(CKT_FloorFrame* floor_frame);
    void UShear_make_records(const std::vector<CKT_FloorFrame*>& floor_frames, const MKT_Vector3d& push,
                             const MKT_Vector3d& across);
    vorn::frame_records::Member_Records<CVORN_UShear_Beam, CVORN_UShear_Column> mo_UShear_Records;
    vorn::frame_records::Member_Records<CVORN_Check_BCShear_Beam, CVORN_Check_BCShear_Column> mo_BCShear_Records;
    // The joints of the last joint-shear pass.
    std::vector<CKT_Frame_Joint_Site> mo_BCShear_Sites;
    CRecords<CKT_FloorFrame*> mo_FloorFrames;
    CKT_String mo_Label_Floor;
    CKT_String mo_Str_Name;
    CKT_Polyline mo_Ply_Direction;
    CKT_Polyline mo_Ply_Axis;
};
