// The story-shear distribution at a frame joint (amplification and I/L
// split, one-column joints, clamps and guards), the frame's working records
// and the beams' end records seen from a joint, and the worked example of
// the I/L split.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame.h"
#include "CTMP_BeamEndSample.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Frame_Joint.h"
#include "CVORN_UShear_Notes.h"
#include "floor_frame_fixtures.h"

namespace {

using Column_End = CVORN_Frame_Joint::UShear_Column_End;

struct Beam {
    bool present;
    double mp, seismic;
};

struct Col {
    bool present;
    double seismic;
    double i_l;
    double mcp;
    int hinge;
};

struct Result {
    double m_up, m_down;
    double beam_m, ratio;  // stored on the ends that take part
    long govern;           // of the single column, 0 with two
    long capped_up;
};

struct Case {
    const char* what;
    long algorithm;
    Beam left, right;
    Col up, down;
    Result want;
};

constexpr Beam kNone{false, 0, 0};
constexpr Col kNoCol{false, 0, 0, 0, 0};

TEST(FrameJointUShear, DistributionTable) {
    const Case cases[] = {
        // f = 30 / 5 = 6: -2 and 3 become -12 and 18; |-12 - 18| = 30 is not above 30
        {"amplified", 0, kNone, {true, 30, 5}, {true, -2, 1, 0, 0}, {true, 3, 1, 0, 0}, {-12, 18, 30, 6, 0, 0}},
        // 6 x |-2 - 4| = 36 > 30: f' = 6 x 30 / 36 = 5, -10 and 20, the upper end capped
        {"scaled", 0, kNone, {true, 30, 5}, {true, -2, 1, 0, 0}, {true, 4, 1, 0, 0}, {-10, 20, 30, 5, 0, 1}},
        // both beams: sum 30 - (-40) = 70 over seismic 4 - (-10) = 14: f = 5
        {"two beams", 0, {true, -40, -10}, {true, 30, 4}, {true, -3, 1, 0, 0}, {true, 5, 1, 0, 0},
         {-15, 25, 70, 5, 0, 0}},
        // left beam alone: sum = -Mp
        {"left beam", 0, {true, -40, -8}, kNone, {true, -2, 1, 0, 0}, {true, 2, 1, 0, 0}, {-10, 10, 40, 5, 0, 0}},
        // I/L: equal stiffness halves the sum, upper with its sign, lower against it
        {"EI/L halves", 1, kNone, {true, 30, 0}, {true, -2, 1, 0, 0}, {true, 3, 1, 0, 0}, {15, -15, 0, 0, 0, 0}},
        {"EI/L 3:1", 1, {true, -10, 0}, {true, 30, 0}, {true, 0, 3, 0, 0}, {true, 0, 1, 0, 0},
         {30, -10, 0, 0, 0, 0}},
        // top joint, column below only: 6 x 3 = 18 under the sum 30; Mcp 10 governs
        {"top clamp by Mcp", 0, kNone, {true, 30, 5}, kNoCol, {true, 3, 1, 10, 0}, {0, -10, 30, 6, 2, 0}},
        {"top beams govern", 0, kNone, {true, 30, 5}, kNoCol, {true, 3, 1, 25, 0}, {0, -18, 30, 6, 1, 0}},
        // 6 x 8 = 48 is capped to the sum 30, under Mcp 40
        {"top capped by the sum", 0, kNone, {true, 30, 5}, kNoCol, {true, 8, 1, 40, 0}, {0, -30, 30, 6, 1, 0}},
        // I/L: no beam seismic moment, the single column takes the sum, Mcp 12 governs
        {"EI/L top", 1, kNone, {true, 30, 0}, kNoCol, {true, 3, 1, 12, 0}, {0, -12, 0, 0, 2, 0}},
        // the column above alone takes the sign of the sum
        {"base column above", 0, kNone, {true, -30, -5}, {true, 2, 1, 50, 0}, kNoCol, {-12, 0, -30, 6, 1, 0}},
        // an I-end hinge: the plastic moment, even without beams
        {"hinged, no beams", 0, kNone, kNone, {true, 2, 1, 33, 1}, kNoCol, {33, 0, 0, 0, 0, 0}},
        {"hinged with beams", 1, kNone, {true, 30, 5}, {true, 2, 1, 33, 1}, kNoCol, {33, 0, 0, 0, 0, 0}},
        // two columns and no beam: nothing is written
        {"no beams", 0, kNone, kNone, {true, -2, 1, 0, 0}, {true, 3, 1, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_UShear_BEnd left, right;
        left.md_Mp = c.left.mp, left.md_M_Seismic = c.left.seismic;
        right.md_Mp = c.right.mp, right.md_M_Seismic = c.right.seismic;
        CVORN_UShear_CEnd up_end, down_end;
        up_end.md_M_Seismic = c.up.seismic;
        down_end.md_M_Seismic = c.down.seismic;
        Column_End up, down;
        if (c.up.present) {
            up.end = &up_end;
            up.i_l = c.up.i_l;
            up.hinge = c.up.hinge;
            up.mcp = [&c] { return c.up.mcp; };
        }
        if (c.down.present) {
            down.end = &down_end;
            down.i_l = c.down.i_l;
            down.mcp = [&c] { return c.down.mcp; };
        }
        std::vector<CString> warnings;
        CVORN_Frame_Joint::UShear_distribute(c.algorithm, c.left.present ? &left : nullptr,
                                             c.right.present ? &right : nullptr, up, down, "F1 2F C1", warnings);
        EXPECT_TRUE(warnings.empty());
        EXPECT_DOUBLE_EQ(up_end.md_M, c.want.m_up);
        EXPECT_DOUBLE_EQ(down_end.md_M, c.want.m_down);
        EXPECT_EQ(up_end.ml_Capped, c.want.capped_up);
        EXPECT_EQ(down_end.ml_Capped, 0);
        for (const CVORN_UShear_CEnd* end : {&up_end, &down_end}) {
            if (end == &up_end && !c.up.present) continue;
            if (end == &down_end && !c.down.present) continue;
            if (end == &up_end && c.up.hinge) continue;
            EXPECT_DOUBLE_EQ(end->md_Beam_M, c.want.beam_m);
            if (c.want.beam_m != 0.0)
                EXPECT_DOUBLE_EQ(end->md_Beam_Ratio, c.want.ratio);
            else
                EXPECT_EQ(end->md_Beam_Ratio, 0.0);
            EXPECT_EQ(end->md_Factor, std::numeric_limits<double>::max()) << "the P-M multiplier stays";
        }
        const CVORN_UShear_CEnd& single = c.up.present ? up_end : down_end;
        if (c.up.present != c.down.present && !c.up.hinge) { EXPECT_EQ(single.ml_Govern, c.want.govern); }
    }
}

TEST(FrameJointUShear, ZeroBeamSeismicMomentSplitsByStiffnessWithAWarning) {
    CVORN_UShear_BEnd right;
    right.md_Mp = 40.0;  // no seismic moment: f would be 40 / 0
    CVORN_UShear_CEnd up_end, down_end;
    up_end.md_M_Seismic = -2.0;
    down_end.md_M_Seismic = 0.0;
    Column_End up, down;
    up.end = &up_end, up.i_l = 1.0;
    down.end = &down_end, down.i_l = 3.0;
    std::vector<CString> warnings;
    CVORN_Frame_Joint::UShear_distribute(0, nullptr, &right, up, down, "F1 2F C1", warnings);
    EXPECT_DOUBLE_EQ(up_end.md_M, 10.0);
    EXPECT_DOUBLE_EQ(down_end.md_M, -30.0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Find("F1 2F C1"), 0);

    // A single column with no finite factor and no seismic moment of its
    // own: the whole sum (no 0 x infinity), then the plastic moment cap.
    CVORN_UShear_CEnd top;
    Column_End none, alone;
    alone.end = &top;
    alone.mcp = [] { return 100.0; };
    warnings.clear();
    CVORN_Frame_Joint::UShear_distribute(0, nullptr, &right, none, alone, "F1 RF C1", warnings);
    EXPECT_DOUBLE_EQ(top.md_M, -40.0);
    EXPECT_EQ(top.md_Beam_Ratio, 0.0) << "no infinite factor in a report";

    // Neither column has a stiffness: an even split, never 0 / 0.
    CVORN_UShear_CEnd a, b;
    Column_End ua, db;
    ua.end = &a, db.end = &b;
    CVORN_Frame_Joint::UShear_distribute(1, nullptr, &right, ua, db, "F1 2F C2", warnings);
    EXPECT_DOUBLE_EQ(a.md_M, 20.0);
    EXPECT_DOUBLE_EQ(b.md_M, -20.0);
}

TEST(FrameJointUShear, Refusals) {
    CVORN_UShear_BEnd right;
    right.md_Mp = 1.0;
    CVORN_UShear_CEnd end;
    Column_End none, one;
    one.end = &end;
    std::vector<CString> warnings;
    try {
        CVORN_Frame_Joint::UShear_distribute(0, nullptr, &right, none, none, "j", warnings);
        ADD_FAILURE() << "no column";
    } catch (const CString& text) {
        EXPECT_EQ(text, "no up and down column in the joint");
    }
    for (long algorithm : {-1L, 2L}) {
        try {
            CVORN_Frame_Joint::UShear_distribute(algorithm, nullptr, &right, one, none, "j", warnings);
            ADD_FAILURE() << algorithm;
        } catch (const CString& text) {
            EXPECT_EQ(text, "NG: algorithm");
        }
    }
    EXPECT_EQ(end.md_M, 0.0);
}

// ---- with the frame's records --------------------------------------------------------

using floor_frame_test::frame_model;

TEST(FrameUShearRecords, MadeClearedFreedAndNotCopied) {
    frame_model m;
    auto* beam = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);
    auto* column = m.member<CKT_Column_RC>(*m.upper, "C1", 0, 400, 0, 700);
    CKT_Frame& frame = *m.frame;
    EXPECT_EQ(beam->UShear_get_data(&frame), nullptr);
    CVORN_UShear_Beam* b = beam->UShear_init_data(&frame);
    CVORN_UShear_Column* c = column->UShear_init_data(&frame);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(beam->UShear_get_data(&frame), b);
    EXPECT_EQ(column->UShear_get_data(&frame), c);
    b->mb_Forces_Read = 1;
    b->mo_End_J.md_Mp = 5.0;
    c->mb_Forces_Read = 1;
    c->md_I_L = 9.0;
    // A second init clears the values of the same record, the flag stays.
    EXPECT_EQ(beam->UShear_init_data(&frame), b);
    EXPECT_EQ(column->UShear_init_data(&frame), c);
    EXPECT_EQ(b->mo_End_J.md_Mp, 0.0);
    EXPECT_EQ(c->md_I_L, 0.0);
    EXPECT_EQ(b->mb_Forces_Read, 1u);
    EXPECT_EQ(c->mb_Forces_Read, 1u);

    CKT_Frame copy;
    copy = frame;
    EXPECT_EQ(copy.UShear_get_data(beam), nullptr);

    frame.UShear_set_done(1);
    frame.UShear_free_data();
    EXPECT_EQ(frame.UShear_get_done(), 0);
    EXPECT_EQ(beam->UShear_get_data(&frame), nullptr);
    EXPECT_EQ(column->UShear_get_data(&frame), nullptr);
    EXPECT_EQ(beam->UShear_get_end(&frame, MKT_Vector3d(1, 0, 0), 1), nullptr);
}

TEST(FrameUShearRecords, BeamEndAtTheJoint) {
    frame_model m;
    auto* with = m.member<CKT_Beam_RC>(*m.upper, "B1", 0, 700, 600, 700);     // I to J along u
    auto* against = m.member<CKT_Beam_RC>(*m.upper, "B2", 600, 700, 0, 700);  // J to I along u
    CVORN_UShear_Beam* w = with->UShear_init_data(m.frame);
    CVORN_UShear_Beam* a = against->UShear_init_data(m.frame);
    const MKT_Vector3d u(1, 0, 0);
    EXPECT_EQ(with->UShear_get_end(m.frame, u, 1), &w->mo_End_J);  // left of the joint: its far end
    EXPECT_EQ(with->UShear_get_end(m.frame, u, 0), &w->mo_End_I);
    EXPECT_EQ(against->UShear_get_end(m.frame, u, 1), &a->mo_End_I);
    EXPECT_EQ(against->UShear_get_end(m.frame, u, 0), &a->mo_End_J);
}

// A two-story line: C1 below (1F), C2 above (2F), beam B1 left of the joint
// at x = 600 running against the frame axis, B2 right of it along the axis.
struct joint_model : frame_model {
    joint_model() {
        down = member<CKT_Column_RC>(*lower, "C1", 600, 0, 600, 400);
        up = member<CKT_Column_RC>(*upper, "C2", 600, 400, 600, 700);
        left = member<CKT_Beam_RC>(*lower, "B1", 600, 400, 0, 400);
        right = member<CKT_Beam_RC>(*lower, "B2", 600, 400, 1000, 400);
        joint.mp_Column_Up = up;
        joint.mp_Column_Down = down;
        joint.mp_Beam_L = left;
        joint.mp_Beam_R = right;
        for (CKT_Beam* b : {left, right}) b->UShear_init_data(frame);
        for (CKT_Column* c : {up, down}) c->UShear_init_data(frame);
    }
    CKT_Column* up = nullptr;
    CKT_Column* down = nullptr;
    CKT_Beam* left = nullptr;
    CKT_Beam* right = nullptr;
    CVORN_Frame_Joint joint;
};

TEST(FrameJointUShear, JointWithItsMembersAndTheWorkedExample) {
    joint_model m;
    const MKT_Vector3d u(1, 0, 0);
    MKT_Vector3d push = u, uu = u;
    // The left beam's end at the joint is its I end (it runs against u).
    m.left->UShear_get_data(m.frame)->mo_End_I.md_Mp = -2.0e6;  // top bars pull: -20 tf-m
    m.right->UShear_get_data(m.frame)->mo_End_I.md_Mp = 1.5e6;  // bottom bars: 15 tf-m
    CVORN_UShear_Column* up = m.up->UShear_get_data(m.frame);
    CVORN_UShear_Column* down = m.down->UShear_get_data(m.frame);
    up->md_B = down->md_B = 40.0;
    up->md_H = down->md_H = 60.0;
    up->md_I_L = 720000.0 / 300.0;  // 40 x 60^3 / 12 over the story heights
    down->md_I_L = 720000.0 / 400.0;

    CVORN_Ctl_UShear ctl;
    ctl.ml_Algorithm = 1;
    CVORN_UShear_Notes notes;
    m.joint.UShear_calculate(m.frame, push, uu, ctl, notes);
    // sum 15 + 20 = 35 tf-m; k = 2400 / (2400 + 1800) = 4/7
    EXPECT_NEAR(up->mo_End_I.md_M, 3.5e6 * 4.0 / 7.0, 1e-6);
    EXPECT_NEAR(down->mo_End_J.md_M, -3.5e6 * 3.0 / 7.0, 1e-6);
    EXPECT_EQ(up->mo_End_J.md_M, 0.0);
    EXPECT_EQ(down->mo_End_I.md_M, 0.0);

    m.joint.UShear_output(m.frame, push, uu, ctl, notes);
    floor_frame_test::expect_golden("ushear_joint_eil_example.txt", std::string(notes.mo_Detail.GetString()));

    // Algorithm 0 has no worked example: one warning for the whole run.
    ctl.ml_Algorithm = 0;
    const CString detail = notes.mo_Detail;
    m.joint.UShear_output(m.frame, push, uu, ctl, notes);
    m.joint.UShear_output(m.frame, push, uu, ctl, notes);
    EXPECT_EQ(notes.mo_Detail, detail);
    ASSERT_EQ(notes.mo_Warnings.size(), 1u);
    EXPECT_EQ(notes.mo_Warnings[0], "Not ready: CVORN_Frame_Joint::UShear_output_CODE_404_90");
    // Another run's notes are its own: the warning is said again there.
    CVORN_UShear_Notes next;
    m.joint.UShear_output(m.frame, push, uu, ctl, next);
    ASSERT_EQ(next.mo_Warnings.size(), 1u);
    EXPECT_TRUE(next.mo_Detail.IsEmpty());
    ctl.ml_Algorithm = 3;
    EXPECT_THROW(m.joint.UShear_output(m.frame, push, uu, ctl, notes), CString);
    EXPECT_THROW(m.joint.UShear_calculate(m.frame, push, uu, ctl, notes), CString);

    // A member of the joint without its record is refused, not skipped.
    ctl.ml_Algorithm = 1;
    m.frame->UShear_free_data();
    EXPECT_THROW(m.joint.UShear_calculate(m.frame, push, uu, ctl, notes), CString);
}

// The beam's moments at the column faces: a 600 cm span on 60 cm columns,
// faces at 30 and 570, the analysis' nine stations 75 cm apart. A linear
// moment (the seismic one, 1000 - 10 x) is met exactly; the parabola of the
// gravity load (x (600 - x)) is read on its chord.
TEST(BeamFaceMoments, InterpolatedBetweenStations) {
    std::vector<double> stations;
    for (int k = 0; k <= 8; ++k) stations.push_back(75.0 * k);
    auto seismic = [](double x) { return 1000.0 - 10.0 * x; };
    auto dead = [](double x) { return x * (600.0 - x); };
    struct Case {
        double x;
        double m_seismic, m_dead;
    } cases[] = {
        {0.0, 1000.0, 0.0},
        {30.0, 700.0, 0.4 * 39375.0},  // 0.6 x station 0 + 0.4 x station 1 (exact: 17 100)
        {300.0, -2000.0, 90000.0},     // on a station
        {570.0, -4700.0, 0.4 * 39375.0},
        {600.0, -5000.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CTMP_BeamEndSample sample;
        sample.md_Loc_Sample = c.x;
        ASSERT_GT(sample.locate(stations), 0);
        const double lo = stations[static_cast<size_t>(sample.ml_Station_Lo)];
        const double hi = stations[static_cast<size_t>(sample.ml_Station_Hi)];
        sample.mo_End_Lo.md_M_Seismic = seismic(lo), sample.mo_End_Hi.md_M_Seismic = seismic(hi);
        sample.mo_End_Lo.md_M_Dead = dead(lo), sample.mo_End_Hi.md_M_Dead = dead(hi);
        CVORN_UShear_BEnd end;
        sample.interpolate(end);
        EXPECT_NEAR(end.md_M_Seismic, c.m_seismic, 1e-9);
        EXPECT_NEAR(end.md_M_Dead, c.m_dead, 1e-9);
    }
}

}  // namespace
