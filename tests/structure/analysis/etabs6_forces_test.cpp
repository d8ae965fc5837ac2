// Forces from the ETABS 6 force output: the CONKER input's loads and
// combinations, the force positions (LF and CRLF files alike), the beam and
// column readers and their failures.
#include <gtest/gtest.h>

#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CArchive.h"
#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CMemFile.h"
#include "forces_fixtures.h"

namespace etabs6_forces_test {

using namespace forces_test;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The building with only story 2F's members, the ETABS 6 files attached and
// indexed.
struct etabs6_building : fixture_building {
    // The constructor fills these three members in order, and the tests read them afterwards. A
    // failure is kept here rather than asserted because gtest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    CKT_ForceFile_ETABS6* file = nullptr;
    CString error;
    // The result of the indexing: 1 when every member was found in the output and the load cases
    // map to basic loads, 0 with the reason in error.
    int indexed = 0;
    // The fixture output holds story 2F only.
    explicit etabs6_building(const std::string& output) : fixture_building("3F/../x", false) {
        // The load cases come first, since the indexing below maps the output's cases onto these
        // basic loads. The base class was given false to leave out the upper story's members; a
        // member the output lacks would make the indexing fail.
        file = add_etabs6_cases(*building, output, error);
        indexed = file->setup_table_member_force(1, 0, building.get(), error);
    }
};

}  // namespace

TEST(Etabs6Loads, ConkerInputGivesTheEightBasicLoadsAndSignedSums) {
    etabs6_building b(fixture("etabs6.out"));
    CKT_ForceFile_ETABS6& f = *b.file;
    // ASSERT rather than EXPECT, because the next line reads name 6 and needs the full list.
    ASSERT_EQ(f.get_basic_load_count(), 8) << b.error.str();
    EXPECT_EQ(f.get_moLoadNames_Basic()[6].str(), "D1");
    EXPECT_EQ(f.get_loads_dead(), std::vector<long>{0});
    EXPECT_EQ(f.get_loads_live(), std::vector<long>{1});
    ASSERT_EQ(f.get_LoadingCombination_EQ_count(), 2);
    // get_data hands back the terms through these three arguments and returns their count, so only
    // the entries below that count may be read.
    double* factor = nullptr;
    long* id = nullptr;
    unsigned char* type = nullptr;
    EXPECT_EQ(f.get_LoadingCombination_EQ(0)->get_data(factor, id, type), 1) << "zero factors add no term";
    ASSERT_EQ(f.get_LoadingCombination_EQ(1)->get_data(factor, id, type), 3);
    EXPECT_DOUBLE_EQ(factor[0], 1.7);  // 1.4+0.3
    EXPECT_DOUBLE_EQ(factor[1], 0.8);  // 1.0-0.2
    // Terms are stored without gaps: the third term stands at index 2 but belongs to basic load 3,
    // so the load has to be taken from id and not from the position.
    EXPECT_DOUBLE_EQ(factor[2], -1.0);
    EXPECT_EQ(id[2], 3);
    // The index is the output's load case less one and the value its basic load, with -1 for a
    // case that maps to none: case 1 gives load 0, case 2 nothing, case 3 load 3.
    EXPECT_EQ(f.get_load_case_table(), (std::vector<long>{0, -1, 3}));
}

// The fixture's numbers tell where they stand: load case x 100 + station line x 10 + field. So 352
// is case 3, fifth station, second field, and a value taken from the wrong line or field shows at
// once. L and F convert the file's lengths and forces, so a moment takes both.
TEST(Etabs6Forces, BeamAndColumnFromLFAndCRLFFiles) {
    for (const char* name : {"etabs6.out", "etabs6_crlf.out"}) {
        SCOPED_TRACE(name);
        etabs6_building b(fixture(name));
        ASSERT_EQ(b.indexed, 1) << b.error.str();
        long loads = 0;
        CString message;
        ASSERT_EQ(b.b1_2f->Read_Etabs6_Forces(0, loads, message), 1) << message.str();
        EXPECT_EQ(loads, 8);
        // The output gives no distances. The five stations are laid at the quarters of the 500 cm
        // beam.
        EXPECT_EQ(*b.b1_2f->get_Loc_array(), (std::vector<double>{0, 125, 250, 375, 500}));
        for (long j = 0; j < 5; ++j) {
            // Case 1 is basic load I (0), case 3 basic load A (3); case 2 is passed.
            const CVORN_Force& i = *b.b1_2f->get_basic_force(0, 0, j);
            // For j = 0 this is 111, for j = 4 it is 151: the first field of the station's line in
            // case 1.
            EXPECT_DOUBLE_EQ(i.md_M3, (100 + (j + 1) * 10 + 1) * L * F);
            EXPECT_DOUBLE_EQ(i.md_V2, (100 + (j + 1) * 10 + 2) * F);
            EXPECT_DOUBLE_EQ(i.md_T, 116 * L * F) << "the END-I torsion at every station";
            const CVORN_Force& a = *b.b1_2f->get_basic_force(0, 3, j);
            EXPECT_DOUBLE_EQ(a.md_M3, (300 + (j + 1) * 10 + 1) * L * F);
            EXPECT_DOUBLE_EQ(a.md_T, 316 * L * F);
            // No load case maps to basic load 1, so its forces stay zero although the load exists.
            EXPECT_EQ(b.b1_2f->get_basic_force(0, 1, j)->md_M3, 0.0);
        }

        ASSERT_EQ(b.c1_2f->Read_Etabs6_Forces(0, loads, message), 1) << message.str();
        // Station 0 is the bottom and station 1 the top, the reverse of the file, where the TOP
        // line comes first.
        EXPECT_EQ(*b.c1_2f->get_Loc_array(), (std::vector<double>{0, 400}));
        const CVORN_Force& top = *b.c1_2f->get_basic_force(0, 3, 1);
        EXPECT_DOUBLE_EQ(top.md_M3, 361 * L * F);
        EXPECT_DOUBLE_EQ(top.md_V2, 362 * F);
        EXPECT_DOUBLE_EQ(top.md_M2, 363 * L * F);
        EXPECT_DOUBLE_EQ(top.md_V3, 364 * F);
        EXPECT_DOUBLE_EQ(top.md_P, 365 * F);
        EXPECT_DOUBLE_EQ(top.md_T, 366 * L * F);
        // The BOTTOM line carries two moments only, M3 and M2. Its second field is therefore M2,
        // while on a beam's line the second field is V2.
        const CVORN_Force& bottom = *b.c1_2f->get_basic_force(0, 3, 0);
        EXPECT_DOUBLE_EQ(bottom.md_M3, 381 * L * F);
        EXPECT_DOUBLE_EQ(bottom.md_M2, 382 * L * F);
        EXPECT_DOUBLE_EQ(bottom.md_P, 365 * F) << "the bottom takes P, V2, V3 and T of the top";
        EXPECT_DOUBLE_EQ(bottom.md_V2, 362 * F);
    }
}

TEST(Etabs6Forces, AShortLineFailsAndLeavesTheMemberWithoutForces) {
    vorn_test::TempDir dir;
    struct Case {
        // Selects the fixture line by how it begins; replacement then stands for the whole line,
        // and an empty one takes the station away.
        const char* start;
        const char* replacement;
        bool column;
        const char* expected;
    } cases[] = {
        {" C1 CASE 3", " C1 CASE 3    TOP   361 362 363 364 365", true, "line 16: col: 2F C1, TOP: 6 fields"},
        {"               BOTTOM   381", "               BOTTOM   381", true, "BOTTOM: 2 fields expected"},
        {"            1/2-PT   331", "            1/2-PT   331", false, "1/2-PT: 2 fields expected"},
        {" B1 CASE 3", " B1 CASE 3  END-I   311 312 313 314 315", false, "END-I: 6 fields expected"},
        {"            END-J   351", "", false, "END-J: the station line is missing"},
        {"            3/4-PT   341", "            3/4-PT   341 x42", false, "3/4-PT: a field is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        etabs6_building b(edited_fixture(dir, "etabs6.out", c.start, c.replacement, "edited.out"));
        // Indexing still succeeds with these damaged lines. It finds where each member begins, and
        // the fields are checked only when the member is read.
        ASSERT_EQ(b.indexed, 1) << b.error.str();
        // The cast gives both branches of the conditional a common type, as pointers to two
        // different derived classes have none.
        CKT_Member_Line* m = c.column ? static_cast<CKT_Member_Line*>(b.c1_2f) : b.b1_2f;
        long loads = 0;
        CString message;
        EXPECT_EQ(m->Read_Etabs6_Forces(0, loads, message), 0);
        EXPECT_TRUE(contains(message.str(), c.expected)) << message.str();
        EXPECT_EQ(m->inq_forces_ready(), 0) << "a design then refuses the member";
    }
}

TEST(Etabs6Forces, AMemberWithOtherStationsIsRefused) {
    // The output gives a beam five stations and a column two; a member that
    // already has another count keeps it and reads nothing.
    etabs6_building b(fixture("etabs6.out"));
    ASSERT_EQ(b.indexed, 1) << b.error.str();
    const struct {
        CKT_Member_Line* member;
        const char* expected;
    } cases[] = {
        {b.b1_2f, " has 3 stations; the ETABS 6 force output gives 5"},
        {b.c1_2f, "col: 2F C1 has 3 stations; the ETABS 6 force output gives 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        *c.member->get_Loc_array() = {0, 100, 200};
        // A value that is neither 0 nor the 8 of a good read, so the check below proves that a
        // refused read resets it.
        long loads = 7;
        CString message;
        EXPECT_EQ(c.member->Read_Etabs6_Forces(0, loads, message), 0);
        EXPECT_EQ(loads, 0);
        EXPECT_TRUE(contains(message.str(), c.expected)) << message.str();
        EXPECT_EQ(*c.member->get_Loc_array(), (std::vector<double>{0, 100, 200}));
    }
}

TEST(Etabs6Forces, IndexingFailures) {
    vorn_test::TempDir dir;
    // Two factors of 1.0 on one load case.
    etabs6_building two(edited_fixture(dir, "etabs6.out", "    3    0", "    3    0   1.000   0.000   0.000   1.000   0.000   0.000   0.000   0.000", "two.out"));
    // The edited row of load case 3 has 1.000 in its first and fourth factor, which would map it
    // to basic loads 0 and 3 at once. The table holds one load per case, so the indexing refuses
    // it.
    EXPECT_EQ(two.indexed, 0);
    EXPECT_TRUE(contains(two.error.str(), "每列只能對應(I,II,...D1,D2)之一")) << two.error.str();
    // A beam the output lacks.
    etabs6_building missing(edited_fixture(dir, "etabs6.out", " B1 CASE 1", " B2 CASE 1  END-I   111 112 113 114 115 116", "missing.out"));
    // Only the first line of B1 was renamed. The search wants the member, case 1 and END-I
    // together, so the later B1 lines do not stand in for it.
    EXPECT_EQ(missing.indexed, 0);
    EXPECT_TRUE(contains(missing.error.str(), "no line \" B1 CASE 1  END-I\" after \"BEAM FORCES AT LEVEL 2F\""))
        << missing.error.str();
}

TEST(Etabs6Forces, StoredFormKeepsTheLoadCaseTable) {
    etabs6_building b(fixture("etabs6.out"));
    CMemFile out;
    {
        // The inner scope closes and destroys the storing archive before the bytes are taken from
        // out for loading.
        CArchive ar(&out, CArchive::store);
        b.file->Serialize(ar);
        ar.Close();
    }
    CMemFile in(out.data());
    CArchive ar(&in, CArchive::load);
    CKT_ForceFile_ETABS6 back;
    back.Serialize(ar);
    EXPECT_EQ(back.get_load_case_count(), 3);
    EXPECT_EQ(back.get_load_case_table(), (std::vector<long>{0, -1, 3}));
    EXPECT_EQ(back.get_basic_load_count(), 8);
    // Loads and load case table come back, but readiness does not: a loaded force file reports
    // itself not ready.
    EXPECT_FALSE(back.forcefile_is_ready());
}

TEST(Etabs6Command, FindsTheFilesBesideTheModelFile) {
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    // Writes no CONKER input, so the attach below depends on the conker_input argument, whose
    // relative name is looked up in the model file's folder.
    write_etabs6_model(dir, "etabs6_crlf.out");
    vorn_test::write_bytes(dir.file("conker.in"), vorn_test::read_bytes(fixture("etabs6.con")));
    const command_result r =
        run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"), "conker_input=conker.in;");
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_TRUE(contains(r.output, "8 basic loads, 2 combinations")) << r.output;
    EXPECT_TRUE(contains(r.output, "no CONKER output")) << r.output;
    EXPECT_DOUBLE_EQ(f.b1_2f->get_basic_force(0, 3, 2)->md_M3, 331 * L * F);
    EXPECT_DOUBLE_EQ(f.c1_2f->get_basic_force(0, 0, 0)->md_P, 165 * F);

    // Without the CONKER input nothing changes.
    CKT_ForceFile* kept = f.building->get_database_channel()->get_forcefile_array().at(0);
    // Without the argument the default name frame.CIN is tried, which this folder does not have.
    const command_result missing = run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"));
    EXPECT_EQ(missing.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(missing.errors, "frame.CIN")) << missing.errors;
    // Comparing the pointers shows that the earlier force file object is still attached, not
    // replaced by an equal one.
    EXPECT_EQ(f.building->get_database_channel()->get_forcefile_array().at(0), kept);
}

TEST(Etabs6Command, ConkerOutputSetsTheRebarFlags) {
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    write_etabs6_model(dir, "etabs6.out", "etabs6.con", "etabs6.cot");
    const command_result r = run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_FALSE(contains(r.output, "no CONKER output")) << r.output;
    EXPECT_EQ(f.building->get_database_channel()->mb_Rebar_Ready, 1);
    // Found on the plain lines, NG on the "CHK#" line.
    EXPECT_TRUE(f.b1_2f->get_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND));
    // FOUND and NG are separate flags, and a beam can carry both at once.
    EXPECT_TRUE(f.b1_2f->get_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG));
    EXPECT_TRUE(f.c1_2f->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_FOUND));
    EXPECT_FALSE(f.c1_2f->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG));
    // Positions are offsets into the design output, where the column's data follows the beam's.
    EXPECT_GT(f.c1_2f->get_RebarFile_Position(0), f.b1_2f->get_RebarFile_Position(0));
    EXPECT_FALSE(std::filesystem::exists(dir.file("tmp-rebar-info.txt"))) << "every member has rebar";
}

TEST(Etabs6Command, ForceOutputCutAtAnyLineNeverHarmsTheModel) {
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    vorn_test::write_bytes(dir.file("frame.EKO"), "ETABS 6 model (not read)\n");
    vorn_test::write_bytes(dir.file("frame.CIN"), vorn_test::read_bytes(fixture("etabs6.con")));
    const std::string whole = vorn_test::read_bytes(fixture("etabs6_crlf.out"));
    vorn_test::write_bytes(dir.file("frame.OUT"), whole);
    ASSERT_EQ(run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO")).status,
              KTUI_CMD_FINISHED);
    // The state of the last good attach, which every refused one must leave in place: this force
    // file and the M3 of case 3 at END-J.
    CKT_ForceFile* kept = f.building->get_database_channel()->get_forcefile_array().at(0);
    const double m3 = f.b1_2f->get_basic_force(0, 3, 4)->md_M3;
    long refused = 0, cuts = 0;
    for (size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) {
        ++cuts;
        // Drops the line end and the five characters before it, one of which is the CR, so four
        // characters of text go too. Everything after the cut is missing as well. The offset is
        // unsigned, so the first line must be at least five characters long.
        vorn_test::write_bytes(dir.file("frame.OUT"), whole.substr(0, at - 5));  // the line cut short
        const command_result r = run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"));
        if (r.status == KTUI_CMD_FINISHED) {
            // A successful attach brings a new force file, so the later comparisons must use that
            // one. The count at the end still fails the test if this ever happens.
            kept = f.building->get_database_channel()->get_forcefile_array().at(0);
            continue;
        }
        ++refused;
        EXPECT_FALSE(r.errors.empty());
        EXPECT_EQ(f.building->get_database_channel()->get_forcefile_array().at(0), kept);
        // Stops the test before the next line dereferences the forces, should a refused attach
        // have cleared them.
        ASSERT_NE(f.b1_2f->get_basic_force(0, 3, 4), nullptr);
        EXPECT_DOUBLE_EQ(f.b1_2f->get_basic_force(0, 3, 4)->md_M3, m3);
    }
    EXPECT_EQ(refused, cuts) << "every cut file misses a value or a line";
}

TEST(Etabs6Command, ChineseStoryNameInCodePage950) {
    vorn_test::TempDir dir;
    fixture_building f("三樓");
    write_etabs6_model(dir, "etabs6_big5.out", "etabs6.con");
    const command_result r = run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // The story name is UTF-8 here and code page 950 in the output, so these forces are found only
    // if the names are converted before they are compared. 121 is case 1, second station, first
    // field.
    EXPECT_DOUBLE_EQ(f.bq_3f->get_basic_force(0, 0, 1)->md_M3, 121 * L * F);
    EXPECT_DOUBLE_EQ(f.c1_3f->get_basic_force(0, 3, 0)->md_M2, 382 * L * F);
    // The story with the plain name must still be found in the same file.
    EXPECT_DOUBLE_EQ(f.b1_2f->get_basic_force(0, 3, 4)->md_V2, 352 * F);
}

}  // namespace etabs6_forces_test
