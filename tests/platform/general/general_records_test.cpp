// The material and design-parameter records of the general library, the
// model-wide defaults and the rebar table.
#include <gtest/gtest.h>

#include "CExtraRule_Beam.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_TALM_Globals.h"
#include "floor_frame_fixtures.h"

namespace {

// Checks the defaults of the design records, how they survive storing, and how they answer bad
// indexes or text. The round-trip tests share one path: fill a record, turn it into bytes with
// floor_frame_test::store, load those into a fresh record and compare the two. The material tests
// take their sample from this helper. The tests of the model-wide defaults and the rebar table
// work on shared objects obtained through get(), so they put back or keep the state that other
// tests may rely on.
void make_concrete(CKT_Material& m) {
    m.set_name("C280");
    m.set_Weight(0.0024);
    m.set_fc(280);
    m.set_fy(4200);
    m.set_fys(2800);
    m.set_Mass(2.4483e-6);
    m.set_E(250998);
    m.set_Poisson(0.2);
    m.set_Es(2.0e6);
    m.set_ecu(0.0035);
    m.set_name_output("FC280");
}

// Compares everything make_concrete sets except the record name, which callers check themselves
// where it matters. Exact equality is right even for the doubles, since storing and copying must
// not change a value.
void expect_same_values(const CKT_Material& a, const CKT_Material& b) {
    EXPECT_EQ(a.get_Weight(), b.get_Weight());
    EXPECT_EQ(a.get_fc(), b.get_fc());
    EXPECT_EQ(a.get_fy(), b.get_fy());
    EXPECT_EQ(a.get_fys(), b.get_fys());
    EXPECT_EQ(a.get_Mass(), b.get_Mass());
    EXPECT_EQ(a.get_E(), b.get_E());
    EXPECT_EQ(a.get_Poisson(), b.get_Poisson());
    EXPECT_EQ(a.get_Es(), b.get_Es());
    EXPECT_EQ(a.get_ecu(), b.get_ecu());
    EXPECT_EQ(a.get_name_output(), b.get_name_output());
}

TEST(Material, NewMaterialCarriesTheDesignCodeModulusAndStrain) {
    CKT_Material m;
    m.set_name("C350");
    // A new material already has these two values, while its strength stays 0 until set.
    EXPECT_EQ(m.get_Es(), 2.04e6);
    EXPECT_EQ(m.get_ecu(), 0.003);
    EXPECT_EQ(m.get_fc(), 0.0);
    // Without an output name reports list the record name.
    EXPECT_EQ(m.get_name_output(), "C350");
    m.set_name_output("FC350");
    EXPECT_EQ(m.get_name_output(), "FC350");
}

TEST(Material, ArchiveRoundTripKeepsEveryValue) {
    CKT_Material m;
    make_concrete(m);
    CKT_Material back;
    // The sample's Es of 2.0e6 and ecu of 0.0035 differ from the 2.04e6 and 0.003 that back starts
    // with, so a value left out of the archive would show.
    floor_frame_test::load(floor_frame_test::store(m), back);
    EXPECT_EQ(back.get_name(), "C280");
    expect_same_values(back, m);
}

TEST(Material, CopyAndDuplicateTakeTheValues) {
    CKT_Material m;
    make_concrete(m);
    CKT_Material copy;
    copy.copy(&m);
    EXPECT_EQ(copy.get_name(), "C280");
    expect_same_values(copy, m);

    // The caller owns the duplicate, hence the unique_ptr. It comes back as a CRecord, and the
    // cast proves that the material type was kept.
    std::unique_ptr<CRecord> dup(m.duplicate());
    auto* material = dynamic_cast<CKT_Material*>(dup.get());
    ASSERT_NE(material, nullptr);
    expect_same_values(*material, m);
}

TEST(ParameterRecords, BeamDefaultsAndRoundTrip) {
    CKT_Parameter_RC_Beam p;
    EXPECT_EQ(REBAR_NAME(p.get_Rebar(0)), "#7");
    EXPECT_EQ(REBAR_NAME(p.get_Rebar(2)), "#7");
    EXPECT_EQ(REBAR_NAME(p.get_Stirrup()), "#4");
    EXPECT_EQ(REBAR_NAME(p.get_Tor()), "#4");
    EXPECT_EQ(p.get_Stirrup_Max_LR(), 20.0);
    EXPECT_EQ(p.get_Stirrup_Max_M(), 15.0);
    EXPECT_EQ(p.mo_ExtraRule.get_kind(), CExtraRule_Beam::KIND_BEAM);
    // The bar slots are 0 to 2. Any slot past them gives -1, the same id an unknown bar name gets.
    EXPECT_EQ(p.get_Rebar(3), -1);

    p.set_prevfix("3");
    // Three different sizes, so that slots stored in the wrong order cannot compare equal.
    p.set_Rebar(0, REBAR_ID("#8"));
    p.set_Rebar(1, REBAR_ID("#6"));
    p.set_Rebar(2, REBAR_ID("#5"));
    p.set_Stirrup(REBAR_ID("#3"));
    p.set_Tor(REBAR_ID("#5"));
    p.set_Stirrup_Max_LR(12.5);
    p.set_Stirrup_Max_M(17.5);
    p.stirrup.md_End_Range_Factor_H = 2.0;
    // A rule takes exactly twelve counts; a shorter list is refused.
    p.mo_ExtraRule.set_data({2, 2, 2, 2, 2, 2, 0, 0, 0, 8, 8, 8});
    CKT_Parameter_RC_Beam back;
    floor_frame_test::load(floor_frame_test::store(p), back);
    EXPECT_TRUE(back == p);
    // Looks at one slot directly, so the test does not rest on the record's own comparison alone.
    EXPECT_EQ(REBAR_NAME(back.get_Rebar(1)), "#6");
}

TEST(ParameterRecords, ColumnDefaultsAndRoundTrip) {
    CKT_Parameter_RC_Column p;
    EXPECT_EQ(REBAR_NAME(p.get_Rebar(0)), "#8");
    EXPECT_EQ(REBAR_NAME(p.get_Stirrup(CKT_Parameter_RC_Column::ZONE_JOINT)), "#4");
    EXPECT_EQ(p.get_Spacing(CKT_Parameter_RC_Column::ZONE_JOINT), 10.0);
    EXPECT_EQ(p.get_Spacing(CKT_Parameter_RC_Column::ZONE_CONFINED), 10.0);
    EXPECT_EQ(p.get_Spacing(CKT_Parameter_RC_Column::ZONE_MIDDLE), 15.0);
    // A zone outside the three gives -1 as bar id, and the next line shows that the spacing is
    // then 0.0.
    EXPECT_EQ(p.get_Stirrup(3), -1);
    EXPECT_EQ(p.get_Spacing(-1), 0.0);

    p.set_prevfix("C2");
    p.set_Rebar(1, REBAR_ID("#10"));
    p.set_Stirrup(CKT_Parameter_RC_Column::ZONE_MIDDLE, REBAR_ID("#5"));
    // Changes one zone only, from the default 10.0 to 9.5, so the other zones must come back with
    // their defaults.
    p.set_Spacing(CKT_Parameter_RC_Column::ZONE_CONFINED, 9.5);
    CKT_Parameter_RC_Column back;
    floor_frame_test::load(floor_frame_test::store(p), back);
    EXPECT_TRUE(back == p);
    EXPECT_EQ(back.get_prevfix(), "C2");
}

TEST(ParameterRecords, SlabRoundTrip) {
    CKT_Parameter_RC_Slab p;
    // The two thicknesses differ, so reading them in swapped order would fail.
    p.set_Thickness(15);
    p.set_Thickness_Lower(12);
    CKT_Parameter_RC_Slab back;
    floor_frame_test::load(floor_frame_test::store(p), back);
    EXPECT_EQ(back.get_Thickness(), 15);
    EXPECT_EQ(back.get_Thickness_Lower(), 12);
}

TEST(MaterialProperties, DefaultsAndRoundTrip) {
    CVORN_Material_Properties m;
    EXPECT_EQ(m.get_fc(), 280.0);
    EXPECT_EQ(m.get_fy(), 4200.0);
    EXPECT_EQ(m.get_fys(), 2800.0);
    EXPECT_EQ(m.get_fyl(), 2800.0);
    for (int i : {CVORN_Material_Properties::COVER_TOP, CVORN_Material_Properties::COVER_BOTTOM,
                  CVORN_Material_Properties::COVER_LEFT, CVORN_Material_Properties::COVER_RIGHT,
                  CVORN_Material_Properties::COVER_COLUMN})
        EXPECT_EQ(m.get(i), 4.0) << i;
    EXPECT_EQ(m.get(CVORN_Material_Properties::AGGREGATE), 2.5);
    EXPECT_EQ(m.get(10), 0.0);

    // Gives each index its own value, 100 plus the index, so index 9 must read 109 after loading.
    for (int i = 0; i < CVORN_Material_Properties::COUNT; ++i) m.set(i, 100.0 + i);
    // A write at index 10 must not spill into its neighbour, which is read back below.
    m.set(10, 1.0);
    CVORN_Material_Properties back;
    floor_frame_test::load(floor_frame_test::store(m), back);
    EXPECT_TRUE(back == m);
    EXPECT_EQ(back.get(9), 109.0);
}

TEST(TalmGlobals, BottomAndUpperStoryDefaultsDiffer) {
    CVORN_TALM_Globals* g = CVORN_TALM_Globals::get();
    // The object is shared by the whole process, so it is reset before its defaults are read.
    g->reset();
    // The argument picks the story: 1 is the bottom one, 0 the upper ones.
    const CKT_Parameter_RC_Beam& girder_bottom = g->get_Parameter_RC_Girder(1);
    const CKT_Parameter_RC_Beam& girder_upper = g->get_Parameter_RC_Girder(0);
    const CKT_Parameter_RC_Beam& beam_bottom = g->get_Parameter_RC_Beam(1);
    const CKT_Parameter_RC_Beam& beam_upper = g->get_Parameter_RC_Beam(0);

    EXPECT_EQ(REBAR_NAME(girder_bottom.get_Rebar(0)), "#8");
    EXPECT_EQ(REBAR_NAME(girder_upper.get_Rebar(0)), "#7");
    EXPECT_EQ(REBAR_NAME(beam_bottom.get_Rebar(0)), "#7");
    EXPECT_EQ(REBAR_NAME(beam_upper.get_Rebar(0)), "#6");
    EXPECT_EQ(REBAR_NAME(beam_upper.get_Stirrup()), "#3");

    // Girders: the story's girder spacing and end zones; beams: the beam
    // ones.
    for (const CKT_Parameter_RC_Beam* p : {&girder_bottom, &girder_upper}) {
        EXPECT_EQ(p->get_Stirrup_Max_LR(), 20.0);
        // Girders get 10.0 here, although a beam record made on its own starts with 15.0.
        EXPECT_EQ(p->get_Stirrup_Max_M(), 10.0);
        EXPECT_EQ(p->stirrup.md_End_Range_Factor_H, 2.0);
        EXPECT_EQ(p->mo_ExtraRule.get_kind(), CExtraRule_Beam::KIND_GIRDER);
    }
    for (const CKT_Parameter_RC_Beam* p : {&beam_bottom, &beam_upper}) {
        EXPECT_EQ(p->get_Stirrup_Max_M(), 15.0);
        EXPECT_EQ(p->stirrup.md_End_Range_Factor_H, 0.0);
        EXPECT_EQ(p->mo_ExtraRule.get_kind(), CExtraRule_Beam::KIND_BEAM);
    }
    // The order the settings dialog lists them in.
    EXPECT_EQ(g->get_Parameter_RC_Beam_Record(0), &girder_bottom);
    // Addresses are compared, not values: the list must hand out the very records the getters
    // return, so an edit through either reaches both. Index 3 is the last, and 4 gives null.
    EXPECT_EQ(g->get_Parameter_RC_Beam_Record(3), &beam_upper);
    EXPECT_EQ(g->get_Parameter_RC_Beam_Record(4), nullptr);
    // The column record has no story variants and equals a newly made one.
    EXPECT_TRUE(g->get_Parameter_RC_Column() == CKT_Parameter_RC_Column());

    // Changes the shared record so that the reset has something to undo: 8.0 must return to 10.0.
    // This also leaves the defaults in place for later tests.
    g->get_Parameter_RC_Girder(1).set_Stirrup_Max_M(8.0);
    g->reset();
    EXPECT_EQ(g->get_Parameter_RC_Girder(1).get_Stirrup_Max_M(), 10.0);
}

TEST(ExtraRuleBeam, TextRoundTrip) {
    CExtraRule_Beam rule;
    rule.set_default(CExtraRule_Beam::KIND_BEAM);
    ASSERT_EQ(rule.set_data({2, 3, 2, 2, 2, 2, 0, 12, 0, 0, 10, 0}), 1);
    CString text;
    rule.write_data(text);
    EXPECT_EQ(text, "2, 3, 2, 2, 2, 2, 0, 12, 0, 0, 10, 0");

    CExtraRule_Beam back;
    EXPECT_EQ(back.read_data(text.GetString(), CExtraRule_Beam::KIND_GIRDER), 1);
    // Only the counts are compared, because the text holds no kind and the reader was passed a
    // different one from the rule's.
    EXPECT_EQ(back.get_data(), rule.get_data());
    // Blanks and tabs separate as well as commas.
    EXPECT_EQ(back.read_data("1 1\t1,1 1 1 1 1 1 1 1 7", CExtraRule_Beam::KIND_GIRDER), 1);
    // The last count is the only 7, so finding it at index 11 shows that the mixed separators gave
    // twelve numbers.
    EXPECT_EQ(back.get_data()[11], 7);
}

TEST(ExtraRuleBeam, AnythingButTwelveCountsGivesTheDefault) {
    const struct {
        const char* text;
    } cases[] = {
        {"1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1"},         // eleven
        {"1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1"},   // thirteen
        {"1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, x"},      // not a number
        {"1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1"},     // a negative count
        {"1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 99999999999"},
        {""},
    };
    for (const auto& c : cases) {
        CExtraRule_Beam rule;
        // Starting from fives tells the outcomes apart: a 5 left at the front would mean the old
        // rule was kept, a 1 that part of the text was taken, and 0 is the beam default.
        rule.set_data({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
        EXPECT_EQ(rule.read_data(c.text, CExtraRule_Beam::KIND_BEAM), 0) << c.text;
        EXPECT_EQ(rule.get_kind(), CExtraRule_Beam::KIND_BEAM) << c.text;
        EXPECT_EQ(rule.get_data()[0], 0) << c.text;
    }
    CExtraRule_Beam rule;
    // Three counts are refused as a whole, so the first stays 0 instead of becoming 1.
    EXPECT_EQ(rule.set_data({1, 2, 3}), 0);
    EXPECT_EQ(rule.get_data()[0], 0);
}

TEST(ExtraRuleBeam, ArchiveRoundTrip) {
    CExtraRule_Beam rule;
    rule.set_default(CExtraRule_Beam::KIND_BEAM);
    // Twelve distinct counts, so a changed order would be noticed as well as a lost one.
    rule.set_data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CExtraRule_Beam back;
    floor_frame_test::load(floor_frame_test::store(rule), back);
    EXPECT_TRUE(back == rule);
}

TEST(RebarTable, ActiveTableListsTheBarSizesInOrder) {
    CVORN_RebarTableCtl* ctl = CVORN_RebarTableCtl::get();
    const CVORN_RebarTable* table = ctl->get_active_table();
    EXPECT_EQ(table->get_name(), "CNS 560 A2006");
    ASSERT_EQ(table->get_count(), 9);
    EXPECT_EQ(REBAR_NAME(0), "#3");
    EXPECT_EQ(REBAR_NAME(8), "#11");
    // Ids are positions in the table, which starts at #3, so #8 has id 8 - 3 = 5.
    EXPECT_EQ(REBAR_ID("#8"), 5);
    // The area is the rounded table figure: computing it from the 2.54 diameter gives about
    // 5.06707, which this tolerance would reject.
    EXPECT_NEAR(REBAR_AREA(5), 5.067, 1e-9);
    EXPECT_NEAR(REBAR_DIAMETER(5), 2.54, 1e-9);
    EXPECT_NEAR(REBAR_WEIGHT(5), 3.98, 1e-9);
    // Unknown sizes and names.
    EXPECT_EQ(REBAR_NAME(-1), "");
    EXPECT_EQ(REBAR_NAME(9), "");
    EXPECT_EQ(REBAR_AREA(9), 0.0);
    EXPECT_EQ(REBAR_ID("D25"), -1);
    // An unknown table name returns 0 and leaves the active table as it was, which the next line
    // checks by address.
    EXPECT_EQ(ctl->set_active_table("ASTM"), 0);
    EXPECT_EQ(ctl->get_active_table(), table);
    EXPECT_EQ(ctl->set_active_table("CNS 560 A2006"), 1);
}

}  // namespace
