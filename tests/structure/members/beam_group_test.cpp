// Beam groups: grouping within the settings' steps, naming, continuous
// strings, names and rows, the report block, notifications, archive.
#include <gtest/gtest.h>

#include <array>

#include <functional>

#include "CKT_Beam_ST.h"
#include "CKT_DrawSpan.h"
#include "CKT_Group_BeamCtl.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Support.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_Stirrup.h"
#include "member_group_fixtures.h"
#include "temp_dir.h"

using m2_test::Story;

namespace {

// Default settings: length step 50, section step 0.5, girder and beam steps
// As 2.5, Av/s 0.02, Al 2.5.
CKT_Group_BeamCtl settings() { return CKT_Group_BeamCtl(); }

// A beam group named name in the story, holding the beams forward.
CKT_Group_Beam* group_of(Story& s, const char* name, std::vector<TGroupBeam*> forward,
                         std::vector<TGroupBeam*> reverse = {}) {
    // Allocated and handed to the story at once; the tests do not delete it themselves. set_group
    // puts the beam at the end of the chosen string, 0 forward and 1 reverse, so the order of the
    // vectors is the order of the strings.
    auto* group = new CKT_Group_Beam;
    group->set_name(name);
    s.story().add_record(group);
    for (TGroupBeam* b : forward) b->set_group(group, 0);
    for (TGroupBeam* b : reverse) b->set_group(group, 1);
    return group;
}

// Rows of a group section read back through the text model file's control.
struct RowFile {
    // Goes through a real file because the control reads from a CStdioFile. Blank, comma and tab
    // separate the items, and // starts a comment.
    explicit RowFile(const std::string& text) {
        vorn_test::write_bytes(dir.file("rows.txt"), text);
        file.Open(dir.file("rows.txt").c_str(), CFile::modeRead | CFile::typeText);
        control.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    }
    // Declared first and so destroyed last: the control and the file that is still open go before
    // the folder that contains it.
    vorn_test::TempDir dir;
    CStdioFile file;
    CVORN_Ctl_CStdioFile control;
};

}  // namespace

// ---- grouping --------------------------------------------------------------------------

struct JoinCase {
    const char* what;
    // Applied to the second beam or to the settings after both beams were made alike, so a case
    // differs from "equal" in just what it sets here.
    std::function<void(Story&, TGroupBeam&, CKT_Group_BeamCtl&)> change;
    bool joins;
};

class BeamJoin : public ::testing::TestWithParam<JoinCase> {};

// The first beam sets the measure and the second is tried against it. Both start with equal net
// length, section and extremes, so the one change made by the case decides the outcome.
TEST_P(BeamJoin, SecondBeamJoinsWithinTheSteps) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    TGroupBeam* first = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* second = s.beam("B2", 0, 800, 600, 800);
    // The extremes are top As, bottom As, Av/s and Al, given for the three sections at once. In
    // extremes[i][j] the first index is the section from left to right and the second is the
    // quantity in that order.
    for (TGroupBeam* b : {first, second}) {
        b->set_net(600);
        b->set_extremes(10, 8, 0.05, 2);
    }
    GetParam().change(s, *second, ctl);
    auto* group = new CKT_Group_Beam;
    s.story().add_record(group);
    // An empty group has nothing to compare with and takes the first RC beam; without this the
    // next line would prove nothing.
    ASSERT_EQ(group->try_add_one(&ctl, first), 1);
    EXPECT_EQ(group->try_add_one(&ctl, second), GetParam().joins ? 1 : 0) << GetParam().what;
    // The beam's link must agree with the return value: a refused beam may not be left pointing at
    // the group.
    EXPECT_EQ(second->get_mpGroup() == group, GetParam().joins) << GetParam().what;
    // Two calls to try_add_one, yet the first beam's extremes were computed once.
    EXPECT_EQ(first->extremes_computed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BeamJoin,
    ::testing::Values(
        JoinCase{"equal", [](Story&, TGroupBeam&, CKT_Group_BeamCtl&) {}, true},
        JoinCase{"length 640 against 600", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.set_net(640); }, true},
        JoinCase{"length 660 against 600", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.set_net(660); }, false},
        JoinCase{"length 660 not compared",
                 [](Story&, TGroupBeam& b, CKT_Group_BeamCtl& c) {
                     // 60 over the other length and so beyond the step of 50. With the comparison
                     // switched off in the next statement the beam joins all the same.
                     b.set_net(660);
                     c.step.geometry.m_Length_Enable = 0;
                 },
                 true},
        JoinCase{"width 40.5",
                 [](Story& s, TGroupBeam& b, CKT_Group_BeamCtl&) {
                     b.set_pFrame_Section(vorn_test::add_frame_section_rect(*s.building, "B40.5", 40.5, 70));
                 },
                 true},
        JoinCase{"width 40.6",
                 [](Story& s, TGroupBeam& b, CKT_Group_BeamCtl&) {
                     b.set_pFrame_Section(vorn_test::add_frame_section_rect(*s.building, "B40.6", 40.6, 70));
                 },
                 false},
        JoinCase{"depth 69.4",
                 [](Story& s, TGroupBeam& b, CKT_Group_BeamCtl&) {
                     b.set_pFrame_Section(vorn_test::add_frame_section_rect(*s.building, "B69.4", 40, 69.4));
                 },
                 false},
        JoinCase{"girder and beam", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.girder = 1; }, false},
        JoinCase{"top As +2.5", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[0][0] = 12.5; }, true},
        JoinCase{"top As +2.6", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[1][0] = 12.6; }, false},
        JoinCase{"bottom As -2.6", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[2][1] = 5.4; }, false},
        JoinCase{"Av/s +0.015", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[0][2] = 0.065; }, true},
        JoinCase{"Av/s +0.025", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[0][2] = 0.075; }, false},
        JoinCase{"Al +2.6", [](Story&, TGroupBeam& b, CKT_Group_BeamCtl&) { b.extremes[1][3] = 4.6; }, false},
        JoinCase{"beam steps apply to beams",
                 [](Story&, TGroupBeam& b, CKT_Group_BeamCtl& c) {
                     // 4 above the first beam's 10. That would pass the girder step raised to 5
                     // below, but these are beams, and their own step of 2.5 refuses it.
                     b.extremes[0][0] = 14;
                     c.step.girder.rebar.m_As = 5;
                 },
                 false}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return "case" + std::to_string(info.index); });

TEST(BeamGroup, GirdersUseTheGirderSteps) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    ctl.step.girder.rebar.m_As = 5;
    TGroupBeam* first = s.beam("G1", 0, 0, 600, 0);
    TGroupBeam* second = s.beam("G2", 0, 800, 600, 800);
    for (TGroupBeam* b : {first, second}) b->girder = 1;
    // Between the default step 2.5 and the 5 set above, so the beam joins only if the girder step
    // is the one in use.
    second->extremes[0][0] = 4;
    auto* group = new CKT_Group_Beam;
    s.story().add_record(group);
    group->try_add_one(&ctl, first);
    EXPECT_EQ(group->try_add_one(&ctl, second), 1);
}

TEST(BeamGroup, OnlyRcBeamsJoin) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    // Same kind of geometry and section as the RC beams; its class is what keeps it out.
    auto* steel = vorn_test::add_line_member<CKT_Beam_ST>(s.story(), "S1", s.joint(0, 0, 300), s.joint(600, 0, 300),
                                                          s.beam_section);
    CKT_Group_Beam group;
    EXPECT_EQ(group.try_add_one(&ctl, steel), 0);
    EXPECT_EQ(group.is_empty(), 1);
}

// A beam that runs against the first one meets its left section with the
// first one's right section.
TEST(BeamGroup, ReversedBeamIsComparedWithMirroredSections) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    TGroupBeam* first = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* second = s.beam("B2", 600, 800, 0, 800);
    for (TGroupBeam* b : {first, second}) b->set_net(600);
    // B1 has 10 at its left and 20 at its right, B2 the other way round. Compared left with left
    // they differ by 10, four times the step.
    first->extremes[0][0] = 10;
    first->extremes[2][0] = 20;
    second->extremes[0][0] = 20;
    second->extremes[2][0] = 10;

    auto* group = new CKT_Group_Beam;
    s.story().add_record(group);
    group->try_add_one(&ctl, first);
    EXPECT_EQ(group->try_add_one(&ctl, second), 0);
    // Turns the beam's direction round without moving its joints. Now its right section, 10, meets
    // B1's left one, also 10, and the beam joins.
    second->set_FrameDirection(0);
    EXPECT_EQ(group->try_add_one(&ctl, second), 1);
}

// ---- naming -------------------------------------------------------------------------------

TEST(BeamGroup, MakeGroupsNamesGirderGroupsFirstByDirection) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    // Index 1 is the start number for beams in the second direction. It applies to beam groups
    // alone: the girder groups below still start at 01.
    ctl.prefix.ml_BeamStart[1] = 5;
    std::vector<CKT_Beam*> beams;
    // A beam first, then twelve girders that differ in their top bars.
    for (int k = 0; k < 2; ++k) {
        CString name;
        name.Format("b%d", k);
        TGroupBeam* b = s.beam(name, 1000.0 * k, 5000, 1000.0 * k, 5600);
        // Steps of 10 exceed the As step of 2.5, so no two beams here share a group and the number
        // of groups equals the number of beams.
        b->set_extremes(10 * k, 0, 0, 0);
        beams.push_back(b);
    }
    for (int k = 0; k < 12; ++k) {
        CString name;
        name.Format("g%d", k);
        TGroupBeam* b = s.beam(name, 1000.0 * k, 0, 1000.0 * k, 600);
        b->girder = 1;
        b->set_extremes(10 * k, 0, 0, 0);
        beams.push_back(b);
    }

    // Starts with an entry on purpose: make_groups replaces the content of the vector and does not
    // append to it.
    std::vector<CKT_Group_Beam*> groups{nullptr};
    ctl.make_groups(1, beams, groups);
    std::vector<std::string> names;
    for (CKT_Group_Beam* g : groups) names.push_back(g->get_name().GetString());
    // The two beams were passed first but their groups come last. Girder groups are named first,
    // and the beam groups then start from the 5 set above.
    EXPECT_EQ(names, (std::vector<std::string>{"GY01", "GY02", "GY03", "GY04", "GY05", "GY06", "GY07", "GY08", "GY09",
                                               "GY10", "GY11", "GY12", "bY05", "bY06"}));
    EXPECT_EQ(s.story().get_Group_Beams()->get_count(), 14);
    EXPECT_EQ(s.story().floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "GY01"), groups[0]);
    EXPECT_EQ(s.story().get_beam("g0")->get_mpGroup(), groups[0]);
    // groups[13] is the last one, so the beams keep their own order behind the twelve girders.
    EXPECT_EQ(s.story().get_beam("b1")->get_mpGroup(), groups[13]);
}

TEST(BeamGroup, MakeGroupsPutsAlikeBeamsTogether) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    std::vector<CKT_Beam*> beams;
    for (int k = 0; k < 4; ++k) {
        CString name;
        name.Format("B%d", k);
        // These beams run along y, and the groups are still called bX. The direction letter comes
        // from the first argument of make_groups, not from the geometry.
        TGroupBeam* b = s.beam(name, 1000.0 * k, 0, 1000.0 * k, 600);
        // Lengths of 900 and 600 alternate, 300 apart against a step of 50. Groups must therefore
        // collect beams that are not neighbours in the list.
        b->set_net(k % 2 ? 600 : 900);
        beams.push_back(b);
    }
    std::vector<CKT_Group_Beam*> groups;
    ctl.make_groups(0, beams, groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->get_name(), "bX01");
    EXPECT_EQ(groups[0]->get_members_name(",", "%s"), "B0,B2");
    EXPECT_EQ(groups[1]->get_members_name(",", "%s"), "B1,B3");

    std::vector<CKT_Beam*> none;
    // No beams is no error: the vector left from the run before is just emptied.
    ctl.make_groups(0, none, groups);
    EXPECT_TRUE(groups.empty());
}

// A second run on a story that already has groups passes over the names
// taken: never two groups of one name on a story. Beams other than RC
// beams are not grouped.
TEST(BeamGroup, MakeGroupsPassesOverNamesTheStoryHas) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    std::vector<CKT_Beam*> first{s.beam("B1", 0, 0, 0, 600)}, second;
    TGroupBeam* other = s.beam("B2", 1000, 0, 1000, 600);
    // Keeps B2 and B3 in groups of their own, so the second run needs two new names.
    other->set_net(300);
    second.push_back(other);
    second.push_back(s.beam("B3", 2000, 0, 2000, 600));
    std::vector<CKT_Group_Beam*> groups;
    ctl.make_groups(0, first, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->get_name(), "bX01");
    ctl.make_groups(0, second, groups);
    std::vector<std::string> names;
    for (CKT_Group_Beam* g : groups) names.push_back(g->get_name().GetString());
    // The number starts at 1 again and skips 01, which the first run took. The vector holds the
    // second run's groups alone, and these do not add beams to the group made before.
    EXPECT_EQ(names, (std::vector<std::string>{"bX02", "bX03"}));
    EXPECT_EQ(s.story().get_Group_Beams()->get_count(), 3);
    // A steel beam is no RC beam: it is left out, no empty group for it.
    std::vector<CKT_Beam*> steel{vorn_test::add_line_member<CKT_Beam_ST>(s.story(), "S1", s.joint(0, 900, 300),
                                                                         s.joint(600, 900, 300), s.beam_section)};
    // The story's count stays at 3, so not even an empty group is left behind for a list that
    // yields none.
    ctl.make_groups(0, steel, groups);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(steel[0]->get_mpGroup(), nullptr);
    EXPECT_EQ(s.story().get_Group_Beams()->get_count(), 3);
}

TEST(BeamGroup, MakeGroupsNeedsBeamsOfAStory) {
    CKT_Group_BeamCtl ctl = settings();
    // Belongs to no story, so there is nowhere to put a group and no list of names to check. The
    // call reports this and leaves the beam as it was.
    TGroupBeam loose;
    std::vector<CKT_Beam*> beams{&loose};
    std::vector<CKT_Group_Beam*> groups;
    CVORN_Error::Capture capture;
    ctl.make_groups(0, beams, groups);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(loose.get_mpGroup(), nullptr);
    EXPECT_EQ(m2_test::report_texts(capture),
              std::vector<std::string>{"CKT_Group_BeamCtl::make_groups: NGS: the beams lie in no story"});
}

TEST(BeamGroup, NumbersAreZeroPaddedToTheDigits) {
    CKT_Group_BeamCtl ctl;
    EXPECT_EQ(ctl.make_name("GX", 1), "GX01");
    EXPECT_EQ(ctl.make_name("GX", 10), "GX10");
    // The digits are a minimum: a number too long for them is written in full, not cut.
    EXPECT_EQ(ctl.make_name("GX", 100), "GX100");
    ctl.name.m_Number_Digit = 3;
    EXPECT_EQ(ctl.make_name("bX", 7), "bX007");
}

// ---- continuous strings ---------------------------------------------------------------------

namespace {

// Three beams along x at the top of the story; names B1, B2, B3.
std::vector<CKT_Beam*> row_of_beams(Story& s, double third_start = 1200) {
    // third_start moves the near end of B3 away from x = 1200, where B2 ends, and so opens a gap
    // of chosen size.
    return {s.beam("B1", 0, 0, 600, 0), s.beam("B2", 600, 0, 1200, 0), s.beam("B3", third_start, 0, 1800, 0)};
}

// Writes each string as its beam names joined by commas, so that a whole result can be compared at
// once. An empty string of beams becomes an empty text.
std::vector<std::string> string_names(const std::vector<std::vector<CKT_Beam*>>& strings) {
    std::vector<std::string> out;
    for (const auto& string : strings) {
        std::string text;
        for (CKT_Beam* b : string) text += (text.empty() ? "" : ",") + std::string(b->get_name().GetString());
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(BeamGroup, ConnectBeamsFollowsMeetingEnds) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    std::vector<CKT_Beam*> beams = row_of_beams(s);
    // Holds one empty string beforehand. try_connect_beams appends behind it, unlike make_groups,
    // which replaces what the vector had.
    std::vector<std::vector<CKT_Beam*>> strings{{}};
    ctl.try_connect_beams(beams, strings);
    EXPECT_EQ(string_names(strings), (std::vector<std::string>{"", "B1,B2,B3"}));
}

TEST(BeamGroup, ConnectBeamsStopsAtAColumn) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    std::vector<CKT_Beam*> beams = row_of_beams(s);
    // The second argument picks the end, 1 the far one and 0 the near one. A column at the far end
    // of B1 cuts between B1 and B2, although the ends still meet there.
    beams[0]->inq_support(0, 1, 1).set(CVORN_Support::TYPE_C, nullptr, 60, 0);
    std::vector<std::vector<CKT_Beam*>> strings;
    ctl.try_connect_beams(beams, strings);
    EXPECT_EQ(string_names(strings), (std::vector<std::string>{"B1", "B2,B3"}));
}

TEST(BeamGroup, ConnectBeamsStopsAtADeeperGirder) {
    // The beams are 70 deep. A girder 0.5 deeper still lets the string pass and one 0.75 deeper
    // cuts it. Both depths are exact as float, so rounding does not decide.
    for (const auto& [depth, expected] :
         std::vector<std::pair<float, std::vector<std::string>>>{{70.5f, {"B1,B2,B3"}}, {70.75f, {"B1", "B2,B3"}}}) {
        Story s;
        CKT_Group_BeamCtl ctl = settings();
        std::vector<CKT_Beam*> beams = row_of_beams(s);
        // Near end of B2 on a girder of that depth.
        beams[1]->inq_support(0, 0, 1).set(CVORN_Support::TYPE_G, nullptr, 50, depth);
        std::vector<std::vector<CKT_Beam*>> strings;
        ctl.try_connect_beams(beams, strings);
        EXPECT_EQ(string_names(strings), expected) << depth;
    }
}

TEST(BeamGroup, ConnectBeamsStopsAtAGapOfThreeTolerances) {
    // B2 ends at 1200, so the gaps are 2.9 and 3.0. The limit itself already cuts the string.
    for (const auto& [start, expected] :
         std::vector<std::pair<double, std::vector<std::string>>>{{1202.9, {"B1,B2,B3"}}, {1203.0, {"B1,B2", "B3"}}}) {
        Story s;
        CKT_Group_BeamCtl ctl = settings();
        std::vector<CKT_Beam*> beams = row_of_beams(s, start);
        std::vector<std::vector<CKT_Beam*>> strings;
        ctl.try_connect_beams(beams, strings);
        EXPECT_EQ(string_names(strings), expected) << start;
    }
}

TEST(BeamGroup, ConnectBeamsFollowsTheFrameDirection) {
    Story s;
    CKT_Group_BeamCtl ctl = settings();
    // B2 is drawn from its right end to its left end.
    std::vector<CKT_Beam*> beams{s.beam("B1", 0, 0, 600, 0), s.beam("B2", 1200, 0, 600, 0)};
    std::vector<std::vector<CKT_Beam*>> strings;
    ctl.try_connect_beams(beams, strings);
    EXPECT_EQ(string_names(strings), (std::vector<std::string>{"B1", "B2"}));
    beams[1]->set_FrameDirection(0);
    // Needed because the call appends: the result of the first try would otherwise stand before
    // the new one.
    strings.clear();
    ctl.try_connect_beams(beams, strings);
    EXPECT_EQ(string_names(strings), (std::vector<std::string>{"B1,B2"}));
}

// ---- strings, names and rows -------------------------------------------------------------------

TEST(BeamGroup, NamesJoinTheForwardAndReverseStrings) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b2 = s.beam("B2", 600, 0, 1200, 0);
    TGroupBeam* b3 = s.beam("B3", 1800, 0, 1200, 0);
    CKT_Group_Beam* group = group_of(s, "G1", {b1, b2}, {b3});

    EXPECT_EQ(group->get_Items_Forward()->get_name(), "順串");
    EXPECT_EQ(group->get_Items_Reverse()->get_name(), "逆串");
    EXPECT_EQ(group->get_reverse_mark(), "(-)");
    // The reverse mark is an item of its own here, with the separator on both sides. The arguments
    // are separator, then format.
    EXPECT_EQ(group->get_members_name("\t", "%s"), "B1\tB2\t(-)\tB3");
    // This variant takes the format first and the separator second, and sets the mark between the
    // strings without separators.
    EXPECT_EQ(group->get_members_name2("%s", ","), "B1,B2(-)B3");
    // The format is applied to the names and not to the mark.
    EXPECT_EQ(group->get_members_name(",", "<%s>"), "<B1>,<B2>,(-),<B3>");
    EXPECT_EQ(group->who_am_I(), "3F G1 :(B1 B2 (-) B3)");
    // Takes the string first, 0 forward or 1 reverse, and returns the position within it counted
    // from 0. So 0 is a hit, and a beam of the other string gives -1.
    EXPECT_EQ(group->hitest_member(0, b2), 1);
    EXPECT_EQ(group->hitest_member(1, b3), 0);
    EXPECT_EQ(group->hitest_member(1, b1), -1);

    CString row;
    group->write_data(row);
    // The form that read_talm_ takes back further down: tab, group name, blank, then the members
    // with tabs between them.
    EXPECT_EQ(row, "\tG1 B1\tB2\t(-)\tB3\n");

    std::vector<CKT_Member*> reverse;
    group->get_Items_Reverse(reverse);
    EXPECT_EQ(reverse, std::vector<CKT_Member*>{b3});
}

TEST(BeamGroup, WhoAmIOfAGroupWithReverseBeamsOnly) {
    Story s;
    CKT_Group_Beam empty;
    empty.set_name("G0");
    // A group outside a story has no floor to name and prints FL=? in its place.
    EXPECT_EQ(empty.who_am_I(), "FL=? G0 :()");
    CKT_Group_Beam* group = group_of(s, "G1", {}, {s.beam("B3", 600, 0, 0, 0)});
    // The separator goes before the reverse mark even without forward beams.
    EXPECT_EQ(group->who_am_I(), "3F G1 :( (-) B3)");
    EXPECT_EQ(group->is_empty(), 0);
}

TEST(BeamGroup, PushAndRemoveBeams) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    // Stands on the stack after the story, so it goes before the beams it holds.
    CKT_Group_Beam group;
    EXPECT_EQ(group.push_beam(b1, 1), 1);
    // The string has to be the one the beam is in. Asking the wrong one returns 0 and removes
    // nothing, as the next call shows.
    EXPECT_EQ(group.remove_beam(b1, 0), 0);
    EXPECT_EQ(group.remove_beam(b1, 1), 1);
    EXPECT_EQ(group.is_empty(), 1);
}

TEST(BeamGroup, ReadsARowWithReverseBeams) {
    RowFile rows("\tG1 B1\tB2\t(-)\tB3\n");
    CString name;
    std::vector<CString> forward, reverse;
    // Splits the row into names without looking up a beam, so it needs no story. What stands
    // before the mark goes forward and what follows it goes reverse.
    CKT_Group_Beam::read_talm_(rows.control, name, forward, reverse);
    EXPECT_EQ(name, "G1");
    EXPECT_EQ(forward, (std::vector<CString>{"B1", "B2"}));
    EXPECT_EQ(reverse, std::vector<CString>{"B3"});
}

TEST(BeamGroup, ReadTalmPutsTheStorysBeamsIntoTheStrings) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b2 = s.beam("B2", 600, 0, 1200, 0);
    TGroupBeam* b3 = s.beam("B3", 1800, 0, 1200, 0);
    RowFile rows("\tGX01 B1, B2 (-) B3\n");
    auto* group = new CKT_Group_Beam;
    // Done before reading, as in the other tests where the group's beams are linked to a story.
    s.story().add_record(group);
    EXPECT_EQ(group->read_talm(rows.control, &s.story()), 1);
    EXPECT_EQ(group->get_name(), "GX01");
    EXPECT_EQ(group->get_members_name2("%s", ","), "B1,B2(-)B3");
    // Reading also sets the beam's side of the link, the group and the reverse flag, not just the
    // strings of the group.
    EXPECT_EQ(b1->get_mpGroup(), group);
    EXPECT_EQ(b2->get_mbGroupReverse(), 0);
    EXPECT_EQ(b3->get_mbGroupReverse(), 1);
}

TEST(BeamGroup, ReadingFailsWithTheTextsOfTheFile) {
    Story s;
    s.beam("B1", 0, 0, 600, 0);
    const CString too_few = "CKT_Group_Beam::read_talm_  too few items: ";
    // Nothing at all, nothing but a comment, and a row that begins with the reverse mark, so that
    // no item before it can name the group.
    for (const char* text : {"", "// a comment only\n", "(-) B1\n"}) {
        RowFile rows(text);
        CKT_Group_Beam group;
        // EXPECT_THROW would check only the type. Catching the CString allows its text to be
        // compared, and the failure inside the try reports a call that returned normally.
        try {
            group.read_talm(rows.control, &s.story());
            ADD_FAILURE() << "no throw for [" << text << "]";
        } catch (const CString& e) {
            EXPECT_EQ(e, too_few) << text;
        }
    }
    // B1 is in the story and B9 is not. The message has to name the floor and the missing beam,
    // since a row may hold many names.
    RowFile rows("\tG1 B1 B9\n");
    auto* group = new CKT_Group_Beam;
    s.story().add_record(group);
    try {
        group->read_talm(rows.control, &s.story());
        ADD_FAILURE() << "no throw";
    } catch (const CString& e) {
        EXPECT_EQ(e, "轉換梁編: 3F 不含梁 B9");
    }
}

// ---- updates, report, notifications ------------------------------------------------------------

TEST(BeamGroup, UpdateByMembersLooksAtBothStrings) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b2 = s.beam("B2", 600, 0, 1200, 0);
    TGroupBeam* other = s.beam("B9", 0, 900, 600, 900);
    CKT_Group_Beam* group = group_of(s, "G1", {b1}, {b2});
    // A beam outside the group: the group reports that the change does not concern it.
    std::vector<CKT_Beam_RC*> changed{other}, failed;
    CString report;
    EXPECT_EQ(group->update_by_members(changed, failed, report), 0);
    // b2 is in the reverse string, so a search of the forward string alone would miss it.
    changed.push_back(b2);
    EXPECT_EQ(group->update_by_members(changed, failed, report), 1);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(report, "");
}

TEST(BeamGroup, SpansAreThoseOfTheForwardBeams) {
    // Declared before the story and so destroyed after it: the beams that refer to these spans are
    // gone first.
    CKT_DrawSpan span1, span3;
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b3 = s.beam("B3", 1800, 0, 1200, 0);
    CKT_Group_Beam* group = group_of(s, "G1", {b1, s.beam("B2", 600, 0, 1200, 0)}, {b3});
    b1->add_record(&span1);
    b3->add_record(&span3);
    // The null entry must survive, which shows that get_spans appends. span3 stays out because its
    // beam is in the reverse string, and B2 brings no span.
    std::vector<CKT_DrawSpan*> spans{nullptr};
    group->get_spans(spans);
    EXPECT_EQ(spans, (std::vector<CKT_DrawSpan*>{nullptr, &span1}));
}

// The survey's rows are the envelope of the designed members: B1 forward
// (top #8 x 4, 2, 3 at L, M, R; bottom 3 #8 over the span; #4@15, #4@20,
// #4@15; 2#4 side bars) and B3 reverse (top 5, 2, 2 from its own left: 2, 2,
// 5 in the group's order; #4@10 at its left end, the group's right). B2 has
// no design: it adds nothing and is counted. By hand, top 4, 2, 5; bottom 3;
// main bars (4 + 3) x 5.067 = 35.47, (2 + 3) x 5.067 = 25.34, (5 + 3) x
// 5.067 = 40.54 cm2; stirrups #4@15, #4@20, #4@10.
TEST(BeamGroup, PrintOutShowsTheEnvelopeOfTheDesignedMembers) {
    // Bar sizes are the rebar table's rows: #3 the first.
    constexpr long kBar4 = 1, kBar8 = 5;
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b3 = s.beam("B3", 1800, 0, 1200, 0);
    CKT_Group_Beam* group = group_of(s, "GX01", {b1, s.beam("B2", 600, 0, 1200, 0)}, {b3});
    // Fills a design zone by zone from the beam's own left end. Group 0 is the top face and group
    // 1 the bottom, which gets three bars in each zone. Bars are counted in the first layer only.
    auto bars = [](TGroupBeam* b, std::array<long, 3> top, std::array<double, 3> spacing) {
        CVORN_MemberRebar_BeamRC& r = *b->get_rebar();
        for (int z = 0; z < 3; ++z) {
            for (int face = 0; face < 2; ++face) r.mo_Core[z].mo_Group[face].ml_Size = kBar8;
            r.mo_Core[z].mo_Group[0].ml_Num[0] = top[z];
            r.mo_Core[z].mo_Group[1].ml_Num[0] = 3;
            r.mo_Core[z].mo_Stirrup = CVORN_Stirrup(1, kBar4, spacing[z]);
        }
    };
    bars(b1, {4, 2, 3}, {15, 20, 15});
    // Only B1 gets side bars, so the 2#4 in the printout shows that one member's bars are enough
    // for the envelope.
    b1->get_rebar()->ml_Torsion_Size = kBar4;
    b1->get_rebar()->ml_Torsion_Num = 2;
    // Turned into the group's order this is top 2, 2, 5 at spacings 20, 20, 10. Against B1's 4, 2,
    // 3 at 15, 20, 15 the larger bar count and the smaller spacing win in each zone: 4, 2, 5 and
    // 15, 20, 10.
    bars(b3, {5, 2, 2}, {10, 20, 20});
    ASSERT_TRUE(b1->is_designed());
    CVORN_MemberRebar_BeamRC envelope;
    EXPECT_EQ(group->cal_MemberRebar(envelope), 1);
    CVORN_Error::Capture capture;
    const std::string printed = m2_test::printed(*group, 0);
    EXPECT_NE(printed.find("\t     4  \t     2  \t     5\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\t    35.47\t    25.34\t    40.54\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("箍筋 = \t #4@15  \t #4@20  \t #4@10\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("腰筋 = \t2#4\n"), std::string::npos) << printed;
    // B2 is the one member without a design. It is counted in the report, so the reader can see
    // that the envelope does not cover the whole group.
    EXPECT_NE(printed.find("未設計構材 = 1"), std::string::npos) << printed;
    // The stored text covers two printouts in a row, with arguments 0 and -1, so a change in
    // either one shows.
    m2_test::expect_golden("beam_group_print_out.txt", printed + m2_test::printed(*group, -1));
    EXPECT_TRUE(m2_test::report_texts(capture).empty());
}

TEST(BeamGroup, DeletingTheGroupReleasesItsBeams) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b2 = s.beam("B2", 600, 0, 1200, 0);
    CKT_Group_Beam* group = group_of(s, "G1", {b1}, {b2});
    // From here on the pointer group must not be used. The checks look at the beams and the story,
    // whose links the deletion has to clear.
    EXPECT_EQ(CRecord::del_record(group), 1);
    EXPECT_EQ(b1->get_mpGroup(), nullptr);
    EXPECT_EQ(b2->get_mpGroup(), nullptr);
    EXPECT_EQ(s.story().get_Group_Beams()->get_count(), 0);
}

TEST(BeamGroup, ReleasePtrDropsTheBeamFromEitherString) {
    Story s;
    TGroupBeam* b1 = s.beam("B1", 0, 0, 600, 0);
    TGroupBeam* b2 = s.beam("B2", 600, 0, 1200, 0);
    TGroupBeam* b9 = s.beam("B9", 0, 900, 600, 900);
    CKT_Group_Beam* group = group_of(s, "G1", {b1}, {b2});
    // Returns 1 if the beam was in one of the strings. It is in the reverse one here, and the
    // message name is written in lower case.
    EXPECT_EQ(group->record_notify("releaseptr", b2), 1);
    EXPECT_EQ(group->record_notify("ReleasePtr", b9), 0);
    // b1 is a member, so the 0 comes from the message name, which the group does not act on.
    EXPECT_EQ(group->record_notify("Other", b1), 0);
    // The mark is gone together with the last reverse beam.
    EXPECT_EQ(group->get_members_name(",", "%s"), "B1");
    // A deleted beam leaves its string.
    CRecord::del_record(b1);
    EXPECT_EQ(group->is_empty(), 1);
}

TEST(BeamGroup, EmptyEmptiesBothStrings) {
    Story s;
    CKT_Group_Beam group;
    group.push_beam(s.beam("B1", 0, 0, 600, 0), 0);
    group.push_beam(s.beam("B2", 600, 0, 1200, 0), 1);
    group.empty();
    EXPECT_EQ(group.get_Items_Forward()->get_count(), 0);
    EXPECT_EQ(group.get_Items_Reverse()->get_count(), 0);
}

// ---- archive -----------------------------------------------------------------------------------

TEST(BeamGroup, ArchiveKeepsBothStringsAndResolvesTheirTargets) {
    // Plain structures serve as targets, since the strings hold CRecordP links and the archive has
    // only to restore the links, not the beams' design.
    CKT_Structure b1, b2, b3;
    b1.set_name("B1");
    b2.set_name("B2");
    b3.set_name("B3");
    CKT_Group_Beam group;
    group.set_name("G1");
    for (CKT_Structure* b : {&b1, &b2}) group.get_Items_Forward()->add_record(new CRecordP(b));
    group.get_Items_Reverse()->add_record(new CRecordP(&b3));

    // Targets first and the group last, which fixes the positions in the loaded vector: 0 to 2 are
    // the structures and 3 is the group.
    const std::string bytes = m2_test::store_objects({&b1, &b2, &b3, &group});
    std::vector<CObject*> back = m2_test::load_objects(bytes, 4);
    auto* read = dynamic_cast<CKT_Group_Beam*>(back[3]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_name(), "G1");
    // The rebar is not taken as ready after loading, so it has to be worked out again before use.
    EXPECT_EQ(read->rebar_is_ready(), 0);
    ASSERT_EQ(read->get_Items_Forward()->get_count(), 2);
    // The link must lead to the object loaded with it, not to the original b1, which is still
    // alive in this test.
    EXPECT_EQ(read->get_Items_Forward()->get_at(0)->get_obj(), back[0]);
    EXPECT_EQ(read->get_Items_Forward()->get_at(1)->get_obj(), back[1]);
    ASSERT_EQ(read->get_Items_Reverse()->get_count(), 1);
    EXPECT_EQ(read->get_Items_Reverse()->get_at(0)->get_obj(), back[2]);
    // The strings are the read group's own fields.
    EXPECT_EQ(read->get_field(1L), read->get_Items_Forward());
    EXPECT_EQ(read->get_field(2L), read->get_Items_Reverse());
    // The loaded objects belong to the test, while the originals are on the stack.
    for (CObject* obj : back) delete obj;
}

TEST(BeamGroup, StoryRoundTripKeepsTheStringsAndTheLinks) {
    Story s;
    // The beams are created inside the call and reach the group through set_group, so the stored
    // story contains both sides of each link.
    group_of(s, "G1", {s.beam("B1", 0, 0, 600, 0), s.beam("B2", 600, 0, 1200, 0)}, {s.beam("B3", 1800, 0, 1200, 0)});
    const std::string bytes = m2_test::store_record(s.story());

    // Starts as an empty floor, so the group, the beams and their links can come only from the
    // stored bytes.
    CKT_Floor back;
    m2_test::load_record(bytes, back);
    auto* read = dynamic_cast<CKT_Group_Beam*>(back.floorgroup_search_group(RUNTIME_CLASS(CKT_Beam), "G1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_members_name2("%s", ","), "B1,B2(-)B3");
    // Checks the way back from beam to group, which the names printed from the group's strings do
    // not cover; the reverse flag below is likewise kept by the beam.
    EXPECT_EQ(back.get_beam("B1")->get_mpGroup(), read);
    EXPECT_EQ(back.get_beam("B3")->get_mbGroupReverse(), 1);
}
