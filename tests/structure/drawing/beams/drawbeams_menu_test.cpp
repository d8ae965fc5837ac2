// The context menus of a beam drawing and of its spans as data: entries in
// order, grey where no loaded command runs them or the format forbids them;
// the span's notifications, highlight and extent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CRBD_Manager.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "MKT_RangeUVW.h"

// A command that is loaded, for the menu's test of what runs.
class CCmd3_Menu_Test_Loaded : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Menu_Test_Loaded)
};
IMPLEMENT_DYNCREATE(CCmd3_Menu_Test_Loaded, CCmd3)

namespace {

std::unique_ptr<CKT_DrawBeams> drawing_of(int format, int spans) {
    auto drawing = std::make_unique<CKT_DrawBeams>();
    drawing->set_name("G1");
    drawing->set_format_drawing(format);
    for (int i = 0; i < spans; ++i) {
        auto* span = new CKT_DrawSpan;
        span->set_name(("S" + std::to_string(i)).c_str());
        span->set_Length_C2C(500);
        span->set_dimension(30, 60);
        drawing->add_record(span);
    }
    return drawing;
}

void register_loaded() {
    // "Design_BeamRC" and the split are loaded; the rebar edits
    // are not.
    CKTUI_Manager::get()->add_command(nullptr, "Design_BeamRC", 0, "CCmd3_Menu_Test_Loaded", "", "");
    CKTUI_Manager::get()->add_command(nullptr, "CKT_DrawBeams.split", 1, "CCmd3_Menu_Test_Loaded", "", "");
}

struct Row {
    const char* label;
    const char* command;
    const char* arguments;
    bool grey;
};

}  // namespace

TEST(DrawBeamsMenu, EntriesInOrderGreyWhereNoLoadedCommandRunsThem) {
    register_loaded();
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE(format);
        auto drawing = drawing_of(format, 2);
        std::vector<CVORN_MenuItem> items;
        CRBD_Manager manager;
        EXPECT_EQ(manager.build_menu(drawing.get(), items), drawing.get());
        EXPECT_EQ(drawing->Menuitem_append(&manager, items = {}), 12);
        const bool three_sections = format == CKT_DrawBeams::FORMAT_SECTION3;
        const Row rows[] = {
            {"G1", "NAME", "", true},
            {"", "SEPARATOR", "", false},
            {nullptr, "TreeNode_Expand2", nullptr, false},
            {"更改配筋-1", "CKT_DrawBeams.edit.rebar", "life=long;ViewMethod=0;", true},
            {"更改配筋-2", "CKT_DrawBeams.edit.rebar2", "", true},
            {"更改配筋-3腰筋", "CKT_DrawBeams.edit.rebar.torsion", "", true},
            {"更改配筋-4錨定", "CKT_DrawBeams.edit.rebar.anchor", "", true},
            {"更改配筋圖型式", "RC.DrawBeams.Change.Format", "", true},
            {"", "SEPARATOR", "", false},
            {"設計配筋跨-1", "Design_BeamRC", "life=long;span=1;", false},
            {"設計配筋跨-N", "Design_BeamRC", "life=long;span=0;", false},
            {"", "SEPARATOR", "", false},
            {"手動排版-排版", "CKT_DrawBeams.nesting", "life=long;", true},
            {"手動排版-分割", "CKT_DrawBeams.split", "life=long;", three_sections},
            {"手動排版-串接", "CKT_DrawBeams.merge", "life=long;", true},
            {"", "SEPARATOR", "", false},
            // No span of this drawing draws a beam of a model.
            {"go梁跨", "view.adjust", "6,broker,CKT_Beam_RC", true},
            {nullptr, "goTree", nullptr, false},
            {"del", "del2", "dlg.LineWidth=yes;", false},
        };
        ASSERT_EQ(items.size(), std::size(rows));
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].mo_Command, rows[i].command);
            if (rows[i].label && *rows[i].label) {
                EXPECT_EQ(items[i].mo_Label, rows[i].label);
            }
            if (rows[i].arguments) {
                EXPECT_EQ(items[i].mo_Arguments, rows[i].arguments);
            }
            if (items[i].mo_Command != "SEPARATOR" && items[i].mo_Command != "TreeNode_Expand2" &&
                items[i].mo_Command != "goTree") {
                EXPECT_EQ(items[i].is_grey() != 0, rows[i].grey);
                // A grey entry says why, but the title.
                if (items[i].is_grey() && items[i].mo_Command != "NAME") {
                    EXPECT_FALSE(items[i].mo_Reason.IsEmpty());
                }
            }
        }
        // Entries 5, 6 and 11 are not offered in the host application
        // VORN_Trovane; the others are.
        for (size_t i : {size_t{4}, size_t{5}, size_t{10}}) EXPECT_EQ(items[i].is_offered_in("VORN_Trovane"), 0) << i;
        for (size_t i : {size_t{3}, size_t{6}, size_t{9}, size_t{13}}) EXPECT_NE(items[i].is_offered_in("VORN_Trovane"), 0) << i;
        // A grey entry runs nothing.
        EXPECT_EQ(manager.execute(drawing.get(), items[3]), 0);
    }
}

TEST(DrawBeamsMenu, ASpanShowsItsDrawingsMenuOnTheDrawingThenItsOwnEntries) {
    register_loaded();
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE(format);
        auto drawing = drawing_of(format, 2);
        CKT_DrawSpan* span = drawing->get_DrawSpan(1);
        CRBD_Manager manager;
        manager.set_objects({span});
        std::vector<CVORN_MenuItem> items;
        EXPECT_EQ(span->Menuitem_append(&manager, items), 0);
        // The drawing's commands work on the drawing.
        EXPECT_EQ(manager.get_objects(), std::vector<CRecord*>{drawing.get()});
        ASSERT_EQ(items.size(), 19u + 3u);
        EXPECT_EQ(items[0].mo_Label, "G1");
        EXPECT_EQ(items[19].mo_Command, "NAME");
        EXPECT_EQ(items[19].mo_Label, "S1");
        EXPECT_EQ(items[20].mo_Command, "SEPARATOR");
        const CVORN_MenuItem& ties = items[21];
        EXPECT_EQ(ties.mo_Label, "輸入內繫筋,內箍筋");
        EXPECT_EQ(ties.mo_Command, "MemberRebar_BeamRC.RebarUseSet.input");
        EXPECT_EQ(ties.mp_Record, &span->get_rebar());
        EXPECT_EQ(ties.mu_Shown, 1u);
        // Grey but in the three-section format; here its command is not
        // loaded either.
        EXPECT_EQ(ties.is_grey(), 1);
    }
    CKTUI_Manager::get()->add_command(nullptr, "MemberRebar_BeamRC.RebarUseSet.input", 2, "CCmd3_Menu_Test_Loaded", "",
                                      "");
    for (int format : {0, 1, 2, 3}) {
        auto drawing = drawing_of(format, 1);
        std::vector<CVORN_MenuItem> items;
        drawing->get_DrawSpan(0)->Menuitem_append(nullptr, items);
        EXPECT_EQ(items.back().is_grey(), format == CKT_DrawBeams::FORMAT_SECTION3 ? 0 : 1) << format;
    }
}

TEST(DrawBeamsMenu, ASpanHasTheExtentOfItsPrimitivesInItsDrawing) {
    auto drawing = drawing_of(0, 2);
    CKT_DrawSpan* span = drawing->get_DrawSpan(0);
    drawing->push_mark_record(span);
    drawing->push_seg(10, -5, 110, 20);
    drawing->push_mark_record(nullptr);
    drawing->push_seg(500, 0, 600, 10);
    MKT_RangeUVW box;
    EXPECT_EQ(span->inq_bounding_box(box), 1);
    EXPECT_DOUBLE_EQ(box.get_low().x, 10);
    EXPECT_DOUBLE_EQ(box.get_low().y, -5);
    EXPECT_DOUBLE_EQ(box.get_high().x, 110);
    EXPECT_DOUBLE_EQ(box.get_high().y, 20);
    // The other span has no primitives.
    MKT_RangeUVW none;
    EXPECT_EQ(drawing->get_DrawSpan(1)->inq_bounding_box(none), 0);
    // Highlighting the span gives its one line the attribute.
    EXPECT_EQ(span->Highlight_init(7), 1);
    drawing->Mark_Record_highlight_recover();
    // A span in no drawing: an internal error and no extent.
    CKT_DrawSpan alone;
    CVORN_Error::Capture errors;
    MKT_RangeUVW empty;
    EXPECT_EQ(alone.inq_bounding_box(empty), 0);
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(alone.Highlight_init(7), 0);
}
