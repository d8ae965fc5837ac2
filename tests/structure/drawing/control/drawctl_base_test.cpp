// The drawing controller base and the sheet base: the sheet grid, the sheets
// per row, the settings in the profile (the entity-attribute rows in every
// version a profile may hold), centring the drawings of a sheet, and the
// common drawing parameters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Draw.h"
#include "CVORN_Diagnostics.h"
#include "CKT_DrawCtl.h"
#include "CKT_DrawSheet.h"
#include "CKT_Parameters.h"
#include "CMatrix.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "temp_dir.h"

namespace {

// Drives the drawing controller, its sheets and the common parameters through their public calls,
// with a profile file of its own for each test. The profile tests work from both ends: a
// controller writes and the raw strings are read with ini_read, or strings are put in by hand and
// a controller reads them. Profile calls take 1 to write and 0 to read. Built-in values, init_30
// and the defaults of an empty profile are separate sources and differ in places, so the tests set
// telltale values first to show which source won.
class DrawCtlBase : public ::testing::Test {
protected:
    // The profile variable must be set before a test makes its first profile call. GoogleTest
    // builds a new fixture for each test, so m_dir already exists here and no settings carry over
    // from the test before.
    void SetUp() override {
        ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1);
        // The message service is shared by the whole process. Records left by an earlier test
        // would break the check for an empty record list in AttributeRowsOfOlderVersions.
        vorn::MessageService::get().reset();
    }
    // GoogleTest runs this before the fixture is destroyed, so the variable stops naming the
    // profile while m_dir still exists.
    void TearDown() override {
        ::unsetenv("VORN_TALM_PROFILE");
        vorn::MessageService::get().reset();
    }
    // Puts a raw value in the profile, as a hand edit would. The value goes through "%s", so a
    // percent sign in it is not taken as a format. A failed ASSERT leaves only this helper: the
    // test is marked failed but its body goes on.
    static void put(const char* section, const char* key, const char* value) {
        ASSERT_EQ(ini_write(section, key, nullptr, "%s", value), 1);
    }
    vorn_test::TempDir m_dir;
};

// A line and a text attribute under their key names.
std::vector<CTALM_Entity_Attribute> two_attributes() {
    // Fields not set here keep the defaults of the type, red 1.0 and colour 7 among them. The
    // tests of rows that are not read rely on these to show that nothing was taken.
    std::vector<CTALM_Entity_Attribute> table(2);
    // The kind decides the layout of the row in the profile: 1 is a line with pattern and width, 0
    // a text with sizes, codes and a string.
    table[0].ml_Kind = 1;
    table[0].mo_Key = "BEAM_TALM_ENTITY_Sheet_Boundary";
    table[0].mo_Layer = "Sheet";
    table[1].ml_Kind = 0;
    table[1].mo_Key = "BEAM_TALM_ENTITY_Text";
    table[1].mo_Layer = "Text";
    return table;
}

// The sheet is left to the controller and no test deletes it. The order of the calls gives the
// sheet its index, and through it its place on the grid.
CKT_DrawSheet* add_sheet(CKT_DrawCtl& control) {
    auto* sheet = new CKT_DrawSheet;
    control.add_record(sheet);
    return sheet;
}

// The place is the lower-left corner of the sheet, while the starting point is the upper-left
// corner of the grid. With five per row, sheet 7 is in column 2 of row 1: x = 2 * (3200 + 5) =
// 6410 and y = 50 - (2400 + 5) - 2400 = -4755.
TEST_F(DrawCtlBase, SheetsStandOnTheGridRowByRowDownward) {
    CKT_DrawCtl control;
    control.set_sheet_data(3200.0, 2400.0);
    control.set_Sheets_Per_Row(5);
    control.mo_Clear_Distance.set(5.0, 5.0);
    control.Starting_Point_LT.set(0.0, 50.0);
    struct Case {
        long i;
        double x, y;
    } cases[] = {
        {0, 0.0, 50.0 - 2400.0},          // top-left corner at the starting point
        {4, 4 * 3205.0, 50.0 - 2400.0},   // last of the first row
        {5, 0.0, 50.0 - 2405.0 - 2400.0}, // a new row below
        {7, 6410.0, -4755.0},
        {12, 6410.0, 50.0 - 2 * 2405.0 - 2400.0},
    };
    for (const Case& c : cases) {
        double x = 0.0, y = 0.0;
        control.cal_sheet_location(c.i, x, y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.i;
        EXPECT_DOUBLE_EQ(y, c.y) << c.i;
    }

    // A sheet takes the place of its index among the controller's sheets.
    std::vector<CKT_DrawSheet*> sheets;
    // Eight sheets make the last one index 7, so the search by sheet must give the same place as
    // the case with i = 7 above.
    for (int i = 0; i < 8; ++i) sheets.push_back(add_sheet(control));
    EXPECT_EQ(control.get_sheet_index(sheets[7]), 7);
    double x = 0.0, y = 0.0;
    control.cal_sheet_location(sheets[7], x, y);
    EXPECT_DOUBLE_EQ(x, 6410.0);
    EXPECT_DOUBLE_EQ(y, -4755.0);
    CMatrix unmoved;
    EXPECT_EQ(sheets[7]->get_transform_this(unmoved), 0);  // asking does not move it
    // This overload stores the place in the sheet as a translation, where the one with x and y
    // only reports it. From here on get_transform_this returns 1 and fills its argument.
    control.cal_sheet_location(sheets[7]);
    EXPECT_EQ(sheets[7]->get_transform_sheet(), CMatrix::translation(MKT_Vector3d(6410.0, -4755.0, 0.0)));
    CMatrix m;
    ASSERT_EQ(sheets[7]->get_transform_this(m), 1);
    EXPECT_EQ(m, CMatrix::translation(MKT_Vector3d(6410.0, -4755.0, 0.0)));
}

TEST_F(DrawCtlBase, SheetsPerRowAreAtLeastOneAndKeptInTheProfile) {
    CKT_DrawCtl control;
    for (long bad : {0L, -3L}) {
        // A refused count does not leave the former one in force: the call returns 0 and the count
        // becomes 1.
        EXPECT_EQ(control.set_Sheets_Per_Row(bad), 0) << bad;
        EXPECT_EQ(control.get_Sheets_Per_Row(), 1) << bad;
        double x = 0.0, y = 0.0;
        control.cal_sheet_location(3, x, y);  // one sheet per row: sheet 3 in row 3
        EXPECT_DOUBLE_EQ(x, control.Starting_Point_LT.x);
    }
    EXPECT_EQ(control.set_Sheets_Per_Row(3), 1);
    ASSERT_EQ(control.profile_io(1), 1);
    EXPECT_EQ(ini_read("DrawCtl", "sheets_per_row", "", nullptr), "3");

    CKT_DrawCtl back;
    back.profile_io(0);
    EXPECT_EQ(back.get_Sheets_Per_Row(), 3);

    // The lower limit of one holds for values read from the profile too, not only for those passed
    // to the setter.
    put("DrawCtl", "sheets_per_row", "0");  // a hand-edited profile
    back.profile_io(0);
    EXPECT_EQ(back.get_Sheets_Per_Row(), 1);
}

// Follows the same settings through three sources. The constructor gives a starting y of -150 and
// clear distances of 1 and 2; an empty profile gives 50, and 5 and 5. Reading a profile therefore
// changes a controller even when the file holds nothing.
TEST_F(DrawCtlBase, ConstructorInitAndFreshProfileValues) {
    CKT_DrawCtl control;
    EXPECT_EQ(control.get_name(), "?圖");
    EXPECT_EQ(control.mb_All_Members_Must_Be_Ready, 1);
    EXPECT_EQ(control.inq_flag_ReCompute_Boundary(), 1);
    EXPECT_EQ(control.inq_flag_ReCompute_Group_Rebar(), 1);
    EXPECT_DOUBLE_EQ(control.Starting_Point_LT.y, -150.0);
    EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.x, 1.0);
    EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.y, 2.0);
    EXPECT_EQ(control.get_Sheets_Per_Row(), 5);
    // 1:50 on A1.
    EXPECT_DOUBLE_EQ(control.get_scale(), 50.0);
    // Paper is given in mm and the sheet in cm, so the size is paper * scale / 10: 841 * 50 / 10 =
    // 4205 and 594 * 50 / 10 = 2970.
    EXPECT_DOUBLE_EQ(control.get_dimension().x, 4205.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().y, 2970.0);
    EXPECT_TRUE(control.get_PageName_Prefix().IsEmpty());
    EXPECT_EQ(control.get_unit().inq_count(), 2);
    EXPECT_EQ(control.get_unit().inq_current(), 0);
    EXPECT_EQ(control.get_unit().get_name(), "cm");

    // A3 at 1:20 differs from the built-in setting in both scale and paper, so the checks below
    // show that init_30 puts back both and the sheet size made from them.
    control.set_scale_paper(20.0, 420.0, 297.0);
    control.init_30();
    EXPECT_DOUBLE_EQ(control.get_scale(), 50.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().x, 4205.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().y, 2970.0);

    // An empty profile: its defaults replace the built-in values.
    control.set_Sheets_Per_Row(2);
    control.profile_io(0);
    EXPECT_EQ(control.mb_All_Members_Must_Be_Ready, 0);
    EXPECT_DOUBLE_EQ(control.Starting_Point_LT.x, 0.0);
    EXPECT_DOUBLE_EQ(control.Starting_Point_LT.y, 50.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().x, 4205.0);
    EXPECT_DOUBLE_EQ(control.get_dimension().y, 2970.0);
    EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.x, 5.0);  // "5., 5.." reads as 5 and 5
    EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.y, 5.0);
    EXPECT_EQ(control.get_Sheets_Per_Row(), 5);
    EXPECT_EQ(control.get_mmVisible(), 0);
    EXPECT_EQ(control.get_unit().inq_current(), 0);
}

TEST_F(DrawCtlBase, SettingsWrittenReadBack) {
    CKT_DrawCtl control;
    control.mb_All_Members_Must_Be_Ready = 1;
    control.Starting_Point_LT.set(12.5, -30.25);
    control.set_scale_paper(100.0, 594.0, 420.0);
    // Clear distances are written with two decimals, so 10.126 is stored as 10.13 and the third
    // decimal is lost. Reading back is therefore compared with 10.13.
    control.mo_Clear_Distance.set(10.126, 20.0);
    control.get_unit().set_current(1);
    control.set_mmVisible(1);
    ASSERT_EQ(control.profile_io(1), 1);
    EXPECT_EQ(ini_read("DrawCtl", "sw_sh", "", nullptr), "5940.000000, 4200.000000");
    EXPECT_EQ(ini_read("DrawCtl", "scale", "", nullptr), "100");
    EXPECT_EQ(ini_read("DrawCtl", "paper", "", nullptr), "594, 420");
    EXPECT_EQ(ini_read("DrawCtl", "mo_Clear_Distance", "", nullptr), "10.13, 20.00");

    // A second controller does the reading, so what it holds cannot be left over from the one that
    // wrote.
    CKT_DrawCtl back;
    back.profile_io(0);
    EXPECT_EQ(back.mb_All_Members_Must_Be_Ready, 1);
    EXPECT_DOUBLE_EQ(back.Starting_Point_LT.x, 12.5);
    EXPECT_DOUBLE_EQ(back.Starting_Point_LT.y, -30.25);
    EXPECT_DOUBLE_EQ(back.get_scale(), 100.0);
    EXPECT_DOUBLE_EQ(back.get_dimension().x, 5940.0);
    EXPECT_DOUBLE_EQ(back.get_dimension().y, 4200.0);
    EXPECT_NEAR(back.mo_Clear_Distance.x, 10.13, 1e-9);
    EXPECT_EQ(back.get_unit().inq_current(), 1);
    EXPECT_EQ(back.get_mmVisible(), 1);
}

// A hand-edited layout value that is no number within ±1e7 cm (1e308
// reached the DXF header as inf) gives the fresh profile's default, said
// with its section and key: not the value the controller held (a column
// controller's -150 would be written back where a new installation starts
// at 50).
TEST_F(DrawCtlBase, LayoutValuesThatAreNoNumbersAreNamedAndNotTaken) {
    // The starting point has a key for each coordinate, the clear distance one key for both. A
    // pair with one bad or missing half, such as "nan, 5" or "5", is refused as a whole.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Starting_Point_LT.y", "1e308"}, {"Starting_Point_LT.y", "nan"},  {"Starting_Point_LT.x", "-inf"},
        {"Starting_Point_LT.x", "12abc"}, {"mo_Clear_Distance", "5, 1e300"},
        {"mo_Clear_Distance", "nan, 5"},  {"mo_Clear_Distance", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // A null key removes the whole section, as with WritePrivateProfileString. Otherwise the
        // bad value of the case before would stay under its own key and add a second report.
        WritePrivateProfileStringKT("DrawCtl", nullptr, nullptr, nullptr);
        put("DrawCtl", c.key, c.value);
        CKT_DrawCtl control;
        // These values are valid but are not the defaults, so the checks can tell a setting put to
        // its default from one merely left alone.
        control.Starting_Point_LT.set(3.0, -7.0);
        control.mo_Clear_Distance.set(4.0, 6.0);
        // The capture has to exist before the profile is read, since it collects the reports made
        // during that call.
        CVORN_Diagnostics::Capture capture;
        control.profile_io(0);
        const bool start = std::string(c.key).rfind("Starting", 0) == 0;
        EXPECT_DOUBLE_EQ(control.Starting_Point_LT.x, 0.0);
        EXPECT_DOUBLE_EQ(control.Starting_Point_LT.y, 50.0);
        EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.x, 5.0);
        EXPECT_DOUBLE_EQ(control.mo_Clear_Distance.y, 5.0);
        // Keys absent from the section take their defaults silently. Only the one bad value may be
        // reported.
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].kind, CVORN_Diagnostics::kWarning);
        // rfind with position 0 tests for a prefix. The first case must begin with "[DrawCtl]
        // Starting_Point_LT.y=1e308: ".
        EXPECT_EQ(capture.reports()[0].text.rfind(std::string("[DrawCtl] ") + c.key + "=" + c.value + ": ", 0), 0u)
            << capture.reports()[0].text;
        EXPECT_NE(capture.reports()[0].text.find("改用預設"), std::string::npos) << capture.reports()[0].text;
    }
}

// A line row has eight fields: four colour components, colour number, pattern, width and layer. A
// text row has eleven: four components, colour number, two sizes, two codes, the string and the
// layer. The version key written beside them tells a later read which layout to expect.
TEST_F(DrawCtlBase, AttributeRowsOfThisVersionReadBackWholly) {
    std::vector<CTALM_Entity_Attribute> table = two_attributes();
    CTALM_Entity_Attribute& line = table[0];
    line.mf_Red = 0.25f, line.mf_Green = 0.5f, line.mf_Blue = 0.75f, line.mf_Alpha = 0.5f;
    line.ml_Colour = 3, line.mu_LinePattern = 1, line.mu_LineWidth = 4, line.mo_Layer = "S-Frame";
    CTALM_Entity_Attribute& text = table[1];
    text.mf_Red = 1.0f, text.mf_Green = 0.0f, text.mf_Blue = 0.5f, text.mf_Alpha = 1.0f;
    text.ml_Colour = 2, text.mf_TextSize1 = 0.3f, text.mf_TextSize2 = 0.45f, text.ml_Code1 = 5, text.ml_Code2 = 1;
    text.mo_Text = "TXT", text.mo_Layer = "S-Text";
    ASSERT_EQ(CKT_DrawCtl::profile_io_TALM(1, "DrawCtl_Test", table), 1);
    EXPECT_EQ(ini_read("DrawCtl_Test", "version", "", nullptr), "20171120");
    EXPECT_EQ(ini_read("DrawCtl_Test", "BEAM_TALM_ENTITY_Sheet_Boundary", "", nullptr),
              "0.250000,0.500000,0.750000,0.500000,3,1,4,S-Frame");
    EXPECT_EQ(ini_read("DrawCtl_Test", "BEAM_TALM_ENTITY_Text", "", nullptr),
              "1.000000,0.000000,0.500000,1.000000,2,0.300000,0.450000,5,1,TXT,S-Text");

    std::vector<CTALM_Entity_Attribute> back = two_attributes();
    // The layers are blanked because two_attributes fills them in; the names found afterwards must
    // come from the profile.
    back[0].mo_Layer = back[1].mo_Layer = "";
    ASSERT_EQ(CKT_DrawCtl::profile_io_TALM(0, "DrawCtl_Test", back), 1);
    EXPECT_FLOAT_EQ(back[0].mf_Red, 0.25f);
    EXPECT_FLOAT_EQ(back[0].mf_Blue, 0.75f);
    EXPECT_FLOAT_EQ(back[0].mf_Alpha, 0.5f);
    EXPECT_EQ(back[0].ml_Colour, 3);
    EXPECT_EQ(back[0].mu_LinePattern, 1);
    EXPECT_EQ(back[0].mu_LineWidth, 4);
    EXPECT_EQ(back[0].mo_Layer, "S-Frame");
    EXPECT_FLOAT_EQ(back[1].mf_Blue, 0.5f);
    EXPECT_EQ(back[1].ml_Colour, 2);
    EXPECT_FLOAT_EQ(back[1].mf_TextSize1, 0.3f);
    EXPECT_FLOAT_EQ(back[1].mf_TextSize2, 0.45f);
    EXPECT_EQ(back[1].ml_Code1, 5);
    EXPECT_EQ(back[1].ml_Code2, 1);
    EXPECT_EQ(back[1].mo_Text, "TXT");
    EXPECT_EQ(back[1].mo_Layer, "S-Text");
}

// Rows as older versions wrote them.
TEST_F(DrawCtlBase, AttributeRowsOfOlderVersions) {
    // Each case gives one line row and one text row in the layout of its version, with the values
    // expected from them. Where a layout has no alpha, 1.0 is expected; where it has no layer or
    // string, the value from two_attributes stays. Blanks after commas are dropped, so " L1" reads
    // as "L1".
    struct Case {
        const char* version;  // null: no version key
        const char* line_key;
        const char* line_row;
        const char* text_key;
        const char* text_row;
        float alpha;  // the line's fourth colour component after reading
        long colour, pattern, width;
        const char* line_layer;
        float size1;
        long code1;
        const char* text, *text_layer;
    } cases[] = {
        // No version: rows under "Entity_Attribute<index>", lines in six fields.
        {nullptr, "Entity_Attribute0", "0.1,0.2,0.3,4,1,2", "Entity_Attribute1", "0.5, 0.6, 0.7, 6, 0.25, 0.5, 3, 4",
         1.0f, 4, 1, 2, "Sheet", 0.25f, 3, "", "Text"},
        // 20110404: six line fields; texts in nine, the last the text string.
        {"20110404", "BEAM_TALM_ENTITY_Sheet_Boundary", "0.1,0.2,0.3,5,0,3", "BEAM_TALM_ENTITY_Text",
         "0.5, 0.6, 0.7, 6, 0.25, 0.5, 3, 4, ABC", 1.0f, 5, 0, 3, "Sheet", 0.25f, 3, "ABC", "Text"},
        // 20160924: the alpha component too; texts with their string, no layer.
        {"20160924", "BEAM_TALM_ENTITY_Sheet_Boundary", "0.1,0.2,0.3,0.4,7,1,1", "BEAM_TALM_ENTITY_Text",
         "0.5, 0.6, 0.7, 0.8, 6, 0.25, 0.5, 3, 4, XY", 0.4f, 7, 1, 1, "Sheet", 0.25f, 3, "XY", "Text"},
        // A line pattern the drawings do not know reads as continuous.
        {"20171120", "BEAM_TALM_ENTITY_Sheet_Boundary", "0.1, 0.2, 0.3, 0.4, 7, 99, 1, L1", "BEAM_TALM_ENTITY_Text",
         "0.5, 0.6, 0.7, 0.8, 6, 0.25, 0.5, 3, 4, XY, L2", 0.4f, 7, 0, 1, "L1", 0.25f, 3, "XY", "L2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no version");
        // A section for each version keeps the rows of one layout from being found while another
        // is read. The case without a version key uses "Old_0".
        const std::string section = std::string("Old_") + (c.version ? c.version : "0");
        if (c.version) put(section.c_str(), "version", c.version);
        put(section.c_str(), c.line_key, c.line_row);
        put(section.c_str(), c.text_key, c.text_row);
        std::vector<CTALM_Entity_Attribute> table = two_attributes();
        ASSERT_EQ(CKT_DrawCtl::profile_io_TALM(0, section.c_str(), table), 1);
        EXPECT_FLOAT_EQ(table[0].mf_Red, 0.1f);
        EXPECT_FLOAT_EQ(table[0].mf_Blue, 0.3f);
        EXPECT_FLOAT_EQ(table[0].mf_Alpha, c.alpha);
        EXPECT_EQ(table[0].ml_Colour, c.colour);
        EXPECT_EQ(table[0].mu_LinePattern, c.pattern);
        EXPECT_EQ(table[0].mu_LineWidth, c.width);
        EXPECT_EQ(table[0].mo_Layer, c.line_layer);
        EXPECT_FLOAT_EQ(table[1].mf_Red, 0.5f);
        EXPECT_FLOAT_EQ(table[1].mf_Blue, 0.7f);
        EXPECT_EQ(table[1].ml_Colour, 6);
        EXPECT_FLOAT_EQ(table[1].mf_TextSize1, c.size1);
        EXPECT_FLOAT_EQ(table[1].mf_TextSize2, 0.5f);
        EXPECT_EQ(table[1].ml_Code1, c.code1);
        EXPECT_EQ(table[1].ml_Code2, 4);
        EXPECT_EQ(table[1].mo_Text, c.text);
        EXPECT_EQ(table[1].mo_Layer, c.text_layer);
    }
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
}

TEST_F(DrawCtlBase, AttributeRowsOfUnreadableVersionsKeepTheDefaults) {
    // A version below the keyed rows: said once, nothing read.
    put("Ancient", "version", "1000");
    put("Ancient", "Entity_Attribute0", "0.1,0.2,0.3,4,1,2");
    // Rows are present under both the indexed and the named key, so untouched defaults show that
    // neither form was read.
    put("Ancient", "BEAM_TALM_ENTITY_Sheet_Boundary", "0.1,0.2,0.3,4,1,2");
    std::vector<CTALM_Entity_Attribute> table = two_attributes();
    std::vector<CVORN_Diagnostics::Capture::Report> records;
    {
        CVORN_Diagnostics::Capture capture;
        // An unreadable old version returns 0, while the newer version below returns 1 although
        // its rows are skipped as well. A result of 1 therefore does not mean that any row was
        // taken.
        EXPECT_EQ(CKT_DrawCtl::profile_io_TALM(0, "Ancient", table), 0);
        records = capture.reports();
    }
    EXPECT_FLOAT_EQ(table[0].mf_Red, 1.0f);
    EXPECT_EQ(table[0].ml_Colour, 7);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "SNG: abort at CKT_DrawCtl::profile_io_TALM Ancient");

    // A newer version than this program knows: the rows are not read.
    put("Future", "version", "20300101");
    put("Future", "BEAM_TALM_ENTITY_Sheet_Boundary", "0.1,0.2,0.3,0.4,4,1,2,X");
    table = two_attributes();
    EXPECT_EQ(CKT_DrawCtl::profile_io_TALM(0, "Future", table), 1);
    EXPECT_FLOAT_EQ(table[0].mf_Red, 1.0f);
    EXPECT_EQ(table[0].mo_Layer, "Sheet");

    // A missing row leaves its attribute; a kind other than line or text
    // ends the table.
    put("Partial", "version", "20171120");
    put("Partial", "BEAM_TALM_ENTITY_Text", "0.5,0.6,0.7,0.8,6,0.25,0.5,3,4,T,L");
    table = two_attributes();
    // Kind 2 stands first, so reading stops before the text attribute and its row is not taken
    // although the profile has it. With the kinds restored below, the missing line row is passed
    // over and the text row is read.
    table[0].ml_Kind = 2;
    EXPECT_EQ(CKT_DrawCtl::profile_io_TALM(0, "Partial", table), 1);
    EXPECT_FLOAT_EQ(table[1].mf_Red, 1.0f);
    table = two_attributes();
    EXPECT_EQ(CKT_DrawCtl::profile_io_TALM(0, "Partial", table), 1);
    EXPECT_FLOAT_EQ(table[0].mf_Red, 1.0f);
    EXPECT_FLOAT_EQ(table[1].mf_Red, 0.5f);
}

TEST_F(DrawCtlBase, EntityAttributesByIndex) {
    CKT_DrawCtl control;
    control.get_array_entity_attribute() = two_attributes();
    EXPECT_EQ(control.get_entity_attribute(1).mo_Key, "BEAM_TALM_ENTITY_Text");
    // The call gives a reference into the controller's table, not a copy, so changes through it
    // reach the drawings' attributes. Such a reference must not be kept across a replacement of
    // the table.
    EXPECT_EQ(&control.get_entity_attribute(0), &control.get_array_entity_attribute()[0]);
    // An index below zero or past the end gives an attribute with an empty key. For the two
    // entries here, 2 is the first index outside.
    for (long outside : {-1L, 2L, 100L}) EXPECT_TRUE(control.get_entity_attribute(outside).mo_Key.IsEmpty());
}

TEST_F(DrawCtlBase, OnlySheetsAreTakenAndTheNameCountsThem) {
    CKT_DrawCtl control;
    CKT_Draw other;
    // The result is 1 even though the record is not taken, so it says nothing about ownership. The
    // drawing stands on the stack and must keep no father.
    EXPECT_EQ(control.add_record(&other), 1);
    EXPECT_TRUE(control.get_DrawSheets().empty());
    EXPECT_EQ(other.get_father(), nullptr);
    add_sheet(control);
    add_sheet(control);
    CString name;
    control.get_name_display(name);
    EXPECT_EQ(name, "?圖 2");
    control.empty();
    control.get_name_display(name);
    EXPECT_EQ(name, "?圖 0");
}

// A sheet with drawings whose starting points are given.
struct SheetWithDrawings {
    // The order of these members matters: the sheet's initialiser uses the control, which must be
    // built first. The drawings are handed to the sheet, and the vector only keeps pointers in the
    // order they were added.
    CKT_DrawCtl control;
    CKT_DrawSheet* sheet = add_sheet(control);
    std::vector<CKT_Draw*> drawings;
    explicit SheetWithDrawings(std::vector<MKT_Vector2d> starts) {
        for (const MKT_Vector2d& p : starts) {
            auto* d = new CKT_Draw;
            d->set_starting_point(p.x, p.y);
            sheet->add_record(d);
            drawings.push_back(d);
        }
    }
};

// Mode 1 centres across, 2 up and down, 3 both; other values move nothing. The drawings cover 1000
// x 500 from (100, 50), so the shift is (3200 - 1000) / 2 - 100 = 1000 in x and (2400 - 500) / 2 -
// 50 = 900 in y.
TEST_F(DrawCtlBase, CentringMovesEveryDrawingByTheSameAmount) {
    struct Case {
        long mode;
        double dx, dy;
    } cases[] = {
        {0, 0.0, 0.0},       {1, 1000.0, 0.0},  {2, 0.0, 900.0},
        {3, 1000.0, 900.0},  {4, 0.0, 0.0},     {-1, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // A new sheet for each case, since centring changes the starting points and shifts would
        // add up.
        SheetWithDrawings s({{100.0, 50.0}, {600.0, 300.0}});
        // Placed: x from 100 to 1100, y from 50 to 550 on a 3200 x 2400 sheet.
        s.sheet->do_centering(c.mode, 3200.0, 2400.0, 100.0, 50.0, 1100.0, 550.0);
        EXPECT_DOUBLE_EQ(s.drawings[0]->get_starting_point().x, 100.0 + c.dx) << c.mode;
        EXPECT_DOUBLE_EQ(s.drawings[0]->get_starting_point().y, 50.0 + c.dy) << c.mode;
        EXPECT_DOUBLE_EQ(s.drawings[1]->get_starting_point().x, 600.0 + c.dx) << c.mode;
        EXPECT_DOUBLE_EQ(s.drawings[1]->get_starting_point().y, 300.0 + c.dy) << c.mode;
    }
    SheetWithDrawings empty({});
    empty.sheet->do_centering(3, 3200.0, 2400.0, 0.0, 0.0, 10.0, 10.0);
    EXPECT_EQ(empty.sheet->is_empty(), 1);
}

TEST_F(DrawCtlBase, SheetSizeFrameAndRemovingItsDrawings) {
    SheetWithDrawings s({{0.0, 0.0}, {10.0, 0.0}});
    // The size is set on the controller only; the sheet gets it from the controller it belongs to.
    s.control.set_sheet_data(841.0, 594.0);
    double w = 0.0, h = 0.0;
    s.sheet->get_dimension(w, h);
    EXPECT_DOUBLE_EQ(w, 841.0);
    EXPECT_DOUBLE_EQ(h, 594.0);
    EXPECT_EQ(s.sheet->get_rect().get_name(), "rect");
    EXPECT_EQ(s.sheet->get_rect().get_father(), s.sheet);
    EXPECT_EQ(s.sheet->is_empty(), 0);

    // Removing the drawings detaches them without destroying them. They can still be asked for
    // their father, and whoever removed them has to delete them.
    s.sheet->remove_members();
    EXPECT_EQ(s.sheet->is_empty(), 1);
    for (CKT_Draw* d : s.drawings) {
        EXPECT_EQ(d->get_father(), nullptr);
        delete d;  // the caller took them over
    }

    CKT_DrawSheet alone;
    // w and h still hold 841 and 594 from above, so the zeros show that a sheet without a
    // controller writes both values rather than leaving them.
    alone.get_dimension(w, h);
    EXPECT_DOUBLE_EQ(w, 0.0);
    EXPECT_DOUBLE_EQ(h, 0.0);
    std::vector<CString> lines;
    alone.create_table_DrawSpan(0, ",", 1, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(alone.create_ACAD_drawing("x.dxf", nullptr, "", ""), 0);
}

// A parameter set as the drawing kinds derive it.
class Parameters : public CKT_Parameters {};

TEST_F(DrawCtlBase, CommonParametersBuiltInAndProfileValues) {
    Parameters p;
    EXPECT_EQ(p.Centering, 0);
    EXPECT_DOUBLE_EQ(p.Indent_Top_Down, 1.0);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale_TxtW, 0.4);
    ASSERT_EQ(CKT_Parameters::mo_Names_Centering.size(), 4u);
    EXPECT_EQ(CKT_Parameters::mo_Names_Centering[3], "四邊置中");
    ASSERT_EQ(CKT_Parameters::mo_Names_Summery_Method.size(), 6u);
    EXPECT_EQ(CKT_Parameters::mo_Names_Summery_Method[5], "不顯示");
    ASSERT_EQ(CKT_Parameters::mo_Names_Hoop_Type.size(), 3u);
    EXPECT_EQ(CKT_Parameters::mo_Names_Hoop_Type[2], "矩形框");

    p.Centering = 3, p.ml_Type_Stirrup = 2, p.md_Rebar_Diameter_Scale = 2.0;
    // Only some settings go back to their built-in values here. Code that needs the stirrup and
    // diameter settings reset must do it separately or read a profile.
    p.init_30();
    EXPECT_EQ(p.Centering, 0);
    EXPECT_EQ(p.ml_Type_Stirrup, 2);  // init_30 leaves the stirrup and diameter settings
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale, 2.0);

    // A fresh profile section.
    p.profile_io(0, "Params");
    EXPECT_EQ(p.ml_Type_Stirrup, 0);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale, 1.0);
    // The empty profile's default of 1.0 replaces the built-in 0.4 checked at the start, so the
    // text width factor depends on whether a profile was read.
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale_TxtW, 1.0);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Hoop_Clear_Distance, 0.0);

    // Each value differs from both the built-in one and the profile's default where these are
    // checked above, so a setting that was not written or not read would show.
    p.Centering = 2, p.Summery_Method = 4, p.Indent_Top_Down = 2.5, p.Indent_Left_Right = 0.75;
    p.ml_Type_Stirrup = 1, p.md_Rebar_Diameter_Scale = 1.5, p.md_Rebar_Diameter_Scale_TxtW = 0.6;
    p.md_Rebar_Hoop_Clear_Distance = 0.2;
    ASSERT_EQ(p.profile_io(1, "Params"), 1);
    EXPECT_EQ(ini_read("Params", "Indent_Top_Down", "", nullptr), "2.500000");
    Parameters back;
    back.profile_io(0, "Params");
    EXPECT_EQ(back.Centering, 2);
    EXPECT_EQ(back.Summery_Method, 4);
    EXPECT_DOUBLE_EQ(back.Indent_Top_Down, 2.5);
    EXPECT_DOUBLE_EQ(back.Indent_Left_Right, 0.75);
    EXPECT_EQ(back.ml_Type_Stirrup, 1);
    EXPECT_DOUBLE_EQ(back.md_Rebar_Diameter_Scale, 1.5);
    EXPECT_DOUBLE_EQ(back.md_Rebar_Diameter_Scale_TxtW, 0.6);
    EXPECT_DOUBLE_EQ(back.md_Rebar_Hoop_Clear_Distance, 0.2);
}

}  // namespace
