// A day's design work on the demo from the program's menus, with the real
// plug-ins on a virtual screen: the .e2k opened through File > Open, the
// forces of demo.s3d read into it from the File menu and from the tree, the
// beams and columns designed from their menus, and the designed bars shown
// in the views and in the property pane. Screenshots go to
// $VORN_SCREENSHOTS when it is set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_String.h"
#include "CKT_Structure_DisplayOption.h"
#include "CViewKT_VORN.h"
#include "app_test_support.h"
#include "collect_records.h"
#include "design_run_command.h"
#include "display_list.h"
#include "display_painter.h"
#include "test_path.h"
#include "view_camera.h"
#include "property_grid.h"
#include "record_rules_guard.h"
#include "record_tree_view.h"
#include "temp_dir.h"

namespace {

// Texts of the message boxes the application raised, oldest first. The callback handed to the
// application in the test appends here, and the steps search it through any_box_with and
// last_box_with. Each step clears it before it acts, or a message left by an earlier step would
// satisfy, or break, its checks.
std::vector<std::string> g_boxes;

// Answers the next file dialog: the file chosen, then accepted.
void answer_file_dialog(const QString& path) {
    // This has to be called before the dialog is opened: the modal dialog holds its caller in a
    // nested event loop, and only a timer already running can act inside that loop. The timer
    // lives on the heap because it outlasts this function.
    auto* timer = new QTimer;
    // The path is captured by value, since the caller's string may be gone by the time the timer
    // fires.
    QObject::connect(timer, &QTimer::timeout, [timer, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Ticks are idle until the active modal widget is a file dialog on screen. A different
        // modal window is left alone and the polling goes on.
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before the answer is given, so that no later tick acts on the same dialog again.
        // The deletion is deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        // The path typed into the dialog's file name box, as a user would,
        // then its Open button. (selectFile leaves the box alone while it
        // has the keyboard focus: the dialog then had nothing to open and
        // stayed up for good, whenever the focus came before the answer.)
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Rejecting closes the dialog, so the blocked trigger() returns and the test can go on to
        // report the failure.
        if (!name) {
            ADD_FAILURE() << "the file dialog has no file name box";
            dialog->reject();
            return;
        }
        name->setText(path);
        // QFileDialog declares accept() protected while QDialog has it public. The call through
        // the base is virtual, so the file dialog's own handling of the typed name still runs.
        static_cast<QDialog*>(dialog)->accept();
        // A dialog that did not take the file fails the test, not hangs it.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
            dialog->reject();
        }
    });
    timer->start(50);
}

// Captions are compared by their start, mnemonic included, so "&O" finds a caption such as
// "&Open...". The first match wins, and null means there was none.
QAction* action_of(QMenu* menu, const QString& caption_start) {
    for (QAction* a : menu->actions())
        if (a->text().startsWith(caption_start)) return a;
    return nullptr;
}

// The first menu with this object name decides: if the caption is not in it, no other menu is
// tried. Null stands for a missing menu and for a missing item alike, and choose() turns it into a
// failure.
QAction* module_action(CFrameWndKT_VORN& frame, const char* menu, const QString& caption) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(menu)) return action_of(m, caption);
    return nullptr;
}

// Looks at the top-level rows only. The marker for a missing row differs from an empty value, so a
// check that compares with QString() also proves that the row is there.
QString row(QTreeWidget* info, const QString& caption) {
    for (int i = 0; i < info->topLevelItemCount(); ++i)
        if (info->topLevelItem(i)->text(0) == caption) return info->topLevelItem(i)->text(1);
    return QStringLiteral("<no row>");
}

// The check box of a dialog row, by its caption's start.
QCheckBox* grid_checkbox(property_grid& grid, const QString& caption) {
    QTreeWidget* tree = grid.tree();
    // The iterator visits nested rows as well. The widget in column 1 may be the check box itself
    // or a holder with the box inside it; a matching row with neither is passed over and the
    // search continues.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(caption)) {
            QWidget* w = tree->itemWidget(*it, 1);
            if (auto* box = qobject_cast<QCheckBox*>(w)) return box;
            if (w)
                if (auto* inner = w->findChild<QCheckBox*>()) return inner;
        }
    return nullptr;
}

// Read in binary, so two readings compare byte for byte. A file that cannot be opened gives an
// empty string, which is why callers check existence separately.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A plain search for a part of the text, so "NG" is found anywhere in a message.
bool any_box_with(const char* text) {
    for (const std::string& b : g_boxes)
        if (b.find(text) != std::string::npos) return true;
    return false;
}

template <class T>
std::vector<T*> members_of(CKT_Building& building) {
    // The guard is a named local so that its rules for class T are in force while select_record
    // fills the list.
    std::vector<CRecord*> found;
    record_rules_guard rules(RUNTIME_CLASS(T), SELECT_RECORD_COLLECT, 1);
    building.select_record(found, 1);
    // Records of other classes that come back are dropped by the cast. The result holds pointers
    // to the model's own records, so it is of use only while that model is open.
    std::vector<T*> out;
    for (CRecord* r : found)
        if (auto* t = dynamic_cast<T*>(r)) out.push_back(t);
    return out;
}

// The pixels two pictures of one size differ in.
int changed_pixels(const QImage& a, const QImage& b) {
    // The second picture is read at the first one's coordinates, so the caller must make sure
    // beforehand that both have the same size.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// The user picks a menu item: the menu bar's menu opened with the mouse and
// the item clicked.
void choose(CFrameWndKT_VORN& frame, QMenu* menu, QAction* item) {
    // A failed ASSERT leaves only this function, not the test that called it. Callers therefore
    // check what the item should have brought about, such as frame.shows_dialog().
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The item's place is asked for only once the menu is on screen, because the click goes to
    // real coordinates inside the opened menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QApplication::processEvents();
}

QMenu* module_menu(CFrameWndKT_VORN& frame, const char* menu) {
    for (QMenu* m : frame.module_menus())
        if (m->objectName() == QLatin1String(menu)) return m;
    return nullptr;
}

// The story rows of a design dialog ("    2F 12-12"): each story's tick.
std::map<std::string, bool> story_ticks(property_grid& grid) {
    // For "    2F 12-12" the leading blanks are skipped, "2F" is captured and "12-12" must end the
    // caption. A row without the closing number pair, such as a load combination, does not match.
    static const QRegularExpression story(QStringLiteral("^\\s*(\\S+) \\d+-\\d+$"));
    std::map<std::string, bool> ticks;
    QTreeWidget* tree = grid.tree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRegularExpressionMatch m = story.match((*it)->text(0));
        // A row counts only if its caption matches and column 1 holds a check box directly.
        // Stories without one are absent from the map rather than listed as unticked.
        auto* box = qobject_cast<QCheckBox*>(tree->itemWidget(*it, 1));
        if (m.hasMatch() && box) ticks[m.captured(1).toStdString()] = box->isChecked();
    }
    return ticks;
}

// Clicks the check box of a story row.
void click_story(property_grid& grid, const std::string& name) {
    static const QRegularExpression story(QStringLiteral("^\\s*(\\S+) \\d+-\\d+$"));
    QTreeWidget* tree = grid.tree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRegularExpressionMatch m = story.match((*it)->text(0));
        if (!m.hasMatch() || m.captured(1).toStdString() != name) continue;
        // The row is scrolled into view and the events are served first, so the check box has its
        // final place before it is clicked.
        tree->scrollToItem(*it);
        QApplication::processEvents();
        auto* box = qobject_cast<QCheckBox*>(tree->itemWidget(*it, 1));
        ASSERT_NE(box, nullptr) << name;
        // The click lands 8 pixels from the left edge, on the tick mark. The widget's centre may
        // lie in the empty part of the column, where a check box does not react.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QApplication::processEvents();
        // Leaving at once also keeps the iterator from being advanced after the click's events,
        // which may have changed the tree.
        return;
    }
    FAIL() << "no story row " << name;
}

// Searches from the newest message back, so that a repeated run yields its latest count. Gives an
// empty string when no message matches.
std::string last_box_with(const char* text) {
    for (auto it = g_boxes.rbegin(); it != g_boxes.rend(); ++it)
        if (it->find(text) != std::string::npos) return *it;
    return {};
}

// The texts a member hands to the display callback, with their places.
struct kept_label {
    // The text and place are held as values, so they can be compared with the view after the
    // callback has returned.
    CString text;
    MKT_Vector3d at;
};
// The display callback is a plain function pointer and can carry no state of its own, so the
// labels are gathered here. Clear it before each disp_rebar call.
std::vector<kept_label> g_labels;
void keep_label(void* record) {
    // The cast is unchecked: keep_label may be passed only where the records handed over are
    // CKT_String objects, as with the beam's disp_rebar.
    auto* text = static_cast<CKT_String*>(record);
    g_labels.push_back({text->get_string(), text->get_plane().get_origin()});
}

// The bands of rows a text is painted in: rows of its box on the window
// holding pixels of its colour, counted as runs.
int text_bands(const QImage& picture, const display_primitive& t, const view_camera& camera) {
    double x0, y0, x1, y1;
    display_list::text_box(t, x0, y0, x1, y1);
    // The limits start inverted, so the first corner sets all four. All four corners are mapped
    // because a turned text can have its extremes at any of them.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const MKT_Vector3d& c : {MKT_Vector3d(x0, y0, 0), MKT_Vector3d(x1, y0, 0), MKT_Vector3d(x0, y1, 0),
                                  MKT_Vector3d(x1, y1, 0)}) {
        const view_point w = camera.to_window(t.plane.map_pt(c));
        left = std::min(left, w.x), right = std::max(right, w.x);
        top = std::min(top, w.y), bottom = std::max(bottom, w.y);
    }
    if (bottom - top < 1) {
        // Seen edge-on the text stands upright at the legible size about
        // its insertion point.
        const view_point a = camera.to_window(t.plane.map_pt({0, 0, 0}));
        // k is window pixels per unit of text. With k = 0.5, y0 = -10 and y1 = 30, the box runs
        // from a.y - 15 to a.y + 5: the signs turn over because window rows count downwards while
        // the text's y counts upwards.
        const double k = kLeastTextPixels / t.height;
        left = a.x + x0 * k, right = a.x + x1 * k;
        top = a.y - y1 * k, bottom = a.y - y0 * k;
    }
    const QColor colour = QColor::fromRgbF(t.rgb[0], t.rgb[1], t.rgb[2]);
    // Camera coordinates are in window units, the grabbed picture in device pixels. At a ratio of
    // 2, window row 100 is picture row 200.
    const double ratio = picture.devicePixelRatio();
    int bands = 0;
    bool in_band = false;
    // The range is cut to the picture, since a zoomed text may reach past its edge. The added 1
    // takes in the last, partly covered row.
    for (int y = std::max(0, int(top * ratio)); y < std::min(picture.height(), int(bottom * ratio) + 1); ++y) {
        bool lit = false;
        for (int x = std::max(0, int(left * ratio)); x < std::min(picture.width(), int(right * ratio) + 1) && !lit; ++x) {
            const QColor p = picture.pixelColor(x, y);
            // The three channel differences are summed, which lets slightly blended edge pixels
            // count. Differences of 20, 20 and 19 make 59 and pass; 20, 20 and 20 make 60 and do
            // not.
            lit = std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                      std::abs(p.blue() - colour.blue()) < 60;
        }
        // A band is counted when a lit row follows an unlit one. Rows lit, lit, dark, lit give 2,
        // so text lines with clear rows between them are counted apart.
        if (lit && !in_band) ++bands;
        in_band = lit;
    }
    return bands;
}

// Serves the event loop until done() holds; false after two minutes.
bool wait_for(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 120000);
}

}  // namespace

// One long test, because the steps build on each other: the forces need the imported model, the
// design needs the forces, and the display and property checks need the designed members. A step
// moved or removed changes what the later ones find.
TEST(Forces, TheDemoGetsItsForcesFromTheFileMenuAndShowsItsDesignedBars) {
    // Comes before the application is constructed, so that no settings of the user's are picked
    // up. The later check that every story starts ticked relies on an empty profile.
    app_test::use_private_profile();
    // Messages are recorded and answered with OK at once. A real box would wait for a click and
    // stop the run.
    CApplicationKT_VORN app(true, [](const std::string& text, unsigned) {
        g_boxes.push_back(text);
        return IDOK;
    });
    // The process id keeps test processes running at the same time from sharing one instance name.
    app.set_instance_name(QStringLiteral("VORN_TALM.test.forces.%1").arg(::getpid()));
    app.set_report_viewer("");
    app.InitApplication(VORN_PLUGIN_DIR);
    vorn_test::TempDir tmp;
    const std::filesystem::path folder = tmp.file("demo");
    // The design writes its result, log and NG files into the model's folder, so the demo files
    // are copied to a temporary one and the originals stay as they are.
    std::filesystem::create_directories(folder);
    const std::filesystem::path e2k = folder / "demo.e2k", s3d = folder / "demo.s3d";
    std::filesystem::copy_file(VORN_DEMO_E2K, e2k);
    std::filesystem::copy_file(VORN_DEMO_S3D, s3d);
    ASSERT_TRUE(app.InitInstance({}));
    CFrameWndKT_VORN& frame = *app.main_frame();
    CDocumentKT_VORN& doc = *app.document();
    // The clicks and framebuffer pictures further on need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QAction* open = action_of(frame.file_menu(), QStringLiteral("&O"));
    ASSERT_NE(open, nullptr);
    const QString s3d_path = QString::fromStdString(s3d.string());

    {
        SCOPED_TRACE("forces without a model: refused, the empty model kept as it was");
        g_boxes.clear();
        answer_file_dialog(s3d_path);
        // trigger() comes back only when the file dialog has closed, so the results can be checked
        // on the next line. The answer has to be armed on the line before.
        open->trigger();
        EXPECT_TRUE(any_box_with("no model is open")) << ::testing::PrintToString(g_boxes);
        EXPECT_FALSE(doc.IsModified());
        auto* building = dynamic_cast<CKT_Building*>(doc.get_database());
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->get_floor_num_No_Dummy_Base(), 0);
    }
    {
        SCOPED_TRACE("File > Open takes the .e2k by its extension under the model file's filter");
        g_boxes.clear();
        answer_file_dialog(QString::fromStdString(e2k.string()));
        open->trigger();
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
        auto* building = dynamic_cast<CKT_Building*>(doc.get_database());
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->get_floor_num_No_Dummy_Base(), 4);
        // Importing an .e2k does not give the document a file name: the model has not been saved
        // in the program's own format yet.
        EXPECT_TRUE(doc.GetPathName().IsEmpty());
    }
    auto* building = dynamic_cast<CKT_Building*>(doc.get_database());
    ASSERT_NE(building, nullptr);
    // Kept for comparing addresses only: after each reading of forces the document must still hold
    // this very object.
    const CKT_Building* imported = building;
    {
        SCOPED_TRACE("File > Open of the S3D file reads the forces into the open model");
        g_boxes.clear();
        // Cleared first, so that a set flag afterwards can only come from reading the forces.
        doc.SetModifiedFlag(false);
        answer_file_dialog(s3d_path);
        open->trigger();
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
        EXPECT_EQ(doc.get_database(), imported);  // the same model, not a fresh one
        EXPECT_EQ(building->get_database_channel()->get_forcefile_array().size(), 1u);
        EXPECT_TRUE(doc.IsModified());
    }
    {
        SCOPED_TRACE("File > 讀入分析結果 > S3D lists the results the plug-in declares and reads them");
        // The File menu is not opened on screen here, so its signal is sent by hand. Whatever the
        // frame prepares on showing the menu is then done before the submenu is looked at.
        frame.file_menu()->aboutToShow();
        QMenu* attach = frame.attach_menu();
        ASSERT_NE(attach, nullptr);
        QStringList captions;
        for (QAction* a : attach->actions()) captions << a->text();
        EXPECT_EQ(captions, QStringList({QStringLiteral("S3D 內力檔 (.S3D)..."), QStringLiteral("ETABS 6 內力檔 (.EKO)..."),
                                         QStringLiteral("ETABS 7 內力資料庫 (.MDB)..."),
                                         QStringLiteral("ETABS 8 內力資料庫 (.MDB)..."),
                                         QStringLiteral("ETABS 9 內力資料庫 (.MDB)..."),
                                         QStringLiteral("ETABS 2013 內力資料庫 (.MDB)...")}));
        g_boxes.clear();
        doc.SetModifiedFlag(false);
        // The earlier output is kept for its length: mid(before.size()) then gives only the new
        // text, and a summary left from the previous reading cannot pass for this one.
        const QString before = frame.output()->toPlainText();
        answer_file_dialog(s3d_path);
        attach->actions().front()->trigger();
        ASSERT_TRUE(wait_for([&] { return frame.output()->toPlainText().size() > before.size() + 10; }));
        QApplication::processEvents();
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
        // The reading's summary in the engineer's words.
        EXPECT_TRUE(frame.output()->toPlainText().mid(before.size()).contains(QStringLiteral("讀入內力: ")))
            << frame.output()->toPlainText().mid(before.size()).toStdString();
        EXPECT_EQ(doc.get_database(), imported);
        // Still one entry, although the same file has now been read twice: a repeated reading must
        // not add a second one.
        EXPECT_EQ(building->get_database_channel()->get_forcefile_array().size(), 1u);
        EXPECT_TRUE(doc.IsModified());
    }
    {
        SCOPED_TRACE("the building's node in the tree reads them too");
        record_tree_view* tree = frame.tree();
        const QModelIndex root = tree->index_of(building);
        ASSERT_TRUE(root.isValid());
        g_boxes.clear();
        doc.SetModifiedFlag(false);
        const QString before = frame.output()->toPlainText();
        bool chosen = false;
        auto* timer = new QTimer;
        // The context menu is handled while sendEvent below is still under way, so its item has to
        // be chosen from a timer started beforehand. The tick waits until a popup menu is active.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return;
            timer->stop();
            timer->deleteLater();
            QAction* sub = action_of(popup, QStringLiteral("讀入分析結果"));
            if (!sub || !sub->menu() || sub->menu()->actions().isEmpty()) {
                // The popup is closed even when the entry is missing, so that sendEvent can
                // return. The flag then stays false and the assertion after it fails the test.
                popup->close();
                return;
            }
            chosen = true;
            // A second timer is armed for the file dialog, which opens inside the trigger() of the
            // next line, while this tick is still running.
            answer_file_dialog(s3d_path);
            sub->menu()->actions().front()->trigger();
            popup->close();
        });
        timer->start(50);
        const QRect at = tree->visualRect(root);
        // The event carries the same point twice, in viewport and in screen coordinates: the first
        // finds the row, the second is a place for the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at.center(), tree->viewport()->mapToGlobal(at.center()));
        QApplication::sendEvent(tree->viewport(), &event);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(wait_for([&] { return frame.output()->toPlainText().size() > before.size() + 10; }));
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
        EXPECT_TRUE(frame.output()->toPlainText().mid(before.size()).contains(QStringLiteral("讀入內力: ")));
        EXPECT_TRUE(doc.IsModified());
    }

    // ---- the design runs from the menus --------------------------------------------
    const std::filesystem::path model_folder = building->get_filepath().str();
    // Both paths are resolved first, since a temporary folder may be reached through a symbolic
    // link. The file checks below rely on the model's folder being this one.
    ASSERT_EQ(std::filesystem::canonical(model_folder), std::filesystem::canonical(folder));
    property_grid& grid = *frame.grid();
    {
        SCOPED_TRACE("the whole-building beam design, run with its defaults from its menu");
        g_boxes.clear();
        choose(frame, module_menu(frame, "Beam_RC"), module_action(frame, "Beam_RC", QStringLiteral("全棟梁設計")));
        ASSERT_TRUE(frame.shows_dialog());
        // A fresh profile: every story ticked, the run button says what it does.
        const std::map<std::string, bool> ticks = story_ticks(grid);
        // Four rows, one for each of the floors counted after the import.
        EXPECT_EQ(ticks.size(), 4u);
        for (const auto& [story, ticked] : ticks) EXPECT_TRUE(ticked) << story;
        // Button 200 starts the calculation and 202 leaves the dialog, in this and the later
        // design dialogs.
        QPushButton* run = grid.button(200);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->text(), QStringLiteral("計算"));
        ASSERT_TRUE(run->isEnabled());
        app_test::screenshot(frame, "dialogs-beam-design.png");
        QTest::mouseClick(run, Qt::LeftButton);
        ASSERT_TRUE(wait_for([] { return any_box_with("設計完成"); }));
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
        QPushButton* leave = grid.button(202);
        if (leave) QTest::mouseClick(leave, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Taken now because the column step clears the messages.
    const std::string beam_box = last_box_with("設計完成");
    const std::filesystem::path beam_calc = folder / "result.txt", beam_log = folder / "log.txt",
                                beam_ng = folder / "ng_beam.txt";
    ASSERT_TRUE(std::filesystem::exists(beam_calc));
    ASSERT_TRUE(std::filesystem::exists(beam_log));
    ASSERT_TRUE(std::filesystem::exists(beam_ng)) << "the GUI beam run writes its NG file";
    // Read before the column design runs, as the reference for the later check that the column run
    // leaves these three files alone.
    const std::string beam_calc_text = read_file(beam_calc), beam_log_text = read_file(beam_log),
                      beam_ng_text = read_file(beam_ng);
    EXPECT_FALSE(beam_calc_text.empty());
    std::vector<CKT_Beam_RC*> rc_beams = members_of<CKT_Beam_RC>(*building);
    ASSERT_FALSE(rc_beams.empty());
    size_t designed_beams = 0;
    for (CKT_Beam_RC* b : rc_beams) designed_beams += design_run_beam_designed(*b) ? 1 : 0;
    // More than half must be designed. The division rounds down, so of 25 beams at least 13 are
    // needed.
    EXPECT_GT(designed_beams, rc_beams.size() / 2);
    // The box counts the beams designed and those not.
    EXPECT_EQ(beam_box, "設計完成: " + std::to_string(designed_beams) + " 根梁設計, " +
                            std::to_string(rc_beams.size() - designed_beams) + " 根未設計");
    {
        SCOPED_TRACE("the whole-building column design, run with its defaults, with its own files");
        g_boxes.clear();
        choose(frame, module_menu(frame, "Column_RC"), module_action(frame, "Column_RC", QStringLiteral("全棟柱設計")));
        ASSERT_TRUE(frame.shows_dialog());
        // The design from the forces takes the load combinations from the start.
        QCheckBox* combinations = grid_checkbox(grid, QStringLiteral("1.4"));
        ASSERT_NE(combinations, nullptr);
        EXPECT_TRUE(combinations->isChecked());
        for (const auto& [story, ticked] : story_ticks(grid)) EXPECT_TRUE(ticked) << story;
        QPushButton* run = grid.button(200);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->text(), QStringLiteral("計算"));
        app_test::screenshot(frame, "dialogs-column-design.png");
        QTest::mouseClick(run, Qt::LeftButton);
        ASSERT_TRUE(wait_for([] { return any_box_with("設計完成"); })) << ::testing::PrintToString(g_boxes);
        ASSERT_TRUE(std::filesystem::exists(folder / "log_column.txt"));
        QApplication::processEvents();
        // The one box is the run's count.
        EXPECT_EQ(g_boxes.size(), 1u) << ::testing::PrintToString(g_boxes);
        QPushButton* leave = grid.button(202);
        if (leave) QTest::mouseClick(leave, Qt::LeftButton);
        QApplication::processEvents();
    }
    const std::string column_box = last_box_with("設計完成");
    EXPECT_TRUE(std::filesystem::exists(folder / "result_column.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "log_column.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "ng_column.txt"));
    EXPECT_FALSE(read_file(folder / "result_column.txt").empty());
    // The beam run's files stay as the beam run left them.
    EXPECT_EQ(read_file(beam_calc), beam_calc_text);
    EXPECT_EQ(read_file(beam_log), beam_log_text);
    EXPECT_EQ(read_file(beam_ng), beam_ng_text);
    std::vector<CKT_Column_RC*> rc_columns = members_of<CKT_Column_RC>(*building);
    ASSERT_FALSE(rc_columns.empty());
    size_t designed_columns = 0;
    for (CKT_Column_RC* c : rc_columns) designed_columns += design_run_designed(*c) ? 1 : 0;
    EXPECT_GT(designed_columns, rc_columns.size() / 2);
    EXPECT_EQ(column_box, "設計完成: " + std::to_string(designed_columns) + " 根柱設計, " +
                              std::to_string(rc_columns.size() - designed_columns) + " 根未設計");

    // ---- the designed bars on the model -----------------------------------------------
    CViewKT_VORN& plan = *frame.views()[0];
    // Counts the texts drawn from one shared label object. The serial number tells beam bars from
    // column bars, whatever the texts say.
    auto rebar_texts = [](const CViewKT_VORN& view, const CKT_String& label) {
        size_t n = 0;
        for (const display_primitive& p : view.displayed().items())
            if (p.kind == display_primitive::text && p.serial == label.get_serial()) ++n;
        return n;
    };
    CKT_Beam_RC* beam = nullptr;
    for (CKT_Beam_RC* b : rc_beams)
        if (design_run_beam_designed(*b)) {
            beam = b;
            break;
        }
    ASSERT_NE(beam, nullptr);
    // One story (as the tree's 只顯示選取項 leaves it), the plan zoomed with
    // the wheel onto a designed beam, as an engineer reads its bars.
    const std::vector<CKT_Floor*> floors = building->get_Floors().get_list();
    auto* own = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    // Beams of different stories lie over each other in plan. With the other floors hidden, the
    // labels near the zoom's centre belong to this beam's story.
    for (CKT_Floor* f : floors)
        if (f != own) f->set_visible(0, 0);
    frame.redraw();
    QApplication::processEvents();
    {
        MKT_Vector3d i, j;
        beam->get_ends_IJ(i, j);
        // The beam's midpoint on the window, worked out once before zooming. All seven wheel turns
        // are sent to this same point; a delta of 120 is one notch of an ordinary wheel.
        const view_point at = plan.camera().to_window((i + j) * 0.5);
        for (int k = 0; k < 7; ++k) {
            QWheelEvent wheel(QPointF(at.x, at.y), plan.mapToGlobal(QPointF(at.x, at.y)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&plan, &wheel);
        }
        QApplication::processEvents();
    }
    EXPECT_EQ(rebar_texts(plan, CKT_Beam_RC::mo_String_Rebar), 0u);
    // The reference picture, taken with the zoom already set and no bars shown, so that a later
    // difference comes from the display options and not from the camera.
    const QImage before = plan.grabFramebuffer();
    ASSERT_EQ(app_test::set_display_options({{"3.8 Rebar", "1"}, {"4.7 Rebar", "1"}}), "");
    QApplication::processEvents();
    {
        SCOPED_TRACE("the default quantity 5.設計配筋量-支數 shows the designed bars, each label in lines");
        // The stored value counts from zero, so the quantity captioned "5." is 4. The label checks
        // below hold for this quantity only.
        ASSERT_EQ(CKT_Structure_DisplayOption::mn_Beam_Rebar_Type, 4);
        ASSERT_EQ(CKT_Structure_DisplayOption::mn_Column_Rebar_Type, 4);
        // The beam's three labels as the beam gives them: top bars,
        // stirrups, bottom bars.
        g_labels.clear();
        beam->disp_rebar(&keep_label);
        ASSERT_EQ(g_labels.size(), 3u);
        // Each label belongs to one section of the beam, [0] to the left end and [1] to the
        // middle, and has its own lines for top bars, stirrups and bottom bars.
        const QStringList lines = QString::fromUtf8(g_labels[0].text.GetString()).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << g_labels[0].text.GetString();
        // Accepts a count followed by a bar size, such as "4-#8". A text that starts with "-#8"
        // has no count and fails.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+-#\\d+")).match(lines[0]).hasMatch()) << lines[0].toStdString();
        // The stirrups, or "." where the three sections are alike; the
        // middle section always names them.
        EXPECT_TRUE(lines[1] == QLatin1String(".") || lines[1].contains(QLatin1Char('@'))) << lines[1].toStdString();
        // value(1) gives an empty string if the label has no second line, so a label in one piece
        // fails the check instead of reading past the list.
        EXPECT_TRUE(QString::fromUtf8(g_labels[1].text.GetString()).split(QLatin1Char('\n')).value(1).contains(QLatin1Char('@')))
            << g_labels[1].text.GetString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+-#\\d+")).match(lines[2]).hasMatch()) << lines[2].toStdString();
        std::cout << "beam " << beam->get_Display_Name()->get_string().GetString() << " left label: "
                  << lines.join(QStringLiteral(" / ")).toStdString() << "\n";
        // In the plan the middle label (its bars, stirrups, bottom bars and
        // the beam's name), at the zoom's centre, is painted as lines: rows
        // of its colour in bands, with rows of none between them.
        const display_primitive* shown = nullptr;
        // Several beams may carry the same text, so among the equal ones the text nearest to the
        // place the beam gave for its middle label is taken.
        for (const display_primitive& p : plan.displayed().items())
            if (p.kind == display_primitive::text && p.string == g_labels[1].text &&
                (!shown || p.plane.get_origin().distance(g_labels[1].at) <
                               shown->plane.get_origin().distance(g_labels[1].at)))
                shown = &p;
        ASSERT_NE(shown, nullptr);
        const QImage picture = plan.grabFramebuffer();
        // (The stirrup line, on the beam's line, may run into a column's
        // section under it: three bands at least, where one line gave one.)
        EXPECT_GE(text_bands(picture, *shown, plan.camera()), 3);
        app_test::save_picture(picture, "labels-beam-default-quantity.png");
        // The columns' bars with the default quantity.
        size_t column_bars = 0;
        for (const display_primitive& p : plan.displayed().items())
            if (p.kind == display_primitive::text && p.serial == CKT_Column_RC::mo_String_Rebar.get_serial()) {
                ++column_bars;
                // Find returns -1 for no match and 0 for a match at the very start. Asking for
                // more than 0 therefore also demands something in front of "-#" and "@".
                EXPECT_TRUE(p.string.Find("-#") > 0 && p.string.Find('@') > 0) << p.string.GetString();
            }
        EXPECT_GT(column_bars, 0u);
    }
    const QString designed = QStringLiteral("3.多斷面配筋量-VORN內力");
    ASSERT_EQ(app_test::set_display_options({{"3.9 配筋類別", designed.toStdString()}, {"4.11 配筋類別", designed.toStdString()}}),
              "");
    QApplication::processEvents();
    // The second round serves what the first one posted, such as repaints, before the picture is
    // taken.
    QApplication::processEvents();
    // The texts reach the screen.
    const QImage after = plan.grabFramebuffer();
    // Must be fatal: changed_pixels reads both pictures with the first one's size.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(changed_pixels(before, after), 500);
    app_test::screenshot(frame, "forces-bars-zoomed.png");
    // Every story again, every view whole: each view draws the bars of
    // every designed beam and column.
    for (CKT_Floor* f : floors) f->set_visible(1, 0);
    frame.redraw();
    QApplication::processEvents();
    frame.zoom_all();
    QApplication::processEvents();
    for (CViewKT_VORN* v : frame.views()) {
        // Strictly more texts than designed beams, because a beam gives three labels. With 30
        // designed beams, 30 texts would mean that labels are missing.
        EXPECT_GT(rebar_texts(*v, CKT_Beam_RC::mo_String_Rebar), designed_beams) << v->get_style().str();
        EXPECT_GT(rebar_texts(*v, CKT_Column_RC::mo_String_Rebar), designed_columns) << v->get_style().str();
    }
    app_test::screenshot(frame, "forces-bars.png");
    {
        SCOPED_TRACE("names without a stray separator; the plan and the 3-D view label the story chosen");
        for (CViewKT_VORN* v : frame.views())
            for (const display_primitive& p : v->displayed().items())
                if (p.kind == display_primitive::text) {
                    EXPECT_NE(p.string.Left(1), ",") << p.string.GetString();
                    EXPECT_EQ(p.string.Find(",,"), -1) << p.string.GetString();
                }
        // 2F chosen in the tree, with the mouse.
        CKT_Floor* f2 = building->get_floor("2F");
        ASSERT_NE(f2, nullptr);
        record_tree_view* tree = frame.tree();
        // The parents are opened from the top down, as a row has a place to click only when all
        // the nodes above it are expanded.
        tree->expand(tree->index_of(building));
        tree->expand(tree->index_of(&building->get_Floors()));
        const QModelIndex at = tree->index_of(f2);
        ASSERT_TRUE(at.isValid());
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        QApplication::processEvents();
        ASSERT_EQ(frame.selection(), std::vector<CRecord*>{f2});
        for (CViewKT_VORN* v : frame.views()) {
            EXPECT_EQ(v->label_story(), f2->get_serial()) << v->get_style().str();
            MKT_Vector3d ax, ay, az;
            v->camera().view_axes(ax, ay, az);
            // A level view has a view axis with almost no vertical part. An elevation with axis
            // (0, -1, 0) gives 0 and is level; a plan with (0, 0, 1) gives 1, and an isometric
            // view about 0.58, so neither of those is.
            const bool level = std::fabs(az.z) < 0.1;
            // Only texts that belong to a story and are really shown for the view's camera and
            // chosen story are counted. Texts with story 0 go into neither number.
            size_t own = 0, others = 0;
            for (const display_primitive& p : v->displayed().items())
                if (p.kind == display_primitive::text && p.story != 0 && display_text_shown(p, v->camera(), v->label_story()))
                    ++(p.story == f2->get_serial() ? own : others);
            EXPECT_GT(own, 0u) << v->get_style().str();
            // From above only 2F is labelled; an elevation labels every story.
            if (level)
                EXPECT_GT(others, 0u) << v->get_style().str();
            else
                EXPECT_EQ(others, 0u) << v->get_style().str();
        }
        // The selection is dropped before the pictures are taken, yet they should still show the
        // labels of 2F: the labelled story does not depend on the floor staying selected.
        frame.tree()->clearSelection();
        QApplication::processEvents();
        app_test::screenshot(frame, "labels-2F.png");
        for (CViewKT_VORN* v : frame.views()) {
            const std::string style = v->get_style().str();
            if (style == "view.XOY" || style == "view.ISO")
                app_test::save_picture(v->grabFramebuffer(), ("labels-2F-" + style + ".png").c_str());
        }
        // A selection of no story leaves the labelled story as it was.
        for (CViewKT_VORN* v : frame.views()) EXPECT_EQ(v->label_story(), f2->get_serial());
    }

    {
        SCOPED_TRACE("a designed beam's rows in the property pane");
        MKT_Vector3d i, j;
        beam->get_ends_IJ(i, j);
        // Worked out anew, since zoom_all has changed the camera and the earlier window point no
        // longer lies on the beam.
        const view_point at = plan.camera().to_window((i + j) * 0.5);
        QTest::mouseClick(&plan, Qt::LeftButton, {}, QPoint(static_cast<int>(at.x), static_cast<int>(at.y)));
        QApplication::processEvents();
        ASSERT_EQ(frame.selection().size(), 1u);
        // The click picks a beam of some story at that place; the one
        // described is the one picked.
        beam = dynamic_cast<CKT_Beam_RC*>(frame.selection().front());
        ASSERT_NE(beam, nullptr);
        ASSERT_TRUE(design_run_beam_designed(*beam));
        QTreeWidget* info = frame.info();
        CString method;
        beam->get_design_method(&method);
        EXPECT_EQ(row(info, QStringLiteral("設計方法")), QString::fromUtf8(method.GetString()));
        EXPECT_NE(row(info, QStringLiteral("設計方法")), QStringLiteral("未設計"));
        EXPECT_TRUE(row(info, QStringLiteral("設計上層筋 (左/中/右)")).contains(QLatin1Char('#')))
            << row(info, QStringLiteral("設計上層筋 (左/中/右)")).toStdString();
        EXPECT_TRUE(row(info, QStringLiteral("設計下層筋 (左/中/右)")).contains(QLatin1Char('#')));
        EXPECT_TRUE(row(info, QStringLiteral("設計箍筋 (左/中/右)")).contains(QLatin1Char('@')))
            << row(info, QStringLiteral("設計箍筋 (左/中/右)")).toStdString();
        // The row must exist and be empty. A missing row would read "<no row>" and fail.
        EXPECT_EQ(row(info, QStringLiteral("NG 原因")), QString());
        app_test::screenshot(frame, "forces-beam-properties.png");
    }
    {
        SCOPED_TRACE("a member that failed names its reason");
        CKT_Beam_RC* failed = nullptr;
        // There is no break, so the last beam with a reason is taken. If no beam is both
        // undesigned and given a status text, there is nothing to compare and the step passes.
        for (CKT_Beam_RC* b : rc_beams)
            if (!design_run_beam_designed(*b) && !b->get_status_text().IsEmpty()) failed = b;
        if (failed) {
            frame.tree()->select_record(failed, false);
            QApplication::processEvents();
            // The pane shows the reason without surrounding blanks, so the beam's own text is
            // trimmed before comparing.
            EXPECT_EQ(row(frame.info(), QStringLiteral("NG 原因")),
                      QString::fromUtf8(failed->get_status_text().GetString()).trimmed());
        }
    }
    {
        SCOPED_TRACE("strong column/weak beam, run with its defaults from its menu");
        g_boxes.clear();
        QMenu* menu = module_menu(frame, "Column_RC");
        ASSERT_NE(menu, nullptr);
        QAction* scwb = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == QLatin1String("RC.Ductile.check.sColumn.wBeam")) scwb = a;
        choose(frame, menu, scwb);
        ASSERT_TRUE(frame.shows_dialog());
        for (const char* sense : {"1.6 構架正向", "1.7 構架逆向"}) {
            QCheckBox* box = grid_checkbox(grid, QString::fromUtf8(sense));
            ASSERT_NE(box, nullptr) << sense;
            EXPECT_TRUE(box->isChecked()) << sense;
        }
        app_test::screenshot(frame, "dialogs-scwb.png");
        QPushButton* run = grid.button(200);
        ASSERT_NE(run, nullptr);
        QTest::mouseClick(run, Qt::LeftButton);
        // Waits for the report file and not for a message, because the file is what the checks
        // below read.
        ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(folder / "tmp-Check_sColumn_wBeam.txt"); }))
            << ::testing::PrintToString(g_boxes);
        QApplication::processEvents();
        // The model has no beam drawings yet: no joint can be rated by drawn
        // bars, the report says so frame by frame and the run says it
        // checked nothing (not a run that found no NG).
        EXPECT_TRUE(any_box_with("NG: 強柱弱梁檢核: 沒有核算任何接頭")) << ::testing::PrintToString(g_boxes);
        const std::string report = read_file(folder / "tmp-Check_sColumn_wBeam.txt");
        EXPECT_NE(report.find("正向(+) 檢核, 逆向(-) 檢核"), std::string::npos) << report.substr(0, 600);
        QPushButton* leave = grid.button(202);
        if (leave) QTest::mouseClick(leave, Qt::LeftButton);
        QApplication::processEvents();
    }
    {
        SCOPED_TRACE("the stories ticked are kept with their model");
        // A failed ASSERT inside this lambda ends the lambda only; the step itself goes on.
        auto open_beam_design = [&] {
            choose(frame, module_menu(frame, "Beam_RC"), module_action(frame, "Beam_RC", QStringLiteral("全棟梁設計")));
            ASSERT_TRUE(frame.shows_dialog());
        };
        // Serves the pending events after the click, so the dialog is closed before another one is
        // opened.
        auto leave = [&] {
            if (QPushButton* b = grid.button(202)) QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
        };
        // On the demo, 3F alone is run.
        g_boxes.clear();
        open_beam_design();
        // A click reverses a tick, so this leaves the stories unticked only because they all start
        // ticked. Names the dialog does not list are skipped, as click_story would fail on them.
        for (const char* story : {"4F", "2F", "RF"})
            if (story_ticks(grid).count(story)) click_story(grid, story);
        std::map<std::string, bool> ticks = story_ticks(grid);
        // Without a 3F row the loop below could pass with every story unticked, so its presence is
        // demanded first.
        ASSERT_TRUE(ticks.count("3F"));
        for (const auto& [story, ticked] : ticks) EXPECT_EQ(ticked, story == "3F") << story;
        QTest::mouseClick(grid.button(200), Qt::LeftButton);
        ASSERT_TRUE(wait_for([] { return any_box_with("設計完成"); }));
        leave();
        // The demo again: 3F alone.
        open_beam_design();
        for (const auto& [story, ticked] : story_ticks(grid)) EXPECT_EQ(ticked, story == "3F") << story;
        leave();
        // Another model with the same story names starts with every story.
        const std::filesystem::path other = tmp.file("other");
        std::filesystem::create_directories(other);
        // The copies have the same file names and story names and differ only in their folder.
        // Ticks remembered by story or file name alone would carry over and show up here.
        std::filesystem::copy_file(e2k, other / "demo.e2k");
        std::filesystem::copy_file(s3d, other / "demo.s3d");
        // Leaves no unsaved changes in the first model that could stand in the way of opening the
        // second.
        doc.SetModifiedFlag(false);
        answer_file_dialog(QString::fromStdString((other / "demo.e2k").string()));
        open->trigger();
        // Fetched again because the document now holds another building. The pointers gathered
        // from the first model, its beams and floors among them, are not to be used from here on.
        auto* second = dynamic_cast<CKT_Building*>(doc.get_database());
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(std::filesystem::canonical(second->get_filepath().str()), std::filesystem::canonical(other));
        doc.SetModifiedFlag(false);
        answer_file_dialog(QString::fromStdString((other / "demo.s3d").string()));
        open->trigger();
        // The forces went into the second model, so its design dialog opens under the same
        // conditions as the first one's did.
        ASSERT_EQ(second->get_database_channel()->get_forcefile_array().size(), 1u);
        g_boxes.clear();
        open_beam_design();
        // The map is read afresh from the new dialog. Four ticked rows show that the choice of 3F
        // alone stayed with the first model.
        ticks = story_ticks(grid);
        EXPECT_EQ(ticks.size(), 4u);
        for (const auto& [story, ticked] : ticks) EXPECT_TRUE(ticked) << story;
        app_test::screenshot(frame, "dialogs-beam-design-second-model.png");
        leave();
        EXPECT_FALSE(any_box_with("NG")) << ::testing::PrintToString(g_boxes);
    }
    // The document is left unmodified, so closing the application finds no changes to save.
    doc.SetModifiedFlag(false);
}

int main(int argc, char** argv) {
    // Qt's own file dialog, which the test answers as a user would.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Qt allows one application object per process, and it must exist before any widget does. It
    // is therefore made here, ahead of the tests, and outlives them all.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
