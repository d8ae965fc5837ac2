// The save and open commands with the text model file, on the demo model:
// imported from its ETABS file, given design values, saved as text, opened
// (the analysis model it names, then the file over it) and saved again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CCmd.h"
#include "CKT_AdoDataBase.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "test_path.h"
#include "text_model_file.h"
#include "CKT_Column.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CVORN_RebarTableCtl.h"
#include "draw_dump.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_FloorGroup.h"
#include "binary_file_support.h"
#include "etabs_tables.h"
#include "model_folder.h"
#include "temp_dir.h"
#include "test_plugins.h"

using namespace binary_file_test;

namespace {

class TextFileCommands : public BinaryFileTest {
protected:
    static void SetUpTestSuite() {
        vorn_test::load_command_plugins(
            {"KTDLL_Import_Cmd.dll", "KTDLL_Export_Cmd.dll", "KTDLL_Column_RC_Cmd.dll", "KTDLL_Beam_RC_Cmd.dll"});
    }
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        for (const char* name : {"demo.e2k", "demo.s3d"})
            std::filesystem::copy_file(std::filesystem::path(VORN_TEST_SOURCE_DIR) / "examples/demo" / name,
                                       m_dir.path() / name);
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        BinaryFileTest::TearDown();
    }
    long run(CKT_Building& b, const char* command, const std::string& path) {
        CKTUI_Manager::get()->set_database(&b);
        CKTUI_FilePath file(path.c_str());
        const long r = CKTUI_Manager::get()->run_command(command, {&file});
        if (r != KTUI_CMD_FINISHED) ADD_FAILURE() << command << ": " << file.reason().str();
        return r;
    }

    vorn_test::TempDir m_dir;
};

}  // namespace

TEST_F(TextFileCommands, TheDemoSavedAsTextAndOpenedAgainIsTheSameModel) {
    CKT_Building designed;
    CKTUI_Manager::get()->set_database(&designed);
    const std::string demo = m_dir.file("demo.e2k");
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + demo).c_str()), KTUI_CMD_FINISHED);
    ASSERT_GT(designed.get_floor_num_No_Dummy_Base(), 1);
    // Design values the analysis model does not carry.
    long k = 0;
    for (CKT_Floor* f : designed.get_Floors().get_list()) {
        if (f->is_dummy_base()) continue;  // the file holds the stories above it
        f->get_Material_Properties().set(CVORN_Material_Properties::FC, 280.0 + 70.0 * (k % 2));
        f->get_mpParameter_RC_Girder()->set_prevfix(k < 2 ? "R" : "");
        f->get_mpParameter_RC_Slab()->set_Thickness(15.0);
        for (CKT_Beam* b : f->get_Beams().get_list()) b->set_Mark_Drawing(static_cast<int>(k % 2));
        ++k;
    }
    // Floor groups as the editing commands leave them (a read rebuilds them
    // from the stories' ids; the demo's columns have none set, so none).
    floorgroup_update(designed, RUNTIME_CLASS(CKT_Beam));

    const std::string text1 = m_dir.file("demo.txt"), binary1 = m_dir.file("demo1.TALM");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary1), KTUI_CMD_FINISHED);

    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    const std::string text2 = m_dir.file("again.txt"), binary2 = m_dir.file("demo2.TALM");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(text2) == vorn_test::read_bytes(text1));
    EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));

    // A file that fails to read leaves the open model as it was.
    std::string cut = vorn_test::read_bytes(text1);
    cut.resize(cut.size() / 2);
    const std::string bad = m_dir.file("cut.txt");
    vorn_test::write_bytes(bad, cut);
    CKTUI_Manager::get()->set_database(&opened);
    CKTUI_FilePath file(bad.c_str());
    EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&file}), KTUI_CMD_FAILED);
    EXPECT_NE(file.reason().str().find("NG: 讀取文字模型檔失敗"), std::string::npos) << file.reason().str();
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));
}

// The demo as the engineer's first run leaves it: forces attached from its
// S3D file and every RC column and beam designed. Saved as text it is written whole and opens again as the
// same model: the S3D file it names (FILE=) attached again, its loads those
// of the S3D file, its text written again the same, FILE= line included; with
// the designs run again (the text file keeps the design data, not the
// calculations) the binary file is the same.
TEST_F(TextFileCommands, TheDesignedDemoWithForcesSavedAsTextOpensAsTheSameModel) {
    const std::string s3d = m_dir.file("demo.s3d");
    auto design = [&](CKT_Building& b) {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(&b);
        ASSERT_EQ(ui->call_UIM_CMD(("Open_QUBEX_Model path=" + s3d + ";").c_str()), KTUI_CMD_FINISHED);
        ASSERT_EQ(ui->call_UIM_CMD("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"),
                  KTUI_CMD_FINISHED);
        ASSERT_EQ(ui->call_UIM_CMD("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"), KTUI_CMD_FINISHED);
    };
    CKT_Building designed;
    CKTUI_Manager::get()->set_database(&designed);
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + m_dir.file("demo.e2k")).c_str()),
              KTUI_CMD_FINISHED);
    design(designed);
    // Floor groups as a read leaves them (the demo's columns have no ids
    // set: no column groups).
    floorgroup_update(designed, RUNTIME_CLASS(CKT_Beam));

    const std::string text1 = m_dir.file("demo.txt"), binary1 = m_dir.file("demo1.TALM");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary1), KTUI_CMD_FINISHED);
    const std::string text = vorn_test::read_bytes(text1);
    for (const char* section : {"$VORN_TALM STORY DATA", "$VORN_TALM MEMBER TRANSFORM", "$VORN_TALM MEMBER REBAR",
                                "$VORN_TALM COLUMN GROUP", "$VORN_TALM USHEAR", "$VORN_TALM FRAME"})
        EXPECT_NE(text.find(section), std::string::npos) << section;

    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    // No failure in the report (the drawing sections' names hold the letters).
    CString report = inq_talm_report(opened);
    report.Replace("DRAWING_FLOORS", "");
    EXPECT_EQ(report.Find("NG"), -1) << inq_talm_report(opened).str();
    EXPECT_EQ(opened.get_floor_num_No_Dummy_Base(), designed.get_floor_num_No_Dummy_Base());
    EXPECT_EQ(opened.get_beams(nullptr), designed.get_beams(nullptr));
    EXPECT_EQ(opened.get_columns(nullptr), designed.get_columns(nullptr));
    // The force file it was designed with, and the designed bars of the
    // beams, come back with the file.
    ASSERT_EQ(opened.get_database_channel()->get_forcefile_array().size(), 1u);
    EXPECT_EQ(opened.get_database_channel()->get_forcefile_array()[0]->get_filename(), CString("demo.s3d"));
    const std::string text2 = m_dir.file("again.txt");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(text2) == text);

    design(opened);
    const std::string binary2 = m_dir.file("demo2.TALM");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(text2) == text);
    EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));

    // A save that cannot be made fails the command and keeps the file.
    opened.get_database_channel()->set_program_id(9);
    CKTUI_Manager::get()->set_database(&opened);
    CKTUI_FilePath refused(text1.c_str());
    EXPECT_EQ(CKTUI_Manager::get()->run_command("Export_VORN_TALM binary=no;", {&refused}), KTUI_CMD_FAILED);
    EXPECT_NE(refused.reason().str().find("NGS"), std::string::npos) << refused.reason().str();
    EXPECT_TRUE(vorn_test::read_bytes(text1) == text);
}

// The designed demo with its column and beam sheets, saved as a binary and
// as a text model file and each opened again: the two hold the same floor
// groups of both kinds (the demo's columns have none set, so each story is
// a column group of its own: four, never one "2F~3F~4F~RF"), write the same
// text (drawings and settings), and the column sheets made again from each
// hold the same drawings.
TEST_F(TextFileCommands, TheDesignedDemoOpenedFromTextHasTheGroupsDrawingsAndSettingsOfItsBinaryFile) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKT_Building designed;
    ui->set_database(&designed);
    for (const std::string& command :
         {"Import_ETABS_Text " + m_dir.file("demo.e2k"), "Open_QUBEX_Model path=" + m_dir.file("demo.s3d") + ";",
          std::string("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"),
          std::string("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"),
          std::string("RC.DrawSheet_Column.Create groups=all;frames=all;"),
          std::string("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;")})
        ASSERT_EQ(ui->call_UIM_CMD(command.c_str()), KTUI_CMD_FINISHED) << command;
    const std::string binary = m_dir.file("demo.TALM"), text = m_dir.file("demo.txt");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=no;", text), KTUI_CMD_FINISHED);

    CKT_Building from_binary, from_text;
    ASSERT_EQ(run(from_binary, "Import_VORN_TALM", binary), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(from_text, "Import_VORN_TALM", text), KTUI_CMD_FINISHED);
    auto groups = [](CKT_Building& b, const CRuntimeClass* cls) {
        std::vector<std::string> names;
        if (std::vector<CVORN_FloorGroup>* all = floorgroup_get(b, cls))
            for (const CVORN_FloorGroup& g : *all) names.push_back(g.get_name().str());
        return names;
    };
    for (const CRuntimeClass* cls : {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_Column)}) {
        SCOPED_TRACE(cls->m_lpszClassName);
        EXPECT_EQ(groups(from_text, cls), groups(from_binary, cls));
        EXPECT_EQ(groups(from_text, cls), groups(designed, cls));
    }
    // Saved as text, both write the same bytes: the drawings and settings
    // the text keeps came back alike.
    const std::string again_binary = m_dir.file("again-b.txt"), again_text = m_dir.file("again-t.txt");
    ASSERT_EQ(run(from_binary, "Export_VORN_TALM binary=no;", again_binary), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(from_text, "Export_VORN_TALM binary=no;", again_text), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(again_text) == vorn_test::read_bytes(again_binary));
    // The column sheets made again over the drawings read (existing=replace)
    // draw every one of them from either file: 48 new drawings (four column
    // groups of 12 columns), never 12, in place of the 48 read.
    auto drawn_columns = [&](CKT_Building& b, const std::string& path) {
        ui->set_database(&b);
        const size_t said = ui->outputs().size();
        EXPECT_EQ(ui->call_UIM_CMD("RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;"),
                  KTUI_CMD_FINISHED);
        std::string out;
        for (size_t k = said; k < ui->outputs().size(); ++k) out += ui->outputs()[k];
        EXPECT_NE(out.find("柱配筋圖 48 個"), std::string::npos) << out;
        EXPECT_NE(out.find("取代原柱配筋圖 48 個"), std::string::npos) << out;
        EXPECT_EQ(run(b, "Export_VORN_TALM binary=no;", path), KTUI_CMD_FINISHED);
        const std::string sheets = vorn_test::read_bytes(path);
        size_t n = 0;
        for (size_t at = sheets.find(" RECT "); at != std::string::npos; at = sheets.find(" RECT ", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(drawn_columns(from_binary, again_binary), 48u);
    EXPECT_EQ(drawn_columns(from_text, again_text), 48u);
}

// Sheets drawn at scales other than the one in force (columns 1:60, beams
// 1:100, both controllers at 1:50 before) and column drawings edited by
// hand (2F C1 given 14 bars, 3F C7 a confined length of 50 cm, RF C5's
// cross ties taken out), saved as text and opened where the sheets' scale
// in force is 1:50 again (a new profile): every drawing, sheet and frame
// is where it was, primitive by primitive, the sheets keep their scales,
// and the text written again is the same.
TEST_F(TextFileCommands, DrawingsEditedByHandAtTheirOwnScalesComeBackInPlaceFromText) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKT_Building designed;
    ui->set_database(&designed);
    for (const std::string& command :
         {"Import_ETABS_Text " + m_dir.file("demo.e2k"), "Open_QUBEX_Model path=" + m_dir.file("demo.s3d") + ";",
          std::string("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"),
          std::string("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"),
          std::string("RC.DrawSheet_Column.Create groups=all;frames=all;scale=60;"),
          std::string("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=100;")})
        ASSERT_EQ(ui->call_UIM_CMD(command.c_str()), KTUI_CMD_FINISHED) << command;
    CKT_DrawCtl_Column* columns = designed.get_DrawCtl_Column();
    CString why;
    auto* c1 = dynamic_cast<CKT_DrawColumns_RECT*>(columns->find_DrawColumns("2F", "C1", why));
    CKT_DrawColumns* c7 = columns->find_DrawColumns("3F", "C7", why);
    auto* c5 = dynamic_cast<CKT_DrawColumns_RECT*>(columns->find_DrawColumns("RF", "C5", why));
    ASSERT_TRUE(c1 && c7 && c5) << why.str();
    c1->init_rebar(14, 4, 5, REBAR_ID("#8"), 4.0);
    c7->set_confined_length(50.0f);
    c5->get_end_bars().set_ties(0);
    columns->update();
    std::string before;
    vorn::draw::dump_record(designed, before);

    const std::string text = m_dir.file("hand.txt");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=no;", text), KTUI_CMD_FINISHED);
    CKT_Building opened;
    EXPECT_EQ(opened.get_DrawCtl_Column()->get_scale(), 50.0);
    EXPECT_EQ(opened.get_DrawCtl_Beam()->get_scale(), 50.0);
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text), KTUI_CMD_FINISHED);
    EXPECT_EQ(opened.get_DrawCtl_Column()->get_scale(), 60.0);
    EXPECT_EQ(opened.get_DrawCtl_Beam()->get_scale(), 100.0);
    CKT_DrawCtl_Column* read = opened.get_DrawCtl_Column();
    c1 = dynamic_cast<CKT_DrawColumns_RECT*>(read->find_DrawColumns("2F", "C1", why));
    c7 = read->find_DrawColumns("3F", "C7", why);
    c5 = dynamic_cast<CKT_DrawColumns_RECT*>(read->find_DrawColumns("RF", "C5", why));
    ASSERT_TRUE(c1 && c7 && c5) << why.str();
    EXPECT_EQ(c1->get_end_bars().inq_bundles() * 2 + c1->get_side_bars().inq_bundles() * 2 - 4, 14);
    EXPECT_EQ(c7->get_confined_length(), 50.0f);
    EXPECT_EQ(c5->get_end_bars().inq_ties(), 0);
    std::string after;
    vorn::draw::dump_record(opened, after);
    if (after != before) {
        size_t at = 0;
        while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
        at = before.rfind('\n', at) + 1;
        ADD_FAILURE() << "first difference:\n" << before.substr(at, 300) << "\n---\n" << after.substr(at, 300);
    }
    const std::string again = m_dir.file("again.txt");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", again), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(again) == vorn_test::read_bytes(text));
}

// The analysis model a text model file names (MODEL=) is found in the
// file's folder or below it: an absolute name or one that leads out of the
// folder is refused, and the opened model's folder (where its reports go)
// is the text file's, also when the analysis model stands in a folder below.
TEST_F(TextFileCommands, TheAnalysisModelIsFoundBesideTheTextFileOnly) {
    CKT_Building demo;
    CKTUI_Manager::get()->set_database(&demo);
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + m_dir.file("demo.e2k")).c_str()),
              KTUI_CMD_FINISHED);
    const std::filesystem::path folder = m_dir.path() / "project";
    std::filesystem::create_directories(folder / "sub");
    std::filesystem::copy_file(m_dir.file("demo.e2k"), folder / "sub" / "demo.e2k");
    const std::string path = (folder / "demo.txt").string();
    ASSERT_EQ(run(demo, "Export_VORN_TALM binary=no;", path), KTUI_CMD_FINISHED);
    const std::string text = vorn_test::read_bytes(path);
    ASSERT_NE(text.find("\nMODEL= demo.e2k\n"), std::string::npos);
    auto naming = [&](const std::string& model) {
        std::string t = text;
        t.replace(t.find("\nMODEL= demo.e2k\n"), 17, "\nMODEL= " + model + "\n");
        vorn_test::write_bytes(path, t);
    };
    for (const std::string& model : {std::string("../demo.e2k"), std::string("sub/../../demo.e2k"), m_dir.file("demo.e2k")}) {
        SCOPED_TRACE(model);
        naming(model);
        CKT_Building opened;
        CKTUI_Manager::get()->set_database(&opened);
        CKTUI_FilePath file(path.c_str());
        EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&file}), KTUI_CMD_FAILED);
        EXPECT_NE(file.reason().str().find("NG: 文字模型檔之 MODEL= " + model + ": 只接受模型檔資料夾內之檔案"),
                  std::string::npos)
            << file.reason().str();
        EXPECT_EQ(opened.get_floor_num_No_Dummy_Base(), 0);
    }
    naming("sub/demo.e2k");
    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", path), KTUI_CMD_FINISHED);
    EXPECT_EQ(opened.get_floor_num_No_Dummy_Base(), demo.get_floor_num_No_Dummy_Base());
    EXPECT_EQ(model_folder(opened).str(), folder.string() + "/");
}

// One byte that code page 950 does not have, put into a line of the demo's
// text model file: the file is refused naming the byte and its line, never
// as "not a VORN_TALM model file".
TEST_F(TextFileCommands, AByteCodePage950LacksIsRefusedNamingItsLine) {
    CKT_Building demo;
    CKTUI_Manager::get()->set_database(&demo);
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + m_dir.file("demo.e2k")).c_str()),
              KTUI_CMD_FINISHED);
    const std::string path = m_dir.file("demo.txt");
    ASSERT_EQ(run(demo, "Export_VORN_TALM binary=no;", path), KTUI_CMD_FINISHED);
    std::string text = vorn_test::read_bytes(path);
    // The first byte of line 30.
    size_t at = 0;
    for (int line = 1; line < 30; ++line) at = text.find('\n', at) + 1;
    text.insert(at, "\xFF");
    vorn_test::write_bytes(path, text);
    CKTUI_FilePath file(path.c_str());
    EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&file}), KTUI_CMD_FAILED);
    const std::string why = file.reason().str();
    EXPECT_NE(why.find("invalid CP950 byte 0xFF at byte " + std::to_string(at) + " (line 30)"), std::string::npos)
        << why;
    EXPECT_EQ(why.find("not a VORN_TALM model file"), std::string::npos) << why;
}

// Files that hold no model are refused on opening, the open model kept: the
// drawing-only form of a building made from an analysis model (what an
// earlier save of a model with forces wrote) and a file of no story.
TEST_F(TextFileCommands, AFileThatHoldsNoModelIsRefused) {
    CKT_Building designed;
    CKTUI_Manager::get()->set_database(&designed);
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + m_dir.file("demo.e2k")).c_str()),
              KTUI_CMD_FINISHED);
    const std::string binary1 = m_dir.file("demo1.TALM");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary1), KTUI_CMD_FINISHED);
    const std::string stories =
        "   RF           280.0   4200.0   2800.0   2800.0      4.0      4.0      4.0\n"
        "   2F           280.0   4200.0   2800.0   2800.0      4.0      4.0      4.0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"stories of a model with forces alone",
         "$VORN_TALM POSTPROCESSOR FILES\nTYPE= 0\nMODEL= demo.e2k\nFORCE= demo.s3d\nFLOOR_NUM= 2\n"
         "   FILE=   demo.s3d\n$VORN_TALM STORY MATERIAL DATA GENERAL\n" + stories,
         "NG: 文字模型檔不含模型: 只有樓層材料"},
        {"no story", "$VORN_TALM POSTPROCESSOR FILES\nTYPE= 0\nFLOOR_NUM= 0\n$VORN_TALM STORY MATERIAL DATA GENERAL\n",
         "NG: 文字模型檔不含模型: 沒有樓層"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir.file("no model.txt");
        vorn_test::write_bytes(path, c.text);
        CKTUI_Manager::get()->set_database(&designed);
        CKTUI_FilePath file(path.c_str());
        EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&file}), KTUI_CMD_FAILED);
        EXPECT_NE(file.reason().str().find(c.reason), std::string::npos) << file.reason().str();
        const std::string binary2 = m_dir.file("demo2.TALM");
        ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
        EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));
    }
}

// The demo with its forces read from an ETABS 8 force database: saved as
// text the file names the database (FORCE FILE=); opened again the database
// is attached again (the same program, the same forces of each member), and
// saved again the text is the same, that line included. A database that is
// gone refuses the file, as a missing S3D file does.
TEST_F(TextFileCommands, TheDemoWithAnEtabsForceDatabaseSavedAsTextOpensWithItsDatabase) {
    const std::string mdb = m_dir.file("demo.mdb");
    CKTUI_Manager* ui = CKTUI_Manager::get();
    {
        // Rows for every beam (three stations) and column (two) of the demo,
        // for each of its load patterns.
        CKT_Building scratch;
        ui->set_database(&scratch);
        ASSERT_EQ(ui->call_UIM_CMD(("Import_ETABS_Text " + m_dir.file("demo.e2k")).c_str()), KTUI_CMD_FINISHED);
        std::vector<std::vector<CString>> beams, columns;
        const char* const loads[] = {"DL", "LL", "EQX", "EQY"};
        int m = 0;
        for (CKT_Floor* story : scratch.get_Floors().get_list()) {
            const char* s = story->get_name().GetString();
            for (CKT_Beam* b : story->get_Beams().get_list()) {
                ++m;
                for (long k = 0; k < 4; ++k)
                    for (long j = 0; j < 3; ++j)
                        beams.push_back(forces_test::force_row(s, b->get_name(), m, loads[k], k,
                                                               std::to_string(j).c_str(), j));
            }
            for (CKT_Column* c : story->get_Columns().get_list()) {
                ++m;
                for (long k = 0; k < 4; ++k)
                    for (long j = 0; j < 2; ++j)
                        columns.push_back(forces_test::force_row(s, c->get_name(), m, loads[k], k,
                                                                 std::to_string(j).c_str(), j));
            }
        }
        CKT_AdoDataBase::register_memory_database(
            mdb.c_str(), {{"Beam Forces", forces_test::force_fields("Beam"), std::move(beams)},
                          {"Column Forces", forces_test::force_fields("Column"), std::move(columns)}});
    }
    struct unregister {
        std::string path;
        ~unregister() { CKT_AdoDataBase::unregister_memory_database(path.c_str()); }
    } registered{mdb};

    CKT_Building attached;
    ui->set_database(&attached);
    ASSERT_EQ(ui->call_UIM_CMD(("Open_ETABS8_Model path=" + mdb + ";").c_str()), KTUI_CMD_FINISHED);
    const std::string text1 = m_dir.file("demo.txt");
    ASSERT_EQ(run(attached, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
    const std::string text = vorn_test::read_bytes(text1);
    // The database's name as the force file keeps it (its path).
    EXPECT_NE(text.find("   FORCE FILE= " + mdb + "\n"), std::string::npos) << text.substr(0, 600);

    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    CKT_Database_Channel* channel = opened.get_database_channel();
    EXPECT_EQ(channel->get_program_id(), 4);
    ASSERT_EQ(channel->get_forcefile_array().size(), 1u);
    EXPECT_EQ(channel->get_forcefile_array()[0]->get_filename(), CString(mdb.c_str()));
    for (const char* name : {"C1", "B1"}) {
        SCOPED_TRACE(name);
        CKT_Member_Line* was = attached.get_floor("2F")->get_column(name);
        CKT_Member_Line* now = opened.get_floor("2F")->get_column(name);
        if (!was) {
            was = attached.get_floor("2F")->get_beam(name);
            now = opened.get_floor("2F")->get_beam(name);
        }
        ASSERT_TRUE(was && now);
        ASSERT_EQ(now->inq_forces_ready(), 1);
        ASSERT_EQ(now->get_basic_forces().size(), was->get_basic_forces().size());
        for (size_t i = 0; i < was->get_basic_forces().size(); ++i) {
            EXPECT_EQ(now->get_basic_forces()[i].md_P, was->get_basic_forces()[i].md_P);
            EXPECT_EQ(now->get_basic_forces()[i].md_M3, was->get_basic_forces()[i].md_M3);
        }
    }
    const std::string text2 = m_dir.file("again.txt");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(text2) == text);

    // The database gone: the file does not open, the open model is kept.
    CKT_AdoDataBase::unregister_memory_database(mdb.c_str());
    ui->set_database(&opened);
    CKTUI_FilePath refused(text1.c_str());
    EXPECT_EQ(ui->run_command("Import_VORN_TALM", {&refused}), KTUI_CMD_FAILED);
    EXPECT_NE(refused.reason().str().find("Open_ETABS8_Model"), std::string::npos) << refused.reason().str();
    EXPECT_EQ(opened.get_database_channel()->get_forcefile_array().size(), 1u);
}
