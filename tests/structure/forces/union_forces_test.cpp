// Continuous beams read their forces through their members: the one-pass
// database reading fills the members and joins them along the chain.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CVORN_Error.h"
#include "etabs_tables.h"
#include "forces_fixtures.h"

using namespace forces_test;

namespace {

const char* const DB = "/memory/union.mdb";

// Rows of B'1 (m 1) and 3F B1 (m 2) at 0, 2.5 and 5 m, loads D and L.
void register_rows(bool with_b1) {
    std::vector<std::vector<CString>> rows;
    const char* st[3] = {"0", "2.5", "5"};
    for (long k = 0; k < 2; ++k)
        for (long j = 0; j < 3; ++j) {
            rows.push_back(force_row("3F/../x", "B'1", 1, k ? "L" : "D", k, st[j], j));
            if (with_b1) rows.push_back(force_row("3F/../x", "B1", 2, k ? "L" : "D", k, st[j], j));
        }
    CKT_AdoDataBase::register_memory_database(DB, {{"Beam Forces", force_fields("Beam"), rows}});
}

void attach(CKT_Building& building) {
    auto* file = new CKT_ForceFile_ETABS8;
    CString path = DB;
    file->open_mdb_force(path, 0, 0);
    file->add_basic_load("D");
    file->add_basic_load("L");
    building.get_database_channel()->add_forcefile(file);
}

}  // namespace

TEST(UnionForces, TheDatabasePassFillsTheMembersAndJoinsThem) {
    register_rows(true);
    fixture_building f;
    attach(*f.building);
    // B'1 runs from a2 away from B1: the chain n2 - a2 - e2 runs B'1
    // backwards, then B1 forwards.
    std::vector<CKT_Beam*> chain{f.bq_3f, f.b1_3f};
    CKT_Beam_RC_Union* u = f.building->get_floor("3F/../x")->create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    CString report;
    f.building->member_read_forces_ETABS8(&report);
    CKT_AdoDataBase::unregister_memory_database(DB);
    EXPECT_EQ(f.b1_3f->inq_forces_ready(), 1);
    ASSERT_EQ(u->inq_forces_ready(), 1) << report.str();
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 250, 500, 500, 750, 1000}));
    for (long k = 0; k < 2; ++k) {
        // Union station 0 is B'1's far end (its station 2); 3 is B1's start.
        EXPECT_DOUBLE_EQ(u->get_basic_force(0, k, 0)->md_M3, table_value(1, k, 2, 6) * L * F);
        EXPECT_DOUBLE_EQ(u->get_basic_force(0, k, 2)->md_M3, table_value(1, k, 0, 6) * L * F);
        EXPECT_DOUBLE_EQ(u->get_basic_force(0, k, 3)->md_M3, table_value(2, k, 0, 6) * L * F);
        EXPECT_DOUBLE_EQ(u->get_basic_force(0, k, 5)->md_V2, table_value(2, k, 2, 2) * F);
    }
}

TEST(UnionForces, AMemberWithoutRowsLeavesTheUnionWithoutForces) {
    register_rows(false);
    fixture_building f;
    attach(*f.building);
    std::vector<CKT_Beam*> chain{f.bq_3f, f.b1_3f};
    CKT_Beam_RC_Union* u = f.building->get_floor("3F/../x")->create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    CString report;
    CVORN_Error::Capture errors;
    EXPECT_EQ(f.building->member_read_forces_ETABS8(&report), 0);
    CKT_AdoDataBase::unregister_memory_database(DB);
    EXPECT_EQ(f.bq_3f->inq_forces_ready(), 1);
    EXPECT_EQ(u->inq_forces_ready(), 0);
    EXPECT_NE(report.str().find("3F/../x B1: 基本載重不足:應讀2,實讀0"), std::string::npos) << report.str();

    // The union's own reader stops at the member without forces, once.
    long loads = 0;
    CString message;
    const size_t before = errors.count();
    EXPECT_EQ(u->Read_Etabs8_Forces(0, loads, message), 0);
    ASSERT_EQ(errors.count(), before + 1);
    EXPECT_NE(errors.reports().back().text.str().find("有一成員"), std::string::npos);
}
