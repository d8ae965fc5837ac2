// The beam drawing parameters and the four format records: built-in values,
// the profile's defaults and texts, copies, the dialog rows, the span sizes
// of the formats and the SRC column names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CKT_DrawBeams_Parameters.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_DLGx.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

// Loads, stores, copies and edits the beam drawing settings against a profile in a temporary
// folder, whose path reaches the code through an environment variable. profile_io(0) reads a
// record and profile_io(1) writes it; the tests look at the fields after a read and, through
// value(), at the raw texts after a write. The parameters pass both calls on to the format records
// they hold, which other tests also run alone under section names of their own. Dialog tests bind
// rows to live objects, set a row's text and, where a row drives something else, send OnGridNotify
// afterwards.
constexpr const char* kSection = "DrawBeams Parameters";

// A fresh fixture is built for each test, so the profile starts empty and nothing stored by one
// test can be read by the next.
class DrawBeamsParameters : public ::testing::Test {
protected:
    // The last argument lets setenv replace a path already present in the environment; without it
    // a developer's own setting would stay in force and be read and written by the tests.
    void SetUp() override { ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1); }
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    static std::string value(const char* key, const char* section = kSection) {
        return ini_read(section, key, "<none>", nullptr).GetString();
    }
    // Constructed before SetUp asks it for a path and destroyed after TearDown has cleared the
    // variable.
    vorn_test::TempDir m_dir;
};

TEST_F(DrawBeamsParameters, AnEmptyProfileGivesTheProfileDefaults) {
    CKT_DrawBeams_Parameters p;
    // Set by hand so that the 0 expected below can only come from the load.
    p.Nesting_LowestFloor_First = 1;
    ASSERT_EQ(p.profile_io(0), 1);
    EXPECT_EQ(p.scope.m_Girder, 1);
    EXPECT_EQ(p.nesting_method, 0);
    EXPECT_EQ(p.Nesting_LowestFloor_First, 0);  // 1 built in, 0 in the profile
    EXPECT_EQ(p.Nesting_Merge_Sheets, 1);
    EXPECT_EQ(p.main.mb_Show_Middle_If_LMR_Equal_S, 1);
    EXPECT_EQ(p.mb_MainBar_Show_1_If_LM_Or_MR_Equal, 1);
    EXPECT_EQ(p.mb_Draw_Wall, 0);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Round_Off_Cutting_Length, 0.0);
    EXPECT_DOUBLE_EQ(p.md_Stirrup_HLine_To_Btm_or_Top, 4.0);
    EXPECT_DOUBLE_EQ(p.md_Stirrup_Dis_VLine_End_To_Major, 0.005);
    EXPECT_DOUBLE_EQ(p.md_Torsion_Text_DX_VLine_To_Corner, 1.0);
    EXPECT_DOUBLE_EQ(p.md_Length_Torsion_Text_Guide, 1.0);
    EXPECT_TRUE(p.mo_Stirrup_SetNumber_Str.IsEmpty());
    EXPECT_DOUBLE_EQ(p.md_Column_Extension, 0.5);
    EXPECT_DOUBLE_EQ(p.md_Y_Arrow, 0.035);
    EXPECT_DOUBLE_EQ(p.rebar_cut.girder.btm_inner, 0.2);
    EXPECT_DOUBLE_EQ(p.rebar_cut.beam.top_outer, 0.25);
    EXPECT_EQ(p.rebar_cut.girder.TB_extend.m_Table_ID2Len.size(), 3u);
    EXPECT_DOUBLE_EQ(p.rebar_cut.girder.TB_extend.m_Table_ID2Len.at("#10"), 30.0);
    EXPECT_EQ(p.DrawName.FloorGroup.mo_Format, "(%s)");
    EXPECT_EQ(p.DrawName.FloorGroup.mo_Middle_Str, "~");
    // Both order and letter case count: "B" and "b", or "FG" and "Fg", are separate headers.
    EXPECT_EQ(p.mo_Ordering_Table_Ascending_Header,
              (std::vector<CString>{"B", "G", "b", "FB", "FG", "fb", "Fg"}));
    EXPECT_DOUBLE_EQ(p.splice.mo_IndentBT.x, 20.0);
    EXPECT_DOUBLE_EQ(p.splice.md_Dy_Right, 5.0);
    EXPECT_EQ(p.mo_Stirrup_HLine_LCS.get_value(), 0);
    EXPECT_EQ(p.mo_Format_Drawing.get_value(), CKT_DrawBeams_Parameters::FORMAT_CONTINUOUS);
    // The cut-off rules named by the defaults.
    EXPECT_EQ(CKT_DrawBeams_Parameters::mo_Girder_Rebar_Cutting_Position_Types.at(
                  static_cast<size_t>(p.ml_Girder_Rebar_Cutting_Position)),
              "max(Ln1,Ln2)*0.3 >= f x Ld");
    EXPECT_EQ(CKT_DrawBeams_Parameters::mo_Beam_Rebar_Cutting_Position_Types.at(
                  static_cast<size_t>(p.ml_Beam_Rebar_Cutting_Position)),
              "max(Ln1,Ln2)*0.3 >= f x Ld");
    // The records it holds read theirs.
    double w = 0, h = 0;
    // w and h start at 0, so the sizes checked next must have been filled in by the call.
    p.get_Section1().cal_span_dimension(w, h);
    EXPECT_DOUBLE_EQ(w, 150.0);
    EXPECT_DOUBLE_EQ(h, 200.0);
    // The blank at the end belongs to the text; a read that trimmed it would fail here.
    EXPECT_EQ(p.get_Section1().m_Str_TopBtm[0], "TOP ");
    EXPECT_EQ(p.get_Coupler2Column().get_Keys_Text(), "SRC;ST");
}

// Without a load the constructor's values stand, and several differ from the profile's:
// mb_Draw_Wall is 1 here and 0 after a load, the cutting length rounding 5.0 against 0.0. Code
// that skips profile_io(0) therefore draws with other settings.
TEST_F(DrawBeamsParameters, BuiltInValuesAndWhatInit30Leaves) {
    CKT_DrawBeams_Parameters p;
    EXPECT_EQ(p.Nesting_LowestFloor_First, 1);
    EXPECT_EQ(p.main.mb_Show_Middle_If_LMR_Equal_S, 0);
    EXPECT_EQ(p.mb_Draw_Wall, 1);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Round_Off_Cutting_Length, 5.0);
    EXPECT_DOUBLE_EQ(p.md_Stirrup_Dis_VLine_End_To_Major, 0.006);
    EXPECT_EQ(p.mo_Stirrup_SetNumber_Str, "x");
    EXPECT_EQ(p.Centering, 0);
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale_TxtW, 0.4);

    // The first six fields changed here must survive init_30, while md_Len_Anchor and
    // mb_Draw_Wall, changed last, must go back to 30.0 and 1. Resetting more fields in init_30
    // would discard choices made before the call.
    p.scope.m_Beam = 0;
    p.nesting_method = 1;
    p.splice.md_RectH = 7.0;
    p.md_Min_Neg_Ld_Factor = 1.3;
    p.stirrup.m_Show_Num_M = 1;
    p.mb_Stirrup_Range_To_HLine = 0;
    p.md_Len_Anchor = 99.0;
    p.mb_Draw_Wall = 0;
    p.init_30();
    EXPECT_EQ(p.scope.m_Beam, 0);
    EXPECT_EQ(p.nesting_method, 1);
    EXPECT_DOUBLE_EQ(p.splice.md_RectH, 7.0);
    EXPECT_DOUBLE_EQ(p.md_Min_Neg_Ld_Factor, 1.3);
    EXPECT_EQ(p.stirrup.m_Show_Num_M, 1);
    EXPECT_EQ(p.mb_Stirrup_Range_To_HLine, 0);
    EXPECT_DOUBLE_EQ(p.md_Len_Anchor, 30.0);
    EXPECT_EQ(p.mb_Draw_Wall, 1);
    ASSERT_EQ(CKT_DrawBeams_Parameters::mo_Types_Dimension_Arrow.size(), 2u);
    // The position is checked along with the text, because rows of such tables are picked by
    // index.
    EXPECT_EQ(CKT_DrawBeams_Parameters::mo_Torsion_Rebar_Text_Types[1], "2x3-#4");
    EXPECT_EQ(CKT_DrawBeams_Parameters::mo_Torsion_Rebar_EndPt_Types[1], "支撐邊皮");
}

// One object writes, the raw texts are compared, then a second object reads. The middle step
// catches a mistake that writer and reader share, which a plain round trip would hide.
TEST_F(DrawBeamsParameters, WrittenTextsAndReadBack) {
    CKT_DrawBeams_Parameters p;
    // Loading first puts the untouched fields at the profile's defaults, so the later store does
    // not write built-in values such as mb_Draw_Wall 1.
    p.profile_io(0);
    p.nesting_method = 1;
    p.mo_Dim_LD.clear_dis = 0.125;
    p.md_Torsion_Btm_Slab_Distance = 12.5;
    p.splice.mo_IndentBT.set(15.0, 25.5);
    // The text is a run of name=length pairs, each closed by a semicolon. The assignment replaces
    // the whole table, and the next line adds a fourth bar to it.
    p.rebar_cut.girder.TB_extend.m_Table_ID2Len = CKT_DrawBeams_Parameters::Table_ID2Len_from_text("#8=30;#9=30;#10=30;");
    p.rebar_cut.girder.TB_extend.m_Table_ID2Len["#11"] = 42.5;
    p.mo_Ordering_Table_Ascending_Header = {"G", "B"};
    p.DrawName.FloorGroup.mo_Format = "[%s]";
    p.mo_Stirrup_HLine_LCS.set_value(-1);
    p.mo_Format_Drawing.set_value(CKT_DrawBeams_Parameters::FORMAT_SECTION3);
    // The getter returns a reference to the record inside p, so this change is stored by
    // p.profile_io(1) below.
    p.get_Section1().m_Str_Stirrup = "HOOP";
    p.get_Coupler2Column().set_Keys_Text("SRC;ST;CFT");
    p.mo_Format_Section3.md_W_Section = 100.0;
    ASSERT_EQ(p.profile_io(1), 1);

    EXPECT_EQ(value("nesting_method"), "1");
    // The number of decimals depends on the key: five here, three for the splice, six for
    // md_X_Arrow. A finer value is rounded when stored and does not come back exactly.
    EXPECT_EQ(value("mo_Dim_LD.clear_dis"), "0.12500");
    EXPECT_EQ(value("md_Torsion_Btm_Slab_Distance"), "12.50000");
    // A point takes one key, its two numbers joined by a comma and a blank.
    EXPECT_EQ(value("splice.mo_IndentBT"), "15.000, 25.500");
    EXPECT_EQ(value("splice.md_RectH"), "20.000");
    EXPECT_EQ(value("md_X_Arrow"), "0.200000");
    // Keys in text order: #10 before #11 before #8 before #9.
    EXPECT_EQ(value("rebar_cut.girder.TB_extend.m_Table_ID2Len"), "#10=30.000;#11=42.500;#8=30.000;#9=30.000;");
    EXPECT_EQ(value("mo_Ordering_Table_Ascending_Header"), "G, B");
    EXPECT_EQ(value("mo_Stirrup_HLine_LCS"), "-1");
    // A choice is stored as its number, not its caption, so renaming a caption leaves old profiles
    // readable.
    EXPECT_EQ(value("mo_Format_Drawing"), "1");
    EXPECT_EQ(value("Centering"), "0");
    // The coupler record writes to a section of its own, the parent's name plus a dot and its
    // class name, whereas md_W_Section of the Section3 record lands in the parent's section.
    EXPECT_EQ(value("mo_Keys_Frame_Section", "DrawBeams Parameters.CVORN_BIM_DrawSpan_Coupler2Column"),
              "SRC;ST;CFT");
    EXPECT_EQ(value("md_W_Section"), "100.000000");
    // An empty text has no key: its default is read back.
    EXPECT_EQ(value("mo_Stirrup_Connecting_Str"), "<none>");

    CKT_DrawBeams_Parameters back;
    ASSERT_EQ(back.profile_io(0), 1);
    EXPECT_EQ(back.nesting_method, 1);
    EXPECT_DOUBLE_EQ(back.mo_Dim_LD.clear_dis, 0.125);
    EXPECT_DOUBLE_EQ(back.splice.mo_IndentBT.y, 25.5);
    EXPECT_DOUBLE_EQ(back.rebar_cut.girder.TB_extend.m_Table_ID2Len.at("#11"), 42.5);
    EXPECT_EQ(back.mo_Ordering_Table_Ascending_Header, (std::vector<CString>{"G", "B"}));
    EXPECT_EQ(back.DrawName.FloorGroup.mo_Format, "[%s]");
    EXPECT_EQ(back.mo_Stirrup_HLine_LCS.get_value(), -1);
    EXPECT_EQ(back.mo_Format_Drawing.get_value(), CKT_DrawBeams_Parameters::FORMAT_SECTION3);
    EXPECT_EQ(back.get_Section1().m_Str_Stirrup, "HOOP");
    // "CFT50" matches only through the key CFT, which the default "SRC;ST" lacks, so a match shows
    // that the changed list was read back.
    EXPECT_TRUE(back.get_Coupler2Column().is_SRC_name("CFT50"));
    EXPECT_DOUBLE_EQ(back.mo_Format_Section3.md_W_Section, 100.0);
}

TEST_F(DrawBeamsParameters, FloorGroupNameStyleIsAlwaysReadAsZero) {
    for (const char* stored : {"0", "1", "7"}) {
        // Written straight to the profile, so the load meets values that a store might not
        // produce.
        ASSERT_EQ(ini_write(kSection, "DrawName.FloorGroup.mo_Style", nullptr, "%s", stored), 1);
        CKT_DrawBeams_Parameters p;
        p.profile_io(0);
        EXPECT_EQ(p.DrawName.FloorGroup.mo_Style.get_value(), 0) << stored;
    }
}

// A format is taken when it holds exactly one text conversion. A width as in "%-6s" and the
// literal "%%" are allowed; a second "%s", another conversion, none at all or an unfinished "%" at
// the end is refused.
TEST_F(DrawBeamsParameters, FloorGroupNameFormatsMustHoldOneText) {
    struct Case {
        const char* format;
        bool taken;
    } cases[] = {
        {"(%s)", true},   {"[%s]", true},  {"%-6s", true}, {"100%% %s", true}, {"%s", true},
        {"%s~%s", false}, {"(%d)", false}, {"(%n)", false}, {"plain", false},  {"%s%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(CKT_DrawBeams_Parameters::is_FloorGroup_Format(c.format), c.taken);
        // The candidate is passed as an argument to "%s", so its own percent signs reach the
        // profile unchanged instead of being interpreted.
        ASSERT_EQ(ini_write(kSection, "DrawName.FloorGroup.mo_Format", nullptr, "%s", c.format), 1);
        // Must exist before the load to catch its reports, and is made anew for each case so that
        // counts do not add up across cases.
        CVORN_Diagnostics::Capture capture;
        CKT_DrawBeams_Parameters p;
        p.profile_io(0);
        // A refused format is replaced by the default "(%s)", not kept or emptied.
        EXPECT_EQ(p.DrawName.FloorGroup.mo_Format, c.taken ? c.format : "(%s)");
        const auto reports = capture.reports();
        if (c.taken) {
            EXPECT_TRUE(reports.empty());
        } else {
            // ASSERT, since reports[0] is read next. The single report must name both the key and
            // the refused text, so that a user can find the entry to change.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].text.find("DrawName.FloorGroup.mo_Format"), std::string::npos);
            EXPECT_NE(reports[0].text.find(c.format), std::string::npos);
        }
    }
}

// Copy construction and assignment must both duplicate the format records; if two objects shared
// one, an edit to either would show up in the other.
TEST_F(DrawBeamsParameters, ACopyOwnsItsOwnFormatRecords) {
    CKT_DrawBeams_Parameters p;
    p.md_Cover_SC = 6.0;
    p.get_Section1().m_Str_Torsion = "SIDE";
    p.get_Coupler2Column().md_Cover = 12.0;
    CKT_DrawBeams_Parameters copy(p);
    EXPECT_DOUBLE_EQ(copy.md_Cover_SC, 6.0);
    EXPECT_EQ(copy.get_Section1().m_Str_Torsion, "SIDE");
    EXPECT_NE(&copy.get_Section1(), &p.get_Section1());
    copy.get_Coupler2Column().md_Cover = 5.0;
    EXPECT_DOUBLE_EQ(p.get_Coupler2Column().md_Cover, 12.0);
    CKT_DrawBeams_Parameters other;
    other = copy;
    // Self-assignment: releasing the target's records before copying would destroy the source too,
    // so 5.0 and "SIDE" must still be there afterwards.
    other = other;
    EXPECT_DOUBLE_EQ(other.get_Coupler2Column().md_Cover, 5.0);
    EXPECT_EQ(other.get_Section1().m_Str_Torsion, "SIDE");
}

TEST_F(DrawBeamsParameters, TheFormatChoiceEnablesTheNestingRow) {
    CKT_DrawBeams_Parameters p;
    CVORN_DLGx dlg;
    p.edit_ui_format(&dlg, 1, 1);
    const CVORN_DlgRow* nesting = nullptr;
    const CVORN_DlgRow* format = nullptr;
    // Rows are found by caption, as ids depend on the order in which the dialog adds them. Find
    // returning 0 means that the caption starts with the text, whatever follows.
    for (long id = 1000; id < 1010; ++id)
        if (const CVORN_DlgRow* r = dlg.dlg_find_row(id)) {
            if (r->caption.Find("1.2 排版方式") == 0) nesting = r;
            if (r->caption == "1.1 繪圖格式") format = r;
        }
    ASSERT_NE(nesting, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(nesting->enabled);
    for (const char* choice : {"2 1斷面", "3 3斷面", "1 連續跨-Taiwan"}) {
        // The row is disabled by hand first, so finding it enabled proves that OnGridNotify did
        // it. Without this line the check would pass on the state left by the previous choice.
        dlg.dlg_enableControl_Item(nesting->id, 0);
        // An empty result means that the text was accepted. The continuous format comes last in
        // the list, which is why it is the value expected after the loop.
        EXPECT_EQ(dlg.dlg_set_row_value(format->id, choice), "") << choice;
        EXPECT_EQ(p.OnGridNotify(&dlg, 22, format->id), 1);
        EXPECT_TRUE(dlg.dlg_find_row(nesting->id)->enabled) << choice;
    }
    EXPECT_EQ(p.mo_Format_Drawing.get_value(), CKT_DrawBeams_Parameters::FORMAT_CONTINUOUS);
    // The result tells whether the notification was handled: 22 on a known row gives 1, while 20
    // on the same row or an id without a row gives 0.
    EXPECT_EQ(p.OnGridNotify(&dlg, 22, nesting->id), 1);
    EXPECT_EQ(p.OnGridNotify(&dlg, 20, nesting->id), 0);
    EXPECT_EQ(p.OnGridNotify(&dlg, 22, 99999), 0);

    // The table format (a drawing's own) leaves the row disabled.
    CKT_DrawBeams_Parameters table;
    table.mo_Format_Drawing.add("table", CKT_DrawBeams_Parameters::FORMAT_TABLE);
    table.mo_Format_Drawing.set_value(CKT_DrawBeams_Parameters::FORMAT_TABLE);
    CVORN_DLGx dlg2;
    table.edit_ui_format(&dlg2, 0, 1);
    ASSERT_NE(dlg2.dlg_find_row(1000), nullptr);
    EXPECT_FALSE(dlg2.dlg_find_row(1000)->enabled);
}

// ---- the format records ---------------------------------------------------------

TEST_F(DrawBeamsParameters, SpanSizesOfTheFormats) {
    CVORN_Format_DrawBeams_Section3 s3;
    CVORN_Format_DrawBeams_TableMOLP table;
    CVORN_Format_DrawBeams_Section1 s1;
    // Only Section1 is loaded, from an empty section that yields its defaults; the sizes of the
    // other two records come from their built-in values.
    ASSERT_EQ(s1.profile_io(0, "Formats"), 1);
    struct Case {
        const char* name;
        double w, h;
    } cases[] = {{"Section3", 360.0, 425.0}, {"TableMOLP", 513.0, 5.0}, {"Section1", 150.0, 200.0}};
    // The name selects the record to measure. A case whose name matches none of the three leaves w
    // and h at 0 and fails.
    for (const Case& c : cases) {
        double w = 0, h = 0;
        if (std::string(c.name) == "Section3") s3.cal_span_dimension(w, h);
        if (std::string(c.name) == "TableMOLP") table.cal_span_dimension(w, h);
        if (std::string(c.name) == "Section1") s1.cal_span_dimension(w, h);
        EXPECT_DOUBLE_EQ(w, c.w) << c.name;
        EXPECT_DOUBLE_EQ(h, c.h) << c.name;
    }
    EXPECT_DOUBLE_EQ(s1.m_Pt_Section_BM.x, 0.5);
    EXPECT_DOUBLE_EQ(s1.m_Pt_Section_BM.y, 0.15);
    EXPECT_EQ(s1.m_Str_TopBtm[1], "BOT ");
    EXPECT_EQ(s1.m_Str_Torsion, "WEB");
}

TEST_F(DrawBeamsParameters, Section3ReadsDefaultsAndAlwaysStoresTheSlab) {
    CVORN_Format_DrawBeams_Section3 s3;
    s3.md_H_Cell_Name = 1.0;
    ASSERT_EQ(s3.profile_io(0, "Formats"), 1);
    EXPECT_DOUBLE_EQ(s3.md_H_Cell_Name, 35.0);
    EXPECT_DOUBLE_EQ(s3.md_W_Dimension_Depth_Foot, 8.0);
    // Both slab values are changed, yet the store writes 10 and 15 whatever the object holds.
    // md_H_Section, stored as 180, shows that other fields are written from the object.
    s3.md_W_Slab_1_Side = 40.0;
    s3.md_W_Slab_Thickness = 25.0;
    s3.md_H_Section = 180.0;
    ASSERT_EQ(s3.profile_io(1, "Formats"), 1);
    EXPECT_EQ(value("md_W_Slab_1_Side", "Formats"), "10.000000");
    EXPECT_EQ(value("md_W_Slab_Thickness", "Formats"), "15.000000");
    EXPECT_EQ(value("md_H_Section", "Formats"), "180.000000");
}

// A name counts when it begins with one of the keys, letter case included: "ST1" begins with ST,
// but "src60" fits neither key. An empty or null name gives 0.
TEST_F(DrawBeamsParameters, SRCColumnNames) {
    CVORN_BIM_DrawSpan_Coupler2Column c;
    c.set_Keys_Text("SRC;ST");
    struct Case {
        const char* text;
        int src;
    } cases[] = {{"SRC60", 1}, {"ST1", 1}, {"C60", 0}, {"src60", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& k : cases) EXPECT_EQ(c.is_SRC_name(k.text), k.src) << (k.text ? k.text : "null");
    // "always" is an ordinary key, not a switch that accepts every column, so "C60" still gives 0.
    c.set_Keys_Text("always");
    EXPECT_EQ(c.is_SRC_name("always"), 1);
    EXPECT_EQ(c.is_SRC_name("C60"), 0);
    // Empty pieces between semicolons are dropped. An empty key would be the beginning of every
    // name and would make all columns match.
    c.set_Keys_Text(";;SRC;");
    EXPECT_EQ(c.mo_Keys_Frame_Section, (std::vector<CString>{"SRC"}));
}

TEST_F(DrawBeamsParameters, CouplerSettingsAndItsDialog) {
    CVORN_BIM_DrawSpan_Coupler2Column c;
    ASSERT_EQ(c.profile_io(0, "P"), 1);
    EXPECT_EQ(c.mb_Enable, 1);
    EXPECT_DOUBLE_EQ(c.md_Cover, 9.0);
    EXPECT_DOUBLE_EQ(c.md_T_Reinforce, 1.4);
    EXPECT_DOUBLE_EQ(c.mo_Coupler_WH.x, 2.5);
    EXPECT_DOUBLE_EQ(c.mo_Coupler_WH.y, 6.0);
    c.mo_Coupler_WH.set(3.8, 6.0);
    c.mb_Coupler_Solid = 0;
    ASSERT_EQ(c.profile_io(1, "P"), 1);
    // This pair has no blank after the comma, unlike splice.mo_IndentBT.
    EXPECT_EQ(value("mo_Coupler_WH", "P.CVORN_BIM_DrawSpan_Coupler2Column"), "3.800,6.000");
    CVORN_BIM_DrawSpan_Coupler2Column back;
    back.profile_io(0, "P");
    // Compared with a tolerance because the number has been through a text of three decimals.
    EXPECT_NEAR(back.mo_Coupler_WH.x, 3.8, 1e-6);
    EXPECT_EQ(back.mb_Coupler_Solid, 0);

    CVORN_DLGx dlg;
    c.edit_ui(&dlg);
    std::vector<CString> captions;
    long keys = 0;
    for (long id = 1000; id < 1010; ++id)
        if (const CVORN_DlgRow* r = dlg.dlg_find_row(id)) {
            // Only the row number is kept, so the check fixes which rows exist and their order but
            // not their wording.
            captions.push_back(r->caption.Left(3));
            if (r->caption.Find("8.5") == 0) keys = id;
        }
    EXPECT_EQ(captions, (std::vector<CString>{"8.1", "8.2", "8.3", "8.4", "8.5", "8.6", "8.7"}));
    ASSERT_NE(keys, 0);
    EXPECT_EQ(dlg.dlg_set_row_value(keys, "always"), "");
    // The row edits the keys as one joined text while the record keeps a list, so the notification
    // is sent after the edit and before the list is read.
    EXPECT_EQ(c.OnGridNotify(&dlg, 22, keys), 1);
    EXPECT_EQ(c.get_Keys_Text(), "always");
}

}  // namespace

namespace {

// The record belongs to p and is also given p, so one dialog edits both: the first rows act on the
// shared beam parameters, the later ones on the record.
TEST_F(DrawBeamsParameters, SingleSectionDialogBindsTheBeamParametersThenItsOwnRows) {
    CKT_DrawBeams_Parameters p;
    CVORN_Format_DrawBeams_Section1& s1 = p.get_Section1();
    CVORN_DLGx dlg;
    s1.edit_ui(&dlg, p);
    std::vector<std::string> captions;
    const CVORN_DlgRow* scale = nullptr;
    const CVORN_DlgRow* height = nullptr;
    for (long id = 1000; id < 1040; ++id)
        if (const CVORN_DlgRow* r = dlg.dlg_find_row(id)) {
            const std::string caption = r->caption.GetString();
            // Only the first line of a caption is compared. Without a newline find returns npos
            // and substr takes the whole text.
            captions.push_back(caption.substr(0, caption.find('\n')));
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (caption.rfind("主筋繪圖斷面放大倍數", 0) == 0) scale = r;
            if (caption.rfind(".9 ", 0) == 0) height = r;
        }
    EXPECT_EQ(captions, (std::vector<std::string>{"單斷面:梁參數-A", "高差 梁底到主筋心距", "層間主筋心距",
                                                  "主筋繪圖斷面放大倍數,>=1.0", "主筋與箍筋線淨距 (0.)",
                                                  "閉合箍筋型式", "單斷面:梁參數-B", ".1 顯示單跨圖框",
                                                  ".2 單跨外框寬高", ".3 矩斷面底邊中點", ".4 梁編號字串中點",
                                                  ".5 上層筋標字", ".6 下層筋標字", ".7 剪力筋標字",
                                                  ".8 扭力筋標字", ".9 字串列高度,25.", ".10 標籤字串左淨空",
                                                  ".11 配筋字串左淨空"}));
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(height, nullptr);
    // The rows edit the parameters and the record in place, within their limits.
    EXPECT_EQ(dlg.dlg_set_row_value(scale->id, "2.5"), "");
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale, 2.5);
    // 9 is beyond the row's limits: the returned text is not empty and the field keeps 2.5, so a
    // refused entry changes nothing.
    EXPECT_NE(dlg.dlg_set_row_value(scale->id, "9"), "");
    EXPECT_DOUBLE_EQ(p.md_Rebar_Diameter_Scale, 2.5);
    EXPECT_EQ(dlg.dlg_set_row_value(height->id, "30"), "");
    EXPECT_DOUBLE_EQ(s1.md_H_RebarText, 30.0);
}

}  // namespace
