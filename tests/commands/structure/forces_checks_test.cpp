// Forces and checks of the structure plug-in, driven by script statements as
// talm drives them: the column shear sums of a story, the beam force
// extremes by section, the joint model lengths, the force probe and the
// member validation. The forces are S3D rows in tonf and m (kgf and kgf·cm
// in the model); the expected figures are worked by hand from the rows.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CRecordTreeView.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "private_profile.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// B1 under D and L at 0, 3 and 6 m, the same on both stories: U1 (1.2 D +
// 1.6 L) gives M3 -16 t-m and V2 +12 t at the I end, -16 and -12 at the J
// end; U2 (1.4 D) -11.2 and 8.4.
const char* const kBeamRows = R"(B1.D.0 = 0, -8, 6, 0, 0, 0, 0
B1.D.1 = 3, 6, 0.3, 0, 0, 0, 0
B1.D.2 = 6, -8, -6, 0, 0, 0, 0
B1.L.0 = 0, -4, 3, 0, 0, 0, 0
B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0
B1.L.2 = 6, -4, -3, 0, 0, 0, 0
)";

std::string forces_text(bool with_U2) {
    using vorn_test::column_rows;
    using vorn_test::column_rows_of;
    return vorn_test::s3d_head(with_U2) + "\n[COLUMN FORCES.2F]\n" + column_rows("C1", column_rows_of::c1_2F) +
           column_rows("C2", column_rows_of::c2_2F) + "\n[COLUMN FORCES.3F]\n" +
           column_rows("C1", column_rows_of::c1_3F) + column_rows("C2", column_rows_of::c2_3F) +
           "\n[BEAM FORCES.2F]\n" + kBeamRows + "\n[BEAM FORCES.3F]\n" + kBeamRows;
}

class ForcesChecks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("3F", 300).story("2F", 400).dummy_base().build();
        CKT_Building& b = *m_building;
        auto* columns = vorn_test::add_frame_section_rect(b, "C50X50", 50, 50);
        m_beam_section = vorn_test::add_frame_section_rect(b, "G40X60", 40, 60);
        vorn_test::add_two_story_frame(b, columns, m_beam_section, true);
        vorn_test::use_model_folder(b, m_dir);
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        KTUI_set_selection({});
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        KTUI_set_selection({});
    }
    void attach_forces(bool with_U2 = true, const char* name = "forces.s3d") {
        vorn_test::attach_s3d_text(*m_building, m_dir, name, forces_text(with_U2));
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    std::string file(const std::string& name) {
        const std::string path = m_dir.file(name);
        return std::filesystem::exists(path) ? vorn_test::read_bytes(path) : std::string();
    }
    std::string messages() {
        std::string all;
        for (const auto& r : vorn::MessageService::get().records()) all += r.text + "\n";
        return all;
    }

    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> m_building;
    CKT_Frame_Section_Rectangle* m_beam_section = nullptr;
    vorn::DialogDriver m_driver;
};

// ---- column shear sums of a story ---------------------------------------------------------

TEST_F(ForcesChecks, ShearSumsOfBasicLoadsAndCombinationsByHand) {
    attach_forces();
    ASSERT_EQ(run("run CCmd3Structure_Read_Member_Forces2\nset 選樓層=2F\nset 若干柱名=C1 C2\n"
                  "set 若干基本載重名,ex: DL,LL,EX=D,L\nset 若干組合載重名,ex: COM1, COM2=U1\npress 計算"),
              "");
    const std::string dashes(40, '-');
    // Station 0 (the foot): D gives C1 V2 1 t and V3 2 t, C2 1 and 1; L gives
    // C1 0.5 and 1, C2 0.2 and 0.5; U1 = 1.2 D + 1.6 L.
    const std::string expected = "UNIT:  kgf\nFloor: 2F\n"
                                 "basic:         D        V2            V3\n"
                                 "           C1      1000.000      2000.000\n"
                                 "           C2      1000.000      1000.000\n" +
                                 dashes + "\nsum =              2000.000      3000.000\n\n" +
                                 "basic:         L        V2            V3\n"
                                 "           C1       500.000      1000.000\n"
                                 "           C2       200.000       500.000\n" +
                                 dashes + "\nsum =               700.000      1500.000\n\n" +
                                 "combo:        U1        V2            V3\n" + dashes +
                                 "\n           C1      2000.000      4000.000\n"
                                 "           C2      1520.000      2000.000\n" +
                                 dashes + "\nsum =              3520.000      6000.000\n\n";
    EXPECT_EQ(file("2F-loads.txt"), expected);
}

TEST_F(ForcesChecks, ShearSumsTakeNamesSeparatedByBlanksOrCommasAndRefuseBeforeWriting) {
    attach_forces();
    struct Case {
        const char* columns;
        const char* combos;
        const char* refusal;  // "" when the file is written
    };
    const Case cases[] = {
        {"C1,C2,C1", "U1", ""},
        {"C1, C2 , C1", "U1", ""},
        {"C1 C2  C1", "U1", ""},
        {"C1 CX C2", "U1", "柱名錯誤: \nC1 CX C2"},
        {"", "U1", "無柱桿件"},
        {"C1", "U9", "NG:若干組合載重名, \nU9"},
        {"C1", "", "無基本載重, 也無組合載重"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        std::filesystem::remove(m_dir.file("2F-loads.txt"));
        vorn::MessageService::get().reset();
        ASSERT_EQ(run("run CCmd3Structure_Read_Member_Forces2\nset 選樓層=2F"), "");
        if (*c.columns) {
            ASSERT_EQ(run(std::string("set 若干柱名=") + c.columns), "");
        }
        if (*c.combos) {
            ASSERT_EQ(run(std::string("set 若干組合載重名,ex: COM1, COM2=") + c.combos), "");
        }
        const std::string error = run("press 計算");
        if (!*c.refusal) {
            EXPECT_EQ(error, "");
            // A column typed twice is listed and summed twice; only
            // combinations: no basic block.
            const std::string text = file("2F-loads.txt");
            EXPECT_TRUE(contains(text, "sum =              5520.000     10000.000\n")) << text;
            EXPECT_FALSE(contains(text, "basic:")) << text;
        } else {
            EXPECT_TRUE(contains(error, c.refusal)) << error;
            EXPECT_TRUE(contains(messages(), c.refusal));
            EXPECT_FALSE(std::filesystem::exists(m_dir.file("2F-loads.txt")));
        }
        CKTUI_Manager::get()->end_all_commands();
    }
}

TEST_F(ForcesChecks, ShearSumsStopAtAColumnWithoutForcesAndWithoutForceFiles) {
    // No force file: the command does not start.
    EXPECT_TRUE(contains(run("run CCmd3Structure_Read_Member_Forces2"), "No Force file!"));
    // 3F C2 has no rows in this file: the run stops and writes nothing.
    const std::string text = vorn_test::s3d_head() + "\n[COLUMN FORCES.3F]\n" +
                             vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_3F);
    vorn_test::attach_s3d_text(*m_building, m_dir, "part.s3d", text);
    ASSERT_EQ(run("run CCmd3Structure_Read_Member_Forces2\nset 選樓層=3F\nset 若干柱名=C1 C2\n"
                  "set 若干組合載重名,ex: COM1, COM2=U1"),
              "");
    EXPECT_TRUE(contains(run("press 計算"), "此桿件無內力資料, 3F C2"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("3F-loads.txt")));
}

TEST_F(ForcesChecks, ShearSumsFileNameFromAStoryNameStaysInTheModelFolder) {
    attach_forces();
    // The forces read under the story's own name first.
    long count = 0;
    CString read;
    ASSERT_TRUE(m_building->get_floor("2F")->get_column("C1")->read_forces(count, read));
    m_building->get_floor("2F")->set_name("../2F");
    ASSERT_EQ(run("run CCmd3Structure_Read_Member_Forces2\nset 選樓層=../2F\nset 若干柱名=C1\n"
                  "set 若干組合載重名,ex: COM1, COM2=U1\npress 計算"),
              "");
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("__2F-loads.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.path().parent_path() / "2F-loads.txt"));
}

// ---- beam force extremes by section -----------------------------------------------------

TEST_F(ForcesChecks, ExtremesNameTheFirstBeamOfATieWithTheSignInTfAndTfm) {
    attach_forces();
    ASSERT_EQ(run("run CCmd3Structure_Analyze_Member_Forces\npress 計算"), "");
    const std::string text = file("force.txt");
    // B1 of 3F and of 2F tie, and so do their two ends: 3F (met first) at
    // station 1; M3 -16 t-m with its sign, V2 12 t.
    EXPECT_TRUE(contains(text, "G40X60     2      3F      B1     U1    1         -16.000        3F     B1     U1    1"
                               "          12.000\n"))
        << text;
    EXPECT_TRUE(contains(text, "           3F         1\n           2F         1\n")) << text;
    // The column section has no beams: no line.
    EXPECT_FALSE(contains(text, "C50X50")) << text;
}

TEST_F(ForcesChecks, ExtremesOverFilesOfFewerCombinationsAndSectionsWithoutStations) {
    // The first file has U1 and U2, the second only U1: U2 is asked of the
    // first only.
    attach_forces(true, "a.s3d");
    attach_forces(false, "b.s3d");
    // A beam of its own section with no force rows.
    CKT_Building& b = *m_building;
    auto* section = vorn_test::add_frame_section_rect(b, "B30X50", 30, 50);
    vorn_test::add_line_member<CKT_Beam_RC>(*b.get_floor("2F"), "B9",
                                            vorn_test::add_joint_at(b, "p", MKT_Vector3d(0, 300, 700)),
                                            vorn_test::add_joint_at(b, "q", MKT_Vector3d(600, 300, 700)), section);
    CKTUI_Manager::get()->clear_records();
    // No file is asked for a combination it lacks (the asking is reported).
    CVORN_Error::Capture reports;
    ASSERT_EQ(run("run CCmd3Structure_Analyze_Member_Forces\nset 3F 1-1=0\npress 計算"), "");
    EXPECT_EQ(reports.count(), 0u);
    const std::string text = file("force.txt");
    EXPECT_TRUE(contains(text, "G40X60     1      2F      B1     U1    1         -16.000")) << text;
    EXPECT_TRUE(contains(text, "B30X50     1 無內力站\n")) << text;
    for (const CString& e : CKTUI_Manager::get()->errors()) ADD_FAILURE() << e.str();
}

TEST_F(ForcesChecks, ExtremesRefuseWithoutStoriesOrForcesAndAReportThatCannotBeWritten) {
    EXPECT_TRUE(contains(run("run CCmd3Structure_Analyze_Member_Forces"), "No force data !"));
    attach_forces();
    ASSERT_EQ(run("run CCmd3Structure_Analyze_Member_Forces\npress 反相"), "");
    EXPECT_TRUE(contains(run("press 計算"), "無輸出樓層!"));
    // A story without beams keeps its inactive box through 全選.
    ASSERT_EQ(run("press 全選"), "");
    ASSERT_EQ(run("set Path=" + m_dir.file("no-such-folder") + "/"), "");
    EXPECT_FALSE(run("press 計算").empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("no-such-folder/force.txt")));
    // A file chosen in another folder is written there: its folder becomes
    // the Path.
    std::filesystem::create_directories(m_dir.file("elsewhere"));
    ASSERT_EQ(run("set Path=" + m_dir.path().string() + "/\nset 計算檔=" + m_dir.file("elsewhere/mine.txt") +
                  "\npress 計算"),
              "");
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("elsewhere/mine.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("mine.txt")));
}

// ---- joint model lengths and the force probe -----------------------------------------------

TEST_F(ForcesChecks, JointLengthsStandForTheNextRunAndTheirLimitsHold) {
    const double kept[3] = {CKT_Joint::mdSweepLength_Column_Up, CKT_Joint::mdSweepLength_Column_Down,
                            CKT_Joint::mdSweepLength_Beam};
    ASSERT_EQ(run("run Joint_Model\nset 上柱=80\nset 下柱=160\nset 梁=120\npress 計算\nend"), "");
    EXPECT_EQ(CKT_Joint::mdSweepLength_Column_Up, 80);
    EXPECT_EQ(CKT_Joint::mdSweepLength_Column_Down, 160);
    EXPECT_EQ(CKT_Joint::mdSweepLength_Beam, 120);
    ASSERT_EQ(run("run Joint_Model"), "");
    EXPECT_EQ(active()->dlg_row_value_text(m_driver.find_row("下柱")), "160");
    EXPECT_FALSE(run("set 梁=0.05").empty());
    EXPECT_FALSE(run("set 梁=10000").empty());
    // Left without 計算: nothing changes.
    ASSERT_EQ(run("set 梁=99\nend"), "");
    EXPECT_EQ(CKT_Joint::mdSweepLength_Beam, 120);
    CKT_Joint::mdSweepLength_Column_Up = kept[0];
    CKT_Joint::mdSweepLength_Column_Down = kept[1];
    CKT_Joint::mdSweepLength_Beam = kept[2];
}

TEST_F(ForcesChecks, ProbeShowsTheChosenCombinationAtTheIEnd) {
    attach_forces();
    ASSERT_EQ(run("run CheckForces picks=2F C1;"), "");
    CCmd* probe = active();
    ASSERT_NE(probe, nullptr);
    // U1 at the foot of 2F C1: P 1.2 (-120) + 1.6 (-40) = -208 t, V2 2 t,
    // V3 4 t, M2 1.2 (6) + 1.6 (2) = 10.4 t-m, M3 1.2 (2) + 1.6 (1) = 4 t-m.
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("名稱:")), "C1");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("P:")), "-208000");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("V2:")), "2000");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("V3:")), "4000");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("M2:")), "1040000");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("M3:")), "400000");
    ASSERT_EQ(run("set Combination名稱:=U2"), "");
    EXPECT_EQ(probe->dlg_row_value_text(m_driver.find_row("P:")), "-168000");
    EXPECT_TRUE(contains(run("end\nrun CheckForces picks=2F CX;"), "選不到物件!"));
}

// ---- member validation ------------------------------------------------------------------------

TEST_F(ForcesChecks, ValidationOfAFreshProfileHasNoKindUntilBeamIsTicked) {
    KTUI_set_selection({{m_building.get(), m_building->get_serial()}});
    ASSERT_EQ(run("run building.validate.member"), "");
    EXPECT_TRUE(contains(run("press 套用"), "NG: no member selected"));
    EXPECT_TRUE(contains(run("set 2F=0\nset 3F=0\nset beam=1\npress 套用"), "NG: no floor selected"));
    ASSERT_EQ(run("press 全選\npress 套用"), "");
    const std::string report = file("check-tmp.txt");
    EXPECT_TRUE(contains(report, "        3F   beam     1     1     0\n        2F   beam     1     1     0\n"))
        << report;
    EXPECT_TRUE(contains(report, "異常桿件總數= 0\n")) << report;
}

TEST_F(ForcesChecks, ValidationFindsABeamShorterThan5AndDeletesItWithItsLinks) {
    CKT_Building& b = *m_building;
    CKT_Floor& story = *b.get_floor("2F");
    // 4.9 and 5.0 cm between the end joints.
    CKT_Joint* o = vorn_test::add_joint_at(b, "o", MKT_Vector3d(0, 500, 700));
    auto* short_beam = vorn_test::add_line_member<CKT_Beam_RC>(
        story, "BS", o, vorn_test::add_joint_at(b, "s", MKT_Vector3d(4.9, 500, 700)), m_beam_section);
    short_beam->setup_joints(short_beam->get_endi(), short_beam->get_endj());
    vorn_test::add_line_member<CKT_Beam_RC>(story, "B5", o, vorn_test::add_joint_at(b, "t", MKT_Vector3d(0, 505, 700)),
                                            m_beam_section);
    KTUI_set_selection({{&story, story.get_serial()}});
    ASSERT_EQ(run("run building.validate.member\nset beam=1\npress 4.執行驗證"), "");
    const std::string report = file("check-tmp.txt");
    // Only 2F was selected.
    EXPECT_FALSE(contains(report, "3F")) << report;
    EXPECT_TRUE(contains(report, "        2F   beam     3     2     1\n")) << report;
    EXPECT_TRUE(contains(report, "          NG1-1 2F BS 梁長極短,4.9\n")) << report;
    EXPECT_FALSE(contains(report, "B5 梁長極短")) << report;
    // Painted in the highlight colour (black in a fresh profile); "5.1 著色"
    // off gives the colour it had back.
    float rgb[3] = {1, 1, 1};
    short_beam->get_color(rgb[0], rgb[1], rgb[2]);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0f);
    ASSERT_EQ(run("set 5.1 著色=0"), "");
    float back[3] = {0, 0, 0};
    short_beam->get_color(back[0], back[1], back[2]);
    float own[3] = {0, 0, 0};
    story.get_beam("B5")->get_color(own[0], own[1], own[2]);
    EXPECT_EQ(std::vector<float>(back, back + 3), std::vector<float>(own, own + 3));
    EXPECT_GT(back[0] + back[1] + back[2], 0.0f);
    // A second run lists it once again.
    ASSERT_EQ(run("press 套用"), "");
    EXPECT_TRUE(contains(file("check-tmp.txt"), "異常桿件總數= 1\n"));
    ASSERT_EQ(run("answer yes\npress 刪除異常桿件"), "");
    EXPECT_EQ(story.get_beam("BS"), nullptr);
    bool listed = false;
    for (const std::string& line : CKTUI_Manager::get()->outputs()) listed = listed || contains(line, "2F BS");
    EXPECT_TRUE(listed);
    ASSERT_EQ(run("press 刪除異常桿件"), "");
    EXPECT_TRUE(contains(messages(), "No data to processed"));
    // Nothing of the beam is left behind: the model saved, reopened and
    // saved again gives the same file.
    const std::string saved = binary_file_test::file_bytes(b);
    auto reopened = vorn_test::model_builder().build();
    binary_file_test::load_bytes(saved, *reopened);
    EXPECT_EQ(reopened->get_floor("2F")->get_beam("BS"), nullptr);
    EXPECT_NE(reopened->get_floor("2F")->get_beam("B5"), nullptr);
    EXPECT_EQ(binary_file_test::file_bytes(*reopened), saved);
}

// At its end the validation hands the model tree the abnormal members of
// its last run (the tree shows only those); a run that found none shows
// every node; ended without a run it leaves the tree as it is.
TEST_F(ForcesChecks, ValidationEndsWithTheTreeShowingTheAbnormalMembersOnly) {
    struct recording_tree : CRecordTreeView {
        void show_only(const std::vector<CRecord*>& records) override { calls.push_back(records); }
        std::vector<std::vector<CRecord*>> calls;
    } tree;
    CRecordTreeView::set(&tree);
    struct restore {
        ~restore() { CRecordTreeView::set(nullptr); }
    } restored;
    CKT_Building& b = *m_building;
    CKT_Floor& story = *b.get_floor("2F");
    auto* short_beam = vorn_test::add_line_member<CKT_Beam_RC>(
        story, "BS", vorn_test::add_joint_at(b, "o", MKT_Vector3d(0, 500, 700)),
        vorn_test::add_joint_at(b, "s", MKT_Vector3d(4.9, 500, 700)), m_beam_section);
    short_beam->setup_joints(short_beam->get_endi(), short_beam->get_endj());
    KTUI_set_selection({{&story, story.get_serial()}});
    ASSERT_EQ(run("run building.validate.member\nset beam=1\npress 離開"), "");
    EXPECT_TRUE(tree.calls.empty());
    ASSERT_EQ(run("run building.validate.member\nset beam=1\npress 4.執行驗證\npress 離開"), "");
    EXPECT_EQ(active(), nullptr);
    ASSERT_EQ(tree.calls.size(), 1u);
    EXPECT_EQ(tree.calls[0], std::vector<CRecord*>({short_beam}));
    CKT_Floor& other = *b.get_floor("3F");
    KTUI_set_selection({{&other, other.get_serial()}});
    ASSERT_EQ(run("run building.validate.member\nset beam=1\npress 4.執行驗證\npress 離開"), "");
    ASSERT_EQ(tree.calls.size(), 2u);
    EXPECT_TRUE(tree.calls[1].empty());
}

TEST_F(ForcesChecks, ValidationWithoutObjectOrSelectionEnds) {
    EXPECT_TRUE(contains(run("run building.validate.member"), "NG: no object"));
    EXPECT_EQ(active(), nullptr);
}

}  // namespace
