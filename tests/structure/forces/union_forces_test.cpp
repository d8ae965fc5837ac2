// Continuous beams read their forces through their members: the one-pass
// database reading fills the members and joins them along the chain.
#include <gtest/gtest.h>

#include <cstdio>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CVORN_Error.h"
#include "etabs_tables.h"
#include "MKT_Vector3d.h"
#include "forces_fixtures.h"
#include "model_builder.h"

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
    // The summary counts the story's continuous beams and their members.
    const command_result summary = run_with_args(*f.building, "CCmd3_Model_Summary", "");
    EXPECT_NE(summary.output.find("  continuous beams:\n    story        unions  members\n    3F/../x" +
                                  std::string(11, ' ') + "1" + std::string(8, ' ') + "2\n"),
              std::string::npos)
        << summary.output;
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

namespace {

// The ETABS 6 fixture output with a block for a second 2F beam B2 after B1:
// case c, station line j (0 END-I .. 4 END-J), field f gives
// 1000 + 100 c + 10 (j + 1) + f.
std::string etabs6_with_b2(const vorn_test::TempDir& dir) {
    std::string text = vorn_test::read_bytes(fixture("etabs6.out"));
    const char* words[5] = {"END-I ", "1/4-PT", "1/2-PT", "3/4-PT", "END-J "};
    for (int c = 1; c <= 3; ++c)
        for (int j = 0; j < 5; ++j) {
            char line[128];
            const int v = 1000 + 100 * c + 10 * (j + 1);
            if (j == 0)
                std::snprintf(line, sizeof line, " B2 CASE %d  %s  %d %d %d %d %d %d\n", c, words[j], v + 1, v + 2,
                              v + 3, v + 4, v + 5, v + 6);
            else
                std::snprintf(line, sizeof line, "            %s   %d %d\n", words[j], v + 1, v + 2);
            text += line;
        }
    const std::string path = dir.file("etabs6_b2.out");
    vorn_test::write_bytes(path, text);
    return path;
}

}  // namespace

TEST(UnionForces, Etabs6LaysFiveStationsOnEveryMemberInChainOrder) {
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    CKT_Building& b = *f.building;
    // B2 starts at B1's I joint: the chain e1 - a1 - g1 runs B1 backwards.
    auto* g1 = vorn_test::add_joint_at(b, "g1", MKT_Vector3d(-300, 0, 400));
    auto* b2 = vorn_test::add_line_member<CKT_Beam_RC>(*b.get_floor("2F"), "B2", f.b1_2f->get_endi(), g1,
                                                        f.b1_2f->get_pFrame_Section());
    ASSERT_NE(b2, nullptr);
    std::vector<CKT_Beam*> chain{f.b1_2f, b2};
    CKT_Beam_RC_Union* u = b.get_floor("2F")->create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);

    auto* file = new CKT_ForceFile_ETABS6;
    CString error;
    b.get_database_channel()->add_forcefile(file);
    file->open_file(CKT_ForceFile_ETABS6::CONKER_INPUT, fixture("etabs6.con").c_str());
    file->open_file(CKT_ForceFile_ETABS6::FORCE, etabs6_with_b2(dir).c_str());
    file->read_CONKER_input(L, F, error, b.get_Frame_Sections(), nullptr);
    b.get_database_channel()->update_forcefile_offsets();
    file->set_load_case_count(3);
    ASSERT_EQ(file->setup_table_member_force(1, 0, &b, error), 1) << error.str();

    long loads = 0;
    CString message;
    ASSERT_EQ(u->Read_Etabs6_Forces(0, loads, message), 1) << message.str();
    EXPECT_EQ(loads, 8);
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 125, 250, 375, 500, 500, 575, 650, 725, 800}));
    for (long k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Case 1 is basic load 0, case 3 basic load 3. B1's line k goes to
        // station 4 - k, B2's to station 5 + k.
        const CVORN_Force& b1 = *u->get_basic_force(0, 0, 4 - k);
        EXPECT_DOUBLE_EQ(b1.md_M3, (100 + (k + 1) * 10 + 1) * L * F);
        EXPECT_DOUBLE_EQ(b1.md_V2, (100 + (k + 1) * 10 + 2) * F);
        EXPECT_DOUBLE_EQ(b1.md_T, 116 * L * F) << "the END-I torsion at every station";
        const CVORN_Force& b2a = *u->get_basic_force(0, 3, 5 + k);
        EXPECT_DOUBLE_EQ(b2a.md_M3, (1300 + (k + 1) * 10 + 1) * L * F);
        EXPECT_DOUBLE_EQ(b2a.md_T, 1316 * L * F);
        EXPECT_EQ(u->get_basic_force(0, 1, 5 + k)->md_M3, 0.0) << "case 2 is no basic load";
    }
}

TEST(UnionForces, S3DReadingOfASecondForceFileKeepsTheFirstFilesForces) {
    fixture_building f;
    for (int k = 0; k < 2; ++k) {
        auto* file = new CKT_ForceFile_QUBEX;
        CString p = fixture("s3d_small.s3d").c_str();
        file->read_Load_Combinations(p);
        f.building->get_database_channel()->add_forcefile(file);
    }
    std::vector<CKT_Beam*> chain{f.bq_3f, f.b1_3f};
    CKT_Beam_RC_Union* u = f.building->get_floor("3F/../x")->create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    long count = 0;
    CString message;
    ASSERT_EQ(u->read_forces(count, message), 1) << message.str();
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 250, 500, 500, 750, 1000}));
    ASSERT_EQ(u->get_basic_forces().size(), 6u * 6u);
    for (long file = 0; file < 2; ++file) {
        SCOPED_TRACE(file);
        // B'1 (4) runs backwards: union station 0 is its station 2; B1 (3)
        // follows from union station 3.
        const CVORN_Force& first = *u->get_basic_force(file, 1, 0);
        EXPECT_DOUBLE_EQ(first.md_M3, value(4, 1, 2, 1) * L * F);
        EXPECT_DOUBLE_EQ(first.md_V2, value(4, 1, 2, 2) * F);
        EXPECT_DOUBLE_EQ(first.md_T, value(4, 1, 2, 6) * L * F);
        EXPECT_DOUBLE_EQ(u->get_basic_force(file, 2, 4)->md_M3, value(3, 2, 1, 1) * L * F);
    }
}
