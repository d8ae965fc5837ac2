// The one-pass reading of the ETABS 7/8 family's force tables: rows paired
// by station whatever their order, combination rows and unknown members
// passed over, incomplete members refused, failed queries reported once.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "etabs_tables.h"
#include "forces_fixtures.h"
#include "member_forces_read.h"

namespace etabs8_pass_test {

using namespace forces_test;

namespace {

// A path of its own, apart from the one the tests of the single-member readers use.
const char* const DB = "/memory/pass.mdb";

struct database {
    explicit database(std::vector<std::vector<CString>> beams, std::vector<std::vector<CString>> columns,
                      bool with_columns = true) {
        std::vector<CKT_AdoMemoryTable> tables{{"Beam Forces", force_fields("Beam"), std::move(beams)}};
        // Without this the table does not exist at all, which is reported differently from a table
        // that has no rows.
        if (with_columns) tables.push_back({"Column Forces", force_fields("Column"), std::move(columns)});
        CKT_AdoDataBase::register_memory_database(DB, std::move(tables));
    }
    ~database() { CKT_AdoDataBase::unregister_memory_database(DB); }
};

void attach(CKT_Building& building) { add_etabs8_file(building, DB, 0, 0); }

// Beam rows of B'1 (m 1) and 3F B1 (m 2), 2F B1 (m 3), stations 0, 2.5 and
// 5 m, written station-last-first and loads interleaved, with a combination
// and a story the building lacks.
std::vector<std::vector<CString>> beam_rows() {
    std::vector<std::vector<CString>> rows;
    const char* st[3] = {"0", "2.5", "5"};
    // The stations run from 5 m down to 0, so the first row seen for B'1 is L at 5 m. A reader
    // that numbered loads or stations by the order of arrival would get both wrong.
    for (long j = 2; j >= 0; --j) {
        rows.push_back(force_row("3F/../x", "B'1", 1, "L", 1, st[j], j));
        rows.push_back(force_row("3F/../x", "B'1", 1, "U1", 7, st[j], j));
        // The building has no story 9F, so these rows belong to no member. They carry the member
        // number 9 so that their values could not pass for those of B'1 on 3F.
        rows.push_back(force_row("9F", "B'1", 9, "D", 0, st[j], j));
        rows.push_back(force_row("3F/../x", "B1", 2, "D", 0, st[j], j));
        rows.push_back(force_row("2F", "B1", 3, "L", 1, st[j], j));
    }
    // The load cases still missing follow in rising station order, so the two halves of a member's
    // rows come in opposite directions.
    for (long j = 0; j < 3; ++j) {
        rows.push_back(force_row("3F/../x", "B'1", 1, "D", 0, st[j], j));
        rows.push_back(force_row("3F/../x", "B1", 2, "L", 1, st[j], j));
        rows.push_back(force_row("2F", "B1", 3, "D", 0, st[j], j));
    }
    return rows;
}

// Column rows of 2F C1 (m 4); 3F C1 has none.
std::vector<std::vector<CString>> column_rows() {
    std::vector<std::vector<CString>> rows;
    const char* st[2] = {"0", "4"};
    // L is written before D, so the load number has to come from the name of the load case and not
    // from its place in the table.
    for (long k = 1; k >= 0; --k)
        for (long j = 0; j < 2; ++j) rows.push_back(force_row("2F", "C1", 4, k ? "L" : "D", k, st[j], j));
    return rows;
}

}  // namespace

TEST(Etabs8Pass, PairsRowsByStationAndScalesEveryValue) {
    database db(beam_rows(), column_rows());
    fixture_building f;
    attach(*f.building);
    CString report;
    // One incomplete member makes the whole pass return 0, yet the members with complete rows keep
    // their forces, as the loop below checks.
    EXPECT_EQ(member_read_forces_ETABS8(*f.building, &report), 0) << "3F C1 has no rows";

    // The number m picks the series of table values written for the member, the stations are in
    // centimetres, and column tells whether P, V3 and M2 are expected scaled or as zero.
    struct Case {
        CKT_Member_Line* member;
        int m;
        std::vector<double> stations;
        bool column;
    };
    const Case cases[] = {{f.bq_3f, 1, {0, 250, 500}, false},
                          {f.b1_3f, 2, {0, 250, 500}, false},
                          {f.b1_2f, 3, {0, 250, 500}, false},
                          {f.c1_2f, 4, {0, 400}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member->get_name().str() + " " + std::to_string(c.m));
        EXPECT_EQ(*c.member->get_Loc_array(), c.stations);
        ASSERT_EQ(c.member->inq_forces_ready(), 1);
        for (long k = 0; k < 2; ++k)
            for (long j = 0; j < static_cast<long>(c.stations.size()); ++j) {
                const CVORN_Force& r = *c.member->get_basic_force(0, k, j);
                // Each record carries its own load, station and file numbers, and they must agree
                // with the place it is fetched from, whatever order the rows came in.
                EXPECT_EQ(r.ml_Load, k);
                EXPECT_EQ(r.ml_Loc, j);
                EXPECT_EQ(r.ml_File, 0);
                EXPECT_DOUBLE_EQ(r.md_V2, table_value(c.m, k, j, 2) * F);
                EXPECT_DOUBLE_EQ(r.md_T, table_value(c.m, k, j, 4) * L * F);
                EXPECT_DOUBLE_EQ(r.md_M3, table_value(c.m, k, j, 6) * L * F);
                EXPECT_DOUBLE_EQ(r.md_P, c.column ? table_value(c.m, k, j, 1) * F : 0.0);
                EXPECT_DOUBLE_EQ(r.md_V3, c.column ? table_value(c.m, k, j, 3) * F : 0.0);
                EXPECT_DOUBLE_EQ(r.md_M2, c.column ? table_value(c.m, k, j, 5) * L * F : 0.0);
            }
    }
    // The column without rows is reported and keeps no forces.
    EXPECT_EQ(f.c1_3f->inq_forces_ready(), 0);
    // The report is compared whole: the rows of U1 and of story 9F must not add a line.
    EXPECT_EQ(report.str(), "3F/../x C1: 基本載重不足:應讀2,實讀0\n");
}

TEST(Etabs8Pass, NearbyRowsShareAStationAndMissingLoadsRefuseTheMember) {
    std::vector<std::vector<CString>> beams;
    // B'1: D at 0 and 5 m, then D again 0.5 cm from 5 m (replaces it);
    // L only at 0: incomplete. 3F B1: D and L at 0 and 5 m.
    beams.push_back(force_row("3F/../x", "B'1", 1, "D", 0, "0", 0));
    beams.push_back(force_row("3F/../x", "B'1", 1, "D", 0, "5", 1));
    // At 500.5 cm this row falls on the station at 500 cm. The station keeps its first value, and
    // the forces of the later row (member number 5) replace those of the earlier one.
    beams.push_back(force_row("3F/../x", "B'1", 5, "D", 0, "5.005", 1));
    beams.push_back(force_row("3F/../x", "B'1", 1, "L", 1, "0", 0));
    for (long k = 0; k < 2; ++k)
        for (long j = 0; j < 2; ++j)
            beams.push_back(force_row("3F/../x", "B1", 2, k ? "L" : "D", k, j ? "5.004" : "0", j));
    database db(beams, {});
    fixture_building f;
    attach(*f.building);
    CString report;
    // The pass fails as a whole because of B'1 and the columns without rows, while B1 is still
    // read in full.
    EXPECT_EQ(member_read_forces_ETABS8(*f.building, &report), 0);
    EXPECT_EQ(*f.bq_3f->get_Loc_array(), (std::vector<double>{0, 500}));
    EXPECT_EQ(f.bq_3f->inq_forces_ready(), 0) << "L lacks the station at 5 m";
    // D has both of its stations and counts as read. L has one of two and does not, hence two
    // needed and one read. The text is searched for and not compared whole, as other members can
    // add lines.
    EXPECT_NE(report.str().find("3F/../x B'1: 基本載重不足:應讀2,實讀1"), std::string::npos) << report.str();
    ASSERT_EQ(f.b1_3f->inq_forces_ready(), 1);
    // The station is kept as the table gives it, 5.004 m as 500.4 cm, and is not rounded.
    EXPECT_EQ(*f.b1_3f->get_Loc_array(), (std::vector<double>{0, 500.4}));
    EXPECT_DOUBLE_EQ(f.b1_3f->get_basic_force(0, 1, 1)->md_M3, table_value(2, 1, 1, 6) * L * F);
}

TEST(Etabs8Pass, StationsAlreadyKnownTakeTheirRowsAndAStrayRowStopsTheColumns) {
    // The column gets the stations 0 and 400 cm below, before the reading. D at 0 fits the first,
    // but L at 0.01 m is 1 cm away and fits neither, whereas a distance of 0.5 cm was accepted in
    // the test above.
    database db({}, {force_row("2F", "C1", 4, "D", 0, "0", 0), force_row("2F", "C1", 4, "L", 1, "0.01", 0)});
    fixture_building f;
    attach(*f.building);
    *f.c1_2f->get_Loc_array() = {0.0, 400.0};
    try {
        // A stray row of a column throws and so ends the whole pass; it is not a line in the
        // report.
        member_read_forces_ETABS8(*f.building);
        FAIL() << "a row 1 cm from every station of a column ends the reading";
    } catch (const CString& text) {
        EXPECT_EQ(text.str(), "NG:2F,L,C1有基本載重之位置串,但無位置序號");
    }
}

TEST(Etabs8Pass, AMissingTableIsOneLineAndTheOtherTablesAreRead) {
    database db(beam_rows(), {}, false);
    fixture_building f;
    attach(*f.building);
    CString report;
    EXPECT_EQ(member_read_forces_ETABS8(*f.building, &report), 0);
    // One line stands for the whole table: the two columns do not each get a line about missing
    // loads as well.
    EXPECT_EQ(report.str(), "內力檔中: 無資料表[column forces]\n");
    EXPECT_EQ(f.bq_3f->inq_forces_ready(), 1);
    EXPECT_EQ(f.c1_2f->inq_forces_ready(), 0);
    EXPECT_EQ(f.c1_3f->inq_forces_ready(), 0);
}

TEST(Etabs8Pass, AValueOfTheWrongTypeSpoilsItsRowOnly) {
    std::vector<std::vector<CString>> beams = beam_rows();
    // Spoils one value of a single row, D at 2.5 m of B'1. The text begins like a number, so this
    // also checks that the whole text has to be one.
    for (auto& r : beams)
        if (r[1] == CString("B'1") && r[2] == CString("D") && r[3] == CString("2.5")) r[9] = "1.5E+0x";
    database db(beams, column_rows());
    fixture_building f;
    attach(*f.building);
    CString report;
    EXPECT_EQ(member_read_forces_ETABS8(*f.building, &report), 0);
    EXPECT_NE(report.str().find("table [Beam Forces]: 1 rows with a value that is no number, passed over (the "
                                "first: 3F/../x B'1, \"1.5E+0x\")"),
              std::string::npos)
        << report.str();
    // With its middle row passed over, D has two of three stations and no longer counts. L is
    // complete, so one of two load cases is read.
    EXPECT_NE(report.str().find("3F/../x B'1: 基本載重不足:應讀2,實讀1"), std::string::npos) << report.str();
    EXPECT_EQ(f.bq_3f->inq_forces_ready(), 0);
    // B1 on the same story has its rows in the same table and is not affected.
    EXPECT_EQ(f.b1_3f->inq_forces_ready(), 1);
}

}  // namespace etabs8_pass_test
