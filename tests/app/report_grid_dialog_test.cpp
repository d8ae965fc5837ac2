// A report grid shown as the desktop shows it: laid out as its section
// says, a value typed into a cell going through the table's checks, OK
// writing the cells back; and the pop-up menus with their greyed items.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "KTUI_popup_menu.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "QDlgReportCtr.h"
#include "gui_messages.h"
#include "report_grid_dialog.h"

namespace {

// Two stories: name (locked in the last row) and height, the height column
// shaded.
class HeightTable : public QDlgReportCtr {
public:
    HeightTable() {
        set_section("AppTest_Heights");
        for (size_t i = 0; i < names.size(); ++i) {
            // Each cell stays tied to the vector element it was made from: the tests read edits
            // back from names and heights after OK. So neither vector may be resized once the rows
            // exist, and heights needs an entry for every name.
            auto row = std::make_unique<STaskRecord>();
            // The flag says whether the name may be edited: with two names, i = 0 gives 1 < 2,
            // editable, and i = 1 gives 2 < 2, locked.
            row->add_text(names[i], i + 1 < names.size());
            row->add_number(heights[i], "%.01lf", 0, 1e100, true);
            // The colour keeps red in its lowest byte, so 0x96B4B4 is red B4, green B4, blue 96,
            // the QColor(0xB4, 0xB4, 0x96) the first test expects.
            row->set_background(1, 0x96B4B4);
            add_record(std::move(row));
        }
    }
    std::vector<CString> names{"2F", "1F"};
    std::vector<double> heights{320, 400};
};

// The same with a radio group of its own, and names that may not be
// empty: the table refuses one and puts the cell back.
class ScopedTable : public HeightTable {
public:
    // The ids count up from 26301, one a button, and scope is the zero-based choice, so its
    // starting 1 checks button 26302. The three buttons share the rectangle's width of 300: 100
    // each, the last at 7 + 2 * 100 = 207.
    ScopedTable() { add_radio_group("範圍", {"只限本樓", "以下皆同", "全棟相同"}, 26301, scope, {7, 230, 300, 23}); }
    void OnValueChanged(long row, long column) override {
        if (column != 0 || !value_text(row, 0).IsEmpty()) return;
        // names still holds the value from before the edit, because cells are written back at OK;
        // that makes it the source for the restore. The restored text is not empty, so a further
        // call for this cell would stop at the test above.
        put_text(row, 0, names[static_cast<size_t>(row)]);
        refuse("未輸入名稱");
    }
    int scope = 1;
};

struct ReportGridDialogTest : ::testing::Test {
    void SetUp() override {
        // The message records are shared by the whole process; cleared here, they let a test count
        // its own boxes exactly.
        vorn::MessageService::get().reset();
        ini_write("AppTest_Heights", "Title", nullptr, "%s", "Heights");
        ini_write("AppTest_Heights", "DialogSize", nullptr, "%s", "400,260");
        ini_write("AppTest_Heights", "ReportCtrlPos", nullptr, "%s", "7,7,380,180");
        ini_write("AppTest_Heights", "OKButtonPos", nullptr, "%s", "230,200");
        ini_write("AppTest_Heights", "Columns0_Name", nullptr, "%s", "樓名");
        ini_write("AppTest_Heights", "Columns1_Name", nullptr, "%s", "樓高");
    }
    void TearDown() override {
        // The presenter is static and outlives the test that set it, so it is dropped before
        // another test can open a table through it.
        QDlgReportCtr::set_presenter(nullptr);
        vorn::MessageService::get().reset();
    }
};

}  // namespace

TEST_F(ReportGridDialogTest, ShowsTheLayoutAndEditsACellThroughTheTable) {
    HeightTable table;
    // DoModal calls this presenter, which drives a dialog shown without blocking and closes the
    // table itself. A failed ASSERT leaves only the lambda; the checks after DoModal are separate.
    QDlgReportCtr::set_presenter([](QDlgReportCtr& t) {
        report_grid_dialog dialog(t);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Heights"));
        QTableWidget* grid = dialog.grid();
        EXPECT_EQ(grid->geometry(), QRect(7, 7, 380, 180));
        ASSERT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("樓高"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("320.0"));
        EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(0xB4, 0xB4, 0x96));
        EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
        ASSERT_NE(dialog.button(IDOK), nullptr);
        EXPECT_EQ(dialog.button(IDOK)->geometry().topLeft(), QPoint(230, 200));
        // Its OK and Cancel in the engineer's words.
        EXPECT_EQ(dialog.button(IDOK)->text(), QStringLiteral("確定"));
        ASSERT_NE(dialog.button(IDCANCEL), nullptr);
        EXPECT_EQ(dialog.button(IDCANCEL)->text(), QStringLiteral("取消"));

        // Refused: explained, and the cell shows the kept value again.
        grid->item(0, 1)->setText(QStringLiteral("tall"));
        QApplication::processEvents();
        auto boxes = vorn::MessageService::get().records();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "\"2F|樓高\": \"tall\" is not a number");
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("320.0"));

        grid->item(0, 1)->setText(QStringLiteral("355"));
        QApplication::processEvents();
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("355.0"));
        dialog.button(IDOK)->click();
        EXPECT_FALSE(t.is_open());
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(table.DoModal(), IDOK);
    EXPECT_EQ(table.heights[0], 355.0);
}

// Columns the layout makes narrower than their caption or their values are
// widened to them: nothing is cut with "…".
TEST_F(ReportGridDialogTest, NoCaptionOrValueIsCut) {
    ini_write("AppTest_Heights", "Columns0_Name", nullptr, "%s", "樓層名稱 (story name)");
    ini_write("AppTest_Heights", "Columns0_Width", nullptr, "%s", "12");
    ini_write("AppTest_Heights", "Columns0_AutoSize", nullptr, "%s", "0");
    HeightTable table;
    QDlgReportCtr::set_presenter([](QDlgReportCtr& t) {
        report_grid_dialog dialog(t);
        dialog.show();
        QApplication::processEvents();
        QTableWidget* grid = dialog.grid();
        QHeaderView* header = grid->horizontalHeader();
        EXPECT_GE(grid->columnWidth(0), header->sectionSizeHint(0));
        EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(QStringLiteral("樓層名稱 (story name)")));
        // QTableView makes sizeHintForColumn protected, while QAbstractItemView has it public; the
        // cast is what lets the test call it.
        EXPECT_GE(grid->columnWidth(1), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(1));
        t.end(IDCANCEL);
    });
    table.DoModal();
    // SetUp rewrites the caption for each test but not these two keys, so the narrow width would
    // otherwise stay in the section for the tests that follow.
    for (const char* key : {"Columns0_Width", "Columns0_AutoSize"}) ini_write("AppTest_Heights", key, nullptr, "%s", "");
}

// The program's own presenter shows the table modally; Escape is Cancel.
TEST_F(ReportGridDialogTest, EscapeInTheModalDialogCancels) {
    HeightTable table;
    KTUI_program program = vorn::gui::message_handlers(nullptr);
    QDlgReportCtr::set_presenter(std::move(program.report_grid));
    bool seen = false;
    // Queued before DoModal, which blocks in the dialog's own event loop; that loop is what fires
    // the timer. Started after the call, it would come too late to close the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<report_grid_dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // An acceptable edit is left in the grid first, so the final 400.0 shows that Cancel drops
        // a changed cell, not merely that nothing changed.
        dialog->grid()->item(1, 1)->setText(QStringLiteral("410"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
    });
    EXPECT_EQ(table.DoModal(), IDCANCEL);
    EXPECT_TRUE(seen);
    EXPECT_EQ(table.heights[1], 400.0);
}

TEST_F(ReportGridDialogTest, APopupMenuShowsItsGreyedItemsGreyed) {
    std::vector<QString> texts;
    std::vector<bool> enabled;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            texts.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled.push_back(a->isEnabled());
        }
        // show_popup_menu waits until the menu goes away; closing it without a choice gives the 0
        // checked below.
        menu->close();
    });
    const std::vector<KTUI_menu_item> items = {{"1.精簡樓層名稱", false}, {"2.停用", true}};
    EXPECT_EQ(vorn::gui::show_popup_menu(nullptr, "梁樓層前置碼重整", items), 0);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("梁樓層前置碼重整"), QStringLiteral("-"),
                                           QStringLiteral("1.精簡樓層名稱"), QStringLiteral("2.停用")}));
    // In order: the title, disabled; the separator, which counts as enabled; the first item, its
    // grey flag false; the second, its flag true and so disabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}));
}

TEST_F(ReportGridDialogTest, ARadioGroupAndARefusalOfTheTablesOwn) {
    ScopedTable table;
    QDlgReportCtr::set_presenter([](QDlgReportCtr& t) {
        report_grid_dialog dialog(t);
        dialog.show();
        QApplication::processEvents();
        QRadioButton* below = dialog.radio(26302);
        QRadioButton* all = dialog.radio(26303);
        ASSERT_NE(below, nullptr);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(below->text(), QStringLiteral("以下皆同"));
        EXPECT_TRUE(below->isChecked());
        EXPECT_EQ(all->geometry(), QRect(207, 230, 100, 23));
        all->click();
        QApplication::processEvents();
        // The table follows the click at once, before OK; index 2 is the third button, 26303.
        EXPECT_EQ(t.radio_groups()[0].current, 2);

        QTableWidget* grid = dialog.grid();
        grid->item(0, 0)->setText(QString());
        QApplication::processEvents();
        auto boxes = vorn::MessageService::get().records();
        ASSERT_EQ(boxes.size(), 1u) << "said once";
        EXPECT_EQ(boxes[0].text, "\"2F|樓名\": 未輸入名稱");
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("2F"));
        dialog.button(IDOK)->click();
    });
    EXPECT_EQ(table.DoModal(), IDOK);
    EXPECT_EQ(table.scope, 2);
    EXPECT_EQ(table.names[0].str(), "2F");
}
