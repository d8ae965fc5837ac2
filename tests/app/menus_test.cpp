// The checks and exports of the modules' menus, chosen with the mouse in the
// program with the real plug-ins on a virtual screen: every item captioned
// for the engineer, the checks on the designed demo writing the reports talm
// writes, and a check on a model without forces refused with its NG message
// in a box and in the output pane. Screenshots of the opened menus and of the
// runs go to $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <set>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QSet>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "MessageService.h"
#include "CKTUI_Manager.h"
#include "CRecord.h"
#include "CVORN_DLGx.h"
#include "app_test_support.h"
#include "pane_buttons.h"
#include "designed_demo.h"
#include "property_grid.h"
#include "record_tree_view.h"
#include "CVORN_MenuItem.h"
#include "gui_messages.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

std::vector<std::string> g_boxes;

QMenu* module_menu(CFrameWndKT_VORN& frame, const char* name) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(name)) return m;
    return nullptr;
}

// The item of a module's menu that runs the command.
QAction* item_of(CFrameWndKT_VORN& frame, const char* menu, const char* command) {
    if (QMenu* m = module_menu(frame, menu))
        for (QAction* a : m->actions())
            if (a->data().toString() == QLatin1String(command)) return a;
    return nullptr;
}

// The menu opened from the menu bar with the mouse; false when it did not open.
bool open_menu(CFrameWndKT_VORN& frame, QMenu* menu) {
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return QTest::qWaitFor([&] { return menu->isVisible(); }, 2000);
}

// The menu opened from the bar and exposed on the screen. On a loaded
// virtual screen the pop-up may show before the server has exposed it; then
// once more from the bar, as a user would. False when it did not show.
bool show_menu(CFrameWndKT_VORN& frame, QMenu* menu) {
    if (!open_menu(frame, menu)) return false;
    if (QTest::qWaitForWindowExposed(menu, 3000)) return true;
    menu->close();
    QApplication::processEvents();
    return open_menu(frame, menu) && QTest::qWaitForWindowExposed(menu, 5000);
}

// The user chooses the item: its menu opened from the bar, the item clicked.
void choose(CFrameWndKT_VORN& frame, const char* menu, const char* command) {
    QMenu* m = module_menu(frame, menu);
    ASSERT_NE(m, nullptr) << menu;
    QAction* item = item_of(frame, menu, command);
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command << ": " << item->toolTip().toStdString();
    ASSERT_TRUE(show_menu(frame, m)) << menu;
    const QPoint at = m->actionGeometry(item).center();
    QTest::mouseMove(m, at);
    QTest::qWait(50);
    QTest::mouseClick(m, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The row of the shown dialog whose caption starts with caption (the
// spaces before it aside), scrolled into view; null when there is none.
QTreeWidgetItem* dialog_row(CFrameWndKT_VORN& frame, const QString& caption) {
    property_grid& grid = *frame.grid();
    QTreeWidgetItem* found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The rows rebuilt after the last change first.
            QApplication::processEvents();
            if (!frame.shows_dialog()) return false;
            for (QTreeWidgetItemIterator it(grid.tree()); *it; ++it)
                if ((*it)->text(0).trimmed().startsWith(caption)) {
                    found = *it;
                    return true;
                }
            return false;
        },
        5000);
    if (!shown) return nullptr;
    grid.tree()->scrollToItem(found);
    QApplication::processEvents();
    return found;
}

// A choice of a row's list, made with the mouse: the list opened, the
// choice clicked.
void pick(CFrameWndKT_VORN& frame, const char* caption, const char* choice) {
    QTreeWidgetItem* row = dialog_row(frame, QString::fromUtf8(caption));
    ASSERT_NE(row, nullptr) << caption;
    auto* combo = qobject_cast<QComboBox*>(frame.grid()->tree()->itemWidget(row, 1));
    ASSERT_NE(combo, nullptr) << caption;
    const int index = combo->findText(QString::fromUtf8(choice));
    ASSERT_GE(index, 0) << caption << ": no choice " << choice;
    if (combo->currentIndex() == index) return;
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000)) << caption;
    const QModelIndex at = list->model()->index(index, combo->modelColumn());
    list->scrollTo(at);
    // The list takes no click in its first moments (a double click's time).
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QPoint where = list->visualRect(at).center();
    QTest::mouseMove(list->viewport(), where);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000)) << caption;
    row = dialog_row(frame, QString::fromUtf8(caption));
    ASSERT_NE(row, nullptr) << caption;
    combo = qobject_cast<QComboBox*>(frame.grid()->tree()->itemWidget(row, 1));
    ASSERT_NE(combo, nullptr) << caption;
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(choice)) << caption;
}

// A row's box ticked with the mouse, on its indicator; left as it is when
// ticked already.
void tick(CFrameWndKT_VORN& frame, const char* caption) {
    QTreeWidgetItem* row = dialog_row(frame, QString::fromUtf8(caption));
    ASSERT_NE(row, nullptr) << caption;
    auto* box = qobject_cast<QCheckBox*>(frame.grid()->tree()->itemWidget(row, 1));
    ASSERT_NE(box, nullptr) << caption;
    if (box->isChecked()) return;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    row = dialog_row(frame, QString::fromUtf8(caption));
    ASSERT_NE(row, nullptr) << caption;
    box = qobject_cast<QCheckBox*>(frame.grid()->tree()->itemWidget(row, 1));
    ASSERT_NE(box, nullptr) << caption;
    EXPECT_TRUE(box->isChecked()) << caption;
}

// A button of the shown dialog (its bar or a row), clicked with the mouse.
void press(CFrameWndKT_VORN& frame, const char* caption) { app_test::press_pane_button(frame, caption); }

// The dialog left with its 離開 button, when it still shows.
void leave(CFrameWndKT_VORN& frame) {
    QApplication::processEvents();
    if (!frame.shows_dialog()) return;
    if (QPushButton* b = frame.grid()->button(202); b && b->isVisible()) {
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QApplication::processEvents();
    }
}

// The files an export's report lists ("   RF -> <folder>/pageRF.DXF"), by name.
std::vector<std::string> listed_files(const std::string& report) {
    std::vector<std::string> names;
    std::istringstream in(vorn_test::read_bytes(report));
    std::string line;
    while (std::getline(in, line)) {
        const size_t arrow = line.find(" -> ");
        if (arrow != std::string::npos)
            names.push_back(std::filesystem::path(line.substr(arrow + 4)).filename().string());
    }
    return names;
}

bool has_box(const char* text) {
    for (const std::string& b : g_boxes)
        if (b.find(text) != std::string::npos) return true;
    return false;
}

// What the shown dialog cuts or wraps, one line each: a caption's name
// wrapped (where names_whole: a wide dialog in a window that keeps half
// its width for the views wraps them), a line of its explanation with a run
// of letters no break can fall in wider than the captions' column (it would
// be cut, "1.EXCE…"), a heading or note line wider than the pane.
std::string captions_cut(CFrameWndKT_VORN& frame, bool names_whole = true) {
    QTreeWidget* tree = frame.grid()->tree();
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    auto depth_of = [tree](const QTreeWidgetItem* item) {
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
        return depth;
    };
    std::string cut;
    QApplication::processEvents();
    // A row of a closed group is not shown: nothing of it is cut.
    auto shown = [](const QTreeWidgetItem* item) {
        if (item->isHidden()) return false;
        for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            if (!up->isExpanded() || up->isHidden()) return false;
        return true;
    };
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        if (!shown(item)) continue;
        const QFontMetricsF metrics(item->font(0));
        const QStringList lines = item->text(0).split(QLatin1Char('\n'));
        const int indent = depth_of(item) * tree->indentation() + margin;
        if (item->isFirstColumnSpanned()) {
            // Every line shown, each on its own line of the row.
            const int room = tree->viewport()->width() - indent;
            for (const QString& line : lines)
                if (metrics.horizontalAdvance(line) > room) cut += "too narrow: " + line.toStdString() + "\n";
            if (tree->visualItemRect(item).height() < lines.size() * metrics.height())
                cut += "lines cut: " + item->text(0).toStdString() + "\n";
            continue;
        }
        const int room = tree->columnWidth(0) - indent;
        if (names_whole && metrics.horizontalAdvance(lines.front()) > room)
            cut += "wraps: " + lines.front().toStdString() + "\n";
        for (qsizetype n = 1; n < lines.size(); ++n) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, lines[n]);
            qsizetype from = 0;
            for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
                // The line's leading blanks with its first run.
                QString run = lines[n].left(from).trimmed().isEmpty() ? lines[n].left(at) : lines[n].mid(from, at - from);
                while (!run.isEmpty() && run.back().isSpace()) run.chop(1);
                if (metrics.horizontalAdvance(run) > room) cut += "cut: " + run.toStdString() + "\n";
                from = at;
            }
        }
    }
    return cut;
}

struct Program {
    Program()
        : app(true, [](const std::string& text, unsigned) {
              g_boxes.push_back(text);
              return IDOK;
          }) {
        app_test::use_private_profile();
        app.set_instance_name(QStringLiteral("VORN_TALM.test.menus.%1").arg(::getpid()));
        app.set_report_viewer("");
        app.InitApplication(VORN_PLUGIN_DIR);
        ok = app.InitInstance({});
        if (ok) ok = QTest::qWaitForWindowExposed(app.main_frame());
    }
    CFrameWndKT_VORN& frame() { return *app.main_frame(); }
    CApplicationKT_VORN app;
    bool ok = false;
};

Program& program() {
    static Program* p = new Program;  // one program for the process
    return *p;
}

}  // namespace

// Every item and every title of the modules' menus reads as the engineer's
// words, never a name of the code; no tip names a help file.
TEST(Menus, CaptionsAreTheEngineersWordsAndEveryCheckIsThere) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    // A name of the code: ASCII letters, digits and "_" or ".", with a "_"
    // or "." or a capital inside ("talm.read.forces", "ListColumns").
    const QRegularExpression code_name(QStringLiteral("^[A-Za-z0-9_.]*([_.]|[a-z][A-Z])[A-Za-z0-9_.]*$"));
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    int items = 0;
    for (QMenu* menu : frame.module_menus()) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_TRUE(chinese.match(menu->title()).hasMatch()) << menu->title().toStdString();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() && a->text().isEmpty()) continue;
            ++items;
            const QString text = a->text();
            EXPECT_FALSE(code_name.match(text).hasMatch()) << text.toStdString();
            EXPECT_TRUE(chinese.match(text).hasMatch()) << text.toStdString();
            EXPECT_FALSE(a->toolTip().contains(QStringLiteral(".htm"))) << a->toolTip().toStdString();
            EXPECT_FALSE(a->statusTip().contains(QStringLiteral(".htm"))) << a->statusTip().toStdString();
        }
    }
    EXPECT_GT(items, 80);
    // The checks and exports talm runs, each enabled in its menu.
    const std::pair<const char*, const char*> reachable[] = {
        {"UShear", "UShear_Setting"},
        {"UShear", "UShear_Plastic_Hing"},
        {"UShear", "UShearCal"},
        {"Column_RC", "CCmd3_Check_BC_Shear"},
        {"Column_RC", "CCmd3_Check_BC_Shear_1"},
        {"Column_RC", "CCmd3_ColumnCheck_Column_RC"},
        {"Column_RC", "CCmd3_ColumnCheck_Column_RC_1"},
        {"Column_RC", "CCmd3_Ductile_Setting"},
        {"Column_RC", "CCmd3_Ductile_ComputeLoads"},
        {"Column_RC", "CCmd3_Ductile_Column_RC_1"},
        {"Column_RC", "CCmd3_Ductile_Column_RC_N"},
        {"Column_RC", "RC.Ductile.check.sColumn.wBeam"},
        {"Column_RC", "RC.Column.Export.Checking.Rebar"},
        {"Column_RC", "RC.DrawSheet_Column.Create"},
        {"Column_RC", "RC.DrawColumns.Export"},
        {"Beam_RC", "RC.DrawSheet_Beam.Create"},
        {"Beam_RC", "RC.DrawBeams.export.DWG"},
        {"PlaneDrawing_Menu", "CCmd3_PlaneDrawing_Export"},
        {"PlaneDrawing_Menu", "FrameDrawing_Export"},
        {"Simulate", "CCmd3_Simulate_Setup"},
        {"Material_RC", "CCmd3_Material_Building"},
    };
    for (const auto& [menu, command] : reachable) {
        QAction* a = item_of(frame, menu, command);
        ASSERT_NE(a, nullptr) << menu << " " << command;
        EXPECT_TRUE(a->isEnabled()) << command << ": " << a->toolTip().toStdString();
    }
    // An item whose command only says that this build lacks it stays
    // greyed, its reason as its tip (every command of the menus is built:
    // the test places a stand-in of its own in the beam menu).
    EXPECT_TRUE(item_of(frame, "Beam_RC", "MemberRebar_BeamRC.RebarUseSet.input")->isEnabled());
    const char* stand_in = app_test::add_stand_in_item(frame, "Beam_RC", "測試用:未提供的命令");
    QAction* forces = item_of(frame, "Beam_RC", stand_in);
    ASSERT_NE(forces, nullptr);
    EXPECT_FALSE(forces->isEnabled());
    EXPECT_TRUE(forces->toolTip().contains(QStringLiteral("not available in this build"))) << forces->toolTip().toStdString();
    // The plan as DXF is the structure plug-in's own now.
    QAction* plane = item_of(frame, "Structure", "DXFO_2D_Plane_XOY");
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->isEnabled()) << plane->toolTip().toStdString();
    {
        // The tip as the engineer sees it, the mouse resting on the item.
        QMenu* structure = module_menu(frame, "Column_RC");
        ASSERT_TRUE(show_menu(frame, structure));
        QTest::mouseMove(structure, structure->actionGeometry(forces).center());
        QTest::qWait(1500);
        app_test::save_picture(frame.screen()->grabWindow(0).toImage(), "menu-column-greyed-tip.png");
        structure->hide();
        QApplication::processEvents();
    }

    // Each menu opened from the bar, looked at, and how long it took.
    qint64 slowest = 0;
    for (QMenu* menu : frame.module_menus()) {
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(show_menu(frame, menu)) << menu->objectName().toStdString();
        slowest = std::max(slowest, clock.elapsed());
        app_test::save_picture(menu->grab().toImage(),
                               ("menu-" + menu->objectName().toStdString() + ".png").c_str());
        menu->hide();
        QApplication::processEvents();
    }
    std::cout << "slowest menu opened in " << slowest << " ms (mouse click to shown, with the event waits)\n";
}

namespace {

// A model without forces: the demo's ETABS model with its loads and load
// combinations taken out, so that its import attaches no force file.
void write_model_without_forces(const vorn_test::TempDir& dir) {
    std::istringstream in(vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    std::string kept, line;
    const QRegularExpression load(QStringLiteral("^\\s*(LOADCASE|SEISMIC|AREALOAD|COMBO)\\b"));
    while (std::getline(in, line))
        if (!load.match(QString::fromStdString(line)).hasMatch()) kept += line + "\n";
    vorn_test::write_bytes(dir.file("demo.e2k"), kept);
}

bool absent_or_empty(const std::string& path) {
    return !std::filesystem::exists(path) || std::filesystem::file_size(path) == 0;
}

}  // namespace

// A check chosen from its menu on a model without forces: refused with its
// NG message in a box and in the output pane, no report written (the joint
// shear check leaves its report empty, as it always does when it refuses).
// 說明(&H) is the menu bar's last menu, after the modules' menus: the
// manual on F1 and the about box with the version.
TEST(Menus, TheHelpMenuIsLastWithTheManualAndTheAboutBox) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    QMenu* help = frame.help_menu();
    ASSERT_NE(help, nullptr);
    ASSERT_FALSE(frame.menuBar()->actions().isEmpty());
    EXPECT_EQ(frame.menuBar()->actions().back(), help->menuAction());
    EXPECT_EQ(help->title(), QStringLiteral("說明(&H)"));
    const QList<QAction*> items = help->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("VORN_TALM 說明"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(items[1]->text(), QStringLiteral("關於 VORN_TALM"));
    // The build's program finds the sources' manual.
    EXPECT_TRUE(CFrameWndKT_VORN::manual_path().endsWith(QStringLiteral("docs/manual/README.md")))
        << CFrameWndKT_VORN::manual_path().toStdString();
    vorn::MessageService::get().reset();
    items[1]->trigger();
    const std::string box = vorn::MessageService::get().last_box();
    EXPECT_NE(box.find("VORN_TALM 20"), std::string::npos) << box;
    EXPECT_NE(box.find("docs/manual/README.md"), std::string::npos) << box;
}

TEST(Menus, ACheckWithoutForcesSaysNGAndWritesNothing) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    write_model_without_forces(dir);
    ASSERT_TRUE(frame.open_path(QString::fromStdString(dir.file("demo.e2k"))));
    QPlainTextEdit* output = frame.output();
    ASSERT_NE(output, nullptr);
    struct row {
        const char* menu;
        const char* command;
        std::function<void()> in_dialog;  // what the engineer does in its dialog, if it shows one
        const char* message;
        const char* report;
    };
    const row rows[] = {
        {"UShear", "UShearCal", nullptr, "NG: 組合載重項目不可重複", "US_X_0.txt"},
        {"Column_RC", "CCmd3_ColumnCheck_Column_RC", nullptr, "NG: 無內力資料!", "tmp-Check-Column.txt"},
        {"Column_RC", "CCmd3_Check_BC_Shear", [&] { press(frame, "確定"); }, "NG: 內力檔未指定靜載重",
         "tmp-Check_BC_Shear.txt"},
        {"Column_RC", "RC.Ductile.check.sColumn.wBeam",
         [&] {
             tick(frame, "1.6 構架正向");
             tick(frame, "1.7 構架逆向");
             press(frame, "確定");
         },
         "NG: 無內力檔", "tmp-Check_sColumn_wBeam.txt"},
        {"Column_RC", "CCmd3_Ductile_Column_RC_N", [&] { press(frame, "確定"); }, "NG: 無內力資料",
         "tmp-Ductile.txt"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        g_boxes.clear();
        const qsizetype before = output->toPlainText().size();
        choose(frame, r.menu, r.command);
        if (r.in_dialog) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            r.in_dialog();
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !g_boxes.empty(); }, 5000))
            << output->toPlainText().mid(before).toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(has_box(r.message)) << ::testing::PrintToString(g_boxes);
        EXPECT_TRUE(output->toPlainText().mid(before).contains(QString::fromUtf8(r.message)))
            << output->toPlainText().mid(before).toStdString();
        EXPECT_EQ(g_boxes.size(), 1u) << ::testing::PrintToString(g_boxes);
        EXPECT_TRUE(absent_or_empty(dir.file(r.report)));
        app_test::screenshot(frame, (std::string("refused-") + r.command + ".png").c_str());
        leave(frame);
    }
    frame.document().SetModifiedFlag(false);
}

// The checks and exports chosen from their menus on the designed demo, their
// dialogs filled in as the engineer does, write the reports (and drawings)
// talm writes for the same choices.
TEST(Menus, ChecksFromTheMenusWriteTalmsReports) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    struct row {
        const char* menu;
        const char* command;
        std::function<void()> in_dialog;  // null: the command runs at once
        const char* headless;             // talm's command for the same choices
        const char* report;               // null: a setting, nothing written
    };
    const std::vector<row> rows = {
        // The story shear's loads (the import leaves the dead load in every
        // row), then the run, at once in the direction kept (+X).
        {"UShear", "UShear_Setting",
         [&] {
             pick(frame, "0.50 x", "LL");
             pick(frame, "3.2 基本載重", "EQX");
             pick(frame, "4.2 基本載重", "EQY");
             press(frame, "計算");
         },
         "UShear_Setting dead=DL; live=LL; eqx=EQX; eqy=EQY;", nullptr},
        {"UShear", "UShearCal", nullptr, "UShearCal direction=+X; frames=all;", "US_X_0.txt"},
        {"Column_RC", "CCmd3_Check_BC_Shear",
         [&] {
             pick(frame, "2.4 塑性彎矩分配方法", "梁彎矩比值分配");
             pick(frame, "3.2 最低樓層", "2F");
             press(frame, "確定");
         },
         "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;", "tmp-Check_BC_Shear.txt"},
        {"Column_RC", "CCmd3_ColumnCheck_Column_RC", [&] { press(frame, "確定"); },
         "CCmd3_ColumnCheck_Column_RC stories=all;", "tmp-Check-Column.txt"},
        {"Column_RC", "RC.Ductile.check.sColumn.wBeam",
         [&] {
             tick(frame, "1.6 構架正向");
             tick(frame, "1.7 構架逆向");
             pick(frame, "2.2 最低樓層", "2F");
             press(frame, "確定");
         },
         "RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=1,1;", "tmp-Check_sColumn_wBeam.txt"},
        {"Column_RC", "CCmd3_Ductile_Setting",
         [&] {
             pick(frame, "1.6 X向主地震力", "EQX");
             pick(frame, "1.7 Y向主地震力", "EQY");
             pick(frame, "1.10 最低樓層", "2F");
             press(frame, "計算");
         },
         "CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=2F;", nullptr},
        {"Column_RC", "CCmd3_Ductile_Column_RC_N", [&] { press(frame, "確定"); },
         "CCmd3_Ductile_Column_RC_N stories=all; frames=all;", "tmp-Ductile.txt"},
        {"PlaneDrawing_Menu", "CCmd3_PlaneDrawing_Export", [&] { press(frame, "存檔"); },
         "CCmd3_PlaneDrawing_Export stories=all;", "tmp-plane-drawing.txt"},
        {"PlaneDrawing_Menu", "FrameDrawing_Export",
         [&] {
             pick(frame, "1.3 檔案類型", "DXF");
             press(frame, "write");
         },
         "FrameDrawing_Export type=DXF;", "tmp-frame-drawing.txt"},
        {"Material_RC", "CCmd3_Material_Building", [&] { press(frame, "計算"); },
         "CCmd3_Material_Building stories=all;", "tmp-tebar.txt"},
    };
    // talm's reports and the drawings they list first, set aside as
    // "talm-<name>".
    std::vector<std::string> compared;
    {
        std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("demo.TALM")};
        for (const row& r : rows) {
            argv.push_back("--run");
            argv.push_back(r.headless);
        }
        const vorn_test::ProcessRun run = vorn_test::run_process(std::move(argv), dir);
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        for (const row& r : rows) {
            if (!r.report) continue;
            ASSERT_TRUE(std::filesystem::exists(dir.file(r.report))) << r.report << "\n" << run.out;
            compared.push_back(r.report);
            for (const std::string& drawing : listed_files(dir.file(r.report))) compared.push_back(drawing);
        }
        for (const std::string& name : compared) {
            ASSERT_TRUE(std::filesystem::exists(dir.file(name))) << name;
            std::filesystem::rename(dir.file(name), dir.file("talm-" + name));
        }
    }
    EXPECT_GT(compared.size(), 20u);  // the reports, 4 plans and 10 frames
    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        g_boxes.clear();
        const qsizetype before = frame.output()->toPlainText().size();
        choose(frame, r.menu, r.command);
        if (r.in_dialog) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            r.in_dialog();
        }
        QApplication::processEvents();
        EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
        if (r.report) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir.file(r.report)); }, 120000))
                << ::testing::PrintToString(g_boxes);
            // It says what it wrote.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !frame.output()->toPlainText().mid(before).trimmed().isEmpty(); }, 5000))
                << "said nothing in the output pane";
            app_test::screenshot(frame, (std::string("ran-") + r.command + ".png").c_str());
        }
        leave(frame);
    }
    for (const std::string& name : compared) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(dir.file(name)));
        std::string ours = vorn_test::read_bytes(dir.file(name));
        const std::string talms = vorn_test::read_bytes(dir.file("talm-" + name));
        // A run under its progress dialog (the program's) opens its report
        // with the dialog's title, where talm's headless run leaves that
        // line empty: the rest is the same.
        const size_t title_end = ours.find('\n');
        if (talms.rfind("\n", 0) == 0 && title_end != std::string::npos) ours.erase(0, title_end);
        EXPECT_TRUE(ours == talms) << "differs from talm's";
    }
    frame.document().SetModifiedFlag(false);
}


// Each editor of the dialog's rows lies on its row, beside its caption, and
// a check box shows its row's value; what is not, one line each.
std::string rows_off_their_captions(CFrameWndKT_VORN& frame) {
    QTreeWidget* tree = frame.grid()->tree();
    CVORN_DLGx* dialog = frame.grid()->dialog();
    std::string off;
    if (!tree || !dialog) return "no dialog";
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QWidget* editor = tree->itemWidget(*it, 1);
        if (!editor || !editor->isVisible()) continue;
        const QRect row = tree->visualItemRect(*it);
        const int middle = editor->geometry().center().y();
        if (middle < row.top() || middle > row.bottom())
            off += (*it)->text(0).toStdString() + ": its editor lies at " + std::to_string(middle) + ", the row at " +
                   std::to_string(row.top()) + ".." + std::to_string(row.bottom()) + "\n";
        const long id = (*it)->data(0, Qt::UserRole).toLongLong();
        if (auto* check = qobject_cast<QCheckBox*>(editor);
            check && check->isChecked() != (dialog->dlg_row_value_text(id) == "1"))
            off += (*it)->text(0).toStdString() + ": the box shows another value than its row's\n";
    }
    return off;
}

// Sheets made from the menus: the dialog's button says what it does; what
// was made (sheets, drawings, spans) is written in the output pane, as talm
// writes it on its standard output for the same choices, and the new sheet
// is selected in the model tree.
TEST(Menus, SheetCreationSaysWhatItMadeAndShowsTheNewSheet) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    vorn_test::DemoSteps steps;
    steps.column_sheets = steps.beam_sheets = false;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM", steps);
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    // talm's line for the column sheets of every group and frame line.
    const vorn_test::ProcessRun talm = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("demo.TALM"), "--run",
         "RC.DrawSheet_Column.Create groups=all;frames=all;", "--run",
         "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"},
        dir);
    ASSERT_EQ(talm.status, 0) << talm.err << talm.out;
    const QRegularExpression column_line(QStringLiteral("新增柱配筋圖: 圖紙 [1-9][0-9]* 張, 柱配筋圖 [1-9][0-9]* 個 \\(共 [0-9]+ 張圖紙\\)"));
    const QRegularExpression beam_line(
        QStringLiteral("新增梁配筋圖: 圖紙 [1-9][0-9]* 張, 梁配筋圖 [1-9][0-9]* 個, 梁跨 [1-9][0-9]* 跨 \\(共 [0-9]+ 張圖紙\\)"));
    const QRegularExpressionMatch talms_column = column_line.match(QString::fromStdString(talm.out));
    ASSERT_TRUE(talms_column.hasMatch()) << talm.out;
    EXPECT_TRUE(beam_line.match(QString::fromStdString(talm.out)).hasMatch()) << talm.out;

    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    struct row {
        const char* menu;
        const char* command;
        const QRegularExpression& line;
        const char* sheet_class;
        const char* kind;
    };
    for (const row& r : {row{"Column_RC", "RC.DrawSheet_Column.Create", column_line, "CKT_DrawSheet_Column", "柱配筋圖圖紙"},
                         row{"Beam_RC", "RC.DrawSheet_Beam.Create", beam_line, "CKT_DrawSheet_Beam", "梁配筋圖圖紙"}}) {
        SCOPED_TRACE(r.command);
        g_boxes.clear();
        const qsizetype before = frame.output()->toPlainText().size();
        choose(frame, r.menu, r.command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
        press(frame, "新增配筋圖");
        // The dialog stays, made anew: its values on their captions' rows.
        QTest::qWait(200);
        EXPECT_EQ(rows_off_their_captions(frame), "");
        const QString said = frame.output()->toPlainText().mid(before);
        const QRegularExpressionMatch match = r.line.match(said);
        ASSERT_TRUE(match.hasMatch()) << said.toStdString() << ::testing::PrintToString(g_boxes);
        // The same choices as talm's: the same sheets and drawings.
        if (&r.line == &column_line) EXPECT_EQ(match.captured(0), talms_column.captured(0));
        const std::vector<CRecord*> selected = frame.selection();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_STREQ(selected.front()->GetRuntimeClass()->m_lpszClassName, r.sheet_class);
        // The dialog's rows of buttons show no markup.
        QStringList rows;
        for (QTreeWidgetItemIterator it(frame.grid()->tree()); *it; ++it) rows << (*it)->text(0);
        EXPECT_FALSE(rows.join("|").contains(QStringLiteral("/t"))) << rows.join("|").toStdString();
        app_test::screenshot(frame, (std::string("made-") + r.command + ".png").c_str());
        leave(frame);
        // The property pane names the new sheet's kind in the user's words.
        QStringList pane;
        for (QTreeWidgetItemIterator it(frame.info()); *it; ++it) pane << (*it)->text(0) + "=" + (*it)->text(1);
        EXPECT_TRUE(pane.contains(QStringLiteral("種類=") + r.kind)) << pane.join("|").toStdString();
        EXPECT_FALSE(pane.join("|").contains(QStringLiteral("CKT_"))) << pane.join("|").toStdString();
    }
    frame.document().SetModifiedFlag(false);
}

// The dialog pane shows every caption whole: a caption's name on one line
// in its column (the display options), the headings and notes that span
// the pane with all their lines (規範 › 鋼筋伸展長度). A window made small
// afterwards takes the room from the panes before the views.
TEST(Menus, TheDialogPaneShowsItsCaptionsWholeAndASmallWindowKeepsItsViews) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    auto cut_captions = [&] { return captions_cut(frame); };
    frame.display_action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(cut_captions(), "");
    app_test::screenshot(frame, "captions-display-options.png");
    leave(frame);
    choose(frame, "Code", "CCmd3_Code_Rebar_Develop_Length");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(cut_captions(), "");
    app_test::screenshot(frame, "captions-develop-length.png");
    leave(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));

    // 800 x 560 with the pane empty: the views keep half the width.
    const QByteArray geometry = frame.saveGeometry();
    const QByteArray state = frame.saveState();
    frame.showNormal();
    frame.resize(800, 560);
    QTest::qWait(300);
    app_test::screenshot(frame, "small-window.png");
    EXPECT_GE(frame.centralWidget()->width(), frame.width() / 2 - 2)
        << "views " << frame.centralWidget()->width() << " of " << frame.width();
    // A wide dialog there: its pane narrows before the views; left, the pane
    // gives its room back.
    QDockWidget* pane = nullptr;
    for (QDockWidget* d : frame.findChildren<QDockWidget*>())
        if (d->windowTitle() == QStringLiteral("屬性")) pane = d;
    ASSERT_NE(pane, nullptr);
    const int empty_width = pane->width();
    QDockWidget* model_pane = nullptr;
    for (QDockWidget* d : frame.findChildren<QDockWidget*>())
        if (d->windowTitle() == QStringLiteral("模型")) model_pane = d;
    ASSERT_NE(model_pane, nullptr);
    // The model tree keeps a width its names read in (22 letters), the
    // small window or not.
    const int reads = 22 * frame.fontMetrics().averageCharWidth();
    EXPECT_GE(model_pane->width(), reads - 2) << "the model tree after the window narrowed";
    choose(frame, "Beam_RC", "RC.DrawBeams.Edit.Parameters");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    QTest::qWait(300);
    app_test::screenshot(frame, "small-window-dialog.png");
    EXPECT_GE(frame.centralWidget()->width(), frame.width() / 2 - 2)
        << "views " << frame.centralWidget()->width() << " of " << frame.width() << " beside a dialog";
    EXPECT_GE(model_pane->width(), reads - 2) << "the model tree beside a dialog";
    leave(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));
    QTest::qWait(100);
    EXPECT_LE(pane->width(), empty_width + 2) << "the empty pane keeps the dialog's width";
    frame.restoreState(state);
    frame.restoreGeometry(geometry);
    QApplication::processEvents();
}

// Every dialog of the menus is titled (its own title, else its menu
// caption), and a dialog opened and left as it was leaves the model
// unchanged: closing asks nothing.
TEST(Menus, EveryDialogIsTitledAndOneLeftAsItWasChangesNothing) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    struct dialog_case {
        const char* menu;
        const char* command;
        const char* title;  // the menu caption, where the dialog gives none
    };
    const dialog_case cases[] = {
        {"Column_RC", "RC.DrawSheet_Column.Create", "RC柱 新增配筋圖"},
        {"Beam_RC", "RC.DrawSheet_Beam.Create", "RC梁 新增-配筋圖"},
        {"Beam_RC", "CCmd3Structure_Assign_Beam_Group_Auto", "RC梁 自動梁群組"},
        {"Column_RC", "CCmd3_Edit_Parameters_Design_Column", "RC柱 柱設計參數"},
        {"Beam_RC", "RC_Beam_Parameter_by_Building", "RC梁 梁設計參數-全棟"},
        {"UShear", "UShear_Setting", "層剪力 層剪力設定"},
        {"Beam_RC", "RC.DrawBeams.export.EXCEL", "RC梁 輸出配筋圖-EXCEL"},
        {"Beam_RC", "RC.DrawBeams.export.DWG", "RC梁 輸出配筋圖-DWG"},
        {"Column_RC", "RC.DrawColumns.Export", "RC柱 輸出配筋圖-DWG"},
        {"Column_RC", "CCmd3_ColumnCheck_Column_RC", "RC柱 柱檢核-樓層"},
        {"Beam_RC", "RC.DrawBeams.Edit.Parameters", nullptr},
        {"Column_RC", "RC.DrawColumns.Edit.Parameters", nullptr},
        {"Code", "CCmd3_Code_Rebar_Develop_Length", "規範 鋼筋伸展長度"},
        {"Column_RC", "ListColumns", "RC柱 柱配筋圖清單"},
        {"Structure", "File_Compare_Rebar", "結構 比對配筋檔"},
    };
    // The automatic beam groups choose every floor group, which the model
    // keeps: the first time it may change the model.
    choose(frame, "Beam_RC", "CCmd3Structure_Assign_Beam_Group_Auto");
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    leave(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));
    for (const dialog_case& c : cases) {
        SCOPED_TRACE(c.command);
        frame.document().SetModifiedFlag(false);
        choose(frame, c.menu, c.command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
        QTest::qWait(100);
        const QString title = frame.grid()->title();
        EXPECT_FALSE(title.trimmed().isEmpty());
        if (c.title && frame.grid()->dialog() && frame.grid()->dialog()->dlg_get_title().IsEmpty())
            EXPECT_EQ(title, QString::fromUtf8(c.title));
        app_test::screenshot(frame, (std::string("dialog-") + c.command + ".png").c_str());
        EXPECT_EQ(captions_cut(frame, false), "");
        // Every heading names its rows.
        for (int i = 0; i < frame.grid()->tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* heading = frame.grid()->tree()->topLevelItem(i);
            if (heading->childCount() > 0) EXPECT_FALSE(heading->text(0).trimmed().isEmpty()) << "heading " << i;
        }
        leave(frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));
        QApplication::processEvents();
        EXPECT_FALSE(frame.document().IsModified());
    }
    frame.display_action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    QTest::qWait(100);
    EXPECT_TRUE(frame.grid()->title().endsWith(QStringLiteral(" 顯示選項"))) << frame.grid()->title().toStdString();
    leave(frame);
    // The stories' table (a window of its own) cancelled: unchanged too.
    frame.document().SetModifiedFlag(false);
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* table = qobject_cast<QDialog*>(QApplication::activeModalWidget()); table && table->isVisible()) {
            cancelled = true;
            table->reject();
        }
    });
    watch.start(50);
    choose(frame, "Structure", "EditStory");
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled; }, 10000)) << "the stories' table did not show";
    watch.stop();
    QApplication::processEvents();
    EXPECT_FALSE(frame.document().IsModified()) << "the stories' table cancelled marked the model changed";
    frame.document().SetModifiedFlag(false);
}

// The property pane floating beside the maximised window: a dialog that
// opens there is brought to the front, not left behind the window.
TEST(Menus, AFloatingPaneShowsItsDialogInFront) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    const QByteArray geometry = frame.saveGeometry();
    const QByteArray state = frame.saveState();
    QDockWidget* pane = nullptr;
    for (QDockWidget* d : frame.findChildren<QDockWidget*>())
        if (d->windowTitle() == QStringLiteral("屬性")) pane = d;
    ASSERT_NE(pane, nullptr);
    pane->setFloating(true);
    frame.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, 5000));
    frame.display_action()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isActiveWindow(); }, 5000)) << "the dialog's pane stayed behind";
    app_test::screenshot(frame, "floating-pane-dialog.png");
    leave(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));
    pane->setFloating(false);
    frame.showNormal();
    frame.restoreState(state);
    frame.restoreGeometry(geometry);
    QApplication::processEvents();
}

// Save As offers model files under the model file's extension, never
// talm's scripts that carry the same one.
TEST(Menus, SaveAsListsModelFilesOnly) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    vorn_test::DemoSteps steps;
    steps.columns = steps.beams = steps.column_sheets = steps.beam_sheets = false;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM", steps);
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    vorn_test::write_bytes(dir.file("make.talm"), "# a script\nrun Import_ETABS_Text path=demo.e2k;\n");
    vorn_test::write_bytes(dir.file("notes.TALM"), "not a model\n");
    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    QAction* save_as = nullptr;
    for (QAction* a : frame.file_menu()->actions())
        if (a->text().startsWith(QStringLiteral("&A另存新檔"))) save_as = a;
    ASSERT_NE(save_as, nullptr);
    QStringList listed;
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (!view || !view->model()) return;
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            names << view->model()->index(r, 0, view->rootIndex()).data().toString();
        // The folder read: the model is in it.
        if (!names.contains(QStringLiteral("demo.TALM"))) return;
        listed = names;
        dialog->reject();
    });
    look.start(50);
    save_as->trigger();
    look.stop();
    ASSERT_TRUE(seen) << "no file dialog";
    EXPECT_TRUE(listed.contains(QStringLiteral("demo.TALM"))) << listed.join(",").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("make.talm"))) << listed.join(",").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("notes.TALM"))) << listed.join(",").toStdString();
    // A box that names a command says where it is in the menus.
    EXPECT_EQ(frame.in_user_words("NG: CCmd3Structure_Assign_Beam_Group_Auto: 無資料"), "NG: RC梁 › 自動梁群組: 無資料");
    EXPECT_EQ(frame.in_user_words("CCmd3Structure_Assign_Beam_Group_AutoX"), "CCmd3Structure_Assign_Beam_Group_AutoX");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The program object ends with the process (the plug-ins stay loaded).
    program().app.ExitInstance();
    return status;
}


// The model tree as the engineer reads it on the designed demo: the model's
// own lists and parts in words (the files keep "Floors", "Column", "mline"),
// every item of their menus in words but the few the program names as they
// are ("goFrame", "purge", "TRY"), a heading never a name of the code; and
// the buttons and file dialogs Qt draws itself in the program's language.
TEST(Menus, TheTreeAndQtsOwnDialogsReadInTheEngineersWords) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    const QSet<QString> named_as_they_are = {QStringLiteral("goFrame"), QStringLiteral("purge"), QStringLiteral("TRY")};
    record_tree_view* tree = frame.tree();
    std::string english;
    std::set<std::string> kinds_seen;
    int nodes = 0;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        // The building's children all, then a few of each list.
        for (int r = 0; r < tree->model()->rowCount(parent) && r < (depth < 2 ? 20 : 2); ++r) {
            const QModelIndex at = tree->model()->index(r, 0, parent);
            tree->expand(at);
            QApplication::processEvents();
            CRecord* record = tree->record_at(at);
            if (!record) continue;
            ++nodes;
            const std::string kind = record->GetRuntimeClass()->m_lpszClassName;
            const QString label = at.data().toString();
            // The model's own records: the lists, the building, the parts drawn.
            if ((kind == "CRecord" || kind == "CKT_Building" || kind == "CKT_Polyline" || kind == "CKT_Draw") &&
                !chinese.match(label).hasMatch())
                english += "node " + label.toStdString() + " (" + kind + ")\n";
            if (kinds_seen.insert(kind).second)
                for (const CVORN_MenuItem& item : tree->menu_items(record)) {
                    const QString text = QString::fromUtf8(item.mo_Label.GetString());
                    if (item.mo_Command == "SEPARATOR" || item.mo_Command == "menu.popup.end") continue;
                    if (item.mo_Command == "NAME") {
                        if (text == QString::fromStdString(kind)) english += "heading " + kind + "\n";
                        continue;
                    }
                    if (!chinese.match(text).hasMatch() && !named_as_they_are.contains(text))
                        english += "item " + text.toStdString() + " of " + kind + "\n";
                }
            if (depth < 5) walk(at, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    EXPECT_GT(nodes, 60);
    EXPECT_EQ(english, "");

    // Qt's own: a box's buttons, the file dialog's captions and buttons.
    const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    auto english_of = [&](QWidget& w) {
        QStringList found;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && letters.match(b->text()).hasMatch()) found << b->text();
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisible() && letters.match(l->text()).hasMatch()) found << l->text();
        return found.join(QStringLiteral(" | ")).toStdString();
    };
    std::string box_texts = "not shown";
    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box_texts = english_of(*box);
            box->reject();
        }
    });
    vorn::gui::show_message_box(&frame, QStringLiteral("測試"), MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(box_texts, "");
    for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog files(&frame, QStringLiteral("開啟"), QString::fromStdString(dir.path().string()));
        files.setOption(QFileDialog::DontUseNativeDialog, true);
        files.setAcceptMode(mode);
        files.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
        EXPECT_EQ(english_of(files), "") << (mode == QFileDialog::AcceptOpen ? "open" : "save");
        app_test::screenshot(files, mode == QFileDialog::AcceptOpen ? "file-dialog-open.png" : "file-dialog-save.png");
        files.reject();
    }
    frame.document().SetModifiedFlag(false);
}

// Every item of the modules' menus chosen on the designed demo (a walk of
// about a minute and a half under the sanitizers: the one place every
// dialog of the program is opened): a dialog it shows is titled and shows
// its captions whole, a window of its own (a file dialog, a table) is
// titled too, and the dialog left as it was leaves the model unchanged
// (closing would ask nothing). What a command does at once is left to it.
TEST(Menus, EveryDialogOfTheMenusIsTitledAndShowsItsCaptionsWhole) {
    Program& p = program();
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    vorn_test::TempDir dir;
    const vorn_test::ProcessRun saved = vorn_test::save_designed_demo(TALM_EXE, VORN_DEMO_DIR, dir, "demo.TALM");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    ASSERT_TRUE(frame.open_file(QString::fromStdString(dir.file("demo.TALM"))));
    std::string problems;
    std::string running;
    int dialogs = 0, windows = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
            ++windows;
            if (w->windowTitle().trimmed().isEmpty()) problems += running + ": a window without its title\n";
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    });
    watch.start(200);
    // Opened once before the walk, as they change the model the first time
    // (which it keeps): the automatic beam and column numbering choose every
    // floor group (the columns' groups made by their sections), the hinges'
    // range never chosen is proposed and its lowest story's columns hinged.
    const std::pair<const char*, const char*> first_time[] = {
        {"Beam_RC", "CCmd3Structure_Assign_Beam_Group_Auto"},
        {"Column_RC", "CCmd3Structure_Assign_Column_Group_Auto"},
        {"UShear", "UShear_Plastic_Hing"},
    };
    for (const auto& [menu, command] : first_time) {
        SCOPED_TRACE(command);
        choose(frame, menu, command);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
        leave(frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 5000));
    }
    for (QMenu* m : frame.module_menus()) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isEnabled() || a->menu()) continue;
            running = a->data().toString().toStdString() + " (" + a->text().toStdString() + ")";
            SCOPED_TRACE(running);
            g_boxes.clear();
            a->trigger();
            QTest::qWaitFor([&] { return frame.shows_dialog(); }, 1500);
            QTest::qWait(100);
            if (!frame.shows_dialog()) continue;
            ++dialogs;
            // Counted from the dialog on: what the command did before it
            // showed (a run chosen from the menu) is its own.
            frame.document().SetModifiedFlag(false);
            if (frame.grid()->title().trimmed().isEmpty()) problems += running + ": no title\n";
            const std::string cut = captions_cut(frame, false);
            if (!cut.empty()) problems += running + ": " + cut;
            leave(frame);
            QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 3000);
            // A dialog without 離開 (a pick in the views waits): the command ended.
            for (CCmd* c : CKTUI_Manager::get()->active_commands()) CKTUI_Manager::get()->end_command(c);
            QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 3000);
            QApplication::processEvents();
            if (frame.document().IsModified()) problems += running + ": left as it was, marked the model changed\n";
        }
    }
    watch.stop();
    EXPECT_GT(dialogs, 80);
    EXPECT_GT(windows, 2);
    EXPECT_EQ(problems, "");
    frame.document().SetModifiedFlag(false);
}
