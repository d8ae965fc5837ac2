// The drawn-column rebar editor in the program itself, with the real
// plug-ins, on a virtual screen: on the demo with its column drawings a
// left click on a bar bundle of a drawn column picks that bundle, the row
// "2.6 其它主筋" changes its bars, and F2 in the view undoes the change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CViewKT_VORN.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_selection.h"
#include "app_test_support.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// Gives the pixel of the view at which the model point p appears. Window_point, zoom_on and the
// test's click all rely on this one projection.
QPoint window_point(const CViewKT_VORN& view, const MKT_Vector3d& p) {
    view_camera camera = view.camera();
    // Works on a copy, so fitting the window size here leaves the view's own camera as it was.
    camera.set_window(view.width(), view.height());
    const view_point w = camera.to_window(p);
    // Rounded to the nearest pixel: 10.6 gives 11, where a plain cast would give 10.
    return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
}

// Sends one wheel event straight to the view, then handles what it queued, so the next projection
// sees the new camera. A delta of 120 is one notch of an ordinary wheel.
void wheel(CViewKT_VORN& view, const QPointF& at, int delta) {
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    QApplication::processEvents();
}

// Turns the wheel back about the view's middle until p lies at least 20 pixels inside every edge,
// then turns it forward on p. The limit of 60 notches ends the loop even if p never comes in, so
// callers still have to check where p lies.
void zoom_on(CViewKT_VORN& view, const MKT_Vector3d& p, int steps) {
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    for (int i = 0; i < 60 && !view.rect().adjusted(20, 20, -20, -20).contains(window_point(view, p)); ++i)
        wheel(view, middle, -120);
    // The point is projected again for each notch, since the notch before may have moved it.
    for (int i = 0; i < steps; ++i) wheel(view, QPointF(window_point(view, p)), 120);
}

// Finds a dialog row by its exact caption; -1 means there is none, so check the result before
// using it as a row id.
long row_id(CCmd& cmd, const char* caption) {
    for (const CVORN_DlgRow& row : cmd.dlg_rows())
        if (row.caption == caption) return row.id;
    return -1;
}

}  // namespace

TEST(ColumnEditPick, ABundleClickedInTheViewTakesNewBarsAndF2UndoesThem) {
    // Declared before app, so it is destroyed after it, also when a failed ASSERT leaves the test
    // early.
    vorn_test::TempDir tmp;
    app_test::use_private_profile();
    // Set before the application is constructed, so whatever it looks up there from its start on
    // falls in the temporary folder.
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    auto app = std::make_unique<CApplicationKT_VORN>(true, app_test::yes_to_every_question);
    app->set_instance_name(QStringLiteral("VORN_TALM.test.column_edit.%1").arg(::getpid()));
    app->set_report_viewer("");
    app->InitApplication(VORN_PLUGIN_DIR);
    const std::string e2k = tmp.file("demo.e2k"), s3d = tmp.file("demo.s3d");
    std::filesystem::copy_file(VORN_DEMO_E2K, e2k);
    std::filesystem::copy_file(VORN_DEMO_S3D, s3d);
    ASSERT_TRUE(app->InitInstance({QString::fromStdString(e2k)}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->main_frame()));
    CFrameWndKT_VORN& frame = *app->main_frame();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(tmp.path().string());
    auto* building = dynamic_cast<CKT_Building*>(app->document()->get_database());
    ASSERT_NE(building, nullptr);
    for (const std::string& command : {"Open_QUBEX_Model path=" + s3d + ";",
                                       std::string("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"),
                                       std::string("RC.DrawSheet_Column.Create groups=all;frames=all;")}) {
        ASSERT_NE(ui->call_UIM_CMD(command.c_str()), KTUI_CMD_FAILED) << command << ui->last_error().str();
        // Each command is ended before the next one starts.
        ui->end_all_commands();
    }
    CKT_DrawCtl_Column* control = building->get_DrawCtl_Column();
    ASSERT_NE(control, nullptr);
    // The drawings' node switched on, as the tree's check box does.
    control->set_visible(1, 0);
    CString why;
    auto* drawing = dynamic_cast<CKT_DrawColumns_RECT*>(control->find_DrawColumns("2F", "C1", why));
    ASSERT_NE(drawing, nullptr) << why.GetString();
    // An inner bundle of the top face: not the one the editor starts on.
    std::vector<CBundlePos> bundles;
    drawing->create_all_bundles(1, bundles);
    CBundlePos target;
    // Without a match target stays as constructed, which is why its kind is checked before it is
    // used.
    for (const CBundlePos& b : bundles)
        if (b.ml_Kind == 3 && b.ml_Index1 == 2 && b.ml_Index2 == 1) target = b;
    ASSERT_EQ(target.ml_Kind, 3);
    const long bar8 = REBAR_ID("#8"), bar10 = REBAR_ID("#10");
    // Pins the starting bars, so that #10 later is a real change and #8 after F2 a real undo.
    ASSERT_EQ(drawing->inq_rebar(target).mo_Bars, std::vector<long>{bar8});

    frame.redraw();
    QApplication::processEvents();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();
    zoom_on(plan, target.mo_Point, 8);
    KTUI_set_selection({{drawing, drawing->get_serial()}});
    ASSERT_NE(ui->call_UIM_CMD("CKT_DrawColumns.edit.rebar"), KTUI_CMD_FAILED) << ui->last_error().str();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    QApplication::processEvents();
    // Projected only after the command's start has been processed, so a view resized by it is
    // still hit.
    const QPoint at = window_point(plan, target.mo_Point);
    ASSERT_TRUE(plan.rect().contains(at));
    QTest::mouseClick(&plan, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    app_test::screenshot(frame, "column-bundle-picked.png");

    const long other = row_id(*cmd, "2.6 其它主筋");
    ASSERT_GE(other, 0);
    // An empty answer means the row took the value.
    ASSERT_EQ(cmd->dlg_set_row_value(other, "#10"), "");
    QApplication::processEvents();
    EXPECT_EQ(drawing->inq_rebar(target).mo_Bars, std::vector<long>{bar10});
    // One edit counts 1, and the undo below must bring it back to 0.
    EXPECT_EQ(cmd->DBM_Counter(), 1);

    plan.setFocus();
    QTest::keyClick(&plan, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(drawing->inq_rebar(target).mo_Bars, std::vector<long>{bar8});
    EXPECT_EQ(cmd->DBM_Counter(), 0);
    ui->end_all_commands();
    app->ExitInstance();
    // Destroyed while XDG_DATA_HOME still names the temporary folder.
    app.reset();
    unsetenv("XDG_DATA_HOME");
}

int main(int argc, char** argv) {
    // Qt needs its application object before any widget, so it is made ahead of the tests and
    // outlives them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
