// The column check settings: profile, copy and the per-column outputs.
#include <gtest/gtest.h>

#include <memory>

#include "CRecords.h"
#include "CVORN_Ctl_ColumnCheck.h"
#include "KTUI_profile.h"
#include "ushear_test_support.h"

namespace {

using ColumnCheckProfile = ushear_test::ProfileTest;

// Follows the column check settings from their built-in values through the profile to the outputs
// they hand out per column. Tests on the profile use a fixture, while the others work on plain
// objects. A text request gives a slot in mo_Texts at the column's place in mo_Columns; a plot
// request makes a new container, records it in mo_Plots and leaves its deletion to the taker.
const char* const sec = "CVORN_Ctl_ColumnCheck";

TEST(CVORN_Ctl_ColumnCheck, ConstructorValues) {
    // Created by class name, as a caller without the type would do; the cast gives null if the
    // name yields nothing or another class, and the ASSERT then stops the test.
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVORN_Ctl_ColumnCheck"));
    auto* s = dynamic_cast<CVORN_Ctl_ColumnCheck*>(obj.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ml_NP_PM_Curve, 120);
    EXPECT_EQ(s->output.mb_Text, 1);
    EXPECT_EQ(s->output.mb_Plot, 1);
    EXPECT_EQ(s->output.md_Plot_Scale_Mx, 0.0001);
    EXPECT_EQ(s->output.md_Plot_Scale_My, 0.0001);
    EXPECT_EQ(s->output.md_Plot_Scale_P, 0.002);
}

TEST_F(ColumnCheckProfile, FreshProfileDefaults) {
    CVORN_Ctl_ColumnCheck s;
    s.profile_io(0);
    EXPECT_EQ(s.ml_NP_PM_Curve, 120);
    EXPECT_EQ(s.output.mb_Text, 0);  // the profile switches the outputs off
    EXPECT_EQ(s.output.mb_Plot, 0);
    EXPECT_EQ(s.output.md_Plot_Scale_Mx, 0.0001);
    EXPECT_EQ(s.output.md_Plot_Scale_My, 0.0001);
    EXPECT_EQ(s.output.md_Plot_Scale_P, 0.002);
}

TEST_F(ColumnCheckProfile, WrittenProfileIsReadBack) {
    CVORN_Ctl_ColumnCheck s;
    s.ml_NP_PM_Curve = 240;
    s.output.mb_Plot = 0;
    s.output.md_Plot_Scale_Mx = 0.0005;
    s.output.md_Plot_Scale_P = 0.01;
    s.profile_io(1);
    EXPECT_EQ(ini_read(sec, "ml_NP_PM_Curve"), "240");
    // Stored as 1 though never set here: the object was not loaded, so the constructor's value is
    // written and overrides the profile default of 0 when read back.
    EXPECT_EQ(ini_read(sec, "output.mb_Text"), "1");
    EXPECT_EQ(ini_read(sec, "output.mb_Plot"), "0");
    // Scales are written with six decimals, so 0.0005 survives while anything below half a
    // millionth would be stored as zero.
    EXPECT_EQ(ini_read(sec, "output.md_Plot_Scale_Mx"), "0.000500");
    EXPECT_EQ(ini_read(sec, "output.md_Plot_Scale_My"), "0.000100");
    EXPECT_EQ(ini_read(sec, "output.md_Plot_Scale_P"), "0.010000");

    CVORN_Ctl_ColumnCheck r;
    r.profile_io(0);
    EXPECT_EQ(r.ml_NP_PM_Curve, 240);
    EXPECT_EQ(r.output.mb_Text, 1);
    EXPECT_EQ(r.output.mb_Plot, 0);
    EXPECT_EQ(r.output.md_Plot_Scale_Mx, 0.0005);
    EXPECT_EQ(r.output.md_Plot_Scale_My, 0.0001);
    EXPECT_EQ(r.output.md_Plot_Scale_P, 0.01);
}

// The settings hand out containers; the test plays the run that takes them.
struct Plots {
    // Keeps a reference to the list, not a copy, so containers added after this point are deleted
    // too.
    explicit Plots(std::vector<CRecords<CRecord*>*>& list) : list(list) {}
    ~Plots() {
        for (auto* p : list) delete p;
    }
    std::vector<CRecords<CRecord*>*>& list;
};

TEST(CVORN_Ctl_ColumnCheck, OutputsForListedColumns) {
    CVORN_Ctl_ColumnCheck s;
    // Declared after s and so destroyed before it, while the list it refers to still exists.
    Plots owner(s.output.mo_Plots);
    CRecord c1, c2, c3;
    // Nothing listed: nothing handed out, whatever the switches.
    EXPECT_EQ(s.inq_output_text(&c1), nullptr);
    EXPECT_EQ(s.inq_output_plot(&c1), nullptr);

    s.output.mo_Columns = {&c1, &c2};
    // The first request sizes mo_Texts to the two listed columns; c2 is second and gets slot 1.
    // Asking again returns the same address.
    CString* second = s.inq_output_text(&c2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.output.mo_Texts.size(), 2u);
    EXPECT_EQ(second, &s.output.mo_Texts[1]);
    EXPECT_EQ(s.inq_output_text(&c2), second);
    EXPECT_EQ(s.inq_output_text(&c3), nullptr);

    // A column listed after the texts were sized gets no slot rather than
    // moving the texts handed out.
    s.output.mo_Columns.push_back(&c3);
    EXPECT_EQ(s.inq_output_text(&c3), nullptr);
    EXPECT_EQ(s.inq_output_text(&c2), second);

    CRecords<CRecord*>* p1 = s.inq_output_plot(&c1);
    CRecords<CRecord*>* p2 = s.inq_output_plot(&c1);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    // Unlike texts, plots are not reused: two requests for one column give two containers.
    EXPECT_NE(p1, p2);
    EXPECT_EQ(p1->get_count(), 0);
    EXPECT_EQ(s.output.mo_Plots, (std::vector<CRecords<CRecord*>*>{p1, p2}));
    EXPECT_EQ(s.inq_output_plot(&c3)->get_count(), 0);  // listed: a third container

    s.output.mb_Text = 0;
    s.output.mb_Plot = 0;
    EXPECT_EQ(s.inq_output_text(&c2), nullptr);
    EXPECT_EQ(s.inq_output_plot(&c2), nullptr);
    // With the switch off nothing is created, so the count stays at the three made above.
    EXPECT_EQ(s.output.mo_Plots.size(), 3u);
}

TEST(CVORN_Ctl_ColumnCheck, CopyTakesTheOutputsOnly) {
    CVORN_Ctl_ColumnCheck from;
    // Only the source gets an owner. After the copy both lists hold the same pointers, and a
    // second owner would delete them twice.
    Plots owner(from.output.mo_Plots);
    CRecord c1;
    from.ml_NP_PM_Curve = 60;
    from.output.mo_Columns = {&c1};
    *from.inq_output_text(&c1) = "text";
    from.inq_output_plot(&c1);
    from.output.mb_Plot = 0;
    from.output.md_Plot_Scale_My = 0.5;

    CVORN_Ctl_ColumnCheck to;
    to.copy(&from);
    // The source holds 60, yet the target keeps its built-in 120, because copy leaves the curve's
    // point count alone.
    EXPECT_EQ(to.ml_NP_PM_Curve, 120);  // kept
    EXPECT_EQ(to.output.mo_Columns, from.output.mo_Columns);
    ASSERT_EQ(to.output.mo_Texts.size(), 1u);
    EXPECT_EQ(to.output.mo_Texts[0], "text");
    EXPECT_EQ(to.output.mo_Plots, from.output.mo_Plots);  // the same containers
    EXPECT_EQ(to.output.mb_Plot, 0);
    EXPECT_EQ(to.output.md_Plot_Scale_My, 0.5);
}

}  // namespace
