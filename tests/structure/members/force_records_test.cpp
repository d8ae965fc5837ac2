// The force records of the analysis results: a force value set, a force id,
// a load combination, the force-file base and the analysis channel with its
// force files and its control section of the text model file.
#include <gtest/gtest.h>

#include <cstring>

#include "CArchive.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Force.h"
#include "CVORN_ForceID.h"
#include "line_member_fixtures.h"
#include "temp_dir.h"
#include "vorn_project_version.h"
#include "text_model_file.h"

using namespace m1_test;

namespace {

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. The caller
// must make sure that four bytes follow the offset; nothing is checked here.
int32_t int_at(const std::string& bytes, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The same for eight bytes; in the force record the first double begins at offset 16.
double double_at(const std::string& bytes, size_t offset) {
    double v = 0;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

// The values differ from field to field, so two fields swapped in the stored form show up as a
// mismatch.
CVORN_Force sample_force() {
    CVORN_Force f;
    f.ml_Type = 1;
    f.ml_File = 2;
    f.ml_Load = 3;
    f.ml_Loc = 4;
    f.md_Reserved = 9.5;
    f.md_P = -20000;
    f.md_V2 = 1500;
    f.md_V3 = -250;
    f.md_T = 1000;
    f.md_M2 = 35000;
    f.md_M3 = 500000;
    return f;
}

// A force file with loads D, L, W and the combinations "1.2D+1.6L" and
// "ENV" = 0.5 [1.2D+1.6L] + 1.0 W; D is the dead load, L the live load.
CKT_ForceFile* filled_file(CKT_ForceFile& file) {
    file.set_filename("model.mdb");
    file.add_basic_load("D");
    file.add_basic_load("L");
    file.add_basic_load("W");
    // A term is factor, index and type; type 0 points to a basic load and type 1 to another
    // combination. This combination must be added first, because ENV refers to it by its index 0.
    file.add_LoadingCombination_EQ("1.2D+1.6L", combination({{1.2, 0, 0}, {1.6, 1, 0}}));
    CKT_LoadingCombination env = combination({{0.5, 0, 1}, {1.0, 2, 0}});
    // ENV is switched on for design and the other combination stays off. The tests of the switches
    // count on this difference.
    env.mb_Design = 1;
    file.add_LoadingCombination_EQ("ENV", env);
    // Kind 0 sets the dead loads and kind 1 the live loads, by name, so the basic loads must be in
    // the list already.
    EXPECT_EQ(file.set_loads(0, "D"), 1);
    EXPECT_EQ(file.set_loads(1, "L"), 1);
    return &file;
}

}  // namespace

TEST(CVORN_Force, StoredFormIsFourIntsAReservedFieldAndSixComponents) {
    CVORN_Force f = sample_force();
    const std::string bytes = vorn_test::store(f);
    // Four ints of 4 bytes, the reserved double and six components of 8 bytes: 16 + 8 + 48 = 72.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(int_at(bytes, 0), 1);
    EXPECT_EQ(int_at(bytes, 4), 2);
    EXPECT_EQ(int_at(bytes, 8), 3);
    EXPECT_EQ(int_at(bytes, 12), 4);
    EXPECT_EQ(double_at(bytes, 16), 9.5);
    EXPECT_EQ(double_at(bytes, 24), -20000);
    // The components begin at 24, so the sixth, md_M3, lies at 24 + 5 * 8 = 64.
    EXPECT_EQ(double_at(bytes, 64), 500000);

    CVORN_Force read;
    vorn_test::load(read, bytes);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(read.component(i), f.component(i)) << i;
    EXPECT_EQ(read.ml_Loc, 4);
    EXPECT_EQ(read.md_Reserved, 9.5);

    // init must clear the ids and the reserved field as well as the components, since the record
    // still holds what was loaded.
    read.init();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(read.component(i), 0.0);
    EXPECT_EQ(read.ml_Type, 0);
    EXPECT_EQ(read.md_Reserved, 0.0);
}

TEST(CVORN_Force, ACutRecordThrows) {
    CVORN_Force f = sample_force();
    const std::string bytes = vorn_test::store(f);
    CVORN_Force read;
    // Forty bytes hold the ints, the reserved field and the first two components, so the read runs
    // out at the third.
    EXPECT_THROW(vorn_test::load(read, bytes.substr(0, 40)), CString);
}

TEST(CKT_LoadingCombination, TermsFactorsAndRoundTrip) {
    // The three terms have three different types, so a lookup that ignored the type would find
    // load 1 where it should not.
    CKT_LoadingCombination c = combination({{1.2, 0, 0}, {-0.5, 3, 1}, {1.6, 1, 2}});
    c.mb_Design = 1;
    double f = 0;
    EXPECT_EQ(c.inq_load_factor(0, 0, &f), 1);
    EXPECT_EQ(f, 1.2);
    EXPECT_EQ(c.inq_load_factor(0, 1, &f), 0) << "load 1 is a type-2 term, not type 0";
    // The factor pointer may be null when the caller just wants to know whether the term exists.
    EXPECT_EQ(c.inq_load_factor(1, 3, nullptr), 1);

    CKT_LoadingCombination read;
    vorn_test::load(read, vorn_test::store(c));
    double* factors = nullptr;
    long* ids = nullptr;
    unsigned char* types = nullptr;
    // The return value is the number of terms, and the three arrays run in parallel: index 1 gives
    // the factor, load and type of the second term.
    ASSERT_EQ(read.get_data(factors, ids, types), 3);
    EXPECT_EQ(factors[1], -0.5);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(types[2], 2);
    EXPECT_EQ(read.mb_Design, 1);
}

TEST(CKT_LoadingCombination, ATermCountBeyondTheFileThrowsBeforeAllocating) {
    CKT_LoadingCombination c = combination({{1.0, 0, 0}});
    std::string bytes = vorn_test::store(c);
    const int32_t huge = 100000000;
    // The term count is the second 4-byte field of the stored form. It now claims a hundred
    // million terms where the bytes hold one.
    std::memcpy(bytes.data() + 4, &huge, 4);
    // The target starts with a term of its own, so a read that cleared it before checking the
    // count would be noticed.
    CKT_LoadingCombination read = combination({{2.0, 5, 0}});
    EXPECT_THROW(vorn_test::load(read, bytes), CString);
    EXPECT_EQ(read.get_count(), 1) << "a refused read leaves the combination as it was";
    const int32_t negative = -1;
    // The same bytes with the count at -1: a negative count must be refused too, not turned into a
    // huge unsigned size.
    std::memcpy(bytes.data() + 4, &negative, 4);
    EXPECT_THROW(vorn_test::load(read, bytes), CString);
}

TEST(CKT_ForceFile, BasicLoadsCombinationsAndTheirIndices) {
    CKT_ForceFile file;
    filled_file(file);
    EXPECT_EQ(file.add_basic_load("L"), -1) << "a basic load is listed once";
    long index = -1;
    EXPECT_EQ(file.inq_basic_load("W", index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(file.inq_basic_load("X", index), 0);
    EXPECT_EQ(file.inq_combo_nth("ENV"), 1);
    EXPECT_EQ(file.inq_combo_nth("nope"), -1);
    EXPECT_EQ(file.get_moLoadNames_Combination(0), "1.2D+1.6L");
    // A combination index past the end gives an empty name and no failure, unlike
    // get_LoadingCombination_EQ, which reports an error.
    EXPECT_EQ(file.get_moLoadNames_Combination(5), "");
    EXPECT_EQ(file.load_get_dead(), "D");
    EXPECT_EQ(file.dead_loads_is_ready(), 1);
    EXPECT_EQ(file.live_loads_is_ready(), 1);

    // Names may be parted by blanks or commas; they are given back with commas.
    EXPECT_EQ(file.set_loads(1, "L W"), 1);
    EXPECT_EQ(file.load_get_live(), "L,W");
    EXPECT_EQ(file.set_loads(1, "L,Q"), 0) << "an unknown load refuses the whole text";
    EXPECT_EQ(file.load_get_live(), "L,W");
    // Kind 2 is refused even though D is a known load.
    EXPECT_EQ(file.set_loads(2, "D"), 0);
    // An empty text is a valid setting that clears the list, after which the dead loads are no
    // longer ready.
    EXPECT_EQ(file.set_loads(0, ""), 1);
    EXPECT_EQ(file.dead_loads_is_ready(), 0);
}

TEST(CKT_ForceFile, ACombinationOutsideTheListIsReportedAndNull) {
    CKT_ForceFile file;
    filled_file(file);
    CVORN_Error::Capture capture;
    // The file has combinations 0 and 1, so 2 is the first index past the end and -1 lies before
    // the start. Both are reported to the capture, hence the count of 2.
    EXPECT_EQ(file.get_LoadingCombination_EQ(2), nullptr);
    EXPECT_EQ(file.get_LoadingCombination_EQ(-1), nullptr);
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_NE(file.get_LoadingCombination_EQ(1), nullptr);
}

TEST(CKT_ForceFile, EquationsOfAllOrOfTheDesignedCombinations) {
    CKT_ForceFile file;
    filled_file(file);
    CString all, designed;
    file.output_combo_eq(0, all);
    file.output_combo_eq(1, designed);
    EXPECT_EQ(all, "1.2D+1.6L = 1.2*D + 1.6*L\nENV = 0.5*[1.2D+1.6L] + 1*W\n");
    // ENV keeps its reference to [1.2D+1.6L] although that combination is switched off and has no
    // line of its own here.
    EXPECT_EQ(designed, "ENV = 0.5*[1.2D+1.6L] + 1*W\n");
}

TEST(CKT_ForceFile, ArchiveRoundTripRebuildsTheNameIndices) {
    CKT_ForceFile file;
    filled_file(file);
    const std::string bytes = store_objects({&file});
    std::vector<CObject*> objects = load_objects(bytes, 1);
    // The caller owns loaded objects, so the pointer goes straight into a unique_ptr. An object of
    // another class would give null and stop at the assertion.
    std::unique_ptr<CKT_ForceFile> read(dynamic_cast<CKT_ForceFile*>(objects[0]));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_filename(), "model.mdb");
    EXPECT_EQ(read->get_basic_load_count(), 3);
    long index = -1;
    // The lookups by name must work on the loaded file and give the old positions: L at 1 and ENV
    // at 1.
    EXPECT_EQ(read->inq_basic_load("L", index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(read->inq_combo_nth("ENV"), 1);
    EXPECT_EQ(read->get_LoadingCombination_EQ(1)->mb_Design, 1);
    EXPECT_EQ(read->load_get_dead(), "D");
    EXPECT_EQ(read->load_get_live(), "L");
    CString a, b;
    file.output_combo_eq(0, a);
    // Comparing the equations as text covers the names, factors and references of the combinations
    // in one go.
    read->output_combo_eq(0, b);
    EXPECT_EQ(a, b);
}

TEST(CKT_ForceFile, EquationsReadBackAsTheWriterWritesThem) {
    CKT_ForceFile file;
    filled_file(file);
    CString written, again, error;
    file.output_combo_eq(0, written);
    ASSERT_EQ(file.import_combo_eq(written, error), 1) << error.str();
    file.output_combo_eq(0, again);
    EXPECT_EQ(again, written);
    EXPECT_EQ(file.get_LoadingCombination_EQ(0)->mb_Design, 0) << "a name kept keeps its switch";
    EXPECT_EQ(file.get_LoadingCombination_EQ(1)->mb_Design, 1);
    // A single equation comes without the line end that output_combo_eq adds, and an index past
    // the end gives an empty text.
    EXPECT_EQ(file.inq_equation_string(1), "ENV = 0.5*[1.2D+1.6L] + 1*W");
    EXPECT_EQ(file.inq_equation_string(2), "");

    // The left text is imported and the right one is what the writer makes of it. Statements end
    // at a semicolon or a line end, and blank ones are skipped. A subtraction becomes a negative
    // factor, so "0.9*D - 1*W" is written "0.9*D + -1*W". A name may itself hold a plus sign, as
    // "1.2D+1.6L" does.
    struct Case {
        const char* text;
        const char* equations;
    } cases[] = {
        {"C1 = 1.2*D + 1.6*L;C2 = 0.5*[C1] + 1*W;", "C1 = 1.2*D + 1.6*L\nC2 = 0.5*[C1] + 1*W\n"},
        {"C1 = 1.2*D + 1.6*L\n\n  \r\nC2 = 0.9*D - 1*W\n", "C1 = 1.2*D + 1.6*L\nC2 = 0.9*D + -1*W\n"},
        {"C1=1.2*D+1.6*L", "C1 = 1.2*D + 1.6*L\n"},
        {"  C1 = 1.2 * D + -0.5 * W ;;", "C1 = 1.2*D + -0.5*W\n"},
        {"A = 1*D; B = 1*L\nC = 2*[A] - 1*[B]", "A = 1*D\nB = 1*L\nC = 2*[A] + -1*[B]\n"},
        {"EMPTY =", "EMPTY =\n"},
        {"1.2D+1.6L = 1.2*D + 1.6*L; X = 1*[1.2D+1.6L]", "1.2D+1.6L = 1.2*D + 1.6*L\nX = 1*[1.2D+1.6L]\n"},
    };
    for (const Case& c : cases) {
        // A new file for each case, so that no combination or switch is left over from the case
        // before.
        CKT_ForceFile f;
        filled_file(f);
        ASSERT_EQ(f.import_combo_eq(c.text, error), 1) << c.text << ": " << error.str();
        CString out;
        f.output_combo_eq(0, out);
        EXPECT_EQ(out, c.equations) << c.text;
    }
}

TEST(CKT_ForceFile, EquationsRefusedWithTheirStatementLeaveTheCombinations) {
    // The second text has to occur somewhere in the error, so several cases give just a part of
    // it. A combination may refer only to one that stands earlier in the same text: C1 = 0.5*[C2]
    // fails although C2 follows. That also rules out circles, and a combination naming itself has
    // its own message.
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"", "NG: no combination equation"},
        {"\n ; \n", "NG: no combination equation"},
        {"C1 = 1.2*Q", "no basic load Q: \"C1 = 1.2*Q\""},
        {"C1 = 1.2*D+1.6*Q", "no basic load Q"},
        {"C1 = 0.5*[C2]; C2 = 1*D", "the combination C2 is not given before C1"},
        {"C1 = 0.5*[C1]", "the combination C1 names itself"},
        {"C1 = 0.5*[NONE]", "the combination NONE is not given before C1"},
        {"C1 = x*D", "the factor \"x\" is not a number"},
        {"C1 = 1.2.3*D", "is not a number"},
        {"C1 = 1.2*D\nC1 = 1*L", "the combination C1 is given twice: \"C1 = 1*L\""},
        {"C2 = 1*D\n1.2*D", "no \"=\" in the equation: \"1.2*D\""},
        {"= 1*D", "a combination without a name"},
        {"C1 = 1.2*D 1.6*L", "no \"+\" between two terms"},
        {"C1 = 2000*D", "out of range"},
        {"C1 = 1.2 D", "a term that is not <factor>*<load>"},
        {"C1 = 1.2*", "a term without its load"},
        {"C1 = 0.5*[C0", "without its"},
    };
    for (const Case& c : cases) {
        CKT_ForceFile f;
        filled_file(f);
        CString before, after, error;
        f.output_combo_eq(0, before);
        EXPECT_EQ(f.import_combo_eq(c.text, error), 0) << c.text;
        EXPECT_NE(error.str().find(c.said), std::string::npos) << c.text << ": " << error.str();
        // rfind from position 0 can match only at the very start, so this checks that the error
        // begins with "NG: ".
        EXPECT_EQ(error.str().rfind("NG: ", 0), 0u) << error.str();
        f.output_combo_eq(0, after);
        EXPECT_EQ(after, before) << c.text;
        // The equations compared above do not show the switches, so ENV's switch is checked on its
        // own.
        EXPECT_EQ(f.get_LoadingCombination_EQ(1)->mb_Design, 1);
    }
}

TEST(CKT_ForceFile, ImportedNamesKeepTheirSwitchesAndNewOnesAreOn) {
    CKT_ForceFile file, backup;
    filled_file(file);
    // The copy must be taken before the import, which replaces the whole list.
    backup.copy_LoadingCombination_EQs(file);
    CString before, error;
    file.output_combo_eq(0, before);
    // 1.2D+1.6L was off, ENV on.
    ASSERT_EQ(file.import_combo_eq("ENV = 1*D; NEW = 1*L\n1.2D+1.6L = 1*W", error), 1) << error.str();
    ASSERT_EQ(file.get_LoadingCombination_EQ_count(), 3);
    // The new list follows the order of the imported text, so ENV moves from index 1 to 0 and its
    // switch has to be matched by name, not by position.
    EXPECT_EQ(file.inq_combo_nth("ENV"), 0);
    EXPECT_EQ(file.get_LoadingCombination_EQ(0)->mb_Design, 1);
    EXPECT_EQ(file.get_LoadingCombination_EQ(1)->mb_Design, 1);
    EXPECT_EQ(file.get_LoadingCombination_EQ(2)->mb_Design, 0);
    EXPECT_EQ(file.get_basic_load_count(), 3) << "the basic loads stay";
    // The copy taken before gives the old list back whole.
    file.copy_LoadingCombination_EQs(backup);
    CString after;
    file.output_combo_eq(0, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(file.get_LoadingCombination_EQ(0)->mb_Design, 0);
    // The lookup by name must follow the restored list: NEW is gone and ENV is back at index 1.
    EXPECT_EQ(file.inq_combo_nth("NEW"), -1);
    EXPECT_EQ(file.inq_combo_nth("ENV"), 1);
}

TEST(CVORN_ForceID, NamesTheCaseWithTheFileNumberOnlyForSeveralFiles) {
    CKT_ForceFile one, two;
    filled_file(one);
    filled_file(two);
    CVORN_ForceID id;
    struct Case {
        long kind, file, load;
        const char* single;
        const char* two_files;
    };
    // Kind 0 names a basic load and kind 1 a combination. An index outside the file, a file
    // outside the list and kind 3 give "?", while kind 2 gives an empty name. With two files the
    // prefix is the file index plus one, so file 0 writes "1-ENV"; "?" and the empty name get no
    // prefix.
    const Case cases[] = {
        {1, 0, 1, "ENV", "1-ENV"},       {0, 0, 2, "W", "1-W"},     {3, 0, 0, "?", "?"},
        {1, 0, 7, "?", "?"},             {1, 4, 0, "?", "?"},       {2, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        id.set(c.kind, c.file, c.load, 0);
        EXPECT_EQ(id.inq_name({&one}), c.single) << c.kind << "," << c.file << "," << c.load;
        EXPECT_EQ(id.inq_name({&one, &two}), c.two_files) << c.kind << "," << c.file << "," << c.load;
    }
    // File index 1 gives the prefix 2, and combination 0 of that file follows it.
    id.set(1, 1, 0, 3);
    EXPECT_EQ(id.inq_name({&one, &two}), "2-1.2D+1.6L");
}

TEST(CKT_Database_Channel, ForceFilesKnowWhereTheirLoadsBeginInTheForceTable) {
    CKT_Database_Channel channel;
    auto* a = new CKT_ForceFile();
    a->add_basic_load("D");
    a->add_basic_load("L");
    a->add_basic_load("W");
    auto* b = new CKT_ForceFile();
    b->add_basic_load("E");
    b->add_basic_load("F");
    // Adding a file sets its offset to the number of basic loads in the files before it: a has
    // three, so b begins at 3.
    channel.add_forcefile(a);
    channel.add_forcefile(b);
    EXPECT_EQ(a->get_first_basic_load(), 0);
    EXPECT_EQ(b->get_first_basic_load(), 3);
    a->add_basic_load("Q");
    // A load added to an earlier file shifts the files after it, so the offsets have to be worked
    // out again: a now has four loads and b begins at 4.
    channel.update_forcefile_offsets();
    EXPECT_EQ(b->get_first_basic_load(), 4);

    CVORN_Error::Capture capture;
    EXPECT_EQ(channel.get_forcefile(1), b);
    // Index 2 is one past the last file; it is reported once and gives null.
    EXPECT_EQ(channel.get_forcefile(2), nullptr);
    EXPECT_EQ(capture.count(), 1u);

    // Emptying the channel drops the force files and sets the program back to 0. The pointers a
    // and b are not used after this.
    channel.empty();
    EXPECT_TRUE(channel.get_forcefile_array().empty());
    EXPECT_EQ(channel.ml_Program, 0);
}

TEST(CKT_Database_Channel, ArchiveRoundTripKeepsProgramAndForceFiles) {
    CKT_Database_Channel channel;
    channel.set_AnalyzingProgram_Name("ETABS");
    channel.set_AnalyzingProgram_Version("9.7");
    channel.set_filename_model("m.edb");
    channel.set_filename_force("m.mdb");
    channel.set_filename_rebar("r.mdb");
    channel.ml_Program = 5;
    channel.mb_Rebar_Ready = 1;
    auto* a = new CKT_ForceFile();
    filled_file(*a);
    auto* b = new CKT_ForceFile();
    b->set_filename("second.mdb");
    b->add_basic_load("E");
    channel.add_forcefile(a);
    channel.add_forcefile(b);

    CKT_Database_Channel read;
    read.set_filepath("/models");
    {
        // The scope spans the storing and the loading: the load reads as from a file of the
        // current version, and the pointer table is forgotten at the end of the block.
        xar_scope table;
        vorn_test::load(read, vorn_test::store(channel));
    }
    EXPECT_EQ(read.get_AnalyzingProgram_Name(), "ETABS");
    EXPECT_EQ(read.get_filename_rebar(), "r.mdb");
    EXPECT_EQ(read.ml_Program, 5);
    EXPECT_EQ(read.rebarfiles_are_ready(), 1);
    EXPECT_EQ(read.get_filepath(), "/models") << "the folder is where the file is found, not stored";
    ASSERT_EQ(read.get_forcefile_array().size(), 2u);
    EXPECT_EQ(read.get_forcefile(1)->get_filename(), "second.mdb");
    // The first file has D, L and W, so the second must begin at 3 after loading as well.
    EXPECT_EQ(read.get_forcefile(1)->get_first_basic_load(), 3);
    EXPECT_EQ(read.get_forcefile(0)->get_LoadingCombination_EQ_count(), 2);
}

TEST(CKT_Database_Channel, ADamagedForceFileCountLeavesTheChannelAsItWas) {
    CKT_Database_Channel channel;
    channel.add_forcefile(new CKT_ForceFile());
    std::string bytes;
    {
        // This scope ends before the damaged bytes are loaded, so the load below starts with an
        // empty pointer table.
        xar_scope table;
        bytes = vorn_test::store(channel);
    }
    // The count follows the five strings (one length byte each, all empty)
    // and the two ints.
    const int32_t huge = 50000000;
    // Five length bytes and two ints of 4 bytes put the count at offset 13.
    std::memcpy(bytes.data() + 5 + 8, &huge, 4);
    CKT_Database_Channel read;
    // The target has a file and a program of its own. The ints stand before the count in the
    // bytes, so the load must not hand them over until the count has been accepted.
    read.add_forcefile(new CKT_ForceFile());
    read.ml_Program = 4;
    xar_scope table;
    EXPECT_THROW(vorn_test::load(read, bytes), CString);
    EXPECT_EQ(read.get_forcefile_array().size(), 1u);
    EXPECT_EQ(read.ml_Program, 4);
}

TEST(CKT_Database_Channel, ControlSectionIsWrittenAndReadBack) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.talm");
    CKT_Database_Channel channel;
    channel.ml_Program = 4;
    channel.set_AnalyzingProgram_Name("ETABS");
    channel.set_AnalyzingProgram_Version("8.4");
    channel.set_filename_model("model.edb");
    channel.set_filename_force("model.mdb");
    channel.set_filename_rebar("model.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        // The 7 is the number of floors, which comes back through the floors argument when the
        // section is read.
        channel.write_control_data(ctl, 7);
        // Closed before the text is read back from the path, so that nothing written is missing.
        file.Close();
    }
    const std::string text = vorn_test::read_bytes(path);
    EXPECT_NE(text.find("$VORN_TALM POSTPROCESSOR FILES"), std::string::npos) << text;
    EXPECT_NE(text.find("TYPE= 4"), std::string::npos);
    // The macro is joined to the text as a neighbouring string literal, so it must stay a literal
    // and not become a variable.
    EXPECT_NE(text.find("FILE VERSION= " VORN_PROJECT_VERSION), std::string::npos);

    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CVORN_Ctl_CStdioFile ctl;
    init_FileCtl(ctl, &file);
    ctl.scan_all_sections();
    CKT_Database_Channel read;
    CString version;
    long floors = 0;
    // The version and the number of floors come back through the arguments; the other values land
    // in the channel itself.
    ASSERT_EQ(read.read_control_data(ctl, version, floors), 1);
    EXPECT_EQ(read.ml_Program, 4);
    EXPECT_EQ(version, VORN_PROJECT_VERSION);
    EXPECT_EQ(floors, 7);
    EXPECT_EQ(read.get_AnalyzingProgram_Name(), "ETABS");
    EXPECT_EQ(read.get_AnalyzingProgram_Version(), "8.4");
    EXPECT_EQ(read.get_filename_model(), "model.edb");
    EXPECT_EQ(read.get_filename_force(), "model.mdb");
    EXPECT_EQ(read.get_filename_rebar(), "model.txt");
}

namespace {

// A force file of the basic loads named, the dead, live and seismic ones
// typed by their indices.
void typed_file(CKT_ForceFile& file, std::vector<const char*> names, std::vector<long> dead, std::vector<long> live,
                std::vector<long> seismic) {
    // The order of the names fixes the indices the three lists refer to: in {"DL", "LL", "WX"} the
    // index 2 means WX. The lists are written directly, without the name checks of set_loads, so
    // the caller must give indices that exist.
    for (const char* n : names) file.add_basic_load(n);
    file.get_loads_dead() = dead;
    file.get_loads_live() = live;
    file.get_loads_seismic() = seismic;
}

}  // namespace

// The loads a check takes when none was chosen: from the load types, the
// quakes by the axis their names hold, else in order.
TEST(CKT_ForceFile, ProposedLoadsComeFromTheLoadTypes) {
    // Where seismic loads are typed, the quakes come from that list, so in the first case WX is
    // passed over. Where none are, the loads neither dead nor live stand in for them. An X or Y in
    // the name then picks the direction: QY at index 2 and QX at 3 still give QX for eqx. Names
    // without an axis are taken in order, and a direction without a load is expected as "".
    struct Case {
        const char* what;
        std::vector<const char*> names;
        std::vector<long> dead, live, seismic;
        const char *dead_name, *live_name, *eqx, *eqy;
    } cases[] = {
        {"typed quakes named otherwise", {"DL", "LL", "WX", "EY", "EX"}, {0}, {1}, {4, 3}, "DL", "LL", "EX", "EY"},
        {"no types: neither dead nor live", {"DL", "LL", "EQX", "EQY"}, {0}, {1}, {}, "DL", "LL", "EQX", "EQY"},
        {"names without an axis: in order", {"D", "L", "E1", "E2"}, {0}, {1}, {2, 3}, "D", "L", "E1", "E2"},
        {"Y named first", {"D", "L", "QY", "QX"}, {0}, {1}, {2, 3}, "D", "L", "QX", "QY"},
        {"one quake", {"D", "L", "EQX"}, {0}, {1}, {2}, "D", "L", "EQX", ""},
        {"gravity only", {"D", "SD", "L"}, {0, 1}, {2}, {}, "D", "L", "", ""},
        {"no types at all", {"A", "B"}, {}, {}, {}, "", "", "A", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKT_ForceFile file;
        typed_file(file, c.names, c.dead, c.live, c.seismic);
        const CKT_ForceFile::Proposed_Loads p = file.propose_loads();
        // The proposals are indices and are compared by name; where nothing is proposed, the name
        // must come out empty.
        EXPECT_EQ(file.basic_load_name(p.dead).str(), c.dead_name);
        EXPECT_EQ(file.basic_load_name(p.live).str(), c.live_name);
        EXPECT_EQ(file.basic_load_name(p.eqx).str(), c.eqx);
        EXPECT_EQ(file.basic_load_name(p.eqy).str(), c.eqy);
    }
}

// A force file read again keeps what the engineer chose on the one it
// replaces: the switches of the combinations of the same name and equation
// (a file with every switch off had none chosen), and the seismic types.
TEST(CKT_ForceFile, AFileReadAgainKeepsTheChoices) {
    // Makes a file with C1 = 1.4*DL and C2 = 1.2*DL + eq_factor*EX, both switched on and without
    // seismic types. Another eq_factor changes the equation of C2 but not its name.
    auto make = [](CKT_ForceFile& f, double eq_factor) {
        typed_file(f, {"DL", "LL", "EX"}, {0}, {1}, {});
        CKT_LoadingCombination a, b;
        a.add_data(1.4, 0, CKT_LoadingCombination::TERM_BASIC);
        b.add_data(1.2, 0, CKT_LoadingCombination::TERM_BASIC);
        b.add_data(eq_factor, 2, CKT_LoadingCombination::TERM_BASIC);
        a.mb_Design = b.mb_Design = 1;
        f.add_LoadingCombination_EQ("C1", a);
        f.add_LoadingCombination_EQ("C2", b);
    };
    CKT_ForceFile before, again, changed;
    make(before, 1.0);
    // The seismic type is set on the old file alone, so the new one can have it only from
    // keep_choices_of.
    before.get_loads_seismic() = {2};
    before.get_LoadingCombination_EQ(0)->mb_Design = 0;
    make(again, 1.0);
    // Called on the file just read, with the one it replaces as the argument.
    again.keep_choices_of(before);
    EXPECT_EQ(again.get_LoadingCombination_EQ(0)->mb_Design, 0) << "C1 switched off stays off";
    EXPECT_EQ(again.get_LoadingCombination_EQ(1)->mb_Design, 1);
    EXPECT_EQ(again.get_loads_seismic(), std::vector<long>{2});
    make(changed, 1.1);
    before.get_LoadingCombination_EQ(1)->mb_Design = 0;
    changed.keep_choices_of(before);
    EXPECT_EQ(changed.get_LoadingCombination_EQ(1)->mb_Design, 1) << "another equation is another combination";
    CKT_ForceFile none_on, fresh;
    make(none_on, 1.0);
    none_on.get_LoadingCombination_EQ(0)->mb_Design = 0;
    none_on.get_LoadingCombination_EQ(1)->mb_Design = 0;
    make(fresh, 1.0);
    fresh.keep_choices_of(none_on);
    // With C1 and C2 both off in the old file, its switches are not carried over and the new file
    // keeps its own.
    EXPECT_EQ(fresh.get_LoadingCombination_EQ(0)->mb_Design, 1) << "nothing was chosen";
}

namespace {

// Writes the file's own form without a class tag. The archive is closed before the bytes are
// taken, so that nothing is still held back in it.
std::string stored(CKT_ForceFile& file) {
    CMemFile memory;
    CArchive ar(&memory, CArchive::store);
    file.Serialize(ar);
    ar.Close();
    return memory.data();
}

// Reads bytes into file; "" or the refusal.
std::string read_into(const std::string& bytes, CKT_ForceFile& file) {
    // A refusal arrives as a thrown CString and is returned as text. Bytes left over count as a
    // failure too; otherwise a form read too short would pass as good.
    try {
        CMemFile memory(bytes);
        CArchive ar(&memory, CArchive::load);
        file.Serialize(ar);
        if (ar.bytes_left() != 0) return "bytes left";
    } catch (const CString& e) {
        return e.str();
    }
    return {};
}

void put_i32(std::string& bytes, int32_t v) {
    // Writes the lowest byte first. The cast to unsigned keeps the shifts well defined for
    // negative values: -2 becomes the bytes fe ff ff ff.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff));
}

// The force file as the form without seismic types lays it out (file name,
// basic loads, combination names, combinations, dead, live), the way files
// were written before the types were kept.
std::string version1_bytes(CKT_ForceFile& file) {
    // The seismic list is emptied for the time of the storing and put back afterwards, which is
    // why the file cannot be const although it ends up unchanged.
    const std::vector<long> seismic = file.get_loads_seismic();
    file.get_loads_seismic().clear();
    std::string bytes = stored(file);
    file.get_loads_seismic() = seismic;
    return bytes;
}

}  // namespace

// The seismic types go into the stored form only where a file without them
// would propose other loads: then the form of version 2 (a mark before the
// dead loads, the seismic loads after the live ones) and the file read
// again proposes the same loads; otherwise the bytes are those of before
// and the file reads with no types, falling back as files before did.
TEST(CKT_ForceFile, TheSeismicTypesAreStoredWhereAFileWithoutThemProposesOtherLoads) {
    // The last field says whether the types must be stored. In the first case a file without them
    // would count WX among the quakes, and in the second RSX. In the third it would take E1 before
    // E2, while the typed order {3, 2} wants E2 first. In the fourth the typed loads are just what
    // the fallback finds, so nothing needs storing.
    struct Case {
        const char* what;
        std::vector<const char*> names;
        std::vector<long> dead, live, seismic;
        bool version2;
    } cases[] = {
        {"a wind load beside the quakes", {"DL", "LL", "WX", "EQX", "EQY"}, {0}, {1}, {3, 4}, true},
        {"one quake and a spectrum", {"DL", "SDL", "LL", "EQX", "RSX"}, {0, 1}, {2}, {3}, true},
        {"quakes typed in another order", {"DL", "LL", "E1", "E2"}, {0}, {1}, {3, 2}, true},
        {"the quakes are all that is neither dead nor live", {"DL", "LL", "EQX", "EQY"}, {0}, {1}, {2, 3}, false},
        {"no types", {"DL", "LL", "WX", "EQX"}, {0}, {1}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKT_ForceFile file;
        typed_file(file, c.names, c.dead, c.live, c.seismic);
        CKT_LoadingCombination combination;
        combination.add_data(1.2, 0, CKT_LoadingCombination::TERM_BASIC);
        combination.add_data(1.0, static_cast<long>(c.names.size()) - 1, CKT_LoadingCombination::TERM_BASIC);
        file.add_LoadingCombination_EQ("C1", combination);
        // Both texts come from the same file, the second with its seismic types taken out, so they
        // are equal just when the types were left out of the stored form.
        const std::string bytes = stored(file), before = version1_bytes(file);
        EXPECT_EQ(bytes == before, !c.version2);

        CKT_ForceFile again;
        ASSERT_EQ(read_into(bytes, again), "");
        // The proposals are compared as indices, which must agree whichever form was written.
        const CKT_ForceFile::Proposed_Loads p = file.propose_loads(), q = again.propose_loads();
        EXPECT_EQ(q.dead, p.dead);
        EXPECT_EQ(q.live, p.live);
        EXPECT_EQ(q.eqx, p.eqx);
        EXPECT_EQ(q.eqy, p.eqy);
        // In the older form the list comes back empty even where the file had {2, 3}; the
        // proposals above still agree because the fallback finds the same loads.
        EXPECT_EQ(again.get_loads_seismic(), c.version2 ? c.seismic : std::vector<long>{});
        EXPECT_EQ(again.get_loads_dead(), c.dead);
        EXPECT_EQ(again.get_loads_live(), c.live);
        EXPECT_EQ(again.get_moLoadNames_Combination(), std::vector<CString>{"C1"});
        EXPECT_TRUE(stored(again) == bytes) << "saved again, the same bytes";

        // A file of before reads with no types: the loads neither dead nor
        // live stand for the quakes, as they did.
        CKT_ForceFile old;
        // Reads the older form in every case, also where the file itself is stored in the newer
        // one, and it must be taken without an error.
        ASSERT_EQ(read_into(before, old), "");
        EXPECT_TRUE(old.get_loads_seismic().empty());
        EXPECT_EQ(old.get_loads_dead(), c.dead);
        EXPECT_EQ(old.get_loads_live(), c.live);
    }
}

// A damaged stored form is refused, never read as a good one: a seismic
// load that is no basic load, a negative count, another negative mark, a
// cut anywhere.
TEST(CKT_ForceFile, ADamagedStoredFormOfTheSeismicTypesIsRefused) {
    CKT_ForceFile file;
    // WX is neither dead nor live and is not typed as seismic, so a file without types would
    // propose it. That forces the newer form, which the tail below relies on.
    typed_file(file, {"DL", "LL", "WX", "EQX"}, {0}, {1}, {3});
    const std::string good = stored(file);
    // The tail: mark, dead (1: 0), live (1: 1), seismic (1: 3).
    std::string tail;
    // Seven ints, 28 bytes. In the older form the count of dead loads stands where the mark is,
    // and a valid count is not negative, so -2 tells the two forms apart.
    for (int32_t v : {-2, 1, 0, 1, 1, 1, 3}) put_i32(tail, v);
    ASSERT_GE(good.size(), tail.size());
    const std::string head = good.substr(0, good.size() - tail.size());
    // Makes sure the stored bytes really end in this tail. If the layout changed, the damaged
    // forms below would no longer damage what they say they do.
    ASSERT_EQ(head + tail, good);
    // Keeps the good head and changes only the tail, so a refusal comes from the values given
    // here.
    auto with_tail = [&](std::initializer_list<int32_t> values) {
        std::string bytes = head;
        for (int32_t v : values) put_i32(bytes, v);
        return bytes;
    };
    // There are four basic loads, so index 3 is the last good one and 4 the first outside. In the
    // last case the count claims 1000 loads while one int follows.
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"a seismic load past the basic loads", with_tail({-2, 1, 0, 1, 1, 1, 4})},
        {"a negative seismic load", with_tail({-2, 1, 0, 1, 1, 1, -1})},
        {"a negative count of seismic loads", with_tail({-2, 1, 0, 1, 1, -1})},
        {"another negative mark", with_tail({-3, 1, 0, 1, 1, 1, 3})},
        {"more seismic loads than bytes", with_tail({-2, 1, 0, 1, 1, 1000, 3})},
    };
    for (const auto& b : bad) {
        CKT_ForceFile read;
        EXPECT_NE(read_into(b.bytes, read), "") << b.what;
    }
    // The first cut ends right before the mark and the last one lacks a single byte, so the 28
    // cuts fall between the ints and inside them.
    for (size_t cut = head.size(); cut < good.size(); ++cut) {
        CKT_ForceFile read;
        EXPECT_NE(read_into(good.substr(0, cut), read), "") << "cut at " << cut;
    }
}
