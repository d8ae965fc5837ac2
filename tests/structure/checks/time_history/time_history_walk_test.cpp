// The walk of one beam through a time-history run's end moments: yield and
// failure points against Y and F times (capacity − gravity moments), the
// rows matched to the ends by their station, the small moments passed
// over, the table's units, and rows that run out before the last point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"
#include "CKT_Floor.h"
#include "temp_dir.h"
#include "time_history_check.h"
#include "time_history_runs.h"
#include "time_history_walk.h"

namespace time_history_walk_test {

using namespace vorn::time_history;

namespace {

// A 600 cm girder: +Mp 20e5, −Mp 30e5 at both ends, MD + ML = 2e5 + 1e5.
// Y 1.0, F 1.5: positive limits 17e5 (yield) and 25.5e5 (failure),
// negative −33e5 and −49.5e5.
End end_at(double loc) {
    End e;
    e.loc = loc;
    e.mp_pos = 20e5;
    e.mp_neg = -30e5;
    e.m_dead = 2e5;
    e.m_live = 1e5;
    return e;
}

Walk points(long start, long end, long np) {
    Walk w;
    w.np_start = start;
    w.np_end = end;
    w.np = np;
    w.yield_factor = 1.0;
    w.failure_factor = 1.5;
    return w;
}

// Rows of points 1..n, I end first, every moment 0 but those given.
struct Moment {
    long point;
    bool j_end;
    double m3;
};
std::vector<Row> rows_of(long n, const std::vector<Moment>& set, bool j_first = false) {
    std::vector<Row> rows;
    for (long p = 1; p <= n; ++p) {
        Row i{0.0, 0.0}, j{600.0, 0.0};
        for (const Moment& m : set)
            if (m.point == p) (m.j_end ? j : i).m3 = m.m3;
        if (j_first) {
            rows.push_back(j);
            rows.push_back(i);
        } else {
            rows.push_back(i);
            rows.push_back(j);
        }
    }
    return rows;
}

}  // namespace

TEST(TimeHistoryWalk, LimitsAreTheFactorsTimesCapacityLessGravity) {
    const Limits l = limits_of(end_at(0.0), 1.0, 1.5);
    EXPECT_DOUBLE_EQ(l.yield_pos, 17e5);
    EXPECT_DOUBLE_EQ(l.fail_pos, 25.5e5);
    EXPECT_DOUBLE_EQ(l.yield_neg, -33e5);
    EXPECT_DOUBLE_EQ(l.fail_neg, -49.5e5);
}

TEST(TimeHistoryWalk, YieldAndFailurePoints) {
    const double y = 17e5, yn = -33e5;  // yield limits (positive, negative)
    struct Case {
        const char* what;
        std::vector<Moment> moments;
        bool j_first;
        long yield, failure;
    } cases[] = {
        {"1.2 x the limit yields at 40, 1.6 x fails at 55", {{40, false, 1.2 * y}, {55, false, 1.6 * y}}, false, 40, 55},
        {"the same with each point's J row first", {{40, false, 1.2 * y}, {55, false, 1.6 * y}}, true, 40, 55},
        {"never reaching a limit: both NP", {{40, false, 0.99 * y}, {41, true, 0.99 * yn}}, false, 100, 100},
        {"failing without a yield before: yield stays NP", {{30, true, 1.6 * yn}}, false, 100, 30},
        {"only the first yield counts, either end", {{20, true, 1.1 * yn}, {25, false, 1.2 * y}}, false, 20, 100},
        {"failure tested at both ends after a yield", {{20, false, 1.2 * y}, {60, true, 1.6 * yn}}, false, 20, 60},
        {"a failure ends the walk: later points unread", {{10, false, 1.6 * y}, {12, true, 1.2 * yn}}, false, 100, 10},
        {"exactly the limit counts", {{5, false, y}, {6, true, 1.5 * yn}}, false, 5, 6},
    };
    for (const Case& c : cases) {
        const Walk_Result r = walk("2F B1", end_at(0.0), end_at(600.0), rows_of(100, c.moments, c.j_first), points(1, 100, 100));
        EXPECT_EQ(r.yield, c.yield) << c.what;
        EXPECT_EQ(r.failure, c.failure) << c.what;
        EXPECT_FALSE(r.short_rows) << c.what;
    }
}

TEST(TimeHistoryWalk, SmallMomentsPassedOverAtTheIEndOnly) {
    // A yield limit made tiny: 0.03 at the I end is passed over (below 0.05),
    // at the J end it is tested (above 0.01) and yields.
    End i = end_at(0.0), j = end_at(600.0);
    for (End* e : {&i, &j}) {
        e->mp_pos = 0.02;
        e->m_dead = e->m_live = 0.0;
    }
    Walk w = points(1, 3, 3);
    w.failure_factor = 1000.0;
    const Walk_Result at_i = walk("B", i, j, rows_of(3, {{2, false, 0.03}}), w);
    EXPECT_EQ(at_i.yield, 3);
    const Walk_Result at_j = walk("B", i, j, rows_of(3, {{2, true, 0.03}}), w);
    EXPECT_EQ(at_j.yield, 2);
}

TEST(TimeHistoryWalk, RowsMatchedByStationNotPosition) {
    // Rows of other stations in between, and the J row of point 2 before
    // its I row: each moment still meets its own end's limits. The I end is
    // made strong, so a J moment read as the I end's would not yield.
    End i = end_at(0.0), j = end_at(600.0);
    i.mp_pos = 100e5;
    std::vector<Row> rows = {{0.0, 0.0}, {300.0, 90e5}, {600.0, 0.0}, {600.0, 18e5}, {0.0, 0.0}, {300.0, 1.0}};
    const Walk_Result r = walk("B", i, j, rows, points(1, 2, 2));
    EXPECT_EQ(r.yield, 2);
    EXPECT_EQ(r.failure, 2);  // never failed: NP
}

TEST(TimeHistoryWalk, TableUnitsMeetCentimetresAndKilograms) {
    // A table in tonf and m: stations 0 and 6 m, 18 tf-m = 18e5 kgf-cm
    // against the 17e5 yield limit.
    Walk w = points(1, 2, 2);
    w.length = 100.0;
    w.force = 1000.0;
    const std::vector<Row> rows = {{0.0, 0.0}, {6.0, 0.0}, {0.0, 18.0}, {6.0, 0.0}};
    EXPECT_EQ(walk("B", end_at(0.0), end_at(600.0), rows, w).yield, 2);
    // Read as cm and kgf the same rows stand at no station of the beam.
    w.length = w.force = 1.0;
    const Walk_Result r = walk("B", end_at(0.0), end_at(600.0), rows, w);
    EXPECT_TRUE(r.short_rows);
}

TEST(TimeHistoryWalk, RowsRunningOutStopWithAWarningNamingTheBeam) {
    // Points 1..10 asked, rows for 4: the walk stops after point 4 with a
    // warning; what it found before stays.
    const Walk_Result r = walk("2F B7", end_at(0.0), end_at(600.0), rows_of(4, {{3, false, 1.2 * 17e5}}), points(1, 10, 10));
    EXPECT_TRUE(r.short_rows);
    EXPECT_EQ(r.last_point, 4);
    EXPECT_EQ(r.yield, 3);
    EXPECT_EQ(r.failure, 10);
    EXPECT_NE(r.warning.find("2F B7"), std::string::npos) << r.warning;
    // A last J row missing: point 4 is not whole.
    std::vector<Row> rows = rows_of(4, {});
    rows.pop_back();
    const Walk_Result j = walk("2F B7", end_at(0.0), end_at(600.0), rows, points(1, 4, 4));
    EXPECT_TRUE(j.short_rows);
    EXPECT_EQ(j.last_point, 3);
    EXPECT_NE(j.warning.find("J end"), std::string::npos) << j.warning;
}

TEST(TimeHistoryWalk, PointsCountFromNPStart) {
    // The first pair of rows is point NP.Start.
    const Walk_Result r = walk("B", end_at(0.0), end_at(600.0), rows_of(5, {{2, false, 1.2 * 17e5}}), points(11, 15, 20));
    EXPECT_EQ(r.yield, 12);
    EXPECT_EQ(r.failure, 20);
}

// ---- a story's result table -------------------------------------------------------

namespace {

const char* const STORY_DB = "/memory/time_history_story.txt";

struct story_table {
    explicit story_table(std::vector<std::vector<CString>> rows, const char* table = "Beam Forces") {
        CKT_AdoDataBase::register_memory_database(STORY_DB, {{table, {"Story", "Beam", "Load", "Loc", "M3"}, std::move(rows)}});
        db.Open(STORY_DB);
    }
    ~story_table() { CKT_AdoDataBase::unregister_memory_database(STORY_DB); }
    CKT_AdoDataBase db;
};

}  // namespace

TEST(TimeHistoryStoryRows, OnePassGroupsTheStorysRowsByBeamInDatabaseOrder) {
    story_table t({{"2F", "B1", "T1", "0", "1"},
                   {"2F", "B2", "T1", "0", "5"},
                   {"3F", "B1", "T1", "0", "9"},
                   {"2F", "B1", "T1", "8", "2"},
                   {"2F", "B'1", "T1", "0", "7"},
                   {"2F", "B1", "T2", "0", "3"}});
    vorn::time_history::Story_Rows rows;
    CString error;
    ASSERT_EQ(vorn::time_history::story_beam_rows(t.db, "2F", rows, error), 1) << error.str();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<double> m;
    for (const Row& r : rows["B1"]) m.push_back(r.m3);
    EXPECT_EQ(m, (std::vector<double>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(rows["B1"][1].loc, 8.0);
    // A quote in a name is data: the story "2F'" has no rows.
    ASSERT_EQ(vorn::time_history::story_beam_rows(t.db, "2F'", rows, error), 1) << error.str();
    EXPECT_TRUE(rows.empty());
}

TEST(TimeHistoryStoryRows, TextWhereANumberBelongsNamesFileRowAndBeam) {
    story_table t({{"2F", "B1", "T1", "0", "1"}, {"2F", "B7", "T1", "8", "1.2e"}});
    vorn::time_history::Story_Rows rows;
    CString error;
    EXPECT_EQ(vorn::time_history::story_beam_rows(t.db, "2F", rows, error), 0);
    EXPECT_NE(error.str().find(STORY_DB), std::string::npos) << error.str();
    EXPECT_NE(error.str().find("row 2"), std::string::npos) << error.str();
    EXPECT_NE(error.str().find("B7"), std::string::npos) << error.str();
    EXPECT_NE(error.str().find("1.2e"), std::string::npos) << error.str();
    EXPECT_TRUE(rows.empty());
}

TEST(TimeHistoryStoryRows, AStoryFileWithoutBeamForcesEndsTheRun) {
    story_table t({{"2F", "B1", "T1", "0", "1"}}, "Column Forces");
    CKT_Floor floor;
    floor.set_name("2F");
    std::vector<CKT_Beam_RC*> beams;
    vorn::time_history::Check_Values values;
    CString path = STORY_DB;
    try {
        vorn::time_history::check_story_members(floor, nullptr, values, path, beams);
        FAIL() << "no throw";
    } catch (const CString& text) {
        EXPECT_EQ(text.str(), std::string("NG: no table in file\n file= ") + STORY_DB +
                                  " \n floor= 2F \n table= Beam Forces");
    }
    // A file that is not there checks nothing and goes on; one that is
    // there but does not read (a row one value short) fails the run,
    // naming the file and why.
    CString missing = "/nonexistent/th-2F.txt";
    EXPECT_EQ(vorn::time_history::check_story_members(floor, nullptr, values, missing, beams), 0);
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("th-2F.txt"), "TABLE: Beam Forces\nStory,Beam,Load,Loc,M3\n2F,B1,T1,0,1\n2F,B1,T1,8\n");
    for (const std::string& file : {dir.file("th-2F.txt")}) {
        CString p = file.c_str();
        try {
            vorn::time_history::check_story_members(floor, nullptr, values, p, beams);
            ADD_FAILURE() << file << ": no throw";
        } catch (const CString& text) {
            EXPECT_EQ(text.str().rfind("NG: 2F: the result file cannot be read: " + file, 0), 0u) << text.str();
        }
    }
}

TEST(TimeHistoryStoryRows, AMomentPastItsBoundIsRefused) {
    story_table t({{"2F", "B1", "T1", "0", "1"}, {"2F", "B7", "T1", "8", "1e308"}});
    vorn::time_history::Story_Rows rows;
    CString error;
    EXPECT_EQ(vorn::time_history::story_beam_rows(t.db, "2F", rows, error), 0);
    EXPECT_NE(error.str().find("row 2 of story 2F (beam B7): M3 1e308 不在 -1e+13 至 1e+13 之間"), std::string::npos)
        << error.str();
    EXPECT_TRUE(rows.empty());
}

// ---- the story's rows read where the database holds them --------------------------

TEST(TimeHistoryStoryRows, AFieldTheTableLacksIsNamedAsTheQueryNamedIt) {
    const struct {
        std::vector<CString> fields;
        const char* named;
    } cases[] = {
        {{"Beam", "Load", "Loc", "M3"}, "no field STORY in table [Beam Forces]"},
        {{"Story", "Load", "Loc", "M3"}, "no field BEAM in table [Beam Forces]"},
        {{"Story", "Beam", "Loc", "M3"}, "no field LOAD in table [Beam Forces]"},
        {{"Story", "Beam", "Load", "M3"}, "no field LOC in table [Beam Forces]"},
        {{"Story", "Beam", "Load", "Loc"}, "no field M3 in table [Beam Forces]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<CString> row(c.fields.size(), CString("1"));
        CKT_AdoDataBase::register_memory_database(STORY_DB, {{"Beam Forces", c.fields, {row}}});
        CKT_AdoDataBase db;
        ASSERT_TRUE(db.Open(STORY_DB));
        vorn::time_history::Story_Rows rows;
        CString error;
        EXPECT_EQ(vorn::time_history::story_beam_rows(db, "2F", rows, error), 0);
        EXPECT_EQ(error.str(), std::string("NG: ") + STORY_DB + ": " + c.named + " of " + STORY_DB);
        EXPECT_TRUE(rows.empty());
        CKT_AdoDataBase::unregister_memory_database(STORY_DB);
    }
}

TEST(TimeHistoryStoryRows, ATextTableFileGivesTheStorysRowsAndNamesTheLineOfText) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("th-2F.txt");
    // Field names in any case and order; stories interleaved; a story is
    // matched exactly ("2f" is another story).
    vorn_test::write_bytes(path,
                           "TABLE: Beam Forces\n"
                           "m3,LOC,beam,Load,story\n"
                           "1.5, 0, B1, T1, 2F\n"
                           "9, 0, B1, T1, 3F\n"
                           "-2.5, 8, B1, T1, 2F\n"
                           "7, 0, B2, T1, 2f\n"
                           "3, 0, \"B,3\", T1, 2F\n");
    CKT_AdoDataBase db;
    ASSERT_TRUE(db.Open(path.c_str())) << db.get_error().str();
    vorn::time_history::Story_Rows rows;
    CString error;
    ASSERT_EQ(vorn::time_history::story_beam_rows(db, "2F", rows, error), 1) << error.str();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows["B1"].size(), 2u);
    EXPECT_DOUBLE_EQ(rows["B1"][0].m3, 1.5);
    EXPECT_DOUBLE_EQ(rows["B1"][1].loc, 8.0);
    EXPECT_DOUBLE_EQ(rows["B1"][1].m3, -2.5);
    ASSERT_EQ(rows["B,3"].size(), 1u);
    EXPECT_DOUBLE_EQ(rows["B,3"][0].m3, 3.0);
    db.Close();

    vorn_test::write_bytes(path,
                           "TABLE: Beam Forces\n"
                           "Story\tBeam\tLoad\tLoc\tM3\n"
                           "2F\tB1\tT1\t0\t1\n"
                           "\n"
                           "3F\tB7\tT1\t8\tx\n"
                           "2F\tB7\tT1\t8\t1,2\n");
    ASSERT_TRUE(db.Open(path.c_str())) << db.get_error().str();
    // The 2F read passes over 3F's bad row (line 5) and stops at its own.
    EXPECT_EQ(vorn::time_history::story_beam_rows(db, "2F", rows, error), 0);
    EXPECT_EQ(error.str(), "NG: " + path + ": table [Beam Forces], line 6 (beam B7): Loc \"8\" or M3 \"1,2\" is no number");
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(vorn::time_history::story_beam_rows(db, "3F", rows, error), 0);
    EXPECT_NE(error.str().find("line 5 (beam B7)"), std::string::npos) << error.str();
}

}  // namespace time_history_walk_test
