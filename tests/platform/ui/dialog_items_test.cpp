// Two rows the beam drawing commands use: the choice whose title carries a
// hint line an entry (its default, its place kept in the profile) and the
// table of names and numbers (shown and typed as name=value; pairs, every
// pair checked before any is taken).
#include <gtest/gtest.h>

#include <map>

#include "CCmd3.h"
#include "CDlgItem_Combo_HT.h"
#include "DialogDriver.h"
#include "ui_test_support.h"

namespace dialog_items_test {

using ui_test::UiTest;

class DialogItems : public UiTest {};

TEST_F(DialogItems, TheHintLineEndingInDefNamesTheDefaultAndTheProfileKeepsThePlace) {
    struct Case {
        const char* title;
        long expected;
    } cases[] = {
        {"7.3 異動配筋與編號\n1.不新增編號,要異動同編號各配筋跨,def\n2.要新增編號,然後只異動本配筋跨", 0},
        {"7.4 自動主筋支數\n1.依據每層最大支數自動調整\n2.依據輸入值,不自動調整def", 1},
        {"7.4 自動主筋支數\n1.依據每層最大支數自動調整\n2.依據輸入值,不自動調整 DEF \r", 1},
        {"8.開口方向", 0},
        // A hint line beyond the entries names none.
        {"x\n1\n2\n3 def", 0},
    };
    for (const Case& c : cases) {
        CDlgItem_Combo_HT item;
        item.init(c.title, "1.first", "2.second", nullptr);
        EXPECT_EQ(item.get_index(), c.expected) << c.title;
    }
    CDlgItem_Combo_HT empty;
    EXPECT_EQ(empty.get_index(), -1);
    EXPECT_EQ(empty.get_text(), "");

    CDlgItem_Combo_HT item;
    item.init("7.4 自動主筋支數\n1.依據每層最大支數自動調整\n2.依據輸入值,不自動調整def", "1.要自動調整",
              "2.不自動調整", nullptr);
    EXPECT_EQ(item.get_text(), "2.不自動調整");
    EXPECT_EQ(item.set_index(2), 0);
    EXPECT_EQ(item.set_index(0), 1);
    item.profile_io(1, "Test_HT", "mo_Direction");
    // Read before the entries are added, and taken when they are.
    CDlgItem_Combo_HT again;
    again.profile_io(0, "Test_HT", "mo_Direction");
    again.init(item.get_title(), "1.要自動調整", "2.不自動調整", nullptr);
    EXPECT_EQ(again.get_index(), 0);
    // A place no entry has keeps the choice.
    ini_write("Test_HT", "mo_Direction", nullptr, "%ld", 7L);
    again.profile_io(0, "Test_HT", "mo_Direction");
    EXPECT_EQ(again.get_index(), 0);

    // The row edits the choice and tells its own notification apart.
    CCmd3 dlg;
    dlg.dlg_init(2, 0, 1);
    const long id = again.edit_ui(&dlg);
    dlg.dlg_display();
    EXPECT_EQ(dlg.dlg_row_value_text(id), "1.要自動調整");
    ASSERT_EQ(dlg.dlg_set_row_value(id, "2.不自動調整"), "");
    EXPECT_EQ(again.OnGridNotify(&dlg, 22, id), 1);
    EXPECT_EQ(again.OnGridNotify(&dlg, 3, id), 0);
    EXPECT_EQ(again.get_index(), 1);
}

TEST_F(DialogItems, ATableRowShowsAndTakesNameValuePairsWithinItsLimits) {
    std::map<CString, double> lengths{{"#4", 40}, {"#10", 125.5}};
    CCmd3 dlg;
    dlg.dlg_init(2, 0, 1);
    const long id = dlg.dlg_item_table_S2D("搭接長度", lengths, "%.3lf", 0, 100, 1);
    const long plain = dlg.dlg_item_table_S2D("other", lengths, "%d bad", 0, 0, 1);
    dlg.dlg_display();
    EXPECT_EQ(dlg.dlg_row_value_text(id), "#10=125.500;#4=40.000;");
    EXPECT_EQ(dlg.dlg_row_value_text(plain), "#10=125.500;#4=40.000;") << "a format that is not one number: %.3lf";

    ASSERT_EQ(dlg.dlg_set_row_value(id, " #5 = 50 ; #6=60.25;;"), "");
    EXPECT_EQ(lengths, (std::map<CString, double>{{"#5", 50}, {"#6", 60.25}}));
    struct Refused {
        const char* text;
        const char* error;
    } refused[] = {
        {"#5=50;#6=101", "\"搭接長度\": #6=101 is outside [0, 100]"},
        {"#5=50;#5=60", "\"搭接長度\": #5 is named twice"},
        {"#5=fifty", "\"搭接長度\": \"#5=fifty\" is not name=value"},
        {"=5", "\"搭接長度\": \"=5\" is not name=value"},
        {"#5", "\"搭接長度\": \"#5\" is not name=value"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(dlg.dlg_set_row_value(id, r.text), r.error);
        EXPECT_EQ(lengths, (std::map<CString, double>{{"#5", 50}, {"#6", 60.25}})) << "nothing taken of " << r.text;
    }
    ASSERT_EQ(dlg.dlg_set_row_value(id, ""), "");
    EXPECT_TRUE(lengths.empty());
}

}  // namespace dialog_items_test
