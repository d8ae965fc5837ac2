#pragma once
// The building's column drawing controller ("柱配筋圖"): the root of the
// column drawing tree. The building creates it, keeps it among its tree
// children, stores it in the binary model file and deletes it. Its sheets
// (CKT_DrawSheet_Column) hold column tables (CKT_DrawGrid_Column), and the
// tables hold the drawn column sections (CKT_DrawColumns and its kinds).
//
// It holds:
//   - the 16 entity kinds every column drawing draws with (COLUMN_TALM_ENTITY_*,
//     set by init_30: layer = name, colour, line or text settings);
//   - the drawing parameters (CKT_DrawColumns_Parameters, in the profile);
//   - the text format of the drawn-column records (ml_Format: 0 STD, 1 QOP,
//     2 QOP_ES);
//   - the lists of changed members and groups a column drawing update after
//     a design run reads (set_changed_members; not owned, null otherwise).
//
// The sheet grid, sheet size, drawing unit and the entity table itself are
// the base's (CKT_DrawCtl), kept in the profile section "DrawCtl_Column".
//
// Every RC column and brace points to at most one drawn column (its plot);
// relate_plot_2_member sets those links again from the drawings.
//
// The floor-group label style and formats are the parameters' own
// (DrawName.FloorGroup); the accessors below read them for the stories and
// floor groups. A label format left empty (a controller never loaded from
// the profile) labels with the profile default.
#include <unordered_map>
#include <vector>

#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl.h"
#include "CString.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_Unit.h"
#include "EditOption.h"

class CKT_DrawColumns;
class CTALM_Building;
class CVORN_Ctl_CStdioFile;
class CBundlePos;
class CKT_Group_Column;
class CKT_Member_Line;
class CVORN_FloorGroup;

// The entity kinds of the column drawings, indices of the controller's
// entity-attribute table.
enum COLUMN_TALM_ENTITY : long {
    COLUMN_TALM_ENTITY_Sheet_Boundary = 0,
    COLUMN_TALM_ENTITY_Grid_Outer = 1,
    COLUMN_TALM_ENTITY_Grid_Inner = 2,
    COLUMN_TALM_ENTITY_Column_Section = 3,
    COLUMN_TALM_ENTITY_Stirrup_Line = 4,
    COLUMN_TALM_ENTITY_Stirrup_Line2 = 5,
    COLUMN_TALM_ENTITY_Text_ColumnLine = 6,
    COLUMN_TALM_ENTITY_Text_FloorGroup = 7,
    COLUMN_TALM_ENTITY_Text_ItemName = 8,
    COLUMN_TALM_ENTITY_Text_Rebar = 9,
    COLUMN_TALM_ENTITY_Text_Stirrup_BC = 10,
    COLUMN_TALM_ENTITY_Text_Stirrup_Confined = 11,
    COLUMN_TALM_ENTITY_Text_Stirrup_Middle = 12,
    COLUMN_TALM_ENTITY_Text_Section_Dimension = 13,
    COLUMN_TALM_ENTITY_Rebar_Point = 14,
    COLUMN_TALM_ENTITY_Text_Summary = 15,
    COLUMN_TALM_ENTITY_COUNT = 16
};

class CKT_DrawCtl_Column : public CKT_DrawCtl {
    DECLARE_SERIAL(CKT_DrawCtl_Column)

public:
    enum { FORMAT_RANGE = 0, FORMAT_TOP = 1, FORMAT_TO = 2, FORMAT_BOTTOM = 3, FORMAT_COUNT = 4 };

    // The base, the parameters, no change lists, format 0, reset before
    // update on; then init_30.
    CKT_DrawCtl_Column();
    ~CKT_DrawCtl_Column() override;
    // The base, the parameters, both change-list pointers, ml_Format and
    // mb_Reset_Before_Update.
    CKT_DrawCtl_Column& operator=(const CKT_DrawCtl_Column& other);

    // The base's settings, the parameters' init values, the record name
    // "柱配筋圖", the top-left point (0, -150) and the 16 entity kinds (a
    // table with fewer entries is first grown to 16; a larger one keeps its
    // size).
    void init_30() override;
    // The settings of another controller (a model read or imported into a
    // building of its own takes those of the building in use): parameters,
    // entity kinds, sheet grid and size, unit, prefix, format. Sheets and
    // drawings are not touched.
    void copy_settings(CKT_DrawCtl_Column& from);
    // The 16 entity kinds as init_30 sets them, into the first 16 entries of
    // table (grown to 16 when shorter).
    static void init_entity_attributes(std::vector<CTALM_Entity_Attribute>& table);
    // The parameters (section "DrawColumns Parameters"), then the base's
    // settings and entity rows (section "DrawCtl_Column"); the text alignment of kind 9 is 2 and of kind 6 is 5
    // whatever the profile held. 1, or 0 when a save failed.
    long profile_io(long save) override;
    // The record part with the sheets; after a read every sheet, table and
    // drawn column points to this controller's entity table.
    void Serialize(CArchive& ar) override;
    // 0 without active display options or with their column drawing switch
    // off; else the record's own visibility.
    int is_visible() override;

    // Deletes every sheet; the RC columns and braces drop their links to
    // the drawings first.
    void empty() override;
    // Updates every column sheet in order: 1.
    long update() override;

    // ---- changed members ---------------------------------------------------
    // The lists a drawing update reads (not owned; null: none).
    void set_changed_members(std::vector<CKT_Member_Line*>* members, std::vector<CKT_Group_Column*>* groups);
    // 1 when a group list is set and holds the group.
    int member_is_changed(CKT_Group_Column* group) const;
    // 1 when a member list is set and holds the member. A member other than
    // an RC column or brace shows "type denied: %s" (its class) and is then
    // answered the same way.
    int member_is_changed(CKT_Member_Line* member) const;

    // ---- drawings and members ----------------------------------------------
    // Every column drawing under the controller, in tree order.
    void get_DrawColumns(std::vector<CKT_DrawColumns*>& out) const;
    // The first drawing whose members hold m, or null. While the member
    // lookup is open it answers from the lookup, else it walks every drawing.
    CKT_DrawColumns* search_DrawColumns(CKT_Member_Line* m) const;
    // The member lookup of a run: each member's first drawing, taken in one
    // walk over the drawings when first opened; opens nest, the last close
    // lets it go. The drawings must not change while it is open (the
    // checks that use it only read them).
    void open_member_lookup();
    void close_member_lookup();
    bool member_lookup_is_open() const { return ml_Lookup_Opens > 0; }
    // The bar list of a drawing as its table names it ("12-#8 4-#6 "), in
    // the sort of the drawing's controller (the default sort without one).
    static CString DrawColumns_rebars_text(CKT_DrawColumns& drawing);
    // The first drawing and where it stands (sheet and table: their places
    // among their fathers' children; col and row its cell), or null with
    // all four -1.
    CKT_DrawColumns* inq_first_DrawColumns(long& sheet, long& table, long& col, long& row) const;
    // The drawing of a column line (the table's column-line name, or the
    // drawing's own name) whose stories (its members', or
    // its start story without members) hold the named story: "2F", "C1".
    // Null with why when there is none or more than one.
    CKT_DrawColumns* find_DrawColumns(const CString& story, const CString& line, CString& why) const;
    // Clears the plot link of every RC column and every brace of the
    // building's stories (the base story left out), then points the members
    // of each column drawing, in tree order, to it: a member that several
    // drawings name ends with the last of them.
    void relate_plot_2_member();

    // ---- settings ----------------------------------------------------------
    CKT_DrawColumns_Parameters& get_Parameters() { return mo_Parameters; }
    const CKT_DrawColumns_Parameters& get_Parameters() const { return mo_Parameters; }
    // The floor-group label style (0 .. 3; others give no label) and the
    // label formats FORMAT_RANGE .. FORMAT_BOTTOM of the parameters. A
    // format read for labelling (get_FloorGroup_Format) that is empty gives
    // the profile default; any other i gives "".
    long get_FloorGroup_Style() const { return mo_Parameters.get_FloorGroup_Style(); }
    void set_FloorGroup_Style(long style) { mo_Parameters.set_FloorGroup_Style(style); }
    CString get_FloorGroup_Format(int i) const;
    void set_FloorGroup_Format(int i, const char* format);

    // Text format of the drawn-column records: 0 STD, 1 QOP, 2 QOP_ES.
    long ml_Format = 0;
    // When set, a drawn column resets its data before its rebar update (the
    // design commands clear it for a run that keeps larger bars, and set it
    // back). Not stored.
    int mb_Reset_Before_Update = 1;

    // ---- the column drawing block of the text file ----
    // The block DRAWING_FLOORS_COLUMNS: the header with the number of sheets,
    // then every sheet with its tables, column lines and drawings in format
    // (0 STD, 1 QOP, 2 QOP_ES); comments non-zero adds the explanations as
    // comments. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int comments, long format);
    // The six header lines only (partial files write one sheet after it).
    int write_data_header(CVORN_Ctl_CStdioFile& file, int comments, long format, long sheets);
    // Reads the block into sheets appended to the controller's; the format
    // comes from the block's FORMAT= line (format 0 for a file of version
    // below 1.4.0.0). 1, or throws a text naming what and where, with the
    // sheets read before the failing one kept.
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    // The same, a controller outside any building reading its tables' rows
    // as the stories of stories_of (read_column_drawings).
    int read_talm_of(CVORN_Ctl_CStdioFile& file, CKT_Model* stories_of);
    // Version texts ("1.10.0.0") compared part by part as numbers, missing
    // parts as 0: negative, 0 or positive as a is older, the same or newer.
    static int compare_version(const char* a, const char* b);

    // Takes the edited drawings over: matches each incoming drawing to a
    // model drawing (by end coordinates in model when given, else by the
    // floor group and column line name), drops the pairs that are equal by
    // the item flags, reports the rest and, after a yes, copies the chosen
    // items into the model drawings. pairs gets the model drawing and a copy
    // of its old state per change, bundles one bundle address each. The
    // number of changed drawings, 0 when none or declined; -1 when none pairs.
    long update_DrawColumns(std::vector<CKT_DrawColumns*>& incoming, int f1, int f2, int f3, int f4, int f5,
                            CTALM_Building* model, double tolerance, _EditOption::mode mode, double value,
                            std::vector<CKT_DrawColumns*>& pairs, std::vector<CBundlePos>& bundles,
                            CString& report);

private:
    // The plot link of every RC column and every brace of the building's
    // stories (the base story left out) cleared.
    void clear_plot_links();
    // Every sheet, table and drawn column points to the entity table.
    void attach_entity_attributes();

    CKT_DrawColumns_Parameters mo_Parameters;
    std::vector<CKT_Group_Column*>* mp_Changed_Groups = nullptr;
    std::vector<CKT_Member_Line*>* mp_Changed_Members = nullptr;
    long ml_Lookup_Opens = 0;
    std::unordered_map<const CKT_Member_Line*, CKT_DrawColumns*> mo_Lookup;
};

namespace vorn::column_drawings {
// The title of the floor group's column table, by the floor-group title
// style and formats of the building's column drawing controller: "?~?" for a
// group without stories; empty (and reported) when the style's format does
// not fit its arguments or the group's stories belong to no building
// (CVORN_FloorGroup_drawing_name.cpp).
CString floor_group_title(const CVORN_FloorGroup& group);
// The name of a new column sheet: "p-N" of the least N from first on that
// no sheet of the controller has (CKT_Building_column_drawings.cpp).
CString free_sheet_name(const CKT_DrawCtl_Column& control, long first);
}  // namespace vorn::column_drawings
