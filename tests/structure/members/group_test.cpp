// The group base: member list, names, member check, notifications, menu.
#include <gtest/gtest.h>

#include "CKT_Group_Column.h"
#include "CVORN_MenuItem.h"
#include "member_group_fixtures.h"

using m2_test::Story;

TEST(Group, UnionNamesHoldTheUnionMark) {
    // The hyphen is what marks a union of names. A name with several digits, such as "B12", is
    // still a single name.
    EXPECT_EQ(CKT_Group::is_union_name("B1-B2"), 1);
    EXPECT_EQ(CKT_Group::is_union_name("B12"), 0);
    EXPECT_EQ(CKT_Group::is_union_name(""), 0);
}

TEST(Group, NewGroupHasAnEmptyForwardListAsItsField) {
    CKT_Group_Column group;
    // Checked with ASSERT because the lines below use the pointer.
    ASSERT_NE(group.get_Items_Forward(), nullptr);
    EXPECT_EQ(group.get_Items_Forward()->get_name(), "串");
    EXPECT_EQ(group.get_Items_Forward()->get_TreeNodeType(), 32770);
    EXPECT_EQ(group.get_Items_Forward()->get_Visible_Check_by_Father(), 1);
    // Field 1 is the list itself, not a copy, so both ways of access see the same members.
    EXPECT_EQ(group.get_field(1L), group.get_Items_Forward());
    EXPECT_EQ(group.is_empty(), 1);
    EXPECT_EQ(group.rebar_is_ready(), 0);
    // Without a member or a story the floor shows as "?" and the parentheses stay empty.
    EXPECT_EQ(group.who_am_I(), "FL=? ()");
}

TEST(Group, WriteDataIsTheGroupRow) {
    Story s;
    auto* group = new CKT_Group_Column;
    group->set_name("G1");
    // The group is handed to the story and not deleted by the test.
    s.story().add_record(group);
    // Membership is set from the column's side, yet the group lists the column afterwards. The
    // order of these calls is the order in the row.
    s.column("C1", 0, 0)->set_group(group, 0);
    s.column("C2", 800, 0)->set_group(group, 0);

    CString row;
    group->write_data(row);
    // A tab, the group name and a space come first, then the members parted by tabs, then a
    // newline.
    EXPECT_EQ(row, "\tG1 C1\tC2\n");
}

TEST(Group, HitestMemberSearchesTheForwardListOnly) {
    Story s;
    // This group is declared after the story, so it is destroyed before the columns it lists.
    CKT_Group_Column group;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    group.push_member(c1);
    group.push_member(c2);

    // The result is a position counted from 0, so the second member gives 1. With -1 for "not
    // found", a result of 0 is a hit.
    EXPECT_EQ(group.hitest_member(0, c2), 1);
    EXPECT_EQ(group.hitest_member(0, nullptr), -1);
    // Collects the error texts reported from here on, so the next call can be checked for its
    // message.
    CVORN_Error::Capture capture;
    // c1 is a member, but a first argument of 1 is refused: the call reports an error and returns
    // -1.
    EXPECT_EQ(group.hitest_member(1, c1), -1);
    EXPECT_EQ(m2_test::report_texts(capture), std::vector<std::string>{"CKT_Group::hitest_member: NGS"});
}

TEST(Group, NameDisplayIsTheStoryThenTheName) {
    Story s;
    auto* group = new CKT_Group_Column;
    group->set_name("G1");
    CString label;
    group->get_name_display(label);
    // The story part is "?" until the group belongs to a story and has a member; then it becomes
    // "3F".
    EXPECT_EQ(label, "?G1");

    s.story().add_record(group);
    s.column("C1", 0, 0)->set_group(group, 0);
    group->get_name_display(label);
    EXPECT_EQ(label, "3FG1");
}

// The report lists every member, the first too, with its c-c length and
// section.
TEST(Group, CheckMembersReportsLengthsDifferingByTheTolerance) {
    Story s;
    auto* group = new CKT_Group_Column;
    group->set_name("G1");
    s.story().add_record(group);
    s.column("C1", 0, 0)->set_group(group, 0);
    s.column("C2", 800, 0, nullptr, 0, 310)->set_group(group, 0);

    CString report;
    // 0 means the members differ and the report is filled, 1 means they agree. The lengths 300 and
    // 310 differ by exactly the tolerance of 10.0, and that already counts as a difference.
    EXPECT_EQ(group->check_members(10.0, 0.5, report), 0);
    const CString expected = CString("\n編號相同,但桿件長度或斷面尺寸不一致:\n") +
                             "      群組      桿件        心長 斷面:\n" + CString('-', 50) + "\n" +
                             "        G1 col: 3F C1      300.0 RECT60X60       \n" +
                             "        G1 col: 3F C2      310.0 RECT60X60       \n";
    EXPECT_EQ(report, expected);

    // Emptied so that the last check sees only what the second call writes.
    report.Empty();
    EXPECT_EQ(group->check_members(10.5, 0.5, report), 1);
    EXPECT_EQ(report, "");
}

TEST(Group, CheckMembersComparesSectionsWithTheTolerance) {
    Story s;
    auto* wider = vorn_test::add_frame_section_rect(*s.building, "C61", 61, 60);
    auto* group = new CKT_Group_Column;
    group->set_name("G1");
    s.story().add_record(group);
    s.column("C1", 0, 0)->set_group(group, 0);
    s.column("C2", 800, 0, wider)->set_group(group, 0);

    CString report;
    // Sections treat the limit the other way from lengths: widths 60 and 61 differ by exactly 1.0
    // and still count as equal. Only the smaller tolerance of 0.5 tells them apart.
    EXPECT_EQ(group->check_members(1.0, 1.0, report), 1);
    EXPECT_EQ(group->check_members(1.0, 0.5, report), 0);
    EXPECT_NE(report.Find("RECT61"), -1);

    // One member only: nothing to compare.
    CKT_Group_Column single;
    single.push_member(s.story().get_column("C1"));
    report.Empty();
    // With zero tolerance even two equal lengths would reach the limit, so the result 1 shows that
    // a single member is not compared at all.
    EXPECT_EQ(single.check_members(0, 0, report), 1);
}

TEST(Group, DeletedMemberLeavesTheGroup) {
    Story s;
    auto* group = new CKT_Group_Column;
    group->set_name("G1");
    s.story().add_record(group);
    CKT_Column_RC* column = s.column("C1", 0, 0);
    column->set_group(group, 0);
    ASSERT_EQ(group->is_empty(), 0);

    // Deleting the record is enough for the group to drop its item; no call to the group is
    // needed. `column` must not be used after this line.
    CRecord::del_record(column);
    EXPECT_EQ(group->get_Items_Forward()->get_count(), 0);
    EXPECT_EQ(group->is_empty(), 1);
}

TEST(Group, RecordNotify1DropsTheItemOfARecordThatGoes) {
    Story s;
    CKT_Group_Column group;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    group.push_member(c1);
    group.push_member(c2);

    // Code 2 leaves the list alone and returns 0. Code 1 says that the record goes, and returns 1
    // when an item was dropped.
    EXPECT_EQ(group.record_notify1(2, c1), 0);
    EXPECT_EQ(group.record_notify1(1, c1), 1);
    std::vector<CKT_Member*> members;
    group.get_Items_Forward(members);
    EXPECT_EQ(members, std::vector<CKT_Member*>{c2});
    // The item is already gone, so a repeated notice finds nothing and returns 0.
    EXPECT_EQ(group.record_notify1(1, c1), 0);
    // The group itself: the items are told, the targets stay.
    EXPECT_EQ(group.record_notify1(1, &group), 1);
    EXPECT_EQ(group.get_Items_Forward()->get_count(), 1);
}

TEST(Group, MenuEndsWithTheDeleteItem) {
    CKT_Group_Column group;
    group.set_name("G1");
    std::vector<CVORN_MenuItem> items;
    // The items are appended to the vector, and the order matters: the name comes first as a
    // heading and the delete item last.
    EXPECT_EQ(group.Menuitem_append(nullptr, items), 0);
    std::vector<std::string> commands;
    for (const auto& item : items) commands.push_back(item.mo_Command.GetString());
    EXPECT_EQ(commands, (std::vector<std::string>{"NAME", "SEPARATOR", "TreeNode_Expand2", "goTree", "visible.only",
                                                  "invisible.only", "del2"}));
    EXPECT_EQ(items.front().mo_Label, "G1");
    EXPECT_EQ(items.back().mo_Label, "del");
    EXPECT_EQ(items.back().mo_Arguments, "dlg.LineWidth=yes;");
    // The item carries the group as its record, which ties the command to this group.
    EXPECT_EQ(items.back().mp_Record, &group);

    CVORN_MenuItem own("", "CKT_Group....");
    std::vector<CRecord*> selected;
    // An empty selection is accepted, and 1 is returned for this command.
    EXPECT_EQ(group.Menuitem_execute(own, selected), 1);
}
