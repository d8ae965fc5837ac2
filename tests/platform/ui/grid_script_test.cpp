// A report grid driven by a script, as talm drives it: the statements after
// the one that opened the table act on it until OK or Cancel, a button cell
// hands the next statements to the table it opens, and the pop-up menus of
// the table's buttons take the script's menu choices.
#include <gtest/gtest.h>

#include "CCmd3.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "report_grid_support.h"
#include "ui_test_support.h"

namespace grid_script_test {

using namespace grid_test;

// What the last run of the command left: the stories as written back, the
// table's answer and the menu choices its push button took.
struct last_run {
    std::vector<Story> stories;
    std::vector<Story> columns;  // the one-row table a button cell opens
    int answer = 0;
    std::vector<int> menu_choices;
};
last_run g_last;

// Opens the stories' table; the button cell of a row opens a one-row
// table of that story's column prefix and height; the push button
// "前置碼重整" offers its rules in a menu whose last rule is greyed.
class CCmd3_GridTest_Table : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_GridTest_Table)
public:
    long DoCmd() override {
        g_last = {};
        StoryTable table(three_stories());
        std::vector<Story> columns{{"C", 1, 0}, {"C", 2, 0}, {"C", 3, 0}};
        for (size_t i = 0; i < table.functors.size(); ++i) {
            table.functors[i]->on_run = [&columns, i] {
                StoryTable one(std::vector<Story>{columns[i]}, "GridTest_Column");
                if (one.DoModal() == IDOK) columns[i] = one.stories[0];
                g_last.columns = columns;
            };
        }
        table.add_push_button(9035, "前置碼重整", {10, 300, 90, 23});
        table.on_command = [](long) {
            const std::vector<KTUI_menu_item> rules = {
                {"1.精簡樓層名稱", false}, {"2.依據樓層名稱", false}, {"3.依據樓版高程", true}};
            g_last.menu_choices.push_back(KTUI_popup_menu("柱樓層前置碼重整", rules));
        };
        g_last.answer = table.DoModal();
        g_last.stories = table.stories;
        g_last.columns = columns;
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_GridTest_Table, CCmd3)

class GridScript : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        KTUI_reset_menus();
        write_story_layout();
        ini_write("GridTest_Column", "Title", nullptr, "%s", "Column");
        ini_write("GridTest_Column", "Columns0_Name", nullptr, "%s", "前置碼");
        ini_write("GridTest_Column", "Columns1_Name", nullptr, "%s", "主筋");
    }
    void TearDown() override {
        KTUI_reset_menus();
        UiTest::TearDown();
    }
    vorn::DialogDriver driver;
};

TEST_F(GridScript, ShowSetAndOkEditTheOpenTable) {
    ASSERT_EQ(driver.run_script("run CCmd3_GridTest_Table\n"
                                "show\n"
                                "set 2F|樓高=350\n"
                                "set 3|名稱=B1\n"
                                "set rf|種類=SC\n"
                                "set 1|4=x\n"),
              "line 6: \"RF|柱\" cannot be edited");
    EXPECT_EQ(output(), "名稱 | 樓高 | 種類 | 柱\nRF | 300.0 | RC | 柱\n2F | 320.0 | SRC | 柱\n1F | 400.0 | RC | 柱\n");
    EXPECT_EQ(g_last.answer, IDCANCEL) << "a refused statement closes the table with Cancel";
    EXPECT_EQ(g_last.stories[1].height, 320.0);
    EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);

    ASSERT_EQ(driver.run_script("run CCmd3_GridTest_Table\n"
                                "set 2F|樓高=350\n"
                                "set 3|名稱=B1\n"
                                "set rf|種類=SC\n"
                                "press OK\n"),
              "");
    EXPECT_EQ(g_last.answer, IDOK);
    EXPECT_EQ(g_last.stories[1].height, 350.0);
    EXPECT_EQ(g_last.stories[2].name.str(), "B1");
    EXPECT_EQ(g_last.stories[0].kind, 2);
}

TEST_F(GridScript, CancelWritesNothing) {
    ASSERT_EQ(driver.run_script("run CCmd3_GridTest_Table\nset 2F|樓高=350\npress cancel"), "");
    EXPECT_EQ(g_last.answer, IDCANCEL);
    EXPECT_EQ(g_last.stories[1].height, 320.0);
}

// Rows and columns are named by their first cell at opening or caption,
// or by number; what names none, or several, is refused with the reason.
TEST_F(GridScript, RowsAndColumnsAreNamedByTextOrNumber) {
    struct naming {
        const char* statement;
        const char* refusal;
    };
    const std::vector<naming> cases = {
        {"set 2F|2=330", ""},
        {"set 2F|名稱=1F", ""},
        {"set 1F|樓高=410", ""},  // the row named 1F when the table opened
        {"set 4F|樓高=1", "set: no row \"4F\""},
        {"set 0|樓高=1", "set: no row \"0\""},
        {"set 2F|高=1", "set: no column \"高\""},
        {"set 2F樓高=1", "set: the table \"Stories\" is open: write set <row>|<column>=<value>"},
        {"set 2F|樓高=abc", "\"2F|樓高\": \"abc\" is not a number"},
        {"press 2F|樓高", "\"2F|樓高\" has no button"},
        {"press Apply", "press: no button \"Apply\" in the table \"Stories\""},
        {"run CCmd3_GridTest_Table", "run: the table \"Stories\" is open: press OK or Cancel first"},
        {"end", "end: the table \"Stories\" is open: press OK or Cancel first"},
    };
    for (const naming& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string error =
            driver.run_script(std::string("run CCmd3_GridTest_Table\n") + c.statement + "\npress OK");
        EXPECT_EQ(error, *c.refusal ? "line 2: " + std::string(c.refusal) : "");
    }
    EXPECT_EQ(driver.run_script("run CCmd3_GridTest_Table\nset 2F|名稱=1F\nset 1F|樓高=410\npress OK"), "");
    EXPECT_EQ(g_last.stories[1].name.str(), "1F");
    EXPECT_EQ(g_last.stories[2].height, 410.0) << "named by its first cell when the table opened";

    ini_write("GridTest_Stories", "Columns1_Name", nullptr, "%s", "名稱");
    EXPECT_EQ(driver.run_script("run CCmd3_GridTest_Table\nset 2F|名稱=x\npress OK"),
              "line 2: set: the column name \"名稱\" is not unique: write its number");
    EXPECT_EQ(driver.run_script("run CCmd3_GridTest_Table\nset 2F|2=330\npress OK"), "");
    EXPECT_EQ(g_last.stories[1].height, 330.0);
}

// The statements after a button cell's press drive the table it opened;
// the outer table takes the statements after that one's OK or Cancel.
TEST_F(GridScript, AButtonCellsTableTakesTheNextStatements) {
    ASSERT_EQ(driver.run_script("run CCmd3_GridTest_Table\n"
                                "press 2F|柱\n"
                                "show\n"
                                "set 1|前置碼=C2\n"
                                "press OK\n"
                                "press 1F|柱\n"
                                "set C|前置碼=C9\n"
                                "press Cancel\n"
                                "show\n"
                                "press OK"),
              "");
    EXPECT_EQ(output(),
              "前置碼 | 主筋 | 3 | 4\nC | 2.0 | RC | 柱\n"
              "名稱 | 樓高 | 種類 | 柱\nRF | 300.0 | RC | 柱\n2F | 320.0 | SRC | 柱*\n1F | 400.0 | RC | 柱*\n");
    ASSERT_EQ(g_last.columns.size(), 3u);
    EXPECT_EQ(g_last.columns[1].name.str(), "C2");
    EXPECT_EQ(g_last.columns[2].name.str(), "C");
    EXPECT_EQ(g_last.answer, IDOK);
}

TEST_F(GridScript, ATableLeftOpenIsClosedWithCancelAndFailsTheScript) {
    EXPECT_EQ(driver.run_script("run CCmd3_GridTest_Table\nset 2F|樓高=350\n"),
              "line 3: the table \"Stories\" is still open at the end of the script: closed with Cancel");
    EXPECT_EQ(g_last.answer, IDCANCEL);
    EXPECT_EQ(g_last.stories[1].height, 320.0);
    // A nested one too, and its refusal closes the outer table as well.
    EXPECT_EQ(driver.run_script("run CCmd3_GridTest_Table\npress 2F|柱\nset 1|主筋=x\npress OK\npress OK"),
              "line 3: \"C|主筋\": \"x\" is not a number");
    EXPECT_EQ(g_last.answer, IDCANCEL);
    EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);
    // A statement run alone has nothing to drive the table with.
    EXPECT_EQ(driver.run_line("run CCmd3_GridTest_Table"),
              "the table \"Stories\" is still open at the end of the script: closed with Cancel");
}

TEST_F(GridScript, MenuStatementsChooseByNumberOrTextAndRefuseGreyedItems) {
    ASSERT_EQ(driver.run_script("run CCmd3_GridTest_Table\n"
                                "menu 2\n"
                                "press 前置碼重整\n"
                                "menu 1.精簡樓層名稱\n"
                                "press 前置碼重整\n"
                                "menu 0\n"
                                "press 前置碼重整\n"
                                "press OK"),
              "");
    EXPECT_EQ(g_last.menu_choices, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(g_last.answer, IDOK);

    struct refused_choice {
        const char* menu;
        const char* refusal;
    };
    const std::vector<refused_choice> cases = {
        {"menu 3", "the item \"3.依據樓版高程\" of the menu \"柱樓層前置碼重整\" is greyed and cannot be chosen"},
        {"menu 3.依據樓版高程", "the item \"3.依據樓版高程\" of the menu \"柱樓層前置碼重整\" is greyed and cannot be chosen"},
        {"menu 4.依據樓名", "no item \"4.依據樓名\" in the menu \"柱樓層前置碼重整\""},
    };
    for (const refused_choice& c : cases) {
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(driver.run_script(std::string("run CCmd3_GridTest_Table\n") + c.menu + "\npress 前置碼重整\npress OK"),
                  std::string("line 3: ") + c.refusal);
        EXPECT_EQ(g_last.menu_choices, (std::vector<int>{0})) << "the menu closed";
        EXPECT_EQ(g_last.answer, IDCANCEL);
    }
    EXPECT_EQ(driver.run_line("menu -1"), "menu: write menu <n> or menu <item text>");
    EXPECT_EQ(driver.run_line("menu"), "menu: write menu <n> or menu <item text>");
}

}  // namespace grid_script_test
