// A model with its analysis results attached, saved as a text model file and
// opened again, has the same results attached, whichever analysis program
// gave them: the force file the text file names is attached again as the
// program's open command attaches it, so each member's forces, the loads and
// the rebar read are those of before, and a second save writes the same
// text. (The ETABS 7 to 2013 databases: text_file_commands_test.) Also: the
// open prints each step on a line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "CCmd.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "test_path.h"
#include "text_model_file.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_ForceFile_ETABS8.h"
#include "CKT_Member_Line.h"
#include "CVORN_Force.h"
#include "binary_file_support.h"
#include "temp_dir.h"
#include "test_plugins.h"

using namespace binary_file_test;

namespace {

namespace fs = std::filesystem;

// The building of the force fixtures (tests/fixtures/forces) as an ETABS
// text model: stories "3F/../x" (3 m) and "2F" (4 m) over the base, 2F with
// column C1 and beam B1, 3F/../x (with upper members) with column C1 and
// beams B1 and B'1; beams 5 m long.
std::string fixture_model(bool upper_members) {
    std::string e2k =
        "$ PROGRAM INFORMATION\n  PROGRAM  \"ETABS\"  VERSION \"9.7.4\"\n\n"
        "$ CONTROLS\n  UNITS  \"TON\"  \"M\"\n\n"
        "$ STORIES - IN SEQUENCE FROM TOP\n"
        "  STORY \"3F/../x\"  HEIGHT 3\n  STORY \"2F\"  HEIGHT 4\n  STORY \"BASE\"  ELEV 0\n\n"
        "$ MATERIAL PROPERTIES\n"
        "  MATERIAL  \"CONC\"  M 0.2447319  W 2.4  TYPE \"ISOTROPIC\"  E 2509980  U 0.2  A 0.0000099\n"
        "  MATERIAL  \"CONC\"  DESIGNTYPE \"CONCRETE\"  FY 42000  FC 2800  FYS 28000  FCS 2800\n\n"
        "$ FRAME SECTIONS\n"
        "  FRAMESECTION  \"S40X60\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.6  B 0.4\n\n"
        "$ CONCRETE SECTIONS\n"
        "  CONCRETESECTION  \"S40X60\"  TYPE \"BEAM\"  COVERTOP 0.06  COVERBOTTOM 0.06  ATI 0  ABI 0  ATJ 0  ABJ 0\n\n"
        "$ POINT COORDINATES\n  POINT \"1\"  0 0\n  POINT \"2\"  5 0\n  POINT \"3\"  0 5\n\n"
        "$ LINE CONNECTIVITIES\n  LINE  \"C1\"  COLUMN  \"1\"  \"1\"  1\n  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
        "  LINE  \"B'1\"  BEAM  \"1\"  \"3\"  0\n\n"
        "$ LINE ASSIGNS\n"
        "  LINEASSIGN  \"C1\"  \"2F\"  SECTION \"S40X60\"  ANG  0\n"
        "  LINEASSIGN  \"B1\"  \"2F\"  SECTION \"S40X60\"  ANG  0\n";
    if (upper_members)
        e2k += "  LINEASSIGN  \"C1\"  \"3F/../x\"  SECTION \"S40X60\"  ANG  0\n"
               "  LINEASSIGN  \"B1\"  \"3F/../x\"  SECTION \"S40X60\"  ANG  0\n"
               "  LINEASSIGN  \"B'1\"  \"3F/../x\"  SECTION \"S40X60\"  ANG  0\n";
    e2k += "\n$ STATIC LOADS\n  LOADCASE \"DL\"  TYPE  \"DEAD\"  SELFWEIGHT  1\n"
           "  LOADCASE \"LL\"  TYPE  \"LIVE\"  SELFWEIGHT  0\n\n$ END OF MODEL FILE\n";
    return e2k;
}

std::string fixture_bytes(const char* name) {
    return vorn_test::read_bytes((fs::path(VORN_TEST_SOURCE_DIR) / "tests/fixtures/forces" / name).string());
}

// Every member's forces, loads and rebar flags as one text, to compare.
std::string results_text(CKT_Building& b) {
    std::string out;
    CKT_Database_Channel* channel = b.get_database_channel();
    out += "program " + std::to_string(channel->get_program_id()) + ", rebar " +
           std::to_string(channel->mb_Rebar_Ready) + "\n";
    for (CKT_ForceFile* f : channel->get_forcefile_array()) {
        out += std::string(typeid(*f).name()) + " " + f->get_filename().str() + ": " +
               std::to_string(f->get_basic_load_count()) + " basic loads, " +
               std::to_string(f->get_LoadingCombination_EQ_count()) + " combinations\n";
        for (const CString& name : f->get_moLoadNames_Basic()) out += "  load " + name.str() + "\n";
    }
    for (CKT_Floor* story : b.get_Floors().get_list()) {
        std::vector<CKT_Member_Line*> members;
        for (CKT_Column* c : story->get_Columns().get_list()) members.push_back(c);
        for (CKT_Beam* m : story->get_Beams().get_list()) members.push_back(m);
        for (CKT_Member_Line* m : members) {
            out += story->get_name().str() + " " + m->get_name().str() + " ready " +
                   std::to_string(m->inq_forces_ready());
            for (int s = 0; s < 4; ++s)
                out += " " + std::to_string(m->get_Rebar_Status(static_cast<CKT_Member_Line::RebarStatus>(s)));
            out += ":";
            for (const CVORN_Force& f : m->get_basic_forces())
                out += " " + std::to_string(f.md_P) + "/" + std::to_string(f.md_V2) + "/" + std::to_string(f.md_M3) +
                       "/" + std::to_string(f.md_M2);
            out += "\n";
        }
    }
    return out;
}

class TextReopenForces : public BinaryFileTest {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Import_Cmd.dll", "KTDLL_Export_Cmd.dll"}); }
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([this](const std::string& text) { m_outputs.push_back(text); });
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
    long call(CKT_Building& b, const std::string& text) {
        CKTUI_Manager::get()->set_database(&b);
        return CKTUI_Manager::get()->call_UIM_CMD(text.c_str());
    }

    vorn_test::TempDir m_dir;
    std::vector<std::string> m_outputs;
};

TEST_F(TextReopenForces, EachProgramsForcesComeBackWithTheTextModelFile) {
    struct Case {
        const char* program;
        bool upper_members;
        // The analysis files written beside the model (name, fixture).
        std::vector<std::pair<const char*, const char*>> files;
        const char* attach;  // the command, the first file its path
        const char* text_line;  // a line the text file holds for the files
    } cases[] = {
        {"S3D", true, {{"frame.s3d", "s3d_small.s3d"}}, "Open_QUBEX_Model", "   FILE=   frame.s3d\n"},
        {"ETABS 6 with its CONKER output",
         false,
         {{"frame.EKO", nullptr}, {"frame.OUT", "etabs6.out"}, {"frame.CIN", "etabs6.con"}, {"frame.COT", "etabs6.cot"}},
         "Open_ETABS6_Model",
         "   CONKER OUTPUT=frame.COT\n"},
        {"ETABS 6 without a CONKER output",
         false,
         {{"frame.EKO", nullptr}, {"frame.OUT", "etabs6_crlf.out"}, {"frame.CIN", "etabs6.con"}},
         "Open_ETABS6_Model",
         "   CONKER INPUT= frame.CIN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        vorn_test::TempDir dir;
        const std::string model = dir.file("frame.e2k");
        vorn_test::write_bytes(model, fixture_model(c.upper_members));
        for (const auto& [name, fixture] : c.files)
            vorn_test::write_bytes(dir.file(name), fixture ? fixture_bytes(fixture) : "ETABS 6 model (not read)\n");

        CKT_Building attached;
        ASSERT_EQ(call(attached, "Import_ETABS_Text " + model), KTUI_CMD_FINISHED);
        ASSERT_EQ(call(attached, std::string(c.attach) + " path=" + dir.file(c.files[0].first) + ";"),
                  KTUI_CMD_FINISHED)
            << CKTUI_Manager::get()->last_error().str();
        const std::string before = results_text(attached);
        ASSERT_NE(before.find("ready 1"), std::string::npos) << before;

        const std::string text1 = dir.file("frame.txt");
        ASSERT_EQ(run(attached, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
        const std::string text = vorn_test::read_bytes(text1);
        EXPECT_NE(text.find(c.text_line), std::string::npos) << text.substr(0, 800);

        CKT_Building opened;
        ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
        EXPECT_EQ(results_text(opened), before);
        const std::string text2 = dir.file("again.txt");
        ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
        EXPECT_TRUE(vorn_test::read_bytes(text2) == text);

        // A file of the set gone: the text file does not open, and the open
        // model keeps what it had.
        const char* gone = c.files.size() > 1 ? c.files[1].first : c.files[0].first;
        fs::remove(dir.file(gone));
        CKTUI_Manager::get()->set_database(&opened);
        CKTUI_FilePath refused(text1.c_str());
        EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&refused}), KTUI_CMD_FAILED);
        EXPECT_NE(refused.reason().str().find(dir.file(gone)), std::string::npos) << refused.reason().str();
        EXPECT_EQ(results_text(opened), before);
    }
}

// Opening a text model file prints each step's text on a line of its own:
// the check for members outside every frame line, run by the analysis
// model's import and again by the file's read, closes its line at once.
TEST_F(TextReopenForces, EveryStepOfTheOpenClosesItsLine) {
    const std::string model = m_dir.file("frame.e2k");
    vorn_test::write_bytes(model, fixture_model(true));
    vorn_test::write_bytes(m_dir.file("frame.s3d"), fixture_bytes("s3d_small.s3d"));
    CKT_Building attached;
    ASSERT_EQ(call(attached, "Import_ETABS_Text " + model), KTUI_CMD_FINISHED);
    ASSERT_EQ(call(attached, "Open_QUBEX_Model path=" + m_dir.file("frame.s3d") + ";"), KTUI_CMD_FINISHED);
    const std::string text1 = m_dir.file("frame.txt");
    ASSERT_EQ(run(attached, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);

    m_outputs.clear();
    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    std::string all;
    for (const std::string& t : m_outputs) all += t;
    const std::string step = "核算未歸屬構架之桿件...";
    long steps = 0;
    for (size_t at = all.find(step); at != std::string::npos; at = all.find(step, at + 1)) {
        ++steps;
        EXPECT_EQ(all.substr(at + step.size(), 2), "\r\n") << all.substr(at, 200);
    }
    EXPECT_EQ(steps, 2) << all;
}

}  // namespace

namespace {

// A force file of a program whose results no command of this version
// attaches (a SAFE 12 database under TYPE= 7, from a binary model file made
// elsewhere): the text file opens without forces and its read report says
// so, naming the file, instead of dropping it silently.
TEST_F(TextReopenForces, AForceFileNoReaderAttachesIsNamedInTheReport) {
    const std::string model = m_dir.file("frame.e2k");
    vorn_test::write_bytes(model, fixture_model(true));
    CKT_Building attached;
    ASSERT_EQ(call(attached, "Import_ETABS_Text " + model), KTUI_CMD_FINISHED);
    auto* safe = new CKT_ForceFile_SAFE12;
    safe->set_filename("frame.mdb");
    attached.get_database_channel()->add_forcefile(safe);
    attached.get_database_channel()->set_program_id(7);
    const std::string text1 = m_dir.file("frame.txt");
    ASSERT_EQ(run(attached, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
    ASSERT_NE(vorn_test::read_bytes(text1).find("   FORCE FILE= frame.mdb\n"), std::string::npos);

    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    for (CKT_ForceFile* f : opened.get_database_channel()->get_forcefile_array())
        EXPECT_NE(f->get_filename(), CString("frame.mdb"));
    EXPECT_NE(inq_talm_report(opened).str().find("NG: FORCE FILE= frame.mdb: 分析程式代碼 7"), std::string::npos)
        << inq_talm_report(opened).str();
}

}  // namespace
