// The beam sheets of the designed demo in the program itself, with the real
// plug-ins, on a virtual screen: the sheets are made (the drawings' node of
// the tree switched on by the creation, counting the sheets; its check box
// switches it), shown in the plan view,
// and the design of picked beams, one span a pick, takes the span drawn under
// the mouse on a sheet placed away from the origin, for every span of a
// drawing that does not start at its sheet's corner. Screenshots go to
// $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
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
#include "CKT_Curve.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CMatrix.h"
#include "CViewKT_VORN.h"
#include "CVORN_HighlightCtl.h"
#include "MessageService.h"
#include "record_tree_view.h"
#include "app_test_support.h"
#include "temp_dir.h"

namespace {

// The middle of what the view draws of a span: the box of the drawing's
// items marked with it.
bool drawn_middle(const CViewKT_VORN& view, const CKT_DrawSpan& span, MKT_Vector3d& middle) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const drawing_item& item : view.drawings().items()) {
        if (item.mark != span.get_serial() || item.kind == drawing_item::text) continue;
        for (const MKT_Vector3d& p : item.vertices) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    middle = MKT_Vector3d((x0 + x1) / 2, (y0 + y1) / 2, 0);
    return any;
}

QPoint window_point(const CViewKT_VORN& view, const MKT_Vector3d& p) {
    view_camera camera = view.camera();
    camera.set_window(view.width(), view.height());
    const view_point w = camera.to_window(p);
    return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
}

void wheel(CViewKT_VORN& view, const QPointF& at, int delta) {
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    QApplication::processEvents();
}

// The wheel turned back with the mouse in the middle of the view until p is
// in sight, then forward steps times with the mouse on p: the view closes
// in on p.
void zoom_on(CViewKT_VORN& view, const MKT_Vector3d& p, int steps) {
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    for (int i = 0; i < 60 && !view.rect().adjusted(20, 20, -20, -20).contains(window_point(view, p)); ++i)
        wheel(view, middle, -120);
    for (int i = 0; i < steps; ++i) wheel(view, QPointF(window_point(view, p)), 120);
}

// Whether the beam's axis is drawn in the view, all of it in colour rgb.
bool drawn_in(const CViewKT_VORN& view, CKT_Beam_RC* beam, const float* rgb) {
    const unsigned long long axis = beam->get_curve1() ? beam->get_curve1()->get_serial() : 0;
    int seen = 0;
    for (const display_primitive& p : view.displayed().items()) {
        if (p.serial != axis) continue;
        ++seen;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(p.rgb[k] - rgb[k]) > 1e-6) return false;
    }
    return seen > 0;
}

}  // namespace

TEST(SheetPick, EachSpanDrawnOnASheetAwayFromTheOriginIsPickedUnderTheMouse) {
    app_test::use_private_profile();
    vorn_test::TempDir tmp;
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    CApplicationKT_VORN app(true, app_test::yes_to_every_question);
    app.set_instance_name(QStringLiteral("VORN_TALM.test.sheets.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    const std::string e2k = tmp.file("demo.e2k"), s3d = tmp.file("demo.s3d");
    std::filesystem::copy_file(VORN_DEMO_E2K, e2k);
    std::filesystem::copy_file(VORN_DEMO_S3D, s3d);
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(e2k)}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(tmp.path().string());
    auto* building = dynamic_cast<CKT_Building*>(app.document()->get_database());
    ASSERT_NE(building, nullptr);
    CKT_DrawCtl_Beam* control = building->get_DrawCtl_Beam();
    for (const std::string& command : {"Open_QUBEX_Model path=" + s3d + ";",
                                       std::string("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;")}) {
        ASSERT_NE(ui->call_UIM_CMD(command.c_str()), KTUI_CMD_FAILED) << command << ui->last_error().str();
        ui->end_all_commands();
    }
    // The drawings' node starts switched off, as the profile keeps it; the
    // creation switches it on and the tree counts its sheets.
    EXPECT_EQ(control->get_mmVisible(), 0);
    EXPECT_EQ(frame.tree()->label_of(control).toStdString(), "梁配筋圖 0");
    EXPECT_EQ(frame.tree()->index_of(control).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    ASSERT_NE(ui->call_UIM_CMD("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=0;"), KTUI_CMD_FAILED)
        << ui->last_error().str();
    ui->end_all_commands();
    EXPECT_EQ(control->get_mmVisible(), 1);
    EXPECT_EQ(frame.tree()->label_of(control).toStdString(),
              "梁配筋圖 " + std::to_string(control->get_DrawSheets().size()));
    // The node's check box shows the switch and switches it.
    const QModelIndex node = frame.tree()->index_of(control);
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(node.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_TRUE(frame.tree()->model()->setData(node, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(control->get_mmVisible(), 0);
    ASSERT_TRUE(frame.tree()->model()->setData(node, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(control->get_mmVisible(), 1);

    // A drawing of several spans on the last sheet, which stands away from
    // the origin, starting right of the sheet's corner.
    std::vector<CKT_DrawSheet_Beam*> sheets;
    building->get_DrawCtl_Beam()->get_DrawSheets_Beam(sheets);
    ASSERT_GE(sheets.size(), 2u);
    CKT_DrawSheet_Beam* sheet = sheets.back();
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    CKT_DrawBeams* drawing = nullptr;
    for (CKT_DrawBeams* d : drawings)
        if (d->get_DrawSpans_Count() >= 2 && d->get_starting_point().x > 0) drawing = d;
    ASSERT_NE(drawing, nullptr);
    CMatrix placed;
    ASSERT_TRUE(sheet->get_transform_this(placed));

    frame.redraw();
    QApplication::processEvents();
    CViewKT_VORN& plan = *frame.views()[0];
    frame.zoom_all();
    QApplication::processEvents();
    std::vector<MKT_Vector3d> middles;
    for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
        MKT_Vector3d m;
        ASSERT_TRUE(drawn_middle(plan, *drawing->get_DrawSpan(i), m)) << "span " << i << " is not drawn";
        middles.push_back(m);
    }
    zoom_on(plan, (middles.front() + middles.back()) * 0.5, 4);
    app_test::screenshot(frame, "sheet-plan.png");

    // One span a pick; the middle button takes each pick back.
    ASSERT_NE(ui->call_UIM_CMD("Design_BeamRC span=1;"), KTUI_CMD_FAILED) << ui->last_error().str();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    QApplication::processEvents();
    const CTALM_Entity_Attribute& lit = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    const float lit_rgb[3] = {lit.mf_Red, lit.mf_Green, lit.mf_Blue};
    for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
        SCOPED_TRACE("span " + std::to_string(i));
        std::vector<CKT_Beam_RC*> beams;
        drawing->get_DrawSpan(i)->get_Beam_RCs(beams);
        ASSERT_FALSE(beams.empty());
        const QPoint at = window_point(plan, middles[static_cast<size_t>(i)]);
        ASSERT_TRUE(plan.rect().contains(at));
        const size_t beeps = vorn::MessageService::get().beeps().size();
        QTest::mouseClick(&plan, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(vorn::MessageService::get().beeps().size(), beeps) << "nothing picked";
        EXPECT_EQ(std::string(cmd->dlg_get_title().GetString()), "RC梁 Design_BeamRC x" + std::to_string(beams.size()));
        for (CKT_Beam_RC* beam : beams) EXPECT_TRUE(drawn_in(plan, beam, lit_rgb)) << beam->get_name().GetString();
        if (i == 1) app_test::screenshot(frame, "sheet-span-picked.png");
        QTest::mouseClick(&plan, Qt::MiddleButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(cmd->dlg_get_title(), "RC梁 Design_BeamRC x0");
    }
    ui->end_all_commands();
    app.ExitInstance();
    unsetenv("XDG_DATA_HOME");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
