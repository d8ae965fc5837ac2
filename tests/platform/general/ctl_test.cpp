// The control-record base: created by class name, and its report texts of
// moments (kgf-cm shown in tf-m) and shears (kgf shown in tf).
#include <gtest/gtest.h>

#include <memory>

#include "CVORN_Ctl.h"

namespace {

TEST(CVORN_Ctl, IsCreatedByClassNameAndDescribesItself) {
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVORN_Ctl"));
    auto* ctl = dynamic_cast<CVORN_Ctl*>(obj.get());
    ASSERT_NE(ctl, nullptr);
    CString text;
    ctl->get_description(text);
    EXPECT_EQ(text, "CVORN_Ctl");
    EXPECT_EQ(ctl->edit_ui(nullptr), 0);
}

struct MomentCase {
    double kgf_cm;
    const char* format;
    int flag;
    const char* text;
};

TEST(CVORN_Ctl, ConvertMomentToTonMetres) {
    // 1 tf-m = 1000 kgf x 100 cm = 100000 kgf-cm.
    const MomentCase cases[] = {
        {4500000.0, nullptr, 0, "     45.00"},     // default: ten columns, two decimals
        {-1234567.0, nullptr, 0, "    -12.35"},
        {1234567.0, "%.3lf", 0, "12.346"},
        {1980000.0, "%.2lf T-m", 0, "19.80 T-m"},   // a format that names its unit
        {4500000.0, "%10.2lf", 1, "45.00"},         // flag 1: no padding, for use inside a sentence
        {-150.0, "%.2lf T-m", 0, "0.00 T-m"},      // rounds to zero: no "-0.00"
        {-150.0, nullptr, 0, "      0.00"},
        {5.0e10, "%.1lf", 0, "500000.0"},
    };
    CVORN_Ctl ctl;
    for (const MomentCase& c : cases) EXPECT_EQ(ctl.convert_M(c.kgf_cm, c.format, c.flag), c.text) << c.kgf_cm;
}

TEST(CVORN_Ctl, ConvertShearToTonnes) {
    CVORN_Ctl ctl;
    EXPECT_EQ(ctl.convert_V(25000.0), "     25.00");       // 25 tf
    EXPECT_EQ(ctl.convert_V(1500.0, "%6.2lf"), "  1.50");
    EXPECT_EQ(ctl.convert_V(-62500.0, "%.3lf"), "-62.500");
    EXPECT_EQ(ctl.convert_V(-4.0, "%.2lf"), "0.00");
}

}  // namespace
