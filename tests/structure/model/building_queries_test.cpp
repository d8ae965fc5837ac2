// The building's queries: stories by name, position and selection text, the
// base story, members and groups over all stories, and the floor groups.
#include <gtest/gtest.h>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "building_fixtures.h"
#include "model_builder.h"

namespace {

// Each story is dereferenced, so the list must hold no nulls.
std::vector<std::string> names_of(const std::vector<CKT_Floor*>& stories) {
    std::vector<std::string> out;
    for (CKT_Floor* s : stories) out.push_back(s->get_name().str());
    return out;
}

std::vector<std::string> names_of(const std::vector<CString>& texts) {
    std::vector<std::string> out;
    for (const CString& t : texts) out.push_back(t.str());
    return out;
}

using Names = std::vector<std::string>;

// 3F, 2F, 1F, B1 and the base story.
std::unique_ptr<CKT_Building> four_stories_and_base() {
    // Positions follow the order of these calls: 0 is 3F, 3 is B1 and 4 the base story, which goes
    // by the name "Dummy-Base".
    return vorn_test::model_builder()
        .story("3F", 300)
        .story("2F", 300)
        .story("1F", 400)
        .story("B1", 350)
        .dummy_base()
        .build();
}

TEST(BuildingStories, ByNameAndByPosition) {
    auto b = four_stories_and_base();
    EXPECT_EQ(b->get_floor("2F")->get_name(), "2F");
    // The lookup by name minds the case, and an unknown name gives null.
    EXPECT_EQ(b->get_floor("2f"), nullptr);
    EXPECT_EQ(b->get_floor("9F"), nullptr);
    // The L suffix makes the argument a long, a position; a plain 0 is also a null pointer
    // constant and could compete with the lookup by name.
    EXPECT_EQ(b->get_floor(0L)->get_name(), "3F");
    EXPECT_EQ(b->get_floor(4L)->get_name(), "Dummy-Base");

    // Opened after the good lookups, so the count covers only the two positions out of range: 5 is
    // one past the base story, -1 is below the first.
    CVORN_Error::Capture capture;
    EXPECT_EQ(b->get_floor(5L), nullptr);
    EXPECT_EQ(b->get_floor(-1L), nullptr);
    ASSERT_EQ(capture.count(), 2u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Building::get_floor");
}

TEST(BuildingStories, TheBaseStoryIsLeftOutWhenItIsLast) {
    auto b = four_stories_and_base();
    EXPECT_EQ(b->get_floor_num_No_Dummy_Base(), 4);
    std::vector<CKT_Floor*> stories;
    b->get_FloorVector_No_Dummy_Base(stories);
    EXPECT_EQ(names_of(stories), (Names{"3F", "2F", "1F", "B1"}));
    std::vector<CString> names;
    b->get_floor_names(names);
    EXPECT_EQ(names_of(names), (Names{"3F", "2F", "1F", "B1"}));
    CStringArray array;
    // With five stories less the base story, a size of 4 shows that the old entry is replaced;
    // appending would give 5.
    array.Add("stale");
    b->get_floor_names(array);
    ASSERT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[3], "B1");
}

TEST(BuildingStories, ABaseStoryInTheMiddleStaysButEndsTheNameList) {
    auto b = vorn_test::model_builder().story("2F", 300).story("Dummy-Base", 0).story("1F", 300).build();
    // The count and the story list drop a base story only from the last place, so all three stay.
    // The name list instead stops at the base story and so loses 1F below it.
    EXPECT_EQ(b->get_floor_num_No_Dummy_Base(), 3);
    std::vector<CKT_Floor*> stories;
    b->get_FloorVector_No_Dummy_Base(stories);
    EXPECT_EQ(names_of(stories), (Names{"2F", "Dummy-Base", "1F"}));
    std::vector<CString> names;
    b->get_floor_names(names);
    EXPECT_EQ(names_of(names), (Names{"2F"}));
}

TEST(BuildingStories, SelectionText) {
    auto b = four_stories_and_base();
    struct Case {
        const char* text;
        Names stories;
        // The line fields expected in the reports, in order. An empty list demands that nothing is
        // reported, which is what tells a lone unknown name, "9F", from a range with an unknown
        // end, "1F~9F".
        std::vector<long> report_lines;
    };
    // Results come in building order, each story once, whatever the order of the text: "1F, 3F~2F,
    // 2F" names 2F twice and gives 3F, 2F, 1F. Both ~ and - make a range, with its ends in either
    // order, and commas or blanks part the items. Unknown and empty items are passed over, but a
    // refused range leaves the result empty. "Dummy-Base" alone is matched as a name although it
    // holds a dash.
    const Case cases[] = {
        {"1F, 3F~2F, 2F", {"3F", "2F", "1F"}, {}},
        {"B1-2F", {"2F", "1F", "B1"}, {}},
        {"2F-B1", {"2F", "1F", "B1"}, {}},
        {"B1 3F", {"3F", "B1"}, {}},
        {"1F~9F", {}, {575}},
        {"9F", {}, {}},
        {"2F~", {}, {575}},
        {"3F~2F~1F", {}, {579}},
        {"1F,9F,,3F", {"3F", "1F"}, {}},
        {"Dummy-Base", {"Dummy-Base"}, {}},
        {"B1~Dummy-Base", {}, {579}},  // a dashed name does not end a range
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so that a report counts only against the text that caused
        // it.
        CVORN_Error::Capture capture;
        std::vector<CKT_Floor*> out{b->get_floor("3F")};  // replaced, not appended to
        b->get_floors(c.text, 1, out);
        EXPECT_EQ(names_of(out), c.stories);
        std::vector<long> lines;
        for (const auto& r : capture.reports()) {
            EXPECT_EQ(r.function, "CKT_Building::get_floors");
            EXPECT_EQ(r.text, "NGS");
            lines.push_back(r.line);
        }
        EXPECT_EQ(lines, c.report_lines);
    }
}

TEST(BuildingStories, VisibleStories) {
    auto b = four_stories_and_base();
    // An argument of 1 looks from the top and 0 from the bottom, where the base story counts like
    // any other. Hiding the two outermost stories moves the answers inward to 2F and B1.
    EXPECT_EQ(b->get_floor_visible(1)->get_name(), "3F");
    EXPECT_EQ(b->get_floor_visible(0)->get_name(), "Dummy-Base");
    b->get_floor("3F")->set_visible(0, 0);
    b->get_floor("Dummy-Base")->set_visible(0, 0);
    EXPECT_EQ(b->get_floor_visible(1)->get_name(), "2F");
    EXPECT_EQ(b->get_floor_visible(0)->get_name(), "B1");
    for (CKT_Floor* s : b->get_Floors().get_list()) s->set_visible(0, 0);
    EXPECT_EQ(b->get_floor_visible(1), nullptr);
    // With no story visible there is no group to point at, and the index is -1 rather than 0,
    // which would be the first group.
    EXPECT_EQ(get_FloorGroup_visible(*b, RUNTIME_CLASS(CKT_Beam), 1), -1);
}

TEST(BuildingStories, ReadinessNeedsStories) {
    // The message service is shared by the whole process, so records left by earlier tests are
    // cleared before the last check relies on there being none.
    vorn::MessageService::get().reset();
    CVORN_Diagnostics::Capture reports;
    CKT_Building empty;
    EXPECT_EQ(empty.is_ready(), 0);
    EXPECT_EQ(empty.check_if_ready(), 0);
    // This is a copy, which stays at two entries while the capture goes on collecting. The count
    // taken again after the ready building is still 2, so a building with stories adds no report.
    auto said = reports.reports();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].text, "無樓層資料");
    EXPECT_EQ(said[0].kind, CVORN_Diagnostics::kWarning);
    EXPECT_EQ(said[1].text, "No data!");
    auto b = four_stories_and_base();
    EXPECT_EQ(b->is_ready(), 1);
    EXPECT_EQ(b->check_if_ready(), 1);
    EXPECT_EQ(reports.reports().size(), 2u);
    // The model asked nothing of the user.
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
}

// Beams and columns of three kinds on two stories.
class BuildingMembers : public ::testing::Test {
protected:
    void SetUp() override {
        b = vorn_test::model_builder().story("2F", 300).story("1F", 300).build();
        // A failed ASSERT leaves only this lambda, not SetUp, so the records after it are still
        // added and later checks may fail as well.
        auto add = [](CKT_Floor* story, CRecord* r, const char* name) {
            r->set_name(name);
            ASSERT_EQ(story->add_record(r), 1);
        };
        CKT_Floor* upper = b->get_floor("2F");
        CKT_Floor* lower = b->get_floor("1F");
        // B1, C1 and G2 each stand on both stories, so a name alone does not single out a member
        // or a group.
        add(upper, new CKT_Beam_RC, "B1");
        add(upper, new CKT_Beam_ST, "B2");
        add(upper, new CKT_Beam, "B3");
        add(lower, new CKT_Beam_RC, "B1");
        add(upper, new CKT_Column_RC, "C1");
        add(lower, new CKT_Column_RC, "C1");
        add(lower, new CKT_Brace, "K1");
        // G2 goes in ahead of G1 so that the order of adding differs from the order by name; the
        // group queries below tell the two apart.
        add(upper, new CKT_Group_Beam, "G2");
        add(upper, new CKT_Group_Beam, "G1");
        add(lower, new CKT_Group_Beam, "G2");
        add(lower, new CKT_Group_Column, "CG1");
    }
    // Built anew for every test; the raw pointers the tests take from it are good only while it
    // lives.
    std::unique_ptr<CKT_Building> b;
};

TEST_F(BuildingMembers, MembersOverAllStories) {
    // The null entry must be gone afterwards. Beams come story by story from the top, in the order
    // added: indexes 0 to 2 are from 2F and index 3 is the B1 of 1F.
    std::vector<CKT_Beam*> beams{nullptr};
    EXPECT_EQ(b->get_beams(&beams), 4);
    ASSERT_EQ(beams.size(), 4u);
    EXPECT_EQ(beams[2]->get_name(), "B3");
    EXPECT_EQ(beams[3]->get_ancestor(RUNTIME_CLASS(CKT_Floor)), b->get_floor("1F"));
    // A null list is allowed when only the number is wanted. The brace is not counted among the
    // columns.
    EXPECT_EQ(b->get_columns(nullptr), 2);
    std::vector<CKT_Brace*> braces;
    EXPECT_EQ(b->get_braces(&braces), 1);

    // Counts hold one entry per story, top first, and the 9 is replaced. 2F has three beams but
    // one RC beam, since the steel beam and the plain CKT_Beam count only in the total. A null
    // list is skipped.
    std::vector<long> all{9}, rc, steel;
    b->get_beam_count(&all, &rc, nullptr);
    EXPECT_EQ(all, (std::vector<long>{3, 1}));
    EXPECT_EQ(rc, (std::vector<long>{1, 1}));
    b->get_member_count(RUNTIME_CLASS(CKT_Column_RC), &all, &rc, &steel);
    EXPECT_EQ(all, (std::vector<long>{1, 1}));
    // A kind with no members still gets a zero for each story, not an empty list.
    EXPECT_EQ(steel, (std::vector<long>{0, 0}));
    // The list keeps the column counts from the call before. A real count of braces would read 0
    // for 2F and 1 for 1F.
    b->get_member_count(RUNTIME_CLASS(CKT_Brace), &all, nullptr, nullptr);
    EXPECT_EQ(all, (std::vector<long>{1, 1}));  // nothing for a brace

    // The story, the kind and the name together pick the member, and the pointer is the same one
    // the lists above hold. An unknown story gives null.
    EXPECT_EQ(b->get_member("1F", MEMBER_BEAM, "B1"), beams[3]);
    EXPECT_EQ(b->get_member("1F", MEMBER_BRACE, "K1"), braces[0]);
    EXPECT_EQ(b->get_member("9F", MEMBER_BEAM, "B1"), nullptr);
}

TEST_F(BuildingMembers, GroupsOverAllStories) {
    std::vector<CKT_Group*> groups;
    // A derived class such as CKT_Beam_RC selects the groups of its whole kind. The same vector
    // serves every call, and its size going 3, 1, 0 shows that each call replaces what was there.
    floorgroup_get_groups(*b, RUNTIME_CLASS(CKT_Beam_RC), groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->get_name(), "G2");
    EXPECT_EQ(groups[2]->get_ancestor(RUNTIME_CLASS(CKT_Floor)), b->get_floor("1F"));
    floorgroup_get_groups(*b, RUNTIME_CLASS(CKT_Column), groups);
    ASSERT_EQ(groups.size(), 1u);
    floorgroup_get_groups(*b, RUNTIME_CLASS(CKT_Brace), groups);
    EXPECT_TRUE(groups.empty());

    floorgroup_get_groups(*b, RUNTIME_CLASS(CKT_Beam), "G2", groups);
    ASSERT_EQ(groups.size(), 2u);
    // Groups of one name on two stories remain two objects.
    EXPECT_NE(groups[0], groups[1]);
    floorgroup_get_groups(*b, RUNTIME_CLASS(CKT_Beam), "G1", groups);
    EXPECT_EQ(groups.size(), 1u);

    std::vector<CString> names;
    // Names are merged and sorted: G2, G1 and G2 become G1, G2.
    group_inq_group_names(*b, RUNTIME_CLASS(CKT_Beam), names);
    EXPECT_EQ(names_of(names), (Names{"G1", "G2"}));
    floorgroup_get_table_GroupName_beam(*b, names);
    EXPECT_EQ(names_of(names), (Names{"G1", "G2"}));
    group_inq_group_names(*b, RUNTIME_CLASS(CKT_Column), names);
    EXPECT_EQ(names_of(names), (Names{"CG1"}));
}

// Five stories with beam floor-group ids 1, 1, 2, 2, 1 and a base story.
class FloorGroups : public ::testing::Test {
protected:
    void SetUp() override {
        b = vorn_test::model_builder()
                .story("5F", 320)
                .story("4F", 300)
                .story("3F", 300)
                .story("2F", 300)
                .story("1F", 400)
                .dummy_base()
                .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 1, 2, 2, 1})
                .build();
    }
    std::unique_ptr<CKT_Building> b;
};

TEST_F(FloorGroups, RunsOfOneIdMakeTheGroups) {
    std::vector<CVORN_FloorGroup*> groups;
    // A change of id from one story to the next closes a group. Ids 1, 1, 2, 2, 1 give three
    // groups, not two: 1F does not join 5F and 4F, because the 2s lie between. Groups set up for
    // CKT_Beam are found through CKT_Beam_RC too.
    floorgroup_get(*b, RUNTIME_CLASS(CKT_Beam_RC), groups);
    ASSERT_EQ(groups.size(), 3u);
    const Names expected[] = {{"5F", "4F"}, {"3F", "2F"}, {"1F"}};
    // Names run from the lowest story up, while the story lists run from the top down.
    const char* names[] = {"4F~5F", "2F~3F", "1F"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names_of(groups[i]->get_floors()), expected[i]);
        EXPECT_EQ(groups[i]->get_floor_open(), groups[i]->get_floors().front());
        EXPECT_EQ(groups[i]->get_name(), names[i]);
    }
    // Stories without ids for columns are all one run.
    floorgroup_update(*b, RUNTIME_CLASS(CKT_Column));
    floorgroup_get(*b, RUNTIME_CLASS(CKT_Column), groups);
    ASSERT_EQ(groups.size(), 1u);
    // The base story is not part of the run.
    EXPECT_EQ(groups[0]->get_name(), "1F~2F~3F~4F~5F");
    // Braces have no floor groups.
    EXPECT_EQ(floorgroup_get(*b, RUNTIME_CLASS(CKT_Brace)), nullptr);
    // Nothing is checked after this call; it only has to return for a class without groups.
    floorgroup_update(*b, RUNTIME_CLASS(CKT_Brace));
}

TEST_F(FloorGroups, LabelsComeFromTheStoryPrefixes) {
    // The prefixes are set before the update because the labels read below come from them: 5F and
    // 4F make "4~5".
    for (CKT_Floor* s : b->get_Floors().get_list()) s->cal_prefix_beam(0);
    floorgroup_update(*b, RUNTIME_CLASS(CKT_Beam));
    CStringArray labels;
    floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 0, labels);
    ASSERT_EQ(labels.GetSize(), 3);
    EXPECT_EQ(labels[0], "4~5");
    EXPECT_EQ(labels[1], "2~3");
    EXPECT_EQ(labels[2], "1");
    CStringArray names;
    // The flag picks the text: 0 gives the short labels, 1 the names made of full story names.
    floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 1, names);
    EXPECT_EQ(names[1], "2F~3F");

    // The lookup gives the address of the element in the building's own list, not a copy. The same
    // flag decides which text is compared, with no falling back to the other.
    EXPECT_EQ(floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 1, "2F~3F"),
              &(*floorgroup_get(*b, RUNTIME_CLASS(CKT_Beam)))[1]);
    EXPECT_EQ(floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 0, "2F~3F"), nullptr);  // short names only
    EXPECT_EQ(floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 0, "2~3"), &(*floorgroup_get(*b, RUNTIME_CLASS(CKT_Beam)))[1]);
    EXPECT_EQ(floorgroup_inq(*b, RUNTIME_CLASS(CKT_Beam), 1, "9F"), nullptr);
    // A class without floor groups gives null, as an unknown name does.
    EXPECT_EQ(floorgroup_inq(*b, RUNTIME_CLASS(CKT_Brace), 1, "1F"), nullptr);
}

TEST_F(FloorGroups, TheVisibleStoryFindsItsGroup) {
    // The answer is an index into the groups, found from the first visible story for 1 and the
    // last for 0.
    EXPECT_EQ(get_FloorGroup_visible(*b, RUNTIME_CLASS(CKT_Beam), 1), 0);
    // The last visible story is the base story, which is in no group.
    EXPECT_EQ(get_FloorGroup_visible(*b, RUNTIME_CLASS(CKT_Beam), 0), -1);
    b->get_floor("Dummy-Base")->set_visible(0, 0);
    // With the base story hidden the last visible story is 1F, alone in the third group.
    EXPECT_EQ(get_FloorGroup_visible(*b, RUNTIME_CLASS(CKT_Beam), 0), 2);
    // Hiding both stories of the first group makes 3F the first visible one, so the index moves on
    // to 1; the groups themselves keep their places.
    b->get_floor("5F")->set_visible(0, 0);
    b->get_floor("4F")->set_visible(0, 0);
    EXPECT_EQ(get_FloorGroup_visible(*b, RUNTIME_CLASS(CKT_Beam), 1), 1);
}

}  // namespace
