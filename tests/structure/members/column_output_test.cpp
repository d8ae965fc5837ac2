// The column's texts: the force report against goldens (hand-checked
// combination values), and the exchange listing.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "CVORN_Error.h"
#include "column_joint_fixtures.h"
#include "golden.h"

namespace {

using m3_test::ColumnModel;

using vorn_test::expect_golden;

// A fatal assertion returns from this helper alone. A null record is reported as a failure and not
// written to, but the caller's loop goes on.
void set_force(CVORN_Force* f, double P, double V2, double V3, double T, double M2, double M3) {
    ASSERT_NE(f, nullptr);
    f->md_P = P;
    f->md_V2 = V2;
    f->md_V3 = V3;
    f->md_T = T;
    f->md_M2 = M2;
    f->md_M3 = M3;
}

// One force file "model.F8" in "/proj/" with basic loads DL and LL and three
// combinations: "1.2D+1.6L" (active), "WIND" (closed), "1.4D" (active).
class ColumnForces : public ::testing::Test {
protected:
    void SetUp() override {
        CKT_Database_Channel* channel = m.building->get_database_channel();
        channel->set_filepath("/proj/");
        auto* file = new CKT_ForceFile;
        file->set_filename("model.F8");
        file->add_basic_load("DL");
        file->add_basic_load("LL");
        CKT_LoadingCombination c;
        // The second argument is the basic load's index in the order added above: 0 is DL and 1 is
        // LL. Adding the loads in another order would change what each combination means.
        c.add_data(1.2, 0, CKT_LoadingCombination::TERM_BASIC);
        c.add_data(1.6, 1, CKT_LoadingCombination::TERM_BASIC);
        c.mb_Design = 1;
        file->add_LoadingCombination_EQ("1.2D+1.6L", c);
        // mb_Design is left at its default here, and the report counts such a combination as
        // closed.
        CKT_LoadingCombination wind;
        wind.add_data(1.0, 1, CKT_LoadingCombination::TERM_BASIC);
        file->add_LoadingCombination_EQ("WIND", wind);
        CKT_LoadingCombination dead;
        dead.add_data(1.4, 0, CKT_LoadingCombination::TERM_BASIC);
        dead.mb_Design = 1;
        file->add_LoadingCombination_EQ("1.4D", dead);
        // This is the first force file of the channel, so load_forces reaches its loads with file
        // index 0.
        channel->add_forcefile(file);
    }

    // Stations at the given locations; DL and LL forces per station as
    // below (kgf, kgf·cm).
    void load_forces(const std::vector<double>& stations) {
        *c1->get_Loc_array() = stations;
        // The stations have to be in place first, and the records are asked for only after this
        // call, one for each load and station.
        c1->init_forces();
        const long n = static_cast<long>(stations.size());
        for (long s = 0; s < n; ++s) {
            // Needs at least two stations, since one would give 0/0. The fraction follows the
            // index and not the height, so the forces are linear over the column only for evenly
            // spaced stations.
            const double k = static_cast<double>(s) / static_cast<double>(n - 1);  // 0 bottom .. 1 top
            set_force(c1->get_basic_force(0, 0, s), -20000 + 1000 * k, 1000, 500, 2000, 100000 - 250000 * k,
                      -300000 + 650000 * k);
            set_force(c1->get_basic_force(0, 1, s), -8000, 400, 200, 0, 40000 - 100000 * k, -120000 + 260000 * k);
        }
    }

    // Must stay declared before c1, whose initializer uses it: members are initialized in
    // declaration order.
    ColumnModel m;
    // Runs from z = 400 to 720, hence the length of 320. C++ doesn't fix the order in which the
    // arguments are evaluated, so no test should rely on the order in which the joints and the
    // section join the building.
    CKT_Column_RC* c1 = m.column(m.f2, "C1", m.joint("J1", 0, 0, 400), m.joint("J2", 0, 0, 720),
                                 m.rectangle("C40X60", 40, 60));
};

// At the top (320 cm): DL P = -19,000, M3 = 350,000; LL P = -8,000,
// M3 = 140,000. 1.2D+1.6L: P = -22,800 - 12,800 = -35,600 kgf (-35.600 tf),
// M3 = 420,000 + 224,000 = 644,000 kgf·cm (6.440 tf·m).
TEST_F(ColumnForces, ReportInTheAnalysisProgramsLayoutWithTwoStations) {
    load_forces({0.0, 320.0});
    CString text;
    EXPECT_EQ(c1->output_forces(text, 1, 1, 0, 0), 1);
    // The spaces are part of the check: in this layout the moment follows the location, 320 cm
    // printed as 3.200 m.
    EXPECT_NE(text.Find("    3.200      6.440"), -1);
    // At the top 1.4D gives 1.4 × -19,000 = -26,600 kgf, so this value belongs to 1.2D+1.6L.
    EXPECT_NE(text.Find("-35.600"), -1);
    EXPECT_EQ(text.Find("WIND"), -1);
    expect_golden("column_forces_layout0.txt", text.str());
}

TEST_F(ColumnForces, ReportOneRowPerStationWithAxialForceFirst) {
    // The middle station has k = 0.5: 1.2D+1.6L gives P = -23,400 - 12,800 = -36,200 kgf and M3 =
    // 30,000 + 16,000 = 46,000 kgf·cm.
    load_forces({0.0, 160.0, 320.0});
    CString text;
    EXPECT_EQ(c1->output_forces(text, 1, 1, 0, 1), 1);
    EXPECT_NE(text.Find("  3.200    -35.600"), -1);
    EXPECT_EQ(text.Find("WIND"), -1);
    expect_golden("column_forces_layout1.txt", text.str());
}

TEST_F(ColumnForces, ReportHeadAloneWithoutTables) {
    CString text;
    // Without load_forces the station list is empty, so the head counts 0 locations. The loads
    // still come from SetUp: two active combinations, with the closed one counted apart.
    c1->output_forces(text, 0, 0, 0, 0);
    EXPECT_EQ(text,
              "unit= ton-m\n"
              "begin of column = 2F, C1  " + CString('*', 84) + "\n"
              "       ForceFile-1 = /proj/model.F8\n"
              "       Combo Load  =   2 (不含關閉數1)\n"
              "       Basic Load  =   2\n"
              "       Locations   =   0\n"
              "end of column = 2F, C1\n");
}

TEST_F(ColumnForces, ExchangeListingOfARectangularColumn) {
    c1->set_rotate_degree(30.0);
    CString text;
    c1->list_2_string(text);
    // The 30 degrees don't show in this plane, whose first axis stays (1, 0, 0). The 40 x 60
    // outline is centred on the origin, and its first point is repeated to close it, which makes
    // five.
    EXPECT_EQ(text,
              "class=CKT_Column_RC;\n"
              "name=C1;\n"
              "floor.top=2F;\n"
              "plane.2D=0.000000, 0.000000, 400.000000, 1.000000, 0.000000, 0.000000, 0.000000, 1.000000, "
              "0.000000;\n"
              "length=320.000;\n"
              "SectionCurve=\n"
              "{class=CKT_Polyline;\n"
              "np=5;\n"
              "pt=-20.000000, -30.000000, 0.000000;\n"
              "pt=20.000000, -30.000000, 0.000000;\n"
              "pt=20.000000, 30.000000, 0.000000;\n"
              "pt=-20.000000, 30.000000, 0.000000;\n"
              "pt=-20.000000, -30.000000, 0.000000;\n"
              "};\n");
    // Emptied so that the first 27 characters can't come from the earlier listing.
    text.Empty();
    c1->list_2_string_by_groupname(text);
    EXPECT_EQ(text.Left(27), CString("class=CKT_Column;\nname=<C1>"));
    // Here the rotation does show: the first axis is (cos 30°, sin 30°, 0).
    EXPECT_NE(text.Find("plane.2D=0.000000, 0.000000, 400.000000, 0.866025, 0.500000, 0.000000, "), -1) << text;
}

TEST_F(ColumnForces, ExchangeListingOfACircularColumnUsesTheBottomPlane) {
    // Replaces the rectangle the fixture gave the column. The argument is a radius, so 25 is also
    // the r listed below.
    c1->set_pFrame_Section(m.circle("D50", 25));
    CString text;
    c1->list_2_string(text);
    // The first axis is (0, 1, 0) with no rotation set, where the rectangle's listing has (1, 0,
    // 0).
    EXPECT_NE(text.Find("plane.2D=0.000000, 0.000000, 400.000000, 0.000000, 1.000000, 0.000000, "), -1) << text;
    EXPECT_NE(text.Find("{class=CKT_Circle;\ncenter=0.000000, 0.000000, 0.000000;\nr=25.000000;\n};\n"), -1) << text;
}

}  // namespace
