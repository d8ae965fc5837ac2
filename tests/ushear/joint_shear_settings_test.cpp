// The joint shear check settings: profile, copy, the user-specified joint
// and the per-member records of one frame.
#include <gtest/gtest.h>

#include <memory>

#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Error.h"
#include "KTUI_profile.h"
#include "ushear_test_support.h"

namespace {

using BCShearProfile = ushear_test::ProfileTest;

// Section under which these settings keep their profile keys. The tests read and write it directly
// with ini_read and ini_write, so it has to stay equal to the section that profile_io uses.
const char* const sec = "CVORN_Ctl_Check_BCShear";

// Creating the object by its class name also proves that the runtime class is registered under
// that string. An unknown name ends at the null check before a member is touched.
TEST(CVORN_Ctl_Check_BCShear, ConstructorValues) {
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVORN_Ctl_Check_BCShear"));
    auto* s = dynamic_cast<CVORN_Ctl_Check_BCShear*>(obj.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->beam.fai_Mu, 1.0);
    EXPECT_EQ(s->beam.factor_fy, 1.25);
    EXPECT_EQ(s->column.fai_Vn, 0.75);
    // The order of the names gives column.method its meaning: 0 shares by the ratio of the beam
    // moments, 1 by a fixed ratio. Swapping them would change what a stored number means.
    EXPECT_EQ(s->column.mo_MethodNames, (std::vector<CString>{"梁彎矩比值分配", "依固定比值分配"}));
    EXPECT_EQ(s->column.method, 0);
    EXPECT_EQ(s->column.md_Ratio_LowerColumn, 0.5);
    EXPECT_EQ(s->ml_Direction_ID, 1);
    EXPECT_EQ(s->mo_DirectionNames, (std::vector<CString>{"構架-向", "構架+向"}));
    EXPECT_EQ(s->mo_User_Joint.mb_Specified, 0);
    ASSERT_NE(s->mp_UnitCtl, nullptr);
    EXPECT_EQ(s->mp_UnitCtl->get_unit(), 0);
}

// profile_io(0) reads and profile_io(1) writes. A read assigns a default where the key is absent,
// so it can change a value the constructor set: column.method goes from 0 to 1 here.
TEST_F(BCShearProfile, FreshProfileDefaults) {
    CVORN_Ctl_Check_BCShear s;
    s.profile_io(0);
    EXPECT_EQ(s.beam.fai_Mu, 1.0);
    EXPECT_EQ(s.beam.factor_fy, 1.25);
    EXPECT_EQ(s.column.fai_Vn, 0.75);
    EXPECT_EQ(s.column.method, 1);  // the profile's default, not the constructor's
    EXPECT_EQ(s.ml_Direction_ID, 1);
    EXPECT_EQ(s.ml_Floor_Top, 0);
    EXPECT_EQ(s.ml_Floor_Btm, CVORN_Ctl_Check_BCShear::kLowestStory) << "the whole building";
    EXPECT_EQ(s.mp_UnitCtl->get_unit(), 0);
}

// The stored values differ from the profile defaults, so a key that is not written, or not read
// back, shows up as its default.
TEST_F(BCShearProfile, WrittenProfileIsReadBack) {
    CVORN_Ctl_Check_BCShear s;
    s.beam.fai_Mu = 0.9;
    s.beam.factor_fy = 1.4;
    s.column.fai_Vn = 0.85;
    s.column.method = 0;
    s.column.md_Ratio_LowerColumn = 0.7;  // not a profile value
    s.ml_Direction_ID = 0;
    s.ml_Floor_Top = 2;
    s.ml_Floor_Btm = 6;
    s.mp_UnitCtl->set_unit(1);
    s.profile_io(1);

    // These factors are stored with six decimals; digits beyond that would not survive a write and
    // a read.
    EXPECT_EQ(ini_read(sec, "beam.fai_Mu"), "0.900000");
    EXPECT_EQ(ini_read(sec, "beam.factor_fy"), "1.400000");
    EXPECT_EQ(ini_read(sec, "column.fai_Vn"), "0.850000");
    EXPECT_EQ(ini_read(sec, "column.method"), "0");
    EXPECT_EQ(ini_read(sec, "ml_Direction_ID"), "0");
    EXPECT_EQ(ini_read(sec, "mp_UnitCtl"), "1");
    // The lowest story is written before the highest.
    const std::string text = profile_text();
    // A missing ml_Floor_Top gives npos, which is larger than any real position and would satisfy
    // this comparison. The next check rules that case out.
    EXPECT_LT(text.find("ml_Floor_Btm=6"), text.find("ml_Floor_Top=2"));
    EXPECT_NE(text.find("ml_Floor_Top=2"), std::string::npos);

    // A second object is read so that the values can come from the profile alone and not from what
    // the writer still holds.
    CVORN_Ctl_Check_BCShear r;
    r.profile_io(0);
    EXPECT_EQ(r.beam.fai_Mu, 0.9);
    EXPECT_EQ(r.beam.factor_fy, 1.4);
    EXPECT_EQ(r.column.fai_Vn, 0.85);
    EXPECT_EQ(r.column.method, 0);
    EXPECT_EQ(r.column.md_Ratio_LowerColumn, 0.5);
    EXPECT_EQ(r.ml_Direction_ID, 0);
    EXPECT_EQ(r.ml_Floor_Top, 2);
    EXPECT_EQ(r.ml_Floor_Btm, 6);
    EXPECT_EQ(r.mp_UnitCtl->get_unit(), 1);
}

// The two bad values sit just outside the valid indices 0 and 1: 2 is one past the end and -1 one
// before the start. Used unchecked, either would index outside its name list. Both choices fall
// back to 1, with one report for each.
TEST_F(BCShearProfile, ChoiceOutsideItsNamesFallsBackToTheDefault) {
    // Both index a list of two names that the report prints.
    ini_write(sec, "column.method", nullptr, "%s", "2");
    ini_write(sec, "ml_Direction_ID", nullptr, "%s", "-1");
    CVORN_Error::Capture capture;
    CVORN_Ctl_Check_BCShear s;
    s.profile_io(0);
    EXPECT_EQ(s.column.method, 1);
    EXPECT_EQ(s.ml_Direction_ID, 1);
    EXPECT_EQ(capture.count(), 2u);
}

// Stand-ins for model records: only their addresses matter here.
int g_up, g_down, g_above, g_frame1, g_frame2, g_b1, g_b2, g_b3, g_b4, g_other;

// The results are -1 for no match, 0 when no joint is specified, 1 for the specified joint and 2
// for the one above it. Two null members give -1 even while no joint is specified, so that test
// comes before the "check everything" answer.
TEST(CVORN_Ctl_Check_BCShear, CheckJoint) {
    CVORN_Ctl_Check_BCShear s;
    EXPECT_EQ(s.check_joint(nullptr, nullptr), -1);
    EXPECT_EQ(s.check_joint(&g_up, &g_down), 0);  // no joint specified: every joint is checked
    EXPECT_EQ(s.check_joint(&g_up, nullptr), 0);

    s.user_specified(1, &g_up, &g_down);
    struct Case {
        void* up;
        void* down;
        long result;
    };
    // Result 1 needs both members to match, so g_up with a null or another partner is not enough.
    // Result 2 depends on the lower member alone: when it is the specified joint's upper member,
    // the joint is the one above, whatever its own upper member is.
    const Case cases[] = {
        {nullptr, nullptr, -1},
        {&g_up, &g_down, 1},     // the specified joint
        {&g_above, &g_up, 2},    // the joint right above it
        {nullptr, &g_up, 2},
        {&g_up, &g_up, 2},
        {&g_up, nullptr, -1},
        {&g_other, &g_down, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(s.check_joint(c.up, c.down), c.result);
}

// get_x looks a beam up by address among the two frame entries, and its place there selects the
// value: the first beam of entry 1 is g_b3, which gives md_X[2], 10.0.
TEST_F(BCShearProfile, UserValuesOfTheSpecifiedJoint) {
    CVORN_Ctl_Check_BCShear s;
    auto& joint = s.mo_User_Joint;
    // The casts supply distinct addresses to compare. The objects behind them are plain ints, so
    // the calls made here must not read through these pointers.
    joint.mo_Frame_Entries[0] = {reinterpret_cast<CKT_Frame*>(&g_frame1), reinterpret_cast<CKT_Beam*>(&g_b1),
                                 reinterpret_cast<CKT_Beam*>(&g_b2)};
    joint.mo_Frame_Entries[1] = {reinterpret_cast<CKT_Frame*>(&g_frame2), reinterpret_cast<CKT_Beam*>(&g_b3),
                                 reinterpret_cast<CKT_Beam*>(&g_b4)};
    const double x[4] = {5.0, 7.5, 10.0, 12.5};
    std::copy(x, x + 4, joint.md_X);
    s.user_specified(1, &g_up, &g_down);  // keeps the x values entered before
    EXPECT_EQ(s.get_x(&g_b1), 5.0);
    EXPECT_EQ(s.get_x(&g_b2), 7.5);
    EXPECT_EQ(s.get_x(&g_b3), 10.0);
    EXPECT_EQ(s.get_x(&g_b4), 12.5);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());

    // An unknown beam yields 0.0 and one message. The message is what tells this miss from a real
    // value of 0.0; the four hits before it left no record.
    EXPECT_EQ(s.get_x(&g_other), 0.0);
    auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "NGS: CVORN_Ctl_Check_BCShear::get_x");

    // Switching the joint off clears the x values and the frame entries as well, whereas switching
    // it on leaves them alone. check_joint then answers 0 again.
    s.user_specified(0, nullptr, nullptr);
    EXPECT_EQ(joint.mb_Specified, 0);
    for (double v : joint.md_X) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(joint.mo_Frame_Entries[1].mp_Beam_Right, nullptr);
    EXPECT_EQ(s.check_joint(&g_up, &g_down), 0);
}

TEST(CVORN_Ctl_Check_BCShear, CopyLeavesListsNamesAndOutput) {
    CVORN_Ctl_Check_BCShear from;
    from.beam.fai_Mu = 0.8;
    from.beam.factor_fy = 1.1;
    from.column.fai_Vn = 0.6;
    from.column.method = 1;
    from.column.md_Ratio_LowerColumn = 0.3;
    from.column.mo_MethodNames.push_back("extra");
    from.ml_Floor_Top = 1;
    from.ml_Floor_Btm = 4;
    from.ml_Direction_ID = 0;
    from.mo_Seismic_Loads[1] = {"EQY", 2, 3};
    from.user_specified(1, &g_up, &g_down);
    from.mo_User_Joint.md_X[2] = 9.0;
    from.mp_UnitCtl->set_unit(1);
    from.mo_DirectionNames[0] = "changed";
    from.add_1_joint(0, &g_other);

    CVORN_Ctl_Check_BCShear to;
    // The target has a joint filed under 1 and the source one filed under 0, so copying the lists
    // would upset the counts checked at the end.
    to.add_1_joint(1, &g_up);
    // Remembered before the copy. Taking over the source's pointer would make both settings share
    // one unit control, and a change of unit in one would appear in the other.
    CTALM_UnitCtl* unit = to.mp_UnitCtl;
    to.copy(&from);

    EXPECT_EQ(to.beam.fai_Mu, 0.8);
    EXPECT_EQ(to.beam.factor_fy, 1.1);
    EXPECT_EQ(to.column.fai_Vn, 0.6);
    EXPECT_EQ(to.column.method, 1);
    EXPECT_EQ(to.column.md_Ratio_LowerColumn, 0.3);
    // The two constructor names plus "extra": the method names do travel with the copy, unlike
    // mo_DirectionNames.
    EXPECT_EQ(to.column.mo_MethodNames.size(), 3u);
    EXPECT_EQ(to.ml_Floor_Top, 1);
    EXPECT_EQ(to.ml_Floor_Btm, 4);
    EXPECT_EQ(to.ml_Direction_ID, 0);
    EXPECT_EQ(to.get_seismic_load(1)->mo_Name, "EQY");
    EXPECT_EQ(to.get_seismic_load(1)->ml_File, 3);
    EXPECT_EQ(to.check_joint(&g_up, &g_down), 1);
    EXPECT_EQ(to.mo_User_Joint.md_X[2], 9.0);
    EXPECT_EQ(to.mp_UnitCtl, unit);  // the contents are assigned, the pointer stays
    EXPECT_EQ(to.mp_UnitCtl->get_unit(), 1);
    // Not copied.
    EXPECT_EQ(to.mo_DirectionNames[0], "構架-向");
    ASSERT_EQ(to.mo_Joints_OK.size(), 1u);
    EXPECT_TRUE(to.mo_Joints_NG.empty());
    EXPECT_EQ(to.get_seismic_load(2), nullptr);

    long top, btm;
    to.get_floor_range(top, btm);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(btm, 4);
}

// init separates what the force reader supplied from what the check computed. The read flag and
// md_M_Seismic have to survive together, or the flag would vouch for moments that are gone.
TEST(CVORN_Check_BCShear_Records, InitClearsTheComputationOnly) {
    CVORN_Check_BCShear_Beam beam;
    EXPECT_EQ(beam.mb_Forces_Read, 0u);
    EXPECT_EQ(beam.mb_Calculated, 0);
    beam.mb_Forces_Read = 1;
    beam.mb_Calculated = 1;
    beam.mo_End_I.mo_Text = "bars";
    beam.mo_End_I.md_As_Top = 20.27;
    beam.mo_End_I.md_Spare_1 = 1.0;
    beam.mo_End_I.md_Depth_Eff = 63.0;
    beam.mo_End_I.md_M_Seismic = 2.0e6;
    beam.mo_End_J.md_Mp = 5.0e6;
    // Copied before init, so the later checks on it show that the copy has its own values and that
    // the read flag is copied too.
    CVORN_Check_BCShear_Beam copy(beam);
    beam.init();
    EXPECT_EQ(beam.mb_Forces_Read, 1u);
    EXPECT_EQ(beam.mb_Calculated, 0);
    EXPECT_EQ(beam.mo_End_I.mo_Text, "bars");
    EXPECT_EQ(beam.mo_End_I.md_As_Top, 0.0);
    EXPECT_EQ(beam.mo_End_I.md_Spare_1, 0.0);
    EXPECT_EQ(beam.mo_End_I.md_Depth_Eff, 0.0);
    EXPECT_EQ(beam.mo_End_I.md_M_Seismic, 2.0e6);  // set by the force reader
    EXPECT_EQ(beam.mo_End_J.md_Mp, 0.0);
    EXPECT_EQ(copy.mo_End_J.md_Mp, 5.0e6);
    EXPECT_EQ(copy.mb_Forces_Read, 1u);

    CVORN_Check_BCShear_Column column;
    column.mb_Forces_Read = 1;
    column.mo_Text = "Ve";
    column.mo_End_J.ml_Set = 1;
    column.mo_End_J.md_M = 3.0;
    column.mo_End_I.md_M_Seismic = 4.0;
    column.md_Ve = 10.0;
    column.mb_Calculated = 1;
    column.md_B = 60.0;
    column.md_H = 50.0;
    EXPECT_EQ(column.mo_End_J.is_completed(), 1);
    column.init();
    EXPECT_EQ(column.mb_Forces_Read, 1u);
    // The column's own text is cleared by init, while the text of a beam end, "bars" above, is
    // kept.
    EXPECT_EQ(column.mo_Text, "");
    EXPECT_EQ(column.mo_End_J.is_completed(), 0);
    EXPECT_EQ(column.mo_End_J.md_M, 0.0);
    EXPECT_EQ(column.mo_End_I.md_M_Seismic, 4.0);
    EXPECT_EQ(column.md_Ve, 0.0);
    EXPECT_EQ(column.mb_Calculated, 0);
    EXPECT_EQ(column.md_B, 0.0);
    EXPECT_EQ(column.md_H, 0.0);
}

}  // namespace
