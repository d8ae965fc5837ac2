// The report grid's table: its layout read from the profile (good and
// damaged sections), the default layouts written once, cells bound to the
// caller's variables, the checks of what is typed, the copy to the other
// selected rows, and the buttons of cells and of the table.
#include <gtest/gtest.h>

#include "KTUI_profile.h"
#include "report_grid_support.h"
#include "ui_test_support.h"

namespace {

using namespace grid_test;
using vorn::grid_rect;
using vorn::report_grid_layout;

// The tests write keys such as AllowEdit and Columns2_Visible that write_story_layout does not
// reset, so each test relies on starting from a profile without the keys another one left.
class ReportGrid : public ui_test::UiTest {};


// Puts the rectangle in the order the profile keys use, so {5, 6, 300, 100} reads as "5,6,300,100"
// and a failed comparison shows both rectangles as plain text.
std::string rect_text(const grid_rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// One section and what is expected of it: keys are written to the profile, columns and buttons are
// the counts asked of the reader, and the rest is compared with the layout it returns. names and
// widths run in parallel and must have the same length, because one index walks both.
struct layout_case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> keys;
    // A count asked of the reader; -1 leaves it to count the columns by their names.
    long columns;
    int buttons;
    long width, height;
    grid_rect grid;
    long row_height;
    std::vector<const char*> names;
    std::vector<long> widths;
    size_t button_count;
    grid_rect first_button;  // of the first extra button, when there is one
    grid_rect last_button;
};

// A key that cannot be read in full is dropped as a whole: "-400,200" gives 300 by 300, not 300 by
// 200. A button's position and size are judged apart, so "20,30,-5,40" keeps 20,30 and takes the
// default 75 by 23 for both sides.
TEST_F(ReportGrid, LayoutComesFromTheSectionAndDamagedKeysTakeTheirDefaults) {
    const grid_rect kGrid{7, 7, 286, 240};
    // A column without a name is called by its number counted from 1, and its width defaults to
    // 10. With the count left open, counting stops at the first gap: Columns3_Name is not reached
    // because Columns2_Name is absent. A ButtonPos0 of "200,150,0,0" keeps its place and takes the
    // default size, and 25 buttons asked for come out as 19.
    const std::vector<layout_case> cases = {
        {"a good layout",
         {{"Title", "T"}, {"DialogSize", "400,200"}, {"ReportCtrlPos", "5,6,300,100"}, {"RowHeight", "20"},
          {"Columns0_Name", "A"}, {"Columns0_Width", "20"}, {"Columns1_Name", "B"}, {"ButtonPos0", "200,150,0,0"},
          {"ButtonName0", "Go"}, {"ButtonPos1", "1,2,30,40"}},
         2, 2, 400, 200, {5, 6, 300, 100}, 20, {"A", "B"}, {20, 10}, 2, {200, 150, 75, 23}, {1, 2, 30, 40}},
        {"no columns", {{"Title", "T"}}, 2, 0, 300, 300, kGrid, -1, {"1", "2"}, {10, 10}, 0, {}, {}},
        {"negative sizes",
         {{"Title", "T"}, {"DialogSize", "-400,200"}, {"ReportCtrlPos", "5,6,-300,100"}, {"Columns0_Width", "-20"},
          {"ButtonPos0", "20,30,-5,40"}},
         1, 1, 300, 300, kGrid, -1, {"1"}, {10}, 1, {20, 30, 75, 23}, {20, 30, 75, 23}},
        {"ButtonPos99 and 25 buttons", {{"Title", "T"}, {"ButtonPos99", "1,1,1,1"}, {"ButtonName99", "X"}}, 0, 25, 300,
         300, kGrid, -1, {}, {}, 19, {10, 10, 75, 23}, {10, 10, 75, 23}},
        {"texts that are no numbers",
         {{"Title", "T"}, {"DialogSize", "wide"}, {"ReportCtrlPos", "1,2,3"}, {"RowHeight", "high"},
          {"Columns0_Width", "10px"}, {"ButtonPos0", "1,2,3,4,5"}},
         1, 1, 300, 300, kGrid, -1, {"1"}, {10}, 1, {10, 10, 75, 23}, {10, 10, 75, 23}},
        {"the grid's own row height and the columns named in a row",
         {{"Title", "T"}, {"RowHeight", "-1"}, {"Columns0_Name", "A"}, {"Columns1_Name", "B"}, {"Columns3_Name", "D"}},
         -1, 0, 300, 300, kGrid, -1, {"A", "B"}, {10, 10}, 0, {}, {}},
    };
    int n = 0;
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A section for each case, since keys left by an earlier case would otherwise hide the
        // defaults this one expects.
        const std::string section = "GridLayout" + std::to_string(++n);
        for (const auto& [key, value] : c.keys) ASSERT_EQ(ini_write(section.c_str(), key, nullptr, "%s", value), 1);
        const report_grid_layout l = vorn::read_report_grid_layout(section.c_str(), c.columns, c.buttons);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_EQ(rect_text(l.grid), rect_text(c.grid));
        EXPECT_EQ(l.row_height, c.row_height);
        // Must stop the test on a mismatch, because the loop below indexes l.columns by the
        // expected names.
        ASSERT_EQ(l.columns.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(l.columns[i].name.str(), c.names[i]);
            EXPECT_EQ(l.columns[i].width, c.widths[i]);
        }
        ASSERT_EQ(l.buttons.size(), c.button_count);
        // front and back need at least one button, so cases that expect none skip the rectangles.
        if (c.button_count) {
            EXPECT_EQ(rect_text(l.buttons.front().rect), rect_text(c.first_button));
            EXPECT_EQ(rect_text(l.buttons.back().rect), rect_text(c.last_button));
        }
    }
}

// OK and Cancel come first and do not count towards the limit: of the 25 extra buttons 19 remain,
// with ids from kGridFirstButton to kGridFirstButton + 18.
TEST_F(ReportGrid, ExtraButtonsAreNamedByTheirKeyWithoutANameAndCutTo19) {
    StoryTable t(three_stories());
    t.set_button_count(25);
    // The presenter plays the user while DoModal runs, and the button it presses becomes DoModal's
    // answer.
    presenter_scope p([](QDlgReportCtr& table) { table.press_button(IDCANCEL); });
    t.DoModal();
    ASSERT_EQ(t.buttons().size(), 2u + 19u);
    EXPECT_EQ(t.buttons()[0].id, IDOK);
    EXPECT_EQ(t.buttons()[1].id, IDCANCEL);
    EXPECT_EQ(t.buttons()[2].id, kGridFirstButton);
    EXPECT_EQ(t.buttons()[2].caption.str(), "ButtonName0");
    EXPECT_EQ(t.buttons().back().id, kGridFirstButton + 18);
}

// A fresh profile gets the four default layouts, and "WindowRect", from the
// first table opened; the user's changes stay on later openings.
TEST_F(ReportGrid, DefaultLayoutsAreWrittenOnceAndTheUsersChangesStay) {
    // Opens the table and cancels at once without touching a cell, so what the profile holds
    // afterwards comes from the opening alone. The presenter is taken away again when the lambda
    // returns.
    auto open = [](QDlgReportCtr& t) {
        presenter_scope p([](QDlgReportCtr& table) { table.press_button(IDCANCEL); });
        return t.DoModal();
    };
    StoryTable first(three_stories(), "CCmd3Structure_Story_Edit");
    EXPECT_EQ(open(first), IDCANCEL);
    EXPECT_EQ(first.layout().title.str(), "樓層參數");
    EXPECT_EQ(first.layout().width, 750);
    EXPECT_EQ(rect_text(first.layout().grid), "7,7,730,270");
    EXPECT_EQ(first.layout().row_height, 27);
    ASSERT_EQ(first.column_count(), 4);
    EXPECT_EQ(first.layout().columns[3].name.str(), "骨材粒徑");
    EXPECT_EQ(first.buttons()[0].rect.x, 593);
    EXPECT_EQ(first.buttons()[1].rect.y, 285);
    // Most of these sections belong to no table opened here; finding them filled shows that one
    // opening writes the defaults for the others too.
    const std::vector<std::tuple<const char*, const char*, const char*>> written = {
        {"CCmd3Structure_Story_Edit", "Columns12_Name", "樓版參數"},
        {"CCmd3Structure_Story_Edit", "GridStyle_LineType", "4"},
        {"SFunctor_ParamColumn", "Title", "設定 柱參數"},
        {"SFunctor_ParamColumn", "Columns7_Name", "箍距上限"},
        {"SFunctor_ParamBeam", "Columns6_Name", "箍距上限-M"},
        {"SFunctor_ParamBeam", "ReportCtrlPos", "7,37,730,50"},
        {"SFunctor_ParamSlab", "Columns1_Name", "下版厚"},
        {"SFunctor_ParamSlab", "Columns1_Visible", "1"},
        {"QDlgEditParameterRC", "WindowRect", "123,355,0"},
    };
    for (const auto& [section, key, value] : written) EXPECT_EQ(ini_read(section, key).str(), value) << section << key;

    // Three kinds of change to survive: a new title in a section that was not opened, a new column
    // name in the one that was, and a key removed by passing a null value.
    ASSERT_EQ(ini_write("SFunctor_ParamBeam", "Title", nullptr, "%s", "我的梁"), 1);
    ASSERT_EQ(ini_write("CCmd3Structure_Story_Edit", "Columns1_Name", nullptr, "%s", "高度"), 1);
    ASSERT_EQ(WritePrivateProfileStringKT("CCmd3Structure_Story_Edit", "Columns2_Name", nullptr, nullptr), TRUE);
    // A second table object, so its layout has to be read from the profile again. The removed
    // Columns2_Name is not put back, and that column falls back to its number, 2 + 1 = 3.
    StoryTable again(three_stories(), "CCmd3Structure_Story_Edit");
    open(again);
    EXPECT_EQ(again.layout().columns[1].name.str(), "高度");
    EXPECT_EQ(again.layout().columns[2].name.str(), "3") << "a titled section is not laid out again";
    EXPECT_EQ(ini_read("SFunctor_ParamBeam", "Title").str(), "我的梁");
}

// The parameter editors' sections keep their own layouts even when one of
// them is the first table opened on a fresh profile.
TEST_F(ReportGrid, AParameterEditorOpenedFirstKeepsItsOwnLayout) {
    // The rows are still stories with four cells; only the section name differs, as just the
    // layout matters here.
    StoryTable t(three_stories(), "SFunctor_ParamColumn");
    presenter_scope p([](QDlgReportCtr& table) { table.press_button(IDCANCEL); });
    t.DoModal();
    EXPECT_EQ(t.layout().title.str(), "設定 柱參數");
    EXPECT_EQ(t.layout().columns[0].name.str(), "前置碼");
    // The story layout has names beyond this index, up to Columns12_Name at least, so a name found
    // here would mean that it had been laid over this section.
    EXPECT_EQ(ini_read("SFunctor_ParamColumn", "Columns8_Name").str(), "");
    EXPECT_EQ(ini_read("SFunctor_ParamSlab", "Title").str(), "設定 版參數");
}

TEST_F(ReportGrid, ATableWithoutASectionOpensWithTheDefaultsAndWritesNothing) {
    StoryTable t(three_stories(), "");
    // The checks run inside DoModal, while the table is open; the layout is compared after it has
    // closed.
    presenter_scope p([](QDlgReportCtr& table) {
        EXPECT_EQ(table.OnInitDialog(), FALSE);
        table.press_button(IDOK);
    });
    EXPECT_EQ(t.DoModal(), IDOK);
    EXPECT_EQ(t.layout().width, 300);
    EXPECT_EQ(t.layout().columns[0].name.str(), "1");
    EXPECT_EQ(ini_read("SFunctor_ParamColumn", "Title").str(), "");
}

// Cells show and edit their own values; the variables change only on OK or
// before an extra button's handler runs.
TEST_F(ReportGrid, CellsAreWrittenToTheirVariablesOnOkOnly) {
    write_story_layout();
    // The same edits are made under both ways of closing, so the only difference in the results
    // comes from OK or Cancel.
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        StoryTable t(three_stories());
        presenter_scope p([&](QDlgReportCtr& table) {
            EXPECT_EQ(table.cell_text(1, 0).str(), "2F");
            EXPECT_EQ(table.cell_text(1, 1).str(), "320.0");
            EXPECT_EQ(table.cell_text(1, 2).str(), "SRC");
            EXPECT_EQ(table.cell_text(1, 3).str(), "柱");
            EXPECT_EQ(table.set_cell(1, 0, "3F"), "");
            EXPECT_EQ(table.set_cell(1, 1, "355.25"), "");
            EXPECT_EQ(table.set_cell(1, 2, "sc"), "") << "a choice is named without regard to case";
            // The cell shows one decimal by its "%.01lf" format, and 355.25, an exact tie, goes to
            // the even digit. The cell still holds the full value, which is why OK stores 355.25
            // and not 355.2.
            EXPECT_EQ(table.cell_text(1, 1).str(), "355.2");
            // The row's cells are bound to this element of t.stories, so the variable can be
            // watched while the table is open.
            EXPECT_EQ(t.stories[1].name.str(), "2F") << "not before the table is confirmed";
            table.press_button(answer);
        });
        EXPECT_EQ(t.DoModal(), answer);
        EXPECT_EQ(t.stories[1].name.str(), answer == IDOK ? "3F" : "2F");
        EXPECT_EQ(t.stories[1].height, answer == IDOK ? 355.25 : 320.0);
        // A combo's variable holds the index of the choice, so "sc" stores 2 in place of the 1
        // that stood for "SRC".
        EXPECT_EQ(t.stories[1].kind, answer == IDOK ? 2 : 1);
        // Notifications come with each edit and not with OK, so the list is the same when the
        // table is cancelled.
        EXPECT_EQ(t.changes, (std::vector<std::pair<long, long>>{{1, 0}, {1, 1}, {1, 2}}));
        EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);
    }
}

TEST_F(ReportGrid, AnExtraButtonWritesTheCellsBackAndCallsItsHandlerWithTheTableOpen) {
    write_story_layout();
    StoryTable t(three_stories());
    t.set_button_count(2);
    std::vector<std::pair<long, int>> calls;
    // The handler gets both the button's id and its index among the extra buttons, counted from 0:
    // kGridFirstButton + 1 arrives with n = 1.
    t.set_button_handler([&](QDlgReportCtr& table, long id, int n) {
        EXPECT_TRUE(table.is_open());
        // The new height is already in the variable here, so a handler can work from the stories
        // instead of asking the cells.
        EXPECT_EQ(t.stories[0].height, 280.0);
        calls.emplace_back(id, n);
    });
    presenter_scope p([](QDlgReportCtr& table) {
        EXPECT_EQ(table.set_cell(0, 1, "280"), "");
        EXPECT_EQ(table.press_button(kGridFirstButton + 1), "");
        EXPECT_NE(table.press_button(kGridFirstButton + 2), "") << "no third button";
        // Cancel does not take back what was written for the handler, so 280 is still there after
        // DoModal.
        table.press_button(IDCANCEL);
    });
    EXPECT_EQ(t.DoModal(), IDCANCEL);
    EXPECT_EQ(calls, (std::vector<std::pair<long, int>>{{kGridFirstButton + 1, 1}}));
    EXPECT_EQ(t.stories[0].height, 280.0) << "written back for the handler";
}

TEST_F(ReportGrid, WhatACellCannotTakeIsRefusedAndTheCellKeepsItsValue) {
    write_story_layout();
    // A hidden column keeps its index but refuses edits, which accounts for the refusal of "SRC"
    // in column 2 below although it is a valid choice.
    ASSERT_EQ(ini_write("GridTest_Stories", "Columns2_Visible", nullptr, "%d", 0), 1);
    StoryTable t(three_stories());
    STaskRecord* locked = nullptr;
    presenter_scope p([&](QDlgReportCtr& table) {
        locked = table.record(2);
        locked->cell(0)->editable = false;
        struct refusal {
            long row, column;
            const char* text;
            const char* error;
        };
        // Messages name a cell by the row's first cell and the column's name. Where no such cell
        // exists they give its place counted from 1, so {5, 0} is reported as row 6, column 1.
        // "inf" is refused as no number at all, before any question of range.
        const std::vector<refusal> refused = {
            {0, 1, "tall", "\"RF|樓高\": \"tall\" is not a number"},
            {0, 1, "-1", "\"RF|樓高\": -1 is outside [0, 1e+100]"},
            {0, 1, "inf", "\"RF|樓高\": \"inf\" is not a number"},
            {2, 0, "B1", "\"1F|名稱\" cannot be edited"},
            {0, 2, "SRC", "\"RF|種類\" cannot be edited"},
            {0, 3, "x", "\"RF|柱\" cannot be edited"},
            {5, 0, "x", "no cell in row 6, column 1"},
        };
        for (const refusal& r : refused) EXPECT_EQ(table.set_cell(r.row, r.column, r.text), r.error);
        EXPECT_EQ(table.cell_text(0, 1).str(), "300.0");
        EXPECT_EQ(table.cell_text(2, 0).str(), "1F");
        table.press_button(IDOK);
    });
    t.DoModal();
    // A refused text raises no notification either, and the OK that closed the table had only the
    // old values to write.
    EXPECT_TRUE(t.changes.empty());
    EXPECT_EQ(t.stories[0].height, 300.0);
}

TEST_F(ReportGrid, AComboCellTakesOnlyItsChoices) {
    write_story_layout();
    StoryTable t(three_stories());
    presenter_scope p([](QDlgReportCtr& table) {
        // The message lists the choices in the order given to set_choices, which is also the order
        // of the stored index: "SRC" is 1.
        EXPECT_EQ(table.set_cell(0, 2, "PC"), "\"RF|種類\": \"PC\" is not one of the choices (RC, SRC, SC)");
        EXPECT_EQ(table.set_cell(0, 2, "SRC"), "");
        table.press_button(IDOK);
    });
    t.DoModal();
    EXPECT_EQ(t.stories[0].kind, 1);
}

TEST_F(ReportGrid, AllowEditOffLocksEveryCell) {
    write_story_layout();
    // One key for the whole table, whereas a cell's editable flag locks that cell alone.
    ASSERT_EQ(ini_write("GridTest_Stories", "AllowEdit", nullptr, "%d", 0), 1);
    StoryTable t(three_stories());
    presenter_scope p([](QDlgReportCtr& table) {
        EXPECT_EQ(table.set_cell(0, 0, "R"), "\"RF|名稱\" cannot be edited");
        table.press_button(IDOK);
    });
    t.DoModal();
    EXPECT_EQ(t.stories[0].name.str(), "RF");
}

// With several rows selected, a value typed into one of them goes to the
// same column of the others that can take it; a confirmed button's data go
// to the other selected rows' buttons of that column.
TEST_F(ReportGrid, ValuesAndButtonDataGoToTheOtherSelectedRows) {
    // selected holds row indexes from 0, while the case names and the remark on heights count rows
    // from 1.
    struct copy_case {
        const char* what;
        bool multiple;
        std::vector<long> selected;
        std::vector<double> heights;  // after typing 250 into row 1
    };
    // Copying needs both multiple selection in the layout and the edited row among the selected
    // ones. In the second case row 0 is edited while rows 1 and 2 are selected, so only row 0
    // becomes 250.
    const std::vector<copy_case> cases = {
        {"rows 1 and 3 selected", true, {0, 2}, {250, 320, 250}},
        {"the edited row not among the selected", true, {1, 2}, {250, 320, 400}},
        {"single selection", false, {0, 2}, {250, 320, 400}},
    };
    for (const copy_case& c : cases) {
        SCOPED_TRACE(c.what);
        write_story_layout("GridTest_Stories", c.multiple);
        StoryTable t(three_stories());
        presenter_scope p([&](QDlgReportCtr& table) {
            table.select_rows(c.selected);
            EXPECT_EQ(table.set_cell(0, 1, "250"), "");
            table.press_button(IDOK);
        });
        t.DoModal();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t.stories[i].height, c.heights[i]) << i;
        EXPECT_EQ(t.changes.size(), 1u) << "one notification, for the cell typed into";
    }

    // Written again because the last case left multiple selection off, and nothing below would be
    // copied without it.
    write_story_layout("GridTest_Stories", true);
    StoryTable t(three_stories());
    t.functors[0]->data.Add("C1");
    t.functors[0]->data.Add("#8");
    presenter_scope p([&](QDlgReportCtr& table) {
        table.select_rows({0, 1, 2});
        // Locked only in column 0, so row 2 is passed over for the typed name but still receives
        // the button data in column 3.
        table.record(2)->cell(0)->editable = false;
        EXPECT_EQ(table.set_cell(0, 0, "R"), "");
        EXPECT_EQ(table.cell_text(1, 0).str(), "R");
        EXPECT_EQ(table.cell_text(2, 0).str(), "1F") << "a locked cell is left alone";
        // Cancelled: nothing goes to the others.
        t.functors[0]->answer = 0;
        // The functor runs and changes its caption even when it answers 0; the answer decides
        // whether its data are passed on.
        EXPECT_EQ(table.press_cell(0, 3), "");
        EXPECT_TRUE(t.functors[1]->taken.IsEmpty());
        t.functors[0]->answer = 1;
        EXPECT_EQ(table.press_cell(0, 3), "");
        EXPECT_EQ(table.cell_text(0, 3).str(), "柱*");
        // This row's functor has not run, and its own caption would still be "柱", so the new text
        // was carried over from the pressed cell.
        EXPECT_EQ(table.cell_text(1, 3).str(), "柱*");
        EXPECT_EQ(table.cell_text(2, 3).str(), "柱*");
        EXPECT_EQ(table.selected_rows(), (std::vector<long>{0, 1, 2})) << "the same rows stay selected";
        // Button data are handed over when the functor confirms, not when the table does, so the
        // checks on taken below hold despite the Cancel.
        table.press_button(IDCANCEL);
    });
    t.DoModal();
    // One cancelled and one confirmed press. The other rows' functors receive data through SetData
    // without being run, and the pressed one is not handed its own data back.
    EXPECT_EQ(t.functors[0]->runs, 2);
    EXPECT_EQ(t.functors[1]->runs, 0);
    EXPECT_EQ(t.functors[1]->taken.items(), t.functors[0]->data.items());
    EXPECT_EQ(t.functors[2]->taken.items(), t.functors[0]->data.items());
    EXPECT_TRUE(t.functors[0]->taken.IsEmpty());
}

TEST_F(ReportGrid, CellButtonsStepTheirStateIconOrCheck) {
    write_story_layout();
    struct kind_case {
        STaskItemButton kind;
        std::vector<std::string> shown;  // after each of four presses
        std::vector<COLORREF> colours;
    };
    // The first two kinds go round three values: states steps 1, 2, 0 and icons 5, 6, 4, so the
    // fourth press shows the same as the first. A check only toggles. The icon also sets the text
    // colour; a COLORREF keeps red in its low byte, so 0xFF0000 is blue and 255 is red.
    const std::vector<kind_case> cases = {
        {STaskItemButton::states, {"RF [1]", "RF [2]", "RF [0]", "RF [1]"}, {}},
        {STaskItemButton::icons, {"RF [5]", "RF [6]", "RF [4]", "RF [5]"}, {0xFF0000, 255, 0, 0xFF0000}},
        {STaskItemButton::check, {"RF [x]", "RF [ ]", "RF [x]", "RF [ ]"}, {}},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        StoryTable t(three_stories());
        t.record(0)->set_item_button(0, c.kind);
        presenter_scope p([&](QDlgReportCtr& table) {
            for (size_t i = 0; i < c.shown.size(); ++i) {
                EXPECT_EQ(table.press_cell(0, 0), "");
                // The state is shown in brackets after the cell's value and is no part of the
                // value, so the name written back on OK is still "RF".
                EXPECT_EQ(table.cell_text(0, 0).str(), c.shown[i]);
                if (!c.colours.empty()) {
                    EXPECT_EQ(table.cell(0, 0)->text_colour, c.colours[i]);
                }
            }
            EXPECT_EQ(table.press_cell(0, 1), "\"RF|樓高\" has no button");
            table.press_button(IDOK);
        });
        t.DoModal();
        EXPECT_EQ(t.stories[0].name.str(), "RF") << "a cell's button does not change its value";
    }
}

TEST_F(ReportGrid, ATablesOwnPushButtonsRunItsCommand) {
    write_story_layout();
    StoryTable t(three_stories());
    // The id is the caller's own, outside the extra buttons numbered from kGridFirstButton. A
    // press goes to OnCommand and leaves the table open, so the presenter still has to press OK.
    t.add_push_button(9035, "1.柱前置碼重整", {10, 300, 90, 23});
    presenter_scope p([](QDlgReportCtr& table) {
        EXPECT_EQ(table.buttons().back().caption.str(), "1.柱前置碼重整");
        EXPECT_EQ(table.press_button(9035), "");
        EXPECT_EQ(table.press_button(9036), "no button 9036");
        table.press_button(IDOK);
    });
    EXPECT_EQ(t.DoModal(), IDOK);
    EXPECT_EQ(t.commands, (std::vector<long>{9035}));
}

// The table a table's button opens is the innermost open one until it ends.
TEST_F(ReportGrid, TablesOpenedFromACellNestAndEndInnermostFirst) {
    write_story_layout();
    StoryTable outer(three_stories());
    std::vector<Story> one{{"C1", 5, 0}};
    // The table keeps its own copy of the stories, so inner is bound to that copy and not to one.
    StoryTable inner(one);
    // Pressing row 1's button runs this in the middle of the outer table's DoModal, which makes
    // the inner call nested. The capture is by reference, so inner has to live until the outer run
    // is over.
    outer.functors[1]->on_run = [&] { EXPECT_EQ(inner.DoModal(), IDOK); };
    std::vector<QDlgReportCtr*> seen;
    // One presenter serves both tables and is entered a second time, for inner, while its first
    // call is still inside press_cell.
    presenter_scope p([&](QDlgReportCtr& table) {
        seen.push_back(QDlgReportCtr::open_table());
        // Only the outer table presses the cell; inner has a single row, so it has no row 1 and
        // simply closes with OK.
        if (&table == &outer) {
            EXPECT_EQ(table.press_cell(1, 3), "");
            EXPECT_EQ(QDlgReportCtr::open_table(), &outer);
        }
        table.press_button(IDOK);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<QDlgReportCtr*>{&outer, &inner}));
    EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);
}

}  // namespace
