// The analysis program's rebar of RC beams and columns from the text
// outputs: the S3D file, the CONKER design output of ETABS 6 and the text
// design output of ETABS 7 and 8; what the attaching commands read and
// report. The fixtures' values are stated in make_force_fixtures.py.
#include <gtest/gtest.h>

#include <filesystem>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_LoadingCombination.h"
#include "CKT_SectionRebar_Column.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "forces_fixtures.h"

using namespace forces_test;

namespace {

using E = CKT_Beam_Section_Rebar_Extreme;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "kind/file/load/station" of an identifier.
std::string id_text(const CVORN_ForceID& id) {
    // All four parts go into one string, so a single comparison covers kind, file, load and
    // station, and a failed check prints both identifiers in full.
    return std::to_string(id.ml_Type) + "/" + std::to_string(id.ml_File) + "/" + std::to_string(id.ml_Load) + "/" +
           std::to_string(id.ml_Loc);
}

// The expected identifier goes through set() and the same formatter as the one under test, so the
// two texts can differ only in the four numbers.
std::string id_text(long kind, long file, long load, long station) {
    CVORN_ForceID id;
    id.set(kind, file, load, station);
    return id_text(id);
}

// Torsion factor of the beam design control for one test.
struct torsion_factor {
    // The initializer reads the current factor before the constructor body overwrites it; swapping
    // the two would lose the value to restore.
    double kept;
    explicit torsion_factor(double f) : kept(CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor) {
        CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor = f;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    // Without it the changed factor would stay in the shared design control for the tests that
    // follow. Nested guards unwind in reverse order, each putting back what it found.
    ~torsion_factor() { CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor = kept; }
};

const char* const OPEN_S3D = "CCmd3_Open_QUBEX_Model";

}  // namespace

// ---- S3D ----------------------------------------------------------------------------------

TEST(S3DBeamRebar, TheCommandReadsEveryFlaggedMembersRebar) {
    // Declared before the building, the folder is destroyed after it, so the copied files are
    // still there for as long as the building lives.
    vorn_test::TempDir dir;
    fixture_building f;
    const command_result r = run_with_file(*f.building, OPEN_S3D, copy_fixture(dir, "s3d_small.s3d"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // B'1 fails at every station and was listed by the indexing; the other
    // two beams and both columns are read.
    EXPECT_TRUE(contains(r.output, "  rebar of 4 RC members read\n")) << r.output;

    const std::vector<E>& p = f.b1_2f->mo_Extreme_Program;
    // The size must be asserted, not just expected, because the loop below indexes p without a
    // bounds check.
    ASSERT_EQ(p.size(), 3u);
    // Lengths are scaled by L, which is 100 here: the file's station 2.5 becomes 250.
    EXPECT_EQ(*f.b1_2f->get_Loc_array(), (std::vector<double>{0.0, 250.0, 500.0})) << "stations times L";
    for (size_t j = 0; j < 3; ++j) {
        const long s = static_cast<long>(j);
        SCOPED_TRACE(j);
        EXPECT_DOUBLE_EQ(p[j].md_Ast, 12.5 + s) << "areas as written";
        EXPECT_DOUBLE_EQ(p[j].md_Asb, 8.25 + s);
        // The transverse value is stored divided by 100: station 1 has 72 in the file and 0.72 in
        // the record.
        EXPECT_DOUBLE_EQ(p[j].md_Avtt_s, (71.0 + s) / 100.0) << "transverse steel / 100";
        // The load part of an identifier is the combination's index in the file, counted from 0,
        // so U1 is 0 and U2 is 1.
        EXPECT_EQ(id_text(p[j].mo_ID[E::ID_AST]), id_text(1, 0, 0, s)) << "U1";
        EXPECT_EQ(id_text(p[j].mo_ID[E::ID_ASB]), id_text(1, 0, 1, s)) << "U2";
        EXPECT_EQ(id_text(p[j].mo_ID[E::ID_AVTT_S]), id_text(1, 0, 0, s)) << "U1";
    }
    EXPECT_TRUE(f.bq_3f->mo_Extreme_Program.empty()) << "a beam without rebar is not read";
    ASSERT_EQ(f.c1_2f->get_SectionRebar_A().size(), 2u);
    EXPECT_DOUBLE_EQ(f.c1_2f->get_SectionRebar_A()[1].md_As, 37.0);

    // "CHK#" stores 0 for its own quantity only.
    ASSERT_EQ(f.bq_3f->read_rebars_QUBEX(), 1);
    EXPECT_EQ(f.bq_3f->mo_Extreme_Program[1].md_Ast, 0.0);
    EXPECT_DOUBLE_EQ(f.bq_3f->mo_Extreme_Program[1].md_Asb, 9.25);
    EXPECT_DOUBLE_EQ(f.bq_3f->mo_Extreme_Program[1].md_Avtt_s, 0.72);
}

TEST(S3DBeamRebar, UnknownCombinationsAndBadValues) {
    vorn_test::TempDir dir;
    fixture_building f;
    // Story 2F's B1 at station 1 with a top-steel combination the file lacks.
    const std::string path = edited_fixture(dir, "s3d_small.s3d", "B1.1 = 2.5 U1", "B1.1 = 2.5 U7 U2 U1 13.5 9.25 72",
                                            "u.s3d");
    ASSERT_EQ(run_with_file(*f.building, OPEN_S3D, path).status, KTUI_CMD_FINISHED);
    const std::vector<E>& p = f.b1_2f->mo_Extreme_Program;
    ASSERT_EQ(p.size(), 3u);
    // An unknown combination gives kind 3 and load -1, but the file and station parts are still
    // filled in and the area below is kept.
    EXPECT_EQ(id_text(p[1].mo_ID[E::ID_AST]), id_text(3, 0, -1, 1));
    EXPECT_DOUBLE_EQ(p[1].md_Ast, 13.5);
    CKT_ForceFile* file = f.building->get_database_channel()->get_forcefile(0);
    EXPECT_EQ(file->inq_combo_nth("U7"), -1) << "the name is not entered into the map";
    // The count is checked as well as the lookup: a lookup that inserted missing names would have
    // raised it from 2 to 3.
    EXPECT_EQ(file->get_LoadingCombination_EQ_count(), 2);

    // A value with a wrong token count is refused by the attach already;
    // one that is no number is read by the beam: the reader throws, the
    // beam keeps what it had, the command lists it and keeps the forces.
    const std::string count = edited_fixture(dir, "s3d_small.s3d", "B1.0 =", "B1.0 = 0 U1 U2 U1 12.5 8.25", "c.s3d");
    fixture_building g;
    EXPECT_EQ(run_with_file(*g.building, OPEN_S3D, count).status, KTUI_CMD_FAILED);
    EXPECT_TRUE(g.building->get_database_channel()->get_forcefile_array().empty()) << "nothing attached";

    // "1x" begins with a digit, so a conversion that stops at the first bad character would accept
    // it as 1. The whole token has to be a number.
    const std::string bad = edited_fixture(dir, "s3d_small.s3d", "B1.2 =", "B1.2 = 5 U1 U2 U1 1x 10.25 73", "bad.s3d");
    fixture_building h;
    const command_result r = run_with_file(*h.building, OPEN_S3D, bad);
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // The unedited file gives 4 members read. Here 2F's B1 drops out, which leaves 3 read and 1
    // listed.
    EXPECT_TRUE(contains(r.output, "rebar of 3 RC members read; 1 without rebar")) << r.output;
    EXPECT_TRUE(h.b1_2f->mo_Extreme_Program.empty());
    EXPECT_EQ(h.b1_2f->get_Loc_array()->size(), 3u) << "the force stations stay";
    // Nine records are 3 stations times the file's 3 basic loads; the failed rebar reading must
    // not clear them.
    EXPECT_EQ(h.b1_2f->get_basic_forces().size(), 9u);
    const std::string report = vorn_test::read_bytes(dir.file("tmp-rebar-info.txt"));
    // Both reports open with the same heading. Position 0 and the " <" after it identify the
    // indexing's report; the beam's report has a line break there instead.
    EXPECT_EQ(report.find("***Warning***: 無配筋資料或配筋資料異常 <"), 0u) << "the indexing's report first";
    EXPECT_TRUE(contains(report, "***Warning***: 無配筋資料或配筋資料異常\n  2F B1: NG: " + bad)) << report;
    EXPECT_TRUE(contains(report, "a number expected, not \"1x\"")) << report;
    // One record is planted because the list is empty at this point, and an empty list could not
    // show whether the reader clears it before it throws.
    h.b1_2f->mo_Extreme_Program.assign(1, E());
    try {
        h.b1_2f->read_rebars_QUBEX();
        ADD_FAILURE() << "throws";
    } catch (const CString& text) {
        EXPECT_TRUE(contains(text.str(), "line ")) << text.str();
    }
    // Still one record: neither cleared nor replaced by the stations that could be read before the
    // bad one.
    EXPECT_EQ(h.b1_2f->mo_Extreme_Program.size(), 1u);
}

// ---- CONKER design output (ETABS 6) ---------------------------------------------------------

namespace {

// Story 2F's members with CONKER outputs attached as force files 0, 1, ...
// (the CONKER input gives two combinations) and indexed.
struct conker_building : fixture_building {
    // Plain pointers for the tests to reach each file; they are handed to the channel by
    // add_forcefile, and this struct never deletes them.
    std::vector<CKT_ForceFile_ETABS6*> files;
    explicit conker_building(const std::vector<std::string>& outputs) : fixture_building("3F/../x", false) {
        CKT_Database_Channel* channel = building->get_database_channel();
        for (size_t i = 0; i < outputs.size(); ++i) {
            auto* file = new CKT_ForceFile_ETABS6;
            channel->add_forcefile(file);
            files.push_back(file);
            CString error;
            file->open_file(CKT_ForceFile_ETABS6::CONKER_INPUT, fixture("etabs6.con").c_str());
            // The combinations have to be known before a beam is read, since they set the range of
            // combination numbers a design line may use.
            file->read_CONKER_input(L, F, error, building->get_Frame_Sections(), nullptr);
            file->open_file(CKT_ForceFile_ETABS6::CONKER_OUTPUT, outputs[i].c_str());
            CString none;
            // The call gets the number of force files and this file's index, so two outputs give
            // (2, 0) and (2, 1). The index comes back as the file part of the identifiers. Values
            // are not checked here but when a member's reader runs.
            file->setup_table_member_rebar(none, none, static_cast<int>(outputs.size()), static_cast<int>(i),
                                           building.get());
        }
    }
};

}  // namespace

TEST(ConkerBeamRebar, FiveStationsAndTheLargerValueOverForceFiles) {
    conker_building one({fixture("etabs6.cot")});
    CKT_Beam_RC& b = *one.b1_2f;
    ASSERT_EQ(one.files[0]->get_LoadingCombination_EQ_count(), 2);
    ASSERT_EQ(b.read_rebars(), 0) << "a CHK# line: read, with some sections failed";
    EXPECT_EQ(b.get_status_text().str(), "部分斷面配筋異常");
    const double c2c = b.inq_c2c_length();
    ASSERT_GT(c2c, 0.0);
    // The design lines stand at the quarter points of the centre-to-centre length; a length of 500
    // gives 0, 125, 250, 375 and 500. The vectors are compared exactly, so the expected values
    // must be computed in a way that rounds alike.
    EXPECT_EQ(*b.get_Loc_array(), (std::vector<double>{0.0, c2c / 4, c2c / 2, 3 * c2c / 4, c2c}));
    ASSERT_EQ(b.mo_Extreme_Program.size(), 5u);
    for (long s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        const E& r = b.mo_Extreme_Program[static_cast<size_t>(s)];
        if (s == 2) {
            EXPECT_EQ(r.md_Ast, 0.0) << "CHK# is never taken";
            // Kind 0 marks a quantity for which no value was taken, where a designed one has kind
            // 1.
            EXPECT_EQ(r.mo_ID[E::ID_AST].ml_Type, 0);
        } else {
            EXPECT_DOUBLE_EQ(r.md_Ast, 20.11 + s);
            EXPECT_EQ(id_text(r.mo_ID[E::ID_AST]), id_text(1, 0, 0, s)) << "combination 1 is index 0";
        }
        EXPECT_DOUBLE_EQ(r.md_Asb, 10.22 + s);
        EXPECT_EQ(id_text(r.mo_ID[E::ID_ASB]), id_text(1, 0, 1, s));
        // As in the S3D file, the shear value is divided by 100: 50.33 at station 0 becomes
        // 0.5033.
        EXPECT_DOUBLE_EQ(r.md_Avtt_s, (50.33 + s) / 100.0);
        EXPECT_EQ(id_text(r.mo_ID[E::ID_AVTT_S]), id_text(1, 0, 0, s));
    }

    // A second force file: its smaller Ast leaves the first file's value and
    // identifier, its larger Asb replaces them, its equal Avtt/s does not.
    conker_building two({fixture("etabs6.cot"), fixture("etabs6_rebar2.cot")});
    ASSERT_EQ(two.b1_2f->read_rebars_ETABS6(), 1);
    const std::vector<E>& p = two.b1_2f->mo_Extreme_Program;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_DOUBLE_EQ(p[0].md_Ast, 20.11);
    EXPECT_EQ(id_text(p[0].mo_ID[E::ID_AST]), id_text(1, 0, 0, 0));
    // The first file left 0 here because of its "CHK#", so the second file's 21.11 is the larger
    // value and brings its own file, combination and station into the identifier.
    EXPECT_DOUBLE_EQ(p[2].md_Ast, 21.11) << "only the second file designed station 2";
    EXPECT_EQ(id_text(p[2].mo_ID[E::ID_AST]), id_text(1, 1, 1, 2));
    EXPECT_DOUBLE_EQ(p[3].md_Asb, 14.22);
    EXPECT_EQ(id_text(p[3].mo_ID[E::ID_ASB]), id_text(1, 1, 0, 3));
    // On a tie the earlier file keeps its identifier, so a later value must be strictly larger to
    // replace it. Taking equal values too would turn the file part into 1.
    EXPECT_EQ(id_text(p[4].mo_ID[E::ID_AVTT_S]), id_text(1, 0, 0, 4));
}

TEST(ConkerBeamRebar, TwoDigitCombinationNumbers) {
    // Combination "12" in columns 34-35 is index 11.
    vorn_test::TempDir dir;
    // The columns are counted from 0. The number fills both columns of its field, whereas the
    // fixture's own one-digit numbers stand in the right one.
    const std::string path =
        edited_fixture(dir, "etabs6.cot", "      END-J",
                       "      END-J                       12         2         1   24.11  14.22  54.33", "c.cot");
    conker_building f({path});
    // The CONKER input supplies only combinations 1 and 2, so ten more are added to make 12 a
    // valid number. Adding them after the indexing is early enough, because the number is checked
    // when the beam is read.
    for (int c = 3; c <= 12; ++c)
        f.files[0]->add_LoadingCombination_EQ(("U" + std::to_string(c)).c_str(), CKT_LoadingCombination());
    // The ETABS 6 reader returns 1 although the 1/2-PT line still holds "CHK#"; it is
    // read_rebars() that turns that case into 0 and a status text.
    ASSERT_EQ(f.b1_2f->read_rebars_ETABS6(), 1);
    EXPECT_EQ(id_text(f.b1_2f->mo_Extreme_Program.at(4).mo_ID[E::ID_AST]), id_text(1, 0, 11, 4));
}

TEST(ConkerBeamRebar, ShortAndUnreadableBlocksLeaveTheBeamAsItWas) {
    vorn_test::TempDir dir;
    // Each case gives the start of the line to edit, the text put in its place, and a part of the
    // message the reader must throw.
    struct Case {
        const char* start;
        const char* replacement;
        const char* thrown;
    } cases[] = {
        {"      END-J", "", "欄位不足: "},
        {"      3/4-PT", "      3/4-PT                       1         2         1   23.11  1x.22  53.33",
         "Asb (columns 65-70): a number expected, not \" 1x.22\""},
        {"      3/4-PT", "      3/4-PT                       9         2         1   23.11  13.22  53.33",
         "Ast: a combination number (columns 34-35) from 1 to 2 expected, not \" 9\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::string path = edited_fixture(dir, "etabs6.cot", c.start, c.replacement, "bad.cot");
        conker_building f({path});
        // Two records cannot come from a CONKER block, which gives five, and the 99.0 marks the
        // second one, so any clearing, resizing or overwriting shows.
        f.b1_2f->mo_Extreme_Program.assign(2, E());
        f.b1_2f->mo_Extreme_Program[1].md_Ast = 99.0;
        try {
            f.b1_2f->read_rebars_ETABS6();
            ADD_FAILURE() << "throws";
        } catch (const CString& text) {
            EXPECT_TRUE(contains(text.str(), c.thrown)) << text.str();
            if (std::string(c.thrown) != "欄位不足: ") {
                EXPECT_TRUE(contains(text.str(), "line 9")) << text.str();
            }
        }
        // The 3/4-PT line is the fourth of five, so three good lines come before it. Their values
        // must not reach the beam, which means the whole block is read before any record is
        // replaced.
        ASSERT_EQ(f.b1_2f->mo_Extreme_Program.size(), 2u) << "the records are as they were";
        EXPECT_EQ(f.b1_2f->mo_Extreme_Program[1].md_Ast, 99.0);
    }
}

TEST(ConkerColumnRebar, TopAndBottomLinesAreTheTwoStations) {
    conker_building one({fixture("etabs6.cot"), fixture("etabs6_rebar2.cot")});
    CKT_Column_RC& c = *one.c1_2f;
    ASSERT_EQ(c.read_rebars(), 1) << c.get_status_text().str();
    // Record 0 belongs to the bottom at 0 and record 1 to the top at the full length.
    EXPECT_EQ(*c.get_Loc_array(), (std::vector<double>{0.0, c.inq_c2c_length()}));
    const std::vector<CKT_SectionRebar_Column>& a = c.get_SectionRebar_A();
    ASSERT_EQ(a.size(), 2u);
    // Both files hold the same column block: the first file's values stay.
    EXPECT_DOUBLE_EQ(a[1].md_As, 36.41) << "TOP";
    EXPECT_DOUBLE_EQ(a[1].md_Av_s22, 0.4252);
    EXPECT_DOUBLE_EQ(a[1].md_Av_s33, 0.4563);
    EXPECT_EQ(id_text(a[1].mo_ID[0]), id_text(1, 0, 1, 1));
    EXPECT_EQ(id_text(a[1].mo_ID[1]), id_text(1, 0, 0, 1));
    EXPECT_EQ(id_text(a[1].mo_ID[2]), id_text(1, 0, 1, 1));
    EXPECT_DOUBLE_EQ(a[0].md_As, 35.41) << "BOTTOM; MIDDLE is passed over";
    EXPECT_DOUBLE_EQ(a[0].md_Av_s22, 0.4152);
    EXPECT_DOUBLE_EQ(a[0].md_Av_s33, 0.4463);
    EXPECT_EQ(id_text(a[0].mo_ID[1]), id_text(1, 0, 1, 0));

    vorn_test::TempDir dir;
    conker_building cut({edited_fixture(dir, "etabs6.cot", "      BOTTOM", "", "cut.cot")});
    cut.c1_2f->get_SectionRebar_A().assign(1, CKT_SectionRebar_Column());
    try {
        cut.c1_2f->read_rebars_ETABS6();
        ADD_FAILURE() << "throws";
    } catch (const CString& text) {
        // The whole message is compared, so a block that ends too early must name its file and add
        // nothing more.
        EXPECT_EQ(text.str(), "欄位不足: " + dir.file("cut.cot"));
    }
    EXPECT_EQ(cut.c1_2f->get_SectionRebar_A().size(), 1u) << "the column keeps what it had";
}

TEST(ConkerRebarCommand, TheEtabs6CommandReadsTheValues) {
    vorn_test::TempDir dir;
    fixture_building f("3F/../x", false);
    write_etabs6_model(dir, "etabs6.out", "etabs6.con", "etabs6.cot");
    // Records of an earlier attach do not survive the new one.
    f.b1_2f->mo_Extreme_Program.assign(5, E());
    // The planted list already has the final size, and station 2 is the one with "CHK#". A reader
    // that only replaces smaller values would leave 99.0 there; only records reset before the
    // reading give the 0 expected below.
    f.b1_2f->mo_Extreme_Program[2].md_Ast = 99.0;
    const command_result r = run_with_file(*f.building, "CCmd3_Open_ETABS6_Model", dir.file("frame.EKO"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // The line break right after "read" matters: members without rebar would add a "; 1 without
    // rebar" ending. B1 counts as read despite its failed section.
    EXPECT_TRUE(contains(r.output, "  rebar of 2 RC members read\n")) << r.output;
    ASSERT_EQ(f.b1_2f->mo_Extreme_Program.size(), 5u);
    EXPECT_EQ(f.b1_2f->get_Loc_array()->size(), 5u) << "the force stations";
    EXPECT_EQ(f.b1_2f->mo_Extreme_Program[2].md_Ast, 0.0);
    EXPECT_DOUBLE_EQ(f.b1_2f->mo_Extreme_Program[4].md_Ast, 24.11);
    EXPECT_DOUBLE_EQ(f.c1_2f->get_SectionRebar_A().at(1).md_As, 36.41);
}

// ---- ETABS 7 and 8 text design output -------------------------------------------------------

namespace {

// The fixture building with an ETABS 7 (program 3) or 8 (program 4) force
// file of combinations DCON1, DCON2, DCON3 and the design output indexed.
struct design_output_building : fixture_building {
    CKT_ForceFile_ETABS8* file = new CKT_ForceFile_ETABS8;
    // The result of the indexing is kept for the tests to check, because a constructor cannot use
    // the ASSERT macros.
    int indexed = 0;
    design_output_building(long program, const char* name, const char* upper = "3F/../x")
        : fixture_building(upper) {
        CKT_Database_Channel* channel = building->get_database_channel();
        // The program number decides how the design output is read: the same text gives torsion
        // steel for 4 and none for 3.
        channel->set_program_id(program);
        channel->add_forcefile(file);
        // The order of entry sets the indices the tests expect: DCON1 is 0, DCON2 is 1, DCON3 is
        // 2.
        for (const char* c : {"DCON1", "DCON2", "DCON3"}) file->add_LoadingCombination_EQ(c, CKT_LoadingCombination());
        // Appending an empty path component makes the folder end in a separator.
        CString folder = (vorn_test::fixture_dir() / "forces" / "").string().c_str();
        CString n = name;
        indexed = file->setup_table_member_rebar(folder, n, 1, 0, building.get());
    }
};

// Field f of member m at station j of the design output fixture, in its
// units (TONF, M).
double design_value(int m, int j, int f) { return (m * 100 + j * 10 + f) * 1e-5; }

}  // namespace

TEST(DesignOutputRebar, Etabs8BeamsFlexureAndTorsion) {
    torsion_factor half(0.5);
    design_output_building f(4, "etabs8_design_rebar.txt");
    ASSERT_EQ(f.indexed, 1);
    ASSERT_EQ(f.b1_2f->read_rebars(), 1) << f.b1_2f->get_status_text().str();
    EXPECT_EQ(*f.b1_2f->get_Loc_array(), (std::vector<double>{0.0, 250.0, 500.0}));
    const std::vector<E>& p = f.b1_2f->mo_Extreme_Program;
    ASSERT_EQ(p.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const E& r = p[static_cast<size_t>(j)];
        // An area is scaled by L twice: station 0 has 0.00101 in the file and 10.1 in the record.
        // The steel per length below is scaled once, 0.00103 becoming 0.103.
        EXPECT_DOUBLE_EQ(r.md_Ast, design_value(1, j, 1) * L * L) << "m² to cm²";
        EXPECT_DOUBLE_EQ(r.md_Asb, design_value(1, j, 2) * L * L);
        EXPECT_DOUBLE_EQ(r.md_Av_s, design_value(1, j, 3) * L) << "m²/m to cm²/cm";
        EXPECT_DOUBLE_EQ(r.md_At_s, design_value(1, j, 4) * L);
        EXPECT_DOUBLE_EQ(r.md_Al, design_value(1, j, 5) * L * L);
        // The sum is Av/s plus twice the factor times At/s. At station 0 that is 0.103 + 2 * 0.5 *
        // 0.104 = 0.207.
        EXPECT_DOUBLE_EQ(r.md_Avtt_s, r.md_Av_s + 2 * 0.5 * r.md_At_s) << "factor 0.5: Av/s + At/s";
        EXPECT_EQ(id_text(r.mo_ID[E::ID_AST]), id_text(1, 0, 0, j)) << "DCON1";
        EXPECT_EQ(id_text(r.mo_ID[E::ID_ASB]), id_text(1, 0, 1, j)) << "DCON2";
        EXPECT_EQ(id_text(r.mo_ID[E::ID_AV_S]), id_text(1, 0, 2, j)) << "DCON3";
        EXPECT_EQ(id_text(r.mo_ID[E::ID_AT_S]), id_text(1, 0, 1, j)) << "DCON2";
        // The sum has one identifier for two parts. Here the torsion part, 0.104 at station 0, is
        // larger than the 0.103 of Av/s, and its combination is the one recorded.
        EXPECT_EQ(id_text(r.mo_ID[E::ID_AVTT_S]), id_text(1, 0, 1, j)) << "the torsion governs the sum";
    }

    // A combination the file lacks, and a bottom steel the program could not
    // design.
    ASSERT_EQ(f.b1_3f->read_rebars(), 1);
    EXPECT_EQ(id_text(f.b1_3f->mo_Extreme_Program[1].mo_ID[E::ID_ASB]), id_text(3, 0, -1, 1));
    EXPECT_EQ(f.file->inq_combo_nth("DCON9"), -1);
    // The result is 0 for a partly failed design, yet the records are filled in: the same station
    // keeps its top steel, 42.1.
    EXPECT_EQ(f.bq_3f->read_rebars(), 0);
    EXPECT_EQ(f.bq_3f->get_status_text().str(), "部分斷面配筋異常");
    EXPECT_EQ(f.bq_3f->mo_Extreme_Program[2].md_Asb, 0.0);
    EXPECT_DOUBLE_EQ(f.bq_3f->mo_Extreme_Program[2].md_Ast, design_value(4, 2, 1) * L * L);

    // The second guard lies inside the first one's lifetime: it puts back 0.5 when the test ends,
    // and then the first puts back the original factor.
    torsion_factor none(0.0);
    // Reading again replaces the old records. At station 1 the sum falls from 0.227 to 0.113,
    // which could not happen if the larger value were kept between readings.
    ASSERT_EQ(f.b1_2f->read_rebars_ETABS8(), 1);
    EXPECT_DOUBLE_EQ(f.b1_2f->mo_Extreme_Program[1].md_Avtt_s, design_value(1, 1, 3) * L) << "factor 0: Av/s";
    EXPECT_EQ(id_text(f.b1_2f->mo_Extreme_Program[1].mo_ID[E::ID_AVTT_S]), id_text(1, 0, 2, 1));
}

TEST(DesignOutputRebar, Etabs7BeamsHaveNoTorsion) {
    torsion_factor half(0.5);
    design_output_building f(3, "etabs8_design_rebar.txt");
    ASSERT_EQ(f.indexed, 1);
    ASSERT_EQ(f.b1_2f->read_rebars(), 1) << f.b1_2f->get_status_text().str();
    const E& r = f.b1_2f->mo_Extreme_Program.at(2);
    EXPECT_DOUBLE_EQ(r.md_Ast, design_value(1, 2, 1) * L * L);
    EXPECT_DOUBLE_EQ(r.md_Av_s, design_value(1, 2, 3) * L);
    // The fixture does hold torsion values and the factor is 0.5, so these zeros come from the
    // program number alone.
    EXPECT_EQ(r.md_At_s, 0.0);
    EXPECT_EQ(r.md_Al, 0.0);
    EXPECT_DOUBLE_EQ(r.md_Avtt_s, r.md_Av_s);
    EXPECT_EQ(id_text(r.mo_ID[E::ID_AVTT_S]), id_text(1, 0, 2, 2));
    // Columns of ETABS 7 go to the ETABS 8 reader.
    ASSERT_EQ(f.c1_2f->read_rebars(), 1) << f.c1_2f->get_status_text().str();
    EXPECT_EQ(f.c1_2f->get_SectionRebar_A().size(), 2u);
}

TEST(DesignOutputRebar, Etabs8BeamWithForcesKeepsItsStations) {
    design_output_building f(4, "etabs8_design_rebar.txt");
    CKT_Beam_RC& b = *f.b1_2f;
    // Forces at other stations: the beam keeps what it had.
    *b.get_Loc_array() = {0.0, 100.0, 200.0};
    b.get_basic_forces().resize(3);
    // This makes sure the beam counts as having forces; a beam without them simply takes over the
    // design output's stations.
    ASSERT_TRUE(b.inq_forces_ready());
    // The result is 1 even though no record is stored, so a caller has to look at
    // mo_Extreme_Program to know whether rebar came.
    EXPECT_EQ(b.read_rebars_ETABS8(), 1);
    EXPECT_EQ(*b.get_Loc_array(), (std::vector<double>{0.0, 100.0, 200.0}));
    EXPECT_TRUE(b.mo_Extreme_Program.empty());
    // Forces at the design output's stations: the records come.
    *b.get_Loc_array() = {0.0, 250.0, 500.0};
    EXPECT_EQ(b.read_rebars_ETABS8(), 1);
    ASSERT_EQ(b.mo_Extreme_Program.size(), 3u);
    EXPECT_DOUBLE_EQ(b.mo_Extreme_Program[2].md_Asb, design_value(1, 2, 2) * L * L);
    EXPECT_EQ(b.get_basic_forces().size(), 3u) << "the forces stay";
}

TEST(DesignOutputRebar, Etabs8Columns) {
    design_output_building f(4, "etabs8_design_rebar.txt");
    ASSERT_EQ(f.c1_2f->read_rebars(), 1) << f.c1_2f->get_status_text().str();
    EXPECT_EQ(*f.c1_2f->get_Loc_array(), (std::vector<double>{0.0, 300.0}));
    const std::vector<CKT_SectionRebar_Column>& a = f.c1_2f->get_SectionRebar_A();
    ASSERT_EQ(a.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const CKT_SectionRebar_Column& s = a[static_cast<size_t>(j)];
        EXPECT_DOUBLE_EQ(s.md_As, design_value(2, j, 1) * L * L);
        EXPECT_DOUBLE_EQ(s.md_Av_s22, design_value(2, j, 2) * L);
        EXPECT_DOUBLE_EQ(s.md_Av_s33, design_value(2, j, 3) * L);
        EXPECT_EQ(id_text(s.mo_ID[0]), id_text(1, 0, 2, j)) << "DCON3";
        EXPECT_EQ(id_text(s.mo_ID[1]), id_text(1, 0, 1, j)) << "DCON2";
        EXPECT_EQ(id_text(s.mo_ID[2]), id_text(1, 0, 0, j)) << "DCON1";
        EXPECT_EQ(s.ml_Check[0], 0);
    }
    // "O/S": 0 and a failed check.
    EXPECT_EQ(f.c1_3f->read_rebars_ETABS8(), 1);
    const CKT_SectionRebar_Column& s = f.c1_3f->get_SectionRebar_A().at(0);
    EXPECT_EQ(s.md_As, 0.0);
    EXPECT_EQ(s.ml_Check[0], -1);
    EXPECT_DOUBLE_EQ(s.md_Av_s22, design_value(5, 0, 2) * L);
}

TEST(DesignOutputRebar, UnreadableBlocksAreReportedAndChangeNothing) {
    design_output_building f(4, "etabs8_design_rebar_short.txt");
    ASSERT_EQ(f.indexed, 1);
    f.b1_2f->mo_Extreme_Program.assign(1, E());
    f.c1_3f->get_SectionRebar_A().assign(1, CKT_SectionRebar_Column());
    // Unlike the ETABS 6 reader, which throws, this one reports through CVORN_Error and returns 0.
    // The capture collects those reports so that they can be counted and read in the order of the
    // calls.
    CVORN_Error::Capture capture;
    EXPECT_EQ(f.b1_2f->read_rebars_ETABS8(), 0) << "torsion block one line short";
    EXPECT_EQ(f.c1_3f->read_rebars_ETABS8(), 0) << "a station that is no number";
    // Asserted because reports 0 and 1 are indexed below.
    ASSERT_EQ(capture.count(), 2u);
    EXPECT_TRUE(contains(capture.reports()[0].text.str(), "3 design lines expected, 2 found"))
        << capture.reports()[0].text.str();
    EXPECT_TRUE(contains(capture.reports()[1].text.str(), "line 14: a station expected, not \"3.0x0\""))
        << capture.reports()[1].text.str();
    EXPECT_EQ(f.b1_2f->mo_Extreme_Program.size(), 1u);
    EXPECT_EQ(f.c1_3f->get_SectionRebar_A().size(), 1u);
    // The stations are not laid down either, so a failed block leaves no stations without matching
    // records.
    EXPECT_TRUE(f.c1_3f->get_Loc_array()->empty());
    // The other members read.
    EXPECT_EQ(f.b1_3f->read_rebars_ETABS8(), 1);
    EXPECT_EQ(f.c1_2f->read_rebars_ETABS8(), 1);
}

TEST(DesignOutputRebar, ChineseStoryNamesKeepTheColumns) {
    // "三樓" takes four columns as ETABS wrote it: the fields after it are
    // where they are on the other lines, in code page 950 and in UTF-8, with
    // LF or CRLF line ends.
    for (const char* name :
         {"etabs8_design_rebar_950.txt", "etabs8_design_rebar_utf8.txt", "etabs8_design_rebar_950_crlf.txt"}) {
        SCOPED_TRACE(name);
        // The building's upper story must carry the same name as the file's lines, or none of its
        // members would be matched. The two characters take four bytes in code page 950 but six in
        // UTF-8, so fields cut at fixed byte positions would be off by two in the UTF-8 file.
        design_output_building f(4, name, "三樓");
        ASSERT_EQ(f.indexed, 1);
        ASSERT_EQ(f.b1_3f->read_rebars(), 1) << f.b1_3f->get_status_text().str();
        EXPECT_EQ(*f.b1_3f->get_Loc_array(), (std::vector<double>{0.0, 250.0, 500.0}));
        EXPECT_DOUBLE_EQ(f.b1_3f->mo_Extreme_Program.at(2).md_Av_s, design_value(3, 2, 3) * L);
        EXPECT_DOUBLE_EQ(f.b1_3f->mo_Extreme_Program.at(2).md_Al, design_value(3, 2, 5) * L * L);
        EXPECT_EQ(id_text(f.b1_3f->mo_Extreme_Program.at(1).mo_ID[E::ID_ASB]), id_text(3, 0, -1, 1));
        ASSERT_EQ(f.c1_3f->read_rebars_ETABS8(), 1);
        EXPECT_EQ(f.c1_3f->get_SectionRebar_A().at(0).ml_Check[0], -1);
        // Station 1 of member 5 has 0.00511 in the file, giving 51.1; a shifted field would give a
        // different number.
        EXPECT_DOUBLE_EQ(f.c1_3f->get_SectionRebar_A().at(1).md_As, design_value(5, 1, 1) * L * L);
    }
}
