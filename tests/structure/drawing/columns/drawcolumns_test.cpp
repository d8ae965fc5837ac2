// Drawn columns and their controller: the members and stories a drawing
// stands for, its binary form, the controller's entity kinds, change lists,
// searches and member links, and the column drawing parameters with their
// profile and format checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CVORN_Diagnostics.h"
#include "CKT_Brace_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Column.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DLGx.h"
#include "CVORN_MenuItem.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

using namespace binary_file_test;

// Several tests below write, read back and delete the sections of the column parameters and of
// "DrawCtl_Column", so the profile is state they share. A test that leaves rows behind would
// change what a later profile_io(0) loads, which is why those tests clear their section when they
// are done.
VORN_TEST_PRIVATE_PROFILE();

namespace {

// Gives the tests the member's raw link to its drawing. plot() returns the slot as it stands,
// while get_plot() falls back on a search when nothing is linked, so only plot() can show whether
// relate_plot_2_member or a deletion really changed the link.
class probe_column : public CKT_Column_RC {
public:
    CKT_DrawColumns* plot() { return plot_slot(); }
};

class probe_brace : public CKT_Brace_RC {
public:
    CKT_DrawColumns* plot() { return plot_slot(); }
};

class probe_steel : public CKT_Column_ST {
public:
    CKT_DrawColumns* plot() { return plot_slot(); }
};

// Stories 3F, 2F, 1F over the base. On each an RC column C1 and an RC
// column C2; the three C2 form one column group (kept on 1F). On 2F also an
// RC brace BR1 and a steel column S1.
struct column_model {
    // The raw pointers below point into this building's model and the fixture deletes none of
    // them. A test that removes a drawing must not use its pointer afterwards.
    std::unique_ptr<CKT_Building> building;
    // Indexed from the top as story() is: 0 is 3F, 1 is 2F, 2 is 1F. A run of stories also goes
    // downwards, so a drawing from story 0 over 3 covers c1[0], c1[1] and c1[2].
    probe_column* c1[3] = {};
    probe_column* c2[3] = {};
    probe_brace* brace = nullptr;
    probe_steel* steel = nullptr;
    CKT_Group_Column* group = nullptr;
    CKT_DrawSheet_Column* sheet = nullptr;
    CKT_DrawGrid_Column* table = nullptr;

    column_model() {
        building =
            vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "C60X80", 60, 80);
        // Story s spans levels[s + 1] to levels[s]: 3F from 700 to 1000, 2F from 400 to 700, 1F
        // from 0 to 400. The differences have to agree with the heights 300, 300 and 400 given to
        // the builder.
        const double levels[] = {1000, 700, 400, 0};
        std::map<std::string, CKT_Joint*> joints;
        // Makes each joint once and hands it out again for the same x and z, so stacked members
        // really meet. The lower end of C1 on 3F and the upper end of C1 on 2F both ask for
        // "0-700"; the first call finds a null entry and fills it through the reference, the
        // second returns it.
        auto joint = [&](double x, double z) {
            const std::string name = std::to_string(int(x)) + "-" + std::to_string(int(z));
            CKT_Joint*& j = joints[name];
            if (!j) j = vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(x, 0, z));
            return j;
        };
        // The group is kept on the lowest story, which goes last.
        group = new CKT_Group_Column;
        group->set_name("CG1");
        // Story 2 is 1F. The group has to exist before the loop, because each C2 is put into it as
        // soon as it is made.
        EXPECT_EQ(story(2)->add_record(group), 1);
        for (int s = 0; s < 3; ++s) {
            c1[s] = vorn_test::add_line_member<probe_column>(*story(s), "C1", joint(0, levels[s + 1]),
                                                             joint(0, levels[s]), section);
            c2[s] = vorn_test::add_line_member<probe_column>(*story(s), "C2", joint(800, levels[s + 1]),
                                                             joint(800, levels[s]), section);
            c2[s]->set_group(group, 0);
        }
        // Runs from the foot of C1 to the head of C2 on 2F and reuses the joints of both columns.
        // The steel column stands apart at x = 1600 with two joints of its own.
        brace = vorn_test::add_line_member<probe_brace>(*story(1), "BR1", joint(0, 400), joint(800, 700), section);
        steel = vorn_test::add_line_member<probe_steel>(*story(1), "S1", joint(1600, 400), joint(1600, 700),
                                                        section);
        sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        // The chain controller, sheet, table is built from the top down. Drawings that add() puts
        // into the table are then reached by the controller's searches, by relate_plot_2_member
        // and by get_DrawColumns.
        control()->add_record(sheet);
        table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
    }
    CKT_Floor* story(int s) const {
        static const char* const names[] = {"3F", "2F", "1F"};
        return building->get_floor(names[s]);
    }
    CKT_DrawCtl_Column* control() const { return building->get_DrawCtl_Column(); }
    // A drawing of name over count stories from story s, on the sheet.
    CKT_DrawColumns* add(const char* name, int s, short count) {
        // The drawing stores a start story, a count and a name, not its members; these are looked
        // up in the stories when asked for. The table holds the drawing after add_record, and the
        // tests that remove one go through CRecord::del_record.
        auto* d = new CKT_DrawColumns;
        d->init_data(story(s), count, name);
        EXPECT_EQ(table->add_record(d), 1);
        return d;
    }
};

// Converts pointers of one member class to the base pointers that get_members fills in, so
// expected and actual lists compare directly. T is deduced from the whole list, so members of two
// classes in one call do not compile.
template <class T>
std::vector<CKT_Member_Line*> lines(std::initializer_list<T*> members) {
    return std::vector<CKT_Member_Line*>(members.begin(), members.end());
}

// The texts of the message boxes shown while it lives.
// What model code reported while it lives.
struct message_texts {
    // Collects from its construction on, so a test declares the struct before the first call whose
    // reports it wants to see.
    CVORN_Diagnostics::Capture capture;
    // Returns a fresh copy of the reports made so far. It can be asked several times in one test,
    // as ChangedMembersAndTypeDenied does: empty at first, one entry after the steel column.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& r : capture.reports()) out.push_back(r.text);
        return out;
    }
};

// Removes the parameters' section from the test's profile.
void clear_section() { WritePrivateProfileStringKT(CKT_DrawColumns_Parameters::kSection, nullptr, nullptr, nullptr); }

}  // namespace

// ---- the drawing's run and members --------------------------------------------------------

TEST(DrawColumns, ANewDrawingIsUnplacedWithoutARun) {
    CKT_DrawColumns d;
    // Start at 0 so that the -1 expected below can only come from inq_location writing both
    // values.
    long col = 0, row = 0;
    d.inq_location(col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(d.get_floor_start(), nullptr);
    EXPECT_EQ(d.get_floor_count(), 0);
    EXPECT_EQ(d.inq_source(), SOURCE_NONE);
    std::vector<CKT_Member_Line*> members;
    EXPECT_EQ(d.get_members(members), 0);
    EXPECT_EQ(d.get_1_member(0), nullptr);
    // A drawing without a section size answers a single blank here, not an empty string, so a test
    // with IsEmpty would not recognise it.
    EXPECT_EQ(d.get_dimension(), " ");
    EXPECT_EQ(d.get_dimension_w(), 0.0);
    // "Nothing there" has two forms: -1 for the largest bar, 0 for the bundle count. Callers have
    // to test each in its own way.
    EXPECT_EQ(d.inq_max_rebar(nullptr), -1);
    EXPECT_EQ(d.inq_bundle_max_num(), 0);
}

// Resolves a name and a run of stories into members. The start story decides the source and
// whether there is anything to find; the count then limits how many stories are walked downwards.
// So C1 with count 0 still has a source but no members, while BR1 from 3F has neither, although 2F
// holds it.
TEST(DrawColumns, MembersStoriesAndSourceOfARun) {
    column_model m;
    struct Case {
        const char* name;
        int start;
        short count;
        std::vector<CKT_Member_Line*> members;
        std::vector<CKT_Floor*> floors;
        ENUM_SOURCE source;
    };
    const Case cases[] = {
        {"C1", 0, 3, lines({m.c1[0], m.c1[1], m.c1[2]}), {m.story(0), m.story(1), m.story(2)}, SOURCE_SINGLE},
        {"C1", 1, 1, lines({m.c1[1]}), {m.story(1)}, SOURCE_SINGLE},
        // Floor count 0: no members although the start story holds C1.
        {"C1", 0, 0, {}, {}, SOURCE_SINGLE},
        // A run longer than the stories ends with the last story.
        {"C1", 2, 5, lines({m.c1[2]}), {m.story(2)}, SOURCE_SINGLE},
        // The group over three stories adds its three members three times;
        // each story is listed once.
        {"C2", 0, 3,
         lines({m.c2[0], m.c2[1], m.c2[2], m.c2[0], m.c2[1], m.c2[2], m.c2[0], m.c2[1], m.c2[2]}),
         {m.story(0), m.story(1), m.story(2)}, SOURCE_SINGLE},
        {"BR1", 1, 2, lines({m.brace}), {m.story(1)}, SOURCE_SINGLE},
        // A start story without the name: no source, nothing found further down.
        {"BR1", 0, 3, {}, {}, SOURCE_NONE},
        {"C9", 0, 3, {}, {}, SOURCE_NONE},
    };
    // The drawings pile up in the same table from case to case, several with the same name. That
    // does not disturb the results, since a drawing answers from the stories and not from the
    // other drawings.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.start) + " x" + std::to_string(c.count));
        CKT_DrawColumns* d = m.add(c.name, c.start, c.count);
        std::vector<CKT_Member_Line*> members;
        EXPECT_EQ(d->get_members(members), static_cast<long>(c.members.size()));
        EXPECT_EQ(members, c.members);
        std::vector<CKT_Floor*> floors;
        EXPECT_EQ(d->get_floors(floors), static_cast<long>(c.floors.size()));
        EXPECT_EQ(floors, c.floors);
        // Column, brace and group runs all give SOURCE_SINGLE here, so the source alone does not
        // tell a C2 that stands in a group from a plain C1.
        EXPECT_EQ(d->inq_source(), c.source);
    }
}

// The three-list form sorts a run into braces, single columns and groups and returns the sum of
// the three. A grouped column is entered as its group, once for each story, and not as its
// members: C2 over two stories gives the group twice and a result of 2, where the flat form lists
// each of the group's three members again for each story.
TEST(DrawColumns, SplitMembersFirstAndLastMemberAndChangedOnes) {
    column_model m;
    CKT_DrawColumns* c1 = m.add("C1", 0, 3);
    CKT_DrawColumns* c2 = m.add("C2", 0, 2);
    CKT_DrawColumns* br = m.add("BR1", 1, 2);
    std::vector<CKT_Brace_RC*> braces;
    std::vector<CKT_Column_RC*> columns;
    std::vector<CKT_Group_Column*> groups;
    EXPECT_EQ(c1->get_members(braces, columns, groups), 3);
    EXPECT_EQ(columns, (std::vector<CKT_Column_RC*>{m.c1[0], m.c1[1], m.c1[2]}));
    EXPECT_EQ(c2->get_members(braces, columns, groups), 2);
    // The lists still held the three C1 from the call before. Their being empty shows that each
    // call clears what it is given, so one set of vectors can be reused.
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(groups, (std::vector<CKT_Group_Column*>{m.group, m.group}));
    // The run asks for 2F and 1F, but only 2F has a BR1; a lower story without the name adds
    // nothing.
    EXPECT_EQ(br->get_members(braces, columns, groups), 1);
    EXPECT_EQ(braces, std::vector<CKT_Brace_RC*>{m.brace});

    EXPECT_EQ(c1->get_1_member(0), m.c1[0]);
    // The argument chooses an end of the run and is not a position: 0 gives the first member, 1
    // the last. For three stories 1 therefore answers c1[2] on 1F and not c1[1].
    EXPECT_EQ(c1->get_1_member(1), m.c1[2]);
    EXPECT_EQ(c1->get_floor_bottom(), m.story(2));
    EXPECT_EQ(br->get_1_member(0), m.brace);

    // Nothing is changed while the controller has no lists.
    EXPECT_EQ(c1->get_members_changed(braces, columns, groups), 0);
    std::vector<CKT_Member_Line*> changed{m.c1[1], m.brace};
    std::vector<CKT_Group_Column*> changed_groups{m.group};
    // The controller is handed the addresses of two local vectors. The nullptr call further down
    // takes them back before they go out of scope; a test that sets lists has to do the same.
    m.control()->set_changed_members(&changed, &changed_groups);
    EXPECT_EQ(c1->get_members_changed(braces, columns, groups), 1);
    EXPECT_EQ(columns, std::vector<CKT_Column_RC*>{m.c1[1]});
    // The group is in the changed list once but counts for each story of the run, two here, just
    // as in get_members.
    EXPECT_EQ(c2->get_members_changed(braces, columns, groups), 2);
    EXPECT_EQ(br->get_members_changed(braces, columns, groups), 1);
    m.control()->set_changed_members(nullptr, nullptr);
    EXPECT_EQ(c2->get_members_changed(braces, columns, groups), 0);
}

// Each refusal returns 0 and reports once. The whole list is compared, so a second report from
// either call, or a different order, fails the test as well.
TEST(DrawColumns, TextFormatsOtherThanTheThreeAreRefusedWithAMessage) {
    message_texts messages;
    CKT_DrawColumns d;
    CVORN_Ctl_CStdioFile file;
    std::vector<CString> fields;
    EXPECT_EQ(d.read_talm(file, 3, fields, nullptr), 0);
    EXPECT_EQ(d.write_data(file, fields, 1, -1), 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"NG: error file, CKT_DrawColumns::read_talm",
                                                        "NG: error file, CKT_DrawColumns::write_data"}));
}

TEST(DrawColumns, MenuItemsInOrder) {
    column_model m;
    CKT_DrawColumns* d = m.add("C1", 0, 3);
    std::vector<CVORN_MenuItem> items;
    EXPECT_EQ(d->Menuitem_append(nullptr, items), 1);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].mo_Label, "C1");
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"單柱設計", "Design_ColumnRC"},
        {"更改配筋-1", "CKT_DrawColumns.edit.rebar"},
        {"更改配筋-N", "CCmd3_DrawColumns_Edit"},
    };
    // The commands start at position 2, so commands[1] is compared with items[3]. Positions 1 and
    // 5 are covered only by the total of seven, and a new entry ahead of them shifts the indexes
    // used here.
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(items[2 + i].mo_Label, commands[i].first.c_str());
        EXPECT_EQ(items[2 + i].mo_Command, commands[i].second.c_str());
    }
    EXPECT_EQ(items[6].mo_Command, "del2");
    EXPECT_EQ(items[6].mo_Label, "del");
    EXPECT_EQ(items[6].mo_Arguments, "dlg.LineWidth=yes;");
}

// Sends one drawing through the assignment operator, copy() and a save and load of the whole
// building. The values set first differ from a new drawing's, such as column 3 against -1, so a
// field that one of the three ways drops shows up.
TEST(DrawColumns, CopyAndBinaryFormKeepTheFieldsAndTheStartStory) {
    column_model m;
    CKT_DrawColumns* d = m.add("C1", 1, 2);
    d->set_col(3);
    d->set_row(1);
    d->set_required_area(123.5f);
    d->set_confined_length(75.0f);
    // Sets the attribute for what is pushed next and is no primitive itself, which is why the
    // lists below hold one entry and not two.
    d->push_attribute(COLUMN_TALM_ENTITY_Column_Section);
    d->push_rect(0, 0, 0, 60, 80);

    CKT_DrawColumns copy;
    copy = *d;
    CKT_DrawColumns dup;
    dup.copy(d);
    for (CKT_DrawColumns* c : {&copy, &dup}) {
        long col = 0, row = 0;
        c->inq_location(col, row);
        EXPECT_EQ(col, 3);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(c->get_required_area(), 123.5f);
        EXPECT_EQ(c->get_confined_length(), 75.0f);
        // A copy in memory refers to the very story of the source. After loading, the start story
        // has to be the new building's own, which the check against loaded.get_floor("2F") makes
        // certain.
        EXPECT_EQ(c->get_floor_start(), m.story(1));
        EXPECT_EQ(c->get_floor_count(), 2);
        EXPECT_EQ(c->get_primitives().size(), 1u);
    }

    const std::string bytes = file_bytes(*m.building);
    CKT_Building loaded;
    load_bytes(bytes, loaded);
    // Saving the loaded building again must give the same bytes, which also covers fields this
    // test does not name. The comparison stays inside EXPECT_TRUE because EXPECT_EQ would print
    // both binary strings on a failure.
    EXPECT_TRUE(file_bytes(loaded) == bytes);
    std::vector<CKT_DrawColumns*> drawings;
    loaded.get_DrawCtl_Column()->get_DrawColumns(drawings);
    ASSERT_EQ(drawings.size(), 1u);
    CKT_DrawColumns* back = drawings[0];
    long col = 0, row = 0;
    back->inq_location(col, row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(back->get_required_area(), 123.5f);
    EXPECT_EQ(back->get_confined_length(), 75.0f);
    EXPECT_EQ(back->get_floor_start(), loaded.get_floor("2F"));
    EXPECT_EQ(back->get_floor_count(), 2);
    ASSERT_EQ(back->get_primitives().size(), 1u);
    // The drawing draws with the loaded controller's kinds.
    EXPECT_EQ(back->get_entity_attributes(), &loaded.get_DrawCtl_Column()->get_array_entity_attribute());
    // Two members, C1 on 2F and on 1F, can be found only if the start story was tied to the loaded
    // model and the count came back with it.
    std::vector<CKT_Member_Line*> members;
    EXPECT_EQ(back->get_members(members), 2);
}

// Members hold plain pointers to their drawings, so a drawing has to clear those links before it
// goes or they would point at freed memory. Both ways are covered: deletion through del_record and
// the notification that precedes a removal.
TEST(DrawColumns, ADrawingThatGoesUnlinksItsBracesAsWellAsItsColumns) {
    column_model m;
    CKT_DrawColumns* br = m.add("BR1", 1, 1);
    CKT_DrawColumns* c1 = m.add("C1", 0, 3);
    CKT_DrawColumns* c2 = m.add("C2", 2, 1);
    // The links are empty until this call, and it has to come after the three add() calls, since
    // it links only drawings that are already in the table.
    m.control()->relate_plot_2_member();
    ASSERT_EQ(m.brace->plot(), br);
    ASSERT_EQ(m.c1[2]->plot(), c1);
    // The drawing covers 1F only, yet the C2 on 3F is linked to it: the link goes through the
    // group to all of its members. The loop at the end checks that unlinking reaches just as far.
    ASSERT_EQ(m.c2[0]->plot(), c2);
    // Deleted without being told first: the brace too loses its link.
    EXPECT_EQ(CRecord::del_record(br), 1);
    EXPECT_EQ(m.brace->plot(), nullptr);
    // Told first, then deleted.
    c1->record_notify("system_predestory");
    EXPECT_EQ(m.c1[0]->plot(), nullptr);
    EXPECT_EQ(m.c1[2]->plot(), nullptr);
    // Telling c1 to let go touches the links to c1 alone; those to other drawings stay.
    EXPECT_EQ(m.c2[1]->plot(), c2);
    EXPECT_EQ(CRecord::del_record(c2), 1);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m.c2[s]->plot(), nullptr) << s;
}

// ---- the controller -----------------------------------------------------------------------

TEST(DrawCtl_Column, InitGivesTheSixteenKinds) {
    CKT_DrawCtl_Column control;
    EXPECT_EQ(control.get_name(), "柱配筋圖");
    EXPECT_EQ(control.ml_Format, 0);
    EXPECT_EQ(control.mb_Reset_Before_Update, 1);
    EXPECT_EQ(control.Starting_Point_LT.y, -150.0);
    const auto& table = control.get_array_entity_attribute();
    ASSERT_EQ(table.size(), 16u);
    struct Row {
        long index;
        const char* key;
        const char* name;
        long colour;
        float red, green, blue;
    };
    const Row rows[] = {
        {0, "COLUMN_TALM_ENTITY_Sheet_Boundary", "圖框", 4, 0, 0.75f, 0.75f},
        {1, "COLUMN_TALM_ENTITY_Grid_Outer", "GirdBoundary", 4, 0, 0.75f, 0.75f},
        {3, "COLUMN_TALM_ENTITY_Column_Section", "柱斷面線", 2, 1, 1, 0},
        {5, "COLUMN_TALM_ENTITY_Stirrup_Line2", "箍筋線-代用字串", 2, 1, 1, 0},
        {9, "COLUMN_TALM_ENTITY_Text_Rebar", "文字-主筋根數", 6, 0, 0.8f, 0.8f},
        {13, "COLUMN_TALM_ENTITY_Text_Section_Dimension", "文字-斷面尺寸", 4, 0, 0.8f, 0.8f},
        {14, "COLUMN_TALM_ENTITY_Rebar_Point", "主筋斷面", 4, 1, 1, 0},
        {15, "COLUMN_TALM_ENTITY_Text_Summary", "摘要資訊", 5, 0, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        const CTALM_Entity_Attribute& a = table[static_cast<size_t>(r.index)];
        EXPECT_EQ(a.mo_Key, r.key);
        EXPECT_EQ(a.mo_Label, r.name);
        EXPECT_EQ(a.mo_Layer, r.name);
        EXPECT_EQ(a.ml_Colour, r.colour);
        EXPECT_EQ(a.mf_Red, r.red);
        EXPECT_EQ(a.mf_Green, r.green);
        EXPECT_EQ(a.mf_Blue, r.blue);
        // The conditional binds weaker than ||, so the whole chain is its condition: rows 0, 1, 3,
        // 5 and 14 expect kind 1, and the text rows 9, 13 and 15 expect 0.
        EXPECT_EQ(a.ml_Kind, r.index == 3 || r.index == 5 || r.index <= 1 || r.index == 14 ? 1 : 0);
    }
    EXPECT_EQ(table[5].mu_LineWidth, 3);
    EXPECT_EQ(table[0].mu_LinePattern, 1);
    EXPECT_EQ(table[1].mu_LineWidth, 2);
    // Text sizes in model cm: paper cm times 50 (titles 5 mm, texts 2.5 mm).
    EXPECT_EQ(table[6].mf_TextSize1, 20.0f);
    EXPECT_EQ(table[7].mf_TextSize1, 20.0f);
    EXPECT_EQ(table[7].mf_TextSize2, 25.0f);
    EXPECT_EQ(table[9].mf_TextSize2, 12.5f);
    EXPECT_EQ(table[9].ml_Placement, 2);
    EXPECT_EQ(table[15].ml_Placement, 3);
    EXPECT_EQ(table[15].mf_TextSize2, 25.0f);

    // A larger table keeps its size; the first sixteen are set again.
    std::vector<CTALM_Entity_Attribute> larger(20);
    larger[3].mo_Layer = "old";
    larger[18].mo_Layer = "kept";
    // Entry 3 lies among the sixteen and loses "old"; entry 18 lies beyond them and stays. The
    // table is never cut down to sixteen, so further kinds survive a new initialisation.
    CKT_DrawCtl_Column::init_entity_attributes(larger);
    EXPECT_EQ(larger.size(), 20u);
    EXPECT_EQ(larger[3].mo_Layer, "柱斷面線");
    EXPECT_EQ(larger[18].mo_Layer, "kept");
}

TEST(DrawCtl_Column, ProfileKeepsTheRebarAndColumnLineAlignments) {
    CKT_DrawCtl_Column control;
    // Alignments changed since construction, and the kinds' rows in the
    // profile: the two kinds get theirs back, the others keep what they hold.
    control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar).ml_Placement = 7;
    control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_ColumnLine).ml_Placement = 1;
    control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_Summary).ml_Placement = 9;
    control.get_entity_attribute(COLUMN_TALM_ENTITY_Column_Section).mo_Layer = "S-COLS";
    ASSERT_EQ(CKT_DrawCtl::profile_io_TALM(1, control.get_profile_section(), control.get_array_entity_attribute()), 1);
    EXPECT_EQ(control.get_profile_section(), "DrawCtl_Column");
    // Changed after saving, so that "S-COLS" at the end proves the load really read the rows.
    // Without this the alignment checks could not tell a restored value from a load that did
    // nothing.
    control.get_entity_attribute(COLUMN_TALM_ENTITY_Column_Section).mo_Layer = "other";
    control.profile_io(0);
    // The profile holds 7 for this kind and 1 for the column line, yet the load ends with 2 and 5.
    // The summary's 9 comes back as saved, so alignments in general are kept in the profile and
    // only these two are fixed.
    EXPECT_EQ(control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_Rebar).ml_Placement, 2);
    EXPECT_EQ(control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_ColumnLine).ml_Placement, 5);
    EXPECT_EQ(control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_Summary).ml_Placement, 9);
    EXPECT_EQ(control.get_entity_attribute(COLUMN_TALM_ENTITY_Column_Section).mo_Layer, "S-COLS");
    WritePrivateProfileStringKT("DrawCtl_Column", nullptr, nullptr, nullptr);
}

TEST(DrawCtl_Column, VisibleOnlyUnderItsDisplaySwitch) {
    CKT_DrawCtl_Column control;
    // The active options are one static pointer for the whole program. It is saved here and put
    // back at the end, because options is a local object and the pointer would otherwise outlive
    // it. The checks between are EXPECTs, which do not leave the test early and skip that step.
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = nullptr;
    EXPECT_EQ(control.is_visible(), 0);
    CKT_Structure_DisplayOption options;
    // The switches are a plain array indexed by controller, so it has to be long enough for the
    // DrawCtl_Column index before the entry is set. With no options at all, or with a 0 in that
    // entry, the controller is hidden.
    options.mo_DrawCtl.assign(4, 0);
    CVORN_DisplayOption::mp_Active = &options;
    EXPECT_EQ(control.is_visible(), 0);
    options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Column] = 1;
    EXPECT_EQ(control.is_visible(), 1);
    control.set_visible(0, 0);
    EXPECT_EQ(control.is_visible(), 0);
    CVORN_DisplayOption::mp_Active = active;
}

TEST(DrawCtl_Column, ChangedMembersAndTypeDenied) {
    column_model m;
    CKT_DrawCtl_Column* control = m.control();
    message_texts messages;
    // Without lists set, both overloads answer 0, for a member and for a group alike.
    EXPECT_EQ(control->member_is_changed(m.c1[0]), 0);
    EXPECT_EQ(control->member_is_changed(m.group), 0);
    std::vector<CKT_Member_Line*> members{m.c1[0], m.steel};
    std::vector<CKT_Group_Column*> groups{m.group};
    control->set_changed_members(&members, &groups);
    EXPECT_EQ(control->member_is_changed(m.c1[0]), 1);
    EXPECT_EQ(control->member_is_changed(m.c1[1]), 0);
    EXPECT_EQ(control->member_is_changed(m.group), 1);
    EXPECT_TRUE(messages.texts().empty());
    // A steel column is told off, then answered all the same.
    EXPECT_EQ(control->member_is_changed(m.steel), 1);
    // An ASSERT, since the next line reads element 0. There rfind with start 0 is a test for the
    // prefix: it can match only at the beginning, and 0 means it did.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].rfind("type denied: ", 0), 0u);
    control->set_changed_members(nullptr, nullptr);
}

TEST(DrawCtl_Column, SearchesAndFirstDrawing) {
    column_model m;
    // Set to 0 so that the four -1 below show that a search without a result resets every output
    // and does not leave it as it was.
    long sheet = 0, table = 0, col = 0, row = 0;
    EXPECT_EQ(m.control()->inq_first_DrawColumns(sheet, table, col, row), nullptr);
    EXPECT_EQ(sheet, -1);
    EXPECT_EQ(table, -1);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    CKT_DrawColumns* c1 = m.add("C1", 0, 3);
    CKT_DrawColumns* c2 = m.add("C2", 1, 1);
    c1->set_col(2);
    c1->set_row(0);
    EXPECT_EQ(m.control()->search_DrawColumns(m.c1[2]), c1);
    EXPECT_EQ(m.control()->search_DrawColumns(m.c2[0]), c2);  // through the group
    EXPECT_EQ(m.control()->search_DrawColumns(m.brace), nullptr);
    // A member finds its drawing itself, as the column check does: the one
    // linked to it, else the building's drawing that names it. Every user
    // asks there (get_plot: the export to QM, the column material, the
    // picked-column design; inq_rebars_ready(4)).
    EXPECT_EQ(m.c1[2]->plot(), nullptr);  // not linked
    EXPECT_EQ(m.c1[2]->search_DrawColumns(), c1);
    EXPECT_EQ(m.c1[2]->get_plot(), c1);
    EXPECT_EQ(m.c2[0]->get_plot(), c2);
    EXPECT_EQ(m.brace->get_plot(), nullptr);
    EXPECT_EQ(m.c1[2]->inq_rebars_ready(4), 1);
    EXPECT_EQ(m.c2[0]->inq_rebars_ready(4), 1);
    // The link has precedence even when it disagrees with the names: c2 is not the drawing that
    // names C1, but get_plot answers it until the link is cleared. A wrong link is therefore not
    // corrected by a lookup.
    m.c1[2]->set_plot(c2);  // a linked drawing answers first
    EXPECT_EQ(m.c1[2]->get_plot(), c2);
    m.c1[2]->set_plot(nullptr);
    EXPECT_EQ(m.control()->inq_first_DrawColumns(sheet, table, col, row), c1);
    // The sheet comes back as its field id within the controller, while column and row are the
    // numbers stored in the drawing, here the 2 and 0 set above.
    EXPECT_EQ(sheet, m.control()->_$get_fieldid(m.sheet));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 0);
}

// A member two drawings name is linked to the first, the drawing the
// lookup answers.
TEST(DrawCtl_Column, RelateLinksTheFirstDrawingAndLeavesSteelAlone) {
    column_model m;
    CKT_DrawColumns* first = m.add("C1", 0, 3);
    CKT_DrawColumns* later = m.add("C1", 1, 1);
    // Stands on the stack and dies before the model, which is declared earlier and so destroyed
    // later. The steel column's link to it is cleared at the end of the test for that reason.
    CKT_DrawColumns stray;
    m.steel->set_plot(&stray);
    // A wrong link put there on purpose. Relating has to clear it, so it does more than add links:
    // an RC member that no drawing names ends up with none.
    m.brace->set_plot(first);
    m.control()->relate_plot_2_member();
    EXPECT_EQ(m.c1[0]->plot(), first);
    EXPECT_EQ(m.c1[1]->plot(), first);
    EXPECT_NE(later, first);
    // With the link gone, the search has to reach the same answer as the relating did, the first
    // of the two drawings that cover 2F. If the two rules differed, a member's drawing would
    // depend on whether it was linked.
    m.c1[1]->set_plot(nullptr);
    EXPECT_EQ(m.c1[1]->search_DrawColumns(), first);
    m.control()->relate_plot_2_member();
    EXPECT_EQ(m.c1[2]->plot(), first);
    EXPECT_EQ(m.brace->plot(), nullptr);   // no drawing names it
    EXPECT_EQ(m.steel->plot(), &stray);   // not an RC column: untouched
    EXPECT_EQ(m.c2[0]->plot(), nullptr);
    m.steel->set_plot(nullptr);
}

// ---- the parameters -----------------------------------------------------------------------

TEST(DrawColumns_Parameters, NeverLoadedKeepsTheInitValuesAnEmptyProfileGivesTheDefaults) {
    clear_section();
    // The controller the building makes, never loaded from a profile.
    column_model m;
    const CKT_DrawColumns_Parameters& fresh = m.control()->get_Parameters();
    CKT_DrawColumns_Parameters loaded;
    loaded.profile_io(0);
    struct Case {
        const char* what;
        double fresh, loaded;
        // A pointer to member: fresh.*field and loaded.*field read the same field from both
        // objects, so one row describes a parameter in both states.
        double CKT_DrawColumns_Parameters::*field;
    };
    using P = CKT_DrawColumns_Parameters;
    const Case cases[] = {
        {"md_Cell_H_ColumnLine", 1.2, 0.8, &P::md_Cell_H_ColumnLine},
        {"md_Cell_H_Section_Shape", 4.5, 3.0, &P::md_Cell_H_Section_Shape},
        {"md_Cell_H_Rebar", 0.6, 0.4, &P::md_Cell_H_Rebar},
        {"md_Cell_H_Section_Dimension", 0.6, 0.6, &P::md_Cell_H_Section_Dimension},
        {"md_Cell_W_FloorGroup", 6.0, 2.1, &P::md_Cell_W_FloorGroup},
        {"md_Cell_W_Section_Shape", 6.0, 2.3, &P::md_Cell_W_Section_Shape},
        {"md_Tie_Extent_1_End", 0.75, 0.75, &P::md_Tie_Extent_1_End},
        {"md_Section_Position_X_Indent", 0.5, 10.0, &P::md_Section_Position_X_Indent},
        {"md_Section_Position_Y_Indent", 0.5, 10.0, &P::md_Section_Position_Y_Indent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(fresh.*c.field, c.fresh);
        EXPECT_DOUBLE_EQ(loaded.*c.field, c.loaded);
    }
    EXPECT_EQ(fresh.stirrup.mb_3Details, 0);
    EXPECT_EQ(fresh.stirrup.mo_Scale3d.x, 0.0);
    // The hoop pictures apart by default: 1, 4.5 and 8 text widths.
    EXPECT_EQ(loaded.stirrup.mo_Scale3d.x, 1.0);
    EXPECT_EQ(loaded.stirrup.mo_Scale3d.y, 4.5);
    EXPECT_EQ(loaded.stirrup.mo_Scale3d.z, 8.0);
    EXPECT_EQ(fresh.stirrup.mo_Formats[1], "");
    EXPECT_EQ(loaded.stirrup.mo_Formats[1], "%s");
    EXPECT_EQ(fresh.mo_Title_Conf_Len, " ,圍束長");
    EXPECT_EQ(loaded.mo_Title_Conf_Len, "圍束長%.0lf%unit.len%,");
    EXPECT_EQ(fresh.mo_Title_Stirrups[2], "柱中央區箍筋");
    EXPECT_EQ(fresh.DrawName.FloorGroup.mo_Format, "");
    EXPECT_EQ(loaded.DrawName.FloorGroup.elevation.to, "EL %.0lf~EL %.0lf");
    EXPECT_EQ(fresh.get_FloorGroup_Style(), 0);
    EXPECT_EQ(fresh.DrawName.FloorGroup.mo_Style.get_count(), 4);
    EXPECT_EQ(fresh.ml_Method_Rebar_Shapes, 1);
    EXPECT_EQ(fresh.mb_Grid_by_Segment, 1);
    // Empty label formats still label with the defaults.
    EXPECT_EQ(m.control()->get_FloorGroup_Format(CKT_DrawCtl_Column::FORMAT_TOP), "ABOVE EL%.0lf");
    EXPECT_EQ(CKT_DrawColumns_Parameters::mo_Section_Positions.size(), 2u);
    EXPECT_EQ(CKT_DrawColumns_Parameters::mo_Rules_Rectangle_Column_WH[1], "2依最接近水平向");

    // Cell heights: 0.4 x 4 + 0.6 + max(3.0, 20) with the defaults, 0.6 x 5
    // + max(4.5, 1.0) with the init values.
    EXPECT_DOUBLE_EQ(loaded.inq_cell_height(0.0), 22.2);
    EXPECT_DOUBLE_EQ(fresh.inq_cell_height(0.0), 7.5);
    // The section row is the larger of its parameter and the section with an indent on both sides:
    // 80 + 2 x 0.5 = 81 against 4.5. The five rows of 0.6 add 3.0, which makes 84. With height 0
    // the parameter wins, 4.5 against 1.0.
    EXPECT_DOUBLE_EQ(fresh.inq_cell_height(80.0), 3.0 + 81.0);
}

TEST(DrawColumns_Parameters, SavedValuesComeBack) {
    clear_section();
    CKT_DrawColumns_Parameters a;
    a.md_Cell_H_ColumnLine = 1.75;
    a.md_Section_Position_Y_Indent = 12.5;
    a.ml_Section_Position = 1;
    a.mb_Rebar_Text_MultiRow = 1;
    a.stirrup.mb_3Details = 1;
    a.stirrup.mo_Scale3d.set(-1.0, -2.5, -3.25);
    a.stirrup.mo_Formats[0] = "BC %s";
    a.mo_Title_Stirrups[1] = "圍束";
    a.mo_Title_Conf_Len = "Lo=%.0lf%unit.len%";
    a.DrawName.FloorGroup.mo_Format = "%s to %s";
    a.DrawName.FloorGroup.elevation.bottom = "BELOW %.1lf";
    a.set_FloorGroup_Style(3);
    EXPECT_EQ(a.profile_io(1), 1);
    // A new object with its init values, so the saved values can reach it only through the
    // profile.
    CKT_DrawColumns_Parameters b;
    EXPECT_EQ(b.profile_io(0), 1);
    EXPECT_DOUBLE_EQ(b.md_Cell_H_ColumnLine, 1.75);
    EXPECT_DOUBLE_EQ(b.md_Section_Position_Y_Indent, 12.5);
    EXPECT_EQ(b.ml_Section_Position, 1);
    EXPECT_EQ(b.mb_Rebar_Text_MultiRow, 1);
    EXPECT_EQ(b.stirrup.mb_3Details, 1);
    EXPECT_DOUBLE_EQ(b.stirrup.mo_Scale3d.z, -3.25);
    EXPECT_EQ(b.stirrup.mo_Formats[0], "BC %s");
    EXPECT_EQ(b.mo_Title_Stirrups[1], "圍束");
    EXPECT_EQ(b.mo_Title_Conf_Len, "Lo=%.0lf%unit.len%");
    // Only the unit token is replaced. The %.0lf stays in the text for whoever prints the length
    // with it, and the stored title keeps its token, so another unit can be asked for later.
    EXPECT_EQ(b.inq_Title_Conf_Len("cm"), "Lo=%.0lfcm");
    EXPECT_EQ(b.DrawName.FloorGroup.mo_Format, "%s to %s");
    EXPECT_EQ(b.DrawName.FloorGroup.elevation.bottom, "BELOW %.1lf");
    EXPECT_EQ(b.get_FloorGroup_Style(), 3);
    // Doubles go as "%lf", the vector with three decimals.
    EXPECT_EQ(ini_read(CKT_DrawColumns_Parameters::kSection, "md_Cell_H_ColumnLine"), "1.750000");
    EXPECT_EQ(ini_read(CKT_DrawColumns_Parameters::kSection, "stirrup.mo_Scale3d"), "-1.000, -2.500, -3.250");
    clear_section();
}

TEST(DrawColumns_Parameters, FormatsThatDoNotFitFallBackToTheDefaultWithAMessage) {
    struct Case {
        int which;  // the format slot below
        const char* value;
        const char* kept;
    };
    using P = CKT_DrawColumns_Parameters;
    // Returns a reference, so the loop can put a value into a format and read the same one back
    // after the check. Numbers without a case of their own, 5 in the table, fall to the
    // elevation's bottom format.
    auto slot = [](P& p, int which) -> CString& {
        switch (which) {
            case 0: return p.mo_Title_Conf_Len;
            case 1: return p.stirrup.mo_Formats[0];
            case 2: return p.DrawName.FloorGroup.mo_Format;
            case 3: return p.DrawName.FloorGroup.elevation.top;
            case 4: return p.DrawName.FloorGroup.elevation.to;
            default: return p.DrawName.FloorGroup.elevation.bottom;
        }
    };
    // These are printf formats, so their conversions must agree in number and kind with what is
    // printed: one number for the length, top and bottom, two for "between", one text for a hoop,
    // two for the floor group. "%d" where a double is passed, or a "%*lf" that takes one more
    // argument, would be undefined behaviour.
    const Case cases[] = {
        {0, "圍束長%.0lf%unit.len%,", "圍束長%.0lf%unit.len%,"},
        {0, " ,圍束長", " ,圍束長"},  // no number at all is harmless
        {0, "Lo=%s", "圍束長%.0lf%unit.len%,"},
        {0, "Lo=%.0lf %.0lf", "圍束長%.0lf%unit.len%,"},
        {1, "%s", "%s"},
        {1, "@%d", "%s"},
        {1, "%s %s", "%s"},
        {2, "%s~%s", "%s~%s"},
        {2, "%s\\n~\\n%s", "%s\\n~\\n%s"},  // the three-line label
        {2, "%s~%s~%s", "%s~%s"},
        {3, "ABOVE %n", "ABOVE EL%.0lf"},
        {4, "EL %.0lf~EL %.0lf", "EL %.0lf~EL %.0lf"},
        {4, "EL %d~EL %d", "EL %.0lf~EL %.0lf"},
        {5, "BELOW %*lf", "BELOW EL%.0lf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        P p;
        slot(p, c.which) = c.value;
        CString messages;
        // A format that fits is kept as it is, so a value differing from kept marks a bad one.
        // "Lo=%s" against the default gives bad, an expected count of 1 and a message; "%s~%s"
        // gives 0 and no message.
        const bool bad = std::string(c.value) != c.kept;
        EXPECT_EQ(p.verify_formats(&messages), bad ? 1 : 0);
        EXPECT_EQ(slot(p, c.which), c.kept);
        EXPECT_EQ(messages.IsEmpty(), !bad) << messages;
    }

    // A profile holding a bad format loads the default and says so.
    clear_section();
    // The bad format goes in as the argument of "%s" and reaches the profile letter by letter; its
    // own conversions are not carried out on the way.
    ini_write(P::kSection, "mo_Title_Conf_Len", nullptr, "%s", "Lo=%s%s");
    // Drops what earlier tests put out, so that the single message expected below belongs to this
    // load.
    CKTUI_Manager::get()->clear_records();
    P p;
    p.profile_io(0);
    // Comes before the checks: the ASSERT below leaves the test when it fails, and the bad format
    // would then stay in the profile for the tests that follow.
    clear_section();
    EXPECT_EQ(p.mo_Title_Conf_Len, "圍束長%.0lf%unit.len%,");
    const std::vector<std::string> out = CKTUI_Manager::get()->outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("mo_Title_Conf_Len"), std::string::npos) << out[0];
}

TEST(DrawColumns_Parameters, DialogRowsAndTheirNotifications) {
    CKT_DrawColumns_Parameters p;
    CVORN_DLGx dlg;
    dlg.dlg_init(0, 0, 0);
    p.edit_ui_some(&dlg);
    const auto& rows = dlg.dlg_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].caption, "3.3.1 樓群名:型式");
    EXPECT_EQ(rows[1].caption, "3.3.2 樓群格式\nex:%s~%s 或 %s\\n~\\n%s");
    EXPECT_EQ(rows[2].caption, "3.3.3 top\nex:ABOVE EL%.0lf");
    EXPECT_EQ(rows[3].caption, "3.3.4 between\nex:EL %.0lf~EL %.0lf");
    EXPECT_EQ(rows[4].caption, "3.3.5 bottom\nex:BELOW EL%.0lf");
    // The answer depends on the code and on the row together. Code 3 gives 0 for the floor group
    // format and 1 for the three elevation formats; code 9 on one of those gives 0; code 22 on the
    // style row gives 1.
    EXPECT_EQ(p.OnGridNotify(&dlg, 3, rows[1].id), 0);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(p.OnGridNotify(&dlg, 3, rows[i].id), 1) << i;
    EXPECT_EQ(p.OnGridNotify(&dlg, 9, rows[2].id), 0);
    EXPECT_EQ(p.OnGridNotify(&dlg, 22, rows[0].id), 1);
}

// A model read or imported into a building of its own takes the column
// drawing settings of the building in use: without them its sheets would
// be the built-in 75 x 55 and every column line would start a sheet.
TEST(DrawColumns, ABuildingMadeByAReadTakesTheColumnDrawingSettings) {
    auto in_use = vorn_test::model_builder().story("2F", 300).dummy_base().build();
    auto fresh = vorn_test::model_builder().story("2F", 300).dummy_base().build();
    CKT_DrawCtl_Column& from = *in_use->get_DrawCtl_Column();
    from.set_sheet_data(1800.0, 1200.0);
    from.set_Sheets_Per_Row(3);
    from.ml_Format = 2;
    from.get_Parameters().set_FloorGroup_Style(3);
    // The building that is called receives and the argument gives. Swapped, it would overwrite the
    // settings in use with those of the new building.
    fresh->copy_settings(*in_use);
    CKT_DrawCtl_Column& to = *fresh->get_DrawCtl_Column();
    EXPECT_EQ(to.get_dimension().x, 1800.0);
    EXPECT_EQ(to.get_dimension().y, 1200.0);
    EXPECT_EQ(to.get_Sheets_Per_Row(), 3);
    EXPECT_EQ(to.ml_Format, 2);
    EXPECT_EQ(to.get_FloorGroup_Style(), 3);
    EXPECT_EQ(to.get_array_entity_attribute().size(), from.get_array_entity_attribute().size());
}

// The member lookup of a run answers every member as the walk over the
// drawings does (the first drawing that names a member keeps it, a group's
// members through the group), nests, and lets go on the last close: a
// drawing added after that is found again.
TEST(DrawCtl_Column, MemberLookupAnswersAsTheWalk) {
    column_model m;
    CKT_DrawCtl_Column& control = *m.control();
    // The order of the two C1 drawings matters. The shorter run comes first and takes 2F and 1F,
    // which leaves only 3F to the longer one; added the other way round, c1_all would answer for
    // all three.
    CKT_DrawColumns* c1_low = m.add("C1", 1, 2);   // 2F and 1F
    CKT_DrawColumns* c1_all = m.add("C1", 0, 3);   // all three: 2F and 1F are c1_low's
    CKT_DrawColumns* c2 = m.add("C2", 2, 1);       // the group
    // Includes three entries without a drawing, the brace, the steel column and a null pointer,
    // because the lookup has to give the same "none" for them as the walk.
    const std::vector<CKT_Member_Line*> members = {m.c1[0], m.c1[1], m.c1[2], m.c2[0], m.c2[1],
                                                   m.c2[2], m.brace,  m.steel, nullptr};
    // Filled before a scope is open, so these are the walk's answers. The fixed expectations after
    // it keep the later comparison from passing merely because both ways are wrong alike.
    std::vector<CKT_DrawColumns*> walked;
    for (CKT_Member_Line* member : members) walked.push_back(control.search_DrawColumns(member));
    EXPECT_EQ(walked[0], c1_all);
    EXPECT_EQ(walked[1], c1_low);
    EXPECT_EQ(walked[2], c1_low);
    EXPECT_EQ(walked[4], c2);
    EXPECT_EQ(walked[6], nullptr);

    {
        // The lookup is open for as long as a scope object lives. Drawings should not be added
        // meanwhile: the test adds the brace's drawing only after both scopes have ended, and
        // there the search finds it.
        DrawColumns_Lookup_Scope outer(*m.building);
        EXPECT_TRUE(control.member_lookup_is_open());
        {
            DrawColumns_Lookup_Scope inner(*m.building);
            for (size_t i = 0; i < members.size(); ++i)
                EXPECT_EQ(control.search_DrawColumns(members[i]), walked[i]) << i;
            EXPECT_EQ(CKT_Drawing_Part::get().find_DrawColumns(*m.c1[0]), c1_all);
        }
        // The inner scope has ended, but the outer one still needs the lookup; only the last close
        // lets go of it.
        EXPECT_TRUE(control.member_lookup_is_open());
        EXPECT_EQ(control.search_DrawColumns(m.c2[1]), c2);
    }
    EXPECT_FALSE(control.member_lookup_is_open());
    CKT_DrawColumns* brace = m.add("BR1", 1, 1);
    EXPECT_EQ(control.search_DrawColumns(m.brace), brace);
    control.close_member_lookup();  // one close too many does nothing
    EXPECT_FALSE(control.member_lookup_is_open());
}
