// The beam design report of the designed RC beams of chosen stories: a
// girder designed from its forces, its lines against hand-computed values,
// and the story rows of the command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawSpan.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Parameter_RC.h"
#include "CVORN_Ctl_UShear.h"
#include "girder_fixture.h"

namespace {

// The girder designed non-ductile; B2 on 3F, not designed.
struct designed_girder : girder_test::Girder {
    designed_girder() : Girder(girder_test::forces(false), [](beam_test::Model& m) {
        m.beam("3F", "B2", 0, 0, 600, 0, 40, 60);
    }) {
        building.set_name("demo");
        building.UShear_get_ctl()->init_data(0, 1);
        CString text;
        designed = beam->design(1, text);
        message = text.str();
    }
    int designed = 0;
    std::string message;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(BeamDesignReport, GirderLinesAgainstHandValues) {
    designed_girder g;
    ASSERT_EQ(g.designed, 1) << g.message;
    // The drawn span: left end 3-#7 at the bottom only, right end 4-#7 at the
    // top only. The design's left end asks for 12.0 cm2 at the top.
    CKT_DrawSpan span;
    beam_test::give_bars(span.get_rebar().mo_Core[0], 0, 3);
    beam_test::give_bars(span.get_rebar().mo_Core[1], 2, 2);
    beam_test::give_bars(span.get_rebar().mo_Core[2], 4, 0);
    g.beam->get_rebar_design_LMR(0)->md_As_Top = 12.0;
    g.beam->add_record(&span);
    const std::vector<std::string> lines =
        lines_of(beam_design_report_text(g.building, {g.building.get_floor("2F")}).str());
    g.beam->record_notify1(1, &span);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "*** DUCTILE DESIGN BY 2005/7/1 CNS CODE:");
    EXPECT_EQ(lines[11], "        2F    280.0   4200.0   2800.0   2800.0");
    // d = 60 - (4 cover + 1.27 stirrup + 2.22 / 2) = 53.62 cm:
    // As,max = (280 + 100) / (4 x 4200) x 40 x 53.62 = 48.51, printed + 0.1.
    EXPECT_EQ(lines[13], "BEAM FORCE AT LEVEL 2F  IN FRAME- F1  ( * ASmax=48.6cm2 * )");
    EXPECT_EQ(lines[14].substr(lines[14].size() - 7), " 40x60 ");
    // MU 16 / 12 / 16 t-m of U1. Probable moments (phi 1.0, 1.25 fy = 5250):
    // left bottom 3-#7 = 11.613 cm2, a = 11.613 x 5250 / (0.85 x 280 x 40)
    // = 6.404, Mp = 60968 x (53.62 - 3.202) = 30.74 t-m; right top 4-#7 =
    // 15.484 cm2, a = 8.539, Mp = 81291 x (53.62 - 4.270) = 40.12 t-m; the
    // middle 0.0. Vd+l: D + L = 6 + 3 = 9.00 t at the ends, 0.3 + 0.125 in the
    // middle; VU 12.00 / 0.56 / 12.00 t.
    EXPECT_EQ(lines[15].substr(0, 59), "B1      LEFT  16.0,   U1     0.0    30.7    9.00   12.00,U1");
    EXPECT_EQ(lines[16].substr(0, 59), "B1      MID.  12.0,   U1     0.0     0.0    0.42    0.56,U1");
    EXPECT_EQ(lines[17].substr(0, 59), "B1      RIG.  16.0,   U1    40.1     0.0    9.00   12.00,U1");
    // As of 12.0 prints as 12.1.
    EXPECT_NE(lines[15].find(",U1         12.1 "), std::string::npos) << lines[15];
    EXPECT_EQ(lines[15].substr(lines[15].size() - 16), "     3-#7  #4@15") << lines[15];
    // Vmax = 4 x 0.53 sqrt(280) x 40 x 53.62 = 76.09 t.
    EXPECT_EQ(lines[18], "        Tu= 0.00  At= 0.000  Al= 0.0  (Vu)max= 12.0  Vmax= 76.1");
    EXPECT_EQ(lines[19], "");
}

TEST(BeamDesignReport, StoryRowsAndTheReportFile) {
    designed_girder g;
    ASSERT_EQ(g.designed, 1) << g.message;
    long count = 0, designed = 0;
    count_designed_Beam_RC(g.building.get_floor("3F"), count, designed);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(designed, 0);

    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_database(&g.building);
    CCmd3_TALM_Floor_BeamRC_Export_Compute_Details cmd;
    // Started from story 2F's menu: 2F starts ticked; 3F, without designed
    // beams, cannot be.
    CKTUI_Messenger msg;
    msg.mo_Objects = {g.building.get_floor("2F"), g.building.get_floor("3F")};
    cmd.set_KTUI_Messenger(msg);
    cmd.DoCmd_by_args(nullptr);
    ASSERT_EQ(cmd.mo_Rows.size(), 3u);
    EXPECT_EQ(cmd.mo_Rows[0].caption, "3F-1-0 (無配筋資料)");
    EXPECT_EQ(cmd.mo_Rows[0].checked, 0);
    EXPECT_EQ(cmd.mo_Rows[1].caption, "2F-1-1");
    EXPECT_EQ(cmd.mo_Rows[1].checked, 1);
    EXPECT_EQ(cmd.mo_Rows[2].caption, "1F-0-0 (無梁)");

    // Nothing ticked: a message and no file.
    for (auto& row : cmd.mo_Rows) row.checked = 0;
    vorn::MessageService::get().reset();
    cmd.CBS();
    EXPECT_TRUE(cmd.mo_Path.IsEmpty());
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "尚未勾選樓層");

    // Headless by story: the report next to the model, opened.
    char args[] = "stories=2F";
    cmd.DoCmd_by_args(args);
    ASSERT_FALSE(cmd.mo_Path.IsEmpty());
    const std::string expected = (g.dir.path() / "梁設計報表-demo.txt").string();
    EXPECT_EQ(cmd.mo_Path.str(), expected);
    const std::string written = vorn_test::read_bytes(expected);
    EXPECT_NE(written.find("BEAM FORCE AT LEVEL 2F  IN FRAME- F1"), std::string::npos);
    EXPECT_EQ(written.find("LEVEL 3F"), std::string::npos);
    const std::vector<std::string> opened = ui->edited_files();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), expected);
    ui->set_database(nullptr);
}

// A model whose story-shear settings never chose the dead and live loads
// (both on basic load 0): "Vd+l" takes the force file's load types and says
// so; without types it says the loads are not set and leaves the column out.
TEST(BeamDesignReport, DeadAndLiveLoadsOfVdlWhenTheSettingsAreNotChosen) {
    designed_girder g;
    ASSERT_EQ(g.designed, 1) << g.message;
    CVORN_Ctl_UShear& u = *g.building.UShear_get_ctl();
    u.mo_Dead.ml_ID = u.mo_Live.ml_ID = 0;
    std::vector<std::string> lines = lines_of(beam_design_report_text(g.building, {g.building.get_floor("2F")}).str());
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[13], "註: 故事剪力設定未指定靜載重及活載重, Vd+l 依載重型式: 靜載重 D, 活載重 L");
    // D + L = 6 + 3 = 9.00 t at the ends, not 6 + 6.
    EXPECT_EQ(lines[17].substr(0, 59), "B1      LEFT  16.0,   U1     0.0     0.0    9.00   12.00,U1");
    // No load types either.
    CKT_ForceFile* file = g.building.get_database_channel()->get_forcefile_array()[0];
    file->get_loads_dead().clear();
    file->get_loads_live().clear();
    lines = lines_of(beam_design_report_text(g.building, {g.building.get_floor("2F")}).str());
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[13], "註: 故事剪力設定未指定靜載重及活載重 (亦無載重型式可循), Vd+l 未計算");
    EXPECT_EQ(lines[17].substr(0, 59), "B1      LEFT  16.0,   U1     0.0     0.0      --   12.00,U1");
}
