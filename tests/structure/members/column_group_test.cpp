// Column groups: grouping within the settings' steps, naming, stacking of
// column pieces, the group rebar, report block, rows, notifications,
// archive.
#include <gtest/gtest.h>

#include <functional>

#include "CKT_Brace.h"
#include "CKT_Column_ST.h"
#include "CKT_Frame_Section_Ellipse.h"
#include "CKT_Group_ColumnCtl.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "MessageService.h"
#include "member_group_fixtures.h"
#include "temp_dir.h"

using m2_test::Story;

namespace {

// The analysis program's rebar of a column at one station.
void add_station(CKT_Member_Line* m, double as, double av22, double av33) {
    // Each call appends one station and replaces nothing, so a case that calls it again leaves the
    // first station's 40, 0.5 and 0.5 in the list.
    CKT_SectionRebar_Column r;
    r.md_As = as;
    r.md_Av_s22 = av22;
    r.md_Av_s33 = av33;
    m->get_SectionRebar_A().push_back(r);
}

// The group is recorded in the story before it gets its columns, and the columns are linked
// through their own set_group, which sets both the column's group pointer and the group's member
// list. The story holds the group afterwards, so a test that wants it gone calls
// CRecord::del_record.
CKT_Group_Column* column_group(Story& s, const char* name, const std::vector<CKT_Column*>& members) {
    auto* group = new CKT_Group_Column;
    group->set_name(name);
    s.story().add_record(group);
    for (CKT_Column* c : members) c->set_group(group, 0);
    return group;
}

// Writes each group as name(member,member), for example C02(C1,C3), so a single comparison checks
// the order of the groups, their names and the order of their members.
std::vector<std::string> names_of(const std::vector<CKT_Group_Column*>& groups) {
    std::vector<std::string> out;
    for (CKT_Group_Column* g : groups)
        out.push_back(std::string(g->get_name().GetString()) + "(" + g->get_members_name(",", "%s").GetString() + ")");
    return out;
}

}  // namespace

// ---- grouping --------------------------------------------------------------------------------

struct ColumnCase {
    // Printed when an expectation fails, because the test's own name carries just the case number.
    const char* what;
    double width, depth;  // of both sections
    // Runs after both columns have the same section and the same first station, so whatever it
    // alters is the sole difference between them.
    std::function<void(Story&, CKT_Column_RC&, CKT_Column_RC&)> change;
    // Whether the second column is expected to enter the group that the first one opened.
    bool joins;
};

class ColumnJoin : public ::testing::TestWithParam<ColumnCase> {};

// The first column enters an empty group and becomes the measure for the second. The expected
// answer then depends on one change alone, set against the step settings of a default control.
TEST_P(ColumnJoin, SecondColumnJoinsWithinTheSteps) {
    Story s;
    CKT_Group_ColumnCtl ctl;  // steps: section 0.5, rotation 0.5°, As 2.5, Av/s 2.5
    const ColumnCase& c = GetParam();
    auto* section = vorn_test::add_frame_section_rect(*s.building, "C", c.width, c.depth);
    CKT_Column_RC* first = s.column("C1", 0, 0, section);
    CKT_Column_RC* second = s.column("C2", 800, 0, section);
    for (CKT_Column_RC* col : {first, second}) add_station(col, 40, 0.5, 0.5);
    c.change(s, *first, *second);

    CKT_Group_Column group;
    ASSERT_EQ(group.try_add_one(&ctl, first), 1);
    EXPECT_EQ(group.try_add_one(&ctl, second), c.joins ? 1 : 0) << c.what;
    // The return value and the column's back pointer have to agree: a refused column must not be
    // left pointing at the group.
    EXPECT_EQ(second->get_mpGroup() == &group, c.joins) << c.what;
    // The group is a local declared after the story, so it is destroyed first. Unlinking both
    // columns here means that neither refers to it by then; the call is also made for a second
    // column that was refused.
    for (CKT_Column_RC* col : {first, second}) col->set_group(nullptr, 0);
}

// Most limits are tried from both sides, one case just within the step and one just past it, so a
// changed step or comparison shows up as a single failing case.
INSTANTIATE_TEST_SUITE_P(Steps, ColumnJoin,
                         ::
                             testing::Values(ColumnCase{"equal", 60, 60, [](Story&, CKT_Column_RC&, CKT_Column_RC&) {},
                                                        true},
                                             ColumnCase{"square turned 30°", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 30° is far beyond the 0.5° step, yet the column
                                                            // joins: with equal sides the rotation does not
                                                            // count.
                                                            b.set_rotate_degree(30);
                                                        },
                                                        true},
                                             ColumnCase{"40x60 turned 0.4°", 40, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // With unequal sides the rotation does count, and
                                                            // 0.4° is within the 0.5° step.
                                                            b.set_rotate_degree(0.4);
                                                        },
                                                        true},
                                             ColumnCase{"40x60 turned 0.6°", 40, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 0.6° is past the 0.5° step; together with the case
                                                            // before it this brackets the limit.
                                                            b.set_rotate_degree(0.6);
                                                        },
                                                        false},
                                             ColumnCase{"60x61 counts as square", 60, 61,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // The sides differ by 1, which is more than the
                                                            // section step of 0.5, and still a quarter turn is
                                                            // ignored. The test for a square is therefore looser
                                                            // than the comparison of two sections.
                                                            b.set_rotate_degree(90);
                                                        },
                                                        true},
                                             ColumnCase{"section 60.5", 60, 60,
                                                        [](Story& s, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // The difference is exactly 0.5, a value that
                                                            // floating point holds without rounding, so this
                                                            // case fixes the limit as inclusive.
                                                            b.set_pFrame_Section(vorn_test::add_frame_section_rect(
                                                                *s.building, "C60.5", 60.5, 60));
                                                        },
                                                        true},
                                             ColumnCase{"section 60.6", 60, 60,
                                                        [](Story& s, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 60.6 − 60 = 0.6 is more than the step of 0.5.
                                                            b.set_pFrame_Section(vorn_test::add_frame_section_rect(
                                                                *s.building, "C60.6", 60.6, 60));
                                                        },
                                                        false},
                                             ColumnCase{"As +2.4 at another station", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 42.4 − 40 = 2.4 is within the As step of 2.5. The
                                                            // zeros given for Av/s do no harm, being only 0.5
                                                            // away from the first column's values.
                                                            add_station(&b, 42.4, 0, 0);
                                                        },
                                                        true},
                                             ColumnCase{"As +2.6", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 42.6 − 40 = 2.6 is past the step of 2.5.
                                                            add_station(&b, 42.6, 0, 0);
                                                        },
                                                        false},
                                             ColumnCase{"Av/s 2-2 +2.6", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // 3.1 − 0.5 = 2.6 is past the Av/s step of 2.5.
                                                            add_station(&b, 0, 3.1, 0);
                                                        },
                                                        false},
                                             ColumnCase{"Av/s 3-3 +2.6", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // The same excess in the other direction alone is
                                                            // enough to refuse the column, so the two shear
                                                            // directions are compared separately.
                                                            add_station(&b, 0, 0, 3.1);
                                                        },
                                                        false},
                                             // A column that keeps its extreme record is compared by it.
                                             ColumnCase{"extreme record kept", 60, 60,
                                                        [](Story&, CKT_Column_RC&, CKT_Column_RC& b) {
                                                            // The station list still says 40, equal to the first
                                                            // column, and would let it join. The kept record
                                                            // says 30, which is 10 away and past the step of
                                                            // 2.5, so the refusal shows that the record takes
                                                            // the place of the stations.
                                                            CKT_SectionRebar_Column extreme;
                                                            extreme.md_As = 30;
                                                            b.get_SectionRebar_B().push_back(extreme);
                                                        },
                                                        false}),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so the index is used instead of
                             // the descriptive text with its spaces and degree signs.
                             return "case" + std::to_string(info.index);
                         });

// A steel column and a null pointer are both answered with 0, and neither leaves a trace in the
// group.
TEST(ColumnGroup, OnlyRcColumnsJoin) {
    Story s;
    CKT_Group_ColumnCtl ctl;
    auto* steel = vorn_test::add_line_member<CKT_Column_ST>(s.story(), "S1", s.joint(0, 0, 0), s.joint(0, 0, 300),
                                                            s.column_section);
    CKT_Group_Column group;
    EXPECT_EQ(group.try_add_one(&ctl, steel), 0);
    EXPECT_EQ(group.try_add_one(&ctl, nullptr), 0);
    EXPECT_EQ(group.is_empty(), 1);
}

// ---- naming ---------------------------------------------------------------------------------------

TEST(ColumnGroup, MakeGroupsSkipsNamesTheStoryHas) {
    // The story already has a C01, so numbering has to start at C02. C0, the member of that older
    // group, is not in the list handed over.
    Story s;
    CKT_Group_ColumnCtl ctl;
    auto* small = vorn_test::add_frame_section_rect(*s.building, "C40", 40, 40);
    column_group(s, "C01", {s.column("C0", 0, 0)});
    std::vector<CKT_Column*> columns{s.column("C1", 800, 0), s.column("C2", 1600, 0, small), s.column("C3", 2400, 0)};
    // The steel column is put between C1 and C2 to show that a member that cannot be grouped is
    // passed over without ending the run.
    columns.insert(columns.begin() + 1, vorn_test::add_line_member<CKT_Column_ST>(s.story(), "S1", s.joint(0, 800, 0),
                                                                                  s.joint(0, 800, 300), small));

    // The list starts with a stale null entry; make_groups has to replace the contents, not add to
    // them.
    std::vector<CKT_Group_Column*> groups{nullptr};
    ctl.make_groups("unused", columns, groups);
    // C1 opens C02, and C2 with its 40 x 40 section cannot join and opens C03. C3 then goes back
    // to C02, so a column is tried against earlier groups and not just the latest one.
    EXPECT_EQ(names_of(groups), (std::vector<std::string>{"C02(C1,C3)", "C03(C2)"}));
    // The older C01 and the two new groups: make_groups records what it creates in the story.
    EXPECT_EQ(s.story().get_Group_Columns()->get_count(), 3);
    EXPECT_EQ(s.story().get_column("C3")->get_mpGroup(), groups[0]);
    EXPECT_EQ(s.story().get_column("S1")->get_mpGroup(), nullptr);
    // Find answers -1 when the text is absent. The label must show the column's name followed by
    // its new group's name.
    EXPECT_NE(s.story().get_column("C3")->get_Display_Name()->get_string().Find("C3 C02"), -1);

    std::vector<CKT_Column*> none;
    // With no columns the result list is still cleared, so groups from the previous call do not
    // linger in it.
    ctl.make_groups(nullptr, none, groups);
    EXPECT_TRUE(groups.empty());
}

// The digit count is a minimum width filled with zeros: 2 becomes 02 and, with three digits, 7
// becomes 007, while 123 keeps its three digits under a width of two.
TEST(ColumnGroup, NamesUseThePrefixAndDigits) {
    CKT_Group_ColumnCtl ctl;
    EXPECT_EQ(ctl.make_name(2), "C02");
    EXPECT_EQ(ctl.make_name(123), "C123");
    ctl.prefix.mo_Name = "1C";
    ctl.name.m_Number_Digit = 3;
    EXPECT_EQ(ctl.make_name(7), "1C007");
}

// ---- stacking -------------------------------------------------------------------------------------

TEST(ColumnGroup, ConnectColumnsStacksPiecesAtOnePlanPointByHeight) {
    Story s;
    CKT_Group_ColumnCtl ctl;
    // A, B and D share one plan point but are listed out of height order (600, 0, 300), so the
    // expected BDA can only come from sorting by level.
    std::vector<CKT_Column*> columns{s.column("A", 0, 0, nullptr, 600, 900), s.column("B", 0, 0, nullptr, 0, 300),
                                     s.column("D", 0, 0, nullptr, 300, 600), s.column("E", 500, 0, nullptr, 0, 300),
                                     s.column("F", 500, 0.1, nullptr, 300, 600)};
    // Unlike make_groups, this call appends: the chain already in the list stays in front, and F,
    // though part of that chain, is still given a new one of its own.
    std::vector<std::vector<CKT_Column*>> chains{{columns[4]}};
    ctl.try_connect_columns(columns, chains);
    std::vector<std::string> names;
    for (const auto& chain : chains) {
        std::string text;
        for (CKT_Column* c : chain) text += c->get_name().GetString();
        names.push_back(text);
    }
    // Tolerance 0: F stands 0.1 off E in plan.
    EXPECT_EQ(names, (std::vector<std::string>{"F", "BDA", "E", "F"}));

    // F is offset from E by exactly the new tolerance, so the limit is inclusive and E and F now
    // form one chain.
    ctl.md_Tol_Chain = 0.1;
    // Needed because chains are appended; without it the four from the first call would be counted
    // below.
    chains.clear();
    ctl.try_connect_columns(columns, chains);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[1].size(), 2u);
}

// ---- group rebar -----------------------------------------------------------------------------------

TEST(ColumnGroup, UpdateByMembersEnvelopesTheMembersRebar) {
    // The largest values are spread over the two members, so the expected result cannot be had by
    // copying either one: 48 and 0.12 come from C2, the extreme 0.3 from C1.
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1, c2});
    for (CKT_Column_RC* c : {c1, c2}) c->init_rebars();
    ASSERT_NE(c1->ColumnBrace_get_rebar(), nullptr);
    c1->ColumnBrace_get_rebar()->md_As_Required = 36;
    c2->ColumnBrace_get_rebar()->md_As_Required = 48;
    c2->ColumnBrace_get_rebar()->md_Av_s_Required[1] = 0.12;
    c1->ColumnBrace_get_rebar()->mo_Extreme.md_Av_s22 = 0.3;

    // C9 is not a member of the group. With no member among the changed ones the update answers 0
    // and does not even create the rebar.
    std::vector<CKT_Member_Line*> changed{s.column("C9", 0, 800)}, failed;
    CString report;
    EXPECT_EQ(group->update_by_members(changed, failed, report), 0);
    EXPECT_EQ(group->get_rebar(), nullptr);

    // One changed member is enough to trigger the update, but the envelope then runs over the
    // whole group: C1 is not in the list and its 0.3 is still taken.
    changed.push_back(c2);
    CVORN_Error::Capture capture;
    EXPECT_EQ(group->update_by_members(changed, failed, report), 1);
    CMemRebar_Column* rebar = group->get_rebar();
    ASSERT_NE(rebar, nullptr);
    EXPECT_TRUE(rebar->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_RECT)));
    EXPECT_EQ(rebar->md_As_Required, 48);
    EXPECT_EQ(rebar->md_Av_s_Required[1], 0.12);
    EXPECT_EQ(rebar->mo_Extreme.md_Av_s22, 0.3);
    EXPECT_EQ(group->rebar_is_ready(), 1);
    // No member has bars: the group is named, its first member failed.
    EXPECT_EQ(failed, std::vector<CKT_Member_Line*>{c1});
    EXPECT_NE(report.Find("NG 群組無構材設計配筋"), -1) << report.GetString();
    EXPECT_TRUE(m2_test::report_texts(capture).empty());
}

// The group's section holds every designed member's: C1 4x5 #8 with #4@10
// hoops of 3 x 4 legs, C2 5x4 #8 with #4@12 hoops of 4 x 3 legs: 5x5 #8
// (16 bars, 81.07 cm2), #4@10 with 4 x 4 legs, Av/s 4 x 1.267 / 10 = 0.507
// each way. A failed member (C3, 6x6 #10) adds nothing.
TEST(ColumnGroup, UpdateByMembersLaysTheGroupOutToHoldEveryMember) {
    // Neither C1 nor C2 is the larger in both directions, so each edge count and leg count has to
    // be taken as a maximum on its own.
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    CKT_Column_RC* c3 = s.column("C3", 1600, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1, c2, c3});
    const long bar = REBAR_ID("#8"), hoop = REBAR_ID("#4");
    struct Layout {
        CKT_Column_RC* column;
        long bar, nx, ny, legs_b, legs_h;
        const char* hoops;
    };
    for (const Layout& l : {Layout{c1, bar, 4, 5, 3, 4, "#4@10"}, Layout{c2, bar, 5, 4, 4, 3, "#4@12"},
                            Layout{c3, REBAR_ID("#10"), 6, 6, 6, 6, "#4@8"}}) {
        l.column->init_rebars();
        CMemRebar_Column* r = l.column->ColumnBrace_get_rebar();
        r->ml_Bar = l.bar;
        r->ml_Bars_Edge[0] = l.nx;
        r->ml_Bars_Edge[1] = l.ny;
        r->mo_Checks.hoops = true;
        r->mo_Checks.hoop.bar = hoop;
        r->mo_Checks.hoop.legs[0] = l.legs_b;
        r->mo_Checks.hoop.legs[1] = l.legs_h;
        // The hoop text is kept once for each of three zones; they are filled alike here, so the
        // group's three texts must come out alike as well.
        for (int z = 0; z < 3; ++z) r->mo_Stirrup_Text[z] = l.hoops;
    }
    // Marks C3 as failed. Counted in, its 6 x 6 layout, #10 bars and spacing of 8 would govern
    // everything checked below.
    c3->set_design_result(1);
    std::vector<CKT_Member_Line*> changed{c1}, failed;
    CString report;
    ASSERT_EQ(group->update_by_members(changed, failed, report), 1);
    EXPECT_TRUE(failed.empty()) << report.GetString();
    const CMemRebar_Column* r = group->get_rebar();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ml_Bar, bar);
    // The larger of 4 and 5 bars on this edge; the other edge takes the larger of 5 and 4. The
    // corner bars belong to two edges, which gives 2 x 5 + 2 x 5 − 4 = 16 bars.
    EXPECT_EQ(r->ml_Bars_Edge[0], 5);
    EXPECT_EQ(r->ml_Bars_Edge[1], 5);
    EXPECT_NEAR(r->inq_rebars_area(), 16 * 5.067, 0.01);
    // The closer spacing governs, 10 against C2's 12.
    for (int z = 0; z < 3; ++z) EXPECT_EQ(r->mo_Stirrup_Text[z], CString("#4@10")) << z;
    EXPECT_EQ(r->mo_Checks.hoop.legs[0], 4);
    EXPECT_EQ(r->mo_Checks.hoop.legs[1], 4);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(r->inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, j), 0.507, 0.001);
}

TEST(ColumnGroup, UpdateByMembersOfAGroupWithoutMembersDropsTheRebar) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1});
    std::vector<CKT_Member_Line*> changed{c1}, failed;
    CString report;
    CVORN_Error::Capture capture;
    // A rebar has to exist first, or its removal further down would prove nothing.
    ASSERT_EQ(group->update_by_members(changed, failed, report), 1);
    ASSERT_NE(group->get_rebar(), nullptr);

    CRecord::del_record(c1);
    // The list still holds the pointer to the deleted column and has to be emptied before it is
    // passed on again. The emptied group drops its rebar even though no changed member is named.
    changed.clear();
    EXPECT_EQ(group->update_by_members(changed, failed, report), 0);
    EXPECT_EQ(group->get_rebar(), nullptr);
    EXPECT_EQ(group->rebar_is_ready(), 0);
}

// The section's shape picks the class of the group's rebar. A circle gets the CIRC class; an
// ellipse has none, so the update answers 0, leaves the rebar null and raises a message.
TEST(ColumnGroup, UpdateByMembersMakesTheRebarOfTheSectionShape) {
    Story s;
    auto* circle = vorn_test::add_frame_section_circle(*s.building, "D60", 60);
    auto* ellipse = new CKT_Frame_Section_Ellipse;
    s.building->get_Frame_Sections().add_record(ellipse);
    CKT_Column_RC* round = s.column("C1", 0, 0, circle);
    CKT_Column_RC* oval = s.column("C2", 800, 0, ellipse);
    CKT_Group_Column* round_group = column_group(s, "C01", {round});
    CKT_Group_Column* oval_group = column_group(s, "C02", {oval});

    std::vector<CKT_Member_Line*> changed{round, oval}, failed;
    CString report;
    CVORN_Error::Capture capture;
    // The service is shared by the whole process; clearing it lets the count below cover this
    // test's messages alone.
    vorn::MessageService::get().reset();
    EXPECT_EQ(round_group->update_by_members(changed, failed, report), 1);
    EXPECT_TRUE(round_group->get_rebar()->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_CIRC)));

    EXPECT_EQ(oval_group->update_by_members(changed, failed, report), 0);
    EXPECT_EQ(oval_group->get_rebar(), nullptr);
    // The round group has no designed member to give it bars: named too.
    EXPECT_EQ(failed, (std::vector<CKT_Member_Line*>{round, oval}));
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    // The message and the name of the reporting method are joined without a separator.
    EXPECT_EQ(records[0].text, "NG:column shapeCKT_Group_Column::update_by_members");
}

// ---- report, rows, notifications -------------------------------------------------------------------

TEST(ColumnGroup, PrintOutListsTheColumns) {
    Story s;
    CKT_Group_Column* group = column_group(s, "C01", {s.column("C1", 0, 0), s.column("C2", 800, 0)});
    // The brace is put straight into the member list, so the printout is made from a group that
    // holds more than columns.
    group->push_member(vorn_test::add_line_member<CKT_Brace>(s.story(), "K1", s.joint(0, 0, 0), s.joint(800, 0, 300),
                                                             s.column_section));
    std::vector<CKT_Member_Line*> changed{s.story().get_column("C1")}, failed;
    CString report;
    // Printed before the update, while the group has no rebar yet. The stored text covers this
    // state and the one after the update, so the two prints cannot trade places.
    const std::string before = m2_test::printed(*group, -1);
    CVORN_Error::Capture capture;
    group->update_by_members(changed, failed, report);
    m2_test::expect_golden("column_group_print_out.txt", before + m2_test::printed(*group, 1));
}

TEST(ColumnGroup, RowsAreWrittenAndReadBack) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    auto* k1 = vorn_test::add_line_member<CKT_Brace>(s.story(), "K1", s.joint(0, 0, 0), s.joint(800, 0, 300),
                                                     s.column_section);
    CKT_Group_Column* group = column_group(s, "C01", {c1, c2});

    vorn_test::TempDir dir;
    const std::string path = dir.file("rows.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        group->write_talm(file, 0);
        // A handwritten row, parted by spaces where write_talm uses tabs, with a brace and a name
        // the story does not have. Both rows must be split by the same control.
        file.WriteString("\tC02 C1 K1 X9\n");
        // The same path is opened again for reading below, so the written text has to be flushed
        // and the file released first.
        file.Close();
    }
    EXPECT_EQ(vorn_test::read_bytes(path), "\tC01\tC1\tC2\n\tC02 C1 K1 X9\n");

    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CVORN_Ctl_CStdioFile control;
    control.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    CString name;
    std::vector<CString> members;
    // The static reader takes one row and hands back plain names without looking up members, so
    // the next read continues at the handwritten row.
    CKT_Group_Column::read_talm_(control, name, members);
    EXPECT_EQ(name, "C01");
    EXPECT_EQ(members, (std::vector<CString>{"C1", "C2"}));

    auto* read = new CKT_Group_Column;
    s.story().add_record(read);
    EXPECT_EQ(read->read_talm(control, &s.story()), 1);
    EXPECT_EQ(read->get_name(), "C02");
    // The unknown name is skipped; the brace reaches its group through its
    // own set_group.
    EXPECT_EQ(c1->get_mpGroup(), read);
    EXPECT_EQ(read->hitest_member(0, c1), 0);
    (void)k1;

    // Both rows have been used up, so a third read finds nothing and has to throw a CString
    // instead of returning an empty name.
    try {
        CKT_Group_Column::read_talm_(control, name, members);
        ADD_FAILURE() << "no throw at the end of the file";
    } catch (const CString& e) {
        EXPECT_EQ(e, "CKT_Group_Column::read_talm_  too few items: ");
    }
}

// Deleting the group ends the link from the column's side too: the column lives on with a null
// group pointer, and the story's list no longer has the group.
TEST(ColumnGroup, DeletingTheGroupReleasesItsColumns) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1});
    EXPECT_EQ(group->who_am_I(), "3F C01(C1)");
    EXPECT_EQ(CRecord::del_record(group), 1);
    EXPECT_EQ(c1->get_mpGroup(), nullptr);
    EXPECT_EQ(s.story().get_Group_Columns()->get_count(), 0);
}

TEST(ColumnGroup, ReleasePtrAnswersOneEvenForAStranger) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Column_RC* c2 = s.column("C2", 800, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1});
    // C2 is not a member, so the answer 1 means that the message was understood, not that
    // something was removed. The group stays as it was.
    EXPECT_EQ(group->record_notify("RELEASEPTR", c2), 1);
    EXPECT_EQ(group->is_empty(), 0);
    // The message is recognised in this spelling as well as in capitals, and this time the member
    // does leave.
    EXPECT_EQ(group->record_notify("ReleasePtr", c1), 1);
    EXPECT_EQ(group->is_empty(), 1);
    EXPECT_EQ(group->remove_member(c1), 0);
    // A message the group does not handle is answered with 0.
    EXPECT_EQ(group->record_notify("Search_Frame_Section", c1), 0);
}

// ---- archive -------------------------------------------------------------------------------------------

TEST(ColumnGroup, ArchiveKeepsReadyTheRebarAndTheMembers) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1});
    std::vector<CKT_Member_Line*> changed{c1}, failed;
    CString report;
    CVORN_Error::Capture capture;
    group->update_by_members(changed, failed, report);
    CKT_Structure other;
    other.set_name("K1");
    // A second forward link, to an object that is not a member and that is stored along with the
    // group. It shows the difference between a link whose target is in the archive and one whose
    // target is not.
    group->get_Items_Forward()->add_record(new CRecordP(&other));

    const std::string bytes = m2_test::store_objects({&other, group});
    // Drops what was captured while updating and storing, so that the single message counted below
    // comes from loading.
    capture.clear();
    std::vector<CObject*> back = m2_test::load_objects(bytes, 2);
    auto* read = dynamic_cast<CKT_Group_Column*>(back[1]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_name(), "C01");
    EXPECT_EQ(read->rebar_is_ready(), 1);
    ASSERT_NE(read->get_rebar(), nullptr);
    EXPECT_TRUE(read->get_rebar()->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_RECT)));
    ASSERT_EQ(read->get_Items_Forward()->get_count(), 2);
    // The column was not in the file: its link is lost, and said so.
    EXPECT_EQ(read->get_Items_Forward()->get_at(0)->get_obj(), nullptr);
    // The link is resolved to the newly loaded copy and not to the original object.
    EXPECT_EQ(read->get_Items_Forward()->get_at(1)->get_obj(), back[0]);
    EXPECT_EQ(capture.count(), 1u);
    // The loaded objects belong to no story, so the test has to delete them itself.
    for (CObject* obj : back) delete obj;
    // The linked structure is a local that is destroyed before the story, so the link to it is
    // taken out while both still exist.
    group->get_Items_Forward()->del_child(group->get_Items_Forward()->get_at(1));
}

// Here the whole story is stored, so the group's columns travel with it and the links between
// group and members hold again after loading into another floor.
TEST(ColumnGroup, StoryRoundTripKeepsMembersAndRebar) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1, s.column("C2", 800, 0)});
    std::vector<CKT_Member_Line*> changed{c1}, failed;
    CString report;
    {
        CVORN_Error::Capture capture;
        group->update_by_members(changed, failed, report);
    }
    const std::string bytes = m2_test::store_record(s.story());

    CKT_Floor back;
    m2_test::load_record(bytes, back);
    // The search is given the class of the members, not that of the group, together with the
    // group's name.
    auto* read = dynamic_cast<CKT_Group_Column*>(back.floorgroup_search_group(RUNTIME_CLASS(CKT_Column), "C01"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_members_name(",", "%s"), "C1,C2");
    EXPECT_EQ(back.get_column("C2")->get_mpGroup(), read);
}

// Assignment copies the name, the member list and the pointer to the rebar, but not the duty to
// delete it. Only an update of its own gives the copy a rebar that it has to release.
TEST(ColumnGroup, AssignedCopySharesTheRebarWithoutOwningIt) {
    Story s;
    CKT_Column_RC* c1 = s.column("C1", 0, 0);
    CKT_Group_Column* group = column_group(s, "C01", {c1});
    std::vector<CKT_Member_Line*> changed{c1}, failed;
    CString report;
    CVORN_Error::Capture capture;
    group->update_by_members(changed, failed, report);

    auto copy = std::make_unique<CKT_Group_Column>();
    *copy = *group;
    EXPECT_EQ(copy->get_name(), "C01");
    EXPECT_EQ(copy->get_rebar(), group->get_rebar());
    EXPECT_EQ(copy->get_members_name(",", "%s"), "C1");
    // Its own update gives the copy a rebar of its own.
    EXPECT_EQ(copy->update_by_members(changed, failed, report), 1);
    EXPECT_NE(copy->get_rebar(), group->get_rebar());
    // Destroys the copy while the original group is still in use, so just the copy's own rebar may
    // go with it.
    copy.reset();
    EXPECT_NE(group->get_rebar(), nullptr);
}
