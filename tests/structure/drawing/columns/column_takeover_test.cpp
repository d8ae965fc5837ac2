// Column drawings of a model with members: taking over edited drawings by
// the coordinates of their columns' ends (another model file's columns) and
// by story and name, and the model-file merge's column drawing item, which
// moves the source's sheets onto the matched columns of the destination.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "building_merge.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CTALM_Building.h"
#include "CTALM_Building2.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace column_takeover_test {
namespace {

const long kBar8 = REBAR_ID("#8");
const long kHoop4 = REBAR_ID("#4");

// Two stories (2F over 1F) with columns at x = 0, 600 and 1200 cm of the
// given names, from the story's floor up to its top.
std::unique_ptr<CKT_Building> model(std::map<std::string, CKT_Column_RC*>& columns,
                                    const std::vector<std::string>& names = {"C1", "C2", "C3"}) {
    auto b = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*b, "C60X60", 60, 60);
    const double levels[] = {0, 400, 720};
    const char* stories[] = {"1F", "2F"};
    for (int s = 0; s < 2; ++s)
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string at = std::string(stories[s]) + names[k];
            CKT_Joint* i = vorn_test::add_joint_at(*b, (at + "-i").c_str(), MKT_Vector3d(600.0 * k, 0, levels[s]));
            CKT_Joint* j = vorn_test::add_joint_at(*b, (at + "-j").c_str(), MKT_Vector3d(600.0 * k, 0, levels[s + 1]));
            columns[at] = vorn_test::add_line_member<CKT_Column_RC>(*b->get_floor(stories[s]), names[k].c_str(), i, j,
                                                                    section);
        }
    return b;
}

CKT_DrawColumns_RECT* drawing(const char* name, CKT_Floor* story, double hoop_spacing) {
    auto* d = new CKT_DrawColumns_RECT;
    d->set_name(name);
    d->set_row(0);
    d->set_dimension(60, 60);
    d->init_rebar(12, kBar8, 4.0);
    for (int z = 0; z < 3; ++z) d->get_stirrup(z) = CVORN_Stirrup(1, kHoop4, z == 2 ? hoop_spacing : 10.0);
    d->set_confined_length(70.0f);
    d->set_floor_start(story, 1);
    return d;
}

// A sheet with one table of one row (the story) and a column line per
// drawing.
CKT_DrawSheet_Column* sheet_of(const char* row, const std::vector<CKT_DrawColumns_RECT*>& drawings) {
    auto* sheet = new CKT_DrawSheet_Column;
    sheet->set_name("p-1");
    auto* table = new CKT_DrawGrid_Column;
    table->get_names_FloorGroup() = {row};
    for (size_t k = 0; k < drawings.size(); ++k) {
        CKT_DrawColumns_Stack stack;
        stack.set_name(drawings[k]->get_name());
        stack.add_record(drawings[k]);
        table->add_columns_stack(static_cast<long>(k), &stack);
        stack.reset();
    }
    sheet->add_record(table);
    return sheet;
}

std::vector<CKT_DrawColumns*> drawings_of(CKT_DrawCtl_Column& control) {
    std::vector<CKT_DrawColumns*> out;
    control.get_DrawColumns(out);
    return out;
}

double hoop_spacing(CKT_DrawColumns* d) { return dynamic_cast<CKT_DrawColumns_RECT&>(*d).get_stirrup(2).md_Spacing; }

struct Takeover {
    std::map<std::string, CKT_Column_RC*> columns;
    std::unique_ptr<CKT_Building> building = model(columns);
    CKT_DrawCtl_Column edited;
    CTALM_Building other;
    std::vector<CKT_DrawColumns*> pairs;
    std::vector<CBundlePos> bundles;
    CString report;

    Takeover() {
        CKT_Floor* f2 = building->get_floor("2F");
        building->get_DrawCtl_Column()->add_record(
            sheet_of("2F", {drawing("C1", f2, 15), drawing("C2", f2, 15), drawing("C3", f2, 15)}));
        vorn::MessageService::get().reset();
    }
    ~Takeover() {
        for (size_t k = 1; k < pairs.size(); k += 2) delete pairs[k];
        vorn::MessageService::get().reset();
    }
    // A column of the other model file on 2F, from (x, y, 400) to (x, y, 720).
    void other_column(const char* name, double x, double y) {
        auto* c = new CTALM_Column;
        c->mo_Floor = "2F";
        c->mo_Name = name;
        c->mo_I = MKT_Vector3d(x, y, 400);
        c->mo_J = MKT_Vector3d(x, y, 720);
        other.ins_member(0, c);
    }
    // Incoming drawings of the given names and hoop spacings on 2F.
    void incoming(const std::vector<std::pair<const char*, double>>& list) {
        std::vector<CKT_DrawColumns_RECT*> made;
        for (const auto& [name, spacing] : list) made.push_back(drawing(name, building->get_floor("2F"), spacing));
        edited.add_record(sheet_of("2F", made));
    }
    long run(bool by_coordinates, double tolerance = 1.0, _EditOption::mode mode = _EditOption::EDIT_LARGER) {
        std::vector<CKT_DrawColumns*> in = drawings_of(edited);
        return building->get_DrawCtl_Column()->update_DrawColumns(in, 1, 1, 1, 1, 1, by_coordinates ? &other : nullptr,
                                                                  tolerance, mode, 0.0, pairs, bundles, report);
    }
};

}  // namespace

TEST(ColumnDrawingTakeover, ByCoordinatesPairsTheColumnAtTheSameEndsWhateverItsName) {
    Takeover t;
    // The other file names its columns otherwise: A stands where C3 stands
    // (within the tolerance), B where C1 stands; Z stands nowhere.
    t.other_column("A", 1200.4, 0.3);
    t.other_column("B", 0, 0);
    t.other_column("Z", 300, 0);
    t.incoming({{"A", 12}, {"B", 15}, {"Z", 8}});
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(t.run(true), 1);
    EXPECT_EQ(t.report.Find("對位依據: 柱端座標\n"), 0) << t.report.GetString();
    EXPECT_NE(t.report.Find("即將異動柱數= 1"), -1) << t.report.GetString();
    std::vector<CKT_DrawColumns*> model = drawings_of(*t.building->get_DrawCtl_Column());
    ASSERT_EQ(t.pairs.size(), 2u);
    EXPECT_EQ(t.pairs[0], model[2]);
    EXPECT_DOUBLE_EQ(hoop_spacing(model[2]), 12.0);
    EXPECT_DOUBLE_EQ(hoop_spacing(t.pairs[1]), 15.0);  // the old state, the caller's
    EXPECT_DOUBLE_EQ(hoop_spacing(model[0]), 15.0);
    EXPECT_DOUBLE_EQ(hoop_spacing(model[1]), 15.0);
}

TEST(ColumnDrawingTakeover, ByCoordinatesHonoursTheToleranceAndTakesEachDrawingOnce) {
    struct Case {
        const char* what;
        double x;
        double tolerance;
        long changed;
    } cases[] = {
        {"within the tolerance", 600.9, 1.0, 1},
        {"just outside it: nothing pairs, nothing compared", 601.1, 1.0, -1},
        {"a wide tolerance", 640.0, 50.0, 1},
        {"a zero tolerance, the same point", 600.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Takeover t;
        t.other_column("A", c.x, 0);
        t.incoming({{"A", 11}});
        vorn::MessageService::get().push_answer(IDYES);
        EXPECT_EQ(t.run(true, c.tolerance), c.changed) << t.report.GetString();
        if (c.changed > 0) { EXPECT_DOUBLE_EQ(hoop_spacing(drawings_of(*t.building->get_DrawCtl_Column())[1]), 11.0); }
    }
    // Two incoming drawings at the same place: the first takes the drawing
    // there, the second finds none left.
    Takeover t;
    t.other_column("A", 0, 0);
    t.other_column("B", 0, 0.2);
    t.incoming({{"A", 11}, {"B", 9}});
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(t.run(true), 1);
    EXPECT_DOUBLE_EQ(hoop_spacing(drawings_of(*t.building->get_DrawCtl_Column())[0]), 11.0);
}

TEST(ColumnDrawingTakeover, ByNamePairsStoryAndName) {
    Takeover t;
    t.incoming({{"C3", 9}, {"C1", 15}, {"X9", 8}});
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(t.run(false), 1);
    EXPECT_EQ(t.report.Find("對位依據: 樓層+柱名\n"), 0);
    EXPECT_NE(t.report.Find("2F-C3, "), -1) << t.report.GetString();
    std::vector<CKT_DrawColumns*> model = drawings_of(*t.building->get_DrawCtl_Column());
    EXPECT_DOUBLE_EQ(hoop_spacing(model[2]), 9.0);
    EXPECT_DOUBLE_EQ(hoop_spacing(model[0]), 15.0);
}

// Hoops of less steel (spacing 20 over 15): "取代" takes them, the modes of
// the larger keep the model's and count nothing as changed, though the
// pair was listed; every listed drawing keeps its backup for the undo.
TEST(ColumnDrawingTakeover, ReplaceTakesLessSteelAndAModeThatKeepsTheModelsCountsNothing) {
    struct Case {
        _EditOption::mode mode;
        long changed;
        double spacing;
    };
    for (const Case& c : {Case{_EditOption::EDIT_REPLACE, 1, 20.0}, Case{_EditOption::EDIT_LARGER, 0, 15.0},
                          Case{_EditOption::EDIT_ENVELOPE, 0, 15.0}, Case{_EditOption::EDIT_SMALLER, 1, 20.0}}) {
        SCOPED_TRACE(static_cast<long>(c.mode));
        Takeover t;
        t.incoming({{"C2", 20}});
        vorn::MessageService::get().push_answer(IDYES);
        EXPECT_EQ(t.run(false, 1.0, c.mode), c.changed);
        EXPECT_NE(t.report.Find("2F-C2, "), -1) << t.report.GetString();
        EXPECT_DOUBLE_EQ(hoop_spacing(drawings_of(*t.building->get_DrawCtl_Column())[1]), c.spacing);
        EXPECT_EQ(t.pairs.size(), 2u);
    }
}

TEST(ColumnDrawingMerge, SheetsMoveOverOntoTheMatchedColumns) {
    std::map<std::string, CKT_Column_RC*> src, des;
    auto source = model(src);
    // The destination names its columns otherwise and has no 1F.
    auto destination = vorn_test::model_builder().story("2F", 320).dummy_base().build();
    {
        auto* section = vorn_test::add_frame_section_rect(*destination, "C60X60", 60, 60);
        CKT_Joint* i = vorn_test::add_joint_at(*destination, "i", MKT_Vector3d(0, 0, 400));
        CKT_Joint* j = vorn_test::add_joint_at(*destination, "j", MKT_Vector3d(0, 0, 720));
        des["2FK1"] =
            vorn_test::add_line_member<CKT_Column_RC>(*destination->get_floor("2F"), "K1", i, j, section);
    }
    source->get_DrawCtl_Column()->add_record(
        sheet_of("2F", {drawing("C1", source->get_floor("2F"), 12), drawing("C2", source->get_floor("2F"), 15)}));
    source->get_DrawCtl_Column()->add_record(sheet_of("1F", {drawing("C1", source->get_floor("1F"), 15)}));

    CTALM_Building2 pair(destination.get(), source.get(), "source.TALM");
    pair.mo_Columns[src["2FC1"]] = des["2FK1"];
    CString report;
    merge_DRAWING_COLUMN(*destination, pair, report);

    EXPECT_TRUE(source->get_DrawCtl_Column()->get_DrawSheets().empty());
    EXPECT_EQ(destination->get_DrawCtl_Column()->get_DrawSheets().size(), 2u);
    std::vector<CKT_DrawColumns*> merged = drawings_of(*destination->get_DrawCtl_Column());
    ASSERT_EQ(merged.size(), 3u);
    // The matched column's name and the destination's story.
    EXPECT_EQ(merged[0]->get_name(), CString("K1"));
    EXPECT_EQ(merged[0]->get_floor_start(), destination->get_floor("2F"));
    EXPECT_DOUBLE_EQ(hoop_spacing(merged[0]), 12.0);
    std::vector<CKT_Member_Line*> members;
    EXPECT_EQ(merged[0]->get_members(members), 1);
    EXPECT_EQ(members.front(), des["2FK1"]);
    // C2 has no match: its name stays; the 1F drawing has no story to go to.
    EXPECT_EQ(merged[1]->get_name(), CString("C2"));
    EXPECT_EQ(merged[2]->get_floor_start(), nullptr);
    // Both sheets came named "p-1": the second takes the next free name.
    EXPECT_NE(report.Find("柱配筋圖: 併入圖紙 2 張, 柱斷面 3 個, 改用匹配柱名稱 1 個, 本模型無此樓層 1 個, "
                          "圖紙同名改名: p-1 → p-2\n"),
              -1)
        << report.GetString();
    const std::vector<CKT_DrawSheet*> sheets = destination->get_DrawCtl_Column()->get_DrawSheets();
    EXPECT_EQ(sheets[0]->get_name(), CString("p-1"));
    EXPECT_EQ(sheets[1]->get_name(), CString("p-2"));
}

}  // namespace column_takeover_test
