// Beam and column numbering: the parts of a group name and the next name,
// the union texts, the plan-direction rule, the column lines, the
// assignment by name with its undo step, and the group file read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "CKT_Beam_RC_Union.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_Column.h"
#include "CKT_String.h"
#include "CVORN_Error.h"
#include "beam_fixtures.h"
#include "floor_groups.h"
#include "group_files.h"
#include "member_numbering.h"
#include "temp_dir.h"

namespace member_numbering_test {

using namespace vorn::numbering;

std::vector<std::string> strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

TEST(GroupNames, SplitAtTheDigits) {
    const struct {
        const char* name;
        const char* prefix;
        const char* serial;
        const char* suffix;
    } cases[] = {
        {"C2a", "C", "2", "a"},   {"G12a", "G", "12", "a"}, {"GX", "GX", "0", ""}, {"B2F", "B", "2", "F"},
        {"12", "", "12", ""},     {"G1A2b", "G", "1A2", "b"}, {"", "", "0", ""},
    };
    for (const auto& c : cases) {
        const NameParts p = split_name(c.name);
        EXPECT_EQ(p.prefix.str(), c.prefix) << c.name;
        EXPECT_EQ(p.serial.str(), c.serial) << c.name;
        EXPECT_EQ(p.suffix.str(), c.suffix) << c.name;
    }
}

TEST(GroupNames, NextNameKeepsTheSerialWidth) {
    const struct {
        const char* name;
        const char* next;
    } cases[] = {
        {"C09", "C10"}, {"G099", "G100"}, {"GX", "GX1"}, {"B2F", "B3F"}, {"G09a", "G10a"},
        {"C9", "C10"},  {"C1", "C2"},     {"bY001", "bY002"}, {"1A2b", "002b"},
        // A serial past any long counts on.
        {"B99999999999999999999", "B100000000000000000000"}, {"B00999999999999999999", "B01000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(next_name(c.name).str(), c.next) << c.name;
    EXPECT_EQ(without_blanks(" G 1 \t").str(), "G1");
}

TEST(BeamDirection, FortyFiveToOneThirtyFiveIsY) {
    const struct {
        double degrees;
        bool y;
    } cases[] = {{0, false}, {44.9, false}, {45, true}, {90, true}, {135, true}, {135.1, false}, {180, false}};
    for (const auto& c : cases) {
        const double r = c.degrees * M_PI / 180.0;
        const MKT_Vector3d left(100, 200, 0), right(100 + 500 * std::cos(r), 200 + 500 * std::sin(r), 0);
        const double a = plan_angle_degrees(left, right);
        EXPECT_NEAR(a, c.degrees, 1e-9) << c.degrees;
        EXPECT_EQ(is_Y_direction(a), c.y) << c.degrees;
        // Right to left below the X axis gives the same angle.
        const MKT_Vector3d below(100 + 500 * std::cos(r), 200 - 500 * std::sin(r), 0);
        EXPECT_EQ(is_Y_direction(plan_angle_degrees(left, below)), c.y) << c.degrees;
    }
    // The exact diagonals of a drawn grid.
    EXPECT_TRUE(is_Y_direction(plan_angle_degrees(MKT_Vector3d(0, 0, 0), MKT_Vector3d(700, 700, 0))));
    EXPECT_TRUE(is_Y_direction(plan_angle_degrees(MKT_Vector3d(0, 0, 0), MKT_Vector3d(-700, 700, 0))));
}

TEST(UnionText, LinesOfBothTexts) {
    const struct {
        UnionText kind;
        const char* text;
        std::vector<std::pair<std::string, std::vector<std::string>>> unions;
        size_t bad;
    } cases[] = {
        {UnionText::pmember, "x B1 B2 5 TO 8 PMEMBER U1", {{"U1", {"B1", "B2", "5", "6", "7", "8"}}}, 0},
        // Without the name.
        {UnionText::pmember, "x B1 B2 5 TO 8 PMEMBER", {}, 1},
        // Fewer than five tokens: skipped without a word.
        {UnionText::pmember, "x B1 PMEMBER U1", {}, 0},
        // Runs of blanks, lines at ";" and line breaks.
        {UnionText::pmember, "x   B1\tB2  PMEMBER  U1;x B3 B4 PMEMBER U2\r\nx B5 B6 PMEMBER U3",
         {{"U1", {"B1", "B2"}}, {"U2", {"B3", "B4"}}, {"U3", {"B5", "B6"}}}, 0},
        // PMEMBER not second-to-last: no name.
        {UnionText::pmember, "x B1 B2 PMEMBER U1 U2", {}, 1},
        // One member only.
        {UnionText::pmember, "x x2 B1 PMEMBER U1", {{"U1", {"x2", "B1"}}}, 0},
        {UnionText::pmember, "x B1 TO B9 PMEMBER U1", {{"U1", {"B1", "B9"}}}, 0},
        {UnionText::pmember, "x 1 TO 20002 PMEMBER U1", {}, 1},
        {UnionText::pmember, "x 1 TO 10002 PMEMBER U1", {{"U1", {}}}, 0},
        {UnionText::group_definition, "GROUP G1 B1 B2", {{"G1", {"B1", "B2"}}}, 0},
        {UnionText::group_definition, "GROUP G1 B1", {}, 0},
        {UnionText::group_definition, "GROUP G2 1 TO 3", {{"G2", {"1", "2", "3"}}}, 0},
        // A "TO" without its second end adds nothing: one member left.
        {UnionText::group_definition, "GROUP G3 B1 TO", {}, 1},
    };
    for (const auto& c : cases) {
        std::vector<CString> bad;
        const std::vector<UnionDefinition> defs = parse_union_text(c.text, c.kind, &bad);
        EXPECT_EQ(bad.size(), c.bad) << c.text;
        ASSERT_EQ(defs.size(), c.unions.size()) << c.text;
        for (size_t i = 0; i < defs.size(); ++i) {
            EXPECT_EQ(defs[i].name.str(), c.unions[i].first) << c.text;
            if (c.unions[i].second.empty()) {
                EXPECT_EQ(defs[i].members.size(), 10002u) << c.text;  // 1, 2 ... 10001, 10002
                continue;
            }
            EXPECT_EQ(strings(defs[i].members), c.unions[i].second) << c.text;
        }
    }
}

// ---- column lines ---------------------------------------------------------------------------------

TEST(ColumnLines, WithinOneHundredInXAndY) {
    beam_test::Model m;
    CKT_Column_RC* low = m.column("1F", 0, 0, 50, 50);
    CKT_Column_RC* high = m.column("2F", 100, 0, 50, 50);
    CKT_Column_RC* apart = m.column("2F", 0, 100.5, 50, 50);
    CKT_Column_RC* top = m.column("3F", 0, 0, 50, 50);
    ColumnLines lines;
    for (CKT_Column* c : {static_cast<CKT_Column*>(low), static_cast<CKT_Column*>(high),
                          static_cast<CKT_Column*>(apart), static_cast<CKT_Column*>(top)})
        lines.add(c);
    ASSERT_EQ(lines.lines().size(), 2u);
    // Highest J end first. The column at (0, 100.5) is compared with the
    // line's top then, (100, 0): 100.5 apart in y. The 3F column is within
    // 100 of that top.
    EXPECT_EQ(lines.lines()[0], (std::vector<CKT_Column*>{top, high, low}));
    EXPECT_EQ(lines.lines()[1], (std::vector<CKT_Column*>{apart}));
}

// The grid finds the line a comparison with every line finds.
TEST(ColumnLines, GridAgreesWithComparingEveryLine) {
    beam_test::Model m;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-400.0, 400.0);
    std::vector<CKT_Column*> columns;
    const char* stories[] = {"1F", "2F", "3F"};
    for (int k = 0; k < 150; ++k) columns.push_back(m.column(stories[k % 3], at(random), at(random), 40, 40));
    ColumnLines lines;
    std::vector<std::vector<CKT_Column*>> expected;
    for (CKT_Column* c : columns) {
        lines.add(c);
        const MKT_Vector3d j = c->get_end_IJ(1);
        auto line = std::find_if(expected.begin(), expected.end(), [&](const std::vector<CKT_Column*>& l) {
            const MKT_Vector3d t = l.front()->get_end_IJ(1);
            return std::fabs(t.x - j.x) <= 100 && std::fabs(t.y - j.y) <= 100;
        });
        if (line == expected.end()) {
            expected.push_back({c});
            continue;
        }
        line->insert(std::find_if(line->begin(), line->end(), [&](CKT_Column* x) { return x->get_end_IJ(1).z < j.z; }), c);
    }
    EXPECT_EQ(lines.lines(), expected);
}

// ---- assignment by name --------------------------------------------------------------------------

// 2F and 3F: B1 0 -> 600 and B2 600 -> 1200 on columns along y = 0; B9 on
// 2F only.
struct two_stories {
    beam_test::Model m;
    std::vector<CKT_Floor*> floors;
    two_stories() {
        for (const char* s : {"2F", "3F"}) {
            for (double x : {0.0, 600.0, 1200.0}) m.column(s, x, 0, 50, 50);
            m.beam(s, "B1", 0, 0, 600, 0);
            m.beam(s, "B2", 600, 0, 1200, 0);
            floors.push_back(&m.story(s));
        }
        m.beam("2F", "B9", 0, 600, 600, 600);
        m.complete();
    }
    CString group_of(const char* story, const char* beam) {
        CKT_Member_Line* b = m.story(story).get_beam(beam);
        return b && b->get_mpGroup() ? b->get_mpGroup()->get_name() : CString("-");
    }
    // The stories' group sections as the text model file writes them.
    CString sections() {
        CString text;
        for (CKT_Floor* f : floors) {
            f->write_data_group_beam(0, "//", 0, text);
            f->write_data_group_column(0, "//", 0, text);
        }
        return text;
    }
};

TEST(AssignByName, EveryStoryAndItsUndo) {
    two_stories t;
    const CString before = t.sections();
    GroupAssigner a(MemberKind::beam);
    std::vector<CString> shown;
    a.show = [&](const CString& s) { shown.push_back(s); };
    UndoStep step;
    EXPECT_EQ(a.assign_by_name(t.floors, "B1", "G1", 0, step), 2);
    EXPECT_EQ(t.group_of("2F", "B1"), "G1");
    EXPECT_EQ(t.group_of("3F", "B1"), "G1");
    EXPECT_EQ(a.logs.number[AssignLogs::set], 2);
    // The same again changes nothing.
    UndoStep again;
    EXPECT_EQ(a.assign_by_name(t.floors, "B1", "G1", 0, again), 0);
    EXPECT_EQ(a.logs.number[AssignLogs::repeated], 2);
    // Reverse: a direction change, recorded.
    EXPECT_EQ(a.assign_by_name(t.floors, "B1", "G1", 1, step), 2);
    EXPECT_EQ(a.logs.number[AssignLogs::direction], 2);
    // Missing on 3F: said, 2F still numbered.
    EXPECT_EQ(a.assign_by_name(t.floors, "B9", "G1", 0, step), 1);
    ASSERT_FALSE(a.said.empty());
    EXPECT_EQ(a.said.back().str(), "2F OK: B9\n3F NG: 查無此跨 B9\n continue ?");
    // On no story: said in a box, nothing done.
    EXPECT_EQ(a.assign_by_name(t.floors, "B7", "G1", 0, step), 0);
    EXPECT_EQ(shown.back().str(), "2F NG: 查無此跨 B7\n3F NG: 查無此跨 B7\n");
    // Two groups of one name never appear on a story.
    for (CKT_Floor* f : t.floors) EXPECT_EQ(f->get_Group_Beams()->get_count(), 1);
    GroupAssigner::undo(step);
    for (CKT_Floor* f : t.floors) f->purge_Group_Beam();
    EXPECT_EQ(t.group_of("2F", "B1"), "-");
    EXPECT_EQ(t.sections().str(), before.str());
}

TEST(AssignByName, UnionNamesBuildAndUndoDeletes) {
    two_stories t;
    const std::vector<CKT_Beam*> order = t.m.story("2F").get_Beams().get_list();
    GroupAssigner a(MemberKind::beam);
    UndoStep step;
    EXPECT_GT(a.assign_by_name(t.floors, "B1-B2", "G2", 0, step), 0);
    ASSERT_EQ(step.unions.size(), 2u);
    for (CKT_Floor* f : t.floors) {
        auto* u = dynamic_cast<CKT_Beam_RC_Union*>(f->get_beam("B1-B2"));
        ASSERT_NE(u, nullptr) << f->get_name().str();
        EXPECT_EQ(u->get_mpGroup()->get_name(), "G2");
    }
    GroupAssigner::undo(step);
    for (CKT_Floor* f : t.floors) {
        EXPECT_EQ(f->get_beam("B1-B2"), nullptr);
        EXPECT_NE(f->get_beam("B1"), nullptr);
        EXPECT_EQ(f->get_beam("B1")->get_mpGroup(), nullptr);
    }
    // The spans back in their places, not at the end of the list.
    EXPECT_EQ(t.m.story("2F").get_Beams().get_list(), order);
}

TEST(AssignByName, ReleaseAndColumnTwin) {
    two_stories t;
    GroupAssigner beams(MemberKind::beam), columns(MemberKind::column);
    std::vector<CString> shown;
    columns.show = [&](const CString& s) { shown.push_back(s); };
    UndoStep step;
    // Releasing a column that has no group is said with its name.
    EXPECT_EQ(columns.assign_member(t.m.story("2F").get_column("C1"), CString(), 0, step), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().str(), "C1 並無設定群組\r\n");
    EXPECT_EQ(columns.assign_by_name(t.floors, "C2", "C01", 0, step), 2);
    EXPECT_EQ(t.m.story("3F").get_column("C2")->get_mpGroup()->get_name(), "C01");
    EXPECT_EQ(beams.assign_by_name(t.floors, "B2", "G1", 0, step), 2);
    EXPECT_EQ(beams.assign_by_name(t.floors, "B2", "", 0, step), 2);
    EXPECT_EQ(beams.logs.number[AssignLogs::released], 2);
    EXPECT_EQ(t.group_of("2F", "B2"), "-");
    GroupAssigner::undo(step);
    EXPECT_EQ(t.m.story("3F").get_column("C2")->get_mpGroup(), nullptr);
}

// The union texts of the model: a "PMEMBER" line joins its spans on the
// first story that has them all (in text order, its first span on no frame
// line), a line without its name and a missing text are reported ("NGS"),
// a definition partly found makes nothing.
TEST(UnionsByText, PmemberTextOfTheModel) {
    two_stories t;
    CVORN_Error::Capture errors;
    make_beam_unions(*t.m.building, t.floors, 2);
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].text.str(), "NGS");
    errors.clear();
    auto* text = new CKT_String;
    text->set_name("PMEMBER");
    text->set_string("x B2 B1 PMEMBER U1;x B1 B9 PMEMBER U9;x B1 B2 B3 PMEMBER");
    t.m.building->get_Collections().add_record(text);
    make_beam_unions(*t.m.building, t.floors, 2);
    EXPECT_EQ(errors.count(), 1u);  // the line without a name
    auto* u = dynamic_cast<CKT_Beam_RC_Union*>(t.m.story("2F").get_beam("B2-B1"));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->get_members().get_at(0)->get_name(), "B2");
    // Only the first story with the spans: 3F keeps them single.
    EXPECT_EQ(t.m.story("3F").get_beam("B2-B1"), nullptr);
    // B1 is in the union now, B9 alone: nothing for U9.
    EXPECT_NE(t.m.story("2F").get_beam("B9"), nullptr);
    EXPECT_EQ(t.m.story("2F").get_beam("B9")->inq_my_union(), nullptr);
}

// The column numbering report: a story's unnumbered names, ten a line,
// the lines after the first indented by 42 blanks; the beam report counts
// every story.
TEST(NumberingReports, UnnumberedNamesWrapAfterTen) {
    beam_test::Model m;
    for (int k = 0; k < 25; ++k) m.column("2F", 100.0 * k, 0, 40, 40);
    const CString text = column_numbering_summary(*m.building);
    std::string names;
    for (int k = 1; k <= 25; ++k) {
        if (k == 11 || k == 21) names += "\n" + std::string(42, ' ');
        names += " C" + std::to_string(k);
    }
    char head[64];
    std::snprintf(head, sizeof head, "%10s  %8lu  %8lu  %8lu", "2F", 25UL, 0UL, 25UL);
    EXPECT_NE(text.str().find(std::string(head) + names + "\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().rfind("      樓層    柱總數  已編號數  未編號數  未編號名\n" + std::string(60, '-') + "\n", 0), 0u);

    two_stories t;
    GroupAssigner a(MemberKind::beam);
    UndoStep step;
    a.assign_by_name(t.floors, "B1", "G1", 0, step);
    const std::string beams = beam_numbering_report(*t.m.building).str();
    EXPECT_NE(beams.find("        2F       3       1       2\n"), std::string::npos) << beams;
    EXPECT_NE(beams.find("        3F       2       1       1\n"), std::string::npos) << beams;
}

// ---- the group file ------------------------------------------------------------------------------

TEST(GroupFile, WrittenReleasedAndReadBack) {
    two_stories t;
    floorgroup_update(*t.m.building, RUNTIME_CLASS(CKT_Beam));
    floorgroup_update(*t.m.building, RUNTIME_CLASS(CKT_Column));
    GroupAssigner a(MemberKind::beam);
    UndoStep made;
    a.assign_by_name(t.floors, "B1", "G1", 0, made);
    a.assign_by_name(t.floors, "B2", "G1", 1, made);
    std::vector<UndoStep> steps{made};
    GroupAssigner::commit(steps);
    const CString before = t.sections();
    std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Beam));
    ASSERT_FALSE(groups.empty());
    const std::vector<int> flags(groups.size(), 1);
    const CString text = group_file_text(*t.m.building, MemberKind::beam, groups, flags, 1);
    EXPECT_NE(text.Find("$VORN_TALM BEAM GROUP // 梁群組(含大梁,小梁)\n"), -1) << text.str();
    EXPECT_NE(text.Find("\tG1 B1\t(-)\tB2\n"), -1) << text.str();
    vorn_test::TempDir dir;
    const CString path = dir.file("tmp_Beam-Group.txt").c_str();
    write_text_file(path, text);

    UndoStep released;
    for (CKT_Floor* f : t.floors)
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (b->get_mpGroup()) a.assign_member(b, CString(), 0, released);
    for (CKT_Floor* f : t.floors) f->purge_Group_Beam();
    EXPECT_EQ(t.group_of("3F", "B1"), "-");

    UndoStep read;
    EXPECT_EQ(read_group_file(*t.m.building, a, path, read), 4);
    EXPECT_EQ(t.sections().str(), before.str());
    // Read again: every span a repeat.
    UndoStep repeat;
    EXPECT_EQ(read_group_file(*t.m.building, a, path, repeat), 0);
    // One undo takes the whole read back.
    GroupAssigner::undo(read);
    EXPECT_EQ(t.group_of("2F", "B1"), "-");
}

// Stories of one column floor group with different groups (2F numbered
// apart): each story gets its own block, and the file read back gives every
// column its group again; stories alike keep one block for the floor group.
TEST(GroupFile, ColumnStoriesThatDifferGetABlockEach) {
    two_stories t;
    // 2F and 3F one column floor group, written alone.
    for (CKT_Floor* f : t.floors) f->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 7, 0);
    floorgroup_update(*t.m.building, RUNTIME_CLASS(CKT_Column));
    std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Column));
    std::vector<int> flags(groups.size(), 0);
    for (size_t i = 0; i < groups.size(); ++i) flags[i] = groups[i].get_floors().size() == 2 ? 1 : 0;
    ASSERT_EQ(std::count(flags.begin(), flags.end(), 1), 1);
    GroupAssigner a(MemberKind::column);
    UndoStep made;
    a.assign_by_name(t.floors, "C1", "C01", 0, made);
    a.assign_by_name(t.floors, "C2", "C01", 0, made);
    CString alike = group_file_text(*t.m.building, MemberKind::column, groups, flags, 0);
    EXPECT_NE(alike.Find("3F, 2F  1\n"), -1) << alike.str();
    a.assign_by_name({&t.m.story("2F")}, "C3", "C02", 0, made);
    std::vector<UndoStep> steps{made};
    GroupAssigner::commit(steps);
    const CString before = t.sections();
    const CString text = group_file_text(*t.m.building, MemberKind::column, groups, flags, 0);
    EXPECT_EQ(text.Find("3F, 2F"), -1) << text.str();
    EXPECT_NE(text.Find("\n2F  2\n"), -1) << text.str();
    EXPECT_NE(text.Find("\n3F  1\n"), -1) << text.str();
    vorn_test::TempDir dir;
    const CString path = dir.file("tmp-Column-Group.txt").c_str();
    write_text_file(path, text);
    UndoStep released;
    for (CKT_Floor* f : t.floors)
        for (CKT_Column* c : f->get_Columns().get_list())
            if (c->get_mpGroup()) a.assign_member(c, CString(), 0, released);
    for (CKT_Floor* f : t.floors) f->purge_Group_Column();
    UndoStep read;
    EXPECT_EQ(read_group_file(*t.m.building, a, path, read), 5);
    EXPECT_EQ(t.sections().str(), before.str());
    ASSERT_NE(t.m.story("2F").get_column("C3")->get_mpGroup(), nullptr);
    EXPECT_EQ(t.m.story("2F").get_column("C3")->get_mpGroup()->get_name(), "C02");
    EXPECT_EQ(t.m.story("3F").get_column("C3")->get_mpGroup(), nullptr);
}

TEST(GroupFile, BadFilesStopWithTheirText) {
    two_stories t;
    vorn_test::TempDir dir;
    const struct {
        const char* text;
        const char* error;
        long groups_on_2F;
    } cases[] = {
        {"$VORN_TALM BEAM GROUP\n2F 1\n\tG7 B1\nXF 1\n\tG8 B2\n", "NG: no such floor \"XF 1\", processing stopped", 1},
        {"$VORN_TALM BEAM GROUP\n2F 2\n\tG7 B1\n", "CKT_Group_Beam::read_talm_  too few items: ", 1},
        {"$VORN_TALM BEAM GROUP\n2F x\n", "NG: no such floor \"2F x\", processing stopped", 0},
        {"$VORN_TALM BEAM GROUP\n2F\n", "NG: no such floor \"2F\", processing stopped", 0},
        {"$VORN_TALM COLUMN GROUP\n2F 1\n", "", 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("bad.txt");
        vorn_test::write_bytes(path, c.text);
        GroupAssigner a(MemberKind::beam);
        UndoStep step;
        std::string error;
        try {
            read_group_file(*t.m.building, a, path.c_str(), step);
        } catch (const CString& e) {
            error = e.str();
        }
        if (*c.error)
            EXPECT_EQ(error, c.error) << c.text;
        else
            EXPECT_FALSE(error.empty()) << c.text;  // no BEAM GROUP section
        EXPECT_EQ(t.m.story("2F").get_Group_Beams() ? t.m.story("2F").get_Group_Beams()->get_count() : 0,
                  c.groups_on_2F)
            << c.text;
        GroupAssigner::undo(step);
        t.m.story("2F").purge_Group_Beam();
    }
    GroupAssigner a(MemberKind::beam);
    UndoStep step;
    try {
        read_group_file(*t.m.building, a, dir.file("none.txt").c_str(), step);
        ADD_FAILURE() << "a missing file read";
    } catch (const CString& e) {
        EXPECT_EQ(e.Find("NG: 開檔失敗, file="), 0) << e.str();
    }
}

}  // namespace member_numbering_test
