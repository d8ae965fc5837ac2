// Columns: local planes, net length, section extents and second moments by
// hand, outlines, joints and the beams framing in, names, groups, floor
// frames and the archive.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group_Column.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Error.h"
#include "CVORN_SolidModel_Extrude.h"
#include "display_sink_scope.h"
#include "columns_joints_archive.h"
#include "column_joint_fixtures.h"

namespace {

using m3_test::ColumnModel;

void expect_near(const MKT_Vector3d& a, const MKT_Vector3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The display-name formats are filled by the structure library when it is
// set up; the tests give the plain name format.
class NameFormats {
public:
    NameFormats() : m_formats(CKT_Column::mo_DisplayName_Formats), m_id(CKT_Column::ml_DisplayName_Format_ID) {
        CKT_Column::mo_DisplayName_Formats = {"%name%"};
        CKT_Column::set_DisplayName_Format_ID(0);
    }
    ~NameFormats() {
        CKT_Column::mo_DisplayName_Formats = m_formats;
        CKT_Column::set_DisplayName_Format_ID(m_id);
    }

private:
    std::vector<CString> m_formats;
    long m_id;
};

class ColumnTest : public ::testing::Test {
protected:
    NameFormats formats;
    ColumnModel m;
    CKT_Frame_Section_Rectangle* c4060 = m.rectangle("C40X60", 40, 60);
    CKT_Frame_Section_Rectangle* b3060 = m.rectangle("B30X60", 30, 60);
    CKT_Frame_Section_Rectangle* b3080 = m.rectangle("B30X80", 30, 80);
    // Column C1 of 2F: from the top of 1F (z 400) to the top of 2F (z 720).
    CKT_Joint* bottom = m.joint("J1", 0, 0, 400);
    CKT_Joint* top = m.joint("J2", 0, 0, 720);
    CKT_Column_RC* c1 = m.column(m.f2, "C1", bottom, top, c4060);

    // The building's update pass, the beams' display names taking the plain
    // name format, as the columns'.
    void update_building() {
        const std::vector<CString> beam_formats = CKT_Beam::mo_DisplayName_Formats;
        const long beam_format = CKT_Beam::ml_DisplayName_Format_ID;
        CKT_Beam::mo_DisplayName_Formats = {"%name%"};
        CKT_Beam::set_DisplayName_Format_ID(0);
        m.building->update();
        CKT_Beam::mo_DisplayName_Formats = beam_formats;
        CKT_Beam::set_DisplayName_Format_ID(beam_format);
    }
    // Each column's clear height after the pass, as by hand and, to the
    // bit, as the column's own walk of its story's beams finds it.
    struct NetCase {
        CKT_Column_RC* column;
        double net;
    };
    static void expect_net_lengths(std::initializer_list<NetCase> cases) {
        for (const NetCase& c : cases) {
            const double after_update = c.column->inq_net_length();
            EXPECT_EQ(after_update, c.net) << c.column->get_name().GetString();
            EXPECT_EQ(std::bit_cast<uint64_t>(c.column->cal_net_length()), std::bit_cast<uint64_t>(after_update))
                << c.column->get_name().GetString();
        }
    }
};

// ---- geometry ---------------------------------------------------------------------

TEST_F(ColumnTest, LocalPlaneTurnsTheAxesByRotationPlus90AtFractionOfTheAxis) {
    MKT_ReferencePlane plane;
    const struct {
        double t;
        double z;
    } cases[] = {{0.0, 400}, {0.5, 560}, {1.0, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        c1->cal_xoy(c.t, plane);
        expect_near(plane.get_origin(), {0, 0, c.z});
        expect_near(plane.get_xaxis(), {0, 1, 0});
        expect_near(plane.get_yaxis(), {-1, 0, 0});
    }
    c1->set_rotate_degree(30.0);
    c1->cal_xoy(1.0, 0.0, plane);  // the angle given, not the rotation
    expect_near(plane.get_xaxis(), {1, 0, 0});

    CKT_Column loose;
    MKT_ReferencePlane untouched(MKT_Vector3d(1, 2, 3), MKT_Vector3d(0, 0, 1), MKT_Vector3d(1, 0, 0));
    loose.cal_xoy(0.5, untouched);
    expect_near(untouched.get_origin(), {1, 2, 3});
    expect_near(untouched.get_xaxis(), {0, 0, 1});
}

TEST_F(ColumnTest, LocalPlaneOfEachRotationWhateverTheRotationAskedBefore) {
    // The axes of every angle, asked in turns, are exactly those of a plane
    // turned afresh (-0 and 0, and an angle that turns no plane, among them).
    const double angles[] = {0.0, 30.0, 30.0, 0.0, -0.0, 135.0, 0.0, std::nan(""), 30.0, 1e-300, 0.0};
    for (const double degrees : angles) {
        SCOPED_TRACE(degrees);
        MKT_ReferencePlane turned;
        turned.set(MKT_Vector3d::kOrigin, MKT_Vector3d::kXAxis, MKT_Vector3d::kYAxis);
        turned.rotate(degrees, MKT_Vector3d::kZAxis);
        MKT_ReferencePlane plane;
        c1->cal_xoy(0.5, degrees, plane);
        for (const auto& [got, want] : {std::pair(plane.get_xaxis(), turned.get_xaxis()),
                                        std::pair(plane.get_yaxis(), turned.get_yaxis())}) {
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
        }
        expect_near(plane.get_origin(), {0, 0, 560});
    }
}

// c-c 320, beams 60 and 80 deep at the top: 320 - 80 = 240. Beams at the
// column's bottom (story below, carried from above) do not count.
TEST_F(ColumnTest, NetLengthTakesTheDeepestBeamAtTheTop) {
    CKT_Joint* east = m.joint("J3", 800, 0, 720);
    CKT_Joint* north = m.joint("J4", 0, 700, 720);
    CKT_Beam_RC* b1 = m.beam(m.f2, "B1", top, east, b3060);
    CKT_Beam_RC* b2 = m.beam(m.f2, "B2", north, top, b3080);
    ColumnModel::support(b1, 0, c1, 1);
    ColumnModel::support(b2, 1, c1, 1);
    CKT_Joint* low = m.joint("J5", 800, 0, 400);
    CKT_Beam_RC* b0 = m.beam(m.f1, "B0", bottom, low, m.rectangle("B50X100", 50, 100));
    ColumnModel::support(b0, 0, c1, 0);

    EXPECT_DOUBLE_EQ(c1->inq_c2c_length(), 320.0);
    EXPECT_DOUBLE_EQ(c1->cal_net_length(), 240.0);
    EXPECT_DOUBLE_EQ(c1->inq_net_length(), 240.0);

    std::vector<CKT_Beam*> beams;
    EXPECT_EQ(c1->inq_beams_connected(1, beams), 2);
    EXPECT_EQ(beams, (std::vector<CKT_Beam*>{b1, b2}));
    beams.clear();
    EXPECT_EQ(c1->inq_beams_connected(0, beams), 1);
    EXPECT_EQ(beams, std::vector<CKT_Beam*>{b0});
}

TEST_F(ColumnTest, NetLengthOfColumnsWithoutBeamsAndOfStubColumns) {
    EXPECT_DOUBLE_EQ(c1->cal_net_length(), 320.0);  // no beams at the top

    // A stub column 80 high under a joint of 2F.
    CKT_Joint* stub_bottom = m.joint("S1", 500, 0, 640);
    CKT_Joint* stub_top = m.joint("S2", 500, 0, 720);
    CKT_Column_RC* stub = m.column(m.f2, "CS", stub_bottom, stub_top, c4060);
    EXPECT_DOUBLE_EQ(stub->cal_net_length(), 80.0);
    CKT_Beam_RC* b = m.beam(m.f2, "B9", stub_top, m.joint("S3", 900, 0, 720), b3060);
    ColumnModel::support(b, 0, stub, 1);
    EXPECT_DOUBLE_EQ(stub->cal_net_length(), 20.0);
    // A beam deeper than the stub leaves no clear height.
    b->set_pFrame_Section(m.rectangle("B30X100", 30, 100));
    EXPECT_DOUBLE_EQ(stub->cal_net_length(), 0.0);
}

// The building's update pass sets every column's clear height from one walk
// of its story's beams: as each column's own walk finds it, by hand 320 less
// the deepest beam resting on the column's top.
TEST_F(ColumnTest, TheUpdatePassGivesEachColumnTheNetLengthOfItsOwnWalk) {
    CKT_Joint* east_bottom = m.joint("J3", 800, 0, 400);
    CKT_Joint* east = m.joint("J4", 800, 0, 720);
    CKT_Joint* north_bottom = m.joint("J5", 0, 700, 400);
    CKT_Joint* north = m.joint("J6", 0, 700, 720);
    CKT_Joint* far_bottom = m.joint("J7", 1600, 0, 400);
    CKT_Joint* far = m.joint("J8", 1600, 0, 720);
    CKT_Column_RC* c2 = m.column(m.f2, "C2", east_bottom, east, c4060);
    CKT_Column_RC* c3 = m.column(m.f2, "C3", north_bottom, north, c4060);
    CKT_Column_RC* c4 = m.column(m.f2, "C4", far_bottom, far, c4060);
    m.beam(m.f2, "B1", top, east, b3060);
    m.beam(m.f2, "B2", north, top, b3080);
    // A beam of the story below, at the columns' feet: not at their tops.
    m.beam(m.f1, "B0", bottom, east_bottom, m.rectangle("B50X100", 50, 100));

    update_building();
    expect_net_lengths({{c1, 240.0}, {c2, 260.0}, {c3, 240.0}, {c4, 320.0}});
}

// The pass's one walk on awkward tops gives each column, to the bit, the
// clear height of its own walk: beams of equal depth, a deeper beam after a
// shallower one and before one, a short beam with both ends over one column,
// a beam deeper than a stub, a column no beam rests on, and beams of the
// story below.
TEST_F(ColumnTest, TheUpdatePassAgreesWithEachColumnsOwnWalkOnAwkwardTops) {
    CKT_Frame_Section_Rectangle* b4080 = m.rectangle("B40X80", 40, 80);
    CKT_Frame_Section_Rectangle* b3070 = m.rectangle("B30X70", 30, 70);
    CKT_Joint* east_bottom = m.joint("J3", 800, 0, 400);
    CKT_Joint* east = m.joint("J4", 800, 0, 720);
    CKT_Joint* north_bottom = m.joint("J5", 0, 700, 400);
    CKT_Joint* north = m.joint("J6", 0, 700, 720);
    CKT_Joint* stub_bottom = m.joint("J7", 1600, 0, 660);
    CKT_Joint* stub_top = m.joint("J8", 1600, 0, 720);
    CKT_Joint* lone_bottom = m.joint("J9", 0, -900, 400);
    CKT_Joint* lone_top = m.joint("J10", 0, -900, 720);
    CKT_Joint* inside = m.joint("J11", 10, 5, 720);
    CKT_Column_RC* c2 = m.column(m.f2, "C2", east_bottom, east, c4060);
    CKT_Column_RC* c3 = m.column(m.f2, "C3", north_bottom, north, c4060);
    CKT_Column_RC* stub = m.column(m.f2, "C4", stub_bottom, stub_top, c4060);
    CKT_Column_RC* lone = m.column(m.f2, "C5", lone_bottom, lone_top, c4060);
    m.beam(m.f2, "B1", top, east, b3060);
    m.beam(m.f2, "B2", north, top, b3080);
    m.beam(m.f2, "B3", top, inside, b4080);
    m.beam(m.f2, "B4", east, stub_top, b4080);
    m.beam(m.f2, "B5", north, east, b3070);
    m.beam(m.f2, "B6", east, north, b3060);
    m.beam(m.f1, "B0", bottom, east_bottom, m.rectangle("B50X120", 50, 120));

    update_building();
    // By hand: 320 (60 for the stub) less the deepest beam resting on top.
    expect_net_lengths({{c1, 240.0}, {c2, 240.0}, {c3, 240.0}, {stub, 0.0}, {lone, 320.0}});
}

TEST_F(ColumnTest, BeamsWithAMiddleJointAtTheColumnEnd) {
    CKT_Joint* west = m.joint("J6", -400, 0, 720);
    CKT_Joint* east = m.joint("J7", 400, 0, 720);
    CKT_Beam_RC* through = m.beam(m.f2, "G1", west, east, b3060);
    through->add_middle_joint(top);
    std::vector<CKT_Beam*> beams;
    EXPECT_EQ(c1->inq_beams_connected_middle(1, beams), 1);
    EXPECT_EQ(beams, std::vector<CKT_Beam*>{through});
    EXPECT_EQ(c1->inq_beams_connected_middle(0, beams), 0);
    CKT_Column loose;
    EXPECT_EQ(loose.inq_beams_connected(1, beams), 0);
}

struct ExtentCase {
    const char* what;
    CKT_Frame_Section* section;
    double rotation;
    double bx, by;      // extent seen along x and along y
    double Ix, Iy;      // lever arm along x, along y
};

// Rectangle 40 x 60 at rotation 0: width along y, depth along x, so the
// strong axis bends with the lever along x: 60³ 40 / 12 = 720,000 cm⁴, the
// weak one 40³ 60 / 12 = 320,000. Circle r 25: π r⁴ / 4 = 306,796 either way.
// Ellipse with full axes 40 and 60: π 40 60³ / 64 = 424,115 along x,
// π 60 40³ / 64 = 188,496 along y.
TEST_F(ColumnTest, SectionExtentAndSecondMomentAlongDirections) {
    const ExtentCase cases[] = {
        {"rectangle", c4060, 0.0, 60, 40, 720000, 320000},
        {"rectangle turned 90", c4060, 90.0, 40, 60, 320000, 720000},
        {"circle", m.circle("D50", 25), 0.0, 50, 50, 306796.16, 306796.16},
        {"ellipse", m.ellipse("E40X60", 40, 60), 0.0, 40, 60, 424115.01, 188495.56},
    };
    const MKT_Vector3d X = MKT_Vector3d::kXAxis, Y = MKT_Vector3d::kYAxis;
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.what);
        c1->set_pFrame_Section(c.section);
        c1->set_rotate_degree(c.rotation);
        double b = -1, h = -1;
        c1->get_bh(X, Y, b, h);
        EXPECT_NEAR(b, c.bx, 1e-9);
        EXPECT_NEAR(h, c.by, 1e-9);
        EXPECT_NEAR(c1->cal_I(X, Y), c.Ix, 0.01);
        EXPECT_NEAR(c1->cal_I(Y, X), c.Iy, 0.01);
    }
    c1->set_pFrame_Section(nullptr);
    double b = -1, h = -1;
    c1->get_bh(X, Y, b, h);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c1->cal_I(X, Y), 0.0);
}

TEST_F(ColumnTest, DimensionTextRoundsEachSizeAsIntegerPartOfValuePlusPoint2) {
    const struct {
        CKT_Frame_Section* section;
        const char* text;
    } cases[] = {
        {c4060, "40X60"},
        {m.rectangle("a", 39.85, 60), "40X60"},
        {m.rectangle("b", 39.75, 60), "39X60"},
        {m.circle("c", 25), "50"},
        {m.ellipse("d", 40, 60), ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        c1->set_pFrame_Section(c.section);
        EXPECT_EQ(c1->get_dimension(), c.text);
    }
}

TEST_F(ColumnTest, PlanAxesAndFrameDirection) {
    c1->set_rotate_degree(30.0);
    MKT_Vector3d m2, m3;
    c1->cal_M2M3(m2, m3);
    expect_near(m2, {std::sqrt(3.0) / 2, 0.5, 0});
    expect_near(m3, {0.5, -std::sqrt(3.0) / 2, 0});

    c1->set_FrameDirection(0);
    EXPECT_EQ(c1->cal_FrameDirection(), 1);
    EXPECT_EQ(c1->inq_FrameDirection(), 1);
    CKT_Column_RC* upside_down = m.column(m.f2, "CX", m.joint("U1", 0, 900, 720), m.joint("U2", 0, 900, 400), c4060);
    upside_down->cal_FrameDirection();
    EXPECT_EQ(upside_down->inq_FrameDirection(), 0);
}

TEST_F(ColumnTest, SectionOutlineSitsInTheTopPlane) {
    c1->set_rotate_degree(0.0);
    ASSERT_EQ(c1->create_curve_2D(), 1);
    CKT_Polyline* outline = c1->get_curve_2D();
    ASSERT_EQ(outline->get_count(), 5);
    // Local (-20, -30) with x = (0, 1, 0), y = (-1, 0, 0) at the top.
    expect_near(outline->inq_data()[0], {30, -20, 720});
    expect_near(outline->inq_data()[2], {-30, 20, 720});
    EXPECT_EQ(outline->get_name(), "section");
    EXPECT_EQ(outline->get_mmLinePattern(), 2);
    float r, g, b;
    outline->get_color(r, g, b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(outline->get_father(), c1);

    c1->set_pFrame_Section(m.rectangle("flat", 40, 0));
    EXPECT_EQ(c1->create_curve_2D(), 0);
    EXPECT_EQ(outline->get_count(), 0);
}

// A column's own solid is rebuilt in place, to its new section.
TEST_F(ColumnTest, OwnSolidRebuiltInPlace) {
    c1->prepare_model();
    auto* solid = dynamic_cast<CVORN_SolidModel_Extrude*>(c1->SolidModel_get());
    ASSERT_NE(solid, nullptr);
    const std::vector<MKT_Vector3d> before = solid->get_outline();
    c1->set_pFrame_Section(m.rectangle("C50X80", 50, 80));
    c1->prepare_model();
    EXPECT_EQ(c1->SolidModel_get(), solid);
    EXPECT_NE(solid->get_outline(), before);
    std::vector<MKT_Vector3d> outline;
    c1->get_pFrame_Section()->get_outline_points(outline);
    EXPECT_EQ(solid->get_outline(), outline);
}

// A turned column's outline is its section's outline mapped point by point
// into the top plane, to the bit, however many points the outlines drawn
// before it had.
TEST_F(ColumnTest, TurnedOutlinesAreTheSectionMappedToTheBit) {
    CKT_Column_RC* round = m.column(m.f2, "CR", m.joint("R1", 300, 0, 400), m.joint("R2", 300, 0, 720), m.circle("D50", 25));
    for (double degrees : {0.0, 33.7, -121.3, 270.0}) {
        for (CKT_Column_RC* column : {round, c1}) {
            column->set_rotate_degree(degrees);
            ASSERT_EQ(column->create_curve_2D(), 1);
            std::vector<MKT_Vector3d> local;
            if (CKT_Curve* curve = column->get_pFrame_Section()->get_section_curve())
                curve->inq_display_points(local);
            else
                column->get_pFrame_Section()->get_outline_points(local);
            MKT_ReferencePlane top;
            column->cal_xoy(1.0, top);
            CKT_Polyline* outline = column->get_curve_2D();
            ASSERT_EQ(static_cast<size_t>(outline->get_count()), local.size()) << degrees;
            for (size_t k = 0; k < local.size(); ++k) {
                const MKT_Vector3d want = top.map_pt(local[k]);
                EXPECT_EQ(std::memcmp(&outline->inq_data()[k], &want, sizeof want), 0) << degrees << " " << k;
            }
        }
    }
}

namespace {
class CountingSink : public display_sink {
public:
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>&) override { owners.push_back(&owner); }
    void draw_text(CRecord&, const CString&, const MKT_ReferencePlane&, double, double, long) override {}
    std::vector<CRecord*> owners;
};
}  // namespace

TEST_F(ColumnTest, TheThreeDAndElevationViewsShowColumnLinesFromAFreshProfile) {
    for (const char* view : {"view.ISO", "view.XOZ", "view.YOZ"}) {
        SCOPED_TRACE(view);
        CKT_Structure_DisplayOption options;
        options.profile_io(view, 0);
        CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
        CVORN_DisplayOption::mp_Active = &options;
        EXPECT_EQ(c1->is_visible_MyChild(c1->get_curve1()), 1);
        CVORN_DisplayOption::mp_Active = previous;
    }
}

TEST_F(ColumnTest, DisplaySwitchesDecideChildrenAndWhatIsDrawn) {
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = &options;
    options.column.material.on_RC = 1;
    options.mbColumn_2D = 1;
    EXPECT_EQ(c1->is_visible_MyChild(c1->get_curve_2D()), 1);
    EXPECT_EQ(c1->is_visible_MyChild(c1->get_curve1()), 0);
    EXPECT_EQ(c1->is_visible_MyChild(c1->get_Display_Name()), 0);
    EXPECT_EQ(c1->is_visible_MyChild(c1), 0);
    options.column.material.on_RC = 0;  // RC columns hidden altogether
    EXPECT_EQ(c1->is_visible_MyChild(c1->get_curve_2D()), 0);

    // The outline of the column above is drawn solid, its own pattern kept.
    CKT_Column_RC* above = m.column(m.f3, "C1", top, m.joint("J10", 0, 0, 1020), c4060);
    above->create_curve_2D();
    options.mbColumn_2D_Higher_Floor = 1;
    c1->set_endj_Mark_Check_BCShear_NG(1);
    CountingSink sink;
    {
        display_sink_scope scope(&sink);
        c1->disp_ele();
    }
    ASSERT_EQ(sink.owners.size(), 2u);  // the outline above, then one joint-shear mark
    EXPECT_EQ(sink.owners[0], above->get_curve_2D());
    EXPECT_EQ(above->get_curve_2D()->get_mmLinePattern(), 2);
    CVORN_DisplayOption::mp_Active = previous;
}

// ---- joints ------------------------------------------------------------------------

TEST_F(ColumnTest, SetupJointsLinksBottomAndTopJoints) {
    EXPECT_EQ(c1->get_endi(), bottom);
    EXPECT_EQ(c1->get_endj(), top);
    EXPECT_EQ(bottom->get_column_up(), c1);
    EXPECT_EQ(top->get_column_down(), c1);
    EXPECT_EQ(bottom->get_column_down(), nullptr);
}

TEST_F(ColumnTest, SetupJointsReportsTheSameJointOrNoneAndAttachesAnyway) {
    CVORN_Error::Capture capture;
    CKT_Column_RC* same = m.column(m.f2, "C5", top, top, c4060);
    EXPECT_EQ(same->get_endi(), top);
    EXPECT_EQ(top->get_column_up(), same);
    CKT_Column_RC* none = m.column(m.f2, "C6", nullptr, nullptr, c4060);
    EXPECT_EQ(none->get_endi(), nullptr);
    const auto reports = capture.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].function, "CKT_Column::setup_joints");
    EXPECT_EQ(reports[0].line, 984);
    EXPECT_EQ(reports[0].text, "NGS:柱上下端為何有相同joint ?\ncolumn:col: 2F C5\njoint:J2\n");
    EXPECT_EQ(reports[1].text, "NGS:柱上下端為何無joint ?column:col: 2F C6\njoint= ?");
}

TEST_F(ColumnTest, SetupJointsByPointsReusesNearJointsAndNamesNewOnesFreely) {
    m.joint("C1", 5000, 0, 0);
    auto* c = new CKT_Column_RC;
    c->set_name("C7");
    m.f2->add_record(c);
    // 0.8 from J1 (within 3 x 0.3), and a new point whose name C1 is taken.
    c->setup_joints({"C1", "C1"}, {MKT_Vector3d(0.8, 0, 400), MKT_Vector3d(300, 0, 720)});
    EXPECT_EQ(c->get_endi(), bottom);
    ASSERT_NE(c->get_endj(), nullptr);
    EXPECT_EQ(c->get_endj()->get_name(), "C1-1");
    EXPECT_EQ(c->get_endj()->get_father(), &m.building->get_JPoints());

    auto* d = new CKT_Column_RC;
    m.f2->add_record(d);
    d->setup_joints({"C1", "C1"}, {MKT_Vector3d(1.0, 0, 400), MKT_Vector3d(600, 0, 720)});
    EXPECT_NE(d->get_endi(), bottom);  // 1.0 away is another joint
    EXPECT_EQ(d->get_endi()->get_name(), "C1-2");
    EXPECT_EQ(d->get_endj()->get_name(), "C1-3");

    CVORN_Error::Capture capture;
    CKT_Column loose;
    loose.setup_joints({"A", "B"}, {MKT_Vector3d(), MKT_Vector3d(0, 0, 1)});
    EXPECT_EQ(loose.get_endi(), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

// ---- names and groups ------------------------------------------------------------------

class DisplayNameTest : public ColumnTest {
protected:
    void SetUp() override { m.f2->get_mpParameter_RC_Column()->set_prevfix("2"); }
};

TEST_F(DisplayNameTest, FormatIndexOutOfRangeFallsBackToTheNameAndReports) {
    CKT_Column::mo_DisplayName_Formats = {"%name%"};
    CKT_Column::set_DisplayName_Format_ID(7);
    CVORN_Error::Capture capture;
    c1->update_DisplayName();
    EXPECT_EQ(c1->get_Display_Name()->get_string(), "2,C1");
    EXPECT_EQ(c1->get_Display_Name()->get_TreeNodeType(), 4096);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Column::update_DisplayName");
    EXPECT_EQ(capture.reports()[0].line, 420);
}

TEST_F(DisplayNameTest, PlaceholdersGroupNameAndSection) {
    CKT_Column::mo_DisplayName_Formats = {"%name%", "%group%(%section%)", "%name%(%section%)"};
    CKT_Column::set_DisplayName_Format_ID(2);
    c1->update_DisplayName();
    EXPECT_EQ(c1->get_Display_Name()->get_string(), "2,C1(40X60)");
    c1->set_pFrame_Section(m.circle("D60", 30));
    c1->update_DisplayName();
    EXPECT_EQ(c1->get_Display_Name()->get_string(), "2,C1(∮60)");
    c1->set_pFrame_Section(m.rectangle("odd", 40.5, 60));
    c1->update_DisplayName();
    EXPECT_EQ(c1->get_Display_Name()->get_string(), "2,C1(40.5X60)");

    CKT_Column::set_DisplayName_Format_ID(1);
    c1->set_group_name("CG1");
    EXPECT_EQ(c1->get_Display_Name()->get_string(), "2,CG1(40.5X60)");
}

// The program's seven formats, for a story with and without a column
// prefix and a column with and without a group: no separator ever stands
// before a missing story text or group ("C1", never ",C1" or "2,,C1").
TEST_F(ColumnTest, DisplayNamesWithoutStoryPrefixOrGroupHaveNoStraySeparator) {
    const std::vector<CString> formats = {"%name%",  "%name%(%section%)", "%group%", "%group%(%section%)",
                                          "%section%", "%group%,%name%",  "%group%(%section%),%name%"};
    CKT_Column::mo_DisplayName_Formats = formats;
    CKT_Column_RC* c2 = m.column(m.f2, "C2", m.joint("J8", 600, 0, 400), m.joint("J9", 600, 0, 720), c4060);
    c2->set_group_name("CG1");
    struct Case {
        const char* prefix;
        const char* alone[7];
        const char* grouped[7];
    } cases[] = {
        {"", {"C1", "C1(40X60)", "C1", "C1(40X60)", "40X60", "C1", "C1(40X60)"},
         {"C2", "C2(40X60)", "CG1", "CG1(40X60)", "40X60", "CG1,C2", "CG1(40X60),C2"}},
        {"2", {"2,C1", "2,C1(40X60)", "2,C1", "2,C1(40X60)", "2,40X60", "2,C1", "2,C1(40X60)"},
         {"2,C2", "2,C2(40X60)", "2,CG1", "2,CG1(40X60)", "2,40X60", "2,CG1,C2", "2,CG1(40X60),C2"}},
    };
    for (const Case& c : cases) {
        m.f2->get_mpParameter_RC_Column()->set_prevfix(c.prefix);
        for (long id = 0; id < 7; ++id) {
            CKT_Column::set_DisplayName_Format_ID(id);
            c1->update_DisplayName();
            c2->update_DisplayName();
            EXPECT_EQ(c1->get_Display_Name()->get_string(), c.alone[id]) << "prefix '" << c.prefix << "' " << id;
            EXPECT_EQ(c2->get_Display_Name()->get_string(), c.grouped[id]) << "prefix '" << c.prefix << "' " << id;
        }
    }
    // The report name of a member: its group's and its own, or its own alone.
    EXPECT_EQ(c1->get_Group_Name(","), "C1");
    EXPECT_EQ(c2->get_Group_Name(","), "CG1,C2");
}

TEST_F(ColumnTest, GroupNameMakesOrJoinsTheStorysColumnGroup) {
    CKT_Column_RC* c2 = m.column(m.f2, "C2", m.joint("J8", 600, 0, 400), m.joint("J9", 600, 0, 720), c4060);
    std::vector<CKT_Member_Line*> members;
    c1->get_group_members(members);
    EXPECT_EQ(members, std::vector<CKT_Member_Line*>{c1});

    c1->set_group_name("CG1");
    c2->set_group_name("CG1");
    auto* group = dynamic_cast<CKT_Group_Column*>(c1->get_mpGroup());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(c2->get_mpGroup(), group);
    EXPECT_EQ(group->get_father(), m.f2->get_Group_Columns());
    c2->get_group_members(members);
    EXPECT_EQ(members, (std::vector<CKT_Member_Line*>{c1, c2}));

    c1->set_group_name("");  // keeps the group
    EXPECT_EQ(c1->get_mpGroup(), group);
    c2->set_group(nullptr, 0);
    c1->get_group_members(members);
    EXPECT_EQ(members, std::vector<CKT_Member_Line*>{c1});

    // The group going takes the column out of it.
    CRecord::del_record(group);
    EXPECT_EQ(c1->get_mpGroup(), nullptr);
}

// ---- floor frames and frames ------------------------------------------------------------

TEST_F(ColumnTest, FloorFramesListTheColumnAndAreLeftWhenItGoes) {
    auto* frame = new CKT_Frame;
    frame->set_name("A");
    frame->init_data(MKT_Vector3d(-1000, 0, 0), MKT_Vector3d(1000, 0, 0));
    m.building->add_record(frame);
    EXPECT_EQ(c1->set_pointer(frame), 0);
    ASSERT_EQ(frame->add_record(c1), 1);
    CKT_FloorFrame* floor_frame = frame->inq_floor_frame(m.f2);
    ASSERT_NE(floor_frame, nullptr);

    std::vector<CKT_FloorFrame*> floor_frames;
    c1->inq_FloorFrames(floor_frames);
    EXPECT_EQ(floor_frames, std::vector<CKT_FloorFrame*>{floor_frame});
    c1->set_pointer(floor_frame);  // listed once
    c1->inq_FloorFrames(floor_frames);
    EXPECT_EQ(floor_frames.size(), 1u);
    std::vector<CKT_Frame*> frames;
    c1->get_frames(frames);
    EXPECT_EQ(frames, std::vector<CKT_Frame*>{frame});

    CRecord::del_record(c1);
    EXPECT_EQ(floor_frame->get_ColumnPs().get_count(), 0);
    EXPECT_EQ(top->get_column_down(), nullptr);
}

TEST_F(ColumnTest, UpdateFramePutsTheColumnIntoTheFramesOfItsBeams) {
    auto* frame = new CKT_Frame;
    frame->set_name("A");
    frame->init_data(MKT_Vector3d(-1000, 0, 0), MKT_Vector3d(1000, 0, 0));
    m.building->add_record(frame);
    CKT_Beam_RC* b1 = m.beam(m.f2, "B1", top, m.joint("J3", 800, 0, 720), b3060);
    ColumnModel::support(b1, 0, c1, 1);
    frame->add_record(b1);
    std::vector<CKT_Frame*> unused;
    EXPECT_EQ(c1->update_frame(unused), 1);
    std::vector<CKT_Frame*> frames;
    c1->get_frames(frames);
    EXPECT_EQ(frames, std::vector<CKT_Frame*>{frame});

    // The column above walks down the column line: the beam at the bottom of
    // the column below puts it into that beam's frame.
    auto* frame_b = new CKT_Frame;
    frame_b->set_name("1");
    frame_b->init_data(MKT_Vector3d(0, -1000, 0), MKT_Vector3d(0, 1000, 0));
    m.building->add_record(frame_b);
    CKT_Beam_RC* b0 = m.beam(m.f1, "B0", bottom, m.joint("J11", 0, 800, 400), b3060);
    ColumnModel::support(b0, 0, c1, 0);
    frame_b->add_record(b0);
    CKT_Column_RC* above = m.column(m.f3, "C1", top, m.joint("J10", 0, 0, 1020), c4060);
    EXPECT_EQ(above->update_frame(unused), 1);
    above->get_frames(frames);
    EXPECT_EQ(frames, std::vector<CKT_Frame*>{frame_b});
    CKT_Column loose;
    EXPECT_EQ(loose.update_frame(unused), 0);
}

// ---- archive -----------------------------------------------------------------------------

TEST_F(ColumnTest, ArchiveRoundTripKeepsMarksOutlineListsAndReferences) {
    auto* floor_frame = new CKT_FloorFrame;
    c1->set_pointer(floor_frame);
    c1->set_endi_Mark_Check_BCShear_NG(1);
    c1->get_UShear_Values() = {1.5, -2.25};
    c1->get_UShear_FloorFrames() = {floor_frame};
    c1->create_curve_2D();

    const std::string bytes = m3_test::store_objects({bottom, top, c4060, floor_frame, c1});
    c1->del_pointer(floor_frame);
    delete floor_frame;
    std::vector<CObject*> back = m3_test::load_objects(bytes, 5);
    auto* j1 = dynamic_cast<CKT_Joint*>(back[0]);
    auto* j2 = dynamic_cast<CKT_Joint*>(back[1]);
    auto* section = dynamic_cast<CKT_Frame_Section*>(back[2]);
    auto* ff = dynamic_cast<CKT_FloorFrame*>(back[3]);
    auto* c = dynamic_cast<CKT_Column_RC*>(back[4]);
    ASSERT_TRUE(j1 && j2 && section && ff && c);
    EXPECT_EQ(c->get_name(), "C1");
    EXPECT_EQ(c->get_endi(), j1);
    EXPECT_EQ(c->get_endj(), j2);
    EXPECT_EQ(c->get_pFrame_Section(), section);
    EXPECT_EQ(c->get_endi_Mark_Check_BCShear_NG(), 1);
    EXPECT_EQ(c->get_endj_Mark_Check_BCShear_NG(), 0);
    EXPECT_EQ(c->get_UShear_Values(), (std::vector<double>{1.5, -2.25}));
    EXPECT_EQ(c->get_UShear_FloorFrames(), std::vector<CKT_FloorFrame*>{ff});
    std::vector<CKT_FloorFrame*> floor_frames;
    c->inq_FloorFrames(floor_frames);
    EXPECT_EQ(floor_frames, std::vector<CKT_FloorFrame*>{ff});
    ASSERT_EQ(c->get_curve_2D()->get_count(), 5);
    EXPECT_EQ(c->get_curve_2D()->inq_data()[0], c1->get_curve_2D()->inq_data()[0]);
    EXPECT_EQ(c->get_curve_2D()->get_mmLinePattern(), 2);
    // The joints' links came back with the joints.
    EXPECT_EQ(j1->get_column_up(), c);
    EXPECT_EQ(j2->get_column_down(), c);

    c->del_pointer(ff);
    delete c;
    for (size_t k = 0; k < 4; ++k) delete back[k];
}

TEST_F(ColumnTest, ArchiveWithImpossibleListCountThrows) {
    // The column part alone (an RC column's own part follows it).
    CKT_Column plain;
    plain = *c1;
    std::string bytes = m3_test::store_record(plain);
    // The story-shear values come last: int32 count, then the doubles.
    ASSERT_GE(bytes.size(), 4u);
    bytes.replace(bytes.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    CKT_Column back;
    EXPECT_THROW(m3_test::load_record(bytes, back), CString);
}

}  // namespace
