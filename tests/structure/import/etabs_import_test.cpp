/*
 * Checks the import of ETABS text models into a CKT_Building, from short texts written in the
 * tests up to the talm program run as its own process. Many tests join a fixed head of stories,
 * materials, sections and points to a body of their own, parse the joined text, build a building
 * from it and compare members, joints and the report. Expected line numbers count through the
 * joined text, so a line added to a head shifts the numbers the tests look for. The command tests
 * work on files in a temporary folder and check that a refused import keeps the open model and an
 * accepted one replaces it.
 */
#include "etabs_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_Model_Summary.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace.h"
#include "CKT_Brace_ST.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "etabs_text_reader.h"
#include "model_builder.h"
#include "private_profile.h"
#include "record_archive.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

namespace etabs_import_test {

using namespace vorn::etabs;

namespace {

VORN_TEST_PRIVATE_PROFILE();

// Three stories over the base, plan points on a 5 m grid (point 9 sits 0.5 m
// below the level wherever it is used), a concrete rectangle, a concrete
// circle, a steel shape and a wall section. The lines of each case follow
// from line 24 on.
const std::string head =
    "$ PROGRAM INFORMATION\n"                                                       // 1
    "  PROGRAM \"ETABS\" VERSION \"9.7.4\"\n"                                       // 2
    "$ CONTROLS\n"                                                                  // 3
    "  UNITS \"TON\" \"M\"\n"                                                       // 4
    "$ STORIES - IN SEQUENCE FROM TOP\n"                                            // 5
    "  STORY \"3F\" HEIGHT 3\n"                                                     // 6
    "  STORY \"2F\" HEIGHT 3\n"                                                     // 7
    "  STORY \"1F\" HEIGHT 4\n"                                                     // 8
    "  STORY \"BASE\" ELEV -1\n"                                                    // 9
    "$ MATERIAL PROPERTIES\n"                                                       // 10
    "  MATERIAL \"CONC\" M 0.24 W 2.4 TYPE \"ISOTROPIC\" E 2509980\n"               // 11
    "  MATERIAL \"CONC\" DESIGNTYPE \"CONCRETE\" FY 42000 FC 2800 FYS 28000\n"      // 12
    "  MATERIAL \"STEEL\" DESIGNTYPE \"STEEL\" FY 25000\n"                          // 13
    "$ FRAME SECTIONS\n"                                                            // 14
    "  FRAMESECTION \"C60\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 0.6 B 0.5\n"  // 15
    "  FRAMESECTION \"CIR\" MATERIAL \"CONC\" SHAPE \"Circle\" D 0.8\n"             // 16
    "  FRAMESECTION \"W14\" MATERIAL \"STEEL\" SHAPE \"W14X90\"\n"                  // 17
    "$ WALL/SLAB/DECK PROPERTIES\n"                                                 // 18
    "  SHELLPROP \"W25\" MATERIAL \"CONC\" PROPTYPE \"WALL\" TM 0.25 TB 0.25\n"     // 19
    "$ POINT COORDINATES\n"                                                         // 20
    "  POINT \"1\" 0 0\n"                                                           // 21
    "  POINT \"2\" 5 0\n"                                                           // 22
    "  POINT \"9\" 5 5 0.5\n";                                                      // 23

// The model of head followed by body, read as the file "test.e2k".
TextModel parse(const std::string& body) { return parse_text_model(head + body, CString("test.e2k")); }

// Keeps the text model beside the building because the report is made from both the model and the
// notes. The building sits behind a pointer, so the struct can be returned by value while the
// building stays at one address. report() passes no bar strengths; the tests of those call
// import_report themselves with the extra list.
struct Imported {
    TextModel model;
    std::unique_ptr<CKT_Building> building;
    std::vector<ImportNote> notes;
    CString report() const { return import_report(model, notes); }
};

// Runs both halves of the import in memory: parse() reads head and body, then build_building fills
// the empty building and appends its remarks to the notes. No file is read, although the model
// bears the name "test.e2k".
Imported import(const std::string& body) {
    Imported r{parse(body), std::make_unique<CKT_Building>(), {}};
    build_building(r.model, *r.building, r.notes);
    return r;
}

// Matches a part anywhere in the text, so a message cut short still passes. Where the end of a
// report line matters, the expected part carries its own "\n".
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes the names in the order of the floor list, which the tests expect to run from the top story
// down and to end with the base story "Dummy-Base".
std::vector<std::string> story_names(CKT_Building& b) {
    std::vector<std::string> names;
    for (CKT_Floor* s : b.get_Floors().get_list()) names.push_back(s->get_name().str());
    return names;
}

// A missing joint becomes a point of NaN. EXPECT_NEAR fails on NaN, so a null end is reported as a
// failed coordinate and the test does not crash on it.
MKT_Vector3d at(CKT_Joint* j) { return j ? j->get_point() : MKT_Vector3d(NAN, NAN, NAN); }

// Compares in cm, the unit of the building, while the model texts give metres: a point written as
// 5 is expected at 500. The label names the member and its end, since the same helper serves many
// points in one test.
void expect_point(const MKT_Vector3d& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

}  // namespace

// With an empty body the head alone is imported. Its three stories become four floors, because the
// BASE line turns into a floor of its own, with height 0 and the elevation of the base. Code that
// wants the real stories must leave that last floor out, as get_floor_num_No_Dummy_Base does with
// its 3.
TEST(EtabsImport, StoriesFromTheTopDownOverTheDummyBase) {
    Imported r = import("");
    CKT_Building& b = *r.building;
    EXPECT_EQ(story_names(b), (std::vector<std::string>{"3F", "2F", "1F", "Dummy-Base"}));
    EXPECT_EQ(b.get_floor_num_No_Dummy_Base(), 3);
    // Elevations from the base at -1 m: 1F 400 - 100 = 300, then +300 twice.
    const double heights[] = {300, 300, 400, 0};
    // Floor k has its level at the top of its story: elevation k equals elevation k+1 plus height
    // k, for instance 600 = 300 + 300 for 2F. The base is the start of the sum and keeps its own
    // -100.
    const double elevations[] = {900, 600, 300, -100};
    for (long k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(b.get_floor(k)->get_Height(), heights[k]) << k;
        EXPECT_DOUBLE_EQ(b.get_floor(k)->get_mdElevation(), elevations[k]) << k;
    }
    // get_floor takes an index or a name. The L keeps the argument a long, like the loop variable
    // above, so the index form is chosen.
    EXPECT_TRUE(b.get_floor(3L)->is_dummy_base());

    // Tons and metres: the result tables read in kgf and cm.
    double length = 0, force = 0;
    b.get_unit_scale(length, force);
    // These factors turn the units of the file into those of the building: 1 m is 100 cm and 1 ton
    // is 1000 kgf. Stresses follow from both, a factor of 1000 / 100² = 0.1.
    EXPECT_DOUBLE_EQ(length, 100.0);
    EXPECT_DOUBLE_EQ(force, 1000.0);
    CKT_Database_Channel* channel = b.get_database_channel();
    EXPECT_EQ(channel->get_AnalyzingProgram_Name(), "ETABS");
    EXPECT_EQ(channel->get_AnalyzingProgram_Version(), "9.7.4");
    EXPECT_EQ(channel->get_program_id(), 5);
    EXPECT_EQ(channel->get_filename_model(), "test.e2k");

    // Materials and sections in kgf and cm.
    CKT_Material* conc = b.get_Materials().search_name("CONC");
    ASSERT_NE(conc, nullptr);
    // FC 2800 ton/m² times 0.1 gives 280 kgf/cm², and FY 42000 and FYS 28000 give 4200 and 2800 in
    // the same way. The weight goes by volume: 2.4 ton/m³ is 2400 kgf over 1,000,000 cm³, or
    // 0.0024. The head spreads CONC over two MATERIAL lines, so these values also show that the
    // lines are merged into one record.
    EXPECT_DOUBLE_EQ(conc->get_fc(), 280.0);
    EXPECT_DOUBLE_EQ(conc->get_fy(), 4200.0);
    EXPECT_DOUBLE_EQ(conc->get_fys(), 2800.0);
    EXPECT_DOUBLE_EQ(conc->get_Weight(), 0.0024);
    auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(b.get_Frame_Sections().search_name("C60"));
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->get_Width(), 50.0);  // B
    EXPECT_DOUBLE_EQ(rect->get_Depth(), 60.0);  // D
    // Compares pointers, not names: the section must refer to the very material held in the
    // building's list, so that a strength changed there is seen through the section.
    EXPECT_EQ(rect->get_pMaterial(), conc);
    auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(b.get_Frame_Sections().search_name("CIR"));
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->get_diameter(), 80.0);
    ASSERT_NE(b.get_Shell_Sections().search_name("W25"), nullptr);
    EXPECT_DOUBLE_EQ(b.get_Shell_Sections().search_name("W25")->get_Thickness(), 25.0);
}

// Pairs of program name and version and the id expected from them. Version 7 gives 3, 8 gives 4, 9
// gives 5, and 13 and 18 give 6. Without a version, a year in the program name decides: 2016 gives
// 6, while 2012 gives 0, the id also expected when neither tells anything.
TEST(EtabsImport, ProgramIdFollowsTheVersion) {
    struct Case {
        const char* program;
        const char* version;
        long id;
    };
    const Case cases[] = {
        {"ETABS", "7.2", 3},    {"ETABS", "8.5.0", 4}, {"ETABS", "9.7.4", 5}, {"ETABS 2013", "13.1.5", 6},
        {"ETABS", "18.1.1", 6}, {"ETABS 2016", "", 6}, {"ETABS", "", 0},
        // A year is four digits alone: no part of a longer number.
        {"ETABS 20161", "", 0}, {"ETABS 12016", "", 0}, {"ETABS v2016.1", "", 6}, {"ETABS 2012", "", 0},
    };
    for (const Case& c : cases) {
        // The head names version 9.7.4, so program and version are overwritten after the parse and
        // before the build. The id is therefore worked out by build_building from these two
        // fields, not by the reader.
        TextModel m = parse("");
        m.program = c.program;
        m.version = c.version;
        auto b = std::make_unique<CKT_Building>();
        std::vector<ImportNote> notes;
        build_building(m, *b, notes);
        EXPECT_EQ(b->get_database_channel()->get_program_id(), c.id) << c.program << " " << c.version;
    }
}

// The last number of a LINE is how many stories the line reaches down from the story it is
// assigned to. C1 is assigned to 3F alone with a 2, so it has to appear on 3F and on 2F, and 1F
// must stay without it.
TEST(EtabsImport, ColumnSpanningTwoStoriesIsOneColumnPerStory) {
    Imported r = import(
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"C1\" COLUMN \"1\" \"1\" 2\n"
        "  LINE \"C2\" COLUMN \"2\" \"2\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"C1\" \"3F\" SECTION \"C60\" ANG 90\n"
        "  LINEASSIGN \"C2\" \"1F\" SECTION \"CIR\" RELEASE \"M2I M3J TI\"\n");
    CKT_Building& b = *r.building;
    CKT_Column* top = b.get_floor("3F")->get_column("C1");
    CKT_Column* below = b.get_floor("2F")->get_column("C1");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(b.get_floor("1F")->get_column("C1"), nullptr);
    EXPECT_NE(dynamic_cast<CKT_Column_RC*>(top), nullptr);

    // Each from the level below its story (i) to its story's level (j).
    expect_point(at(top->get_endi()), 0, 0, 600, "3F C1 i");
    expect_point(at(top->get_endj()), 0, 0, 900, "3F C1 j");
    expect_point(at(below->get_endi()), 0, 0, 300, "2F C1 i");
    expect_point(at(below->get_endj()), 0, 0, 600, "2F C1 j");
    // Both stories must share one joint object, not two at the same place. The links up and down
    // checked next hang on that joint, and two equal points would leave the columns unconnected.
    EXPECT_EQ(top->get_endi(), below->get_endj());
    EXPECT_EQ(top->get_endi()->get_column_up(), top);
    EXPECT_EQ(top->get_endi()->get_column_down(), below);
    EXPECT_DOUBLE_EQ(top->inq_c2c_length(), 300.0);
    EXPECT_DOUBLE_EQ(top->get_rotate_degree(), 90.0);
    // A curve object must exist besides the two joints, so a column made by the import has its
    // geometry set and not just its ends.
    EXPECT_NE(top->get_curve1(), nullptr);

    // A one-story column on the lowest story stands on the base; its
    // releases are kept.
    CKT_Column* c2 = b.get_floor("1F")->get_column("C2");
    ASSERT_NE(c2, nullptr);
    expect_point(at(c2->get_endi()), 500, 0, -100, "1F C2 i");
    expect_point(at(c2->get_endj()), 500, 0, 300, "1F C2 j");
    // The release text joins a component and an end: "M2I" frees M2 at end i, "M3J" frees M3 at
    // end j and "TI" frees torsion at end i. Each getter fills one flag per end, and both flags
    // are checked, so a release put on the wrong end shows.
    int i = 0, j = 0;
    c2->get_release_M2(i, j);
    EXPECT_TRUE(i && !j);
    c2->get_release_M3(i, j);
    EXPECT_TRUE(!i && j);
    c2->get_release_T(i, j);
    EXPECT_TRUE(i && !j);

    // One joint per point and level: C1 at 900, 600, 300; C2 at 300, -100.
    EXPECT_EQ(b.get_JPoints().get_count(), 5);
    // C1 counts twice, once on each story, and C2 once. The null argument leaves the count without
    // a restriction to one story.
    EXPECT_EQ(b.get_columns(nullptr), 3);
    // A model the import understands completely must leave no note. On failure the report is
    // printed, which names what was remarked on.
    EXPECT_TRUE(r.notes.empty()) << r.report().str();
}

// A beam has 0 as its last number and lies at the level of its story, 600 for 2F. Its ends have to
// be the top joints of the columns C1 and C2, because that shared joint is what lets a column
// support a beam.
TEST(EtabsImport, BeamLiesOnItsStoryAndSharesTheColumnJoints) {
    Imported r = import(
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
        "  LINE \"C2\" COLUMN \"2\" \"2\" 1\n"
        "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"
        "  LINE \"B2\" BEAM \"2\" \"9\" 0\n"
        "  LINE \"D1\" BRACE \"1\" \"2\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"C1\" \"2F\" SECTION \"C60\"\n"
        "  LINEASSIGN \"C2\" \"2F\" SECTION \"C60\"\n"
        "  LINEASSIGN \"B1\" \"2F\" SECTION \"C60\"\n"
        "  LINEASSIGN \"B2\" \"2F\" SECTION \"C60\"\n"
        "  LINEASSIGN \"D1\" \"2F\" SECTION \"W14\"\n");
    CKT_Building& b = *r.building;
    CKT_Floor* story = b.get_floor("2F");
    CKT_Beam* b1 = story->get_beam("B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_NE(dynamic_cast<CKT_Beam_RC*>(b1), nullptr);
    expect_point(at(b1->get_endi()), 0, 0, 600, "B1 i");
    expect_point(at(b1->get_endj()), 500, 0, 600, "B1 j");
    EXPECT_EQ(b1->get_endi(), story->get_column("C1")->get_endj());
    EXPECT_EQ(b1->get_endj(), story->get_column("C2")->get_endj());
    EXPECT_DOUBLE_EQ(b1->inq_c2c_length(), 500.0);
    std::vector<CKT_Beam*> at_i, at_j;
    // B1 ends at point 2 and B2 starts there, yet the list asked for with 1 holds a single beam.
    // The first argument thus picks beams by the end that meets the joint, 0 for end i and 1 for
    // end j, and does not return whatever touches it.
    b1->get_endi()->get_beams_IJ1(0, at_i);
    b1->get_endj()->get_beams_IJ1(1, at_j);
    EXPECT_EQ(at_i, std::vector<CKT_Beam*>{b1});
    EXPECT_EQ(at_j.size(), 1u);

    // Point 9 lies 50 cm below the level wherever it is used.
    CKT_Beam* b2 = story->get_beam("B2");
    ASSERT_NE(b2, nullptr);
    // The third value of a POINT is a drop below the level, not a height. Point 9 has 0.5 m, so on
    // 2F it comes to 600 - 50 = 550.
    expect_point(at(b2->get_endj()), 500, 500, 550, "B2 j");

    // The brace runs from its lower end on the level below to the story.
    CKT_Brace* d1 = story->get_brace("D1");
    ASSERT_NE(d1, nullptr);
    // D1 runs from point 1 to point 2 with a 1, so the first point is taken one level down, at
    // 300, and the second at the story, at 600. Both ends must be the joints the columns already
    // use there.
    EXPECT_EQ(d1->get_endi(), story->get_column("C1")->get_endi());
    EXPECT_EQ(d1->get_endj(), story->get_column("C2")->get_endj());

    // 1 and 2 at two levels, 9 at one.
    EXPECT_EQ(b.get_JPoints().get_count(), 5);
}

// These remarks arise from the finished building, where a beam no longer carries the place it was
// read from. The import has to bring back the line of the LINEASSIGN that put the beam on its
// story; the line of the LINE record would give 25 and 26 here.
TEST(EtabsImport, BeamsTheCompletionReportsAreNamedAtTheirLines) {
    // No column anywhere: each beam stands on nothing, and the report names
    // it at the line that assigns it to its story.
    Imported r = import(
        "$ LINE CONNECTIVITIES\n"                       // 24
        "  LINE \"B8\" BEAM \"1\" \"2\" 0\n"      // 25
        "  LINE \"B9\" BEAM \"1\" \"2\" 0\n"      // 26
        "$ LINE ASSIGNS\n"                             // 27
        "  LINEASSIGN \"B8\" \"3F\" SECTION \"C60\"\n"  // 28
        "  LINEASSIGN \"B9\" \"2F\" SECTION \"C60\"\n"); // 29
    const std::string report = r.report().str();
    EXPECT_TRUE(contains(report, "line 28: beam \"B8\" on story \"3F\": no support at either end\n")) << report;
    EXPECT_TRUE(contains(report, "line 29: beam \"B9\" on story \"2F\": no support at either end\n")) << report;
    EXPECT_FALSE(contains(report, "line 0:")) << report;
}

// The numbers after the corner points tell, corner by corner, how many stories below the assigned
// story the corner lies. W1 gives 0 0 1 1, which means top corners first, and W2 gives 2 2 0 0,
// bottom corners first and two stories high. Both must end in the same corner order, since code
// that reads the joints by index relies on it.
TEST(EtabsImport, WallsHaveFourCornersBottomFirst) {
    Imported r = import(
        "$ AREA CONNECTIVITIES\n"
        "  AREA \"W1\" PANEL 4 \"1\" \"2\" \"2\" \"1\" 0 0 1 1\n"
        "  AREA \"W2\" PANEL 4 \"1\" \"2\" \"2\" \"1\" 2 2 0 0\n"
        "  AREA \"W3\" PANEL 3 \"1\" \"2\" \"9\" 1 1 0\n"
        "  AREA \"S1\" FLOOR 4 \"1\" \"2\" \"9\" \"1\" 0 0 0 0\n"
        "$ AREA ASSIGNS\n"
        "  AREAASSIGN \"W1\" \"3F\" SECTION \"W25\"\n"
        "  AREAASSIGN \"W2\" \"2F\" SECTION \"W25\"\n"
        "  AREAASSIGN \"W3\" \"3F\" SECTION \"W25\"\n"
        "  AREAASSIGN \"W1\" \"2F\" SECTION \"NONE\"\n"
        "  AREAASSIGN \"S1\" \"3F\" SECTION \"W25\"\n");
    CKT_Building& b = *r.building;

    // Given top first: the corners still run bottom start, bottom end, top
    // end, top start, along the file's order.
    CKT_Wall* w1 = b.get_floor("3F")->get_wall("W1");
    ASSERT_NE(w1, nullptr);
    // The size is asserted before the corners are read by index, so a wall with fewer joints ends
    // the test here and is not read past its end.
    ASSERT_EQ(w1->get_joints().size(), 4u);
    // W1 lists 1, 2 at the top and then 2, 1 at the bottom. The bottom edge keeps that direction
    // and so starts at point 2, x = 500, and ends at point 1. The top edge is then stored end
    // first, so the four corners run around the panel without crossing.
    expect_point(at(w1->get_joints()[0]), 500, 0, 600, "W1 bottom start");
    expect_point(at(w1->get_joints()[1]), 0, 0, 600, "W1 bottom end");
    expect_point(at(w1->get_joints()[2]), 0, 0, 900, "W1 top end");
    expect_point(at(w1->get_joints()[3]), 500, 0, 900, "W1 top start");
    EXPECT_EQ(w1->get_Shell_Section(), b.get_Shell_Sections().search_name("W25"));

    // Two stories down: a wall on each story, sharing the joints between.
    CKT_Wall* upper = b.get_floor("2F")->get_wall("W2");
    CKT_Wall* lower = b.get_floor("1F")->get_wall("W2");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    expect_point(at(lower->get_joints()[0]), 0, 0, -100, "W2 1F bottom start");
    expect_point(at(lower->get_joints()[2]), 500, 0, 300, "W2 1F top end");
    // The top edge of the lower wall is the bottom edge of the upper one. Corners 3 and 2 below
    // meet corners 0 and 1 above, because the top edge is stored in the opposite direction to the
    // bottom edge.
    EXPECT_EQ(lower->get_joints()[3], upper->get_joints()[0]);
    EXPECT_EQ(lower->get_joints()[2], upper->get_joints()[1]);
    expect_point(at(upper->get_joints()[3]), 0, 0, 600, "W2 2F top start");

    // The three-cornered panel, the opening and the slab are left out, each
    // with its line.
    long walls = 0;
    // Counts over all floors, the base among them: W1 on 3F and W2 on 2F and 1F make 3. A wall
    // wrongly made from W3, S1 or the opening would raise the sum wherever it landed.
    for (CKT_Floor* s : b.get_Floors().get_list()) walls += s->get_Walls().get_count();
    EXPECT_EQ(walls, 3);
    const std::string report = r.report().str();
    EXPECT_TRUE(contains(report, "line 28: area \"S1\" (FLOOR) on 1 story: no wall")) << report;
    EXPECT_TRUE(contains(report, "line 32: wall \"W3\" on story \"3F\": a wall needs four corners")) << report;
    EXPECT_TRUE(contains(report, "line 33: wall \"W1\" on story \"2F\": an opening (section NONE)")) << report;
}

// Two different refusals are kept apart here: a shape that is not understood still gives a section
// and a member, while the section name NONE gives no member at all. The second FRAME SECTIONS
// block adds to the one in the head and does not replace it.
TEST(EtabsImport, SectionsTheImportDoesNotKnow) {
    // A steel shape and a section designer section are kept by name; a line
    // of no section ("NONE") is left out. (A section the file never defines
    // refuses the file: the reader's tests.)
    Imported r = import(
        "$ FRAME SECTIONS\n"
        "  FRAMESECTION \"SD1\" MATERIAL \"CONC\" SHAPE \"SD Section\"\n"
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
        "  LINE \"C2\" COLUMN \"2\" \"2\" 1\n"
        "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"C1\" \"3F\" SECTION \"W14\"\n"
        "  LINEASSIGN \"C2\" \"3F\" SECTION \"SD1\"\n"
        "  LINEASSIGN \"B1\" \"3F\" SECTION \"NONE\"\n");
    CKT_Floor* story = r.building->get_floor("3F");

    struct Case {
        const char* name;
        bool kept;
        bool rc;
        bool steel;
    };
    // The material decides the kind of the member when the shape is unknown. W14 is of STEEL, so
    // C1 becomes a steel column. SD1 is of CONC but has no rectangle or circle to design, so C2
    // stays a plain column, neither RC nor steel.
    const Case cases[] = {
        {"C1", true, false, true},
        {"C2", true, false, false},  // concrete of no known shape: no design takes it
    };
    for (const Case& c : cases) {
        CKT_Column* column = story->get_column(c.name);
        ASSERT_EQ(column != nullptr, c.kept) << c.name;
        // The assertion above already stops the test when the column's presence differs from the
        // table. This line serves rows that expect no column, which would otherwise be read
        // through a null pointer.
        if (!column) continue;
        EXPECT_EQ(column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)), c.rc) << c.name;
        EXPECT_EQ(column->IsKindOf(RUNTIME_CLASS(CKT_Column_ST)), c.steel) << c.name;
    }
    CKT_Frame_Section* sd = r.building->get_Frame_Sections().search_name("SD1");
    ASSERT_NE(sd, nullptr);
    // The empty shape marks a section known by name alone. The section still points to its
    // material and is still the one the column uses, so nothing of the link is lost with the
    // shape.
    EXPECT_TRUE(sd->get_shape().IsEmpty());
    EXPECT_EQ(sd->get_pMaterial(), r.building->get_Materials().search_name("CONC"));
    EXPECT_EQ(story->get_column("C2")->get_pFrame_Section(), sd);
    EXPECT_EQ(story->get_beam("B1"), nullptr);

    const std::string report = r.report().str();
    EXPECT_TRUE(
        contains(report, "line 17: $ FRAME SECTIONS, frame section \"W14\" of shape \"W14X90\" (kept by name)\n"))
        << report;
    EXPECT_TRUE(contains(report, "line 25: $ FRAME SECTIONS, frame section \"SD1\" of shape \"SD Section\"")) << report;
    EXPECT_TRUE(contains(report, "line 33: line \"B1\" on story \"3F\": no section (NONE): left out\n")) << report;
}

// Covers the accepted shape names, the conversion of the plates and two sections whose plates do
// not fit. NOTW has no TW. FAT has webs of 0.1 m in a box 0.2 m wide, so the two webs fill 20 of
// 20 cm and leave no hollow.
TEST(EtabsImport, SteelIAndBoxSectionsTakeTheirPlates) {
    // Sizes in m: D, B, TF, TW become cm. Plates that make no I or box keep
    // the section by name, the reason listed.
    Imported r = import(
        "$ FRAME SECTIONS\n"
        "  FRAMESECTION \"I1\" MATERIAL \"STEEL\" SHAPE \"I/Wide Flange\" D 0.3 B 0.15 TF 0.009 TW 0.0065\n"
        "  FRAMESECTION \"I2\" MATERIAL \"STEEL\" SHAPE \"Steel I/Wide Flange\" D 0.4 B 0.2 TF 0.013 TW 0.008\n"
        "  FRAMESECTION \"BX\" MATERIAL \"STEEL\" SHAPE \"Box/Tube\" D 0.2 B 0.2 TF 0.009 TW 0.009\n"
        "  FRAMESECTION \"NOTW\" MATERIAL \"STEEL\" SHAPE \"I/Wide Flange\" D 0.3 B 0.15 TF 0.009\n"
        "  FRAMESECTION \"FAT\" MATERIAL \"STEEL\" SHAPE \"Box/Tube\" D 0.2 B 0.2 TF 0.009 TW 0.1\n"
        "  FRAMESECTION \"CI\" MATERIAL \"CONC\" SHAPE \"I/Wide Flange\" D 0.3 B 0.15 TF 0.009 TW 0.0065\n"
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"
        "  LINE \"D1\" BRACE \"1\" \"2\" 1\n"
        "  LINE \"D2\" BRACE \"2\" \"1\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"B1\" \"3F\" SECTION \"I1\"\n"
        "  LINEASSIGN \"D1\" \"3F\" SECTION \"BX\"\n"
        "  LINEASSIGN \"D2\" \"3F\" SECTION \"CI\"\n");
    // Sizes are expected in cm, so TW 0.0065 m becomes 0.65. The rows NOTW and FAT expect the base
    // class and zeros: a refused section does not keep the D and B that could be read, which would
    // pass it off as a known size.
    struct Case {
        const char* name;
        const CRuntimeClass* kind;
        double depth, width, flange, web;
    } cases[] = {
        {"I1", RUNTIME_CLASS(CKT_Frame_Section_I_Wide_Flange), 30, 15, 0.9, 0.65},
        {"I2", RUNTIME_CLASS(CKT_Frame_Section_I_Wide_Flange), 40, 20, 1.3, 0.8},
        {"BX", RUNTIME_CLASS(CKT_Frame_Section_BoxTube), 20, 20, 0.9, 0.9},
        {"CI", RUNTIME_CLASS(CKT_Frame_Section_I_Wide_Flange), 30, 15, 0.9, 0.65},
        {"NOTW", RUNTIME_CLASS(CKT_Frame_Section), 0, 0, 0, 0},
        {"FAT", RUNTIME_CLASS(CKT_Frame_Section), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKT_Frame_Section* s = r.building->get_Frame_Sections().search_name(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetRuntimeClass(), c.kind);
        EXPECT_NEAR(s->get_Depth(), c.depth, 1e-9);
        EXPECT_NEAR(s->get_Width(), c.width, 1e-9);
        // A section kept by name has no plates to ask for, so the thicknesses are compared for the
        // plated classes alone. For the others, class, depth and width have been checked above.
        if (auto* p = dynamic_cast<CKT_Frame_Section_Plated*>(s)) {
            EXPECT_NEAR(p->get_Flange_Thickness(), c.flange, 1e-9);
            EXPECT_NEAR(p->get_Web_Thickness(), c.web, 1e-9);
        }
    }
    // Steel members of steel sections, a brace among them; an I of concrete
    // is designed by nothing.
    CKT_Floor* story = r.building->get_floor("3F");
    EXPECT_EQ(story->get_beam("B1")->GetRuntimeClass(), RUNTIME_CLASS(CKT_Beam_ST));
    EXPECT_EQ(story->get_brace("D1")->GetRuntimeClass(), RUNTIME_CLASS(CKT_Brace_ST));
    EXPECT_EQ(story->get_brace("D2")->GetRuntimeClass(), RUNTIME_CLASS(CKT_Brace));

    const std::string report = r.report().str();
    // The wording "of shape" is how the report lists a section that is kept by name. I1 was
    // understood, so it must not be listed that way.
    EXPECT_FALSE(contains(report, "\"I1\" of shape")) << report;
    EXPECT_TRUE(contains(report, "frame section \"NOTW\" of shape \"I/Wide Flange\" lacks a D, B, TF and TW that make "
                                 "one (kept by name)\n"))
        << report;
    EXPECT_TRUE(contains(report, "frame section \"FAT\" of shape \"Box/Tube\" lacks")) << report;
}

// Builds the sections directly, without a model text, to check the formulas behind the imported
// sizes. The arguments are depth, width, flange and web thickness in cm.
TEST(EtabsImport, SteelSectionsByHandAndStored) {
    CKT_Frame_Section_I_Wide_Flange i(30, 15, 0.9, 0.65);
    CKT_Frame_Section_BoxTube box(20, 20, 0.9, 0.9);
    // By hand, cm: I 2·15·0.9 + (30 − 1.8)·0.65 = 45.33; box 2·20·0.9 + 2·(20 − 1.8)·0.9 = 68.76.
    EXPECT_NEAR(i.cal_area(), 45.33, 1e-9);
    EXPECT_NEAR(box.cal_area(), 68.76, 1e-9);
    // I: (15·30³ − 14.35·28.2³)/12 = (405000 − 321809.77)/12 = 6932.52 cm⁴;
    // box: (20·20³ − 18.2·18.2³)/12 = (160000 − 109719.94)/12 = 4190.01 cm⁴.
    EXPECT_NEAR(i.cal_I_x(), 6932.52, 0.01);
    EXPECT_NEAR(box.cal_I_x(), 4190.01, 0.01);
    EXPECT_NEAR(box.cal_I_y(), box.cal_I_x(), 1e-9);
    // (2·0.9·15³ + 28.2·0.65³)/12 = (6075 + 7.745)/12 = 506.90 cm⁴.
    EXPECT_NEAR(i.cal_I_y(), 506.90, 0.01);
    EXPECT_EQ(i.get_dimension().str(), "30x15x0.9x0.65");
    EXPECT_EQ(i.compare(&box, 1e-6), 1);
    CKT_Frame_Section_I_Wide_Flange same(30, 15, 0.9, 0.65);
    EXPECT_EQ(i.compare(&same, 1e-6), 0);
    // Stored and read back with its class and plates.
    const std::string bytes = vorn_test::store_object(&i);
    std::unique_ptr<CKT_Frame_Section> read = vorn_test::load_object<CKT_Frame_Section>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CKT_Frame_Section_I_Wide_Flange));
    // The tolerance is 0: storing and loading must give back the plate sizes exactly, not just
    // closely.
    EXPECT_EQ(read->compare(&i, 0), 0);
}

// Follows loads from the text to the one force file entry the import makes. Basic loads and
// combinations are addressed by index from here on, so their order is part of what is checked.
TEST(EtabsImport, LoadPatternsAndLinearCombinations) {
    Imported r = import(
        "$ STATIC LOADS\n"
        "  LOADCASE \"DL\" TYPE \"DEAD\" SELFWEIGHT 1\n"
        "  LOADCASE \"SDL\" TYPE \"SUPER DEAD\" SELFWEIGHT 0\n"
        "  LOADCASE \"LL\" TYPE \"LIVE\" SELFWEIGHT 0\n"
        "  LOADCASE \"EQX\" TYPE \"QUAKE\" SELFWEIGHT 0\n"
        "$ LOAD COMBINATIONS\n"
        "  COMBO \"U1\" TYPE \"ADD\"\n"
        "  COMBO \"U1\" LOAD \"DL\" SF 1.2\n"
        "  COMBO \"U1\" LOAD \"LL\" SF 1.6\n"
        "  COMBO \"ENV\" TYPE \"ENVE\"\n"
        "  COMBO \"ENV\" COMBO \"U1\" SF 1\n"
        "  COMBO \"U2\" TYPE \"ADD\"\n"
        "  COMBO \"U2\" COMBO \"U1\" SF 0.5\n"
        "  COMBO \"U2\" SPEC \"RSX\" SF 1\n"
        "  COMBO \"U3\" TYPE \"ADD\"\n"
        "  COMBO \"U3\" COMBO \"ENV\" SF 1\n"
        "  COMBO \"U4\" TYPE \"ADD\"\n"
        "  COMBO \"U4\" COMBO \"U4\" SF 1\n");
    auto& files = r.building->get_database_channel()->get_forcefile_array();
    ASSERT_EQ(files.size(), 1u);
    CKT_ForceFile& f = *files[0];
    EXPECT_EQ(f.get_filename(), "test.e2k");
    EXPECT_FALSE(f.forcefile_is_ready());
    // The response spectrum named by U2 becomes a basic load after the patterns.
    EXPECT_EQ(f.get_moLoadNames_Basic(), (std::vector<CString>{"DL", "SDL", "LL", "EQX", "RSX"}));
    // The lists hold indexes into the basic load names: DEAD and SUPER DEAD both count as dead and
    // give 0 and 1, LIVE gives 2. RSX at 4 is in neither list, as a spectrum named by a
    // combination has no load type of its own in the text.
    EXPECT_EQ(f.get_loads_dead(), (std::vector<long>{0, 1}));
    EXPECT_EQ(f.get_loads_live(), (std::vector<long>{2}));
    // The QUAKE load case is kept typed seismic (the checks propose their
    // quakes from it); the combinations read start switched on.
    EXPECT_EQ(f.get_loads_seismic(), (std::vector<long>{3}));

    // Only U1 and U2 can be held: ENV is an envelope, U3 uses it, U4 itself.
    EXPECT_EQ(f.get_moLoadNames_Combination(), (std::vector<CString>{"U1", "U2"}));
    std::vector<long> on, off;
    // Both lists hold positions among the kept combinations. With 0 and 1 switched on, U1 and U2
    // are ready for use without a further choice.
    f.get_LoadingCombination_EQs2(on, off);
    EXPECT_EQ(on, (std::vector<long>{0, 1}));
    struct Term {
        double factor;
        long id;
        unsigned char type;
    };
    // An id means nothing without its type. Id 0 in the first term of U1 is the basic load DL,
    // whereas id 0 in the first term of U2 is the combination U1. A nested combination stays a
    // reference with its factor 0.5 and is not multiplied out to 0.6 DL and 0.8 LL.
    const std::vector<std::vector<Term>> expected = {
        {{1.2, 0, CKT_LoadingCombination::TERM_BASIC}, {1.6, 2, CKT_LoadingCombination::TERM_BASIC}},
        {{0.5, 0, CKT_LoadingCombination::TERM_COMBINATION}, {1.0, 4, CKT_LoadingCombination::TERM_BASIC}},
    };
    for (long n = 0; n < 2; ++n) {
        CKT_LoadingCombination* c = f.get_LoadingCombination_EQ(n);
        ASSERT_NE(c, nullptr);
        double* factors = nullptr;
        long* ids = nullptr;
        unsigned char* types = nullptr;
        // get_data gives back the number of terms and sets three parallel arrays. The count is
        // asserted first, because the loop below indexes the arrays by the expected size.
        ASSERT_EQ(c->get_data(factors, ids, types), static_cast<long>(expected[n].size())) << n;
        for (size_t k = 0; k < expected[n].size(); ++k) {
            EXPECT_DOUBLE_EQ(factors[k], expected[n][k].factor) << n << "," << k;
            EXPECT_EQ(ids[k], expected[n][k].id) << n << "," << k;
            EXPECT_EQ(types[k], expected[n][k].type) << n << "," << k;
        }
    }
    const std::string report = r.report().str();
    EXPECT_TRUE(contains(report, "line 33: combination \"ENV\" of type \"ENVE\": only linear (ADD) combinations"))
        << report;
    // RSX is reported and still kept: the remark says that no load pattern defines it, while the
    // term itself points to the basic load at index 4. A note therefore does not imply that
    // something was dropped.
    EXPECT_TRUE(contains(report, "line 35: combination \"U2\": load case \"RSX\" is no load pattern")) << report;
    EXPECT_TRUE(contains(report, "line 38: combination \"U3\" uses combination \"ENV\", which is left out")) << report;
    EXPECT_TRUE(contains(report, "line 40: combination \"U4\" uses combination \"U4\", which leads back to it"))
        << report;
}

namespace {

// A frame of ETABS 2013 and later: the concrete material holds fc' only,
// the bars are materials of their own. Column C60 on both stories, girder
// G40 on 2F, section B30 used by no member. Each case adds its materials
// and concrete sections from line 22 on.
const std::string rebar_head =
    "$ PROGRAM INFORMATION\n"                                                                 // 1
    "  PROGRAM \"ETABS\" VERSION \"16.2.1\"\n"                                                // 2
    "$ CONTROLS\n"                                                                            // 3
    "  UNITS \"TON\" \"M\" \"C\"\n"                                                           // 4
    "$ STORIES - IN SEQUENCE FROM TOP\n"                                                      // 5
    "  STORY \"2F\" HEIGHT 3.5\n"                                                             // 6
    "  STORY \"1F\" HEIGHT 4\n"                                                               // 7
    "  STORY \"BASE\" ELEV 0\n"                                                               // 8
    "$ FRAME SECTIONS\n"                                                                      // 9
    "  FRAMESECTION \"C60\" MATERIAL \"C280\" SHAPE \"Concrete Rectangular\" D 0.6 B 0.6\n"   // 10
    "  FRAMESECTION \"G40\" MATERIAL \"C280\" SHAPE \"Concrete Rectangular\" D 0.7 B 0.4\n"   // 11
    "  FRAMESECTION \"B30\" MATERIAL \"C280\" SHAPE \"Concrete Rectangular\" D 0.5 B 0.3\n"   // 12
    "$ POINT COORDINATES\n"                                                                   // 13
    "  POINT \"1\" 0 0\n"                                                                     // 14
    "  POINT \"2\" 8 0\n"                                                                     // 15
    "$ LINE CONNECTIVITIES\n"                                                                 // 16
    "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"                                                    // 17
    "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"                                                      // 18
    "$ LINE ASSIGNS\n"                                                                        // 19
    "  LINEASSIGN \"C1\" \"1F\" SECTION \"C60\"\n"                                            // 20
    "  LINEASSIGN \"B1\" \"2F\" SECTION \"G40\"\n"                                            // 21
    "  LINEASSIGN \"C1\" \"2F\" SECTION \"C60\"\n";                                           // 22 (C1 on 1F first)

const std::string concrete_fc_only =
    "$ MATERIAL PROPERTIES\n"                                            // 23
    "  MATERIAL \"C280\" TYPE \"Concrete\" WEIGHTPERVOLUME 2.4\n"        // 24
    "  MATERIAL \"C280\" SYMTYPE \"Isotropic\" E 2509980 U 0.2\n"        // 25
    "  MATERIAL \"C280\" FC 2800\n";                                     // 26
// Holds three strengths of which FY alone is to be taken: 42000 ton/m² gives the 4200 expected
// below, while FU would give 6300 and FYE 4620.
const std::string sd420 =
    "  MATERIAL \"SD420\" TYPE \"Rebar\" WEIGHTPERVOLUME 7.85\n"
    "  MATERIAL \"SD420\" FY 42000 FU 63000 FYE 46200\n";
// A second, weaker bar material. Its presence matters as much as its value, because with two rebar
// materials in the model there is no longer a single one to fall back on.
const std::string sd280 =
    "  MATERIAL \"SD280\" TYPE \"Rebar\"\n"
    "  MATERIAL \"SD280\" FY 28000 FU 42000\n";

// Strengths in kgf/cm², together with the name of the material that holds them, since a section
// may be moved to a material made for it.
struct Strengths {
    std::string material;
    double fy, fys;
};

// Reads through the section to its material, as the design does. A missing section or material
// gives "(none)" and -1, values that no case expects, so the comparison fails with a readable
// message.
Strengths strengths_of(CKT_Building& b, const char* section) {
    CKT_Frame_Section* s = b.get_Frame_Sections().search_name(section);
    CKT_Material* m = s ? s->get_pMaterial() : nullptr;
    if (!m) return {"(none)", -1, -1};
    return {m->get_name().str(), m->get_fy(), m->get_fys()};
}

}  // namespace

// Goes through the sources of bar strength in turn: the materials named by the concrete section,
// the one rebar material of the model, and the design material of a story. A strength the concrete
// holds itself is used as it is. For each source the value, the material it ends up in and the
// reported origin must agree.
TEST(EtabsImport, BarStrengthsOfRcSectionsWhoseConcreteHoldsNone) {
    struct Case {
        const char* name;
        std::string body;
        Strengths c60, g40, b30;
        std::vector<std::string> report;  // parts of the report, in order
    };
    // C60 takes SD420 for both uses, G40 takes SD420 lengthwise and SD280 for its stirrups. That
    // difference forces two materials from one concrete, because a material has a single fy and a
    // single fys.
    const std::string both_named =
        "$ CONCRETE SECTIONS\n"
        "  CONCRETESECTION \"C60\" LONGBARMATERIAL \"SD420\" CONFINEBARMATERIAL \"SD420\" TYPE \"Column\" "
        "PATTERN \"Rectangle\" COVER 0.04\n"
        "  CONCRETESECTION \"G40\" LONGBARMATERIAL \"SD420\" CONFINEBARMATERIAL \"SD280\" TYPE \"Beam\" "
        "COVERTOP 0.06 COVERBOTTOM 0.06\n";
    // In the first case C60 comes first and its 4200 and 4200 go into C280 itself. G40 needs 4200
    // and 2800, so a material with these values in its name is made, and B30, which comes to the
    // same pair, shares it. Where the three sections agree, as in the other cases, C280 keeps its
    // name and serves them all.
    const Case cases[] = {
        // The concrete sections name the bars; G40's stirrups differ from
        // the column ties, so G40 gets a material of its own. B30 names
        // none and the model has two rebar materials: the story's 4200 and
        // 2800, of the top story since no member uses it.
        {"named by the concrete sections",
         concrete_fc_only + sd420 + sd280 + both_named,
         {"C280", 4200, 4200},
         {"C280 (fy 4200, fys 2800)", 4200, 2800},
         {"C280 (fy 4200, fys 2800)", 4200, 2800},
         {"Bar strengths of the RC sections, kgf/cm² (3):\n",
          "line 10: frame section \"C60\", material \"C280\": fy 4200.0 from rebar material \"SD420\" "
          "(LONGBARMATERIAL, line 32); fys 4200.0 from rebar material \"SD420\" (CONFINEBARMATERIAL, line 32)\n",
          "line 11: frame section \"G40\", material \"C280 (fy 4200, fys 2800)\": fy 4200.0 from rebar material "
          "\"SD420\" (LONGBARMATERIAL, line 33); fys 2800.0 from rebar material \"SD280\" (CONFINEBARMATERIAL, "
          "line 33)\n",
          "line 12: frame section \"B30\", material \"C280 (fy 4200, fys 2800)\": fy 4200.0 from the design "
          "material of story \"2F\"; fys 2800.0 from the design material of story \"2F\"\n"}},
        // No concrete section: the model's only rebar material serves both.
        {"the model's only rebar material",
         concrete_fc_only + sd420,
         {"C280", 4200, 4200},
         {"C280", 4200, 4200},
         {"C280", 4200, 4200},
         {"line 11: frame section \"G40\", material \"C280\": fy 4200.0 from the model's rebar material \"SD420\"; "
          "fys 4200.0 from the model's rebar material \"SD420\"\n"}},
        // Two rebar materials and none named: no guess, the story's design
        // material, the story of the section's first member (C1 on 1F).
        {"the story's design material",
         concrete_fc_only + sd420 + sd280,
         {"C280", 4200, 2800},
         {"C280", 4200, 2800},
         {"C280", 4200, 2800},
         {"line 10: frame section \"C60\", material \"C280\": fy 4200.0 from the design material of story \"1F\"; "
          "fys 2800.0 from the design material of story \"1F\"\n"}},
        // A named material that is not defined, or has no strength, is
        // reported and the next source taken.
        {"named but unusable",
         concrete_fc_only + sd280 + "  MATERIAL \"SD490\" TYPE \"Rebar\"\n" +
             "$ CONCRETE SECTIONS\n"
             "  CONCRETESECTION \"C60\" LONGBARMATERIAL \"SD490\" CONFINEBARMATERIAL \"SD999\" TYPE \"Column\"\n",
         {"C280", 2800, 2800},
         {"C280", 2800, 2800},
         {"C280", 2800, 2800},
         {"line 31: concrete section \"C60\": LONGBARMATERIAL \"SD490\" has no FY above 0: not taken\n",
          "line 31: concrete section \"C60\": CONFINEBARMATERIAL \"SD999\" is not defined: not taken\n",
          "line 10: frame section \"C60\", material \"C280\": fy 2800.0 from the model's rebar material \"SD280\"; "
          "fys 2800.0 from the model's rebar material \"SD280\"\n"}},
        // ETABS 9: FY in the concrete, FYS missing: fy is the concrete's
        // own, fys the story's.
        {"concrete with FY only",
         "$ MATERIAL PROPERTIES\n  MATERIAL \"C280\" DESIGNTYPE \"CONCRETE\" FC 2800 FY 42000\n",
         {"C280", 4200, 2800},
         {"C280", 4200, 2800},
         {"C280", 4200, 2800},
         {"line 11: frame section \"G40\", material \"C280\": fy 4200.0 from its concrete material \"C280\"; fys "
          "2800.0 from the design material of story \"2F\"\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parses with rebar_head, so the helper import() cannot be used here: it puts the other
        // head in front, whose CONC already has bar strengths and whose lines are counted
        // differently.
        Imported r{parse_text_model(rebar_head + c.body, CString("test.e2k")), std::make_unique<CKT_Building>(), {}};
        std::vector<ImportNote> strengths;
        // The last argument collects where the strengths came from, apart from the general notes.
        // Remarks on named materials that could not be taken go to the report too, and the case
        // "named but unusable" expects them ahead of the strengths.
        build_building(r.model, *r.building, r.notes, nullptr, &strengths);
        CKT_Building& b = *r.building;
        // The first element is written as a pair and fixes the type of the list, which lets the
        // two after it be plain braces.
        for (const auto& [section, want] : {std::pair{"C60", c.c60}, {"G40", c.g40}, {"B30", c.b30}}) {
            const Strengths got = strengths_of(b, section);
            EXPECT_EQ(got.material, want.material) << section;
            EXPECT_DOUBLE_EQ(got.fy, want.fy) << section;
            EXPECT_DOUBLE_EQ(got.fys, want.fys) << section;
        }
        // The members designed with them are the RC kind.
        EXPECT_NE(dynamic_cast<CKT_Column_RC*>(b.get_floor("1F")->get_column("C1")), nullptr);
        EXPECT_NE(dynamic_cast<CKT_Beam_RC*>(b.get_floor("2F")->get_beam("B1")), nullptr);
        // One entry per RC section, three in every case. B30 has its entry too, although no member
        // uses it, since it may be assigned to one later.
        EXPECT_EQ(strengths.size(), 3u);
        const std::string report = import_report(r.model, r.notes, {}, strengths).str();
        // Searches for each part behind the one found before, so the order in the report is
        // checked along with the wording. A part that is not found leaves the position where it
        // was, and the parts after it are still looked for.
        size_t at = 0;
        for (const std::string& part : c.report) {
            const size_t found = report.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << "\nin\n" << report;
            if (found != std::string::npos) at = found + part.size();
        }
        // The concrete material record is kept with its fc'.
        EXPECT_DOUBLE_EQ(b.get_Materials().search_name("C280")->get_fc(), 280.0);
    }
}

// The counterpart of the cases above: the list of strengths is for values taken from outside the
// concrete, so a concrete with both strengths of its own gives no entry and no heading.
TEST(EtabsImport, BarStrengthsOfTheConcreteItselfAreNotListed) {
    // ETABS 9: the head's CONC holds FY and FYS, and the concrete sections
    // name bar sizes, not materials: they stay unread, nothing is listed
    // and no material is made.
    const TextModel model = parse(
        "$ CONCRETE SECTIONS\n"                                                                  // 24
        "  CONCRETESECTION \"C60\" TYPE \"COLUMN\" PATTERN \"R-4-4\" COVER 0.04 REBAR \"#8\"\n"  // 25
        "  CONCRETESECTION \"CIR\" TYPE \"COLUMN\" PATTERN \"C-8\" COVER 0.04 REBAR \"#8\"\n"    // 26
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"C1\" \"3F\" SECTION \"C60\"\n");
    EXPECT_TRUE(model.concrete_sections.empty());
    auto b = std::make_unique<CKT_Building>();
    std::vector<ImportNote> notes, strengths;
    build_building(model, *b, notes, nullptr, &strengths);
    EXPECT_TRUE(strengths.empty());
    // CONC and STEEL of the head and nothing more. A material made for a strength pair, like the
    // one G40 gets in the test above, would raise the count to 3.
    EXPECT_EQ(b->get_Materials().get_count(), 2);
    EXPECT_EQ(strengths_of(*b, "C60").material, "CONC");
    EXPECT_DOUBLE_EQ(strengths_of(*b, "C60").fy, 4200.0);
    EXPECT_DOUBLE_EQ(strengths_of(*b, "CIR").fys, 2800.0);
    const std::string report = import_report(model, notes, {}, strengths).str();
    // The section is reported by its first unread line, 25, and not by its heading on 24. The two
    // lines counted are the records alone.
    EXPECT_TRUE(contains(report, "line 25: $ CONCRETE SECTIONS: not read (2 lines)\n")) << report;
    EXPECT_FALSE(contains(report, "Bar strengths")) << report;
}

// Imports the demo model from its file and checks the totals. They hold per story, so 12 columns
// on 4 stories make 48 and 23 beams make 92, and a change to the demo file needs the sums here and
// in the talm test further down changed with it.
TEST(EtabsImport, DemoBuilding) {
    Imported r{read_text_model((std::string(VORN_DEMO_DIR) + "/demo.e2k").c_str()), std::make_unique<CKT_Building>(), {}};
    build_building(r.model, *r.building, r.notes);
    CKT_Building& b = *r.building;
    EXPECT_EQ(story_names(b), (std::vector<std::string>{"RF", "4F", "3F", "2F", "Dummy-Base"}));
    EXPECT_DOUBLE_EQ(b.get_floor("RF")->get_mdElevation(), 1360.0);
    EXPECT_DOUBLE_EQ(b.get_floor("2F")->get_Height(), 400.0);
    // 12 columns, 23 beams (17 girders, 6 secondary beams) and 2 walls on
    // each of the 4 stories.
    EXPECT_EQ(b.get_columns(nullptr), 48);
    EXPECT_EQ(b.get_beams(nullptr), 92);
    EXPECT_EQ(b.get_braces(nullptr), 0);
    long walls = 0;
    for (CKT_Floor* s : b.get_Floors().get_list()) walls += s->get_Walls().get_count();
    EXPECT_EQ(walls, 8);
    std::vector<long> rc;
    b.get_column_count(nullptr, &rc, nullptr);
    // The count is given floor by floor in list order, and the base story appears with its 0. Its
    // length is therefore one more than the number of real stories.
    EXPECT_EQ(rc, (std::vector<long>{12, 12, 12, 12, 0}));
    // 21 plan points on each of the 4 levels, the 12 column points at the base.
    EXPECT_EQ(b.get_JPoints().get_count(), 21 * 4 + 12);
    EXPECT_EQ(b.get_Frame_Sections().get_count(), 5);
    EXPECT_EQ(b.get_Shell_Sections().get_count(), 2);
    EXPECT_EQ(b.get_Materials().get_count(), 3);
    CKT_ForceFile* loads = b.get_database_channel()->get_forcefile_array().at(0);
    EXPECT_EQ(loads->get_basic_load_count(), 4);
    EXPECT_EQ(loads->get_LoadingCombination_EQ_count(), 10);

    // The summary the demo job prints.
    const std::string summary = CCmd3_Model_Summary::summary(b).str();
    EXPECT_TRUE(contains(summary, "  stories: 5 (4 without the base story)\n")) << summary;
    // The row runs name, height, elevation, columns, beams, braces, walls. The spacing is part of
    // the comparison, so a change to the column widths of the summary needs this text changed too.
    EXPECT_TRUE(contains(summary, "    RF               320.0     1360.0       12     23       0      2\n")) << summary;
    EXPECT_TRUE(
        contains(summary, "  members: 48 columns (48 RC, 0 steel), 92 beams (92 RC, 0 steel), 0 braces, 8 walls\n"))
        << summary;
    EXPECT_TRUE(contains(summary, "    G40X70       RECT       40x70      CONC\n")) << summary;
}

// Writes names in the double-byte code page that older files use and expects them back in UTF-8.
// The second byte of such a character can fall into the ASCII range, so a reader that split the
// raw bytes could cut a name in two. Units are already kgf and cm, so the numbers pass unchanged.
TEST(EtabsImport, ChineseStoryNamesInCodePage950) {
    vorn_test::TempDir dir;
    const std::string utf8 =
        "$ CONTROLS\n"
        "  UNITS \"KGF\" \"CM\"\n"
        "$ STORIES - IN SEQUENCE FROM TOP\n"
        "  STORY \"屋頂層\" HEIGHT 320\n"
        "  STORY \"二樓\" HEIGHT 400\n"
        "  STORY \"地面\" ELEV 0\n"
        "$ FRAME SECTIONS\n"
        "  FRAMESECTION \"柱60\" MATERIAL \"混凝土\" SHAPE \"Rectangular\" D 60 B 60\n"
        "$ MATERIAL PROPERTIES\n"
        "  MATERIAL \"混凝土\" DESIGNTYPE \"CONCRETE\" FC 280 FY 4200\n"
        "$ POINT COORDINATES\n"
        "  POINT \"角\" 0 0\n"
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"柱1\" COLUMN \"角\" \"角\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"柱1\" \"屋頂層\" SECTION \"柱60\"\n"
        "  LINEASSIGN \"柱1\" \"二樓\" SECTION \"柱60\"\n"
        "$ 中文段落\n"
        "  沒有 讀\n"
        "  END\n";
    const std::string path = dir.file("模型.e2k");
    vorn_test::write_bytes(path, vorn::utf8_to_cp950(utf8));

    // The building starts with a story of its own, OLD. It must be gone from the names checked
    // after the import, which shows that the file replaces the model and is not added to it.
    auto building = vorn_test::model_builder().story("OLD", 300).build();
    ImportResult result = import_text_model_file(CString(path), *building);
    EXPECT_EQ(story_names(*building), (std::vector<std::string>{"屋頂層", "二樓", "Dummy-Base"}));
    CKT_Column* column = building->get_floor("二樓")->get_column("柱1");
    ASSERT_NE(column, nullptr);
    EXPECT_NE(dynamic_cast<CKT_Column_RC*>(column), nullptr);
    EXPECT_EQ(column->get_endj(), building->get_floor("屋頂層")->get_column("柱1")->get_endi());
    // Named after the point, the first free "角-<n>" on the levels after the first.
    EXPECT_EQ(column->get_endj()->get_name(), "角");
    EXPECT_EQ(column->get_endi()->get_name(), "角-2");
    EXPECT_EQ(building->get_database_channel()->get_filename_model(), "模型.e2k");

    // The report stands next to the model, in UTF-8.
    EXPECT_EQ(result.report_path.str(), dir.file("tmp-import-etabs.txt"));
    const std::string report = vorn_test::read_bytes(dir.file("tmp-import-etabs.txt"));
    EXPECT_TRUE(vorn::is_valid_utf8(report));
    EXPECT_TRUE(contains(report, "line 19: $ 中文段落: not read (1 line)\n")) << report;
    EXPECT_EQ(result.left_out, 1);
}

namespace {

// Runs the command on the building as the program does: the path as the
// file argument; a model that is open is replaced (the question answered
// yes).
long run_import(CKT_Building& building, const std::string& path, CKTUI_FilePath& file) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // The answer is queued before the command runs, as nobody is there to give it. It is queued
    // only for a building that holds something, since for an empty one no question comes and the
    // answer would be left over.
    if (!building.is_empty()) vorn::MessageService::get().push_answer(IDYES);
    ui->set_database(&building);
    file.mo_Path = path.c_str();
    const long status = ui->run_command("CCmd3_Import_ETABS_Text", {&file});
    // The manager is shared by the tests while the building belongs to the caller. Taking it out
    // again keeps the manager from pointing at a building that has since been destroyed.
    ui->set_database(nullptr);
    return status;
}

// The stories, members and joints of a building, as text.
std::string model_text(CKT_Building& b) {
    std::string text;
    for (CKT_Floor* s : b.get_Floors().get_list()) {
        text += s->get_name().str() + ":";
        for (CKT_Column* c : s->get_Columns().get_list()) text += " " + c->get_name().str();
        text += ";";
    }
    text += " joints " + std::to_string(b.get_JPoints().get_count());
    text += " sections " + std::to_string(b.get_Frame_Sections().get_count());
    return text;
}

}  // namespace

TEST(EtabsImportCommand, BadFileLeavesTheDocumentAsItWas) {
    vorn_test::TempDir dir;
    const std::string good =
        "$ LINE CONNECTIVITIES\n"
        "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN \"C1\" \"3F\" SECTION \"C60\"\n";
    // A whole file ends with END.
    const std::string end = "  END\n$ END OF MODEL FILE\n";
    vorn_test::write_bytes(dir.file("good.e2k"), head + good + end);
    auto building = std::make_unique<CKT_Building>();
    CKTUI_FilePath first;
    ASSERT_NE(run_import(*building, dir.file("good.e2k"), first), KTUI_CMD_FAILED) << first.reason().str();
    ASSERT_TRUE(first.succeeded());
    const std::string before = model_text(*building);
    // C1 reaches one story down from 3F and so has a joint at 900 and one at 600. The 3 sections
    // are those of the head, CIR and W14 included, so sections are kept even when no member uses
    // them.
    EXPECT_EQ(before, "3F: C1;2F:;1F:;Dummy-Base:; joints 2 sections 3");

    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        // A bad number on line 29, after everything the building would take.
        {"bad number", head + good + "$ LINE ASSIGNS\n  LINEASSIGN \"C1\" \"2F\" SECTION \"C60\" ANG 9O\n",
         "line 29: \"9O\" is not a number"},
        // Finite in metres, beyond any double in centimetres.
        {"overflowing size",
         head + good + "$ FRAME SECTIONS\n  FRAMESECTION \"BIG\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 1e307 B 1\n",
         "line 29: \"1e307\" is out of range"},
        // Read without fault, but the building cannot hold it.
        {"reserved story name",
         "$ CONTROLS\n  UNITS \"KGF\" \"CM\"\n$ STORIES - IN SEQUENCE FROM TOP\n"
         "  STORY \"Dummy-Base\" HEIGHT 300\n  STORY \"BASE\" ELEV 0\n",
         "line 4: the story name \"Dummy-Base\" is kept for the base story"},
    };
    // The cases run one after another on the same building, and each compares with the text from
    // before the first. A change that one of them left behind would show at once and under its own
    // name.
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".e2k");
        vorn_test::write_bytes(path, c.text + end);
        CKTUI_FilePath file;
        EXPECT_EQ(run_import(*building, path, file), KTUI_CMD_FAILED) << c.name;
        EXPECT_TRUE(contains(file.reason().str(), c.message)) << c.name << ": " << file.reason().str();
        EXPECT_TRUE(contains(file.reason().str(), path)) << c.name << ": " << file.reason().str();
        EXPECT_EQ(model_text(*building), before) << c.name;
    }

    // A good file replaces the model as a whole.
    const std::string other = dir.file("other.e2k");
    vorn_test::write_bytes(other, head +
                                      "$ LINE CONNECTIVITIES\n  LINE \"C7\" COLUMN \"2\" \"2\" 1\n"
                                      "$ LINE ASSIGNS\n  LINEASSIGN \"C7\" \"1F\" SECTION \"CIR\"\n" + end);
    CKTUI_FilePath again;
    ASSERT_NE(run_import(*building, other, again), KTUI_CMD_FAILED) << again.reason().str();
    // C1 is gone and C7 stands alone on 1F, from -100 to 300, with its 2 joints. The joints of the
    // old model must not be counted on top, which would give 4.
    EXPECT_EQ(model_text(*building), "3F:;2F:;1F: C7;Dummy-Base:; joints 2 sections 3");
    // Neither file has load cases, so no force file entry is made. An entry without loads would
    // look like a model whose forces still have to be read.
    EXPECT_EQ(building->get_database_channel()->get_forcefile_array().size(), 0u);
}

namespace {

using TalmRun = vorn_test::ProcessRun;

// talm with the project's plug-ins and a private profile, in folder dir.
TalmRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

// The --print-tree part of talm's output.
std::string tree_of(const std::string& out) {
    if (out.rfind("Building\n", 0) == 0) return out;
    const size_t start = out.find("\nBuilding\n");
    return start == std::string::npos ? std::string() : out.substr(start + 1);
}

}  // namespace

// Saves in one process and opens in another, so whatever the second tree shows must have come
// through the saved file. Nothing held in memory can stand in for data that was not stored.
TEST(EtabsImportCommand, DemoSavedAndReopenedGivesTheSameTree) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    const std::string saved = dir.file("demo.TALM");
    TalmRun imported = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run", "Model_Summary",
                             "--save", saved, "--print-tree"},
                            dir);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(contains(imported.out, "4 stories over the base, 48 columns, 92 beams, 0 braces, 8 walls, 96 joints"))
        << imported.out;
    EXPECT_TRUE(contains(imported.out, "  members: 48 columns (48 RC, 0 steel)")) << imported.out;
    EXPECT_TRUE(contains(vorn_test::read_bytes(dir.file("tmp-import-etabs.txt")), "line 20: $ GRIDS: not read"));

    TalmRun reopened = talm({saved, "--print-tree"}, dir);
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    // The open says what it read.
    EXPECT_TRUE(contains(reopened.out, "Import_VORN_TALM: " + saved +
                                           ": 4 stories over the base, 48 columns, 92 beams, 0 braces, 8 walls, 96 "
                                           "joints, 0 beam drawings, 0 column drawings\n"))
        << reopened.out;
    const std::string tree = tree_of(imported.out);
    // Comes before the comparison of the trees for a reason: tree_of returns an empty text when it
    // finds no tree, and two empty texts would pass as equal. The 96 is 21 points on 4 levels and
    // 12 at the base.
    EXPECT_TRUE(contains(tree, "\n  Joints 96\n")) << tree;
    EXPECT_EQ(tree_of(reopened.out), tree);
}

// An import replaces the whole model: over a model that is open it is
// refused, naming the argument that allows it, and the model stays as it
// was; replace=yes (or a yes to the question) replaces it.
TEST(EtabsImportCommand, ImportOverAnOpenModelIsRefusedUnlessReplaceIsSaid) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("frame.e2k"),
                           vorn_test::read_bytes(std::string(VORN_ETABS_FIXTURES) + "/rebar_materials.e2k"));
    const std::string saved = dir.file("demo.TALM");
    ASSERT_EQ(talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--save", saved}, dir).status, 0);
    const std::string before = vorn_test::read_bytes(saved);
    struct Case {
        const char* name;
        const char* arguments;
        const char* answer;  // to the question, in a script; null: none given
        int status;
        const char* columns;  // the summary's count after it
    };
    // The argument outranks the answer: with replace=no the import is refused although a yes is
    // waiting. With no argument the answer decides, and with neither the model is kept. The counts
    // of the replaced model start with "members: ", so that "4 columns" cannot match the end of a
    // larger number.
    const Case cases[] = {
        {"no argument, no answer", "", nullptr, 1, "48 columns"},
        {"replace=no", "replace=no;", "yes", 1, "48 columns"},
        {"answered no", "", "no", 1, "48 columns"},
        {"answered yes", "", "yes", 0, "members: 4 columns"},
        {"replace=yes", "replace=yes;", nullptr, 0, "members: 4 columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script;
        // The answer must stand in the script before the command that asks, as it is taken from
        // there when the question comes up.
        if (c.answer) script += std::string("answer ") + c.answer + "\n";
        script += "run Import_ETABS_Text path=" + dir.file("frame.e2k") + ";" + c.arguments + "\nrun Model_Summary\n";
        vorn_test::write_bytes(dir.file("import.talm"), script);
        TalmRun run = talm({saved, "--script", dir.file("import.talm")}, dir);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        if (c.status != 0) {
            // No refused row passes replace=yes itself, so the words found here come from the
            // message that tells the user how to allow the import.
            EXPECT_TRUE(contains(run.out + run.err, "replace=yes")) << run.out << run.err;
            EXPECT_EQ(vorn_test::read_bytes(saved), before);
            continue;
        }
        EXPECT_TRUE(contains(run.out, c.columns)) << run.out;
    }
}

namespace {

// Forces of the frame of rebar_materials.e2k (tonf, m): girder B1 under a
// uniform load, columns C1 and C2 with end moments and axial load; the
// same on both stories, LL half of DL.
std::string frame_forces() {
    // DL puts the values of a girder with fixed ends under 3 tonf/m over 8 m: 3·8²/12 = 16 at the
    // ends, 3·8²/24 = 8 at midspan and a shear of 3·8/2 = 12. The stations 0, 4 and 8 are their
    // places in metres. With U1 = 1.2 DL + 1.6 LL and LL half of DL, the end moment comes to -19.2
    // - 12.8 = -32.
    std::string text =
        "[Load Combinations]\nbasic.names = DL LL\ndead.names = DL\nlive.names = LL\ncombo.title = U\n"
        "combo.start = 1\ncombo.stop = 1\nU1 = 1.2 1.6\n\n[BEAM FORCES]\nLoc = 3\n\n[COLUMN FORCES]\nLoc = 2\n";
    for (const auto& [story, height] : {std::pair{"2F", "3.5"}, {"1F", "4"}}) {
        text += std::string("\n[BEAM FORCES.") + story + "]\n";
        for (const auto& [load, f] : {std::pair{"DL", 1.0}, {"LL", 0.5}}) {
            char row[200];
            // End moments are negative and the midspan moment positive, and the shear changes sign
            // between the ends, written as -v and v. A sign lost here would put the main bars on
            // the wrong face.
            const double m_end = -16 * f, m_mid = 8 * f, v = 12 * f;
            std::snprintf(row, sizeof row, "B1.%s.0 = 0, %g, %g, 0, 0, 0, 0\nB1.%s.1 = 4, %g, 0, 0, 0, 0, 0\n"
                          "B1.%s.2 = 8, %g, %g, 0, 0, 0, 0\n", load, m_end, -v, load, m_mid, load, m_end, v);
            text += row;
        }
        text += std::string("\n[COLUMN FORCES.") + story + "]\n";
        // The sign mirrors moment and shear between the two columns, while the axial force stays
        // negative for both. The story height is kept as text and is the place of the upper
        // station.
        for (const auto& [column, sign] : {std::pair{"C1", 1.0}, {"C2", -1.0}})
            for (const auto& [load, f] : {std::pair{"DL", 1.0}, {"LL", 0.5}}) {
                char row[200];
                std::snprintf(row, sizeof row, "%s.%s.0 = 0, %g, %g, 0, 0, %g, 0\n%s.%s.1 = %s, %g, %g, 0, 0, %g, 0\n",
                              column, load, 6 * sign * f, -3 * sign * f, -60 * f, column, load, height,
                              -6 * sign * f, -3 * sign * f, -58 * f);
                text += row;
            }
    }
    return text;
}

// Counts matches that do not overlap, since the search goes on behind the one just found. The part
// must hold at least one character, because with an empty one the search would not move on.
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

// Carries the strengths through to the design results. The order of the commands matters: the
// forces belong to members that the import has to create first, and the designs need both. The
// import report alone could be right while the design still read other values.
TEST(EtabsImportCommand, RcMembersDesignWithTheBarsOfTheirRebarMaterials) {
    // The concrete C280 holds no FY: the columns take SD420 for main bars
    // and ties, the girders SD420 and SD280 stirrups, as the concrete
    // sections name them.
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("frame.e2k"), vorn_test::read_bytes(std::string(VORN_ETABS_FIXTURES) + "/rebar_materials.e2k"));
    vorn_test::write_bytes(dir.file("frame.s3d"), frame_forces());
    TalmRun run = talm({"--run", "Import_ETABS_Text path=" + dir.file("frame.e2k") + ";", "--run",
                        "Open_QUBEX_Model path=" + dir.file("frame.s3d") + ";", "--run",
                        "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;", "--run",
                        "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // Both sections count, C60X60 as well, although it keeps the material name C280: its concrete
    // has no bar strength, so what it uses was taken from a rebar material.
    EXPECT_TRUE(contains(run.out, "fy and fys of 2 RC sections are not all their concrete material's own")) << run.out;
    EXPECT_TRUE(contains(run.out, "RC columns designed: 4 of 4")) << run.out;
    EXPECT_TRUE(contains(run.out, "RC beams designed: 2 of 2")) << run.out;

    const std::string report = vorn_test::read_bytes(dir.file("tmp-import-etabs.txt"));
    EXPECT_TRUE(contains(report,
                         "Bar strengths of the RC sections, kgf/cm² (2):\n"
                         "line 30: frame section \"C60X60\", material \"C280\": fy 4200.0 from rebar material "
                         "\"SD420\" (LONGBARMATERIAL, line 36); fys 4200.0 from rebar material \"SD420\" "
                         "(CONFINEBARMATERIAL, line 36)\n"
                         "line 31: frame section \"G40X70\", material \"C280 (fy 4200, fys 2800)\": fy 4200.0 from "
                         "rebar material \"SD420\" (LONGBARMATERIAL, line 37); fys 2800.0 from rebar material "
                         "\"SD280\" (CONFINEBARMATERIAL, line 37)\n"))
        << report;

    // Every member designed, none refused for its material.
    const std::string logs =
        vorn_test::read_bytes(dir.file("log_column.txt")) + vorn_test::read_bytes(dir.file("log.txt"));
    EXPECT_FALSE(contains(logs, "須為正數")) << logs;
    EXPECT_FALSE(contains(logs, "材料強度不合理")) << logs;
    const std::string columns = vorn_test::read_bytes(dir.file("result_column.txt"));
    // One line per designed column, C1 and C2 on two stories, so 4 in all. The ties show 4200 here
    // and the stirrups of the girders 2800 below, which tells the two materials made from one
    // concrete apart in the results.
    EXPECT_EQ(count_of(columns, "fy=4200  fyh=4200  fc'=280"), 4u) << columns;
    const std::string beams = vorn_test::read_bytes(dir.file("result.txt"));
    EXPECT_EQ(count_of(beams, " fy = 4200"), 2u) << beams;
    EXPECT_EQ(count_of(beams, " fys= 2800"), 2u) << beams;
    // As,min = 14/fy b d = 14/4200 × 40 × 63.6 = 8.48 cm² (docs/engineering.md).
    EXPECT_EQ(count_of(beams, "As.min=   8.483"), 2u) << beams;
}

}  // namespace etabs_import_test
