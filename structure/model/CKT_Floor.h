#pragma once
// One story of the building. It owns the story's line members (columns,
// beams, braces), walls, isolators and member groups, its RC design
// parameters and material block, and the two floor-group ids that place it
// in a run of floors for naming and drawings.
//
// The building lists its stories from the top down: the story's next record
// (get_next) is the story below it, the previous one (get_prev) the story
// above. A story named exactly "Dummy-Base" is the auxiliary base story
// below the lowest one, which most building queries leave out.
//
// The story's name is the key by which files, merges and lookups find it:
// nothing here changes it. update() only makes the tree label show the
// height ("3F (樓高320)"); the record name stays "3F".
//
// Tree fields, in order: the column, beam, brace and wall lists, the
// beam-group list ("群組-梁") and the column-group list ("群組-柱"). The
// group lists are hidden and let the story decide their visibility. The
// isolator list is no field of the story (not in the tree).
//
// Stored form (after the record part): height and elevation as doubles; the
// column, beam, brace, wall and isolator lists; the beam-group and the
// column-group list; the beam and the column floor-group id; the material
// block; the column, beam, girder and slab parameters; the rebar
// amplification.
#include <map>
#include <cstdio>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Member_Line.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CKT_Structure.h"
#include "CKT_Wall.h"
#include "CRecords.h"
#include "CVORN_Amplify_Rebar_Beam_RC.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Isolator.h"
#include "CVORN_Material_Properties.h"

class CKT_Beam_RC;
class CKT_Beam_RC_Union;
class CKT_Column_RC_Union;
class CKT_Group;
class CKT_Material;
class CTALM_Entity_Attribute;
class CVORN_TimeHistory;
class CVORN_Floor_PlaneDrawing;

class CKT_Floor : public CKT_Structure {
    DECLARE_SERIAL(CKT_Floor)

public:
    // The exact (case-sensitive) name of the auxiliary base story.
    static constexpr const char* DUMMY_BASE = "Dummy-Base";

    CKT_Floor();
    ~CKT_Floor() override;

    // ---- fields -------------------------------------------------------------
    // Height and elevation in cm; whoever creates a story sets them (0 until
    // then).
    double get_Height() const { return md_Height; }
    void set_Height(double height) { md_Height = height; }
    double get_mdElevation() const { return md_Elevation; }
    void set_mdElevation(double elevation) { md_Elevation = elevation; }

    CRecords<CKT_Column*>& get_Columns() { return mo_Columns; }
    CRecords<CKT_Beam*>& get_Beams() { return mo_Beams; }
    CRecords<CKT_Brace*>& get_Braces() { return mo_Braces; }
    CRecords<CKT_Wall*>& get_Walls() { return mo_Walls; }
    CRecords<CVORN_Isolator*>& get_Isolators() { return mo_Isolators; }
    CVORN_Material_Properties& get_Material_Properties() { return mo_Material_Properties; }
    CKT_Parameter_RC_Column* get_mpParameter_RC_Column() { return &mo_Parameter_RC_Column; }
    CKT_Parameter_RC_Beam* get_mpParameter_RC_Beam() { return &mo_Parameter_RC_Beam; }
    CKT_Parameter_RC_Beam* get_mpParameter_RC_Girder() { return &mo_Parameter_RC_Girder; }
    CKT_Parameter_RC_Slab* get_mpParameter_RC_Slab() { return &mo_Parameter_RC_Slab; }
    CVORN_Amplify_Rebar_Beam_RC& get_Amplify_Rebar_Beam_RC() { return mo_Amplify_Rebar_Beam_RC; }
    // Null after empty() until the story takes a group again.
    CRecords<CKT_Group_Beam*>* get_Group_Beams() { return mp_Group_Beams; }
    CRecords<CKT_Group_Column*>* get_Group_Columns() { return mp_Group_Columns; }

    // ---- record operations ---------------------------------------------------
    // Files the record into the list of its kind: column, beam, brace, wall,
    // isolator, beam group, column group (tested in that order). 1 filed; 0
    // for a record of another kind or when the list refuses it.
    int add_record(CRecord* record) override;
    // Deletes the beams and columns and both group lists; braces, walls and
    // isolators stay. Groups added afterwards get new lists.
    void empty() override;
    // 1 when the story has neither columns nor beams (braces, walls and
    // isolators are not looked at).
    int is_empty() override;
    // Copying a story is not offered: "NG:" is shown and nothing changes.
    void copy(CRecord* other) override;
    // From now on the tree label shows the height; the name stays. 1.
    long update() override;
    // The name, after update() followed by " (樓高%d)" with the height cut to
    // whole cm.
    void get_name_display(CString& out) override;
    // "Search_Frame_Section" (any case) goes on to every line member of the
    // story: 1. Anything else: 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr, CVORN_MenuItem* item = nullptr) override;
    // With a story material: the class, name, drawing origin, height,
    // elevation and material lines; without one nothing.
    void list_2_string(CString& out) override;
    void Serialize(CArchive& ar) override;

    // ---- members ------------------------------------------------------------
    CKT_Beam* get_beam(const char* name) { return mo_Beams.search_name(name); }
    CKT_Column* get_column(const char* name) { return mo_Columns.search_name(name); }
    CKT_Brace* get_brace(const char* name) { return mo_Braces.search_name(name); }
    CKT_Wall* get_wall(const char* name) { return mo_Walls.search_name(name); }
    // A column (type 0), beam (1) or brace (2) of that name; any other type
    // shows "type error" and answers null.
    CKT_Member_Line* get_member(ENUM_MEMBER type, const CString& name);
    // all = the records of the beam (column) list; rc and steel = those that
    // are RC and steel members; others count in neither.
    void get_beam_count(long& all, long& rc, long& steel);
    void get_column_count(long& all, long& rc, long& steel);

    int is_dummy_base() const { return get_name() == DUMMY_BASE ? 1 : 0; }
    // 1 for the lowest story of the building without the base story, and
    // for the story right above it when that lowest story holds nothing; 0
    // otherwise and outside a building.
    int is_bottom_floor();

    // ---- material and name prefixes -----------------------------------------
    // Copies the story material's fc', fy and fys into the material block,
    // fy also as fyl; the covers stay. 0 (nothing changes) without a
    // material.
    int init_material_properties();
    // The prefix of the story's beam and girder names, stored in both beam
    // parameter records: the story name, for mode 0 cut before its first 'F'
    // or 'f' when that is not the first letter (3F -> 3, B1F -> B1, F2 stays).
    CString cal_prefix_beam(long mode);
    // The prefix of the story's column names, stored in the column
    // parameters: 0 the name of the story below cut as above (bottom story:
    // its own, cut, with "-1"); 1 the whole name of the story below (bottom
    // story: its own with "-1"); 2 its own name; 3 an elevation label by the
    // column drawing controller's formats; any other mode empty.
    CString cal_prefix_column(long mode);

    // ---- time-history display (CKT_Floor_time_history.cpp) ----------------------
    // A beam's state at a step of the time history: 3 from its second status
    // step on, else 2 from its first, else 1.
    static long TimeHistory_state(long step, long first, long second);
    // A beam's state at the data set's current step (its value, a step
    // number as the status steps are); a status step equal to the elastic id
    // never comes.
    static long TimeHistory_state_of(const CKT_Beam& beam, const CVORN_TimeHistory& history);
    // The story in the time-history display: nothing without active display
    // options. By the switches of the options: each beam of the beam list
    // from its I joint to its J joint (line) and its body (solid) in the
    // looks of its state (the attributes TH_Beam_Elastic, _Yield, _Failure),
    // each column in the column looks (Column_1Line, Column_3D), each
    // isolator from its lower to its upper joint or as a circular solid
    // (Isolator). Walls are not drawn. attributes: the drawing control's
    // table (null: the process-wide one). Without a data set (history null)
    // the story as it is always drawn.
    int TimeHistory_disp_record(CVORN_TimeHistory* history, CTALM_Entity_Attribute* attributes);

    // ---- plan drawing (CKT_Floor_drawing.cpp) ----------------------------------
    // Appends the story's drawable records, as the active structure display
    // options choose them, to the lists of drawing (nothing without active
    // options): beam spines (lists 0 girders, 3 others), plan outlines (1,
    // 4), names (2, 6); with "3.5 2-Line 上層實線" the names (8, by "3.1
    // Name") and outlines (9, by "3.6 2-Line 本層虛線") of the story above's
    // columns; this story's column outlines (10, by "3.6"). The records stay
    // the members'.
    void prepare_drawing(CVORN_Floor_PlaneDrawing& drawing);

    // ---- context menu (CKT_Floor_menu.cpp) -------------------------------------
    // The story's name with its elevation and height, the standard items,
    // "單開本樓構架", "匯出計算書-梁", "RENAME" at menu levels 1 and 2, and
    // the sub-menu "輸入" with the beam input.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // "visible.only.CKT_Floor.frame" shows only the frame lines of the
    // selected stories, each with only those stories' floor frames ("No
    // frame" when they lie in none); other commands go to the record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;

    // ---- frame lines (CKT_Frame_system.cpp) -------------------------------------
    // Every beam of the story joins a line of frames or starts one (appended);
    // then lines that continue each other on this story are merged, the
    // lines merged away deleted and dropped, order kept.
    void update_frame_beam(std::vector<CKT_Frame*>& frames, std::map<CKT_Beam*, double>& degrees);
    // Every column of the story joins the lines of frames that its column
    // stack carries; those that join none go to unplaced when given.
    void update_frame_column(std::vector<CKT_Frame*>& frames, std::vector<CKT_Column*>* unplaced);

    // ---- member searches (CKT_Floor_search.cpp) --------------------------------
    // out = the beam running from p1 to p2 (ends within tol over ndim
    // coordinates, I at p1), or else the two or more beams lying on the
    // segment p1-p2, ordered along it; else empty.
    void search_beams(MKT_Vector3d& p1, MKT_Vector3d& p2, long ndim, double tol, std::vector<CKT_Beam*>& out);
    // out = the columns lying on the segment p1-p2 within tol, ordered along it.
    void search_columns(MKT_Vector3d& p1, MKT_Vector3d& p2, double tol, std::vector<CKT_Column*>& out);
    // The first beam whose axis passes through the joint between its ends
    // (closer than 5 joint tolerances to the axis and at least that far from
    // both ends); null when none.
    CKT_Beam* search_girder(CKT_Joint* joint);
    // Appends every wall whose box (from the building's box cache) meets
    // box; out is not cleared. How many were appended.
    long search_close_walls(MKT_RangeUVW& box, std::vector<CKT_Wall*>& out);
    // 1 when every beam (kind 2) or column (kind 1) of this story has a
    // similar partner on the other story; else the names of those without
    // one are appended to report, joined by ",", and 0. Other kinds: 0.
    int is_similar(unsigned long kind, double tol, CKT_Floor* other, CString& report);

    // ---- floor-group ids and group search -----------------------------------
    // The side is the beam side for a beam or brace class or a class that is
    // no column, else the column side.
    CVORN_FloorGroupID floorgroup_get_id(const CRuntimeClass* member_class) const;
    // Beam side for a beam class, column side for a column class that is no
    // brace; -1, -1 for any other class.
    void floorgroup_get_id(const CRuntimeClass* member_class, long& group, long& rank) const;
    // Sides as above; any other class changes nothing. The numbers are kept
    // as 16-bit values.
    void floorgroup_set_id(const CRuntimeClass* member_class, const CVORN_FloorGroupID& id);
    void floorgroup_set_id(const CRuntimeClass* member_class, long group, long rank);
    // The first group of the class's list (beam groups for a beam class,
    // column groups for a column class that is no brace) named exactly name;
    // null when none.
    CKT_Group* floorgroup_search_group(const CRuntimeClass* member_class, const CString& name);

    // ---- member groups (CKT_Floor_groups.cpp) ---------------------------------
    // The index of the building's floor group of the class (beam or column
    // floor groups) that lists this story, with out set to it; -1 and out
    // null, after an "NGS" message box, when none lists it.
    long floorgroup_inq(const CRuntimeClass* member_class, CVORN_FloorGroup*& out);
    // The first beam-group name free on the story: base, else base-1,
    // base-2, ...
    CString guess_GroupBeam_name(CString base);
    // Delete the empty groups of the list (then redraw its tree label).
    void purge_Group_Beam();
    void purge_Group_Column();
    // Deletes every column group of the stories after asking; "查無編號"
    // and 0 when there is none, 0 when refused, else 1.
    static int delete_all_groups_column(std::vector<CKT_Floor*>& stories);
    // Append the story's block of the BEAM GROUP (COLUMN GROUP) section of
    // the text model file: the story label (the names of its floor group
    // with by_floor_group, else its name) and the number of non-empty
    // groups, with the format comments when with_comments is set (mark is
    // the comment marker), then the row of each non-empty group.
    void write_data_group_beam(int with_comments, const char* mark, int by_floor_group, CString& text);
    void write_data_group_column(int with_comments, const char* mark, int by_floor_group, CString& text);

    // ---- continuous beams (CKT_Floor_union.cpp) ----------------------------------
    // 1 when the beams named in `name` (separated by blanks or '-') make a
    // continuous beam here: no record of that name yet, two or more names,
    // every name a beam of the story, each neighbour connected (on one frame
    // line too with same_frame). report = the story's name and the reason.
    int can_create_1_union_beam(CString& name, int same_frame, CString& report);
    // The continuous beam of the named beams (names the story lacks are left
    // out) or of the given beams: repeats dropped (shown once), the union
    // filed in the story and in the first member's frame line, updated.
    CKT_Beam_RC_Union* create_1_union_beam(CString& name);
    CKT_Beam_RC_Union* create_1_union_beam(std::vector<CKT_Beam*>& beams);
    // "CKT_Beam_RC_Union.disassemble": every selected continuous beam is
    // deleted, its members back in the story and in its group. 1.
    long disassemble_union_beams(std::vector<CRecord*>& selected);
    // Every beam, brace and column rebuilds its spine curve.
    void create_member_spine_curve();

    // ---- stacked columns (CKT_Floor_union_column.cpp) -------------------------
    // 1 when the columns named in `name` (separated by blanks or '-') make a
    // stacked column here: no record of that name yet, two or more names,
    // every name a column of the story. report = the story's name and the
    // reason.
    int can_create_1_union_column(CString& name, CString& report);
    // The stacked column of the named columns (names the story lacks are
    // left out) or of the given columns, bottom first: filed in the story,
    // updated. Columns that are not single RC columns of this story, and
    // repeats, are reported and left out; null when fewer than two remain.
    CKT_Column_RC_Union* create_1_union_column(CString& name);
    CKT_Column_RC_Union* create_1_union_column(std::vector<CKT_Column*>& columns);
    // Deletes every stacked column of the stories after asking, each giving
    // its columns back; "查無串柱" and 0 when there is none, 0 when refused,
    // else 1.
    static int delete_all_unions_column(std::vector<CKT_Floor*>& stories);

    // ---- beams along walls (CKT_Beam_RC_walled.cpp) ---------------------------
    // The switch of the walled-beam settings of the story's girder
    // parameters.
    int is_WalledBeam() { return mo_Parameter_RC_Girder.walled.mb_Consider_Wall != 0; }
    // With the switch on, every RC beam below the story that is not a member
    // of a continuous beam runs CKT_Beam_RC::WalledBeam_adjust; answers how
    // many were adjusted (0 with the switch off).
    long WalledBeam_adjust();

protected:
    // The material of the frame section of the story's first RC beam, else
    // of its first RC column; null when there is none.
    CKT_Material* get_Material();

private:
    enum Side { SIDE_NONE, SIDE_BEAM, SIDE_COLUMN };
    // The strict side rule of the beam/column class tests.
    static Side side_of(const CRuntimeClass* member_class);
    // Gives the story group lists again after empty().
    void ensure_group_lists();
    static CRecords<CKT_Group_Beam*>* new_group_beams();
    static CRecords<CKT_Group_Column*>* new_group_columns();
    // Registers the tree fields, in order.
    void register_fields();

    double md_Height = 0.0;
    double md_Elevation = 0.0;
    CRecords<CKT_Column*> mo_Columns;
    CRecords<CKT_Beam*> mo_Beams;
    CRecords<CKT_Brace*> mo_Braces;
    CRecords<CKT_Wall*> mo_Walls;
    CRecords<CVORN_Isolator*> mo_Isolators;
    CVORN_Material_Properties mo_Material_Properties;
    CKT_Parameter_RC_Column mo_Parameter_RC_Column;
    CKT_Parameter_RC_Beam mo_Parameter_RC_Beam;
    CKT_Parameter_RC_Beam mo_Parameter_RC_Girder;
    CKT_Parameter_RC_Slab mo_Parameter_RC_Slab;
    CVORN_Amplify_Rebar_Beam_RC mo_Amplify_Rebar_Beam_RC;
    CRecords<CKT_Group_Beam*>* mp_Group_Beams = nullptr;
    CVORN_FloorGroupID mo_FloorGroupID_Beam;
    CRecords<CKT_Group_Column*>* mp_Group_Columns = nullptr;
    CVORN_FloorGroupID mo_FloorGroupID_Column;
    // Set by update(): the tree label shows the height.
    int mb_Label_Height = 0;
};
