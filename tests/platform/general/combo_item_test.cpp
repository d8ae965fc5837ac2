// The choice item: the default its title names, the value of the chosen
// entry, the profile (also read before the entries exist) and its dialog row.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CDlgItem_ComboN_String.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

struct TitleCase {
    const char* title;
    long entries;
    long default_index;
};

TEST(CDlgItem_ComboN_String, DefaultEntryFromTitle) {
    const TitleCase cases[] = {
        {"1.5 基面層之柱端彎矩算法\ndef=1", 2, 0},
        {"1.1 柱端主彎矩算法, def=1\ndef=1\n2.具X向或Y向地震力之各組合載重之梁端彎矩", 2, 0},
        {"方法\ndef=2", 3, 1},
        {"方法, DEF= 3", 3, 2},                 // any case, blanks after "="
        {"2.1 範圍,2\n1從模型中提取\n2所有梁跨", 3, 1},  // a first line ending in ",N"
        {"2.1 範圍,1\n1從模型中提取", 3, 0},
        {"點重合比對方法\n 二維比對,只比對x,y\n2 三維比對,比對x,y,z", 2, 0},  // ",y" is no number
        {"方法\ndef=5", 2, 0},                  // beyond the entries: the first
        {"方法\ndef=0", 2, 0},
        {"方法\ndef=N", 2, 0},
        {"1.1 繪圖格式", 3, 0},
        {"方法\ndef=2", 0, -1},                 // no entries, no default
    };
    for (const TitleCase& c : cases) {
        CDlgItem_ComboN_String item;
        item.set_title(c.title);
        for (long i = 0; i < c.entries; ++i) item.add("entry", 10 + i);
        EXPECT_EQ(item.get_default_index(), c.default_index) << c.title;
        EXPECT_EQ(item.get_index(), c.default_index) << c.title;
    }
}

TEST(CDlgItem_ComboN_String, InitGivesValuesInOrder) {
    CDlgItem_ComboN_String item;
    item.init("方法\ndef=2", "1.甲", "2.乙", "3.丙", nullptr);
    EXPECT_EQ(item.get_title(), "方法\ndef=2");
    ASSERT_EQ(item.get_count(), 3);
    EXPECT_EQ(item.get_value(), 1);  // the default: the second entry
    EXPECT_EQ(item.get_text(), "2.乙");
    EXPECT_EQ(item.set_index(2), 1);
    EXPECT_EQ(item.get_value(), 2);
    EXPECT_EQ(item.set_index(3), 0);
    EXPECT_EQ(item.get_index(), 2);
    EXPECT_EQ(item.get_text(7), "");
}

TEST(CDlgItem_ComboN_String, ValuesNeedNotBePositions) {
    CDlgItem_ComboN_String item;
    item.set_title("1.1 繪圖格式");
    item.add("1 連續跨-Taiwan", 0);
    item.add("2 1斷面", 3);
    item.add("3 3斷面", 1);
    EXPECT_EQ(item.get_value(), 0);
    EXPECT_EQ(item.set_value(3), 1);
    EXPECT_EQ(item.get_index(), 1);
    EXPECT_EQ(item.get_value(), 3);
    EXPECT_EQ(item.set_value(2), 0);  // no entry has 2: the choice stays
    EXPECT_EQ(item.get_value(), 3);
}

class ComboProfile : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1); }
    void TearDown() override { ::unsetenv("VORN_TALM_PROFILE"); }
    vorn_test::TempDir m_dir;
};

TEST_F(ComboProfile, KeepsTheChosenValue) {
    CDlgItem_ComboN_String item;
    item.set_title("樣式");
    item.add("-1 下", -1);
    item.add("0 中", 0);
    item.add("1 上", 1);
    item.set_value(-1);
    item.profile_io(1, "Cmd", "mo_Style");
    EXPECT_EQ(ini_read("Cmd", "mo_Style"), "-1");

    // Owners read the profile before they give the entries: the value waits
    // for its entry.
    CDlgItem_ComboN_String later;
    later.profile_io(0, "Cmd", "mo_Style");
    EXPECT_EQ(later.get_value(), -1);
    later.set_title("樣式");
    later.add("1 上", 1);
    later.add("-1 下", -1);
    EXPECT_EQ(later.get_index(), 1);
    EXPECT_EQ(later.get_value(), -1);
}

TEST_F(ComboProfile, MissingOrBadValueKeepsTheChoice) {
    ini_write("Cmd", "bad", nullptr, "%s", "abc");
    ini_write("Cmd", "unknown", nullptr, "%s", "42");
    for (const char* key : {"missing", "bad", "unknown"}) {
        CDlgItem_ComboN_String item;
        item.init("方法\ndef=2", "1", "2", nullptr);
        item.profile_io(0, "Cmd", key);
        EXPECT_EQ(item.get_value(), 1) << key;
    }
    // With no entries and nothing chosen there is nothing to keep.
    CDlgItem_ComboN_String empty;
    empty.profile_io(1, "Cmd", "empty");
    EXPECT_EQ(ini_read("Cmd", "empty", "none", nullptr), "none");
}

TEST(CDlgItem_ComboN_String, DialogRowEditsTheChoice) {
    CDlgItem_ComboN_String item;
    item.init("1.5 基面層之柱端彎矩算法\ndef=1", "1.塑性彎矩:依柱配筋圖之M-Pcurve計算", "2.設計彎矩:依分析程式值",
              nullptr);
    CVORN_DLGx dlg;
    dlg.dlg_init(2, 0, 1);
    long other = dlg.dlg_item_text("說明");
    long id = item.edit_ui(&dlg);
    const CVORN_DlgRow* row = dlg.dlg_find_row(id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, DlgRowKind::combo);
    EXPECT_EQ(row->caption, "1.5 基面層之柱端彎矩算法\ndef=1");
    ASSERT_EQ(row->choices.size(), 2u);
    EXPECT_EQ(dlg.dlg_row_value_text(id), "1.塑性彎矩:依柱配筋圖之M-Pcurve計算");

    EXPECT_EQ(dlg.dlg_set_row_value(id, "2.設計彎矩:依分析程式值"), "");
    EXPECT_EQ(item.get_value(), 1);
    EXPECT_EQ(item.OnGridNotify(&dlg, 22, id), 1);
    EXPECT_EQ(item.OnGridNotify(&dlg, 3, id), 0);
    EXPECT_EQ(item.OnGridNotify(&dlg, 22, other), 0);

    // Taking another item's choice keeps the row: the row now shows it.
    CDlgItem_ComboN_String source = item;
    source.set_index(0);
    item = source;
    EXPECT_EQ(dlg.dlg_row_value_text(id), "1.塑性彎矩:依柱配筋圖之M-Pcurve計算");
    EXPECT_EQ(item.OnGridNotify(&dlg, 22, id), 1);
    EXPECT_EQ(source.OnGridNotify(&dlg, 22, id), 0);  // a copy is in no dialog
}

}  // namespace
