#pragma once
// The drawing of a continuous-beam drawing (CKT_DrawBeams): its primitives
// in its format. The continuous elevation (format 0) is drawn in passes,
// each from an empty drawing: the outline (working supports, span table,
// supports, columns above, members in between, span lines, slabs, walls,
// break marks, span names), then the bar layout and bar lines, the bar work
// at the supports, the splices, the dimensions and bar texts, the stirrups
// and the side bars. Formats 1 and 3 draw the sections of each span, format
// 2 the drawing's rows in its sheet's beam table.
//
// A layout is made on one drawing for one pass of drawing it
// (CKT_DrawBeams::update makes one for each redraw). It draws into the
// drawing's own primitives (CKT_Draw's push_* and friends) and reads the
// drawing's spans, supports and parameters through it. Its working state
// (working supports, span table, text rows, what found no room, what could
// not be drawn) lives only as long as the layout and is never stored or
// copied; what is read after a redraw (whether the texts found room) the
// drawing keeps.
#include <vector>

#include "CString.h"
#include "CTMP_Support.h"
#include "MKT_Vector2d.h"

class CKT_DrawBeams;
class CKT_DrawSpan;
class CVORN_Code;
class CVORN_Material_Properties;
class CVORN_DimStyleTableRecord;
class CKT_DrawBeams_Parameters;
struct CKT_DrawBeams_Rows;

class CKT_DrawBeams_Layout {
public:
    explicit CKT_DrawBeams_Layout(CKT_DrawBeams& drawing) : m_drawing(drawing) {}
    CKT_DrawBeams_Layout(const CKT_DrawBeams_Layout&) = delete;
    CKT_DrawBeams_Layout& operator=(const CKT_DrawBeams_Layout&) = delete;

    // The drawing it draws.
    CKT_DrawBeams& get_drawing() const { return m_drawing; }

    // Draws the drawing afresh in its format: emptied, the controller's
    // entity attributes, then the format's steps. The continuous elevation
    // is drawn again while texts find no room at the sheet's scale: with
    // the stirrup texts under the beams, and a face whose bar texts did not
    // fit with a row more (two at most); what it has to say is said once,
    // of the last drawing. Formats 1 to 3 draw their boundary steps; any
    // other format is reported as an error. Without a building (no
    // controller) the drawing stays empty.
    void draw();
    // One pass of the continuous elevation into the drawing as it stands:
    // the working supports and span table, the outline, then the bars with
    // their texts, dimensions, stirrups and side bars. Sets what found no
    // room; draw() decides from it whether to draw again.
    void draw_elevation_pass();

    // Working supports of the elevation drawing, rebuilt by each of its
    // passes; never stored or copied.
    std::vector<CTMP_Support> mo_Supports_2D;

    // ---- continuous elevation: outline ----
    // Per-span working table of the elevation drawing, one record per span in
    // order; rebuilt by each format-0 pass (each drawing's layout keeps its
    // own), never stored or copied.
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
    // The annotation rows above and below the spans (bar texts, side-bar
    // text, cut-off dimensions, span names) for the bar layers of the top and
    // bottom faces, at the drawing's text sizes.
    CKT_DrawBeams_Rows inq_annotation_rows(const long layers[2]) const;
    // The cut-off dimensions' text height and its gap to the line as drawn
    // at the sheet's scale (the dimension style's, never less than the
    // dimension text kind's).
    void inq_dimension_text(double& height, double& gap) const;
    // The bar layers of the top and bottom faces over the drawing's spans.
    void inq_face_layers(long layers[2]) const;
    // Break marks: a vertical one across a beam at x from y1 to y2; a
    // horizontal one across a column from x1 to x2 at y; the same across a
    // wall with its two faces from y0 to y. ext: how far the line runs past
    // the member; width and height: the size of the zig-zag.
    void push_dimension_cut_beam(double x, double y1, double y2, double ext, double height, double width);
    void push_dimension_cut_column(double x1, double x2, double y, double ext, double width, double height);
    void push_dimension_cut_wall(double x1, double x2, double y0, double y, double ext, double width, double height);
    // The boxes the break marks of a pass take (each mark's lines and
    // zig-zag), emptied where the outline starts: the bar texts and their
    // leaders keep clear of them. Never stored or copied.
    struct Mark_Box {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };
    std::vector<Mark_Box> mo_Mark_Boxes;
    // Bar polylines: the points (x, y alternating) simplified, their corners
    // rounded with the bar size's bend radius divided by scale, pushed as one
    // bar polyline record (control record 15); start 0 leaves the start
    // point out. Two points give a plain polyline; more than four after
    // simplification draw nothing.
    void push_ply_rebar(double scale, long size, long n, double* points, int start);
    void push_ply_rebar(double scale, long size, std::vector<MKT_Vector2d>& points, int start);
    void push_ply_rebar_3p(double scale, long size, double x0, double y0, double x1, double y1, double x2, double y2,
                           int start);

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
    // ---- end of stirrups and side bars ----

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
    // The dimension style the records point to.
    CVORN_DimStyleTableRecord* inq_dimension_style() const;
    // The level-difference dimension at one support face (face 0 top, 1
    // bottom) between the left span's corner (xl, yl) and the right span's
    // (xr, yr): drawn when the levels differ by more than 0.99 (an aligned
    // dimension standing at the face where the step is, clear distance
    // `clear`). 1 drawn, 0 not.
    int push_dimension_level_difference(int face, double xl, double yl, double xr, double yr, double clear);
    // The places of the level-difference dimensions of every support, kept
    // as marks before any bar text is laid out: a support's dimensions are
    // drawn with its bars, after the span on its left has its texts, and a
    // text there would leave them no room.
    void reserve_level_differences();
    // Development-length dimensions at one support: each pair (in the order
    // recorded) an aligned dimension on side -1 with clear distance `clear`,
    // except a pair that repeats the one before it one layer pitch away
    // (same two x within 0.01, both y differing by the pitch within 0.01).
    // The number drawn.
    struct Ld_Pair {
        MKT_Vector2d p1, p2;
    };
    int push_dimension_Ld(const std::vector<Ld_Pair>& pairs, double pitch, double clear);
    // After the elevation's last step: each aligned dimension (level
    // differences, development lengths) whose text a line of the drawing
    // crosses, or whose lines cross a text, is moved off its measured
    // points, nearest first, on either side, to where both stand clear. One
    // that finds no such place stays and the drawing is told (its texts
    // find no room at the sheet's scale).
    void clear_aligned_dimensions();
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
    // The bar-text rows of the elevation as laid out so far in a pass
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
        double tx0 = 0.0, tx1 = 0.0;  // the text's part of the run
    };
    std::vector<Text_Run> mo_Text_Runs;
    // Whether the stirrup texts stand in two rows of their own under the
    // beam (zone texts, then zone lengths: set by draw for a drawing
    // whose stirrup texts found no room inside a beam), and whether one
    // found none in this pass. Never stored or copied.
    bool mb_Stirrup_Texts_Under = false;
    bool mb_Stirrup_Texts_Misfit = false;
    // Where the stirrup texts under the beams end so far in a pass (the
    // right end of the last span's), emptied where the span loop starts:
    // a span's texts wider than it stand beside it, clear of these.
    double md_Under_Texts_End = -1e300;
    // Rows added beyond each face's bar-text rows for texts that found no
    // room in their own (set by draw), and whether one of a face found
    // none in this pass.
    long ml_Extra_Text_Rows[2] = {0, 0};
    // The rows a face's bar texts may take beyond its layers' rows.
    // The rows a face's bar texts may take beyond its layers' rows before
    // they are led out of their spans; a text that finds no room that way
    // either (a level step's dimension and the break mark of the column
    // under the deeper beam beside its support) goes a row further out.
    static constexpr long kMost_Extra_Text_Rows = 2;
    static constexpr long kLast_Extra_Text_Rows = kMost_Extra_Text_Rows + 1;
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
    CKT_DrawBeams& m_drawing;
};
