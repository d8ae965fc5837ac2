// The display switches of the views: the defaults of each view style from a
// fresh profile, what a load keeps, the exact profile text written back,
// copying, the active set and the rebar preset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Structure_DisplayOption.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

// Redirects the profile, through an environment variable, to a file in a directory of the
// fixture's own. GoogleTest makes a new fixture for every test, so each one starts without a
// profile and cannot see what another has saved.
class DisplayOptionProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1);
        // The active set is a static pointer, so it carries over between tests unless it is
        // cleared here.
        CVORN_DisplayOption::mp_Active = nullptr;
    }
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    std::string profile_text() const { return vorn_test::read_bytes(m_dir.file("profile.ini")); }
    vorn_test::TempDir m_dir;
};

// The view switches a view style reads, with their defaults per style.
struct StyleDefault {
    const char* name;
    int CKT_Structure_DisplayOption::*field;  // null: one of the lists below
    // The expected values for the 3-D view, the plan view and the elevations. The last column
    // serves both view.XOZ and view.YOZ.
    int iso, xoy, xoz;
};

// Reads the switches that a pointer to an int member of the class cannot reach: elements of the
// lists and members of nested structs. They are found by their name in the table, so a new row
// with a null field also needs a line here.
int list_value(const CKT_Structure_DisplayOption& o, const char* name) {
    const std::string n = name;
    if (n == "ID_DrawCtl_Column") return o.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Column];
    if (n == "ID_DrawCtl_Beam") return o.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam];
    if (n == "Frame_Geometry") return o.mo_Frame[CKT_Structure_DisplayOption::Geometry];
    if (n == "Floor_Geometry") return o.mo_Floor[CKT_Structure_DisplayOption::Geometry];
    if (n == "beam.rebar.on") return o.beam.rebar.on;
    if (n == "joint.point") return o.joint.point;
    if (n == "joint.model") return o.joint.model;
    if (n == "joint.girder") return o.joint.girder;
    if (n == "joint.column_up") return o.joint.column_up;
    if (n == "joint.column_down") return o.joint.column_down;
    if (n == "joint.beams_IEnd") return o.joint.beams_IEnd;
    if (n == "joint.beams_JEnd") return o.joint.beams_JEnd;
    if (n == "UShear_Plastic_Hinge.on") return o.UShear_Plastic_Hinge.on;
    // An unknown name fails the test by itself, and the -1 matches neither of the table's values,
    // 0 and 1.
    ADD_FAILURE() << "no switch " << n;
    return -1;
}

using O = CKT_Structure_DisplayOption;
// One row for each switch whose default is checked per style. For example, mbColumn_2D is on in
// the plan view alone, mbBrace_2D in the elevations alone, and Floor_Geometry everywhere but in
// the elevations.
const StyleDefault kStyleDefaults[] = {
    {"ID_DrawCtl_Column", nullptr, 0, 1, 0},
    {"ID_DrawCtl_Beam", nullptr, 0, 1, 0},
    {"Frame_Geometry", nullptr, 1, 0, 1},
    {"Floor_Geometry", nullptr, 1, 1, 0},
    {"mbBeam_Line", &O::mbBeam_Line, 1, 1, 1},
    {"mbBeam_2D", &O::mbBeam_2D, 0, 0, 0},
    {"mbBeam_3D", &O::mbBeam_3D, 0, 0, 0},
    {"mbBeam_Name", &O::mbBeam_Name, 0, 0, 0},
    {"beam.rebar.on", nullptr, 0, 0, 0},
    {"mbBeam_Mark_DrawBeams", &O::mbBeam_Mark_DrawBeams, 1, 1, 0},
    {"mbColumn_Line", &O::mbColumn_Line, 1, 0, 1},
    {"mbColumn_2D_Higher_Floor", &O::mbColumn_2D_Higher_Floor, 0, 0, 0},
    {"mbColumn_2D", &O::mbColumn_2D, 0, 1, 0},
    {"mbColumn_3D", &O::mbColumn_3D, 0, 0, 0},
    {"mbColumn_Name", &O::mbColumn_Name, 0, 0, 0},
    {"mbColumn_Rebar", &O::mbColumn_Rebar, 0, 0, 0},
    {"mbBrace_Line", &O::mbBrace_Line, 1, 0, 1},
    {"mbBrace_2D", &O::mbBrace_2D, 0, 0, 1},
    {"mbBrace_3D", &O::mbBrace_3D, 0, 0, 0},
    {"mbBrace_Name", &O::mbBrace_Name, 0, 0, 0},
    {"joint.point", nullptr, 0, 0, 0},
    {"joint.model", nullptr, 0, 0, 0},
    {"joint.girder", nullptr, 0, 0, 0},
    {"joint.column_up", nullptr, 0, 0, 0},
    {"joint.column_down", nullptr, 0, 0, 0},
    {"joint.beams_IEnd", nullptr, 0, 0, 0},
    {"joint.beams_JEnd", nullptr, 0, 0, 0},
    {"mbObjectEdge", &O::mbObjectEdge, 1, 1, 1},
    {"mbExtrusion", &O::mbExtrusion, 0, 0, 0},
    {"UShear_Plastic_Hinge.on", nullptr, 1, 1, 1},
};

// Nothing is written to the profile here, so each value found after the load is a default and
// cannot be a stored one.
TEST_F(DisplayOptionProfile, EachViewStyleLoadsItsOwnDefaultsFromAFreshProfile) {
    struct Style {
        const char* section;
        // Picks the column of the table: 0 for iso, 1 for xoy, 2 for xoz.
        int column;
    };
    // Section names compare without regard to case.
    for (Style style : {Style{"view.ISO", 0}, Style{"view.XOY", 1}, Style{"view.XOZ", 2}, Style{"view.YOZ", 2},
                        Style{"VIEW.xoy", 1}}) {
        SCOPED_TRACE(style.section);
        CKT_Structure_DisplayOption o;
        EXPECT_EQ(o.profile_io(style.section, 0), 1);
        for (const StyleDefault& d : kStyleDefaults) {
            // For view.YOZ the column is 2, so mbBeam_Mark_DrawBeams is expected to be 0, while
            // view.ISO, with column 0, expects 1.
            const int expected = style.column == 0 ? d.iso : style.column == 1 ? d.xoy : d.xoz;
            const int got = d.field ? o.*d.field : list_value(o, d.name);
            EXPECT_EQ(got, expected) << d.name;
        }
        EXPECT_EQ(o.mbLine_Release, 1);
        // The slots beside DrawCtl_Column and DrawCtl_Beam. They have no row in the table and stay
        // off in every style, the plan view included.
        EXPECT_EQ(o.mo_DrawCtl[0], 0);
        EXPECT_EQ(o.mo_DrawCtl[1], 0);
        EXPECT_EQ(o.beam.union_.member, 0);
        EXPECT_EQ(o.beam.reduce_End_Moment_Factor.on, 0);
        EXPECT_EQ(o.beam.reduce_End_Moment_Factor.dx, 72.0);
        // The rebar types are static, shared by all option sets, so each load sets them for every
        // view at once.
        EXPECT_EQ(CKT_Structure_DisplayOption::mn_Beam_Rebar_Type, 4);
        EXPECT_EQ(CKT_Structure_DisplayOption::mn_Column_Rebar_Type, 4);
        // Only the plan view reads these; the others show RC and steel
        // columns (hidden, the 3-D and elevation views drew no column).
        EXPECT_EQ(o.column.material.on_RC, 1);
        EXPECT_EQ(o.column.material.on_ST, 1);
    }
}

TEST_F(DisplayOptionProfile, GroupNumbersStartOffInThePlanViewWhateverTheProfileHolds) {
    // Every section stores 1 for all three keys. A 0 after the load therefore means that the value
    // was forced off or that the key was not read.
    for (const char* section : {"view.XOY", "view.ISO", "view.XOZ", "view.front"}) {
        ini_write(section, "beam.group.on", nullptr, "%d", 1);
        ini_write(section, "column.group.on", nullptr, "%d", 1);
        ini_write(section, "beam.IJ.direction", nullptr, "%d", 1);
    }
    struct Case {
        const char* section;
        int before;
        int group_after;
        int ij_after;
    };
    const Case cases[] = {
        {"view.XOY", 1, 0, 1},    // group numbers forced off; the I-J marks are read
        {"view.ISO", 1, 1, 1},    // neither is read: both keep what they had
        {"view.ISO", 0, 0, 0},
        {"view.XOZ", 1, 1, 1},
        {"view.front", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        CKT_Structure_DisplayOption o;
        // The value before the load tells a key that is read from one that is not. In view.ISO a 0
        // stays 0 although the profile holds 1, so nothing was read. In view.XOY the group numbers
        // go from 1 to 0 although the profile holds 1, so they were forced.
        o.beam.group.on = o.column.group.on = o.beam.IJ.direction = c.before;
        o.profile_io(c.section, 0);
        EXPECT_EQ(o.beam.group.on, c.group_after);
        EXPECT_EQ(o.column.group.on, c.group_after);
        EXPECT_EQ(o.beam.IJ.direction, c.ij_after);
    }
}

// 999 stands for "not set" and becomes 4, the last of the five types counted from 0. No other
// value is adjusted: 7 and -1 lie outside the list and still load as they are, so a loaded type is
// not certain to be a valid index.
TEST_F(DisplayOptionProfile, OnlyTheUnsetRebarTypeBecomesTheLastType) {
    struct Case {
        const char* stored;
        long loaded;
    };
    for (Case c : {Case{"999", 4}, Case{"2", 2}, Case{"0", 0}, Case{"7", 7}, Case{"-1", -1}}) {
        SCOPED_TRACE(c.stored);
        ini_write("view.ISO", "mn_Beam_Rebar_Type", nullptr, "%s", c.stored);
        ini_write("view.ISO", "mn_Column_Rebar_Type", nullptr, "%s", c.stored);
        CKT_Structure_DisplayOption o;
        o.profile_io("view.ISO", 0);
        EXPECT_EQ(CKT_Structure_DisplayOption::mn_Beam_Rebar_Type, c.loaded);
        EXPECT_EQ(CKT_Structure_DisplayOption::mn_Column_Rebar_Type, c.loaded);
    }
}

// A section that is none of the view styles loads a small common part: line release, the member
// union, the end moment reduction and the rebar types. The switches of the view styles are neither
// read from it nor set to a default.
TEST_F(DisplayOptionProfile, AnotherSectionLoadsOnlyTheSwitchesEveryViewShares) {
    const char* section = "view.front";
    // Each stored value differs from what a view style would give.
    ini_write(section, "mbLine_Release", nullptr, "%d", 0);
    for (const char* key : {"beam.union_.member", "beam.reduce_End_Moment_Factor.on", "mbBeam_Line", "mbColumn_Line",
                            "ID_DrawCtl_Beam", "joint.point", "mbObjectEdge"})
        ini_write(section, key, nullptr, "%d", 1);
    ini_write(section, "beam.reduce_End_Moment_Factor.dx", nullptr, "%s", "50.5");
    // The values go by position: the first two are red and green, the sixth is the line width.
    // Hence 0.5, 0.25 and 3 in the checks below.
    ini_write(section, "beam.reduce_End_Moment_Factor.m_Attr", nullptr, "%s", "0.5,0.25,1,1,2,3,4");
    ini_write(section, "mn_Beam_Rebar_Type", nullptr, "%d", 1);

    CKT_Structure_DisplayOption o;
    o.mbBeam_Line = 7;  // marks what the load must leave alone
    o.profile_io(section, 0);
    EXPECT_EQ(o.mbLine_Release, 0);
    EXPECT_EQ(o.beam.union_.member, 1);
    EXPECT_EQ(o.beam.reduce_End_Moment_Factor.on, 1);
    // Exact comparison works because 50.5, like the 0.5 and 0.25 of the colour, has an exact
    // binary form.
    EXPECT_EQ(o.beam.reduce_End_Moment_Factor.dx, 50.5);
    const CAttribute_Obj& attr = o.beam.reduce_End_Moment_Factor.m_Attr;
    EXPECT_EQ(attr.get_mfRed(), 0.5f);
    EXPECT_EQ(attr.get_mfGreen(), 0.25f);
    EXPECT_EQ(attr.get_mmLineWidth(), 3);
    EXPECT_EQ(CKT_Structure_DisplayOption::mn_Beam_Rebar_Type, 1);
    // The section stores no column type, so the load gives 4, the default, and not the 1 stored
    // for beams.
    EXPECT_EQ(CKT_Structure_DisplayOption::mn_Column_Rebar_Type, 4);
    EXPECT_EQ(o.mbBeam_Line, 7);
    // From here on the profile holds 1 for each switch, so the zeros show that the stored values
    // were passed over.
    EXPECT_EQ(o.mbColumn_Line, 0);
    EXPECT_EQ(o.mo_DrawCtl[O::DrawCtl_Beam], 0);
    EXPECT_EQ(o.joint.point, 0);
    EXPECT_EQ(o.mbObjectEdge, 0);
}

TEST_F(DisplayOptionProfile, SavingWritesEveryKeyInItsOrderWhateverTheSection) {
    CKT_Structure_DisplayOption o;
    // Loads the plan defaults first, so the text below is the xoy column of the table plus the
    // keys every view shares.
    o.profile_io("view.XOY", 0);
    EXPECT_EQ(o.profile_io("view.XOY", 1), 1);
    EXPECT_EQ(profile_text(),
              "[view.XOY]\n"
              "mbItem_Display=1\n"
              "mbRebar_Display=1\n"
              "mbLine_Release=1\n"
              "mn_Beam_Rebar_Type=4\n"
              "mn_Column_Rebar_Type=4\n"
              "ID_DrawCtl_Column=1\n"
              "ID_DrawCtl_Beam=1\n"
              "Frame_Geometry=0\n"
              "Floor_Geometry=1\n"
              "mbBeam_Line=1\n"
              "mbBeam_2D=0\n"
              "mbBeam_3D=0\n"
              "mbBeam_Name=0\n"
              "beam.rebar.on=0\n"
              "beam.reduce_End_Moment_Factor.on=0\n"
              "beam.reduce_End_Moment_Factor.dx=72.000000\n"
              "beam.reduce_End_Moment_Factor.m_Attr=1,1,1,1,0,1,0\n"
              "mbBeam_Mark_DrawBeams=1\n"
              "beam.union_.member=0\n"
              "beam.group.on=0\n"
              "beam.IJ.direction=0\n"
              "mbColumn_Line=0\n"
              "mbColumn_2D_Higher_Floor=0\n"
              "mbColumn_2D=1\n"
              "mbColumn_3D=0\n"
              "mbColumn_Name=0\n"
              "mbColumn_Rebar=0\n"
              "column.group.on=0\n"
              "column.material.on_RC=1\n"
              "column.material.on_ST=1\n"
              "mbBrace_Line=0\n"
              "mbBrace_2D=0\n"
              "mbBrace_3D=0\n"
              "mbBrace_Name=0\n"
              "joint.point=0\n"
              "joint.model=0\n"
              "joint.girder=0\n"
              "joint.column_up=0\n"
              "joint.column_down=0\n"
              "joint.beams_IEnd=0\n"
              "joint.beams_JEnd=0\n"
              "mbObjectEdge=1\n"
              "mbExtrusion=0\n"
              "UShear_Plastic_Hinge.on=1\n");

    // Saved under another section, the set comes back as it was.
    o.mbBeam_3D = 1;
    o.joint.girder = 1;
    o.mbColumn_Line = 1;
    o.beam.reduce_End_Moment_Factor.dx = 36.25;
    o.beam.reduce_End_Moment_Factor.m_Attr.set_color(1, 0, 0);
    // Turns the rebar display from 1 to 0, so that the value read back differs from the one a new
    // set has.
    o.switch_rebar_display();
    EXPECT_EQ(o.profile_io("view.ISO", 1), 1);
    CKT_Structure_DisplayOption back;
    back.profile_io("view.ISO", 0);
    EXPECT_EQ(back.mbBeam_3D, 1);
    EXPECT_EQ(back.joint.girder, 1);
    EXPECT_EQ(back.mbColumn_Line, 1);
    // The decisive check: the set was loaded as a plan view, where this is 0, while the default of
    // view.ISO is 1. Getting 0 shows that the stored value wins over the default of the style.
    EXPECT_EQ(back.mo_Frame[O::Geometry], 0);
    EXPECT_EQ(back.beam.reduce_End_Moment_Factor.dx, 36.25);
    // Green was 1 before the colour was set to red, so a 0 here means that the attribute itself
    // went through the file.
    EXPECT_EQ(back.beam.reduce_End_Moment_Factor.m_Attr.get_mfGreen(), 0.0f);
    EXPECT_EQ(back.inq_rebar_display(), 0);
    EXPECT_EQ(back.inq_item_display(), 1);
}

// Mode 0 loads and 1 saves. Any other mode still returns 1 but changes neither the switches nor
// the disk. A null section is the case that returns 0.
TEST_F(DisplayOptionProfile, OtherModesTouchNothing) {
    CKT_Structure_DisplayOption o;
    o.mbBeam_Line = 5;
    EXPECT_EQ(o.profile_io("view.ISO", 2), 1);
    EXPECT_EQ(o.mbBeam_Line, 5);
    // A save would have created the file, so its absence shows that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("profile.ini")));
    EXPECT_EQ(o.profile_io(nullptr, 0), 0);
}

// The name lists are static and filled when the first set is made. A second set must find them
// full and leave them alone; if each constructor appended its names, the size would go from 5 to
// 10.
TEST(CKT_Structure_DisplayOption, RebarTypeNamesAreFilledOnce) {
    CKT_Structure_DisplayOption first;
    ASSERT_EQ(CKT_Structure_DisplayOption::mo_Beam_Rebar_Types,
              (std::vector<CString>{"1.多斷面配筋量-分析程式", "2.三斷面配筋量-分析程式", "3.多斷面配筋量-VORN內力",
                                    "4.群組配筋量", "5.設計配筋量-支數"}));
    ASSERT_EQ(CKT_Structure_DisplayOption::mo_Column_Rebar_Types,
              (std::vector<CString>{"1.多斷面配筋量-分析程式", "2.單斷面配筋量-分析程式", "3.多斷面配筋量-VORN內力",
                                    "4.群組配筋量", "5.設計配筋量-支數"}));
    CKT_Structure_DisplayOption second;
    EXPECT_EQ(CKT_Structure_DisplayOption::mo_Beam_Rebar_Types.size(), 5u);
    EXPECT_EQ(CKT_Structure_DisplayOption::mo_Column_Rebar_Types.size(), 5u);
}

// The switches set here are spread over the lists, the nested structs and the plain members.
// Several of them, such as mb_Plan, mbWall_2D and mbGround_Grid, have no key in the saved profile,
// so copying is not the same as saving and loading. A new switch must be carried over by both
// copy() and duplicate().
TEST(CKT_Structure_DisplayOption, CopyAndDuplicateTakeEverySwitch) {
    CKT_Structure_DisplayOption a;
    a.mb_Plan = 1;
    a.mo_DrawCtl[O::DrawCtl_Column] = 1;
    a.mo_Frame[O::Label] = 1;
    a.mbBeam_Rebar_Title = 1;
    a.mbWall_2D = 1;
    a.mbGround_Grid = 1;
    a.mbIsolator_3D = 1;
    a.joint.beams_JEnd = 1;
    a.beam.reduce_End_Moment_Factor.dx = 12.5;
    a.beam.reduce_End_Moment_Factor.m_Attr.set_mmLineWidth(4);
    a.switch_item_display();

    CKT_Structure_DisplayOption b;
    b.copy(&a);
    // The caller owns the duplicate, which comes back as a pointer to the base class. The cast
    // below shows that it is a full structure set and not just its general part.
    std::unique_ptr<CVORN_DisplayOption> dup(a.duplicate());
    auto* c = dynamic_cast<CKT_Structure_DisplayOption*>(dup.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, &a);
    const std::vector<const CKT_Structure_DisplayOption*> copies = {&b, c};
    for (const CKT_Structure_DisplayOption* o : copies) {
        EXPECT_EQ(o->mb_Plan, 1);
        // Comparing whole lists also shows that the other slots stayed 0: DrawCtl_Column is the
        // last of four and Label the second of two.
        EXPECT_EQ(o->mo_DrawCtl, (std::vector<int>{0, 0, 0, 1}));
        EXPECT_EQ(o->mo_Frame, (std::vector<int>{0, 1}));
        EXPECT_EQ(o->mbBeam_Rebar_Title, 1);
        EXPECT_EQ(o->mbWall_2D, 1);
        EXPECT_EQ(o->mbGround_Grid, 1);
        EXPECT_EQ(o->mbIsolator_3D, 1);
        EXPECT_EQ(o->joint.beams_JEnd, 1);
        EXPECT_EQ(o->beam.reduce_End_Moment_Factor.dx, 12.5);
        EXPECT_EQ(o->beam.reduce_End_Moment_Factor.m_Attr.get_mmLineWidth(), 4);
        EXPECT_EQ(o->inq_item_display(), 0);
    }
    // A plain set takes only the general switches.
    CVORN_DisplayOption plain;
    plain.copy(&a);
    EXPECT_EQ(plain.inq_item_display(), 0);
    // Turns the switch of b back on, because b already holds 0 from the first copy. Only then does
    // the 0 after the next line show that copying a plain set took effect.
    b.switch_item_display();
    b.copy(&plain);
    EXPECT_EQ(b.inq_item_display(), 0);
    // A plain set has no structure switches to give, so those of the target keep their values.
    EXPECT_EQ(b.mbWall_2D, 1);
}

TEST(CKT_Structure_DisplayOption, GetAnswersTheActiveSetOnlyWhenItIsAStructureSet) {
    CVORN_DisplayOption::mp_Active = nullptr;
    EXPECT_EQ(CKT_Structure_DisplayOption::get(), nullptr);
    {
        CVORN_DisplayOption plain;
        // The active set may be of the base class. get() then answers null, so callers need a null
        // check even while some set is active.
        CVORN_DisplayOption::mp_Active = &plain;
        EXPECT_EQ(CKT_Structure_DisplayOption::get(), nullptr);
    }
    EXPECT_EQ(CVORN_DisplayOption::mp_Active, nullptr) << "a set that goes away is no longer active";
    auto* o = new CKT_Structure_DisplayOption;
    CVORN_DisplayOption::mp_Active = o;
    EXPECT_EQ(CKT_Structure_DisplayOption::get(), o);
    // mp_Active does not own the set. Destroying the set clears the pointer, and without that
    // get() would go on working with a deleted object.
    delete o;
    EXPECT_EQ(CKT_Structure_DisplayOption::get(), nullptr);
}

// A press counts only with code 20 and only on a row bound to the mark or direction switch of this
// very set. The row is matched by the variable it edits: "other" shows the same switch of a
// different set and is refused. An id with no row, 99999, gives 0 as well.
TEST(CKT_Structure_DisplayOption, GridNotifyTakesPressesOfTheRebarMarkAndDirectionRows) {
    CKT_Structure_DisplayOption o, other;
    CVORN_DLGx dlg;
    const long marks = dlg.dlg_item_checkbox("1.3 顯示配筋標記", o.mbBeam_Mark_DrawBeams, 1);
    const long ij = dlg.dlg_item_checkbox("1.4 顯示I-J方向", o.beam.IJ.direction, 1);
    const long name = dlg.dlg_item_checkbox("Name", o.mbBeam_Name, 1);
    const long foreign = dlg.dlg_item_checkbox("other", other.mbBeam_Mark_DrawBeams, 1);
    EXPECT_EQ(o.OnGridNotify(&dlg, 20, marks), 1);
    EXPECT_EQ(o.OnGridNotify(&dlg, 20, ij), 1);
    EXPECT_EQ(o.OnGridNotify(&dlg, 20, name), 0);
    EXPECT_EQ(o.OnGridNotify(&dlg, 20, foreign), 0);
    EXPECT_EQ(o.OnGridNotify(&dlg, 3, marks), 0);
    EXPECT_EQ(o.OnGridNotify(&dlg, 20, 99999), 0);
}

TEST(CKT_Structure_DisplayOption, TheRebarPresetChangesOnlyItsTenSwitches) {
    CKT_Structure_DisplayOption o;
    // These three must end at 0, so they are turned on first; otherwise their zeros would prove
    // nothing.
    o.mbBeam_2D = o.mbBeam_3D = o.mbColumn_3D = 1;
    // These lie outside the preset and must keep their 1, which the last checks confirm.
    o.mbBrace_Line = o.mbBrace_3D = o.beam.rebar.on = 1;
    o.UI_switch_for_rebar();
    EXPECT_EQ(o.mbLine_Release, 1);
    EXPECT_EQ(o.mbBeam_Line, 1);
    EXPECT_EQ(o.mbBeam_2D, 0);
    EXPECT_EQ(o.mbBeam_3D, 0);
    EXPECT_EQ(o.mbBeam_Name, 1);
    EXPECT_EQ(o.mbColumn_Line, 1);
    EXPECT_EQ(o.mbColumn_2D, 1);
    EXPECT_EQ(o.mbColumn_2D_Higher_Floor, 1);
    EXPECT_EQ(o.mbColumn_3D, 0);
    EXPECT_EQ(o.mbColumn_Name, 1);
    EXPECT_EQ(o.mbBrace_Line, 1);
    // Brace switches, beam.rebar.on and mbColumn_Rebar are not part of the preset: what was on
    // stays on, and mbColumn_Rebar stays 0.
    EXPECT_EQ(o.mbBrace_3D, 1);
    EXPECT_EQ(o.beam.rebar.on, 1);
    EXPECT_EQ(o.mbColumn_Rebar, 0);
}

TEST(CVORN_DisplayOption, TheGeneralSwitchesAreEditedAndSwitchedByTheUser) {
    CKT_Structure_DisplayOption o;
    CVORN_DLGx dlg;
    // The return value counts the rows added, the heading included, so the two switches give 3.
    EXPECT_EQ(o.edit_ui(&dlg), 3);
    ASSERT_EQ(dlg.dlg_rows().size(), 3u);
    EXPECT_EQ(dlg.dlg_rows()[0].caption, "0. 顯示");
    EXPECT_EQ(dlg.dlg_rows()[1].caption, "0.1 顯示物件");
    EXPECT_EQ(dlg.dlg_rows()[2].caption, "0.2 顯示配筋");
    const long items = dlg.dlg_rows()[1].id;
    // The row is bound to the switch, so a new value reaches the set at once, without a separate
    // step to apply it. The empty string means that the value was accepted.
    EXPECT_EQ(dlg.dlg_set_row_value(items, "0"), "");
    EXPECT_EQ(o.inq_item_display(), 0);
    o.switch_item_display();
    EXPECT_EQ(o.inq_item_display(), 1);
    // Switching twice must lead back to the starting value 1, so the call toggles and does not
    // just turn the display off.
    o.switch_rebar_display();
    o.switch_rebar_display();
    EXPECT_EQ(o.inq_rebar_display(), 1);
}

}  // namespace
