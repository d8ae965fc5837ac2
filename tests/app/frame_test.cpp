// The main window without its OpenGL views: the document and its files, the
// model tree and its context menus, the modules' menus and toolbars, the
// slider window, the single-instance check and the program's start-up.
#include <gtest/gtest.h>

#include <QtEndian>

#include <QScreen>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <clocale>

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QApplication>
#include <QDir>
#include <QSysInfo>
#include <QKeyEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>
#include <atomic>
#include <functional>
#include <filesystem>
#include <thread>

#include "CApplicationKT_VORN.h"
#include "CDocumentKT_VORN.h"
#include "CFrameWndKT_VORN.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CRecord.h"
#include "CRecordTreeView.h"
#include "CSimulateWnd.h"
#include "CArchive.h"
#include "CFileDialog.h"
#include "CMemFile.h"
#include "CVORN_MenuItem.h"
#include "record_properties.h"
#include "model_builder.h"
#include "KTUI_profile.h"
#include "KTUI_profile_path.h"
#include "KTUI_main_window.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "app_test_support.h"
#include "gui_progress_sink.h"
#include "property_grid.h"
#include "record_tree_view.h"
#include "single_instance.h"
#include "temp_dir.h"

using app_test::CCmd3_AppTest_File;

namespace {

using app_test::serve_until;

QStringList child_labels(record_tree_view& tree, CRecord* record) {
    QStringList labels;
    const QModelIndex parent = tree.index_of(record);
    for (int i = 0; i < tree.model()->rowCount(parent); ++i)
        labels << tree.model()->index(i, 0, parent).data().toString();
    return labels;
}

std::string last_box() {
    const auto records = vorn::MessageService::get().records();
    return records.empty() ? std::string() : records.back().text;
}

struct FrameTest : ::testing::Test {
    void SetUp() override {
        profile = std::make_unique<app_test::profile_scope>(tmp.file("VORN_TALM.ini"));
        vorn::MessageService::get().reset();
        CKTUI_Manager::get()->clear_records();
        CCmd3_AppTest_File::calls.clear();
        CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
        frame = std::make_unique<CFrameWndKT_VORN>(doc, false);
        ASSERT_TRUE(doc.OnNewDocument());
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        frame.reset();
    }

    vorn_test::TempDir tmp;
    std::unique_ptr<app_test::profile_scope> profile;
    CDocumentKT_VORN doc;
    std::unique_ptr<CFrameWndKT_VORN> frame;
};

// A record whose menu offers a command of the test module.
class menu_record : public CRecord {
public:
    long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) override {
        CRecord::Menuitem_append(manager, items);
        items.emplace_back("測試指令", "CCmd3_AppTest_Menu", "k=v;");
        items.emplace_back("未載入", "no.such.command");
        items.emplace_back("del", "del2", "dlg.LineWidth=yes;");
        return 0;
    }
};

CRecord* named(CRecord* r, const char* name) {
    r->set_name(name);
    return r;
}

}  // namespace

TEST_F(FrameTest, ANewDocumentShowsTheBuildingInTheTree) {
    record_tree_view& tree = *frame->tree();
    CRecord* building = doc.get_database();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(CKTUI_Manager::get()->get_database(), building);
    EXPECT_EQ(tree.root(), building);
    // The model's own lists in the engineer's words (the files keep their names).
    EXPECT_EQ(tree.label_of(building), QStringLiteral("建築物"));
    EXPECT_EQ(child_labels(tree, building),
              QStringList({"材料 0", "樓層 0", "構架 0", "節點 0", "桿件斷面 0", "板殼斷面 0", "梁配筋圖 0",
                           "柱配筋圖 0", "工作平面 0", "其他 0"}));
    EXPECT_EQ(static_cast<CKT_Building*>(building)->get_Floors().get_name(), "Floors");
    // The property pane names them as the tree does; a record the engineer
    // named keeps its name.
    CRecord& floors = static_cast<CKT_Building*>(building)->get_Floors();
    for (const auto& [record, shown] : std::vector<std::pair<CRecord*, QString>>{
             {building, QStringLiteral("建築物")}, {&floors, QStringLiteral("樓層")}}) {
        const property_rows rows = record_properties(record);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), std::make_pair(QStringLiteral("名稱"), shown));
    }
    EXPECT_EQ(building->get_name(), "Building");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("未命名[*] - VORN_TALM"));

    // Another new document is another building.
    const ULONGLONG first = building->get_serial();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(CRecord::find_live(first), nullptr);
    EXPECT_EQ(tree.root(), doc.get_database());
}

TEST_F(FrameTest, FileCommandsAreReportedMissingThenGetThePathWhole) {
    // Before any module provides them.
    if (!CDocumentKT_VORN::command_available("Import_VORN_TALM")) {
        const std::string model = tmp.file("model.TALM");
        vorn_test::write_bytes(model, "x");
        EXPECT_FALSE(doc.OnOpenDocument(model.c_str()));
        EXPECT_NE(last_box().find("Import_VORN_TALM"), std::string::npos) << last_box();
        EXPECT_NE(last_box().find("沒有載入"), std::string::npos) << last_box();
        EXPECT_TRUE(CCmd3_AppTest_File::calls.empty());
    }
    app_test::CKTUI_Member_AppTest::get().register_file_commands();

    // A name that would change the command's arguments if pasted into its text.
    const std::string path = tmp.file("my model;binary=no;.TALM");
    vorn_test::write_bytes(path, "x");
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(CCmd3_AppTest_File::calls.size(), 1u);
    EXPECT_EQ(CCmd3_AppTest_File::calls[0].command, "Import_VORN_TALM");
    EXPECT_EQ(CCmd3_AppTest_File::calls[0].args, "");
    EXPECT_EQ(CCmd3_AppTest_File::calls[0].path, path);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("my model;binary=no;.TALM[*] - VORN_TALM"));
    EXPECT_EQ(ini_read("VORN.APPS", "File1"), path);
    ASSERT_EQ(frame->recent_file_actions().size(), 1u);
    // The story the open command read is in the tree.
    auto* building = static_cast<CKT_Building*>(doc.get_database());
    frame->tree()->expand(frame->tree()->index_of(&building->get_Floors()));
    EXPECT_EQ(child_labels(*frame->tree(), &building->get_Floors()), QStringList({"1F"}));

    // Saving: a failure keeps the document changed and says why.
    doc.SetModifiedFlag(true);
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::fail;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NE(last_box().find("the disk is full"), std::string::npos) << last_box();
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().command, "Export_VORN_TALM");
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().args, "binary=yes;");
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().path, path);
    // A command that reports nothing has not saved either.
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::say_nothing;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_TRUE(doc.IsModified());
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    // Saves are told in the output pane, the failed ones as such.
    const QString out = frame->output()->toPlainText();
    EXPECT_NE(out.indexOf(QStringLiteral("存檔 %1 (").arg(QString::fromStdString(path))), -1) << out.toStdString();
    EXPECT_NE(out.indexOf(QStringLiteral("存檔 %1 失敗").arg(QString::fromStdString(path))), -1) << out.toStdString();

    // Only the types whose command is loaded are offered: not the DXF plan.
    const auto types = CFrameWndKT_VORN::save_types();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].label, "VORN_TALM-BINARY");
    EXPECT_EQ(types[1].label, "VORN_TALM-ASCII");
    // Opening: the model file and the ETABS text model, nothing that would
    // fail with "not loaded".
    const auto opens = CFrameWndKT_VORN::open_types();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].command, "Import_VORN_TALM");
    EXPECT_EQ(opens[1].command, "Import_ETABS_Text");
    // Save as the text form writes a copy: the document keeps its model file
    // and its changes, so the next save writes the model file again.
    const std::string text_path = tmp.file("copy of model.TALM");
    doc.SetModifiedFlag(true);
    EXPECT_EQ(frame->save_file_as(QString::fromStdString(text_path), types[1]), 1);
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().args, "binary=no;");
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().path, text_path);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().args, "binary=yes;");
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().path, path);
    // The text form never goes over the model's own file.
    const size_t before = CCmd3_AppTest_File::calls.size();
    EXPECT_NE(frame->save_file_as(QString::fromStdString(path), types[1]), 1);
    EXPECT_EQ(CCmd3_AppTest_File::calls.size(), before);
    EXPECT_NE(last_box().find("另存的副本不能蓋過它"), std::string::npos) << last_box();
    // Save as the model file moves the document there.
    const std::string moved = tmp.file("moved.TALM");
    doc.SetModifiedFlag(true);
    EXPECT_EQ(frame->save_file_as(QString::fromStdString(moved), types[0]), 1);
    EXPECT_EQ(doc.GetPathName(), moved);
    EXPECT_FALSE(doc.IsModified());
    // An export whose command no module provides changes nothing.
    const auto dxf = vorn::startup::parse_file_save_row(vorn::startup::file_save_rows()[2].text);
    ASSERT_TRUE(dxf);
    EXPECT_NE(frame->save_file_as(QString::fromStdString(tmp.file("plan.DXF")), *dxf), 1);
    EXPECT_NE(last_box().find("DXFO_2D_Plane_XOY"), std::string::npos) << last_box();
    EXPECT_EQ(doc.GetPathName(), moved);

    // Another program's model: the document has no file of its own then.
    const std::string e2k = tmp.file("tower.e2k");
    vorn_test::write_bytes(e2k, "x");
    EXPECT_TRUE(frame->open_file_as(QString::fromStdString(e2k), opens[1]));
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().command, "Import_ETABS_Text");
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().path, e2k);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_TRUE(doc.IsModified());
}

// Saved under another name, the model's file is the new one: what its
// reports name as the model; a failed save or a copy of another type leaves
// it as it was.
TEST_F(FrameTest, SaveAsMakesTheNewFileTheModelsFile) {
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    const std::string opened = tmp.file("opened.TALM"), saved = tmp.file("saved as.TALM");
    vorn_test::write_bytes(opened, "x");
    ASSERT_TRUE(doc.OnOpenDocument(opened.c_str()));
    auto* building = static_cast<CKT_Building*>(doc.get_database());
    building->set_model_path(opened.c_str());
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::fail;
    EXPECT_FALSE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(building->get_model_path(), CString(opened.c_str()));
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    EXPECT_TRUE(doc.save_as_type(tmp.file("copy.txt").c_str(), "Export_VORN_TALM", "binary=no;"));
    EXPECT_EQ(building->get_model_path(), CString(opened.c_str()));
    ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(doc.GetPathName(), saved);
    EXPECT_EQ(building->get_model_path(), CString(saved.c_str()));
}

TEST_F(FrameTest, AFailedOpenKeepsTheBuildingItsFileAndItsChangedState) {
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    const std::string good = tmp.file("good.TALM");
    vorn_test::write_bytes(good, "x");
    ASSERT_TRUE(doc.OnOpenDocument(good.c_str()));
    CRecord* building = doc.get_database();
    doc.SetModifiedFlag(true);
    const size_t recent = frame->recent_file_actions().size();

    // The command fails after reading part of the file: none of it shows.
    const std::string broken = tmp.file("broken.TALM");
    vorn_test::write_bytes(broken, "damaged");
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::fail;
    EXPECT_FALSE(doc.OnOpenDocument(broken.c_str()));
    EXPECT_NE(last_box().find("broken.TALM"), std::string::npos) << last_box();
    EXPECT_NE(last_box().find("the disk is full"), std::string::npos) << last_box();
    EXPECT_EQ(doc.get_database(), building);
    EXPECT_EQ(CKTUI_Manager::get()->get_database(), building);
    EXPECT_EQ(frame->tree()->root(), building);
    auto* floors = &static_cast<CKT_Building*>(building)->get_Floors();
    frame->tree()->expand(frame->tree()->index_of(floors));
    EXPECT_EQ(child_labels(*frame->tree(), floors), QStringList({"1F"}));
    EXPECT_EQ(doc.GetPathName(), good);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(frame->recent_file_actions().size(), recent);
    // An import that fails leaves it all as well.
    const auto etabs = CFrameWndKT_VORN::open_types().back();
    ASSERT_EQ(etabs.command, "Import_ETABS_Text");
    EXPECT_FALSE(frame->open_file_as(QString::fromStdString(broken), etabs));
    EXPECT_EQ(doc.get_database(), building);
    EXPECT_EQ(doc.GetPathName(), good);
    EXPECT_TRUE(doc.IsModified());

    // A file that is not there, or a folder: named with the reason, and no
    // command runs.
    const size_t calls = CCmd3_AppTest_File::calls.size();
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{tmp.file("moved away.TALM"), "no such file"}, Case{tmp.path().string(), "is a folder"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(frame->open_path(QString::fromStdString(c.path)));
        EXPECT_NE(last_box().find(c.path), std::string::npos) << last_box();
        EXPECT_NE(last_box().find(c.reason), std::string::npos) << last_box();
    }
    EXPECT_EQ(CCmd3_AppTest_File::calls.size(), calls);
    EXPECT_EQ(doc.get_database(), building);

    // The output pane tells what each open did and how long it took.
    EXPECT_NE(frame->output()->toPlainText().indexOf(QStringLiteral("失敗")), -1);
}

TEST_F(FrameTest, AnEtabsTextModelGivenAsAFileIsImported) {
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    for (const char* name : {"tower.e2k", "TOWER.E2K", "tower.$et"}) {
        SCOPED_TRACE(name);
        const std::string path = tmp.file(name);
        vorn_test::write_bytes(path, "x");
        EXPECT_TRUE(frame->open_path(QString::fromStdString(path)));
        EXPECT_EQ(CCmd3_AppTest_File::calls.back().command, "Import_ETABS_Text");
        EXPECT_EQ(CCmd3_AppTest_File::calls.back().path, path);
        EXPECT_TRUE(doc.GetPathName().IsEmpty());
    }
    const std::string model = tmp.file("tower.TALM");
    vorn_test::write_bytes(model, "x");
    EXPECT_TRUE(frame->open_path(QString::fromStdString(model)));
    EXPECT_EQ(CCmd3_AppTest_File::calls.back().command, "Import_VORN_TALM");
    EXPECT_EQ(doc.GetPathName(), model);
}

namespace {

// Answers the next file dialog as a user does: the name typed into its field
// ("\"a\" \"b\"" for several) and accepted, or the dialog cancelled (an
// empty name). Before answering, seen gets the dialog.
struct file_dialog_answer {
    explicit file_dialog_answer(QString typed, std::function<void(QFileDialog&)> seen = {})
        : m_typed(std::move(typed)), m_seen(std::move(seen)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            m_timer.stop();
            answered = true;
            if (m_seen) m_seen(*dialog);
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (m_typed.isEmpty() || !field) {
                dialog->reject();
                return;
            }
            field->setText(m_typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        m_timer.start();
    }
    bool answered = false;

private:
    QString m_typed;
    std::function<void(QFileDialog&)> m_seen;
    QTimer m_timer;
};

}  // namespace

// The files a command asks for itself are chosen in the program's file
// dialog: the command's filter and title, the model's folder (an imported
// model's: its file's), several files where it takes several; Save As
// proposes an imported model under its own name; the File menu's dialog
// opens in the model's folder.
TEST_F(FrameTest, ACommandsOwnFileRequestIsChosenInTheModelsFolder) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    const std::filesystem::path folder = tmp.path() / "tower files";
    std::filesystem::create_directories(folder);
    const std::string e2k = (folder / "tower.e2k").string();
    vorn_test::write_bytes(e2k, "x");
    for (const char* name : {"a-beam.txt", "b-beam.txt"}) vorn_test::write_bytes((folder / name).string(), "x");
    const auto etabs = CFrameWndKT_VORN::open_types().back();
    ASSERT_EQ(etabs.command, "Import_ETABS_Text");
    ASSERT_TRUE(frame->open_file_as(QString::fromStdString(e2k), etabs));
    const QString model_folder = QString::fromStdString(folder.string());

    {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "RC Beam Input(*beam*.txt)|*beam*.txt|");
        dialog.m_ofn.lpstrTitle = "比對配筋檔";
        QString directory, title;
        QStringList filters;
        file_dialog_answer answer(QStringLiteral("a-beam.txt"), [&](QFileDialog& d) {
            directory = d.directory().absolutePath();
            filters = d.nameFilters();
            title = d.windowTitle();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(directory, model_folder);
        EXPECT_EQ(filters, QStringList({QStringLiteral("RC Beam Input (*beam*.txt)")}));
        EXPECT_EQ(title, QStringLiteral("比對配筋檔"));
        EXPECT_EQ(dialog.GetPathName(), (folder / "a-beam.txt").string());
    }
    {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                           "RC Beam Input(*beam*.txt)|*beam*.txt|All|*.*||");
        file_dialog_answer answer(QStringLiteral("\"a-beam.txt\" \"b-beam.txt\""));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(dialog.GetPathNames().size(), 2u);
        EXPECT_EQ(dialog.GetPathNames()[0], (folder / "a-beam.txt").string());
        EXPECT_EQ(dialog.GetPathNames()[1], (folder / "b-beam.txt").string());
    }
    {
        // A save names its file; cancelled, nothing is chosen.
        CFileDialog dialog(FALSE, "dxf", "plan.dxf", 0, "DXF(*.dxf)|*.dxf|");
        QStringList proposed;
        file_dialog_answer answer(QString(), [&](QFileDialog& d) { proposed = d.selectedFiles(); });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(proposed, QStringList({QDir(model_folder).filePath(QStringLiteral("plan.dxf"))}));
    }
    {
        // Save As proposes the imported model's name as a model file.
        QStringList proposed;
        file_dialog_answer answer(QString(), [&](QFileDialog& d) { proposed = d.selectedFiles(); });
        EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD(KTUI_CMD_FILE_SAVE_AS_DIALOG), 0);
        EXPECT_EQ(proposed, QStringList({QDir(model_folder).filePath(QStringLiteral("tower.TALM"))}));
    }
    {
        // File > Open, in the model's folder.
        QString directory;
        file_dialog_answer answer(QString(), [&](QFileDialog& d) { directory = d.directory().absolutePath(); });
        EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD(KTUI_CMD_FILE_OPEN_DIALOG), 0);
        EXPECT_EQ(directory, model_folder);
    }
}

TEST_F(FrameTest, BrowsingTheTreeLeavesTheModelUnchanged) {
    record_tree_view& tree = *frame->tree();
    auto* building = static_cast<CKT_Building*>(doc.get_database());
    auto* story = new CKT_Floor;
    story->set_name("1F");
    building->add_record(story);
    CRecord* floors = &building->get_Floors();
    ASSERT_TRUE(tree.select_record(story, false));
    EXPECT_EQ(frame->selection(), std::vector<CRecord*>{story});
    EXPECT_FALSE(frame->shows_dialog());

    auto labels = [&](CRecord* r) {
        QStringList out;
        for (const CVORN_MenuItem& item : tree.menu_items(r)) out << QString::fromUtf8(item.mo_Label.GetString());
        return out;
    };
    // Proper labels, no empty row but the separator's, the expand entry by state.
    // (The story's own items follow the browsing ones.)
    const QStringList story_menu = labels(story);
    EXPECT_EQ(story_menu.mid(2, 3), QStringList({"展開", "只顯示選取項", "隱藏選取項"}));
    EXPECT_FALSE(story_menu[0].isEmpty());
    EXPECT_EQ(labels(floors)[2], QStringLiteral("收斂"));  // opened by select_record

    struct Case {
        CRecord* record;
        const char* label;
    };
    for (const Case& c : {Case{floors, "收斂"}, Case{floors, "展開"}, Case{story, "只顯示選取項"},
                          Case{story, "隱藏選取項"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(tree.run_menu_item(c.record, QString::fromUtf8(c.label)), KTUI_CMD_FAILED);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(frame->isWindowModified());
    }
    EXPECT_FALSE(story->is_visible());
}

TEST_F(FrameTest, TheViewMenuBringsBackClosedDocksAndTheLayoutIsRemembered) {
    auto dock_named = [](CFrameWndKT_VORN& f, const QString& title) {
        for (QDockWidget* d : f.findChildren<QDockWidget*>())
            if (d->windowTitle() == title) return d;
        return static_cast<QDockWidget*>(nullptr);
    };
    QDockWidget* output = dock_named(*frame, QStringLiteral("輸出"));
    ASSERT_NE(output, nullptr);
    QAction* toggle = nullptr;
    for (QAction* a : frame->view_menu()->actions())
        if (a->text() == QStringLiteral("輸出")) toggle = a;
    ASSERT_NE(toggle, nullptr);
    output->close();
    EXPECT_TRUE(output->isHidden());
    toggle->trigger();
    EXPECT_FALSE(output->isHidden());
    // Opened again and again, the menu shows the docks' own toggles and
    // leaves them the docks'.
    for (int k = 0; k < 3; ++k) emit frame->view_menu()->aboutToShow();
    EXPECT_TRUE(frame->view_menu()->actions().contains(output->toggleViewAction()));
    EXPECT_EQ(output->toggleViewAction()->parent(), output);

    // Closed when the window closes, closed when it comes back.
    output->close();
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(ini_read("MainFrame", "State").IsEmpty());
    CDocumentKT_VORN other_doc;
    CFrameWndKT_VORN again(other_doc, false);
    // The layout comes back with the start-up message, once the bars exist.
    CKTUI_Messenger started(1, 0);
    ASSERT_EQ(again.process_message(started), 1);
    QDockWidget* restored = dock_named(again, QStringLiteral("輸出"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isHidden());
    EXPECT_FALSE(dock_named(again, QStringLiteral("模型"))->isHidden());
}

// A start whose window was maximised, then restarts: the modules' toolbars
// come back where they were left (the layout is restored once they exist),
// and none lies over the menu bar.
TEST_F(FrameTest, TheToolbarsComeBackWhereTheyWereAfterAMaximisedStart) {
    app_test::CKTUI_Member_AppTest::get();
    auto module_bar = [](CFrameWndKT_VORN& f) {
        for (QToolBar* t : f.module_toolbars())
            if (t->windowTitle() == QStringLiteral("測試工具")) return t;
        return static_cast<QToolBar*>(nullptr);
    };
    auto menus_free = [](CFrameWndKT_VORN& f) {
        const QRect menus(f.menuBar()->mapToGlobal(QPoint(0, 0)), f.menuBar()->size());
        for (QToolBar* t : f.findChildren<QToolBar*>())
            if (t->isVisible() && QRect(t->mapToGlobal(QPoint(0, 0)), t->size()).intersects(menus)) return false;
        return true;
    };
    frame->showMaximized();
    CKTUI_Messenger started(1, 0);
    ASSERT_EQ(frame->process_message(started), 1);
    QToolBar* bar = module_bar(*frame);
    ASSERT_NE(bar, nullptr);
    frame->addToolBar(Qt::LeftToolBarArea, bar);
    QApplication::processEvents();
    ASSERT_TRUE(frame->close());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        CDocumentKT_VORN other_doc;
        CFrameWndKT_VORN again(other_doc, false);
        again.show();
        CKTUI_Messenger again_started(1, 0);
        ASSERT_EQ(again.process_message(again_started), 1);
        QApplication::processEvents();
        QToolBar* restored = module_bar(again);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(again.toolBarArea(restored), Qt::LeftToolBarArea);
        EXPECT_TRUE(again.isMaximized());
        EXPECT_TRUE(menus_free(again));
        ASSERT_TRUE(again.close());
    }
}

// A window is placed on the room its screen gives it, whatever the screen
// it was saved on: never larger, never partly off it.
TEST(WindowOnScreen, IsFittedOntoTheRoomOfItsScreen) {
    const QRect room(0, 24, 1024, 744);
    struct fit_case {
        const char* what;
        QRect wanted;
        QRect fitted;
    };
    const fit_case cases[] = {
        {"inside stays", QRect(100, 100, 800, 560), QRect(100, 100, 800, 560)},
        {"the default on 1024x768", QRect(0, 0, 1280, 860), QRect(0, 24, 1024, 744)},
        {"past the right and bottom edges, moved on", QRect(1000, 450, 800, 560), QRect(224, 208, 800, 560)},
        {"off to the left and above, moved on", QRect(-300, -50, 400, 300), QRect(0, 24, 400, 300)},
        {"larger and off, made smaller", QRect(1900, 1000, 2000, 1200), QRect(0, 24, 1024, 744)},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CFrameWndKT_VORN::fitted_window(c.wanted, room), c.fitted);
    }
}

// The window saved on another screen (wider, the window larger than this
// screen and partly off it; or maximised) starts inside this one, and
// maximised stays maximised. Qt refuses such a saved geometry itself.
TEST_F(FrameTest, AWindowSavedOnAnotherScreenStartsInsideThisOne) {
    QScreen* here = frame->screen();
    ASSERT_NE(here, nullptr);
    const QRect room = here->availableGeometry();
    // A fresh profile: the window fits.
    EXPECT_TRUE(room.contains(frame->geometry())) << frame->geometry().width() << "x" << frame->geometry().height();
    auto saved_on_wider_screen = [&](bool maximised) {
        QWidget other;
        other.setGeometry(room.width() - 100, room.height() / 2, room.width() + 300, room.height() + 200);
        if (maximised) other.setWindowState(Qt::WindowMaximized);
        QByteArray saved = other.saveGeometry();
        // The screen's width as written by a screen about twice as wide.
        const qsizetype at = 4 + 2 + 2 + 16 + 16 + 4 + 1 + 1;
        EXPECT_GE(saved.size(), at + 4);
        qToBigEndian<qint32>(here->geometry().width() * 15 / 8, saved.data() + at);
        return saved;
    };
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "a window");
        const CString path = vorn::application_profile_path().string().c_str();
        WritePrivateProfileStringKT("MainFrame", "Geometry", saved_on_wider_screen(maximised).toHex().constData(), path);
        CDocumentKT_VORN other_doc;
        CFrameWndKT_VORN again(other_doc, false);
        CKTUI_Messenger started(1, 0);
        ASSERT_EQ(again.process_message(started), 1);
        again.show();
        QApplication::processEvents();
        EXPECT_EQ(again.isMaximized(), maximised);
        EXPECT_TRUE(room.contains(again.frameGeometry()))
            << again.frameGeometry().x() << "," << again.frameGeometry().y() << " " << again.frameGeometry().width()
            << "x" << again.frameGeometry().height() << " on " << room.width() << "x" << room.height();
        EXPECT_FALSE(again.output()->toPlainText().contains(QStringLiteral("無法套用")))
            << again.output()->toPlainText().toStdString();
        EXPECT_FALSE(ini_read("MainFrame", "Geometry").IsEmpty());
        again.hide();
    }
}

TEST_F(FrameTest, TheFileMenuAndTheOutputPane) {
    QStringList captions;
    for (QAction* a : frame->file_menu()->actions())
        if (!a->isSeparator() && !a->menu()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"&N開新檔", "&O開舊檔...", "&S存檔", "&A另存新檔...", "&x離開"}));
    EXPECT_EQ(frame->file_menu()->actions()[0]->shortcut(), QKeySequence(QKeySequence::New));

    // Texts for the output pane, from the GUI thread and from a worker.
    CKTUI_Manager::get()->KTUI_output_strings("story 1F ", "done\n");
    std::thread worker([] { CKTUI_Manager::get()->KTUI_output_strings("from a worker\n"); });
    worker.join();
    QApplication::processEvents();
    EXPECT_EQ(frame->output()->toPlainText(), QStringLiteral("story 1F done\nfrom a worker\n"));
}

TEST_F(FrameTest, ModuleMenusAndToolbarsRunTheirCommands) {
    app_test::CKTUI_Member_AppTest::get();
    CKTUI_Messenger started(1, 0);
    EXPECT_EQ(frame->process_message(started), 1);
    QMenu* menu = nullptr;
    for (QMenu* m : frame->module_menus())
        if (m->title() == QStringLiteral("測試")) menu = m;
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("格子"), QStringLiteral("apptest.idle")}));

    QToolBar* bar = nullptr;
    for (QToolBar* t : frame->module_toolbars())
        if (t->windowTitle() == QStringLiteral("測試工具")) bar = t;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_TRUE(bar->actions()[1]->isSeparator());

    menu->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(frame->grid()->dialog(), CKTUI_Manager::get()->active_command());
    EXPECT_NE(frame->grid()->dialog(), nullptr);
    EXPECT_TRUE(frame->shows_dialog());
    // The command has not said what it did until it ends; left with 離開
    // as it was opened, it has run nothing: the model is not marked changed.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(frame->grid()->press(202), "");
    QApplication::processEvents();
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(frame->shows_dialog());

    // A command that no module provides is reported, not run.
    EXPECT_EQ(frame->run_user_command("no.such.command"), KTUI_CMD_FAILED);
    EXPECT_NE(last_box().find("no.such.command"), std::string::npos) << last_box();
}

// Escape in the property pane, wherever the focus is in the dialog (a text
// being typed, a closed list), leaves the dialog and ends its command, as
// Escape in a view does.
TEST_F(FrameTest, EscapeInThePropertyPaneLeavesTheDialog) {
    app_test::CKTUI_Member_AppTest::get();
    CKTUI_Messenger started(1, 0);
    ASSERT_EQ(frame->process_message(started), 1);
    QMenu* menu = nullptr;
    for (QMenu* m : frame->module_menus())
        if (m->title() == QStringLiteral("測試")) menu = m;
    ASSERT_NE(menu, nullptr);
    const auto editor_of = [this](long app_test::CCmd3_AppTest_Grid::*row) -> QWidget* {
        auto* cmd = app_test::CCmd3_AppTest_Grid::running;
        return cmd ? frame->grid()->editor(cmd->*row) : nullptr;
    };
    for (long app_test::CCmd3_AppTest_Grid::*row :
         {&app_test::CCmd3_AppTest_Grid::ml_FloorsRow, &app_test::CCmd3_AppTest_Grid::ml_KindRow}) {
        menu->actions()[0]->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(frame->shows_dialog());
        QWidget* editor = editor_of(row);
        ASSERT_NE(editor, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
        QApplication::processEvents();
        EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
        EXPECT_FALSE(frame->shows_dialog());
    }
}

// A check's failing members only: their nodes, the nodes above them
// (opened, a collapsed one built) and below them show, the rest is hidden
// until the list is empty again or the model is replaced.
TEST(RecordTree, ShowsOnlyTheRecordsACheckHandsIt) {
    record_tree_view tree;
    CRecord root;
    root.set_name("root");
    CRecord* story = named(new CRecord, "2F");
    story->set_TreeNodeType(TREENODE_COLLAPSED1 | TREENODE_CONTAINER);
    root.add_record(story);
    CRecord* ok = named(new CRecord, "B1");
    CRecord* ng = named(new CRecord, "B2");
    story->add_record(ok);
    story->add_record(ng);
    CRecord* bars = named(new CRecord, "bars");
    ng->add_record(bars);
    CRecord* other = named(new CRecord, "3F");
    root.add_record(other);
    tree.set_root(&root);
    auto hidden = [&](CRecord* r) {
        const QModelIndex i = tree.index_of(r);
        return !i.isValid() || tree.isRowHidden(i.row(), i.parent());
    };
    CRecordTreeView::get().show_only({ng});
    EXPECT_TRUE(tree.shows_only());
    EXPECT_FALSE(hidden(&root));
    EXPECT_FALSE(hidden(story));
    EXPECT_TRUE(tree.isExpanded(tree.index_of(story)));
    EXPECT_FALSE(hidden(ng));
    EXPECT_TRUE(hidden(ok));
    EXPECT_TRUE(hidden(other));
    tree.expand(tree.index_of(ng));
    EXPECT_FALSE(hidden(bars));
    // None: every node again.
    CRecordTreeView::get().show_only({});
    EXPECT_FALSE(tree.shows_only());
    for (CRecord* r : {story, ok, ng, other}) EXPECT_FALSE(hidden(r)) << r->get_name().GetString();
    // A new model shows all of it.
    CRecordTreeView::get().show_only({ng});
    tree.set_root(&root);
    EXPECT_FALSE(tree.shows_only());
    EXPECT_FALSE(hidden(other));
    tree.set_root(nullptr);
}

TEST(RecordTree, FollowsTheRecordsAndRunsTheirMenus) {
    CKTUI_Manager::get()->clear_records();
    app_test::CCmd3_AppTest_Menu::seen.clear();
    record_tree_view tree;
    menu_record root;
    root.set_name("root");
    root.add_record(named(new menu_record, "a"));
    CRecord* b = named(new CRecord, "b");
    root.add_record(b);
    tree.set_root(&root);
    EXPECT_EQ(child_labels(tree, &root), QStringList({"a", "b"}));

    CRecord* c = named(new menu_record, "c");
    root.ins_record(1, c);
    EXPECT_EQ(child_labels(tree, &root), QStringList({"a", "c", "b"}));
    CRecord::del_record(b);
    EXPECT_EQ(child_labels(tree, &root), QStringList({"a", "c"}));
    c->set_name("c2");
    c->node_draw_name(nullptr);
    EXPECT_EQ(tree.label_of(c), QStringLiteral("c2"));

    // A collapsed node builds its children when it is opened.
    CRecord* group = named(new CRecord, "group");
    group->set_TreeNodeType(TREENODE_COLLAPSED1 | TREENODE_CONTAINER);
    group->add_record(named(new CRecord, "inner"));
    root.add_record(group);
    EXPECT_EQ(tree.model()->rowCount(tree.index_of(group)), 1);  // a placeholder
    EXPECT_EQ(tree.record_at(tree.model()->index(0, 0, tree.index_of(group))), nullptr);
    tree.expand(tree.index_of(group));
    EXPECT_EQ(child_labels(tree, group), QStringList({"inner"}));
    EXPECT_TRUE(group->get_TreeNodeType() & TREENODE_EXPANDED1);

    // A record's own menu item: hide it.
    CRecord* a = root.get_children()[0];
    EXPECT_NE(tree.run_menu_item(a, QStringLiteral("隱藏選取項")), KTUI_CMD_FAILED);
    EXPECT_FALSE(a->is_visible());

    // A command item runs on the selected records.
    tree.selectionModel()->select(tree.index_of(a), QItemSelectionModel::Select);
    tree.selectionModel()->select(tree.index_of(c), QItemSelectionModel::Select);
    EXPECT_NE(tree.run_menu_item(a, QStringLiteral("測試指令")), KTUI_CMD_FAILED);
    ASSERT_EQ(app_test::CCmd3_AppTest_Menu::seen.size(), 1u);
    EXPECT_EQ(app_test::CCmd3_AppTest_Menu::seen[0], "k=v;|a,c2");
    EXPECT_EQ(tree.run_menu_item(a, QStringLiteral("no such item")), KTUI_CMD_FAILED);

    // An item whose command no module provides is grey and does not run.
    bool grey = false;
    for (const CVORN_MenuItem& item : tree.menu_items(c))
        if (item.mo_Command == "no.such.command") grey = item.is_grey();
    EXPECT_TRUE(grey);
    EXPECT_EQ(tree.run_menu_item(c, QStringLiteral("未載入")), KTUI_CMD_FAILED);
    // The members' "del" with its line-width dialog, which nothing here
    // runs, is left out rather than offered grey as if a module were missing.
    for (const CVORN_MenuItem& item : tree.menu_items(c)) EXPECT_NE(item.mo_Command, "del2");
    EXPECT_EQ(tree.run_menu_item(c, QStringLiteral("del")), KTUI_CMD_FAILED);

    // The expand entry follows the node: an open node offers closing it.
    auto expand_label = [&](CRecord* r) {
        for (const CVORN_MenuItem& item : tree.menu_items(r))
            if (item.mo_Command == "TreeNode_Expand2") return QString::fromUtf8(item.mo_Label.GetString());
        return QString();
    };
    EXPECT_EQ(expand_label(group), QStringLiteral("收斂"));
    EXPECT_EQ(tree.run_menu_item(group, QStringLiteral("收斂")), 1);
    EXPECT_FALSE(tree.isExpanded(tree.index_of(group)));
    EXPECT_EQ(expand_label(group), QStringLiteral("展開"));
    EXPECT_EQ(tree.run_menu_item(group, QStringLiteral("展開")), 1);
    EXPECT_TRUE(tree.isExpanded(tree.index_of(group)));
}

TEST(RecordTree, CallsFromAWorkerOnlyMarkTheTreeStale) {
    record_tree_view tree;
    CRecord root;
    root.set_name("root");
    tree.set_root(&root);
    std::thread worker([&] { root.add_record(named(new CRecord, "late")); });
    worker.join();
    EXPECT_TRUE(tree.is_stale());
    EXPECT_TRUE(child_labels(tree, &root).isEmpty());
    tree.rebuild_if_stale();
    EXPECT_EQ(child_labels(tree, &root), QStringList({"late"}));
}

TEST(SimulateWnd, OneMarkerAtTheThumbOnlyWhereItFits) {
    CSimulateWnd wnd;
    wnd.resize(400, 100);
    wnd.show();
    QApplication::processEvents();
    EXPECT_EQ(wnd.slider()->minimum(), 0);
    EXPECT_EQ(wnd.slider()->maximum(), 1000);
    EXPECT_EQ(wnd.slider()->pageStep(), 10);
    EXPECT_EQ(wnd.slider()->geometry(), QRect(0, 70, 400, 22));
    EXPECT_LT(wnd.first_thumb_x(), wnd.last_thumb_x());

    wnd.resize(420, 100);
    EXPECT_EQ(wnd.marker_x(), -1);  // until the next paint or scroll

    auto blue_columns = [&] {
        const QImage image = wnd.grab().toImage();
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, 30)) == CSimulateWnd::kMarkerColor) ++n;
        return n;
    };
    // The same place twice: still one marker, at the thumb.
    wnd.slider()->setValue(500);
    wnd.slider()->setValue(500);
    const QRect thumb = wnd.thumb_rect();
    EXPECT_EQ(wnd.marker_x(), thumb.left() + thumb.width() / 2);
    EXPECT_EQ(blue_columns(), 1);
    wnd.slider()->setValue(900);
    EXPECT_EQ(blue_columns(), 1);

    // Narrower than two thumbs: no marker.
    wnd.resize(wnd.thumb_rect().width(), 100);
    wnd.slider()->setValue(100);
    EXPECT_EQ(wnd.marker_x(), -1);
    EXPECT_EQ(blue_columns(), 0);
}

TEST(SingleInstance, ASecondStartBringsTheFirstWindowForward) {
    const QString name = QStringLiteral("VORN_TALM.test.%1.%2").arg(::getpid()).arg(std::rand());
    single_instance first(name);
    ASSERT_TRUE(first.acquire());
    single_instance second(name);
    EXPECT_FALSE(second.acquire());

    int requests = 0;
    QObject::connect(&first, &single_instance::activation_requested, [&] { ++requests; });
    auto ask = [&] {
        std::atomic<int> result{-1};
        std::thread asker([&] { result = second.activate_running(5000) ? 1 : 0; });
        serve_until([&] { return result.load() >= 0; });
        asker.join();
        return result.load();
    };
    // No window marked yet: the caller is left to ask the user.
    EXPECT_EQ(ask(), 0);
    QWidget window;
    first.mark_window(&window);
    EXPECT_EQ(ask(), 1);
    EXPECT_EQ(requests, 2);
}

TEST(SingleInstance, ASecondStartHandsItsFileToTheFirst) {
    const QString name = QStringLiteral("VORN_TALM.test.file.%1.%2").arg(::getpid()).arg(std::rand());
    single_instance first(name);
    ASSERT_TRUE(first.acquire());
    single_instance second(name);
    EXPECT_FALSE(second.acquire());
    QStringList opened;
    QObject::connect(&first, &single_instance::open_requested, [&](const QString& path) { opened << path; });
    auto hand = [&](const QString& path) {
        std::atomic<int> result{-1};
        std::thread asker([&] { result = second.send_file(path, 5000) ? 1 : 0; });
        serve_until([&] { return result.load() >= 0; });
        asker.join();
        return result.load();
    };
    // Without a window nothing can open it: the second start runs on its own.
    EXPECT_EQ(hand(QStringLiteral("/models/a.TALM")), 0);
    EXPECT_TRUE(opened.isEmpty());
    QWidget window;
    first.mark_window(&window);
    // Any name travels whole: blanks, Chinese, a line break.
    const QString odd = QStringLiteral("/models/三樓 model\nB.e2k");
    EXPECT_EQ(hand(odd), 1);
    EXPECT_EQ(opened, QStringList({odd}));
}

TEST(Application, ASecondStartWithAFileOpensItInTheFirst) {
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    const QString name = QStringLiteral("VORN_TALM.test.app3.%1").arg(::getpid());
    auto say_ok = [](const std::string&, unsigned) { return IDOK; };
    CApplicationKT_VORN running(false, say_ok);
    running.set_instance_name(name);
    ASSERT_TRUE(running.InitInstance({}));

    const std::string model = tmp.file("handed over.TALM");
    vorn_test::write_bytes(model, "x");
    std::atomic<int> started{-1};
    std::atomic<bool> handed{false};
    std::thread second_start([&] {
        single_instance second(name);
        // What a second InitInstance does with its file.
        handed = !second.acquire() && second.send_file(QString::fromStdString(model), 5000);
        started = 1;
    });
    serve_until([&] { return started.load() >= 0; });
    second_start.join();
    EXPECT_TRUE(handed);
    serve_until([&] { return running.document()->GetPathName() == model.c_str(); });
    EXPECT_EQ(running.document()->GetPathName(), model);
    running.ExitInstance();
}

TEST(SingleInstance, ALockLeftByAProgramThatEndedIsTakenOver) {
    const QString name = QStringLiteral("VORN_TALM.test.stale.%1").arg(::getpid());
    // A process number no process has now.
    qint64 dead = 4000000;
    while (::kill(static_cast<pid_t>(dead), 0) == 0 || errno != ESRCH) --dead;
    const QString lock = QDir::temp().filePath(name + QStringLiteral(".lock"));
    const QString holder = QStringLiteral("%1\nVORN_TALM\n%2\n").arg(dead).arg(QSysInfo::machineHostName());
    vorn_test::write_bytes(lock.toStdString(), holder.toStdString());
    single_instance instance(name);
    EXPECT_TRUE(instance.acquire());
}

TEST(Application, StartsReportsMissingPluginsAndIdles) {
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    app_test::CKTUI_Member_AppTest::get();
    std::vector<std::string> boxes;
    CApplicationKT_VORN app(false, [&](const std::string& text, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    app.set_instance_name(QStringLiteral("VORN_TALM.test.app.%1").arg(::getpid()));
    ASSERT_TRUE(app.InitApplication(tmp.path() / "no plug-ins"));
    // No box: the lost plug-ins wait for the output pane.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ini_read("CKTUI_Member_Globals_Cmd", "point.mode"), "1");

    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    CCmd3_AppTest_File::calls.clear();
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    const std::string model = tmp.file("start here.TALM");
    vorn_test::write_bytes(model, "x");
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(model)}));
    ASSERT_NE(app.main_frame(), nullptr);
    EXPECT_TRUE(app.main_frame()->isVisible());
    ASSERT_EQ(CCmd3_AppTest_File::calls.size(), 1u);
    EXPECT_EQ(CCmd3_AppTest_File::calls[0].path, model);
    EXPECT_EQ(app.document()->GetPathName(), model);
    EXPECT_EQ(ini_read("FileSave", "FileType2"), "VORN_TALM-ASCII,     TALM,         Export_VORN_TALM    no");
    EXPECT_FALSE(app.main_frame()->module_menus().empty());
    EXPECT_TRUE(boxes.empty());
    // The program's own plug-ins are named once in the output pane, the
    // framework's built-in libraries not at all.
    const QString pane = app.main_frame()->output()->toPlainText();
    EXPECT_TRUE(pane.startsWith(QStringLiteral("NG: 14 lost modules\n*** KTDLL_Import_Cmd.dll\n*** KTDLL_Export_Cmd.dll\n")))
        << pane.toStdString();
    EXPECT_EQ(pane.count(QStringLiteral("lost modules")), 1);
    EXPECT_FALSE(pane.contains(QStringLiteral("KTDLL_Curve.DLL")));

    // Idle: the running command hears the count of the idle phase.
    app_test::CCmd3_AppTest_Idle::counts.clear();
    ASSERT_EQ(call_UIM_CMD("apptest.idle"), KTUI_CMD_STAY);
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    EXPECT_EQ(app_test::CCmd3_AppTest_Idle::counts, std::vector<unsigned>({0, 1}));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.main_frame(), nullptr);
}

TEST(Application, NumbersAreWrittenTheSameUnderAnyLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/bootstrap)";
    // The user's locale writes a decimal comma: what the program must not do.
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 1.5);
    EXPECT_STREQ(comma, "1,5");
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    // The model body as the model file holds it, its listing, and numbers in
    // a profile.
    auto save = [&](const std::string& ini) {
        auto building = vorn_test::model_builder().story("2F", 320.5).story("1F", 412.25).dummy_base().build();
        vorn_test::add_joint_at(*building, "J1", {12.5, 1.25, 732.75});
        CMemFile memory;
        CRecord::XAR_clear();
        {
            CArchive ar(&memory, CArchive::store);
            building->Serialize(ar);
            ar.Close();
        }
        CRecord::XAR_clear();
        CString listing;
        building->list_2_string(listing);
        ini_write("Numbers", "height", ini.c_str(), "%.3f", 320.5);
        return memory.Detach() + listing.str() + vorn_test::read_bytes(ini) + vorn_format("%g %.2f", 0.5, 1e3);
    };
    std::string under_de;
    {
        CApplicationKT_VORN app(false, [](const std::string&, unsigned) { return IDOK; });
        under_de = save(tmp.file("de.ini"));
    }
    std::setlocale(LC_ALL, "C");
    const std::string under_c = save(tmp.file("c.ini"));
    EXPECT_EQ(under_de, under_c);
    EXPECT_NE(under_c.find("320.500"), std::string::npos);
}

TEST(Application, AReportOpensInAWindowOfTheProgramWhenNoViewerStarts) {
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    CApplicationKT_VORN app(false, [](const std::string&, unsigned) { return IDOK; });
    app.set_instance_name(QStringLiteral("VORN_TALM.test.app4.%1").arg(::getpid()));
    app.set_report_viewer("no-such-viewer-of-vorn-talm");
    ASSERT_TRUE(app.InitInstance({}));
    const std::string report = tmp.file("梁報表.txt");
    vorn_test::write_bytes(report, "B1 40x60 OK\n");
    EXPECT_EQ(KTUI_invoke_text_editor(report.c_str()), 1);
    QPlainTextEdit* shown = nullptr;
    serve_until([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                if (auto* text = d->findChild<QPlainTextEdit*>()) shown = text;
        return shown != nullptr;
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toPlainText(), QStringLiteral("B1 40x60 OK\n"));
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->window()->windowTitle(), QStringLiteral("梁報表.txt"));
    shown->window()->close();
    app.ExitInstance();
}

TEST(Application, ALongOpenShowsTheProgressDialogAShortOneDoesNot) {
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    CApplicationKT_VORN app(false, [](const std::string&, unsigned) { return IDOK; });
    app.set_instance_name(QStringLiteral("VORN_TALM.test.app5.%1").arg(::getpid()));
    ASSERT_TRUE(app.InitInstance({}));
    const std::string model = tmp.file("large.TALM");
    vorn_test::write_bytes(model, "x");
    // Watches for a shown progress dialog while the open runs.
    auto dialog_shown_during = [&](int delay_ms) {
        CCmd3_AppTest_File::delay_ms = delay_ms;
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<progress_dialog*>(w) && w->isVisible()) shown = true;
        });
        watch.start(20);
        EXPECT_TRUE(app.main_frame()->open_file(QString::fromStdString(model)));
        CCmd3_AppTest_File::delay_ms = 0;
        return shown;
    };
    EXPECT_FALSE(dialog_shown_during(0));
    EXPECT_TRUE(dialog_shown_during(900));
    EXPECT_EQ(app.document()->GetPathName(), model);
    // The story the worker read is shown once the run is done.
    auto* building = static_cast<CKT_Building*>(app.document()->get_database());
    EXPECT_EQ(building->get_Floors().get_count(), 1);
    EXPECT_EQ(app.main_frame()->tree()->root(), building);
    app.ExitInstance();
}

TEST(Application, TheIdlePhaseLeavesACommandRunningOnTheWorkerAlone) {
    // A file command runs on the progress dialog's worker and ends (and is
    // freed) there; the idle phase of the wait's event loop must not call
    // into it meanwhile.
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
    CApplicationKT_VORN app(false, [](const std::string&, unsigned) { return IDOK; });
    app.set_instance_name(QStringLiteral("VORN_TALM.test.app9.%1").arg(::getpid()));
    ASSERT_TRUE(app.InitInstance({}));
    const std::string model = tmp.file("slow.TALM");
    vorn_test::write_bytes(model, "x");
    int idle_phases = 0;
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        ++idle_phases;
        app.OnIdle(0);
    });
    idle.start(10);
    CCmd3_AppTest_File::idles_heard = 0;
    CCmd3_AppTest_File::delay_ms = 400;
    EXPECT_TRUE(app.main_frame()->open_file(QString::fromStdString(model)));
    CCmd3_AppTest_File::delay_ms = 0;
    idle.stop();
    EXPECT_GT(idle_phases, 5);
    EXPECT_EQ(CCmd3_AppTest_File::idles_heard.load(), 0);
    app.ExitInstance();
}

TEST(Application, AModelThatCannotBeOpenedIsNamedAndTheProgramStartsEmpty) {
    vorn_test::TempDir tmp;
    app_test::profile_scope profile(tmp.file("VORN_TALM.ini"));
    app_test::CKTUI_Member_AppTest::get().register_file_commands();
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::fail;
    const std::string bad = tmp.file("bad.TALM");
    vorn_test::write_bytes(bad, "damaged");
    // A file the open command refuses, then one that is not there.
    for (const std::string& path : {bad, tmp.file("missing.TALM")}) {
        std::vector<std::string> boxes;
        CApplicationKT_VORN app(false, [&](const std::string& text, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        app.set_instance_name(QStringLiteral("VORN_TALM.test.app2.%1").arg(::getpid()));
        ASSERT_TRUE(app.InitInstance({QString::fromStdString(path)})) << path;
        ASSERT_EQ(boxes.size(), 1u) << path;
        EXPECT_NE(boxes.back().find(path), std::string::npos) << boxes.back();
        EXPECT_NE(boxes.back().find("無法開啟"), std::string::npos) << boxes.back();
        // The window shows the new, empty building, unchanged.
        EXPECT_TRUE(app.main_frame()->isVisible());
        EXPECT_TRUE(app.document()->GetPathName().IsEmpty());
        EXPECT_FALSE(app.document()->IsModified());
        auto* building = static_cast<CKT_Building*>(app.document()->get_database());
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->get_Floors().get_count(), 0);
        EXPECT_EQ(app.main_frame()->windowTitle(), QStringLiteral("未命名[*] - VORN_TALM"));
        app.ExitInstance();
    }
    CCmd3_AppTest_File::next = CCmd3_AppTest_File::succeed;
}
