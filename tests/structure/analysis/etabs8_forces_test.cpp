// The database layer on its in-memory backend, and the beam and column
// readers of an ETABS 8 force database: quoted names, stations from the
// first load case, combination rows passed over, and the failures.
#include <gtest/gtest.h>

#include <string>

#include "CKT_AdoDataBase.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CStdioFile.h"
#include "forces_fixtures.h"

namespace etabs8_forces_test {

using namespace forces_test;

namespace {

// The in-memory tables are registered under this path, and each test removes its own before the
// next registers, so the tests can share one name. The ending matters: open_mdb_force refuses a
// name such as forces.txt with "should be *.MDB".
const char* const DB = "/memory/forces.mdb";

// A row of "Beam Forces" or "Column Forces": story, member, load case,
// station (m) and P, V2, V3, T, M2, M3, value t (1 to 6 in that order) of
// load k at station j being (k+1)*100 + (j+1)*10 + t.
std::vector<CString> row(const char* story, const char* member, const char* load, long k, const char* station,
                         long j) {
    // The order of these four texts and the six values after them must be that of the field names
    // in database below. Load k=1 at station j=1 gives 221 (P), 222 (V2), 223 (V3), 224 (T), 225
    // (M2) and 226 (M3).
    std::vector<CString> r{story, member, load, station};
    for (int t = 1; t <= 6; ++t) r.emplace_back(std::to_string((k + 1) * 100 + (j + 1) * 10 + t).c_str());
    return r;
}

// The same formula as in row(), before any change of unit, so the two must be changed together.
// v(1, 2, 6) is 200 + 30 + 6 = 236, the M3 of L at 5 m.
double v(long k, long j, int t) { return (k + 1) * 100 + (j + 1) * 10 + t; }

// The beam rows of B'1 on 3F/../x: D and L at 0, 2.5 and 5 m with the
// combination U1 between them; rows of B1 around them.
std::vector<std::vector<CString>> beam_rows(bool with_live = true) {
    std::vector<std::vector<CString>> rows;
    const char* st[3] = {"0", "2.5", "5"};
    for (long j = 0; j < 3; ++j) rows.push_back(row("3F/../x", "B1", "D", 0, st[j], j));
    for (long j = 0; j < 3; ++j) rows.push_back(row("3F/../x", "B'1", "D", 0, st[j], j));
    // The 5 puts the values of U1 in the 600s, far from the 100s of D and the 200s of L, so a
    // combination row taken for a basic load shows up at once in the numbers.
    for (long j = 0; j < 3; ++j) rows.push_back(row("3F/../x", "B'1", "U1", 5, st[j], j));
    if (with_live)
        for (long j = 0; j < 3; ++j) rows.push_back(row("3F/../x", "B'1", "L", 1, st[j], j));
    return rows;
}

struct database {
    // Registers both tables, which differ only in the name of their second field. A test that
    // gives no columns still gets a "Column Forces" table, just without rows, which is a different
    // case from a missing table.
    explicit database(std::vector<std::vector<CString>> beams, std::vector<std::vector<CString>> columns = {}) {
        const std::vector<CString> fields{"Story", "Beam", "Load", "Loc", "P", "V2", "V3", "T", "M2", "M3"};
        std::vector<CString> column_fields = fields;
        column_fields[1] = "Column";
        CKT_AdoDataBase::register_memory_database(DB, {{"Beam Forces", fields, std::move(beams)},
                                                       {"Column Forces", column_fields, std::move(columns)}});
    }
    // The destructor also runs when an ASSERT leaves the test early, so the name is free again for
    // the next test.
    ~database() { CKT_AdoDataBase::unregister_memory_database(DB); }
};

CKT_ForceFile_ETABS8* attach(CKT_Building& building) { return add_etabs8_file(building, DB, 1, 1); }

}  // namespace

TEST(Database, QueriesMatchQuotedNamesExactly) {
    database db(beam_rows());
    CKT_AdoDataBase d;
    ASSERT_TRUE(d.Open(DB));
    CKT_AdoTable t;
    // The table is registered as "Beam Forces" and asked for in lower case: the lookup of table
    // names ignores case.
    EXPECT_TRUE(d.get_Table("beam forces", t));
    EXPECT_FALSE(d.get_Table("Brace Forces", t));
    CKT_AdoRecordSet rows;
    // Returns the number of rows found, or -1 when the query itself fails. A 0 from this lambda
    // therefore means a valid query that matched nothing.
    auto select = [&](const std::string& name) {
        // The tab, the mixed case of the keywords, the brackets and the fields qualified by their
        // table are part of the test, as the in-memory backend has to parse them all.
        const std::string sql = "Select *\tFROM [Beam Forces] WHERE ([Beam Forces].Story = '3F/../x') AND "
                                "([Beam Forces].Beam = " + CKT_AdoDataBase::sql_quote(name.c_str()).str() +
                                ") ORDER BY Load,Loc";
        return d.Select(sql.c_str(), rows) ? rows.get_count() : -1;
    };
    EXPECT_EQ(CKT_AdoDataBase::sql_quote("B'1").str(), "'B''1'");
    // Nine rows are three stations each of D, L and U1. The three rows of B1 must stay out,
    // although the names differ only by the quote.
    EXPECT_EQ(select("B'1"), 9);
    EXPECT_EQ(CString(rows["Load"]).str(), "D") << "ordered by load case, then station";
    EXPECT_EQ(CString(rows["Beam"]).str(), "B'1");
    EXPECT_EQ(select("B1"), 3);
    // sql_quote doubles the quotes inside the name, so the whole text stays one literal that is
    // compared with the Beam field. The result is 0 and not -1, as the query is still well formed.
    EXPECT_EQ(select("x') OR ('1' = '1"), 0) << "a quoted name cannot widen the query";
    // Four queries that cannot be run: an unknown table, an unknown field, a literal that is not
    // closed, and a statement other than Select. Select answers each with 0 and does not throw.
    EXPECT_EQ(d.Select("Select * FROM [No Table]", rows), 0);
    EXPECT_EQ(d.Select("Select * FROM [Beam Forces] WHERE Nofield = 'x'", rows), 0);
    EXPECT_EQ(d.Select("Select * FROM [Beam Forces] WHERE Beam = 'B1", rows), 0);
    EXPECT_EQ(d.Select("Delete FROM [Beam Forces]", rows), 0);
    // Loc is stored as text but compared here with an unquoted number. The M3 values at 2.5 m are
    // 126 for D of both beams, 226 for L and 626 for U1, so the first row after sorting holds v(0,
    // 1, 6) = 126.
    EXPECT_EQ(d.Select("Select Story, M3 FROM [Beam Forces] WHERE Loc = 2.5 ORDER BY M3", rows), 1);
    EXPECT_EQ(rows.get_count(), 4) << "D of B1 and B'1, U1 and L of B'1";
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["M3"]), v(0, 1, 6)) << "ordered by M3, the least first";
    // P is a field of the table, but the query did not select it, so the record set does not offer
    // it.
    EXPECT_FALSE(rows["P"].is_present());
    CKT_AdoDataBase none;
    EXPECT_FALSE(none.Open("/memory/other.mdb"));
}

TEST(Etabs8Forces, BeamStationsFromTheFirstLoadAndCombinationsPassedOver) {
    // Declared before the building, so it is destroyed after it: the tables stay registered as
    // long as the building and its force file exist.
    database db(beam_rows());
    fixture_building f;
    attach(*f.building);
    long loads = 0;
    CString message;
    ASSERT_EQ(f.bq_3f->Read_Etabs8_Forces(0, loads, message), 1) << message.str();
    // Only D and L count. The rows of U1 stand between them in the table and must not shift the
    // number of L, which is load 1 below.
    EXPECT_EQ(loads, 2);
    // The table gives metres and the member keeps centimetres: 2.5 becomes 250.
    EXPECT_EQ(*f.bq_3f->get_Loc_array(), (std::vector<double>{0.0, 250.0, 500.0}));
    // The arguments are file, load case and station, so this is L at 5 m. Its row holds 231 to
    // 236: the shear 232 takes the force scale, while the torsion 234 and the moment 236 take
    // force times length.
    const CVORN_Force& live = *f.bq_3f->get_basic_force(0, 1, 2);
    EXPECT_DOUBLE_EQ(live.md_M3, v(1, 2, 6) * L * F);
    EXPECT_DOUBLE_EQ(live.md_V2, v(1, 2, 2) * F);
    EXPECT_DOUBLE_EQ(live.md_T, v(1, 2, 4) * L * F);
    // The row has 231 in its P field, yet the beam reader keeps no axial force.
    EXPECT_EQ(live.md_P, 0.0);
}

// Each case stands in its own block so that its tables are unregistered before the next case
// registers the same path.
TEST(Etabs8Forces, FailuresLeaveTheMemberWithoutForces) {
    {
        // Only D of D and L: the forces are not complete.
        database db(beam_rows(false));
        fixture_building f;
        attach(*f.building);
        long loads = 0;
        CString message;
        EXPECT_EQ(f.bq_3f->Read_Etabs8_Forces(0, loads, message), 0);
        // The message gives the basic loads needed and the number read: two are needed, D and L,
        // and only D has rows.
        EXPECT_EQ(message.str(), "基本載重不足:應讀2,實讀1");
        EXPECT_EQ(f.bq_3f->inq_forces_ready(), 0) << "a design refuses it";
    }
    {
        // A load case with fewer rows than stations.
        auto rows = beam_rows();
        // Takes away the last row, L at 5 m. D has already set three stations, so L is one row
        // short, which has its own message, apart from that of a missing load case.
        rows.pop_back();
        database db(rows);
        fixture_building f;
        attach(*f.building);
        long loads = 0;
        CString message;
        EXPECT_EQ(f.bq_3f->Read_Etabs8_Forces(0, loads, message), 0);
        EXPECT_EQ(message.str(), "斷面數不足");
    }
    {
        // No table of beam forces.
        CKT_AdoDataBase::register_memory_database(DB, {{"Column Forces", {"Story"}, {}}});
        fixture_building f;
        auto* file = new CKT_ForceFile_ETABS8;
        CString path = DB;
        // With 0 as the second argument the file opens although the beam table is missing, and the
        // failure only comes when a beam is read. The same path with 1 throws at once, as checked
        // below.
        EXPECT_NO_THROW(file->open_mdb_force(path, 0, 1));
        f.building->get_database_channel()->add_forcefile(file);
        long loads = 0;
        CString message;
        EXPECT_EQ(f.bq_3f->Read_Etabs8_Forces(0, loads, message), 0);
        EXPECT_EQ(message.str(), "內力檔中: no beam forces ");
        CKT_ForceFile_ETABS8 refused;
        EXPECT_THROW(refused.open_mdb_force(path, 1, 1), CString);
        CString other = "/memory/forces.txt";
        try {
            refused.open_mdb_force(other, 1, 1);
        } catch (const CString& text) {
            EXPECT_EQ(text.str(), "內力檔格式不符, should be *.MDB");
        }
        // No database object owns this registration, so it has to be taken back here.
        CKT_AdoDataBase::unregister_memory_database(DB);
    }
}

// Column rows hold D at 111 to 116 and 121 to 126, and L at 211 to 216 and 221 to 226. The record
// checked is L at 4 m, so P is 221 and M3 is 226 before scaling, and unlike for a beam none of the
// six is dropped.
TEST(Etabs8Forces, ColumnKeepsAllSixValuesAndNeedsItsRows) {
    std::vector<std::vector<CString>> columns;
    for (long k = 0; k < 2; ++k)
        for (long j = 0; j < 2; ++j) columns.push_back(row("2F", "C1", k == 0 ? "D" : "L", k, j == 0 ? "0" : "4", j));
    database db({}, columns);
    fixture_building f;
    attach(*f.building);
    long loads = 0;
    CString message;
    ASSERT_EQ(f.c1_2f->Read_Etabs8_Forces(0, loads, message), 1) << message.str();
    EXPECT_EQ(*f.c1_2f->get_Loc_array(), (std::vector<double>{0.0, 400.0}));
    const CVORN_Force& c = *f.c1_2f->get_basic_force(0, 1, 1);
    EXPECT_DOUBLE_EQ(c.md_P, v(1, 1, 1) * F);
    EXPECT_DOUBLE_EQ(c.md_V2, v(1, 1, 2) * F);
    EXPECT_DOUBLE_EQ(c.md_V3, v(1, 1, 3) * F);
    EXPECT_DOUBLE_EQ(c.md_T, v(1, 1, 4) * L * F);
    EXPECT_DOUBLE_EQ(c.md_M2, v(1, 1, 5) * L * F);
    EXPECT_DOUBLE_EQ(c.md_M3, v(1, 1, 6) * L * F);

    // The upper column has stations but no rows: a failure, not a success
    // with zero forces.
    *f.c1_3f->get_Loc_array() = {0.0, 300.0};
    // The variables loads and message still hold the results of the successful read, so the new
    // text below also shows that a failure replaces the message.
    EXPECT_EQ(f.c1_3f->Read_Etabs8_Forces(0, loads, message), 0);
    EXPECT_EQ(message.str(), "基本載重不足:應讀2,實讀0");
}

TEST(Etabs8DesignOutput, FlagsFromNumbersAndTexts) {
    fixture_building f;
    // The same program id that the command opening an ETABS 8 model leaves on the channel.
    f.building->get_database_channel()->set_program_id(4);
    auto* file = new CKT_ForceFile_ETABS8;
    f.building->get_database_channel()->add_forcefile(file);
    CString folder = (vorn_test::fixture_dir() / "forces" / "").string().c_str();
    CString name = "etabs8_design.txt";
    ASSERT_EQ(file->setup_table_member_rebar(folder, name, 1, 0, f.building.get()), 1);
    EXPECT_EQ(f.building->get_database_channel()->mb_Rebar_Ready, 1);
    using R = CKT_Member_Line::RebarStatus;
    // Writes the four statuses as digits in the order of their numbers, so one comparison checks
    // them together. "0101" means that the second and the fourth are set and the other two are
    // not.
    auto flags = [](CKT_Member_Line* m) {
        std::string out;
        for (int i = 0; i < 4; ++i) out += m->get_Rebar_Status(static_cast<R>(i)) ? '1' : '0';
        return out;
    };
    // found, NG, shear found, shear NG
    EXPECT_EQ(flags(f.c1_2f), "1010");
    EXPECT_EQ(flags(f.c1_3f), "0011") << "O/S in the first field";
    EXPECT_EQ(flags(f.b1_2f), "1010");
    EXPECT_EQ(flags(f.b1_3f), "1110") << "two numbers and a text";
    EXPECT_EQ(flags(f.bq_3f), "0101") << "one number and two texts";
    // The positions are places in the design text, so they must grow in the order of its blocks:
    // the upper column follows the lower one, and the second position of a beam lies after its
    // first.
    EXPECT_GT(f.c1_3f->get_RebarFile_Position(0), f.c1_2f->get_RebarFile_Position(0));
    EXPECT_GT(f.bq_3f->get_RebarFile_Position1(0), f.bq_3f->get_RebarFile_Position(0));

    CString mdb = "rebar.Mdb";
    // Reset first, so that the 1 expected below can only come from the call under test. That call
    // returns 0 because it reads no text, and the ending is recognised in mixed case.
    f.building->get_database_channel()->mb_Rebar_Ready = 0;
    EXPECT_EQ(file->setup_table_member_rebar(folder, mdb, 1, 0, f.building.get()), 0);
    EXPECT_EQ(f.building->get_database_channel()->mb_Rebar_Ready, 1) << "left to the rebar database";

    CString extra = "etabs8_design_extra.txt";
    try {
        file->setup_table_member_rebar(folder, extra, 1, 0, f.building.get());
        ADD_FAILURE() << "one flexural block more than torsion blocks is refused";
    } catch (const CString& text) {
        // Compares the first line of the message with its line break: four beams were counted in
        // one phase and three in the other. What follows that line is not checked.
        EXPECT_EQ(text.Left(text.Find('\n') + 1).str(), "讀檔時失敗:phase0之梁數=4, 但phase1梁數=3\n");
    }
    // The flag was 1 after the call before, so the refused file must have cleared it.
    EXPECT_EQ(f.building->get_database_channel()->mb_Rebar_Ready, 0);
}

TEST(ForceFileFamily, FreshFilesAreNotReadyAndWriteTheirLines) {
    vorn_test::TempDir dir;
    CKT_ForceFile_ETABS8 etabs8;
    CKT_ForceFile_ETABS9 etabs9;
    CKT_ForceFile_ETABS2013 etabs2013;
    CKT_ForceFile_SAFE12 safe;
    CKT_ForceFile_SAP2000 sap;
    for (CKT_ForceFile* f : std::vector<CKT_ForceFile*>{&etabs8, &etabs9, &etabs2013, &safe, &sap})
        EXPECT_FALSE(f->forcefile_is_ready()) << f->GetRuntimeClass()->m_lpszClassName;
    // Closing a database that was never opened counts as success.
    EXPECT_EQ(etabs8.close_mdb_force(), 1);
    EXPECT_EQ(etabs9.close_mdb_rebar(), 1);
    EXPECT_EQ(etabs2013.get_field_name(CKT_ForceFile::FIELD_LOAD).str(), "CaseCombo");
    EXPECT_EQ(safe.get_field_name(CKT_ForceFile::FIELD_BEAM).str(), "Frame");
    EXPECT_EQ(safe.get_field_name(CKT_ForceFile::FIELD_STORY).str(), "");

    // Returns the text that one kind of force file writes about itself. modeCreate empties the
    // file on each call, so the same path serves all kinds, and the file is closed before it is
    // read back so that the text is complete.
    auto lines = [&](CKT_ForceFile& f, const char* rebar) {
        const std::string path = dir.file("talm.txt");
        {
            CStdioFile out;
            EXPECT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            CString name = rebar;
            f.write_talm(out, name);
            out.Close();
        }
        return vorn_test::read_bytes(path);
    };
    etabs8.set_filename("f.mdb");
    EXPECT_EQ(lines(etabs8, "r.txt"), "   FORCE FILE= f.mdb\n   REBAR FILE= r.txt\n");
    EXPECT_EQ(lines(etabs8, ""), "   FORCE FILE= f.mdb\n   REBAR FILE= \n");
    sap.set_filename("f.mdb");
    // The name r.txt is passed in here too, but this kind leaves the rebar line empty where ETABS
    // 8 prints the name.
    EXPECT_EQ(lines(sap, "r.txt"), "   FORCE FILE= f.mdb\n   REBAR FILE= \n") << "no fallback name";
    CKT_ForceFile_ETABS6 etabs6;
    // The file is opened by its full path, but the line written holds the bare file name.
    etabs6.open_file(CKT_ForceFile_ETABS6::FORCE, fixture("etabs6.out").c_str());
    EXPECT_EQ(lines(etabs6, ""), "   MODEL FILE=   \n   FORCE FILE=   etabs6.out\n   CONKER INPUT= \n   CONKER OUTPUT=\n");
    CKT_ForceFile_QUBEX s3d;
    CString path = fixture("s3d_small.s3d").c_str();
    s3d.read_Load_Combinations(path);
    EXPECT_EQ(lines(s3d, ""), "   FILE=   s3d_small.s3d\n");
}

}  // namespace etabs8_forces_test
