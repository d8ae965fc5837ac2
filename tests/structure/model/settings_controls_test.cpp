// The settings objects of the strong-column/weak-beam check and of the
// material take-off: construction and profile defaults, the profile text
// written back, dialog rows, copying and the method texts of the reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_Ctl_Material_Volume.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

// Points VORN_TALM_PROFILE at a profile.ini in a temporary directory of the test's own. googletest
// builds a new fixture for each test, so every test starts without a stored profile and the first
// profile_io(0) yields the defaults. Tests declared with plain TEST get no such file and should
// not depend on profile contents.
class SettingsProfile : public ::testing::Test {
protected:
    // setenv copies the text, so the path need not outlive this call. The final 1 replaces any
    // value inherited from the environment.
    void SetUp() override { ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1); }
    // Runs before m_dir is destroyed, so the variable is gone before the directory it names, and
    // later tests in the same process do not inherit the path.
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    // Returns the whole file, so a comparison also fixes the section name, the order of the keys
    // and the number format.
    std::string profile_text() const { return vorn_test::read_bytes(m_dir.file("profile.ini")); }
    vorn_test::TempDir m_dir;
};

// A dialog row as (kind, caption, lower, upper), enough to compare with
// what a settings object promises.
struct Row {
    DlgRowKind kind;
    std::string caption;
    // Captions, checkboxes and combos carry no limits. Expected rows that name only kind and
    // caption rely on these zeros to match them.
    double lower = 0, upper = 0;
    // Compares all four members, the limits exactly. That suits limits written as literals, such
    // as 0.5 or 800, but not computed ones.
    bool operator==(const Row&) const = default;
};

// Keeps the dialog's own order, so comparing the result with an expected list also checks the
// sequence of the rows.
std::vector<Row> rows_of(const CVORN_DLGx& dlg) {
    std::vector<Row> out;
    for (const CVORN_DlgRow& r : dlg.dlg_rows()) out.push_back({r.kind, r.caption.str(), r.lower, r.upper});
    return out;
}

// googletest finds this through the namespace of Row and uses it to print rows when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << static_cast<int>(r.kind) << " " << r.caption << " [" << r.lower << ", " << r.upper << "]";
}

// ---- strong-column/weak-beam check ------------------------------------------

TEST_F(SettingsProfile, CheckParametersStartAtOneAndReadTheirProfileDefaults) {
    // get hands out one shared object. The test changes only the local objects below, so values
    // set here do not leak into other users of the shared one.
    CTALM_Ctl_Check_sColumn_wBeam* shared = CTALM_Ctl_Check_sColumn_wBeam::get();
    EXPECT_EQ(shared, CTALM_Ctl_Check_sColumn_wBeam::get());
    CTALM_Ctl_Check_sColumn_wBeam s;
    for (double factor : {s.beam.fai_Mu, s.beam.factor_fy, s.beam.md_T_Shape_Effect, s.column.fai_Mu,
                          s.column.factor_fy})
        EXPECT_EQ(factor, 1.0);
    // Both directions are off after construction and on after the profile is read, so the 1s
    // expected further down show that profile_io(0) really assigned them.
    EXPECT_EQ(s.mo_Frame_Dirs[0], 0);
    EXPECT_EQ(s.mo_Frame_Dirs[1], 0);

    // A fresh profile rates against the code's 1.2 ΣMnb: ψ 1.0.
    s.profile_io(0);
    EXPECT_EQ(s.beam.fai_Mu, 1.0);
    EXPECT_EQ(s.beam.factor_fy, 1.0);
    EXPECT_EQ(s.beam.md_T_Shape_Effect, 1.0);
    EXPECT_EQ(s.column.fai_Mu, 1.0);
    EXPECT_EQ(s.column.factor_fy, 1.0);
    EXPECT_EQ(s.mo_Frame_Dirs[0], 1);
    EXPECT_EQ(s.mo_Frame_Dirs[1], 1);

    // A profile that sets ψ 0.9 keeps it.
    s.beam.fai_Mu = 0.9;
    // This factor is stored with three decimals, unlike the six of the others, so 1.23456 is
    // written as 1.235 and that rounded value is what comes back.
    s.beam.md_T_Shape_Effect = 1.23456;
    s.mo_Frame_Dirs[1] = 0;
    s.profile_io(1);
    EXPECT_EQ(profile_text(),
              "[CTALM_Ctl_Check_sColumn_wBeam]\n"
              "beam.fai_Mu=0.900000\n"
              "beam.factor_fy=1.000000\n"
              "beam.md_T_Shape_Effect=1.235\n"
              "column.fai_Mu=1.000000\n"
              "column.factor_fy=1.000000\n"
              "mo_Frame_Dirs[0]=1\n"
              "mo_Frame_Dirs[1]=0\n");
    CTALM_Ctl_Check_sColumn_wBeam back;
    back.profile_io(0);
    EXPECT_EQ(back.beam.fai_Mu, 0.9);
    EXPECT_EQ(back.beam.md_T_Shape_Effect, 1.235);
    EXPECT_EQ(back.mo_Frame_Dirs[1], 0);
}

TEST(CTALM_Ctl_Check_sColumn_wBeam, DialogRowsBindTheFactorsWithTheirLimits) {
    CTALM_Ctl_Check_sColumn_wBeam s;
    CVORN_DLGx dlg;
    // The count includes the group caption: one caption, five factors and two checkboxes make 8.
    EXPECT_EQ(s.edit_ui(&dlg), 8);
    const std::vector<Row> expected = {
        {DlgRowKind::group, "1. 參數"},
        {DlgRowKind::double_value, "1.1 梁.折減係數-梁彎矩 (1.)", 0.5, 2},
        {DlgRowKind::double_value, "1.2 梁.放大係數-主筋fy (1.)", 1, 2},
        {DlgRowKind::double_value, "1.3 T形梁版筋負彎矩效應,>= 1.(1.)", 1, 2},
        {DlgRowKind::double_value, "1.4 柱.折減係數-梁彎矩 (1.)", 0.5, 2},
        {DlgRowKind::double_value, "1.5 柱.放大係數-主筋fy (1.)", 1, 2},
        {DlgRowKind::checkbox, "1.6 構架正向"},
        {DlgRowKind::checkbox, "1.7 構架逆向"},
    };
    EXPECT_EQ(rows_of(dlg), expected);
    // The dialog holds the addresses of these members and writes through them, so the settings
    // object has to outlive the dialog. Declaring s before dlg ensures that, since locals are
    // destroyed in reverse order.
    const std::vector<void*> bound = {&s.beam.fai_Mu,  &s.beam.factor_fy, &s.beam.md_T_Shape_Effect,
                                      &s.column.fai_Mu, &s.column.factor_fy, &s.mo_Frame_Dirs[0],
                                      &s.mo_Frame_Dirs[1]};
    // Row 0 is the caption and binds nothing checked here, hence the i + 1.
    for (size_t i = 0; i < bound.size(); ++i) EXPECT_EQ(dlg.dlg_rows()[i + 1].var, bound[i]) << i;
    // Row 4 is the column's fai_Mu with limits 0.5 to 2. A refused value returns a message and an
    // accepted one returns an empty string, so 0.4 gives text while 0.8 passes and lands in s.
    EXPECT_NE(dlg.dlg_set_row_value(dlg.dlg_rows()[4].id, "0.4"), "") << "below the column factor's limit";
    EXPECT_EQ(dlg.dlg_set_row_value(dlg.dlg_rows()[4].id, "0.8"), "");
    EXPECT_EQ(s.column.fai_Mu, 0.8);
}

// ---- beam take-off -----------------------------------------------------------

TEST_F(SettingsProfile, BeamTakeOffDefaultsSpliceEvery1200cmFromAFreshProfile) {
    // The object is made from its class name alone, which works only while the class is registered
    // under exactly this name. The unique_ptr owns it, and the cast gives a typed view that must
    // not be deleted.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CVORN_Ctl_Material_Beam"));
    auto* s = dynamic_cast<CVORN_Ctl_Material_Beam*>(made.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRuntimeClass()->m_wSchema, 0u);
    EXPECT_EQ(s->ml_SpliceType, 1);
    // Construction and an empty profile give different values, 10000 against 1200 for the step and
    // 1 against 0 for the splice type. Code that skips profile_io(0) therefore works with other
    // settings than the user sees.
    EXPECT_EQ(s->md_Spice_Step, 10000.0);
    EXPECT_EQ(s->ml_HoopType, 0);

    s->profile_io(0);
    EXPECT_EQ(s->ml_SpliceType, 0);
    // Within the dialog's 800..3000 cm: a default of 10 cm would splice every
    // bar ten times a metre.
    EXPECT_EQ(s->md_Spice_Step, 1200.0);
    EXPECT_EQ(s->ml_HoopType, 0);

    // None of the three values equals a default, so the second object can only get them from the
    // file.
    s->ml_SpliceType = 2;
    s->md_Spice_Step = 1500.5;
    s->ml_HoopType = 1;
    s->profile_io(1);
    EXPECT_EQ(profile_text(),
              "[CVORN_Ctl_Material_Beam]\n"
              "ml_SpliceType=2\n"
              "md_Spice_Step=1500.500000\n"
              "ml_HoopType=1\n");
    CVORN_Ctl_Material_Beam back;
    back.profile_io(0);
    EXPECT_EQ(back.ml_SpliceType, 2);
    EXPECT_EQ(back.md_Spice_Step, 1500.5);
    EXPECT_EQ(back.ml_HoopType, 1);

    // A step the user stored is kept as it is.
    ini_write("CVORN_Ctl_Material_Beam", "md_Spice_Step", nullptr, "%s", "10.");
    // Reading does not apply the dialog's limits: 10 lies below its minimum of 800 and is still
    // taken. Code that uses the step cannot count on 800..3000.
    back.profile_io(0);
    EXPECT_EQ(back.md_Spice_Step, 10.0);
}

TEST(CVORN_Ctl_Material_Beam, NameListsAreFilledOnce) {
    // The name lists are static and shared by all objects. Two objects are built because a
    // constructor that appended without checking would leave six names instead of three.
    CVORN_Ctl_Material_Beam first, second;
    EXPECT_EQ(CVORN_Ctl_Material_Beam::mo_SpliceType_Names,
              (std::vector<CString>{"不搭接", "每跨搭接", "定距搭接"}));
    EXPECT_EQ(CVORN_Ctl_Material_Beam::mo_HoopType_Names,
              (std::vector<CString>{"閉合箍筋", "U型+C型繫筋", "U型+D型繫筋"}));
}

TEST(CVORN_Ctl_Material_Beam, DialogCopyAndMethodText) {
    CVORN_Ctl_Material_Beam s;
    CVORN_DLGx dlg;
    EXPECT_EQ(s.edit_ui(&dlg), 4);
    const std::vector<Row> expected = {
        {DlgRowKind::group, "1. 梁參數"},
        {DlgRowKind::combo, "搭接方式"},
        {DlgRowKind::double_value, "續接分段長度", 800, 3000},
        {DlgRowKind::combo, "箍筋型式"},
    };
    // Asserted rather than expected, because the lines below index into these rows and would run
    // past the end if some were absent.
    ASSERT_EQ(rows_of(dlg), expected);
    EXPECT_EQ(dlg.dlg_rows()[1].choices, CVORN_Ctl_Material_Beam::mo_SpliceType_Names);
    EXPECT_EQ(dlg.dlg_rows()[3].choices, CVORN_Ctl_Material_Beam::mo_HoopType_Names);
    // A combo row is set by the text of a choice but stores its position: this is the third name,
    // so the member becomes 2.
    EXPECT_EQ(dlg.dlg_set_row_value(dlg.dlg_rows()[1].id, "定距搭接"), "");
    EXPECT_EQ(s.ml_SpliceType, 2);

    CVORN_Ctl_Material_Beam copy;
    s.md_Spice_Step = 900;
    s.ml_HoopType = 2;
    copy.copy(&s);
    EXPECT_EQ(copy.ml_SpliceType, 2);
    EXPECT_EQ(copy.md_Spice_Step, 900.0);
    EXPECT_EQ(copy.ml_HoopType, 2);

    struct Case {
        int32_t splice;
        const char* text;
    };
    // The hoop type is still 2 and the step 900 from the copy check above, so each text names the
    // third hoop type. The step is printed for splice type 2 only, and the closing notes for type
    // 0 only.
    const Case cases[] = {
        {0,
         "梁計算方法\n  箍筋型式: U型+D型繫筋\n  搭接方式: 不搭接\n  梁剪力筋以閉合箍筋算之\n"
         "  梁: 主筋已考慮彎鉤長度\n"},
        {1, "梁計算方法\n  箍筋型式: U型+D型繫筋\n  搭接方式: 每跨搭接\n"},
        {2, "梁計算方法\n  箍筋型式: U型+D型繫筋\n  搭接方式: 定距搭接\n  分段長度: 900\n"},
        {7, "梁計算方法\n  箍筋型式: U型+D型繫筋\n  搭接方式: \n"},  // a bad profile value names nothing
    };
    for (const Case& c : cases) {
        s.ml_SpliceType = c.splice;
        // Text already in the string must survive, because get_description appends. A report can
        // thus collect several descriptions in one string.
        CString text = "before\n";
        s.get_description(text);
        EXPECT_EQ(text, CString("before\n") + c.text) << c.splice;
    }
}

// ---- column take-off -----------------------------------------------------------

TEST_F(SettingsProfile, ColumnTakeOffDefaultsAndProfile) {
    CVORN_Ctl_Material_Column s;
    // As with the beam, construction gives 1 while an empty profile gives 0.
    EXPECT_EQ(s.ml_SpliceType, 1);
    EXPECT_EQ(CVORN_Ctl_Material_Column::mo_SpliceType_Names, (std::vector<CString>{"不搭接", "每層搭接", "續接器"}));
    s.profile_io(0);
    EXPECT_EQ(s.ml_SpliceType, 0);
    s.ml_SpliceType = 2;
    s.profile_io(1);
    EXPECT_EQ(profile_text(), "[CVORN_Ctl_Material_Column]\nml_SpliceType=2\n");
    CVORN_Ctl_Material_Column back;
    back.profile_io(0);
    EXPECT_EQ(back.ml_SpliceType, 2);
}

TEST(CVORN_Ctl_Material_Column, DialogCopyAndMethodText) {
    CVORN_Ctl_Material_Column s;
    CVORN_DLGx dlg;
    EXPECT_EQ(s.edit_ui(&dlg), 2);
    EXPECT_EQ(rows_of(dlg), (std::vector<Row>{{DlgRowKind::group, "2. 柱參數"}, {DlgRowKind::combo, "續接方式"}}));
    EXPECT_EQ(dlg.dlg_rows()[1].var, &s.ml_SpliceType);

    s.ml_SpliceType = 2;
    CVORN_Ctl_Material_Column copy;
    copy.copy(&s);
    EXPECT_EQ(copy.ml_SpliceType, 2);

    // These two lines end the text for types 0 to 2. Type 3 is one past the last name, so it
    // yields just the heading and an empty method name, without any notes.
    const std::string notes_tail =
        "  底層柱尚未計入90度彎鉤錨定之長度\n"
        "  圓柱:已計入主筋,但剪力筋未計入\n";
    struct Case {
        int32_t splice;
        std::string text;
    };
    const Case cases[] = {
        {0, "柱計算方法\n  搭接方式: 不搭接\n  頂層柱尚未考慮彎鉤錨碇\n"
            "  底層柱尚未考慮支撐梁深度,例如梁上柱與最底層柱\n" + notes_tail},
        {1, "柱計算方法\n  搭接方式: 每層搭接\n  頂層柱尚未考慮彎鉤錨碇\n"
            "  底層柱尚未考慮支撐梁深度,例如梁上柱與最底層柱\n" + notes_tail},
        {2, "柱計算方法\n  搭接方式: 續接器\n  頂層柱尚未考慮彎鉤錨碇\n"
            "  底層柱柱未考慮支撐梁深度,例如梁上柱與最底層柱\n" + notes_tail},
        {3, "柱計算方法\n  搭接方式: \n"},
    };
    for (const Case& c : cases) {
        s.ml_SpliceType = c.splice;
        CString text;
        s.get_description(text);
        EXPECT_EQ(text.str(), c.text) << c.splice;
    }
}

// ---- concrete take-off ---------------------------------------------------------

TEST_F(SettingsProfile, VolumeSwitchesProfileRoundTrip) {
    CVORN_Ctl_Material_Volume s;
    s.profile_io(0);
    EXPECT_EQ(s.beam.mb_Computing, 1);
    EXPECT_EQ(s.beam.mb_RemoveSlabT, 1);
    EXPECT_EQ(s.beam.mb_RemoveSlabB, 1);
    EXPECT_EQ(s.column.mb_Computing, 1);
    EXPECT_EQ(s.column.mb_RemoveSlabT, 1);
    // The one switch that an empty profile leaves off: a column by default has the upper slab
    // deducted but not the lower.
    EXPECT_EQ(s.column.mb_RemoveSlabB, 0);
    // One beam switch and one column switch are turned against their defaults. Both groups use the
    // same member names, so the beam. and column. prefixes in the keys are what keeps them apart
    // in the file.
    s.beam.mb_RemoveSlabB = 0;
    s.column.mb_Computing = 0;
    s.profile_io(1);
    EXPECT_EQ(profile_text(),
              "[CVORN_Ctl_Material_Volume]\n"
              "beam.mb_Computing=1\n"
              "beam.mb_RemoveSlabT=1\n"
              "beam.mb_RemoveSlabB=0\n"
              "column.mb_Computing=0\n"
              "column.mb_RemoveSlabT=1\n"
              "column.mb_RemoveSlabB=0\n");
    CVORN_Ctl_Material_Volume back;
    back.profile_io(0);
    EXPECT_EQ(back.beam.mb_RemoveSlabB, 0);
    EXPECT_EQ(back.column.mb_Computing, 0);
    CVORN_Ctl_Material_Volume assigned;
    assigned = back;
    EXPECT_EQ(assigned.column.mb_Computing, 0);
}

TEST(CVORN_Ctl_Material_Volume, MethodTextSaysWhichOverlapsAreDeducted) {
    CVORN_Ctl_Material_Volume s;
    // Turned on by hand to get the text with every deduction; the other three slab switches are
    // expected to be on from construction.
    s.column.mb_RemoveSlabB = 1;
    CString all_on;
    s.get_description(all_on);
    EXPECT_EQ(all_on,
              "1. 單位: kg/cm2, m3\n\n"
              "2. 以ㄇ字型模式,計算各樓桿件體積:\n\n"
              "3. 梁體積計算方法:\n"
              "   .1 淨跨模型體積\n"
              "   .2 扣除上版重疊體積\n"
              "   .3 扣除下版重疊體積\n"
              "   .4 不扣鋼筋體積\n\n"
              "4. 柱體積計算方法:\n"
              "   .1 樓版面間之模型體積\n"
              "   .2 扣除上版重疊體積\n"
              "   .3 扣除下版重疊體積\n"
              "   .4 不扣鋼筋體積\n\n");
    // Beam and column now get opposite settings, upper kept and lower deducted against the
    // reverse. Each search below spans two neighbouring lines, so it matches only its own member
    // and would fail if the two were swapped.
    s.beam.mb_RemoveSlabT = 0;
    s.column.mb_RemoveSlabB = 0;
    s.beam.mb_Computing = 0;  // not part of the text
    CString mixed;
    s.get_description(mixed);
    EXPECT_NE(mixed.Find("   .2 不扣上版重疊體積\n   .3 扣除下版重疊體積"), -1) << mixed.str();
    EXPECT_NE(mixed.Find("   .2 扣除上版重疊體積\n   .3 不扣下版重疊體積"), -1) << mixed.str();
}

TEST(CVORN_Ctl_Material_Volume, DialogRows) {
    CVORN_Ctl_Material_Volume s;
    CVORN_DLGx dlg;
    // Two groups of one caption and three checkboxes make 8 rows, so the last, row 7, is the
    // column's lower slab switch.
    EXPECT_EQ(s.edit_ui(&dlg), 8);
    const std::vector<Row> expected = {
        {DlgRowKind::group, "梁參數"},          {DlgRowKind::checkbox, "啟用"},
        {DlgRowKind::checkbox, "扣除上版重疊體積"}, {DlgRowKind::checkbox, "扣除下版重疊體積"},
        {DlgRowKind::group, "柱參數"},          {DlgRowKind::checkbox, "啟用"},
        {DlgRowKind::checkbox, "扣除上版重疊體積"}, {DlgRowKind::checkbox, "扣除下版重疊體積"},
    };
    EXPECT_EQ(rows_of(dlg), expected);
    EXPECT_EQ(dlg.dlg_rows()[7].var, &s.column.mb_RemoveSlabB);
}

// ---- the building's settings ------------------------------------------------------

TEST_F(SettingsProfile, TheBuildingLoadsItsTakeOffSettingsWithItsOthers) {
    // The values must be in the profile before load_settings runs. Splice type 2 and step 2400
    // match neither the constructed values (1 and 10000) nor the empty-profile ones (0 and 1200),
    // so they can only have been read from the file.
    ini_write("CVORN_Ctl_Material_Beam", "ml_SpliceType", nullptr, "%d", 2);
    ini_write("CVORN_Ctl_Material_Beam", "md_Spice_Step", nullptr, "%s", "2400.");
    ini_write("CVORN_Ctl_Material_Column", "ml_SpliceType", nullptr, "%d", 2);
    CKT_Building building;
    building.load_settings();
    EXPECT_EQ(building.Material_Beam_get_ctl()->ml_SpliceType, 2);
    EXPECT_EQ(building.Material_Beam_get_ctl()->md_Spice_Step, 2400.0);
    EXPECT_EQ(building.Material_Column_get_ctl()->ml_SpliceType, 2);
}

}  // namespace
