#pragma once
// The building's beam drawing controller ("梁配筋圖"): the root of the beam
// drawing sheets (CKT_DrawSheet_Beam, each holding continuous-beam drawings
// of drawn spans). The building creates it, keeps it among its tree
// children and deletes it.
//
// What the beam drawings share lives here: the drawing parameters, the 37
// kinds of drawn entity (layer, colour, line and text settings; init_30
// gives their defaults, the profile section "DrawCtl_Beam" keeps them), the
// dimension style of the bar cut-off dimensions ("BeamRebarDim"), and the
// sets of changed RC beams and beam groups that limit an update of the drawn
// spans to what the design changed.
//
// Drawn spans and RC beams point at each other: a span lists the RC beams
// it draws, each of those beams keeps a link to the span ("配筋").
// relate_DrawSpan_2_BeamRC rebuilds both sides from the spans' model names.
//
// Searches. The searches by model beam and by neighbour go through an index
// of the drawn spans (their order under the controller, and per story and
// model name) instead of walking every drawing: it is made on the first
// search and made again when the drawings under the controller changed
// (another drawing or span count, or a drawing or span that went). A span
// answered is one that still lives.
//
// The ordering of beam runs on the sheets reads four settings of it: whether
// girders and whether other beams count (both on by default; both off counts
// every beam as both on do), the characters that keep a name out of the
// ranking ("cC" by default), and the name prefixes in rank order ("B, G, b,
// FB, FG, fb, Fg" by default).
#include <vector>

#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl.h"
#include "CLocal_Row.h"
#include "CString.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_DimStyleTableRecord.h"
#include "CVORN_T_Object.h"
#include "EditOption.h"
#include "std_unique_ptr.h"

class CKT_Beam_RC;
class CKT_DrawBeams;
class CKT_DrawSheet_Beam;
class CKT_DrawSpan;
class CKT_Floor;
class CKT_Group_Beam;
class CRecord;
class CVORN_Ctl_CStdioFile;

class CKT_DrawCtl_Beam : public CKT_DrawCtl {
    DECLARE_SERIAL(CKT_DrawCtl_Beam)

public:
    // The number of entity kinds of a beam drawing.
    static constexpr long kEntityKinds = 37;
    // Kinds the sheets and the export use by number.
    enum Entity_Kind : long {
        ENTITY_SHEET_BOUNDARY = 0,
        ENTITY_REBAR_DIMENSION_TEXT = 8,
        ENTITY_REBAR_DIMENSION_LINE = 9,
        ENTITY_TEXT_SUMMARY = 17,
        ENTITY_TABLEMOLP_GRID = 25,
    };

    CKT_DrawCtl_Beam();
    ~CKT_DrawCtl_Beam() override;

    // The base's defaults, the parameters' own, the 37 entity kinds, start
    // point (0, -50) and the name "梁配筋圖".
    void init_30() override;
    // The parameters (section "DrawBeams Parameters", with the ranking
    // settings "scope.m_Girder", "scope.m_Beam",
    // "mo_Ordering_Ignored_Head_Characters", "mo_Ordering_Table_Ascending_Header"
    // and the level tolerance "md_Tol_Level"), then the controller's settings
    // and entity kinds (section "DrawCtl_Beam"); after a read the dimension
    // style follows the settings read. 1, or 0 when a write failed.
    long profile_io(long flag) override;
    // The dimension style of the bar cut-off dimensions, then every sheet in
    // order: 1.
    long update() override;
    // Every sheet in order, the dimension style as it is: 1.
    long update_table();
    // ---- shown or hidden ------------------------------------------------------
    // One switch shows and hides the beam drawings: the display option
    // "1.2 梁圖" (profile key "ID_DrawCtl_Beam" under the view's style) of the
    // view. The controller's own flag (its node in the tree) is the active
    // view's switch: switching the node switches the drawings in every view,
    // creating drawings shows them in the active view; the views keep it in
    // the profile. An option switched
    // elsewhere (DispOpt, another view made active) is taken by
    // follow_view_switch. Without views the set in force stands for the
    // active view's.
    //
    // A profile written before kept the flag as "node" under "DrawCtl_Beam":
    // the value read there becomes the active view's switch once (the old
    // key then goes).
    //
    // Whether the display option set in force (the view being drawn, or the
    // active view's while a command runs) shows the drawings, and the
    // building does; 0 without a set in force.
    int is_visible() override;
    // The flag and every view's option with its profile key (without
    // views, the set in force); with_children as the record base.
    void set_visible(int flag, int with_children) override;
    // What was just drawn is shown: the active view's switch on, the tree's
    // label anew.
    void show_drawings();
    // The own flag takes the active view's switch. An old profile's value
    // first becomes that switch, unless chosen says the user has just set
    // it (the old value is then dropped).
    void follow_view_switch(bool chosen = false);
    long record_notify(const char* what, void* a = nullptr, void* b = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // The base's form; after a read every sheet and drawing points to the
    // entity kinds and every dimension to the dimension style.
    void Serialize(CArchive& ar) override;

    // Takes the settings of another controller (a building read for this
    // one): parameters, ranking, entity kinds, sheet grid and size, unit;
    // then the dimension style follows them. Sheets stay; the flag stays the
    // active view's switch.
    void copy_settings(CKT_DrawCtl_Beam& from);

    // ---- dimension style ----------------------------------------------------
    // Fills the dimension style from entity kinds 8 (text) and 9 (line) and
    // the parameters (see the .cpp).
    void set_DimStyleTableRecord_BeamRebarCutting();
    // The dimension style is drawn at the sheets' scale.
    void scale_taken() override { set_DimStyleTableRecord_BeamRebarCutting(); }
    CVORN_DimStyleTableRecord& get_DimStyleTableRecord() { return mo_DimStyle; }
    // The parts of the style the DXF dimension style has no field for.
    const CTALM_Entity_Attribute& get_DimStyle_Text() const { return mo_DimStyle_Text; }
    const CTALM_Entity_Attribute& get_DimStyle_Line() const { return mo_DimStyle_Line; }
    const CString& get_DimStyle_Font() const { return mo_DimStyle_Font; }
    double get_DimStyle_Arrow_Width() const { return md_DimStyle_Arrow_Width; }
    long get_DimStyle_Arrow_Type() const { return ml_DimStyle_Arrow_Type; }
    double get_DimStyle_Text_Factor() const { return md_DimStyle_Text_Factor; }

    // ---- changed members ------------------------------------------------------
    // Non-zero: every member counts as changed.
    void set_changed_members(int all) { mb_Changed_Members = all; }
    int get_changed_members() const { return mb_Changed_Members; }
    // What the drawn spans' check of their bars on their beams said since
    // the last take (bars added for a beam, a beam NG), one line each; the
    // design run's log takes them.
    void add_bar_checks(const CString& lines);
    CString take_bar_checks();
    // The lists of changed beams and groups (the caller's; null: none). The
    // controller reads them while they are set and never frees them.
    void set_changed_members(std::vector<CKT_Beam_RC*>* beams, std::vector<CKT_Group_Beam*>* groups);
    // 1 when the flag is set; else 0 without the list; else whether the list
    // holds the member.
    int member_is_changed(CKT_Beam_RC* beam);
    int member_is_changed(CKT_Group_Beam* group);
    // The changed spans of every sheet (empty when the rebar is reset).
    void inq_changed_spans(CString& text);

    // ---- sheets -----------------------------------------------------------------
    // A new beam sheet named prefix + suffix + "-<sheets + 1>" (or the next
    // number free), added (not placed).
    CKT_DrawSheet_Beam* create_new_sheet(const char* suffix);
    // head + "-N" of the least N from first on that no beam sheet of the
    // controller has.
    CString free_sheet_name(const CString& head, long first) const;
    // The beam sheets, in order.
    void get_DrawSheets_Beam(std::vector<CKT_DrawSheet_Beam*>& out) const;

    // ---- relations --------------------------------------------------------------
    // Empties the drawn-span links of every RC beam of every story of the
    // building, then links every span of every drawing under the controller
    // to its RC beams again.
    void relate_DrawSpan_2_BeamRC();
    // After a binary model file is read: each drawn span takes back the RC
    // beams whose links name it (a span's own list is not stored).
    void restore_DrawSpan_links();
    // Every continuous-beam drawing under the controller, sheet by sheet.
    void get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const;

    // ---- searches -----------------------------------------------------------------
    // Every span, drawing by drawing (the controller's span order): its count.
    long search_DrawSpan(std::vector<CKT_DrawSpan*>& out);
    // The spans of beam depth low <= H <= high, in span order.
    long search_DrawSpan(double low, double high, std::vector<CKT_DrawSpan*>& out);
    // step 0: span; 1 / -1: its next / previous sibling, else the span that
    // many places on in span order; null outside the order.
    CKT_DrawSpan* search_DrawSpan(CKT_DrawSpan* span, long step);
    // The spans drawing the beam's group (out, drawing by drawing); answers
    // the last span drawing the beam itself, or null.
    CKT_DrawSpan* search_DrawSpan(CKT_Beam_RC* beam, std::vector<CKT_DrawSpan*>& out);
    // Per drawing, the last span drawing the beam itself: their count.
    long search_direct_DrawSpans(CKT_Beam_RC* beam, std::vector<CKT_DrawSpan*>& out);
    // The span continuing span across two drawings tied to no model beam
    // (dir -1 to the left, 1 to the right), or null.
    CKT_DrawSpan* search_DrawSpan_NoModel(CKT_DrawSpan* span, long dir);
    // Drawings whose floor run holds the floor (all with a null floor),
    // appended: their count.
    long search_related_DrawBeams(CKT_Floor* floor, std::vector<CKT_DrawBeams*>& out);
    // Drawings with a span of the group, appended: their count.
    long search_related_DrawBeams(CKT_Group_Beam* group, std::vector<CRecord*>& out);
    // The spans of the drawings related to the floor, appended: out's size.
    long search_related_DrawSpan(CKT_Floor* floor, std::vector<CKT_DrawSpan*>& out);
    // Of those, the spans of the model beam name and of the beams of the
    // floor in the group of that name (out emptied first): out's size.
    long search_related_DrawSpan(CKT_Floor* floor, CString& name, CString& group, std::vector<CKT_DrawSpan*>& out);

    // ---- ranking of beam names ----------------------------------------------------
    int get_Rank_Girders() const { return ml_Rank_Girders; }
    int get_Rank_Beams() const { return ml_Rank_Beams; }
    void set_Rank_Girders(int on) { ml_Rank_Girders = on; }
    void set_Rank_Beams(int on) { ml_Rank_Beams = on; }
    const CString& get_Rank_Excluded() const { return mo_Rank_Excluded; }
    void set_Rank_Excluded(const char* characters) { mo_Rank_Excluded = characters; }
    std::vector<CString>& get_Rank_Prefixes() { return mo_Rank_Prefixes; }
    // The prefixes from a text "B, G, b": split at ", ", empty entries left out.
    static std::vector<CString> split_Rank_Prefixes(const char* text);

    // The drawing parameters of the beam drawings.
    CKT_DrawBeams_Parameters& get_Parameters() { return mo_Parameters; }

    // ---- what the beam design runs read and set (not stored) ----
    // Updating a drawn span after a design first clears its bars (1), or
    // keeps bars larger than the design's (0); the design commands set it
    // for their run and set it back to 1 when they end.
    int mb_Rebar_Reset = 1;
    // Bottom bars of neighbouring spans run through when the depths differ by
    // no more than this (cm).
    double md_Tol_Level = 3.0;
    // Set by the second nesting method before it updates a sheet: the
    // continuous elevations then record the outlines of their spans.
    int mb_Second_Method_Outline = 0;
    // Set while new sheets are laid out again because their lists of spans
    // met their drawings: the width and height of the top right corner
    // (from the corner inside the margins) that the layouts keep free for
    // the list (nesting_layout::sheet_settings hands it out). 0 otherwise.
    double md_Summary_Free_W = 0.0, md_Summary_Free_H = 0.0;

    // ---- span checks and drawing comparison ----
    // Every span in span order into all; those without stirrups or without
    // main bars into ng1, those whose inner layers hold more bars than the
    // outer one into ng2 (a span may be in both). The lists are emptied
    // first.
    void check_spans(std::vector<CKT_DrawSpan*>& all, std::vector<CKT_DrawSpan*>& ng1, std::vector<CKT_DrawSpan*>& ng2);
    // The span check's findings for one span, as check_spans sorts it:
    // "NG1", "NG2", both ("NG1 NG2") or empty; the drawings mark the span
    // with them where it is drawn.
    static CString span_check_marks(const CKT_DrawSpan& span);
    // What a sheet shows after a span's name, in every format: the audit's
    // short text ("NG設計失敗", "NG腰筋不足") and the span check's marks,
    // each after a blank; empty for a span with nothing to say.
    static CString span_name_marks(const CKT_DrawSpan& span);
    // The span check report: counts of sheets, drawings and spans, the NG1
    // and NG2 counts and tables. With a text it is appended to it; with null
    // it is written as "tmp_Beam_Plot.txt" in the model folder (model_folder)
    // and opened in the text editor. Nothing without drawings: 0; else 1,
    // or -1 when the file cannot be written (reported with the report; the
    // old file kept).
    int check_spans(CString* text);
    // Where check_spans(null) writes its report.
    CString check_spans_path();
    // Pairs (existing span, new span) one to one: drawings[i] are the new
    // drawings, floors[i] the floors drawing i stands for. A new drawing
    // pairs place by place with the first existing drawing not yet answered
    // that has the same spans by name in the same order and a floor in
    // common (existing drawings in the order of the rebar file: sheet by
    // sheet, by location); else each of its spans with the first existing
    // span of its record name not yet answered on a floor in common. Mode 0
    // takes every pair, 1 when the new span is greater
    // (CKT_DrawSpan::is_greater with option), 2 when the existing one is;
    // other modes none. touched gets the drawings of the taken existing
    // spans, each once.
    void compare_DrawBeams(_EditOption::mode mode, long option, std::vector<std::vector<CKT_Floor*>>& floors,
                           std::vector<CKT_DrawBeams*>& drawings,
                           std::vector<CVORN_T_Object<CKT_DrawSpan*, CKT_DrawSpan*>>& pairs,
                           std::vector<CKT_DrawBeams*>& touched);
    // ---- end of span checks and drawing comparison ----

    // ---- nesting ----
    // Places continuous-beam drawings on new sheets of the controller: cut
    // into pieces that fit the sheet width ("sw_sh" less the margins
    // "Indent_Left_Right"), packed left to right into rows ("Indent_Row_Row"
    // apart), the rows stacked from the top margin ("Indent_Top_Down") down,
    // a new sheet opened when a row does not fit. New sheets are named as
    // sheet creation names them, prefix + the story of their first row's
    // first drawing + "-<number>", updated and centred ("Centering"), not placed on
    // the sheet grid. The drawings become the sheets' (a drawing cut into
    // pieces and every dummy drawing are freed); drawings without spans are
    // freed too. Answers the number of new sheets.
    long nesting(std::vector<CKT_DrawBeams*>& drawings);
    // The packing step: the drawings cut into pieces and packed into rows
    // (appended); the pieces replace the drawings they were cut from, which
    // are freed. Drawings without spans are freed and left out.
    void nesting_step0(std::vector<CKT_DrawBeams*>& drawings, std::vector<CLocal_Row>& rows);
    // Merges the drawings of later sheets beside those of earlier ones where
    // they fit (CKT_DrawSheet_Beam::merge_sheet), deletes the sheets left
    // empty at the end and updates the others: 1 when anything moved, else 0
    // (also with fewer than two sheets).
    long nesting_x();
    // Rebuilds the drawings of the sheets frame by frame: their spans joined
    // into chains of the same frame and stories that meet end to end, the
    // chains ordered by rank (stories first, by "Nesting_LowestFloor_First",
    // then the beam names' order), ties by name, then cut into drawings on
    // new sheets ("<prefix><story>-<number>"); bars edited on the old spans
    // carry over. The old sheets and drawings stay. 1; 0, with nothing made,
    // when a span is wider than a sheet's row (reported) or no span of the
    // sheets draws a model beam.
    int re_nesting(std::vector<CKT_DrawSheet_Beam*>& sheets);
    // Chains of RC beams (one list per continuous beam, each with its start
    // story and story count) cut into new drawings that fit the rows,
    // appended to rows. 1; 0 at a span wider than an empty row: reported
    // ("圖紙寬度無法容納一單跨,..."), and the rows made so far stay with their
    // drawings (the caller's to free).
    int convert_beams_2_row(std::vector<std::vector<CKT_Beam_RC*>>& chains, std::vector<CKT_Floor*>& floors,
                            std::vector<long>& counts, std::vector<CLocal_Row>& rows);
    // Stacks the rows on new sheets (from the top down, or from the bottom
    // up with "Nesting_LowestFloor_At_SheetBottom"), each sheet named after
    // the start story of the drawing that opens it, then updates and centres
    // them. The drawings become the sheets'. Answers the new sheets.
    std::vector<CKT_DrawSheet_Beam*> convert_row_2_sheet(std::vector<CLocal_Row>& rows);
    // Frees the drawings of the rows (rows not placed on sheets).
    static void free_rows(std::vector<CLocal_Row>& rows);
    // ---- end of nesting ----

    struct Span_Index;

    // ---- text model file ----
    // The block DRAWING_FLOORS_BEAMS: the controller's lines (sheets per row;
    // scale 1.0, sheet width and height), then every beam sheet, the first
    // with its explanatory comments. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // Reads the block: the sheets per row (a count below 1 is taken as 1 and
    // said in notes), the sheet size, then every sheet that follows, each
    // added and placed on the sheet grid. Throws a text naming the line when
    // a line does not read; the sheets read before stay. 1.
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    int read_talm(CVORN_Ctl_CStdioFile& file, CString& notes);
    // ---- end of text model file ----

private:
    // The index of the spans, made again when the drawings changed.
    Span_Index& span_index();
    void drop_span_index();

    // The "node" value of an old profile not yet taken by a view; -1 none.
    // One for the process, as the profile is: a building read for another
    // (a model opened) hands it on.
    static int ml_Old_Node;
    // Forgets the old value; held: a view's profile section holds the
    // switch, so the old key goes.
    void drop_old_node(bool held);
    // The visible flag the binary model file holds for the controller (read
    // with it, written back as read).
    int mb_File_Visible = 1;

    int ml_Rank_Girders = 1;
    int ml_Rank_Beams = 1;
    CString mo_Rank_Excluded{"cC"};
    std::vector<CString> mo_Rank_Prefixes{"B", "G", "b", "FB", "FG", "fb", "Fg"};
    CKT_DrawBeams_Parameters mo_Parameters;

    int mb_Changed_Members = 0;
    CString mo_Bar_Checks;
    std::vector<CKT_Beam_RC*>* mp_Changed_Beams = nullptr;
    std::vector<CKT_Group_Beam*>* mp_Changed_Groups = nullptr;
    // Sorted copies of the changed lists, made when asked after they were set
    // or grew.
    std::vector<const void*> mo_Changed_Beams_Sorted, mo_Changed_Groups_Sorted;
    size_t mu_Changed_Beams_Seen = 0, mu_Changed_Groups_Seen = 0;
    bool mb_Changed_Beams_Stale = true, mb_Changed_Groups_Stale = true;

    CVORN_DimStyleTableRecord mo_DimStyle;
    CTALM_Entity_Attribute mo_DimStyle_Text, mo_DimStyle_Line;
    CString mo_DimStyle_Font;
    double md_DimStyle_Arrow_Width = 0.0;
    long ml_DimStyle_Arrow_Type = 0;
    double md_DimStyle_Text_Factor = 1.0;

    struct Span_Index_Free {
        void operator()(Span_Index* index) const;
    };
    std::unique_ptr<Span_Index, Span_Index_Free> mp_Span_Index;
};
