#pragma once
// The building: the root record of the model, one per document. It makes
// and owns the named lists of the model (stories, frame lines, joints,
// materials, sections and a catch-all list), the beam and column drawing
// controllers, the link to the analysis program, the working planes, and the
// settings of the design and check subsystems; CKT_Model (CKT_Model.h) hands
// them out, and code that only reads or walks the model takes a CKT_Model.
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
//
// The building keeps the model; its feature groups live in modules of their
// own, free functions that take the model: the text model file
// (text_model_file.h), the binary file's header and upkeep
// (binary_model_file.h), the merge of two buildings (building_merge.h), the
// design runs (building_design_runs.h), the drawing sheets
// (building_drawings.h), the frame system (frame_system.h), the floor groups
// (floor_groups.h), the operations on joints, walls and name prefixes
// (building_model_operations.h), the beam bar limits (beam_bar_limits.h) and
// the members' forces and rebar (member_forces_read.h).
#include <cstdio>
#include <map>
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

    // ---- frame lines (CKT_Frame_system.cpp) ------------------------------------
    // With the frame-label switch of the active display options on, every
    // frame line's label and arrow.
    void disp_ele() override;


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

    // ---- binary model file ---------------------------------------------------------
    // Writing: open a storing archive on the file, Serialize_header_write
    // (binary_model_file.h), Serialize, close. Reading: load_file.
    //
    // The body: the record part, the project texts, the unit scales, the
    // frame-system switch, the lists (materials, joints, frame and shell
    // sections, stories, frame lines), the drawing controllers, the beam and
    // column floor groups, the analysis link, the story-shear and ductility
    // settings, the working planes and Else; in files of this program's own
    // versions also the longitudinal-rebar switch.
    void Serialize(CArchive& ar) override;
    // Reads a binary model file into a building of its own and, when the
    // whole file was read, takes that model over: 1 loaded, 0 not (the
    // reason, naming the file, shown or reported; this building left exactly
    // as it was). A text model file is read the same way: the analysis model
    // it names, then the file over it (see read_talm).
    int load_file(CString& path);

    // ---- files and readiness -----------------------------------------------------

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
    // Reads an indexed file (init_FileCtl, scan_all_sections) onto this
    // building, which holds the analysis model: 1; a failure throws the read
    // report. The sections may stand in any order.
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    // The reader of the analysis model that a text model file names
    // (set_analysis_model_reader in text_model_file.h).
    using AnalysisModelReader = void (*)(const CString& model_path, CKT_Building& fresh);

    // ---- time history ----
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

    std::map<CRecord*, MKT_RangeUVW> mo_BBox_Cache;
};
