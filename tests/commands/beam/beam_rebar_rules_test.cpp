// Drawn spans tuned in bulk: the rule-based span editor (the accordion of
// rules, Find over the chosen floor groups, navigation, change one or all,
// undo, the deep-beam report) and span rebar copied between floor groups
// (base and targets, the confirmation text, its repeats, spans drawn from no
// model beam left out), driven as a script drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CCmd3_DrawBeams_CopyFloor_Rebar.h"
#include "CCmd3_DrawBeams_Edit_Rebar2.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CRebarRule.h"
#include "CVORN_RebarTableCtl.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "s3d_forces.h"
#include "temp_dir.h"

namespace beam_rebar_rules_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

const long k4 = REBAR_ID("#4");
const long k8 = REBAR_ID("#8");

// A span 40 x 70, 600 long, of the model beam named, on a support of the
// kind given (C makes it a girder), top #8 at L, M, R and bottom #8 3/3/3,
// stirrups #4 @15.
CKT_DrawSpan* new_span(const char* name, const char* model, long tl, long tm, long tr,
                       unsigned char support = CVORN_Support::TYPE_C) {
    auto* span = new CKT_DrawSpan;
    span->set_name(name);
    span->set_model_name(model);
    span->set_Length_C2C(600);
    span->set_dimension(40, 70);
    span->get_support_LD().set(support, nullptr, support == CVORN_Support::TYPE_C ? 60 : 30, 70);
    span->set_UpColumn_Width_L(0);
    span->set_rebars(0, 0, k8, tl, tm, tr);
    span->set_rebars(1, 0, k8, 3, 3, 3);
    for (auto& core : span->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, k4, 15);
    return span;
}

std::string bars(const CKT_DrawSpan& span) { return span.get_rebar().inq_talm_text().str(); }

// Stories 4F, 3F and 2F, each its own beam floor group, each with the RC
// beams B1, B2 and B3; one beam sheet.
struct fixture {
    std::unique_ptr<CKT_Building> building;
    vorn_test::TempDir dir;
    vorn::DialogDriver driver;
    CKT_DrawSheet_Beam* sheet = nullptr;

    explicit fixture(std::vector<long> groups = {1, 2, 3}) {
        vorn_test::model_builder builder;
        builder.story("4F", 320).story("3F", 320).story("2F", 320).dummy_base();
        // No ids: the building has no floor groups.
        if (!groups.empty()) builder.floor_group_ids(RUNTIME_CLASS(CKT_Beam), groups);
        building = builder.build();
        vorn_test::use_model_folder(*building, dir);
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        for (const char* story : {"4F", "3F", "2F"}) {
            CKT_Floor* f = building->get_floor(story);
            const double z = f->get_mdElevation();
            const std::string p = story;
            CKT_Joint* j[4];
            for (int i = 0; i < 4; ++i)
                j[i] = vorn_test::add_joint_at(*building, (p + std::to_string(i)).c_str(), MKT_Vector3d(600 * i, 0, z));
            for (int i = 0; i < 3; ++i)
                vorn_test::add_line_member<CKT_Beam_RC>(*f, ("B" + std::to_string(i + 1)).c_str(), j[i], j[i + 1],
                                                        section);
        }
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        control()->add_record(sheet);
    }
    ~fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawCtl_Beam* control() { return building->get_DrawCtl_Beam(); }
    // A drawing of the story's spans (start story, one story).
    CKT_DrawBeams* drawing(const char* story, const char* name, std::vector<CKT_DrawSpan*> spans) {
        auto* d = new CKT_DrawBeams;
        d->set_name(name);
        if (story) d->set_floor_start(building->get_floor(story), 1);
        for (CKT_DrawSpan* s : spans) d->add_record(s);
        d->get_support_RD().set(CVORN_Support::TYPE_C, nullptr, 60, 70);
        sheet->add_record(d);
        return d;
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
    template <class T>
    T* cmd() {
        return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }
    std::string last_box() { return vorn::MessageService::get().last_box(); }
};

// Girders on 4F and 3F: 4F's B1 is short of top steel at its left end and
// 3F's B2 at its right end; the others keep the rule. 2F draws nothing.
struct rule_fixture : fixture {
    CKT_DrawSpan *a1, *a2, *b1, *b2;
    rule_fixture() {
        a1 = new_span("4F B1", "B1", 2, 4, 4);
        a2 = new_span("4F B2", "B2", 4, 4, 4);
        b1 = new_span("3F B1", "B1", 4, 4, 4);
        b2 = new_span("3F B2", "B2", 4, 4, 2);
        drawing("4F", "4F B1-B2", {a1, a2});
        drawing("3F", "3F B1-B2", {b1, b2});
    }
    CCmd3_DrawBeams_Edit_Rebar2* editor() { return cmd<CCmd3_DrawBeams_Edit_Rebar2>(); }
};

}  // namespace

// ---- the rule-based editor -----------------------------------------------------------------------

TEST(Rebar2, FindMarksTheSpansOfTheChosenGroupsThatBreakTheOpenRule) {
    rule_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2"), "");
    auto* c = f.editor();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->group_count(), 3);
    // A group without spans is not chosen and its box is off.
    const CVORN_DlgRow* empty = c->dlg_find_row(c->group_row(2));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->enabled);
    EXPECT_EQ(f.run("press 全選"), "");
    EXPECT_EQ(c->dlg_row_value_text(c->group_row(2)), CString("0"));
    // r1 is open from the start; nothing chosen yet.
    EXPECT_EQ(c->dlg_get_title(), CString("更改配筋-2 總跨數4, 尚未選取"));
    ASSERT_EQ(f.run("press 找"), "");
    ASSERT_EQ(c->found().size(), 2u);
    EXPECT_EQ(c->found()[0], f.a1);
    EXPECT_EQ(c->found()[1], f.b2);
    EXPECT_EQ(c->position(), 0);
    EXPECT_EQ(c->dlg_get_title(), CString("更改配筋-2 總跨數4, 選取2, 位置1/2"));
    EXPECT_EQ(c->dlg_itemget_caption(c->group_row(0)), CString("4F 2-1"));
    EXPECT_EQ(c->dlg_itemget_caption(c->group_row(1)), CString("3F 2-1"));
    // Only 4F chosen: its span alone; inverted, 3F's alone.
    ASSERT_EQ(f.run("set 3F 2-1=0\npress 找"), "");
    ASSERT_EQ(c->found().size(), 1u);
    EXPECT_EQ(c->found()[0], f.a1);
    EXPECT_EQ(c->dlg_itemget_caption(c->group_row(1)), CString("3F 2-0"));
    ASSERT_EQ(f.run("press 反相\npress 找"), "");
    ASSERT_EQ(c->found().size(), 1u);
    EXPECT_EQ(c->found()[0], f.b2);
    EXPECT_EQ(c->dlg_row_value_text(c->group_row(2)), CString("0"));
    // Nothing chosen: nothing found, only Find stays enabled.
    ASSERT_EQ(f.run("set 3F 2-1=0\npress 找"), "");
    EXPECT_TRUE(c->found().empty());
    EXPECT_EQ(c->dlg_get_title(), CString("更改配筋-2 總跨數4, 尚未選取"));
    for (const char* row : {"清", "|<", "<", "go", ">", ">|", "單改", "全改"})
        EXPECT_NE(f.run(std::string("press ") + row), "") << row;
}

TEST(Rebar2, RuleGroupsOpenOneAtATime) {
    rule_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2"), "");
    auto* c = f.editor();
    auto open = [&] {
        std::vector<int> out;
        for (long i = 0; i < c->rule_count(); ++i) {
            const CVORN_DlgRow* row = nullptr;
            for (const CVORN_DlgRow& r : c->dlg_rows())
                if (r.kind == DlgRowKind::group && r.caption.str().rfind("r" + std::to_string(i + 1) + ".", 0) == 0)
                    row = &r;
            if (row && row->expanded) out.push_back(static_cast<int>(i + 1));
        }
        return out;
    };
    EXPECT_EQ(open(), std::vector<int>{1});
    ASSERT_EQ(f.run("press r4.外層n,n-1,n"), "");
    EXPECT_EQ(open(), std::vector<int>{4});
    bool marked = false;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.caption == "r4.外層n,n-1,n     *********** 啟動") marked = true;
    EXPECT_TRUE(marked);
    // A rule's value: its description follows; a value outside the row's
    // limits is refused and the rule keeps its own.
    ASSERT_EQ(f.run("set N:中央內層支數下限=3"), "");
    EXPECT_EQ(static_cast<CRebarRule_DrawSpan_434*>(c->rule(3))->ml_N, 3);
    bool described = false;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.caption == "外層 n, n-1, n 且中央內層 >= 3 支: 外層中央改為 n") described = true;
    EXPECT_TRUE(described);
    EXPECT_NE(f.run("set N:中央內層支數下限=0"), "");
    EXPECT_EQ(static_cast<CRebarRule_DrawSpan_434*>(c->rule(3))->ml_N, 3);
    // Closing the open one opens r1 again.
    long r4 = 0;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.kind == DlgRowKind::group && r.expanded && r.caption.str().rfind("r4.", 0) == 0) r4 = r.id;
    ASSERT_EQ(c->dlg_expand_row(r4, 0), "");
    EXPECT_EQ(open(), std::vector<int>{1});
}

TEST(Rebar2, NavigationStepsThroughTheFoundSpans) {
    rule_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress 找"), "");
    auto* c = f.editor();
    vorn::MessageService::get().reset();
    // At the first span |< and < are greyed.
    EXPECT_NE(f.run("press <"), "");
    ASSERT_EQ(f.run("press >"), "");
    EXPECT_EQ(c->position(), 1);
    EXPECT_EQ(c->dlg_get_title(), CString("更改配筋-2 總跨數4, 選取2, 位置2/2"));
    EXPECT_NE(f.run("press >"), "");
    ASSERT_EQ(f.run("press |<"), "");
    EXPECT_EQ(c->position(), 0);
    ASSERT_EQ(f.run("input 2\npress go"), "");
    EXPECT_EQ(c->position(), 1);
    // A number outside 1 .. 2 is refused (the statement fails) and the
    // place kept.
    EXPECT_NE(f.run("input 3\npress go").find("line 2: NG: \"3\" refused"), std::string::npos);
    EXPECT_EQ(c->position(), 1);
}

TEST(Rebar2, ChangeAllThenUndoGivesBackEveryBar) {
    rule_fixture f;
    const std::string before[2] = {bars(*f.a1), bars(*f.b2)};
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress 找\npress 全改"), "");
    auto* c = f.editor();
    EXPECT_EQ(f.last_box(), "異動數: 2");
    // r1 raises the short end to three #8 (bottom 3 #8).
    EXPECT_EQ(f.a1->get_rebar6(0, 0), 3);
    EXPECT_EQ(f.b2->get_rebar6(0, 2), 3);
    EXPECT_EQ(c->DBM_Counter(), 1);
    EXPECT_EQ(c->changed_flags(), (std::vector<int>{1, 1}));
    // Nothing left to change: 全改 is greyed; 單改 too.
    EXPECT_NE(f.run("press 全改"), "");
    EXPECT_NE(f.run("press 單改"), "");
    // The middle button takes the step back.
    double p[3] = {0, 0, 0};
    c->MBD(0, p);
    EXPECT_EQ(c->DBM_Counter(), 0);
    EXPECT_EQ(bars(*f.a1), before[0]);
    EXPECT_EQ(bars(*f.b2), before[1]);
    EXPECT_EQ(c->changed_flags(), (std::vector<int>{0, 0}));
    // One span, then all: the second step skips the changed one.
    ASSERT_EQ(f.run("press 單改\npress 全改"), "");
    EXPECT_EQ(f.last_box(), "異動數: 1");
    EXPECT_EQ(c->DBM_Counter(), 2);
    // Escape takes back both.
    c->ABORT();
    EXPECT_EQ(bars(*f.a1), before[0]);
    EXPECT_EQ(bars(*f.b2), before[1]);
}

TEST(Rebar2, FindOrClearWithStepsAsksFirstAndSaveKeepsTheChanges) {
    rule_fixture f;
    const std::string before = bars(*f.a1);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress 找\npress 單改"), "");
    auto* c = f.editor();
    const std::string changed = bars(*f.a1);
    ASSERT_NE(changed, before);
    // No: nothing is undone, the found spans stay.
    ASSERT_EQ(f.run("answer no\npress 清"), "");
    EXPECT_EQ(f.last_box(), "要放棄1次(總跨數1)異動嗎?");
    EXPECT_EQ(c->found().size(), 2u);
    EXPECT_EQ(bars(*f.a1), changed);
    // Yes: the step is undone, then Find runs again.
    ASSERT_EQ(f.run("answer yes\npress 找"), "");
    EXPECT_EQ(bars(*f.a1), before);
    EXPECT_EQ(c->found().size(), 2u);
    // 存檔 keeps the change and forgets the step; with no step it beeps.
    ASSERT_EQ(f.run("press 單改\npress 存檔"), "");
    EXPECT_EQ(c->DBM_Counter(), 0);
    EXPECT_EQ(bars(*f.a1), changed);
    c->ABORT();
    EXPECT_EQ(bars(*f.a1), changed);
    EXPECT_EQ(c->CBS(), 0);
}

TEST(Rebar2, TheRuleOfTheLastFindIsTheOneApplied) {
    rule_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress 找\npress r3.下層支數"), "");
    auto* c = f.editor();
    ASSERT_TRUE(c->rule(0)->mb_Active);
    EXPECT_FALSE(c->rule(2)->mb_Active);
    ASSERT_EQ(f.run("press 單改"), "");
    EXPECT_EQ(f.a1->get_rebar6(0, 0), 3);
}

TEST(Rebar2, TheDeepBeamRuleWritesItsReportAndChangesNothing) {
    rule_fixture f;
    f.b1->set_dimension(40, 120);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress r8.深梁側面剪力筋\npress 找"), "");
    auto* c = f.editor();
    // The deep span's #4 @15 gives 2 x 1.267 / 2 = 1.267 a side against
    // 0.0025 x 40 x 15 / 2 = 0.75: OK; the others are no deep beams.
    EXPECT_TRUE(c->found().empty());
    const std::filesystem::path report = f.dir.path() / "tmp_Edit_Rebar2.txt";
    ASSERT_TRUE(std::filesystem::exists(report));
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_NE(s.find("\n" + std::string(70, '=') + "\n  OK總梁跨數: 4\n  NG總梁跨數: 0\n\n  NG梁跨之計算細節:\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\n  4F: OK梁跨數=2 \n  " + std::string(28, '-') + "\n    OK 2-1:\n"), std::string::npos) << s;
    EXPECT_NE(s.find("h=70, 非深梁,不計算"), std::string::npos) << s;
    EXPECT_NE(s.find("Asv=0.00250 x 40 x 15/2 = 0.7500"), std::string::npos) << s;
    // A span that fails: stirrups @40 give 0.0025 x 40 x 40 / 2 = 2.0 > 1.267.
    for (auto& core : f.b1->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, k4, 40);
    ASSERT_EQ(f.run("press 找"), "");
    ASSERT_EQ(c->found().size(), 1u);
    EXPECT_EQ(c->found()[0], f.b1);
    // With r8 open, neither change is offered.
    EXPECT_NE(f.run("press 單改"), "");
    EXPECT_NE(f.run("press 全改"), "");
}

TEST(Rebar2, WithoutDrawingsOrFloorGroupsTheCommandEnds) {
    {
        fixture f;
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2"), "");
        EXPECT_EQ(f.last_box(), "尚無連續梁");
        EXPECT_EQ(f.cmd<CCmd3_DrawBeams_Edit_Rebar2>(), nullptr);
    }
    {
        fixture f(std::vector<long>{});
        f.drawing("4F", "4F B1", {new_span("4F B1", "B1", 2, 4, 4)});
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2"), "");
        EXPECT_EQ(f.last_box(), "無樓群資料");
        EXPECT_EQ(f.cmd<CCmd3_DrawBeams_Edit_Rebar2>(), nullptr);
    }
}

TEST(Rebar2, ADrawingInNoFloorGroupIsLeftOutAndNamed) {
    rule_fixture f;
    f.drawing(nullptr, "loose", {new_span("X1", "nil", 2, 2, 2)});
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Edit_Rebar2\npress 找"), "");
    EXPECT_EQ(f.editor()->found().size(), 2u);
    bool named = false;
    for (const std::string& line : CKTUI_Manager::get()->outputs())
        if (line.find("不屬任何樓群之配筋圖, 不列入: loose") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

// ---- copying between floor groups ----------------------------------------------------------------

namespace {

// 4F draws B1 and B2 and a span of no model beam; 3F and 2F draw B1, B2 and
// a span of no model beam with other bars.
struct copy_fixture : fixture {
    CKT_DrawSpan *a1, *a2, *an, *b1, *b2, *bn, *c1;
    copy_fixture() {
        a1 = new_span("4F B1", "B1", 6, 6, 6);
        a2 = new_span("4F B2", "B2", 5, 5, 5);
        an = new_span("4F X", "nil", 7, 7, 7);
        b1 = new_span("3F B1", "B1", 2, 2, 2);
        b2 = new_span("3F B2", "B2", 2, 2, 2);
        bn = new_span("3F X", "nil", 2, 2, 2);
        c1 = new_span("2F B1", "B1", 2, 2, 2);
        drawing("4F", "4F B", {a1, a2, an});
        drawing("3F", "3F B", {b1, b2, bn});
        drawing("2F", "2F B", {c1});
    }
    CCmd3_DrawBeams_CopyFloor_Rebar* copier() { return cmd<CCmd3_DrawBeams_CopyFloor_Rebar>(); }
};

}  // namespace

TEST(CopyFloorRebar, TheFirstGroupIsTheBaseAndAloneChangesNothing) {
    copy_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar"), "");
    auto* c = f.copier();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->base_index(), 0);
    EXPECT_EQ(c->selection(), (std::vector<int>{1, 0, 0}));
    ASSERT_EQ(f.run("press 計算"), "");
    EXPECT_EQ(f.last_box(), "no floor group to change");
    const CVORN_DlgRow* base_row = nullptr;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.kind == DlgRowKind::checkbox && !base_row) base_row = &r;
    ASSERT_NE(base_row, nullptr);
    EXPECT_FALSE(base_row->enabled);
    ASSERT_EQ(f.run("press 全選\npress 反相"), "");
    EXPECT_EQ(c->selection(), (std::vector<int>{1, 0, 0}));
    // 反相 with 3F chosen: 2F and the base are chosen, 3F not.
    ASSERT_EQ(f.run("set #" + std::to_string(base_row->id + 1) + "=1\npress 反相"), "");
    EXPECT_EQ(c->selection(), (std::vector<int>{1, 0, 1}));
}

TEST(CopyFloorRebar, ACaptionClickChoosesTheBaseAndTheFormerBaseKeepsItsFlag) {
    copy_fixture f;
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar"), "");
    auto* c = f.copier();
    std::vector<long> rows;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.kind == DlgRowKind::checkbox) rows.push_back(r.id);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(f.run("focus #" + std::to_string(rows[1])), "");
    EXPECT_EQ(c->base_index(), 1);
    EXPECT_EQ(c->selection(), (std::vector<int>{1, 1, 0}));
    long base_text = 0;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.caption == "基準樓群") base_text = r.id;
    EXPECT_EQ(c->dlg_row_value_text(base_text), CString("3F"));
    EXPECT_TRUE(c->dlg_find_row(rows[0])->enabled);
    EXPECT_FALSE(c->dlg_find_row(rows[1])->enabled);
    // The base again: a beep, nothing else.
    vorn::MessageService::get().reset();
    ASSERT_EQ(f.run("focus #" + std::to_string(rows[1])), "");
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
    EXPECT_EQ(c->base_index(), 1);
}

TEST(CopyFloorRebar, YesCopiesToTheSameNumberedSpansAndLeavesSpansOfNoModelOut) {
    copy_fixture f;
    const std::string nil_before = bars(*f.bn);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar\npress 全選\nanswer no\npress 計算"), "");
    auto* c = f.copier();
    EXPECT_EQ(c->last_text(),
              // The stories carry no label of their own here.
              CString("即將異動相同編號梁配筋資料, , 4F -> , 3F :\n"
                      "copy 4F B1,B1 to 3F B1,B1\n"
                      "copy 4F B2,B2 to 3F B2,B2\n"
                      "即將異動相同編號梁配筋資料, , 4F -> , 2F :\n"
                      "copy 4F B1,B1 to 2F B1,B1\n"
                      "無對應模型梁之梁跨, 不複製:\n"
                      "  4F B 4F X\n"));
    // No: nothing changed.
    EXPECT_EQ(f.b1->get_rebar6(0, 0), 2);
    ASSERT_EQ(f.run("answer yes\npress 計算"), "");
    EXPECT_EQ(bars(*f.b1), bars(*f.a1));
    EXPECT_EQ(bars(*f.b2), bars(*f.a2));
    EXPECT_EQ(bars(*f.c1), bars(*f.a1));
    EXPECT_EQ(bars(*f.bn), nil_before);
}

TEST(CopyFloorRebar, ASpanOfAnotherBeamOfTheSameBeamGroupMatches) {
    copy_fixture f;
    // 4F's B1 and 3F's B3 belong to beam groups named "G".
    for (auto [story, name] : {std::pair{"4F", "B1"}, std::pair{"3F", "B3"}}) {
        CKT_Floor* floor = f.building->get_floor(story);
        auto* g = new CKT_Group_Beam;
        g->set_name("G");
        floor->add_record(g);
        static_cast<CKT_Beam_RC*>(floor->get_beam(name))->set_group(g, 0);
    }
    auto* b3 = new_span("3F B3", "B3", 2, 2, 2);
    f.drawing("3F", "3F B3", {b3});
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar\nanswer yes"), "");
    auto* c = f.copier();
    std::vector<long> rows;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.kind == DlgRowKind::checkbox) rows.push_back(r.id);
    ASSERT_EQ(f.run("set #" + std::to_string(rows[1]) + "=1\npress 計算"), "");
    const std::string text = c->last_text().str();
    EXPECT_NE(text.find("copy 4F B1,B1 to 3F B1,B1\ncopy 4F B1,B1 to 3F B3,B3\ncopy 4F B2,B2 to 3F B2,B2\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(bars(*b3), bars(*f.a1));
}

TEST(CopyFloorRebar, ATargetSpanMetTwiceIsMarkedAndTakesTheLaterBars) {
    copy_fixture f;
    // A second base span of model B1, with other bars.
    auto* again = new_span("4F B1b", "B1", 9, 9, 9);
    f.a1->get_DrawBeams()->add_record(again);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar\nanswer yes"), "");
    auto* c = f.copier();
    std::vector<long> rows;
    for (const CVORN_DlgRow& r : c->dlg_rows())
        if (r.kind == DlgRowKind::checkbox) rows.push_back(r.id);
    ASSERT_EQ(f.run("set #" + std::to_string(rows[1]) + "=1\npress 計算"), "");
    const std::string text = c->last_text().str();
    EXPECT_NE(text.find("copy 4F B1,B1 to 3F B1,B1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("copy 4F B1b,B1 to 3F B1,B1 *** 重複\n"), std::string::npos) << text;
    EXPECT_EQ(bars(*f.b1), bars(*again));
    EXPECT_EQ(f.c1->get_rebar6(0, 0), 2);
}

TEST(CopyFloorRebar, WithoutFloorGroupsOrBaseSpansItSaysSo) {
    {
        fixture f(std::vector<long>{});
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar"), "");
        EXPECT_EQ(f.last_box(), "無樓群資料");
        EXPECT_EQ(f.cmd<CCmd3_DrawBeams_CopyFloor_Rebar>(), nullptr);
    }
    {
        fixture f;
        f.drawing("3F", "3F B", {new_span("3F B1", "B1", 2, 2, 2)});
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_CopyFloor_Rebar\npress 全選\npress 計算"), "");
        EXPECT_EQ(f.last_box(), "no spans to change");
    }
}

}  // namespace beam_rebar_rules_test
