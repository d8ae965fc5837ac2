// The frame system built from the members of a building: grid buildings in
// both directions and turned, lines given by the caller, stray and lonely
// columns, walls and braces, the members outside every line, and the
// placement of one new beam.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <unordered_set>

#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_FloorFrame.h"
#include "CKTUI_Manager.h"
#include "debug_log.h"
#include "CKT_Wall.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "frame_members_outside.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

using namespace frame_test;

std::unique_ptr<CKT_Building> one_story(int bays_x) { return small_grid(bays_x, 1); }

class FrameSystem : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        m_saved_folder = CKTUI_Manager::get()->report_folder();
        CKTUI_Manager::get()->set_report_folder(m_dir.path().string());
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_report_folder(m_saved_folder);
        vorn::MessageService::get().reset();
    }
    std::string report_file() const {
        std::ifstream in(m_dir.file("tmp-no-frame-member.txt"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    vorn_test::TempDir m_dir;
    std::string m_saved_folder;

    static std::vector<CKT_Frame*> build(CKT_Building& building) {
        std::vector<CKT_Frame*> frames;
        frame_system_clear(building);
        EXPECT_EQ(frame_system_update(building, frames), 1);
        return frames;
    }
    static size_t count_members(CKT_Frame* frame, int kind) {
        std::vector<CKT_Column*> c;
        std::vector<CKT_Beam*> b;
        std::vector<CKT_Brace*> r;
        std::vector<CKT_Wall*> w;
        frame->get_members(c, b, r, w);
        const size_t sizes[] = {b.size(), c.size(), r.size(), w.size()};
        return sizes[kind];
    }
    static std::vector<std::string> box_texts() {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }
};

TEST_F(FrameSystem, GridOfThreeBaysNamesLinesInBothDirections) {
    Grid grid;
    grid.y_beams_downward = true;  // lines toward -y are turned toward +y
    auto building = grid_building(grid);
    const std::vector<CKT_Frame*> frames = build(*building);

    EXPECT_EQ(frame_names(*building),
              (std::vector<std::string>{"XX-1", "XX-2", "XX-3", "XX-4", "YY-1", "YY-2", "YY-3", "YY-4"}));
    EXPECT_EQ(frames.size(), 8u);
    EXPECT_EQ(building->get_FrameSystem_Done(), 1);
    for (size_t k = 0; k < 8; ++k) {
        CKT_Frame* frame = building->get_Frames().get_at(static_cast<long>(k));
        EXPECT_EQ(count_members(frame, 0), 9u) << frame->get_name();   // 3 beams x 3 stories
        EXPECT_EQ(count_members(frame, 1), 12u) << frame->get_name();  // 4 columns x 3 stories
        EXPECT_EQ(frame->get_FloorFrames().get_count(), 3);
        // XX lines across y ascending, YY across x ascending, all running
        // toward +x or +y.
        MKT_Vector3d u;
        frame->get_UVW(&u, nullptr, nullptr);
        const double across = k < 4 ? frame->get_start().y : frame->get_start().x;
        EXPECT_NEAR(across, 600.0 * static_cast<double>(k % 4), 1e-6) << frame->get_name();
        EXPECT_GT(k < 4 ? u.x : u.y, 0.99) << frame->get_name();
    }
    // The line's ends cover its beams: 0 to 1800 along it.
    CKT_Frame* yy1 = building->get_Frames().get_at(4);
    EXPECT_NEAR(yy1->get_start().y, 0.0, 1e-6);
    EXPECT_NEAR(yy1->get_end().y, 1800.0, 1e-6);

    std::vector<CKT_Member_Line*> outside;
    EXPECT_EQ(frame_system_members_outside(*building, outside), 0);
    CString report;
    frame_system_report(*building, report);
    EXPECT_EQ(report, "count of frames: 8");
}

TEST_F(FrameSystem, TurnedGridsKeepEveryLineUnique) {
    struct Case {
        double degrees;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {30.0, {"30-1", "30-2", "30-3", "30-4", "120-1", "120-2", "120-3", "120-4"}},
        // Lines of normal 87 are turned to -93 (key -3); lines of normal 177
        // to -3 (key 87).
        {177.0, {"-3-1", "-3-2", "-3-3", "-3-4", "87-1", "87-2", "87-3", "87-4"}},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.degrees = c.degrees;
        auto building = grid_building(grid);
        build(*building);
        std::vector<std::string> names = frame_names(*building);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.degrees;
        std::vector<CKT_Member_Line*> outside;
        EXPECT_EQ(frame_system_members_outside(*building, outside), 0) << c.degrees;
    }
}

TEST_F(FrameSystem, EveryMemberLiesInItsLinesAndStaysInItsStory) {
    Grid grid;
    auto building = grid_building(grid);
    build(*building);
    // A corner column stands in one XX and one YY line; an inner beam in one.
    CKT_Floor* top = building->get_Floors().get_at(0);
    CKT_Column* corner = top->get_column("C0-0");
    std::vector<CKT_Frame*> frames;
    corner->get_frames(frames);
    std::vector<std::string> names;
    for (CKT_Frame* f : frames) names.push_back(f->get_name().str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"XX-1", "YY-1"}));
    EXPECT_EQ(top->get_beam("BX1-2")->get_frame()->get_name(), "XX-3");
    EXPECT_EQ(top->get_beam("BY3-0")->get_frame()->get_name(), "YY-4");
    // Building again gives the same lines; nothing left of the old ones.
    build(*building);
    EXPECT_EQ(building->get_Frames().get_count(), 8);
    EXPECT_EQ(top->get_Beams().get_count(), 24);
    EXPECT_EQ(top->get_beam("BX1-2")->get_frame()->get_name(), "XX-3");
}

TEST_F(FrameSystem, LonelyColumnIsReportedAndStaysOutside) {
    auto building = one_story(1);
    CKT_Floor* story = building->get_Floors().get_at(0);
    CKT_Column* lonely = add_column(*story, "C9", joint_at(*building, "L0", {3000, 3000, 0}),
                                    joint_at(*building, "L1", {3000, 3000, 300}));
    build(*building);

    const std::vector<std::string> boxes = box_texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "無法歸屬構架的柱數= 1\n" + std::string(lonely->who_am_I().GetString()) + "\n");
    std::vector<CKT_Member_Line*> outside;
    ASSERT_EQ(frame_system_members_outside(*building, outside), 1);
    EXPECT_EQ(outside.front(), lonely);
    EXPECT_EQ(story->get_column("C9"), lonely);
    EXPECT_EQ(report_file(), frame_system_outside_text(outside).str());
}

// The directions worked out again when a text model file's frame lines are
// read: beams along their line's U axis (the Y beams run against their
// lines), columns upward; a beam taken out of its line keeps its flag and is
// answered as outside.
TEST_F(FrameSystem, FrameDirectionsFollowEachLine) {
    Grid grid;
    grid.y_beams_downward = true;
    auto building = grid_building(grid);
    build(*building);
    std::vector<CKT_Beam*> beams;
    building->get_Frames().get_at(0)->get_beams(beams);
    ASSERT_FALSE(beams.empty());
    CKT_Beam* loose = beams.front();
    ASSERT_EQ(loose->get_FloorFrame()->rem_member(loose), 1);
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        for (CKT_Beam* b : story->get_Beams().get_list()) b->set_FrameDirection(2);
        for (CKT_Column* c : story->get_Columns().get_list()) c->set_FrameDirection(0);
    }
    std::vector<CKT_Member_Line*> outside;
    EXPECT_EQ(cal_member_FrameDirection(*building, outside), 1);
    EXPECT_EQ(outside, std::vector<CKT_Member_Line*>{loose});
    size_t x = 0, y = 0;
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        for (CKT_Beam* b : story->get_Beams().get_list()) {
            const bool along_y = b->get_name().Left(2) == "BY";
            (along_y ? y : x) += 1;
            EXPECT_EQ(b->inq_FrameDirection(), b == loose ? 2 : along_y ? 0 : 1) << b->get_name();
        }
        for (CKT_Column* c : story->get_Columns().get_list()) EXPECT_EQ(c->inq_FrameDirection(), 1);
    }
    EXPECT_EQ(x, 36u);  // 3 beams x 4 lines x 3 stories
    EXPECT_EQ(y, 36u);
}

// A member listed by two lines takes the later line's direction, and within
// one line a column's own direction comes after its listing as a brace; the
// members outside every line come story by story, beams before columns.
TEST_F(FrameSystem, LaterLineDecidesTheDirectionAndOutsideMembersKeepStoryOrder) {
    Grid grid;
    grid.stories = 10;
    grid.y_beams_downward = true;
    auto building = grid_building(grid);
    build(*building);
    CRecords<CKT_Frame*>& frames = building->get_Frames();
    ASSERT_EQ(frame_names(*building),
              (std::vector<std::string>{"XX-1", "XX-2", "XX-3", "XX-4", "YY-1", "YY-2", "YY-3", "YY-4"}));
    CKT_Frame* xx1 = frames.get_at(0);
    CKT_Frame* xx2 = frames.get_at(1);
    // XX-1 becomes the last line.
    ASSERT_EQ(frames.rem_record(xx1), 1);
    ASSERT_EQ(frames.add_record(xx1), 1);
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    ASSERT_EQ(stories.size(), 10u);
    const auto list_also = [](CKT_Frame* frame, size_t k, CKT_Member_Line* member, bool as_brace) {
        CKT_FloorFrame* f = frame->get_FloorFrames().get_at(static_cast<long>(k));
        ASSERT_EQ((as_brace ? f->get_BracePs() : f->get_BeamPs()).add_record(new CRecordP(member)), 1);
    };
    // Y beams run against their own lines (0) and across the X lines (1).
    CKT_Beam* before_own = stories[4]->get_beam("BY1-1");
    CKT_Beam* after_own = stories[4]->get_beam("BY2-1");
    list_also(xx2, 4, before_own, false);
    list_also(xx1, 4, after_own, false);
    // Columns turned downward (0 as columns, 1 as braces across an X line).
    const auto turned = [&](const char* name, size_t story = 9) {
        CKT_Column* c = stories[story]->get_column(name);
        CKT_Joint* i = c->get_endi();
        c->set_endi(c->get_endj());
        c->set_endj(i);
        return c;
    };
    CKT_Column* down = turned("C3-3");
    // A target of another kind in a later line's beam list (a binary may
    // hold one) sets nothing there and is no member outside.
    list_also(xx1, 9, down, false);
    CKT_Column* braced_in_own = turned("C1-1");
    CKT_Column* braced_after = turned("C2-2");
    // braced_in_own also a brace of the last of its own lines.
    const auto last_own_of = [&](CKT_Column* column) {
        CKT_Frame* last = nullptr;
        for (CKT_Frame* frame : frames.get_list()) {
            std::vector<CKT_Column*> columns;
            frame->get_columns(columns);
            if (std::count(columns.begin(), columns.end(), column)) last = frame;
        }
        return last;
    };
    CKT_Frame* last_own = last_own_of(braced_in_own);
    ASSERT_TRUE(last_own);
    list_also(last_own, 9, braced_in_own, true);
    // A top-story column braced in a lower floor frame of its last own line:
    // a line's columns come after all of its braces, wherever they lie.
    CKT_Column* braced_lower_in_own = turned("C3-1", 0);
    CKT_Frame* its_last_own = last_own_of(braced_lower_in_own);
    ASSERT_TRUE(its_last_own);
    ASSERT_EQ(its_last_own->get_FloorFrames().get_at(0)->get_mpFloor(), stories[0]);
    list_also(its_last_own, 9, braced_lower_in_own, true);
    list_also(xx1, 9, braced_after, true);

    // Outside: a lonely column at the top and the bottom, a beam taken out
    // of its line in the middle and at the bottom.
    CKT_Column* lonely_top = add_column(*stories[0], "C9", joint_at(*building, "L0", {3000, 3000, 2700}),
                                        joint_at(*building, "L1", {3000, 3000, 3000}));
    CKT_Column* lonely_bottom = add_column(*stories[9], "C9", joint_at(*building, "L2", {3000, 3000, 0}),
                                           joint_at(*building, "L3", {3000, 3000, 300}));
    CKT_Beam* loose_middle = stories[5]->get_beam("BX1-1");
    CKT_Beam* loose_bottom = stories[9]->get_beam("BX0-2");
    for (CKT_Beam* b : {loose_middle, loose_bottom}) ASSERT_EQ(b->get_FloorFrame()->rem_member(b), 1);
    const std::vector<CKT_Member_Line*> expected{lonely_top, loose_middle, loose_bottom, lonely_bottom};

    for (CKT_Floor* story : stories) {
        for (CKT_Beam* b : story->get_Beams().get_list()) b->set_FrameDirection(2);
        for (CKT_Column* c : story->get_Columns().get_list()) c->set_FrameDirection(2);
    }
    std::vector<CKT_Member_Line*> outside;
    EXPECT_EQ(cal_member_FrameDirection(*building, outside), 4);
    EXPECT_EQ(outside, expected);
    std::vector<CKT_Member_Line*> listed;
    EXPECT_EQ(frame_system_members_outside(*building, listed), 4);
    EXPECT_EQ(listed, expected);
    for (CKT_Floor* story : stories) {
        for (CKT_Beam* b : story->get_Beams().get_list()) {
            const int want = b == loose_middle || b == loose_bottom ? 2
                             : b == after_own                      ? 1
                             : b->get_name().Left(2) == "BY"       ? 0
                                                                   : 1;
            EXPECT_EQ(b->inq_FrameDirection(), want) << story->get_name() << " " << b->get_name();
        }
        for (CKT_Column* c : story->get_Columns().get_list()) {
            const int want = c == lonely_top || c == lonely_bottom       ? 2
                             : c == down || c == braced_in_own || c == braced_lower_in_own ? 0
                                                                        : 1;
            EXPECT_EQ(c->inq_FrameDirection(), want) << story->get_name() << " " << c->get_name();
        }
    }
}

// The members outside: the same answer as a plain set of the names, whatever
// the names repeat or hold null or records of no story, given as a set or
// as a list.
TEST_F(FrameSystem, MembersOutsideAreThoseNoNameHolds) {
    Grid grid;
    grid.stories = 12;
    auto building = grid_building(grid);
    std::vector<CKT_Floor*> stories;
    building->get_FloorVector_No_Dummy_Base(stories);
    const auto members_of = [](CKT_Floor* story) {
        std::vector<CKT_Member_Line*> all;
        for (CKT_Beam* b : story->get_Beams().get_list()) all.push_back(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) all.push_back(b);
        for (CKT_Column* c : story->get_Columns().get_list()) all.push_back(c);
        return all;
    };
    // Every seventh member left out, every third named three times, a
    // null name after every fifth; the names of the first story again at
    // the end; and records of no story.
    std::vector<CRecord*> placed;
    size_t n = 0;
    for (CKT_Floor* story : stories)
        for (CKT_Member_Line* m : members_of(story)) {
            ++n;
            if (n % 7 == 0) continue;
            for (size_t k = 0; k < (n % 3 == 0 ? 3u : 1u); ++k) placed.push_back(m);
            if (n % 5 == 0) placed.push_back(nullptr);
        }
    for (CKT_Member_Line* m : members_of(stories.front())) placed.push_back(m);
    CKT_Column stray_column;
    CKT_Beam stray_beam;
    placed.push_back(&stray_column);
    placed.push_back(&stray_beam);
    const std::set<const CRecord*> names(placed.begin(), placed.end());
    std::vector<CKT_Member_Line*> expected;
    for (CKT_Floor* story : stories)
        for (CKT_Member_Line* m : members_of(story))
            if (!names.count(m)) expected.push_back(m);
    ASSERT_GT(expected.size(), 20u);

    std::vector<CKT_Member_Line*> found;
    EXPECT_EQ(vorn::members_outside(stories, std::unordered_set<const CRecord*>(placed.begin(), placed.end()), found),
              static_cast<long>(expected.size()));
    EXPECT_EQ(found, expected);
    // The same from the list as it stands, repeats and nulls included.
    found.assign(3, nullptr);
    EXPECT_EQ(vorn::members_outside(stories, std::vector<const CRecord*>(placed.begin(), placed.end()), found),
              static_cast<long>(expected.size()));
    EXPECT_EQ(found, expected);
}

TEST_F(FrameSystem, OutsideReportBreaksAfterTheFirstAndEveryFifth) {
    std::vector<std::unique_ptr<CKT_Column>> owned;
    std::vector<CKT_Member_Line*> members;
    for (int k = 1; k <= 7; ++k) {
        owned.push_back(std::make_unique<CKT_Column>());
        owned.back()->set_name(("C" + std::to_string(k)).c_str());
        members.push_back(owned.back().get());
    }
    const CString text = frame_system_outside_text(members);
    std::string expected = "檢查構架與桿件關係: 發現尚未歸屬構架的桿件數= 7" + std::string(60, '-') + "\n";
    for (int k = 0; k < 7; ++k) {
        expected += members[static_cast<size_t>(k)]->who_am_I().str() + "   ";
        if (k % 5 == 0) expected += "\n";
    }
    EXPECT_EQ(text.str(), expected);
    EXPECT_NE(text.str().find("C1   \n"), std::string::npos);
}

TEST_F(FrameSystem, ShortBeamsAreKeptUnlessTheUserDeletesThem) {
    for (int answer : {static_cast<int>(IDNO), static_cast<int>(IDYES), 0}) {
        vorn::MessageService::get().reset();
        auto building = one_story(1);
        CKT_Floor* story = building->get_Floors().get_at(0);
        add_beam(*story, "S1", joint_at(*building, "S1i", {0, 0, 300}), joint_at(*building, "S1j", {0, 4, 300}));
        add_beam(*story, "S2", joint_at(*building, "S2i", {600, 0, 300}), joint_at(*building, "S2j", {603, 0, 300}));
        if (answer) vorn::MessageService::get().push_answer(answer);
        build(*building);
        const std::string first = box_texts().front();
        EXPECT_EQ(first.rfind("異常回報: 極短梁長, 梁數=2\n1 ", 0), 0u) << first;
        EXPECT_NE(first.find("\n,2 "), std::string::npos) << first;
        EXPECT_NE(first.find("建議:應修改ETABS模型,重新匯出檔案!\n\n要刪除此2異常梁嗎?\n"), std::string::npos);
        // No answer (headless) keeps them, like No.
        EXPECT_EQ(story->get_Beams().get_count(), answer == IDYES ? 4 : 6) << answer;
    }
}

TEST_F(FrameSystem, GivenLinesKeepTheirNamesAndComeFirst) {
    auto building = one_story(2);
    std::vector<CKT_Frame*> frames;
    auto* given = new CKT_Frame;
    given->init_data(MKT_Vector3d(0, 600, 0), MKT_Vector3d(1200, 600, 0));
    given->set_name("XX-1");  // the name the line at y = 0 would get
    CKT_Floor* story = building->get_Floors().get_at(0);
    given->add_record(story->get_beam("BX0-1"));
    given->add_record(story->get_beam("BX1-1"));
    frames.push_back(given);
    frame_system_update(*building, frames);
    // The given line keeps its name and stands first; the new line at y = 0
    // passes over the name taken and is not refused.
    EXPECT_EQ(frame_names(*building), (std::vector<std::string>{"XX-1", "XX-2", "YY-1", "YY-2", "YY-3"}));
    EXPECT_EQ(building->get_Frames().get_at(0), given);
    EXPECT_NEAR(given->get_start().y, 600.0, 1e-9);
    EXPECT_EQ(frames.size(), 5u);
    std::vector<CKT_Member_Line*> outside;
    EXPECT_EQ(frame_system_members_outside(*building, outside), 0);
    for (const auto& box : box_texts()) EXPECT_EQ(box.find("frame::"), std::string::npos) << box;
}

TEST_F(FrameSystem, WallsAndBracesJoinTheLineOfTheirPlane) {
    auto building = one_story(2);
    CKT_Floor* story = building->get_Floors().get_at(0);
    CKT_Joint* b0 = building->get_JPoints().search_name("J0-0-0");
    CKT_Joint* b1 = building->get_JPoints().search_name("J0-1-0");
    CKT_Joint* t0 = building->get_JPoints().search_name("J1-0-0");
    CKT_Joint* t1 = building->get_JPoints().search_name("J1-1-0");
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    ASSERT_TRUE(story->add_record(wall));
    std::vector<CKT_Joint*> corners{b0, b1, t1, t0};
    wall->set_joints(corners);
    auto* brace = vorn_test::add_line_member<CKT_Brace>(*story, "D1", b1,
                                                        building->get_JPoints().search_name("J1-2-0"), nullptr);
    ASSERT_NE(brace, nullptr);
    // A wall off every line starts a line of its own.
    auto* far_wall = new CKT_Wall;
    far_wall->set_name("W2");
    ASSERT_TRUE(story->add_record(far_wall));
    std::vector<CKT_Joint*> far{joint_at(*building, "F0", {0, 3000, 0}), joint_at(*building, "F1", {600, 3000, 0}),
                                joint_at(*building, "F2", {600, 3000, 300}),
                                joint_at(*building, "F3", {0, 3000, 300})};
    far_wall->set_joints(far);

    build(*building);
    ASSERT_NE(wall->get_frame(), nullptr);
    EXPECT_EQ(wall->get_frame()->get_name(), "XX-1");
    EXPECT_EQ(count_members(wall->get_frame(), 2), 1u);
    EXPECT_EQ(count_members(wall->get_frame(), 3), 1u);
    ASSERT_NE(far_wall->get_frame(), nullptr);
    EXPECT_EQ(far_wall->get_frame()->get_name(), "XX-3");
}

TEST_F(FrameSystem, NewBeamJoinsItsLineOrTakesTheFirstFreeName) {
    auto building = one_story(1);
    build(*building);
    ASSERT_EQ(frame_names(*building), (std::vector<std::string>{"XX-1", "XX-2", "YY-1", "YY-2"}));
    CKT_Floor* story = building->get_Floors().get_at(0);
    // Continuing XX-1 past its end joint.
    CKT_Beam* on_line = add_beam(*story, "N1", building->get_JPoints().search_name("J1-1-0"),
                                 joint_at(*building, "N1j", {1200, 0, 300}));
    EXPECT_EQ(frame_system_update_beam1(*building, on_line), 1);
    EXPECT_EQ(on_line->get_frame()->get_name(), "XX-1");
    // A beam on a new line along x.
    CKT_Beam* apart = add_beam(*story, "N2", joint_at(*building, "N2i", {0, 2000, 300}),
                               joint_at(*building, "N2j", {600, 2000, 300}));
    frame_system_update_beam1(*building, apart);
    EXPECT_EQ(apart->get_frame()->get_name(), "XX-3");
    EXPECT_EQ(building->get_Frames().get_count(), 5);
}

TEST_F(FrameSystem, PiecesOfOneLineBecomeOneLine) {
    // Beams on 3F and 1F of one grid line, none on 2F, over one column
    // stack; and two beams of one line without columns and without a joint
    // in common.
    auto building = vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 300).dummy_base().build();
    CKT_Floor* floors[3] = {building->get_Floors().get_at(0), building->get_Floors().get_at(1),
                            building->get_Floors().get_at(2)};
    CKT_Joint* j[4][2];
    for (int level = 0; level < 4; ++level)
        for (int i = 0; i < 2; ++i)
            j[level][i] = joint_at(*building, "J" + std::to_string(level) + std::to_string(i), {600.0 * i, 0, 300.0 * level});
    for (int level = 1; level <= 3; ++level)
        for (int i = 0; i < 2; ++i)
            add_column(*floors[3 - level], "C" + std::to_string(i), j[level - 1][i], j[level][i]);
    CKT_Beam* low = add_beam(*floors[2], "B1", j[1][0], j[1][1]);
    CKT_Beam* high = add_beam(*floors[0], "B1", j[3][0], j[3][1]);
    CKT_Beam* a = add_beam(*floors[1], "A", joint_at(*building, "A0", {0, 3000, 600}), joint_at(*building, "A1", {600, 3000, 600}));
    CKT_Beam* b = add_beam(*floors[1], "B", joint_at(*building, "B0", {1200, 3000, 600}), joint_at(*building, "B1", {1800, 3000, 600}));

    build(*building);
    EXPECT_EQ(frame_names(*building), (std::vector<std::string>{"XX-1", "XX-2"}));
    CKT_Frame* first = building->get_Frames().get_at(0);
    EXPECT_EQ(low->get_frame(), first);
    EXPECT_EQ(high->get_frame(), first);
    EXPECT_EQ(count_members(first, 1), 6u);  // the stack on both ends, 2F included
    EXPECT_EQ(a->get_frame(), building->get_Frames().get_at(1));
    EXPECT_EQ(b->get_frame(), a->get_frame());
    std::vector<CKT_Member_Line*> outside;
    EXPECT_EQ(frame_system_members_outside(*building, outside), 0);
}

TEST_F(FrameSystem, StoryPlacesItsBeamsAndMergesContinuingLines) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    CKT_Floor& story = *building->get_Floors().get_at(0);
    CKT_Joint* x[4];
    for (int k = 0; k < 4; ++k) x[k] = joint_at(*building, "X" + std::to_string(k), {600.0 * k, 0, 300});
    add_beam(story, "A", x[0], x[1]);
    add_beam(story, "B", joint_at(*building, "Y0", {0, 3000, 300}), joint_at(*building, "Y1", {600, 3000, 300}));
    add_beam(story, "C", x[2], x[3]);
    add_beam(story, "D", x[1], x[2]);  // joins A's line, which then continues into C's
    std::vector<CKT_Frame*> frames;
    std::map<CKT_Beam*, double> degrees;
    story.update_frame_beam(frames, degrees);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(story.get_beam("A")->get_frame(), frames[0]);
    EXPECT_EQ(story.get_beam("C")->get_frame(), frames[0]);
    EXPECT_EQ(story.get_beam("D")->get_frame(), frames[0]);
    EXPECT_EQ(story.get_beam("B")->get_frame(), frames[1]);

    // A column under the line joins it; one away from every line does not.
    CKT_Column* under = add_column(story, "C1", joint_at(*building, "G1", {600, 0, 0}), x[1]);
    CKT_Column* away = add_column(story, "C2", joint_at(*building, "G2", {5000, 5000, 0}),
                                  joint_at(*building, "T2", {5000, 5000, 300}));
    std::vector<CKT_Column*> unplaced;
    story.update_frame_column(frames, &unplaced);
    EXPECT_EQ(unplaced, std::vector<CKT_Column*>{away});
    std::vector<CKT_Frame*> of_under;
    under->get_frames(of_under);
    EXPECT_EQ(of_under, std::vector<CKT_Frame*>{frames[0]});
    for (CKT_Frame* f : frames) delete f;
}

}  // namespace

// The check for members outside every line prints its status text on a
// line of its own, closed at once (its time goes to the debug log): a text
// printed next (the import's or the text model file's next line) never runs
// into it.
TEST_F(FrameSystem, TheOutsideCheckClosesItsOutputLine) {
    std::vector<std::string> outputs;
    CKTUI_Manager::get()->set_output_sink([&outputs](const std::string& text) { outputs.push_back(text); });
    auto building = one_story(1);
    build(*building);
    // A beam that starts a line of its own checks again.
    CKT_Floor* story = building->get_Floors().get_at(0);
    frame_system_update_beam1(*building, add_beam(*story, "N2", joint_at(*building, "N2i", {0, 2000, 300}),
                                                 joint_at(*building, "N2j", {600, 2000, 300})));
    CKTUI_Manager::get()->set_output_sink({});
    long steps = 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i] != "核算未歸屬構架之桿件...") continue;
        ++steps;
        ASSERT_LT(i + 1, outputs.size());
        EXPECT_EQ(outputs[i + 1], "\r\n");
    }
    EXPECT_EQ(steps, 2) << "one line for each run";
    const std::vector<std::string> debug = KTUI_debug_lines();
    ASSERT_FALSE(debug.empty());
    EXPECT_TRUE(std::regex_match(debug.back(), std::regex(R"(核算未歸屬構架之桿件 \d+\.\d{3} sec)"))) << debug.back();
}
