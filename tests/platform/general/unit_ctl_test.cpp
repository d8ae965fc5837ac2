// The report unit control of the joint shear check: moment texts in each
// unit and the unit kept in the profile.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CTALM_UnitCtl.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

class UnitCtlProfile : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1); }
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    vorn_test::TempDir m_dir;
};

TEST(CTALM_UnitCtl, MomentTextInEachUnit) {
    CTALM_UnitCtl kg_cm(0);
    EXPECT_EQ(kg_cm.moment_2_str(1250000.0, 1), "1250000 kg-cm (12.50 t-m)");
    EXPECT_EQ(kg_cm.moment_2_str(1250000.0, 0), "1250000 (12.50)");
    EXPECT_EQ(kg_cm.moment_2_str(-0.3, 1), "0 kg-cm (0.00 t-m)");

    CTALM_UnitCtl t_m(1);
    EXPECT_EQ(t_m.moment_2_str(-3456789.0, 1), "-34.57 t-m");
    EXPECT_EQ(t_m.moment_2_str(-3456789.0, 0), "-34.57");
}

TEST(CTALM_UnitCtl, RefusesAnUnknownUnit) {
    CTALM_UnitCtl u(7);
    EXPECT_EQ(u.get_unit(), 0);
    EXPECT_EQ(u.set_unit(1), 1);
    EXPECT_EQ(u.set_unit(2), 0);
    EXPECT_EQ(u.get_unit(), 1);
}

TEST_F(UnitCtlProfile, UnitIsKeptUnderItsKey) {
    CTALM_UnitCtl written(1);
    written.profile_io(1, "Sec", "mp_UnitCtl");
    EXPECT_EQ(ini_read("Sec", "mp_UnitCtl"), "1");

    CTALM_UnitCtl read(0);
    read.profile_io(0, "Sec", "mp_UnitCtl");
    EXPECT_EQ(read.get_unit(), 1);

    // A missing key or a value that is no unit leaves the unit alone.
    CTALM_UnitCtl missing(1);
    missing.profile_io(0, "Sec", "other");
    EXPECT_EQ(missing.get_unit(), 1);
    ini_write("Sec", "bad", nullptr, "%s", "9");
    missing.profile_io(0, "Sec", "bad");
    EXPECT_EQ(missing.get_unit(), 1);
}

}  // namespace
