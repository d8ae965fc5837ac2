// The column check: a force row against the design surface (the ratio
// limits of the two section kinds, a row the surface cannot place), the
// rows' layout, a column without drawing, one capacity table per drawing
// for a run, and the building's report.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Ctl_ColumnCheck.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "column_check.h"
#include "column_strength.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// (the stories of a run may be checked side by side)
std::atomic<int> g_tables_alive{0};

// A table of no section (never computed: it places no load) that counts
// the tables alive.
template <class Base>
class counted_table : public Base {
public:
    template <class... A>
    explicit counted_table(A... args) : Base(args...) {
        ++g_tables_alive;
    }
    ~counted_table() override { --g_tables_alive; }
};
using rect_table = counted_table<CVORN_Capacity_Table_RECT>;

// A column whose drawing, forces and table the test decides; it counts the
// tables it builds.
class test_column : public CKT_Column_RC {
public:
    CKT_DrawColumns* search_DrawColumns() override { return drawing; }
    int read_forces(long& count, CString&) override {
        count = 0;
        return 1;
    }
    void PM_Surface_create(CVORN_Capacity_Table*& table) override {
        ++built;
        table = new rect_table();
    }
    CKT_DrawColumns* drawing = nullptr;
    int built = 0;
};

std::vector<CVORN_Force> one_force(double P, double M2, double M3) {
    CVORN_Force f;
    f.md_P = P;
    f.md_M2 = M2;
    f.md_M3 = M3;
    return {f};
}

std::vector<CVORN_ForceID> ids_of(std::vector<std::pair<long, long>> file_load) {
    std::vector<CVORN_ForceID> ids;
    for (auto [file, load] : file_load) {
        CVORN_ForceID id;
        id.set(1, file, load, 0);
        ids.push_back(id);
    }
    return ids;
}

bool contains(const CString& text, const char* part) { return text.str().find(part) != std::string::npos; }

long count_of(const std::string& text, const std::string& part) {
    long n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct one_story {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("2F", 300).dummy_base().build();
    CKT_Floor* story = building->get_Floors().get_list().front();
    CKT_Joint* a = vorn_test::add_joint_at(*building, "a", MKT_Vector3d(0, 0, 0));
    CKT_Joint* b = vorn_test::add_joint_at(*building, "b", MKT_Vector3d(0, 0, 300));
};

}  // namespace

// The ratio limits: a rectangular row passes to 1.003, a circular one to
// 1.0; a row the surface cannot place is 1.9999 with capacity 0 and fails.
TEST(ColumnCheck, RowStatusByRatioAndSectionKind) {
    struct Case {
        bool circle;
        double ratio;
        bool ok;
    } cases[] = {{false, 1.002, true}, {true, 1.002, false}, {false, 1.003, true}, {false, 1.0031, false},
                 {true, 1.0, true},    {true, 1.0001, false}, {false, 1.9999, false}, {true, 1.9999, false},
                 {false, 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + (c.circle ? " circle" : " rectangle"));
        EXPECT_EQ(column_check::row_ok(c.circle, c.ratio), c.ok);
    }
    // A table that cannot place the load: ratio 1.9999, capacity 0, NG.
    for (bool circle : {false, true}) {
        SCOPED_TRACE(circle ? "circle" : "rectangle");
        one_story m;
        CKT_Frame_Section* section =
            circle ? static_cast<CKT_Frame_Section*>(vorn_test::add_frame_section_circle(*m.building, "D60", 60))
                   : vorn_test::add_frame_section_rect(*m.building, "C60X80", 60, 80);
        auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C1", m.a, m.b, section);
        ASSERT_NE(column, nullptr);
        CKT_DrawColumns_RECT rect;
        rect.set_dimension(60.0, 80.0);
        CKT_DrawColumns_CIRC circ;
        circ.set_dimension(60.0);
        std::unique_ptr<CVORN_Capacity_Table> table;
        if (circle) table = std::make_unique<CVORN_Capacity_Table_CIRC>(std::vector<double>{280, 4200, 2.04e6, 0.003, 0.8}, 0L, 8L);
        else table = std::make_unique<CVORN_Capacity_Table_RECT>();
        CKT_DrawColumns* drawing = circle ? static_cast<CKT_DrawColumns*>(&circ) : &rect;
        auto ids = ids_of({{0, 0}});
        auto forces = one_force(-200000.0, 3.0e6, 1.0e6);
        std::vector<MKT_Vector3d> points;
        CString text;
        EXPECT_EQ(column_check::check_column(*column, m.story, text, drawing, table.get(), ids, forces, &points), 1);
        EXPECT_TRUE(contains(text, "   200.000    30.000    10.000     0.000     0.000   1.99990  NG***\n")) << text;
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].z, 0.0);
    }
}

// A computed surface: the row of a load on the ray through the balanced
// point (see the hand values below), OK, with its capacity.
TEST(ColumnCheck, RowOfADrawnSection) {
    constexpr double kPi = 3.14159265358979323846;
    one_story m;
    auto* section = vorn_test::add_frame_section_rect(*m.building, "C40X60", 40, 60);
    auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C1", m.a, m.b, section);
    CKT_DrawColumns_RECT rect;
    rect.set_dimension(40.0, 60.0);
    CVORN_Capacity_Table_RECT table;
    table.cal_net_0_control_data(280, 4200, 2.04e6, 0.003, 28.0 / 40.0, 48.0 / 60.0, 0, 0, 0, 0);
    std::vector<Column_Bar> bars;
    for (double x : {-14.0, 0.0, 14.0})
        for (double y : {-24.0, 24.0}) bars.push_back({x, y, 5.067});
    table.compute(40.0, 60.0, bars, 120, {kPi / 2.0});
    auto ids = ids_of({{0, 0}, {0, 0}});
    std::vector<CVORN_Force> forces(2);
    // The bars' surface bends over the 60 cm depth (compression toward +y):
    // the plane of M3 (Column_Axes).
    forces[0].md_P = -150000.0;
    forces[0].md_M3 = 4241391.9;
    forces[1].md_P = -150000.0 * 1.2;
    forces[1].md_M3 = 4241391.9 * 1.2;
    std::vector<MKT_Vector3d> points;
    CString text;
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &rect, &table, ids, forces, &points), 1);
    // 150 t of compression prints as the legend says, compression positive.
    EXPECT_TRUE(contains(text, "   150.000     0.000    42.414     0.000    4")) << text;
    EXPECT_TRUE(contains(text, "  OK\n")) << text;
    EXPECT_TRUE(contains(text, "  NG***\n")) << text;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 4696185.0, 0.01 * 4696185.0);
    EXPECT_NEAR(points[0].z, 166084.0, 0.01 * 166084.0);
}

// The heading, a header per force file and the combination label only on
// a combination's first row.
TEST(ColumnCheck, RowsLayout) {
    one_story m;
    auto* section = vorn_test::add_frame_section_rect(*m.building, "C60X80", 60, 80);
    auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C1", m.a, m.b, section);
    CKT_DrawColumns_RECT rect;
    rect.set_dimension(60.0, 80.0);
    CVORN_Capacity_Table_RECT table;  // places nothing: every row NG
    auto ids = ids_of({{0, 0}, {0, 0}, {0, 1}, {1, 1}});
    std::vector<CVORN_Force> forces(4);
    for (auto& f : forces) f.md_P = -100000.0;
    CString text;
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &rect, &table, ids, forces, nullptr), 4);
    const std::string s = text.str();
    EXPECT_NE(s.find("     Story        Col    Section         As   As\n"), std::string::npos) << s;
    EXPECT_NE(s.find("        2F         C1      60x80"), std::string::npos) << s;
    EXPECT_EQ(count_of(s, "Combo-Load    Loc"), 2) << s;
    // Without force files the label is "?": the first row and the third (a
    // new combination) carry one; the second and the fourth (after a
    // header, the combination index as before) are blank.
    EXPECT_EQ(count_of(s, "         ? "), 2) << s;
    EXPECT_EQ(count_of(s, "\n" + std::string(11, ' ') + "  0.00   100.000"), 2) << s;
}

// Without a drawing or a table the column fails with a line naming it.
TEST(ColumnCheck, NoDrawingOrTableFailsWithALine) {
    one_story m;
    auto* section = vorn_test::add_frame_section_rect(*m.building, "C60X80", 60, 80);
    auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C1", m.a, m.b, section);
    CKT_DrawColumns_RECT rect;
    CVORN_Capacity_Table_RECT table;
    auto ids = ids_of({{0, 0}});
    auto forces = one_force(-1000.0, 0.0, 0.0);
    CString text;
    EXPECT_EQ(column_check::check_column(*column, m.story, text, nullptr, &table, ids, forces, nullptr), 1);
    EXPECT_EQ(text, CString("NG: C1, 無配筋資料, skipped \n"));
    text.Empty();
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &rect, nullptr, ids, forces, nullptr), 1);
    EXPECT_EQ(text, CString("NG: C1, 無配筋資料, skipped \n"));
}

// A column whose design failed is NG with the reason, whatever the drawing
// holds; a circular drawing of no diameter is NG naming the column.
TEST(ColumnCheck, AFailedDesignOrACircleOfNoSizeFailsWithTheReason) {
    one_story m;
    auto* section = vorn_test::add_frame_section_rect(*m.building, "C60X80", 60, 80);
    auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C1", m.a, m.b, section);
    auto ids = ids_of({{0, 0}});
    auto forces = one_force(-1000.0, 0.0, 0.0);
    CKT_DrawColumns_CIRC circ;
    circ.set_dimension(0.0);
    CVORN_Capacity_Table_CIRC table(std::vector<double>{280, 4200, 2.04e6, 0.003, 0.8}, 0L, 8L);
    CString text;
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &circ, &table, ids, forces, nullptr), 1);
    EXPECT_TRUE(contains(text, "NG: C1, 圓形斷面直徑 D=0 <= 0, skipped \n")) << text;
    // A rectangle drawn 0 x 0 (a hand-edited text model) is not rated on
    // the section's sides as if it were drawn at them.
    CKT_DrawColumns_RECT rect;
    rect.set_dimension(0.0, 0.0);
    CVORN_Capacity_Table_RECT rect_table;
    text.Empty();
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &rect, &rect_table, ids, forces, nullptr), 1);
    EXPECT_TRUE(contains(text, "NG: C1, 配筋圖斷面 0x0 <= 0, skipped \n")) << text;

    column->set_design_result(1);
    column->set_status_text("柱設計失敗:\n2F C1, 因為NG: 圍束箍筋不足");
    text.Empty();
    EXPECT_EQ(column_check::check_column(*column, m.story, text, &circ, &table, ids, forces, nullptr), 1);
    EXPECT_EQ(text, CString("NG: C1, 柱設計失敗: 2F C1, 因為NG: 圍束箍筋不足, skipped \n"));
    text.Empty();
    EXPECT_EQ(column_check::check_column(*column, m.story, text, nullptr, nullptr, ids, forces, nullptr), 1);
    EXPECT_TRUE(contains(text, "柱設計失敗")) << text;
}

// One table per distinct drawing for a run: two stories sharing a drawing
// build it once; a story sharing none starts on an empty cache; the run
// deletes every table at its end. A column without drawing is an NG line.
TEST(ColumnCheck, OneTablePerDrawingAndTheReport) {
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("4F", 300).story("3F", 300).story("2F", 300).dummy_base().build();
    building->set_name("測試大樓");
    auto* section = vorn_test::add_frame_section_rect(*building, "C60X80", 60, 80);
    CKT_DrawColumns_RECT shared, other;
    shared.set_dimension(60.0, 80.0);
    other.set_dimension(60.0, 80.0);
    std::vector<CKT_Floor*> floors;
    building->get_FloorVector_No_Dummy_Base(floors);
    ASSERT_EQ(floors.size(), 3u);
    std::vector<test_column*> columns;
    for (size_t k = 0; k < floors.size(); ++k) {
        auto* i = vorn_test::add_joint_at(*building, ("i" + std::to_string(k)).c_str(), MKT_Vector3d(0, 0, 300.0 * k));
        auto* j = vorn_test::add_joint_at(*building, ("j" + std::to_string(k)).c_str(),
                                          MKT_Vector3d(0, 0, 300.0 * (k + 1)));
        auto* a = vorn_test::add_line_member<test_column>(*floors[k], "C1", i, j, section);
        auto* b = vorn_test::add_line_member<test_column>(*floors[k], "C2", i, j, section);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        a->drawing = k < 2 ? &shared : &other;
        b->drawing = k == 0 ? &shared : nullptr;
        columns.push_back(a);
        columns.push_back(b);
    }
    CVORN_Ctl_ColumnCheck settings;
    CString report;
    const column_check::Result checked = column_check::run(*building, 0, floors, settings, report);
    // 4F: C1 and C2 share a drawing (one table); 3F: C1 shares it too; 2F:
    // another drawing, a new table.
    long built = 0;
    for (test_column* c : columns) built += c->built;
    EXPECT_EQ(built, 2);
    EXPECT_EQ(columns[0]->built + columns[1]->built, 1);
    EXPECT_EQ(columns[2]->built + columns[3]->built, 0);
    EXPECT_EQ(columns[4]->built, 1);
    EXPECT_EQ(g_tables_alive, 0);
    // The building has no force file, so no column has a force row: none
    // is OK. C1 of each story and C2 of 4F fail with the forces' line, C2
    // of 3F and 2F (without drawing) with the drawing's.
    EXPECT_EQ(checked.ok.size(), 0u);
    EXPECT_EQ(checked.ng.size(), 6u);
    const std::string s = report.str();
    EXPECT_EQ(count_of(s, "NG: C2, 無柱配筋圖, skipped \n"), 2) << s;
    EXPECT_EQ(count_of(s, "NG: C1, 內力資料不完整, skipped \n"), 3) << s;
    EXPECT_EQ(count_of(s, "NG: C2, 內力資料不完整, skipped \n"), 1) << s;
    EXPECT_EQ(s.find("Combo-Load"), std::string::npos) << s;
    EXPECT_NE(s.find("3-1 4F  ...completed, OK= 0, NG= 2 ***\n"), std::string::npos) << s;
    EXPECT_NE(s.find("3-2 3F  ...completed, OK= 0, NG= 2 ***\n"), std::string::npos) << s;
    EXPECT_NE(s.find("...柱 總數 = 6\n"), std::string::npos) << s;
    EXPECT_NE(s.find("...柱 NG數 = 6 ***\n"), std::string::npos) << s;
    EXPECT_NE(s.find("\n建物名稱: 測試大樓\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("XXXX大樓"), std::string::npos);
    EXPECT_NE(s.find("\nStory總數: 3\n------------------------------\nStory3-1, 4F\n"), std::string::npos) << s;
}

// The design surface of a drawn section against hand values (docs/
// engineering.md, "Column check against the forces"): 40 x 60, fc' 280,
// fy 4200, three #8 on each 40 cm face at 6 cm from it (Ast 30.402).
TEST(ColumnCheck, DrawnSectionSurfaceAgainstHandValues) {
    constexpr double kPi = 3.14159265358979323846;
    CVORN_Capacity_Table_RECT table;
    table.cal_net_0_control_data(280, 4200, 2.04e6, 0.003, 28.0 / 40.0, 48.0 / 60.0, 0, 0, 0, 0);
    std::vector<Column_Bar> bars;
    for (double x : {-14.0, 0.0, 14.0})
        for (double y : {-24.0, 24.0}) bars.push_back({x, y, 5.067});
    table.compute(40.0, 60.0, bars, 120, {kPi / 2.0});
    const double A = 40.0 * 60.0, kx = A * 60.0;
    double ratio = 0.0;
    MKT_Vector3d capacity;
    // Pure compression 300 tf: the cap 0.80·0.65·Po = 359 659 kgf.
    ASSERT_TRUE(table.check_force(MKT_Vector3d(0.0, 0.0, 300000.0 / A), ratio, capacity));
    EXPECT_NEAR(ratio, 300000.0 / 359659.4, 1e-5);
    EXPECT_NEAR(capacity.z * A, 359659.4, 1.0);
    // On the ray through the balanced point (Pb 255 514, Mb 7 224 900,
    // φ 0.65): P 150 tf with M 42.414 tf-m reads 150 000 / 166 084.
    ASSERT_TRUE(table.check_force(MKT_Vector3d(4241391.9 / kx, 0.0, 150000.0 / A), ratio, capacity));
    EXPECT_NEAR(ratio, 0.90316, 0.01 * 0.90316);
    EXPECT_NEAR(capacity.x * kx, 4696185.0, 0.01 * 4696185.0);
    // Beyond pure tension (0.90·fy·Ast = 114 920 kgf) the ray still meets
    // the surface: 200 tf of tension reads 1.74.
    ASSERT_TRUE(table.check_force(MKT_Vector3d(0.0, 0.0, -200000.0 / A), ratio, capacity));
    EXPECT_NEAR(ratio, 200000.0 / (0.9 * 4200.0 * 30.402), 1e-4);
    // An empty table places nothing.
    CVORN_Capacity_Table_RECT empty;
    EXPECT_FALSE(empty.check_force(MKT_Vector3d(1.0, 0.0, 1.0), ratio, capacity));
}

// The stories in runs that share their tables, side by side: drawings A A B
// B A C down six stories make four runs (A, B, A again after B, C), each
// building its table once, as on one thread; the report is the same byte
// for byte on one thread and on four.
TEST(ColumnCheck, RunsOfStoriesSideBySideBuildTheTablesAndReportOfOneThread) {
    auto check = [](const char* threads, std::vector<int>& built) {
        setenv("VORN_DESIGN_THREADS", threads, 1);
        std::unique_ptr<CKT_Building> building = vorn_test::model_builder()
                                                     .story("6F", 300)
                                                     .story("5F", 300)
                                                     .story("4F", 300)
                                                     .story("3F", 300)
                                                     .story("2F", 300)
                                                     .story("1F", 300)
                                                     .dummy_base()
                                                     .build();
        building->set_name("測試大樓");
        auto* section = vorn_test::add_frame_section_rect(*building, "C60X80", 60, 80);
        CKT_DrawColumns_RECT a, b, c;
        for (CKT_DrawColumns_RECT* d : {&a, &b, &c}) d->set_dimension(60.0, 80.0);
        CKT_DrawColumns_RECT* const by_story[6] = {&a, &a, &b, &b, &a, &c};
        std::vector<CKT_Floor*> floors;
        building->get_FloorVector_No_Dummy_Base(floors);
        std::vector<test_column*> columns;
        for (size_t k = 0; k < floors.size(); ++k) {
            auto* i = vorn_test::add_joint_at(*building, ("i" + std::to_string(k)).c_str(),
                                              MKT_Vector3d(0, 0, 300.0 * k));
            auto* j = vorn_test::add_joint_at(*building, ("j" + std::to_string(k)).c_str(),
                                              MKT_Vector3d(0, 0, 300.0 * (k + 1)));
            for (const char* name : {"C1", "C2"}) {
                auto* column = vorn_test::add_line_member<test_column>(*floors[k], name, i, j, section);
                column->drawing = by_story[k];
                columns.push_back(column);
            }
        }
        CVORN_Ctl_ColumnCheck settings;
        CString report;
        const column_check::Result checked = column_check::run(*building, 0, floors, settings, report);
        EXPECT_EQ(checked.ng.size(), 12u) << threads;
        for (size_t k = 0; k < checked.ng.size(); ++k) EXPECT_EQ(checked.ng[k], columns[k]) << threads << " " << k;
        built.clear();
        for (test_column* column : columns) built.push_back(column->built);
        unsetenv("VORN_DESIGN_THREADS");
        return report.str();
    };
    std::vector<int> one, four;
    const std::string report = check("1", one);
    EXPECT_EQ(check("4", four), report);
    EXPECT_EQ(four, one);
    // The first column of each run builds its drawing's table.
    EXPECT_EQ(one, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(g_tables_alive, 0);
    EXPECT_NE(report.find("6-6 1F  ...completed, OK= 0, NG= 2 ***\n"), std::string::npos) << report;
}

// A circle set to spirals is a spiral column only with a spiral over its
// whole height (ACI 318-11 7.10.4.3, 10.9.3); else it is checked as tied,
// and the report says which. D 60 with 10-#8 (Ast 50.67), fc' 280, fy 4200,
// fyt 4200, cover 4: Po = 0.85 · 280 · (2827.43 − 50.67) + 4200 · 50.67 =
// 873 684 kgf; spiral φPn,max = 0.85 · 0.75 · Po = 556 973, tied 0.80 · 0.65
// · Po = 454 316. P = 500 t reads 0.89771 as a spiral column, 1.10056 as a
// tied one. The spiral: Dc 52, ρs (10.9.3) = 0.45 (3600/2704 − 1) 280/4200
// = 0.00994; #4 @ 7: clear 5.73, ρs = 4 · 1.267/(52 · 7) = 0.01392, a
// spiral; #4 @ 15 in the middle zone: clear 13.73 > 7.5, a tie pitch; #4 @
// 10: clear 8.73; fyt 2800 asks ρs 0.01491 of #4 @ 7.
TEST(ColumnCheck, ASpiralColumnOnlyWithASpiralOverTheWholeHeight) {
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const long kind = ctl->ml_Circle_Hoop_Kind;
    const long hoop4 = REBAR_ID("#4");
    struct Case {
        const char* what;
        long kind;
        double fyt, confined, middle;
        bool spiral;
        double ratio;
    } cases[] = {
        {"spiral @7 / @7", 1, 4200, 7, 7, true, 0.89771},
        {"tie pitch in the middle zone", 1, 4200, 7, 15, false, 1.10056},
        {"clear pitch over 7.5 cm", 1, 4200, 10, 10, false, 1.10056},
        {"ρs short of 10.9.3", 1, 2800, 7, 7, false, 1.10056},
        {"hoops by the settings", 0, 4200, 7, 7, false, 1.10056},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctl->ml_Circle_Hoop_Kind = c.kind;
        one_story m;
        CVORN_Material_Properties& p = m.story->get_Material_Properties();
        p.set(CVORN_Material_Properties::FC, 280.0);
        p.set(CVORN_Material_Properties::FYS, c.fyt);
        p.set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
        CKT_Frame_Section* section = vorn_test::add_frame_section_circle(*m.building, "D60", 60);
        auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.story, "C7", m.a, m.b, section);
        ASSERT_NE(column, nullptr);
        CKT_DrawColumns_CIRC circ;
        circ.set_dimension(60.0);
        circ.set_floor_start(m.story, 1);
        circ.init_rebar(10, REBAR_ID("#8"));
        circ.get_stirrup(1) = CVORN_Stirrup(1, hoop4, c.confined);
        circ.get_stirrup(2) = CVORN_Stirrup(1, hoop4, c.middle);
        CString kind_text;
        EXPECT_EQ(circ.spiral_column(&kind_text), c.spiral) << kind_text;
        std::unique_ptr<CVORN_Capacity_Table_CIRC> table(circ.PM_Surface_create(280, 4200, 4.0, 0));
        ASSERT_NE(table, nullptr);
        auto ids = ids_of({{0, 0}});
        auto forces = one_force(-500000.0, 0.0, 0.0);
        CString text;
        column_check::check_column(*column, m.story, text, &circ, table.get(), ids, forces, nullptr);
        EXPECT_TRUE(contains(text, c.spiral ? "螺箍柱 (φ=0.75, 0.85Po)" : "橫箍柱 (φ=0.65, 0.80Po): ")) << text;
        const std::string all = text.str();
        const size_t at = all.find("   500.000");
        ASSERT_NE(at, std::string::npos) << all;
        double P = 0, m2 = 0, m3 = 0, c2 = 0, c3 = 0, ratio = 0;
        ASSERT_EQ(std::sscanf(all.c_str() + at, "%lf %lf %lf %lf %lf %lf", &P, &m2, &m3, &c2, &c3, &ratio), 6) << all;
        EXPECT_NEAR(ratio, c.ratio, 2e-3 * c.ratio) << all;
        EXPECT_TRUE(contains(text, c.ratio <= 1.0 ? "  OK" : "  NG***")) << text;
    }
    ctl->ml_Circle_Hoop_Kind = kind;
}
