// The program through a day's work with real events, the real plug-ins and
// real boxes on a virtual screen: the start with a plug-in missing and a
// second start that hands its file over, another model opened from the File
// menu while a design panel is open, a model file that holds nothing, and
// the changed mark of the document after each kind of command. Boxes and file
// dialogs are answered as a user would, by a timer that finds the window on
// top and clicks its button. Screenshots go to $VORN_SCREENSHOTS when set.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QCheckBox>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CViewKT_VORN.h"
#include "CVORN_TALM_Globals.h"
#include "DialogDriver.h"
#include "app_test_support.h"
#include "gui_progress_sink.h"
#include "plugin_loader.h"
#include "property_grid.h"
#include "single_instance.h"
#include "temp_dir.h"
#include "test_path.h"
#include "vorn_project_version.h"

namespace {

// The user at the screen: every 20 ms looks at the window on top. A file
// dialog gets the next file name typed and Enter; a message box is read
// and its button clicked (the one the next answer names, else its escape
// or only button). A progress window that is up while a box of the same
// work is still open is the fault the program must not have: it is
// recorded, and the box is then closed by code so the test ends.
class user_at_screen {
public:
    user_at_screen() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    std::vector<QString> files;                       // names for the next file dialogs
    std::vector<QMessageBox::StandardButton> answers;  // for the next boxes
    std::vector<QString> boxes;                       // the texts of the boxes seen
    std::vector<std::string> faults;
    std::string log;  // what the user did, for a failure's message
    std::string shot_of_box;                          // a screenshot of the next box, when named
    int read_ticks = 40;                              // how long a box is read, in looks

private:
    void look() {
        if (m_busy) return;
        m_busy = true;
        QWidget* top = QApplication::activeModalWidget();
        bool box_open = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) box_open = true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<progress_dialog*>(w);
            if (!progress || !progress->isVisible() || !box_open) continue;
            faults.push_back("a progress window is up while a message box of its work is open");
            for (QWidget* b : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(b); box && box->isVisible()) box->done(QMessageBox::Ok);
            m_busy = false;
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (files.empty() || !name) {
                log += "file dialog closed;";
                dialog->reject();
            } else if (m_typed != dialog) {
                // The folder chosen, the name typed; Open on the next look.
                const QFileInfo file(files.front());
                dialog->setDirectory(file.absolutePath());
                name->clear();
                QTest::keyClicks(name, file.fileName());
                if (QCompleter* c = name->completer(); c && c->popup()) c->popup()->hide();
                m_typed = dialog;
                log += "typed " + file.fileName().toStdString() + ";";
            } else {
                QPushButton* open = nullptr;
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                    for (QAbstractButton* b : buttons->buttons())
                        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) open = qobject_cast<QPushButton*>(b);
                files.erase(files.begin());
                m_typed = nullptr;
                log += "open;";
                if (open)
                    QTest::mouseClick(open, Qt::LeftButton);
                else
                    QTest::keyClick(name, Qt::Key_Return);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            // Read for most of a second, as a user reads it (longer than a
            // progress window waits before it shows).
            if (m_seen != box) {
                m_seen = box;
                m_shown_at = 0;
            }
            if (++m_shown_at >= read_ticks) {
                boxes.push_back(box->text());
                log += "box: " + box->text().toStdString() + ";";
                if (!shot_of_box.empty()) {
                    app_test::screenshot(*box, shot_of_box.c_str());
                    shot_of_box.clear();
                }
                QAbstractButton* button = nullptr;
                if (!answers.empty()) {
                    button = box->button(answers.front());
                    answers.erase(answers.begin());
                }
                if (!button) button = box->escapeButton();
                if (!button && !box->buttons().isEmpty()) button = box->buttons().front();
                m_seen = nullptr;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        m_busy = false;
    }

    QTimer m_timer;
    bool m_busy = false;
    QMessageBox* m_seen = nullptr;
    QFileDialog* m_typed = nullptr;
    int m_shown_at = 0;
};

// One program for all the tests (the plug-ins are loaded once).
struct program {
    vorn_test::TempDir tmp;
    std::unique_ptr<CApplicationKT_VORN> app;
    CFrameWndKT_VORN* frame = nullptr;
    CDocumentKT_VORN* doc = nullptr;
    std::string demo, forces;

    static program& get() {
        static program* p = [] {
            auto* made = new program;
            made->start();
            return made;
        }();
        return *p;
    }

    // What the start showed: the boxes read and the output pane after it.
    std::vector<QString> start_boxes;
    QString start_output;

    void start() {
        namespace fs = std::filesystem;
        app_test::use_private_profile();
        app = std::make_unique<CApplicationKT_VORN>(true);
        // The name a second start of the program looks for on this screen.
        app->set_instance_name(single_instance::default_name());
        app->set_report_viewer("");
        // The plug-ins as built, but for one of the program's own left out
        // (the simulation commands), the framework's libraries whose work is
        // built in (never there), and stand-ins for those this build does
        // not make yet.
        // As in the build tree (bin/plugins beside lib), so that a plug-in
        // finds the libraries of its own that the program does not link
        // (the take-off's data library) where its run path looks.
        const fs::path plugins = tmp.path() / "bin" / "plugins";
        fs::create_directories(plugins);
        fs::create_directory_symlink(fs::canonical(fs::path(VORN_PLUGIN_DIR) / ".." / ".." / "lib"), tmp.path() / "lib");
        for (const std::string& name : vorn::standard_plugin_list()) {
            if (name == "VORNLL_Simulate_Cmd.DLL" || vorn::builtin_plugin_names().count(name)) continue;
            const std::string file = vorn::plugin_file_name(name);
            const fs::path built = fs::path(VORN_PLUGIN_DIR) / file;
            if (fs::exists(built))
                fs::create_symlink(built, plugins / file);
            else
                fs::copy_file(APP_TEST_PLUGIN, plugins / file);
        }
        // Copies, so the reports are written beside them, not in the project.
        demo = tmp.file("demo.e2k");
        forces = tmp.file("demo.s3d");
        std::filesystem::copy_file(VORN_DEMO_E2K, demo);
        std::filesystem::copy_file(VORN_DEMO_S3D, forces);
        {
            // Any box of the start is read and closed, and kept.
            user_at_screen user;
            app->InitApplication(plugins);
            EXPECT_TRUE(app->InitInstance({}));
            frame = app->main_frame();
            doc = app->document();
            frame->resize(1280, 900);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
            QTest::qWait(1000);
            start_boxes = user.boxes;
        }
        start_output = frame->output()->toPlainText();
        app_test::screenshot(*frame, "startup.png");
    }
};

QAction* menu_action(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

QAction* module_action(CFrameWndKT_VORN& frame, const char* module, const QString& caption) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(module)) return menu_action(m, caption);
    return nullptr;
}

// The user picks a menu item: the menu bar's menu is opened with the mouse
// and the item clicked.
void choose(CFrameWndKT_VORN& frame, QMenu* menu, QAction* item) {
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    QMenuBar* bar = frame.menuBar();
    const QRect at = bar->actionGeometry(menu->menuAction());
    QTest::mouseClick(bar, Qt::LeftButton, {}, at.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

QMenu* module_menu(CFrameWndKT_VORN& frame, const char* module) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(module)) return m;
    return nullptr;
}

// The rows of the shown dialog, in order.
std::vector<QTreeWidgetItem*> grid_rows(property_grid& grid) {
    QApplication::processEvents();
    std::vector<QTreeWidgetItem*> rows;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
        rows.push_back(it);
        for (int k = 0; k < it->childCount(); ++k) walk(it->child(k));
    };
    for (int k = 0; k < grid.tree()->topLevelItemCount(); ++k) walk(grid.tree()->topLevelItem(k));
    return rows;
}

// The button of the shown dialog with that caption, scrolled into sight as
// the user would.
QPushButton* grid_button(property_grid& grid, const QString& caption) {
    for (QTreeWidgetItem* it : grid_rows(grid)) {
        QWidget* w = grid.tree()->itemWidget(it, 1);
        if (!w) continue;
        QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
        if (auto* b = qobject_cast<QPushButton*>(w)) buttons << b;
        for (QPushButton* b : buttons)
            if (b->text() == caption) {
                grid.tree()->scrollToItem(it);
                QApplication::processEvents();
                return b;
            }
    }
    return nullptr;
}

// A model with the demo's forces: the demo imported, its S3D attached.
void demo_with_forces(program& p) {
    user_at_screen user;
    p.doc->SetModifiedFlag(false);
    ASSERT_TRUE(p.frame->open_path(QString::fromStdString(p.demo)));
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Open_QUBEX_Model path=" + p.forces + ";").c_str()),
              KTUI_CMD_FINISHED)
        << CKTUI_Manager::get()->last_error().str();
    p.frame->after_run();
    QApplication::processEvents();
}

}  // namespace

// With the whole-building design panel open, File > Open of another model
// ends the panel's command before the model is replaced: the program goes
// on with the new model.
TEST(Lifetime, OpeningAnotherModelWhileADesignPanelIsOpen) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    // The model to open: the demo saved as a binary model file.
    demo_with_forces(p);
    const std::string other = p.tmp.file("other.TALM");
    ASSERT_EQ(frame.save_file_as(QString::fromStdString(other), CFrameWndKT_VORN::save_types()[0]), 1);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (const char* module : {"Beam_RC", "Column_RC"}) {
        SCOPED_TRACE(module);
        // The panel on the imported demo with its forces.
        demo_with_forces(p);
        const bool beams = std::string(module) == "Beam_RC";
        const QString caption = beams ? QStringLiteral("全棟梁設計") : QStringLiteral("全棟柱設計");
        user_at_screen user;
        choose(frame, module_menu(frame, module), module_action(frame, module, caption));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->active_command() != nullptr && frame.shows_dialog(); }, 5000));
        QApplication::processEvents();
        if (beams) app_test::screenshot(frame, "life-design-panel.png");
        auto* before = p.doc->get_database();
        // File > Open, the other model typed into the file dialog; the
        // question whether to save the imported model answered No.
        user.files = {QString::fromStdString(other)};
        user.answers = {QMessageBox::No};
        choose(frame, frame.file_menu(), menu_action(frame.file_menu(), QStringLiteral("&O開舊檔...")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.doc->get_database() != before; }, 20000)) << user.log;
        EXPECT_EQ(p.doc->GetPathName().str(), other);
        ASSERT_FALSE(user.boxes.empty());
        EXPECT_TRUE(user.boxes.front().contains(QStringLiteral("是否要儲存"))) << user.boxes.front().toStdString();
        EXPECT_EQ(ui->active_command(), nullptr);
        EXPECT_FALSE(frame.shows_dialog());
        EXPECT_FALSE(p.doc->IsModified());
        EXPECT_TRUE(user.faults.empty());
        QApplication::processEvents();
        // The program goes on: the same panel on the model just opened.
        choose(frame, module_menu(frame, module), module_action(frame, module, caption));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->active_command() != nullptr && frame.shows_dialog(); }, 5000));
        QTest::qWait(100);
        app_test::screenshot(frame, beams ? "life-open-while-beam-panel.png" : "life-open-while-column-panel.png");
        // And File > New ends it too.
        choose(frame, frame.file_menu(), menu_action(frame.file_menu(), QStringLiteral("&N開新檔")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.doc->GetPathName().IsEmpty(); }, 5000));
        EXPECT_EQ(ui->active_command(), nullptr);
    }
}

// A model file that holds nothing (or is cut short, or is another kind of
// file, or cannot be read): the reason in a box that the user closes with
// its button, no progress window over it or after it, the model shown as
// it was, and the program usable afterwards.
TEST(Lifetime, AModelFileThatCannotBeReadIsRefusedInABoxThatCloses) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    // The model before: the demo saved, a design panel not open.
    demo_with_forces(p);
    const std::string good = p.tmp.file("good.TALM");
    ASSERT_EQ(frame.save_file_as(QString::fromStdString(good), CFrameWndKT_VORN::save_types()[0]), 1);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 200u);
    auto write = [&](const char* name, const std::string& content) {
        const std::string path = p.tmp.file(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    const std::string unreadable = write("unreadable.TALM", bytes);
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;
    struct bad_file {
        const char* what;
        std::string path;
    };
    std::vector<bad_file> cases = {
        {"empty", write("empty.TALM", "")},
        {"cut", write("cut.TALM", bytes.substr(0, bytes.size() / 2))},
        {"foreign", write("foreign.TALM", "%PDF-1.4\nnot a model\n")},
    };
    if (!root) cases.push_back({"unreadable", unreadable});
    for (const bad_file& c : cases) {
        SCOPED_TRACE(c.what);
        CKT_Building* before = dynamic_cast<CKT_Building*>(p.doc->get_database());
        const CString path_before = p.doc->GetPathName();
        const long beams_before = before->get_Floors().get_count();
        user_at_screen user;
        user.files = {QString::fromStdString(c.path)};
        if (std::string(c.what) == "empty") user.shot_of_box = "life-empty-talm-box.png";
        choose(frame, frame.file_menu(), menu_action(frame.file_menu(), QStringLiteral("&O開舊檔...")));
        // The refusal names the file; the user closes every box.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (QApplication::activeModalWidget()) return false;
                for (const QString& b : user.boxes)
                    if (b.contains(QStringLiteral("無法開啟檔案"))) return true;
                return false;
            },
            20000))
            << (user.boxes.empty() ? std::string("no box") : user.boxes.back().toStdString());
        EXPECT_TRUE(user.faults.empty()) << user.faults.front();
        // Long after the progress window would have shown: none.
        QTest::qWait(gui_progress_sink::kShowAfterMs + 200);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<progress_dialog*>(w) && w->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The model as it was.
        EXPECT_EQ(p.doc->get_database(), before);
        EXPECT_EQ(p.doc->GetPathName(), path_before);
        EXPECT_EQ(before->get_Floors().get_count(), beams_before);
        // And the program usable: the good file opens from the menu.
        user.files = {QString::fromStdString(good)};
        choose(frame, frame.file_menu(), menu_action(frame.file_menu(), QStringLiteral("&O開舊檔...")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return p.doc->GetPathName().str() == good && p.doc->get_database() != before; }, 20000));
        EXPECT_TRUE(user.faults.empty());
    }
    app_test::screenshot(frame, "life-after-bad-files.png");
    std::filesystem::permissions(unreadable, std::filesystem::perms::owner_all);
}

// The document's changed mark after each kind of command the user runs,
// when it did its work and when it failed: work done is never lost on quit,
// a refusal that changed nothing does not mark the model.
TEST(Lifetime, TheModelIsMarkedChangedExactlyWhenACommandChangedIt) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    property_grid& grid = *frame.grid();

    // A fresh model from a saved file: unchanged to start with.
    const std::string base = p.tmp.file("base.TALM");
    demo_with_forces(p);
    ASSERT_EQ(frame.save_file_as(QString::fromStdString(base), CFrameWndKT_VORN::save_types()[0]), 1);
    auto fresh = [&](bool with_forces) {
        p.doc->SetModifiedFlag(false);
        if (with_forces) {
            EXPECT_TRUE(frame.open_file(QString::fromStdString(base)));
        } else {
            frame.file_new();
        }
        QApplication::processEvents();
        EXPECT_FALSE(p.doc->IsModified());
    };
    // The design panel's run with its defaults (every story, the columns
    // from the load combinations): its main button pressed.
    auto design_from_panel = [&](const char* module, const QString& caption) {
        choose(frame, module_menu(frame, module), module_action(frame, module, caption));
        (void)QTest::qWaitFor([&] { return frame.shows_dialog() || QApplication::activeModalWidget() == nullptr; }, 3000);
        QApplication::processEvents();
        if (!frame.shows_dialog()) return;
        QPushButton* run = grid.button(200);
        ASSERT_NE(run, nullptr);
        QTest::mouseClick(run, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return ui->active_command() == nullptr || !QApplication::activeModalWidget(); }, 60000);
        QApplication::processEvents();
    };

    // A panel opened from its module's menu (the item of the command, by
    // its caption or its name) and left with 離開, nothing changed.
    auto leave_panel = [&](const char* module, const char* command) {
        QMenu* menu = module_menu(frame, module);
        ASSERT_NE(menu, nullptr);
        // Each item knows the command it runs.
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == QLatin1String(command)) item = a;
        choose(frame, menu, item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog() && grid.button(202) != nullptr; }, 3000))
            << command;
        QPushButton* leave = grid.button(202);
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->text(), QStringLiteral("離開"));
        QTest::mouseClick(leave, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui->active_command() == nullptr; }, 3000)) << command;
    };
    struct row {
        const char* kind;
        bool with_forces;  // the model it runs on: demo with forces, or new and empty
        std::function<void()> run;
        bool modified;
    };
    const std::vector<row> table = {
        {"beam design run", true, [&] { design_from_panel("Beam_RC", QStringLiteral("全棟梁設計")); }, true},
        {"beam design refused (no forces)", false,
         [&] { design_from_panel("Beam_RC", QStringLiteral("全棟梁設計")); }, false},
        {"column design run", true, [&] { design_from_panel("Column_RC", QStringLiteral("全棟柱設計")); }, true},
        {"column design refused (no model)", false,
         [&] { design_from_panel("Column_RC", QStringLiteral("全棟柱設計")); }, false},
        {"clearing the beams' bars", true,
         [&] {
             ui->call_UIM_CMD("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;");
             frame.run_user_command("CCmd3Structure_Empty_Floor_BeamRC");
             QApplication::processEvents();
             QPushButton* all = grid_button(grid, QStringLiteral("全選"));
             ASSERT_NE(all, nullptr);
             QTest::mouseClick(all, Qt::LeftButton);
             QApplication::processEvents();
             ASSERT_NE(grid.button(200), nullptr);
             QTest::mouseClick(grid.button(200), Qt::LeftButton);
             QTest::qWait(300);
         },
         true},
        {"clearing bars refused (nothing designed)", false,
         [&] { frame.run_user_command("CCmd3Structure_Empty_Floor_BeamRC"); }, false},
        {"attaching forces", false,
         [&] {
             frame.open_path(QString::fromStdString(p.demo));
             p.doc->SetModifiedFlag(false);
             frame.run_user_command(("Open_QUBEX_Model path=" + p.forces + ";").c_str());
         },
         true},
        {"beam design parameters left with 離開", true, [&] { leave_panel("Beam_RC", "RC_Beam_Parameter_by_Building"); },
         false},
        {"column design parameters left with 離開", true,
         [&] { leave_panel("Column_RC", "CCmd3_Edit_Parameters_Design_Column"); }, false},
        {"strong column/weak beam left with 離開", true,
         [&] { leave_panel("Column_RC", "RC.Ductile.check.sColumn.wBeam"); }, false},
        {"attaching forces refused (no such file)", true,
         [&] { frame.run_user_command(("Open_QUBEX_Model path=" + p.tmp.file("missing.s3d") + ";").c_str()); },
         false},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.kind);
        user_at_screen user;
        // The clearing asks whether to clear: Yes.
        user.answers = {QMessageBox::Yes, QMessageBox::Yes};
        fresh(r.with_forces);
        r.run();
        (void)QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 10000);
        QApplication::processEvents();
        EXPECT_EQ(p.doc->IsModified(), r.modified) << user.log;
        EXPECT_EQ(frame.isWindowModified(), r.modified);
        // Leaving the command changes nothing more.
        p.doc->end_commands();
        QApplication::processEvents();
        EXPECT_EQ(p.doc->IsModified(), r.modified);
        EXPECT_TRUE(user.faults.empty());
    }

    // After a design run from its panel, closing the window asks to save
    // (the panel still open), and No closes it.
    {
        user_at_screen user;
        fresh(true);
        design_from_panel("Beam_RC", QStringLiteral("全棟梁設計"));
        ASSERT_TRUE(p.doc->IsModified());
        EXPECT_TRUE(frame.windowTitle().contains(QLatin1Char('*')) || frame.isWindowModified());
        app_test::screenshot(frame, "life-modified-after-design.png");
        // Cancel first: the window stays.
        user.answers = {QMessageBox::Cancel};
        frame.close();
        QApplication::processEvents();
        EXPECT_TRUE(frame.isVisible());
        ASSERT_FALSE(user.boxes.empty());
        EXPECT_TRUE(user.boxes.back().contains(QStringLiteral("是否要儲存"))) << user.boxes.back().toStdString();
        p.doc->SetModifiedFlag(false);
        frame.show();
    }
}

// Edit > Undo: greyed with its reason while no command runs; with a command
// running, Ctrl+Z asks it to undo its last step, and says so when it has
// none.
TEST(Lifetime, UndoBelongsToTheRunningCommand) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    p.doc->end_commands();
    QMenu* edit = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("編輯(&E)")) edit = a->menu();
    ASSERT_NE(edit, nullptr);
    QAction* undo = frame.undo_action();
    ASSERT_NE(undo, nullptr);
    auto look = [&] {
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(edit->menuAction()).center());
        (void)QTest::qWaitFor([&] { return edit->isVisible(); }, 2000);
        const bool enabled = undo->isEnabled();
        QTest::keyClick(edit, Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return !edit->isVisible(); }, 2000);
        return enabled;
    };
    EXPECT_FALSE(look());
    EXPECT_TRUE(undo->toolTip().contains(QStringLiteral("沒有執行中的指令"))) << undo->toolTip().toStdString();
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QKeySequence::Undo)));
    // A design panel: nothing of its own to undo.
    demo_with_forces(p);
    user_at_screen user;
    choose(frame, module_menu(frame, "Beam_RC"), module_action(frame, "Beam_RC", QStringLiteral("全棟梁設計")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
    EXPECT_TRUE(look());
    frame.output()->clear();
    frame.activateWindow();
    (void)QTest::qWaitForWindowActive(&frame);
    QTest::keyClick(frame.grid(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(frame.output()->toPlainText().contains(QStringLiteral("沒有可復原的步驟")))
        << frame.output()->toPlainText().toStdString();
    p.doc->SetModifiedFlag(false);
    p.doc->end_commands();
}

// Escape in a view takes back what the running command holds and ends it,
// as the statement "abort" does.
TEST(Lifetime, EscapeInAViewAbortsTheRunningCommand) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    p.doc->end_commands();
    if (frame.views().empty()) GTEST_SKIP() << "this window has no views";
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CVORN_TALM_Globals::get()->reset();
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_General_Design_Setting"), KTUI_CMD_STAY);
    ASSERT_EQ(vorn::DialogDriver().set("2.4 大梁 上層主筋", "#8"), "");
    EXPECT_EQ(CVORN_TALM_Globals::get()->get_Parameter_RC_Girder(0).get_Rebar(0), CKT_Parameter_RC::BAR_8);
    QTest::keyClick(frame.views()[0], Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(ui->active_command(), nullptr);
    EXPECT_EQ(CVORN_TALM_Globals::get()->get_Parameter_RC_Girder(0).get_Rebar(0), CKT_Parameter_RC::BAR_7);
    p.doc->SetModifiedFlag(false);
}

// The open log gives the open's own time; the binary model file the desktop
// program saves names the program and its version.
TEST(Lifetime, TheOpenLogTimesTheOpenAndSavesNameTheProgram) {
    program& p = program::get();
    CFrameWndKT_VORN& frame = *p.frame;
    demo_with_forces(p);
    user_at_screen user;
    const std::string saved = p.tmp.file("named.TALM");
    ASSERT_EQ(frame.save_file_as(QString::fromStdString(saved), CFrameWndKT_VORN::save_types()[0]), 1);
    std::string bytes;
    {
        std::ifstream in(saved, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The magic, then the program's name and version, each led by its length.
    const std::string version = VORN_PROJECT_VERSION;
    const std::string expected = std::string("[VORN_TALM.binary]:") + char(9) + "VORN_TALM" +
                                 char(version.size()) + version;
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    // Long after the start: the open's time is that of the open itself,
    // for the binary and the text model file.
    const std::string text = p.tmp.file("named-text.TALM");
    ASSERT_EQ(frame.save_file_as(QString::fromStdString(text), CFrameWndKT_VORN::save_types()[1]), 1);
    // Each logged time is at most what its open took by the clock (a time
    // counted from the program's start or the previous open would be more).
    QTest::qWait(1500);
    frame.output()->clear();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(frame.open_file(QString::fromStdString(saved)));
    double longest = clock.elapsed() / 1000.0;
    QTest::qWait(1500);
    clock.restart();
    ASSERT_TRUE(frame.open_file(QString::fromStdString(text)));
    longest = std::max(longest, clock.elapsed() / 1000.0);
    const QString log = frame.output()->toPlainText();
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        const qsizetype sec = line.indexOf(QStringLiteral(" sec"));
        if (sec < 0) continue;
        // Every time on a line of its own with what it timed.
        QString number = line.left(sec);
        number = number.mid(number.lastIndexOf(QRegularExpression(QStringLiteral("[ (]"))) + 1);
        bool ok = false;
        const double seconds = number.toDouble(&ok);
        EXPECT_TRUE(ok) << line.toStdString();
        EXPECT_LE(seconds, longest + 0.01) << line.toStdString();
        EXPECT_GT(line.trimmed().size(), sec - line.indexOf(number) + 5) << "a time alone: " << line.toStdString();
    }
}

// The start shows no box: the program's own plug-in that is missing is
// named once in the output pane, the framework's libraries whose work is
// built in not at all.
TEST(Lifetime, TheStartNamesAMissingPluginOnceInTheOutputPaneAndShowsNoBox) {
    program& p = program::get();
    EXPECT_TRUE(p.start_boxes.empty()) << p.start_boxes.front().toStdString();
    const QString report = QStringLiteral("NG: 1 lost modules\n*** VORNLL_Simulate_Cmd.DLL\n");
    EXPECT_TRUE(p.start_output.startsWith(report)) << p.start_output.toStdString();
    EXPECT_EQ(p.start_output.count(QStringLiteral("lost modules")), 1);
    for (const std::string& name : vorn::builtin_plugin_names())
        EXPECT_FALSE(p.start_output.contains(QString::fromStdString(name))) << name;
}

// A second start of the program (the program itself, as a user starts it)
// hands its file to the running one and ends, showing nothing: a box would
// keep it waiting.
TEST(Lifetime, ASecondStartHandsItsFileOverWithoutABox) {
    program& p = program::get();
    user_at_screen user;
    // A new, empty building in the running program.
    p.doc->SetModifiedFlag(false);
    ASSERT_TRUE(p.doc->OnNewDocument());
    auto stories = [&p] {
        auto* building = dynamic_cast<CKT_Building*>(p.doc->get_database());
        return building ? building->get_Floors().get_count() : 0L;
    };
    const long before = stories();
    const std::string model = p.tmp.file("second.e2k");
    std::filesystem::copy_file(VORN_DEMO_E2K, model, std::filesystem::copy_options::overwrite_existing);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORN_TALM_PROFILE"), QString::fromStdString(p.tmp.file("second.ini")));
    second.setProcessEnvironment(env);
    second.start(QString::fromUtf8(VORN_TALM_EXE), {QString::fromStdString(model)});
    ASSERT_TRUE(second.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    app_test::serve_until([&] { return second.state() == QProcess::NotRunning || clock.elapsed() > 60000; });
    if (second.state() != QProcess::NotRunning) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            app_test::save_picture(screen->grabWindow(0).toImage(), "second-start-waits.png");
        second.kill();
        second.waitForFinished(5000);
        FAIL() << "the second start still waits after a minute (a box?)";
    }
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << err;
    EXPECT_NE(err.find("已交給執行中的 VORN_TALM 開啟"), std::string::npos) << err;
    EXPECT_EQ(err.find("lost modules"), std::string::npos) << err;
    // The running program opens it: the demo's stories are there.
    clock.restart();
    app_test::serve_until([&] { return stories() > before || clock.elapsed() > 60000; });
    EXPECT_GT(stories(), before) << user.log;
    EXPECT_TRUE(user.boxes.empty()) << user.log;
    app_test::screenshot(*p.frame, "second-start-handed-over.png");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The program object ends with the process (the plug-ins stay loaded).
    program::get().app->ExitInstance();
    return status;
}
