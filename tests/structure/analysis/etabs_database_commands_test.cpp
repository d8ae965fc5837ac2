// The commands that open a building with its ETABS force database: the
// model found beside the database or named, the forces read and scaled, and
// every refusal leaving the open building as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_AdoDataBase.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_SectionRebar_Column.h"
#include "etabs_import.h"
#include "etabs_tables.h"
#include "forces_fixtures.h"
#include "temp_dir.h"
#include "test_path.h"

using namespace forces_test;
namespace fs = std::filesystem;

namespace {

// The place in this list is the load number k used for the values, so the order must be that of
// the basic loads in the demo model: EQY is load 3 in the checks below.
const char* const LOADS[] = {"DL", "LL", "EQX", "EQY"};

fs::path demo_model() { return fs::path(VORN_DEMO_DIR) / "demo.e2k"; }

// A force database at path with rows for every beam and column of the
// demo model (its copy beside the database, so that the import's report
// stays out of the source tree) (stations 0, 1 and 2 in its units, every basic load), but
// none for the column `without` of story 2F when given. Member m is the
// member's place in story order (beams, then columns), from 1.
struct demo_database {
    CString path;
    // The model must already lie in the folder of p under the name demo.e2k, whatever the database
    // is called, so the tests copy it before they build this object.
    demo_database(const std::string& p, const char* without = nullptr) : path(p) {
        // A building of its own, used only for the names of stories and members, so the building
        // under test is not touched.
        CKT_Building scratch;
        vorn::etabs::import_text_model_file((fs::path(p).parent_path() / "demo.e2k").string(), scratch);
        std::vector<std::vector<CString>> beams, columns;
        int m = 0;
        for (CKT_Floor* story : scratch.get_Floors().get_list()) {
            const char* s = story->get_name().GetString();
            for (CKT_Beam* b : story->get_Beams().get_list()) {
                ++m;
                for (long k = 0; k < 4; ++k)
                    for (long j = 0; j < 3; ++j)
                        beams.push_back(force_row(s, b->get_name(), m, LOADS[k], k, std::to_string(j).c_str(), j));
            }
            for (CKT_Column* c : story->get_Columns().get_list()) {
                ++m;
                // The member is skipped after it was counted, so the numbers of those that follow
                // stay the same with or without it, and place_of still agrees.
                if (without && story->get_name() == CString("2F") && c->get_name() == CString(without)) continue;
                // Columns get two stations, 0 and 1, where beams get three.
                for (long k = 0; k < 4; ++k)
                    for (long j = 0; j < 2; ++j)
                        columns.push_back(force_row(s, c->get_name(), m, LOADS[k], k, std::to_string(j).c_str(), j));
            }
        }
        CKT_AdoDataBase::register_memory_database(path, {{"Beam Forces", force_fields("Beam"), std::move(beams)},
                                                         {"Column Forces", force_fields("Column"), std::move(columns)}});
    }
    ~demo_database() { CKT_AdoDataBase::unregister_memory_database(path); }
};

// The member's place in story order, as demo_database counts.
int place_of(CKT_Building& b, CKT_Member_Line* member) {
    // Has to walk stories, beams and columns exactly as demo_database does, since the number found
    // selects the expected values. Returns -1 for a member that is not in the building.
    int m = 0;
    for (CKT_Floor* story : b.get_Floors().get_list()) {
        for (CKT_Beam* x : story->get_Beams().get_list())
            if (++m, x == member) return m;
        for (CKT_Column* x : story->get_Columns().get_list())
            if (++m, x == member) return m;
    }
    return -1;
}

}  // namespace

TEST(EtabsDatabaseCommands, ReadTheModelBesideAndEveryMembersForces) {
    vorn_test::TempDir dir;
    // Needed before the next line, because demo_database imports the model from this folder.
    fs::copy_file(demo_model(), dir.file("demo.e2k"));
    demo_database db(dir.file("demo.mdb"));
    fixture_building f;
    // No model is named, so the command has to find demo.e2k beside demo.mdb by the shared name.
    const command_result r = run_with_args(*f.building, "CCmd3_Open_ETABS8_Model", ("path=" + dir.file("demo.mdb") + ";").c_str());
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    CKT_Building& b = *f.building;
    EXPECT_NE(r.output.find("forces of 92 beams and 48 columns read"), std::string::npos) << r.output;
    EXPECT_EQ(b.get_database_channel()->get_program_id(), 4);
    double L = 0, F = 0;
    // The scales are asked of the building after the command, as it now holds the demo model. A
    // station at 1 in the table is therefore expected at L.
    b.get_unit_scale(L, F);
    CKT_Column* column = b.get_floor("2F")->get_column("C1");
    ASSERT_TRUE(column);
    ASSERT_EQ(column->inq_forces_ready(), 1);
    const int m = place_of(b, column);
    EXPECT_EQ(*column->get_Loc_array(), (std::vector<double>{0.0, L}));
    // Load 3 is EQY and station 1 the upper of the two. The axial force takes the force scale, and
    // the moment takes length times force.
    const CVORN_Force& eqy = *column->get_basic_force(0, 3, 1);
    EXPECT_DOUBLE_EQ(eqy.md_P, table_value(m, 3, 1, 1) * F);
    EXPECT_DOUBLE_EQ(eqy.md_M2, table_value(m, 3, 1, 5) * L * F);
}

TEST(EtabsDatabaseCommands, RefuseWithoutAModelOrWithIncompleteForcesAndKeepTheBuilding) {
    vorn_test::TempDir dir;
    fs::copy_file(demo_model(), dir.file("demo.e2k"));
    demo_database good(dir.file("demo.mdb"));
    // This database lacks the rows of C1 on 2F and has no model of its own name beside it, so it
    // serves both the cases of a missing model and the case of incomplete forces.
    demo_database lacking(dir.file("other.mdb"), "C1");
    fixture_building f;
    // Opened by the ETABS 9 command, which leaves program id 5. The cases below run other
    // commands, so an id changed by a refused one would be noticed.
    ASSERT_EQ(run_with_args(*f.building, "CCmd3_Open_ETABS9_Model", ("path=" + dir.file("demo.mdb")).c_str()).status,
              KTUI_CMD_FINISHED);
    CKT_Column* column = f.building->get_floor("2F")->get_column("C1");
    // A copy, so that it keeps the values to compare with even if a command changes the member.
    const std::vector<CVORN_Force> forces = column->get_basic_forces();

    struct Case {
        const char* command;
        std::string args;
        std::string message;
    };
    const char* const etabs8 = "CCmd3_Open_ETABS8_Model";
    // A model given by its bare name is looked for in the folder of the database, as the path in
    // the second message shows. In the third case the model is found and the reading fails: C1
    // needs four basic loads and has none.
    const Case cases[] = {
        {etabs8, "path=" + dir.file("other.mdb"), "no ETABS text model other.e2k beside"},
        {etabs8, "path=" + dir.file("other.mdb") + ";model=nothing.e2k", "no ETABS text model " + dir.file("nothing.e2k")},
        {etabs8, "path=" + dir.file("other.mdb") + ";model=demo.e2k", "2F C1: 基本載重不足:應讀4,實讀0"},
        {etabs8, "path=" + dir.file("demo.txt") + ";model=demo.e2k", "內力檔格式不符, should be *.MDB"},
        {etabs8, "path=" + dir.file("absent.mdb") + ";model=demo.e2k", "no such file"},
        // ETABS 2013 names its fields otherwise: one line per table says so.
        {"CCmd3_Open_ETABS2013_Model", "path=" + dir.file("demo.mdb"),
         "table [Column Forces] lacks a field it needs (story \"Story\", load case \"CaseCombo\", station \"Station\", "
         "member \"Column\"): forces of 48 members not read"},
    };
    for (const Case& c : cases) {
        const command_result r = run_with_args(*f.building, c.command, c.args.c_str());
        EXPECT_EQ(r.status, KTUI_CMD_FAILED) << c.args;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.args << "\n" << r.errors;
        // The building is the one the first command opened, forces and all.
        ASSERT_EQ(f.building->get_floor("2F")->get_column("C1"), column);
        EXPECT_EQ(f.building->get_database_channel()->get_program_id(), 5);
        ASSERT_EQ(column->get_basic_forces().size(), forces.size());
        // C1 has eight rows in the good database, four loads by two stations, so index 7 stands
        // for the last of them.
        EXPECT_EQ(column->get_basic_forces()[7].md_M3, forces[7].md_M3);
    }
    // The report of the forces is written beside the database and is still there after the
    // refusals.
    EXPECT_TRUE(fs::exists(dir.file("tmp-force-info.txt")));
}

TEST(EtabsDatabaseCommands, EtabsNineReadsRebarFromItsRebarDatabase) {
    vorn_test::TempDir dir;
    fs::copy_file(demo_model(), dir.file("demo.e2k"));
    demo_database db(dir.file("demo.mdb"));
    const CString rebar = dir.file("demo_rebar.mdb");
    // The rebar database holds the beam B1 of 2F and nothing else, with two stations, so the
    // command can count just one member.
    CKT_AdoDataBase::register_memory_database(
        rebar, {{"Concrete Design 2 - Beam Summary Data", beam_summary_fields(false),
                 {beam_summary_row("2F", "B1", "0", "DCON1", 0.0012, "DCON1", 0.0008, "DCON1", 0.0004, 0.0, "DCON1", 0.0),
                  beam_summary_row("2F", "B1", "6", "DCON1", 0.0013, "DCON1", 0.0009, "DCON1", 0.0005, 0.0, "DCON1", 0.0)}}});
    fixture_building f;
    const command_result r = run_with_args(*f.building, "CCmd3_Open_ETABS9_Model",
                                           ("path=" + dir.file("demo.mdb") + ";rebar=demo_rebar.mdb").c_str());
    // Taken back before the first ASSERT, which could leave the test early and keep the tables
    // registered.
    CKT_AdoDataBase::unregister_memory_database(rebar);
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_NE(r.output.find("rebar of 1 RC members read"), std::string::npos) << r.output;
    auto* beam = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    ASSERT_TRUE(beam);
    ASSERT_EQ(beam->mo_Extreme_Program.size(), 2u);
    double L = 0, F = 0;
    f.building->get_unit_scale(L, F);
    // The second record comes from the row at station 6. Its 0.0013 is an area in the units of the
    // model, so it is scaled by length twice.
    EXPECT_NEAR(beam->mo_Extreme_Program[1].md_Ast, 0.0013 * L * L, 1e-9);
    // A member without rebar rows does not fail the command; it is named in the report beside the
    // database.
    EXPECT_NE(vorn_test::read_bytes(dir.file("tmp-rebar-info.txt")).find("2F B2: no rebar rows"), std::string::npos);
}

TEST(EtabsDatabaseCommands, EtabsEightReadsRebarFromItsTextDesignOutput) {
    vorn_test::TempDir dir;
    fs::copy_file(demo_model(), dir.file("demo.e2k"));
    // Copied beside the database because the command gets the bare name design.txt.
    fs::copy_file(vorn_test::fixture_dir() / "forces" / "etabs8_demo_design.txt", dir.file("design.txt"));
    demo_database db(dir.file("demo.mdb"));
    fixture_building f;
    const command_result r = run_with_args(*f.building, "CCmd3_Open_ETABS8_Model",
                                           ("path=" + dir.file("demo.mdb") + ";rebar=design.txt").c_str());
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_NE(r.output.find("indexed\n  rebar of 2 RC members read\n"), std::string::npos) << r.output;
    double L = 0, F = 0;
    f.building->get_unit_scale(L, F);
    // The beam's forces came first: its stations are the database's, and the
    // design output's (0, 1, 2 m) are the same, so the records come.
    auto* beam = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    ASSERT_TRUE(beam);
    ASSERT_EQ(beam->mo_Extreme_Program.size(), 3u);
    EXPECT_TRUE(beam->inq_forces_ready());
    // The last of the three stations. Both values are areas and take the length scale squared.
    EXPECT_NEAR(beam->mo_Extreme_Program[2].md_Ast, 121e-5 * L * L, 1e-9);
    EXPECT_NEAR(beam->mo_Extreme_Program[2].md_Al, 125e-5 * L * L, 1e-9);
    CKT_ForceFile* file = f.building->get_database_channel()->get_forcefile(0);
    // The record keeps the combination that governs as a number, and that number must be the one
    // the force file itself gives for COMB2.
    EXPECT_EQ(beam->mo_Extreme_Program[2].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_ASB].ml_Load,
              file->inq_combo_nth("COMB2"));
    auto* column = dynamic_cast<CKT_Column_RC*>(f.building->get_floor("2F")->get_column("C1"));
    ASSERT_TRUE(column);
    ASSERT_EQ(column->get_SectionRebar_A().size(), 2u);
    // This value is an area per unit of length, so it takes the length scale once and not squared.
    EXPECT_NEAR(column->get_SectionRebar_A()[1].md_Av_s33, 213e-5 * L, 1e-12);
}
