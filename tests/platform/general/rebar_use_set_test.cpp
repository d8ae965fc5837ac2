// Inner stirrup and tie sets of a beam span: the width or place two picked
// bars give (worked by hand in docs/engineering.md), the zones, the line of
// the text form and the stored form, each read back the same, and every bad
// line or stored set refused with the set as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUseSetA.h"

namespace {

CVORN_RebarUseSetA hoop() { return CVORN_RebarUseSetA(CVORN_RebarUseSetA::KIND_HOOP, 25.0, "1.閉合箍"); }

}  // namespace

// Bar diameters of the active table: #3 0.953, #4 1.27, #6 1.91, #8 2.54 cm.
TEST(RebarUseSet, WidthAndPlaceFromTwoPickedBars) {
    struct Case {
        const char* what;
        long kind;
        bool vertical;
        long direction;
        double x1, y1, x2, y2;
        const char* main;
        const char* stirrup;
        double width, ox, oy;
    };
    const Case cases[] = {
        // 40 + 2.54 + 1.27 = 43.81, centred between the clicks.
        {"hoop over #8 bars 40 apart, #4 hoops", 0, false, 0, -20, 29, 20, 29, "#8", "#4", 43.81, 0, 0},
        // (2.5 - -17.5) + 3.81 = 23.81 about (-17.5 + 2.5) / 2 = -7.5.
        {"U stirrup off the centre", 1, false, 0, -17.5, -29, 2.5, -29, "#8", "#4", 23.81, -7.5, 0},
        // Narrow beam 25 wide: #6 bars 14 apart, #3 hoops: 14 + 1.91 + 0.953.
        {"narrow beam", 0, false, 0, 7, 7, -7, 7, "#6", "#3", 16.863, 0, 0},
        // Second top layer at y = 23, c = (2.54 + 1.27) / 2 = 1.905: the tie
        // opening up lies c below the click, opening down c above it; the
        // second click only ends the input.
        {"horizontal tie up, second layer", 2, false, 0, -10, 23, 99, -99, "#8", "#4", 30, 0, 23 - 1.905},
        {"horizontal tie down, second layer", 2, false, 1, -10, 23, 99, -99, "#8", "#4", 30, 0, 23 + 1.905},
        // A vertical tie opening left lies c right of the click.
        {"vertical tie left", 2, true, 0, -6.5, 0, 5, 5, "#8", "#4", 30, -6.5 + 1.905, 0},
        {"vertical tie right", 2, true, 1, -6.5, 0, 5, 5, "#8", "#4", 30, -6.5 - 1.905, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_RebarUseSetA set(c.kind, c.kind == 2 ? 30.0 : 25.0, "t", c.vertical);
        set.ml_Direction = c.direction;
        set.set_from_points(MKT_Vector3d(c.x1, c.y1, 0), MKT_Vector3d(c.x2, c.y2, 0),
                            REBAR_DIAMETER(REBAR_ID(c.main)), REBAR_DIAMETER(REBAR_ID(c.stirrup)));
        EXPECT_NEAR(set.md_Width, c.width, 1e-9);
        EXPECT_NEAR(set.mo_Plane.get_origin().x, c.ox, 1e-9);
        EXPECT_NEAR(set.mo_Plane.get_origin().y, c.oy, 1e-9);
        EXPECT_EQ(set.is_vertical_tie(), c.vertical);
    }
}

TEST(RebarUseSet, ZonesFromTheThreeFlags) {
    EXPECT_EQ(CVORN_RebarUseSetA::zone_mask(1, 0, 0), 4);
    EXPECT_EQ(CVORN_RebarUseSetA::zone_mask(0, 1, 1), 3);
    EXPECT_EQ(CVORN_RebarUseSetA::zone_mask(0, 0, 0), 0);
    CVORN_RebarUseSetA set = hoop();
    set.ml_Zones = CVORN_RebarUseSetA::zone_mask(1, 0, 1);
    EXPECT_TRUE(set.in_position(0));
    EXPECT_FALSE(set.in_position(1));
    EXPECT_TRUE(set.in_position(2));
    EXPECT_FALSE(set.in_position(3));
}

TEST(RebarUseSet, TheLineAndTheStoredFormReadBackTheSame) {
    CVORN_RebarUseSetA set(CVORN_RebarUseSetA::KIND_TIE, 30.0, "4.垂直繫筋", true);
    set.ml_Zones = 5;
    set.ml_Size = REBAR_ID("#4");
    set.ml_Direction = 1;
    set.set_from_points(MKT_Vector3d(-6.5, 0, 0), MKT_Vector3d(0, 0, 0), 2.54, 1.27);
    const std::string line = set.inq_talm_line();
    EXPECT_EQ(line, "SETA 2 5 1 #4 -8.405 0 0 0 1 0 -1 0 0 30 1 \"4.垂直繫筋\"");
    CVORN_RebarUseSetA read;
    ASSERT_EQ(read.read_talm_line(CString(line)), "");
    EXPECT_TRUE(read.same_as(set));
    EXPECT_EQ(read.inq_talm_line(), line);

    // A name with blanks and quotes stays whole.
    set.set_name("a \"b\" c");
    CVORN_RebarUseSetA named;
    ASSERT_EQ(named.read_talm_line(CString(set.inq_talm_line())), "");
    EXPECT_EQ(named.get_name(), "a \"b\" c");

    CRecord::XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&set);
        ar.Close();
    }
    CRecord::XAR_clear();
    CMemFile in(file.data());
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CRecord)));
    CRecord::XAR_clear();
    auto* stored = dynamic_cast<CVORN_RebarUseSetA*>(object.get());
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->same_as(set));

    // A copy is the same set.
    std::unique_ptr<CRecord> copy(set.duplicate());
    auto* twin = dynamic_cast<CVORN_RebarUseSetA*>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->same_as(set));
}

TEST(RebarUseSet, BadLinesAreRefusedAndTheSetStaysAsItWas) {
    const std::string good = "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"1.閉合箍\"";
    struct Case {
        const char* what;
        std::string line;
        const char* why;
    };
    const Case cases[] = {
        {"another tag", "SETB 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "not a set line"},
        {"no name", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0", "name in quotes"},
        {"field short", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 43.81 0 \"x\"", "17 fields"},
        {"unknown kind", "SETA 3 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "kind must be"},
        {"zones above 7", "SETA 0 8 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "zones must be"},
        {"bar not in the table", "SETA 0 4 1 #99 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "bar size"},
        {"width negative", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 -1 0 \"x\"", "width must be"},
        {"width not a number", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 nan 0 \"x\"", "must be numbers"},
        {"direction 2", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 2 \"x\"", "direction must be"},
        {"kind not whole", "SETA 0.5 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "whole numbers"},
        {"axes parallel", "SETA 0 4 1 #4 0 0 0 1 0 0 1 0 0 43.81 0 \"x\"", "do not span"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_RebarUseSetA set;
        ASSERT_EQ(set.read_talm_line(CString(good)), "");
        const std::string before = set.inq_talm_line();
        const std::string why = set.read_talm_line(CString(c.line));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(set.inq_talm_line(), before);
    }
}

TEST(RebarUseSet, AStoredSetOutOfRangeIsRefused) {
    CVORN_RebarUseSetA set = hoop();
    set.ml_Kind = 9;  // as a damaged file would hold it
    CRecord::XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&set);
        ar.Close();
    }
    CRecord::XAR_clear();
    CMemFile in(file.data());
    CArchive ar(&in, CArchive::load);
    bool refused = false;
    try {
        std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CRecord)));
    } catch (const CString& why) {
        refused = std::string(why.GetString()).find("kind must be") != std::string::npos;
    }
    EXPECT_TRUE(refused);
}
