#pragma once
// The model the building holds, as most code meets it: the named lists
// (stories, frame lines, joints, materials, sections and Else), stories and
// members found by name or over all stories, the project texts, the unit
// scales and the parts the building owns (the drawing controllers, the link
// to the analysis program, the working planes, and the settings the model
// keeps for the rebar take-off, the design and each check).
// A command or record that only reads or walks the model includes this
// header and takes a CKT_Model; the building (CKT_Building.h) adds its
// settings, passes and files.
//
// The building is the only kind of model: it makes the parts and fills the
// lists, and its Serialize writes them. CKT_Model has no record class of
// its own.
//
// The header names the record classes of the lists and members only: a
// source includes the headers of the classes it uses (CKT_Floor.h for a
// story, CRecords.h to add to or search a list), and the header stays
// within its limit of project headers (scripts/check-model-header).
#include <cstdint>
#include <vector>

#include "CKT_Structure.h"
#include "CRecords_decl.h"
#include "CString.h"
#include "std_unique_ptr.h"

class CDocument;
class CKT_Beam;
class CKT_Brace;
class CKT_Column;
class CKT_Database_Channel;
class CKT_DrawCtl_Beam;
class CKT_DrawCtl_Column;
class CKT_Floor;
class CKT_Frame;
class CKT_Frame_Section;
class CKT_Joint;
class CKT_Material;
class CKT_Member_Line;
class CKT_Shell_Section;
class CKT_WorkingPlaneCtl;
class CStringArray;
class CTreeCtrl;
class CVORN_Attribute_by_GroupBeam;
class CVORN_Ctl_Check_BCShear;
class CVORN_Ctl_Ductile;
class CVORN_Ctl_Material_Beam;
class CVORN_Ctl_Material_Column;
class CVORN_Ctl_UShear;
class CVORN_FloorGroup;
class CVORN_TimeHistory;

// The member kinds (CKT_Member_Line.h).
enum ENUM_MEMBER : int;

class CKT_Model : public CKT_Structure {
public:
    ~CKT_Model() override;
    CKT_Model(const CKT_Model&) = delete;
    // Stories that went leave the floor groups.
    long release_links(const gone_records& gone) override;
    CKT_Model& operator=(const CKT_Model&) = delete;

    // ---- the lists ------------------------------------------------------------
    CRecords<CKT_Material*>& get_Materials() { return mo_Materials; }
    CRecords<CKT_Joint*>& get_JPoints() { return mo_Joints; }
    CRecords<CRecord*>& get_Collections() { return mo_Else; }
    CRecords<CKT_Floor*>& get_Floors() { return mo_Floors; }
    CRecords<CKT_Frame*>& get_Frames() { return mo_Frames; }
    CRecords<CKT_Frame_Section*>& get_Frame_Sections() { return mo_Frame_Sections; }
    CRecords<CKT_Shell_Section*>& get_Shell_Sections() { return mo_Shell_Sections; }

    // ---- the parts the building owns ----------------------------------------------
    // The drawing controllers, which the drawing part makes
    // (CKT_Drawing_Part); it defines these two, for itself and the parts above.
    CKT_DrawCtl_Beam* get_DrawCtl_Beam();
    CKT_DrawCtl_Column* get_DrawCtl_Column();
    CKT_Database_Channel* get_database_channel() { return mp_Channel.get(); }
    CKT_WorkingPlaneCtl* get_WorkingPlaneCtl() { return mp_WorkingPlaneCtl.get(); }
    // The settings of the story-shear check, the column check, the
    // strong-column weak-beam ductility check and the joint shear check.
    CVORN_Ctl_UShear* UShear_get_ctl() { return mp_UShear.get(); }
    // The ductility settings and the joint shear check's settings, which the
    // profile keeps between sessions and the binary model file with the model.
    CVORN_Ctl_Ductile* Ductile_get_ctl() { return mp_Ductile.get(); }
    CVORN_Ctl_Check_BCShear* Check_BCShear_get_ctl() { return mp_Check_BCShear.get(); }
    // The beam and column settings of the rebar take-off.
    CVORN_Ctl_Material_Beam* Material_Beam_get_ctl() { return mp_Material_Beam.get(); }
    CVORN_Ctl_Material_Column* Material_Column_get_ctl() { return mp_Material_Column.get(); }
    // The time-history data set.
    CVORN_TimeHistory* get_TimeHistory() { return mp_TimeHistory.get(); }
    // The settings the user gives beam groups (bar sizes, girder or beam,
    // anchorage, cantilever bars); kept in both model files.
    CVORN_Attribute_by_GroupBeam& get_Attribute_by_GroupBeam() { return *mp_Attribute_by_GroupBeam; }
    // Whether the beam design holds the longitudinal bars to the bar limits
    // (beam_bar_limits.h); kept in both model files.
    int Beam_Limit_Longitude_Rebar_get() const { return mb_Beam_Limit_Longitude_Rebar; }
    void Beam_Limit_Longitude_Rebar_set(int on) { mb_Beam_Limit_Longitude_Rebar = on; }
    // The file the model was last opened from or saved as a whole to (the
    // model file the reports name); empty for none.
    const CString& get_model_path() const { return mo_Model_Path; }
    void set_model_path(const CString& path) { mo_Model_Path = path; }

    // ---- project data ---------------------------------------------------------
    // The project data shown by the building data command (the building name
    // is the record name).
    const CString& get_Client() const { return mo_Client; }
    const CString& get_Construction() const { return mo_Construction; }
    const CString& get_Architecture() const { return mo_Architecture; }
    const CString& get_Structural() const { return mo_Structural; }
    // The rebar table in use ("CNS 560 A2006" in a new building).
    const CString& get_RebarTable() const { return mo_RebarTable; }
    void set_Client(const char* text) { mo_Client = text; }
    void set_Construction(const char* text) { mo_Construction = text; }
    void set_Architecture(const char* text) { mo_Architecture = text; }
    void set_Structural(const char* text) { mo_Structural = text; }
    void set_RebarTable(const char* name) { mo_RebarTable = name; }

    // 1 after the frame lines were built from the members, 0 after they were
    // cleared.
    int get_FrameSystem_Done() const { return ml_FrameSystem_Done; }
    void set_FrameSystem_Done(int done) { ml_FrameSystem_Done = done; }

    // Factors applied to lengths and forces read from analysis result tables
    // (moments take both); 1 until an import sets them.
    void get_unit_scale(double& length, double& force) const;
    void set_unit_scale(double length, double force);

    CTreeCtrl* TreeNode_get() const { return mp_TreeCtrl; }
    void TreeNode_set(CTreeCtrl* tree) { mp_TreeCtrl = tree; }
    CDocument* get_doc() const { return mp_Document; }
    void set_doc(CDocument* document) { mp_Document = document; }

    // The folder of the model files (the record's get_filepath).
    CString get_database_filepath() { return get_filepath(); }
    // 1 with stories; else "無樓層資料" is shown and 0.
    int is_ready();
    // 1 with stories; else "No data!" is shown and 0.
    int check_if_ready();

    // ---- stories --------------------------------------------------------------
    // The story of that name, or null.
    CKT_Floor* get_floor(const CString& name);
    CKT_Floor* get_floor(const char* name) { return get_floor(CString(name)); }
    // The story at that position; null (and reported) outside the list.
    CKT_Floor* get_floor(long index);
    CKT_Floor* get_floor(int index) { return get_floor(static_cast<long>(index)); }
    long get_floor_num_No_Dummy_Base();
    void get_FloorVector_No_Dummy_Base(std::vector<CKT_Floor*>& out);
    // The story names in order, stopping before the first "Dummy-Base"
    // wherever it stands.
    void get_floor_names(std::vector<CString>& out);
    void get_floor_names(CStringArray& out);
    // The first (first != 0) or the last visible story; null when none.
    CKT_Floor* get_floor_visible(int first);
    // The stories named by a selection text such as "1F, 3F~2F" or "B1-2F":
    // names and ranges (either end first) separated by blanks or commas, in
    // stored order, each once. Unknown names are skipped; a range with an
    // unknown end, and a token of three or more parts, is reported and
    // skipped. A token that is itself a story's name ("Dummy-Base") names
    // that story. The flag has no effect.
    void get_floors(const CString& text, int flag, std::vector<CKT_Floor*>& out);

    // ---- members and frame lines ------------------------------------------------
    // The number of those members over all stories; out, when given, is
    // cleared and filled story by story.
    long get_beams(std::vector<CKT_Beam*>* out);
    long get_columns(std::vector<CKT_Column*>* out);
    long get_braces(std::vector<CKT_Brace*>* out);
    // Per story, the story's counts (all, RC, steel); null vectors skipped,
    // given ones cleared first.
    void get_beam_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel);
    void get_column_count(std::vector<long>* all, std::vector<long>* rc, std::vector<long>* steel);
    // The member of that kind and name on that story; null without the story.
    CKT_Member_Line* get_member(const CString& floor, ENUM_MEMBER type, const CString& name);
    // The frames parallel to angle; the frames reaching a story index in
    // [from, to] (their count; frames filled when given).
    void get_frames(double angle, std::vector<CKT_Frame*>& frames);
    long get_frames(long from, long to, std::vector<CKT_Frame*>* frames);

protected:
    // Only the building is made.
    CKT_Model();

    // The members stand in the order the building has always built and
    // released them (the building's own members follow).
    CTreeCtrl* mp_TreeCtrl = nullptr;
    CDocument* mp_Document = nullptr;
    CString mo_Client;
    CString mo_Construction;
    CString mo_Architecture;
    CString mo_Structural;
    CString mo_RebarTable;
    CRecords<CKT_Material*> mo_Materials;
    CRecords<CKT_Joint*> mo_Joints;
    CRecords<CRecord*> mo_Else;
    double md_Scale_Length = 1.0;
    double md_Scale_Force = 1.0;
    CRecords<CKT_Floor*> mo_Floors;
    CRecords<CKT_Frame*> mo_Frames;
    CRecords<CKT_Frame_Section*> mo_Frame_Sections;
    CRecords<CKT_Shell_Section*> mo_Shell_Sections;
    int32_t ml_FrameSystem_Done = 0;
    // Made by the building and released by it before its own members go.
    std::unique_ptr<CKT_Structure> mp_DrawCtl_Beam;  // a CKT_DrawCtl_Beam
    std::unique_ptr<CKT_Structure> mp_DrawCtl_Column;  // a CKT_DrawCtl_Column
    std::unique_ptr<CKT_Database_Channel> mp_Channel;
    std::unique_ptr<CVORN_Ctl_UShear> mp_UShear;
    std::unique_ptr<CKT_WorkingPlaneCtl> mp_WorkingPlaneCtl;
    // Made by the building, in this order, before the parts above, and
    // released after them.
    std::vector<CVORN_FloorGroup> mo_FloorGroups_Beam;
    std::vector<CVORN_FloorGroup> mo_FloorGroups_Column;
    std::unique_ptr<CVORN_Ctl_Material_Beam> mp_Material_Beam;
    std::unique_ptr<CVORN_Ctl_Material_Column> mp_Material_Column;
    int32_t mb_Beam_Limit_Longitude_Rebar = 0;
    CString mo_Talm_Report;  // of the last text model file read
    std::unique_ptr<CVORN_Attribute_by_GroupBeam> mp_Attribute_by_GroupBeam;
    CString mo_Model_Path;
    std::unique_ptr<CVORN_Ctl_Ductile> mp_Ductile;
    std::unique_ptr<CVORN_Ctl_Check_BCShear> mp_Check_BCShear;
    std::unique_ptr<CVORN_TimeHistory> mp_TimeHistory;

private:
    // The lists the model's modules keep up themselves (the floor groups, the
    // report of the last text model file read).
    friend class CKT_Model_Private;
};
