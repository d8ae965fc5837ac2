// The column command plug-in: its registration table, the commands not in
// this build, and the column design from a section text file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CCmd.h"
#include "CCmd3_Column_RC_CIRC_PMcurve.h"
#include "CCmd3_Column_RC_Tables_Tool.h"
#include "CCmd3_Edit_Parameters_Design_Column.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "KTUI_profile.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CMemRebar_Column.h"
#include "CVORN_Force.h"
#include "CKT_Polyline.h"
#include "etabs_import.h"
#include "CCmd3Structure_Design_Column_RC_Section.h"
#include "CCmd3_Evaluate_Column_Format.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CRecords.h"
#include "DialogDriver.h"
#include "model_builder.h"
#include "CKTUI_Manager.h"
#include "CSection_Col.h"
#include "CVORN_Capacity_Control.h"
#include "MessageService.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "test_path.h"

// Drives the column commands through the one CKTUI_Manager, either as a command line with
// key=value arguments or as an open dialog worked by DialogDriver, then checks message boxes,
// written files, plotted records and shared settings. The manager, the message queue, the capacity
// tables and the design parameter sets live for the whole process, so a test must leave them as it
// found them. Answers and file paths for prompts are queued first, because the command takes them
// while it runs. Designs write their result beside the input, with "-out" added to the name.
VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A data folder of the test's own for the capacity tables; message boxes
// answered from the queue.
struct command_fixture {
    // As a member it is destroyed after the destructor body has run, so the folder still exists
    // while the tables are being emptied.
    vorn_test::TempDir dir;
    command_fixture() {
        // The capacity tables land below this folder, in VORN_TALM/column_tables. It has to be set
        // before a command looks for tables, or tables already in the user's own data folder would
        // change the counts in the question box.
        setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        vorn::MessageService::get().reset();
        // The control outlives each test. Tables left in its memory would count as existing ones,
        // and the design would not ask its question.
        CVORN_Capacity_Control::get_control().empty_tables();
    }
    ~command_fixture() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    // Returns the command's result code, such as KTUI_CMD_FINISHED or KTUI_CMD_NOTHING. The text
    // is the command name, a blank, then key=value pairs each closed by a semicolon.
    long run(const std::string& text) { return CKTUI_Manager::get()->call_UIM_CMD(text.c_str()); }
};

// A line with "=" opens a section. The next line gives fc', fy, shape, sizes, cover, bar and hoop,
// and each load line gives a label, Mux, Muy and P. C1 is split by commas and C2 by blanks, so
// both separators are covered. The second load of C1 is meant to fail: 5000000 is far above even
// 350 × 40 × 60 = 840000.
constexpr const char* kInput =
    "$VORN_TALM Design_Column\n"
    "// two sections\n"
    "=C1\n"
    "350, 4200, rect, 40, 60, 4, #8, #4\n"
    "combo, 6300000, 1300000, 60000\n"
    "combo, 0, 0, 5000000\n"
    "=C2\n"
    "350 4200 circ 70 spiral 4 #8 #4\n"
    "ductile 8300000 0 60000\n";

}  // namespace

TEST(ColumnCommandModule, RegistersTheNineCommandsInOrder) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->setup_members();
    // The position of a row is part of the expectation, since it is compared with ml_Index. A new
    // command has to be put here at the place where it is registered.
    struct Row {
        const char* name;
        const char* class_name;
        const char* help;
    } rows[] = {
        {"ListColumns", "CCmd3_ListColumns_Export", ""},
        {"CCmd3_Edit_Parameters_Design_Column", "CCmd3_Edit_Parameters_Design_Column", "RC_Column_Parameter.htm"},
        {"RC.Column.Export.Checking.Rebar", "CCmd3_Ductile_Column_RC_Export_Info", ""},
        {"RC.DrawColumns.Edit.Parameters", "CCmd3_DrawColumns_Edit_Parameters", ""},
        {"RC.DrawSheet_Column.Create", "CCmd3_Create_DrawSheet_Column", ""},
        {"RC.DrawColumns.Export", "CCmd3_DrawColumns_Export", ""},
        {"RC.Ductile.check.sColumn.wBeam", "CCmd3_Ductile_Check_sColumn_wBeam", ""},
        {"RC.Column.Edit", "CCmd3_Column_Cmd_Edit", ""},
        {"CKT_DrawColumns.edit.rebar", "CCmd3_DrawColumns_Edit_Rebar", ""},
    };
    long index = 0;
    for (const Row& r : rows) {
        const CKTUI_CmdInfo* info = ui->find_command(r.name);
        // An assertion rather than an expectation, because info is dereferenced right below. The
        // streamed name tells which row is missing.
        ASSERT_NE(info, nullptr) << r.name;
        EXPECT_EQ(info->mo_Class, r.class_name);
        EXPECT_EQ(info->mo_Help, r.help);
        EXPECT_EQ(info->mo_Module, "CKTUI_Member_Column_RC_Cmd");
        // The index starts at 0 and grows by one per row, so ListColumns must have 0 and
        // CKT_DrawColumns.edit.rebar 8.
        EXPECT_EQ(info->ml_Index, index++);
    }
}

// Runs the command twice: with sample= it writes sample-col.txt into the given folder, and with
// path= it designs that same file. The sample the user is given is thereby proved readable by the
// command's own reader.
TEST(ColumnSectionDesign, SampleFileReadsBackAsTheFourColumns) {
    command_fixture f;
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section sample=" + f.dir.path().string() + ";"), KTUI_CMD_FINISHED);
    const std::string text = vorn_test::read_bytes(f.dir.file("sample-col.txt"));
    // rfind with position 0 can match just at the start, so this is a "begins with" test. The same
    // form is used for the other file heads below.
    EXPECT_EQ(text.rfind("$VORN_TALM Design_Column\n//  為註解標記\n", 0), 0u) << text;
    EXPECT_TRUE(contains(text, "//  Pu軸力: 壓力正值, 張力負值\n"));
    EXPECT_TRUE(contains(text, "=2FL C4\n350, 4200, circ, 70, spiral, 4, #8, #4\n"));

    // Designing the sample: four columns, nine load cases.
    vorn::MessageService::get().push_answer(IDYES);
    // The Yes was queued beforehand for the question about missing tables, which comes up during
    // this call.
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("sample-col.txt") + ";"),
              KTUI_CMD_FINISHED);
    const std::string out = vorn_test::read_bytes(f.dir.file("sample-col-out.txt"));
    EXPECT_TRUE(contains(out, "已讀取 4筆資料如下:\n")) << out;
    size_t cases = 0;
    // A load line in the output is a newline, two blanks and its label. The ++at steps past the
    // start of a match, otherwise find would return the same place for ever. The next loop adds
    // the ductile lines to the same count.
    for (size_t at = 0; (at = out.find("\n  combo", at)) != std::string::npos; ++at) ++cases;
    for (size_t at = 0; (at = out.find("\n  ductile", at)) != std::string::npos; ++at) ++cases;
    EXPECT_EQ(cases, 9u);
}

TEST(ColumnSectionDesign, OutputListsBarsAndRatioPerLoadCase) {
    command_fixture f;
    vorn_test::write_bytes(f.dir.file("two-col.txt"), kInput);
    vorn::MessageService::get().push_answer(IDYES);
    // text=1 asks for the details of each designed load, which are looked for further down under
    // "C1, load 1:".
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("two-col.txt") + ";text=1;"),
              KTUI_CMD_FINISHED);
    // The question listed the two missing tables and was answered Yes.
    std::vector<vorn::MessageRecord> boxes = vorn::MessageService::get().records();
    ASSERT_EQ(boxes.size(), 1u);
    // The three counts are tables needed, already present and still to be made. C1 and C2 differ
    // in shape, so each needs a table of its own.
    EXPECT_TRUE(contains(boxes[0].text, "柱表總數: 2 \n已有柱表: 0 \n尚需新增: 2 \n")) << boxes[0].text;
    // The first two ratios are the distance between the outer bar lines over the side. A bar
    // centre lies 4 + 1.27 + 1.27 = 6.54 cm from the face, so (40 - 13.08) / 40 = 0.6730 and (60 -
    // 13.08) / 60 = 0.7820.
    EXPECT_TRUE(contains(boxes[0].text, "RECT 350 4200 0.6730 0.7820 0.3646   尚未計算\n")) << boxes[0].text;
    EXPECT_TRUE(contains(boxes[0].text, "立即新增 2 個柱表, 並完成設計?\n是: 新增柱表並設計\n")) << boxes[0].text;
    EXPECT_EQ(CVORN_Capacity_Control::get_control().is_ready(), 1);
    // Shows that the tables were also written to disk, and into the fixture's folder.
    EXPECT_TRUE(std::filesystem::exists(f.dir.path() / "data" / "VORN_TALM" / "column_tables"));

    const std::string out = vorn_test::read_bytes(f.dir.file("two-col-out.txt"));
    EXPECT_TRUE(contains(out, "input file: " + f.dir.file("two-col.txt") + "\n")) << out;
    EXPECT_TRUE(contains(out, "\n\n輸出計算結果:\n設計規範: ")) << out;
    // The fewest bars that carry the load as they lie: the table's steel
    // asks for 20, 18 (4 on each 40 cm face, 7 on each 60 cm face) carry.
    EXPECT_TRUE(contains(out, "C1: fc'=350 fy=4200 rect b=40 h=60 cover=4 bar=#8 hoop=#4\n"
                              "  combo        6300000      1300000      60000  bars=18-#8 nx=4 ny=7 As=91.21 ratio=0."))
        << out;
    // A load outside the table is reported on its own line and does not stop the run: C2 is still
    // designed after it.
    EXPECT_TRUE(contains(out, "  combo              0            0    5000000  NG: 超出柱表")) << out;
    EXPECT_TRUE(contains(out, "C2: fc'=350 fy=4200 circ D=70 spiral cover=4 bar=#8 hoop=#4\n  ductile      8300000"))
        << out;
    // The text details of each designed load case.
    EXPECT_TRUE(contains(out, "\nC1, load 1:\n柱表: RECT 350 4200 0.6730 0.7820 0.3646 (OK)\n")) << out;

    // A second run finds the tables and asks nothing.
    vorn::MessageService::get().reset();
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("two-col.txt") + ";"),
              KTUI_CMD_FINISHED);
    // The records were cleared after the first run and no answer is queued, so a question asked by
    // this run would show up here.
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
}

// Answering No must end the command before it writes anything, with a result code that differs
// from a finished design.
TEST(ColumnSectionDesign, DecliningTheTablesLeavesNoOutputAndNoTables) {
    command_fixture f;
    vorn_test::write_bytes(f.dir.file("two-col.txt"), kInput);
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("two-col.txt") + ";"),
              KTUI_CMD_NOTHING);
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("two-col-out.txt")));
    // The tables that were needed for the question must not stay registered, or a later run would
    // take them for existing ones.
    EXPECT_EQ(CVORN_Capacity_Control::get_control().get_count(), 0);
}

TEST(ColumnSectionDesign, ReadingErrorsWriteWhatWasRead) {
    command_fixture f;
    // Each input breaks at another stage: a name without "=", a load with two numbers instead of
    // three, and a negative height. The output still lists the sections completed before the
    // error, so the second case keeps C1 and drops the half-read C2, while the other two report 0.
    struct Case {
        const char* input;
        const char* output;
    } cases[] = {
        {"$VORN_TALM Design_Column\nC1\n350 4200 rect 40 60 4 #8 #4\n",
         "讀取 Design_Column資料: NG\nDesign_Column: read name, i=0, aborted !\n已讀取 0筆資料如下:\n"},
        {"$VORN_TALM Design_Column\n=C1\n350 4200 rect 40 60 4 #8 #4\ncombo 1 2 3\n=C2\n350 4200 rect 40 60 4 #8 "
         "#4\ncombo 1 2\n",
         "讀取 Design_Column資料: NG\nread forces 0, aborted !\n已讀取 1筆資料如下:\n// fc, fy, rect, b, h, cover, "
         "bar, hoop bar\n=C1\n"},
        {"$VORN_TALM Design_Column\n=C1\n350 4200 rect 40 -60 4 #8 #4\n",
         "讀取 Design_Column資料: NG\nC1: h = \"-60\", 須為正數, aborted !\n已讀取 0筆資料如下:\n"},
    };
    for (const Case& c : cases) {
        vorn_test::write_bytes(f.dir.file("bad-col.txt"), c.input);
        f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("bad-col.txt") + ";");
        const std::string out = vorn_test::read_bytes(f.dir.file("bad-col-out.txt"));
        // Just the head of the file is compared: the NG line, the reason, the count and, in the
        // second case, the start of the list. Whatever follows is left open.
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
    }
    // A file that cannot be opened writes nothing.
    EXPECT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("none-col.txt") + ";"),
              KTUI_CMD_NOTHING);
    EXPECT_TRUE(contains(CKTUI_Manager::get()->last_error().str(), "NG: 開檔失敗, file="));
}

namespace {

// The running command of that class, shown with its dialog.
template <class T>
T* start(const char* name) {
    // The result code is dropped here. If the command did not start or is of another class, the
    // cast below gives null, which the callers assert on. The pointer serves until
    // end_all_commands, which the tests call when they are done with the dialog.
    CKTUI_Manager::get()->call_UIM_CMD(name);
    return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
}

}  // namespace

TEST(CircularPMCurves, CurvesFileNameAndHandValues) {
    command_fixture f;
    auto building = vorn_test::model_builder().story("1F", 300).build();
    building->get_database_channel()->set_filepath(f.dir.path().string().c_str());
    // The manager gets a plain pointer while the test keeps ownership, so the pointer has to be
    // taken back before building goes out of scope.
    CKTUI_Manager::get()->set_database(building.get());
    auto* cmd = start<CCmd3_Column_RC_CIRC_PMcurve>("CCmd3_Column_RC_CIRC_PMcurve");
    ASSERT_NE(cmd, nullptr);
    // The file name writes the last value with two decimals and the collection name without the
    // trailing zero, so neither can be derived from the other by adding ".txt".
    EXPECT_EQ(cmd->mo_File, "210-4200-0.70.txt");
    EXPECT_EQ(cmd->collection_name(), "210-4200-0.7");
    // The steel ratio runs from 0 to 0.08 in steps of 0.01, both ends included, which makes nine
    // curves.
    EXPECT_EQ(cmd->curve_count(), 9);
    vorn::DialogDriver driver;
    EXPECT_EQ(driver.set("1.2 fy", "2800"), "");
    // The file name follows the edited value at once, before anything is computed.
    EXPECT_EQ(cmd->mo_File, "210-2800-0.70.txt");
    EXPECT_EQ(driver.set("1.2 fy", "4200"), "");
    EXPECT_EQ(driver.set("1.7 曲線點數", "60"), "");
    EXPECT_EQ(driver.press("200"), "");

    // Nine curves and the two axes in a collection named after the values.
    CRecord* collection = nullptr;
    for (CRecord* r : building->get_Collections().get_list())
        if (r->get_name() == "210-4200-0.7") collection = r;
    ASSERT_NE(collection, nullptr);
    auto* curves = dynamic_cast<CRecords<CRecord*>*>(collection);
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->get_count(), 11);
    // Entry 1 is the curve for 0.01 because entry 0 is the one for zero steel. The curves take
    // entries 0 to 8 and the axes 9 and 10.
    EXPECT_EQ(curves->get_list()[1]->get_name(), "210-4200-0.7-0.01");
    EXPECT_EQ(curves->get_list()[10]->get_name(), "y= fai Pn/Ag");
    const std::string text = vorn_test::read_bytes(f.dir.file("210-4200-0.70.txt"));
    EXPECT_EQ(text.rfind("\n\n圓柱螺箍\nfc' = 210\nfy  = 4200\ng   = 0.70\nρ  = 0.00000\n", 0), 0u) << text;
    // ρ = 0, spiral: the top is the cap 0.85 φ Po with φ = 0.75, in stress
    // units: 0.85 × 210 × 0.85 × 0.75 = 113.794 kgf/cm².
    EXPECT_TRUE(contains(text, "         0     0.000000   113.793750\n")) << text.substr(0, 400);
    // ρ = 0.08: pure tension 0.9 fy ρ = 302.4 kgf/cm² at the end.
    EXPECT_TRUE(contains(text, "    0.000000  -302.400000\n")) << text.substr(text.size() - 200);

    // Without saving nothing is written, the curves are still drawn.
    std::filesystem::remove(f.dir.file("210-4200-0.70.txt"));
    EXPECT_EQ(driver.set("2.3 要存檔", "0"), "");
    EXPECT_EQ(driver.set("1.6 鋼筋比ρ步進值", "0.2"), "");
    EXPECT_EQ(driver.press("200"), "");
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("210-4200-0.70.txt")));
    // Commands are ended while the building is still set, and the manager lets go of it
    // afterwards.
    CKTUI_Manager::get()->end_all_commands();
    CKTUI_Manager::get()->set_database(nullptr);
}

TEST(ColumnBarLayout, BarLinePositionsInBothDirections) {
    command_fixture f;
    // Three blocks separated by empty lines, of which C1 alone is usable: C2 lacks the single
    // number after the third line, and C3 has a 0 in that line. Both are passed over without
    // stopping the run, hence the count of 1 in the closing message.
    vorn_test::write_bytes(f.dir.file("layout.txt"),
                           "$ bar rows, top first\n"
                           "C1\n60 80\n4 4\n1\n8 8 8 8\n8 8\n8 8 8 8\n"
                           "\n"
                           "C2 no fourth value\n60 80\n4 4\n8 8 8 8\n8 8 8 8\n"
                           "\n"
                           "C3 cover 0\n60 80\n4 0\n1\n8 8\n8 8\n");
    auto* cmd = start<CCmd3_Evaluate_Column_Format>("CCmd3_Evaluate_Column_Format");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    vorn::MessageService::get().push_input(f.dir.file("layout.txt"));
    EXPECT_EQ(driver.press("選輸入檔"), "");
    EXPECT_EQ(cmd->mo_Name_Out, "layout-out.txt");
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(driver.press("Compute"), "");
    // (hoop #4 1.27, cover 4, #8 2.54): first line 6.54, last b - 6.54.
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("layout-out.txt")),
              "$X向\nC1\n60 80\n"
              "   6.54    1  8  8  8\n"
              "  22.18    1  8     8\n"
              "  37.82    1  8     8\n"
              "  53.46    1  8  8  8\n"
              "\n$Y向\nC1\n80 60\n"
              "   6.54    1  8  8  8  8\n"
              "  40.00    1  8        8\n"
              "  73.46    1  8  8  8  8\n");
    std::vector<vorn::MessageRecord> boxes = vorn::MessageService::get().records();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "讀檔完成 !\n計算完成!\n輸出完成 !\n已處理之柱斷面數: 1\n");

    // Unequal top and bottom rows: the message, a script's press fails with
    // it, and the last run's output stays as it was.
    const std::string last = vorn_test::read_bytes(f.dir.file("layout-out.txt"));
    vorn_test::write_bytes(f.dir.file("layout.txt"), "C1\n60 80\n4 4\n1\n8 8 8\n8 8 8 8\n");
    vorn::MessageService::get().reset();
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(driver.run_line("press Compute"), "NG: 上下排配筋不等數");
    // The first box is the note that the queued Yes answers. The error comes later, so the loop
    // below searches all records instead of a fixed place.
    EXPECT_EQ(vorn::MessageService::get().records().front().text.substr(0, 5), "Note:");
    bool said = false;
    for (const vorn::MessageRecord& r : vorn::MessageService::get().records()) said = said || r.text == "NG: 上下排配筋不等數";
    EXPECT_TRUE(said);
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("layout-out.txt")), last);
    CKTUI_Manager::get()->end_all_commands();
}

TEST(CapacityTablesTool, WithoutTablesAndParameterRows) {
    command_fixture f;
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    // The dialog edits the shared control directly, and its default button overwrites these values
    // as well. They are put back at the end so that other tests compute with the same settings.
    const long saved[3] = {control.ml_Bar_Count, control.ml_Direction_Steps, control.ml_Curve_Points};
    auto* cmd = start<CCmd3_Column_RC_Tables_Tool>("CCmd3_Column_RC_Tables_Tool");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    EXPECT_GE(driver.find_row("所有柱表,0"), 0);
    // The driver returns an empty string when an action was carried out and a reason otherwise, so
    // "not empty" means the row refused the value.
    EXPECT_NE(driver.set("5.6 b(70)", "50"), "");  // disabled without a table
    // With nothing to clear the button still counts as pressed; the box is what tells the user
    // that nothing was done.
    EXPECT_EQ(driver.press("清空"), "");
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "尚無柱表:無需清空");
    EXPECT_EQ(driver.press("重算"), "");
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "尚無柱表:無需重算");
    // Rows 1.3 and 1.4 edit the one bar count.
    EXPECT_EQ(driver.set("1.4 一邊鋼筋支數,5", "7"), "");
    EXPECT_EQ(control.ml_Bar_Count, 7);
    EXPECT_EQ(driver.press("內定值"), "");
    EXPECT_EQ(control.ml_Direction_Steps, 36);
    EXPECT_EQ(cmd->md_Scale[2], 0.001);
    // The unit section and back.
    cmd->md_b = 55;
    // 55 and 45 differ from the 70 and 40 shown in the row captions. Getting them back further
    // down proves that the command remembers the real section and does not fall back on defaults.
    cmd->md_h = 45;
    EXPECT_EQ(driver.set("5.5 單位斷面,1x1(N)", "1"), "");
    EXPECT_EQ(cmd->md_b, 1.0);
    // The third scale has to change together with the section, here from 0.001 to 0.32, since the
    // values plotted for a 1 x 1 section are of another size.
    EXPECT_EQ(cmd->md_Scale[2], 0.32);
    EXPECT_EQ(driver.set("5.5 單位斷面,1x1(N)", "0"), "");
    EXPECT_EQ(cmd->md_b, 55.0);
    EXPECT_EQ(cmd->md_h, 45.0);
    CKTUI_Manager::get()->end_all_commands();
    control.ml_Bar_Count = saved[0];
    control.ml_Direction_Steps = saved[1];
    control.ml_Curve_Points = saved[2];
}

TEST(CapacityTablesTool, SavesAndPlotsTheChosenTable) {
    command_fixture f;
    auto building = vorn_test::model_builder().story("1F", 300).build();
    building->get_database_channel()->set_filepath(f.dir.path().string().c_str());
    CKTUI_Manager::get()->set_database(building.get());
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    std::vector<CVORN_Capacity_Table*> list{control.new_table_RECT(350, 4200, 2.04e6, 0.003, 0.673, 0.782, 0.3646)};
    // The table is made before the dialog starts because the section rows are disabled without
    // one, as the test above shows. Building it directly also avoids the question box.
    control.compute_and_write_tables_step1(list);
    auto* cmd = start<CCmd3_Column_RC_Tables_Tool>("CCmd3_Column_RC_Tables_Tool");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    EXPECT_EQ(driver.set("b(70)", "70"), "");
    EXPECT_EQ(driver.set("5.7 h(40)", "40"), "");
    EXPECT_EQ(driver.set("5.8 轉角", "0.0000"), "");  // the plane of Mx
    EXPECT_EQ(driver.set("5.10 ρ=?", "0.0100"), "");
    EXPECT_EQ(driver.press("存出"), "");
    // The file is named after the table, with the decimal points turned into underscores so that
    // the only dot is the one before the extension.
    const std::string path = f.dir.file("RECT 350 4200 0_6730 0_7820 0_3646.txt");
    const std::string text = vorn_test::read_bytes(path);
    EXPECT_EQ(text.rfind("柱表: RECT 350 4200 0.6730 0.7820 0.3646 (OK)\n未折減, b x h=70.0 x 40.0, 互制平面 0.00 deg\n"
                         "ρ = 0.0100\n",
                         0),
              0u)
        << text.substr(0, 300);
    EXPECT_EQ(driver.press("Plot"), "");
    ASSERT_EQ(building->get_Collections().get_count(), 1);
    auto* plot = dynamic_cast<CRecords<CRecord*>*>(building->get_Collections().get_list()[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->get_count(), 1);
    CKTUI_Manager::get()->end_all_commands();
    CKTUI_Manager::get()->set_database(nullptr);
}

TEST(ColumnDesignParameterSets, AddDeleteApplyAndSave) {
    command_fixture f;
    auto& library = CVORN_DesignCtl_Column_RC::mo_DesignCtls;
    // The result is not used; the call is there so that the library holds its default set before
    // the sets are counted.
    CVORN_DesignCtl_Column_RC::get();
    ASSERT_EQ(library.size(), 1u);
    auto* cmd = start<CCmd3_Edit_Parameters_Design_Column>("CCmd3_Edit_Parameters_Design_Column");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    // With one set "刪除" is disabled.
    EXPECT_NE(driver.press("刪除"), "");
    // "後增": two sets, the index names the copy, the library holds both.
    EXPECT_EQ(driver.press("後增"), "");
    ASSERT_EQ(library.size(), 2u);
    // The copy is placed behind the current set and becomes the active one, so the edits below go
    // to library[1].
    EXPECT_EQ(CVORN_DesignCtl_Column_RC::ml_Active_ID, 1);
    EXPECT_EQ(library[1]->mo_Name, "預設copy");
    EXPECT_EQ(CVORN_DesignCtl_Column_RC::get(), library[1]);

    // A spacing list that the set refuses is put back and the reason shown.
    EXPECT_EQ(driver.set("3.3.2 間距偏好值,遞增\n可以12.5", "15 10"), "");
    EXPECT_EQ(library[1]->mo_Preferred_Spacings, (std::vector<double>{10, 12, 15}));
    EXPECT_EQ(vorn::MessageService::get().records().back().text.rfind("間距偏好值須遞增", 0), 0u);
    // The first tie principle is refused.
    EXPECT_EQ(driver.set("4.7 繫筋原則", "#0"), "");
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "request denied");
    EXPECT_EQ(library[1]->ml_Tie_Principle, 1);

    EXPECT_EQ(driver.set("2.4 矩斷面一邊(端)最少主筋數", "3"), "");
    EXPECT_EQ(driver.press("刪除"), "");
    ASSERT_EQ(library.size(), 1u);
    CKTUI_Manager::get()->end_all_commands();

    // Saved on leaving and read back.
    CVORN_DesignCtl_Column_RC::profile_io_all(0);
    // Reading the sets back must replace those in memory. If they were appended, there would be
    // two here.
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(library[0]->mo_Name, "預設");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_Column_RC", "version"), "2016,12,24,1");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_Column_RC", "nSet"), "1");
}

TEST(DemoBuildingColumn, DesignsByForcesAndReports) {
    command_fixture f;
    auto building = vorn_test::model_builder().build();
    vorn::etabs::import_text_model_file(CString(std::string(VORN_DEMO_DIR) + "/demo.e2k"), *building);
    CKT_Column_RC* column = nullptr;
    CKT_Floor* story = nullptr;
    // The first column that casts to the RC class is kept along with its floor, which supplies the
    // parameters and cover below. A failed cast leaves column null and the search goes on; once
    // one is found, the test on column blocks further assignments.
    for (CKT_Floor* s : building->get_Floors().get_list())
        for (CKT_Column* c : s->get_Columns().get_list())
            if (!column && (column = dynamic_cast<CKT_Column_RC*>(c))) story = s;
    ASSERT_NE(column, nullptr);
    CKT_Frame_Section* section = column->get_pFrame_Section();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->get_pMaterial(), nullptr);
    *column->get_Loc_array() = {0, column->inq_c2c_length()};
    // Forces of two combinations at the two ends (kgf, kgf·cm).
    CVORN_Force bottom, top;
    bottom.ml_Type = top.ml_Type = 1;
    // ml_Loc picks an entry of the location array set above: 0 is the bottom at distance 0, and 1
    // the top at the column's length.
    bottom.ml_Loc = 0;
    top.ml_Loc = 1;
    bottom.md_P = -150000;
    bottom.md_M2 = 3500000;
    bottom.md_M3 = 1500000;
    top.md_P = -140000;
    top.md_M2 = -2500000;
    std::vector<CVORN_Force> forces{bottom, top};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = nullptr;
    CString text;
    const double cover = story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN);
    // A result of 1 means success. The call fills As with one steel area per force, and also hands
    // back the table and the text that the report needs later.
    ASSERT_EQ(column->design_by_forces(*section->get_pMaterial(), *story->get_mpParameter_RC_Column(), cover, forces,
                                       As, fai, table, text),
              1)
        << column->get_status_text().GetString();
    EXPECT_EQ(column->get_design_method(nullptr), 4);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(As.size(), 2u);
    // The bottom force has the larger axial load and the larger moments, so it must need more
    // steel. That makes As[0] the governing area that the chosen bars have to reach.
    EXPECT_GT(As[0], As[1]);
    CMemRebar_Column* rebar = column->ColumnBrace_get_rebar();
    ASSERT_NE(rebar, nullptr);
    // Greater or equal, since whole bars of a given size seldom add up to exactly the area needed.
    EXPECT_GE(rebar->inq_rebars_area(), As[0]);

    CString report;
    column->ColumnBrace_output_design(report, section->get_pMaterial()->get_fc(), section->get_pMaterial()->get_fy(),
                                      2800, 0, 0, 0, 0, cover, &text, table);
    const std::string r = report.str();
    EXPECT_TRUE(contains(r, "配筋方法: VORN內力計算(以內力配主筋,以ETABS配箍筋)\n")) << r;
    EXPECT_TRUE(contains(r, "柱表名稱: " + table->inq_name().str() + "\n")) << r;
    EXPECT_TRUE(contains(r, "樓層柱位: " + story->get_name().str())) << r;
}

TEST(ColumnSectionDesign, PlotsEachLoadAgainstItsSurface) {
    command_fixture f;
    auto building = vorn_test::model_builder().story("1F", 300).build();
    // The plots are stored in the building's collections, so a database must be set before a run
    // with plot=1.
    CKTUI_Manager::get()->set_database(building.get());
    vorn_test::write_bytes(f.dir.file("two-col.txt"), kInput);
    vorn::MessageService::get().push_answer(IDYES);
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("two-col.txt") + ";plot=1;"),
              KTUI_CMD_FINISHED);
    // Two designed load cases (the second of C1 is NG): one collection each.
    const std::vector<CRecord*>& plots = building->get_Collections().get_list();
    ASSERT_EQ(plots.size(), 2u);
    // A collection is named by section, number of the load within the section, and label.
    EXPECT_EQ(plots[0]->get_name(), "C1 1 combo");
    EXPECT_EQ(plots[1]->get_name(), "C2 1 ductile");
    auto* rect = dynamic_cast<CRecords<CRecord*>*>(plots[0]);
    // A rectangle gets the line to the load point, a near line and one further record. The circle
    // below has two, one fewer.
    ASSERT_EQ(rect->get_count(), 3);
    EXPECT_EQ(rect->get_list()[0]->get_name(), "Mux-Muy-P-Real");
    EXPECT_EQ(rect->get_list()[1]->get_name(), "Mux-Muy-P-Near");
    // The load point at the scales 1e-4, 1e-4, 2e-3: (630, 130, 120).
    std::vector<MKT_Vector3d> knots;
    dynamic_cast<CKT_Polyline*>(rect->get_list()[0])->inq_knot_points(knots);
    ASSERT_EQ(knots.size(), 2u);
    EXPECT_NEAR(knots[1].x, 630, 1e-9);
    EXPECT_NEAR(knots[1].y, 130, 1e-9);
    EXPECT_NEAR(knots[1].z, 120, 1e-9);
    // The circle: no near line.
    EXPECT_EQ(dynamic_cast<CRecords<CRecord*>*>(plots[1])->get_count(), 2);
    CKTUI_Manager::get()->set_database(nullptr);
}

TEST(ColumnSectionDesign, HandCheckedSectionsOfTheExample) {
    // examples/column/hand-col.txt: the bar counts and ratios worked by hand
    // in the file's notes.
    command_fixture f;
    // Results are written beside the input, so the example is copied to keep the output out of the
    // examples folder.
    std::filesystem::copy_file(std::string(VORN_EXAMPLES_DIR) + "/column/hand-col.txt", f.dir.file("hand-col.txt"));
    vorn::MessageService::get().push_answer(IDYES);
    ASSERT_EQ(f.run("CCmd3Structure_Design_Column_RC_Section path=" + f.dir.file("hand-col.txt") + ";"),
              KTUI_CMD_FINISHED);
    const std::string out = vorn_test::read_bytes(f.dir.file("hand-col-out.txt"));
    // 2 × (2 + 4) - 4 = 8 bars give 40.54 cm². In tension 0.9 × 4200 × 40.54 = 153241, and 150000
    // / 153241 = 0.979. In compression 0.80 × 0.65 × (0.85 × 280 × (2400 - 40.54) + 4200 × 40.54)
    // is about 380550, and 380000 over that is 0.999. Both ratios sit just under 1, so a small
    // error in the capacity would change the number of bars.
    EXPECT_TRUE(contains(out, "H1 axial: fc'=280 fy=4200 rect b=40 h=60 cover=3.46 bar=#8 hoop=#4\n"
                              "  combo              0            0     380000  bars=8-#8 nx=2 ny=4 As=40.54 ratio=0.999\n"
                              "  combo              0            0    -150000  bars=8-#8 nx=2 ny=4 As=40.54 ratio=0.979\n"))
        << out;
}

TEST(ColumnSectionDesign, FromTheDialogWithTheQueuedPath) {
    command_fixture f;
    vorn_test::write_bytes(f.dir.file("two-col.txt"), kInput);
    auto* cmd = start<CCmd3Structure_Design_Column_RC_Section>("CCmd3Structure_Design_Column_RC_Section");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    EXPECT_EQ(driver.set("2.1 text,(N)", "0"), "");
    // The dialog takes two things from the queue during one press: the path of the input file and
    // then the Yes for the missing tables.
    vorn::MessageService::get().push_input(f.dir.file("two-col.txt"));
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(driver.press("Read-Design"), "");
    EXPECT_TRUE(contains(vorn_test::read_bytes(f.dir.file("two-col-out.txt")), "\n輸出計算結果:\n"));
    // A cancelled prompt does nothing.
    vorn::MessageService::get().push_input(std::nullopt);
    // The empty optional stands for Cancel. The press still returns an empty string, so cancelling
    // is not treated as a failure.
    EXPECT_EQ(driver.press("Read-Design"), "");
    CKTUI_Manager::get()->end_all_commands();
}
