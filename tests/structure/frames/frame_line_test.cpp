// A frame line as a record: its plane and direction, parallel tests, its
// ends, its order among lines, its floor frames, its fields in the tree, the
// ranking of its beam names, the rebar output's group table and its profile
// settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "CKT_Building.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "KTUI_profile.h"
#include "frame_fixtures.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using frame_test::add_beam;
using frame_test::joint_at;

TEST(FrameLine, PlaneAxesAndDirectionFollowTheLine) {
    struct Case {
        MKT_Vector3d stop;
        double degree;
        MKT_Vector3d w;
    };
    const Case cases[] = {
        {{500, 0, 0}, -90.0, {0, -1, 0}},
        {{-500, 0, 0}, 90.0, {0, 1, 0}},
        {{0, 500, 0}, 0.0, {1, 0, 0}},
        {{0, -500, 0}, 180.0, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        CKT_Frame frame;
        ASSERT_EQ(frame.init_data(MKT_Vector3d(0, 0, 0), c.stop), 1);
        EXPECT_NEAR(frame.get_Degree_PlaneNormal(), c.degree, 1e-9) << c.stop.x << "," << c.stop.y;
        MKT_Vector3d u, v, w;
        frame.get_UVW(&u, &v, &w);
        EXPECT_NEAR(w.x, c.w.x, 1e-12);
        EXPECT_NEAR(w.y, c.w.y, 1e-12);
        EXPECT_NEAR(v.z, 1.0, 1e-12);
        // The elevation view looks at the start from 1000 cm along W.
        MKT_Vector3d eye_from, eye_to, up;
        frame.get_viewing(eye_from, eye_to, up);
        EXPECT_NEAR(eye_from.x, 1000 * c.w.x, 1e-9);
        EXPECT_NEAR(eye_from.y, 1000 * c.w.y, 1e-9);
        EXPECT_NEAR(eye_to.distance(MKT_Vector3d(0, 0, 0)), 0.0, 1e-12);
        EXPECT_NEAR(up.z, 1.0, 1e-12);
    }
    // A line shorter than Zero_Length keeps the axes it had.
    CKT_Frame frame;
    frame.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 500, 0));
    EXPECT_EQ(frame.init_data(MKT_Vector3d(10, 10, 0), MKT_Vector3d(10.5, 10, 0)), 0);
    EXPECT_NEAR(frame.get_Degree_PlaneNormal(), 0.0, 1e-12);
}

TEST(FrameLine, ParallelTestAndPlaneTolerance) {
    EXPECT_EQ(CKT_Frame::is_parallel2(10, 190), 1);
    EXPECT_EQ(CKT_Frame::is_parallel2(-179.5, 179.8), 1);
    EXPECT_EQ(CKT_Frame::is_parallel2(0.5, 359.7), 0);
    EXPECT_EQ(CKT_Frame::is_parallel2(10, 11), 0);  // exactly the tolerance
    EXPECT_EQ(CKT_Frame::is_parallel2(10, 10.99), 1);

    CKT_Frame frame;
    frame.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(500, 0, 0));
    EXPECT_EQ(frame.pt_on_plane(MKT_Vector3d(100, -4.0, 0)), 0);
    EXPECT_EQ(frame.pt_on_plane(MKT_Vector3d(100, 3.99, 50)), 1);
}

TEST(FrameLine, ModifyEndsOrdersAMembersEnds) {
    MKT_Vector3d a(0, 0, 0), b(0, 0.9, 0);
    EXPECT_EQ(CKT_Frame::modify_ends(a, b), 0.0);
    EXPECT_NEAR(b.y, 0.9, 1e-12);

    MKT_Vector3d c(100, 0, 0), d(0, 0, 0);
    EXPECT_NEAR(CKT_Frame::modify_ends(c, d), 90.0, 1e-9);
    EXPECT_NEAR(c.x, 0.0, 1e-12);
    EXPECT_NEAR(d.x, 100.0, 1e-12);

    MKT_Vector3d e(0, 0, 0), f(0, 100, 0);  // along +y
    EXPECT_NEAR(std::fabs(CKT_Frame::modify_ends(e, f)), 180.0, 1e-9);
}

TEST(FrameLine, ExtendEndsCoversThePoints) {
    CKT_Frame frame;
    frame.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(500, 0, 0));
    // Behind the start: the start moves there; beyond the stop: the stop.
    EXPECT_EQ(frame.extend_ends({MKT_Vector3d(-100, 3, 50), MKT_Vector3d(200, 0, 0), MKT_Vector3d(700, 1, 0)}, 0, 2),
              1);
    EXPECT_NEAR(frame.get_start().x, -100, 1e-12);
    EXPECT_NEAR(frame.get_start().y, 3, 1e-12);
    EXPECT_NEAR(frame.get_start().z, 0, 1e-12);
    EXPECT_NEAR(frame.get_end().x, 700, 1e-12);
    EXPECT_EQ(frame.extend_ends(MKT_Vector3d(300, 0, 0)), 0);
    // The eye follows the start: (-100, 3 - 1000, 0), looking at it.
    MKT_Vector3d eye_from, eye_to, up;
    frame.get_viewing(eye_from, eye_to, up);
    EXPECT_NEAR(eye_from.distance(MKT_Vector3d(-100, -997, 0)), 0.0, 1e-9);
    EXPECT_NEAR(eye_to.distance(MKT_Vector3d(-100, 3, 0)), 0.0, 1e-9);

    // A line without length takes the first point farther away as its stop,
    // then goes on with the others.
    CKT_Frame point;
    point.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 0, 0));
    EXPECT_EQ(point.extend_ends({MKT_Vector3d(0, 0.5, 0), MKT_Vector3d(0, 300, 0), MKT_Vector3d(0, 800, 0)}, 0, 2), 1);
    EXPECT_NEAR(point.get_end().y, 800, 1e-12);
}

TEST(FrameLine, LinesSortByDirectionThenAcrossThenAlong) {
    auto line = [](double x0, double y0, double x1, double y1) {
        auto f = std::make_unique<CKT_Frame>();
        f->init_data(MKT_Vector3d(x0, y0, 0), MKT_Vector3d(x1, y1, 0));
        return f;
    };
    auto low = line(0, 0, 500, 0), high = line(0, 600, 500, 600);
    EXPECT_EQ(low->is_less(high.get()), 1);
    EXPECT_EQ(high->is_less(low.get()), 0);
    // 3 cm across: one line, ordered along it; 5 cm: by the offset.
    auto near_ahead = line(800, 3, 1300, 3), far_behind = line(-800, 5, -300, 5);
    EXPECT_EQ(low->is_less(near_ahead.get()), 1);
    EXPECT_EQ(near_ahead->is_less(low.get()), 0);
    EXPECT_EQ(low->is_less(far_behind.get()), 1);
    auto y_line = line(0, 0, 0, 500);  // degree 0 after the -90 lines
    EXPECT_EQ(low->is_less(y_line.get()), 1);
    EXPECT_EQ(y_line->is_less(low.get()), 0);
}

TEST(FrameLine, SortCcwKeepsEveryFrameOfEqualAngle) {
    std::vector<std::unique_ptr<CKT_Frame>> owned;
    auto line = [&owned](double x0, double y0, double x1, double y1) {
        owned.push_back(std::make_unique<CKT_Frame>());
        owned.back()->init_data(MKT_Vector3d(x0, y0, 0), MKT_Vector3d(x1, y1, 0));
        return owned.back().get();
    };
    CKT_Frame* a = line(0, 0, 500, 0);
    CKT_Frame* b = line(0, 0, 0, 500);
    CKT_Frame* c = line(0, 600, 500, 600);  // the same angle as a
    CKT_Frame* d = line(0, 0, 0, 500);      // the same angle as b
    std::vector<CKT_Frame*> frames{a, b, c, d};
    CKT_Frame::sort_ccw(frames, 0.0);
    // U -> x: 0 for a and c, 3/2 pi for b and d; equal keys keep their order.
    EXPECT_EQ(frames, (std::vector<CKT_Frame*>{a, c, b, d}));
}

// A story with one frame line along x and two beams on it.
struct OneLine {
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("2F", 300).story("1F", 300).dummy_base().build();
    CKT_Frame* frame = new CKT_Frame;
    OneLine() {
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1200, 0, 0));
        frame->set_name("XX-1");
        building->add_record(frame);
    }
    CKT_Beam* beam(int story, const char* name, double x0, double x1) {
        CKT_Floor& floor = *building->get_Floors().get_at(story);
        const std::string n = name;
        auto* beam = add_beam(floor, n, joint_at(*building, n + "-i-" + floor.get_name().str(), {x0, 0, 0}),
                              joint_at(*building, n + "-j-" + floor.get_name().str(), {x1, 0, 0}));
        frame->add_record(beam);
        return beam;
    }
};

TEST(FrameLine, FloorFramesStandInStoryOrder) {
    OneLine one;
    // Stories 2F (index 0) and 1F (index 1): 1F's beam comes first.
    one.beam(1, "B1", 0, 600);
    one.beam(0, "B2", 0, 600);
    one.beam(2, "B3", 0, 600);  // the base story, index 2
    std::vector<CKT_FloorFrame*> out;
    EXPECT_EQ(one.frame->get_floor_frames(0, 1, out), 2);
    EXPECT_EQ(out[0]->get_mpFloor()->get_name(), "2F");
    EXPECT_EQ(out[1]->get_mpFloor()->get_name(), "1F");
    long first = 0, last = 0;
    EXPECT_EQ(one.frame->get_floor_range(first, last), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    CKT_Frame empty;
    EXPECT_EQ(empty.get_floor_range(first, last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(FrameLine, ReverseTwiceRestoresEndsAndBeamOrder) {
    OneLine one;
    CKT_Beam* b1 = one.beam(0, "B1", 0, 600);
    CKT_Beam* b2 = one.beam(0, "B2", 600, 1200);
    auto order = [&one] {
        std::vector<CKT_Beam*> beams;
        one.frame->get_beams(beams);
        return beams;
    };
    EXPECT_EQ(order(), (std::vector<CKT_Beam*>{b1, b2}));
    one.frame->reverse();
    EXPECT_NEAR(one.frame->get_Degree_PlaneNormal(), 90.0, 1e-9);
    EXPECT_EQ(order(), (std::vector<CKT_Beam*>{b2, b1}));
    one.frame->reverse();
    EXPECT_NEAR(one.frame->get_Degree_PlaneNormal(), -90.0, 1e-9);
    EXPECT_EQ(order(), (std::vector<CKT_Beam*>{b1, b2}));
    EXPECT_NEAR(one.frame->get_start().x, 0, 1e-12);
}

TEST(FrameLine, BeamNameRankAndNumberComeFromOnePrefix) {
    struct Case {
        std::vector<const char*> names;
        long rank, number;
    };
    const long none = 2147483647;
    // Default list B, G, b, FB, FG, fb, Fg; ignored characters "cC".
    const Case cases[] = {
        {{"G5", "B7"}, 0, 7},   // B ranks better: its own number, not G's
        {{"B7", "G5"}, 0, 7},
        {{"B9", "B3", "G1"}, 0, 3},
        {{"FB3"}, 3, 3},
        {{"FX3"}, none, none},   // looked up again as F: not listed
        {{"X3"}, none, none},
        {{"cB1", "CB2"}, none, none},
    };
    for (const Case& c : cases) {
        OneLine one;
        CKT_DrawCtl_Beam* ctl = one.building->get_DrawCtl_Beam();
        ctl->get_Rank_Prefixes() = {"B", "G", "b", "FB", "FG", "fb", "Fg"};
        ctl->set_Rank_Excluded("cC");
        double x = 0;
        for (const char* name : c.names) {
            one.beam(0, name, x, x + 600);
            x += 600;
        }
        long rank = 0, number = 0;
        one.frame->rank_1_beam_name(1, 0, 5, rank, number);
        EXPECT_EQ(rank, c.rank) << c.names.front();
        EXPECT_EQ(number, c.number) << c.names.front();
    }
}

TEST(FrameLine, ProfileIsReadOnceAndCheckMemberLineHonoured) {
    ini_write("CKT_Frame", "Check_Member_Line", nullptr, "%s", "0");
    ini_write("CKT_Frame", "Tolerance.Normal_Deviation", nullptr, "%s", "6.5");
    CKT_Parameters_Frame p;
    EXPECT_EQ(p.profile_io(0), 1);
    EXPECT_EQ(p.ml_Check_Member_Line, 0);
    EXPECT_DOUBLE_EQ(p.md_Normal_Deviation, 6.5);
    ini_write("CKT_Frame", "Tolerance.Normal_Deviation", nullptr, "%s", "9.0");
    p.profile_io(0);
    EXPECT_DOUBLE_EQ(p.md_Normal_Deviation, 6.5);
}

// A colour is the whole text, decimal or (older profiles, the defaults)
// hexadecimal "0x..."; any other text keeps the default.
TEST(FrameLine, ColoursOfTheProfileAreReadWholeOrTheDefaultKept) {
    struct Case {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"255", 255u}, {"0x00FF0000", 0x00FF0000u}, {" 16 ", 16u}, {"255x", 0x0000FF00u}, {"-5", 0x0000FF00u},
        {"0x", 0x0000FF00u}, {"0x1G", 0x0000FF00u}, {"4294967296", 0x0000FF00u}, {"1e3", 0x0000FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ini_write("CKT_Frame", "Str_Color", nullptr, "%s", c.text);
        CKT_Parameters_Frame p;
        p.profile_io(0);
        EXPECT_EQ(p.ml_Str_Color, c.colour);
    }
    WritePrivateProfileStringKT("CKT_Frame", "Str_Color", nullptr, nullptr);
}

TEST(FrameLine, FieldsTreeNameAndVisibility) {
    OneLine one;
    CKT_Frame& frame = *one.frame;
    // The label, the arrow, the axis line and the floor frames, in that order.
    // (Field 0 is the record itself.)
    ASSERT_EQ(frame.get_fieldcount(), 5);
    const char* names[] = {"名稱", "方向", "軸線", "Floors"};
    for (long i = 0; i < 4; ++i) EXPECT_EQ(frame.get_field(i + 1)->get_name(), names[i]) << i;
    EXPECT_EQ(frame.get_field(4), &frame.get_FloorFrames());
    CString display;
    frame.get_name_display(display);
    CString expected;
    expected.Format("%ld XX-1,", frame.get_fieldid());
    EXPECT_EQ(display, expected);

    // A new frame is hidden, and nothing shows without display options.
    EXPECT_EQ(frame.get_mmVisible(), 0);
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = nullptr;
    frame.set_visible(1, 0);
    EXPECT_EQ(frame.is_visible(), 0);
    CKT_Structure_DisplayOption options;
    options.mo_Frame.assign(2, 0);
    CVORN_DisplayOption::mp_Active = &options;
    EXPECT_EQ(frame.is_visible(), 1);
    frame.set_visible(0, 0);
    EXPECT_EQ(frame.is_visible(), 0);
    // The floor frames follow the geometry switch; the other fields never
    // show through the frame.
    EXPECT_EQ(frame.is_visible_MyChild(&frame.get_FloorFrames()), 0);
    options.mo_Frame[CKT_Structure_DisplayOption::Geometry] = 1;
    EXPECT_EQ(frame.is_visible_MyChild(&frame.get_FloorFrames()), 1);
    EXPECT_EQ(frame.is_visible_MyChild(&frame.get_Label_Name()), 0);
    CVORN_DisplayOption::mp_Active = previous;
}

TEST(FrameLine, EndsJointsAndMemberRemoval) {
    OneLine one;
    CKT_Frame& frame = *one.frame;
    // Plain copies: the axes stay those of the line along x.
    frame.set_ends(MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 900, 0));
    MKT_Vector3d a, b;
    frame.get_ends(a, b);
    EXPECT_EQ(b.y, 900.0);
    EXPECT_NEAR(frame.get_Degree_PlaneNormal(), -90.0, 1e-12);
    frame.init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1200, 0, 0));

    CKT_Beam* b1 = one.beam(0, "B1", 0, 600);
    CKT_Beam* b2 = one.beam(1, "B2", 0, 600);
    std::vector<CKT_Beam_RC*> rc;
    frame.get_beams_RC(rc);
    EXPECT_EQ(rc.size(), (dynamic_cast<CKT_Beam_RC*>(b1) ? 1u : 0u) + (dynamic_cast<CKT_Beam_RC*>(b2) ? 1u : 0u));

    // Joints: the first whose column above (or below) is the column.
    CKT_Column column, other;
    CKT_FloorFrame* upper = frame.get_floor_frame(0);
    CKT_FloorFrame* lower = frame.get_floor_frame(1);
    ASSERT_TRUE(upper && lower);
    lower->get_joints().resize(2);
    lower->get_joints()[1].mp_Column_Up = &column;
    upper->get_joints().resize(1);
    upper->get_joints()[0].mp_Column_Down = &column;
    upper->get_joints()[0].mp_Column_Up = &other;
    EXPECT_EQ(frame.get_joint(&column, 0), &lower->get_joints()[1]);
    EXPECT_EQ(frame.get_joint(&column, 1), &upper->get_joints()[0]);
    EXPECT_EQ(frame.get_joint(&other, 1), nullptr);
    lower->get_joints().clear();
    upper->get_joints().clear();

    // Removal stops at the floor frame that held the member.
    EXPECT_EQ(frame.rem_beam(b2), 1);
    EXPECT_EQ(frame.rem_beam(b2), 0);
    std::vector<CKT_Beam*> left;
    frame.get_beams(left);
    EXPECT_EQ(left, std::vector<CKT_Beam*>{b1});
    EXPECT_EQ(frame.rem_column(&column), 0);
}

TEST(FrameLine, FramesSortByTheirBestRankedBeamNames) {
    // One building, four lines across y; default prefixes and ignored
    // characters of the drawing controller.
    auto building = vorn_test::model_builder().story("2F", 300).story("1F", 300).dummy_base().build();
    CKT_DrawCtl_Beam* ctl = building->get_DrawCtl_Beam();
    ASSERT_EQ(ctl->get_Rank_Prefixes(), (std::vector<CString>{"B", "G", "b", "FB", "FG", "fb", "Fg"}));
    ASSERT_EQ(ctl->get_Rank_Excluded(), "cC");
    CKT_Floor& story = *building->get_Floors().get_at(0);
    auto line = [&](const char* name, double y, std::vector<const char*> beams) {
        auto* frame = new CKT_Frame;
        frame->set_name(name);
        frame->init_data(MKT_Vector3d(0, y, 0), MKT_Vector3d(1200, y, 0));
        building->add_record(frame);
        double x = 0;
        for (const char* b : beams) {
            const std::string n = b;
            frame->add_record(add_beam(story, n, joint_at(*building, n + "-i", {x, y, 0}),
                                       joint_at(*building, n + "-j", {x + 600, y, 0})));
            x += 600;
        }
        return frame;
    };
    // By beam names (no groups): A G2 (rank 1), B B9 (rank 0), C FB1 (rank
    // 3), D cB1 only (no rank), E X3 only (no rank).
    CKT_Frame* a = line("A", 0, {"G2", "b1"});
    CKT_Frame* b = line("B", 600, {"B9"});
    CKT_Frame* c = line("C", 1200, {"FB1"});
    CKT_Frame* d = line("D", 1800, {"cB1"});
    CKT_Frame* e = line("E", 2400, {"X3"});
    std::vector<CKT_Frame*> frames{d, c, a, e, b};
    std::stable_sort(frames.begin(), frames.end(), [](CKT_Frame* p, CKT_Frame* q) {
        return CKT_Frame::compare_by_beam_GroupName(p, q) != 0;
    });
    EXPECT_EQ(frames[0], b);
    EXPECT_EQ(frames[1], a);
    EXPECT_EQ(frames[2], c);
    // Neither ranks: the numbers tie and neither sorts first.
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(d, e), 0);
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(e, d), 0);
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(b, d), 1);
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(d, b), 0);

    // A group name ranks before any beam name: C's beam in group B1 puts C
    // first, and a frame with a group beats one with names only.
    CKT_Group_Beam group;
    group.set_name("B1");
    std::vector<CKT_Beam*> beams;
    c->get_beams(beams);
    beams.front()->set_group(&group, 0);
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(c, b), 1);
    EXPECT_EQ(CKT_Frame::compare_by_beam_GroupName(b, c), 0);
    beams.front()->set_group(nullptr, 0);
}

TEST(FrameLine, RebarGroupTableHoldsTheFirstBeamOfEachKey) {
    OneLine one;
    CKT_Beam* b1 = one.beam(0, "B1", 0, 600);
    CKT_Beam* b2 = one.beam(0, "B2", 600, 1200);
    CKT_Floor* story = one.building->get_Floors().get_at(0);
    story->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), CVORN_FloorGroupID(2, 3));
    CKT_Group_Beam group;
    group.set_name("G1");
    group.push_beam(b2, 1);
    CKT_Frame::Rebar_Group_Table table;
    EXPECT_EQ(one.frame->register_beam_at_map(table, story, &group, b1), 1);
    EXPECT_EQ(one.frame->register_beam_at_map(table, story, &group, b1), 0);
    // b2 lies in the reverse string: a key of its own.
    EXPECT_EQ(one.frame->register_beam_at_map(table, story, &group, b2), 1);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("G1 2 3 0"), b1);
    EXPECT_EQ(table.at("G1 2 3 1"), b2);
    // Another run's table is its own: the keys of the first are new to it.
    CKT_Frame::Rebar_Group_Table other;
    EXPECT_EQ(one.frame->register_beam_at_map(other, story, &group, b2), 1);
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(table.size(), 2u);
    group.remove_beam(b2, 1);
}

TEST(FrameLine, RankingSettingsComeFromTheProfile) {
    EXPECT_EQ(CKT_DrawCtl_Beam::split_Rank_Prefixes("B, G, FB"), (std::vector<CString>{"B", "G", "FB"}));
    EXPECT_TRUE(CKT_DrawCtl_Beam::split_Rank_Prefixes("").empty());
    CKT_DrawCtl_Beam ctl;
    ctl.get_Rank_Prefixes() = {"G", "B"};
    ctl.set_Rank_Excluded("x");
    ctl.set_Rank_Girders(0);
    EXPECT_EQ(ctl.profile_io(1), 1);
    EXPECT_EQ(ini_read("DrawBeams Parameters", "mo_Ordering_Table_Ascending_Header"), "G, B");
    CKT_DrawCtl_Beam back;
    back.profile_io(0);
    EXPECT_EQ(back.get_Rank_Prefixes(), (std::vector<CString>{"G", "B"}));
    EXPECT_EQ(back.get_Rank_Excluded(), "x");
    EXPECT_EQ(back.get_Rank_Girders(), 0);
    EXPECT_EQ(back.get_Rank_Beams(), 1);
    WritePrivateProfileStringKT("DrawBeams Parameters", nullptr, nullptr, nullptr);
}

TEST(FrameLine, AnRcWallIsMadeByItsClassName) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CKT_Wall_RC");
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<CObject> made(cls->CreateObject());
    auto* wall = dynamic_cast<CKT_Wall_RC*>(made.get());
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->IsKindOf(RUNTIME_CLASS(CKT_Wall)));
    EXPECT_EQ(cls->m_wSchema, 0u);
}

}  // namespace
