// The automatic column numbering command: another floor group made the
// standard through its row's request and "1.set active", the standard
// floor numbered first and its names carried along the column lines, a
// column off every line numbered on its own story with a name free there;
// the standard group not ticked refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CCmd3Structure_Assign_Column_Group_Auto.h"
#include "CKTUI_Manager.h"
#include "CKT_Group.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "building_drawings.h"
#include "design_drawing_update.h"
#include "CKT_Database_Channel.h"
#include "temp_dir.h"
#include "CKT_DrawCtl_Column.h"
#include "floor_groups.h"
#include "member_numbering.h"
#include "private_profile.h"

namespace column_numbering_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

// 3F alone and 2F with 1F as column floor groups; columns at (0, 0) and
// (600, 0) on every story (1F also has the fixture's column far off).
struct stacked_columns {
    beam_test::Model m;
    vorn::DialogDriver driver;
    stacked_columns() {
        for (const char* s : {"3F", "2F", "1F"})
            for (double x : {0.0, 600.0}) m.column(s, x, 0, 50, 50);
        m.story("3F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 0, 0);
        m.story("2F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 1, 0);
        m.story("1F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 1, 0);
        floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Column));
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m.building.get());
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    ~stacked_columns() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    CCmd3Structure_Assign_Column_Group_Auto* cmd() {
        return dynamic_cast<CCmd3Structure_Assign_Column_Group_Auto*>(CKTUI_Manager::get()->active_command());
    }
    CString group_of(const char* story, double x, double y) {
        for (CKT_Column* c : m.story(story).get_Columns().get_list()) {
            const MKT_Vector3d p = c->get_end_IJ(1);
            if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6)
                return c->get_mpGroup() ? c->get_mpGroup()->get_name() : CString("-");
        }
        return "<none>";
    }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        // The floor groups' rows are the last check rows.
        for (const CVORN_DlgRow& r : cmd()->dlg_rows())
            if (r.kind == DlgRowKind::checkbox) out.push_back(r.caption.str());
        if (out.size() > 2) out.erase(out.begin(), out.end() - 2);
        return out;
    }
};

}  // namespace

TEST(ColumnNumbering, AnotherStandardFloorNumbersFirstAndCarries) {
    stacked_columns t;
    const std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Column));
    ASSERT_EQ(groups.size(), 2u);
    const std::string lower = groups[1].get_name().str(), upper = groups[0].get_name().str();
    ASSERT_EQ(t.driver.run_script("run CCmd3Structure_Assign_Column_Group_Auto\nset 串柱方法,1=4.NO,不串梁"), "");
    EXPECT_EQ(t.captions(), (std::vector<std::string>{upper + "   ...active", lower}));
    KTUI_push_menu_choice("1.set active");
    ASSERT_EQ(t.driver.run_script("request " + lower), "");
    EXPECT_EQ(t.captions(), (std::vector<std::string>{upper, lower + "   ...active"}));
    ASSERT_EQ(t.driver.run_script("press 4.1計算編號"), "") << CKTUI_Manager::get()->last_error().str();
    // 2F first: C01, carried up to 3F and down to 1F.
    for (const char* s : {"3F", "2F", "1F"}) {
        EXPECT_EQ(t.group_of(s, 0, 0), "C01") << s;
        EXPECT_EQ(t.group_of(s, 600, 0), "C01") << s;
    }
    // The column far off has a line of its own: numbered on 1F with the
    // first name free there.
    EXPECT_EQ(t.group_of("1F", -5000, -5000), "C02");
    // Run again: every column keeps its group, nothing to number.
    ASSERT_EQ(t.driver.run_script("press 4.1計算編號"), "");
    EXPECT_EQ(vorn::MessageService::get().last_box(), "編號報告\n  待編號柱數= 0\n");
    EXPECT_EQ(t.m.story("1F").get_Group_Columns()->get_count(), 2);
}

TEST(ColumnNumbering, StandardGroupNotTickedIsRefused) {
    stacked_columns t;
    const std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Column));
    ASSERT_EQ(t.driver.run_script("run CCmd3Structure_Assign_Column_Group_Auto"), "");
    ASSERT_EQ(t.driver.set(groups[0].get_name().str() + "   ...active", "0"), "");
    EXPECT_EQ(t.driver.run_script("press 4.1計算編號"), "line 1: NG:雖已設定標準層,但尚未勾選,計算中止");
    EXPECT_EQ(t.group_of("2F", 0, 0), "-");
}

// Columns of other shapes on a column line. A model whose stories were
// never put in column floor groups gets them by its columns (neighbouring
// stories alike share one, so one drawing of a number stands for one
// shape); a line's number is carried to a column only where the story's
// group of that number holds columns of its shape, else the column is
// numbered on its own story (said in the output). Floor groups the user
// made are kept as they are: a number is carried across them whatever the
// section, and within one only to columns of its shape. Stories 3F,
// 2F, 1F; columns at x = 0 and x = 600 (0: none); 1F also has the
// fixture's 40x40 column far off.
TEST(ColumnNumbering, NumbersAreCarriedToColumnsOfTheSameShapeOnly) {
    struct Case {
        const char* what;
        double sizes[3][2];  // per story 3F, 2F, 1F: the column at x = 0 and at 600
        long user_groups[3];  // the stories' column floor-group ids; -1: never set
        const char* floor_groups;  // the output's line of floor groups made, "" none
        const char* names[3][2];
        const char* far;  // the far column's number on 1F
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"one shape a story: two floor groups, one number a line",
         {{50, 50}, {50, 50}, {60, 60}},
         {-1, -1, -1},
         "柱樓群依各層柱斷面建立: 2F~3F, 1F",
         {{"C01", "C01"}, {"C01", "C01"}, {"C01", "C01"}},
         "C02",
         {}},
        {"two shapes on one story: the other numbered there",
         {{50, 50}, {50, 50}, {60, 70}},
         {-1, -1, -1},
         "柱樓群依各層柱斷面建立: 2F~3F, 1F",
         {{"C01", "C01"}, {"C01", "C01"}, {"C01", "C03"}},
         "C02",
         {"NOTE: 1F C3 斷面與同層 C01 不同, 未沿用柱線編號, 改編為 C03"}},
        // 2F's 60 x 60 is C02; 1F's 70 x 70 below it is numbered on its own
        // (C03, free on both stories of the floor group), and 1F's far 40 x 40
        // takes C04, not the C02 its floor group gives the 60 x 60.
        {"floor groups of the user kept: no number carried to another section within one",
         {{50, 0}, {50, 60}, {50, 70}},
         {0, 1, 1},
         "",
         {{"C01", "-"}, {"C01", "C02"}, {"C01", "C03"}},
         "C04",
         {"NOTE: 1F C3 斷面與同柱樓群之 2F C02 不同, 未沿用柱線編號, 改編為 C03"}},
        // Across floor groups a number is carried whatever the section.
        {"floor groups of the user: carried across them",
         {{50, 0}, {60, 60}, {60, 60}},
         {0, 1, 1},
         "",
         {{"C01", "-"}, {"C01", "C02"}, {"C01", "C02"}},
         "C03",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beam_test::Model m;
        vorn::DialogDriver driver;
        const char* stories[3] = {"3F", "2F", "1F"};
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 2; ++k)
                if (c.sizes[s][k] > 0) m.column(stories[s], 600.0 * k, 0, c.sizes[s][k], c.sizes[s][k]);
            m.story(stories[s]).floorgroup_set_id(RUNTIME_CLASS(CKT_Column), c.user_groups[s], c.user_groups[s]);
        }
        if (c.user_groups[0] >= 0) floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Column));
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m.building.get());
        vorn::MessageService::get().reset();
        const size_t before = CKTUI_Manager::get()->outputs().size();
        ASSERT_EQ(driver.run_script("run CCmd3Structure_Assign_Column_Group_Auto\nset 串柱方法,1=4.NO,不串梁\n"
                                    "press 4.1計算編號"),
                  "")
            << CKTUI_Manager::get()->last_error().str();
        std::vector<std::string> floor_groups, notes;
        const std::vector<std::string> out = CKTUI_Manager::get()->outputs();
        for (size_t i = before; i < out.size(); ++i) {
            const std::string& line = out[i];
            if (line.rfind("柱樓群", 0) == 0) floor_groups.push_back(line);
            if (line.rfind("NOTE:", 0) == 0) notes.push_back(line);
        }
        EXPECT_EQ(floor_groups, *c.floor_groups ? std::vector<std::string>{c.floor_groups} : std::vector<std::string>{});
        EXPECT_EQ(notes, c.notes);
        auto group_of = [&](const char* story, double x, double y = 0.0) -> std::string {
            for (CKT_Column* col : m.story(story).get_Columns().get_list()) {
                const MKT_Vector3d p = col->get_end_IJ(1);
                if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6)
                    return col->get_mpGroup() ? col->get_mpGroup()->get_name().str() : "-";
            }
            return "-";
        };
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 2; ++k) EXPECT_EQ(group_of(stories[s], 600.0 * k), c.names[s][k]) << stories[s] << " x " << 600 * k;
        EXPECT_EQ(group_of("1F", -5000, -5000), c.far);
        // Every column of a number has one shape on all its floor group's
        // stories (its drawing fits them all), made by the numbering or by
        // the user.
        {
            for (const CVORN_FloorGroup& g : *floorgroup_get(*m.building, RUNTIME_CLASS(CKT_Column))) {
                std::map<std::string, double> size_of;
                for (CKT_Floor* story : g.get_floors())
                    for (CKT_Column* col : story->get_Columns().get_list()) {
                        if (!col->get_mpGroup()) continue;
                        const double b = col->get_pFrame_Section()->get_Width();
                        const auto [it, fresh] = size_of.emplace(col->get_mpGroup()->get_name().str(), b);
                        EXPECT_TRUE(fresh || it->second == b) << g.get_name().str() << " " << it->first;
                    }
            }
        }
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
}

// A floor group's drawings are the column lines of its first story: a
// column of another of its stories on none of them has no drawing, and the
// sheet creation names it. Floor group 3F~2F: 3F has the column at x = 0,
// 2F also the one at 600 (C02, a line 3F has not); 1F in a group of its own.
TEST(ColumnNumbering, AColumnOffItsFloorGroupsFirstStoryIsNamed) {
    beam_test::Model m;
    CKT_Frame* f1 = m.frame_f1();
    CKT_Column_RC* off = nullptr;
    for (const auto& [story, x] : std::vector<std::pair<const char*, double>>{{"3F", 0}, {"2F", 0}, {"2F", 600}, {"1F", 0}, {"1F", 600}}) {
        CKT_Column_RC* c = m.column(story, x, 0, 50, 50);
        f1->add_record(c);
        if (std::string(story) == "2F" && x > 0) off = c;
    }
    const long ids[3] = {0, 0, 1};
    const char* stories[3] = {"3F", "2F", "1F"};
    for (int s = 0; s < 3; ++s) m.story(stories[s]).floorgroup_set_id(RUNTIME_CLASS(CKT_Column), ids[s], ids[s]);
    floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Column));
    std::vector<CKT_Floor*> floors{&m.story("3F"), &m.story("2F"), &m.story("1F")};
    vorn::numbering::number_columns(*m.building, floors, floors.front(), 0);
    ASSERT_NE(off->get_mpGroup(), nullptr);
    EXPECT_EQ(off->get_mpGroup()->get_name().str(), "C02");
    ASSERT_NE(m.building->get_DrawCtl_Column(), nullptr);
    std::vector<CVORN_FloorGroup> groups = *floorgroup_get(*m.building, RUNTIME_CLASS(CKT_Column));
    ASSERT_EQ(groups.size(), 2u);
    for (CVORN_FloorGroup& g : groups) g.set_drawn(1);
    std::vector<CKT_Frame*> frames{f1};
    std::vector<CKT_Member_Line*> off_sheet;
    create_drawing_column(*m.building, groups, frames, {}, &off_sheet);
    // 1F's column at 600 is on its own group's first story: drawn.
    EXPECT_EQ(off_sheet, std::vector<CKT_Member_Line*>{off});
    // The column on no sheet is NG like a drawing short of its members: in
    // the count the sheets' last line gives and in the NG file beside the
    // model, named with its story and number, one more than the drawings
    // audit alone (the fixture's columns are not designed: their drawings
    // are NG without bars).
    vorn_test::TempDir dir;
    m.building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
    CString alone;
    const long drawings_ng = vorn::design_drawings::audit_columns(*m.building, alone);
    CString lines;
    bool written = false;
    EXPECT_EQ(vorn::design_drawings::audit_columns(*m.building, lines, true, &written, &off_sheet), drawings_ng + 1);
    EXPECT_TRUE(written);
    const std::string named = off->get_name().str();
    const std::string ng_line = "2F " + named + "(C02): 柱線未經其柱樓群首層, 未繪柱配筋圖\n";
    EXPECT_EQ(lines.str(), alone.str() + ng_line);
    const std::string file =
        vorn_test::read_bytes(vorn::design_drawings::column_audit_path(*m.building).str());
    EXPECT_NE(file.find(", NG " + std::to_string(drawings_ng + 1) + "\n"), std::string::npos) << file;
    EXPECT_NE(file.find(ng_line), std::string::npos) << file;
    EXPECT_EQ(alone.str().find("柱線未經"), std::string::npos) << alone.str();
}

}  // namespace column_numbering_test
