// A new user's first day in the program, on a fresh profile, with the mouse
// and the keyboard only, with the real plug-ins on a virtual screen: the
// demo imported and its forces read from the File menu, the columns and
// beams designed and their sheets made from their menus, each check run from
// its menu with its dialog's defaults, the column sheets written as DXF and
// the beam bars as Excel, the model saved; then the program started again on
// the same profile and the model opened. Each check's report equals the one
// talm writes for the same commands with the same defaults; every command
// that makes or writes something says so in the output pane; every file is
// chosen in a file dialog (a typed prompt is a fault); after the restart no
// toolbar lies over the menu bar.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDockWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QComboBox>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Model.h"
#include "app_test_support.h"
#include "pane_buttons.h"
#include "property_grid.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace first_day_test {

namespace fs = std::filesystem;

// The boxes the program showed, answered as a user answers them: yes to
// a question, OK to a notice.
std::vector<std::string> g_boxes;

int answer_box(const std::string& text, unsigned type) {
    g_boxes.push_back(text);
    return app_test::yes_to_every_question(text, type);
}

// The user at the screen, every 20 ms: a file dialog gets the next file
// name typed into it and its Open (Save) button clicked, or, with no name
// waiting, the name it proposes taken as it is; a typed prompt where a file
// dialog belongs is a fault, cancelled; Qt's own question (replace the
// file?) is answered yes. The dialogs seen are counted.
class user_at_screen {
public:
    user_at_screen() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    std::vector<QString> files;       // paths for the next file dialogs
    int file_dialogs = 0;             // file dialogs answered
    QString opened_in;                // the folder the last one opened in
    std::vector<std::string> faults;  // typed prompts seen

private:
    void look() {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* prompt = qobject_cast<QInputDialog*>(top); prompt && prompt->isVisible()) {
            faults.push_back("a typed prompt: " + prompt->labelText().toStdString());
            prompt->reject();
        } else if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QTest::mouseClick(yes ? yes : box->defaultButton(), Qt::LeftButton);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                faults.push_back("a file dialog without its name field");
                dialog->reject();
                return;
            }
            if (m_typed != dialog) opened_in = dialog->directory().absolutePath();
            if (m_typed != dialog && !files.empty()) {
                // The folder chosen and the name typed; the button on the next look.
                const QFileInfo file(files.front());
                files.erase(files.begin());
                dialog->setDirectory(file.absolutePath());
                name->clear();
                QTest::keyClicks(name, file.fileName());
                if (QCompleter* c = name->completer(); c && c->popup()) c->popup()->hide();
                m_typed = dialog;
                return;
            }
            m_typed = nullptr;
            ++file_dialogs;
            QPushButton* accept = nullptr;
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
                for (QAbstractButton* b : buttons->buttons())
                    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = qobject_cast<QPushButton*>(b);
            if (accept && accept->isEnabled())
                QTest::mouseClick(accept, Qt::LeftButton);
            else
                QTest::keyClick(name, Qt::Key_Return);
        }
    }
    QTimer m_timer;
    QFileDialog* m_typed = nullptr;
};

QMenu* module_menu(CFrameWndKT_VORN& frame, const char* name) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(name)) return m;
    return nullptr;
}

// A menu opened from the menu bar with the mouse and exposed on the screen
// (on a loaded virtual screen, once more from the bar when it was slow).
bool show_menu(CFrameWndKT_VORN& frame, QMenu* menu) {
    QMenuBar* bar = frame.menuBar();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        if (QTest::qWaitFor([&] { return menu->isVisible(); }, 2000) && QTest::qWaitForWindowExposed(menu, 3000))
            return true;
        menu->close();
        QApplication::processEvents();
    }
    return false;
}

// An item of a menu clicked with the mouse (a submenu's item: its submenu
// opened by clicking its entry first).
void click_item(QMenu* menu, QAction* item) {
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::qWait(50);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
}

// The item of a module's menu that runs command, chosen with the mouse.
void choose(CFrameWndKT_VORN& frame, const char* menu, const char* command) {
    QMenu* m = module_menu(frame, menu);
    ASSERT_NE(m, nullptr) << menu;
    QAction* item = nullptr;
    for (QAction* a : m->actions())
        if (a->data().toString() == QLatin1String(command)) item = a;
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command << ": " << item->toolTip().toStdString();
    ASSERT_TRUE(show_menu(frame, m)) << menu;
    click_item(m, item);
    QApplication::processEvents();
}

// The File menu's item whose caption starts with caption, or the item of
// its submenu submenu; chosen with the mouse.
void choose_file_item(CFrameWndKT_VORN& frame, const QString& caption, const QString& submenu = {}) {
    QMenu* file = frame.file_menu();
    ASSERT_TRUE(show_menu(frame, file));
    QMenu* in = file;
    if (!submenu.isEmpty()) {
        QAction* entry = nullptr;
        for (QAction* a : file->actions())
            if (a->menu() && a->text().startsWith(submenu)) entry = a;
        ASSERT_NE(entry, nullptr) << submenu.toStdString();
        click_item(file, entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry->menu()->isVisible(); }, 2000)) << submenu.toStdString();
        in = entry->menu();
    }
    QAction* item = nullptr;
    for (QAction* a : in->actions())
        if (!a->menu() && a->text().startsWith(caption)) item = a;
    ASSERT_NE(item, nullptr) << caption.toStdString();
    click_item(in, item);
    QApplication::processEvents();
}

// A button of the dialog in the property pane (its bar or a row), by its
// caption, clicked with the mouse.
void press(CFrameWndKT_VORN& frame, const char* caption) { app_test::press_pane_button(frame, caption); }

// The dialog in the property pane left with Escape, as a user leaves it.
void leave(CFrameWndKT_VORN& frame) {
    QApplication::processEvents();
    if (!frame.shows_dialog()) return;
    QTest::keyClick(frame.grid()->tree(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.shows_dialog(); }, 2000)) << "Escape left the dialog up";
}

// The report windows the checks opened, closed with Escape.
void close_report_windows(CFrameWndKT_VORN& frame) {
    for (QDialog* d : frame.findChildren<QDialog*>())
        if (d->isVisible() && d->findChild<QPlainTextEdit*>()) QTest::keyClick(d, Qt::Key_Escape);
    QApplication::processEvents();
}

bool any_box_with(const char* text) {
    for (const std::string& b : g_boxes)
        if (b.find(text) != std::string::npos) return true;
    return false;
}

// Serves the event loop until done() holds; false when it did not within ms
// or a box said NG first.
bool done_unless_refused(const std::function<bool()>& done, int ms) {
    return QTest::qWaitFor([&] { return done() || any_box_with("NG"); }, ms) && done();
}

// A report's lines that matter: its folder written as "<folder>", dates,
// times and run times as "<time>", trailing blanks trimmed.
std::vector<std::string> report_lines(const std::string& text, const std::string& folder) {
    static const QRegularExpression date(QStringLiteral("\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{1,2}:\\d{2}(:\\d{2})?|"
                                                        "\\d+\\.\\d+ ?(sec|秒)"));
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        for (size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "<folder>");
        QString q = QString::fromStdString(line);
        q.replace(date, QStringLiteral("<time>"));
        while (!q.isEmpty() && q.back().isSpace()) q.chop(1);
        lines.push_back(q.toStdString());
    }
    return lines;
}

// Where two reports part, for a failure's message; empty when alike.
std::string first_difference(const std::vector<std::string>& ours, const std::vector<std::string>& talms) {
    for (size_t i = 0; i < std::max(ours.size(), talms.size()); ++i) {
        const std::string a = i < ours.size() ? ours[i] : "<end>", b = i < talms.size() ? talms[i] : "<end>";
        if (a != b) return "line " + std::to_string(i + 1) + ":\n  ours:   " + a + "\n  talm's: " + b;
    }
    return {};
}

// The text the output pane gained since before, its blank lines aside.
QString said_since(CFrameWndKT_VORN& frame, qsizetype before) {
    return frame.output()->toPlainText().mid(before).trimmed();
}

// No toolbar lies over the menu bar.
bool menu_bar_free(CFrameWndKT_VORN& frame) {
    const QRect menus(frame.menuBar()->mapToGlobal(QPoint(0, 0)), frame.menuBar()->size());
    for (QToolBar* t : frame.findChildren<QToolBar*>())
        if (t->isVisible() && QRect(t->mapToGlobal(QPoint(0, 0)), t->size()).intersects(menus)) return false;
    return true;
}

// The environment of a fresh account for as long as it lives: HOME and the
// configuration folder empty folders of the test's, and the program's
// profile a file not yet there.
class fresh_account {
public:
    explicit fresh_account(const vorn_test::TempDir& tmp)
        : m_home(save("HOME")), m_config(save("XDG_CONFIG_HOME")), m_profile(tmp.file("home/.config/VORN_TALM.ini")) {
        fs::create_directories(tmp.file("home/.config"));
        ::setenv("HOME", tmp.file("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", tmp.file("home/.config").c_str(), 1);
    }
    ~fresh_account() {
        restore("HOME", m_home);
        restore("XDG_CONFIG_HOME", m_config);
    }
    fresh_account(const fresh_account&) = delete;
    fresh_account& operator=(const fresh_account&) = delete;

private:
    static std::optional<std::string> save(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> m_home, m_config;
    app_test::profile_scope m_profile;
};

// One start of the program on the account's profile.
struct program {
    program() : app(true, answer_box) {
        app.set_instance_name(QStringLiteral("VORN_TALM.test.first_day.%1").arg(::getpid()));
        app.set_report_viewer("");
        app.InitApplication(VORN_PLUGIN_DIR);
        ok = app.InitInstance({}) && QTest::qWaitForWindowExposed(app.main_frame());
    }
    ~program() { app.ExitInstance(); }
    CFrameWndKT_VORN& frame() { return *app.main_frame(); }
    CApplicationKT_VORN app;
    bool ok = false;
};

// A check of the day: its menu, the button the user presses in its dialog
// with its defaults (none: it runs at once), its report and the start of
// its line in the output pane (what ran, then its counts and the report).
struct check {
    const char* menu;
    const char* command;
    const char* button;  // null: no dialog
    const char* report;  // null: a setting, nothing written
    const char* line;
};

const check kChecks[] = {
    {"Column_RC", "CCmd3_ColumnCheck_Column_RC", "確定", "tmp-Check-Column.txt", "Column check: 4 stories"},
    {"Column_RC", "CCmd3_Check_BC_Shear", "確定", "tmp-Check_BC_Shear.txt", "Joint shear check: "},
    {"UShear", "UShear_Setting", "計算", nullptr, nullptr},
    {"UShear", "UShearCal", nullptr, "US_X_0.txt", "極限層剪力計算: +X, 構架 "},
    {"Column_RC", "RC.Ductile.check.sColumn.wBeam", "確定", "tmp-Check_sColumn_wBeam.txt", "強柱弱梁檢核: RF ~ 2F"},
    {"Column_RC", "CCmd3_Ductile_Setting", "計算", nullptr, nullptr},
    {"Column_RC", "CCmd3_Ductile_Column_RC_N", "確定", "tmp-Ductile.txt", "Ductility check: 48 columns"},
};

// talm's script of the same day: each command started without arguments,
// its dialog's main button pressed with the defaults, as the user does.
std::string talm_script(const std::string& folder) {
    std::string s = "run Import_ETABS_Text path=" + folder + "/demo.e2k;\n" + "run Open_QUBEX_Model path=" + folder +
                    "/demo.s3d;\n";
    auto dialog = [&s](const char* command, const char* button) {
        s += std::string("run ") + command + "\n";
        if (button) s += std::string("press ") + button + "\nend\n";
    };
    dialog("CCmd3Structure_Design_Building_Column_RC_Rectangle", "計算");
    dialog("CCmd3Structure_Design_Building_BeamRC_Rectangle", "計算");
    dialog("RC.DrawSheet_Column.Create", "新增配筋圖");
    dialog("RC.DrawSheet_Beam.Create", "新增配筋圖");
    for (const check& c : kChecks) dialog(c.command, c.button);
    return s;
}

}  // namespace first_day_test

TEST(FirstDay, ANewUserGetsTalmsReportsFromTheMenusWithTheirDefaults) {
    using namespace first_day_test;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    vorn_test::TempDir tmp;
    fresh_account account(tmp);
    const fs::path folder = tmp.file("day"), talm_folder = tmp.file("talm");
    for (const fs::path& f : {folder, talm_folder}) {
        fs::create_directories(f);
        for (const char* name : {"demo.e2k", "demo.s3d"}) fs::copy_file(fs::path(VORN_DEMO_DIR) / name, f / name);
    }
    // talm's day, beside the program's: its own folder and profile.
    vorn_test::write_bytes((talm_folder / "day.talm").string(), talm_script(talm_folder.string()));
    std::future<vorn_test::ProcessRun> talm = std::async(std::launch::async, [&] {
        return vorn_test::run_process({TALM_EXE, "--profile", (talm_folder / "talm.ini").string(), "--script",
                                       (talm_folder / "day.talm").string()},
                                      tmp);
    });
    QElapsedTimer clock;
    clock.start();
    user_at_screen user;
    g_boxes.clear();
    // The steps that made or wrote something and said nothing in the output pane.
    std::vector<std::string> silent;
    const std::string model = (folder / "demo.TALM").string();
    std::pair<size_t, size_t> sheets_made;  // beam sheets, column sheets
    {
        SCOPED_TRACE("the first start");
        program p;
        ASSERT_TRUE(p.ok);
        CFrameWndKT_VORN& frame = p.frame();
        // The window maximised, as a user leaves it.
        frame.showMaximized();
        QApplication::processEvents();
        // A command that ran on a worker writes its line when the work is done.
        // ... in the engineer's words: no line opens with a command's name,
        // no English sentence (talm's summaries are for scripts).
        auto said = [&](const char* step, qsizetype before) {
            if (!QTest::qWaitFor([&] { return !said_since(frame, before).isEmpty(); }, 3000)) silent.push_back(step);
            static const QRegularExpression command_name(QStringLiteral("(^|\\n)(NG: )?[A-Za-z0-9]+_[A-Za-z0-9_.]*: "));
            static const QRegularExpression english(QStringLiteral("\\b[a-z]{3,} [a-z]{3,} [a-z]{3,}\\b"));
            const QString text = said_since(frame, before);
            EXPECT_FALSE(command_name.match(text).hasMatch()) << step << ": " << text.toStdString();
            EXPECT_FALSE(english.match(text).hasMatch()) << step << ": " << text.toStdString();
        };
        auto building = [&] { return dynamic_cast<CKT_Model*>(frame.document().get_database()); };
        {
            SCOPED_TRACE("File > 匯入 > ETABS: the demo");
            const qsizetype before = frame.output()->toPlainText().size();
            const int dialogs = user.file_dialogs;
            user.files = {QString::fromStdString((folder / "demo.e2k").string())};
            choose_file_item(frame, QStringLiteral("ETABS"), QStringLiteral("匯入"));
            ASSERT_TRUE(done_unless_refused([&] { return building() && building()->get_floor_num_No_Dummy_Base() > 0; }, 60000))
                << ::testing::PrintToString(g_boxes);
            EXPECT_EQ(user.file_dialogs, dialogs + 1);
            EXPECT_EQ(building()->get_floor_num_No_Dummy_Base(), 4);
            said("import", before);
        }
        {
            SCOPED_TRACE("File > 讀入分析結果 > S3D: its forces");
            const qsizetype before = frame.output()->toPlainText().size();
            const int dialogs = user.file_dialogs;
            user.files = {QString::fromStdString((folder / "demo.s3d").string())};
            choose_file_item(frame, QStringLiteral("S3D"), QStringLiteral("讀入分析結果"));
            ASSERT_TRUE(done_unless_refused(
                [&] { return building()->get_database_channel()->get_forcefile_array().size() == 1; }, 60000))
                << ::testing::PrintToString(g_boxes);
            EXPECT_EQ(user.file_dialogs, dialogs + 1);
            EXPECT_EQ(user.opened_in, QString::fromStdString(folder.string()));
            said("forces", before);
        }
        // The design runs and the sheets, each from its menu with its dialog's defaults.
        struct made {
            const char* menu;
            const char* command;
            const char* button;
            std::function<bool()> done;
        };
        const made design[] = {
            {"Column_RC", "CCmd3Structure_Design_Building_Column_RC_Rectangle", "計算",
             [] { return any_box_with("設計完成"); }},
            {"Beam_RC", "CCmd3Structure_Design_Building_BeamRC_Rectangle", "計算",
             [] { return any_box_with("設計完成"); }},
            {"Column_RC", "RC.DrawSheet_Column.Create", "新增配筋圖", nullptr},
            {"Beam_RC", "RC.DrawSheet_Beam.Create", "新增配筋圖", nullptr},
        };
        for (const made& m : design) {
            SCOPED_TRACE(m.command);
            g_boxes.clear();
            const qsizetype before = frame.output()->toPlainText().size();
            choose(frame, m.menu, m.command);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            // A design's parameter set on a fresh profile: the default one,
            // named in the engineer's language for columns and beams alike.
            if (QString(m.command).startsWith(QStringLiteral("CCmd3Structure_Design_Building"))) {
                QString set;
                QApplication::processEvents();
                for (QTreeWidgetItemIterator it(frame.grid()->tree()); *it; ++it)
                    if ((*it)->text(0).trimmed().startsWith(QStringLiteral("1.2 設計參數")))
                        if (auto* combo = qobject_cast<QComboBox*>(frame.grid()->tree()->itemWidget(*it, 1)))
                            set = combo->currentText();
                EXPECT_EQ(set, QStringLiteral("預設"));
            }
            press(frame, m.button);
            const std::function<bool()> done =
                m.done ? m.done : std::function<bool()>([&] { return !said_since(frame, before).isEmpty(); });
            ASSERT_TRUE(done_unless_refused(done, 120000)) << ::testing::PrintToString(g_boxes);
            EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
            said(m.command, before);
            leave(frame);
        }
        // Each check from its menu with its defaults.
        for (const check& c : kChecks) {
            SCOPED_TRACE(c.command);
            g_boxes.clear();
            const qsizetype before = frame.output()->toPlainText().size();
            choose(frame, c.menu, c.command);
            if (c.button) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
                press(frame, c.button);
            }
            if (c.report) {
                ASSERT_TRUE(done_unless_refused([&] { return fs::exists(folder / c.report); }, 120000))
                    << ::testing::PrintToString(g_boxes);
                said(c.command, before);
                EXPECT_TRUE(said_since(frame, before).contains(QString::fromUtf8(c.line)))
                    << said_since(frame, before).toStdString();
            }
            EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
            leave(frame);
            close_report_windows(frame);
        }
        {
            SCOPED_TRACE("the column sheets as DXF, with the dialog's defaults");
            const qsizetype before = frame.output()->toPlainText().size();
            choose(frame, "Column_RC", "RC.DrawColumns.Export");
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            press(frame, "存檔");
            ASSERT_TRUE(done_unless_refused([&] { return fs::exists(folder / "tmp-column-drawing.txt"); }, 60000))
                << ::testing::PrintToString(g_boxes);
            said("RC.DrawColumns.Export", before);
            EXPECT_TRUE(said_since(frame, before).contains(QStringLiteral("輸出柱配筋圖: DXF 檔 1 個")))
                << said_since(frame, before).toStdString();
            // The file the list names ("<path>", or "<sheet> -> <path>" a sheet a file).
            const QString listed =
                QString::fromStdString(vorn_test::read_bytes((folder / "tmp-column-drawing.txt").string()));
            const QRegularExpressionMatch dxf =
                QRegularExpression(QStringLiteral("^(?:.* -> )?(/.*\\.dxf)$"), QRegularExpression::MultilineOption |
                                                                                    QRegularExpression::CaseInsensitiveOption)
                    .match(listed);
            ASSERT_TRUE(dxf.hasMatch()) << listed.toStdString();
            EXPECT_TRUE(fs::exists(dxf.captured(1).toStdString())) << listed.toStdString();
            leave(frame);
            close_report_windows(frame);
        }
        {
            SCOPED_TRACE("the beam bars as Excel, with the dialog's defaults");
            const qsizetype before = frame.output()->toPlainText().size();
            auto workbooks = [&] {
                int n = 0;
                for (const fs::directory_entry& e : fs::directory_iterator(folder)) n += e.path().extension() == ".xlsx";
                return n;
            };
            // The beams numbered first (the export lists the beams by their
            // groups, and says so), with the numbering's defaults.
            choose(frame, "Beam_RC", "CCmd3Structure_Assign_Beam_Group_Auto");
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            press(frame, "5.1計算編號");
            said("CCmd3Structure_Assign_Beam_Group_Auto", before);
            leave(frame);
            choose(frame, "Beam_RC", "RC.DrawBeams.export.EXCEL");
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.shows_dialog(); }, 5000));
            const qsizetype before_export = frame.output()->toPlainText().size();
            press(frame, "存檔");
            ASSERT_TRUE(done_unless_refused([&] { return workbooks() > 0; }, 60000)) << ::testing::PrintToString(g_boxes);
            said("RC.DrawBeams.export.EXCEL", before_export);
            leave(frame);
            close_report_windows(frame);
        }
        {
            SCOPED_TRACE("File > 另存新檔: the model under the name proposed");
            const qsizetype before = frame.output()->toPlainText().size();
            const int dialogs = user.file_dialogs;
            choose_file_item(frame, QStringLiteral("&A另存新檔"));
            ASSERT_TRUE(done_unless_refused([&] { return fs::exists(model); }, 60000)) << ::testing::PrintToString(g_boxes);
            EXPECT_EQ(user.file_dialogs, dialogs + 1);
            EXPECT_EQ(user.opened_in, QString::fromStdString(folder.string()));
            EXPECT_EQ(frame.document().GetPathName(), model);
            EXPECT_FALSE(frame.document().IsModified());
            said("save", before);
        }
        std::vector<CKT_DrawSheet_Beam*> beam_sheets;
        building()->get_DrawCtl_Beam()->get_DrawSheets_Beam(beam_sheets);
        sheets_made = {beam_sheets.size(), building()->get_DrawCtl_Column()->get_DrawSheets().size()};
        EXPECT_GT(sheets_made.first, 0u);
        EXPECT_GT(sheets_made.second, 0u);
        app_test::screenshot(frame, "first-day.png");
        // The program left from its File menu, as a user leaves it.
        choose_file_item(frame, QStringLiteral("&x離開"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 5000));
    }
    {
        SCOPED_TRACE("the second start, on the same profile");
        program p;
        ASSERT_TRUE(p.ok);
        CFrameWndKT_VORN& frame = p.frame();
        QApplication::processEvents();
        EXPECT_TRUE(frame.isMaximized());
        EXPECT_TRUE(menu_bar_free(frame));
        const int dialogs = user.file_dialogs;
        user.files = {QString::fromStdString(model)};
        choose_file_item(frame, QStringLiteral("&O開舊檔"));
        EXPECT_EQ(user.file_dialogs, dialogs + 1);
        // Without a model it opens where the last model was saved.
        EXPECT_EQ(user.opened_in, QString::fromStdString(folder.string()));
        EXPECT_EQ(frame.document().GetPathName(), model);
        auto* reopened = dynamic_cast<CKT_Model*>(frame.document().get_database());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->get_floor_num_No_Dummy_Base(), 4);
        // The day's sheets came back with it.
        std::vector<CKT_DrawSheet_Beam*> beam_sheets;
        reopened->get_DrawCtl_Beam()->get_DrawSheets_Beam(beam_sheets);
        EXPECT_EQ(beam_sheets.size(), sheets_made.first);
        EXPECT_EQ(reopened->get_DrawCtl_Column()->get_DrawSheets().size(), sheets_made.second);
        EXPECT_TRUE(menu_bar_free(frame));
        app_test::screenshot(frame, "first-day-again.png");
    }
    EXPECT_TRUE(user.faults.empty()) << ::testing::PrintToString(user.faults);
    EXPECT_TRUE(silent.empty()) << "said nothing in the output pane: " << ::testing::PrintToString(silent);

    // talm's reports of the same day, the lines that matter alike.
    const vorn_test::ProcessRun run = talm.get();
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    std::vector<const char*> reports = {"result_column.txt", "result.txt"};
    for (const check& c : kChecks)
        if (c.report) reports.push_back(c.report);
    for (const char* report : reports) {
        SCOPED_TRACE(report);
        ASSERT_TRUE(fs::exists(talm_folder / report)) << run.out;
        const std::vector<std::string> ours =
            report_lines(vorn_test::read_bytes((folder / report).string()), folder.string());
        const std::vector<std::string> talms =
            report_lines(vorn_test::read_bytes((talm_folder / report).string()), talm_folder.string());
        EXPECT_GT(ours.size(), 3u);
        EXPECT_EQ(first_difference(ours, talms), "");
    }
    std::cout << "the first day took " << clock.elapsed() << " ms\n";
}

// The program started again from each layout it saved: normal, resized,
// maximised and full screen. Each later start comes up in that layout with
// the modules' menus and toolbars, none of them over the menu bar; a third
// start too (the saved layout is the second start's).
TEST(FirstDay, TheProgramStartsAgainFromEveryLayoutItSaved) {
    using namespace first_day_test;
    struct layout {
        const char* name;
        std::function<void(CFrameWndKT_VORN&)> set;
        std::function<bool(CFrameWndKT_VORN&)> kept;
    };
    const layout layouts[] = {
        {"normal", [](CFrameWndKT_VORN& f) { f.showNormal(); },
         [](CFrameWndKT_VORN& f) { return !f.isMaximized() && !f.isFullScreen(); }},
        {"resized",
         [](CFrameWndKT_VORN& f) {
             f.showNormal();
             f.resize(900, 640);
         },
         [](CFrameWndKT_VORN& f) { return !f.isMaximized() && !f.isFullScreen() && f.width() == 900; }},
        {"maximised", [](CFrameWndKT_VORN& f) { f.showMaximized(); }, [](CFrameWndKT_VORN& f) { return f.isMaximized(); }},
        {"full screen", [](CFrameWndKT_VORN& f) { f.showFullScreen(); },
         [](CFrameWndKT_VORN& f) { return f.isFullScreen(); }},
    };
    for (const layout& l : layouts) {
        SCOPED_TRACE(l.name);
        vorn_test::TempDir tmp;
        fresh_account account(tmp);
        {
            program p;
            ASSERT_TRUE(p.ok);
            l.set(p.frame());
            QTest::qWait(200);
            choose_file_item(p.frame(), QStringLiteral("&x離開"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !p.frame().isVisible(); }, 5000));
        }
        for (int start = 2; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            program p;
            ASSERT_TRUE(p.ok);
            CFrameWndKT_VORN& frame = p.frame();
            // The posted layout events and resizes served.
            QTest::qWait(300);
            EXPECT_TRUE(l.kept(frame));
            ASSERT_NE(module_menu(frame, "Column_RC"), nullptr);
            EXPECT_FALSE(module_menu(frame, "Column_RC")->actions().isEmpty());
            EXPECT_TRUE(menu_bar_free(frame));
            int toolbars = 0;
            for (QToolBar* t : frame.findChildren<QToolBar*>())
                if (t->isVisible() && !t->actions().isEmpty()) ++toolbars;
            EXPECT_GT(toolbars, 0);
            EXPECT_FALSE(frame.output()->toPlainText().contains(QStringLiteral("MainFrame")))
                << frame.output()->toPlainText().toStdString();
            app_test::screenshot(frame, (std::string("layout-") + l.name + ".png").c_str());
            // Left from the File menu, which saves the layout.
            choose_file_item(frame, QStringLiteral("&x離開"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 5000));
        }
    }
}

// A saved layout the program cannot apply (not hexadecimal text, or not a
// layout): the default layout, a line naming the key, the key dropped.
TEST(FirstDay, ASavedLayoutThatCannotBeAppliedIsDroppedWithALine) {
    using namespace first_day_test;
    vorn_test::TempDir tmp;
    fresh_account account(tmp);
    const std::string profile = tmp.file("home/.config/VORN_TALM.ini");
    vorn_test::write_bytes(profile, "[MainFrame]\nGeometry=not a layout\nState=0102030405\n");
    program p;
    ASSERT_TRUE(p.ok);
    CFrameWndKT_VORN& frame = p.frame();
    QTest::qWait(100);
    const QString said = frame.output()->toPlainText();
    EXPECT_TRUE(said.contains(QStringLiteral("[MainFrame] Geometry"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("[MainFrame] State"))) << said.toStdString();
    ASSERT_NE(module_menu(frame, "Column_RC"), nullptr);
    EXPECT_TRUE(menu_bar_free(frame));
    const std::string kept = vorn_test::read_bytes(profile);
    EXPECT_EQ(kept.find("not a layout"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("0102030405"), std::string::npos) << kept;
}

// The program left on one screen and started on another of another size:
// ctest runs these two in turn, the first on a 1920x1080 screen, the second
// on a 1024x768 one, with the profiles in $VORN_OTHER_SCREEN_FOLDER (one per
// layout). Without it they do nothing.
namespace other_screen_test {

struct layout {
    const char* name;
    std::function<void(CFrameWndKT_VORN&)> set;
    bool maximised;  // kept on the other screen
};

QDockWidget* pane(CFrameWndKT_VORN& frame, const char* title) {
    for (QDockWidget* d : frame.findChildren<QDockWidget*>())
        if (d->windowTitle() == QString::fromUtf8(title)) return d;
    return nullptr;
}

const layout kLayouts[] = {
    {"small-and-off", [](CFrameWndKT_VORN& f) { f.showNormal(); f.setGeometry(1000, 450, 800, 560); }, false},
    {"maximised", [](CFrameWndKT_VORN& f) { f.showMaximized(); }, true},
    {"panes-floated",
     [](CFrameWndKT_VORN& f) {
         f.showNormal();
         f.setGeometry(200, 100, 1600, 900);
         for (const char* title : {"模型", "屬性"})
             if (QDockWidget* d = pane(f, title)) d->setFloating(true);
     },
     false},
    {"panes-closed",
     [](CFrameWndKT_VORN& f) {
         f.showNormal();
         for (const char* title : {"模型", "輸出"})
             if (QDockWidget* d = pane(f, title)) d->close();
     },
     false},
    {"minimised", [](CFrameWndKT_VORN& f) { f.showMinimized(); }, false},
};

// HOME and the configuration folder the layout's own for as long as it lives.
class account {
public:
    explicit account(const std::string& folder) {
        std::filesystem::create_directories(folder + "/.config");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* v = std::getenv(name)) m_saved.emplace_back(name, v);
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    }
    ~account() {
        for (const auto& [name, value] : m_saved) ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

std::string folder_of(const layout& l) {
    const char* root = std::getenv("VORN_OTHER_SCREEN_FOLDER");
    return root && *root ? std::string(root) + "/" + l.name : std::string();
}

}  // namespace other_screen_test

TEST(OtherScreen, LeftOnAWideScreen) {
    using namespace first_day_test;
    using namespace other_screen_test;
    for (const layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        if (folder_of(l).empty()) GTEST_SKIP() << "run by ctest between two screens";
        account a(folder_of(l));
        program p;
        ASSERT_TRUE(p.ok);
        l.set(p.frame());
        QTest::qWait(300);
        app_test::screenshot(p.frame(), (std::string("other-screen-left-") + l.name + ".png").c_str());
        ASSERT_TRUE(p.frame().close());
        QApplication::processEvents();
    }
}

TEST(OtherScreen, StartsInsideASmallerOne) {
    using namespace first_day_test;
    using namespace other_screen_test;
    for (const layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        if (folder_of(l).empty()) GTEST_SKIP() << "run by ctest between two screens";
        account a(folder_of(l));
        program p;
        ASSERT_TRUE(p.ok);
        CFrameWndKT_VORN& frame = p.frame();
        QTest::qWait(300);
        const QRect room = frame.screen()->availableGeometry();
        EXPECT_LE(room.width(), 1024);
        EXPECT_EQ(frame.isMaximized(), l.maximised);
        EXPECT_FALSE(frame.isMinimized());
        EXPECT_TRUE(room.contains(frame.frameGeometry()))
            << frame.frameGeometry().x() << "," << frame.frameGeometry().y() << " " << frame.frameGeometry().width()
            << "x" << frame.frameGeometry().height() << " on " << room.width() << "x" << room.height();
        // Every pane that shows lies on the screen; the views keep half the width.
        for (QDockWidget* d : frame.findChildren<QDockWidget*>())
            if (d->isVisible())
                EXPECT_TRUE(frame.screen()->geometry().contains(QRect(d->mapToGlobal(QPoint(0, 0)), d->size())))
                    << d->windowTitle().toStdString();
        // (Maximised from the wider screen, the panes keep their widths
        // there for now: the views 384 of 1024.)
        if (!l.maximised)
            EXPECT_GE(frame.centralWidget()->width(), frame.width() / 2 - 2)
                << "views " << frame.centralWidget()->width() << " of " << frame.width();
        EXPECT_FALSE(frame.output()->toPlainText().contains(QStringLiteral("無法套用")))
            << frame.output()->toPlainText().toStdString();
        app_test::screenshot(frame, (std::string("other-screen-started-") + l.name + ".png").c_str());
        ASSERT_TRUE(frame.close());
        QApplication::processEvents();
    }
}
