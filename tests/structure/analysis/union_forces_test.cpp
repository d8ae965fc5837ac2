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
#include "s3d_forces.h"
#include "member_forces_read.h"

namespace union_forces_test {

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

void attach(CKT_Building& building) { add_etabs8_file(building, DB, 0, 0); }

}  // namespace

TEST(UnionForces, TheDatabasePassFillsTheMembersAndJoinsThem) {
    register_rows(true);
    fixture_building f;
    attach(*f.building);
    // B'1 runs backwards, then B1 forwards.
    CKT_Beam_RC_Union* u = union_of_3f_beams(f);
    ASSERT_NE(u, nullptr);
    // The summary counts the story's continuous beams and their members.
    const command_result summary = run_with_args(*f.building, "CCmd3_Model_Summary", "");
    EXPECT_NE(summary.output.find("  continuous beams:\n    story        unions  members\n    3F/../x" +
                                  std::string(11, ' ') + "1" + std::string(8, ' ') + "2\n"),
              std::string::npos)
        << summary.output;
    CString report;
    member_read_forces_ETABS8(*f.building, &report);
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
    CKT_Beam_RC_Union* u = union_of_3f_beams(f);
    ASSERT_NE(u, nullptr);
    CString report;
    CVORN_Error::Capture errors;
    EXPECT_EQ(member_read_forces_ETABS8(*f.building, &report), 0);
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
// Further beams B3, B4, ... get 2000, 3000, ... in place of 1000.
std::string etabs6_with_b2(const vorn_test::TempDir& dir, int beams = 1) {
    std::string text = vorn_test::read_bytes(fixture("etabs6.out"));
    const char* words[5] = {"END-I ", "1/4-PT", "1/2-PT", "3/4-PT", "END-J "};
    for (int b = 1; b <= beams; ++b)
        for (int c = 1; c <= 3; ++c)
            for (int j = 0; j < 5; ++j) {
                char line[128];
                const int v = 1000 * b + 100 * c + 10 * (j + 1);
                if (j == 0)
                    std::snprintf(line, sizeof line, " B%d CASE %d  %s  %d %d %d %d %d %d\n", b + 1, c, words[j],
                                  v + 1, v + 2, v + 3, v + 4, v + 5, v + 6);
                else
                    std::snprintf(line, sizeof line, "            %s   %d %d\n", words[j], v + 1, v + 2);
                text += line;
            }
    const std::string path = dir.file("etabs6_b2.out");
    vorn_test::write_bytes(path, text);
    return path;
}

// A beam of 2F named name, of B1's section, from B1's I joint out to the
// far end given.
CKT_Beam_RC* beam_from_b1_start(fixture_building& f, const char* name, CKT_Joint* far_end) {
    return vorn_test::add_line_member<CKT_Beam_RC>(*f.building->get_floor("2F"), name, f.b1_2f->get_endi(), far_end,
                                                   f.b1_2f->get_pFrame_Section());
}

// 2F's B1 and a B2 from B1's I joint out to g1, joined in one continuous
// beam: the chain e1 - a1 - g1 runs B1 backwards.
CKT_Beam_RC_Union* union_of_b1_b2(fixture_building& f) {
    CKT_Building& b = *f.building;
    auto* b2 = beam_from_b1_start(f, "B2", vorn_test::add_joint_at(b, "g1", MKT_Vector3d(-300, 0, 400)));
    if (!b2) {
        ADD_FAILURE() << "B2 not added";
        return nullptr;
    }
    std::vector<CKT_Beam*> chain{f.b1_2f, b2};
    return b.get_floor("2F")->create_1_union_beam(chain);
}

// The building with only story 2F's members, B1 and B2 joined as above,
// and a folder for the files a test writes.
struct b1_b2_union {
    vorn_test::TempDir dir;
    fixture_building f{"3F/../x", false};
    CKT_Building& b = *f.building;
    CKT_Beam_RC_Union* u = union_of_b1_b2(f);
};

}  // namespace

TEST(UnionForces, Etabs6LaysFiveStationsOnEveryMemberInChainOrder) {
    // B2 starts at B1's I joint: the chain e1 - a1 - g1 runs B1 backwards.
    b1_b2_union model;
    auto& [dir, f, b, u] = model;
    ASSERT_NE(u, nullptr);

    CString error;
    CKT_ForceFile_ETABS6* file = add_etabs6_cases(b, etabs6_with_b2(dir), error);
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
    for (int k = 0; k < 2; ++k) vorn_test::attach_s3d(*f.building, fixture("s3d_small.s3d"));
    CKT_Beam_RC_Union* u = union_of_3f_beams(f);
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

namespace {

// A CONKER design output line with values at the fixed columns: top steel
// in 58-63 (combination 34-35), bottom 65-70 (44-45), shear x 100 in 72-77
// (54-55).
std::string conker_line(const char* station, int top_combo, double top, int bottom_combo, double bottom,
                        int shear_combo, double shear) {
    std::string line(80, ' ');
    auto put = [&](size_t at, const std::string& text) { line.replace(at, text.size(), text); };
    auto put_value = [&](size_t at, const char* format, auto value) {
        char field[16];
        std::snprintf(field, sizeof field, format, value);
        put(at, field);
    };
    put(6, station);
    put_value(34, "%2d", top_combo);
    put_value(44, "%2d", bottom_combo);
    put_value(54, "%2d", shear_combo);
    put_value(58, "%6.2f", top);
    put_value(65, "%6.2f", bottom);
    put_value(72, "%6.1f", shear);
    return line + "\n";
}

}  // namespace

TEST(UnionRebar, ConkerOutputLaysFiveRecordsOnEveryMemberInChainOrder) {
    b1_b2_union model;
    auto& [dir, f, b, u] = model;
    ASSERT_NE(u, nullptr);

    // Member m (1 B1, 2 B2), line l: top 10 m + l, bottom 20 m + l, shear
    // (30 m + l) / 100, combinations l + 1, l + 2, l + 3.
    const char* words[5] = {"END-I", "1/4-PT", "1/2-PT", "3/4-PT", "END-J"};
    std::string text = " CONKER design output (union fixture)\n\n DESIGN OF BEAM ELEMENTS   (ACI)\n LEVEL ID .... 2F\n";
    for (int m = 1; m <= 2; ++m) {
        text += m == 1 ? " B1   G40X70\n" : " B2   G40X70\n";
        for (int l = 0; l < 5; ++l)
            text += conker_line(words[l], l + 1, 10.0 * m + l, l + 2, 20.0 * m + l, l + 3, 30.0 * m + l);
    }
    const std::string path = dir.file("union.cot");
    vorn_test::write_bytes(path, text);
    auto* file = new CKT_ForceFile_ETABS6;
    b.get_database_channel()->add_forcefile(file);
    file->open_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT, path.c_str());
    CString folder, name;
    file->setup_table_member_rebar(folder, name, 1, 0, &b);
    EXPECT_EQ(u->can_read_rebars(), 1) << "the members' blocks were found";

    ASSERT_EQ(u->read_rebars_ETABS6(), 1);
    ASSERT_EQ(u->mo_Extreme_Program.size(), 10u);
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 125, 250, 375, 500, 500, 575, 650, 725, 800}));
    using E = CKT_Beam_Section_Rebar_Extreme;
    for (long l = 0; l < 5; ++l) {
        SCOPED_TRACE(l);
        // B1 runs backwards: its line l is union record 4 - l; B2's is 5 + l.
        const E& r1 = u->mo_Extreme_Program[static_cast<size_t>(4 - l)];
        EXPECT_DOUBLE_EQ(r1.md_Ast, 10.0 + l);
        EXPECT_DOUBLE_EQ(r1.md_Asb, 20.0 + l);
        EXPECT_DOUBLE_EQ(r1.md_Av_s, (30.0 + l) / 100.0);
        EXPECT_EQ(r1.mo_ID[E::ID_AST].ml_Load, l);
        EXPECT_EQ(r1.mo_ID[E::ID_ASB].ml_Load, l + 1);
        EXPECT_EQ(r1.mo_ID[E::ID_AV_S].ml_Load, l + 2);
        EXPECT_EQ(r1.mo_ID[E::ID_AST].ml_Loc, l) << "the line within the member's block";
        const E& r2 = u->mo_Extreme_Program[static_cast<size_t>(5 + l)];
        EXPECT_DOUBLE_EQ(r2.md_Ast, 20.0 + l);
        EXPECT_DOUBLE_EQ(r2.md_Av_s, (60.0 + l) / 100.0);
    }

    // A block cut short is refused with the file's name.
    text.resize(text.size() - 2 * 81);
    vorn_test::write_bytes(path, text);
    file->open_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT, path.c_str());
    try {
        u->read_rebars_ETABS6();
        ADD_FAILURE() << "nothing thrown";
    } catch (const CString& thrown) {
        EXPECT_EQ(thrown.str(), "欄位不足: " + path);
    }
}

TEST(UnionForces, Etabs6ReadingOfEveryForceFileThroughTheMemberReading) {
    b1_b2_union model;
    auto& [dir, f, b, u] = model;
    ASSERT_NE(u, nullptr);
    const std::string output = etabs6_with_b2(dir);
    std::vector<CKT_ForceFile_ETABS6*> files;
    for (int k = 0; k < 2; ++k) {
        CString error;
        CKT_ForceFile_ETABS6* file = add_etabs6_file(b, output, error);
        file->set_load_case_count(3);
        files.push_back(file);
    }
    b.get_database_channel()->update_forcefile_offsets();
    for (int k = 0; k < 2; ++k) {
        CString error;
        ASSERT_EQ(files[static_cast<size_t>(k)]->setup_table_member_force(2, k, &b, error), 1) << error.str();
    }
    long count = 0;
    CString message;
    ASSERT_EQ(u->read_forces(count, message), 1) << message.str();
    // The second file keeps the stations the first laid down, and the first
    // file's records stay.
    EXPECT_EQ(u->get_Loc_count(), 10);
    ASSERT_EQ(u->get_basic_forces().size(), 10u * 16u);
    for (long file = 0; file < 2; ++file) {
        EXPECT_DOUBLE_EQ(u->get_basic_force(file, 0, 4)->md_M3, 111 * L * F);
        EXPECT_DOUBLE_EQ(u->get_basic_force(file, 3, 9)->md_M3, 1351 * L * F);
    }
}

TEST(UnionForces, Etabs6FindsMembersWhateverTheirOrderInTheStory) {
    // The file holds B1, B2, B3 in this order; the story lists B3, then the
    // union of B2 and B1 (chain order B2 first).
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    CKT_Building& b = *f.building;
    CKT_Floor& story = *b.get_floor("2F");
    auto* g1 = vorn_test::add_joint_at(b, "g1", MKT_Vector3d(-300, 0, 400));
    auto* h1 = vorn_test::add_joint_at(b, "h1", MKT_Vector3d(0, 500, 400));
    auto* b2 = beam_from_b1_start(f, "B2", g1);
    auto* b3 = beam_from_b1_start(f, "B3", h1);
    std::vector<CKT_Beam*> chain{b2, f.b1_2f};
    CKT_Beam_RC_Union* u = story.create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(story.get_Beams().get_list().front(), b3);

    CString error;
    CKT_ForceFile_ETABS6* file = add_etabs6_cases(b, etabs6_with_b2(dir, 2), error);
    ASSERT_EQ(file->setup_table_member_force(1, 0, &b, error), 1) << error.str();

    long loads = 0;
    CString message;
    ASSERT_EQ(u->Read_Etabs6_Forces(0, loads, message), 1) << message.str();
    // B2 (300, backwards) first: its END-I line at union station 4; B1 from 5.
    EXPECT_DOUBLE_EQ(u->get_basic_force(0, 0, 4)->md_M3, 1111 * L * F);
    EXPECT_DOUBLE_EQ(u->get_basic_force(0, 0, 5)->md_M3, 111 * L * F);
    ASSERT_EQ(b3->Read_Etabs6_Forces(0, loads, message), 1) << message.str();
    EXPECT_DOUBLE_EQ(b3->get_basic_force(0, 0, 0)->md_M3, 2111 * L * F);

    // A beam the story's block lacks is named.
    CKT_Beam_RC* b9 = vorn_test::add_line_member<CKT_Beam_RC>(story, "B9", g1, h1, f.b1_2f->get_pFrame_Section());
    ASSERT_NE(b9, nullptr);
    error.Empty();
    EXPECT_EQ(file->setup_table_member_force(1, 0, &b, error), 0);
    EXPECT_NE(error.str().find("no line \" B9 CASE 1  END-I\" after \"BEAM FORCES AT LEVEL 2F\""), std::string::npos)
        << error.str();
}

}  // namespace union_forces_test
