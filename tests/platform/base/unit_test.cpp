// Length units of drawings and of bar and stirrup texts.
#include <gtest/gtest.h>

#include "CVORN_Error.h"
#include "CVORN_Unit.h"
#include "CVORN_UnitCtl.h"

namespace {

TEST(CVORN_Unit, CurrentUnitConvertsToCentimetres) {
    CVORN_Unit unit;
    EXPECT_EQ(unit.to_std(12.5), 12.5);  // no unit: the standard unit
    EXPECT_EQ(unit.get_name(), "");
    EXPECT_EQ(unit.add_unit("cm", 1.0, "%.2lf"), 0);
    EXPECT_EQ(unit.add_unit("mm", 0.1, "%.2lf"), 1);
    // The first unit added is current without set_current; adding mm does not change that.
    EXPECT_EQ(unit.get_name(), "cm");
    EXPECT_EQ(unit.to_std(1.0), 1.0);

    EXPECT_EQ(unit.set_current(1), 1);
    EXPECT_EQ(unit.get_name(), "mm");
    // The factor is the unit's size in centimetres: 250 mm × 0.1 = 25 cm.
    EXPECT_DOUBLE_EQ(unit.to_std(250.0), 25.0);
    EXPECT_DOUBLE_EQ(1.0 / unit.to_std(1.0), 10.0);  // drawing scale of a mm drawing

    // Only indexes 0 and 1 exist; a refused one returns 0 and leaves mm current.
    EXPECT_EQ(unit.set_current(2), 0);
    EXPECT_EQ(unit.set_current(-1), 0);
    EXPECT_EQ(unit.inq_current(), 1);

    CVORN_Error::Capture capture;
    // A factor of zero or less is refused with -1 and one error per call.
    EXPECT_EQ(unit.add_unit("bad", 0.0, "%g"), -1);
    EXPECT_EQ(unit.add_unit("bad", -1.0, "%g"), -1);
    EXPECT_EQ(unit.inq_count(), 2);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(CVORN_UnitCtl, StartsInCentimetres) {
    CVORN_UnitCtl ctl;
    EXPECT_EQ(ctl.get_length_unit().get_name(), "cm");
    EXPECT_EQ(ctl.get_length_unit().get_format(), "%.2lf");
    EXPECT_EQ(ctl.set_unit(1), 1);
    EXPECT_DOUBLE_EQ(ctl.get_length_unit().to_std(150.0), 15.0);
    // The result 1 means success, not the index, so unit 0 gives it too.
    EXPECT_EQ(ctl.set_unit(0), 1);
    EXPECT_EQ(ctl.get_length_unit().to_std(150.0), 150.0);
}

}  // namespace
