// RC beams' and columns' rebar from the ETABS 9 and 2013 rebar databases:
// stations in station order, areas and steel per length scaled,
// combinations by name, a quoted beam name, and the members whose rows are
// missing.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_LoadingCombination.h"
#include "CKT_SectionRebar_Column.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "etabs_tables.h"
#include "forces_fixtures.h"

namespace member_rebar_database_test {

using namespace forces_test;

namespace {

// Names no file on disk, only an entry among the registered memory databases. It still ends in
// .mdb because open_mdb_rebar refuses other endings.
const char* const REBAR_DB = "/memory/rebar9.mdb";

// Registers the tables for as long as the object lives. Tests declare it before the building, so
// it is destroyed last and the force files never outlive their database. The flag picks table and
// field names of ETABS 2013 or of ETABS 9; the rows are the same for both.
struct rebar_database {
    explicit rebar_database(bool etabs2013) {
        std::vector<std::vector<CString>> rows;
        // B'1 of 3F/../x, written out of station order; B1 of 2F beside it.
        rows.push_back(beam_summary_row("3F/../x", "B'1", "5", "U2", 0.0013, "U1", 0.0009, "U2", 0.00051, 0.0007,
                                        "U9", 0.00021));
        rows.push_back(beam_summary_row("3F/../x", "B'1", "0", "U1", 0.0012, "U2", 0.0008, "U1", 0.00041, 0.0006,
                                        "U2", 0.00011));
        // The same beam name on the other story, with values far from the rest: a reader that
        // ignored the story would show a third station at 250.
        rows.push_back(beam_summary_row("2F", "B'1", "2.5", "U1", 0.5, "U1", 0.5, "U1", 0.5, 0.5, "U1", 0.5));
        CKT_AdoDataBase::register_memory_database(
            REBAR_DB, {{etabs2013 ? "Concrete Beam Summary - ACI 318-08" : "Concrete Design 2 - Beam Summary Data",
                        beam_summary_fields(etabs2013), std::move(rows)},
                       {etabs2013 ? "Concrete Column Summary - ACI 318-08" : "Concrete Design 1 - Column Summary Data",
                        column_summary_fields(etabs2013),
                        {{"3F/../x", "C1", "3", "U2", "0.0036", "U1", "0.00052", "U9", "0.00031"},
                         {"3F/../x", "C1", "0", "U1", "0.0032", "U2", "0.00042", "U1", "0.00021"}}}});
    }
    ~rebar_database() { CKT_AdoDataBase::unregister_memory_database(REBAR_DB); }
};

// Opens the beam and column tables, then adds the file to the building's channel. The database
// gives combinations by name only, so U1 and U2 are defined here by hand, in the order that makes
// them index 0 and 1. U9, which some rows name, is left out on purpose.
template <class File>
File* attach(CKT_Building& building) {
    auto* file = new File;
    CString path = REBAR_DB;
    try {
        file->open_mdb_rebar(path, 1, 1);
    } catch (const CString&) {
        // Refused: the file is attached without a rebar database.
    }
    file->add_LoadingCombination_EQ("U1", CKT_LoadingCombination());
    file->add_LoadingCombination_EQ("U2", CKT_LoadingCombination());
    building.get_database_channel()->add_forcefile(file);
    return file;
}

}  // namespace

TEST(BeamRebarDatabase, StationsValuesAndCombinationsOfHandMadeRows) {
    for (bool etabs2013 : {false, true}) {
        SCOPED_TRACE(etabs2013 ? "ETABS 2013" : "ETABS 9");
        rebar_database db(etabs2013);
        fixture_building f;
        CKT_ForceFile_ETABS9* file = etabs2013 ? attach<CKT_ForceFile_ETABS2013>(*f.building)
                                               : attach<CKT_ForceFile_ETABS9>(*f.building);
        // The design control is one object shared by all tests, so the factor is put back to 0
        // once the beam has been read.
        CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor = 0.5;
        CKT_Beam_RC& b = *f.bq_3f;
        ASSERT_EQ(etabs2013 ? b.read_rebars_ETABS2013() : b.read_rebars_ETABS9(), 1);
        CVORN_DesignCtl_BeamRC::get()->md_ETABS_Torsion_Factor = 0.0;
        // Station 5 m becomes 500 with the length scale of 100, although its row was written
        // first.
        EXPECT_EQ(*b.get_Loc_array(), (std::vector<double>{0.0, 500.0})) << "ordered by station";
        ASSERT_EQ(b.mo_Extreme_Program.size(), 2u);
        using E = CKT_Beam_Section_Rebar_Extreme;
        const E& s0 = b.mo_Extreme_Program[0];
        const E& s1 = b.mo_Extreme_Program[1];
        // Areas x 100², steel per length x 100 (a length scale of 100).
        EXPECT_NEAR(s0.md_Ast, 12.0, 1e-9);
        EXPECT_NEAR(s0.md_Asb, 8.0, 1e-9);
        EXPECT_NEAR(s0.md_Av_s, 0.041, 1e-12);
        // Longitudinal torsion steel is an area and scales like one: 0.0006 x 10000 = 6. The
        // stirrup values are areas per length: 0.00041 x 100 = 0.041.
        EXPECT_NEAR(s0.md_Al, 6.0, 1e-9);
        EXPECT_NEAR(s0.md_At_s, 0.011, 1e-12);
        // With the factor 0.5 the sum is 0.041 + 2 x 0.011 x 0.5 = 0.052.
        EXPECT_NEAR(s0.md_Avtt_s, 0.041 + 0.011, 1e-12) << "Av/s + 2 At/s x 0.5";
        EXPECT_NEAR(s1.md_Ast, 13.0, 1e-9);
        EXPECT_NEAR(s1.md_Av_s, 0.051, 1e-12);
        // Kind 1 marks a combination the force file knows, and ml_Load is its index there: 0 for
        // U1, 1 for U2.
        EXPECT_EQ(s0.mo_ID[E::ID_AST].ml_Type, 1);
        EXPECT_EQ(s0.mo_ID[E::ID_AST].ml_Load, 0);
        EXPECT_EQ(s0.mo_ID[E::ID_ASB].ml_Load, 1);
        EXPECT_EQ(s1.mo_ID[E::ID_AST].ml_Load, 1);
        // The location index follows the sorted stations, not the rows: station 5 is the first row
        // but gets index 1.
        EXPECT_EQ(s1.mo_ID[E::ID_AST].ml_Loc, 1);
        // A combination the force file does not know: kind 3, nothing added.
        EXPECT_EQ(s1.mo_ID[E::ID_AT_S].ml_Type, 3);
        EXPECT_EQ(file->get_LoadingCombination_EQ_count(), 2);
    }
}

TEST(BeamRebarDatabase, ABeamWithoutRowsOrWithoutATableReadsNothing) {
    rebar_database db(false);
    fixture_building f;
    attach<CKT_ForceFile_ETABS9>(*f.building);
    // B'1 of the same story does have rows, so a match on part of the name would show here.
    EXPECT_EQ(f.b1_3f->read_rebars_ETABS9(), 0) << "no rows of 3F/../x B1";
    EXPECT_TRUE(f.b1_3f->mo_Extreme_Program.empty());
    fixture_building g;
    // The tables carry ETABS 9 names, so the ETABS 2013 file throws when opened. attach swallows
    // that, and the reader later finds no table name to query.
    attach<CKT_ForceFile_ETABS2013>(*g.building);
    EXPECT_EQ(g.bq_3f->read_rebars_ETABS2013(), 0) << "the ETABS 2013 file refused the database: no beam table";
}

TEST(ColumnRebarDatabase, StationsAreasAndShearSteelOfHandMadeRows) {
    for (bool etabs2013 : {false, true}) {
        SCOPED_TRACE(etabs2013 ? "ETABS 2013" : "ETABS 9");
        rebar_database db(etabs2013);
        fixture_building f;
        if (etabs2013)
            attach<CKT_ForceFile_ETABS2013>(*f.building);
        else
            attach<CKT_ForceFile_ETABS9>(*f.building);
        CKT_Column_RC& c = *f.c1_3f;
        ASSERT_EQ(etabs2013 ? c.read_rebars_ETABS2013() : c.read_rebars_ETABS9(), 1);
        // The row of station 3 comes first in the table but must end up second, at 3 x 100 = 300.
        EXPECT_EQ(*c.get_Loc_array(), (std::vector<double>{0.0, 300.0}));
        ASSERT_EQ(c.get_SectionRebar_A().size(), 2u);
        const CKT_SectionRebar_Column& s0 = c.get_SectionRebar_A()[0];
        const CKT_SectionRebar_Column& s1 = c.get_SectionRebar_A()[1];
        EXPECT_NEAR(s0.md_As, 32.0, 1e-9);
        // The major shear column goes to s22 (0.00042 x 100 = 0.042) and the minor one to s33
        // (0.00021 x 100 = 0.021).
        EXPECT_NEAR(s0.md_Av_s22, 0.042, 1e-12);
        EXPECT_NEAR(s0.md_Av_s33, 0.021, 1e-12);
        EXPECT_NEAR(s1.md_As, 36.0, 1e-9);
        // The entries of mo_ID follow the table's combinations: 0 the PMM one, 1 major shear, 2
        // minor shear.
        EXPECT_EQ(s1.mo_ID[0].ml_Load, 1);
        EXPECT_EQ(s1.mo_ID[0].ml_Loc, 1);
        EXPECT_EQ(s0.mo_ID[1].ml_Load, 1);
        EXPECT_EQ(s1.mo_ID[2].ml_Type, 3) << "U9 is no combination of the file";

        // No rows for 2F C1: nothing read, the column keeps its stations.
        *f.c1_2f->get_Loc_array() = {0.0, 400.0};
        EXPECT_EQ(etabs2013 ? f.c1_2f->read_rebars_ETABS2013() : f.c1_2f->read_rebars_ETABS9(), 0);
        EXPECT_EQ(*f.c1_2f->get_Loc_array(), (std::vector<double>{0.0, 400.0}));
        EXPECT_TRUE(f.c1_2f->get_SectionRebar_A().empty());
    }
}

}  // namespace member_rebar_database_test
