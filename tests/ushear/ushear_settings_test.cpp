// The story-shear settings: defaults, profile, copy, archive layout and the
// push direction and gravity combination rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CKT_ForceFile.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "ushear_test_support.h"

namespace {

using ushear_test::Bytes;
using ushear_test::ProfileTest;

using UShearProfile = ProfileTest;

// The object is made by class name, which also checks the registration. These are constructor
// values; a later profile_io(0) may replace those that have a profile key.
TEST(CVORN_Ctl_UShear, ConstructorDefaults) {
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVORN_Ctl_UShear"));
    auto* s = dynamic_cast<CVORN_Ctl_UShear*>(obj.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mo_Dead.mo_Name, "DEAD");
    EXPECT_EQ(s->mo_Dead.ml_ID, 0);
    EXPECT_EQ(s->mo_Dead.md_Factor, 1.0);
    EXPECT_EQ(s->mo_Live.mo_Name, "LIVE");
    EXPECT_EQ(s->mo_Live.md_Factor, 0.5);
    EXPECT_EQ(s->mo_Live2.mo_Name, "LIVE2");
    EXPECT_EQ(s->mo_Live2.md_Factor, 0.0);
    EXPECT_EQ(s->ml_Floor_Start, 0);
    EXPECT_EQ(s->ml_Floor_End, 0);
    EXPECT_EQ(s->ml_NP_PM_Curve, 120);
    EXPECT_EQ(s->md_Column_MP_Factor, 1.0);
    // The value counts from 0 but the texts number the choices from 1. So value 0 is the "def=1"
    // of the title, and get_text(1) returns the text that starts with 2.
    EXPECT_EQ(s->mo_Column_MP_Method.get_value(), 0);
    EXPECT_EQ(s->mo_Column_MP_Method.get_title(), "1.5 基面層之柱端彎矩算法\ndef=1");
    EXPECT_EQ(s->mo_Column_MP_Method.get_text(1), "2.設計彎矩:依分析程式值");
    EXPECT_EQ(s->mo_Seismic_Loads[0].mo_Name, "");
    EXPECT_EQ(s->mo_Seismic_Loads[1].ml_File, 0);
    EXPECT_TRUE(s->mo_Seismic_User_Loads.mo_Load_Names.empty());
    EXPECT_EQ(s->mp_File, nullptr);

    // No direction until a run sets one.
    EXPECT_EQ(s->get_direction_name(), "");
    EXPECT_EQ(s->get_direction_FxFy(), "");
    EXPECT_EQ(s->get_direction_vector().x, 0.0);

    // ml_Algorithm indexes this list, so the order of the two entries is part of the settings: 0
    // is [土木404-96] and 1 is [EI/L].
    ASSERT_EQ(s->mo_Algorithms.size(), 2u);
    EXPECT_EQ(s->mo_Algorithms[0].mo_Name, "[土木404-96]");
    EXPECT_EQ(s->mo_Algorithms[0].mo_Description,
              "   中國土木水利工程協會編著[土木404-96] 混凝土工程設計規範之應用 下冊(草案)\n   7.3 極限層剪力計算 IV-79");
    EXPECT_EQ(s->mo_Algorithms[1].mo_Name, "[EI/L]");
    // The long description is checked by its beginning, its end and its number of lines. A line
    // lost in the middle would leave both ends intact but change the count of 15.
    const CString& d = s->mo_Algorithms[1].mo_Description;
    // Left is applied to both sides, so the comparison holds for whatever unit CString counts in;
    // the text contains characters outside ASCII.
    EXPECT_EQ(d.Left(40), CString("   依據上下柱之EI/L分配彎矩\n   基本假設").Left(40));
    EXPECT_EQ(d.Right(CString("    13)計算區間之底層柱若分屬多個構架時,不累加塑性彎矩,僅取其最大值\n").GetLength()),
              "    13)計算區間之底層柱若分屬多個構架時,不累加塑性彎矩,僅取其最大值\n");
    EXPECT_EQ(std::count(d.str().begin(), d.str().end(), '\n'), 15);
    EXPECT_EQ(s->mo_Algorithms[0].ml_Flag, 1);
    EXPECT_EQ(s->mo_Algorithms[1].ml_Flag, 1);
    ASSERT_EQ(s->mo_Keywords.size(), 2u);
    EXPECT_EQ(s->mo_Keywords[1], "[EI/L]");
    // The vector starts with three strings and must end with exactly the two keywords, which shows
    // that get_keywords replaces the contents and does not append.
    std::vector<CString> keywords{"x", "y", "z"};
    s->get_keywords(keywords);
    EXPECT_EQ(keywords, s->mo_Keywords);
}

// With no keys stored, the read falls back to the defaults. Algorithm 1 is then resolved through
// the list to [EI/L].
TEST_F(UShearProfile, FreshProfileDefaults) {
    CVORN_Ctl_UShear s;
    s.profile_io(0);
    EXPECT_EQ(s.ml_Algorithm, 1);
    EXPECT_EQ(s.get_algorithm().mo_Name, "[EI/L]");
    EXPECT_EQ(s.md_Beam_Fai, 1.0);
    EXPECT_EQ(s.md_Beam_Fy_Factor, 1.25);
    EXPECT_EQ(s.md_Beam_T_Factor, 1.0);
    EXPECT_EQ(s.md_Degree_Max, 75.0);
    EXPECT_EQ(s.ml_NP_PM_Curve, 120);
    EXPECT_EQ(s.mb_Allowed_Member_With_Empty_RebarData, 0);
    EXPECT_EQ(s.mo_Column_MP_Method.get_value(), 0);
    EXPECT_EQ(s.md_Column_MP_Factor, 1.0);
}

// The values differ from the defaults of a fresh profile, so a key that fails to make the trip in
// either direction is noticed.
TEST_F(UShearProfile, WrittenProfileIsReadBack) {
    CVORN_Ctl_UShear s;
    s.ml_NP_PM_Curve = 200;
    s.ml_Algorithm = 0;
    s.md_Degree_Max = 60.0;
    s.md_Beam_Fai = 0.95;
    s.md_Beam_Fy_Factor = 1.4;
    s.md_Beam_T_Factor = 1.2;
    s.mb_Allowed_Member_With_Empty_RebarData = 1;
    s.mo_Column_MP_Method.set_value(1);
    s.md_Column_MP_Factor = 2.5;
    s.mo_Live.md_Factor = 0.25;  // not a profile value
    s.profile_io(1);

    const char* sec = "CVORN_Ctl_UShear";
    EXPECT_EQ(ini_read(sec, "NP_PM_Curve"), "200");
    EXPECT_EQ(ini_read(sec, "algorithm"), "0");
    // The real values are written with three decimals, coarser than the six of the joint shear
    // settings. A factor such as 1.2345 would come back rounded.
    EXPECT_EQ(ini_read(sec, "Degree_Max"), "60.000");
    EXPECT_EQ(ini_read(sec, "beam.fai"), "0.950");
    EXPECT_EQ(ini_read(sec, "beam.fy_factor"), "1.400");
    EXPECT_EQ(ini_read(sec, "beam.T_factor"), "1.200");
    EXPECT_EQ(ini_read(sec, "mb_Allowed_Member_With_Empty_RebarData"), "1");
    EXPECT_EQ(ini_read(sec, "column.mp.m_Method"), "1");
    EXPECT_EQ(ini_read(sec, "column.mp.m_Factor"), "2.500");
    // Keys go in their fixed order.
    const std::string text = profile_text();
    // Each key must be found beyond the one before it. As the search starts from 0 and the
    // comparison is strict, the first key cannot open the text either; the section line stands
    // before it.
    size_t last = 0;
    for (const char* key : {"NP_PM_Curve=", "algorithm=", "Degree_Max=", "beam.fai=", "beam.fy_factor=",
                            "beam.T_factor=", "mb_Allowed_Member_With_Empty_RebarData=", "column.mp.m_Method=",
                            "column.mp.m_Factor="}) {
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }

    CVORN_Ctl_UShear r;
    r.profile_io(0);
    EXPECT_EQ(r.ml_NP_PM_Curve, 200);
    EXPECT_EQ(r.ml_Algorithm, 0);
    EXPECT_EQ(r.md_Degree_Max, 60.0);
    EXPECT_EQ(r.md_Beam_Fai, 0.95);
    EXPECT_EQ(r.md_Beam_Fy_Factor, 1.4);
    EXPECT_EQ(r.md_Beam_T_Factor, 1.2);
    EXPECT_EQ(r.mb_Allowed_Member_With_Empty_RebarData, 1);
    EXPECT_EQ(r.mo_Column_MP_Method.get_value(), 1);
    EXPECT_EQ(r.md_Column_MP_Factor, 2.5);
    // The live factor was changed to 0.25 in the writer but has no key, so the reader still shows
    // the constructor's 0.5.
    EXPECT_EQ(r.mo_Live.md_Factor, 0.5);
}

// The two values are handled differently. An unknown algorithm is replaced by the default 1 and
// reported, because a nearby index would mean another method. The point count is moved to the
// nearest limit of 30 to 1000 without a report.
TEST_F(UShearProfile, OutOfRangeProfileValuesAreHeldToWhatTheCheckCanUse) {
    const char* sec = "CVORN_Ctl_UShear";
    struct Case {
        const char* algorithm;
        const char* points;
        long want_algorithm;
        long want_points;
        size_t reports;
    };
    // The first case turns 5 points into 30, the second 5000 into 1000, and both give one report,
    // for the algorithm. The last two use the limits themselves, which pass unchanged.
    const Case cases[] = {
        {"5", "5", 1, 30, 1},       // no such algorithm: the default, and the user is told
        {"-1", "5000", 1, 1000, 1},
        {"0", "30", 0, 30, 0},
        {"1", "1000", 1, 1000, 0},
    };
    for (const Case& c : cases) {
        ini_write(sec, "algorithm", nullptr, "%s", c.algorithm);
        ini_write(sec, "NP_PM_Curve", nullptr, "%s", c.points);
        // Made anew in each pass and before the read, so the count covers the reports of this case
        // alone.
        CVORN_Error::Capture capture;
        CVORN_Ctl_UShear s;
        s.profile_io(0);
        EXPECT_EQ(s.ml_Algorithm, c.want_algorithm) << c.algorithm;
        EXPECT_EQ(s.ml_NP_PM_Curve, c.want_points) << c.points;
        EXPECT_EQ(capture.count(), c.reports) << c.algorithm;
    }
}

// copy moves what the user sets and leaves what belongs to a run: the push direction, the user's
// story forces and the detail columns.
TEST(CVORN_Ctl_UShear, CopyTakesTheSettingsButNotTheRunState) {
    CVORN_Ctl_UShear from;
    from.ml_Algorithm = 0;
    from.ml_Floor_Start = 2;
    from.ml_Floor_End = 7;
    from.mo_Seismic_Loads[0] = {"EQX", 3, 1};
    from.mo_Seismic_Loads[1].ml_Load = 4;
    from.ml_NP_PM_Curve = 90;
    from.md_Degree_Max = 45.0;
    from.mo_Dead = {"DL", 1, 1.2};
    from.mo_Live = {"LL", 2, 1.6};
    from.mo_Live2 = {"L2", 3, 0.3};
    from.md_Beam_Fai = 0.9;
    from.md_Beam_Fy_Factor = 1.5;
    from.md_Beam_T_Factor = 1.3;
    from.mb_Allowed_Member_With_Empty_RebarData = 1;
    from.mo_Column_MP_Method.set_value(1);
    from.md_Column_MP_Factor = 3.0;
    from.set_direction(1);
    from.mo_Seismic_User_Loads.add_load("EQX", "", "1F", "", 1, 2, 3);
    from.mo_Detail_Columns = {"C1"};

    CVORN_Ctl_UShear to;
    // The target gets run values that differ from the source's and from a new object's. A kept
    // value can then be told from a copied one and from a reset one.
    to.set_direction(2);
    to.mo_Seismic_User_Loads.add_load("EQY", "", "2F", "", 4, 5, 6);
    to.mo_Detail_Columns = {"C2"};
    to.copy(&from);

    EXPECT_EQ(to.ml_Algorithm, 0);
    EXPECT_EQ(to.ml_Floor_Start, 2);
    EXPECT_EQ(to.ml_Floor_End, 7);
    EXPECT_EQ(to.mo_Seismic_Loads[0].mo_Name, "EQX");
    EXPECT_EQ(to.mo_Seismic_Loads[0].ml_Load, 3);
    EXPECT_EQ(to.mo_Seismic_Loads[0].ml_File, 1);
    EXPECT_EQ(to.mo_Seismic_Loads[1].ml_Load, 4);
    EXPECT_EQ(to.ml_NP_PM_Curve, 90);
    EXPECT_EQ(to.md_Degree_Max, 45.0);
    EXPECT_EQ(to.mo_Dead.mo_Name, "DL");
    EXPECT_EQ(to.mo_Live.md_Factor, 1.6);
    EXPECT_EQ(to.mo_Live2.ml_ID, 3);
    EXPECT_EQ(to.md_Beam_Fai, 0.9);
    EXPECT_EQ(to.md_Beam_Fy_Factor, 1.5);
    EXPECT_EQ(to.md_Beam_T_Factor, 1.3);
    EXPECT_EQ(to.mb_Allowed_Member_With_Empty_RebarData, 1);
    EXPECT_EQ(to.mo_Column_MP_Method.get_value(), 1);
    EXPECT_EQ(to.md_Column_MP_Factor, 3.0);
    // Kept: the direction, the story forces and the working fields.
    EXPECT_EQ(to.get_direction(), 2);
    // Direction 2 is -X. The vector must agree with the direction that was kept, so copying one
    // without the other would break the pair.
    EXPECT_EQ(to.get_direction_vector().x, -1.0);
    ASSERT_EQ(to.mo_Seismic_User_Loads.mo_Load_Names.size(), 1u);
    EXPECT_EQ(to.mo_Seismic_User_Loads.mo_Load_Names[0], "EQY");
    EXPECT_EQ(to.mo_Detail_Columns, (std::vector<CString>{"C2"}));

    // Another kind of settings gives nothing to take.
    CVORN_Ctl other;
    // copy receives a base pointer and has to check the real type before it reads derived fields.
    // Both a plain base object and null leave the target alone, so the 7 from the first copy
    // remains.
    to.copy(&other);
    to.copy(nullptr);
    EXPECT_EQ(to.ml_Floor_End, 7);
}

// Settings with a value in every archived field.
void fill(CVORN_Ctl_UShear& s) {
    // These values and expected_bytes describe the same object; a change here needs the same
    // change there. They also differ from the constructor's, which lets a partial load be noticed.
    s.md_Beam_Fai = 0.95;
    s.md_Beam_Fy_Factor = 1.3;
    s.md_Beam_T_Factor = 1.1;
    s.ml_Algorithm = 0;
    s.ml_Floor_Start = 2;
    s.ml_Floor_End = 5;
    s.ml_NP_PM_Curve = 150;
    s.md_Degree_Max = 60.0;
    s.set_direction(3);
    s.mb_Allowed_Member_With_Empty_RebarData = 1;
    s.mo_Dead = {"DL", 1, 1.0};
    s.mo_Live = {"LL", 2, 0.5};
    s.mo_Live2 = {"靜載", 4, 0.25};
    s.mo_Seismic_User_Loads.add_load("EQX", "a", "3F", "c", 1000.0, 2000.0, 3.0);
    s.mo_Seismic_Loads[0] = {"EQX", 5, 0};
    s.mo_Seismic_Loads[1] = {"EQY", 6, 1};
}

// The archive written out by hand, independent of the code that stores it. The bytes carry no
// field tags or version, so adding, removing or moving a field shifts the meaning of all that
// follows it.
std::string expected_bytes() {
    Bytes b;
    b.f64(0.95).f64(1.3).f64(1.1);
    // Algorithm, first floor, last floor and point count. The three doubles before them take 24
    // bytes, which puts the algorithm at offset 24.
    b.i32(0).i32(2).i32(5).i32(150);
    b.f64(60.0);
    // Direction 3 and the flag that allows members with empty rebar data. The direction is stored
    // as its number, without the unit vector.
    b.i32(3).i32(1);
    b.text("DL").i32(1).f64(1.0);
    b.text("LL").i32(2).f64(0.5);
    b.text("靜載").i32(4).f64(0.25);
    // The story forces are embedded in their own archive form: one name, then one list with one
    // entry. Its length varies, so the seismic loads after it have no fixed offset.
    b.i32(1).text("EQX").i32(1).i32(1);
    b.text("a").text("3F").text("c").f64(1000.0).f64(2000.0).f64(3.0);
    b.text("EQX").i32(5).i32(0);
    b.text("EQY").i32(6).i32(1);
    return b.str();
}

// The bytes are compared directly because a round trip cannot see a mistake made alike in storing
// and loading, such as two fields swapped in both.
TEST(CVORN_Ctl_UShear, ArchiveLayoutIsFixed) {
    CVORN_Ctl_UShear s;
    fill(s);
    s.mo_Column_MP_Method.set_value(1);  // not archived
    s.md_Column_MP_Factor = 9.0;          // not archived
    EXPECT_EQ(ushear_test::store(s), expected_bytes());
}

TEST(CVORN_Ctl_UShear, ArchiveRoundTrip) {
    CVORN_Ctl_UShear s;
    fill(s);
    s.mo_Column_MP_Method.set_value(1);
    CVORN_Ctl_UShear r;
    ushear_test::load(r, ushear_test::store(s));
    EXPECT_EQ(r.md_Beam_Fai, 0.95);
    EXPECT_EQ(r.md_Beam_Fy_Factor, 1.3);
    EXPECT_EQ(r.md_Beam_T_Factor, 1.1);
    EXPECT_EQ(r.ml_Algorithm, 0);
    EXPECT_EQ(r.ml_Floor_Start, 2);
    EXPECT_EQ(r.ml_Floor_End, 5);
    EXPECT_EQ(r.ml_NP_PM_Curve, 150);
    EXPECT_EQ(r.md_Degree_Max, 60.0);
    // The name and the vector are not in the archive. Loading must set them up from the number 3,
    // or the settings would point along an old direction.
    EXPECT_EQ(r.get_direction(), 3);
    EXPECT_EQ(r.get_direction_name(), "-Y");
    EXPECT_EQ(r.get_direction_vector().y, -1.0);  // follows the stored direction
    EXPECT_EQ(r.mb_Allowed_Member_With_Empty_RebarData, 1);
    EXPECT_EQ(r.mo_Live2.mo_Name, "靜載");
    EXPECT_EQ(r.mo_Live2.md_Factor, 0.25);
    double v = 0;
    EXPECT_EQ(r.mo_Seismic_User_Loads.inq_User_load("EQX", "3F", 1, v), 1);
    EXPECT_EQ(v, 2000.0);
    EXPECT_EQ(r.mo_Seismic_Loads[1].mo_Name, "EQY");
    EXPECT_EQ(r.mo_Seismic_Loads[1].ml_Load, 6);
    EXPECT_EQ(r.mo_Seismic_Loads[1].ml_File, 1);
    EXPECT_EQ(r.mo_Column_MP_Method.get_value(), 0);  // the profile's business, not the file's
}

// The archive is cut at each length from empty to one byte short, so the breaks fall between
// fields as well as inside numbers, texts and counts. The full length is left out because it
// loads.
TEST(CVORN_Ctl_UShear, ArchiveCutShortThrowsAndChangesNothing) {
    const std::string bytes = expected_bytes();
    for (size_t n = 0; n < bytes.size(); ++n) {
        CVORN_Ctl_UShear r;
        EXPECT_THROW(ushear_test::load(r, bytes.substr(0, n)), CString) << n;
        // The beam factor is the first value in the archive and readable from 8 bytes on. It would
        // be the first to change if loading assigned fields as it went.
        EXPECT_EQ(r.md_Beam_Fai, 1.0) << n;
        EXPECT_EQ(r.ml_Floor_End, 0) << n;
        EXPECT_EQ(r.mo_Dead.mo_Name, "DEAD") << n;
        EXPECT_TRUE(r.mo_Seismic_User_Loads.mo_Load_Names.empty()) << n;
    }
}

// A bad index in a complete archive is not a reason to refuse it: the load goes through, the
// algorithm becomes 1 and one report is made, the same rule as for the profile.
TEST(CVORN_Ctl_UShear, ArchivedAlgorithmOutsideTheListFallsBackToTheDefault) {
    std::string bytes = expected_bytes();
    const int32_t bad = 9;
    std::memcpy(bytes.data() + 24, &bad, 4);  // the algorithm follows the three factors
    CVORN_Error::Capture capture;
    CVORN_Ctl_UShear r;
    ushear_test::load(r, bytes);
    EXPECT_EQ(r.ml_Algorithm, 1);
    EXPECT_EQ(capture.count(), 1u);
}

// One push direction with the answers expected for it. sign and positive express the same fact
// through two different calls, so they must agree in each row.
struct DirectionCase {
    long d;
    const char* name;
    const char* fxfy;
    double x, y;
    long sign;
    bool positive;
    const char* seismic;
};

// Even numbers push along X and odd ones along Y; 0 and 1 are the positive senses, 2 and 3 the
// negative. The sense does not select another quake: +X and -X both use mo_Seismic_Loads[0].
TEST(CVORN_Ctl_UShear, PushDirections) {
    const DirectionCase cases[] = {
        {0, "+X", "Fx", 1, 0, 1, true, "EQX"},
        {1, "+Y", "Fy", 0, 1, 1, true, "EQY"},
        {2, "-X", "Fx", -1, 0, -1, false, "EQX"},
        {3, "-Y", "Fy", 0, -1, -1, false, "EQY"},
    };
    CVORN_Ctl_UShear s;
    s.mo_Seismic_Loads[0] = {"EQX", 7, 0};
    s.mo_Seismic_Loads[1] = {"EQY", 8, 0};
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(s.set_direction(c.d), 1);
        EXPECT_EQ(s.get_direction(), c.d);
        EXPECT_EQ(s.get_direction_name(), c.name);
        EXPECT_EQ(s.get_direction_FxFy(), c.fxfy);
        MKT_Vector3d u = s.get_direction_vector();
        EXPECT_EQ(u.x, c.x);
        EXPECT_EQ(u.y, c.y);
        EXPECT_EQ(u.z, 0.0);
        EXPECT_EQ(s.inq_dir_sign(), c.sign);
        EXPECT_EQ(s.is_positive(), c.positive);
        EXPECT_EQ(s.get_seismic_load().mo_Name, c.seismic);
        long dead, live, live2, seismic;
        s.get_loads_nth(dead, live, live2, seismic);
        // The remainder by 2 gives the axis: direction 2 leads to load 7 and direction 3 to load
        // 8.
        EXPECT_EQ(seismic, c.d % 2 == 0 ? 7 : 8);
    }
}

TEST_F(UShearProfile, BadPushDirectionIsRefusedWithAMessage) {
    CVORN_Ctl_UShear s;
    // Start from a direction other than 0, so that a refused call which fell back to +X could not
    // pass as one that changed nothing.
    s.set_direction(1);
    for (long bad : {4L, -1L}) {
        // Clears the records of the previous pass; otherwise the second bad value would find two
        // messages.
        vorn::MessageService::get().reset();
        EXPECT_EQ(s.set_direction(bad), 0);
        auto records = vorn::MessageService::get().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].text, "NG: args CVORN_Ctl_UShear::set_direction");
        EXPECT_EQ(s.get_direction(), 1);
        EXPECT_EQ(s.get_direction_vector().y, 1.0);
    }
}

// One gravity combination: the factors and load indices of the dead, live and third load, the
// expected result and the message expected after the caller's text.
struct CombinationCase {
    double dead_factor, live_factor, live2_factor;
    long dead_id, live_id, live2_id;
    int valid;
    const char* msg;
};

// Loads are compared only when their factor is not zero. In the second row all three indices are
// 0, yet it is valid because the live load alone is in use. In the third, dead and third share
// load 2 with factors 1.0 and 0.5, so it is refused. A combination with no load in use is refused
// with its own message.
TEST(CVORN_Ctl_UShear, VerifyGravityCombination) {
    const CombinationCase cases[] = {
        {1.0, 0.5, 0.0, 0, 1, 0, 1, ""},
        {0.0, 0.5, 0.0, 0, 0, 0, 1, ""},  // only the live load
        {1.0, 0.0, 0.5, 2, 1, 2, 0, "NG: 組合載重項目不可重複"},  // dead and third are one load
        {1.0, 0.5, 0.5, 0, 1, 1, 0, "NG: 組合載重項目不可重複"},
        {0.0, 0.0, 0.0, 0, 1, 2, 0, "NG: 無組合載重項目,係數不可全為0."},
        {-1.0, 0.0, 0.0, 3, 3, 3, 1, ""},  // a negative factor counts as used
        {1.0, 0.5, 0.0, 4, 4, 5, 0, "NG: 組合載重項目不可重複"},
    };
    for (const CombinationCase& c : cases) {
        CVORN_Ctl_UShear s;
        s.mo_Dead = {"D", c.dead_id, c.dead_factor};
        s.mo_Live = {"L", c.live_id, c.live_factor};
        s.mo_Live2 = {"L2", c.live2_id, c.live2_factor};
        // Quakes of their own.
        s.mo_Seismic_Loads[0].ml_Load = 8;
        s.mo_Seismic_Loads[1].ml_Load = 9;
        // The message is appended to what the string already holds, and a valid combination adds
        // nothing. A caller can thus collect the messages of several checks in one string.
        CString msg = "prior;";
        EXPECT_EQ(s.verify_data(msg), c.valid) << c.dead_factor << " " << c.live_factor;
        EXPECT_EQ(msg, CString("prior;") + c.msg);
    }
}

// A quake on a load of the gravity combination is refused in the program's
// language, for the axis checked only; a quake of another force file is
// another load; one load for both axes is the user's choice. The gravity
// check does not look at the quakes.
TEST(CVORN_Ctl_UShear, VerifySeismicLoads) {
    // Each quake is a pair of force file and load index, and the gravity loads count as loads of
    // file 0. So load 0 of file 1 does not clash with dead load 0. Load 4 clashes with the third
    // load while its factor is 0.5, and no longer when the factor is 0.0.
    struct Case {
        long x_file, x_load, y_file, y_load;
        double live2_factor;
        const char* x_msg;
        const char* y_msg;
    } cases[] = {
        {0, 2, 0, 3, 0.0, "", ""},
        {0, 0, 0, 3, 0.0, "NG: X向地震力不可與靜載重相同", ""},
        {0, 2, 0, 1, 0.0, "", "NG: Y向地震力不可與活載重相同"},
        {0, 4, 0, 3, 0.5, "NG: X向地震力不可與彈性指定項目相同", ""},
        {0, 4, 0, 3, 0.0, "", ""},  // the second live load switched off
        {0, 2, 0, 0, 0.0, "", "NG: Y向地震力不可與靜載重相同"},  // Y unset: an X run holds
        {0, 2, 0, 2, 0.0, "", ""},  // one quake load for both axes
        {1, 0, 0, 3, 0.0, "", ""},  // load 0 of the second force file
    };
    for (const Case& c : cases) {
        // The rows have no names, so the two expected messages identify the one that failed.
        SCOPED_TRACE(std::string(c.x_msg) + "|" + c.y_msg);
        CVORN_Ctl_UShear s;
        s.mo_Dead = {"D", 0, 1.0};
        s.mo_Live = {"L", 1, 0.5};
        s.mo_Live2 = {"L2", 4, c.live2_factor};
        s.mo_Seismic_Loads[0].ml_File = c.x_file;
        s.mo_Seismic_Loads[0].ml_Load = c.x_load;
        s.mo_Seismic_Loads[1].ml_File = c.y_file;
        s.mo_Seismic_Loads[1].ml_Load = c.y_load;
        CString gravity, x, y;
        // The gravity loads 0, 1 and 4 differ in all rows, so this check passes even where a quake
        // is refused by verify_seismic.
        EXPECT_EQ(s.verify_data(gravity), 1);
        EXPECT_EQ(gravity, "");
        // The expected result follows from the message: an empty one starts with the terminating
        // zero and means 1, any other means 0.
        EXPECT_EQ(s.verify_seismic(0, x), *c.x_msg ? 0 : 1);
        EXPECT_EQ(x, c.x_msg);
        EXPECT_EQ(s.verify_seismic(1, y), *c.y_msg ? 0 : 1);
        EXPECT_EQ(y, c.y_msg);
    }
}

// Settings never chosen take the loads the force file proposes; a choice
// that holds stays.
TEST(CVORN_Ctl_UShear, ProposedLoads) {
    CKT_ForceFile file;
    // Loads are numbered in the order they are added: DL 0, LL 1, EX 2 and EY 3. The type lists
    // below refer to these numbers.
    for (const char* n : {"DL", "LL", "EX", "EY"}) file.add_basic_load(n);
    file.get_loads_dead() = {0};
    file.get_loads_live() = {1};
    file.get_loads_seismic() = {2, 3};
    CVORN_Ctl_UShear fresh;
    EXPECT_FALSE(fresh.DeadLive_is_set());
    // The result counts the loads that were set: dead, live and one quake for each axis. A second
    // call returns 0 because what was proposed now counts as chosen.
    EXPECT_EQ(fresh.propose_loads(file), 4);
    EXPECT_EQ(fresh.mo_Dead.ml_ID, 0);
    EXPECT_EQ(fresh.mo_Live.ml_ID, 1);
    EXPECT_DOUBLE_EQ(fresh.mo_Live.md_Factor, 0.5);
    EXPECT_EQ(fresh.mo_Seismic_Loads[0].ml_Load, 2);
    EXPECT_EQ(fresh.mo_Seismic_Loads[0].mo_Name, "EX");
    EXPECT_EQ(fresh.mo_Seismic_Loads[1].ml_Load, 3);
    CString msg;
    EXPECT_EQ(fresh.verify_data(msg), 1) << msg.str();
    EXPECT_EQ(fresh.propose_loads(file), 0) << "chosen now";

    // Dead on 0 and live on 1 is a choice already, so both stay, along with the user's factor of
    // 0.25. The X quake stays too, and the result is 1 for the Y quake alone.
    CVORN_Ctl_UShear chosen;
    chosen.mo_Dead = {"DL", 0, 1.0};
    chosen.mo_Live = {"LL", 1, 0.25};
    chosen.mo_Seismic_Loads[0].ml_Load = 3;  // EY pushed along X, on purpose
    EXPECT_EQ(chosen.propose_loads(file), 1);
    EXPECT_EQ(chosen.mo_Seismic_Loads[0].ml_Load, 3);
    EXPECT_DOUBLE_EQ(chosen.mo_Live.md_Factor, 0.25);
    EXPECT_EQ(chosen.mo_Seismic_Loads[1].ml_Load, 2) << "EY is X's: Y takes the other quake, EX";
    EXPECT_EQ(chosen.verify_data(msg), 1) << msg.str();
}

TEST(CVORN_Ctl_UShear, LoadIndicesOfTheCombination) {
    CVORN_Ctl_UShear s;
    // init_data takes the dead and live indices and leaves the factors at 1.0 and 0.5, with the
    // third load switched off.
    s.init_data(3, 4);
    EXPECT_EQ(s.mo_Dead.ml_ID, 3);
    EXPECT_EQ(s.mo_Dead.md_Factor, 1.0);
    EXPECT_EQ(s.mo_Live.ml_ID, 4);
    EXPECT_EQ(s.mo_Live.md_Factor, 0.5);
    EXPECT_EQ(s.mo_Live2.ml_ID, 0);
    EXPECT_EQ(s.mo_Live2.md_Factor, 0.0);
    s.set_direction(0);
    s.mo_Seismic_Loads[0].ml_Load = 9;

    long dead, live, live2, seismic;
    // The result is the number of loads in use, the quake included: dead, live and seismic make 3.
    // A load that is not in use is returned as -1, since 0 is a valid load index.
    EXPECT_EQ(s.get_loads_nth(dead, live, live2, seismic), 3);
    EXPECT_EQ(dead, 3);
    EXPECT_EQ(live, 4);
    EXPECT_EQ(live2, -1);
    EXPECT_EQ(seismic, 9);

    // A negative factor is not "in use" for the force readers.
    s.mo_Dead.md_Factor = -1.0;
    s.mo_Live2 = {"L2", 6, 0.3};
    // Still 3, but from other loads: the dead load drops out for its negative factor and the third
    // load comes in with 0.3. verify_data differs here, as it counts a negative factor as used.
    EXPECT_EQ(s.get_loads_nth(dead, live, live2, seismic), 3);
    EXPECT_EQ(dead, -1);
    EXPECT_EQ(live2, 6);
    // The short form follows the same rule for the two loads it returns, so the dead load is -1
    // here as well.
    s.get_loads_nth_DeadLive(dead, live);
    EXPECT_EQ(dead, -1);
    EXPECT_EQ(live, 4);

    long start, end;
    s.ml_Floor_Start = 1;
    s.ml_Floor_End = 4;
    s.get_floor_range(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
}

// The dead and live loads of a gravity shear: the settings' own once
// chosen, else the force file's load types; a new model's settings (both
// on basic load 0) are not a choice.
TEST(CVORN_Ctl_UShear, DeadAndLiveLoadsFromTheSettingsOrTheLoadTypes) {
    // from is the expected result: 1 when the settings' own loads are used, 2 when the force
    // file's types are, and 0 when neither can serve. A file that types a dead load but no live
    // load gives 0 with both lists empty. In the last row dead and live share load 3, which still
    // counts as a choice; the live list is empty because its factor is 0.0.
    struct Case {
        const char* name;
        long dead_id, live_id;
        double dead_factor, live_factor;
        std::vector<long> typed_dead, typed_live;
        int from;
        std::vector<long> dead, live;
    } const cases[] = {
        {"new model, typed loads", 0, 0, 1.0, 0.5, {0, 2}, {1}, 2, {0, 2}, {1}},
        {"new model, no types", 0, 0, 1.0, 0.5, {}, {}, 0, {}, {}},
        {"new model, dead type only", 0, 0, 1.0, 0.5, {0}, {}, 0, {}, {}},
        {"chosen", 3, 4, 1.0, 0.5, {0}, {1}, 1, {3}, {4}},
        {"live switched off", 3, 3, 1.0, 0.0, {0}, {1}, 1, {3}, {}},
    };
    for (const Case& c : cases) {
        CVORN_Ctl_UShear s;
        s.mo_Dead.ml_ID = c.dead_id;
        s.mo_Live.ml_ID = c.live_id;
        s.mo_Dead.md_Factor = c.dead_factor;
        s.mo_Live.md_Factor = c.live_factor;
        // The lists start with a load that no row expects. It must be gone afterwards, even when
        // the result is 0, so the call has to clear both lists first.
        std::vector<long> dead{99}, live{99};
        EXPECT_EQ(s.get_loads_DeadLive(c.typed_dead, c.typed_live, dead, live), c.from) << c.name;
        EXPECT_EQ(dead, c.dead) << c.name;
        EXPECT_EQ(live, c.live) << c.name;
        // DeadLive_is_set must agree with the source reported above: it holds exactly when the
        // settings' own loads were used.
        EXPECT_EQ(s.DeadLive_is_set(), c.from == 1) << c.name;
    }
}

}  // namespace
