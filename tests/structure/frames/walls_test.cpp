// Walls: their outline under the beam on top, their frame line, their box
// solid and drawing; the building's update pass with its box cache, the
// column stubs below column ends and the stories' design defaults.
#include <gtest/gtest.h>

#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Shell_Section.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel_Box8Point.h"
#include "CVORN_TALM_Globals.h"
#include "display_sink.h"
#include "display_sink_scope.h"
#include "frame_fixtures.h"
#include "model_builder.h"

namespace {

using namespace frame_test;

// One story 1F (300 high, top at 300) over the base story, a 25 cm shell
// section and a 40 x 60 section for beams.
struct WallModel {
    // Members are initialised in the order they are declared, so the building has to come before
    // story and b40x60, which both use it.
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    CKT_Floor* story = building->get_floor("1F");
    CKT_Shell_Section* shell = nullptr;
    CKT_Frame_Section_Rectangle* b40x60 = vorn_test::add_frame_section_rect(*building, "B40X60", 40, 60);
    int joints = 0;

    // The section goes to the building through add_record and is not deleted here; wall() gives
    // this same section to each wall, so it must be set before the first call.
    WallModel() {
        shell = new CKT_Shell_Section;
        shell->set_name("W25");
        shell->set_Thickness(25);
        building->add_record(shell);
    }
    // The counter gives each joint of a model a new name (P1, P2, ...), even where a wall corner
    // and a beam end share a position.
    CKT_Joint* joint(const MKT_Vector3d& p) { return joint_at(*building, "P" + std::to_string(++joints), p); }
    // A wall from a to b (bottom at 0, top at 300), corners as the input
    // command gives them: bottom start, bottom end, top end, top start.
    CKT_Wall* wall(const char* name, MKT_Vector3d a, MKT_Vector3d b) {
        auto* w = new CKT_Wall;
        w->set_name(name);
        w->set_Shell_Section(shell);
        // EXPECT and not ASSERT: the fatal gtest macros return without a value and so compile only
        // in functions returning void.
        EXPECT_TRUE(story->add_record(w));
        // A braced list is evaluated from left to right, so the first wall of a fresh model gets
        // P1 to P4 in corner order.
        std::vector<CKT_Joint*> corners{joint(a), joint(b), joint(b + MKT_Vector3d(0, 0, 300)),
                                        joint(a + MKT_Vector3d(0, 0, 300))};
        w->set_joints(corners);
        return w;
    }
    // A beam at the top of the story from a to b, with its plan outlines.
    CKT_Beam* beam(const char* name, MKT_Vector3d a, MKT_Vector3d b) {
        // The points are taken by value, so callers can give plan positions with z = 0 and keep
        // their own copies unchanged.
        a.z = b.z = 300;
        CKT_Beam* beam = vorn_test::add_line_member<CKT_Beam>(*story, name, joint(a), joint(b), b40x60);
        // Each end joint is told about the beam by hand, as start at one and as end at the other,
        // before update() runs.
        beam->get_endi()->add_beam_by_IEndPt(beam);
        beam->get_endj()->add_beam_by_JEndPt(beam);
        beam->update();
        return beam;
    }
};

// The checks are not fatal, so one call can report all three coordinates. A failure shows a line
// in here, not the caller's.
void expect_point(const MKT_Vector3d& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

TEST(Walls, AWallUnderABeamIsLoweredByTheBeamDepthAndRunsAlongItsLine) {
    WallModel m;
    ASSERT_NE(m.beam("B1", {0, 0, 0}, {800, 0, 0}), nullptr);
    // Drawn from right to left.
    CKT_Wall* wall = m.wall("W1", {800, 0, 0}, {0, 0, 0});
    // A guard for the rest of the test: without a beam found above the wall there is no depth to
    // lower the top by.
    ASSERT_NE(wall->search_top_beam(5.0), nullptr);
    std::vector<CKT_Frame*> frames;
    // A line along +x, as the frame system would have made.
    auto* line = new CKT_Frame;
    // The line is longer than the wall (1000 against 800), so the corners below show that the wall
    // keeps its own ends and does not take those of the line.
    MKT_Vector3d a(0, 0, 0), b(1000, 0, 0);
    line->init_data(a, b);
    line->set_name("XX-1");
    // From here the line is in the building, so this test does not delete it as the others do with
    // their lines.
    ASSERT_TRUE(m.building->add_record(line));
    frames.push_back(line);
    wall->step1_setup_details(frames);
    // Still one line: the wall joined the one given and added none of its own.
    EXPECT_EQ(frames.size(), 1u);
    ASSERT_EQ(wall->get_frame(), line);
    // The bottom edge along +U: corners swapped; the top 60 lower.
    expect_point(wall->get_corner(0), 0, 0, 0);
    expect_point(wall->get_corner(1), 800, 0, 0);
    // Story top 300 less the beam depth of 60 gives 240; the bottom corners stay at 0.
    expect_point(wall->get_corner(2), 800, 0, 240);
    expect_point(wall->get_corner(3), 0, 0, 240);
    // The top face: half the thickness to each side of the line.
    MKT_Vector3d w;
    // Only the third axis is asked for. Its sign is the line's choice, so the corners below are
    // written with d and not with fixed signs.
    line->get_UVW(nullptr, nullptr, &w);
    const MKT_Vector3d d = w * 12.5;
    // The top face goes round: corners 4 and 5 on the +w side from start to end, 6 and 7 back on
    // the -w side.
    expect_point(wall->get_corner(4), d.x, d.y, 240);
    expect_point(wall->get_corner(5), 800 + d.x, d.y, 240);
    expect_point(wall->get_corner(6), 800 - d.x, -d.y, 240);
    expect_point(wall->get_corner(7), -d.x, -d.y, 240);
    // The dimension holds length, height and thickness in x, y and z.
    expect_point(wall->get_dimension(), 800, 240, 25);
    // Run again (the model completed once more) it stays as it is.
    wall->step1_setup_details(frames);
    // The height must not be lowered twice: taking the beam depth off the already lowered top
    // would give 180 here.
    expect_point(wall->get_dimension(), 800, 240, 25);

    // The solid: a box 800 x 25 x 240.
    EXPECT_EQ(wall->update(), 1);
    auto* solid = dynamic_cast<CVORN_SolidModel_Box8Point*>(wall->SolidModel_get());
    ASSERT_NE(solid, nullptr);
    // The list holds triangle corners, not triangles: 6 faces x 2 triangles x 3 points = 36.
    EXPECT_EQ(solid->inq_triangles().size(), 36u);
    struct Case {
        MKT_Vector3d p;
        int inside;
    } cases[] = {{{400, 0, 120}, 1}, {{400, 12, 120}, 1}, {{400, 13, 120}, 0}, {{400, 0, 241}, 0},
                 {{-1, 0, 120}, 0},  {{799, -12, 1}, 1},  {{400, 0, -1}, 0}};
    // The points lie close to the faces on both sides: half the thickness is 12.5, so y = 12 is
    // inside and 13 outside; z = 241 is just over the top at 240, and x = -1 just before the
    // start.
    for (Case& c : cases) EXPECT_EQ(solid->pt_is_inside(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    MKT_RangeUVW box;
    box.set_empty();
    ASSERT_EQ(solid->inq_bounding_box(box), 1);
    expect_point(box.get_low(), 0, -12.5, 0);
    expect_point(box.get_high(), 800, 12.5, 240);
    // The wall's own box: corners and top face.
    box.set_empty();
    // The range was emptied again so that the solid's result cannot pass for the wall's own.
    EXPECT_EQ(wall->inq_bounding_box(box), 1);
    // The top face corners are offset by d, so its x part widens the range at both ends. The
    // absolute value is needed because w may point either way.
    expect_point(box.get_low(), -std::abs(d.x), -12.5, 0);
    expect_point(box.get_high(), 800 + std::abs(d.x), 12.5, 240);
}

TEST(Walls, AWallWithoutABeamKeepsItsHeightAndSeveralBeamsAreReported) {
    WallModel m;
    CKT_Wall* wall = m.wall("W1", {0, 0, 0}, {600, 0, 0});
    std::vector<CKT_Frame*> frames;
    // The list goes in empty, so there is no line to join and the wall has to make one.
    wall->step1_setup_details(frames);
    ASSERT_EQ(frames.size(), 1u);  // a line of its own
    expect_point(wall->get_dimension(), 600, 300, 25);
    m.beam("B1", {0, 0, 0}, {600, 0, 0});
    // B2 runs 10 beside the wall, but with its 40 of width centred on its axis it reaches from y =
    // -10 to 30 and so still covers the wall at y = 0.
    m.beam("B2", {0, 10, 0}, {600, 10, 0});
    // The capture starts only after the beams are set up, so the single report counted below comes
    // from the search itself.
    CVORN_Error::Capture errors;
    // With two candidates the search still returns a beam, the first one added, and reports the
    // conflict beside it.
    EXPECT_EQ(wall->search_top_beam(5.0)->get_name(), "B1");
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].text, "NGS: wall 在多梁之下");
    // The wall's new line was only put in the list and not added to the building, so the test
    // frees it.
    for (CKT_Frame* f : frames) delete f;
}

TEST(Walls, AWallJoinsAParallelLineOnlyWhenItsTopEdgeLiesNearIt) {
    // Twice the normal deviation (4 cm) is the limit of the two distances.
    struct Case {
        double off_a, off_b;
        bool joins;
    } cases[] = {{1, 2, true}, {5, 4, false}, {-1, 2, true}};
    // The distances of the two ends count together: 1 + 2 = 3 joins, 5 + 4 = 9 does not. In the
    // last case the ends lie on opposite sides of the line, and the wall still joins.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.off_a) + " " + std::to_string(c.off_b));
        // A fresh model for each case, so that no wall or line of the case before can be found.
        WallModel m;
        CKT_Wall* wall = m.wall("W1", {0, c.off_a, 0}, {600, c.off_b, 0});
        auto* line = new CKT_Frame;
        MKT_Vector3d a(0, 0, 0), b(1000, 0, 0);
        line->init_data(a, b);
        // This line is known only through the list, which is all that update_frame is given here.
        std::vector<CKT_Frame*> frames{line};
        // The result tells the two ways apart: 1 when a line of the list was joined, 0 when a new
        // one was made and appended, which is why the list then has two entries.
        EXPECT_EQ(wall->update_frame(frames), c.joins ? 1 : 0);
        EXPECT_EQ(frames.size(), c.joins ? 1u : 2u);
        EXPECT_EQ(wall->get_frame() == line, c.joins);
        for (CKT_Frame* f : frames) delete f;
    }
}

TEST(Walls, AWallWithoutAShellSectionIsLeftAsItIsAndDrawsNothing) {
    WallModel m;
    CKT_Wall* wall = m.wall("W1", {0, 0, 0}, {600, 0, 0});
    // wall() has already set a section, so it is taken away again before the details are set up.
    wall->set_Shell_Section(nullptr);
    std::vector<CKT_Frame*> frames;
    wall->step1_setup_details(frames);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(wall->get_frame(), nullptr);
    // A missing section is no failure: the update still returns 1, there is just no solid
    // afterwards.
    EXPECT_EQ(wall->update(), 1);
    EXPECT_EQ(wall->SolidModel_get(), nullptr);
}

// Records polylines in the order they are drawn and drops points and texts. lines[i] and
// patterns[i] belong to the same call.
class PolylineSink : public display_sink {
public:
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override {
        lines.push_back(points);
        // The pattern is read during the call, because the owner may change it for one polyline
        // and set it back afterwards.
        patterns.push_back(owner.get_mmLinePattern());
    }
    void draw_text(CRecord&, const CString&, const MKT_ReferencePlane&, double, double, long) override {}
    std::vector<std::vector<MKT_Vector3d>> lines;
    std::vector<int> patterns;
};

TEST(Walls, DisplaySwitchesDrawTheOutlineTheTopFaceAndShowTheSolid) {
    WallModel m;
    CKT_Wall* wall = m.wall("W1", {0, 0, 0}, {600, 0, 0});
    std::vector<CKT_Frame*> frames;
    wall->step1_setup_details(frames);
    wall->update();
    CKT_Structure_DisplayOption options;
    // The active option is global and options lives on this stack, so the old pointer is kept and
    // put back before the test ends.
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = &options;
    options.mbWall_Line = 1;
    options.mbWall_2D = 1;
    options.mbWall_3D = 0;
    PolylineSink sink;
    {
        // The scope ends right after the drawing, so the sink gets the lines of this one call.
        display_sink_scope scope(&sink);
        wall->disp_ele();
    }
    ASSERT_EQ(sink.lines.size(), 2u);
    ASSERT_EQ(sink.lines[0].size(), 6u);  // outline and one diagonal
    // Four corners, the first one again, then the corner across from it: the last point is the top
    // end. No beam lies above, so the top is still at 300.
    expect_point(sink.lines[0][5], 600, 0, 300);
    ASSERT_EQ(sink.lines[1].size(), 5u);  // the top face, dashed
    EXPECT_NE(sink.patterns[1], 0);
    // The dashed pattern was for the top face only; after drawing, the wall has the pattern of its
    // outline again.
    EXPECT_EQ(wall->get_mmLinePattern(), sink.patterns[0]);
    // The solid is not among the polylines: it is a child of the wall, which answers for its
    // visibility from the 3D switch.
    EXPECT_EQ(wall->is_visible_MyChild(wall->SolidModel_get()), 0);
    options.mbWall_3D = 1;
    EXPECT_EQ(wall->is_visible_MyChild(wall->SolidModel_get()), 1);
    // The 3D switch is for the solid alone and does not bring up the name.
    EXPECT_EQ(wall->is_visible_MyChild(wall->get_Display_Name()), 0);
    CVORN_DisplayOption::mp_Active = previous;
    for (CKT_Frame* f : frames) delete f;
}

TEST(BuildingUpdate, WallsGoIntoTheBoxCacheAndOtherEntriesStay) {
    auto building = grid_building(Grid{});
    CKT_Floor* story = building->get_floor("1F");
    CKT_Column* column = story->get_column("C0-0");
    MKT_RangeUVW column_box;
    // Asked once before the column moves, to have the box that must come back unchanged after the
    // update.
    ASSERT_EQ(building->inq_object_BBox(column, column_box), 1);
    auto* shell = new CKT_Shell_Section;
    shell->set_name("W20");
    shell->set_Thickness(20);
    building->add_record(shell);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    wall->set_Shell_Section(shell);
    story->add_record(wall);
    std::vector<CKT_Joint*> corners;
    // The same corner order as in WallModel::wall: bottom start, bottom end, top end, top start.
    for (const char* n : {"J2-0-0", "J2-1-0", "J3-1-0", "J3-0-0"}) corners.push_back(building->get_JPoints().search_name(n));
    wall->set_joints(corners);
    std::vector<CKT_Frame*> frames;
    wall->step1_setup_details(frames);
    // The column moves; its cached box does not.
    column->get_endj()->set_point(MKT_Vector3d(0, 0, 5000));
    // A box worked out anew for the column would now reach up to 5000; the old height below shows
    // that the update left its entry alone.
    EXPECT_EQ(building->update(), 1);
    MKT_RangeUVW box;
    ASSERT_EQ(building->inq_object_BBox(column, box), 1);
    expect_point(box.get_high(), column_box.get_high().x, column_box.get_high().y, column_box.get_high().z);
    ASSERT_EQ(building->inq_object_BBox(wall, box), 1);
    // Half of the thickness of 20 lies on each side of the line, so y runs from -10 to 10.
    expect_point(box.get_low(), 0, -10, 600);
    expect_point(box.get_high(), 600, 10, 900);
    // The test does not call wall->update() itself; the building's update has to do it.
    EXPECT_NE(wall->SolidModel_get(), nullptr);
    for (CKT_Frame* f : frames) delete f;

    // The spine pass reaches every member of every story.
    for (CKT_Floor* s : building->get_Floors().get_list())
        for (CKT_Beam* beam : s->get_Beams().get_list()) beam->set_curve1(nullptr);
    // All curves were cleared just above, so the ones found afterwards can only come from this
    // pass.
    building->create_member_spine_curve();
    for (CKT_Floor* s : building->get_Floors().get_list())
        for (CKT_Beam* beam : s->get_Beams().get_list()) EXPECT_NE(beam->get_curve1(), nullptr) << beam->get_name();
}

TEST(BuildingModel, AColumnEndOverBeamsGetsAStubAsDeepAsTheDeepestBeam) {
    auto building = vorn_test::model_builder().story("2F", 300).story("1F", 400).dummy_base().build();
    CKT_Floor* upper = building->get_floor("2F");
    CKT_Floor* lower = building->get_floor("1F");
    auto* b60 = vorn_test::add_frame_section_rect(*building, "B40X60", 40, 60);
    auto* b80 = vorn_test::add_frame_section_rect(*building, "B40X80", 40, 80);
    auto* c50 = vorn_test::add_frame_section_rect(*building, "C50", 50, 50);
    CKT_Joint* j = joint_at(*building, "J", {600, 0, 400});
    CKT_Joint* top = joint_at(*building, "T", {600, 0, 700});
    CKT_Joint* left = joint_at(*building, "L", {0, 0, 400});
    CKT_Joint* right = joint_at(*building, "R", {1200, 0, 400});
    // A column standing on two beams of the story below.
    auto* column = vorn_test::add_line_member<CKT_Column>(*upper, "C1", j, top, c50);
    column->setup_joints(j, top);
    // An angle other than zero, so that the check on the stub shows it was carried over.
    column->set_rotate_degree(30);
    auto* shallow = vorn_test::add_line_member<CKT_Beam>(*lower, "B1", left, j, b60);
    left->add_beam_by_IEndPt(shallow);
    // B1 ends at J and B2 starts there: both kinds of beam end have to count when the deepest beam
    // is looked for.
    j->add_beam_by_JEndPt(shallow);
    auto* deep = vorn_test::add_line_member<CKT_Beam>(*lower, "B2", j, right, b80);
    j->add_beam_by_IEndPt(deep);
    right->add_beam_by_JEndPt(deep);
    // A column with nothing under it at all gets no stub.
    CKT_Joint* alone = joint_at(*building, "A", {3000, 0, 400});
    // The top joint is made inside the argument list, so setup_joints has to look it up by name.
    vorn_test::add_line_member<CKT_Column>(*upper, "C2", alone, joint_at(*building, "A2", {3000, 0, 700}), c50)
        ->setup_joints(alone, building->get_JPoints().search_name("A2"));

    std::vector<CKT_Column*> stubs;
    building->model_create_column_IEnd(stubs);
    ASSERT_EQ(stubs.size(), 1u);
    CKT_Column* stub = stubs[0];
    EXPECT_EQ(stub->get_name(), "C1.1");
    // The stub hangs below the floor at 400 and so belongs to the lower story, not to that of its
    // column.
    EXPECT_EQ(stub->get_ancestor(RUNTIME_CLASS(CKT_Floor)), lower);
    EXPECT_EQ(stub->get_pFrame_Section(), c50);
    EXPECT_EQ(stub->get_rotate_degree(), 30);
    ASSERT_NE(stub->get_endi(), nullptr);
    EXPECT_EQ(stub->get_endi()->get_name(), "J-1");
    // 400 less the deeper beam's 80 gives 320; the shallow beam alone would give 340.
    expect_point(stub->get_endi()->get_point(), 600, 0, 320);
    EXPECT_EQ(stub->get_endj(), j);
    // The stub is linked at both joints: as the column below J and as the column above its own new
    // joint.
    EXPECT_EQ(j->get_column_down(), stub);
    EXPECT_EQ(stub->get_endi()->get_column_up(), stub);
    // Done again, the column has its stub below: nothing more.
    stubs.clear();
    building->model_create_column_IEnd(stubs);
    EXPECT_TRUE(stubs.empty());

    // A joint already standing there is taken.
    auto building2 = vorn_test::model_builder().story("2F", 300).story("1F", 400).dummy_base().build();
    CKT_Joint* j2 = joint_at(*building2, "J", {0, 0, 400});
    // The stub should end at 400 - 60 = 340. This joint is 0.1 off, near enough to be used in
    // place of a new one.
    CKT_Joint* below = joint_at(*building2, "Q", {0, 0, 340.1});
    auto* sec = vorn_test::add_frame_section_rect(*building2, "B40X60", 40, 60);
    vorn_test::add_line_member<CKT_Column>(*building2->get_floor("2F"), "C1", j2, joint_at(*building2, "T", {0, 0, 700}), sec)
        ->setup_joints(j2, building2->get_JPoints().search_name("T"));
    auto* beam = vorn_test::add_line_member<CKT_Beam>(*building2->get_floor("1F"), "B1", j2,
                                                      joint_at(*building2, "R", {600, 0, 400}), sec);
    j2->add_beam_by_IEndPt(beam);
    // stubs is still empty from the second run above, so the count below is for this building
    // only.
    building2->model_create_column_IEnd(stubs);
    ASSERT_EQ(stubs.size(), 1u);
    EXPECT_EQ(stubs[0]->get_endi(), below);
}

TEST(BuildingModel, StoriesStartWithTheDesignDefaultsOfTheirPlace) {
    auto building = vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
    // The globals are shared by the whole program, so they are reset before the test sets them and
    // again when it is done.
    CVORN_TALM_Globals* globals = CVORN_TALM_Globals::get();
    globals->reset();
    // Index 1 holds the values for a bottom story, index 0 those for the others. Four different
    // numbers show which entry a story took.
    globals->get_Parameter_RC_Girder(1).set_Stirrup_Max_M(11);
    globals->get_Parameter_RC_Girder(0).set_Stirrup_Max_M(13);
    globals->get_Parameter_RC_Beam(1).set_Stirrup_Max_M(21);
    globals->get_Parameter_RC_Beam(0).set_Stirrup_Max_M(23);
    // A value set beforehand must be overwritten: 3F ends with 13, not 99.
    building->get_floor("3F")->get_mpParameter_RC_Girder()->set_Stirrup_Max_M(99);
    // The beam makes 1F a story with members; an empty one would pass its place as bottom story
    // on, as the end of this test shows.
    add_beam(*building->get_floor("1F"), "B1", joint_at(*building, "J", {0, 0, 400}),
             joint_at(*building, "K", {600, 0, 400}));
    building->init_floor_design_parameters();
    // 1F, the lowest story, takes the bottom values; the others the upper.
    struct Case {
        const char* story;
        int bottom;
        long id;
        const char* prefix;
    } cases[] = {{"3F", 0, 0, "3"}, {"2F", 0, 1, "2"}, {"1F", 1, 2, "1"}, {"Dummy-Base", 0, 3, "Dummy-Base"}};
    // Group ids count from the top story down, starting at 0. The prefix is the name cut before
    // the F; Dummy-Base has none and keeps its whole name. It is the lowest entry, yet it does not
    // count as a bottom story.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        CKT_Floor* story = building->get_floor(c.story);
        EXPECT_EQ(story->is_bottom_floor(), c.bottom);
        EXPECT_EQ(story->get_mpParameter_RC_Girder()->get_Stirrup_Max_M(), c.bottom ? 11 : 13);
        EXPECT_EQ(story->get_mpParameter_RC_Beam()->get_Stirrup_Max_M(), c.bottom ? 21 : 23);
        EXPECT_EQ(story->get_mpParameter_RC_Girder()->get_prevfix(), c.prefix);
        EXPECT_EQ(story->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)).get_group(), c.id);
        EXPECT_EQ(story->floorgroup_get_id(RUNTIME_CLASS(CKT_Column)).get_group(), c.id);
    }
    globals->reset();
    // An empty lowest story makes the story above it a bottom story too.
    auto other = vorn_test::model_builder().story("2F", 300).story("1F", 400).dummy_base().build();
    EXPECT_EQ(other->get_floor("2F")->is_bottom_floor(), 1);
    joint_at(*other, "J", {0, 0, 0});
    CKT_Beam* beam = add_beam(*other->get_floor("1F"), "B1", other->get_JPoints().search_name("J"),
                              joint_at(*other, "K", {600, 0, 0}));
    ASSERT_NE(beam, nullptr);
    // Adding one beam to 1F changes the answer with no init call between, so it follows from the
    // members present when asked.
    EXPECT_EQ(other->get_floor("2F")->is_bottom_floor(), 0);
    EXPECT_EQ(other->get_floor("1F")->is_bottom_floor(), 1);
}

}  // namespace

namespace {

TEST(StoryTimeHistory, BeamStatesFollowTheirTwoStatusSteps) {
    struct Case {
        long step, state;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {500, 3}};
    // The two status steps are 10 and 20, and each belongs to the state it starts: 9 is still 1,
    // 10 is 2, 19 is still 2, 20 is 3.
    for (const Case& c : cases) EXPECT_EQ(CKT_Floor::TimeHistory_state(c.step, 10, 20), c.state) << c.step;
}

TEST(StoryTimeHistory, WithoutResultsTheStoryIsDrawnPlain) {
    WallModel m;
    m.wall("W1", {0, 0, 0}, {600, 0, 0});
    CKT_Structure_DisplayOption options;
    options.mbWall_Line = 1;
    PolylineSink plain, history;
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = nullptr;
    {
        display_sink_scope scope(&history);
        // With no active display option the call returns 0 and draws nothing, so the same sink can
        // serve again below.
        EXPECT_EQ(m.story->TimeHistory_disp_record(nullptr, nullptr), 0);
    }
    EXPECT_TRUE(history.lines.empty());
    CVORN_DisplayOption::mp_Active = &options;
    {
        display_sink_scope scope(&plain);
        m.story->disp_record();
    }
    {
        display_sink_scope scope(&history);
        m.story->TimeHistory_disp_record(nullptr, nullptr);
    }
    CVORN_DisplayOption::mp_Active = previous;
    EXPECT_FALSE(plain.lines.empty());
    // Only the number of polylines is compared, not their points.
    EXPECT_EQ(history.lines.size(), plain.lines.size());
}

}  // namespace

namespace {

// Adds the texts and their origins to the polylines, so labels and arrows can be counted from one
// drawing pass.
class LabelSink : public PolylineSink {
public:
    void draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double, double, long) override {
        texts.push_back(text.str());
        origins.push_back(plane.get_origin());
    }
    std::vector<std::string> texts;
    std::vector<MKT_Vector3d> origins;
};

TEST(FrameLabels, TheNameEndsBeforeTheStartAndTheArrowPointsAlongTheLine) {
    auto building = grid_building(Grid{});
    CKT_Frame* xx1 = building->get_Frames().search_name("XX-1");
    ASSERT_EQ(xx1, nullptr);  // no frame system yet
    std::vector<CKT_Frame*> frames;
    frame_system_update(*building, frames);
    // Looked up again: the update has put the new lines into the building under their names.
    xx1 = building->get_Frames().search_name("XX-1");
    ASSERT_NE(xx1, nullptr);
    // Built with the frame system from the defaults: 450 cm before the
    // start point, the arrow from 400 to 200 cm before it, a head 16 x 20.
    EXPECT_EQ(xx1->get_Label_Name().get_string(), "XX-1");
    EXPECT_EQ(xx1->get_Label_Name().get_placement(), 8);
    expect_point(xx1->get_Label_Name().get_position(), -450, 0, 0);
    const std::vector<MKT_Vector3d>& arrow = xx1->get_Label_Arrow().inq_data();
    ASSERT_EQ(arrow.size(), 5u);
    // The line starts at x = 0. The tip is at -200; a head 20 long and 16 wide puts its corners at
    // x = -220 and y = -8 and 8.
    expect_point(arrow[0], -400, 0, 0);
    expect_point(arrow[1], -200, 0, 0);
    expect_point(arrow[2], -220, -8, 0);
    expect_point(arrow[3], -220, 8, 0);

    // Other parameters, and the labels drawn only with the label switch.
    CKT_Parameters_Frame p = CKT_Frame::mo_Parameters;
    // p is a copy, so the shared defaults stay as they are for other tests.
    p.md_Str_Start = -100;
    update_frame_label(*building, &p);
    expect_point(xx1->get_Label_Name().get_position(), -100, 0, 0);
    CKT_Structure_DisplayOption options;
    options.mo_Frame.assign(2, 0);
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = &options;
    LabelSink off, on;
    {
        display_sink_scope scope(&off);
        building->disp_ele();
    }
    options.mo_Frame[CKT_Structure_DisplayOption::Label] = 1;
    {
        display_sink_scope scope(&on);
        building->disp_ele();
    }
    CVORN_DisplayOption::mp_Active = previous;
    EXPECT_TRUE(off.texts.empty() && off.lines.empty());
    // One text and one arrow for each line; with the label switch off the same drawing gave
    // neither.
    EXPECT_EQ(on.texts.size(), building->get_Frames().get_list().size());
    EXPECT_EQ(on.lines.size(), building->get_Frames().get_list().size());
}

}  // namespace
