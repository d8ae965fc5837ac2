#pragma once
// The DXF reader of the drawing import: every entity of a DXF file (model
// space and block definitions, in file order) becomes one CDxf_Element that
// the import turns into a record.
//
// Kinds and what they hold (coordinates three numbers per point):
//   "Point3d"   POINT: the point.
//   "Ployline"  LINE, LWPOLYLINE, POLYLINE: the vertices (a closed polyline
//               repeats its first vertex at the end); point count.
//   "Circle"    CIRCLE: the centre; radius; angle 0. ARC: the centre, the
//               start and the end point; radius; angle 2 pi (the mark of an
//               arc given by its end points); flag 1 (counter-clockwise).
//   "Ellipse"   ELLIPSE: the centre, the start and the end point; first size
//               the major, second the minor radius; rotation the major axis'
//               angle (radians).
//   "Spline"    SPLINE: the control points, then the distinct knot values,
//               then their multiplicities, then the weights when any weight
//               differs from 1; point, knot and weight counts; order.
//   "String"    TEXT and MTEXT: the insertion point (a TEXT placed other
//               than left on its baseline: its alignment point); text (an
//               MTEXT's chunks joined); first size the
//               height, second the character width; rotation (radians);
//               flag the placement code 1..9.
//   "Block"     the start of a block definition: text the block's name.
//   "EndBlock"  its end.
// Layer and colour (0x00BBGGRR of the entity's index colour, by layer
// resolved) come with every element. Texts and names are UTF-8: a file
// whose $DWGCODEPAGE names code page 950, or whose text is not UTF-8, is
// read as code page 950. The reader is our own single pass over the
// groups (the DXF library's reading takes ten times as long).
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "CString.h"

class CDxf_Element {
public:
    CString mo_Kind;
    std::vector<double> mo_Coords;
    double md_Radius = 0;
    double md_Angle = 0;
    double md_Rotation = 0;
    double md_Size1 = 0;
    double md_Size2 = 0;
    long ml_PointCount = 0;
    long ml_KnotCount = 0;
    long ml_WeightCount = 0;
    long ml_Order = 0;
    int16_t mn_Flag = 0;
    CString mo_Layer;
    CString mo_Text;
    uint32_t mu_Color = 0;
};

class CDxfIN {
public:
    // Appends one element per entity (the caller deletes them); 1, or 0
    // when the file cannot be opened or is no DXF (then nothing is
    // appended), the reason in get_error(). The file is a regular file of at
    // most 1 GB. Refused, naming the line: a list count of an entity
    // (LWPOLYLINE vertices, SPLINE knots, control and fit points, LEADER
    // vertices) that is not the number of items following it, a line where
    // a group code should stand that holds none, a real number group that
    // holds no finite number, a file that ends before its closing "EOF"
    // group (cut short) or holds no section, an entity outside any section,
    // a VERTEX or SEQEND without its POLYLINE, a POLYLINE without its
    // SEQEND (its closing would be lost), a SPLINE given by fit points only,
    // and a file past the reader's caps (20 million entities, 21,333,333
    // points): nothing is cut or left out quietly.
    int ImportDxfFile(const char* path, std::vector<CDxf_Element*>& out);
    int ImportDxfStream(std::istream& in, std::vector<CDxf_Element*>& out);
    const std::string& get_error() const { return mo_Error; }

private:
    int import_text(const std::string& text, std::vector<CDxf_Element*>& out);
    std::string mo_Error;
};
