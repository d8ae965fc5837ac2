// Forces from the S3D exchange file: the load combinations, the beam and
// column readers with the building's unit scales, their errors, the command
// that attaches the file, and what a failed attach leaves.
#include <gtest/gtest.h>

#include <sstream>

#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_SectionRebar_Column.h"
#include "CVORN_Error.h"
#include "forces_fixtures.h"
#include "member_forces_read.h"

namespace s3d_forces_test {

using namespace forces_test;

namespace {

// Name by which the manager runs the command that opens an S3D file, reads its forces and rebar
// and attaches it.
const char* const OPEN = "CCmd3_Open_QUBEX_Model";

// Messages hold the temporary directory's path and further detail, so the tests look for the part
// that matters instead of comparing the whole text.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the file's load combinations into a force file of the building's
// channel, without the command.
CKT_ForceFile_QUBEX* attach(CKT_Building& building, const std::string& path) {
    auto* file = new CKT_ForceFile_QUBEX;
    CString p = path.c_str();
    // The combinations are read before the file joins the channel. Member forces are not read
    // here; a test calls Read_QUBEX_Forces itself with the file's index in the channel.
    file->read_Load_Combinations(p);
    building.get_database_channel()->add_forcefile(file);
    return file;
}

// The text a load-combination read throws.
std::string load_error(const std::string& path) {
    CKT_ForceFile_QUBEX file;
    CString p = path.c_str();
    try {
        file.read_Load_Combinations(p);
    } catch (const CString& text) {
        return text.str();
    }
    // A text no case expects, so a file that should be refused but reads fails the check with a
    // clear message.
    return "(nothing thrown)";
}

// What a beam's S3D reader throws.
std::string beam_error(CKT_Beam& beam) {
    long loads = 0;
    CString message;
    try {
        // Index 0 is the first force file of the channel, so the building must have one attached
        // before this is called.
        beam.Read_QUBEX_Forces(0, loads, message);
    } catch (const CString& text) {
        return text.str();
    }
    // A reader can also report through its message instead of throwing; the text is added here so
    // that a failing check prints it.
    return "(nothing thrown) " + message.str();
}

}  // namespace

TEST(S3DLoads, BasicLoadsDeadLiveAndCombinations) {
    CKT_ForceFile_QUBEX file;
    CString path = fixture("s3d_small.s3d").c_str();
    file.read_Load_Combinations(path);
    // "D, L;EQX": a comma and a semicolon separate as blanks do.
    ASSERT_EQ(file.get_basic_load_count(), 3);
    EXPECT_EQ(file.get_moLoadNames_Basic()[2].str(), "EQX");
    // Dead and live loads are held as indices into the basic loads, not as names: D is 0 and L is
    // 1.
    EXPECT_EQ(file.get_loads_dead(), std::vector<long>{0});
    EXPECT_EQ(file.get_loads_live(), std::vector<long>{1});
    ASSERT_EQ(file.get_LoadingCombination_EQ_count(), 2);
    // Combinations are numbered from 0 in file order, so U2 is 1; an unknown name such as U3 gives
    // -1.
    EXPECT_EQ(file.inq_combo_nth("U2"), 1);
    // Read combinations start switched on, as the designs read them.
    std::vector<long> on, off;
    file.get_LoadingCombination_EQs2(on, off);
    EXPECT_EQ(on, (std::vector<long>{0, 1}));
    EXPECT_TRUE(off.empty());
    EXPECT_EQ(file.inq_combo_nth("U3"), -1);
    double* f = nullptr;
    long* id = nullptr;
    unsigned char* type = nullptr;
    // Zero factors are terms too.
    ASSERT_EQ(file.get_LoadingCombination_EQ(1)->get_data(f, id, type), 3);
    EXPECT_DOUBLE_EQ(f[0], 0.9);
    EXPECT_DOUBLE_EQ(f[1], 0.0);
    EXPECT_DOUBLE_EQ(f[2], -1.0);
    EXPECT_EQ(id[2], 2);
    EXPECT_TRUE(file.forcefile_is_ready());
    // Closing the file ends its ready state, even though the combinations were read before.
    file.close_files();
    EXPECT_FALSE(file.forcefile_is_ready());
}

TEST(S3DLoads, ErrorsNameTheSectionAndKey) {
    vorn_test::TempDir dir;
    // Each case changes one line of a good fixture. An empty replacement removes the line, which
    // tests a missing key, while "basic.names =" keeps the key and tests an empty value.
    struct Case {
        const char* start;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"basic.names", "basic.names =", "[Load Combinations]basic.names=?"},
        {"dead.names", "dead.names = DL", "[Load Combinations]dead.names=?"},
        {"live.names", "", "[Load Combinations]live.names=?"},
        {"combo.start", "", "[Load Combinations]combo.start=?"},
        {"combo.stop", "combo.stop = 0", "[Load Combinations]combo.stop is too small\n"},
        {"U2", "U2 = 0.9 0", "[Load Combinations]U2=?\n載重組合公式之欄位數不足"},
        {"U2", "U2 = 0.9 0 x1", "line 10: [Load Combinations]U2: a factor from -1000 to 1000 expected, not \"x1\""},
        // Finite, but every force it combines would be infinite.
        {"U2", "U2 = 0.9 0 1e308", "line 10: [Load Combinations]U2: a factor from -1000 to 1000 expected, not \"1e308\""},
        {"U2", "U2 = -1e308 0 1", "line 10: [Load Combinations]U2: a factor from -1000 to 1000 expected, not \"-1e308\""},
        {"combo.stop", "combo.stop = many", "line 8: [Load Combinations]combo.stop: an integer expected"},
    };
    for (const Case& c : cases) {
        // The same output name is written again for each case, so only the current edit is ever on
        // disk.
        const std::string path = edited_fixture(dir, "s3d_small.s3d", c.start, c.replacement, "edited.s3d");
        EXPECT_TRUE(contains(load_error(path), c.expected)) << c.start << ": " << load_error(path);
    }
    // A file of another format.
    vorn_test::write_bytes(dir.file("model.e2k"), "$ PROGRAM INFORMATION\n  PROGRAM  \"ETABS\"\n");
    EXPECT_TRUE(contains(load_error(dir.file("model.e2k")), "is no S3D file")) << load_error(dir.file("model.e2k"));
    EXPECT_TRUE(contains(load_error(dir.file("missing.s3d")), "cannot open the S3D file"));

    // One combination with an empty title: the key "1".
    vorn_test::write_bytes(dir.file("one.s3d"),
                           "[Load Combinations]\nbasic.names=A B\ndead.names=A\nlive.names=B\ncombo.title=\n"
                           "combo.start=1\ncombo.stop=1\n1 = 1.4 1.7\n");
    // A combination's key is the title followed by its number. With the title "U" that gives U1
    // and U2; with an empty title only "1" is left.
    CKT_ForceFile_QUBEX one;
    CString p = dir.file("one.s3d").c_str();
    one.read_Load_Combinations(p);
    EXPECT_EQ(one.get_moLoadNames_Combination(0).str(), "1");
}

// A key given twice: the same value reads, another value refuses the file
// naming both lines, also when the copies stand under two heads of one
// section.
TEST(S3DLoads, AKeyGivenTwiceWithOtherValuesIsRefused) {
    vorn_test::TempDir dir;
    // The line as the fixture holds it, so it can be repeated unchanged. Its first moment follows
    // value(): member 1, load 0, station 1, token 1 give 1000 + 100 + 20 + 1 = 1121.
    const std::string b1d1 = "B1.D.1 = 2.5 1121 1122 1123 1124 1125 1126";
    struct Case {
        const char* start;
        std::string replacement;
        const char* expected;  // "": read
    } cases[] = {
        {"B1.D.1", "B1.D.1 = 4.0000 9999.0 1 1 1 1 1\n" + b1d1,
         "lines 20 and 21: [BEAM FORCES.2F]B1.D.1 is given twice with other values (\"4.0000 9999.0 1 1 1 1 1\" and "
         "\"2.5 1121 1122 1123 1124 1125 1126\")"},
        {"B1.D.1", b1d1 + "\n" + b1d1, ""},
        {"B1.D.1", b1d1 + "\nb1.d.1 = 2.5 1121 1122 1123 1124 1125 1127", "lines 20 and 21: [BEAM FORCES.2F]b1.d.1 is given"},
        {"[BEAM FORCES.3F", "[BEAM FORCES.2F]\nB1.D.1 = 2.5 1 1 1 1 1 1\n[BEAM FORCES.3F/../x]",
         "lines 20 and 30: [BEAM FORCES.2F]B1.D.1 is given twice with other values (\"2.5 1121 1122 1123 1124 1125 "
         "1126\" and \"2.5 1 1 1 1 1 1\"); the section [BEAM FORCES.2F] is given twice, on lines 18 and 29"},
        {"U1", "U1 = 1.2 1.6 0\nU1 = 1.4 0 0", "lines 9 and 10: [Load Combinations]U1 is given twice with other values"},
        {"combo.stop", "combo.stop = 2\ncombo.stop = 1", "lines 8 and 9: [Load Combinations]combo.stop is given twice"},
    };
    for (const Case& c : cases) {
        const std::string path = edited_fixture(dir, "s3d_norebar.s3d", c.start, c.replacement, "twice.s3d");
        const std::string error = load_error(path);
        // An empty expectation means the file must read: two copies with the same value are no
        // conflict.
        if (*c.expected == 0)
            EXPECT_EQ(error, "(nothing thrown)") << c.replacement;
        else
            EXPECT_TRUE(contains(error, std::string("NG: ") + path + ", " + c.expected)) << c.replacement << ": " << error;
    }
}

// A missing key or a value of the wrong count of fields says why, with the
// file and, when the file has the key, its line.
TEST(S3DLoads, AMissingKeySaysWhyAndWhere) {
    vorn_test::TempDir dir;
    // These cases check the reason that follows the "=?" text. A missing key, too few factors, an
    // unknown load name and a count beyond the file's keys each get their own wording.
    struct Case {
        const char* start;
        const char* replacement;
        std::string expected;
    } cases[] = {
        {"combo.stop", "", "[Load Combinations]combo.stop=?: the key is missing ("},
        {"combo.stop", "combo.stop = 0", "[Load Combinations]combo.stop is too small\n: 0 is less than combo.start 1 ("},
        {"combo.stop", "combo.stop = 99", "[Load Combinations]combo.stop=?: 99 combinations, more than the file has keys"},
        {"U2", "", "[Load Combinations]U2=?\n載重組合公式之欄位數不足: the key is missing ("},
        {"U2", "U2 = 0.9 0", "[Load Combinations]U2=?\n載重組合公式之欄位數不足: 3 factors expected (one a basic load), 2 given"},
        {"dead.names", "dead.names = DX", "[Load Combinations]dead.names=?: \"DX\" is not among basic.names"},
        {"basic.names", "basic.names = ;", "[Load Combinations]basic.names=?: no names given"},
    };
    for (const Case& c : cases) {
        const std::string path = edited_fixture(dir, "s3d_small.s3d", c.start, c.replacement, "edited.s3d");
        const std::string error = load_error(path);
        EXPECT_TRUE(contains(error, c.expected)) << c.start << ": " << error;
        // Whatever the reason, the message names the file that was read.
        EXPECT_TRUE(contains(error, path)) << error;
    }
    // Here the key exists with too few factors, so its line number can be given after the path;
    // for a missing key there is none to give.
    EXPECT_TRUE(contains(load_error(edited_fixture(dir, "s3d_small.s3d", "U2", "U2 = 0.9 0", "edited.s3d")),
                         "given (" + dir.file("edited.s3d") + ", line 10)"));
}

TEST(S3DForces, BeamsAndColumnsScaledByTheBuildingsUnits) {
    // Both fixtures must give the same numbers, so the expectations below are shared.
    for (const char* name : {"s3d_small.s3d", "s3d_crlf.s3d"}) {
        SCOPED_TRACE(name);
        fixture_building f;
        attach(*f.building, fixture(name));
        long loads = 0;
        CString message;
        ASSERT_EQ(f.bq_3f->Read_QUBEX_Forces(0, loads, message), 1) << message.str();
        // The reader hands back the number of basic loads it read: D, L and EQX.
        EXPECT_EQ(loads, 3);
        // Locations of the first load; the others' 9.9, 10.9, ... are not used.
        EXPECT_EQ(*f.bq_3f->get_Loc_array(), (std::vector<double>{0.0, 250.0, 500.0}));
        const CVORN_Force& r = *f.bq_3f->get_basic_force(0, 1, 2);  // B'1 (4), L, station 2
        // value(4, 1, 2, 1) is 4000 + 200 + 30 + 1 = 4231. Moments and torsion take both scales,
        // so this is 4231 x 100 x 1000; shears take the force scale only.
        EXPECT_DOUBLE_EQ(r.md_M3, value(4, 1, 2, 1) * L * F);
        EXPECT_DOUBLE_EQ(r.md_V2, value(4, 1, 2, 2) * F);
        EXPECT_DOUBLE_EQ(r.md_T, value(4, 1, 2, 6) * L * F);
        EXPECT_EQ(r.md_P, 0.0) << "a beam keeps V2, T and M3 only";
        EXPECT_EQ(r.md_M2, 0.0);
        EXPECT_EQ(r.ml_Load, 1);
        EXPECT_EQ(r.ml_Loc, 2);

        ASSERT_EQ(f.c1_3f->Read_QUBEX_Forces(0, loads, message), 1) << message.str();
        // The column has two stations where beams have three, so the count cannot come from the
        // beam section.
        EXPECT_EQ(*f.c1_3f->get_Loc_array(), (std::vector<double>{0.0, 300.0}));
        const CVORN_Force& c = *f.c1_3f->get_basic_force(0, 2, 1);  // C1 of 3F/../x (5), EQX, station 1
        // A column keeps all six components, so each token is checked against its own field; a
        // swap of M2 and M3 or of V2 and V3 would show.
        EXPECT_DOUBLE_EQ(c.md_M3, value(5, 2, 1, 1) * L * F);
        EXPECT_DOUBLE_EQ(c.md_V2, value(5, 2, 1, 2) * F);
        EXPECT_DOUBLE_EQ(c.md_M2, value(5, 2, 1, 3) * L * F);
        EXPECT_DOUBLE_EQ(c.md_V3, value(5, 2, 1, 4) * F);
        EXPECT_DOUBLE_EQ(c.md_P, value(5, 2, 1, 5) * F);
        EXPECT_DOUBLE_EQ(c.md_T, value(5, 2, 1, 6) * L * F);

        // U1 = 1.2 D + 1.6 L of 2F B1 (1) at station 1.
        ASSERT_EQ(f.b1_2f->Read_QUBEX_Forces(0, loads, message), 1);
        double m3 = 0, v2 = 0, t = 0;
        // The arguments are file 0, combination 0 and station 1. Unscaled, M3 is 1.2 x 1121 + 1.6
        // x 1221 = 3298.8.
        f.b1_2f->cal_combination_force(0, 0, 1, m3, v2, t);
        EXPECT_NEAR(m3, (1.2 * value(1, 0, 1, 1) + 1.6 * value(1, 1, 1, 1)) * L * F, 1e-6);
        EXPECT_NEAR(v2, (1.2 * value(1, 0, 1, 2) + 1.6 * value(1, 1, 1, 2)) * F, 1e-6);
    }
}

TEST(S3DForces, ASecondFileFillsTheLoadsAfterTheFirstFiles) {
    vorn_test::TempDir dir;
    fixture_building f;
    attach(*f.building, fixture("s3d_norebar.s3d"));
    // The second file: the same members, their values shifted by 10000.
    const std::string second =
        edited_fixture(dir, "s3d_norebar.s3d", "B1.L.1", "B1.L.1 = 10.9 11221 11222 11223 11224 11225 11226",
                       "second.s3d");
    attach(*f.building, second);
    CKT_Beam& beam = *f.b1_2f;
    long loads = 0;
    CString message;
    ASSERT_EQ(beam.Read_QUBEX_Forces(0, loads, message), 1) << message.str();
    // Reading file 1 must leave the records of file 0 in place, so the checks come after both
    // reads.
    ASSERT_EQ(beam.Read_QUBEX_Forces(1, loads, message), 1) << message.str();
    // 2 files x 3 loads x 3 stations = 18 records.
    EXPECT_EQ(beam.get_basic_forces().size(), 18u);
    for (long file : {0L, 1L}) {
        for (long load = 0; load < 3; ++load) {
            for (long station = 0; station < 3; ++station) {
                // The trace number is made of the three indices: 112 means file 1, load 1, station
                // 2.
                SCOPED_TRACE(file * 100 + load * 10 + station);
                const CVORN_Force& r = *beam.get_basic_force(file, load, station);
                EXPECT_EQ(r.ml_File, file);
                // The load index counts within its own file and starts again at 0 for the second
                // one, although its records stand after the first file's.
                EXPECT_EQ(r.ml_Load, load);
                EXPECT_EQ(r.ml_Loc, station);
                // The shift is expected at the one edited record; everywhere else both files must
                // agree.
                const double shift = file == 1 && load == 1 && station == 1 ? 10000 : 0;
                EXPECT_DOUBLE_EQ(r.md_M3, (value(1, load, station, 1) + shift) * L * F);
            }
        }
    }
}

TEST(S3DForces, ChineseStoryNameInCodePage950) {
    // The story name is given here in the source's encoding, while the fixture holds it in code
    // page 950. The members are found only if the text is converted before the names are compared.
    fixture_building f("三樓");
    // Only the upper story's members are in the file.
    attach(*f.building, fixture("s3d_big5.s3d"));
    long loads = 0;
    CString message;
    ASSERT_EQ(f.b1_3f->Read_QUBEX_Forces(0, loads, message), 1);
    EXPECT_DOUBLE_EQ(f.b1_3f->get_basic_force(0, 0, 1)->md_M3, value(1, 0, 1, 1) * L * F);
}

TEST(S3DForces, ReaderErrors) {
    vorn_test::TempDir dir;
    // The edits hit the beam section's station count or one force record of B1, so the
    // combinations still read and the error comes from the beam reader. Some edits appear twice,
    // once for the section and key and once for the reason.
    struct Case {
        const char* start;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"Loc = 3", "", "[BEAM FORCES]\nLoc=?"},
        {"Loc = 3", "Loc = 0", "[BEAM FORCES]\nLoc=?"},
        {"Loc = 3", "Loc = -4", "[BEAM FORCES]Loc: a station count from 1 to"},
        {"Loc = 3", "Loc = 99999999", "[BEAM FORCES]Loc: a station count from 1 to"},
        {"B1.L.1", "B1.L.1 = 10.9 1221 1222 1223 1224 1225", "[BEAM FORCES.2F]B1.L.1=?"},
        {"B1.L.1", "B1.L.1 = 10.9 1221 1222 1223 1224 1225 1226 7", "[BEAM FORCES.2F]B1.L.1=?"},
        {"B1.L.1", "", "[BEAM FORCES.2F]B1.L.1=?"},
        {"B1.L.1", "B1.L.1 = 10.9 1221 12x2 1223 1224 1225 1226",
         "line 23: B1.L.1: a number expected, not \"12x2\""},
        // A wrong count of fields is told before any bad number in them.
        {"B1.L.1", "B1.L.1 = 10.9 1221 12x2 1223 1224 1225", "[BEAM FORCES.2F]B1.L.1=?"},
        {"B1.L.1", "B1.L.1 = 10.9 1221 12x2 1223 1224 1225 1226 x", "[BEAM FORCES.2F]B1.L.1=?"},
        {"B1.L.1", "B1.L.1 = ,;", "[BEAM FORCES.2F]B1.L.1=?"},
        // Why, and where.
        {"B1.L.1", "B1.L.1 = 10.9 1221 1222 1223 1224 1225", "B1.L.1=?: 7 values expected, 6 given ("},
        {"B1.L.1", "B1.L.1 = 10.9 1221 1222 1223 1224 1225 1226 7", "B1.L.1=?: 7 values expected, more given ("},
        {"B1.L.1", "", "B1.L.1=?: the key is missing ("},
        {"Loc = 3", "Loc = 0", "[BEAM FORCES]\nLoc=?: a station count from 1 up expected, not 0 ("},
        // The first bad number is named, wherever it stands.
        {"B1.L.1", "B1.L.1 = 1e1 1221 1222 1223 1224 1225 1226-", "line 23: B1.L.1: a number expected, not \"1226-\""},
        {"B1.L.1", "B1.L.1 = x1 1221 1222 nan 1224 1225 1226", "line 23: B1.L.1: a number expected, not \"x1\""},
        {"B1.L.1", "B1.L.1 = 10.9;1221,1.2.3 ;inf 1224 1225 1226", "line 23: B1.L.1: a number expected, not \"1.2.3\""},
    };
    for (const Case& c : cases) {
        // A new building for each case, so that the edited file is always force file 0 and no
        // records of an earlier case remain.
        fixture_building f;
        attach(*f.building, edited_fixture(dir, "s3d_norebar.s3d", c.start, c.replacement, "edited.s3d"));
        const std::string error = beam_error(*f.b1_2f);
        EXPECT_TRUE(contains(error, c.expected)) << c.replacement << ": " << error;
    }
}

TEST(S3DForces, AReadStoppedByABadValueLeavesTheRestOfTheTableClear) {
    // B1's L at station 1 is short of a field: D's records and L's first
    // stand read, the table is sized for every load and the rest is clear.
    vorn_test::TempDir dir;
    fixture_building f;
    attach(*f.building, edited_fixture(dir, "s3d_norebar.s3d", "B1.L.1", "B1.L.1 = 10.9 1221 1222 1223 1224 1225",
                                       "edited.s3d"));
    CKT_Beam& beam = *f.b1_2f;
    EXPECT_TRUE(contains(beam_error(beam), "[BEAM FORCES.2F]B1.L.1=?"));
    const std::vector<CVORN_Force>& table = beam.get_basic_forces();
    // 3 loads x 3 stations: the table has its full size although the read stopped at the fifth
    // record.
    ASSERT_EQ(table.size(), 9u);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        // Records are ordered by load, then station: index 4 is load 1, station 1, the one with
        // too few fields.
        const long load = static_cast<long>(i / 3), station = static_cast<long>(i % 3);
        // Read before the stop are D's three stations (0 to 2) and L's first (3), four records in
        // all.
        const bool read = i < 4;
        EXPECT_EQ(table[i].ml_Load, read ? load : 0);
        EXPECT_EQ(table[i].ml_Loc, read ? station : 0);
        EXPECT_DOUBLE_EQ(table[i].md_M3, read ? value(1, load, station, 1) * L * F : 0.0);
        // V2 must be zero exactly where nothing was read, which would catch values left over in
        // the unread part.
        EXPECT_EQ(table[i].md_V2 == 0.0, !read);
    }
}

TEST(S3DForces, MoreStationsThanABeamCanZoneNameTheSectionAndBeam) {
    // 256 stations: one more than a beam can split into zones.
    vorn_test::TempDir dir;
    std::ostringstream text;
    text << "[Load Combinations]\nbasic.names = D, L;EQX\ndead.names = D\nlive.names = L\n"
            "combo.title = U\ncombo.start = 1\ncombo.stop = 2\nU1 = 1.2 1.6 0\nU2 = 0.9, 0, -1\n\n"
            "[BEAM FORCES]\nLoc = 256\n\n[BEAM FORCES.2F]\n";
    for (const char* load : {"D", "L", "EQX"})
        for (int j = 0; j < 256; ++j) text << "B1." << load << "." << j << " = " << j / 51.2 << " 1 2 3 4 5 6\n";
    const std::string path = dir.file("many.s3d");
    vorn_test::write_bytes(path, text.str());
    fixture_building f;
    attach(*f.building, path);
    // The whole text is compared here, since it holds no path and must name both the section and
    // the beam.
    EXPECT_EQ(beam_error(*f.b1_2f), "內力位置異常: [BEAM FORCES.2F]\n beam=B1");
}

TEST(S3DCommand, AttachesForcesAndReportsTheRebar) {
    vorn_test::TempDir dir;
    fixture_building f;
    // A copy, because the command writes its report beside the file it reads.
    const std::string path = copy_fixture(dir, "s3d_small.s3d");
    const command_result r = run_with_file(*f.building, OPEN, path);
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // The counts are those of the whole model: B1 of 2F, B1 and B'1 of the upper story, and the
    // two columns.
    EXPECT_TRUE(contains(r.output, "3 basic loads, 2 combinations; forces of 3 beams and 2 columns read")) << r.output;
    CKT_Database_Channel* channel = f.building->get_database_channel();
    ASSERT_EQ(channel->get_forcefile_array().size(), 1u);
    EXPECT_EQ(channel->get_program_id(), 0);
    EXPECT_EQ(channel->mb_Rebar_Ready, 1);
    // The command has read the member forces as well: value(2, 0, 0, 5) is 2000 + 100 + 10 + 5 =
    // 2115, times 1000.
    EXPECT_DOUBLE_EQ(f.c1_2f->get_basic_force(0, 0, 0)->md_P, value(2, 0, 0, 5) * F);

    // "CHK#" in every station's top steel: B'1 has no longitudinal rebar;
    // C1 of 3F/../x fails one shear value at station 0.
    EXPECT_FALSE(f.bq_3f->can_read_rebars());
    EXPECT_TRUE(f.bq_3f->get_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG));
    EXPECT_TRUE(f.b1_3f->can_read_rebars());
    EXPECT_FALSE(f.b1_3f->get_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG));
    EXPECT_TRUE(f.c1_3f->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG));
    // Both flags hold at once: one failed value marks the shear steel as bad, while the other
    // values still count as found.
    EXPECT_TRUE(f.c1_3f->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_FOUND));
    EXPECT_FALSE(f.c1_2f->get_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG));
    // Compared as a whole, so the report must list B'1 and no other beam, and must not list C1 for
    // its single failed shear value.
    EXPECT_EQ(vorn_test::read_bytes(dir.file("tmp-rebar-info.txt")),
              "***Warning***: 無配筋資料或配筋資料異常 <" + path +
                  ">\n  這些梁無配筋資料或配筋資料異常:\n  3F/../x: 1  B'1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "names from the file never make a path: only the fixture and the report are there";
}

TEST(S3DCommand, WithoutRebarSectionsTheMembersCannotReadRebar) {
    vorn_test::TempDir dir;
    fixture_building f;
    // The flag is set by hand first, so the check below shows that the command takes away a state
    // left from before.
    f.b1_2f->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, 1);
    const command_result r = run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_norebar.s3d"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_TRUE(contains(r.output, "the file holds no analysis rebar")) << r.output;
    EXPECT_FALSE(f.b1_2f->can_read_rebars());
    EXPECT_TRUE(contains(vorn_test::read_bytes(dir.file("tmp-rebar-info.txt")), "holds no analysis rebar"));
}

TEST(S3DCommand, UnitsArgumentAndPathArgument) {
    vorn_test::TempDir dir;
    fixture_building f;
    const std::string path = copy_fixture(dir, "s3d_norebar.s3d");
    // The path comes in the arguments instead of as a file object. The units are those the file is
    // written in: kgf and cm make both scales 1.
    const std::string args = "path=" + path + ";units=kgf,cm";
    const command_result r = run_with_args(*f.building, OPEN, args.c_str());
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    // Unscaled, in place of the 100 and 1000 the building was made with: value(1, 0, 0, 1) = 1111,
    // and the second station stays 2.5.
    EXPECT_DOUBLE_EQ(f.b1_2f->get_basic_force(0, 0, 0)->md_M3, value(1, 0, 0, 1));
    EXPECT_EQ((*f.b1_2f->get_Loc_array())[1], 2.5);

    const command_result bad = run_with_args(*f.building, OPEN, ("path=" + path + ";units=furlong").c_str());
    EXPECT_EQ(bad.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(bad.errors, "\"furlong\" is no force or length unit")) << bad.errors;
}

TEST(S3DCommand, RefusesWithoutModelOrWithOtherMembers) {
    vorn_test::TempDir dir;
    // A building without stories or members counts as no open model.
    CKT_Building empty;
    const command_result none = run_with_file(empty, OPEN, copy_fixture(dir, "s3d_small.s3d"));
    EXPECT_EQ(none.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(none.errors, "no model is open")) << none.errors;

    fixture_building f;
    // First direction of the comparison: this file has a member, B9 of 2F, that the model lacks.
    const command_result extra = run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_unmatched.s3d"));
    EXPECT_EQ(extra.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(extra.errors, "do not match the model's; not in the model: 2F B9")) << extra.errors;

    // Other direction: the model gets a beam the file lacks. The floor takes the new beam over, so
    // it is not deleted here.
    auto* b7 = new CKT_Beam_RC;
    b7->set_name("B7");
    f.building->get_floor("2F")->add_record(b7);
    const command_result missing = run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_small.s3d"));
    EXPECT_EQ(missing.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(missing.errors, "not in the file: 2F B7")) << missing.errors;
    // None of the refused runs has left a force file in the channel.
    EXPECT_TRUE(f.building->get_database_channel()->get_forcefile_array().empty());
}

TEST(S3DCommand, AFailedReadKeepsWhatTheBuildingHad) {
    vorn_test::TempDir dir;
    fixture_building f;
    ASSERT_EQ(run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_small.s3d")).status, KTUI_CMD_FINISHED);
    // The pointer is kept to prove later that the very same force file stays attached, not an
    // equal one read again.
    CKT_ForceFile* kept = f.building->get_database_channel()->get_forcefile_array().at(0);
    // Copies, not references, because the failing command could change the members' own arrays.
    const std::vector<CVORN_Force> forces = f.bq_3f->get_basic_forces();
    const std::vector<double> stations = *f.c1_2f->get_Loc_array();

    const std::string bad = edited_fixture(dir, "s3d_norebar.s3d", "B'1.L.1", "B'1.L.1 = 1 2 3", "bad.s3d");
    // Other units than the building's, so scales set before the failure and not put back would
    // show in the last checks. The bad record belongs to one beam only, and still the whole attach
    // must be undone.
    const command_result r = run_with_file(*f.building, OPEN, bad, "units=kgf,mm");
    EXPECT_EQ(r.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(r.errors, "3F/../x B'1: [BEAM FORCES.3F/../x]B'1.L.1=?")) << r.errors;
    // The error points to a report beside the file, and that report repeats the reason.
    EXPECT_TRUE(contains(r.errors, dir.file("tmp-force-info.txt"))) << r.errors;
    EXPECT_TRUE(contains(vorn_test::read_bytes(dir.file("tmp-force-info.txt")), "B'1.L.1=?"));

    ASSERT_EQ(f.building->get_database_channel()->get_forcefile_array().size(), 1u);
    EXPECT_EQ(f.building->get_database_channel()->get_forcefile_array()[0], kept);
    EXPECT_EQ(f.bq_3f->get_basic_forces().size(), forces.size());
    // Index 5 is load 1, station 2 (5 / 3 = 1, remainder 2), a record behind the one the bad file
    // breaks.
    EXPECT_DOUBLE_EQ(f.bq_3f->get_basic_forces()[5].md_M3, forces[5].md_M3);
    EXPECT_EQ(*f.c1_2f->get_Loc_array(), stations);
    // B'1 had no usable rebar after the first file and B1 had; the failed file has no rebar
    // sections, so clearing the flags early would turn B1's to false.
    EXPECT_FALSE(f.bq_3f->can_read_rebars()) << "the rebar flags are as they were";
    EXPECT_TRUE(f.b1_3f->can_read_rebars());
    double length = 0, force = 0;
    f.building->get_unit_scale(length, force);
    EXPECT_EQ(length, L) << "the unit scales are as they were";
    EXPECT_EQ(force, F);
}

TEST(S3DCommand, FilesCutAtAnyLineNeverHarmTheModel) {
    vorn_test::TempDir dir;
    fixture_building f;
    ASSERT_EQ(run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_norebar.s3d")).status, KTUI_CMD_FINISHED);
    // The last load at the last station of the upper B1, remembered from the good file as the
    // value each refused file must leave alone.
    const double m3 = f.b1_3f->get_basic_force(0, 2, 2)->md_M3;
    std::istringstream in(vorn_test::read_bytes(fixture("s3d_norebar.s3d")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    long refused = 0;
    // Each round writes the first n lines whole and half of the next one, so files end between
    // records as well as inside a key or a number.
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += lines[i] + "\n";
        text += lines[n].substr(0, lines[n].size() / 2);  // the cut line half there
        vorn_test::write_bytes(dir.file("cut.s3d"), text);
        const command_result r = run_with_file(*f.building, OPEN, dir.file("cut.s3d"));
        // A cut file that still reads replaces the forces, so only refusals are checked against
        // the kept value.
        if (r.status == KTUI_CMD_FINISHED) continue;
        ++refused;
        EXPECT_FALSE(r.errors.empty());
        // Asserted, not just expected, because the lines below would use records that are no
        // longer there.
        ASSERT_EQ(f.building->get_database_channel()->get_forcefile_array().size(), 1u);
        ASSERT_NE(f.b1_3f->get_basic_force(0, 2, 2), nullptr) << "cut after line " << n;
        EXPECT_DOUBLE_EQ(f.b1_3f->get_basic_force(0, 2, 2)->md_M3, m3) << "cut after line " << n;
    }
    // There is one cut for each line, and at most two of them may be read.
    EXPECT_GE(refused, static_cast<long>(lines.size()) - 2) << "only the file with its last value whole is read";
}

TEST(S3DCommand, ModelSummaryPrintsAMembersForces) {
    vorn_test::TempDir dir;
    fixture_building f;
    ASSERT_EQ(run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_norebar.s3d")).status, KTUI_CMD_FINISHED);
    const command_result r = run_with_args(*f.building, "CCmd3_Model_Summary", "forces=3F/../x:B'1");
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_TRUE(contains(r.output, "Forces of beam 3F/../x B'1 (kgf, kgf·cm)\n  stations (cm): 0.0 250.0 500.0\n"))
        << r.output;
    // Basic load D at station 1: P, V2, V3 0, T, M2 0, M3.
    char line[200];
    // Builds the expected row in the printed layout: station, then P, V2, V3, T, M2 and M3. The
    // zeros are the components a beam does not keep. V2 is value(4, 0, 1, 2) = 4122, times 1000.
    std::snprintf(line, sizeof line, "    %8.1f %14.1f %14.1f %14.1f %14.1f %14.1f %14.1f\n", 250.0, 0.0,
                  value(4, 0, 1, 2) * F, 0.0, value(4, 0, 1, 6) * L * F, 0.0, value(4, 0, 1, 1) * L * F);
    EXPECT_TRUE(contains(r.output, "  basic load L\n")) << r.output;
    EXPECT_TRUE(contains(r.output, line)) << line << r.output;
    // Combination U2 = 0.9 D - EQX at station 0.
    std::snprintf(line, sizeof line, "    %8.1f %14.1f %14.1f %14.1f %14.1f %14.1f %14.1f\n", 0.0, 0.0,
                  (0.9 * value(4, 0, 0, 2) - value(4, 2, 0, 2)) * F, 0.0,
                  (0.9 * value(4, 0, 0, 6) - value(4, 2, 0, 6)) * L * F, 0.0,
                  (0.9 * value(4, 0, 0, 1) - value(4, 2, 0, 1)) * L * F);
    EXPECT_TRUE(contains(r.output, "  combination U2\n")) << r.output;
    EXPECT_TRUE(contains(r.output, line)) << line << r.output;

    // A member the model does not have makes the command fail with its name and story, instead of
    // printing an empty table.
    const command_result none = run_with_args(*f.building, "CCmd3_Model_Summary", "forces=2F:B5");
    EXPECT_EQ(none.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(none.errors, "no beam or column \"B5\" on story \"2F\"")) << none.errors;
}

TEST(S3DRebar, ColumnRebarWithTheBuildingsLengthScale) {
    vorn_test::TempDir dir;
    fixture_building f;
    // The prefix meets the first rebar line of a C1 at station 3; force lines have the load name
    // after "C1." and do not match. The new text holds the station, then a combination and a value
    // for the main steel and for each shear direction.
    const std::string path = edited_fixture(dir, "s3d_small.s3d", "C1.1 = 3", "C1.1 = 3 U9 37 U2 43 U1 CHK", "r.s3d");
    ASSERT_EQ(run_with_file(*f.building, OPEN, path).status, KTUI_CMD_FINISHED);
    ASSERT_EQ(f.c1_3f->read_rebars_QUBEX(), 1);
    EXPECT_EQ(*f.c1_3f->get_Loc_array(), (std::vector<double>{0.0, 300.0}));
    const std::vector<CKT_SectionRebar_Column>& a = f.c1_3f->get_SectionRebar_A();
    ASSERT_EQ(a.size(), 2u);
    // Unlike the database readers, which multiply areas by the length scale squared, this one
    // takes the area as it stands.
    EXPECT_DOUBLE_EQ(a[0].md_As, 36.0) << "areas as written";
    EXPECT_EQ(a[0].md_Av_s22, 0.0) << "NG-CHK marks a failed design";
    // A failed design gives steel 0 and the check value -1, so that it can be told from a true
    // zero.
    EXPECT_EQ(a[0].ml_Check[CKT_SectionRebar_Column::ITEM_SHEAR22], -1);
    // The file's 45 becomes 0.45.
    EXPECT_DOUBLE_EQ(a[0].md_Av_s33, 0.45) << "shear values divided by 100";
    EXPECT_EQ(a[0].mo_ID[0].ml_Type, 1);
    EXPECT_EQ(a[0].mo_ID[0].ml_Load, 0);
    EXPECT_EQ(a[1].mo_ID[1].ml_Load, 1);
    // The edited line is 2F's: a combination name the file lacks gives kind
    // 3, and the map stays as it was.
    ASSERT_EQ(f.c1_2f->read_rebars_QUBEX(), 1);
    const std::vector<CKT_SectionRebar_Column>& b = f.c1_2f->get_SectionRebar_A();
    EXPECT_EQ(b[1].mo_ID[0].ml_Type, 3);
    // Looking up the unknown U9 must not add it, or the count of 2 combinations would grow and
    // later indices would point to the wrong one.
    EXPECT_EQ(f.building->get_database_channel()->get_forcefile(0)->inq_combo_nth("U9"), -1);
    EXPECT_EQ(f.building->get_database_channel()->get_forcefile(0)->get_LoadingCombination_EQ_count(), 2);
    // The edited value "CHK" is no number; it is read as a failed design with steel 0.
    EXPECT_EQ(b[1].md_Av_s33, 0.0);

    // In centimetres the station is 3 cm, not a fixed 100 times the value.
    fixture_building g;
    ASSERT_EQ(run_with_file(*g.building, OPEN, path, "units=tonf,cm").status, KTUI_CMD_FINISHED);
    ASSERT_EQ(g.c1_2f->read_rebars_QUBEX(), 1);
    EXPECT_EQ(*g.c1_2f->get_Loc_array(), (std::vector<double>{0.0, 3.0}));
}

TEST(S3DRebar, BuildingReadsTheColumnsRebarUnlessTheRebarIsInDatabases) {
    vorn_test::TempDir dir;
    fixture_building f;
    ASSERT_EQ(run_with_file(*f.building, OPEN, copy_fixture(dir, "s3d_small.s3d")).status, KTUI_CMD_FINISHED);
    // Emptied so that anything found further down must come from member_read_rebars.
    f.c1_2f->get_SectionRebar_A().clear();  // the command has read it
    // With this program id the rebar is taken to be in databases, and none is attached here. The
    // call reports one error and reads nothing, even though the S3D file holds the rebar.
    f.building->get_database_channel()->set_program_id(6);
    {
        // Collects the errors raised while it is in scope, so that they can be counted.
        CVORN_Error::Capture capture;
        member_read_rebars(*f.building);
        EXPECT_EQ(capture.count(), 1u) << "NGS";
    }
    EXPECT_TRUE(f.c1_2f->get_SectionRebar_A().empty());
    // Back to the id the command had set; now the same call reads the column's two stations from
    // the S3D file.
    f.building->get_database_channel()->set_program_id(0);
    member_read_rebars(*f.building);
    ASSERT_EQ(f.c1_2f->get_SectionRebar_A().size(), 2u);
    EXPECT_DOUBLE_EQ(f.c1_2f->get_SectionRebar_A()[1].md_As, 37.0);
}

}  // namespace s3d_forces_test
