// The building as a record: what a new one holds, its tree, filing records,
// notifications, emptying, its profile switches and what it frees.
#include <gtest/gtest.h>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "floor_groups.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Group_Column.h"
#include "CKT_Wall.h"
#include "CKT_WorkingPlaneCtl.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "building_fixtures.h"
#include "model_builder.h"

namespace {

// Builds six floors, top first: the five stories plus the one that dummy_base() adds. That is why
// the tests below count 6 floors and not 5. The caller owns the returned building.
std::unique_ptr<CKT_Building> five_stories() {
    return vorn_test::model_builder()
        .story("5F", 320)
        .story("4F", 300)
        .story("3F", 300)
        .story("2F", 300)
        .story("1F", 400)
        .dummy_base()
        .build();
}

// The message service is one object shared by the whole program, so it is reset on both sides of a
// test. Otherwise records left by one test would turn up in the lists that another compares.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { vorn::MessageService::get().reset(); }
    void TearDown() override { vorn::MessageService::get().reset(); }
    // Copies just the text of each record, in stored order, so a test can compare the whole list
    // in one step and notice a message too many as well as one missing.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }
};

// These values hold straight after construction, with no call to load_settings(). The draw
// controls, the database channel and the working planes exist from the start, while the document
// and the tree node stay null until something sets them.
TEST(Building, ANewBuildingIsEmptyWithItsDefaults) {
    CKT_Building b;
    EXPECT_EQ(b.get_name(), "Building");
    EXPECT_TRUE(b.is_empty());
    EXPECT_EQ(b.get_RebarTable(), "CNS 560 A2006");
    EXPECT_EQ(b.get_FrameSystem_Done(), 0);
    EXPECT_EQ(b.Beam_Limit_Longitude_Rebar_get(), 0);
    EXPECT_EQ(b.get_doc(), nullptr);
    EXPECT_EQ(b.TreeNode_get(), nullptr);
    // Only the one bit is tested; the rest of the type value is left open.
    EXPECT_TRUE(b.get_TreeNodeType() & 16);
    EXPECT_NE(b.get_DrawCtl_Beam(), nullptr);
    EXPECT_NE(b.get_DrawCtl_Column(), nullptr);
    EXPECT_NE(b.get_database_channel(), nullptr);
    // ASSERT and not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(b.get_WorkingPlaneCtl(), nullptr);
    EXPECT_EQ(b.get_WorkingPlaneCtl()->get_father(), &b);
    // A building without floors still yields a list here, an empty one, so the result can be
    // dereferenced directly.
    EXPECT_TRUE(floorgroup_get(b, RUNTIME_CLASS(CKT_Beam))->empty());
    EXPECT_TRUE(floorgroup_get(b, RUNTIME_CLASS(CKT_Column))->empty());
}

// Compares the whole text at once, so the order of the nodes, their indentation and their counts
// all matter. The number after a list is its count: "Floors 6" is the five stories and Dummy-Base.
// A new node or a changed order under the building or a floor means changing this text.
TEST(Building, TreeOfAFiveStoryBuilding) {
    auto b = five_stories();
    EXPECT_EQ(tree_text(b.get()),
              "Building\n"
              "  Materials 0\n"
              "  Floors 6\n"
              "    5F\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "    4F\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "    3F\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "    2F\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "    1F\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "    Dummy-Base\n"
              "      Column 0\n"
              "      Beam 0\n"
              "      Brace 0\n"
              "      Wall 0\n"
              "      群組-梁 0\n"
              "      群組-柱 0\n"
              "  Frames 0\n"
              "  Joints 0\n"
              "  Frame Sections 0\n"
              "  Shell Sections 0\n"
              "  梁配筋圖 0\n"
              "  柱配筋圖 0\n"
              "  工作平面 0\n"
              "  Else 0\n");
}

TEST(Building, ChildrenAreNamedTypedAndHangUnderTheBuilding) {
    CKT_Building b;
    struct Child {
        CRecord* record;
        const char* name;
        // A negative value means that the type of this child is not compared.
        long type;
        int visible;
    };
    const Child children[] = {
        {&b.get_Materials(), "Materials", 32770, 1},
        {&b.get_Floors(), "Floors", 32770, 1},
        {&b.get_Frames(), "Frames", 16386, 1},
        {&b.get_JPoints(), "Joints", 16386, 0},
        {&b.get_Frame_Sections(), "Frame Sections", 16386, 0},
        {&b.get_Shell_Sections(), "Shell Sections", 16386, 0},
        {b.get_DrawCtl_Beam(), "梁配筋圖", -1, 1},
        {b.get_DrawCtl_Column(), "柱配筋圖", -1, 1},
        {b.get_WorkingPlaneCtl(), "工作平面", 32770, 1},
        {&b.get_Collections(), "Else", -1, 1},
    };
    // The ten children sit at fields 1 to 10, hence a count of 11 and the lookup with i + 1:
    // children[0], Materials, is field 1 and children[9], Else, is field 10. Field 0 is not looked
    // at here. Moving a child changes its field number and breaks this table.
    ASSERT_EQ(b.get_fieldcount(), 11);
    for (long i = 0; i < 10; ++i) {
        const Child& c = children[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.get_field(i + 1), c.record);
        EXPECT_EQ(c.record->get_name(), c.name);
        EXPECT_EQ(c.record->get_father(), &b);
        if (c.type >= 0) {
            EXPECT_EQ(c.record->get_TreeNodeType(), c.type);
        }
        EXPECT_EQ(c.record->get_mmVisible(), c.visible);
    }
}

// add_record() chooses the list from the class of the record, and each list must then hold exactly
// the pointer that was passed in. A class without a list of its own goes to Collections, so the
// record is accepted and not lost.
TEST_F(MessagesTest, RecordsAreFiledByTheirClass) {
    CKT_Building b;
    // None of these is deleted in the test: a record that the building accepts belongs to it from
    // then on.
    auto* story = new CKT_Floor;
    auto* frame = new CKT_Frame;
    auto* section = new CKT_Frame_Section;
    auto* shell = new CKT_Shell_Section;
    auto* joint = new CKT_Joint;
    auto* material = new CKT_Material;
    auto* other = new CKT_Column_RC;  // a class the building keeps no list for
    for (CRecord* r : std::initializer_list<CRecord*>{story, frame, section, shell, joint, material, other})
        EXPECT_EQ(b.add_record(r), 1);
    EXPECT_EQ(b.get_Floors().get_list(), std::vector<CKT_Floor*>{story});
    EXPECT_EQ(b.get_Frames().get_list(), std::vector<CKT_Frame*>{frame});
    EXPECT_EQ(b.get_Frame_Sections().get_list(), std::vector<CKT_Frame_Section*>{section});
    EXPECT_EQ(b.get_Shell_Sections().get_list(), std::vector<CKT_Shell_Section*>{shell});
    EXPECT_EQ(b.get_JPoints().get_list(), std::vector<CKT_Joint*>{joint});
    EXPECT_EQ(b.get_Materials().get_list(), std::vector<CKT_Material*>{material});
    EXPECT_EQ(b.get_Collections().get_list(), std::vector<CRecord*>{other});
    // A null record is refused with 0, and the check of the texts after it shows that this happens
    // without a message, unlike a duplicate frame name.
    EXPECT_EQ(b.add_record(nullptr), 0);
    EXPECT_TRUE(texts().empty());
    // The tree's record-by-record upkeep is back on afterwards.
    EXPECT_EQ(CRecord::mbSync_Maintain_CTreeCtrlKT_Doc, 1);
}

// A refused frame leaves no trace in the building: add_record() returns 0, one message names the
// frame, the list keeps only the first one and the second gets no father. The caller therefore
// still owns the refused record.
TEST_F(MessagesTest, ASecondFrameLineOfTheSameNameIsRefused) {
    CKT_Building b;
    auto* first = new CKT_Frame;
    first->set_name("A1");
    ASSERT_EQ(b.add_record(first), 1);
    // Lives on the stack because the building must not take it over. Were it accepted, the
    // building would later delete an object that did not come from new.
    CKT_Frame second;
    second.set_name("A1");
    EXPECT_EQ(b.add_record(&second), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"frame::A1"});
    EXPECT_EQ(b.get_Frames().get_list(), std::vector<CKT_Frame*>{first});
    EXPECT_EQ(second.get_father(), nullptr);
}

// The return value says whether a text was answered: 1 for the first three, 0 for "ReleasePtr" and
// for null. Only the first text is also checked for its effect, on beams hung under the floors.
TEST(Building, NotificationsAnswerByTheirText) {
    auto b = five_stories();
    std::vector<TCountedBeam*> beams;
    for (CKT_Floor* story : b->get_Floors().get_list()) {
        // The name B1 can repeat because each beam goes to a different floor. The vector only
        // borrows the pointers; the floors own the beams.
        beams.push_back(new TCountedBeam("B1"));
        story->add_record(beams.back());
    }
    EXPECT_EQ(b->record_notify("search_frame_section"), 1);
    // Exactly 1 for each of the six beams: the notification must reach every floor, and reach no
    // beam twice.
    for (TCountedBeam* beam : beams) EXPECT_EQ(beam->searched, 1);

    EXPECT_EQ(b->record_notify("MATER.FC"), 1);
    EXPECT_EQ(b->record_notify("?rarp"), 1);
    EXPECT_EQ(b->record_notify("ReleasePtr"), 0);
    EXPECT_EQ(b->record_notify(nullptr), 0);
}

TEST(Building, UnitScalesAndSwitches) {
    CKT_Building b;
    // Both start at 0 so that the 1.0 read next can only have been written by get_unit_scale(),
    // which answers through its reference arguments.
    double length = 0, force = 0;
    b.get_unit_scale(length, force);
    EXPECT_EQ(length, 1.0);
    EXPECT_EQ(force, 1.0);
    b.set_unit_scale(100.0, 1000.0);
    b.get_unit_scale(length, force);
    EXPECT_EQ(length, 100.0);
    EXPECT_EQ(force, 1000.0);
    b.Beam_Limit_Longitude_Rebar_set(1);
    EXPECT_EQ(b.Beam_Limit_Longitude_Rebar_get(), 1);
}

// The folder comes back ending in one separator, so a file name can be appended directly:
// "/data/models" gains a slash, and "/data/models/" does not get a second one.
TEST(Building, TheFilePathIsTheModelFolderElseTheTemporaryFolder) {
    CKT_Building b;
    // With no model folder set, the answer depends on the machine, so only its form is checked:
    // not empty and ending in a slash.
    const CString temp = b.get_filepath();
    EXPECT_FALSE(temp.IsEmpty());
    EXPECT_EQ(temp.Right(1), "/");
    b.get_database_channel()->set_filepath("/data/models");
    EXPECT_EQ(b.get_filepath(), "/data/models/");
    b.get_database_channel()->set_filepath("/data/models/");
    EXPECT_EQ(b.get_database_filepath(), "/data/models/");
}

// empty() is selective. Floors and frame lines stay as records, but the frame loses its children,
// and beams, columns, groups, drawings, the Else list and the name of the analysis program go. The
// second half of the test fills the same objects again to show that they still work.
TEST(Building, EmptyKeepsTheStoriesAndLeavesAUsableBuilding) {
    auto b = five_stories();
    // This pointer is used again after empty(), as is the one to the frame below. That holds only
    // because empty() keeps these very objects and does not make new ones.
    CKT_Floor* top = b->get_floor("5F");
    top->add_record(new CKT_Beam_RC);
    top->add_record(new CKT_Column_RC);
    top->add_record(new CKT_Brace);
    top->add_record(new CKT_Wall);
    top->add_record(new CKT_Group_Beam);
    auto* frame = new CKT_Frame;
    frame->set_name("A");
    frame->add_record(new CKT_Structure);  // a floor frame stands in
    b->add_record(frame);
    b->add_record(new CKT_Column_RC);  // goes to Else
    b->get_DrawCtl_Beam()->add_record(new CKT_Structure);
    b->get_DrawCtl_Column()->add_record(new CKT_Structure);
    b->get_database_channel()->set_AnalyzingProgram_Name("ETABS");

    b->empty();

    EXPECT_EQ(b->get_Floors().get_count(), 6);
    EXPECT_EQ(b->get_Frames().get_count(), 1);
    EXPECT_TRUE(frame->get_children().empty());
    EXPECT_TRUE(b->get_Collections().is_empty());
    EXPECT_TRUE(b->get_DrawCtl_Beam()->get_children().empty());
    EXPECT_TRUE(b->get_DrawCtl_Column()->get_children().empty());
    EXPECT_TRUE(b->get_database_channel()->get_AnalyzingProgram_Name().IsEmpty());
    EXPECT_TRUE(top->get_Beams().is_empty());
    EXPECT_TRUE(top->get_Columns().is_empty());
    // Braces and walls survive, unlike the beams and columns of the same floor.
    EXPECT_EQ(top->get_Braces().get_count(), 1);
    EXPECT_EQ(top->get_Walls().get_count(), 1);
    // The group list itself is gone, not just its contents, so the getter can answer null after
    // empty(). Adding a group further down brings the list back.
    EXPECT_EQ(top->get_Group_Beams(), nullptr);

    // The same building takes a model again.
    auto* beam = new CKT_Beam_RC;
    beam->set_name("B1");
    EXPECT_EQ(top->add_record(beam), 1);
    EXPECT_EQ(top->get_beam("B1"), beam);
    auto* group = new CKT_Group_Beam;
    group->set_name("G1");
    EXPECT_EQ(top->add_record(group), 1);
    ASSERT_NE(top->get_Group_Beams(), nullptr);
    EXPECT_EQ(top->floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G1"), group);
    std::vector<CKT_Floor*> found;
    // The range includes both of its ends, so 5F to 4F gives two floors.
    b->get_floors("5F~4F", 0, found);
    EXPECT_EQ(found.size(), 2u);
    // Just the new B1 is counted; the beam added before empty() must not show up again.
    EXPECT_EQ(b->get_beams(nullptr), 1);
}

// Each counter goes up once for every object destroyed, so the totals reveal both a record that is
// never freed and one that is freed twice.
TEST(Building, DestroyingTheBuildingFreesEverythingItOwns) {
    // The counters are static and other tests destroy counted objects too, so they must start from
    // zero here.
    TCountedBeam::deleted = TCountedGroup::deleted = TCountedJoint::deleted = 0;
    {
        auto b = five_stories();
        for (CKT_Floor* story : b->get_Floors().get_list()) {
            story->add_record(new TCountedBeam("B1"));
            story->add_record(new TCountedGroup("G1"));
        }
        b->add_record(new TCountedJoint("J1"));
        b->add_record(new TCountedBeam("loose"));  // lands in Else
        b->get_floor("1F")->empty();               // an emptied story goes as well
    }
    // Six floors with one beam each, plus the loose one in Else, make 7. The beam and the group of
    // 1F count once, although that floor was emptied before the building went away.
    EXPECT_EQ(TCountedBeam::deleted, 7);
    EXPECT_EQ(TCountedGroup::deleted, 6);
    EXPECT_EQ(TCountedJoint::deleted, 1);
}

TEST(Building, EachBuildingOwnsItsWorkingPlanes) {
    auto first = std::make_unique<CKT_Building>();
    auto second = std::make_unique<CKT_Building>();
    // Two live buildings must not share one control; if they did, destroying the first would take
    // the planes of the second with it.
    ASSERT_NE(first->get_WorkingPlaneCtl(), second->get_WorkingPlaneCtl());
    second->get_WorkingPlaneCtl()->add_record(new CRecord);
    // A building that comes and goes leaves the other's planes alone.
    first.reset();
    EXPECT_EQ(second->get_WorkingPlaneCtl()->get_count(), 1);
}

TEST(Building, CheckSettingsComeFromTheProfileAndTwoGoBack) {
    // Clears the four sections first, so that values left in the profile by an earlier run cannot
    // satisfy or spoil the checks below.
    WritePrivateProfileStringKT("CVORN_Ctl_Ductile", nullptr, nullptr, nullptr);
    WritePrivateProfileStringKT("CVORN_Ctl_Check_BCShear", nullptr, nullptr, nullptr);
    WritePrivateProfileStringKT("CVORN_Ctl_UShear", nullptr, nullptr, nullptr);
    WritePrivateProfileStringKT("CVORN_Ctl_ColumnCheck", nullptr, nullptr, nullptr);
    {
        // Made and deleted, a building leaves the profile alone.
        CKT_Building b;
        EXPECT_NE(b.UShear_get_ctl(), nullptr);
        EXPECT_NE(b.Ductile_get_ctl(), nullptr);
        EXPECT_NE(b.Check_BCShear_get_ctl(), nullptr);
        // Any value other than the default 0 would do. A 7 found in the profile later can then
        // only come from a save.
        b.Check_BCShear_get_ctl()->ml_Floor_Top = 7;
    }
    EXPECT_TRUE(ini_read("CVORN_Ctl_Check_BCShear", "ml_Floor_Top").IsEmpty());
    EXPECT_TRUE(ini_read("CVORN_Ctl_Ductile", "beam.fai_Mu").IsEmpty());
    {
        CKT_Building b;
        b.load_settings();
        b.Check_BCShear_get_ctl()->ml_Floor_Top = 7;
        // Changing a setting does not touch the profile; the value is written only when
        // save_settings() is called.
        EXPECT_TRUE(ini_read("CVORN_Ctl_Check_BCShear", "ml_Floor_Top").IsEmpty());
        // The ductility and joint shear settings are saved; the story-shear
        // and column check settings are not.
        b.save_settings();
    }
    EXPECT_EQ(ini_read("CVORN_Ctl_Check_BCShear", "ml_Floor_Top"), "7");
    EXPECT_FALSE(ini_read("CVORN_Ctl_Ductile", "beam.fai_Mu").IsEmpty());
    EXPECT_TRUE(ini_read("CVORN_Ctl_UShear", "algorithm").IsEmpty());
    EXPECT_TRUE(ini_read("CVORN_Ctl_ColumnCheck", "ml_NP_PM_Curve").IsEmpty());
    CKT_Building again;
    // The profile holds 7 by now, yet a new building still starts at 0: construction does not read
    // the profile, load_settings() does.
    EXPECT_EQ(again.Check_BCShear_get_ctl()->ml_Floor_Top, 0);
    again.load_settings();
    EXPECT_EQ(again.Check_BCShear_get_ctl()->ml_Floor_Top, 7);
    // A model read for it is read with its settings.
    CKT_Building read;
    // Takes the settings straight from the other building. No load_settings() is called on this
    // one, so the 7 has come by way of the copy.
    read.copy_settings(again);
    EXPECT_EQ(read.Check_BCShear_get_ctl()->ml_Floor_Top, 7);
    EXPECT_EQ(read.Check_BCShear_get_ctl()->column.method, again.Check_BCShear_get_ctl()->column.method);
}

// profile_io(1) writes the visibility of the lists and load_settings() brings it back. Two lists
// are hidden and one is shown, so a load that ignored the profile or gave all lists the same value
// would fail.
TEST(Building, ProfileKeepsWhichListsAreShown) {
    {
        CKT_Building b;
        b.get_Floors().set_visible(0, 0);
        b.get_Frames().set_visible(1, 0);
        b.get_Collections().set_visible(0, 0);
        EXPECT_EQ(b.profile_io(1), 1);
    }
    EXPECT_EQ(ini_read("Building", "floors"), "0");
    EXPECT_EQ(ini_read("Building", "frames"), "1");
    EXPECT_EQ(ini_read("Building", "else"), "0");
    // The same save also writes the name formats of beams and columns, although this test never
    // sets them.
    EXPECT_EQ(ini_read("CKT_Beam::mo_DisplayName", "Format_Floor"), "%floor%,");
    EXPECT_EQ(ini_read("CKT_Column::mo_DisplayName", "Format_Floor"), "%floor%,");

    CKT_Building again;
    again.load_settings();
    EXPECT_EQ(again.get_Floors().get_mmVisible(), 0);
    EXPECT_EQ(again.get_Frames().get_mmVisible(), 1);
    EXPECT_EQ(again.get_Collections().get_mmVisible(), 0);

    // The profile outlives the buildings, so the two hidden lists are written back as shown.
    // Without this, whatever loads the profile next would find them hidden.
    again.get_Floors().set_visible(1, 0);
    again.get_Collections().set_visible(1, 0);
    again.profile_io(1);
}

}  // namespace
