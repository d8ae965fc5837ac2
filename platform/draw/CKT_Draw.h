#pragma once
// A drawing: plane primitives (cm, in the drawing's own x-y plane, relative
// to its starting point) kept in the order they were pushed. Each primitive
// keeps the layer kind in force when it was pushed (push_attribute, an index
// into the entity attribute table the drawing points to: its controller's)
// and the record marked when it was pushed (push_mark_record: a span, a bar)
// for hit tests, highlight and extents. Drawings fill it from empty on every
// update.
//
// Three consumers read the one list: the view (a display list built from
// get_primitives and outline), the DXF writer (create_ACAD_entities) and the
// text dump (draw_dump.h) that tests compare.
//
// Arrays beside the primitives: texts (get_Array_String, a primitive names
// its text by index), numbers of control records (get_Array_Boundary_Ply_Point,
// single precision) and item counts of bar polylines
// (get_Array_Boundary_Ply_Np). Control record 2 (a stroke) takes the 2a
// numbers (a points) appended just before it. Control record 15 (a bar
// polyline) takes the b numbers appended just before it: a items, each
// either 1, x, y (line to; the first item is the start point) or 2, cx, cy,
// r, a0, da (arc of centre (cx, cy), radius r, start angle a0 and sweep da in
// radians). 16 and 17 (a straight or aligned dimension in the style `data`
// points to) take the b numbers appended just after it: two measured points,
// then a point of the dimension line (16 measuring along x for a = 0, along
// y for a = 1; 17 along the two points, its text at the middle, or at
// that point when it lies beyond an end, the dimension line drawn on out to
// it: a measure too short for its text); 16 with a >= 2 is a chain of a
// measured x along a horizontal dimension line, then that line's y.
#include <initializer_list>
#include <vector>

#include "CRecord.h"
#include "CString.h"
#include "CTALM_Entity_Attribute.h"
#include "MKT_RangeUV.h"
#include "MKT_Vector2d.h"

class CArchive;
class CDxfOut;
class CMatrix;
class CVORN_DimStyleTableRecord;

class CKT_Draw : public CRecord {
    DECLARE_SERIAL(CKT_Draw)

public:
    // The stored kind numbers; never renumber, add at the end.
    enum Kind : int {
        KIND_SEG = 0,        // n >= 2 points joined by lines
        KIND_PLY = 1,        // open polyline
        KIND_RECTX = 2,      // member in cut: two corners, diagonals when flag
        KIND_RECT = 3,       // rectangle: four corners in order; code = kind
        KIND_CIRCLE = 4,     // centre; values[0] radius; code = kind
        KIND_TEXT = 5,       // insertion point; text
        KIND_CTL_TEXT = 6,   // insertion point; text; code = control code
        KIND_CTL = 7,        // control record: code, a, b, data, first_number, first_np
        KIND_GUIDE_PLY = 8,  // leader polyline; code; flag 1: a dot at its first point
        KIND_ARROW = 9,      // points tip, tail; values a, b, c (head length, head width, filled)
        KIND_HOOP = 10,      // closed hoop: corners; code = bar size; values bend, hook
        KIND_HOOP_U = 11,    // U stirrup, open at the second corner's y: corners; code = size; bend, hook
        KIND_TIE = 12,       // cross tie: ends; code = bar size; values a, b, c
        KIND_SECTION = 13,   // bar in cut: centre; code = shape; values[0] radius; text
        KIND_GRID = 14,      // table grid: points are (x, 0) per vertical line then (0, y) per
                             // horizontal line; a = vertical count, b = horizontal count; code
        KIND_COUNT = 15
    };
    struct Primitive {
        Kind kind = KIND_SEG;
        long attribute = 0;
        CRecord* mark = nullptr;
        long code = 0;
        int flag = 0;
        std::vector<MKT_Vector2d> points;
        double values[3] = {0.0, 0.0, 0.0};
        long text = -1;  // index into get_Array_String, -1 none
        long a = 0, b = 0;
        long first_number = 0;  // control records: their numbers' start in the number array
        long first_np = 0;      // the count array's size when pushed (kept in the stored form)
        void* data = nullptr;   // control records: not stored (16/17: the dimension style)
    };

    CKT_Draw() = default;
    ~CKT_Draw() override = default;

    // ---- state -------------------------------------------------------------
    // The drawing's origin on its sheet.
    void set_starting_point(double x, double y) { mo_Start.set(x, y); }
    const MKT_Vector2d& get_starting_point() const { return mo_Start; }
    // The table the attribute indices refer to (not owned; null: none).
    void set_entity_attributes(std::vector<CTALM_Entity_Attribute>* table) { mp_Attributes = table; }
    std::vector<CTALM_Entity_Attribute>* get_entity_attributes() const { return mp_Attributes; }
    // The attribute of index i in the table, null without one or outside it.
    const CTALM_Entity_Attribute* inq_entity_attribute(long i) const;

    void push_attribute(long kind) { ml_Attribute = kind; }
    long get_attribute() const { return ml_Attribute; }
    // Following primitives belong to record; null ends the mark.
    void push_mark_record(CRecord* record) { mp_Mark = record; }
    CRecord* get_mark_record() const { return mp_Mark; }

    // ---- primitives --------------------------------------------------------
    void push_seg(double x1, double y1, double x2, double y2);
    // n points, x and y alternating, joined by lines; fewer than two push nothing.
    void push_seg(int n, const double* xy);
    void push_seg(int n, std::initializer_list<double> xy);
    // Open polylines; fewer than two points push nothing.
    void push_ply(int n, const double* xy);
    void push_ply(int n, std::initializer_list<double> xy);
    void push_ply(const std::vector<MKT_Vector2d>& points);
    // Rectangle by two opposite corners; by a corner p1, the directions
    // p1 -> p2 (width) and p1 -> p3 (height) and the sizes w, h.
    void push_rect(int kind, double x1, double y1, double x2, double y2);
    void push_rect(int kind, const MKT_Vector2d& p1, const MKT_Vector2d& p2, const MKT_Vector2d& p3, double w,
                   double h);
    // Member in cut: rectangle, with its diagonals when flag is set.
    void push_rectx(int flag, double x1, double y1, double x2, double y2);
    void push_circle(int kind, double cx, double cy, double r);
    // Text drawn with the current attribute (height, width, alignment).
    void push_text(double x, double y, const char* text);
    void push_ctl_text(unsigned code, double x, double y, const char* text);
    // Control record (see the head of this file).
    void push_ctl(unsigned code, long a, long b, void* data);
    // Leader polyline; flag 1 puts a dot at its first point.
    void push_guide_ply(long code, const std::vector<MKT_Vector2d>& points, int flag);
    // Arrow from tail to tip; a head length, b head width, c non-zero filled.
    void push_arrow1(long code, const MKT_Vector2d& tip, const MKT_Vector2d& tail, double a, double b, double c);
    // Closed hoop with two hooks at the corner (x2, y2); U stirrup open at
    // y2; cross tie from (x1, y1) to (x2, y2) with hooks a (at the first
    // end), b (at the second) and bend diameter c. size: bar size id.
    void push_hoop_ply(long size, double x1, double y1, double x2, double y2, double bend, double hook);
    void push_hoopU(long size, double x1, double y1, double x2, double y2, double bend, double hook);
    void push_tie(long size, double x1, double y1, double x2, double y2, double a, double b, double c);
    // One bar in cut: shape from REBAR_SECTION_SHAPE_ID (-1 draws the
    // substitute, a plain circle), optional text, centre and radius.
    void draw_section(long shape, const char* text, double x, double y, double r);
    // Table grid: vertical lines at the first nx of xs, horizontal lines at
    // the first ny of ys, each across the whole grid.
    void push_grid(int kind, unsigned nx, unsigned ny, const std::vector<double>& xs, const std::vector<double>& ys);

    const std::vector<Primitive>& get_primitives() const { return mo_Primitives; }
    // Clears each primitive's mark that keep refuses; returns how many.
    template <class Keep>
    long drop_marks_unless(Keep&& keep) {
        long dropped = 0;
        for (Primitive& p : mo_Primitives)
            if (p.mark && !keep(p.mark)) {
                p.mark = nullptr;
                ++dropped;
            }
        return dropped;
    }
    std::vector<float>& get_Array_Boundary_Ply_Point() { return mo_Numbers; }
    const std::vector<float>& get_Array_Boundary_Ply_Point() const { return mo_Numbers; }
    std::vector<CString>& get_Array_String() { return mo_Strings; }
    const std::vector<CString>& get_Array_String() const { return mo_Strings; }
    std::vector<long>& get_Array_Boundary_Ply_Np() { return mo_Counts; }
    const std::vector<long>& get_Array_Boundary_Ply_Np() const { return mo_Counts; }
    // A primitive's text, "" for none.
    const char* inq_text(const Primitive& p) const;
    // A control record's numbers: first and count, inside the number array
    // (a count that runs past the array's end is cut to it).
    void inq_numbers(const Primitive& p, long& first, long& count) const;
    // Points control records 16 and 17 to the dimension style (after a read).
    void set_dimension_style(CVORN_DimStyleTableRecord* style);

    // ---- geometry ----------------------------------------------------------
    // What a primitive looks like as lines (drawing coordinates): each inner
    // vector one open line (a closed outline repeats its first point).
    // Texts and control records give none; a filled section symbol gives its
    // outline.
    void outline(const Primitive& p, std::vector<std::vector<MKT_Vector2d>>& lines) const;
    // Extent of the primitives of record (mode 1; mode 0: of every
    // primitive), drawing coordinates, texts by their box: 1, 0 with range
    // left empty when there are none.
    int Mark_inq_bounding_box(int mode, CRecord* record, MKT_RangeUV& range) const;

    // ---- attributes and highlight ------------------------------------------
    // Every primitive of attribute from takes to.
    void change_attribute(long from, long to);
    // Highlights record's primitives (mode 1) by giving them attribute
    // (index) and remembers their own; the previous highlight is recovered
    // first. Answers the number of primitives highlighted.
    long Mark_Record_highlight_set_new2(CRecord* record, long mode, long attribute, long reserved);
    // Gives the highlighted primitives their own attributes back.
    void Mark_Record_highlight_recover();
    int is_highlighted() const { return !mo_Highlight.empty(); }

    // ---- record ------------------------------------------------------------
    // Removes every primitive and array (the children stay) and sets the
    // attribute back to 0 and the mark to none.
    void empty() override;
    // Marks on records that went are cleared.
    long release_links(const gone_records& gone) override;
    int is_empty() override { return mo_Primitives.empty() && CRecord::is_empty() ? 1 : 0; }
    // The record part, then the primitives (marks and data pointers point to
    // the same records and styles), arrays, starting point, attribute table,
    // current attribute and mark. A highlight on the source is not copied.
    void copy(CRecord* other) override;
    CKT_Draw& operator=(const CKT_Draw& other);
    // The record part, then the drawing's own part (versioned). Reading
    // checks every count against what the archive holds and every index
    // against its array; a damaged drawing throws the archive's CString and
    // is left empty.
    void Serialize(CArchive& ar) override;
    // Each primitive as lines and texts to the thread's display sink; nothing
    // while mb_DisplayApart is set.
    void disp_ele() override;
    // Set (per thread) by a view that shows drawings from their primitives
    // itself, around building its display list of the other records; picks
    // still see the lines.
    static thread_local int mb_DisplayApart;

    // ---- virtual operations ------------------------------------------------
    // The primitives as DXF entities through the matrix (null: identity),
    // offset by origin (x, y; null: the starting point); the dimension
    // records as DIMENSION entities in their style, which is declared to
    // the writer when it does not know it yet. flag 1: the caller
    // wraps the drawing in a block it opens and closes itself. Answers the
    // number of entities written.
    virtual int create_ACAD_entities(CDxfOut& out, double* origin, int flag, CMatrix* matrix);
    // Arrow head length and width (cm) the drawing's dimensions use.
    virtual void inq_arrow_size(double& length, double& width);
    // The entity attribute (index) of the texts of the dimension records
    // (16, 17) in the DXF file; -1 (the default): the record's own.
    virtual long inq_dimension_text_attribute() const { return -1; }
    // Piecewise-linear map of x and y: xs (and ys) hold pairs (from, to) in
    // increasing from order; a coordinate between two froms goes linearly
    // between their tos, beyond the ends it moves with the nearest pair.
    // Fewer than one pair leaves that axis as it is.
    virtual void scale2D_compute(std::vector<double>& xs, std::vector<double>& ys);
    // Moves each text whose box overlaps the box of an earlier text by
    // (dx, dy) until it is free (at most 100 steps).
    virtual void process_overlapping(double dx, double dy);

    // Stored version of the drawing's own part.
    static constexpr int kDrawVersion = 1;

private:
    Primitive& add(Kind kind);
    long add_text(const char* text);
    void copy_from(const CKT_Draw& other);

    std::vector<Primitive> mo_Primitives;
    std::vector<float> mo_Numbers;
    std::vector<long> mo_Counts;
    std::vector<CString> mo_Strings;
    // Highlighted primitives and their own attributes.
    std::vector<std::pair<size_t, long>> mo_Highlight;
    std::vector<CTALM_Entity_Attribute>* mp_Attributes = nullptr;
    CRecord* mp_Mark = nullptr;
    long ml_Attribute = 0;
    MKT_Vector2d mo_Start;
};
