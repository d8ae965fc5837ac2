// The program on the demo with the real plug-ins, on a virtual screen, as a
// user works its views, menus and dialogs: the 3-D view turned by a drag
// with the right button and Ctrl (or the middle button and Shift), the
// standard views and the fit, a small window, the greyed menu items of
// commands this build lacks, and the whole-building design dialog laid out
// in the property pane with its stories kept from the last run. Also the
// camera's turn and the single-instance name without a window.
// Screenshots go to $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <map>

#include "CApplicationKT_VORN.h"
#include "CCmd.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CViewKT_VORN.h"
#include "DialogDriver.h"
#include "app_test_support.h"
#include "display_painter.h"
#include "progress_panels.h"
#include "property_grid.h"
#include "single_instance.h"
#include "temp_dir.h"
#include "test_path.h"
#include "view_camera.h"

namespace {

// How many pixels of the view are not background.
long drawn_pixels(const QImage& image) {
    long n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != kViewBackground) ++n;
    return n;
}

// Whether every point of the model's extent lies in the view's window.
bool shows_whole_model(const CViewKT_VORN& view) {
    view_camera camera = view.camera();
    camera.set_window(view.width(), view.height());
    for (const MKT_Vector3d& p : view.displayed().extent_points()) {
        const view_point w = camera.to_window(p);
        if (w.x < -0.5 || w.y < -0.5 || w.x > view.width() + 0.5 || w.y > view.height() + 0.5) return false;
    }
    return true;
}

// A drag through the event loop: press, moves in steps, release.
void drag(QWidget* w, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from, QPoint to) {
    QTest::mousePress(w, button, keys, from);
    for (int i = 1; i <= 8; ++i) {
        const QPoint p = from + (to - from) * i / 8;
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, button, keys);
        QApplication::sendEvent(w, &move);
        QApplication::processEvents();
    }
    QTest::mouseRelease(w, button, keys, to);
    QApplication::processEvents();
}

int g_boxes = 0;  // message boxes the program showed

class Desk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app_test::use_private_profile();
        s_app = new CApplicationKT_VORN(true, [](const std::string&, unsigned) {
            ++g_boxes;
            return IDOK;
        });
        s_app->set_instance_name(QStringLiteral("VORN_TALM.test.view.%1").arg(::getpid()));
        s_app->set_report_viewer("");
        s_app->InitApplication(VORN_PLUGIN_DIR);
        s_tmp = new vorn_test::TempDir;
        const std::string demo = s_tmp->file("demo.e2k");
        std::filesystem::copy_file(VORN_DEMO_E2K, demo);
        std::filesystem::copy_file(VORN_DEMO_S3D, s_tmp->file("demo.s3d"));
        ASSERT_TRUE(s_app->InitInstance({QString::fromStdString(demo)}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s_app->main_frame()));
        QApplication::processEvents();
    }
    static void TearDownTestSuite() {
        s_app->ExitInstance();
        delete s_app;
        delete s_tmp;
    }
    CFrameWndKT_VORN& frame() { return *s_app->main_frame(); }
    CViewKT_VORN& iso() { return *frame().views()[1]; }

    static CApplicationKT_VORN* s_app;
    static vorn_test::TempDir* s_tmp;
};

CApplicationKT_VORN* Desk::s_app = nullptr;
vorn_test::TempDir* Desk::s_tmp = nullptr;

}  // namespace

TEST(Camera, ATurnKeepsTheMiddleOfTheWindowAndStopsAtThePlan) {
    view_camera camera;
    camera.set_window(400, 300);
    camera.zoom_all({{0, 0, 0}, {2000, 1500, 0}, {0, 0, 3000}});
    const MKT_Vector3d middle = camera.to_world({200, 150});
    const double before = camera.elevation();
    ASSERT_TRUE(camera.orbit(40, 0));
    // About the vertical: 20 degrees, the tilt unchanged, the middle kept.
    EXPECT_NEAR(camera.elevation(), before, 1e-9);
    const view_point still = camera.to_window(middle);
    EXPECT_NEAR(still.x, 200, 1e-6);
    EXPECT_NEAR(still.y, 150, 1e-6);
    MKT_Vector3d x, y, z;
    camera.view_axes(x, y, z);
    EXPECT_NEAR(z.z, std::sin(before * M_PI / 180), 1e-9);
    // A drag down raises the eye, up lowers it; never past the vertical.
    ASSERT_TRUE(camera.orbit(0, 20));
    EXPECT_NEAR(camera.elevation(), before + 10, 1e-9);
    ASSERT_TRUE(camera.orbit(0, 1000));
    EXPECT_NEAR(camera.elevation(), 90, 1e-9);
    camera.view_axes(x, y, z);
    EXPECT_NEAR(x.z, 0, 1e-9);  // the horizontal stays horizontal
    ASSERT_TRUE(camera.orbit(0, -2000));
    EXPECT_NEAR(camera.elevation(), -90, 1e-9);
    EXPECT_FALSE(camera.orbit(0, 0));
    // From the plan preset a drag up tilts it towards the front view.
    ASSERT_TRUE(camera.apply_preset("view.XOY"));
    EXPECT_NEAR(camera.elevation(), 90, 1e-9);
    ASSERT_TRUE(camera.orbit(0, -180));
    EXPECT_NEAR(camera.elevation(), 0, 1e-9);
    camera.view_axes(x, y, z);
    EXPECT_NEAR(z.y, -1, 1e-9);  // the eye in front (-y), as the XOZ view
    EXPECT_NEAR(y.z, 1, 1e-9);
}

TEST(SingleInstance, TheNameTellsDisplaysApart) {
    struct row {
        const char* platform;
        const char* x;
        const char* wayland;
        const char* key;
    };
    const row rows[] = {
        {"xcb", ":0", "", "0"},
        {"xcb", ":0.0", "", "0"},  // a screen of display 0
        {"xcb", ":1", "", "1"},
        {"xcb", "localhost:10.0", "", "localhost_10"},
        {"xcb", "host.example:2", "", "host.example_2"},
        {"xcb", "/tmp/launch-x/org.xquartz:0", "", "_tmp_launch-x_org.xquartz_0"},
        {"wayland", ":0", "wayland-1", "wayland-1"},
        {"wayland", "", "wayland-0", "wayland-0"},
        {"offscreen", "", "", "nodisplay"},
    };
    for (const row& r : rows)
        EXPECT_EQ(single_instance::display_key(r.platform, r.x, r.wayland), QString::fromLatin1(r.key)) << r.x;
    EXPECT_EQ(single_instance::name_for(1000, "1"), QStringLiteral("VORN_TALM.single.instance.1000.1"));
    EXPECT_NE(single_instance::name_for(1000, "0"), single_instance::name_for(1000, "1"));
}

TEST(SingleInstance, AProgramOnAnotherDisplayTakesNoFile) {
    const QString here = single_instance::name_for(::getuid(), QStringLiteral("test%1.0").arg(::getpid()));
    const QString there = single_instance::name_for(::getuid(), QStringLiteral("test%1.1").arg(::getpid()));
    QWidget window;
    single_instance first(there);
    ASSERT_TRUE(first.acquire());
    first.mark_window(&window);
    QStringList opened;
    QObject::connect(&first, &single_instance::open_requested, [&](const QString& p) { opened << p; });
    // A start on this display finds no program of its own: it runs.
    single_instance second(here);
    EXPECT_TRUE(second.acquire());
    EXPECT_FALSE(second.send_file(QStringLiteral("/tmp/a.TALM"), 200));
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Desk, ADragWithTheRightButtonAndCtrlTurnsThe3DView) {
    CViewKT_VORN& view = iso();
    const QImage before = view.grabFramebuffer();
    const MKT_Vector3d eye = view.camera().eye();
    const double elevation = view.camera().elevation();
    const QPoint middle(view.width() / 2, view.height() / 2);
    drag(&view, Qt::RightButton, Qt::ControlModifier, middle, middle + QPoint(60, 30));
    EXPECT_FALSE(view.orbiting());
    EXPECT_GT((view.camera().eye() - eye).length(), 1000);
    EXPECT_NEAR(view.camera().elevation(), elevation + 15, 1e-6);
    const QImage after = view.grabFramebuffer();
    EXPECT_NE(before, after);
    EXPECT_GT(drawn_pixels(after), 1000);
    app_test::save_picture(app_test::window_picture(frame()), "view-orbit.png");

    // The middle button with Shift turns it too; alone it pans.
    const MKT_Vector3d eye2 = view.camera().eye();
    drag(&view, Qt::MiddleButton, Qt::ShiftModifier, middle, middle + QPoint(-60, 0));
    EXPECT_GT((view.camera().eye() - eye2).length(), 1000);
    EXPECT_NEAR(view.camera().elevation(), elevation + 15, 1e-6);
    const double turned = view.camera().elevation();
    drag(&view, Qt::MiddleButton, Qt::NoModifier, middle, middle + QPoint(60, 0));
    EXPECT_NEAR(view.camera().elevation(), turned, 1e-9);
    // A right drag without Ctrl is the command's, not a turn.
    const MKT_Vector3d eye3 = view.camera().eye();
    drag(&view, Qt::RightButton, Qt::NoModifier, middle, middle + QPoint(60, 30));
    EXPECT_EQ(view.camera().eye(), eye3);
}

TEST_F(Desk, TheStandardViewsAndTheFitShowTheWholeModel) {
    CViewKT_VORN& view = iso();
    view.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(frame().active_view(), &view);
    // Zoomed far in, then Home: the whole model.
    view.camera().zoom_at({100, 100}, 0.05);
    EXPECT_FALSE(shows_whole_model(view));
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_TRUE(shows_whole_model(view));

    struct row {
        Qt::Key key;
        double elevation;
        MKT_Vector3d sight;  // from the target to the eye
    };
    const row rows[] = {
        {Qt::Key_1, 90, {0, 0, 1}},   // plan
        {Qt::Key_2, 0, {0, -1, 0}},   // front
        {Qt::Key_3, 0, {1, 0, 0}},    // side
        {Qt::Key_4, 19.47, {1, -1, 0.5}},  // iso
    };
    QImage shots[4];
    for (int i = 0; i < 4; ++i) {
        const row& r = rows[i];
        drag(&view, Qt::RightButton, Qt::ControlModifier, {50, 50}, {90, 70});  // turned away first
        QTest::keyClick(&view, r.key, Qt::ControlModifier);
        MKT_Vector3d sight = view.camera().eye() - view.camera().target(), want = r.sight;
        sight.unitize();
        want.unitize();
        EXPECT_NEAR((sight - want).length(), 0, 1e-9) << i;
        EXPECT_NEAR(view.camera().elevation(), r.elevation, 0.01) << i;
        EXPECT_TRUE(shows_whole_model(view)) << i;
        QApplication::processEvents();
        shots[i] = view.grabFramebuffer();
        EXPECT_GT(drawn_pixels(shots[i]), 500) << i;
    }
    // The View menu sets them as well, on the view last used.
    QAction* plan = nullptr;
    for (QAction* a : frame().camera_menu()->actions())
        if (a->text().startsWith(QStringLiteral("平面"))) plan = a;
    ASSERT_NE(plan, nullptr);
    plan->trigger();
    EXPECT_NEAR(view.camera().elevation(), 90, 1e-9);
    // One picture of the four.
    const QSize size = shots[0].size();
    QImage four(size.width() * 2 + 4, size.height() * 2 + 4, QImage::Format_RGB32);
    four.fill(Qt::gray);
    QPainter painter(&four);
    for (int i = 0; i < 4; ++i)
        painter.drawImage((i % 2) * (size.width() + 4), (i / 2) * (size.height() + 4), shots[i]);
    painter.end();
    app_test::save_picture(four, "view-standard.png");
    QTest::keyClick(&view, Qt::Key_4, Qt::ControlModifier);
}

TEST_F(Desk, NamesSwitchedOnAreReadableAtTheDefaultZoom) {
    ASSERT_EQ(app_test::set_display_options({{"3.1 Name", "1"}}), "");
    QApplication::processEvents();
    QTest::qWait(50);
    QApplication::processEvents();
    frame().zoom_all();
    CViewKT_VORN& view = iso();
    long texts = 0;
    for (const display_primitive& p : view.displayed().items()) texts += p.kind == display_primitive::text;
    EXPECT_GT(texts, 0);
    app_test::save_picture(app_test::window_picture(frame()), "view-names.png");
    ASSERT_EQ(app_test::set_display_options({{"3.1 Name", "0"}}), "");
    QApplication::processEvents();
}

// F4 in a view starts the display options, and so does the View menu's
// "顯示選項 (F4)": their grid takes the property pane.
TEST_F(Desk, F4AndTheViewMenuOpenTheDisplayOptions) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    auto display_options_shown = [&] {
        CCmd* cmd = ui->active_command();
        return cmd && std::string(cmd->GetRuntimeClass()->m_lpszClassName) == "CCmd3Structure_DisplayOption" &&
               frame().shows_dialog();
    };
    ASSERT_FALSE(display_options_shown());
    iso().setFocus();
    QTest::keyClick(&iso(), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_TRUE(display_options_shown());
    ASSERT_TRUE(frame().document().end_commands());
    QApplication::processEvents();
    ASSERT_FALSE(display_options_shown());

    QAction* action = frame().display_action();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("顯示選項 (F4)"));
    EXPECT_TRUE(frame().view_menu()->actions().contains(action));
    action->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(display_options_shown());
    ASSERT_TRUE(frame().document().end_commands());
    QApplication::processEvents();
}

// "simu" under the program's timer: while it runs a modeless panel shows
// the stories' bar and the members' bar; it closes when the command ends.
// A panel for one story has one bar.
TEST_F(Desk, TheSimulationShowsItsProgressPanelWhileItRuns) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    progress_panels& service = *frame().progress_panel_service();
    ASSERT_TRUE(service.windows().empty());
    ASSERT_EQ(ui->call_UIM_CMD("simu"), KTUI_CMD_STAY);
    vorn::DialogDriver driver;
    ASSERT_EQ(driver.set("Timer Elapse", "50"), "");
    ASSERT_EQ(driver.set("Progress.DLG", "1"), "");
    ASSERT_EQ(driver.run_line("press 計算"), "");
    ASSERT_EQ(service.windows().size(), 1u);
    progress_panel_window* panel = service.windows().front();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("樓層桿件施工次序模擬"));
    EXPECT_FALSE(panel->isModal());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->bars().size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->bars()[1]->value() >= 2; }, 10000));
    EXPECT_GE(panel->bars()[0]->maximum(), 2);
    EXPECT_EQ(panel->bars()[0]->value(), 1);
    EXPECT_TRUE(panel->messages()[0]->text().startsWith(QStringLiteral("樓名 2F ("))) << panel->messages()[0]->text().toStdString();
    EXPECT_TRUE(panel->messages()[1]->text().contains(QStringLiteral("梁名"))) << panel->messages()[1]->text().toStdString();
    // The program is not held while it shows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(frame().document().end_commands());
    QApplication::processEvents();
    EXPECT_TRUE(service.windows().empty());

    std::unique_ptr<KTUI_progress_panel> one = service.open("樓名 3F", 1);
    ASSERT_EQ(service.windows().size(), 1u);
    panel = service.windows().front();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("樓名 3F"));
    ASSERT_EQ(panel->bars().size(), 1u);
    one->set_bar(0, 2, 0, 5, " 梁名 C2 (2/5)");
    EXPECT_EQ(panel->bars()[0]->maximum(), 5);
    EXPECT_EQ(panel->bars()[0]->value(), 2);
    EXPECT_EQ(panel->messages()[0]->text(), QStringLiteral(" 梁名 C2 (2/5)"));
    one.reset();
    EXPECT_TRUE(service.windows().empty());
}

TEST_F(Desk, ASmallWindowKeepsEveryViewDrawn) {
    CFrameWndKT_VORN& f = frame();
    const QSize normal = f.size();
    f.resize(320, 240);
    QApplication::processEvents();
    QTest::qWait(50);
    for (CViewKT_VORN* v : f.views()) {
        EXPECT_GE(v->width(), 80) << v->get_style().str();
        EXPECT_GE(v->height(), 60) << v->get_style().str();
    }
    QTest::keyClick(&iso(), Qt::Key_Home);
    EXPECT_TRUE(shows_whole_model(iso()));
    EXPECT_GT(drawn_pixels(iso().grabFramebuffer()), 50);
    app_test::save_picture(app_test::window_picture(f), "view-small.png");
    f.resize(normal);
    QApplication::processEvents();
    QTest::qWait(50);
    for (CViewKT_VORN* v : f.views()) {
        EXPECT_GT(v->width(), 200) << v->get_style().str();
        QTest::keyClick(v, Qt::Key_Home);
        EXPECT_TRUE(shows_whole_model(*v)) << v->get_style().str();
        EXPECT_GT(drawn_pixels(v->grabFramebuffer()), 500) << v->get_style().str();
    }
}

TEST_F(Desk, ItemsWhoseCommandThisBuildLacksAreGreyedWithTheReason) {
    // Every command of the menus is built: a stand-in of the test's own.
    app_test::add_stand_in_item(frame(), "Beam_RC", "測試用:未提供的命令");
    std::map<QString, QMenu*> menus;
    for (QMenu* m : frame().module_menus()) menus[m->objectName()] = m;
    ASSERT_TRUE(menus.count("Beam_RC") && menus.count("Column_RC") && menus.count("Structure"));
    struct row {
        const char* menu;
        const char* caption;
        bool enabled;
        const char* tip;  // part of the tooltip
    };
    const row rows[] = {
        {"Beam_RC", "全棟梁設計", true, ""},
        {"Beam_RC", "輸出配筋圖-DWG", true, ""},
        {"Beam_RC", "輸出配筋圖-EXCEL", true, ""},
        {"Beam_RC", "輸入內繫筋,內箍筋", true, ""},
        {"Beam_RC", "測試用:未提供的命令", false, "not available in this build"},
        {"Beam_RC", "施工模擬", true, ""},
        {"Column_RC", "全棟柱設計", true, ""},
        {"Structure", "顯示選項", true, ""},
        {"Structure", "視圖型式", true, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        QAction* found = nullptr;
        for (QAction* a : menus[r.menu]->actions())
            if (a->text() == QString::fromUtf8(r.caption)) found = a;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->isEnabled(), r.enabled);
        if (!r.enabled) { EXPECT_TRUE(found->toolTip().contains(QString::fromUtf8(r.tip))) << found->toolTip().toStdString(); }
    }
    // Every greyed item says why; every item left enabled runs a command
    // that is built: choosing it never answers "not available".
    int greyed = 0, items = 0;
    for (const char* title : {"Beam_RC", "Column_RC", "Structure"}) {
        EXPECT_TRUE(menus[title]->toolTipsVisible());
        for (QAction* a : menus[title]->actions()) {
            if (a->isSeparator() || a->menu()) continue;
            ++items;
            if (a->isEnabled()) continue;
            ++greyed;
            EXPECT_TRUE(a->toolTip().contains(QStringLiteral("not available in this build")) ||
                        a->toolTip().contains(QStringLiteral("沒有載入")))
                << a->text().toStdString() << ": " << a->toolTip().toStdString();
        }
    }
    EXPECT_GT(greyed, 0);
    EXPECT_LT(greyed, items);
    std::cout << "menu items greyed: " << greyed << " of " << items << "\n";
    for (QToolBar* bar : frame().module_toolbars())
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_EQ(a->isEnabled(), CFrameWndKT_VORN::unavailable_reason(a->data().toString().toUtf8().constData()).isEmpty());
        }

    // The menu open, the mouse on a greyed item: its reason as a tip.
    QMenu* beams = menus["Beam_RC"];
    QAction* dwg = nullptr;
    for (QAction* a : beams->actions())
        if (a->text() == QStringLiteral("測試用:未提供的命令")) dwg = a;
    ASSERT_NE(dwg, nullptr);
    beams->popup(frame().mapToGlobal(QPoint(200, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(beams));
    const QPoint at = beams->actionGeometry(dwg).center();
    QTest::mouseMove(beams, at);
    QHelpEvent tip(QEvent::ToolTip, at, beams->mapToGlobal(at));
    QApplication::sendEvent(beams, &tip);
    QTest::qWait(100);
    EXPECT_EQ(QToolTip::text(), dwg->toolTip());
    // The window with the menu and its tip laid over it.
    QImage shot = app_test::window_picture(frame());
    {
        QPainter painter(&shot);
        const QPoint menu_at = frame().mapFromGlobal(beams->pos());
        painter.drawImage(menu_at, beams->grab().toImage());
        if (QWidget* label = QApplication::topLevelAt(beams->mapToGlobal(at) + QPoint(2, 18)))
            if (label != beams && label->isVisible())
                painter.drawImage(frame().mapFromGlobal(label->pos()), label->grab().toImage());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                painter.drawImage(frame().mapFromGlobal(w->pos()), w->grab().toImage());
    }
    app_test::save_picture(shot, "view-menu-greyed.png");
    beams->close();
    // A greyed item cannot be chosen: nothing runs, no box.
    const int boxes = g_boxes;
    dwg->trigger();
    EXPECT_EQ(g_boxes, boxes);
}

TEST_F(Desk, TheDesignDialogShowsCaptionsAndValuesSideBySideAndKeepsItsStories) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::string s3d = s_tmp->file("demo.s3d");
    ASSERT_NE(ui->call_UIM_CMD(("Open_QUBEX_Model path=" + s3d + ";").c_str()), KTUI_CMD_FAILED) << ui->last_error().str();
    ui->end_all_commands();
    frame().run_user_command("CCmd3Structure_Design_Building_BeamRC_Rectangle");
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(frame().shows_dialog());
    property_grid& grid = *frame().grid();
    QTreeWidget* tree = grid.tree();
    // Expand everything, as a user scrolling the dialog would see it.
    tree->expandAll();
    QApplication::processEvents();
    auto laid_out_whole = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        const int room = tree->viewport()->width();
        EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0) << "the rows are wider than the pane";
        int rows_checked = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            QWidget* editor = tree->itemWidget(item, 1);
            if (!editor) continue;
            const QRect value(editor->mapTo(tree->viewport(), QPoint(0, 0)), editor->size());
            EXPECT_GT(tree->columnWidth(0), 60) << item->text(0).toStdString();
            EXPECT_GE(value.left(), tree->columnViewportPosition(1) - 1) << item->text(0).toStdString();
            EXPECT_LE(value.right(), room) << item->text(0).toStdString();
            EXPECT_GT(value.width(), 20) << item->text(0).toStdString();
            ++rows_checked;
        }
        EXPECT_GT(rows_checked, 5);
        // The dialog's buttons lie whole inside the pane, "離開" included.
        bool exit_seen = false;
        for (QPushButton* b : grid.findChildren<QPushButton*>()) {
            if (!b->isVisible() || tree->isAncestorOf(b)) continue;
            const QRect r(b->mapTo(&grid, QPoint(0, 0)), b->size());
            EXPECT_TRUE(grid.rect().contains(r)) << b->text().toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            exit_seen = exit_seen || b->text() == QStringLiteral("離開");
        }
        EXPECT_TRUE(exit_seen);
    };
    // The title names the command as its menu does, never its class.
    const QLabel* title = grid.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("RC梁 全棟梁設計"));
    laid_out_whole("the default size");
    app_test::save_picture(app_test::window_picture(frame()), "view-dialog.png");
    // A narrow pane keeps them side by side, the buttons in two rows.
    QDockWidget* pane = nullptr;
    for (QDockWidget* d : frame().findChildren<QDockWidget*>())
        if (d->isAncestorOf(&grid)) pane = d;
    ASSERT_NE(pane, nullptr);
    const int wide = pane->width();
    frame().resizeDocks({pane}, {230}, Qt::Horizontal);
    laid_out_whole("a narrow pane");
    app_test::save_picture(app_test::window_picture(frame()), "view-dialog-narrow.png");
    frame().resizeDocks({pane}, {wide}, Qt::Horizontal);

    // Two stories left ticked and designed; started again on the model,
    // the dialog has them ticked, and only them.
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    // The story rows: under group 3, enabled when the story has RC beams.
    auto story_rows = [&] {
        std::vector<std::pair<QString, QCheckBox*>> rows;
        for (QTreeWidgetItemIterator it(grid.tree()); *it; ++it)
            if (auto* check = qobject_cast<QCheckBox*>(grid.tree()->itemWidget(*it, 1));
                check && (*it)->parent() && (*it)->parent()->text(0).startsWith(QStringLiteral("3.")))
                rows.emplace_back((*it)->text(0), check);
        return rows;
    };
    ASSERT_GE(story_rows().size(), 3u);
    // A first run on the model: every story with RC beams ticked.
    for (const auto& [name, check] : story_rows()) EXPECT_TRUE(check->isChecked()) << name.toStdString();
    std::vector<QString> ticked;
    for (size_t k = 0; k < story_rows().size(); ++k) {
        const auto rows = story_rows();
        ASSERT_TRUE(rows[k].second->isEnabled());
        if (k == 1 || k == 2) {
            ticked.push_back(rows[k].first);
            continue;
        }
        rows[k].second->click();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    ASSERT_EQ(ticked.size(), 2u);
    QApplication::processEvents();
    ASSERT_NE(grid.button(200), nullptr);
    ASSERT_TRUE(grid.button(200)->isEnabled());
    grid.button(200)->click();
    QApplication::processEvents();
    app_test::serve_until([&] { return ui->active_command() == nullptr || grid.button(202) != nullptr; });
    ui->end_all_commands();
    QApplication::processEvents();
    frame().run_user_command("CCmd3Structure_Design_Building_BeamRC_Rectangle");
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(frame().shows_dialog());
    std::vector<QString> ticked_again;
    for (const auto& [name, check] : story_rows())
        if (check->isChecked()) ticked_again.push_back(name);
    EXPECT_EQ(ticked_again, ticked);
    EXPECT_TRUE(grid.button(200)->isEnabled());
    ui->end_all_commands();
    QApplication::processEvents();
}

// At the pane's default width no caption is cut and no choice or button
// shows less than its text: the pane is as wide as the dialog's captions
// and values need, whichever command fills it. Beside the views it takes
// no more than the views leave (they keep half the window): on a wide
// window it has the room.
TEST_F(Desk, NoCaptionOrValueOfThePropertyPaneIsCutAtItsDefaultWidth) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const QSize default_size = frame().size();
    frame().resize(1900, default_size.height());
    QApplication::processEvents();
    const std::string s3d = s_tmp->file("demo.s3d");
    ASSERT_NE(ui->call_UIM_CMD(("Open_QUBEX_Model path=" + s3d + ";").c_str()), KTUI_CMD_FAILED) << ui->last_error().str();
    ui->end_all_commands();
    property_grid& grid = *frame().grid();
    QTreeWidget* tree = grid.tree();
    const QFontMetrics metrics = tree->fontMetrics();
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const struct {
        const char* command;
        const char* title;
    } commands[] = {
        {"CCmd3Structure_Design_Building_BeamRC_Rectangle", "RC梁 全棟梁設計"},
        {"CCmd3Structure_Design_Building_Column_RC_Rectangle", nullptr},
        {"RC.DrawBeams.Edit.Parameters", "繪圖參數-梁"},
        {"RC.DrawColumns.Edit.Parameters", "繪圖參數-柱"},
        {"CCmd3_ColumnCheck_Column_RC", nullptr},
        {"RC_Beam_Parameter_by_Building", nullptr},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        frame().run_user_command(c.command);
        QApplication::processEvents();
        QApplication::processEvents();
        if (!frame().shows_dialog()) {
            ADD_FAILURE() << "no dialog";
            continue;
        }
        tree->expandAll();
        QApplication::processEvents();
        const QLabel* title = grid.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text().contains(QStringLiteral("CCmd"))) << title->text().toStdString();
        if (c.title) EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        int rows = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            if (item->isFirstColumnSpanned()) continue;
            // The caption's name on one line, its explanation wrapped below
            // it: the whole text in the cell.
            const QRect cell = tree->visualRect(tree->indexFromItem(item, 0));
            const QString caption = item->text(0);
            EXPECT_LE(metrics.horizontalAdvance(caption.section(QLatin1Char('\n'), 0, 0)) + margin, cell.width())
                << caption.toStdString();
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, cell.width() - margin, 100000),
                                                       Qt::TextWordWrap, caption);
            EXPECT_LE(wrapped.height(), cell.height()) << caption.toStdString();
            QWidget* value = tree->itemWidget(item, 1);
            if (!value) continue;
            ++rows;
            EXPECT_LE(value->mapTo(tree->viewport(), QPoint(value->width(), 0)).x(), tree->viewport()->width())
                << item->text(0).toStdString();
            if (auto* combo = qobject_cast<QComboBox*>(value)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                  QStyle::SC_ComboBoxEditField, combo);
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->currentText()), text.width())
                    << item->text(0).toStdString();
            }
            for (QPushButton* b : value->findChildren<QPushButton*>())
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            if (auto* b = qobject_cast<QPushButton*>(value))
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
        }
        EXPECT_GT(rows, 3);
        app_test::save_picture(app_test::window_picture(frame()),
                               (std::string("view-pane-") + c.command + ".png").c_str());
        ui->end_all_commands();
        QApplication::processEvents();
    }
    frame().resize(default_size);
    QApplication::processEvents();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
