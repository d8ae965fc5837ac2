// A command's dialog driven through the property grid, as the user drives
// it: values typed into the editors and buttons clicked reach the command
// through the dialog's own checks and notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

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
