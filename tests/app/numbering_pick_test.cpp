// Beam numbering in the program itself, with the real beam plug-in, on a
// virtual screen: the user starts 指定梁群組 from the beam menu, types G1,
// boxes three beams of the plan with <Ctrl> held and commits with 暫存;
// the three beams are G1, the beam outside the box has no group.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <map>
#include <utility>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CViewKT_VORN.h"
#include "DialogDriver.h"
#include "app_test_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// Story 2F (400 cm) over the base: B1, B2, B3 along y = 0, 600 cm each,
// and B4 along y = 600.
std::unique_ptr<CKT_Building> four_beams() {
    std::unique_ptr<CKT_Building> b = vorn_test::model_builder().story("2F", 400).dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*b, "G40X70", 40, 70);
    CKT_Floor& story = *b->get_floor("2F");
    const double ends[4][4] = {{0, 0, 600, 0}, {600, 0, 1200, 0}, {1200, 0, 1800, 0}, {0, 600, 600, 600}};
    std::map<std::pair<double, double>, CKT_Joint*> joints;
    auto joint = [&](double x, double y) {
        CKT_Joint*& j = joints[{x, y}];
        if (!j) j = vorn_test::add_joint_at(*b, ("J" + std::to_string(joints.size())).c_str(), MKT_Vector3d(x, y, 400));
        return j;
    };
    for (int k = 0; k < 4; ++k) {
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, ("B" + std::to_string(k + 1)).c_str(),
                                                            joint(ends[k][0], ends[k][1]), joint(ends[k][2], ends[k][3]),
                                                            section);
        CKT_Joint* i = beam->get_endi();
        CKT_Joint* j = beam->get_endj();
        beam->setup_joints(i, j);
        beam->create_member_spine_curve();
    }
    return b;
}

QPoint window_point(const CViewKT_VORN& view, double x, double y, double z) {
    const view_point p = view.camera().to_window(MKT_Vector3d(x, y, z));
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

CString group_of(CKT_Floor& story, const char* beam) {
    CKT_Beam* b = story.get_beam(beam);
    return b && b->get_mpGroup() ? b->get_mpGroup()->get_name() : CString("-");
}

}  // namespace

TEST(Numbering, ThreeBeamsBoxedWithCtrlBecomeG1) {
    app_test::use_private_profile();
    vorn_test::TempDir tmp;
    CApplicationKT_VORN app(true, app_test::yes_to_every_question);
    app.set_instance_name(QStringLiteral("VORN_TALM.test.numbering.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    ASSERT_TRUE(app.InitInstance({}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    auto* building = dynamic_cast<CKT_Building*>(app.document()->get_database());
    ASSERT_NE(building, nullptr);
    std::unique_ptr<CKT_Building> model = four_beams();
    building->take_over_model(*model);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_report_folder(tmp.path().string());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.redraw();
    QApplication::processEvents();
    frame.zoom_all();
    QApplication::processEvents();
    CKT_Floor& story = *building->get_floor("2F");

    QAction* start = nullptr;
    for (QMenu* menu : frame.module_menus())
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("指定梁群組")) start = a;
    ASSERT_NE(start, nullptr);
    start->trigger();
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    QApplication::processEvents();
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.set("1.2 群組名稱", "G1"), "");
    // The panes laid out again beside the dialog (the views keep their
    // half) before the plan's points are taken: the plan's size settled
    // (a loaded machine lays them out late).
    CViewKT_VORN& plan = *frame.views()[0];
    QTest::qWait(200);
    for (int settled = 0, tries = 0; settled < 3 && tries < 50; ++tries) {
        const QSize size = plan.size();
        QTest::qWait(100);
        settled = plan.size() == size ? settled + 1 : 0;
    }

    // The plan: a window from below-left of B1 to above-right of B3, B4
    // outside it, dragged with <Ctrl> held.
    const QPoint from = window_point(plan, -60, -60, 400), to = window_point(plan, 1860, 60, 400);
    // The window is tracked inside the press: its moves and its release
    // come while the press is being handled.
    QTimer::singleShot(50, [&] {
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = from + (to - from) * i / 8;
            QTest::mouseMove(&plan, p);
            QApplication::processEvents();
        }
        QTest::mouseRelease(&plan, Qt::LeftButton, Qt::ControlModifier, to);
    });
    QTest::mousePress(&plan, Qt::LeftButton, Qt::ControlModifier, from);
    QApplication::processEvents();
    EXPECT_EQ(group_of(story, "B1"), "G1") << ui->last_error().str();
    EXPECT_EQ(group_of(story, "B2"), "G1");
    EXPECT_EQ(group_of(story, "B3"), "G1");
    EXPECT_EQ(group_of(story, "B4"), "-");
    ASSERT_EQ(driver.press("暫存"), "");
    EXPECT_EQ(group_of(story, "B2"), "G1");
    app_test::screenshot(frame, "numbering-boxed-beams.png");
    ui->end_all_commands();
    EXPECT_EQ(group_of(story, "B3"), "G1");
    app.ExitInstance();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
