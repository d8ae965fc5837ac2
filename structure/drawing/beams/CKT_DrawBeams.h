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
// The drawing holds its data, its stored forms and its drawing of itself.
// The edits the beam commands make on it are CKT_DrawBeams_Editor's, its
// exchange texts CKT_DrawBeams_Exchange's and its rebar take-off
// beam_quantity's (each in its own header beside this one).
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
    // in the controller's format, then drawn with every member counted as
    // changed and both recompute switches on. 1.
    int init_data(double x, double y, CKT_Floor* story, long floors, const std::vector<CString>& names);
    // The same for the names of the beams.
    int init_data(double x, double y, CKT_Floor* story, long floors, std::vector<CKT_Beam_RC*>& beams);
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
    // primitives by format. Format 0 draws the continuous elevation; formats
    // 1 to 3 are not built in this build (a warning says so, nothing is
    // drawn); any other format is reported as an error. Always 1.
    long update() override;
    // Redraws each drawing (update), side by side on `threads` threads (0:
    // as vorn::reading_threads counts them for the drawings, one under 16):
    // a drawing's redraw reads the model and writes only the drawing and its
    // spans.
    static void update_drawings(const std::vector<CKT_DrawBeams*>& drawings, size_t threads = 0);
    // A CKT_DrawSpan is appended to the spans: 1; anything else: 0, not taken.
    int add_record(CRecord* record) override;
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

    // ---- continuous elevation: bar layout and bar lines ----
    // The second half of the continuous elevation (format 0), on the working
    // supports and span table of the outline: per span the cut-off lengths
    // (cal_cut_lengths), the overlap rule (the middle counts of a span whose
    // top cut-offs meet are raised to the smaller end count, in the span
    // itself), the four cut positions (stored in the span), the anchor
    // points, the stubs into the outer spans and the bar lines of both faces
    // with their hooks and end marks. Draws nothing while no span has
    // longitudinal bars; a span the outline marked unfit gets none.
    void drawing_rebar_Taiwan();

    // ---- stirrups and side bars ----
    // Span i's stirrups (CKT_DrawSpan::draw_stirrup, the first stirrup 5 cm
    // from each face, at a support narrower than 0.1 cm at the face where
    // the span goes on and the cover from it where it does not) and side
    // bars; go_L and go_R tell whether the drawing goes on beyond the
    // span's left and right end.
    void drawing_rebar_Taiwan_stirrups(long i, int go_L, int go_R);
    // The span's side bars: lines spread over the depth between the slabs
    // and bar layers, from support to support (the support centres, or the
    // faces of the supports when the parameters ask; never into a coupler
    // zone), one leader through them to the text. A count with no depth to
    // spread it over is left out and reported with the span.
    void drawing_rebar_Taiwan_sidebars(CKT_DrawSpan& span, const CTMP_Support& S_L, const CTMP_Support& S_R, int first,
                                       int last);
    // The text of side bars, style 0 "3-#4 E.F." (count per face, the
    // connecting text, the size), style 1 "2x3-#4"; "" without bars.
    static CString inq_text_torsion(const CTeam_Rebar& bars, const char* connecting, long style);
    // A warning naming the drawing and the span: "NG: beam drawing <name>,
    // span <k> (<model name>): <why>".
    void report_span(const CKT_DrawSpan& span, const char* why) const;
    // ---- end of stirrups and side bars ----

    // What the bar lines of one span are laid on: the cut positions (left
    // top, left bottom, right top, right bottom), the hooked ends, and the
    // layer counts of the two faces over the drawing.
    struct Rebar_Lines_Layout {
        double xTL = 0.0, xBL = 0.0, xTR = 0.0, xBR = 0.0;
        int hook_L = 0, hook_R = 0;
        long layers[2] = {0, 0};
    };
    // Staggered cut-offs of one face: pairs of x (at most one pair each) at
    // the top-type left (TL), bottom-type left (BL), top-type right (TR) and
    // bottom-type right (BR) cut.
    struct Rebar_Cut_Pairs {
        std::vector<double> TL, BL, TR, BR;
    };
    // The bar lines of every layer of both faces of the span between its
    // supports left and right, with the end marks at the cuts; pairs[face]
    // takes the staggered cut-offs. Layer kind as set by the caller.
    void drawing_rebar_Taiwan_lines(CKT_DrawSpan& span, const CTMP_Support& left, const CTMP_Support& right,
                                    const Rebar_Lines_Layout& layout, Rebar_Cut_Pairs pairs[2]);
    // Bar lines from a list of points (x, y alternating) of one layer: the
    // pieces between the points as segments, except that a hooked left end
    // makes the first three points and a hooked right end the last three one
    // bar polyline.
    void push_rebar_LM(long size, const std::vector<double>& points);
    void push_rebar_LM_hook(long size, const std::vector<double>& points);
    void push_rebar_MR(long size, const std::vector<double>& points);
    void push_rebar_MR_hook(long size, const std::vector<double>& points);
    void push_rebar_LMR(long size, const std::vector<double>& points, int hook_left, int hook_right);
    // Cut-off lengths of a span from its two support faces: top and bottom
    // at the left end, top and bottom at the right end.
    struct Cut_Lengths {
        double top_L = 0.0, btm_L = 0.0, top_R = 0.0, btm_R = 0.0;
    };
    // The cut-off lengths the span is drawn with: its own cut-off rule
    // (CKT_DrawSpan::cal_cutting_position), at each end and face that of
    // the outer layer, or of the inner layers when the first layer whose
    // bars stop there is an inner one.
    static void cal_cut_lengths(const CKT_DrawSpan& span, Cut_Lengths& out);
    // The length of a hook's leg for a bar size: the 12 db extension of a
    // standard 90-degree hook (ACI 318-11 7.1.2); 0 for a size the active
    // table does not hold.
    static double inq_hook_extension(long size);
    // ---- section and table formats ----
    // Format 3: one cell per span, side by side, with the section at
    // mid-span, its bars and hoops, and the rows TOP, STIR, WEB and BOT
    // beside it under the span's title.
    void drawing_boundary_Section1();
    // Format 1: one table per span with the left, middle and right sections
    // and rows of top and bottom bars, stirrups and side bars per zone.
    void drawing_boundary_Section3();
    // Format 2: the texts of the drawing's rows in its sheet's beam table
    // (the grid is the sheet's); nothing when the drawing is on no sheet.
    void drawing_boundary_TableMOLP();
    // The bar steps of formats 1 to 3: everything is drawn by the boundary
    // steps above.
    void drawing_rebar_Section1() {}
    void drawing_rebar_Section3() {}
    void drawing_rebar_TableMOLP() {}
    // ---- end of section and table formats ----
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

public:
    // Working supports of the elevation drawing, rebuilt by each of its
    // passes; never stored or copied.
    std::vector<CTMP_Support> mo_Supports_2D;

    // ---- continuous elevation: outline ----
    // Per-span working table of the elevation drawing, one record per span in
    // order; rebuilt by each of the drawing's own format-0 updates (each
    // drawing keeps its own), never stored or copied.
    std::vector<CTMP_Span> mo_TMP_Spans;
    // Phase 0: the working supports (n + 1) and the span table (n), with the
    // spans that cannot take bars marked in it (CTMP_Span::mb_No_Rebar) and
    // reported; then phase 1 for every support.
    void drawing_boundary_Taiwan_phase0_setup_2D_supports();
    // Phase 1 at one support (side 0 the span's left support, 1 its right
    // one): the coupler zone and bar levels of a steel-reinforced column.
    void drawing_boundary_Taiwan_phase1_setup_2D_supports(CKT_DrawSpan* span, long side, CTMP_Support& support,
                                                          double cover, double layer_distance);
    // The outline of the elevation (supports, columns above, members in
    // between, span lines, slabs, walls, break marks, span names) on the
    // working supports of phase 0.
    void drawing_boundary_Taiwan();
    // The record of span i in the span table (null outside it).
    CTMP_Span* get_TMP_Span(long i) {
        return i >= 0 && i < static_cast<long>(mo_TMP_Spans.size()) ? &mo_TMP_Spans[static_cast<size_t>(i)] : nullptr;
    }
    // The parameters the drawing follows: its building's beam drawing
    // controller's, the built-in ones without a building.
    const CKT_DrawBeams_Parameters& get_parameters_in_force() const;
    // Their annotation lengths at the controller's annotation scale (1
    // without a controller).
    CKT_DrawBeams_Annotation get_annotation_in_force() const;
    // The annotation rows above and below the spans (bar texts, side-bar
    // text, cut-off dimensions, span names) for the bar layers of the top and
    // bottom faces, at the drawing's text sizes.
    CKT_DrawBeams_Rows inq_annotation_rows(const long layers[2]) const;
    // The bar layers of the top and bottom faces over the drawing's spans.
    void inq_face_layers(long layers[2]) const;
    // Break marks: a vertical one across a beam at x from y1 to y2; a
    // horizontal one across a column from x1 to x2 at y; the same across a
    // wall with its two faces from y0 to y. ext: how far the line runs past
    // the member; width and height: the size of the zig-zag.
    void push_dimension_cut_beam(double x, double y1, double y2, double ext, double height, double width);
    void push_dimension_cut_column(double x1, double x2, double y, double ext, double width, double height);
    void push_dimension_cut_wall(double x1, double x2, double y0, double y, double ext, double width, double height);
    // Bar polylines: the points (x, y alternating) simplified, their corners
    // rounded with the bar size's bend radius divided by scale, pushed as one
    // bar polyline record (control record 15); start 0 leaves the start
    // point out. Two points give a plain polyline; more than four after
    // simplification draw nothing.
    void push_ply_rebar(double scale, long size, long n, double* points, int start);
    void push_ply_rebar(double scale, long size, std::vector<MKT_Vector2d>& points, int start);
    void push_ply_rebar_3p(double scale, long size, double x0, double y0, double x1, double y1, double x2, double y2,
                           int start);

    // ---- dimensions and bar texts ----
    // Dimension records in the controller's dimension style (null without a
    // building), numbers appended after the record in single precision:
    // a straight horizontal dimension from x1 to x2 at height y (control
    // record 16 with 2 measured x: min, max, y), the same through xm (16 with
    // 3: min, xm, max, y), and an aligned one between p1 and p2 (17: p1, p2,
    // the text point), its text on the left of p1 -> p2 for side >= 0 and on
    // the right for side < 0, offset further from the line.
    void push_dimension_H01(double x1, double x2, double y);
    void push_dimension_H0m1(double x1, double xm, double x2, double y);
    void push_dimension_rotated(const MKT_Vector2d& p1, const MKT_Vector2d& p2, double side, double offset);
    // A drawn chain of n points xs along the line at y: the base line, a tick
    // of length `tick` at every point, crossing strokes (dx, dy) at the inner
    // ones and an open arrowhead at each end. Nothing for n < 1.
    void push_dimension_Hn(long n, const double* xs, double y, double tick, double dx, double dy);
    // The arrow size of the drawing: the parameters' arrow length and twice
    // their arrow width, in the controller's unit.
    void inq_arrow_size(double& length, double& width) override;
    // The bar cut-off dimensions' texts go on the dimension-text kind.
    long inq_dimension_text_attribute() const override;
    // The dimension style the records point to.
    CVORN_DimStyleTableRecord* inq_dimension_style() const;
    // The level-difference dimension at one support face (face 0 top, 1
    // bottom) between the left span's corner (xl, yl) and the right span's
    // (xr, yr): drawn when the levels differ by more than 0.99 (an aligned
    // dimension standing at the face where the step is, clear distance
    // `clear`). 1 drawn, 0 not.
    int push_dimension_level_difference(int face, double xl, double yl, double xr, double yr, double clear);
    // Development-length dimensions at one support: each pair (in the order
    // recorded) an aligned dimension on side -1 with clear distance `clear`,
    // except a pair that repeats the one before it one layer pitch away
    // (same two x within 0.01, both y differing by the pitch within 0.01).
    // The number drawn.
    struct Ld_Pair {
        MKT_Vector2d p1, p2;
    };
    int push_dimension_Ld(const std::vector<Ld_Pair>& pairs, double pitch, double clear);
    // The bar text of every group of every layer of both faces of the span
    // between its supports left and right, with its leader; then the
    // cut-off dimension rows measured from the support faces (cut: the
    // cut-off lengths the span was laid out with; pairs: the staggered
    // cut-offs its bar lines recorded, per face); then the span's eight
    // anchor points into table. layers: the layer counts of both faces over
    // the drawing.
    void drawing_rebar_Taiwan_texts(CKT_DrawSpan& span, CTMP_Span& table, const CTMP_Support& left,
                                    const CTMP_Support& right, const Cut_Lengths& cut, const long layers[2],
                                    const Rebar_Cut_Pairs pairs[2]);
    // The bar-text rows of the elevation as laid out so far in an update
    // (emptied where the span loop starts), by face (0 top, 1 bottom) and
    // row (0 the nearest the beam): the x run a text and its leader's
    // horizontal part take in its row, and the x of its leader, which
    // rises through the nearer rows. A text is set where it keeps clear of
    // both by half a character. Never stored or copied.
    struct Text_Run {
        int face = 0;
        long row = 0;
        double x0 = 0.0, x1 = 0.0;  // the run
        double leader = 0.0;        // the leader's x
    };
    std::vector<Text_Run> mo_Text_Runs;
    // Whether the stirrup texts stand in two rows of their own under the
    // beam (zone texts, then zone lengths: set by the update for a drawing
    // whose stirrup texts found no room inside a beam), and whether one
    // found none in this pass. Never stored or copied.
    bool mb_Stirrup_Texts_Under = false;
    bool mb_Stirrup_Texts_Misfit = false;
    // Whether a text of the elevation found no room at the sheet's scale
    // in the last update (it was drawn where the settings put it, over
    // others, and reported): the drawing cannot be annotated at that scale.
    bool mb_Annotation_Misfit = false;
    // Rows added beyond each face's bar-text rows for texts that found no
    // room in their own (set by the update), and whether one of a face found
    // none in this pass.
    long ml_Extra_Text_Rows[2] = {0, 0};
    bool mb_Bar_Texts_Misfit[2] = {false, false};
    // The rows of splice zones under the beams (0: none drawn there; 2 when
    // a girder's two end zones meet and the right one goes a row further
    // out), set where the outline starts; the span names stand under them.
    long ml_Splice_Rows_Under = 0;
    // Whether a span is too shallow for its stirrup texts in two rows
    // between its cover lines at the sheet's scale (four thirds of a text
    // height each and a quarter of one around them): the drawing then takes
    // them under its beams from the start, bars or none, so that the box it
    // is laid out by is the one it is drawn with.
    bool inq_stirrup_texts_too_tall() const;
    long inq_splice_rows_under() const;
    // The height of a splice zone: the setting's, and a label's and a half
    // at least.
    double inq_splice_height() const;
    // ---- end of dimensions and bar texts ----

    // ---- support bar work and splices ----
    // The bar work at one support of the continuous elevation, in two
    // steps that share two lists: draw_1_support collects the bar pieces
    // (a bar size id and a polyline of two or three points each) and adds
    // the support's level-difference and development-length dimensions;
    // draw_lower_column_SRC puts the pieces into the drawing, at an SRC
    // column cut at the steel column with couplers, stiffener plates and
    // the column's steel lines. layers: the top and bottom layer counts;
    // cover: first bar layer from the beam face and hook from the far face
    // of the support; pitch: between layers and between hooks of successive
    // layers; bottom_shift: bottom bars' hooks further from the face;
    // fix_right/x_right and fix_left/x_left put the end of the right span's
    // or left span's bars at a fixed x instead of a development length. A
    // bar size the design code does not answer (no development length or
    // hook tail) is drawn without that extension and kept in
    // mo_Support_Faults.
    void draw_1_support(const CVORN_Code& code, const CKT_DrawBeams_Parameters& parameters,
                        const CVORN_Material_Properties& material, double scale, double cover, double pitch,
                        double bottom_shift, const long layers[2], const CTMP_Support& support, int fix_right,
                        double x_right, int fix_left, double x_left, CKT_DrawSpan* left_span, CKT_DrawSpan* right_span,
                        std::vector<long>& ids, std::vector<std::vector<MKT_Vector2d>>& polylines);
    // The same at a support of no width between two spans of one level.
    void draw_1_support_Support0_HDif0(const CVORN_Code& code, const CKT_DrawBeams_Parameters& parameters,
                                       const CVORN_Material_Properties& material, double scale, double cover,
                                       double pitch, double bottom_shift, const long layers[2],
                                       const CTMP_Support& support, int fix_right, double x_right, int fix_left,
                                       double x_left, CKT_DrawSpan* left_span, CKT_DrawSpan* right_span,
                                       std::vector<long>& ids, std::vector<std::vector<MKT_Vector2d>>& polylines);
    // Puts the collected pieces into the drawing (the span, side and the
    // three numbers are not used). An SRC support whose steel lines do not
    // fit in it (no steel section to cut at) is drawn as a plain support
    // and kept in mo_Support_Faults.
    void draw_lower_column_SRC(CKT_DrawSpan* span, int side, const CTMP_Support& support, double scale, double cover,
                               double pitch, const std::vector<long>& ids,
                               const std::vector<std::vector<MKT_Vector2d>>& polylines);
    // Both supports of span i as the elevation's span loop draws them
    // (previous and next: the spans or neighbours beside it), then the
    // faults found reported by span and the spans marked in the span table.
    void drawing_rebar_Taiwan_supports(long i, CKT_DrawSpan* previous, CKT_DrawSpan* next,
                                       const Rebar_Lines_Layout& layout);
    // The lap-splice zones of every span with a model beam, after the span
    // loop: a rectangle beside the face over the allowed zone, labelled
    // with the lap length (class B, 1.3 ld; top bars with their top-bar
    // factor), mirrored on the bottom floor.
    void drawing_rebar_Taiwan_splice();
    // Lap lengths of top and bottom bars of a size, class B splices (ACI
    // 318-11 12.15.1): 1.3 ldt for top bars, 1.3 ld for bottom bars; 0 when
    // the design code does not answer the size or the strengths.
    static double inq_lap_length(const CVORN_Code& code, long size, int top, const CVORN_Material_Properties& material);
    // The label of a lap length in whole centimetres, rounded up so that it
    // never reads shorter than the lap: length + 0.5 written with "%.0lf"
    // ("73" for 72.3).
    static CString format_lap_label(double length);
    // The box a text of character width w and height h takes up as printed,
    // about its insertion point by its placement code: a text set by its
    // bottom keeps the bottom third of its height for descenders and stands
    // above them.
    static void inq_text_ink_box(const CString& text, double w, double h, long placement, double& x0, double& y0,
                                 double& x1, double& y1);
    // The strengths a span's bars are measured in: its model beam's
    // material, else the drawing's start story's block.
    CVORN_Material_Properties inq_span_material(const CKT_DrawSpan& span) const;
    // A bar size as the reports name it: its name in the active rebar
    // table, else "id" and the number.
    static CString inq_bar_size_name(long size);
    // What the support and splice steps could not draw: the span and why.
    struct Support_Fault {
        CKT_DrawSpan* span = nullptr;
        CString why;
    };
    std::vector<Support_Fault> mo_Support_Faults;
    // ---- end of support bar work and splices ----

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
