// Continuous beams take the analysis program's rebar through their members:
// each member reads its rows of the rebar database once, the union joins
// them along the chain; a member without rows leaves the union without.
#include <gtest/gtest.h>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_LoadingCombination.h"
#include "CVORN_Error.h"
#include "etabs_tables.h"
#include "forces_fixtures.h"

namespace union_rebar_test {

using namespace forces_test;

namespace {

const char* const REBAR_DB = "/memory/union_rebar.mdb";

// ETABS 9 beam summary rows: B'1 at 0 and 5 m (top 0.0012, 0.0013), 3F B1
// at 0 and 5 m (top 0.0021, 0.0022) unless left out.
void register_rebar(bool with_b1) {
    std::vector<std::vector<CString>> rows{
        beam_summary_row("3F/../x", "B'1", "0", "U1", 0.0012, "U1", 0.0001, "U1", 0.0001, 0.0, "U1", 0.0),
        beam_summary_row("3F/../x", "B'1", "5", "U1", 0.0013, "U1", 0.0001, "U1", 0.0001, 0.0, "U1", 0.0)};
    if (with_b1) {
        rows.push_back(beam_summary_row("3F/../x", "B1", "0", "U1", 0.0021, "U1", 0.0001, "U1", 0.0001, 0.0, "U1", 0.0));
        rows.push_back(beam_summary_row("3F/../x", "B1", "5", "U1", 0.0022, "U1", 0.0001, "U1", 0.0001, 0.0, "U1", 0.0));
    }
    CKT_AdoDataBase::register_memory_database(
        REBAR_DB, {{"Concrete Design 2 - Beam Summary Data", beam_summary_fields(false), std::move(rows)}});
}

CKT_Beam_RC_Union* rebar_union(fixture_building& f) {
    auto* file = new CKT_ForceFile_ETABS9;
    CString path = REBAR_DB;
    file->open_mdb_rebar(path, 1, 1);
    file->add_LoadingCombination_EQ("U1", CKT_LoadingCombination());
    f.building->get_database_channel()->add_forcefile(file);
    f.building->get_database_channel()->ml_Program = 5;
    return union_of_3f_beams(f);
}

}  // namespace

TEST(UnionRebar, MembersReadOnceAndJoinAlongTheChain) {
    register_rebar(true);
    fixture_building f;
    CKT_Beam_RC_Union* u = rebar_union(f);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->can_read_rebars(), 1) << "ETABS 9 always";
    ASSERT_EQ(u->read_rebars_ETABS9(), 1);
    // B'1 runs backwards: its 5 m record comes first.
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 500, 500, 1000}));
    ASSERT_EQ(u->mo_Extreme_Program.size(), 4u);
    const double expected[4] = {13.0, 12.0, 21.0, 22.0};
    for (size_t s = 0; s < 4; ++s) EXPECT_NEAR(u->mo_Extreme_Program[s].md_Ast, expected[s], 1e-9) << s;

    // Read again without the database: the members keep what they read and
    // the union only joins.
    CKT_AdoDataBase::unregister_memory_database(REBAR_DB);
    u->mo_Extreme_Program.clear();
    ASSERT_EQ(u->read_rebars_ETABS9(), 1);
    EXPECT_NEAR(u->mo_Extreme_Program[3].md_Ast, 22.0, 1e-9);
}

TEST(UnionRebar, AMemberWithoutRowsLeavesTheUnionWithoutRebar) {
    register_rebar(false);
    fixture_building f;
    CKT_Beam_RC_Union* u = rebar_union(f);
    ASSERT_NE(u, nullptr);
    CVORN_Error::Capture errors;
    EXPECT_EQ(u->read_rebars_ETABS9(), 0);
    CKT_AdoDataBase::unregister_memory_database(REBAR_DB);
    EXPECT_TRUE(u->mo_Extreme_Program.empty());
    bool named = false;
    for (const auto& r : errors.reports()) named = named || r.text.str().find("has no analysis rebar") != std::string::npos;
    EXPECT_TRUE(named);
    // Other programs: only a member with a rebar block lets the union read.
    f.building->get_database_channel()->ml_Program = 4;
    EXPECT_EQ(u->can_read_rebars(), 0);
    f.b1_3f->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, 1);
    EXPECT_EQ(u->can_read_rebars(), 1);
}

}  // namespace union_rebar_test
