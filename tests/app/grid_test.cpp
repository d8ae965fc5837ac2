// A command's dialog driven through the property grid, as the user drives
// it: values typed into the editors and buttons clicked reach the command
// through the dialog's own checks and notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <optional>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "MessageService.h"
#include "app_test_support.h"
#include "property_grid.h"

using app_test::CCmd3_AppTest_Grid;

namespace {

struct GridTest : ::testing::Test {
    void SetUp() override {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
        CCmd3_AppTest_Grid::notifications.clear();
        CCmd3_AppTest_Grid::running = nullptr;
        ASSERT_EQ(call_UIM_CMD("CCmd3_AppTest_Grid"), KTUI_CMD_STAY);
        cmd = CCmd3_AppTest_Grid::running;
        ASSERT_NE(cmd, nullptr);
        grid.show_dialog(cmd);
        QApplication::processEvents();
    }
    void TearDown() override { CKTUI_Manager::get()->end_all_commands(); }

    // Types text into a row's line editor and leaves it.
    void type(long row, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(grid.editor(row));
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        emit edit->editingFinished();
        QApplication::processEvents();
    }

    property_grid grid;
    CCmd3_AppTest_Grid* cmd = nullptr;
};

}  // namespace

TEST_F(GridTest, ShowsTheRowsUnderTheirGroupWithTheButtonsBelow) {
    EXPECT_EQ(grid.tree()->topLevelItemCount(), 1);  // the group
    QTreeWidgetItem* group = grid.tree()->topLevelItem(0);
    EXPECT_EQ(group->text(0), QStringLiteral("一般"));
    ASSERT_EQ(group->childCount(), 4);
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("樓層數"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(grid.editor(cmd->ml_FloorsRow))->text(), QStringLiteral("5"));
    ASSERT_NE(grid.button(200), nullptr);
    EXPECT_EQ(grid.button(200)->text(), QStringLiteral("確定"));
    ASSERT_NE(grid.button(cmd->ml_ButtonRow), nullptr);
}

// At the pane's default width a caption of some twenty characters shows
// whole beside its value; the header's divider widens or narrows the
// captions, and the pane keeps the width the user chose.
TEST_F(GridTest, CaptionsShowWholeAtTheDefaultWidthAndKeepTheWidthTheUserDragged) {
    QTreeWidget* tree = grid.tree();
    const QString caption = QStringLiteral("1.6 只限紅框 yes=僅輸出有紅框者");
    tree->topLevelItem(0)->child(0)->setText(0, caption);
    grid.resize(grid.sizeHint());
    grid.show();
    QApplication::processEvents();
    EXPECT_FALSE(tree->header()->isHidden());
    // The caption under its group: two indentation steps, then its text.
    EXPECT_GE(tree->columnWidth(0), 2 * tree->indentation() + tree->fontMetrics().horizontalAdvance(caption));
    EXPECT_GE(tree->viewport()->width() - tree->columnWidth(0), 12 * tree->fontMetrics().averageCharWidth())
        << "the values keep their room";

    tree->header()->resizeSection(0, 90);
    grid.resize(grid.width() + 40, grid.height());
    QApplication::processEvents();
    EXPECT_EQ(tree->columnWidth(0), 90);
}

TEST_F(GridTest, ATypedValueIsCheckedAndNotified) {
    type(cmd->ml_FloorsRow, QStringLiteral("7"));
    EXPECT_EQ(cmd->ml_Floors, 7);
    ASSERT_EQ(CCmd3_AppTest_Grid::notifications.size(), 1u);
    EXPECT_EQ(CCmd3_AppTest_Grid::notifications[0], std::make_pair(3ull, cmd->ml_FloorsRow));

    // Outside 1 .. 200: refused, explained, the editor shows the kept value.
    for (const char* bad : {"500", "0", "seven"}) {
        vorn::MessageService::get().reset();
        type(cmd->ml_FloorsRow, QString::fromUtf8(bad));
        EXPECT_EQ(cmd->ml_Floors, 7) << bad;
        const auto boxes = vorn::MessageService::get().records();
        ASSERT_EQ(boxes.size(), 1u) << bad;
        EXPECT_NE(boxes[0].text.find("樓層數"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid.editor(cmd->ml_FloorsRow))->text(), QStringLiteral("7"));
    }
    EXPECT_EQ(CCmd3_AppTest_Grid::notifications.size(), 1u);
}

TEST_F(GridTest, CheckBoxesChoicesAndButtonsSendTheirCodes) {
    qobject_cast<QCheckBox*>(grid.editor(cmd->ml_ShowRow))->setChecked(true);
    EXPECT_EQ(cmd->mb_Show, 1);
    auto* combo = qobject_cast<QComboBox*>(grid.editor(cmd->ml_KindRow));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(cmd->ml_Kind, 2);
    grid.button(cmd->ml_ButtonRow)->click();
    const std::vector<std::pair<unsigned long long, long>> expected = {
        {20, cmd->ml_ShowRow}, {22, cmd->ml_KindRow}, {20, cmd->ml_ButtonRow}};
    EXPECT_EQ(CCmd3_AppTest_Grid::notifications, expected);
}

TEST_F(GridTest, TheMainButtonRunsTheCommandAndLeaveEndsIt) {
    type(cmd->ml_FloorsRow, QStringLiteral("12"));
    grid.button(200)->click();
    const auto outputs = CKTUI_Manager::get()->outputs();
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs.back(), "floors=12\n");

    grid.button(202)->click();
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    // The grid finds its dialog gone and shows nothing.
    QApplication::processEvents();
    EXPECT_EQ(grid.dialog(), nullptr);
    EXPECT_EQ(grid.tree()->topLevelItemCount(), 0);
    EXPECT_NE(grid.press(200), "");
}

// ---- file rows -------------------------------------------------------------

namespace {

// A dialog of file rows: a report written in a folder shown by a row of
// its own, a calculation file named in the model's folder, and inputs read
// several at once.
class CCmd3_AppTest_FileRows : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_AppTest_FileRows)
public:
    long DoCmd() override {
        running = this;
        DLG();
        return KTUI_CMD_STAY;
    }
    long DLG() override {
        dlg_init(2, 0, 1);
        dlg_item_Defbutton(202, "離開", 1);
        dlg_item_group("檔案");
        dlg_item_text("Path", mo_Folder, 0, 0);
        ml_Report = dlg_item_filebox("報表", kDlgFileSave, mo_Report, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1,
                                     &mo_Folder);
        ml_Calc = dlg_item_filebox("計算檔", kDlgFileSave, mo_Calc, "Text (*.txt)|*.txt||", 1);
        ml_Inputs = dlg_item_filebox("輸入檔", kDlgFileOpenMany, mo_Inputs, "Input (*.inp)|*.inp||", 1);
        dlg_display();
        return 1;
    }
    CString mo_Folder = "/work/model/", mo_Report = "check.txt", mo_Calc = "result.txt", mo_Inputs;
    long ml_Report = 0, ml_Calc = 0, ml_Inputs = 0;
    static CCmd3_AppTest_FileRows* running;
};
IMPLEMENT_DYNCREATE(CCmd3_AppTest_FileRows, CCmd3)
CCmd3_AppTest_FileRows* CCmd3_AppTest_FileRows::running = nullptr;

// The events a mouse and a keyboard send.
void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void click(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}
void double_click(QWidget* w, QPoint at) {
    click(w, at);
    mouse(w, QEvent::MouseButtonDblClick, at);
    mouse(w, QEvent::MouseButtonRelease, at);
}
void key(QWidget* w, int code, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// A file row asks for its file in the file dialog (its button, Enter in
// its unchanged field, a double click on its caption) with the row's
// filter, to save or open as the row says, in the row's folder; a file of
// that folder comes back by its name, one elsewhere by its path (its folder
// then shown in the folder's row). A name typed and entered is taken as
// typed, without the dialog.
TEST(GridFileRows, AskForTheFileInTheDialogAndTakeItsPath) {
    CKTUI_Manager::get()->end_all_commands();
    ASSERT_EQ(call_UIM_CMD("CCmd3_AppTest_FileRows"), KTUI_CMD_STAY);
    CCmd3_AppTest_FileRows* cmd = CCmd3_AppTest_FileRows::running;
    ASSERT_NE(cmd, nullptr);
    property_grid grid;
    grid.start_folder = [] { return QStringLiteral("/work/model"); };
    grid.show_dialog(cmd);
    grid.resize(grid.sizeHint().width(), 400);
    grid.show();
    QApplication::processEvents();

    std::vector<CFileDialog::Request> asked;
    std::optional<std::string> answer;
    CFileDialog::set_handler([&](const CFileDialog::Request& r) {
        asked.push_back(r);
        return answer;
    });
    auto browse = [&](long row) {
        QWidget* edit = grid.editor(row);
        EXPECT_NE(edit, nullptr);
        QToolButton* button = edit ? edit->parentWidget()->findChild<QToolButton*>() : nullptr;
        EXPECT_NE(button, nullptr);
        if (button) click(button, button->rect().center());
        QApplication::processEvents();
    };
    auto field = [&](long row) { return qobject_cast<QLineEdit*>(grid.editor(row))->text().toStdString(); };

    struct Case {
        const char* what;
        long CCmd3_AppTest_FileRows::*row;
        const char* answer;
        bool open, several;
        const char* folder;   // where the dialog opened
        const char* value;    // the row's value after
        const char* shown_folder;
    };
    const Case cases[] = {
        {"a report in the model's folder", &CCmd3_AppTest_FileRows::ml_Report, "/work/model/other.txt", false, false,
         "/work/model", "other.txt", "/work/model/"},
        {"a report elsewhere", &CCmd3_AppTest_FileRows::ml_Report, "/tmp/reports/col.txt", false, false, "/work/model",
         "col.txt", "/tmp/reports/"},
        {"the next report opens where the last went", &CCmd3_AppTest_FileRows::ml_Report, "/tmp/reports/col2.txt",
         false, false, "/tmp/reports", "col2.txt", "/tmp/reports/"},
        {"a calculation file elsewhere", &CCmd3_AppTest_FileRows::ml_Calc, "/tmp/calc.txt", false, false,
         "/work/model", "/tmp/calc.txt", "/tmp/reports/"},
        {"several inputs", &CCmd3_AppTest_FileRows::ml_Inputs, "/work/model/a.inp;/tmp/b.inp", true, true,
         "/work/model", "a.inp;/tmp/b.inp", "/tmp/reports/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        answer = c.answer;
        browse(cmd->*c.row);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].open, c.open);
        EXPECT_EQ(asked[0].multiple, c.several);
        EXPECT_EQ(asked[0].initial_folder, c.folder);
        EXPECT_EQ(field(cmd->*c.row), c.value);
        EXPECT_EQ(cmd->dlg_row_value_text(cmd->*c.row), c.value);
        EXPECT_EQ(cmd->mo_Folder, c.shown_folder);
        EXPECT_EQ(qobject_cast<QLineEdit*>(grid.editor(cmd->ml_Report - 1))->text().toStdString(), c.shown_folder);
    }
    EXPECT_EQ(asked[0].filter, "Input (*.inp)|*.inp||");

    // Cancelled: the value stays.
    asked.clear();
    answer.reset();
    browse(cmd->ml_Calc);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(cmd->mo_Calc, "/tmp/calc.txt");

    // Enter in the field as it stands asks; a name typed anew is taken as
    // typed, without the dialog.
    auto* edit = qobject_cast<QLineEdit*>(grid.editor(cmd->ml_Calc));
    asked.clear();
    answer = "/work/model/again.txt";
    edit->setFocus();
    key(edit, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file_name, "calc.txt");
    EXPECT_EQ(asked[0].initial_folder, "/tmp");
    EXPECT_EQ(cmd->mo_Calc, "/work/model/again.txt");
    asked.clear();
    edit = qobject_cast<QLineEdit*>(grid.editor(cmd->ml_Calc));
    edit->setFocus();
    edit->selectAll();
    for (QChar c : QStringLiteral("typed.txt")) key(edit, c.toUpper().unicode(), QString(c));
    key(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(cmd->mo_Calc, "typed.txt");

    // A double click on the caption asks too.
    QTreeWidgetItem* item = grid.item(cmd->ml_Calc);
    ASSERT_NE(item, nullptr);
    const QRect caption = grid.tree()->visualItemRect(item);
    double_click(grid.tree()->viewport(), QPoint(caption.left() + 30, caption.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(cmd->mo_Calc, "again.txt");

    CFileDialog::set_handler(nullptr);
    CKTUI_Manager::get()->end_all_commands();
}
