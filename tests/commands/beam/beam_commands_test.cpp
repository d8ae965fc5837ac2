// The beam command plug-ins loaded into the test's process and driven by
// script statements, as talm drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CCmd.h"
#include "CCmd3_Not_Available.h"
#include "CKTUI_Manager.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "test_path.h"
#include "test_plugins.h"

namespace beam_commands_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The value that show prints for the row whose caption line starts so.
double shown_value(const std::string& shown, const std::string& caption, int nth = 0) {
    std::istringstream in(shown);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(caption + " = ", 0) == 0 && nth-- == 0) return std::stod(line.substr(caption.size() + 3));
    ADD_FAILURE() << "no row " << caption << " in\n" << shown;
    return 0;
}

class BeamCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vorn_test::load_command_plugins({"KTDLL_Beam_RC_Cmd.DLL", "VORNLL_Beam_RC_Cmd_Code.DLL"});
    }
    void SetUp() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_output_sink([this](const std::string& text) { m_out += text; });
        ui->set_report_folder(m_dir.path().string());
        vorn::MessageService::get().reset();
        CVORN_DesignCtl_BeamRC::reset_all();
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        CVORN_DesignCtl_BeamRC::reset_all();
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    std::string show() {
        m_out.clear();
        EXPECT_EQ(run("show"), "");
        return m_out;
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }

    vorn_test::TempDir m_dir;
    vorn::DialogDriver m_driver;
    std::string m_out;
};

TEST_F(BeamCommands, ModuleRegistersItsTableUnderBeamRC) {
    CKTUI_Member* module = CKTUI_Manager::get()->find_member("CKTUI_Member_Beam_RC_Cmd");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_menu_name(), "Beam_RC");
    std::vector<CKTUI_CmdInfo> mine;
    for (const CKTUI_CmdInfo& c : CKTUI_Manager::get()->registered_commands())
        if (c.mo_Module == "CKTUI_Member_Beam_RC_Cmd") mine.push_back(c);
    // The table's 34, the span rebar editor the tree menus start, the
    // drawing menu's rule-based span editor and the whole-building design
    // (typed by its class name).
    ASSERT_EQ(mine.size(), 37u);
    EXPECT_EQ(mine[34].mo_Name, "CKT_DrawBeams.edit.rebar");
    EXPECT_EQ(mine[34].mo_Class, "CCmd3_DrawBeams_Edit_Rebar");
    EXPECT_EQ(mine[35].mo_Name, "CKT_DrawBeams.edit.rebar2");
    EXPECT_EQ(mine[35].mo_Class, "CCmd3_DrawBeams_Edit_Rebar2");
    EXPECT_EQ(mine[36].mo_Name, "CCmd3Structure_Design_Building_BeamRC_Rectangle");
    EXPECT_EQ(mine[36].mo_Class, "CCmd3Structure_Design_Building_BeamRC_Rectangle");
    // The span rebar editors run: the menus of beams, drawings and spans
    // offer them live.
    for (const char* name : {"CKT_DrawBeams.edit.rebar", "CKT_DrawBeams.edit.rebar.anchor",
                             "CKT_DrawBeams.edit.rebar.torsion", "RC.Beam.Set.factor.reduction.end.moment"}) {
        const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_FALSE(CCmd3_Not_Available::stands_in(info->mo_Class.GetString())) << name;
    }
    for (size_t i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].ml_Index, static_cast<long>(i));
    EXPECT_EQ(mine[5].mo_Name, "DrawSpan.mark");
    EXPECT_EQ(mine[25].mo_Name, "RC.DrawBeams.export.DWG");
    EXPECT_EQ(mine[9].mo_Help, "RC_Beam_Import_DrawBeams.htm");
    EXPECT_EQ(mine[17].mo_Class, "CCmd3_Edit_Parameters_Design_Beam_by_Building");
    EXPECT_EQ(ini_read("CCmd3_DrawBeams_Export_Excel", "FileType1"),
              "2.EXCEL2, k1_Vandex,   VORN_TALM_template_beam_rebar1.xlsx");
    // A second start keeps what the user changed and fills what is missing.
    WritePrivateProfileStringKT("CCmd3_DrawBeams_Export_Excel", "FileType0", "mine", nullptr);
    WritePrivateProfileStringKT("CCmd3_DrawBeams_Export_Excel", "FileType2", nullptr, nullptr);
    module->setup_cmds_and_enviroment();
    EXPECT_EQ(ini_read("CCmd3_DrawBeams_Export_Excel", "FileType0"), "mine");
    EXPECT_EQ(ini_read("CCmd3_DrawBeams_Export_Excel", "FileType2"),
              "3.TEXT,   k2_Text0,    VORN_TALM_template_beam_rebar2.txt");
}

// Every command of the beam menus is built: a stand-in of the test's own
// says that it is not available, the commands built do not.
TEST_F(BeamCommands, UnbuiltCommandsSayTheyAreNotAvailable) {
    ASSERT_EQ(CCmd3_Not_Available::provide("CCmd3_Beam_Test_Unbuilt"), 1);
    const std::string error = run("run CCmd3_Beam_Test_Unbuilt");
    EXPECT_NE(error.find("not available in this build"), std::string::npos) << error;
    for (const char* cls : {"CCmd3_MemberRebar_BeamRC_RebarUseSet_input", "CCmd3_DrawBeams_Validate",
                            "CCmd3_DrawBeams_CopyFloor_Rebar", "CCmd3_DrawBeams_Edit_Rebar2"})
        EXPECT_FALSE(CCmd3_Not_Available::stands_in(cls)) << cls;
    // Started without a span the set input says so and stays for a pick.
    const std::string none = run("run MemberRebar_BeamRC.RebarUseSet.input");
    EXPECT_EQ(none.find("not available in this build"), std::string::npos) << none;
}

TEST_F(BeamCommands, SectionDesignOfTheSampleFile) {
    ASSERT_EQ(run("run Design_BeamRC_Section\npress Sample"), "");
    const auto sample = m_dir.path() / "sample-beam.txt";
    ASSERT_TRUE(std::filesystem::exists(sample));
    ASSERT_EQ(run("input " + sample.string() + "\npress Read"), "");
    const std::string out = read_file(m_dir.path() / "sample-beam-out.txt");
    EXPECT_NE(out.find("梁斷面數=3\n[3-1 name= 2FL B12]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  As Top=     6.51\n  As Btm=    59.99 = (   53.94+    6.05)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n[3-3 name= 4FL B12]\n"), std::string::npos);
    EXPECT_NE(out.find("  S   = 30.4\n  Av/S= 0.08347\n  status: OK\n"), std::string::npos) << out;
}

TEST_F(BeamCommands, SectionDesignOfTheHandCheckedCases) {
    const auto input = m_dir.path() / "hand-beam.txt";
    std::filesystem::copy_file(std::filesystem::path(VORN_EXAMPLES_DIR) / "hand-beam.txt", input);
    ASSERT_EQ(run("run Design_BeamRC_Section\ninput " + input.string() + "\npress Read"), "");
    const std::string out = read_file(m_dir.path() / "hand-beam-out.txt");
    const char* const expected[] = {
        "[5-1 name= B30x60 singly]",
        "  As Btm=     7.73 = (    7.73+    0.00)\n",
        "  S   = 26.8\n  Av/S= 0.08260\n",
        "  As Top=     7.73\n  As Btm=     0.00",
        "  S   = 14.8\n  Av/S= 0.17140\n",
        "  S   = 26.8\n  Av/S= 0.00000\n",
        "  As Top=    24.17\n  As Btm=    51.73 = (   29.06+   22.68)\n",
        "  As Top=       NG\n  As Btm=       NG\n  check: NG: As=68.53 > 0.04bd=64.34",
    };
    for (const char* e : expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n" << out;
}

TEST_F(BeamCommands, SectionDesignOfABadFileWritesNothing) {
    const auto input = m_dir.path() / "bad-beam.txt";
    std::ofstream(input) << "$VORN_TALM Design_Beam\nname= A\n 350. 4200. 2800. 2800. 40. 70. 4. #8 #4 #5 1. 2.\n";
    // The read that gave up fails its statement, with the box's words.
    EXPECT_EQ(run("run Design_BeamRC_Section\ninput " + input.string() + "\npress Read"),
              "line 3: 讀取 Design_Beam資料: NG Design_Beam: read name, nth=0, aborted !");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "bad-beam-out.txt"));
    const auto b = boxes();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.back(), "讀取 Design_Beam資料: NG\nDesign_Beam: read name, nth=0, aborted !");
    // A cancelled file does nothing; a missing one fails the statement.
    ASSERT_EQ(run("input-cancel\npress Read"), "");
    EXPECT_NE(run("input " + (m_dir.path() / "none.txt").string() + "\npress Read"), "");
    EXPECT_NE(boxes().back().find("NG: 檔案不存在"), std::string::npos);
}

TEST_F(BeamCommands, MomentStrengthCalculator) {
    ASSERT_EQ(run("run CCmd3Structure_Check_BeamRC_Section_Rectangle\n"
                  "set 2.1 As Top=10.134\nset 2.2 As Bot=20.268\npress 200"),
              "");
    const std::string s = show();
    EXPECT_NEAR(shown_value(s, "3.1 N-Axis 中性軸到樑頂距離"), 9.5597, 1e-3);
    EXPECT_NEAR(shown_value(s, "3.2 Mu 樑彎矩強度"), 3710973.3, 5);
    EXPECT_NE(s.find("1.1 箍筋 = #4\n"), std::string::npos) << s;
    // The check takes b up to 400 cm and d' up to 30; d' at or below d is
    // refused with a message and no strength.
    ASSERT_EQ(run("set 1.4 b=400\nset 1.5 d=25\nset 1.6 d'=30\npress 200"), "");
    EXPECT_EQ(boxes().back(), "NG: d'=30 須小於 d=25");
    EXPECT_EQ(shown_value(show(), "3.2 Mu 樑彎矩強度"), 0.0);
}

TEST_F(BeamCommands, ProbableMomentCalculator) {
    ASSERT_EQ(run("run CCmd3Structure_Check_Ductile_BeamRC_Section_Rectangle\n"
                  "set As Top=10.134\nset As Bot=20.268\npress 200"),
              "");
    std::string s = show();
    EXPECT_NEAR(shown_value(s, "Mpr+"), 5078238.5, 5);
    EXPECT_NEAR(shown_value(s, "Mpr-"), 2647687.6, 5);
    EXPECT_NEAR(shown_value(s, "N-Axis", 1), 6.7831, 1e-3);
    ASSERT_EQ(run("set As Top=15\nset As Bot=15\npress 200"), "");
    s = show();
    EXPECT_DOUBLE_EQ(shown_value(s, "Mpr+"), shown_value(s, "Mpr-"));
    for (const char* refused : {"set b=101", "set d=100.5", "set d'=10.5"})
        EXPECT_NE(run(refused).find("outside"), std::string::npos) << refused;
}

TEST_F(BeamCommands, DevelopmentLengthCalculator) {
    ASSERT_EQ(run("run CCmd3_Code_Rebar_Develop_Length"), "");
    std::string s = show();
    EXPECT_NE(s.find("2.1 主筋號數 = #7\n"), std::string::npos) << s;
    // #7, fc' 280, fy 4200 (docs/engineering.md): ldb 156.02, ldt 137.63,
    // ld 105.87 cm, shown rounded up to the whole centimetre.
    EXPECT_EQ(shown_value(s, "3.1 未受束制之鋼筋,ldb"), 157.0);
    EXPECT_EQ(shown_value(s, "3.2 柱筋,ld"), 138.0);
    EXPECT_EQ(shown_value(s, "3.3 梁上層筋,ldt"), 138.0);
    EXPECT_EQ(shown_value(s, "3.4 梁下層筋,ld"), 106.0);
    // A new fc' takes effect at the next apply: 105.87 x sqrt(280/350) =
    // 94.69, shown 95.
    ASSERT_EQ(run("set 2.2 CONC強度 fc'=350"), "");
    EXPECT_EQ(shown_value(show(), "3.4 梁下層筋,ld"), 106.0);
    ASSERT_EQ(run("press 203"), "");
    EXPECT_EQ(shown_value(show(), "3.4 梁下層筋,ld"), 95.0);
    ASSERT_EQ(run("end"), "");
    EXPECT_EQ(ini_read("CCmd3_Code_Rebar_Develop_Length", "md_fc"), "350.000");
}

TEST_F(BeamCommands, ParameterSetsAreAddedDeletedAndStored) {
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", nullptr, nullptr, nullptr);
    // Ending without any change stores nothing.
    ASSERT_EQ(run("run RC_Beam_Parameter_by_Building\nend"), "");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "nSet"), "");

    ASSERT_EQ(run("run RC_Beam_Parameter_by_Building"), "");
    std::string s = show();
    EXPECT_NE(s.find("前增 | 後增 | 刪除\n"), std::string::npos) << s;
    EXPECT_NE(run("press 刪除").find("disabled"), std::string::npos);
    ASSERT_EQ(run("press 後增"), "");
    ASSERT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls.size(), 2u);
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls[1]->mo_Name, "預設copy");
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::ml_Active_ID, 1);
    // A setting named by its caption's first line, then applied.
    ASSERT_EQ(run("set 4.2.1 最大間距,cm (60)=45\nset 3.2.3 梁主筋頂,底筋最大層數 2~5,ex:2,2=3,4\npress 200"), "");
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::get()->md_Stirrup_Max_Spacing, 45.0);
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::get()->ml_Max_Layers[1], 4);
    // A refused list of preferred spacings goes back to the applied one.
    ASSERT_EQ(run("set 4.2.4 間距偏好值,遞增=10,8"), "");
    EXPECT_NE(boxes().back().find("4.2.4"), std::string::npos);
    EXPECT_NE(show().find("4.2.4 間距偏好值,遞增 可為小數 = 10,12,15,18,20,25,30\n"), std::string::npos);
    // The ratio of 4.3.3 through its request; 11 is refused.
    ASSERT_EQ(run("input 5\nrequest 4.3.3 淨跨小於4.00倍梁深時,中央帶改同兩端"), "");
    EXPECT_NE(show().find("4.3.3 淨跨小於5.00倍梁深時,中央帶改同兩端"), std::string::npos);
    // The refusal fails the statement that asked.
    EXPECT_NE(run("input 11\nrequest 4.3.3 淨跨小於5.00倍梁深時,中央帶改同兩端").find("line 2: NG: \"11\" refused"),
              std::string::npos);
    EXPECT_NE(show().find("4.3.3 淨跨小於5.00倍梁深時"), std::string::npos);
    ASSERT_EQ(run("set 選組別=預設\npress 刪除\nend"), "");
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls.size(), 1u);
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "nSet"), "1");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "version"), "2016,12,24,1");
    // The next start-up finds them.
    CVORN_DesignCtl_BeamRC::reset_all();
    CVORN_DesignCtl_BeamRC::load_all();
    ASSERT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls.size(), 1u);
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::get()->mo_Name, "預設copy");
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::get()->md_Stirrup_Max_Spacing, 45.0);
}

TEST_F(BeamCommands, CopyBeforeTheFirstSetIsShownFirst) {
    ASSERT_EQ(run("run RC_Beam_Parameter_by_Building\nset 改組名=A\npress 前增"), "");
    ASSERT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls.size(), 2u);
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::mo_DesignCtls[0]->mo_Name, "Acopy");
    EXPECT_EQ(CVORN_DesignCtl_BeamRC::ml_Active_ID, 0);
    EXPECT_NE(show().find("選組別 = Acopy\n"), std::string::npos);
    // Cancelling the ratio prompt of 4.3.3 leaves it as it was.
    ASSERT_EQ(run("input-cancel\nrequest 4.3.3 淨跨小於4.00倍梁深時,中央帶改同兩端"), "");
    EXPECT_NE(show().find("4.3.3 淨跨小於4.00倍梁深時"), std::string::npos);
    // Deleting the last set shows the new last one.
    ASSERT_EQ(run("set 選組別=A\npress 刪除"), "");
    EXPECT_NE(show().find("選組別 = Acopy\n"), std::string::npos);
}

}  // namespace

TEST_F(BeamCommands, TorsionCalculatorReadsItsFileAndWritesItsReport) {
    const auto input = m_dir.path() / "G1.inp";
    std::filesystem::copy_file(std::filesystem::path(VORN_TORSION_EXAMPLES_DIR) / "girder-G1.inp", input);
    ASSERT_EQ(run("run CCmd_Ductile_Design_RC_Beam_Torsion"), "");
    // Nothing chosen yet: the press fails its statement.
    ASSERT_EQ(run("press 200"), "line 1:  data is not ready");
    ASSERT_EQ(boxes().back(), " data is not ready");
    ASSERT_EQ(run("set File=" + input.string()), "");
    EXPECT_EQ(boxes().back(), "讀取成功");
    ASSERT_EQ(run("press 200"), "");
    const std::string report = read_file(m_dir.path() / "G1.opt");
    EXPECT_EQ(report, read_file(std::filesystem::path(VORN_TORSION_EXAMPLES_DIR) / "girder-G1.opt"));

    // A bad file: the message names the file and the fault, the data are no
    // longer ready and the report written before stays as it was.
    const auto bad = m_dir.path() / "bad.inp";
    std::ofstream(bad) << "$VORN_TALM BEAM-TORSION\nname= X\nFyl= 4200\nFyv= 2800\nFc'= 280\nB= 40\nD= 60\n"
                          "skin_2_hoop= 5\ndp= 6\nstir= #4@10\n";
    // Each refusal fails its statement.
    EXPECT_NE(run("set File=" + bad.string()), "");
    EXPECT_EQ(boxes().back(), "讀檔失敗:file=" + bad.string() + "\n  因:stir= 欄位 != 2");
    EXPECT_EQ(run("press 200"), "line 1:  data is not ready");
    EXPECT_EQ(boxes().back(), " data is not ready");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "bad.opt"));
    EXPECT_NE(run("set File=" + (m_dir.path() / "none.inp").string()), "");
    EXPECT_EQ(boxes().back(), "開檔失敗");
    EXPECT_EQ(read_file(m_dir.path() / "G1.opt"), report);
}

}  // namespace beam_commands_test
