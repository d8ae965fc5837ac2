#pragma once
// The rebar drawing of one continuous beam line: its drawn spans, left to
// right, on one story or on a run of stories that share the drawing, and
// what lies beyond its two ends (an outer span on either side, the support
// under the right end and the width of the column above it). The drawing's
// primitives are its container's (CKT_Draw); it lies on a beam sheet under
// the building's beam drawing controller.
//
// Spans and supports: n spans have n + 1 supports; support i (i < n) is span
// i's left support, support n the drawing's right support. Upper column
// widths likewise: span i's upper-left width, then the drawing's right one.
// Each span's top lies its height difference above the span before it (span
// 0: above the drawing's reference); the right outer span lies its own
// difference above the last span. An outer span exists when its length is
// above 0.1 cm.
//
// Stories: the start (highest) story and the stories that follow it in the
// building's list, as many as the count. The start story is not owned; a
// story that is no longer one of the building's is not walked from.
//
// Stored form, after the container's part: the start story as a pointer id,
// the format (int32) and the story count (int16), six floats (left outer
// depth and length, right upper column width, right outer length, depth
// and height difference), the right support and the span list. Files older
// than the drawing tree's own form hold the record part only (the spans as
// its children).
//
// The drawing holds its data, its stored forms, its model links, its picks,
// its context menu and its text model file. Drawing it is
// CKT_DrawBeams_Layout's, the edits the beam commands make on it
// CKT_DrawBeams_Editor's, its exchange texts CKT_DrawBeams_Exchange's and its
// rebar take-off beam_quantity's (each in its own header beside this one).
#include <map>
#include <string>
#include <vector>

#include "CKT_Draw.h"
#include "CKT_DrawSpan.h"
#include "CPos_DrawBeams.h"
#include "CRecords.h"
#include "CTMP_Support.h"
#include "CVORN_Support.h"
#include "MKT_Vector3d.h"

class CKT_Beam_RC;
class MKT_RangeUV;
class CVORN_RebarUse;
template <class T>
class CVORN_Objects;
class CKT_Model;
class CKT_DrawBeams_Parameters;
struct CKT_DrawBeams_Annotation;
struct CKT_DrawBeams_Rows;
class CVORN_Code;
class CVORN_Material_Properties;
class CKT_Floor;
class CKT_Frame;
class CVORN_FloorGroup;
class CVORN_MenuItem;
class CRBD_Manager;
class CVORN_Ctl_CStdioFile;
class CVORN_Version;

class CKT_DrawBeams : public CKT_Draw {
    DECLARE_SERIAL(CKT_DrawBeams)

public:
    // Formats of the drawing.
    enum : int { FORMAT_ELEVATION = 0, FORMAT_SECTION3 = 1, FORMAT_TABLE = 2, FORMAT_SECTION1 = 3 };

    CKT_DrawBeams();
    ~CKT_DrawBeams() override;

    // ---- stored form ----------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // Whether a model file of that version holds the drawing tree's own form
    // (drawings and spans with their data), not the bare records.
    static bool has_drawing_tree(const CVORN_Version& file_version);

    // ---- building ---------------------------------------------------------------
    // Sets the drawing up at (x, y) on the story, standing for floors
    // stories: one new span per name (model name the name, record name the
    // floor-group label and the span's draw name), related to its RC beams,
    // in the controller's format (or the format given, when one is), then
    // drawn with every member counted as changed and both recompute
    // switches on. 1.
    int init_data(double x, double y, CKT_Floor* story, long floors, const std::vector<CString>& names,
                  int format = -1);
    // The same for the names of the beams.
    int init_data(double x, double y, CKT_Floor* story, long floors, std::vector<CKT_Beam_RC*>& beams,
                  int format = -1);
    // The same for the single beam of that name on the story.
    int init_data(double x, double y, CKT_Floor* story, long floors, const char* beam_name);
    // Spans start .. start + count - 1 of source become this drawing's: new
    // copies (copy non-zero) or the source's own span objects, lent (this
    // drawing becomes their parent until init_data_return). The outer spans
    // and the right end follow from the source's neighbours; format and
    // stories are the source's. 0, nothing changed, for a range not inside
    // the source.
    int init_data_option(CKT_DrawBeams* source, long start, long count, int copy);
    // Lends the spans (init_data_option with copy 0). Prefer the scoped
    // loan CKT_DrawSpan_Loan, which always gives them back.
    int init_data_borrow(CKT_DrawBeams* source, long start, long count);
    // Gives lent spans back: this drawing's list is emptied (not deleted)
    // and source becomes again the parent of its spans start .. start +
    // count - 1. 0, nothing changed, for a range not inside the source.
    int init_data_return(CKT_DrawBeams* source, long start, long count);
    // Redraws the drawing: every span's own update, the name, then the
    // primitives by format (CKT_DrawBeams_Layout::draw): format 0 the
    // continuous elevation, formats 1 and 3 the sections of each span,
    // format 2 the drawing's rows in its sheet's beam table; any other
    // format is reported as an error. Always 1.
    long update() override;
    // Redraws each drawing (update), side by side on `threads` threads (0:
    // as vorn::reading_threads counts them for the drawings, one under 16):
    // a drawing's redraw reads the model and writes only the drawing and its
    // spans.
    static void update_drawings(const std::vector<CKT_DrawBeams*>& drawings, size_t threads = 0);
    // A CKT_DrawSpan is appended to the spans: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
    // The drawing's marks, start story and right support's record, when
    // they went (the support keeps its kind and sizes: they are drawn).
    long release_links(const gone_records& gone) override;
    // 1 for "System_PreDestory" (any case), else 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // The container part, format, start story, count, the six floats, the
    // right support; then as many spans as the other has, each a copy of the
    // span at its place.
    void copy(CRecord* other) override;

    // ---- spans and supports -----------------------------------------------------
    CRecords<CKT_DrawSpan*>& get_DrawSpans() { return mo_DrawSpans; }
    // Appends the spans in order; answers their number.
    long get_DrawSpans(std::vector<CKT_DrawSpan*>& out) const;
    long get_DrawSpans_Count() const { return mo_DrawSpans.get_count(); }
    // Span index, null outside 0 .. count - 1.
    CKT_DrawSpan* get_DrawSpan(long index) const { return mo_DrawSpans.get_at(index); }
    // The support under the span's right end: the next span's left support,
    // the drawing's right support for the last span.
    CVORN_Support& get_right_support(CKT_DrawSpan* span);
    // Side 0 the span's own left support, else as get_right_support.
    CVORN_Support& get_support_down(CKT_DrawSpan* span, int side);
    // The n + 1 supports in order (out emptied first).
    void get_support_down(std::vector<CVORN_Support*>& out);
    CVORN_Support& get_support_RD() { return mo_Support_RD; }
    const CVORN_Support& get_support_RD() const { return mo_Support_RD; }
    // The n + 1 support widths (out emptied first).
    void get_supports_width(std::vector<double>& out) const;
    // Effective support widths at the span's two ends: the column above, or
    // the larger of it and a beam or girder support's width, or a column or
    // wall support's own width.
    void inq_support_width(const CKT_DrawSpan* span, double& left, double& right) const;
    // Centre-to-centre length less half the two effective widths.
    double inq_net_length(const CKT_DrawSpan* span) const;
    // The most top and bottom layers over the spans' three cores.
    void get_MaxLayerNum(long& top, long& bottom) const;
    int has_left_span() const { return md_LSpan_Length > 0.1f ? 1 : 0; }
    int has_right_span() const { return md_RSpan_Length > 0.1f ? 1 : 0; }
    int get_format_drawing() const { return ml_Format_Drawing; }
    void set_format_drawing(int format) { ml_Format_Drawing = format; }

    // ---- outer spans and right end ----------------------------------------------
    double get_LSpan_Length() const { return md_LSpan_Length; }
    double get_LSpan_Depth() const { return md_LSpan_Depth; }
    double get_RSpan_Length() const { return md_RSpan_Length; }
    double get_RSpan_Depth() const { return md_RSpan_Depth; }
    double get_RSpan_Relative_Height() const { return md_RSpan_Relative_Height; }
    double get_UpColumn_Width_R() const { return md_UpColumn_Width_R; }
    void set_LSpan(double length, double depth) {
        md_LSpan_Length = static_cast<float>(length);
        md_LSpan_Depth = static_cast<float>(depth);
    }
    void set_RSpan(double length, double depth) {
        md_RSpan_Length = static_cast<float>(length);
        md_RSpan_Depth = static_cast<float>(depth);
    }
    void set_relative_height_RSpan(double height) { md_RSpan_Relative_Height = static_cast<float>(height); }
    void set_UpColumn_Width_R(double width) { md_UpColumn_Width_R = static_cast<float>(width); }

    // ---- stories and model ------------------------------------------------------
    void set_floor_start(CKT_Floor* story, long count) {
        mp_Floor_Start = story;
        ml_Floor_Count = static_cast<short>(count);
    }
    CKT_Floor* get_floor_start() const { return mp_Floor_Start; }
    long get_floor_count() const { return ml_Floor_Count; }
    // The stories covered, start story first: the start story and the ones
    // after it, at most the count, while they are stories of the building
    // the drawing lies in. Answers their number (out emptied first).
    long get_floors(std::vector<CKT_Floor*>& out) const;
    // The first story get_floors gives (the start story), or null when it
    // gives none; without the list.
    CKT_Floor* get_floor_first() const;
    // The last story of the run, null without a start story.
    CKT_Floor* get_floor_bottom() const;
    // first = the start story's place in its list, last = first + count - 1:
    // 1; without a start story both -1: 0.
    int get_floor_range(long& first, long& last) const;
    CKT_Model* get_building() const;
    // Per span the start story's beam of its model name (null where none);
    // appends n entries, answers n.
    long get_beams(std::vector<CKT_Beam_RC*>& out) const;
    // The frame of the first span whose start-story beam has one.
    CKT_Frame* get_frame() const;
    // The start story's beam floor group; -1 and null without a start story.
    long floorgroup_inq(CVORN_FloorGroup*& out) const;
    // The floor-group label of the drawing's names (beam drawing parameters).
    CString get_name_FloorGroup() const;
    // The group text ("?F" when none) and one name per span for lists: from
    // the model, the start story's beam floor group and the spans' draw
    // names; otherwise taken apart from the span names ("3F B1": group "3F",
    // name "B1"; "3FLB1": "3FL" and "B1"). The second form appends mark to
    // the names of spans whose mark 1 is set (from the model only).
    void floorgroup_inq(CString& text, std::vector<CString>& names) const;
    void floorgroup_inq_mark1(CString& text, std::vector<CString>& names, const char* mark) const;
    // One span named "dummy_beam" (any case).
    int is_dummy() const;
    // A start story, at least one span, and every span from the model.
    int is_from_model() const;
    // 1 as soon as a span's is_ready_rebar(flag) is non-zero.
    int is_ready_rebar(long flag) const;

    // ---- geometry ------------------------------------------------------------------
    // The n + 1 support points (x along the beam, y the top), through the
    // drawing's own transform.
    void cal_support_points(std::vector<MKT_Vector3d>& out);

    // ---- model links ------------------------------------------------------------
    // Links every span to its RC beams again: on each story covered, the
    // beam of the span's model name gives its group's members (the beam
    // alone without a group); those running with the group come first,
    // those running against it after them.
    void relate_DrawSpan_2_BeamRC();
    // ---- hit tests, extents and ordering -------------------------------------------
    // The last span of model name name, or drawing a union that has a
    // member of that name; null when story is not one of the run's.
    CKT_DrawSpan* hitest_direct_DrawSpan(CKT_Floor* story, const char* name);
    // The last span of model name name (or of a union with such a member);
    // spans gets the spans whose story beam is in the group whose name text
    // is group_name itself. Null, spans empty, for a story not of the run.
    CKT_DrawSpan* hitest_DrawSpan(CKT_Floor* story, const char* name, const CString& group_name,
                                  std::vector<CKT_DrawSpan*>& spans);
    // The span whose box centre lies nearest the line through point along
    // eye (null point or eye: the pick source's cursor and view): 1 and pos
    // filled; 0 without spans or without a pick.
    int hitest_nearest_DrawSpan(const MKT_Vector3d* point, const MKT_Vector3d* eye, CPos_DrawBeams& pos);
    // "CKT_DrawBeams": the drawing; "CKT_Beam_RC": a related beam of the
    // picked span (the first span without a pick), its first beam with the
    // drawing mark, else its last; anything else null.
    CRecord* broker_obj(const char* class_name) override;
    // One box per span, each drawn alone in its own coordinates.
    void cal_boundingbox(std::vector<MKT_RangeUV>& ranges);
    // The box of the line and polyline primitives, moved by the first
    // support point: 1; 0 and an empty range without such primitives.
    int cal_boundingbox(MKT_RangeUV& range);
    // How many spans from start fit side by side within width (0 when not
    // the first); range their box.
    long nesting_hitest(long start, const std::vector<MKT_RangeUV>& ranges, double width, MKT_RangeUV& range);
    // The ordering value of a run of beams from their group names and the
    // ordering headers of the beam drawing parameters: the number after the
    // header plus step times the header's place ("cB12-3" with headers G, B
    // and step 1000: 1012, group_name "B12-3").
    static long cal_rank_value(long step, const std::vector<CKT_Beam_RC*>& beams, CString& group_name);
    // Where a pick without a point or eye takes them (the desktop program's
    // active view): false when there is none. Headless there is none.
    using Pick_Source = bool (*)(MKT_Vector3d& point, MKT_Vector3d& eye);
    static void set_pick_source(Pick_Source source);

    // ---- context menu ----
    // The drawing's entries (CKT_DrawBeams_menu.cpp): its name, the rebar
    // edits, the format, the design of its spans, the manual nesting, the
    // view on its beam, del. An entry whose command no loaded module runs is
    // grey. Answers 12, the number of its own command entries.
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override;
    // Whether a loaded module runs the command (a stand-in that answers
    // "not available" does not count).
    static int menu_command_loaded(const char* command);
    // ---- end of context menu ----

    // ---- text model file ----
    // The drawing's BEAMS section: format, header (start story, story count,
    // span count, left outer span, starting point), the spans, the right
    // end and the right outer span; flag adds the explanatory comments and
    // passes to the first span. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // The next BEAMS section into the drawing, its spans replacing the
    // drawing's: 1; 0 when no such section comes next. Throws a text naming
    // the line when a line does not read, a story of that name is not the
    // building's, or a value is out of range.
    int read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building);
    // The record name from the run's stories' beam-name prefixes and the
    // spans' names; a drawing tied to no model beam (an independent copy)
    // keeps the prefix its name has.
    void update_name();
    // ---- end of text model file ----

    // ---- drawing ------------------------------------------------------------------
    // The primitives are CKT_DrawBeams_Layout's to draw (update() makes one
    // for each redraw). What the drawing answers for its layout and others:
    // The parameters the drawing follows: its building's beam drawing
    // controller's, the built-in ones without a building.
    const CKT_DrawBeams_Parameters& get_parameters_in_force() const;
    // Their annotation lengths at the controller's annotation scale (1
    // without a controller).
    CKT_DrawBeams_Annotation get_annotation_in_force() const;
    // The arrow size of the drawing: the parameters' arrow length and twice
    // their arrow width, in the controller's unit.
    void inq_arrow_size(double& length, double& width) override;
    // The bar cut-off dimensions' texts go on the dimension-text kind.
    long inq_dimension_text_attribute() const override;
    // Whether a text of the elevation found no room at the sheet's scale
    // in the last update (it was drawn where the settings put it, over
    // others, and reported): the drawing cannot be annotated at that scale.
    // Set by the layout as it draws; never stored or copied.
    bool is_annotation_misfit() const { return mb_Annotation_Misfit; }
    void set_annotation_misfit(bool misfit) { mb_Annotation_Misfit = misfit; }
    // The text of side bars, style 0 "3-#4 E.F." (count per face, the
    // connecting text, the size), style 1 "2x3-#4"; "" without bars.
    static CString inq_text_torsion(const CTeam_Rebar& bars, const char* connecting, long style);
    // A warning naming the drawing and the span: "NG: beam drawing <name>,
    // span <k> (<model name>): <why>".
    void report_span(const CKT_DrawSpan& span, const char* why) const;
    // ---- end of drawing ----

private:
    int ml_Format_Drawing = FORMAT_ELEVATION;
    CKT_Floor* mp_Floor_Start = nullptr;
    short ml_Floor_Count = 1;
    float md_LSpan_Depth = 0.0f;
    float md_LSpan_Length = 0.0f;
    float md_UpColumn_Width_R = 99.9f;
    CVORN_Support mo_Support_RD;
    float md_RSpan_Length = 0.0f;
    float md_RSpan_Depth = 0.0f;
    float md_RSpan_Relative_Height = 0.0f;
    CRecords<CKT_DrawSpan*> mo_DrawSpans;
    bool mb_Annotation_Misfit = false;

public:
    // ---- left by the exchange readers (CKT_DrawBeams_Exchange) ----
    // The layer rows (top, bottom) the text a reader took the drawing from
    // gave each face: the TYPE_K block writes at least as many, so that a
    // row empty in every span (a second layer nowhere used) comes back.
    // Not stored; 0 in a drawing no reader made.
    long ml_Text_Layers[2] = {0, 0};
    // ---- end of what the exchange readers leave ----
};

// Cuts polyline in at x: 1 and out filled, 0 and out empty when no segment
// spans x (segments whose x extent is at most tolerance are never cut).
// keep_end: the part from the cut to the last point (segments searched from
// the last), else the part from the first point to the cut. out_t takes the
// cut's parameter on its segment. in and out must be different lists.
int ply2D_xCut(double tolerance, int keep_end, double x, double& out_t, const std::vector<MKT_Vector2d>& in,
               std::vector<MKT_Vector2d>& out);

// A scoped loan of spans: the borrower takes source's spans start .. start
// + count - 1 (init_data_borrow) while the loan lives and always gives them
// back when it goes, also on an early return or a throw, so that the spans
// are owned by their source alone again before the borrower can go.
// Declare the borrower before the loan.
class CKT_DrawSpan_Loan {
public:
    CKT_DrawSpan_Loan(CKT_DrawBeams& borrower, CKT_DrawBeams& source, long start, long count);
    ~CKT_DrawSpan_Loan();
    CKT_DrawSpan_Loan(const CKT_DrawSpan_Loan&) = delete;
    CKT_DrawSpan_Loan& operator=(const CKT_DrawSpan_Loan&) = delete;
    // Whether the spans were lent (the range was inside the source).
    bool is_lent() const { return mb_Lent; }

private:
    CKT_DrawBeams& m_borrower;
    CKT_DrawBeams& m_source;
    long ml_Start, ml_Count;
    bool mb_Lent;
};
