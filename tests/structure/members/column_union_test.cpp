// Stacked columns on a story: made from names or columns, refused with the
// story's reasons, and taken apart again, the model consistent throughout.
#include <gtest/gtest.h>

#include <algorithm>

#include "CKT_Column_RC_Union.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Column_ST.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "model_builder.h"

namespace {

// 2F (320 over 1F's 400) along one frame line: C1 from 400 to 560 and C1A
// from 560 to 720 at x = 0, C2 and C3 full height at x = 600 and 1200; 1F
// has C1 full height at x = 0.
struct Stack {
    std::unique_ptr<CKT_Building> b;
    CKT_Column_RC *c1, *c1a, *c2, *c3, *lower;
    CKT_Frame* frame = nullptr;
    Stack() {
        b = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* sec = vorn_test::add_frame_section_rect(*b, "C60", 60, 60);
        auto at = [this](const char* name, double x, double z) {
            return vorn_test::add_joint_at(*b, name, MKT_Vector3d(x, 0, z));
        };
        CKT_Floor& f2 = story();
        CKT_Joint* foot = at("A0", 0, 0);
        CKT_Joint* a1 = at("A1", 0, 400);
        lower = vorn_test::add_line_member<CKT_Column_RC>(*b->get_floor("1F"), "C1", foot, a1, sec);
        CKT_Joint* mid = at("AM", 0, 560);
        CKT_Joint* top = at("A2", 0, 720);
        c1 = vorn_test::add_line_member<CKT_Column_RC>(f2, "C1", a1, mid, sec);
        c1a = vorn_test::add_line_member<CKT_Column_RC>(f2, "C1A", mid, top, sec);
        c2 = vorn_test::add_line_member<CKT_Column_RC>(f2, "C2", at("B1", 600, 400), at("B2", 600, 720), sec);
        c3 = vorn_test::add_line_member<CKT_Column_RC>(f2, "C3", at("D1", 1200, 400), at("D2", 1200, 720), sec);
        frame = new CKT_Frame;
        frame->set_name("F1");
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1200, 0, 0));
        b->add_record(frame);
        for (CKT_Column* c : std::vector<CKT_Column*>{c1, c1a, c2, c3}) frame->add_record(c);
    }
    CKT_Floor& story() { return *b->get_floor("2F"); }
};

bool listed(CKT_Floor& story, CKT_Column* c) {
    const auto& list = story.get_Columns().get_list();
    return std::find(list.begin(), list.end(), c) != list.end();
}

bool in_floor_frame(CKT_Column* c) {
    std::vector<CKT_FloorFrame*> frames;
    c->inq_FloorFrames(frames);
    return !frames.empty();
}

// Every column is in its story's list or in exactly one stacked column of
// that list, never both.
void expect_consistent(CKT_Floor& story, const std::vector<CKT_Column*>& columns) {
    for (CKT_Column* c : columns) {
        int places = listed(story, c) ? 1 : 0;
        for (CKT_Column* u : story.get_Columns().get_list())
            if (auto* stack = dynamic_cast<CKT_Column_RC_Union*>(u)) {
                const auto& members = stack->get_columns().get_list();
                places += static_cast<int>(std::count(members.begin(), members.end(), c));
            }
        EXPECT_EQ(places, 1) << c->get_name().str();
    }
}

}  // namespace

TEST(ColumnUnion, MadeByNameOrFromColumnsStandsForItsMembersAndGivesThemBack) {
    for (bool by_name : {true, false}) {
        SCOPED_TRACE(by_name ? "by name" : "from columns");
        Stack s;
        CString name = "C1-C1A", report;
        EXPECT_EQ(s.story().can_create_1_union_column(name, report), 1);
        EXPECT_EQ(report.str(), "2F  yes");
        std::vector<CKT_Column*> columns{s.c1, s.c1a};
        CKT_Column_RC_Union* u =
            by_name ? s.story().create_1_union_column(name) : s.story().create_1_union_column(columns);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->get_name().str(), "C1-C1A");
        EXPECT_EQ(u->inq_source(), SOURCE_UNION);
        EXPECT_EQ(s.story().get_column("C1-C1A"), u);
        EXPECT_EQ(u->get_endi(), s.c1->get_endi());
        EXPECT_EQ(u->get_endj(), s.c1a->get_endj());
        EXPECT_EQ(u->get_columns().get_list(), (std::vector<CKT_Column_RC*>{s.c1, s.c1a}));
        EXPECT_FALSE(listed(s.story(), s.c1));
        EXPECT_FALSE(listed(s.story(), s.c1a));
        EXPECT_EQ(s.story().get_Columns().get_count(), 3);
        // The union stands on the frame line in the members' place.
        EXPECT_TRUE(in_floor_frame(u));
        EXPECT_FALSE(in_floor_frame(s.c1));
        EXPECT_FALSE(in_floor_frame(s.c1a));
        // 1F's C1 is another story's column and stays single.
        EXPECT_EQ(s.b->get_floor("1F")->get_column("C1"), s.lower);
        expect_consistent(s.story(), {s.c1, s.c1a, s.c2, s.c3});

        // Taken apart, the members are back in the story and on the line.
        CRecord::del_record(u);
        EXPECT_EQ(s.story().get_column("C1-C1A"), nullptr);
        EXPECT_EQ(s.story().get_column("C1"), s.c1);
        EXPECT_EQ(s.story().get_column("C1A"), s.c1a);
        EXPECT_TRUE(in_floor_frame(s.c1));
        EXPECT_TRUE(in_floor_frame(s.c1a));
        expect_consistent(s.story(), {s.c1, s.c1a, s.c2, s.c3});
    }
}

TEST(ColumnUnion, TheStoryTestNamesTheReasonAndChangesNothing) {
    Stack s;
    CString taken = "C1-C1A", report;
    ASSERT_NE(s.story().create_1_union_column(taken), nullptr);
    struct Case {
        const char* name;
        const char* report;
    } cases[] = {
        {"C2", "2F已有串柱= C2"},
        {"C9", "2F串柱之柱數必須 >= 2"},
        {"C1-C1A", "2F已有串柱= C1-C1A"},
        {"C2-C9", "2F N.G, 2F無法產生串柱 C2-C9"},
        // C1 is a member now: it is no column of the story's list any more.
        {"C1-C2", "2F N.G, 2F無法產生串柱 C1-C2"},
        // Two columns that do not touch make a stacked column all the same.
        {"C2 C3", "2F  yes"},
    };
    for (const Case& c : cases) {
        CString name = c.name;
        EXPECT_EQ(s.story().can_create_1_union_column(name, report), std::string(c.report).ends_with("yes") ? 1 : 0)
            << c.name;
        EXPECT_EQ(report.str(), c.report);
    }
    EXPECT_EQ(s.story().get_Columns().get_count(), 3);
    expect_consistent(s.story(), {s.c1, s.c1a, s.c2, s.c3});
}

// Columns that cannot be members are reported and left where they are; with
// fewer than two left no stacked column is made.
TEST(ColumnUnion, ColumnsThatCannotJoinAreLeftWhereTheyAre) {
    Stack s;
    CString taken = "C1-C1A";
    CKT_Column_RC_Union* u = s.story().create_1_union_column(taken);
    ASSERT_NE(u, nullptr);
    auto* steel = vorn_test::add_line_member<CKT_Column_ST>(s.story(), "S1", s.c2->get_endi(), s.c2->get_endj(),
                                                            s.c2->get_pFrame_Section());
    struct Case {
        const char* what;
        std::vector<CKT_Column*> columns;
        size_t reports;
    } cases[] = {
        {"a repeat", {s.c2, s.c2}, 2},
        {"a stacked column", {u, s.c2}, 2},
        {"another story's column", {s.lower, s.c2}, 2},
        {"a steel column", {steel, s.c2}, 2},
        {"a null", {nullptr, s.c3}, 2},
    };
    for (Case& c : cases) {
        CVORN_Error::Capture errors;
        EXPECT_EQ(s.story().create_1_union_column(c.columns), nullptr) << c.what;
        EXPECT_EQ(errors.count(), c.reports) << c.what;
        EXPECT_EQ(s.story().get_Columns().get_count(), 4) << c.what;
        expect_consistent(s.story(), {s.c1, s.c1a, s.c2, s.c3, steel});
        EXPECT_EQ(s.b->get_floor("1F")->get_column("C1"), s.lower) << c.what;
    }
    // A repeat among enough others is dropped and the rest are joined once.
    CVORN_Error::Capture errors;
    std::vector<CKT_Column*> again{s.c2, s.c3, s.c2};
    CKT_Column_RC_Union* v = s.story().create_1_union_column(again);
    ASSERT_NE(v, nullptr);
    const auto reports = errors.reports();
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const CVORN_Error::Report& r) { return r.function == "CKT_Floor::create_1_union_column"; }),
              1);
    EXPECT_EQ(v->get_name().str(), "C2-C3");
    expect_consistent(s.story(), {s.c1, s.c1a, s.c2, s.c3, steel});
}

TEST(ColumnUnion, DeletingEveryStackedColumnAsksFirst) {
    Stack s;
    vorn::MessageService::get().reset();
    std::vector<CKT_Floor*> stories{&s.story(), s.b->get_floor("1F")};
    auto boxes = [] {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    };
    EXPECT_EQ(CKT_Floor::delete_all_unions_column(stories), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"查無串柱"});

    CString one = "C1-C1A", two = "C2-C3";
    ASSERT_NE(s.story().create_1_union_column(one), nullptr);
    ASSERT_NE(s.story().create_1_union_column(two), nullptr);
    const std::string question = "確定要刪除 2個串柱嗎?\n刪除串柱後,將回復到單柱模式";
    vorn::MessageService::get().reset();
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(CKT_Floor::delete_all_unions_column(stories), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{question});
    EXPECT_EQ(s.story().get_Columns().get_count(), 2);

    vorn::MessageService::get().reset();
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(CKT_Floor::delete_all_unions_column(stories), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{question});
    EXPECT_EQ(s.story().get_Columns().get_count(), 4);
    for (CKT_Column* c : std::vector<CKT_Column*>{s.c1, s.c1a, s.c2, s.c3}) {
        EXPECT_TRUE(listed(s.story(), c)) << c->get_name().str();
        EXPECT_TRUE(in_floor_frame(c)) << c->get_name().str();
    }
    vorn::MessageService::get().reset();
}
