#pragma once
// The rebar section drawing of one column line over a run of consecutive
// stories: one cell of a column table (CKT_DrawGrid_Column). Its kinds (the
// rectangular and the circular drawing) hold the bars, hoops and sizes;
// this base holds what both share: the cell in the table (column, row; -1
// when not placed), the run of stories (start story and count), the members
// the drawing stands for, the required main-bar area and the confined
// length. It also declares the operations the controller, the table, the
// column commands and the whole-building column design call; here they do
// nothing (or answer the neutral value) until a kind overrides them.
//
// Members: the drawing bears the name of its columns (or braces). On each
// story of the run (the start story and those that follow it in the
// building's story list) the column of that name, else the brace of that
// name, is a member; when it belongs to a column group every member of the
// group is. A drawing whose start story holds neither (or that has none)
// has no source (SOURCE_NONE) and no members.
//
// Binary form: the drawing container's part, then column, row (int16),
// required area (float), floor count (int16), confined length (float) and
// the start story as an archive pointer.
#include <map>
#include <string>
#include <vector>

#include "CBundlePos.h"
#include "CKT_Draw.h"
#include "CKT_Member_Line.h"
#include "CString.h"
#include "CVORN_Stirrup.h"
#include "EditOption.h"
#include "MKT_Vector3d.h"
#include "std_function.h"

class CKT_Brace_RC;
class CKT_Model;
class CKT_Column_RC;
class CKT_DrawColumns_Parameters;
class CKT_DrawCtl_Column;
class CKT_Floor;
class CKT_Group_Column;
class CKT_Member_Line;
class CKT_Model;
class CMemRebar_Column;
class CTALM_Entity_Attribute;
class CVORN_Ctl_CStdioFile;
class CVORN_Ctl_Material_Column;
class CVORN_RebarUse;
class MKT_Vector2d;

// inq_source of a drawing that stands for no member.
constexpr ENUM_SOURCE SOURCE_NONE = static_cast<ENUM_SOURCE>(2);

class CKT_DrawColumns : public CKT_Draw {
    DECLARE_SERIAL(CKT_DrawColumns)

public:
    CKT_DrawColumns() = default;
    // Every member the drawing stands for loses its link (RC columns and
    // braces alike).
    ~CKT_DrawColumns() override;
    // The drawing container's part and the six fields.
    CKT_DrawColumns& operator=(const CKT_DrawColumns& other);

    // ---- record --------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void copy(CRecord* other) override;
    // update_rebar, then update_drawing's answer.
    long update() override;
    // The drawing's marks and its start story, when they went.
    long release_links(const gone_records& gone) override;
    // "System_PreDestory" (compared without regard to case): every member
    // the drawing stands for loses its link. 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // Name, separator, "單柱設計", "更改配筋-1", "更改配筋-N", "goTree",
    // "del": 1.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) override;
    // Empty here; the kinds list their bars and hoops.
    void list_2_string(CString& out) override;

    // ---- the operations of the kinds -----------------------------------------
    // Copies chosen items of another drawing of the same kind.
    virtual void edit_items(CRecord* from, _EditOption::mode mode, double value, int dims, int confined, int bars,
                            int hoops, int ties);
    // 1; the flags choose what the kinds compare.
    virtual int is_equal(CKT_DrawColumns* other, int dims, int confined, int bars, int hoops, int ties);
    // The bar size ids, one entry per bar, ascending.
    virtual void inq_rebars2(std::vector<long>& out);
    // Bar count by size id of one bundle layer, and of the whole section.
    virtual void inq_rebars(std::map<long, long>& out, long layer);
    virtual void inq_rebars(std::map<long, long>& out);
    // Appends the info line.
    virtual void get_info(const char* separator, double* values, const char* format, CString& out);
    // The section's sizes as text; " " here.
    virtual CString get_dimension() { return " "; }
    virtual void get_dimension(const char* format, CString& out);
    virtual double get_dimension_w() { return 0.0; }
    virtual double get_dimension_h() { return 0.0; }
    virtual int set_dimension(const char* format, CString text);
    // Clears bars, hoops and design values.
    virtual void reset_data();
    // Takes bars and hoops from the members' design results.
    virtual int update_rebar();
    virtual int redesign_tie_confined(int a, int b, int c, CString* report);
    // Rebuilds the primitives.
    virtual int update_drawing();
    virtual void update_drawing_stirrup_3Details(CTALM_Entity_Attribute* attribute, double x, double y,
                                                 CString& text, long zone, CString* suffix);
    virtual double inq_section_area() { return 0.0; }
    // Empties both lists, then the distinct main-bar and hoop bar ids.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& hoops);
    // The largest main bar (smallest through the pointer) and hoop: -1 here.
    virtual long inq_max_rebar(long* smallest) { return -1; }
    virtual long inq_max_stirrup(long* other) { return -1; }
    virtual int is_ready_rebar(unsigned long flags) { return 0; }
    // Start story, story count and name.
    virtual void init_data(CKT_Floor* start, short count, const char* name);
    virtual void init_rebar(long count, long size);

    // The column text records; format 0 STD, 1 QOP, 2 QOP_ES. Any other
    // format shows "NG: error file, %s" and answers 0.
    virtual int read_talm(CVORN_Ctl_CStdioFile& file, long format, std::vector<CString>& fields,
                          CKT_Model* building);
    virtual int read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building);
    virtual int read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building);
    virtual int read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields, CKT_Model* building);
    virtual int write_data(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header, long format);
    virtual int write_data_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header);
    virtual int write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header);
    virtual int write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header);

    // Bundles.
    virtual int inq_any_bundle(int mode, CBundlePos& out);
    virtual long inq_bundle_max_num() { return 0; }
    virtual void create_all_bundles(int mode, std::vector<CBundlePos>& out);
    virtual int op_bundle_$copy(CBundlePos& at);
    virtual int op_bundle_$delete(CBundlePos& at);
    virtual void cal_bundle_position(double clear);
    // Capacity curve and quantities.
    virtual void cal_PM_curve(int mode, double a, double b, double c, double d, long n,
                              std::vector<MKT_Vector2d>* curve, std::vector<MKT_Vector3d>* points);
    virtual void material_calculate(double a, double b, double c, CVORN_Ctl_Material_Column& control,
                                    CKT_DrawColumns* above, double d, double e, double f,
                                    std::vector<CVORN_RebarUse*>& out);
    virtual long material_cal_stirrup_count(double length, double spacing) { return 0; }
    virtual int check_shear(CString& report, CString& message);
    // Hoop counts of a zone: all three 0 here.
    virtual void stirrup_inq_num(long zone, long& a, long& b, long& c);

    // ---- Vandex workbook ----
    // One rectangular drawing per usable row of the sheet "柱" of a Vandex
    // rebar workbook (.xlsx), appended to out in row order (the caller owns
    // them); CKT_DrawColumns_vandex.cpp. Rows that cannot make a drawing
    // (no names, a size below 1 cm, a bar text that does not read, a story
    // and column seen before) are skipped and reported naming row and
    // field; so are a missing sheet "柱" and sheets the workbook names but
    // does not hold. Throws "NG: no such file= %s" when the file does not
    // open, and the bar layout's own text (the drawings so far stay in out).
    static void import_Vandex(CKT_Model* building, CString& path, std::vector<CKT_DrawColumns*>& out);

    // ---- run and place -------------------------------------------------------
    void set_floor_start(CKT_Floor* start, short count) {
        mp_Floor_Start = start;
        mi_Floor_Count = count;
    }
    CKT_Floor* get_floor_start() const { return mp_Floor_Start; }
    long get_floor_count() const { return mi_Floor_Count; }
    // The last story of the run, or null when the run leaves the stories.
    CKT_Floor* get_floor_bottom() const;
    void set_col(short col) { mi_Col = col; }
    void set_row(short row) { mi_Row = row; }
    void inq_location(long& col, long& row) const {
        col = mi_Col;
        row = mi_Row;
    }

    float get_required_area() const { return mf_Required_Area; }
    void set_required_area(float area) { mf_Required_Area = area; }
    float get_confined_length() const { return mf_Confined_Length; }
    void set_confined_length(float length) { mf_Confined_Length = length; }

    // ---- members -------------------------------------------------------------
    // SOURCE_NONE when there is no start story or it holds neither a column
    // nor a brace of the drawing's name; else SOURCE_SINGLE.
    ENUM_SOURCE inq_source() const;
    // Empties out, then the members story by story (a group met on several
    // stories adds its members each time): their number.
    long get_members(std::vector<CKT_Member_Line*>& out) const;
    // The same walk split: RC braces and RC columns without a group, and the
    // groups (once per story met); the sum of the three sizes.
    long get_members(std::vector<CKT_Brace_RC*>& braces, std::vector<CKT_Column_RC*>& columns,
                     std::vector<CKT_Group_Column*>& groups) const;
    // As above, only what the building's column drawing controller marks
    // as changed.
    long get_members_changed(std::vector<CKT_Brace_RC*>& braces, std::vector<CKT_Column_RC*>& columns,
                             std::vector<CKT_Group_Column*>& groups) const;
    // The column (else brace) of the drawing's name on the start story, or
    // on the last story when bottom is non-zero; null without a source.
    CKT_Member_Line* get_1_member(long bottom) const;
    // The distinct stories of the members, in the order they are met.
    long get_floors(std::vector<CKT_Floor*>& out) const;

    // The area of the bars (cm²); with the required area as well.
    double inq_rebars_area();
    double inq_rebars_area(double& required, double& provided);

    // What the last update of the bars or the drawing could not do (no
    // design result, a section of no size, bars that do not fit), naming the
    // column line; "" when all went well. Not stored, not copied.
    const CString& inq_update_note() const { return mo_Note; }
    // The audit of the drawn section against every member it stands for:
    // why it is NG, "" when it holds what each member needs. NG: a member
    // whose design failed (its reason), a designed member while the section
    // has no bars, main bars under a member's required area or the area of
    // the bars its design laid (beyond 1 %); the hoops are the sheet
    // check's (check_shear). Worked out from
    // the members as they are, each time: drawn on the sheet by the kinds'
    // update_drawing and counted by the commands that make or change
    // drawings (column_drawings_audit).
    CString audit_members();
    // Why the last design of m failed, on one line ("柱設計失敗: <member>,
    // 因為<reason>"); "" when it did not (or m is null).
    static CString design_failure(const CKT_Member_Line* m);

protected:
    // ---- what the kinds share ------------------------------------------------
    // The column drawing controller the drawing belongs to, or null.
    CKT_DrawCtl_Column* inq_controller() const;
    // The controller's drawing parameters, or the defaults without one.
    static const CKT_DrawColumns_Parameters& parameters_of(const CKT_DrawCtl_Column* ctl);
    // The audit's NG (audit_members) as texts the print shows, centred on x
    // in a cell of the width given: "NG" and the first reason wrapped to the
    // cell's width, in the free band under the section (below: its bottom
    // and top y) or over it (above) when that holds more lines, over and on
    // under the section when neither holds them alone; as many lines as the
    // bands hold (the whole list is the commands' and the NG file's).
    // Nothing when the section holds what its members need.
    void draw_audit(double x, double width, const double below[2], const double above[2]);
    // Adds a text to the update note, once.
    void add_note(const CString& text);

    // The members of update_rebar, split as get_members splits them.
    struct Design_Members {
        std::vector<CKT_Brace_RC*> braces;
        std::vector<CKT_Column_RC*> columns;
        std::vector<CKT_Group_Column*> groups;
    };
    // The start of a kind's update_rebar: 0 when no member changed or the
    // drawing stands for none; else the members, the note emptied and the
    // data reset (reset_data) unless the controller keeps them
    // (mb_Reset_Before_Update 0): 1.
    int update_rebar_start(Design_Members& members);
    // Hands each member's design result to take: the groups', the columns',
    // then the braces' that have one; take answers whether it took the
    // result (one of its kind, not empty). A member whose design failed is
    // not handed (its bars are what the failed design last tried), nor is a
    // group with such a member: the note names it with the reason. The
    // number taken goes to taken; answers the note on what was not taken
    // ("" when every one was).
    CString take_design_results(const Design_Members& members, const std::function<bool(CMemRebar_Column*)>& take,
                                long& taken) const;
    // What the members' designs ask of the hoops outside the confined
    // length, by design direction (0: V2, 1: V3): the middle zone's shear
    // steel (CMemRebar_Column::inq_Av_s_middle_required, the largest over
    // the members with a design), whether any was designed ductile (the
    // spacing limit of 21.6.4.5), and the failures of the members whose
    // design failed (design_failure, joined by "; "). found is false when
    // no member has a design result.
    struct Member_Hoop_Demand {
        double av_s_middle[2] = {0.0, 0.0};
        // 1 where a member's Vs in a zone (0 confined, 1 middle) and plane
        // exceeds 1.06 √fc' bw d: the spacing limit there is d/4 (11.4.5.3).
        double quarter[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
        bool found = false;
        bool ductile = false;
        CString failures;
    };
    Member_Hoop_Demand member_hoop_demand() const;
    // The hoop of one zone of a design result (none when it has no text).
    static CVORN_Stirrup design_hoop(const CMemRebar_Column& rebar, int zone);

    // is_ready_rebar of a kind: flags 1, whether the bars hold more than
    // 0.01 cm²; any other flag shows "NG: %s" with the class name and
    // answers 1.
    int is_ready_bars(unsigned long flags);
    // The largest size of the three zones' hoops, -1 without any (also
    // into other).
    static long largest_hoop(const CVORN_Stirrup (&hoops)[3], long* other);
    // Appends the size of each zone's hoop that is not empty.
    static void hoop_sizes(const CVORN_Stirrup (&hoops)[3], std::vector<long>& out);
    // get_info of a kind: the info line of the section (sizes "x", bars,
    // areas), then the three hoop texts when the joint zone has a hoop.
    void info_line(const char* separator, double* required, const char* tail, const CVORN_Stirrup (&hoops)[3],
                   CString& out);
    // The section text split at any of the delimiters (the whole text as one
    // token without delimiters); empty tokens are not kept.
    static std::vector<std::string> dimension_tokens(const char* delimiters, const CString& text);
    // The bar texts of the section (by layer or all together, as the
    // parameters say) at x, y in the controller's bar text size.
    void draw_bar_texts(CKT_DrawCtl_Column* ctl, const CKT_DrawColumns_Parameters& p, double x, double y);

    CString mo_Note;

private:
    // The stories of the run that are stories of the drawing's building (a
    // start story that is gone gives none).
    void run_stories(std::vector<CKT_Floor*>& out) const;
    // Every member the drawing stands for loses its link.
    void unlink_members();
    void copy_fields(const CKT_DrawColumns& other);

    short mi_Col = -1;
    short mi_Row = -1;
    float mf_Required_Area = 0.0f;
    CKT_Floor* mp_Floor_Start = nullptr;
    short mi_Floor_Count = 0;
    float mf_Confined_Length = 0.0f;
};
