// The ductility settings: defaults, profile, the archive block byte for
// byte, copy and the column commands' outputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "CRecords.h"
#include "CVORN_Ctl_Ductile.h"
#include "KTUI_profile.h"
#include "archive_bytes.h"
#include "temp_dir.h"
#include "text_codec.h"

namespace {

// Checks how the ductility settings get their values, keep them and pass them on. Two stores are
// covered: profile_io, which reads with 0 and writes with 1, and the binary archive reached
// through store and load. They hold different sets: the major-moment choice and mb_Mnc_Max go only
// to the profile, while the direction tolerance, base floor and minor-moment factors go to the
// archive. set_profiled and expect_profiled serve the profile tests, fill the archive and copy
// tests. The minor-moment method names and the profile's environment variable are shared by the
// whole process, so tests that change them put them back.
const char* const sec = "CVORN_Ctl_Ductile";

// Gives each profile test its own temporary directory, since gtest builds a new fixture object per
// test. The variable must be set before profile_io runs, and it is removed afterwards so that
// later tests in the process do not inherit the path.
class DuctileProfile : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1); }
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    vorn_test::TempDir m_dir;
};

using vorn_test::Bytes;
using vorn_test::load;
using vorn_test::store;

// The values the profile keeps besides the major-moment choice.
struct Profiled {
    // The tests fill this struct by position, as in {0.85, 1.25, 1.2, 0.7, 90, ...}, so a field
    // added or moved here shifts the values in those lists.
    double fai_Mu, factor_fy, T_Shape_Effect, fai_inv;
    int32_t NP_PM_Curve;
    int32_t text, plot;
    double scale_Mx, scale_My, scale_P;
    int32_t Mnc_Max;
};

// Must cover the same fields as expect_profiled; a field added to one alone is either never set or
// never checked.
void set_profiled(CVORN_Ctl_Ductile& s, const Profiled& v) {
    s.beam.fai_Mu = v.fai_Mu;
    s.beam.factor_fy = v.factor_fy;
    s.beam.md_T_Shape_Effect = v.T_Shape_Effect;
    s.column.md_fai_inv = v.fai_inv;
    s.column.ml_NP_PM_Curve = v.NP_PM_Curve;
    s.column.output.mb_Text = v.text;
    s.column.output.mb_Plot = v.plot;
    s.column.output.md_Plot_Scale_Mx = v.scale_Mx;
    s.column.output.md_Plot_Scale_My = v.scale_My;
    s.column.output.md_Plot_Scale_P = v.scale_P;
    s.by_Scale_Beam_Mnp.mb_Mnc_Max = v.Mnc_Max;
}

// Exact comparison of doubles holds only because the test values fit the decimals the profile
// writes. A T-shape effect of 1.2 is kept as "1.200" and reads back equal; 1.1234 would not.
void expect_profiled(const CVORN_Ctl_Ductile& s, const Profiled& v) {
    EXPECT_EQ(s.beam.fai_Mu, v.fai_Mu);
    EXPECT_EQ(s.beam.factor_fy, v.factor_fy);
    EXPECT_EQ(s.beam.md_T_Shape_Effect, v.T_Shape_Effect);
    EXPECT_EQ(s.column.md_fai_inv, v.fai_inv);
    EXPECT_EQ(s.column.ml_NP_PM_Curve, v.NP_PM_Curve);
    EXPECT_EQ(s.column.output.mb_Text, v.text);
    EXPECT_EQ(s.column.output.mb_Plot, v.plot);
    EXPECT_EQ(s.column.output.md_Plot_Scale_Mx, v.scale_Mx);
    EXPECT_EQ(s.column.output.md_Plot_Scale_My, v.scale_My);
    EXPECT_EQ(s.column.output.md_Plot_Scale_P, v.scale_P);
    EXPECT_EQ(s.by_Scale_Beam_Mnp.mb_Mnc_Max, v.Mnc_Max);
}

// These are the values before any profile is read. They differ from the fresh profile's defaults:
// factor_fy is 1.25 here and 1.0 there, and the text and plot flags are 1 here and 0 there.
TEST(CVORN_Ctl_Ductile, ConstructorValues) {
    // Creating the object by its class name also checks that the class is registered for runtime
    // creation under that exact name.
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVORN_Ctl_Ductile"));
    auto* s = dynamic_cast<CVORN_Ctl_Ductile*>(obj.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRuntimeClass()->m_wSchema, 0u);
    EXPECT_EQ(s->beam.fai_Mu, 1.0);
    EXPECT_EQ(s->beam.factor_fy, 1.25);
    EXPECT_EQ(s->beam.md_T_Shape_Effect, 1.0);
    EXPECT_EQ(s->md_Direction_Tolerance, 45.0);
    EXPECT_EQ(s->column.md_fai_inv, 0.65);
    EXPECT_EQ(s->column.ml_NP_PM_Curve, 120);
    EXPECT_EQ(s->column.output.mb_Text, 1);
    EXPECT_EQ(s->column.output.mb_Plot, 1);
    EXPECT_EQ(s->column.output.md_Plot_Scale_P, 0.002);
    EXPECT_EQ(s->ml_Base_Floor, 0);
    EXPECT_EQ(s->mo_Base_Floor_Name, "?");
    EXPECT_EQ(s->mo_CEndMajorMoment.get_index(), 0);
    EXPECT_EQ(s->mo_CEndMajorMoment.get_title(),
              "1.1 柱端主彎矩算法, def=1\ndef=1\n2.具X向或Y向地震力之各組合載重之梁端彎矩");
    // The index counts from 0 and the numbers in the texts from 1, so index 1 gives the text
    // beginning "2." and the default index 0 is the title's "def=1".
    EXPECT_EQ(s->mo_CEndMajorMoment.get_text(1), "2. Mnb of beam x 1.2\n所有具X向地震力之組合載重之梁端彎矩");
    EXPECT_EQ(s->mo_CEndMinorMoment.ml_Method, 0);
    EXPECT_EQ(s->mo_CEndMinorMoment.md_Dead, 1.0);
    EXPECT_EQ(s->mo_CEndMinorMoment.md_Live, 1.0);
    EXPECT_EQ(s->mo_CEndMinorMoment.md_Live2, 0.0);
}

// mo_MethodNames is static, shared by all settings objects, and constructing one fills it. Later
// constructions must leave it alone, or the list would grow or lose its contents.
TEST(CVORN_Ctl_Ductile, MinorMomentNamesAreFilledOnce) {
    CVORN_Ctl_Ductile first;
    ASSERT_EQ(CDuctile_CEndMinorMoment::mo_MethodNames,
              (std::vector<CString>{"1. 依各組合載重原值", "2. x Dead + y Live"}));
    // The marker tells the two failures apart: filling the list again in place would overwrite
    // "kept", while appending would raise the size above 2.
    CDuctile_CEndMinorMoment::mo_MethodNames[1] = "kept";
    CVORN_Ctl_Ductile second, third;
    EXPECT_EQ(CDuctile_CEndMinorMoment::mo_MethodNames.size(), 2u);
    EXPECT_EQ(CDuctile_CEndMinorMoment::mo_MethodNames[1], "kept");
    // Restores the shared list, as the change would otherwise outlive this test.
    CDuctile_CEndMinorMoment::mo_MethodNames[1] = "2. x Dead + y Live";
}

// With nothing written in the new directory, reading still assigns values: it replaces the
// constructor's factor_fy of 1.25 with 1.0 and clears both output flags.
TEST_F(DuctileProfile, FreshProfileDefaults) {
    CVORN_Ctl_Ductile s;
    s.profile_io(0);
    // ψ 1.0 and α 1.0: the code's 1.2 ΣMnb (ACI 318-11 21.6.2.2).
    expect_profiled(s, {1.0, 1.0, 1.0, 0.65, 120, 0, 0, 0.0001, 0.0001, 0.002, 1});
    EXPECT_EQ(s.mo_CEndMajorMoment.get_value(), 0);
    EXPECT_EQ(s.md_Direction_Tolerance, 45.0);  // not a profile value
}

// Apart from the plot flag, the values differ from the fresh profile's defaults, so a key that is
// lost or misspelt on reading shows up as a wrong value.
TEST_F(DuctileProfile, WrittenProfileIsReadBack) {
    const Profiled written{0.85, 1.25, 1.2, 0.7, 90, 1, 0, 0.0002, 0.0003, 0.004, 0};
    CVORN_Ctl_Ductile s;
    set_profiled(s, written);
    s.mo_CEndMajorMoment.set_index(1);
    s.profile_io(1);

    struct Key {
        const char* key;
        const char* text;
    };
    // The raw text is compared as well as the values read back, which pins the key names and the
    // decimals: three for the T-shape effect and md_fai_inv, six for the other doubles.
    const Key keys[] = {
        {"beam.fai_Mu", "0.850000"},
        {"beam.factor_fy", "1.250000"},
        {"beam.md_T_Shape_Effect", "1.200"},
        {"column.md_fai_inv", "0.700"},
        {"column.ml_NP_PM_Curve", "90"},
        {"column.output.mb_Text", "1"},
        {"column.output.mb_Plot", "0"},
        {"column.output.md_Plot_Scale_Mx", "0.000200"},
        {"column.output.md_Plot_Scale_My", "0.000300"},
        {"column.output.md_Plot_Scale_P", "0.004000"},
        {"mo_CEndMajorMoment", "1"},
        {"by_Scale_Beam_Mnp.mb_Mnc_Max", "0"},
    };
    for (const Key& k : keys) EXPECT_EQ(ini_read(sec, k.key), k.text) << k.key;

    // A second object does the reading, so the values can come only from the file and not from
    // what the writer still holds.
    CVORN_Ctl_Ductile r;
    r.profile_io(0);
    expect_profiled(r, written);
    EXPECT_EQ(r.mo_CEndMajorMoment.get_index(), 1);
}

// md_fai_inv, mb_Plot and md_Live2 equal their constructor values, so a round trip alone does not
// prove that those three were stored. The floor name mixes Chinese and ASCII characters to
// exercise the text encoding.
void fill(CVORN_Ctl_Ductile& s) {
    s.beam.fai_Mu = 0.9;
    s.beam.factor_fy = 1.0;
    s.beam.md_T_Shape_Effect = 1.15;
    s.md_Direction_Tolerance = 30.0;
    s.column.md_fai_inv = 0.65;
    s.column.ml_NP_PM_Curve = 80;
    s.column.output.mb_Text = 0;
    s.column.output.mb_Plot = 1;
    s.column.output.md_Plot_Scale_Mx = 0.0002;
    s.column.output.md_Plot_Scale_My = 0.0003;
    s.column.output.md_Plot_Scale_P = 0.005;
    s.ml_Base_Floor = 3;
    s.mo_Base_Floor_Name = "基面層B1";
    s.mo_CEndMinorMoment.ml_Method = 1;
    s.mo_CEndMinorMoment.md_Dead = 1.2;
    s.mo_CEndMinorMoment.md_Live = 1.6;
    s.mo_CEndMinorMoment.md_Live2 = 0.0;
}

TEST(CVORN_Ctl_Ductile, ArchiveBlockByteForByte) {
    CVORN_Ctl_Ductile s;
    fill(s);
    s.mo_CEndMajorMoment.set_index(1);      // profile only
    s.by_Scale_Beam_Mnp.mb_Mnc_Max = 0;     // profile only
    s.mo_Seismic_Combos[0] = {1, 2};         // working list
    const std::string bytes = store(s);

    // Builds the expected block by hand in stored order. The fixed part is five doubles, three
    // integers, three doubles and one integer: 40 + 12 + 24 + 4 = 80 bytes. The name follows as a
    // length byte and its text, so byte 80 is the length, and the minor-moment values come last.
    // Reordering any field breaks the reading of blocks already stored.
    Bytes b;
    b.f64(0.9).f64(1.0).f64(1.15).f64(30.0).f64(0.65);
    b.i32(80).i32(0).i32(1);
    b.f64(0.0002).f64(0.0003).f64(0.005);
    b.i32(3);
    ASSERT_EQ(b.str().size(), 80u);
    b.text("基面層B1");
    b.i32(1).f64(1.2).f64(1.6).f64(0.0);
    EXPECT_EQ(bytes, b.str());
    // The name in code page 950: three Chinese characters of two bytes and "B1".
    EXPECT_EQ(static_cast<unsigned char>(bytes[80]), 8u);
}

TEST(CVORN_Ctl_Ductile, ArchiveRoundTripLeavesTheProfileChoices) {
    CVORN_Ctl_Ductile s;
    fill(s);
    CVORN_Ctl_Ductile r;
    // Set beforehand to show that loading leaves the profile-only choices as they were instead of
    // resetting them.
    r.mo_CEndMajorMoment.set_index(1);
    r.by_Scale_Beam_Mnp.mb_Mnc_Max = 0;
    load(r, store(s));
    EXPECT_EQ(r.beam.fai_Mu, 0.9);
    EXPECT_EQ(r.beam.factor_fy, 1.0);
    EXPECT_EQ(r.beam.md_T_Shape_Effect, 1.15);
    EXPECT_EQ(r.md_Direction_Tolerance, 30.0);
    EXPECT_EQ(r.column.md_fai_inv, 0.65);
    EXPECT_EQ(r.column.ml_NP_PM_Curve, 80);
    EXPECT_EQ(r.column.output.mb_Text, 0);
    EXPECT_EQ(r.column.output.mb_Plot, 1);
    EXPECT_EQ(r.column.output.md_Plot_Scale_Mx, 0.0002);
    EXPECT_EQ(r.column.output.md_Plot_Scale_My, 0.0003);
    EXPECT_EQ(r.column.output.md_Plot_Scale_P, 0.005);
    EXPECT_EQ(r.ml_Base_Floor, 3);
    EXPECT_EQ(r.mo_Base_Floor_Name, "基面層B1");
    EXPECT_EQ(r.mo_CEndMinorMoment.ml_Method, 1);
    EXPECT_EQ(r.mo_CEndMinorMoment.md_Dead, 1.2);
    EXPECT_EQ(r.mo_CEndMinorMoment.md_Live, 1.6);
    EXPECT_EQ(r.mo_CEndMinorMoment.md_Live2, 0.0);
    EXPECT_EQ(r.mo_CEndMajorMoment.get_index(), 1);
    EXPECT_EQ(r.by_Scale_Beam_Mnp.mb_Mnc_Max, 0);
}

// Cuts the block at every length, from empty to one byte short. With n = 8 the first double is
// complete, yet fai_Mu must still be 1.0, so loading may assign nothing until the whole block has
// been read.
TEST(CVORN_Ctl_Ductile, ArchiveCutShortThrowsAndChangesNothing) {
    CVORN_Ctl_Ductile s;
    fill(s);
    const std::string bytes = store(s);
    for (size_t n = 0; n < bytes.size(); ++n) {
        CVORN_Ctl_Ductile r;
        EXPECT_THROW(load(r, bytes.substr(0, n)), CString) << n;
        EXPECT_EQ(r.beam.fai_Mu, 1.0) << n;
        EXPECT_EQ(r.mo_Base_Floor_Name, "?") << n;
        EXPECT_EQ(r.mo_CEndMinorMoment.ml_Method, 0) << n;
    }
    // A name length beyond the block.
    std::string bad = bytes.substr(0, 80) + "\xF0";
    // The length byte 0xF0 announces 240 bytes of name and none follow. The base floor, 3, lies
    // complete within the first 80 bytes but must not reach the object.
    CVORN_Ctl_Ductile r;
    EXPECT_THROW(load(r, bad), CString);
    EXPECT_EQ(r.ml_Base_Floor, 0);
}

// Stored alone, the minor-moment settings take 4 + 3 x 8 = 28 bytes, the same bytes that end the
// full settings block.
TEST(CDuctile_CEndMinorMoment, ArchiveForm) {
    CDuctile_CEndMinorMoment m;
    m.ml_Method = 1;
    m.md_Dead = 1.2;
    m.md_Live = 1.6;
    m.md_Live2 = 0.0;
    const std::string bytes = Bytes().i32(1).f64(1.2).f64(1.6).f64(0.0).str();
    EXPECT_EQ(store(m), bytes);
    CDuctile_CEndMinorMoment r;
    load(r, bytes);
    EXPECT_EQ(r.ml_Method, 1);
    EXPECT_EQ(r.md_Dead, 1.2);
    EXPECT_EQ(r.md_Live, 1.6);
    EXPECT_EQ(r.md_Live2, 0.0);
}

// Only the addresses of these integers matter: joints and columns are held as void pointers and
// compared by identity.
int g_joint_a, g_joint_b, g_col1, g_col2, g_col3;

// The target keeps its own joint lists, while the listed columns and their texts do come across
// with the other settings.
TEST(CVORN_Ctl_Ductile, CopyTakesEverythingButTheJointsAndOutput) {
    CVORN_Ctl_Ductile from;
    fill(from);
    from.column.output.mo_Columns = {&g_col1};
    from.column.output.mo_Texts = {"c1"};
    from.mo_Seismic_Combos[0] = {0, 2};
    from.mo_Seismic_Combos[1] = {1};
    from.mo_CEndMajorMoment.set_index(1);
    from.by_Scale_Beam_Mnp.mb_Mnc_Max = 0;
    from.add_1_joint(1, &g_joint_a);

    CVORN_Ctl_Ductile to;
    // The first argument is not the list index: the joint added with 0 is found in mo_Joints[1]
    // below. List 0 staying empty shows that the source's joint was not copied.
    to.add_1_joint(0, &g_joint_b);
    to.copy(&from);
    EXPECT_EQ(to.beam.md_T_Shape_Effect, 1.15);
    EXPECT_EQ(to.md_Direction_Tolerance, 30.0);
    EXPECT_EQ(to.column.ml_NP_PM_Curve, 80);
    EXPECT_EQ(to.column.output.mo_Columns, (std::vector<void*>{&g_col1}));
    EXPECT_EQ(to.column.output.mo_Texts, (std::vector<CString>{"c1"}));
    EXPECT_EQ(to.column.output.md_Plot_Scale_P, 0.005);
    EXPECT_EQ(to.ml_Base_Floor, 3);
    EXPECT_EQ(to.mo_Base_Floor_Name, "基面層B1");
    EXPECT_EQ(to.get_Seismic_Combos(0), (std::vector<long>{0, 2}));
    EXPECT_EQ(to.get_Seismic_Combos(1), (std::vector<long>{1}));
    EXPECT_EQ(to.mo_CEndMajorMoment.get_index(), 1);
    EXPECT_EQ(to.by_Scale_Beam_Mnp.mb_Mnc_Max, 0);
    EXPECT_EQ(to.mo_CEndMinorMoment.md_Live, 1.6);
    // Kept.
    EXPECT_TRUE(to.mo_Joints[0].empty());
    EXPECT_EQ(to.mo_Joints[1], (std::vector<void*>{&g_joint_b}));
}

TEST(CVORN_Ctl_Ductile, OutputsForListedColumns) {
    CVORN_Ctl_Ductile s;
    EXPECT_EQ(s.inq_output_column_text(&g_col1), nullptr);
    EXPECT_EQ(s.inq_output_column_plot(&g_col1), nullptr);

    s.column.output.mo_Columns = {&g_col1, &g_col2};
    // Texts pair with columns by position, so asking for the second column makes mo_Texts two long
    // and returns its element 1. The pointer leads into the vector and is valid only until that
    // vector reallocates.
    CString* second = s.inq_output_column_text(&g_col2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s.column.output.mo_Texts.size(), 2u);
    EXPECT_EQ(second, &s.column.output.mo_Texts[1]);
    EXPECT_EQ(s.inq_output_column_text(&g_col2), second);
    EXPECT_EQ(s.inq_output_column_text(&g_col3), nullptr);

    // Unlike the text, each plot request returns a new record list, even for the same column. The
    // test owns both through unique_ptr, while mo_Plots holds plain pointers to them in order of
    // request.
    std::unique_ptr<CRecords<CRecord*>> p1(s.inq_output_column_plot(&g_col1));
    std::unique_ptr<CRecords<CRecord*>> p2(s.inq_output_column_plot(&g_col1));
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_NE(p1.get(), p2.get());
    EXPECT_EQ(s.column.output.mo_Plots, (std::vector<CRecords<CRecord*>*>{p1.get(), p2.get()}));
    EXPECT_EQ(s.inq_output_column_plot(&g_col3), nullptr);

    // The flags override the list: g_col1 is still listed, yet both requests now return null.
    s.column.output.mb_Text = 0;
    s.column.output.mb_Plot = 0;
    EXPECT_EQ(s.inq_output_column_text(&g_col1), nullptr);
    EXPECT_EQ(s.inq_output_column_plot(&g_col1), nullptr);
}

}  // namespace
