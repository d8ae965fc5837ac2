// Column tables and column stacks: the grid a table computes from its
// drawings' sizes and the parameters, its labels, marks of empty cells and
// summary, its DXF blocks; the natural order of column lines; the column
// sheet's own drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "column_line_order.h"

namespace {

// A drawing of a given size, placed by hand.
class sized_drawing : public CKT_DrawColumns {
public:
    sized_drawing(const char* name, double w, double h, short col, short row) : m_w(w), m_h(h) {
        set_name(name);
        set_col(col);
        set_row(row);
    }
    double get_dimension_w() override { return m_w; }
    double get_dimension_h() override { return m_h; }

private:
    double m_w, m_h;
};

// A column controller with the parameters an empty profile gives, holding
// one sheet with one table.
struct table_fixture {
    CKT_DrawCtl_Column control;
    CKT_DrawSheet_Column* sheet = new CKT_DrawSheet_Column;
    CKT_DrawGrid_Column* table = new CKT_DrawGrid_Column;

    table_fixture() {
        CKT_DrawColumns_Parameters& p = control.get_Parameters();
        p.md_Cell_H_ColumnLine = 0.8;
        p.md_Cell_H_Section_Shape = 3.0;
        p.md_Cell_H_Rebar = p.md_Cell_H_Stirrup_BC = p.md_Cell_H_Stirrup_Confined = p.md_Cell_H_Stirrup_Middle = 0.4;
        p.md_Cell_H_Section_Dimension = 0.6;
        p.md_Cell_W_FloorGroup = 2.1;
        p.md_Cell_W_Section_Shape = 2.3;
        p.md_Section_Position_X_Indent = p.md_Section_Position_Y_Indent = 10.0;
        sheet->set_name("p-1");
        control.add_record(sheet);
        table->set_name("柱表-1");
        sheet->add_record(table);
    }
    // A line of drawings, one per given row.
    void line(const char* name, double w, double h, std::vector<short> rows) {
        CKT_DrawColumns_Stack stack;
        stack.set_name(name);
        for (short r : rows) stack.add_record(new sized_drawing(name, w, h, 0, r));
        table->add_columns_stack(static_cast<long>(table->get_names_ColumnLine().size()), &stack);
    }
    long count_kind(CKT_Draw::Kind kind, long code = -1) const {
        long n = 0;
        for (const CKT_Draw::Primitive& p : table->get_primitives())
            if (p.kind == kind && (code < 0 || p.code == code)) ++n;
        return n;
    }
};

TEST(ColumnTable, ReferenceGridOfTwoLines60And80Wide) {
    // The sheets at 1:50: the table's sizes are paper cm times 50, the
    // margins of a section model cm; texts 2.5 mm (12.5 cm) keep 1 mm (5 cm)
    // from the lines.
    table_fixture f;
    f.table->get_names_FloorGroup() = {"1F~3F"};
    f.line("C1", 60, 60, {0});
    f.line("C2", 80, 80, {0});
    f.table->update();
    const std::vector<double>& x = f.table->get_x_lines();
    ASSERT_EQ(x.size(), 4u);
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    // The label column: 2.1 x 50 = 105 is less than its longest row title
    // "柱圍束區箍筋" (12 half widths of 0.2 x 50 = 10) and the gaps: 130.
    EXPECT_DOUBLE_EQ(x[1], 130.0);
    // C1: max(2.3 x 50, 60 + 2 x 10) = 115; C2: max(115, 80 + 20) = 115.
    EXPECT_DOUBLE_EQ(x[2], 245.0);
    EXPECT_DOUBLE_EQ(x[3], 360.0);
    // One group: the section row max(3 x 50, 20 + 80) = 150; the four text
    // rows max(0.4 x 50, 12.5 + 2 x 5) = 22.5 and the size row 0.6 x 50 =
    // 30: 270; the header 0.8 x 50 = 40 above it.
    const std::vector<double>& y = f.table->get_y_lines();
    ASSERT_EQ(y.size(), 8u);
    EXPECT_NEAR(y[0], 310.0, 1e-9);
    EXPECT_NEAR(y[1], 270.0, 1e-9);
    EXPECT_NEAR(y[2], 120.0, 1e-9);  // below the section row (150 high)
    EXPECT_NEAR(y[3], 97.5, 1e-9);
    EXPECT_NEAR(y[7], 0.0, 1e-12);
    const CVORN_Location_DrawColumns at = f.table->get_location(1, 0);
    EXPECT_DOUBLE_EQ(at.md_X_Left, 245.0);
    EXPECT_DOUBLE_EQ(at.md_X_Right, 360.0);
    EXPECT_NEAR(at.md_Y_Top, 270.0, 1e-9);
    EXPECT_NEAR(at.md_Y_Bottom, 0.0, 1e-12);
    EXPECT_NEAR(at.md_Row_Bottom[0], 120.0, 1e-9);
    EXPECT_NEAR(at.md_Row_Bottom[5], 0.0, 1e-12);
    // The drawings took their column numbers from their stacks.
    EXPECT_EQ(f.table->get_DrawColumns(1, 0)->get_name(), "C2");
    EXPECT_EQ(f.table->get_DrawColumns(0, 0)->get_name(), "C1");
    EXPECT_EQ(f.table->get_DrawColumns(2, 0), nullptr);
}

TEST(ColumnTable, NarrowLinesTakeTheLeastWidthAndNoGroupsLeaveTwoYLines) {
    table_fixture f;
    f.control.get_Parameters().md_Cell_W_Section_Shape = 5.0;
    f.line("C1", 10, 10, {});
    f.table->update();
    ASSERT_EQ(f.table->get_x_lines().size(), 3u);
    EXPECT_DOUBLE_EQ(f.table->get_x_lines()[2] - f.table->get_x_lines()[1], 250.0);
    ASSERT_EQ(f.table->get_y_lines().size(), 2u);
    EXPECT_DOUBLE_EQ(f.table->get_y_lines()[0], 40.0);
    EXPECT_DOUBLE_EQ(f.table->get_y_lines()[1], 0.0);
}

TEST(ColumnTable, RowsAndColumnsHoldTheirTextsAtAnyScale) {
    // Larger texts, a long label and a long column-line name: the rows, the
    // label column and the column grow; the sizes on paper stay the least.
    for (double scale : {50.0, 100.0}) {
        table_fixture f;
        ASSERT_EQ(f.control.set_scale_paper(scale, 841.0, 594.0), 1);
        std::vector<CTALM_Entity_Attribute>& kinds = f.control.get_array_entity_attribute();
        kinds[COLUMN_TALM_ENTITY_Text_Rebar].mf_TextSize2 = static_cast<float>(0.5 * scale);
        f.table->get_names_FloorGroup() = {"B3F~12F"};
        f.line("C1-LONG-NAME", 60, 60, {0});
        f.table->update();
        const std::vector<double>& x = f.table->get_x_lines();
        const std::vector<double>& y = f.table->get_y_lines();
        ASSERT_EQ(y.size(), 8u);
        const double gap = 0.1 * scale;
        EXPECT_NEAR(y[2] - y[3], 0.5 * scale + 2.0 * gap, 1e-9) << "bars row as high as its text";
        // The joint-hoop row: 0.4 on paper is less than its 2.5 mm text
        // and the gaps.
        EXPECT_NEAR(y[3] - y[4], 0.25 * scale + 2.0 * gap, 1e-9);
        EXPECT_NEAR(y[6] - y[7], 0.6 * scale, 1e-9) << "a row above its text keeps its size";
        EXPECT_NEAR(y[0] - y[1], 0.8 * scale, 1e-9);
        // "C1-LONG-NAME": 12 half widths of 0.4 x scale.
        EXPECT_NEAR(x[2] - x[1], 12 * 0.4 * scale + 2.0 * gap, 1e-9);
        // Every label-column text inside its column with the gap.
        long texts = 0;
        for (const CKT_Draw::Primitive& p : f.table->get_primitives()) {
            if (p.kind != CKT_Draw::KIND_CTL_TEXT) continue;
            const double w = column_text_width(f.table->inq_text(p), *f.table->inq_entity_attribute(p.attribute));
            EXPECT_GE(p.points[0].x - w / 2.0, x[0] + gap - 1e-9) << f.table->inq_text(p);
            EXPECT_LE(p.points[0].x + w / 2.0, x[1] - gap + 1e-9) << f.table->inq_text(p);
            ++texts;
        }
        EXPECT_EQ(texts, 6);
    }
}

TEST(ColumnTable, LinesMovedToAnotherTableKeepTheirOrderAndRows) {
    table_fixture f;
    f.table->get_names_FloorGroup() = {"A", "B"};
    f.line("C1", 60, 60, {0, 1});
    f.line("C2", 60, 60, {0});
    f.line("C3", 60, 60, {1});
    CKT_DrawGrid_Column other;
    other.get_names_FloorGroup() = {"A", "B"};
    EXPECT_EQ(f.table->move_columns(1, other), 2);
    EXPECT_EQ(f.table->move_columns(5, other), 0);
    EXPECT_EQ(f.table->get_names_ColumnLine(), std::vector<CString>{"C1"});
    EXPECT_EQ(other.get_names_ColumnLine(), (std::vector<CString>{"C2", "C3"}));
    EXPECT_EQ(f.table->DrawColumns_get().get_count(), 2);
    ASSERT_NE(other.get_DrawColumns(0, 0), nullptr);
    EXPECT_EQ(other.get_DrawColumns(0, 0)->get_name(), "C2");
    ASSERT_NE(other.get_DrawColumns(1, 1), nullptr);
    EXPECT_EQ(other.get_DrawColumns(1, 1)->get_name(), "C3");
}

TEST(ColumnTable, EmptyCellsAreStruckOnlyWhenAskedAndTheCornerDiagonalAlways) {
    for (int marks : {0, 1}) {
        table_fixture f;
        f.control.get_Parameters().mb_Draw_Mark_On_Empty_Cell = marks;
        f.table->get_names_FloorGroup() = {"A", "B", "C"};
        f.line("C1", 60, 60, {0, 2});  // row 1 empty
        f.line("C2", 60, 60, {});      // all three empty
        f.table->update();
        EXPECT_EQ(f.count_kind(CKT_Draw::KIND_CTL, 2), marks ? 4 : 0) << marks;
        // Each mark is a stroke across its cell, from its lower left.
        for (const CKT_Draw::Primitive& p : f.table->get_primitives()) {
            if (p.kind != CKT_Draw::KIND_CTL || p.code != 2) continue;
            std::vector<std::vector<MKT_Vector2d>> lines;
            f.table->outline(p, lines);
            ASSERT_EQ(lines.size(), 1u);
            ASSERT_EQ(lines[0].size(), 2u);
            EXPECT_LT(lines[0][0].x, lines[0][1].x);
            EXPECT_LT(lines[0][0].y, lines[0][1].y);
        }
        // The diagonal of the top-left corner cell.
        bool diagonal = false;
        for (const CKT_Draw::Primitive& p : f.table->get_primitives())
            diagonal = diagonal || (p.kind == CKT_Draw::KIND_SEG && p.points.size() == 2 && p.points[0].x == 0.0 &&
                                    p.points[1].x == f.table->get_x_lines()[1]);
        EXPECT_TRUE(diagonal) << marks;
    }
}

TEST(ColumnTable, RowsWithoutStoriesAreLabelledQuestionMarks) {
    table_fixture f;
    f.table->get_names_FloorGroup() = {"1F~2F", "3F~4F"};
    f.line("C1", 60, 60, {0});
    f.table->update();
    EXPECT_EQ(f.table->get_names_FloorGroup(), (std::vector<CString>{"?~?", "?~?"}));
}

TEST(ColumnTable, SummaryListsTheLinesOfEachGroupFiveALine) {
    table_fixture f;
    f.table->get_names_FloorGroup() = {"1F~3F", "RF"};
    for (int i = 1; i <= 12; ++i) f.line(("C" + std::to_string(i)).c_str(), 60, 60, {0});
    f.line("柱A", 60, 60, {1});
    std::vector<CString> lines;
    f.table->create_table_DrawSpan(0, ", ", 5, lines);
    ASSERT_EQ(lines.size(), 4u);
    // Label column 5 + 1 wide; names padded to the longest at their place
    // ("C11" and "C12" at places 0 and 1; "柱A" counts 3).
    EXPECT_EQ(lines[0], "1F~3F: C1,  C2,  C3, C4, C5");
    EXPECT_EQ(lines[1], "       C6,  C7,  C8, C9, C10");
    EXPECT_EQ(lines[2], "       C11, C12");
    EXPECT_EQ(lines[3], "RF:    柱A");

    // Drawn right of the table a line of its text clear of the outline, one
    // text a cell, every row's cells in the columns of the first row. The
    // drawing labels the rows by their drawings' stories (none here: "?~?",
    // so the names start at column 5).
    f.table->update();
    const CTALM_Entity_Attribute& kind = f.control.get_entity_attribute(COLUMN_TALM_ENTITY_Text_Summary);
    const double right = f.table->get_x_lines().back();
    const double left = right + std::max(static_cast<double>(kind.mf_TextSize2), 5.0);
    std::vector<std::pair<std::string, double>> cells;
    for (const CKT_Draw::Primitive& p : f.table->get_primitives())
        if (p.kind == CKT_Draw::KIND_TEXT && p.attribute == COLUMN_TALM_ENTITY_Text_Summary)
            cells.emplace_back(f.table->inq_text(p), p.points[0].x);
    ASSERT_EQ(cells.size(), 15u);
    const double w = kind.mf_TextSize1;
    const std::vector<std::pair<std::string, double>> expected = {
        {"?~?:", left},         {"C1,", left + 5 * w},  {"C2,", left + 10 * w}, {"C3,", left + 15 * w},
        {"C4,", left + 19 * w}, {"C5", left + 23 * w},  {"C6,", left + 5 * w},  {"C7,", left + 10 * w},
        {"C8,", left + 15 * w}, {"C9,", left + 19 * w}, {"C10", left + 23 * w}, {"C11,", left + 5 * w},
        {"C12", left + 10 * w}, {"?~?:", left},         {"柱A", left + 5 * w}};
    ASSERT_EQ(kind.ml_Placement, 3);  // left, top
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cells[i].first, expected[i].first);
        EXPECT_NEAR(cells[i].second, expected[i].second, 1e-6) << expected[i].first;
    }
}

TEST(ColumnTable, DxfBlocksOneForEachDrawingAndFreshNamesEachRun) {
    table_fixture f;
    f.table->get_names_FloorGroup() = {"A"};
    f.line("C1", 60, 60, {0});
    f.line("C2", 60, 60, {0});
    f.table->update();
    std::vector<std::string> first, second;
    for (std::vector<std::string>* names : {&first, &second}) {
        CDxfOut out;
        out.open_file_new();
        f.table->create_ACAD_entities(out, nullptr, 1, nullptr);
        for (const char* n : {"柱表-1", "C1 _~_", "C2 _~_"})
            for (long k = 1; k < 40; ++k)
                if (out.block_exists((std::string(n) + "-" + std::to_string(k)).c_str()))
                    names->push_back(std::string(n) + "-" + std::to_string(k));
        EXPECT_EQ(names->size(), 3u);
    }
    for (const std::string& n : first)
        EXPECT_EQ(std::find(second.begin(), second.end(), n), second.end()) << n;
}

TEST(ColumnStack, LendsItsDrawingsToOneTable) {
    table_fixture f;
    CKT_DrawColumns_Stack stack;
    stack.set_name("C7");
    EXPECT_EQ(stack.add_record(new CKT_DrawGrid_Column), 0);
    auto* a = new sized_drawing("C7", 50, 70, 0, 0);
    auto* b = new sized_drawing("C7", 90, 30, 0, 2);
    ASSERT_EQ(stack.add_record(a), 1);
    ASSERT_EQ(stack.add_record(b), 1);
    EXPECT_EQ(stack.inq_row(2), b);
    EXPECT_EQ(stack.inq_row(1), nullptr);
    EXPECT_DOUBLE_EQ(stack.DrawColumn_get_max_width(), 90);
    EXPECT_DOUBLE_EQ(stack.DrawColumn_get_max_height(), 70);
    f.table->add_columns_stack(3, &stack);
    EXPECT_EQ(stack.get_List_DrawColumns().get_count(), 0);
    long c = 0, r = 0;
    b->inq_location(c, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(f.table->get_names_ColumnLine(), std::vector<CString>{"C7"});
    EXPECT_EQ(b->get_father(), &f.table->DrawColumns_get());
}

TEST(ColumnLineOrder, NaturalOrder) {
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"C2", "C10", true},  {"C10", "C2", false}, {"C01", "C1", true}, {"C1", "C01", false},
        {"C", "C1", true},    {"C1", "C", false},   {"B9", "C1", true},  {"C2a", "C2b", true},
        {"C2", "C2", false},  {"C007", "C07", true}, {"C1x", "C2x", true}, {"C10x", "C9x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(vorn::column_line_less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(ColumnSheet, TakesOnlyTablesDrawsItsOutlineAndChecksEachDrawing) {
    table_fixture f;
    EXPECT_EQ(f.sheet->add_record(new sized_drawing("C1", 1, 1, 0, 0)), 0);
    f.sheet->update();
    double w = 0, h = 0;
    f.control.get_dimension(w, h);
    const std::vector<CKT_Draw::Primitive>& frame = f.sheet->get_rect().get_primitives();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].attribute, 0);
    EXPECT_EQ(frame[0].kind, CKT_Draw::KIND_RECT);
    EXPECT_DOUBLE_EQ(frame[0].points[2].x, w);
    EXPECT_DOUBLE_EQ(frame[0].points[2].y, h);
    std::vector<CKT_DrawColumns*> passed, failed;
    CString t1 = "keep", t2 = "keep";
    EXPECT_EQ(f.sheet->check_shear(passed, failed, t1, t2), 0);
    EXPECT_EQ(t1, "keep");
    EXPECT_EQ(t2, "keep");
    // A drawing of no kind checks nothing: it is listed as failed, never
    // as passed; each column with drawings ends the second text's line.
    f.line("C1", 60, 60, {0});
    EXPECT_EQ(f.sheet->check_shear(passed, failed, t1, t2), 1);
    EXPECT_TRUE(passed.empty());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(t2, "keep\n");
}

}  // namespace
