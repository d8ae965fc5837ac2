// The time-history step drawing in the program itself, with the real
// plug-ins, on a virtual screen: the designed demo with its drawings, the
// data set of examples/demo/time_history_demo.py opened, its joints read
// and its X girders checked; then the simulation command's timer steps the
// views through the run. At a step before 2F B1 yields, after it yields and
// after it fails the views draw B1 in the looks of that state, a Y girder
// elastic all along; when the command ends the views show the model again.
// Screenshots go to $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "CTALM_Entity_Attribute.h"
#include "CViewKT_VORN.h"
#include "CVORN_TimeHistory.h"
#include "MessageService.h"
#include "app_test_support.h"
#include "property_grid.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// The looks the view drew the beam's own primitives in (the step drawing
// draws a beam as the beam record); false when it drew none.
bool drawn_as(const CViewKT_VORN& view, const CKT_Beam_RC& beam, long kind) {
    const CTALM_Entity_Attribute& a = CKT_DrawCtl_Drawing::get()->get_entity_attribute(kind);
    int seen = 0;
    for (const display_primitive& p : view.displayed().items()) {
        if (p.serial != beam.get_serial()) continue;
        ++seen;
        if (std::fabs(p.rgb[0] - a.mf_Red) > 1e-6 || std::fabs(p.rgb[1] - a.mf_Green) > 1e-6 ||
            std::fabs(p.rgb[2] - a.mf_Blue) > 1e-6 || p.line_width != a.mu_LineWidth)
            return false;
    }
    return seen > 0;
}

}  // namespace

TEST(TimeHistoryView, TheTimerStepsTheViewsThroughTheRunWithBeamsInTheLooksOfTheirState) {
    app_test::use_private_profile();
    vorn_test::TempDir tmp;
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    CApplicationKT_VORN app(true, app_test::yes_to_every_question);
    app.set_instance_name(QStringLiteral("VORN_TALM.test.time_history.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    const std::string e2k = tmp.file("demo.e2k"), s3d = tmp.file("demo.s3d");
    std::filesystem::copy_file(VORN_DEMO_E2K, e2k);
    std::filesystem::copy_file(VORN_DEMO_S3D, s3d);
    const vorn_test::ProcessRun py =
        vorn_test::run_process({"/usr/bin/python3", VORN_TIME_HISTORY_DEMO, tmp.path().string()}, tmp);
    ASSERT_EQ(py.status, 0) << py.err << py.out;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(e2k)}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(tmp.path().string());
    auto* building = dynamic_cast<CKT_Building*>(app.document()->get_database());
    ASSERT_NE(building, nullptr);
    for (const std::string& command :
         {"Open_QUBEX_Model path=" + s3d + ";",
          std::string("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"),
          std::string("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"),
          std::string("RC.DrawSheet_Column.Create groups=all;frames=all;"),
          std::string("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"),
          std::string("CCmd3_Simulate_Setup open=time_history_demo.this; joints=1; check=1;")}) {
        ASSERT_NE(ui->call_UIM_CMD(command.c_str()), KTUI_CMD_FAILED) << command << ui->last_error().str();
        ui->end_all_commands();
    }
    CVORN_TimeHistory& data = *building->get_TimeHistory();
    ASSERT_EQ(data.mb_Joints_Read, 1);
    ASSERT_EQ(data.mb_Members_Checked, 1);
    // 2F B1 yields at 76 and fails at 114 (docs/engineering.md: its J end,
    // 6+1-#7 over 4-#7, phi Mn- 59.464 t-m); 2F B5 runs
    // along Y and is not checked.
    CKT_Floor* story = building->get_floor("2F");
    ASSERT_NE(story, nullptr);
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(story->get_beam("B1"));
    ASSERT_NE(b1, nullptr);
    long yield = 0, failure = 0;
    b1->TimeHistory_get_status(yield, failure);
    ASSERT_EQ(yield, 76);
    ASSERT_EQ(failure, 114);
    CKT_Beam_RC* along_y = nullptr;
    for (CKT_Beam* beam : story->get_Beams().get_list()) {
        MKT_Vector3d i, j;
        beam->get_ends_IJ(i, j);
        if (std::fabs(i.x - j.x) < 1 && beam->is_girder()) along_y = dynamic_cast<CKT_Beam_RC*>(beam);
    }
    ASSERT_NE(along_y, nullptr);

    // The ground and the solids in the iso view.
    CViewKT_VORN& iso = *frame.views()[1];
    for (CViewKT_VORN* view : frame.views()) view->get_display_option()->mbGround_Grid = 1;
    frame.zoom_all();

    using D = CKT_DrawCtl_Drawing;
    struct Case {
        long step, b1;
        const char* picture;
    } cases[] = {{40, D::TH_BEAM_ELASTIC, "time-history-40.png"},
                 {90, D::TH_BEAM_YIELD, "time-history-90.png"},
                 {120, D::TH_BEAM_FAILURE, "time-history-120.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // The animation's range is that one step, shown every 10 ms.
        data.ml_NP_Start = data.ml_NP_End = c.step;
        data.ml_Timer_Elapse = 10;
        if (&c == &cases[0]) {
            // The first from its menu item, as the user starts it.
            QAction* item = nullptr;
            for (QMenu* m : frame.module_menus())
                for (QAction* a : m->actions())
                    if (a->data().toString() == QLatin1String("CCmd3_Simulate_Setup")) item = a;
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            ASSERT_NE(ui->call_UIM_CMD("CCmd3_Simulate_Setup"), KTUI_CMD_FAILED) << ui->last_error().str();
        }
        ASSERT_NE(ui->active_command(), nullptr);
        if (&c == &cases[0]) {
            // The dialog in the engineer's words: no row or button named
            // by a key of the data file or a word of the code.
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            QApplication::processEvents();
            const QRegularExpression code_word(QStringLiteral("^([0-9.]+ )?[A-Za-z][A-Za-z0-9_.]*( [A-Za-z0-9_.]+)*$"));
            QStringList shown;
            for (QTreeWidgetItemIterator it(frame.grid()->tree()); *it; ++it)
                shown << (*it)->text(0).section(QLatin1Char('\n'), 0, 0).trimmed();
            for (const QPushButton* b : frame.grid()->findChildren<QPushButton*>())
                if (b->isVisible()) shown << b->text().trimmed();
            QStringList named_by_code;
            for (const QString& s : shown)
                if (code_word.match(s).hasMatch()) named_by_code << s;
            EXPECT_TRUE(named_by_code.isEmpty()) << named_by_code.join(" | ").toStdString();
            app_test::screenshot(frame, "time-history-dialog.png");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return data.mb_Step_Shown && data.inq_current_value() == c.step; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawn_as(iso, *b1, c.b1); }, 20000));
        EXPECT_TRUE(drawn_as(iso, *along_y, D::TH_BEAM_ELASTIC));
        app_test::screenshot(frame, c.picture);
        ui->end_all_commands();
        QApplication::processEvents();
        // The model again: the beam is drawn as its own curve, not by itself.
        EXPECT_EQ(data.mb_Step_Shown, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn_as(iso, *b1, c.b1); }, 20000));
    }
    app.ExitInstance();
    unsetenv("XDG_DATA_HOME");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
