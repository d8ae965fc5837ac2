// The whole-building design runs on a small building with forces set by
// hand in an S3D file: the column run's log and calculation file, a run
// aborted after its first story and run again, the beam run without a beam
// design, the NG reports, the refusals before a run, and the designed bars
// through a save and a load.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <map>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Building.h"
#include "building_design_runs.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CCmd.h"
#include "CCmd0Structure_Summary_BeamRC.h"
#include "CCmd3Structure_Design_Building_BeamRC_Rectangle.h"
#include "CCmd3Structure_Design_Building_Column_RC_Rectangle.h"
#include "CCmd3Structure_Empty_Floor_ColumnRC.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "private_profile.h"
#include "CKT_Group_Beam.h"
#include "CKTUI_Manager.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "ConsoleProgressSink.h"
#include "MessageService.h"
#include "beam_completion.h"
#include "beam_fixtures.h"
#include "design_runs_balance.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design.h"
#include "binary_file_support.h"
#include "design_run_command.h"
#include "designed_demo.h"
#include "test_path.h"
#include "model_builder.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The rows of beam B1 under loads D and L at 0, 3 and 6 m (the same on
// every story).
const char* const kBeamRows = R"(B1.D.0 = 0, -8, 6, 0, 0, 0, 0
B1.D.1 = 3, 6, 0.3, 0, 0, 0, 0
B1.D.2 = 6, -8, -6, 0, 0, 0, 0
B1.L.0 = 0, -4, 3, 0, 0, 0, 0
B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0
B1.L.2 = 6, -4, -3, 0, 0, 0, 0
)";

// Column forces (tonf, m) of D and L at the two stations of each column;
// 3F C2 has none. U1 = 1.2 D + 1.6 L.
const std::string kForces = vorn_test::s3d_head() + "\n[COLUMN FORCES.2F]\n" +
                            vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_2F) +
                            vorn_test::column_rows("C2", vorn_test::column_rows_of::c2_2F) +
                            "\n[COLUMN FORCES.3F]\n" + vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_3F) +
                            "\n[BEAM FORCES.2F]\n" + kBeamRows + "\n[BEAM FORCES.3F]\n" + kBeamRows + R"(
[COLUMN REBAR.2F]
C1.0 = 0 U1 36 U1 42 U1 45
C1.1 = 4 U1 30 U1 43 U1 46
)";

// Stories 3F (300) and 2F (400) over the base, each with RC columns C1 and
// C2 (50 × 50, fc' 280, fy 4200) and RC beam B1; 2F also has a steel column
// S1. Units tonf and m; capacity tables and files in folders of its own.
struct design_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("3F", 300).story("2F", 400).dummy_base().build();

    design_fixture() {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        vorn::MessageService::get().reset();
        CKT_Building& b = *building;
        CKT_Material* material = vorn_test::add_material(b, "C280", 280, 4200);
        // The columns' concrete has hoops of fys 2800: their shear is designed.
        CKT_Material* column_material = vorn_test::add_material(b, "C280H", 280, 4200, 2800);
        auto* section = vorn_test::add_frame_section_rect(b, "C50X50", 50, 50);
        section->set_pMaterial(column_material);
        auto* beam_section = vorn_test::add_frame_section_rect(b, "B40X60", 40, 60);
        beam_section->set_pMaterial(material);
        vorn_test::add_two_story_frame(b, section, beam_section, false);
        vorn_test::add_line_member<CKT_Column_ST>(*b.get_floor("2F"), "S1",
                                                  vorn_test::add_joint_at(b, "s02F", MKT_Vector3d(900, 0, 0)),
                                                  vorn_test::add_joint_at(b, "s12F", MKT_Vector3d(900, 0, 400)),
                                                  section);
        vorn_test::use_model_folder(b, dir);
    }
    ~design_fixture() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    void attach_forces() { vorn_test::attach_s3d_text(*building, dir, "forces.s3d", kForces); }
    CKT_Column_RC* column(const char* story, const char* name) {
        return dynamic_cast<CKT_Column_RC*>(building->get_floor(story)->get_column(name));
    }
    std::vector<CKT_Floor*> stories() { return {building->get_floor("3F"), building->get_floor("2F")}; }
};

// Runs a design through its entry with the files in the fixture's folder;
// answers the log and sets calc to the calculation file.
struct run_files {
    std::string log, calc;
};

template <class F>
run_files with_files(design_fixture& f, F run) {
    const std::string calc_path = f.dir.file("calc.txt"), log_path = f.dir.file("log.txt");
    FILE* calc = std::fopen(calc_path.c_str(), "w");
    FILE* log = std::fopen(log_path.c_str(), "w");
    run(calc, log);
    std::fclose(calc);
    std::fclose(log);
    return {vorn_test::read_bytes(log_path), vorn_test::read_bytes(calc_path)};
}

// A sink that asks the run to stop once `after` stories have reported.
class abort_after : public vorn::ProgressSink {
public:
    explicit abort_after(int after) : m_after(after) {}
    void append(const std::string& line) override {
        if (line.find("completed") != std::string::npos) ++m_stories;
    }
    bool abort_requested() override { return m_after >= 0 && m_stories >= m_after; }
    std::atomic<int> m_stories{0};

private:
    int m_after;
};

struct sink_scope {
    explicit sink_scope(vorn::ProgressSink* s) { CVORN_DLG_ProgressCtl_Std::set_default_sink(s); }
    ~sink_scope() { CVORN_DLG_ProgressCtl_Std::set_default_sink(nullptr); }
};

const std::string kColumnHeader =
    "各樓層設計狀況---RC柱:\n      樓層    柱總數   RC柱數   RC成功   RC失敗\n" + std::string(47, '=') + "\n";

// After the run the column groups and the column drawings are brought up to
// date; the fixture has neither.
const std::string kColumnDrawingsTail = "\n相關柱群組已經更新,細項如下:\n      樓層      柱群組    相關單柱:\n" +
                                        std::string(48, '=') + "\n        3F  none\n        2F  none\n*** 柱配筋圖已經更新:\n";

}  // namespace

TEST(ColumnDesignRun, DesignsStoryByStoryOnTheWorkerAndLogsEachStory) {
    design_fixture f;
    f.attach_forces();
    abort_after sink(-1);
    sink_scope scope(&sink);
    std::vector<CKT_Floor*> stories = f.stories();
    const run_files out = with_files(f, [&](FILE* calc, FILE* log) {
        design_columns(*f.building, stories, 4, 1, 0, calc, log);
    });
    // 3F C2 has no forces: it is not designed and counts as failed; the
    // steel column counts among all columns only.
    const std::string ng_3f_c2 = "3F_C2 is NG: 無內力資料 或 內力資料不完整 ...force file= forces.s3d, name= col: 3F C2\n";
    EXPECT_EQ(out.log, kColumnHeader + ng_3f_c2 +
                           "        3F         2        2        1        1\n"
                           "        2F         3        2        2        0\n" +
                           std::string(47, '-') + "\n" + kColumnDrawingsTail)
        << out.log;
    EXPECT_TRUE(contains(out.calc, "COL= 3F C2, skipped...無內力資料 或 內力資料不完整")) << out.calc;
    EXPECT_TRUE(contains(out.calc, "COL= 2F S1, ignored...non RC column\n"));
    EXPECT_TRUE(contains(out.calc, "樓層柱位: 2F")) << out.calc;
    for (auto [story, name] : {std::pair{"2F", "C1"}, {"2F", "C2"}, {"3F", "C1"}}) {
        SCOPED_TRACE(std::string(story) + " " + name);
        CKT_Column_RC* c = f.column(story, name);
        EXPECT_EQ(c->get_design_method(nullptr), 4);
        EXPECT_EQ(c->get_design_result(), 0);
        ASSERT_NE(c->ColumnBrace_get_rebar(), nullptr);
        EXPECT_GT(c->ColumnBrace_get_rebar()->inq_rebars_area(), 0.0);
    }
    EXPECT_EQ(sink.m_stories.load(), 2);
    // No box was shown for the failed column.
    for (const vorn::MessageRecord& m : vorn::MessageService::get().records())
        EXPECT_FALSE(contains(m.text, "柱設計失敗")) << m.text;
}

// The progress of a run on a console that is not a terminal (talm's stderr
// in a pipe): the title, one line per story and the end, never a line per
// member; on a terminal, the story and the member in hand.
TEST(ColumnDesignRun, ProgressOnAConsoleIsALinePerStoryOrTheMemberInHand) {
    design_fixture f;
    f.attach_forces();
    std::vector<CKT_Floor*> stories = f.stories();
    FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    {
        vorn::ConsoleProgressSink console(err, 30, false);
        sink_scope scope(&console);
        with_files(f, [&](FILE* calc, FILE* log) { design_columns(*f.building, stories, 4, 1, 0, calc, log); });
    }
    std::string text;
    std::rewind(err);
    for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
    std::fclose(err);
    EXPECT_EQ(text,
              "全棟柱設計: 樓層數=2\n"
              "3F  RC柱數=       2  completed\r\n"
              "2F  RC柱數=       3  completed\r\n"
              "設計完成,柱&斜撐數= 4\n"
              "[##############################] 100% 全棟柱設計: 樓層數=2\n");

    // On a terminal the line names the story and the member in hand.
    FILE* tty = std::tmpfile();
    ASSERT_NE(tty, nullptr);
    {
        long long now = 0;
        // Every report finds the interval passed: each one is drawn.
        vorn::ConsoleProgressSink console(tty, 30, true, [&now] { return now += 1000; });
        sink_scope scope(&console);
        with_files(f, [&](FILE* calc, FILE* log) { design_columns(*f.building, stories, 4, 1, 0, calc, log); });
    }
    text.clear();
    std::rewind(tty);
    for (int c; (c = std::fgetc(tty)) != EOF;) text += static_cast<char>(c);
    std::fclose(tty);
    EXPECT_TRUE(contains(text, " 全棟柱設計: 樓層數=2 designing 3F : C1\r")) << text;
    EXPECT_TRUE(contains(text, " 全棟柱設計: 樓層數=2 designing 2F : C2\r")) << text;
    EXPECT_FALSE(contains(text, "C1 C2")) << text;
}

TEST(ColumnDesignRun, AbortAfterTheFirstStoryThenASecondRunCompletes) {
    design_fixture f;
    f.attach_forces();
    std::vector<CKT_Floor*> stories = f.stories();
    run_files out;
    {
        abort_after sink(1);
        sink_scope scope(&sink);
        out = with_files(f, [&](FILE* calc, FILE* log) { design_columns(*f.building, stories, 4, 1, 0, calc, log); });
    }
    EXPECT_EQ(out.log, kColumnHeader + "3F_C2 is NG: 無內力資料 或 內力資料不完整 ...force file= forces.s3d, name= col: 3F C2\n" +
                           "        3F         2        2        1        1\n" +
                           "*** 使用者中止: 完成至樓層 3F (1/2), 其餘樓層未設計\n" + std::string(47, '-') + "\n" + kColumnDrawingsTail)
        << out.log;
    // The stories after the abort keep what they had: nothing designed.
    EXPECT_EQ(f.column("3F", "C1")->get_design_method(nullptr), 4);
    EXPECT_EQ(f.column("2F", "C1")->ColumnBrace_get_rebar(), nullptr);
    EXPECT_FALSE(f.column("2F", "C1")->is_designed());

    abort_after none(-1);
    sink_scope scope(&none);
    out = with_files(f, [&](FILE* calc, FILE* log) { design_columns(*f.building, stories, 4, 1, 0, calc, log); });
    EXPECT_TRUE(contains(out.log, "        2F         3        2        2        0\n")) << out.log;
    EXPECT_FALSE(contains(out.log, "使用者中止"));
    EXPECT_GT(f.column("2F", "C1")->ColumnBrace_get_rebar()->inq_rebars_area(), 0.0);
    const CMemRebar_Column& c1 = *f.column("2F", "C1")->ColumnBrace_get_rebar();
    EXPECT_GE(c1.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 0), 0.43);
    EXPECT_GE(c1.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 1), 0.46);
}

TEST(BeamDesignRun, DesignsTheBeamsWithForcesAndListsTheOthersWithTheirReason) {
    design_fixture f;
    f.attach_forces();
    // 2F B2 has no forces.
    auto* section = f.building->get_Frame_Sections().get_list().back();
    vorn_test::add_line_member<CKT_Beam_RC>(
        *f.building->get_floor("2F"), "B2", vorn_test::add_joint_at(*f.building, "n0", MKT_Vector3d(0, 300, 400)),
        vorn_test::add_joint_at(*f.building, "n1", MKT_Vector3d(600, 300, 400)), section);
    std::vector<CString> problems;
    complete_beams(*f.building, problems);
    auto* b2 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    auto* b3 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("3F")->get_beam("B1"));
    ASSERT_NE(b2, nullptr);
    ASSERT_NE(b3, nullptr);
    // Neither is a girder in this small model (the ductile design of a
    // girder in a run is tested below).
    ASSERT_FALSE(b3->is_girder());
    ASSERT_FALSE(b2->is_girder());
    // Stirrups of fys 2800 (the columns' tests keep theirs unset).
    b2->get_pFrame_Section()->get_pMaterial()->set_fys(2800);
    std::vector<CKT_Floor*> stories = f.stories();
    const std::string header =
        "各樓層設計狀況---RC梁:\n      樓層    梁總數   RC梁數   RC成功   RC失敗\n" + std::string(47, '=') + "\n";
    abort_after none(-1);
    sink_scope scope(&none);
    for (long method : {1L, 2L}) {
        SCOPED_TRACE(method);
        run_files out =
            with_files(f, [&](FILE* calc, FILE* log) { EXPECT_EQ(design_beams(*f.building, stories, method, calc, log), 1); });
        // 2F B2 has no forces: listed with the reason, never counted designed.
        // The beam drawings' update report follows the table.
        const std::string table = header + "        3F         1        1        1        0\n" +
                                  "2F_B2 is NG: 無法設計:此桿件無內力資料 或 內力資料不完整    ...force file= forces.s3d, "
                                  "name= beam: 2F B2\n" +
                                  "        2F         2        2        1        1\n" + std::string(47, '-') + "\n\n";
        EXPECT_EQ(out.log.substr(0, table.size()), table);
        EXPECT_TRUE(contains(out.log.substr(table.size()), "*** 梁配筋圖已經更新:")) << out.log;
        // A ductile run designs beams that are not girders non-ductile.
        ASSERT_NE(b3->inq_design(), nullptr);
        ASSERT_NE(b2->inq_design(), nullptr);
        EXPECT_EQ(b3->inq_design()->method, 1);
        EXPECT_EQ(b2->inq_design()->method, 1);
        EXPECT_TRUE(design_run_beam_designed(*b2));
        EXPECT_TRUE(design_run_beam_designed(*b3));
        // The calculation file holds the designed beams' reports.
        EXPECT_EQ(out.calc.rfind("begin of beam = 3F B1", 0), 0u) << out.calc.substr(0, 200);
        EXPECT_TRUE(contains(out.calc, "begin of beam = 2F B1")) << out.calc.substr(0, 200);
        EXPECT_FALSE(contains(out.calc, "2F B2"));
    }
    // Stopped after the first story: its row only, the run says where it
    // stopped, the beam of the later story keeps its design of before.
    {
        // (The run packs the designs it went over: the design is compared by
        // its report.)
        ASSERT_NE(b2->inq_design(), nullptr);
        CString before;
        b2->output_report(before);
        abort_after first(1);
        sink_scope stop(&first);
        run_files out = with_files(f, [&](FILE* calc, FILE* log) { design_beams(*f.building, stories, 1, calc, log); });
        EXPECT_TRUE(contains(out.log, "        3F         1        1        1        0\n*** 使用者中止: 完成至樓層 3F (1/2)"))
            << out.log;
        EXPECT_FALSE(contains(out.log, "        2F         ")) << out.log;
        CString after;
        b2->output_report(after);
        EXPECT_EQ(after.str(), before.str());
    }
    // Without the analysis program's bars method 3 designs nothing; each
    // beam says why.
    run_files out = with_files(f, [&](FILE* calc, FILE* log) { design_beams(*f.building, stories, 3, calc, log); });
    EXPECT_TRUE(contains(out.log, "2F_B1 is NG: ")) << out.log;
    EXPECT_TRUE(contains(out.log, "        2F         2        2        0        2\n")) << out.log;
    // No stories: the header, the dashed line and the closing newline.
    std::vector<CKT_Floor*> none_stories;
    std::vector<CString> held;
    out = with_files(f, [&](FILE* calc, FILE* log) {
        _design_beams(*f.building, nullptr, none_stories, 3, calc, log, held);
    });
    const std::string empty_table = header + std::string(47, '-') + "\n\n";
    EXPECT_EQ(out.log.substr(0, empty_table.size()), empty_table);
}

TEST(BeamDesignRun, AContinuousBeamIsDesignedWholeNotItsMembersAgain) {
    design_fixture f;
    f.attach_forces();
    // 3F: B1 (with forces) and B2 beyond it (none) joined into one beam.
    CKT_Floor& story = *f.building->get_floor("3F");
    auto* section = f.building->get_Frame_Sections().get_list().back();
    auto* b2 = vorn_test::add_line_member<CKT_Beam_RC>(
        story, "B2", f.building->get_JPoints().search_name("e13F"), vorn_test::add_joint_at(*f.building, "g13F", MKT_Vector3d(1200, 0, 700)),
        section);
    ASSERT_NE(b2, nullptr);
    std::vector<CString> problems;
    complete_beams(*f.building, problems);
    std::vector<CKT_Beam*> chain{story.get_beam("B1"), b2};
    CKT_Beam_RC_Union* joined = story.create_1_union_beam(chain);
    ASSERT_NE(joined, nullptr);
    abort_after none(-1);
    sink_scope scope(&none);
    std::vector<CKT_Floor*> stories{&story};
    run_files out = with_files(f, [&](FILE* calc, FILE* log) { design_beams(*f.building, stories, 1, calc, log); });
    // The members are not designed (nor listed) on their own: only the
    // continuous beam is, and it fails for its member without forces.
    EXPECT_FALSE(contains(out.calc, "begin of beam = 3F B1")) << out.calc.substr(0, 200);
    EXPECT_FALSE(contains(out.log, "3F_B1 is NG")) << out.log;
    EXPECT_FALSE(contains(out.log, "3F_B2 is NG")) << out.log;
    EXPECT_TRUE(contains(out.log, "3F_" + std::string(joined->get_name().GetString()) + " is NG")) << out.log;
}

TEST(DesignNGMessages, TablePerStoryAndEachFailingMembersMessage) {
    {
        auto empty = vorn_test::model_builder().build();
        CString text;
        NG_message_inq_column(*empty, text);
        EXPECT_EQ(text.str(), "各樓層設計訊息---RC柱:\n        樓層    柱總數    異常\n" + std::string(47, '=') + "\n\n");
        text.Empty();
        NG_message_inq_beam(*empty, text);
        EXPECT_EQ(text.str(), "各樓層設計訊息---RC梁:\n        樓層    梁總數    異常\n" + std::string(47, '=') + "\n\n");
    }
    design_fixture f;
    // Undesigned RC columns fail their validation; the steel column never does.
    CString expected_message;
    ASSERT_EQ(f.column("2F", "C1")->validate_data_rebar(0.01, " ", expected_message), 0);
    const std::string m = expected_message.str();
    CString text;
    NG_message_inq_column(*f.building, text);
    EXPECT_EQ(text.str(), "各樓層設計訊息---RC柱:\n        樓層    柱總數    異常\n" + std::string(47, '=') + "\n" +
                              "          3F         2       2\n"
                              "          2F         3       2\n"
                              "  Dummy-Base         0       0\n"
                              "\n"
                              "3F: NG column= 2\n3F, C1: " + m + "\n3F, C2: " + m + "\n\n" +
                              "2F: NG column= 2\n2F, C1: " + m + "\n2F, C2: " + m + "\n\n" +
                              "Dummy-Base: NG column= 0\n");
}

TEST(DesignNGMessages, ABeamDesignedFromForcesIsJudgedByItsOutcome) {
    design_fixture f;
    f.attach_forces();
    CKT_Building& b = *f.building;
    // 2F B2 has no forces: its run cannot start. 3F B1 is 15 × 25: its
    // design runs and fails. 2F B1 designs.
    auto* section = b.get_Frame_Sections().get_list().back();
    vorn_test::add_line_member<CKT_Beam_RC>(*b.get_floor("2F"), "B2",
                                            vorn_test::add_joint_at(b, "n0", MKT_Vector3d(0, 300, 400)),
                                            vorn_test::add_joint_at(b, "n1", MKT_Vector3d(600, 300, 400)), section);
    std::vector<CString> problems;
    complete_beams(b, problems);
    auto* small = vorn_test::add_frame_section_rect(b, "B15X25", 15, 25);
    small->set_pMaterial(section->get_pMaterial());
    auto* failing = dynamic_cast<CKT_Beam_RC*>(b.get_floor("3F")->get_beam("B1"));
    auto* designed = dynamic_cast<CKT_Beam_RC*>(b.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(failing, nullptr);
    ASSERT_NE(designed, nullptr);
    failing->set_pFrame_Section(small);
    section->get_pMaterial()->set_fys(2800);
    abort_after none(-1);
    sink_scope scope(&none);
    std::vector<CKT_Floor*> stories = f.stories();
    for (long method : {1L, 2L}) {
        SCOPED_TRACE(method);
        const run_files out =
            with_files(f, [&](FILE* calc, FILE* log) { design_beams(*f.building, stories, method, calc, log); });
        ASSERT_TRUE(design_run_beam_designed(*designed));
        ASSERT_FALSE(design_run_beam_designed(*failing));
        // The design that ran and failed is in the calculation file with its
        // reason, as in the log; the one that could not start is not.
        EXPECT_TRUE(contains(out.log, "3F_B1 is NG: ")) << out.log;
        EXPECT_TRUE(contains(out.calc, "failure in moment design")) << out.calc.substr(0, 400);
        EXPECT_FALSE(contains(out.calc, "2F B2")) << out.calc.substr(0, 400);
        // The designed beam holds no analysis-program rebar, yet is not listed.
        ASSERT_TRUE(designed->mo_Extreme_Program.empty());
        CString text;
        NG_message_inq_beam(b, text);
        const std::string ng = text.str();
        EXPECT_TRUE(contains(ng, "          3F         1       1\n          2F         2       1\n")) << ng;
        EXPECT_FALSE(contains(ng, "2F, B1:")) << ng;
        EXPECT_FALSE(contains(ng, "無上層主筋量")) << ng;
        EXPECT_TRUE(contains(ng, "2F, B2: NG= 無法設計:此桿件無內力資料 或 內力資料不完整")) << ng;
        const std::string reason = failing->get_status_text().str();
        ASSERT_FALSE(reason.empty());
        EXPECT_TRUE(contains(ng, "3F, B1: NG= " + reason + "\n")) << ng;
        EXPECT_TRUE(contains(reason, "failure in")) << reason;
    }
    // The method that designs from the analysis program's rebar is judged by
    // that rebar: none here, so every beam names what is missing.
    with_files(f, [&](FILE* calc, FILE* log) { design_beams(*f.building, stories, 3, calc, log); });
    CString text;
    NG_message_inq_beam(b, text);
    EXPECT_TRUE(contains(text.str(), "2F, B1: NG= 無上層主筋量,無下層主筋量,無剪力筋量\n")) << text.str();
    EXPECT_TRUE(contains(text.str(), "          2F         2       2\n")) << text.str();
}

TEST(DesignRunCommand, RefusesBeforeTheRunAndWritesNoFile) {
    struct Case {
        const char* args;
        bool forces;
        const char* message;
    };
    const Case cases[] = {
        {"", false, "無內力資料, 亦無配筋資料!"},
        // A story named is one designed: a name no story has is refused,
        // never passed over while the others are designed.
        {"stories=9F;", true, "stories=9F: 無此樓層 9F"},
        {"stories=2F,9F;", true, "stories=2F,9F: 無此樓層 9F"},
        {"stories=2F~9F;", true, "stories=2F~9F: 無此樓層 2F~9F"},
        {"method=4;combination=0;ductile=0;", true, "無組合載重或韌性載重\n"},
        {"method=7;", true, "NG: method= 4 或 3"},
        // Keys read whole: a part of a number is no number.
        {"method=4x;", true, "NG: method= 4 或 3"},
        {"method=3.9;", true, "NG: method= 4 或 3"},
        {"combination=1x;", true, "combination=1x: 0 或 1"},
        {"ductile=yes;", true, "ductile=yes: 0 或 1"},
        {"ductile=2;", true, "ductile=2: 0 或 1"},
        {"method=3;", true, "無配筋資料!"},
        {"log=/nonexistent-folder/x/log.txt;", true, "開檔失敗:/nonexistent-folder/x/log.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        design_fixture f;
        if (c.forces) f.attach_forces();
        // The results of an earlier run stay as they were.
        vorn_test::write_bytes(f.dir.file("result_column.txt"), "earlier results\n");
        const Design_Run_Result r = run_design_command(f.building.get(), Design_Run_Kind::columns, c.args);
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_EQ(r.summary.str(), std::string("NG: ") + c.message);
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("log_column.txt")));
        EXPECT_EQ(vorn_test::read_bytes(f.dir.file("result_column.txt")), "earlier results\n");
        EXPECT_FALSE(f.column("2F", "C1")->is_designed());
    }
    EXPECT_EQ(run_design_command(nullptr, Design_Run_Kind::beams, "").summary.str(), "NG: No data!");
}

// A NG file that cannot be written (a folder of its name) refuses the beam
// run before it designs anything: the members, the drawings and the last
// run's files are as they were.
TEST(DesignRunCommand, ANGFileThatCannotBeWrittenRefusesBeforeAnythingChanges) {
    design_fixture f;
    f.attach_forces();
    std::filesystem::create_directory(f.dir.file("ng_beam.txt"));
    vorn_test::write_bytes(f.dir.file("log.txt"), "earlier log\n");
    vorn_test::write_bytes(f.dir.file("result.txt"), "earlier results\n");
    const Design_Run_Result r = run_design_command(f.building.get(), Design_Run_Kind::beams, "method=1;");
    EXPECT_EQ(r.status, KTUI_CMD_FAILED);
    EXPECT_TRUE(contains(r.summary.str(), "NG: NG 檔寫入失敗: ")) << r.summary.str();
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("log.txt")), "earlier log\n");
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("result.txt")), "earlier results\n");
    for (CKT_Beam* beam : f.building->get_floor("2F")->get_Beams().get_list())
        if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) EXPECT_FALSE(rc->is_designed()) << rc->get_name().str();
    // The same run with its NG file where it can be written designs them.
    std::filesystem::remove(f.dir.file("ng_beam.txt"));
    ASSERT_EQ(run_design_command(f.building.get(), Design_Run_Kind::beams, "method=1;").status, KTUI_CMD_FINISHED);
    EXPECT_TRUE(std::filesystem::is_regular_file(f.dir.file("ng_beam.txt")));
    EXPECT_NE(vorn_test::read_bytes(f.dir.file("log.txt")), "earlier log\n");
}

// The calculation, log and NG files are never written over the files the
// model reads (its analysis model, its forces) nor over a model file: the
// run is refused before anything is designed, every file as it was.
TEST(DesignRunCommand, NeverWritesOverTheFilesTheModelReadsNorAModelFile) {
    design_fixture f;
    f.attach_forces();
    CKT_Database_Channel* channel = f.building->get_database_channel();
    channel->set_filename_model("demo.e2k");
    channel->set_filename_force("forces.s3d");
    vorn_test::write_bytes(f.dir.file("demo.e2k"), "$ the analysis model\n");
    const std::string forces = vorn_test::read_bytes(f.dir.file("forces.s3d"));
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"method=1;calc=demo.e2k;", "demo.e2k 是模型讀入之檔案"},
        {"method=1;log=forces.s3d;", "forces.s3d 是模型讀入之檔案"},
        {"method=1;ng=demo.e2k;", "demo.e2k 是模型讀入之檔案"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Design_Run_Result r = run_design_command(f.building.get(), Design_Run_Kind::beams, c.args);
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(r.summary.str(), c.says)) << r.summary.str();
        EXPECT_EQ(vorn_test::read_bytes(f.dir.file("demo.e2k")), "$ the analysis model\n");
        EXPECT_EQ(vorn_test::read_bytes(f.dir.file("forces.s3d")), forces);
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("result.txt")));
        for (CKT_Beam* beam : f.building->get_floor("2F")->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) EXPECT_FALSE(rc->is_designed());
    }
}

// A full disk (the file size limit, in a child process): the run fails
// naming the file that could not be written, and the calculation, log and
// NG files of the last run stay whole, with nothing left beside them.
TEST(DesignRunCommand, AFullDiskKeepsTheLastRunsFiles) {
    design_fixture f;
    f.attach_forces();
    abort_after none(-1);
    sink_scope scope(&none);
    ASSERT_EQ(run_design_command(f.building.get(), Design_Run_Kind::columns, "").status, KTUI_CMD_FINISHED);
    std::map<std::string, std::string> last;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path()))
        last[e.path().filename().string()] = vorn_test::read_bytes(e.path().string());
    for (const char* name : {"result_column.txt", "log_column.txt", "ng_column.txt"}) ASSERT_TRUE(last.count(name));
    ASSERT_GT(last["result_column.txt"].size(), 512u) << "the calculation file fits below the limit";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Design_Run_Result r = run_design_command(f.building.get(), Design_Run_Kind::columns, "");
        const std::string said = r.summary.str();
        ::_exit(r.status == KTUI_CMD_FAILED && contains(said, f.dir.file("result_column.txt")) &&
                        contains(said, "File too large")
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run did not fail naming result_column.txt";
    std::map<std::string, std::string> now;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path()))
        now[e.path().filename().string()] = vorn_test::read_bytes(e.path().string());
    EXPECT_EQ(now, last);
}

// A write that fails after the design ran (a full disk: the file size
// limit, in a child process) leaves the model as it was: the designed and
// drawn demo, its stories' bar sizes changed so that the runs design and
// draw other bars, is the same model file to the byte after a failed beam
// run and a failed column run. The same runs with room for their files do
// change it.
TEST(DesignRunCommand, AWriteFailingAfterTheDesignLeavesModelAndDrawingsAsTheyWere) {
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    CKT_Building b;
    CString path(vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir).c_str());
    ASSERT_EQ(b.load_file(path), 1);
    CKT_Floor* story = b.get_floor("2F");
    ASSERT_NE(story, nullptr);
    for (CKT_Parameter_RC_Beam* p : {story->get_mpParameter_RC_Beam(), story->get_mpParameter_RC_Girder()})
        for (int i = 0; i < 2; ++i) p->set_Rebar(i, p->get_Rebar(i) + 1);
    CKT_Parameter_RC_Column* columns = story->get_mpParameter_RC_Column();
    columns->set_Rebar(0, columns->get_Rebar(0) + 1);
    abort_after none(-1);
    sink_scope scope(&none);
    const std::string files = "stories=2F;calc=" + dir.file("calc.txt") + ";log=" + dir.file("log.txt") +
                              ";ng=" + dir.file("ng.txt") + ";";
    std::string last = binary_file_test::file_bytes(b);
    for (const Design_Run_Kind kind : {Design_Run_Kind::beams, Design_Run_Kind::columns}) {
        SCOPED_TRACE(kind == Design_Run_Kind::beams ? "beams" : "columns");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{4096, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const Design_Run_Result r = run_design_command(&b, kind, files.c_str());
            limit.rlim_cur = RLIM_INFINITY;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (r.status != KTUI_CMD_FAILED || !contains(r.summary.str(), "File too large")) ::_exit(2);
            ::_exit(binary_file_test::file_bytes(b) == last ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "the run did not fail on its file";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed run changed the model";
        const Design_Run_Result r = run_design_command(&b, kind, files.c_str());
        ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.summary.str();
        const std::string now = binary_file_test::file_bytes(b);
        EXPECT_NE(now, last) << "the run changed nothing: nothing was given back";
        last = now;
    }
    unsetenv("XDG_DATA_HOME");
}

TEST(DesignRunCommand, DesignsTheSelectionAndTellsWhereItsFilesAre) {
    design_fixture f;
    f.attach_forces();
    abort_after none(-1);
    sink_scope scope(&none);
    const Design_Run_Result r = run_design_command(f.building.get(), Design_Run_Kind::columns, "stories=2F;");
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.summary.str();
    const std::string folder = f.dir.path().string() + "/";
    EXPECT_EQ(r.summary.str(), "Column design, method 4, 1 stories\n"
                               "  calculation file: " + folder + "result_column.txt\n"
                               "  log file: " + folder + "log_column.txt\n"
                               "  NG file: " + folder + "ng_column.txt\n"
                               "  RC columns designed: 2 of 2\n"
                               "  not designed by story: 2F 0\n");
    EXPECT_TRUE(contains(vorn_test::read_bytes(folder + "log_column.txt"), "        2F         3        2        2        0\n"));
    EXPECT_TRUE(contains(vorn_test::read_bytes(folder + "ng_column.txt"), "各樓層設計訊息---RC柱:\n"));
    EXPECT_FALSE(f.column("3F", "C1")->is_designed());
}

// Every combination of a force file switched off (older files hold it so):
// the run takes them all, and its summary says so; one switched on, only
// that one is taken and nothing is said.
TEST(DesignRunCommand, AForceFileWithEveryCombinationOffIsDesignedForAllAndSaysSo) {
    for (Design_Run_Kind kind : {Design_Run_Kind::beams, Design_Run_Kind::columns}) {
        design_fixture f;
        f.attach_forces();
        abort_after none(-1);
        sink_scope scope(&none);
        CKT_ForceFile* file = f.building->get_database_channel()->get_forcefile_array().at(0);
        const long count = file->get_LoadingCombination_EQ_count();
        ASSERT_GT(count, 0);
        for (long c = 0; c < count; ++c) file->get_LoadingCombination_EQ(c)->mb_Design = 0;
        Design_Run_Result r = run_design_command(f.building.get(), kind, "");
        ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.summary.str();
        const std::string said = "載重組合開關全部關閉 (" + file->get_filename().str() + "): 設計取全部 " +
                                 std::to_string(count) + " 組載重組合\n";
        EXPECT_TRUE(contains(r.summary.str(), said)) << r.summary.str();
        file->get_LoadingCombination_EQ(0)->mb_Design = 1;
        r = run_design_command(f.building.get(), kind, "");
        ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.summary.str();
        EXPECT_FALSE(contains(r.summary.str(), "載重組合開關")) << r.summary.str();
    }
}

TEST(DesignRunCommand, ASavedAndLoadedModelKeepsItsDesignedBars) {
    design_fixture f;
    f.attach_forces();
    abort_after none(-1);
    sink_scope scope(&none);
    ASSERT_EQ(run_design_command(f.building.get(), Design_Run_Kind::columns, "").status, KTUI_CMD_FINISHED);
    std::vector<CString> problems;
    complete_beams(*f.building, problems);
    f.building->get_floor("2F")->get_beam("B1")->get_pFrame_Section()->get_pMaterial()->set_fys(2800);
    const Design_Run_Result beams = run_design_command(f.building.get(), Design_Run_Kind::beams, "");
    ASSERT_TRUE(contains(beams.summary.str(), "RC beams designed: 2 of 2")) << beams.summary.str();
    const std::string first = binary_file_test::file_bytes(*f.building);
    vorn_test::write_bytes(f.dir.file("designed.TALM"), first);
    CKT_Building loaded;
    CString path(f.dir.file("designed.TALM").c_str());
    ASSERT_EQ(loaded.load_file(path), 1);
    EXPECT_EQ(binary_file_test::file_bytes(loaded), first);
    auto* before = f.column("2F", "C1");
    auto* after = dynamic_cast<CKT_Column_RC*>(loaded.get_floor("2F")->get_column("C1"));
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after->ColumnBrace_get_rebar(), nullptr);
    EXPECT_EQ(after->ColumnBrace_get_rebar()->inq_rebars_area(), before->ColumnBrace_get_rebar()->inq_rebars_area());
    EXPECT_EQ(after->get_design_method(nullptr), 4);
    // The beams keep their designed bars.
    auto* beam_before = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    auto* beam_after = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(beam_after, nullptr);
    ASSERT_NE(beam_after->get_rebar(), nullptr);
    EXPECT_TRUE(beam_after->is_designed());
    EXPECT_EQ(beam_after->get_rebar()->inq_talm_text(), beam_before->get_rebar()->inq_talm_text());
    EXPECT_TRUE(design_run_beam_designed(*beam_after));
}

namespace {

// A beam that joins a group directly (the beams' own group assignment is
// elsewhere).
class grouped_beam : public CKT_Beam_RC {
public:
    void join(CKT_Group* group) { set_group_fields(group, 0); }
};

}  // namespace

TEST(BeamSummary, BeamsPerStoryAndHowManyBelongToAGroup) {
    design_fixture f;
    CKT_Floor* story = f.building->get_floor("2F");
    auto* group = new CKT_Group_Beam;
    group->set_name("G1");
    ASSERT_TRUE(story->add_record(group));
    auto* section = f.building->get_Frame_Sections().get_list().front();
    auto* beam = vorn_test::add_line_member<grouped_beam>(
        *story, "B2", vorn_test::add_joint_at(*f.building, "g0", MKT_Vector3d(0, 300, 400)),
        vorn_test::add_joint_at(*f.building, "g1", MKT_Vector3d(600, 300, 400)), section);
    ASSERT_NE(beam, nullptr);
    beam->join(group);
    EXPECT_EQ(CCmd0Structure_Summary_BeamRC::report(*f.building).str(),
              "3F\r\n\t梁總數:1\r\n\t已設數:0\r\n\t未設數:1\r\n"
              "2F\r\n\t梁總數:2\r\n\t已設數:1\r\n\t未設數:1\r\n"
              "Dummy-Base\r\n\t梁總數:0\r\n\t已設數:0\r\n\t未設數:0\r\n");
    beam->join(nullptr);
}

TEST(ColumnDesignRun, BarsOfTheAnalysisProgramAndAColumnWithoutThem) {
    design_fixture f;
    f.attach_forces();
    ASSERT_EQ(f.column("2F", "C1")->read_rebars_QUBEX(), 1);
    std::vector<CKT_Floor*> stories{f.building->get_floor("2F")};
    const run_files out = with_files(f, [&](FILE* calc, FILE* log) {
        _design_columns(*f.building, nullptr, stories, 3, 0, 0, calc, log);
    });
    // C1 takes the analysis program's bars, its hoops designed for the
    // program's Av/s (0.43 and 0.46 cm²/cm) and the confinement; C2 has
    // none: logged as NG and counted, the run goes on.
    EXPECT_EQ(out.log, kColumnHeader +
                           "2F_C2 is NG: NG: 無斷面配筋資料\n"
                           "        2F         3        2        1        1\n" +
                           std::string(47, '-') + "\n" + kColumnDrawingsTail);
    EXPECT_TRUE(contains(out.calc, "COL= 2F S1, ignored...non RC column\n")) << out.calc;
    EXPECT_TRUE(contains(out.calc, "樓層柱位: 2F")) << out.calc;
    EXPECT_EQ(f.column("2F", "C1")->get_design_method(nullptr), 3);
    EXPECT_GT(f.column("2F", "C1")->ColumnBrace_get_rebar()->inq_rebars_area(), 0.0);
}

TEST(ClearColumnRebar, ChosenStoriesAfterAYesTheLastOneEndsIt) {
    design_fixture f;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_database(f.building.get());
    auto run = [&](const char* args) {
        ui->clear_records();
        return ui->run_command(CString("CCmd3Structure_Empty_Floor_ColumnRC ") + args, {});
    };
    auto& messages = vorn::MessageService::get();
    // Nothing designed: nothing to clear; the dialog ends itself.
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(messages.records().back().text, "尚無柱配筋資料,不必清空");
    EXPECT_EQ(ui->active_command(), nullptr);
    EXPECT_EQ(run("stories=all;"), KTUI_CMD_FINISHED);

    f.attach_forces();
    {
        abort_after none(-1);
        sink_scope scope(&none);
        ASSERT_EQ(run_design_command(f.building.get(), Design_Run_Kind::columns, "").status, KTUI_CMD_FINISHED);
    }
    ASSERT_TRUE(f.column("2F", "C1")->is_designed());
    ASSERT_TRUE(f.column("3F", "C1")->is_designed());
    // A No leaves everything; a selection of a story without designed
    // columns chooses nothing.
    messages.push_answer(IDNO);
    EXPECT_EQ(run("stories=2F;"), KTUI_CMD_NOTHING);
    EXPECT_TRUE(f.column("2F", "C1")->is_designed());
    EXPECT_EQ(messages.records().back().text,
              "要清空這1個樓層嗎 ?\n   2F\n   清空後,已編號柱用最小鋼筋量\n清空後,未編號柱鋼筋量歸零\n");
    EXPECT_EQ(run("stories=Dummy-Base;"), KTUI_CMD_FAILED);
    EXPECT_EQ(messages.records().back().text, "尚未勾選樓層");
    // A story named that the building lacks: refused, nothing cleared.
    EXPECT_EQ(run("stories=2F,9F;"), KTUI_CMD_FAILED);
    EXPECT_EQ(messages.records().back().text, "NG: CCmd3Structure_Empty_Floor_ColumnRC: stories=2F,9F: 無此樓層 9F");
    EXPECT_TRUE(f.column("2F", "C1")->is_designed());

    messages.push_answer(IDYES);
    EXPECT_EQ(run("stories=2F;"), KTUI_CMD_FINISHED);
    EXPECT_FALSE(f.column("2F", "C1")->is_designed());
    EXPECT_TRUE(f.column("3F", "C1")->is_designed());
    EXPECT_EQ(messages.records().back().text, "已同步異動相關之配筋圖\n" + kColumnDrawingsTail);
    messages.push_answer(IDYES);
    EXPECT_EQ(run("stories=all;"), KTUI_CMD_FINISHED);
    EXPECT_FALSE(f.column("3F", "C1")->is_designed());
    EXPECT_EQ(messages.records().back().text, "已清空全部配筋資料,並已同步異動相關之配筋圖\n" + kColumnDrawingsTail);
    ui->set_database(nullptr);
}

// ---- the commands' dialogs, answered through the dialog driver ----------------------------

namespace {

// The UI manager on the fixture's building with a quiet progress sink; the
// command started without arguments shows its dialog.
struct dialog_scope {
    explicit dialog_scope(design_fixture& f) : scope(&none) {
        CKTUI_Manager::get()->set_database(f.building.get());
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
    }
    ~dialog_scope() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
    }
    long start(const char* name) { return CKTUI_Manager::get()->run_command(name, {}); }
    std::string last_message() const { return vorn::MessageService::get().records().back().text; }
    // Story rows begin with blanks, which the driver's statements drop.
    std::string set_exact(const char* caption, const char* value) {
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        for (const CVORN_DlgRow& row : cmd->dlg_rows())
            if (row.caption.str() == caption) return cmd->dlg_set_row_value(row.id, value);
        return "no row";
    }
    abort_after none{-1};
    sink_scope scope;
    vorn::DialogDriver driver;
};

// Without forces or analysis bars there is nothing to design with: the
// dialog command refuses to start.
void expect_no_design_data(design_fixture& f, const char* command) {
    SCOPED_TRACE(command);
    dialog_scope d(f);
    EXPECT_EQ(d.start(command), KTUI_CMD_FINISHED);
    EXPECT_EQ(d.last_message(), "無內力資料, 亦無配筋資料!");
}

}  // namespace

TEST(BeamDesignRunDialog, MethodsStoriesFilesAndTheRun) {
    design_fixture f;
    expect_no_design_data(f, "CCmd3Structure_Design_Building_BeamRC_Rectangle");
    f.attach_forces();
    // A stored method past the list takes the last one; "開計算檔" starts unchecked.
    ini_write("CCmd3Structure_Design_Building_BeamRC_Rectangle", "design_method", nullptr, "%ld", 7L);
    ini_write("CCmd3Structure_Design_Building_BeamRC_Rectangle", "mbOpenFile_Details", nullptr, "%ld", 1L);
    dialog_scope d(f);
    ASSERT_EQ(d.start("CCmd3Structure_Design_Building_BeamRC_Rectangle"), KTUI_CMD_STAY);
    const std::string rows = d.driver.show();
    EXPECT_TRUE(contains(rows, "1.1 配筋方法 = VORN   韌性配筋\n")) << rows;
    EXPECT_TRUE(contains(rows, "4.1 Path = ")) << rows;
    EXPECT_TRUE(contains(rows, "4.2 Log File = log.txt\n4.3.1 計算檔 = result.txt\n")) << rows;
    EXPECT_TRUE(contains(rows, "4.3.2 開計算檔 = 0\n")) << rows;
    EXPECT_TRUE(contains(rows, "4.3.3 寫出條件:必須有編號的梁 才寫出計算書 = 0\n")) << rows;
    // A first run on the model: every story with RC beams chosen.
    EXPECT_TRUE(contains(rows, "    3F 1-1 = 1\n    2F 1-1 = 1\n")) << rows;
    EXPECT_EQ(CKTUI_Manager::get()->active_command()->dlg_get_title(),
              "RC梁 全棟梁設計");
    // No story chosen: the run cannot be started.
    EXPECT_EQ(d.driver.press("反相"), "");
    EXPECT_TRUE(contains(d.driver.show(), "    3F 1-1 = 0\n    2F 1-1 = 0\n"));
    EXPECT_NE(d.driver.press("計算"), "");
    EXPECT_EQ(d.driver.press("全選"), "");
    EXPECT_TRUE(contains(d.driver.show(), "    3F 1-1 = 1\n    2F 1-1 = 1\n"));
    EXPECT_EQ(d.driver.press("反相"), "");
    EXPECT_EQ(d.set_exact("    2F 1-1", "1"), "");
    EXPECT_EQ(d.driver.set("1.1 配筋方法", "VORN 非韌性配筋"), "");
    EXPECT_EQ(d.driver.set("4.3.1 計算檔", ""), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message(), "請輸入 計算檔 檔名!");
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("log.txt")));
    EXPECT_EQ(d.driver.set("4.3.1 計算檔", "beams.txt"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    // The box counts the beams of the stories run: 2F's one, which the log
    // lists as failed.
    EXPECT_EQ(d.last_message(), "設計完成: 0 根梁設計, 1 根未設計");
    // The run of 2F alone; the log is opened, the calculation file is not.
    const std::string log = vorn_test::read_bytes(f.dir.file("log.txt"));
    EXPECT_TRUE(contains(log, "        2F         1        1        0        1\n")) << log;
    // No row of 3F in the design table (the drawings' update report after
    // it lists every story).
    EXPECT_FALSE(contains(log, "        3F         ")) << log;
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("beams.txt")));
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("ng_beam.txt")));
    const auto edited = CKTUI_Manager::get()->edited_files();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], f.dir.file("log.txt"));
    // Leaving keeps the settings.
    EXPECT_EQ(d.driver.press("離開"), "");
    EXPECT_EQ(ini_read("CCmd3Structure_Design_Building_BeamRC_Rectangle", "moFileName_Details"), "beams.txt");
    EXPECT_EQ(ini_read("CCmd3Structure_Design_Building_BeamRC_Rectangle", "design_method"), "0");
    // The stories run are chosen again on this model.
    ASSERT_EQ(d.start("CCmd3Structure_Design_Building_BeamRC_Rectangle"), KTUI_CMD_STAY);
    EXPECT_TRUE(contains(d.driver.show(), "    3F 1-1 = 0\n    2F 1-1 = 1\n")) << d.driver.show();
    EXPECT_EQ(d.driver.press("離開"), "");
}

TEST(ColumnDesignRunDialog, LoadsStoriesAndTheChangedDrawings) {
    design_fixture f;
    f.attach_forces();
    dialog_scope d(f);
    auto cmd_rebuild = [] { CKTUI_Manager::get()->active_command()->DLG(); };
    ASSERT_EQ(d.start("CCmd3Structure_Design_Building_Column_RC_Rectangle"), KTUI_CMD_STAY);
    const std::string rows = d.driver.show();
    // Stories with RC columns start chosen; the load rows are those of
    // method 4, a first run designing for the load combinations.
    EXPECT_TRUE(contains(rows, "1.1 配筋方法 = VORN 內力配筋\n")) << rows;
    EXPECT_TRUE(contains(rows, "1.4 組合載重 = 1\n1.5 韌性載重 = 0\n")) << rows;
    EXPECT_TRUE(contains(rows, "    3F 2-2 = 1\n    2F 3-2 = 1\n")) << rows;
    EXPECT_TRUE(contains(rows, "3.5只開異動x0 | 3.6全開配筋\n")) << rows;
    EXPECT_NE(d.driver.press("3.6全開配筋"), "") << "no drawing before a run";
    // A story unchosen stays choosable when the dialog is built again.
    EXPECT_EQ(d.set_exact("    3F 2-2", "0"), "");
    cmd_rebuild();
    EXPECT_EQ(d.set_exact("    3F 2-2", "1"), "");
    EXPECT_EQ(d.driver.set("1.4 組合載重", "0"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message(), "無組合載重或韌性載重\n");
    EXPECT_FALSE(f.column("2F", "C1")->is_designed());
    EXPECT_EQ(d.driver.set("1.4 組合載重", "1"), "");
    EXPECT_EQ(d.driver.set("3.3 Log File", "columns-log.txt"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_TRUE(f.column("2F", "C1")->is_designed());
    EXPECT_TRUE(f.column("3F", "C1")->is_designed());
    // The box counts the RC columns of the stories run: 2F's two designed,
    // one of 3F's two not.
    EXPECT_EQ(d.last_message(), "設計完成: 3 根柱設計, 1 根未設計");
    const std::string log = vorn_test::read_bytes(f.dir.file("columns-log.txt"));
    EXPECT_TRUE(contains(log, "        2F         3        2        2        0\n")) << log;
    // No drawing changed: the count and no table.
    EXPECT_TRUE(contains(log, "\n\n被異動的柱配筋圖個數= 0, 如下:\n")) << log;
    EXPECT_FALSE(contains(log, "序號")) << log;
    EXPECT_NE(d.driver.press("3.5只開異動x0"), "");
    EXPECT_EQ(ini_read("CCmd3Structure_Design_Building_Column_RC_Rectangle", "mb_Load_Combination"), "1");
    // Method 3 is not offered without the analysis program's bars.
    EXPECT_NE(d.driver.set("1.1 配筋方法", "#1"), "");
}

TEST(ColumnDesignRunDialog, TakesItsOwnFilesNeverTheBeamRunsAndWritesItsNGFile) {
    const char* column = "CCmd3Structure_Design_Building_Column_RC_Rectangle";
    const char* beam = "CCmd3Structure_Design_Building_BeamRC_Rectangle";
    // The names each run kept in the profile.
    auto keep = [&](const char* calc, const char* log, const char* beam_calc, const char* beam_log) {
        ini_write(column, "moFileName_Details", nullptr, "%s", calc);
        ini_write(column, "moFileName_Log", nullptr, "%s", log);
        ini_write(beam, "moFileName_Details", nullptr, "%s", beam_calc);
        ini_write(beam, "moFileName_Log", nullptr, "%s", beam_log);
    };
    struct Case {
        const char* kept_calc;  // the column section's stored names
        const char* kept_log;
        const char* beam_calc;  // the beam section's
        const char* calc;       // what the dialog shows
        const char* log;
    };
    for (const Case& c : {
             // What the column run kept before it had names of its own.
             Case{"result.txt", "log.txt", "result.txt", "result_column.txt", "log_column.txt"},
             Case{"beams.txt", "log.txt", "beams.txt", "result_column.txt", "log_column.txt"},
             Case{"cols.txt", "cols-log.txt", "result.txt", "cols.txt", "cols-log.txt"},
             // The beam run's default is a free name once the beam run has another.
             Case{"result.txt", "log.txt", "beams.txt", "result.txt", "log_column.txt"},
         }) {
        SCOPED_TRACE(c.calc);
        design_fixture f;
        f.attach_forces();
        keep(c.kept_calc, c.kept_log, c.beam_calc, "log.txt");
        dialog_scope d(f);
        ASSERT_EQ(d.start(column), KTUI_CMD_STAY);
        const std::string rows = d.driver.show();
        EXPECT_TRUE(contains(rows, std::string("3.2 計算檔 = ") + c.calc + "\n")) << rows;
        EXPECT_TRUE(contains(rows, std::string("3.3 Log File = ") + c.log + "\n")) << rows;
    }
    // The run writes its NG file beside the others.
    design_fixture f;
    f.attach_forces();
    keep("result.txt", "log.txt", "result.txt", "log.txt");
    dialog_scope d(f);
    ASSERT_EQ(d.start(column), KTUI_CMD_STAY);
    EXPECT_EQ(d.driver.set("1.4 組合載重", "1"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("result_column.txt")));
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("log_column.txt")));
    EXPECT_TRUE(std::filesystem::exists(f.dir.file("ng_column.txt")));
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("result.txt")));
}

namespace {

// An RC beam that carries a design until its rebar is cleared (the beam
// design itself is elsewhere).
class designed_beam : public CKT_Beam_RC {
public:
    int is_designed() override { return m_designed; }
    void init_rebars() override {
        CKT_Beam_RC::init_rebars();
        m_designed = 0;
    }
    int m_designed = 1;
};

}  // namespace

TEST(ClearBeamRebar, StoriesWithDesignedBeamsAfterAYesTheLastOneEndsIt) {
    design_fixture f;
    {
        // No designed beam: nothing to clear, the command ends itself.
        dialog_scope d(f);
        EXPECT_EQ(d.start("CCmd3Structure_Empty_Floor_BeamRC"), 0);
        EXPECT_EQ(d.last_message(), "尚無梁配筋資料,不必清空");
        EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    }
    auto* section = f.building->get_Frame_Sections().get_list().front();
    auto add = [&](const char* story, const char* name, double y) {
        const double z = std::string(story) == "2F" ? 400 : 700;
        return vorn_test::add_line_member<designed_beam>(
            *f.building->get_floor(story), name,
            vorn_test::add_joint_at(*f.building, (std::string(name) + story + "i").c_str(), MKT_Vector3d(0, y, z)),
            vorn_test::add_joint_at(*f.building, (std::string(name) + story + "j").c_str(), MKT_Vector3d(600, y, z)),
            section);
    };
    designed_beam* b2 = add("2F", "B2", 300);
    designed_beam* b3 = add("3F", "B2", 300);
    dialog_scope d(f);
    EXPECT_EQ(d.start("CCmd3Structure_Empty_Floor_BeamRC"), 0);
    EXPECT_TRUE(contains(d.driver.show(), "3F-2-1 = 0\n2F-2-1 = 0\n")) << d.driver.show();
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message(), "尚未勾選樓層");
    // Nothing cleared: the press fails (a script's statement stops there).
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "NG: 尚未勾選樓層");
    EXPECT_EQ(d.driver.set("2F-2-1", "1"), "");
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message(), "要清空這1個樓層嗎 ?\n   2F\n   ");
    EXPECT_TRUE(b2->is_designed());
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_FALSE(b2->is_designed());
    EXPECT_TRUE(b3->is_designed());
    EXPECT_NE(d.driver.set("2F-2-1", "1"), "") << "a cleared story cannot be ticked again";
    ASSERT_NE(CKTUI_Manager::get()->active_command(), nullptr);
    // "反相" ticks only stories with designed beams; clearing the last ends the command.
    EXPECT_EQ(d.driver.press("反相"), "");
    EXPECT_TRUE(contains(d.driver.show(), "3F-2-1 = 1\n2F-2-1 = 0\n")) << d.driver.show();
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_FALSE(b3->is_designed());
    EXPECT_EQ(d.last_message(), "已清空全部配筋資料");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
}

TEST(OnlyFloor, OneStoryAloneByClickOrByName) {
    design_fixture f;
    dialog_scope d(f);
    CKT_Floor* s3 = f.building->get_floor("3F");
    CKT_Floor* s2 = f.building->get_floor("2F");
    ASSERT_EQ(d.start("CCmd3Structure_OnOff_Floor"), 0);
    EXPECT_TRUE(contains(d.driver.show(), "樓層\n3F = 1\n2F = 0\n")) << d.driver.show();
    EXPECT_EQ(d.driver.set("2F", "1"), "");
    EXPECT_TRUE(contains(d.driver.show(), "3F = 0\n2F = 1\n"));
    EXPECT_TRUE(s2->get_mmVisible());
    EXPECT_FALSE(s3->get_mmVisible());
    EXPECT_FALSE(f.building->get_Frames().get_mmVisible());
    const auto texts = CKTUI_Manager::get()->command_texts();
    EXPECT_EQ(texts.back(), "title 2F");
    CKTUI_Manager::get()->end_all_commands();
    // By name, in any letter case; an unknown name changes nothing.
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3Structure_OnOff_Floor 3f"), KTUI_CMD_NOTHING);
    EXPECT_TRUE(s3->get_mmVisible());
    EXPECT_FALSE(s2->get_mmVisible());
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3Structure_OnOff_Floor 9F"), KTUI_CMD_NOTHING);
    EXPECT_TRUE(s3->get_mmVisible());
    EXPECT_FALSE(s2->get_mmVisible());
    CString title;
    for (const CString& t : CKTUI_Manager::get()->command_texts())
        if (t.Left(6) == "title ") title = t;
    EXPECT_EQ(title, "title 3F");
}

TEST(PickedColumnDesign, PickStepsTakeBackLoadsAndTheReport) {
    design_fixture f;
    expect_no_design_data(f, "CCmd3Structure_Design_Column_RC_Rectangle");
    f.attach_forces();
    dialog_scope d(f);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(f.dir.path().string());
    // Handed over (as a view's picks are): pick steps, designed by 計算.
    ASSERT_EQ(ui->run_command("CCmd3Structure_Design_Column_RC_Rectangle", {f.column("2F", "C1"), f.column("2F", "C2")}),
              KTUI_CMD_STAY);
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=2");
    std::string rows = d.driver.show();
    EXPECT_TRUE(contains(rows, "2.1 柱名 = 2F  (C1,C2)\n2.2 斷面 = C50X50 50 50\n2.3 柱高 = 400,400\n")) << rows;
    EXPECT_TRUE(contains(rows, "5.2 輸出檔 = col-2F-C1.txt\n")) << rows;
    // A fresh profile designs for the load combinations.
    EXPECT_TRUE(contains(rows, "1.4 組合載重 = 1\n1.5 韌性載重(15章韌性規定) = 0\n")) << rows;
    // The middle button takes back the last step.
    EXPECT_EQ(cmd->MBD(0, nullptr), 1);
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=1");
    // Without a load kind each member says so and nothing is designed.
    EXPECT_EQ(d.driver.set("1.4 組合載重", "0"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message(), "C1 :無組合載重或韌性載重\n");
    EXPECT_FALSE(f.column("2F", "C1")->is_designed());
    EXPECT_EQ(d.driver.set("1.4 組合載重", "1"), "");
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_TRUE(f.column("2F", "C1")->is_designed());
    EXPECT_FALSE(f.column("2F", "C2")->is_designed());
    const std::string report = vorn_test::read_bytes(f.dir.file("col-2F-C1.txt"));
    EXPECT_TRUE(contains(report, "示意圖說明:\n")) << report;
    EXPECT_TRUE(contains(report, "樓層柱位: 2F C1\n")) << report;
    EXPECT_FALSE(contains(report, "樓層柱位: 2F C2")) << report;
    EXPECT_EQ(cmd->MBD(0, nullptr), 1);
    EXPECT_EQ(cmd->MBD(0, nullptr), 0) << "no step left";
    EXPECT_NE(d.driver.press("計算"), "") << "nothing picked: the main button is disabled";
    // A member without forces stops the design before anything is designed
    // (a command started anew replaces the one before).
    ASSERT_EQ(ui->run_command("CCmd3Structure_Design_Column_RC_Rectangle", {f.column("3F", "C2")}), KTUI_CMD_STAY);
    EXPECT_EQ(d.driver.press("計算"), "");
    EXPECT_EQ(d.last_message().rfind("無法設計:此桿件無內力資料 或 內力資料不完整 \n  ", 0), 0u) << d.last_message();
    EXPECT_FALSE(f.column("3F", "C2")->is_designed());
    // A name from the model never leads the report out of the report folder.
    CKT_Column_RC* odd = f.column("3F", "C2");
    odd->set_name("../../C2");
    ASSERT_EQ(ui->run_command("CCmd3Structure_Design_Column_RC_Rectangle", {odd}), KTUI_CMD_STAY);
    EXPECT_TRUE(contains(d.driver.show(), "5.2 輸出檔 = col-3F-____C2.txt\n")) << d.driver.show();
    // A name that finds no column is refused by name: the statement fails,
    // never a bare "select ?" that a script takes for done.
    EXPECT_EQ(ui->call_UIM_CMD("CCmd3Structure_Design_Column_RC_Rectangle members=9F C9;"), KTUI_CMD_FAILED);
    EXPECT_NE(ui->last_error().Find("9F C9, nothing designed"), -1) << ui->last_error().GetString();
}

TEST(PickedColumnDesign, MembersNamedInTheStatementAreDesignedOrRefused) {
    design_fixture f;
    f.attach_forces();
    dialog_scope d(f);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(f.dir.path().string());
    // A name that is no RC column or brace refuses the statement before
    // anything is designed.
    for (const char* bad : {"members=2F C1, 9F C1;", "members=2F C1, 2F S1;"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ui->call_UIM_CMD((std::string("CCmd3Structure_Design_Column_RC_Rectangle ") + bad).c_str()),
                  KTUI_CMD_FAILED);
        EXPECT_NE(ui->last_error().Find("nothing designed"), -1) << ui->last_error().GetString();
        EXPECT_FALSE(f.column("2F", "C1")->is_designed());
        ui->end_all_commands();
    }
    // Named members are designed at once, each with a report of its own,
    // and stay picked.
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;"), KTUI_CMD_STAY);
    EXPECT_TRUE(f.column("2F", "C1")->is_designed());
    EXPECT_TRUE(contains(vorn_test::read_bytes(f.dir.file("col-2F-C1.txt")), "樓層柱位: 2F C1\n"));
    ASSERT_NE(ui->active_command(), nullptr);
    EXPECT_EQ(ui->active_command()->dlg_get_title(), "單柱設計, num=1");
    ui->end_all_commands();
    // A member without forces: refused with the reason, nothing designed;
    // named after one that designs, that one is given back undesigned.
    for (const char* named : {"members=3F C2;", "members=2F C2, 3F C2;"}) {
        SCOPED_TRACE(named);
        EXPECT_EQ(ui->call_UIM_CMD((std::string("CCmd3Structure_Design_Column_RC_Rectangle ") + named).c_str()),
                  KTUI_CMD_FAILED);
        const std::string error = ui->last_error().str();
        EXPECT_TRUE(contains(error, "3F C2: 無法設計")) << error;
        EXPECT_TRUE(contains(error, "nothing designed")) << error;
        EXPECT_FALSE(f.column("3F", "C2")->is_designed());
        EXPECT_FALSE(f.column("2F", "C2")->is_designed());
        EXPECT_TRUE(f.column("2F", "C1")->is_designed()) << "designed by an earlier command";
        EXPECT_FALSE(std::filesystem::exists(f.dir.file("col-2F-C2.txt"))) << "a report of no design";
        ui->end_all_commands();
    }
}

namespace {

// Story 2F's beam rows (tonf, m) as the building's S3D force file in dir,
// which becomes the model folder.
void attach_beam_forces(CKT_Building& b, vorn_test::TempDir& dir, const std::string& rows) {
    vorn_test::use_model_folder(b, dir);
    vorn_test::attach_s3d_text(b, dir, "b.s3d",
                               kForces.substr(0, kForces.find("[COLUMN FORCES]")) +
                                   "[COLUMN FORCES]\nLoc = 2\n\n[BEAM FORCES.2F]\n" + rows);
}

}  // namespace

TEST(BeamDesignRun, ADuctileRunDesignsAGirderDuctile) {
    // Story 2F of the beam tests' model: B1 (40 x 60) between two 50 x 50
    // columns, a girder; fc' 280, fy 4200, fys 2800; forces in tonf and m.
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    beam_test::Model model;
    CKT_Building& b = *model.building;
    CKT_Beam_RC* beam = model.girder_2f();
    model.complete();
    ASSERT_TRUE(beam->is_girder());
    attach_beam_forces(b, dir, kBeamRows);
    abort_after none(-1);
    sink_scope scope(&none);
    std::vector<CKT_Floor*> stories{b.get_floor("2F")};
    FILE* calc = std::fopen(dir.file("calc.txt").c_str(), "w");
    FILE* log = std::fopen(dir.file("log.txt").c_str(), "w");
    EXPECT_EQ(design_beams(b, stories, 2, calc, log), 1);
    std::fclose(calc);
    std::fclose(log);
    const std::string text = vorn_test::read_bytes(dir.file("log.txt"));
    EXPECT_TRUE(contains(text, "        2F         1        1        1        0\n")) << text;
    ASSERT_NE(beam->inq_design(), nullptr);
    EXPECT_EQ(beam->inq_design()->method, 2);
    EXPECT_GT(beam->inq_design()->seismic.Shear_Seismic_CCW, 0.0);
    const std::string report = vorn_test::read_bytes(dir.file("calc.txt"));
    EXPECT_TRUE(contains(report, "耐震設計步驟 2F B1 :")) << report.substr(0, 300);
    unsetenv("XDG_DATA_HOME");
}

TEST(BeamDesignRun, BalancingWorksOnTheBeamsRebarRecords) {
    // Two spans on 2F of the beam tests' model: B1 0-600 and B2 600-1200
    // over three 50 x 50 columns; their bars set by hand.
    beam_test::Model model;
    model.column("2F", 0, 0, 50, 50);
    model.column("2F", 600, 0, 50, 50);
    model.column("2F", 1200, 0, 50, 50);
    CKT_Beam_RC* b1 = model.beam("2F", "B1", 0, 0, 600, 0, 40, 60);
    CKT_Beam_RC* b2 = model.beam("2F", "B2", 600, 0, 1200, 0, 40, 60);
    model.complete();
    // Both in one frame, where the neighbours are found.
    std::map<CKT_Beam*, double> degrees{{b1, b1->cal_frame_degree()}, {b2, b2->cal_frame_degree()}};
    std::vector<CKT_Frame*> frames;
    b1->update_frame(frames, degrees);
    b2->update_frame(frames, degrees);
    b1->cal_FrameDirection();
    b2->cal_FrameDirection();
    ASSERT_EQ(b1->get_beam_R(), static_cast<CKT_Beam*>(b2));
    ASSERT_NE(b1->get_rebar(), nullptr);
    ASSERT_NE(b2->get_rebar(), nullptr);
    CVORN_MemberRebar_BeamRC& r1 = *b1->get_rebar();
    CVORN_MemberRebar_BeamRC& r2 = *b2->get_rebar();
    for (auto* r : {&r1, &r2})
        for (auto& core : r->mo_Core) {
            core.mo_Group[0].ml_Size = core.mo_Group[1].ml_Size = REBAR_ID("#8");
            core.mo_Group[0].set_count(4);
            core.mo_Group[1].set_count(3);
        }
    r2.mo_Core[0].mo_Group[0].set_count(6);
    std::vector<CKT_Beam_RC*> design{b1};
    balance_beams_of_run(*model.building, design);
    // B2 took part: it is put in front of the list; the top bars run
    // through the support, the far ends keep theirs.
    EXPECT_EQ(design, (std::vector<CKT_Beam_RC*>{b2, b1}));
    EXPECT_EQ(b1->get_beam_L(), nullptr);
    EXPECT_EQ(r1.mo_Core[2].mo_Group[0].inq_count(), 6);
    EXPECT_EQ(r2.mo_Core[0].mo_Group[0].inq_count(), 6);
    EXPECT_EQ(r1.mo_Core[0].mo_Group[0].inq_count(), 4);
    EXPECT_EQ(r2.mo_Core[2].mo_Group[0].inq_count(), 4);
}

TEST(BeamDesignRun, AShortBeamAlongAWallTakesItsNeighboursBarsAfterItsStory) {
    // Story 2F of the beam tests' model on frame line F1: B1 0-185 along wall
    // W1 with a 50 x 50 column at x 0 only (net length 160), B2 185-785 with
    // a column at its right end; 40 x 60, fc' 280, fy 4200, fys 2800; B1
    // lightly loaded, B2 heavily (more bars than the 3.2.5 count difference
    // lets run through). With the story's walls considered (tolerance 30:
    // 160 < 137.63 + 30) every section of B1 ends with at least the bars of
    // B2's left end; without, B1 keeps its own fewer bars.
    for (int consider : {0, 1}) {
        SCOPED_TRACE(consider);
        vorn_test::TempDir dir;
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        beam_test::Model model;
        CKT_Building& b = *model.building;
        model.column("2F", 0, 0, 50, 50);
        model.column("2F", 785, 0, 50, 50);
        CKT_Frame* frame = model.frame_f1();
        CKT_Beam_RC* b1 = model.beam("2F", "B1", 0, 0, 185, 0, 40, 60);
        CKT_Beam_RC* b2 = model.beam("2F", "B2", 185, 0, 785, 0, 40, 60);
        for (CKT_Beam_RC* beam : {b1, b2}) {
            beam->get_pFrame_Section()->set_pMaterial(model.c280());
            frame->add_record(beam);
        }
        model.wall("2F", "W1", 0, 0, 185, 0, 20);
        model.complete();
        CKT_Floor& story = model.story("2F");
        story.get_mpParameter_RC_Girder()->walled = {consider, 30.0};
        story.get_mpParameter_RC_Beam()->walled = {consider, 30.0};
        const std::string rows = R"(B1.D.0 = 0, -0.5, 0.5, 0, 0, 0, 0
B1.D.1 = 0.925, 0.1, 0, 0, 0, 0, 0
B1.D.2 = 1.85, -0.5, -0.5, 0, 0, 0, 0
B1.L.0 = 0, 0, 0, 0, 0, 0, 0
B1.L.1 = 0.925, 0, 0, 0, 0, 0, 0
B1.L.2 = 1.85, 0, 0, 0, 0, 0, 0
B2.D.0 = 0, -20, 15, 0, 0, 0, 0
B2.D.1 = 3, 15, 0.75, 0, 0, 0, 0
B2.D.2 = 6, -20, -15, 0, 0, 0, 0
B2.L.0 = 0, -10, 7.5, 0, 0, 0, 0
B2.L.1 = 3, 7.5, 0.3, 0, 0, 0, 0
B2.L.2 = 6, -10, -7.5, 0, 0, 0, 0
)";
        attach_beam_forces(b, dir, rows);
        abort_after none(-1);
        sink_scope scope(&none);
        std::vector<CKT_Floor*> stories{&story};
        FILE* log = std::fopen(dir.file("log.txt").c_str(), "w");
        EXPECT_EQ(design_beams(b, stories, 1, nullptr, log), 1);
        std::fclose(log);
        const std::string text = vorn_test::read_bytes(dir.file("log.txt"));
        ASSERT_TRUE(contains(text, "        2F         2        2        2        0\n")) << text;
        ASSERT_EQ(b1->WalledBeam_is(1), 1);
        // The design saw B1 as walled only with the switch; B2 never.
        ASSERT_NE(b1->inq_design(), nullptr);
        EXPECT_EQ(b1->inq_design()->input.walled, consider == 1);
        EXPECT_FALSE(b2->inq_design()->input.walled);
        const CKT_Beam_Section_Rebar_Core& neighbour = *b2->get_rebar_design_LMR(0);
        const double top = neighbour.mo_Group[0].inq_area(), bottom = neighbour.mo_Group[1].inq_area();
        if (!consider) {
            EXPECT_LT(b1->get_rebar_design_LMR(0)->mo_Group[0].inq_area(), top);
            continue;
        }
        for (long i = 0; i < 3; ++i) {
            EXPECT_GE(b1->get_rebar_design_LMR(i)->mo_Group[0].inq_area(), top) << i;
            EXPECT_GE(b1->get_rebar_design_LMR(i)->mo_Group[1].inq_area(), bottom) << i;
        }
    }
    unsetenv("XDG_DATA_HOME");
}
