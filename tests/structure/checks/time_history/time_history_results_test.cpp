// The time-history results database: a beam's rows at its two end stations
// in database order, names compared as data, and the refusals.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "etabs_tables.h"
#include "time_history_results.h"

using namespace forces_test;
using vorn::time_history::EndMoment;

namespace {

const char* const DB = "/memory/time_history.mdb";

struct results {
    explicit results(std::vector<std::vector<CString>> rows) {
        CKT_AdoDataBase::register_memory_database(DB, {{"Beam Forces", force_fields("Beam"), std::move(rows)}});
        db.Open(DB);
    }
    ~results() { CKT_AdoDataBase::unregister_memory_database(DB); }
    CKT_AdoDataBase db;
};

std::vector<double> moments(const std::vector<EndMoment>& rows) {
    std::vector<double> m;
    for (const EndMoment& r : rows) m.push_back(r.m3);
    return m;
}

}  // namespace

TEST(TimeHistoryResults, RowsOfBothEndsInDatabaseOrder) {
    // Two time points (loads T1, T2) of B1 at 0 and 6 m, a row in between,
    // rows just outside the ranges, and B'1 and another story at the ends.
    results r({force_row("2F", "B1", 1, "T1", 0, "0", 0), force_row("2F", "B1", 1, "T1", 0, "3", 1),
               force_row("2F", "B1", 1, "T1", 0, "6", 2), force_row("2F", "B1", 1, "T2", 1, "0.005", 0),
               force_row("2F", "B1", 1, "T2", 1, "5.995", 2), force_row("2F", "B1", 1, "T2", 1, "6.01", 2),
               force_row("2F", "B'1", 2, "T1", 0, "0", 0), force_row("3F", "B1", 3, "T1", 0, "6", 2)});
    std::vector<EndMoment> rows;
    CString error;
    ASSERT_EQ(vorn::time_history::beam_end_moments(r.db, "2F", "B1", 0.0, 6.0, rows, error), 1) << error.str();
    EXPECT_EQ(moments(rows), (std::vector<double>{table_value(1, 0, 0, 6), table_value(1, 0, 2, 6),
                                                  table_value(1, 1, 0, 6), table_value(1, 1, 2, 6)}));
    EXPECT_DOUBLE_EQ(rows[2].loc, 0.005);

    // A quote in a name is data, not query text.
    ASSERT_EQ(vorn::time_history::beam_end_moments(r.db, "2F", "B'1", 0.0, 6.0, rows, error), 1) << error.str();
    EXPECT_EQ(moments(rows), (std::vector<double>{table_value(2, 0, 0, 6)}));
    EXPECT_EQ(vorn::time_history::story_query("Beam Forces", "2F'").str(),
              "SELECT Story, Beam, Load, Loc, M3 FROM [Beam Forces] WHERE ((Story='2F''')");
}

TEST(TimeHistoryResults, RefusalsNameTheReason) {
    results r({force_row("2F", "B1", 1, "T1", 0, "3", 1), force_row("2F", "B2", 1, "T1", 0, "x", 0)});
    std::vector<EndMoment> rows;
    CString error;
    EXPECT_EQ(vorn::time_history::beam_end_moments(r.db, "2F", "B1", 0.0, 6.0, rows, error), 0);
    EXPECT_NE(error.str().find("no rows of 2F B1 at its ends"), std::string::npos) << error.str();
    EXPECT_EQ(vorn::time_history::beam_end_moments(r.db, "2F", "B2", 0.0, 6.0, rows, error), 0);
    EXPECT_NE(error.str().find("is no number"), std::string::npos) << error.str();
    CKT_AdoDataBase other;
    CKT_AdoDataBase::register_memory_database("/memory/empty.mdb", {});
    other.Open("/memory/empty.mdb");
    EXPECT_EQ(vorn::time_history::beam_end_moments(other, "2F", "B1", 0.0, 6.0, rows, error), 0);
    EXPECT_NE(error.str().find("cmd fail"), std::string::npos) << error.str();
    EXPECT_TRUE(rows.empty());
    CKT_AdoDataBase::unregister_memory_database("/memory/empty.mdb");
}
