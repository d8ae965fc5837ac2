// The story's groups: floor groups, names, clean-up and its blocks of the
// group sections of the text model file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "MessageService.h"
#include "member_group_fixtures.h"
#include "temp_dir.h"

namespace {

// Two stories, 3F over 2F, over a dummy base; beams B1..B3 and columns C1,
// C2 on each story (B3 runs the other way).
struct TwoStories {
    // Both stories get the id 1 for beams, so one beam floor group lists 3F and 2F. No ids are
    // given for columns, and the tests of the failed lookup depend on that.
    TwoStories()
        : building(vorn_test::model_builder()
                       .story("3F", 300)
                       .story("2F", 300)
                       .dummy_base()
                       .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 1})
                       .build()) {
        auto* beam_section = vorn_test::add_frame_section_rect(*building, "B40x70", 40, 70);
        auto* column_section = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
        for (long k = 0; k < 2; ++k) {
            CKT_Floor& s = *building->get_floor(k);
            // Stories are indexed from the top: k = 0 is 3F at z = 600 and k = 1 is 2F at z = 300.
            const double z = 600 - 300.0 * k;
            auto joint = [&](double x) { return vorn_test::add_joint_at(*building, "J", MKT_Vector3d(x, 0, z)); };
            vorn_test::add_line_member<TGroupBeam>(s, "B1", joint(0), joint(600), beam_section);
            vorn_test::add_line_member<TGroupBeam>(s, "B2", joint(600), joint(1200), beam_section);
            // B1 and B2 run from x = 0 over 600 to 1200, while B3 starts at 1800 and ends at 1200.
            // Along this line it is the beam that the groups below take as a reversed member.
            vorn_test::add_line_member<TGroupBeam>(s, "B3", joint(1800), joint(1200), beam_section);
            for (const char* name : {"C1", "C2"})
                vorn_test::add_line_member<CKT_Column_RC>(s, name, joint(0), joint(0), column_section);
        }
    }
    CKT_Floor& story(long k) { return *building->get_floor(k); }

    // Membership is set from the beam's side: set_group gets 0 for a beam running with the group
    // and 1 for a reversed one. With both lists empty the group stays in the story without
    // members, which the naming and purge tests need.
    CKT_Group_Beam* beam_group(long k, const char* name, std::vector<const char*> forward,
                               std::vector<const char*> reverse = {}) {
        auto* group = new CKT_Group_Beam;
        group->set_name(name);
        story(k).add_record(group);
        for (const char* b : forward) story(k).get_beam(b)->set_group(group, 0);
        for (const char* b : reverse) story(k).get_beam(b)->set_group(group, 1);
        return group;
    }
    // Works as beam_group does, but columns have no reversed form here, so the flag is 0
    // throughout.
    CKT_Group_Column* column_group(long k, const char* name, std::vector<const char*> members) {
        auto* group = new CKT_Group_Column;
        group->set_name(name);
        story(k).add_record(group);
        for (const char* c : members) story(k).get_column(c)->set_group(group, 0);
        return group;
    }

    // Owns the whole model, so the references from story() must not be used after the fixture is
    // gone.
    std::unique_ptr<CKT_Building> building;
};

// Gives one row per group in list order, with reversed beams after "(-)": forward B1 and B2 with
// reversed B3 in GX01 read "GX01 B1,B2(-)B3".
std::vector<std::string> group_rows(CRecords<CKT_Group_Beam*>* list) {
    std::vector<std::string> out;
    for (CKT_Group_Beam* g : list->get_list())
        out.push_back(std::string(g->get_name().GetString()) + " " + g->get_members_name2("%s", ",").GetString());
    return out;
}

// The column call takes the separator first and the format second, the other way round from the
// beam call above.
std::vector<std::string> group_rows(CRecords<CKT_Group_Column*>* list) {
    std::vector<std::string> out;
    for (CKT_Group_Column* g : list->get_list())
        out.push_back(std::string(g->get_name().GetString()) + " " + g->get_members_name(",", "%s").GetString());
    return out;
}

}  // namespace

// ---- floor groups ----------------------------------------------------------------------------

TEST(FloorGroups, FloorGroupInqFindsTheFloorGroupListingTheStory) {
    TwoStories t;
    CVORN_FloorGroup* group = nullptr;
    // The question is asked of 2F, yet the group found names both stories. A result of 0 means
    // found, and -1 below means not found.
    EXPECT_EQ(t.story(1).floorgroup_inq(RUNTIME_CLASS(CKT_Beam), group), 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->inq_name(", ", 1), "3F, 2F");

    vorn::MessageService::get().reset();
    // The pointer still holds the beam group from the call above, so the null check shows that a
    // failed lookup clears it.
    EXPECT_EQ(t.story(0).floorgroup_inq(RUNTIME_CLASS(CKT_Column), group), -1);
    EXPECT_EQ(group, nullptr);
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "NGS: the floor has no floorgroup\n     floor= 3F\n     member type= CKT_Column");
    EXPECT_EQ(records[0].type, MB_OK);
}

// ---- names and clean-up ------------------------------------------------------------------------

TEST(FloorGroups, GuessGroupBeamNameFindsTheFirstFreeName) {
    TwoStories t;
    // While no group has the name, it comes back without a suffix.
    EXPECT_EQ(t.story(0).guess_GroupBeam_name("B12"), "B12");
    t.beam_group(0, "B12", {});
    EXPECT_EQ(t.story(0).guess_GroupBeam_name("B12"), "B12-1");
    t.beam_group(0, "B12-2", {});
    // B12 and B12-2 are taken, but the gap at B12-1 is still the first free name.
    EXPECT_EQ(t.story(0).guess_GroupBeam_name("B12"), "B12-1");
    // A later name in the list sends the scan back to the start.
    t.beam_group(0, "B12-1", {});
    // The list now holds B12, B12-2, B12-1 in that order. A single pass would move from B12 to
    // B12-1 at the first entry and to B12-2 at the last, a name it had already gone past, so a
    // fresh scan is needed to reach B12-3.
    EXPECT_EQ(t.story(0).guess_GroupBeam_name("B12"), "B12-3");
}

TEST(FloorGroups, PurgeDeletesTheEmptyGroupsOnly) {
    TwoStories t;
    t.beam_group(0, "G1", {"B1"});
    t.beam_group(0, "G2", {});
    // G3 has just a reversed beam; it must survive the purge, so reversed members count as
    // members.
    t.beam_group(0, "G3", {}, {"B3"});
    t.column_group(0, "C01", {});
    t.column_group(0, "C02", {"C1"});
    t.story(0).purge_Group_Beam();
    t.story(0).purge_Group_Column();
    EXPECT_EQ(group_rows(t.story(0).get_Group_Beams()), (std::vector<std::string>{"G1 B1", "G3 (-)B3"}));
    EXPECT_EQ(group_rows(t.story(0).get_Group_Columns()), (std::vector<std::string>{"C02 C1"}));
    // A second purge finds nothing empty and must leave the remaining group alone.
    t.story(0).purge_Group_Column();
    EXPECT_EQ(t.story(0).get_Group_Columns()->get_count(), 1);
}

TEST(FloorGroups, DeleteAllColumnGroupsAsksFirst) {
    TwoStories t;
    std::vector<CKT_Floor*> stories{&t.story(0), &t.story(1)};
    auto& messages = vorn::MessageService::get();
    messages.reset();
    // Without a group in either story there is nothing to confirm: the call gives one message and
    // returns 0.
    EXPECT_EQ(CKT_Floor::delete_all_groups_column(stories), 0);
    ASSERT_EQ(messages.records().size(), 1u);
    EXPECT_EQ(messages.records()[0].text, "查無編號");

    t.column_group(0, "C01", {"C1"});
    t.column_group(0, "C02", {"C2"});
    t.column_group(1, "C01", {"C1"});
    messages.reset();
    // The answer has to be queued before the call, since the question is put inside it. The 3 in
    // its text is the sum over the stories, two groups on 3F and one on 2F.
    messages.push_answer(IDNO);
    EXPECT_EQ(CKT_Floor::delete_all_groups_column(stories), 0);
    EXPECT_EQ(messages.records()[0].text, "確定要刪除 3個編號嗎?");
    EXPECT_EQ(messages.records()[0].type, MB_YESNO);
    EXPECT_EQ(t.story(0).get_Group_Columns()->get_count(), 2);

    messages.push_answer(IDYES);
    EXPECT_EQ(CKT_Floor::delete_all_groups_column(stories), 1);
    EXPECT_EQ(t.story(0).get_Group_Columns()->get_count(), 0);
    EXPECT_EQ(t.story(1).get_Group_Columns()->get_count(), 0);
    // Deleting a group must also clear the pointer its members hold, or C1 would point to a
    // deleted object.
    EXPECT_EQ(t.story(1).get_column("C1")->get_mpGroup(), nullptr);
    // The message service is shared by the whole process, so its records are cleared for the tests
    // that follow.
    messages.reset();
}

// ---- group sections ---------------------------------------------------------------------------------

TEST(FloorGroups, BeamBlockCountsTheNonEmptyGroups) {
    TwoStories t;
    t.beam_group(0, "G1", {"B1", "B2"});
    t.beam_group(0, "G2", {});
    CString text = "before\n";
    t.story(0).write_data_group_beam(0, "//", 0, text);
    // The block is appended to the text already there. G2 has no members, so it is neither counted
    // nor written; count and rows must agree because a reader takes as many groups as the count
    // says.
    EXPECT_EQ(text, "before\n3F  1\n\tG1 B1\tB2\n");

    text.Empty();
    t.story(1).write_data_group_column(0, "//", 0, text);
    // A story without groups still writes its line, with the count 0.
    EXPECT_EQ(text, "2F  0\n");
}

TEST(FloorGroups, BlocksByFloorGroupAreLabelledWithItsStories) {
    TwoStories t;
    CString text;
    t.story(1).write_data_group_beam(0, "//", 1, text);
    // The last flag, 1, labels the block by floor group instead of by story, so 2F writes "3F,
    // 2F".
    EXPECT_EQ(text, "3F, 2F  0\n");

    // No column floor group lists the story: its name, after the message.
    vorn::MessageService::get().reset();
    text.Empty();
    t.story(1).write_data_group_column(0, "//", 1, text);
    EXPECT_EQ(text, "2F  0\n");
    EXPECT_EQ(vorn::MessageService::get().records().size(), 1u);
}

TEST(FloorGroups, CommentsExplainTheFormat) {
    TwoStories t;
    t.beam_group(0, "G1", {"B1", "B2"}, {"B3"});
    t.column_group(0, "C01", {"C1", "C2"});
    CString text;
    t.story(0).write_data_group_beam(1, "//", 0, text);
    t.story(0).write_data_group_column(1, "//", 0, text);
    // The first argument, 1, switches the explanations on. They stand after the comment mark on
    // the same line, so the data before them keeps its layout.
    EXPECT_EQ(text.Left(text.Find("\n")), "3F  1       // 樓層名稱  連續梁數目");
    m2_test::expect_golden("floor_group_sections.txt", text.GetString());
}

// What the story blocks hold reads back, group by group, into stories with
// the same members.
TEST(FloorGroups, GroupSectionsReadBack) {
    TwoStories t;
    t.beam_group(0, "GX01", {"B1", "B2"}, {"B3"});
    // This group is empty and so is not written; the stories read back below must not have it.
    t.beam_group(0, "bX01", {});
    t.beam_group(1, "GX01", {"B1"});
    t.beam_group(1, "GX02", {"B2"}, {"B3"});
    t.column_group(0, "C01", {"C1", "C2"});
    t.column_group(1, "C01", {"C2"});

    CString text = "$VORN_TALM BEAM GROUP\n";
    // Just the first story's block carries explanations, so the reader meets lines with and
    // without them.
    for (long k = 0; k < 2; ++k) t.story(k).write_data_group_beam(k == 0, "//", 0, text);
    text += "$VORN_TALM COLUMN GROUP\n";
    for (long k = 0; k < 2; ++k) t.story(k).write_data_group_column(k == 0, "//", 0, text);

    vorn_test::TempDir dir;
    const std::string path = dir.file("groups.txt");
    {
        CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        out.WriteString(text);
        // Closed before the same path is opened for reading, so that the text is complete on disk.
        out.Close();
    }
    CStdioFile in(path.c_str(), CFile::modeRead | CFile::typeText);
    CVORN_Ctl_CStdioFile control;
    // The section prefix and the comment mark must be those used in the text above. The tab is
    // among the separators because member names are written with tabs between them.
    control.init(&in, "$VORN_TALM ", "//", " ,\t", ", ");

    // Has the same stories and members but no groups, so the rows compared below come from the
    // text alone.
    TwoStories back;
    control.locate_section_next("BEAM GROUP");
    for (long k = 0; k < 2; ++k) {
        std::vector<CString> fields;
        // A header line has two fields, the story and its group count. The first one also carries
        // an explanation, which must be dropped for the result to be 2.
        ASSERT_EQ(control.read_n_fields(fields), 2);
        EXPECT_EQ(fields[0], back.story(k).get_name());
        for (long n = std::atol(fields[1]); n > 0; --n) {
            auto* group = new CKT_Group_Beam;
            // The group joins the story first and then reads its row; it is given the story
            // because the row holds member names, which are found there.
            back.story(k).add_record(group);
            group->read_talm(control, &back.story(k));
        }
    }
    control.locate_section_next("COLUMN GROUP");
    for (long k = 0; k < 2; ++k) {
        std::vector<CString> fields;
        ASSERT_EQ(control.read_n_fields(fields), 2);
        for (long n = std::atol(fields[1]); n > 0; --n) {
            auto* group = new CKT_Group_Column;
            back.story(k).add_record(group);
            group->read_talm(control, &back.story(k));
        }
    }

    EXPECT_EQ(group_rows(back.story(0).get_Group_Beams()), (std::vector<std::string>{"GX01 B1,B2(-)B3"}));
    EXPECT_EQ(group_rows(back.story(1).get_Group_Beams()), (std::vector<std::string>{"GX01 B1", "GX02 B2(-)B3"}));
    EXPECT_EQ(group_rows(back.story(0).get_Group_Columns()), (std::vector<std::string>{"C01 C1,C2"}));
    EXPECT_EQ(group_rows(back.story(1).get_Group_Columns()), (std::vector<std::string>{"C01 C2"}));
    // The reversed flag is kept on the beam itself, so it is checked there and not just in the
    // group's row.
    EXPECT_EQ(back.story(1).get_beam("B3")->get_mbGroupReverse(), 1);
}
