#pragma once
// The building: the root record of the model, one per document. It owns the
// named lists of the model (stories, frame lines, joints, materials,
// sections and a catch-all list), the beam and column drawing controllers,
// the link to the analysis program, the working planes, and the settings of
// the design and check subsystems. Every command and design finds the model
// through it.
//
// Tree children, in order: Materials, Floors, Frames, Joints (hidden), Frame
// Sections (hidden), Shell Sections (hidden), the beam and the column
// drawing controller, the working planes ("工作平面") and Else. The building
// itself is named "Building".
//
// Stories stand in Floors from the top story down; a last story named
// "Dummy-Base" is the auxiliary base story, which the queries "without the
// base story" leave out.
//
// Settings: the building's own profile section "Building" keeps whether
// Floors, Frames and Else are shown; the drawing controllers, the rebar
// take-off, story-shear, ductility and joint shear settings load theirs when
// the building is made (the column check settings load none then), and the
// ductility and joint shear settings save theirs when it goes.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Shell_Section.h"
#include "CKT_Model.h"
#include "CRecords.h"
#include "CStringArray.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_TimeHistory.h"
#include "MKT_RangeUVW.h"

class CDocument;
class CKT_Beam;
class CKT_Beam_RC;
class CKT_Column_RC;
class CVORN_Capacity_Table;
class CVORN_DLG_ProgressCtl_Std;
class CKT_Brace;
class CKT_Column;
class CKT_Database_Channel;
class CKT_ForceFile;
class CKT_DrawCtl;
class CKT_DrawCtl_Beam;
class CKT_DrawCtl_Column;
class CKT_Group;
class CKT_Member_Line;
class CKT_WorkingPlaneCtl;
class CStdioFile;
class CTreeCtrl;
class CTALM_Building2;
class CVORN_Frame_Joint;
class CVORN_Ctl_CStdioFile;
class CVORN_Ctl_UShear;

class CKT_Building : public CKT_Model {
    DECLARE_SERIAL(CKT_Building)

public:
    // A building with the settings' built-in values: the document that holds
    // it loads its settings (load_settings); neither the constructor nor the
    // destructor touches the profile.
    CKT_Building();
    // Deletes the model.
    ~CKT_Building() override;
    // Loads the settings from the profile: the building's own (profile_io),
    // then the beam and column drawing controllers, the beam and column
    // material settings, the story-shear, ductility and joint shear settings.
    // The document calls it on the building it makes.
    void load_settings();
    // Writes to the profile the ductility and joint shear settings, which the
    // document keeps there when its building goes (a new or opened model, the
    // end of the program).
    void save_settings();
    // Writes the beam and column drawing controllers' settings to the
    // profile. Opening a binary model file, which brings its own drawing
    // settings, keeps those in use there first.
    void save_drawing_settings();
    // Takes every setting that load_settings loads from another building's
    // values: a model read into a building of its own is read with the
    // settings of the building it is for.
    void copy_settings(CKT_Building& from);
    // The building is never assigned: the target stays as it is.
    CKT_Building& operator=(const CKT_Building&) { return *this; }

    // ---- accessors ------------------------------------------------------------

    // The beam and column settings of the rebar take-off.
    CVORN_Ctl_Material_Beam* Material_Beam_get_ctl() { return &mo_Material_Beam; }
    CVORN_Ctl_Material_Column* Material_Column_get_ctl() { return &mo_Material_Column; }
    CVORN_Ctl_Ductile* Ductile_get_ctl() { return &mo_Ductile; }
    CVORN_Ctl_Check_BCShear* Check_BCShear_get_ctl() { return &mo_Check_BCShear; }


    // ---- context menus (CKT_Building_menu.cpp) ---------------------------------
    // The building's items: its name, the project data, outside information
    // and the QM text export.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // The items of Floors, the drawing controllers, Frames, Joints, Else, the
    // working planes and Frame Sections, after the child's name.
    long Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items) override;
    // The building runs the items of Else.
    int Menuitem_child_is_owner(CRecord* child) override;
    // "CKT_Frame.visible.with.column" shows the frame lines with columns and
    // hides the others; "CKT_Joint.purge" purges the joints and tells how
    // many went; anything else goes to the record base.
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // The commands above and the drawing controllers' below, which the
    // building runs itself.
    int Menuitem_runs_itself(const CString& command) override;

    // ---- drawing controllers' commands and upkeep (drawing part: CKT_Building_drawings.cpp) ----
    // "CKT_DrawCtl_Beam.empty" / "CKT_DrawCtl_Column.empty": deletes every
    // beam (column) sheet of the controller; with "confirm=yes" in the
    // arguments only after a Yes to "delete <n>張圖紙 ? (Y/N)". When any
    // went, the command ends (KTUI_NOTIFY_END_COMMAND) and the views are
    // redrawn. Answers 1.
    long DrawCtl_empty(CKT_DrawCtl& control, const CRuntimeClass* sheet_class, const CString& arguments);
    // The drawings' links to the model after a text model file is read: the
    // drawn spans to their RC beams, the column drawings to their members;
    // then both controllers update with their recompute switches off (the
    // beam controller's put back after, the column controller's left off).
    void read_talm_relate_drawings();
    void read_talm_update_drawings();

    // ---- column drawing sheets (drawing part: CKT_Building_column_drawings.cpp) ----
    // ---- SKETRA exchange file ----
    // Empties text and fills it with the SKETRA exchange file (".drw") of
    // the groups whose drawn flag is set (CKT_Building_sketra.cpp): head,
    // column and beam tables, bar, floor and group lines, every frame's
    // blocks, "END". No group or no story in them: "No floor !" reported,
    // text left empty. Changes nothing but the beams' export marks.
    void create_sketra(std::vector<CVORN_FloorGroup>& groups, CString& text);

    // Column tables of the groups whose drawn flag is set and the RC columns
    // and braces on the frames, on new column sheets "p-<n>" of the column
    // controller; existing sheets stay. 1.
    int create_drawing_column(std::vector<CVORN_FloorGroup>& groups, std::vector<CKT_Frame*>& frames);
    // The tallest section of each group's first story on the frames (0 for
    // a group not drawn).
    void create_drawing_column_phase0_compute_heights(std::vector<CVORN_FloorGroup>& groups,
                                                      std::vector<CKT_Frame*>& frames, std::vector<double>& heights);
    // The tables and sheets of one batch of groups that fit a sheet's height.
    int create_drawing_column_phase1(std::vector<CVORN_FloorGroup>& batch, std::vector<CKT_Frame*>& frames);

    // ---- model operations (CKT_Building_model.cpp) ------------------------------
    // A new joint of that name at the point, filed in Joints; null when the
    // building refuses it.
    CKT_Joint* joint_create(CString& name, MKT_Vector3d& point);
    // The first joint within 3 x tol of the point, in plan (flag non-zero)
    // or in space; null when none.
    CKT_Joint* joint_search(MKT_Vector3d& point, double tol, int flag);
    // Deletes the joints that link nothing (or only their girder); how many.
    long joint_purge();
    // Every joint without a column below gets the first girder, story by
    // story, whose axis passes through it, and the girder the joint.
    void complete_details_joints();
    // Every wall with a shell section is set up (CKT_Wall::step1_setup_details:
    // outline under its top beam); those in no frame line get one (named
    // "wall-<key>-<index>" by direction and place in Frames); the lines made
    // are listed in one message. Their number.
    long complete_details_walls();
    // The members in no frame line (as frame_system_members_outside); the
    // others get their frame direction: set when they run along the line.
    long cal_member_FrameDirection(std::vector<CKT_Member_Line*>& out);
    // The stories' column, girder and beam name prefixes, and whether one
    // repeats: 1 when none does.
    int check_member_prefix(CString& report);
    // The similarity of the neighbouring stories of each floor group for
    // beams (type 2) or columns (type 1): 1 when any pair differs.
    int compare_members(unsigned long type, double tol, std::vector<CVORN_FloorGroup>& groups, CString& indent,
                        CString& out);

    // ---- update pass, stubs and story defaults (CKT_Building_update.cpp) -------
    // Every wall's box into the box cache, then every wall, column and beam
    // updated, the columns' net lengths, every brace updated: 1.
    long update() override;
    // The box of r from the cache; one not cached yet is asked of r and kept.
    int inq_object_BBox(CRecord* r, MKT_RangeUVW& box);
    // Below the bottom joint of every column without a column under it and
    // with beams there: a stub column as deep as the deepest of those beams
    // ("<column>.1", from a joint found there or a new "<joint>-1"), in the
    // story of the beams. The stubs are appended to out.
    void model_create_column_IEnd(std::vector<CKT_Column*>& out);
    // Every beam, brace and column of every story rebuilds its spine curve
    // (story by story, in that order).
    void create_member_spine_curve();
    // Every frame section rebuilds its section outline.
    void create_section_curve();
    // Every story (the base story too) takes the model-wide RC design
    // defaults (bottom or upper story values for girders and beams), floor
    // groups of its own (its place in the list) and fresh name prefixes.
    void init_floor_design_parameters();
    // Each story but the base story computes its material properties: 1
    // when every one did, 0 otherwise (all are still run).
    int init_floors_material_properties();
    // The stories' beam (column) name prefixes, computed anew.
    void init_floors_prefix_beam();
    void init_floors_prefix_column();

    // ---- frame system (CKT_Frame_system.cpp) ----------------------------------
    // Deletes every frame line (the members keep no floor frame); not done.
    void frame_system_clear();
    // Builds the frame lines from the members: the lines given in frames
    // come first (and keep their names); the others are named by direction
    // ("XX-1" along +x, "YY-1" along +y, "<key>-<n>" otherwise). Very short
    // beams are offered for deletion (kept unless the answer is Yes); the
    // members left outside every line go to "tmp-no-frame-member.txt".
    // frames gets the lines of the new system, in order. Always 1.
    int frame_system_update(std::vector<CKT_Frame*>& frames);
    // Places one new beam into the existing lines, or starts a line named
    // with the first free number of its prefix. Always 1.
    int frame_system_update_beam1(CKT_Beam* beam);
    // Every frame line's name label and direction arrow rebuilt
    // (CKT_Frame::update_label).
    void update_frame_label(CKT_Parameters_Frame* parameters);
    // With the frame-label switch of the active display options on, every
    // frame line's label and arrow.
    void disp_ele() override;
    // Appends "count of frames: <n>".
    void frame_system_report(CString& text);
    // No lines come from the analysis program: frames emptied, 0.
    long frame_system_retrieve_analyzing(std::vector<CKT_Frame*>& frames);
    // The beams, braces and columns of the stories (the base story left
    // out) that lie in no frame line, story by story; their count.
    long frame_system_members_outside(std::vector<CKT_Member_Line*>& out);
    // The report of those members: the count line, a rule, then their names,
    // a line break after the first and after every fifth.
    static CString frame_system_outside_text(std::vector<CKT_Member_Line*>& members);

    int Beam_Limit_Longitude_Rebar_get() const { return mb_Beam_Limit_Longitude_Rebar; }
    void Beam_Limit_Longitude_Rebar_set(int on) { mb_Beam_Limit_Longitude_Rebar = on; }

    // ---- limits on longitudinal beam bars as text (CKT_Building_limits.cpp) --------
    // Appends "// 梁主筋根數限制", then per story (the base story left out,
    // an empty line between stories) "<story>.limit.girder=<12 counts>;" and
    // " <story>.limit.beam=<12 counts>;".
    void Beam_Limit_Longitude_Rebar_list(CString& out);
    // Sets each story's two rules from the keys "<story>.limit.girder" and
    // "<story>.limit.beam": twelve integers set a rule, anything else (a
    // missing key too) gives it its default and is reported once for all.
    // 1 when every rule was set.
    int Beam_Limit_Longitude_Rebar_read(std::map<CString, CString>& keys);


    // ---- record operations ------------------------------------------------------
    // Files r by its class: story to Floors, frame section, shell section,
    // frame line (refused with "frame::<name>" when a frame line of that name
    // exists), joint, material; anything else to Else. 1 added, 0 refused.
    int add_record(CRecord* record) override;
    // Clears Else and the drawing controllers, empties each story and each
    // frame line and forgets the analysis link. The stories, frame lines,
    // materials, joints and sections themselves stay.
    void empty() override;
    // Deletes everything a model file fills (stories, frames, joints,
    // sections, materials, working planes, floor groups), so a model is read
    // into an empty building and never appended to what was there.
    void clear_model();
    // Empties this model (clear_model) and moves over everything a model
    // file fills from source, which is left empty: the lists with their
    // records, the drawing controllers, the analysis channel with its force
    // files, the story-shear and ductility settings, the working planes, the
    // floor groups and the building's own values. Readers build a model in a
    // building of their own and hand it over only when the whole read
    // succeeded, so a failed read leaves the open model as it was.
    void take_over_model(CKT_Building& source);
    // True when the building has no stories.
    int is_empty() override { return mo_Floors.is_empty(); }
    // Copying a building does nothing.
    void copy(CRecord*) override {}
    // "Search_Frame_Section" goes on to every story: 1. "?RARP" and
    // "mater.fc": 1. Anything else: 0. Compared without regard to case.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr, CVORN_MenuItem* item = nullptr) override;
    // Mode 0 loads, 1 saves the visibility of Floors, Frames and Else;
    // saving also writes the story formats of the beam and column display
    // names. 1.
    long profile_io(long mode) override;
    // Mode 1 refreshes the labels of the lists and of every story's beam,
    // column and wall lists; other modes as the record base.
    void TreeNode_make_expand(long mode) override;
    // The folder of the model files, ending with its separator: the analysis
    // link's folder, else the system's temporary folder.
    CString get_filepath() override;


    // ---- members and groups ---------------------------------------------------
    // get_beam_count for a beam class, get_column_count for a column class
    // that is no brace, nothing otherwise.
    void get_member_count(const CRuntimeClass* cls, std::vector<long>* all, std::vector<long>* rc,
                          std::vector<long>* steel);
    // The names of all groups of that class over all stories, each once, in
    // byte order.
    void group_inq_group_names(const CRuntimeClass* cls, std::vector<CString>& out);
    void floorgroup_get_table_GroupName_beam(std::vector<CString>& out);
    // Every group of that class of every story, in story order (beam groups
    // for a beam class, column groups for a column class that is no brace).
    void floorgroup_get_groups(const CRuntimeClass* cls, std::vector<CKT_Group*>& out);
    // Per story, the group of that class and name, in story order.
    void floorgroup_get_groups(const CRuntimeClass* cls, const char* name, std::vector<CKT_Group*>& out);

    // ---- floor groups -----------------------------------------------------------
    // The beam vector for a beam class, the column vector for a column class
    // that is no brace; null for any other class.
    std::vector<CVORN_FloorGroup>* floorgroup_get(const CRuntimeClass* cls);
    void floorgroup_get(const CRuntimeClass* cls, std::vector<CVORN_FloorGroup*>& out);
    // The first floor group whose name (by_name != 0) or short name equals
    // text exactly; null when none.
    CVORN_FloorGroup* floorgroup_inq(const CRuntimeClass* cls, int by_name, const char* text);
    // The names or short names of the class's floor groups, in order.
    void floorgroup_inq(const CRuntimeClass* cls, int by_name, CStringArray& out);
    // Index of the first floor group holding get_floor_visible(first); -1
    // when there is none.
    long get_FloorGroup_visible(const CRuntimeClass* cls, int first);
    // Rebuilds the class's floor groups: maximal runs of neighbouring stories
    // (without the base story) with one floor-group id, then their names.
    void floorgroup_update(const CRuntimeClass* cls);

    // ---- binary model file ---------------------------------------------------------
    // Writing: open a storing archive on the file, Serialize_header_write,
    // Serialize, close. Reading: load_file.
    //
    // The header: the magic "[VORN_TALM.binary]:" (19 bytes, no length), the
    // writing program's name and version, the file version (the structure
    // library's), the record library's file and product versions, the time
    // of writing; then, when CRecord::Serialize_file_type holds, the model
    // block: unit "Kgf-cm", building name, story count and names, and the
    // analysis program's name and version and the model, force and rebar file
    // names. On a loading archive the writer only flushes.
    void Serialize_header_write(CArchive& ar);
    // 1 when the header is accepted (always for a storing archive), 0 when it
    // is refused: a wrong or short magic or a header cut short (nothing
    // shown), a missing model block, or a version that the structure or the
    // record library refuses (its message shown). Files written by programs
    // 2018.4.18.1 to 2018.5.2.1 ask whether they come from a 32-bit program,
    // which sets the width of the file's record pointers.
    static int Serialize_header_read(CArchive& ar, CString& file_version, CString& analysis_program,
                                     CString& analysis_version, CString& model_file, CString& force_file,
                                     CString& rebar_file, CString& building_name,
                                     std::vector<CString>& story_names);
    // The body: the record part, the project texts, the unit scales, the
    // frame-system switch, the lists (materials, joints, frame and shell
    // sections, stories, frame lines), the drawing controllers, the beam and
    // column floor groups, the analysis link, the story-shear and ductility
    // settings, the working planes and Else; in files of this program's own
    // versions also the longitudinal-rebar switch.
    // ---- member forces from the force files (CKT_Building_forces.cpp) ------------
    // Every beam, then every column, then every brace of every story reads
    // its forces from every force file (each member's read_forces); results
    // are not examined.
    void member_read_forces();
    // Every beam, then every column (followed by its init_rebars) of every
    // story reads the analysis program's rebar. With the rebar in ETABS 9 or
    // 2013 databases (program id 5 or 6), which members read one by one,
    // nothing is read and "NGS" is reported.
    void member_read_rebars();
    // ---- one-pass reading of the ETABS 7/8 family (CKT_Building_forces_ETABS8.cpp) ----
    // Reads every beam's, column's and brace's forces from the first force
    // file's tables "Beam Forces", "Column Forces" and "Brace Forces", each
    // queried once, rows paired with stations by location (md_Tol_Loc). A
    // member without rows for every basic load at every station keeps no
    // forces (design refuses it). Each problem is reported and, when report
    // is given, added to it as a line. 1 when every member got its forces;
    // throws the text of a column or brace row at no station of its member.
    int member_read_forces_ETABS8(CString* report = nullptr);
    // Attaches force files (taken over, in order) in place of the channel's
    // and reads every beam's and column's forces from them into fresh
    // records. All read: the old force files go, 1. Any member failing: the
    // building keeps its force files and every member its stations and
    // forces as they were, the new files are deleted, and report lists the
    // failures ("<story> <member>: <text>"), 0. then, when given, runs after
    // the reading as part of it (the rebar indexing): a CString it throws
    // undoes everything too (members' rebar-status flags and the channel's
    // rebar-ready flag included) and goes to report.
    int member_read_forces_swap(std::vector<CKT_ForceFile*> files, CString& report,
                                const std::function<void()>& then = {});

    void Serialize(CArchive& ar) override;
    // Reads a binary model file into a building of its own and, when the
    // whole file was read, takes that model over: 1 loaded, 0 not (the
    // reason, naming the file, shown or reported; this building left exactly
    // as it was). A text model file is read the same way: the analysis model
    // it names, then the file over it (see read_talm).
    int load_file(CString& path);
    // Whether the file at path starts with the magic of a binary model file.
    static bool is_binary_model_file(const CString& path);
    // Fix-ups for files of older versions (the file version is the
    // channel's get_FileVersioni).
    void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawBeams();
    void FileVersion_LE_2017060501_maintain_relationship_CKT_DrawColumns();
    void FileVersion_LE_2019031101_Maintain_FloorGroup_Simple_Name();

    // ---- files and readiness -----------------------------------------------------
    // Binds ctl to the open file with the conventions of the text model file
    // and every file of its form: section prefix "$VORN_TALM ", comment
    // marker "//", field separators " ,\t", output separator ", ".
    static void init_FileCtl(CVORN_Ctl_CStdioFile& ctl, CStdioFile* file);

    // ---- text model file ("VORN_TALM-ASCII") -----------------------------------------
    // The readable form of the model: the design data of a building whose
    // geometry comes from the analysis model its control section names.
    // Program ids 1 to 7 and 10 are full files, 0 the drawing-only form;
    // other ids are refused ("NGS"). Beam and column drawing sections are not
    // written in this build and are listed as not read when a file has them.
    //
    // write_talm: the whole file through the open file (code page 950 unless
    // the file says otherwise). No floors: "無樓層，存檔失敗" shown, nothing
    // written. Every text is checked against code page 950 first: a CString
    // naming the record is thrown before a byte is written.
    void write_talm(CStdioFile& file, int mode = 0) override;
    // Writes the file at path through a temporary file that replaces it only
    // when complete; throws a CString, the old file kept.
    void write_talm_file(const CString& path);
    // Reads an indexed file (init_FileCtl, scan_all_sections) onto this
    // building, which holds the analysis model: 1; a failure throws the read
    // report. The sections may stand in any order.
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    // The settings the user gives beam groups (bar sizes, girder or beam,
    // anchorage, cantilever bars); kept in both model files.
    CVORN_Attribute_by_GroupBeam& get_Attribute_by_GroupBeam() { return mo_Attribute_by_GroupBeam; }
    // The report of the last read_talm: progress lines and what was not read.
    const CString& inq_talm_report() const { return mo_Talm_Report; }
    // Reads the analysis model that a text model file names (MODEL= in its
    // folder) into a fresh building; the import plug-in installs it. Throws a
    // CString on failure.
    using AnalysisModelReader = void (*)(const CString& model_path, CKT_Building& fresh);
    static void set_analysis_model_reader(AnalysisModelReader reader);
    static AnalysisModelReader get_analysis_model_reader();

    int write_talm_floor(CVORN_Ctl_CStdioFile& file);
    void write_talm_floor_general(CVORN_Ctl_CStdioFile& file);
    // The floor-parameter text: the five material sections, or one of them.
    void write_talm_floor_parm(CVORN_Ctl_CStdioFile& file);
    void write_talm_floor_parm(CVORN_Ctl_CStdioFile& file, const char* section);
    static void read_talm_floor(CVORN_Ctl_CStdioFile& file, const CString& version, long n,
                                std::vector<CString>& names, std::vector<double>& heights,
                                std::vector<double>& elevations);
    void read_talm_floor_general(CVORN_Ctl_CStdioFile& file);
    void read_talm_floor_parm(CVORN_Ctl_CStdioFile& file, const char* section);
    int read_talm_floorparam_all(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    static void read_talm_floorparam_all_(CVORN_Ctl_CStdioFile& file, CKT_Building* building,
                                          const CVORN_Version& version, const std::vector<CString>& names,
                                          std::vector<CVORN_Material_Properties>& materials,
                                          std::vector<CKT_Parameter_RC_Slab>& slabs,
                                          std::vector<CKT_Parameter_RC_Beam>& beams,
                                          std::vector<CKT_Parameter_RC_Beam>& girders,
                                          std::vector<CKT_Parameter_RC_Column>& columns);
    int write_talm_member_transform(CVORN_Ctl_CStdioFile& file);
    int write_talm_member_rebar(CVORN_Ctl_CStdioFile& file);
    int read_talm_member_transform(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    int read_talm_member_rebar(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    void write_talm_frame(CVORN_Ctl_CStdioFile& file);
    void read_talm_frame(CVORN_Ctl_CStdioFile& file, const char* indent);
    int write_talm_group_beam(CVORN_Ctl_CStdioFile& file);
    int write_talm_group_column(CVORN_Ctl_CStdioFile& file);
    int read_talm_group_beam(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    int read_talm_group_column(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    // The beam drawing block (DRAWING_FLOORS_BEAMS) into the beam controller:
    // 1 with the block's line added to report (none for a file without the
    // block); 0 with the reader's text added when it does not read.
    int read_talm_beam_drawings(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    int write_talm_ushear(CVORN_Ctl_CStdioFile& file);
    int read_talm_ushear(CVORN_Ctl_CStdioFile& file, CString& report, const char* indent);
    // Validates every kind of the group-beam attributes from its lines (the
    // reading rules of the text model file); a kind that fails keeps what it
    // had up to the failing row and its text goes to report when given, else
    // to the error reporter.
    void validate_GroupBeam_Attributes(CString* report);
    // ---- model merge ---------------------------------------------------------
    // Takes data of the source building of the pair into this one. Stories
    // pair by name (a source story without a partner is listed in the pair);
    // members pair by the positions of their two end joints (mode 2: x and y,
    // 3: x, y and z, within tol); a source member whose ends match no
    // destination RC member, or several, is listed unmatched.
    // merge_beam_data matches beams only when group names or drawing marks
    // are wanted. merge_DRAWING_BEAM moves the source's beam sheets over
    // (their spans relinked through the beam matches, a drawing on a story
    // the destination lacks dropped); column drawings are not merged in this
    // build (listed in report).
    void merge_beam_data(CTALM_Building2& pair, double tol, long mode, CString& report, int with_group_names,
                         int with_marks, int with_drawings);
    void merge_columngroup(CTALM_Building2& pair, double tol, long mode, CString& report);
    void merge_floorgroup_beam(CTALM_Building2& pair);
    void merge_floorgroup_column(CTALM_Building2& pair);
    void merge_floorparam_general(CTALM_Building2& pair);
    void merge_floorparam_column(CTALM_Building2& pair);
    void merge_floorparam_girder(CTALM_Building2& pair);
    void merge_floorparam_beam(CTALM_Building2& pair);
    void merge_floorparam_slab(CTALM_Building2& pair);
    void merge_DRAWING_BEAM(CTALM_Building2& pair, CString& report);
    void merge_DRAWING_COLUMN(CTALM_Building2& pair, CString& report);
    // The source's group-beam attributes, validated against this building's
    // beam groups (by story and group name); a kind that does not fit is
    // listed in report and keeps what was valid.
    void merge_attributes(CTALM_Building2& pair, CString& report);
    // The file the model was last opened from (load_file); empty for none.
    const CString& get_model_path() const { return mo_Model_Path; }

    static CString inq_section_Beam_Group(const char* prefix, int with_note, const char* comment);
    static CString inq_section_Column_Group(const char* prefix, int with_note, const char* comment);
    // ---- whole-building design runs (design_runs.cpp) -----------------------------
    // Each entry runs on the calling thread and hands its worker to the
    // progress dialog, which runs it on one worker thread while the caller
    // waits; the worker accepts a null dialog (then it runs on the caller's
    // thread and nothing is shown). The two files are the caller's, open
    // for writing; neither is closed here.
    //
    // Beams: methods 1 (from forces, non-ductile), 2 (from forces, ductile
    // girders) and 3 (bars of the analysis program). 0 when the run was
    // cancelled, else 1.
    // The drawings follow the designed beams and columns (the drawing part's
    // design_update through CKT_Drawing_Part); the boxes the beam drawings'
    // update would show on the worker go to held, which the entry shows
    // when the run is over.
    int design_beams(std::vector<CKT_Floor*>& floors, long method, FILE* calc, FILE* log);
    void _design_beams(CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors, long method, FILE* calc,
                       FILE* log, std::vector<CString>& held);
    // Columns: methods 4 (from forces, through the capacity tables) and 3
    // (bars of the analysis program).
    void design_columns(std::vector<CKT_Floor*>& floors, long method, int load_combination, int ductile_load,
                        FILE* calc, FILE* log);
    void _design_columns(CVORN_DLG_ProgressCtl_Std* dlg, std::vector<CKT_Floor*>& floors, long method,
                         int load_combination, int ductile_load, FILE* calc, FILE* log);
    // The capacity tables the columns need: found ones and new ones into
    // needed (each once), new ones also into created, a line for each column
    // of another shape into others; both lists sorted.
    void prepare_RC_Column_tables(std::vector<CKT_Column_RC*>& columns, std::vector<CVORN_Capacity_Table*>& needed,
                                  std::vector<CVORN_Capacity_Table*>& created, std::vector<CString>& others);
    // The same, asking the user before new tables are computed: the number
    // created, its negative when the user refused them, 0 when none was missing.
    long prepare_RC_Column_tables_UI(std::vector<CKT_Column_RC*>& columns);
    // Per story, the RC beams (columns) whose design rebar fails their own
    // validation, as a table and the members' messages appended to text.
    void NG_message_inq_beam(CString& text);
    void NG_message_inq_column(CString& text);

    // ---- beam drawings of the building ----
    // (structure/drawing/control/CKT_Building_drawing_beam.cpp)
    // The continuous-beam drawings of the used floor groups on new beam
    // sheets, in the controller's drawing format: 0 continuous elevation
    // (rows of each group's first story stacked on sheets), 1 and 3 the
    // section formats (a grid of span cells, drawings split at the row end),
    // 2 the table (one sheet per group). 1; 0 for an unknown format (reported,
    // nothing made) or when a story stopped at a span wider than the sheet
    // (the story said so; its group is left out, the sheets made stay).
    int create_drawing_beam(std::vector<CVORN_FloorGroup>& groups);
    int create_drawing_beam_Format_Taiwan(std::vector<CVORN_FloorGroup>& groups);
    int create_drawing_beam_Format_Section1(std::vector<CVORN_FloorGroup>& groups);
    int create_drawing_beam_Format_Section3(std::vector<CVORN_FloorGroup>& groups);
    int create_drawing_beam_Format_TableMOLP(std::vector<CVORN_FloorGroup>& groups);
    // ---- end of beam drawings of the building ----

    // ---- time history ----
    // The building's time-history data set.
    CVORN_TimeHistory* get_TimeHistory() { return &mo_TimeHistory; }
    // While the data set's step is shown (mb_Step_Shown, the animation) the
    // views draw the step in place of the model (CKT_Building_time_history.cpp);
    // else the record as always.
    int disp_record() override;
    // ---- end of time history ----

private:
    // The body of load_file: reads the file into this new, empty building.
    int read_binary_file(const CString& path);
    // The same for a text model file: the analysis model it names, then the
    // file over it. The reason of a failure is shown.
    int read_text_file(const CString& path);
    // Which floor-group vector a member class selects.
    enum class FloorGroupSide { none, beam, column };
    static FloorGroupSide floorgroup_side(const CRuntimeClass* cls);

    std::map<CRecord*, MKT_RangeUVW> mo_BBox_Cache;
    std::vector<CVORN_FloorGroup> mo_FloorGroups_Beam;
    std::vector<CVORN_FloorGroup> mo_FloorGroups_Column;
    CVORN_Ctl_Material_Beam mo_Material_Beam;
    CVORN_Ctl_Material_Column mo_Material_Column;
    int32_t mb_Beam_Limit_Longitude_Rebar = 0;
    CString mo_Talm_Report;  // of the last text model file read
    CVORN_Attribute_by_GroupBeam mo_Attribute_by_GroupBeam;
    CString mo_Model_Path;
    CVORN_Ctl_Ductile mo_Ductile;
    CVORN_Ctl_Check_BCShear mo_Check_BCShear;
    CVORN_TimeHistory mo_TimeHistory;
};
