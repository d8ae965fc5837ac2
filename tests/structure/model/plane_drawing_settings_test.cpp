// The plane drawing settings: the print scale that fits a plan or an
// elevation to the A1 sheet, text sizes kept printed in the profile and as
// model cm at the table's scale in the table, rows of older profiles, and a
// text row without a size refused.
#include <gtest/gtest.h>

#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_String.h"
#include "KTUI_profile.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using D = CKT_DrawCtl_Drawing;

// Members within 781 x 534 mm (A1 less 2 x 30 mm) at the first preferred
// scale: 2400 cm / 78.1 cm = 30.7 -> 1:40; 1400 x 960 -> 17.9 -> 1:20.
TEST(PlaneDrawingSettings, FitScaleIsTheFirstPreferredScaleThatFitsA1) {
    const struct {
        double w, h, n;
    } cases[] = {
        {2400, 1360, 40},     // the demo's long frames and plans
        {1400, 960, 20},      // a short frame: 1400 / 78.1 = 17.9, 960 / 53.4 = 18.0
        {1400, 1360, 30},     // height rules: 1360 / 53.4 = 25.5
        {7810, 100, 100},     // exactly 1:100 wide
        {7811, 100, 125},     // a hair more takes the next scale
        {200000, 0, 3000},    // beyond 1:1000, whole 500s: 2560.8 -> 3000
        {0, 0, D::kTableScale},  // nothing drawn
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(D::fit_scale(c.w, c.h), c.n) << c.w << " x " << c.h;
}

TEST(PlaneDrawingSettings, TextSizesArePrintedInTheProfileAndModelInTheTable) {
    D table;
    // 2.5 mm printed: 12.5 cm at 1:50, 10 cm at 1:40.
    EXPECT_DOUBLE_EQ(table.text_height(D::COLUMN_TEXT, 40), 10.0);
    EXPECT_DOUBLE_EQ(table.text_width(D::GIRDER_TEXT, 40), 7.5);
    EXPECT_FLOAT_EQ(table.get_entity_attribute(D::BEAM_TEXT).mf_TextSize2, 12.5f);
    table.profile_io(1);
    const std::string row = ini_read("DrawCtl_Drawing", "DRAWING_TALM_ENTITY_Girder_Text", "", nullptr).str();
    EXPECT_NE(row.find(";0.1875;0.25;4"), std::string::npos) << row;

    // A printed row read back; the rebar text of the views takes it.
    ini_write("DrawCtl_Drawing", "DRAWING_TALM_ENTITY_Beam_Rebar", nullptr, "%s", "梁配筋字串;1,1,1,1;1;0;0.3;0.4;4");
    D again;
    again.profile_io(0);
    EXPECT_FLOAT_EQ(again.get_entity_attribute(D::BEAM_REBAR).mf_TextSize2, 20.0f);
    EXPECT_DOUBLE_EQ(CKT_Beam_RC::mo_String_Rebar.get_text_height(), 20.0);
    EXPECT_DOUBLE_EQ(again.text_height(D::BEAM_REBAR, 100), 40.0);

    // A text row without a size is refused and the entry kept.
    ini_write("DrawCtl_Drawing", "DRAWING_TALM_ENTITY_Wall_Text", nullptr, "%s", "牆名;1,1,0,1;1;0;0;0;4");
    again.profile_io(0);
    EXPECT_FLOAT_EQ(again.get_entity_attribute(D::WALL_TEXT).mf_TextSize2, 12.5f);

    // A profile written before the rows were printed sizes gives model cm.
    ini_write("DrawCtl_Drawing", "text_sizes", nullptr, "%s", "");
    ini_write("DrawCtl_Drawing", "DRAWING_TALM_ENTITY_Column_Text", nullptr, "%s", "單柱名;1,1,0,1;1;0;9;12;2");
    D old;
    old.profile_io(0);
    EXPECT_FLOAT_EQ(old.get_entity_attribute(D::COLUMN_TEXT).mf_TextSize2, 12.0f);
    EXPECT_DOUBLE_EQ(old.text_height(D::COLUMN_TEXT, 40), 9.6);
}

// The sheet of the plane drawings and the member name anchors: defaults,
// the profile both ways, values out of bounds not read, a copy takes all.
TEST(PlaneDrawingSettings, SheetAndNameAnchorsGoThroughTheProfileAndCopies) {
    D table;
    EXPECT_DOUBLE_EQ(table.md_Sheet_Width, 3200.0);
    EXPECT_DOUBLE_EQ(table.md_Sheet_Height, 2400.0);
    EXPECT_DOUBLE_EQ(table.md_dH_FloorName_FrameBottom, 0.0);
    // Texts are kind 0, lines kind 1.
    EXPECT_EQ(table.get_entity_attribute(D::BEAM_REBAR).ml_Kind, 0);
    EXPECT_EQ(table.get_entity_attribute(D::ISOLATOR).ml_Kind, 1);

    table.md_Sheet_Width = 4205;
    table.md_Sheet_Height = 2970.5;
    table.md_dH_FloorName_FrameBottom = -120;
    table.mo_Name_Anchors[D::NAME_BEAM] = CVORN_Point_Rectangle(2);
    table.mo_Name_Anchors[D::NAME_BEAM].md_dY = 15.5;
    table.get_entity_attribute(D::BEAM_TEXT).mo_FontName = "romant";
    table.get_entity_attribute(D::BEAM_TEXT).mu_TrueType = 1;
    table.profile_io(1);
    D read;
    read.profile_io(0);
    EXPECT_DOUBLE_EQ(read.md_Sheet_Width, 4205.0);
    EXPECT_DOUBLE_EQ(read.md_Sheet_Height, 2970.5);
    EXPECT_DOUBLE_EQ(read.md_dH_FloorName_FrameBottom, -120.0);
    EXPECT_EQ(read.mo_Name_Anchors[D::NAME_BEAM].ml_ID, 2);
    EXPECT_DOUBLE_EQ(read.mo_Name_Anchors[D::NAME_BEAM].md_dY, 15.5);
    EXPECT_EQ(read.mo_Name_Anchors[D::NAME_COLUMN].ml_ID, 8);
    EXPECT_EQ(read.get_entity_attribute(D::BEAM_TEXT).mo_FontName, "romant");
    EXPECT_EQ(read.get_entity_attribute(D::BEAM_TEXT).mu_TrueType, 1);

    // Sizes of 0 or less, a height difference out of bounds and an anchor
    // of no point are not read.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {{"DrawCtl_Drawing", "md_Sheet_Width", "0"},
               {"DrawCtl_Drawing", "md_Sheet_Height", "-10"},
               {"DrawCtl_Drawing", "md_dH_FloorName_FrameBottom", "100001"},
               {"CVORN_Parameters_Drawing", "mo_StartPoint_BeamName", "9;0;0;0"}};
    for (const auto& b : bad) ini_write(b.section, b.key, nullptr, "%s", b.value);
    D kept = read;
    kept.profile_io(0);
    EXPECT_DOUBLE_EQ(kept.md_Sheet_Width, 4205.0);
    EXPECT_DOUBLE_EQ(kept.md_Sheet_Height, 2970.5);
    EXPECT_DOUBLE_EQ(kept.md_dH_FloorName_FrameBottom, -120.0);
    EXPECT_EQ(kept.mo_Name_Anchors[D::NAME_BEAM].ml_ID, 2);
}

}  // namespace
