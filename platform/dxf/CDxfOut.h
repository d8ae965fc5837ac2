#pragma once
// The drawing-file writer of the drawing exports: one writer per output
// file. The caller sets the scale, declares its layers, hands over records
// (or plain primitives) layer by layer, may define blocks and insert them,
// and saves.
//
// What is written: always an AutoCAD 2000 DXF file (AC1015), whatever
// version and type the caller names: no DWG writer exists here, so a "dwg"
// save writes the same DXF content under a name ending in ".dxf"
// (output_path). Texts and names are stored in code page 950 with the
// header's $DWGCODEPAGE set to ANSI_950, so CAD programs read the Chinese
// right; texts use the style "CHINESE", whose record names the font txt.shx
// (group 3) and the traditional Chinese big font chineset.shx (group 4).
// The header gives the units ($INSUNITS, centimetres unless set_units
// says otherwise), the extents of what was written ($EXTMIN, $EXTMAX) and
// the dimension style in force; the active viewport is centred on the
// extents, high enough to show them whole.
//
// Nothing reaches the disk before save_file: the entities are kept in memory
// and written in one pass, through a temporary file that replaces the target
// only when complete. A name or text that code page 950 cannot hold is
// refused: the writer remembers the first such record and save_file then
// writes nothing. Entities with a coordinate that is not finite, texts with
// no height, and entities on a layer without a name are left out and
// counted (get_skipped). Those left out for a number that is not finite are
// counted apart too (get_non_finite): the drawing would lack them, so
// save_file then writes nothing and says how many.
//
// Coordinates are drawing coordinates times the scale: md_Scale[0..2] for
// x, y and z (sizes and radii take the x factor, text heights the y factor).
// md_Scale[3] is the size of POINT entities ($PDSIZE) in drawing units.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CString.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class CRecord;

class CDxfOut {
public:
    CDxfOut();
    ~CDxfOut();
    CDxfOut(const CDxfOut&) = delete;
    CDxfOut& operator=(const CDxfOut&) = delete;

    double md_Scale[4] = {1.0, 1.0, 1.0, 2.0};

    // The choices the export dialogs show: "ACAD 2000", the version every
    // save writes (AC1015), and "DWG", "DXF" (both write DXF).
    static const std::vector<CString>& get_FileVersions();
    static const std::vector<CString>& get_FileTypes();
    // The name a save really writes: a ".dxf" extension (any case) kept, a
    // ".dwg" one replaced by ".dxf", any other name with ".dxf" appended.
    static CString output_path(const CString& path);
    // Whether the file at path is a DXF file this program wrote (its first
    // group the comment "VORN_TALM" that save_file writes).
    static bool is_written_here(const std::string& path);
    // A name made safe as part of a file name: path separators, control
    // characters and the characters Windows refuses become '_', ".." becomes
    // "__", and a name that is empty or starts with a dot gets a leading '_'.
    static CString file_name_part(const CString& name);

    // Starts an empty drawing: 1.
    int open_file_new();
    // Declares a layer (UTF-8 name; colour 0x00BBGGRR; value: line pattern,
    // 0 continuous, else dashed; width: the drawing settings' line width).
    // A second declaration of a name changes its colour, value and width.
    // 0 when the name is empty, holds a character DXF refuses in names
    // (<>/\":;?*|=` or a control character) or one code page 950 cannot
    // hold (then the save is refused too).
    int add_layer(const char* name, unsigned int color, short value, int width = 1);
    // The layer's lineweight (group 370, hundredths of a millimetre) for a
    // line width of the drawing settings: 1 or less the default lineweight
    // (-3, AutoCAD's 0.25 mm), n the standard lineweight nearest n x 0.25 mm
    // (2: 0.50 mm, 3: 0.70 mm).
    static int lineweight_of(int width);
    // The units of the file's numbers ($INSUNITS), by the length of one
    // unit in centimetres: 0.1 millimetres (4), 1 centimetres (5, the
    // default), 100 metres (6), 2.54 inches (1), 30.48 feet (2); any other
    // length leaves the file without units (0).
    void set_unit_length(double cm);
    // A dimension style (a DIMSTYLE record; the first one declared is the
    // header's $DIMSTYLE). Sizes in drawing units, scaled as coordinates
    // (md_Scale[0]): arrow size, text gap, extension line beyond the
    // dimension line (d1), offset of the extension line from the measured
    // point (d2) and text height; d3 (the arrow's width) and d4 have no
    // DIMSTYLE field. overall: DIMSCALE; linear: the length a text shows
    // for one drawing unit (DIMLFAC, divided by the scale); decimals: DIMDEC;
    // text_above: DIMTAD. text_style: a text style of the file, "CHINESE"
    // for any other name. flags: the arrow kind, not stored. A second
    // declaration of a name changes it. 0 for a name that cannot be a
    // table name.
    int create_DimStyleTableRecord(const char* name, long flags, double arrow, double gap, const char* text_style,
                                   double d1, double d2, double d3, double d4, double text_height,
                                   double overall = 1.0, double linear = 1.0, long decimals = 0, long text_above = 1);
    int dim_style_exists(const char* name) const;

    // Writes the geometry of the records on the layer: points, curves
    // (polylines, circles and arcs, B-spline curves as SPLINE entities,
    // other curves through their display points), texts, and solids as
    // their edges. Records of other kinds are passed over. Answers the
    // number of entities added.
    long process_ele(const std::vector<CRecord*>& list, const char* layer);
    long process_ele(CRecord* record, const char* layer);
    // The edges of a solid record as polylines (an extrusion: its two
    // section rings, closed, and one line per corner; a body of triangles:
    // every side not shared by two triangles of one plane). 0 when the
    // record is no solid.
    static int solid_edges(CRecord* record, std::vector<std::vector<MKT_Vector3d>>& edges);

    // Plain primitives, in drawing coordinates (before the scale). Each
    // answers 1 when the entity was kept, else 0. `what` names the record in
    // the message when a text cannot be stored.
    int add_point(const MKT_Vector3d& p, const char* layer);
    int add_line(const MKT_Vector3d& a, const MKT_Vector3d& b, const char* layer);
    // A polyline through the points; bulges (tan of a quarter of each
    // segment's arc angle, counter-clockwise positive) when given, one per
    // point. Points in one horizontal plane give an LWPOLYLINE, others a 3-D
    // POLYLINE (bulges dropped); two points without bulge give a LINE.
    int add_polyline(const std::vector<MKT_Vector3d>& points, const std::vector<double>* bulges, bool closed,
                     const char* layer);
    // A circle, or an arc from a0 to a1 (degrees, counter-clockwise) when
    // a0 != a1, in the horizontal plane through the centre.
    int add_circle(const MKT_Vector3d& center, double radius, double a0, double a1, const char* layer);
    // A B-spline curve (a SPLINE entity): its degree (1 or more), its
    // control points, their weights (none: all 1, a plain spline; else one
    // a point, each above 0: a rational one) and its knot vector in the
    // canonical form, every distinct knot repeated as often as its
    // multiplicity (canonical_knots): as many as the points and the degree
    // and one more, never falling. 0, and nothing kept, for a curve that is
    // none of that (counted with get_skipped).
    int add_spline(int degree, const std::vector<MKT_Vector3d>& points, const std::vector<double>& weights,
                   const std::vector<double>& knots, const char* layer);
    // The knot vector of distinct knots and their multiplicities: each knot
    // repeated as often as its multiplicity says (a multiplicity below 1
    // counts once). Empty when the lists' lengths differ.
    static std::vector<double> canonical_knots(const std::vector<double>& distinct,
                                               const std::vector<int>& multiplicity);
    // A text (UTF-8) at p, its baseline turned `rotation` degrees from x,
    // placement code 1..9 as CKT_String's (1 left-bottom, 5 centre, 9
    // right-top), character width and height.
    int add_text(const char* text, const MKT_Vector3d& p, double width, double height, double rotation,
                 long placement, const char* layer, const char* what = nullptr);

    // A linear dimension (a DIMENSION entity) in the named dimension style
    // (declared with create_DimStyleTableRecord; an unknown name gets the
    // default sizes), on the layer: the measured points p1 and p2 (the
    // extension lines' origins), a point of the dimension line, and either
    // aligned with p1 -> p2 or measuring along `angle` degrees (0 along x,
    // 90 along y); the text's middle at text_mid; text "" shows the
    // measured length. What the dimension shows is what is added between
    // dimension_open and dimension_close (lines and texts in drawing
    // coordinates, on their own layers): it becomes the dimension's
    // anonymous block ("*D<n>"), as AutoCAD keeps it; the entity goes where
    // entities went before dimension_open (model space or the open block).
    // 0 when a number is not finite or a dimension is open already.
    int dimension_open(bool aligned, const MKT_Vector3d& p1, const MKT_Vector3d& p2, const MKT_Vector3d& on_line,
                       double angle, const MKT_Vector3d& text_mid, const char* text, const char* style,
                       const char* layer);
    int dimension_close();

    // Blocks: entities added between block_open and block_close go into the
    // block. A block opened twice keeps its first definition (0).
    int block_exists(const char* name) const;
    int block_open(const char* name, const MKT_Vector3d& base);
    int block_close();
    // Places the block at p, scaled by sx, sy and turned `angle` degrees.
    int insert_block(const char* name, const MKT_Vector3d& p, double sx, double sy, double angle, const char* layer);

    // Writes the file (output_path(path)) and answers 1; 0 with
    // get_error() when nothing was written: a record refused earlier,
    // entities left out for numbers that are not finite, the folder or file
    // not writable, the disk full. version and type are recorded only (see
    // above).
    int save_file(const char* path, const char* version, const char* type);

    const CString& get_error() const { return mo_Error; }
    long get_skipped() const { return ml_Skipped; }
    long get_non_finite() const { return ml_NonFinite; }
    long get_entity_count() const;
    // The file the last successful save wrote.
    const CString& get_saved_path() const { return mo_Saved; }

    struct Impl;

private:
    std::unique_ptr<Impl> m;
    CString mo_Error;
    CString mo_Saved;
    long ml_Skipped = 0;
    long ml_NonFinite = 0;
    int ml_Units = 5;
    // Counts an entity left out (and apart, one whose numbers are not
    // finite): 0.
    int drop(bool not_finite) {
        ++ml_Skipped;
        if (not_finite) ++ml_NonFinite;
        return 0;
    }
};
