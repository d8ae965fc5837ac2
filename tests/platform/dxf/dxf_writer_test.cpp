// The DXF writer read back by ezdxf: each primitive or record becomes the
// entity a CAD program expects, with its layer, geometry and text; the text
// style names its SHX font and big font, dimension records become DIMENSION
// entities in their style, line widths become layer lineweights and the
// header gives units, extents and a view on them; Chinese names come back
// intact; what code page 950 cannot hold is refused without
// a file; bad numbers never reach the file; a folder that cannot be written
// fails the save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CDxfIN.h"
#include "CDxfOut.h"
#include "CKT_Brep.h"
#include "CKT_Circle.h"
#include "CKT_Draw.h"
#include "CMatrix.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "CVORN_DimStyleTableRecord.h"
#include "CVORN_SolidModel_Extrude.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// VORN_DXF_DUMP has to be defined by the build as a string literal, since it initialises a plain C
// string; dump() passes it to Python as the script to run.
const char* kDump = VORN_DXF_DUMP;

// What ezdxf reads of the file, one line per item (see dxf_dump.py).
std::vector<std::string> dump(const vorn_test::TempDir& dir, const std::string& path) {
    // The arguments go as a list with the interpreter named by its full path, so the lookup does
    // not depend on PATH.
    vorn_test::ProcessRun run = vorn_test::run_process({"/usr/bin/python3", kDump, path}, dir);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a vector. After a failed run the callers still get whatever was printed, so
    // they check the size before indexing.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keeps the lines that begin with none of the listed prefixes, in file order. rfind(prefix, 0)
// tests position 0 only: it gives 0, which is false, when the line starts with the prefix and
// npos, which is true, otherwise. So one match breaks the chain of && and drops the line. "style "
// does not match a "dimstyle " line, hence both are listed. A new kind of non-entity line in the
// dump needs its prefix here, or it is compared as an entity.
std::vector<std::string> entities(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("version", 0) && l.rfind("codepage", 0) && l.rfind("layer ", 0) && l.rfind("block ", 0) &&
            l.rfind("audit", 0) && l.rfind("header ", 0) && l.rfind("vport ", 0) && l.rfind("style ", 0) &&
            l.rfind("dimstyle ", 0))
            out.push_back(l);
    return out;
}

// One drawing and the complete, ordered list of entity lines it must give. An extra, absent or
// reordered entity fails the case, unlike File_Case below, which looks for single lines.
struct Case {
    const char* what;
    // Runs on a writer that is already open and has layer L1; the test loop does the saving
    // afterwards, so a case must not save by itself.
    std::function<void(CDxfOut&)> add;
    std::vector<std::string> expected;  // entity lines
};

TEST(DxfWriter, EachPrimitiveAndRecordReadsBackAsItsEntity) {
    // Builds a text record whose direction comes from its plane: the x axis is the unit vector at
    // deg and the y axis is that turned a quarter further. For 90 degrees they are (0,1,0) and
    // (-1,0,0), which must read back as rot=90.00.
    auto text = [](const char* s, double x, double y, long code, double deg) {
        auto* t = new CKT_String;
        t->set_string(s);
        // The two sizes differ on purpose: the expected h=40.00 shows that the second one becomes
        // the DXF text height.
        t->set_text_size(30, 40);
        t->set_placement(code);
        MKT_ReferencePlane plane;
        const double r = deg * M_PI / 180.0;
        plane.set(MKT_Vector3d(x, y, 0), MKT_Vector3d(std::cos(r), std::sin(r), 0), MKT_Vector3d(-std::sin(r), std::cos(r), 0));
        t->set_plane(plane);
        // The caller owns the record. The cases pass .get() of the temporary straight to
        // process_ele, which works because the temporary lives until the end of that full
        // expression.
        return std::unique_ptr<CKT_String>(t);
    };
    // Placement codes read back as DXF horizontal and vertical alignment pairs: 1 gives 0,0 (left,
    // baseline), 5 gives 1,2 (centre, middle) and 9 gives 2,3 (right, top). Layers such as 大梁單線
    // are named by the entity alone, without add_layer, and the audit line must still be 0.
    const std::vector<Case> cases = {
        {"point record", [](CDxfOut& o) { CKT_Point3d p(MKT_Vector3d(1, 2, 3)); o.process_ele(&p, "L1"); },
         {"POINT L1 1.00,2.00,3.00"}},
        {"two-point polyline record is a line",
         [](CDxfOut& o) {
             CKT_Polyline p;
             // Exactly two points make a LINE; from three points on, the record becomes a polyline
             // entity.
             p.init(3, std::vector<MKT_Vector3d>{{0, 0, 0}, {100, 50, 0}});
             o.process_ele(&p, "大梁單線");
         },
         {"LINE 大梁單線 0.00,0.00,0.00 100.00,50.00,0.00"}},
        {"flat polyline record",
         [](CDxfOut& o) {
             CKT_Polyline p;
             // All three points share z = 5, so the flat LWPOLYLINE form is expected. Its dump
             // line gives only x, y and bulge, so the height does not appear in the expected text.
             p.init(3, std::vector<MKT_Vector3d>{{0, 0, 5}, {10, 0, 5}, {10, 10, 5}});
             o.process_ele(&p, "L1");
         },
         {"LWPOLYLINE L1 closed=0 0.00,0.00,b=0.00 10.00,0.00,b=0.00 10.00,10.00,b=0.00"}},
        {"3-D polyline record",
         [](CDxfOut& o) {
             CKT_Polyline p;
             // The last point leaves the plane of the others (z = 30 against 0), which an
             // LWPOLYLINE cannot hold as it has one elevation for all its vertices; hence the
             // older POLYLINE with z at each vertex.
             p.init(3, std::vector<MKT_Vector3d>{{0, 0, 0}, {10, 0, 0}, {10, 0, 30}});
             o.process_ele(&p, "L1");
         },
         {"POLYLINE L1 closed=0 0.00,0.00,0.00 10.00,0.00,0.00 10.00,0.00,30.00"}},
        {"polyline with an arc",
         [](CDxfOut& o) {
             // A DXF bulge is the tangent of a quarter of the arc's angle and belongs to the
             // segment that starts at its vertex. Here 1.0 = tan(45°) means a half circle over the
             // chord of 20, so a radius of 10. The array holds one value per vertex, and the last
             // one is 0 as no segment follows it in an open polyline.
             std::vector<double> b = {1.0, 0.0};
             o.add_polyline({{0, 0, 0}, {20, 0, 0}}, &b, false, "L1");
         },
         {"LWPOLYLINE L1 closed=0 0.00,0.00,b=1.00 20.00,0.00,b=0.00"}},
        {"circle record",
         [](CDxfOut& o) {
             CKT_Circle c;
             c.init(MKT_Vector3d(5, 6, 0), 7);
             o.process_ele(&c, "L1");
         },
         {"CIRCLE L1 5.00,6.00,0.00 r=7.00"}},
        {"arc record",
         [](CDxfOut& o) {
             CKT_Circle c;
             c.init(MKT_Vector3d(0, 0, 0), 10);
             // The record takes radians while a DXF ARC holds degrees: 0 to pi/2 must read back as
             // 0.00..90.00.
             c.set_angle(0, M_PI / 2);
             o.process_ele(&c, "L1");
         },
         {"ARC L1 0.00,0.00,0.00 r=10.00 0.00..90.00"}},
        {"Chinese text, left on the baseline",
         [&](CDxfOut& o) { o.process_ele(text("梁B1 30X60", -60, 308, 1, 0).get(), "單柱名"); },
         {"TEXT 單柱名 \"梁B1 30X60\" at=-60.00,308.00,0.00 h=40.00 rot=0.00 align=0,0 style=CHINESE"}},
        {"text centred, turned",
         [&](CDxfOut& o) { o.process_ele(text("C1", 10, 20, 5, 90).get(), "L1"); },
         {"TEXT L1 \"C1\" at=10.00,20.00,0.00 h=40.00 rot=90.00 align=1,2 style=CHINESE"}},
        {"text right-top",
         [&](CDxfOut& o) { o.process_ele(text("2F", 0, 0, 9, 0).get(), "L1"); },
         {"TEXT L1 \"2F\" at=0.00,0.00,0.00 h=40.00 rot=0.00 align=2,3 style=CHINESE"}},
        {"extruded solid as its edges",
         [](CDxfOut& o) {
             CVORN_SolidModel_Extrude s;
             // Three outline points and a length of 100 give five entities: the bottom ring, the
             // top ring and three upright edges. Both ring lines read the same because the dump
             // shows no elevation for an LWPOLYLINE.
             s.set(MKT_ReferencePlane(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 100);
             o.process_ele(&s, "L1");
         },
         {"LWPOLYLINE L1 closed=1 0.00,0.00,b=0.00 10.00,0.00,b=0.00 10.00,10.00,b=0.00",
          "LWPOLYLINE L1 closed=1 0.00,0.00,b=0.00 10.00,0.00,b=0.00 10.00,10.00,b=0.00",
          "LINE L1 0.00,0.00,0.00 0.00,0.00,100.00", "LINE L1 10.00,0.00,0.00 10.00,0.00,100.00",
          "LINE L1 10.00,10.00,0.00 10.00,10.00,100.00"}},
        {"triangle solid: a square face gives its four sides, not its diagonal",
         [](CDxfOut& o) {
             CKT_Brep b;
             // Each three points are one triangle. The two triangles share the edge (0,0)-(10,10)
             // and lie in one plane, so that edge is inside the square and must not be drawn,
             // which leaves four lines.
             b.set_triangles({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}, {10, 10, 0}, {0, 10, 0}});
             o.process_ele(&b, "L1");
         },
         {"LINE L1 0.00,0.00,0.00 10.00,0.00,0.00", "LINE L1 10.00,0.00,0.00 10.00,10.00,0.00",
          "LINE L1 0.00,10.00,0.00 10.00,10.00,0.00", "LINE L1 0.00,0.00,0.00 0.00,10.00,0.00"}},
        {"scale applies to coordinates and text height",
         [](CDxfOut& o) {
             // The scale is set before anything is added. It multiplies points and text height
             // alike: (1,2) becomes (10,20) and the height 2 becomes 20.
             o.md_Scale[0] = o.md_Scale[1] = o.md_Scale[2] = 10;
             o.add_line({1, 2, 0}, {3, 4, 0}, "L1");
             o.add_text("A", {1, 1, 0}, 1, 2, 0, 1, "L1");
         },
         {"LINE L1 10.00,20.00,0.00 30.00,40.00,0.00",
          "TEXT L1 \"A\" at=10.00,10.00,0.00 h=20.00 rot=0.00 align=0,0 style=CHINESE"}},
        {"block defined once, inserted twice",
         [](CDxfOut& o) {
             EXPECT_EQ(o.block_exists("柱斷面"), 0);
             // block_open gives 1 for a new name, and what is added until block_close goes into
             // the block; the line below is therefore not among the expected entities.
             EXPECT_EQ(o.block_open("柱斷面", {0, 0, 0}), 1);
             o.add_line({0, 0, 0}, {10, 0, 0}, "L1");
             EXPECT_EQ(o.block_close(), 1);
             EXPECT_EQ(o.block_exists("柱斷面"), 1);
             // Opening a name that is already defined gives 0 and opens nothing, so the inserts
             // that follow land in the drawing itself. Callers have to test the result before they
             // add the block's contents.
             EXPECT_EQ(o.block_open("柱斷面", {0, 0, 0}), 0);
             o.insert_block("柱斷面", {100, 0, 0}, 1, 1, 0, "L1");
             o.insert_block("柱斷面", {0, 100, 0}, 2, 2, 90, "L1");
         },
         {"INSERT L1 柱斷面 at=100.00,0.00,0.00 scale=1.00,1.00 rot=0.00",
          "INSERT L1 柱斷面 at=0.00,100.00,0.00 scale=2.00,2.00 rot=90.00"}},
        {"drawing primitives through the matrix, on their kinds' layers",
         [](CDxfOut& o) {
             std::vector<CTALM_Entity_Attribute> table(2);
             table[0].mo_Layer = "梁線";
             table[1].mo_Layer = "梁名";
             table[1].mf_TextSize1 = 9;
             table[1].mf_TextSize2 = 12;
             table[1].ml_Placement = 5;
             // A pushed attribute is an index into the table and holds for the primitives pushed
             // after it: the segment, rectangle and circle take 梁線, the text takes 梁名 along with
             // its height 12 and placement 5.
             CKT_Draw d;
             d.set_entity_attributes(&table);
             // The starting point is added to the coordinates pushed after it, and the matrix then
             // moves the result. The text at (25,10) becomes (125,10) and, after the shift of 1000
             // in y, (125,1010).
             d.set_starting_point(100, 0);
             d.push_attribute(0);
             d.push_seg(0, 0, 50, 0);
             d.push_rect(0, 0, 0, 10, 20);
             d.push_circle(0, 5, 5, 2);
             d.push_attribute(1);
             d.push_text(25, 10, "B1 (30X60)");
             CMatrix m = CMatrix::translation(MKT_Vector3d(0, 1000, 0));
             // The result is the number of entities made, one for each of the four primitives;
             // attribute changes do not count.
             EXPECT_EQ(d.create_ACAD_entities(o, nullptr, 0, &m), 4);
         },
         {"LINE 梁線 100.00,1000.00,0.00 150.00,1000.00,0.00",
          "LWPOLYLINE 梁線 closed=0 100.00,1000.00,b=0.00 110.00,1000.00,b=0.00 110.00,1020.00,b=0.00 "
          "100.00,1020.00,b=0.00 100.00,1000.00,b=0.00",
          "CIRCLE 梁線 105.00,1005.00,0.00 r=2.00",
          "TEXT 梁名 \"B1 (30X60)\" at=125.00,1010.00,0.00 h=12.00 rot=0.00 align=1,2 style=CHINESE"}},
        {"no text height, no layer, no radius: left out",
         [](CDxfOut& o) {
             EXPECT_EQ(o.add_text("X", {0, 0, 0}, 1, 0, 0, 1, "L1"), 0);
             EXPECT_EQ(o.add_line({0, 0, 0}, {1, 1, 0}, ""), 0);
             EXPECT_EQ(o.add_circle({0, 0, 0}, 0, 0, 0, "L1"), 0);
             // Left-out entities are counted, but only those dropped for non-finite numbers stop
             // the save. With that second count at 0, this drawing is still written with its one
             // good line.
             EXPECT_EQ(o.get_skipped(), 3);
             EXPECT_EQ(o.get_non_finite(), 0);
             o.add_line({0, 0, 0}, {1, 1, 0}, "L1");
         },
         {"LINE L1 0.00,0.00,0.00 1.00,1.00,0.00"}},
    };
    vorn_test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDxfOut out;
        // Every case gets a fresh writer, because layers, blocks, scale and the skip counters all
        // belong to the writer. The file name is reused, so each save also replaces the file of
        // the case before.
        ASSERT_EQ(out.open_file_new(), 1);
        out.add_layer("L1", 0x0000FF, 0);
        c.add(out);
        const std::string path = dir.file("case.dxf");
        // The version asked for does not choose the format: a request for "ACAD 2004" still reads
        // back as AC1015.
        ASSERT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 1) << out.get_error().str();
        const std::vector<std::string> lines = dump(dir, path);
        // Stops the case here when the dump came back short, since the next lines index lines[0]
        // and lines[1] and call back().
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "version AC1015");
        EXPECT_EQ(lines[1], "codepage ANSI_950");
        EXPECT_EQ(lines.back(), "audit 0");
        EXPECT_EQ(entities(lines), c.expected);
    }
}

// A drawing whose dimension texts go on a kind of their own, as the beam
// drawings' do.
class Dimensioned_Draw : public CKT_Draw {
public:
    // Index 1 of the attribute table. The dimension lines stay on the layer of the pushed
    // attribute 0, while the measured texts go to the layer of this entry.
    long inq_dimension_text_attribute() const override { return 1; }
};

// Each wanted line has to match one whole dump line, but order does not matter and other lines may
// be there. This suits header and table records, which appear next to entries the case does not
// care about.
struct File_Case {
    const char* what;
    std::function<void(CDxfOut&)> add;
    std::vector<std::string> present;  // dump lines the file must give
};

TEST(DxfWriter, StylesDimensionsLineweightsAndHeaderReadBack) {
    // Declared ahead of the cases because the dimension case captures it by reference and hands
    // its address to push_ctl; it has to outlive the loop that runs them.
    CVORN_DimStyleTableRecord style;
    style.mo_Name = "BeamRebarDim";
    style.md_TextHeight = 3;
    style.md_ArrowSize = 2;
    style.md_ExtensionOffset = 1;
    style.md_ExtensionBeyond = 1.5;
    style.md_TextGap = 0.5;
    const std::vector<File_Case> cases = {
        {"the text style names the SHX font (3) and the big font (4); texts use it",
         [](CDxfOut& o) { o.add_text("梁配筋圖", {0, 0, 0}, 3, 4, 0, 1, "L1"); },
         {"style CHINESE font=txt.shx bigfont=chineset.shx",
          "TEXT L1 \"梁配筋圖\" at=0.00,0.00,0.00 h=4.00 rot=0.00 align=0,0 style=CHINESE"}},
        {"line widths of the settings as layer lineweights: 1 the default, 2 0.50 mm, 3 0.70 mm",
         [](CDxfOut& o) {
             // The last argument is the width index, which reads back as a DXF lineweight in
             // hundredths of a millimetre: 2 gives 50 and 3 gives 70, while 1 gives -3, the DXF
             // code for the default. The colour keeps red in its low byte, so 0x0000FF is colour 1
             // (red) and 0x00FFFF is colour 2 (yellow).
             o.add_layer("梁邊界線", 0x00FFFF, 0, 1);
             o.add_layer("主筋線", 0x0000FF, 0, 2);
             o.add_layer("醒目標記線", 0x0000FF, 0, 3);
         },
         {"layer 梁邊界線 color=2 linetype=CONTINUOUS lw=-3", "layer 主筋線 color=1 linetype=CONTINUOUS lw=50",
          "layer 醒目標記線 color=1 linetype=CONTINUOUS lw=70"}},
        {"header: centimetres, the extents of lines and of a turned, scaled insert, the view on them",
         [](CDxfOut& o) {
             o.add_line({0, 0, 0}, {160, 50, 0}, "L1");
             o.block_open("B", {0, 0, 0});
             o.add_line({0, 0, 0}, {10, 0, 0}, "L1");
             o.block_close();
             // The block's line from (0,0) to (10,0) is doubled, turned to (0,0)-(0,20) and moved
             // to (100,-20)-(100,0). It alone brings the lower extent to -20, so the extents must
             // go through the insert's transform and not just take its insertion point.
             o.insert_block("B", {100, -20, 0}, 2, 2, 90, "L1");
         },
         {"header insunits=5 extmin=0.00,-20.00,0.00 extmax=160.00,50.00,0.00 dimstyle=Standard",
          // 1.05 x the larger of the height (70) and the width over 16:10 (100).
          "vport center=80.00,15.00,0.00 height=105.00"}},
        {"metres: the units and the extents follow the scale",
         [](CDxfOut& o) {
             o.md_Scale[0] = o.md_Scale[1] = o.md_Scale[2] = 0.01;
             // The unit length is given in centimetres: 100 makes the header say metres (insunits
             // 6), where the default is centimetres (5). It does not scale anything itself;
             // md_Scale does that, turning 1000 into 10 and 200 into 2.
             o.set_unit_length(100.0);
             o.add_line({0, 0, 0}, {1000, 200, 0}, "L1");
         },
         {"header insunits=6 extmin=0.00,0.00,0.00 extmax=10.00,2.00,0.00 dimstyle=Standard"}},
        {"dimension records: a chain of three, an aligned one, as DIMENSION entities in their style, texts on "
         "the text kind's layer",
         [&](CDxfOut& o) {
             std::vector<CTALM_Entity_Attribute> table(2);
             table[0].mo_Layer = "主筋尺寸標註-線性";
             table[1].mo_Layer = "主筋尺寸標註-字串";
             Dimensioned_Draw d;
             d.set_entity_attributes(&table);
             d.push_attribute(0);
             // The third argument equals the number of floats appended for this record: 4 here, 6
             // for the next. The floats carry no marks of their own, so they must be appended in
             // the order of the push_ctl calls.
             d.push_ctl(16, 3, 4, &style);
             // Three positions along x, then the y they share. Neighbours are paired, so 0, 225
             // and 400 at y = 10 give two dimensions that measure 225 and 175.
             for (float v : {0.0f, 225.0f, 400.0f, 10.0f}) d.get_Array_Boundary_Ply_Point().push_back(v);
             d.push_ctl(17, 0, 6, &style);
             // Three x,y pairs: the measured points (500,0) and (500,60), then a point the
             // dimension line passes through. Only the offset of the third counts: the line runs
             // at x = 520 and its definition point reads back as (520,60), not (520,30).
             for (float v : {500.0f, 0.0f, 500.0f, 60.0f, 520.0f, 30.0f}) d.get_Array_Boundary_Ply_Point().push_back(v);
             // Three entities from two records: two from the chain and one aligned. Using the
             // style also makes it the header's current dimstyle, which is Standard in the cases
             // without dimensions.
             EXPECT_EQ(d.create_ACAD_entities(o, nullptr, 0, nullptr), 3);
         },
         {"header insunits=5 extmin=0.00,0.00,0.00 extmax=520.00,60.00,0.00 dimstyle=BeamRebarDim",
          "dimstyle BeamRebarDim txt=3.00 asz=2.00 exo=1.00 exe=1.50 gap=0.50 lfac=1.00 dec=0 tad=1 txsty=CHINESE",
          "DIMENSION 主筋尺寸標註-線性 BeamRebarDim rotated p1=0.00,10.00,0.00 p2=225.00,10.00,0.00 "
          "line=225.00,10.00,0.00 angle=0.00 measure=225.00 text=\"\" [LINE 主筋尺寸標註-線性; LINE "
          "主筋尺寸標註-線性; TEXT 主筋尺寸標註-字串 \"225\" h=3.00 style=CHINESE]",
          "DIMENSION 主筋尺寸標註-線性 BeamRebarDim rotated p1=225.00,10.00,0.00 p2=400.00,10.00,0.00 "
          "line=400.00,10.00,0.00 angle=0.00 measure=175.00 text=\"\" [LINE 主筋尺寸標註-線性; LINE "
          "主筋尺寸標註-線性; LINE 主筋尺寸標註-線性; TEXT 主筋尺寸標註-字串 \"175\" h=3.00 style=CHINESE]",
          "DIMENSION 主筋尺寸標註-線性 BeamRebarDim aligned p1=500.00,0.00,0.00 p2=500.00,60.00,0.00 "
          "line=520.00,60.00,0.00 angle=- measure=60.00 text=\"\" [LINE 主筋尺寸標註-線性; LINE 主筋尺寸標註-線性; "
          "LINE 主筋尺寸標註-線性; TEXT 主筋尺寸標註-字串 \"60\" h=3.00 style=CHINESE]"}},
    };
    vorn_test::TempDir dir;
    for (const File_Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDxfOut out;
        ASSERT_EQ(out.open_file_new(), 1);
        out.add_layer("L1", 0x0000FF, 0);
        c.add(out);
        const std::string path = dir.file("case.dxf");
        ASSERT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 1) << out.get_error().str();
        const std::vector<std::string> lines = dump(dir, path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "audit 0");
        // The whole dump goes into the failure message, since a line that differs by one digit is
        // otherwise only reported as not found.
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        for (const std::string& want : c.present)
            EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << "\nin\n" << all;
    }
}

TEST(DxfWriter, ChineseLayersComeBackIntactAndOurReaderAgrees) {
    vorn_test::TempDir dir;
    CDxfOut out;
    out.open_file_new();
    // The names mix Chinese with a hyphen, a dot, a digit and Latin letters; every one must come
    // back unchanged, with no character replaced.
    const std::vector<std::string> names = {"平面圖框", "單柱斷面線-上層", "柱.3D", "TimeHistory梁-elastic", "隔震器-Isolator"};
    // The third argument is the line type: 2 reads back as DASHED and 0 as CONTINUOUS. Only 柱.3D
    // gets 2, so the exact line looked for below ties the type to the right layer.
    for (const std::string& n : names) ASSERT_EQ(out.add_layer(n.c_str(), 0x00FFFF, n == "柱.3D" ? 2 : 0), 1);
    out.add_text("二樓 2F", {-60, 8, 0}, 30, 40, 0, 7, "平面圖框");
    // A "dwg" save writes DXF under a .dxf name.
    const std::string asked = dir.file("frame.dwg");
    ASSERT_EQ(out.save_file(asked.c_str(), "ACAD 2004", "dwg"), 1) << out.get_error().str();
    // The path really written differs from the one asked for, so a caller that opens or reports
    // the file has to use get_saved_path().
    EXPECT_EQ(out.get_saved_path().str(), dir.file("frame.dxf"));
    EXPECT_FALSE(std::filesystem::exists(asked));
    const std::vector<std::string> lines = dump(dir, dir.file("frame.dxf"));
    for (const std::string& n : names)
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind("layer " + n + " ", 0) == 0; }),
                  lines.end())
            << n;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "layer 柱.3D color=2 linetype=DASHED lw=-3"), lines.end());

    std::vector<CDxf_Element*> elements;
    CDxfIN in;
    ASSERT_EQ(in.ImportDxfFile(dir.file("frame.dxf").c_str(), elements), 1) << in.get_error();
    // The reader hands over raw pointers that the caller must delete. The first goes into a
    // unique_ptr and the others are deleted before the size check, because ASSERT_EQ returns from
    // the test at once and would leak them otherwise.
    std::unique_ptr<CDxf_Element> first(elements.empty() ? nullptr : elements[0]);
    for (size_t i = 1; i < elements.size(); ++i) delete elements[i];
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->mo_Kind.str(), "String");
    EXPECT_EQ(elements[0]->mo_Text.str(), "二樓 2F");
    EXPECT_EQ(elements[0]->mo_Layer.str(), "平面圖框");
    // The placement code makes the whole trip: 7 goes in through add_text, is stored as a DXF
    // alignment pair and is turned back into 7 by the reader.
    EXPECT_EQ(elements[0]->mn_Flag, 7);
    // The reader's first size is the text height, the 40 given to add_text, not the 30 before it.
    EXPECT_DOUBLE_EQ(elements[0]->md_Size1, 40);
}

TEST(DxfWriter, WhatCodePage950CannotHoldIsRefusedWithoutAFile) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("plan.dxf");
    // Old content under the target name shows whether a refused save touches it; both writers
    // below aim at this path and the bytes are compared at the end.
    vorn_test::write_bytes(path, "old");
    {
        CDxfOut out;
        out.open_file_new();
        out.add_layer("L1", 0, 0);
        out.add_line({0, 0, 0}, {1, 0, 0}, "L1");
        // U+20000 and an emoji have no Big5 form.
        EXPECT_EQ(out.add_text("柱\xF0\x9F\x98\x80", {0, 0, 0}, 1, 1, 0, 1, "L1", "CKT_String \"C1\""), 0);
        // One text that cannot be encoded refuses the whole drawing, although the line before it
        // was accepted. The error repeats the description given as the last argument of add_text,
        // so the user can find the record.
        EXPECT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 0);
        EXPECT_NE(out.get_error().str().find("CKT_String \"C1\""), std::string::npos) << out.get_error().str();
    }
    {
        CDxfOut out;
        out.open_file_new();
        // The same rule holds for layer names: add_layer gives 0, and the later save fails even
        // though no entity was added.
        EXPECT_EQ(out.add_layer("\xF0\xA0\x80\x80層", 0, 0), 0);
        EXPECT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 0);
        EXPECT_NE(out.get_error().str().find("950"), std::string::npos);
    }
    EXPECT_EQ(vorn_test::read_bytes(path), "old");
    // Exactly one directory entry, the old file itself: a refused save leaves no temporary or
    // partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(DxfWriter, AFolderThatCannotBeWrittenFailsTheSave) {
    // Permission bits do not stop root, so the save would succeed there and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    vorn_test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "ro");
    ::chmod((dir.path() / "ro").c_str(), 0555);
    CDxfOut out;
    out.open_file_new();
    out.add_line({0, 0, 0}, {1, 0, 0}, "L1");
    EXPECT_EQ(out.save_file((dir.path() / "ro" / "a.dxf").c_str(), "ACAD 2004", "dxf"), 0);
    EXPECT_NE(out.get_error().str().find("NG: "), std::string::npos);
    ::chmod((dir.path() / "ro").c_str(), 0755);
}

TEST(DxfWriter, OutputNamesAlwaysEndInDxfAndNamesAreMadeSafe) {
    // An ending of .dxf in any case is kept as it stands, .dwg is replaced, and any other ending
    // stays with .dxf added after it. Only a dot in the last path part counts: the one in /a.d/b
    // belongs to the folder, so the result is /a.d/b.dxf.
    EXPECT_EQ(CDxfOut::output_path("/a/b.DXF").str(), "/a/b.DXF");
    EXPECT_EQ(CDxfOut::output_path("/a/b.dwg").str(), "/a/b.dxf");
    EXPECT_EQ(CDxfOut::output_path("/a/b.txt").str(), "/a/b.txt.dxf");
    EXPECT_EQ(CDxfOut::output_path("/a.d/b").str(), "/a.d/b.dxf");
    // Slashes, backslashes and control characters such as the newline each become an underscore,
    // so the result stays a single path part. A name may not begin with a dot either: ".." becomes
    // "__" and ".a" becomes "_.a", while the inner dot of "B1.5" is left alone.
    EXPECT_EQ(CDxfOut::file_name_part("../x/y\\z\n").str(), "___x_y_z_");
    EXPECT_EQ(CDxfOut::file_name_part("..").str(), "__");
    EXPECT_EQ(CDxfOut::file_name_part(".a").str(), "_.a");
    EXPECT_EQ(CDxfOut::file_name_part("B1.5").str(), "B1.5");
    EXPECT_EQ(CDxfOut::file_name_part("3F").str(), "3F");
    // The dialogs offer the version every save writes ($ACADVER AC1015).
    ASSERT_EQ(CDxfOut::get_FileVersions().size(), 1u);
    EXPECT_EQ(CDxfOut::get_FileVersions()[0].str(), "ACAD 2000");
    EXPECT_EQ(CDxfOut::get_FileTypes()[0].str(), "DWG");
}

}  // namespace

namespace {

// A DXF of one entity, given as its groups after "0 <kind>".
std::string dxf_of(const std::string& kind, const std::vector<std::pair<int, std::string>>& groups) {
    std::string text = "0\nSECTION\n2\nENTITIES\n0\n" + kind + "\n8\n0\n";
    for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The three arguments are only the counts the file claims. What follows is always 8 knots, 4
// control points and 2 fit points, so spline("8", "4", "2") is consistent (8 = 4 points + degree 3
// + 1) and any other value contradicts the data.
std::vector<std::pair<int, std::string>> spline(const std::string& knots, const std::string& control,
                                                const std::string& fit) {
    std::vector<std::pair<int, std::string>> g = {{70, "8"}, {71, "3"}, {72, knots}, {73, control}, {74, fit}};
    // Knots 0 0 0 0 1 1 1 1: a cubic of one span, clamped at both ends.
    for (int k = 0; k < 8; ++k) g.push_back({40, k < 4 ? "0" : "1"});
    for (int k = 0; k < 4; ++k) g.insert(g.end(), {{10, std::to_string(k)}, {20, "0"}, {30, "0"}});
    for (int k = 0; k < 2; ++k) g.insert(g.end(), {{11, std::to_string(3 * k)}, {21, "0"}, {31, "0"}});
    return g;
}

}  // namespace

// Hand-edited or hostile drawings: a list count the library would allocate
// by is checked against the items that follow before anything is read; what
// is no regular file is refused before it is opened.
TEST(DxfReader, ListCountsAndNonFilesAreRefused) {
    vorn_test::TempDir dir;
    const std::vector<std::pair<int, std::string>> lw = {{90, "2"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}};
    // Takes the groups by value, so the shared lw stays as written for the other cases; it changes
    // the value of each group that has the given code.
    auto with = [](std::vector<std::pair<int, std::string>> g, int code, const std::string& value) {
        for (auto& [c, v] : g)
            if (c == code) v = value;
        return g;
    };
    // 4294967300 is 2^32 + 4: cut to 32 bits it would be 4 and agree with the four control points
    // present, so the count has to be compared before it is narrowed. The text with the NUL is
    // built with an explicit length of 9, as a std::string made from the bare literal would end at
    // the NUL.
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // null: read
    } cases[] = {
        {"a spline as written", dxf_of("SPLINE", spline("8", "4", "2")), nullptr},
        {"a polyline as written", dxf_of("LWPOLYLINE", lw), nullptr},
        {"fit points 2147483647", dxf_of("SPLINE", spline("8", "4", "2147483647")),
         "line 18: SPLINE gives 2147483647 fit points (group 74), 2 follow"},
        {"knots 715827882", dxf_of("SPLINE", spline("715827882", "4", "2")), "SPLINE gives 715827882 knots (group 72), 8 follow"},
        {"control points past int", dxf_of("SPLINE", spline("8", "4294967300", "2")), "4294967300 control points"},
        {"vertices 1e9", dxf_of("LWPOLYLINE", with(lw, 90, "1000000000")), "LWPOLYLINE gives 1000000000 vertices"},
        {"vertices too few: the third would be dropped", dxf_of("LWPOLYLINE", with(lw, 90, "1")),
         "LWPOLYLINE gives 1 vertices (group 90), 2 follow"},
        {"leader vertices", dxf_of("LEADER", {{76, "2000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}),
         "LEADER gives 2000000000 vertices (group 76), 2 follow"},
        // A drawing that does not read whole is refused, naming the line.
        {"a NUL in a text", dxf_of("TEXT", {{10, "0"}, {20, "0"}, {40, "2.5"}, {1, std::string("B1\0 40x70", 9)}}),
         "line 16: group 1 holds a NUL byte"},
        {"a block without its ENDBLK",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n",
         "line 6: BLOCK without its ENDBLK"},
        {"a section without its ENDSEC",
         "0\nSECTION\n2\nHEADER\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n",
         "line 2: a section without its ENDSEC"},
        {"the last section without its ENDSEC", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1\n20\n1\n0\nEOF\n",
         "line 2: a section without its ENDSEC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("hostile.dxf");
        vorn_test::write_bytes(path, c.text);
        std::vector<CDxf_Element*> elements;
        CDxfIN in;
        const int ok = in.ImportDxfFile(path.c_str(), elements);
        // Frees the elements before any check, whether or not the import succeeded. The vector
        // keeps its now dangling pointers, so from here on only its size may be used.
        for (CDxf_Element* e : elements) delete e;
        if (!c.says) {
            EXPECT_EQ(ok, 1) << in.get_error();
            EXPECT_EQ(elements.size(), 1u);
            continue;
        }
        EXPECT_EQ(ok, 0);
        // A refused file hands over nothing, not even the entities read before the faulty place,
        // so a caller never gets part of a drawing.
        EXPECT_TRUE(elements.empty());
        EXPECT_NE(in.get_error().find(c.says), std::string::npos) << in.get_error();
        // The message names the file as well as the line, which matters to a user who imports
        // several.
        EXPECT_NE(in.get_error().find(path), std::string::npos) << in.get_error();
    }
    // Opening a pipe without a writer blocks, and /dev/zero never ends, so a reader that opened
    // first and checked later would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("pipe.dxf").c_str(), 0600), 0);
    for (const std::string& path : {dir.file("pipe.dxf"), std::string("/dev/zero"), dir.path().string()}) {
        SCOPED_TRACE(path);
        std::vector<CDxf_Element*> elements;
        CDxfIN in;
        EXPECT_EQ(in.ImportDxfFile(path.c_str(), elements), 0);
        // The message starts with the path and then says what kind of thing it is, hence the
        // search for ": a " right behind the path.
        EXPECT_NE(in.get_error().find(path + ": a "), std::string::npos) << in.get_error();
    }
}

// Entities left out for numbers that are not finite would leave the drawing
// without them (a column sheet of 1e308 sizes came out as its frame alone):
// the save writes nothing, keeps the old file and says how many.
TEST(DxfWriter, EntitiesDroppedAsNotFiniteRefuseTheSave) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("sheet.dxf");
    vorn_test::write_bytes(path, "old");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CDxfOut out;
    out.open_file_new();
    out.add_layer("L1", 0, 0);
    out.add_line({0, 0, 0}, {1, 0, 0}, "L1");
    EXPECT_EQ(out.add_line({nan, 0, 0}, {1, 1, 0}, "L1"), 0);
    EXPECT_EQ(out.add_point({0, inf, 0}, "L1"), 0);
    // One infinite vertex drops the whole polyline; it is not written with the two good points,
    // which would be a different shape.
    EXPECT_EQ(out.add_polyline({{0, 0, 0}, {1, 0, 0}, {1, inf, 0}}, nullptr, false, "L1"), 0);
    EXPECT_EQ(out.add_circle({0, 0, 0}, inf, 0, 0, "L1"), 0);
    EXPECT_EQ(out.add_text("X", {0, 0, 0}, 1, nan, 0, 1, "L1"), 0);
    EXPECT_EQ(out.add_text("X", {0, 0, 0}, 1, 0, 0, 1, "L1"), 0);  // no height: left out, not counted apart
    // Six entities were left out, five of them for a NaN or an infinity; the text with height 0 is
    // only in the first count. The refusal below is based on the five and names that number.
    EXPECT_EQ(out.get_skipped(), 6);
    EXPECT_EQ(out.get_non_finite(), 5);
    EXPECT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 0);
    // CKT_String's Find gives -1 when the text is absent, unlike std::string's npos used in the
    // other tests.
    EXPECT_NE(out.get_error().Find("5 個圖元"), -1) << out.get_error().str();
    EXPECT_NE(out.get_error().Find(path.c_str()), -1) << out.get_error().str();
    EXPECT_EQ(vorn_test::read_bytes(path), "old");
}

// Splines: a plain cubic and a rational quadratic (a quarter circle) read
// back as SPLINE entities with their knots in the canonical form; curves
// that are none are left out and counted, and a non-finite number refuses
// the save as for every entity.
TEST(DxfWriter, SplinesReadBackWithTheirDegreeWeightsAndCanonicalKnots) {
    // Each distinct knot is repeated as often as its multiplicity says: 0 four times, 1 once, 2
    // four times. That is nine knots, what five control points of degree 3 need (5 + 3 + 1).
    EXPECT_EQ(CDxfOut::canonical_knots({0, 1, 2}, {4, 1, 4}), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    // A multiplicity of 0 still gives the knot once, so {0, 1} with {0, 2} becomes 0, 1, 1.
    EXPECT_EQ(CDxfOut::canonical_knots({0, 1}, {0, 2}), (std::vector<double>{0, 1, 1}));
    // Lists of different length cannot be paired and give an empty result, which add_spline would
    // then refuse for its knot count.
    EXPECT_TRUE(CDxfOut::canonical_knots({0, 1}, {3}).empty());

    vorn_test::TempDir dir;
    CDxfOut out;
    ASSERT_EQ(out.open_file_new(), 1);
    out.add_layer("L1", 0x0000FF, 0);
    const std::vector<MKT_Vector3d> cubic = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
    EXPECT_EQ(out.add_spline(3, cubic, {}, CDxfOut::canonical_knots({0, 1, 2}, {4, 1, 4}), "L1"), 1);
    // The middle weight of a quarter circle is cos(45°) = sqrt(0.5), about 0.71 in the dump. With
    // the ends at (10,0) and (0,10) and the corner point (10,10), where the end tangents meet, the
    // curve is an exact arc of radius 10 about the origin.
    const double w = std::sqrt(0.5);
    EXPECT_EQ(out.add_spline(2, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {1, w, 1},
                             CDxfOut::canonical_knots({0, 1}, {3, 3}), "L1"),
              1);
    // None of these is a curve: wrong knot count, falling knots, a weight of
    // 0, degree 0, too few points for the degree, knots that never grow.
    const std::vector<MKT_Vector3d> three = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Three points of degree 2 need 3 + 2 + 1 = 6 knots, and five are given.
    EXPECT_EQ(out.add_spline(2, three, {}, {0, 0, 0, 1, 1}, "L1"), 0);
    EXPECT_EQ(out.add_spline(2, three, {}, {0, 0, 1, 0, 1, 1}, "L1"), 0);
    EXPECT_EQ(out.add_spline(2, three, {1, 0, 1}, {0, 0, 0, 1, 1, 1}, "L1"), 0);
    EXPECT_EQ(out.add_spline(0, three, {}, {0, 1, 2}, "L1"), 0);
    // Seven knots would suit three points of degree 3, so the only ground for refusal is that a
    // cubic needs at least four points.
    EXPECT_EQ(out.add_spline(3, three, {}, {0, 0, 0, 0, 1, 1, 1}, "L1"), 0);
    EXPECT_EQ(out.add_spline(2, three, {}, {1, 1, 1, 1, 1, 1}, "L1"), 0);
    EXPECT_EQ(out.get_skipped(), 6);
    // Malformed curves count as skipped but not as non-finite, so the save below still goes
    // through with the two good splines.
    EXPECT_EQ(out.get_non_finite(), 0);
    const std::string path = dir.file("splines.dxf");
    ASSERT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 1) << out.get_error().str();
    const std::vector<std::string> lines = dump(dir, path);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "version AC1015");
    EXPECT_EQ(lines.back(), "audit 0");
    EXPECT_EQ(entities(lines),
              (std::vector<std::string>{
                  "SPLINE L1 degree=3 rational=0 ctrl=0.00,0.00,0.00 1.00,2.00,0.00 3.00,2.00,0.00 4.00,0.00,0.00 "
                  "6.00,1.00,0.00 weights= knots=0.00,0.00,0.00,0.00,1.00,2.00,2.00,2.00,2.00",
                  "SPLINE L1 degree=2 rational=1 ctrl=10.00,0.00,0.00 10.00,10.00,0.00 0.00,10.00,0.00 "
                  "weights=1.00,0.71,1.00 knots=0.00,0.00,0.00,1.00,1.00,1.00",
              }));
    // The header's extents take in the control points.
    bool extents = false;
    // Compared as a prefix, because the header line goes on with the dimension style, which does
    // not matter here.
    for (const std::string& l : lines) extents = extents || l.rfind("header insunits=5 extmin=0.00,0.00,0.00 extmax=10.00,10.00,0.00", 0) == 0;
    EXPECT_TRUE(extents);

    const std::string refused = dir.file("refused.dxf");
    vorn_test::write_bytes(refused, "old");
    CDxfOut bad;
    bad.open_file_new();
    bad.add_layer("L1", 0, 0);
    // Degree, point count and knots are all valid for a straight segment, so the infinite
    // coordinate is the only reason to refuse; it must be counted as non-finite, not merely as
    // skipped.
    EXPECT_EQ(bad.add_spline(1, {{0, 0, 0}, {std::numeric_limits<double>::infinity(), 0, 0}}, {}, {0, 0, 1, 1}, "L1"), 0);
    EXPECT_EQ(bad.get_non_finite(), 1);
    EXPECT_EQ(bad.save_file(refused.c_str(), "ACAD 2004", "dxf"), 0);
    EXPECT_EQ(vorn_test::read_bytes(refused), "old");
}
