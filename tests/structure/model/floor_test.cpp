// The story: its lists and defaults, filing members, counts, the material
// block, the name prefixes, its label, emptying and its stored form.
#include <gtest/gtest.h>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_Wall.h"
#include "CMemFile.h"
#include "CVORN_Error.h"
#include "CVORN_Isolator.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "building_fixtures.h"
#include "model_builder.h"
#include "record_archive.h"

namespace {

// Makes a named record on the heap. The tests hand each one to a story through add_record and
// never delete it themselves.
template <class T>
T* named(const char* name) {
    auto* r = new T;
    r->set_name(name);
    return r;
}

TEST(Floor, ANewStoryHasItsListsAndDefaults) {
    CKT_Floor s;
    long group = 0, rank = 0;
    // A group and rank of -1 mean that the story is in no floor group yet.
    s.floorgroup_get_id(RUNTIME_CLASS(CKT_Column), group, rank);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(rank, -1);
    EXPECT_EQ(s.floorgroup_get_id(RUNTIME_CLASS(CKT_Brace)), CVORN_FloorGroupID(-1, -1));
    EXPECT_TRUE(s.get_Columns().is_empty());
    EXPECT_TRUE(s.get_Isolators().is_empty());
    ASSERT_NE(s.get_Group_Beams(), nullptr);
    ASSERT_NE(s.get_Group_Columns(), nullptr);
    EXPECT_EQ(s.get_Group_Beams()->get_name(), "群組-梁");
    EXPECT_EQ(s.get_Group_Columns()->get_name(), "群組-柱");
    // Both group lists start hidden, and their visibility check goes through the father.
    for (CRecord* list : {static_cast<CRecord*>(s.get_Group_Beams()), static_cast<CRecord*>(s.get_Group_Columns())}) {
        EXPECT_EQ(list->get_mmVisible(), 0);
        EXPECT_TRUE(list->get_Visible_Check_by_Father());
        EXPECT_EQ(list->get_TreeNodeType(), 0x1002);
    }

    // Fields: the record itself, then the six lists in order; every list
    // hangs under the story.
    const char* names[] = {"Column", "Beam", "Brace", "Wall", "群組-梁", "群組-柱"};
    ASSERT_EQ(s.get_fieldcount(), 7);
    // Field 0 is the story itself, so list i is field i + 1, and the count is 1 + 6 = 7.
    for (long i = 0; i < 6; ++i) {
        EXPECT_EQ(s.get_field(i + 1)->get_name(), names[i]);
        EXPECT_EQ(s.get_field(i + 1)->get_father(), &s);
    }
    // The isolator list is kept outside the tree: it has no father and is not among the seven
    // fields.
    EXPECT_EQ(s.get_Isolators().get_father(), nullptr);

    // Beams and girders start from different rules. The largest stirrup spacing at the ends is 20
    // for both, but in the middle it is 15 for beams and 10 for girders. The end range by height
    // is 0 against 2, and the extra rule is 1 against 0.
    const CKT_Parameter_RC_Beam& beam = *s.get_mpParameter_RC_Beam();
    const CKT_Parameter_RC_Beam& girder = *s.get_mpParameter_RC_Girder();
    EXPECT_EQ(beam.get_Stirrup_Max_LR(), 20.0);
    EXPECT_EQ(beam.get_Stirrup_Max_M(), 15.0);
    EXPECT_EQ(beam.stirrup.md_End_Range_Factor_H, 0.0);
    EXPECT_EQ(beam.stirrup.md_End_Range_Factor_Ln, 0.25);
    EXPECT_EQ(beam.mo_ExtraRule.get_kind(), 1);
    EXPECT_EQ(girder.get_Stirrup_Max_LR(), 20.0);
    EXPECT_EQ(girder.get_Stirrup_Max_M(), 10.0);
    EXPECT_EQ(girder.stirrup.md_End_Range_Factor_H, 2.0);
    EXPECT_EQ(girder.stirrup.md_End_Range_Factor_Ln, 0.25);
    EXPECT_EQ(girder.mo_ExtraRule.get_kind(), 0);
    EXPECT_EQ(s.get_Amplify_Rebar_Beam_RC().get(9), 1.0);
}

TEST(Floor, RecordsAreFiledByKind) {
    CKT_Floor s;
    auto* column = named<CKT_Column_RC>("C1");
    auto* beam = named<CKT_Beam_RC>("B1");
    auto* brace = named<CKT_Brace>("K1");
    auto* wall = named<CKT_Wall>("W1");
    auto* isolator = named<CVORN_Isolator>("I1");
    auto* beam_group = named<CKT_Group_Beam>("G1");
    auto* column_group = named<CKT_Group_Column>("CG1");
    // add_record picks the list from the record's class, so one call serves all seven kinds, and
    // it answers 1 when the record was filed.
    for (CRecord* r : std::initializer_list<CRecord*>{column, beam, brace, wall, isolator, beam_group, column_group})
        EXPECT_EQ(s.add_record(r), 1);
    EXPECT_EQ(s.get_column("C1"), column);
    EXPECT_EQ(s.get_beam("B1"), beam);
    EXPECT_EQ(s.get_brace("K1"), brace);
    EXPECT_EQ(s.get_wall("W1"), wall);
    EXPECT_EQ(s.get_Isolators().get_list(), std::vector<CVORN_Isolator*>{isolator});
    EXPECT_EQ(s.floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G1"), beam_group);
    EXPECT_EQ(s.floorgroup_search_group(RUNTIME_CLASS(CKT_Column), "CG1"), column_group);
    // The column side holds just "CG1", so "g1" finds nothing there. A brace belongs to neither
    // side, so the next search gives null although a group of that name exists.
    EXPECT_EQ(s.floorgroup_search_group(RUNTIME_CLASS(CKT_Column), "g1"), nullptr);
    EXPECT_EQ(s.floorgroup_search_group(RUNTIME_CLASS(CKT_Brace), "CG1"), nullptr);
    // Members find their story through their list.
    EXPECT_EQ(brace->get_ancestor(RUNTIME_CLASS(CKT_Floor)), &s);
    EXPECT_EQ(wall->get_ancestor(RUNTIME_CLASS(CKT_Floor)), &s);

    // A record of a kind the story does not hold is refused with 0 and gets no father. It lives on
    // the stack here, so the story must not keep it.
    CKT_Structure other;
    EXPECT_EQ(s.add_record(&other), 0);
    EXPECT_EQ(s.add_record(nullptr), 0);
    EXPECT_EQ(other.get_father(), nullptr);
}

TEST(Floor, MemberLookupByKind) {
    // The message service is shared by the whole program. It is reset before the test so that old
    // messages are not counted, and again at the end so that none are left behind.
    vorn::MessageService::get().reset();
    CKT_Floor s;
    // All three members carry the same name, so only the kind can tell them apart.
    auto* column = named<CKT_Column_RC>("X");
    auto* beam = named<CKT_Beam_RC>("X");
    auto* brace = named<CKT_Brace>("X");
    s.add_record(column);
    s.add_record(beam);
    s.add_record(brace);
    EXPECT_EQ(s.get_member(MEMBER_COLUMN, "X"), column);
    EXPECT_EQ(s.get_member(MEMBER_BEAM, "X"), beam);
    EXPECT_EQ(s.get_member(MEMBER_BRACE, "X"), brace);
    EXPECT_EQ(s.get_member(MEMBER_BEAM, "Y"), nullptr);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
    // A name that is not found gives null without a word, but a kind that get_member does not
    // serve gives null and a message. Walls are looked up with get_wall instead.
    EXPECT_EQ(s.get_member(MEMBER_WALL, "X"), nullptr);
    auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "type error");
    vorn::MessageService::get().reset();
}

TEST(Floor, CountsAndEmptiness) {
    CKT_Floor s;
    EXPECT_EQ(s.is_empty(), 1);
    s.add_record(new CKT_Brace);
    s.add_record(new CKT_Wall);
    // Braces and walls do not count here: a story that holds nothing else is still empty.
    EXPECT_EQ(s.is_empty(), 1);
    s.add_record(new CKT_Beam_RC);
    s.add_record(new CKT_Beam_ST);
    // A plain CKT_Beam is neither concrete nor steel. It counts in the total alone, which is why 3
    // is more than 1 + 1.
    s.add_record(new CKT_Beam);
    EXPECT_EQ(s.is_empty(), 0);
    long all = 0, rc = 0, steel = 0;
    s.get_beam_count(all, rc, steel);
    EXPECT_EQ(all, 3);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(steel, 1);
    s.add_record(new CKT_Column_ST);
    s.add_record(new CKT_Column_ST);
    // The same variables are used again. The count overwrites them, so the 3 and 1 from the beams
    // do not add to the columns.
    s.get_column_count(all, rc, steel);
    EXPECT_EQ(all, 2);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(steel, 2);
}

TEST(Floor, EmptyDropsBeamsColumnsAndGroupLists) {
    CKT_Floor s;
    s.add_record(new CKT_Beam_RC);
    s.add_record(new CKT_Column_RC);
    s.add_record(new CKT_Brace);
    s.add_record(new CKT_Wall);
    s.add_record(new CVORN_Isolator);
    s.add_record(new CKT_Group_Beam);
    // Beams and columns are dropped from lists that stay, but the two group lists go away
    // altogether. Callers must therefore expect null from get_Group_Beams and get_Group_Columns
    // after this call. Braces, walls and isolators are kept.
    s.empty();
    EXPECT_TRUE(s.get_Beams().is_empty());
    EXPECT_TRUE(s.get_Columns().is_empty());
    EXPECT_EQ(s.get_Braces().get_count(), 1);
    EXPECT_EQ(s.get_Walls().get_count(), 1);
    EXPECT_EQ(s.get_Isolators().get_count(), 1);
    EXPECT_EQ(s.get_Group_Beams(), nullptr);
    EXPECT_EQ(s.get_Group_Columns(), nullptr);
    EXPECT_EQ(s.get_fieldcount(), 5);  // the lists gone from the tree too
    // With no group list left, the search answers null instead of failing.
    EXPECT_EQ(s.floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G"), nullptr);
    // A group given afterwards gets both lists back, in their places.
    s.add_record(named<CKT_Group_Column>("CG"));
    // Adding a column group brings back the beam list as well. That keeps the order of the fields:
    // beam groups at 5 and column groups at 6, as in a new story.
    ASSERT_NE(s.get_Group_Beams(), nullptr);
    EXPECT_EQ(s.get_field(5L), s.get_Group_Beams());
    EXPECT_EQ(s.get_field(6L), s.get_Group_Columns());
    EXPECT_EQ(s.get_Group_Columns()->get_count(), 1);
}

TEST(Floor, CopyingIsRefused) {
    vorn::MessageService::get().reset();
    CKT_Floor a, b;
    a.set_name("A");
    b.set_name("B");
    // The copy leaves the target as it was and reports a message; the name "A" shows that nothing
    // was taken from the other story.
    a.copy(&b);
    EXPECT_EQ(a.get_name(), "A");
    auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "NG:");
    vorn::MessageService::get().reset();
}

TEST(Floor, UpdateShowsTheHeightButKeepsTheName) {
    auto b = vorn_test::model_builder().story("3F", 320.7).story("2F", 300).build();
    CKT_Floor* s = b->get_floor("3F");
    CString label;
    // Until the first update the label is the bare name.
    s->get_name_display(label);
    EXPECT_EQ(label, "3F");
    EXPECT_EQ(s->update(), 1);
    // The second update must not add the height again, so the label has to be made from the name
    // and not from the previous label.
    EXPECT_EQ(s->update(), 1);
    s->get_name_display(label);
    // The height is cut, not rounded: 320.7 shows as 320, and -12.9 further down shows as -12.
    EXPECT_EQ(label, "3F (樓高320)");
    EXPECT_EQ(s->get_name(), "3F");
    // Lookup by name still works because the height goes into the label and never into the name.
    EXPECT_EQ(b->get_floor("3F"), s);
    s->set_Height(-12.9);
    // The new height shows without another update.
    s->get_name_display(label);
    EXPECT_EQ(label, "3F (樓高-12)");
}

TEST(Floor, TheBaseStoryIsKnownByItsExactName) {
    CKT_Floor s;
    // Neither a different case nor a trailing space is forgiven.
    const struct {
        const char* name;
        int base;
    } cases[] = {{"Dummy-Base", 1}, {"dummy-base", 0}, {"Dummy-Base ", 0}, {"", 0}};
    for (const auto& c : cases) {
        s.set_name(c.name);
        EXPECT_EQ(s.is_dummy_base(), c.base) << c.name;
    }
}

TEST(Floor, BeamPrefixes) {
    struct Case {
        const char* name;
        long mode;
        const char* prefix;
    };
    // Mode 0 drops a single closing F or f, so "RF" gives "R" and "B1F" gives "B1". An F at the
    // front stays, as in "F2". The other modes tried, 1 and 7, keep the name whole.
    const Case cases[] = {
        {"12F", 0, "12"}, {"F2", 0, "F2"}, {"12F", 1, "12F"}, {"B1F", 0, "B1"},
        {"RF", 0, "R"},   {"3f", 0, "3"},  {"R1", 0, "R1"},   {"3F", 7, "3F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKT_Floor s;
        s.set_name(c.name);
        EXPECT_EQ(s.cal_prefix_beam(c.mode), c.prefix);
        // The result is also stored for both beams and girders, so the two always carry the same
        // prefix after this call.
        EXPECT_EQ(s.get_mpParameter_RC_Beam()->get_prevfix(), c.prefix);
        EXPECT_EQ(s.get_mpParameter_RC_Girder()->get_prevfix(), c.prefix);
    }
}

TEST(Floor, ColumnPrefixes) {
    // Elevations: 1F 300, 2F 600, 3F 900.
    auto b = vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 300).build();
    CKT_Floor* top = b->get_floor("3F");
    CKT_Floor* middle = b->get_floor("2F");
    CKT_Floor* bottom = b->get_floor("1F");
    struct Case {
        CKT_Floor* story;
        long mode;
        const char* prefix;
    };
    // Modes 0 and 1 name the story below, without and with its F: 3F gives "2" or "2F". The bottom
    // story has none below, so it uses its own name with "-1" added. Mode 2 is the story's own
    // name. Mode 3 runs from the elevation of the story below to its own, 300 to 600 for 2F, while
    // the top and bottom stories show just their own. Mode 4 gives an empty prefix.
    const Case cases[] = {
        {top, 0, "2"},           {bottom, 0, "1-1"},         {top, 1, "2F"},
        {bottom, 1, "1F-1"},     {middle, 2, "2F"},          {middle, 3, "EL 300~EL 600"},
        {top, 3, "ABOVE EL900"}, {bottom, 3, "BELOW EL300"}, {middle, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.story->get_name().str() << " mode " << c.mode);
        // The old value shows that the result is written even when it is empty, as in mode 4.
        c.story->get_mpParameter_RC_Column()->set_prevfix("old");
        EXPECT_EQ(c.story->cal_prefix_column(c.mode), c.prefix);
        EXPECT_EQ(c.story->get_mpParameter_RC_Column()->get_prevfix(), c.prefix);
    }
}

TEST(Floor, ABadElevationFormatIsReportedNotUsed) {
    auto b = vorn_test::model_builder().story("2F", 300).story("1F", 300).build();
    // 2F is the top story here, so mode 3 takes this format. It has one elevation to print, and
    // the format asks for two texts.
    b->get_DrawCtl_Column()->set_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_TOP, "EL %s%s");
    CVORN_Error::Capture capture;
    EXPECT_EQ(b->get_floor("2F")->cal_prefix_column(3), "");
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Floor::cal_prefix_column");
    // A story outside a building has no formats.
    CKT_Floor loose;
    EXPECT_EQ(loose.cal_prefix_column(3), "");
    EXPECT_EQ(capture.count(), 2u);
}

TEST(Floor, MaterialComesFromTheFirstRCMember) {
    CKT_Material concrete, other;
    concrete.set_name("C280");
    concrete.set_fc(280);
    concrete.set_fy(4200);
    concrete.set_fys(2800);
    other.set_fc(350);
    // The sections and materials are declared before the story, so they outlive the members that
    // point at them.
    CKT_Frame_Section beam_section, column_section;
    beam_section.set_pMaterial(&concrete);
    column_section.set_pMaterial(&other);

    CKT_Floor s;
    s.set_name("3F");
    s.set_Height(320);
    s.set_mdElevation(960);
    auto* steel = new CKT_Beam_ST;
    steel->set_pFrame_Section(&beam_section);
    s.add_record(steel);
    // The steel beam has a section with a material, but it is passed over. With no concrete member
    // there is nothing to take, so the answer is 0 and list_2_string leaves the text untouched.
    EXPECT_EQ(s.init_material_properties(), 0);
    CString text = "x";
    s.list_2_string(text);
    EXPECT_EQ(text, "x");

    auto* column = new CKT_Column_RC;
    column->set_pFrame_Section(&column_section);
    s.add_record(column);
    // With no concrete beam in the story, the concrete column supplies the material, fc 350.
    EXPECT_EQ(s.init_material_properties(), 1);
    EXPECT_EQ(s.get_Material_Properties().get_fc(), 350);

    // This beam is added after the column and still wins: concrete beams are asked before columns,
    // so fc goes from 350 to 280.
    auto* beam = new CKT_Beam_RC;
    beam->set_pFrame_Section(&beam_section);
    s.add_record(beam);
    // The cover is set by hand before the second call, to show that taking the strengths from a
    // material does not reset the other values in the block.
    s.get_Material_Properties().set(CVORN_Material_Properties::COVER_TOP, 4.0);
    EXPECT_EQ(s.init_material_properties(), 1);
    const CVORN_Material_Properties& m = s.get_Material_Properties();
    EXPECT_EQ(m.get_fc(), 280);
    EXPECT_EQ(m.get_fy(), 4200);
    EXPECT_EQ(m.get_fys(), 2800);
    EXPECT_EQ(m.get_fyl(), 4200);
    EXPECT_EQ(m.get(CVORN_Material_Properties::COVER_TOP), 4.0);

    text.Empty();
    s.list_2_string(text);
    // The listing gives the material by name, and it is the beam's C280, the same one the block
    // was filled from. The height and elevation have two decimals, the origin five.
    EXPECT_EQ(text,
              "class=CKT_Floor;\nname=3F;\nOrigin_DWG_2Dx= 0.00000;\nOrigin_DWG_2Dy= 0.00000;\n"
              "height.DN= 320.00;\nelevation= 960.00;\nmaterial= C280;\n\n");
}

TEST(Floor, SearchFrameSectionReachesEveryLineMember) {
    CKT_Floor s;
    auto* a = new TCountedBeam("A");
    auto* b = new TCountedBeam("B");
    s.add_record(a);
    s.add_record(b);
    s.get_Beams().set_visible(0, 0);  // hidden members are reached too
    // A notice that the story knows is passed on to its line members once and answered with 1. An
    // unknown one gives 0 and does not reach them, so the count stays at 1.
    EXPECT_EQ(s.record_notify("SEARCH_FRAME_SECTION"), 1);
    EXPECT_EQ(a->searched, 1);
    EXPECT_EQ(b->searched, 1);
    EXPECT_EQ(s.record_notify("other"), 0);
    EXPECT_EQ(a->searched, 1);
}

TEST(Floor, FloorGroupIdsBySide) {
    CKT_Floor s;
    // A derived class such as CKT_Beam_RC stands for its side, so this sets the beam id. The later
    // call with CKT_Beam overwrites it.
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Beam_RC), 1, 2);
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Column), CVORN_FloorGroupID(3, 4));
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Brace), 5, 6);          // no side: nothing changes
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), 70000, -70000);  // kept as 16-bit values
    long group = 0, rank = 0;
    s.floorgroup_get_id(RUNTIME_CLASS(CKT_Column_RC), group, rank);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(rank, 4);
    s.floorgroup_get_id(RUNTIME_CLASS(CKT_Beam), group, rank);
    // Only the low 16 bits survive: 70000 - 65536 = 4464, and -70000 + 65536 = -4464. Group and
    // rank must stay within 16 bits to come back unchanged.
    EXPECT_EQ(group, static_cast<int16_t>(70000));
    EXPECT_EQ(rank, static_cast<int16_t>(-70000));
    // For a wall the two-value form writes -1 to both, replacing the 4464 and -4464 left from the
    // call before.
    s.floorgroup_get_id(RUNTIME_CLASS(CKT_Wall), group, rank);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(rank, -1);
    // The one-value form answers the beam side for anything that is no column.
    EXPECT_EQ(s.floorgroup_get_id(RUNTIME_CLASS(CKT_Wall)), s.floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)));
    EXPECT_EQ(s.floorgroup_get_id(RUNTIME_CLASS(CKT_Brace)), s.floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)));
    EXPECT_EQ(s.floorgroup_get_id(RUNTIME_CLASS(CKT_Column)), CVORN_FloorGroupID(3, 4));
}

TEST(Floor, StoredFormRoundTrip) {
    CKT_Floor s;
    s.set_name("3F");
    s.set_Height(320);
    s.set_mdElevation(960);
    s.add_record(named<CKT_Column_RC>("C1"));
    s.add_record(named<CKT_Beam_RC>("B1"));
    // One list holds a concrete and a steel beam, so the stored form has to keep the class of each
    // member as well as its name.
    s.add_record(named<CKT_Beam_ST>("B2"));
    s.add_record(named<CKT_Brace>("K1"));
    s.add_record(named<CKT_Wall>("W1"));
    s.add_record(named<CVORN_Isolator>("I1"));
    s.add_record(named<CKT_Group_Beam>("G1"));
    s.add_record(named<CKT_Group_Column>("CG1"));
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), 2, 3);
    s.floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 4, 5);
    s.get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
    s.cal_prefix_beam(0);
    // This prefix is set by hand and is not one that cal_prefix_column would give for "3F", so it
    // can come back only if it was stored and not worked out again.
    s.get_mpParameter_RC_Column()->set_prevfix("C3");
    s.get_mpParameter_RC_Girder()->set_Stirrup_Max_M(12.5);
    s.get_mpParameter_RC_Slab()->set_Thickness(15);
    s.get_Amplify_Rebar_Beam_RC().set(0, 1.2);

    CKT_Floor back;
    EXPECT_EQ(vorn_test::load_record(vorn_test::store_record(s), back), 0u);

    EXPECT_EQ(back.get_name(), "3F");
    EXPECT_EQ(back.get_Height(), 320);
    EXPECT_EQ(back.get_mdElevation(), 960);
    // This has to be an ASSERT, because the next line uses the pointer.
    ASSERT_NE(back.get_beam("B2"), nullptr);
    EXPECT_TRUE(back.get_beam("B2")->IsKindOf(RUNTIME_CLASS(CKT_Beam_ST)));
    EXPECT_EQ(back.get_Beams().get_count(), 2);
    EXPECT_NE(back.get_column("C1"), nullptr);
    EXPECT_NE(back.get_brace("K1"), nullptr);
    EXPECT_NE(back.get_wall("W1"), nullptr);
    EXPECT_EQ(back.get_Isolators().get_count(), 1);
    EXPECT_NE(back.floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G1"), nullptr);
    EXPECT_NE(back.floorgroup_search_group(RUNTIME_CLASS(CKT_Column), "CG1"), nullptr);
    EXPECT_EQ(back.floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)), CVORN_FloorGroupID(2, 3));
    EXPECT_EQ(back.floorgroup_get_id(RUNTIME_CLASS(CKT_Column)), CVORN_FloorGroupID(4, 5));
    EXPECT_EQ(back.get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN), 4.0);
    // Mode 0 made "3" out of "3F" before storing, and both beam and girder must bring it back.
    EXPECT_EQ(back.get_mpParameter_RC_Beam()->get_prevfix(), "3");
    EXPECT_EQ(back.get_mpParameter_RC_Girder()->get_prevfix(), "3");
    EXPECT_EQ(back.get_mpParameter_RC_Girder()->get_Stirrup_Max_M(), 12.5);
    EXPECT_EQ(back.get_mpParameter_RC_Column()->get_prevfix(), "C3");
    EXPECT_EQ(back.get_mpParameter_RC_Slab()->get_Thickness(), 15);
    EXPECT_EQ(back.get_Amplify_Rebar_Beam_RC().get(0), 1.2);
    // Factor 0 was changed to 1.2; its neighbour was not touched and keeps the default of 1.0.
    EXPECT_EQ(back.get_Amplify_Rebar_Beam_RC().get(1), 1.0);
}

TEST(Floor, AStoredFormCutShortThrowsAText) {
    CKT_Floor s;
    s.set_name("3F");
    s.add_record(named<CKT_Beam_RC>("B1"));
    std::string bytes = vorn_test::store_record(s);
    // Just the last eight bytes are cut off, so the load gets through most of the record before it
    // runs out of data.
    bytes.resize(bytes.size() - 8);
    CMemFile in(bytes);
    CKT_Floor back;
    {
        CArchive ar(&in, CArchive::load);
        // The error is thrown as a CString value, so callers have to catch that type.
        EXPECT_THROW(back.Serialize(ar), CString);
    }
    // The load broke off halfway, so the shared register is cleared by hand to keep its entries
    // from reaching the next test.
    CVORN_XAR::get().XAR_clear();
}

}  // namespace
