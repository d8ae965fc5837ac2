// The commands' side of the views: events reach the command on top through
// one entry, a pick takes the first record of the asked classes under the
// mouse, held records are highlighted and given back their own looks, and
// pop-up menus are answered from a script without a window.
#include <gtest/gtest.h>

#include <set>

#include "CAttribute.h"
#include "CCmd3.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CRecord.h"
#include "CVORN_HighlightCtl.h"
#include "KTUI_pick.h"
#include "KTUI_popup_menu.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "record_highlight.h"
#include "ui_test_support.h"

namespace view_pick_test {

using ui_test::UiTest;

std::vector<std::string> g_events;

class CCmd3_Test_Events : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Events)
public:
    long DoCmd() override { return KTUI_CMD_STAY; }
    long LBD(unsigned flags, double* p) override { return log("LBD", flags, p); }
    long MBD(unsigned flags, double* p) override { return log("MBD", flags, p); }
    long RBD(unsigned flags, double*) override {
        if (flags == 99) throw CString("refused");
        return log("RBD", flags, nullptr);
    }
    long KeyDown(unsigned key, unsigned repeat, unsigned flags) override {
        g_events.push_back(vorn_format("KeyDown %u %u %u", key, repeat, flags));
        return 3;
    }

private:
    long log(const char* what, unsigned flags, double* p) {
        g_events.push_back(p ? vorn_format("%s %u %g,%g,%g", what, flags, p[0], p[1], p[2])
                             : vorn_format("%s %u", what, flags));
        return KTUI_CMD_STAY;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Events, CCmd3)

class TPost : public CRecord {
    DECLARE_DYNCREATE(TPost)
};
IMPLEMENT_DYNCREATE(TPost, CRecord)

class TSlab : public CRecord {
    DECLARE_DYNCREATE(TSlab)
};
IMPLEMENT_DYNCREATE(TSlab, CRecord)

// Hits the records it holds, nearest first in the order given.
class listed_hits : public record_pick_tester {
public:
    explicit listed_hits(std::vector<CRecord*> hits) : m_hits(std::move(hits)) {}
    bool test(CRecord& record, CHit& hit) override {
        for (size_t k = 0; k < m_hits.size(); ++k)
            if (m_hits[k] == &record) {
                hit.md_Distance = static_cast<double>(k);
                return true;
            }
        return false;
    }

private:
    std::vector<CRecord*> m_hits;
};

std::vector<float> colour(CRecord& r) {
    float c[3];
    r.get_color(c[0], c[1], c[2]);
    return {c[0], c[1], c[2]};
}

class ViewPick : public UiTest {};

TEST_F(ViewPick, EventsReachTheCommandOnTopOnly) {
    g_events.clear();
    const double at[3] = {1, 2, 3};
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::LBD, 1, at), 0) << "no command runs";
    EXPECT_EQ(KTUI_key_event(0x0D, 1, 0), 0);
    ASSERT_EQ(call_UIM_CMD("CCmd3_Test_Events"), KTUI_CMD_STAY) << CKTUI_Manager::get()->last_error().str();
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::LBD, 5, at), KTUI_CMD_STAY);
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::MBD, 0x10, nullptr), KTUI_CMD_STAY);
    EXPECT_EQ(KTUI_key_event(0x0D, 1, 0x4000), 3);
    EXPECT_EQ(g_events, (std::vector<std::string>{"LBD 5 1,2,3", "MBD 16 0,0,0", "KeyDown 13 1 16384"}));
    // A failure thrown by the command is reported; the command stays.
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::RBD, 99, at), KTUI_CMD_FAILED);
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "NG: RBD: refused");
    EXPECT_NE(CKTUI_Manager::get()->active_command(), nullptr);
}

TEST_F(ViewPick, APickTakesTheFirstHitOfTheAskedClasses) {
    CRecord root;
    auto* post = new TPost;
    auto* slab = new TSlab;
    auto* other = new TPost;
    root.add_record(slab);
    root.add_record(post);
    root.add_record(other);
    {
        // The slab lies nearest but is not asked for.
        listed_hits tester({slab, post, other});
        pick_tester_scope scope(&tester);
        EXPECT_EQ(KTUI_pick_first(&root, {RUNTIME_CLASS(TPost)}), post);
        EXPECT_EQ(KTUI_pick_first(&root, {RUNTIME_CLASS(TPost), RUNTIME_CLASS(TSlab)}), slab);
    }
    EXPECT_TRUE(vorn::MessageService::get().beeps().empty());
    // Nothing under the mouse, or no view at all: a warning beep.
    listed_hits nothing({});
    {
        pick_tester_scope scope(&nothing);
        EXPECT_EQ(KTUI_pick_first(&root, {RUNTIME_CLASS(TPost)}), nullptr);
    }
    EXPECT_EQ(KTUI_pick_first(&root, {RUNTIME_CLASS(TPost)}), nullptr);
    EXPECT_EQ(KTUI_pick_first(nullptr, {RUNTIME_CLASS(TPost)}), nullptr);
    EXPECT_EQ(vorn::MessageService::get().beeps(), (std::vector<unsigned>{MB_ICONWARNING, MB_ICONWARNING, MB_ICONWARNING}));
}

TEST_F(ViewPick, HeldRecordsAreLitAndGivenBackTheirOwnLooks) {
    TPost member;
    member.set_color(0.2f, 0.3f, 0.4f);
    auto* axis = new CRecord;
    axis->set_color(0.5f, 0.5f, 0.5f);
    axis->set_mmLineWidth(1);
    member.push_field2(axis);
    TSlab drawing;
    drawing.mark_set(3, 0);

    CTALM_Entity_Attribute look;
    look.mf_Red = 1;
    look.mf_Green = 1;
    look.mf_Blue = 0;
    look.mu_LineWidth = 3;
    record_highlight first, second, marked;
    first.add(&member, look);
    // What is drawn below the member is lit too.
    EXPECT_EQ(colour(member), (std::vector<float>{1, 1, 0}));
    EXPECT_EQ(colour(*axis), (std::vector<float>{1, 1, 0}));
    EXPECT_EQ(axis->get_mmLineWidth(), 3);
    // Picked again in a later step, and restyled.
    CTALM_Entity_Attribute red = look;
    red.mf_Green = 0;
    second.add(&member, red);
    EXPECT_EQ(colour(*axis), (std::vector<float>{1, 0, 0}));
    second.restyle(look);
    EXPECT_EQ(colour(*axis), (std::vector<float>{1, 1, 0}));
    // A drawing held with a mark.
    marked.add(&drawing, red, 3);
    EXPECT_EQ(drawing.mark_get(3), 1);
    EXPECT_EQ(colour(drawing), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(marked.records(), std::vector<CRecord*>{&drawing});
    marked.restore();
    EXPECT_EQ(drawing.mark_get(3), 0);
    EXPECT_EQ(colour(drawing), (std::vector<float>{1, 1, 1}));
    // Taken back newest first: the first step's look, then the own one.
    second.restore();
    EXPECT_EQ(colour(*axis), (std::vector<float>{1, 1, 0}));
    first.restore();
    EXPECT_EQ(colour(member), (std::vector<float>{0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(colour(*axis), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(axis->get_mmLineWidth(), 1);
    EXPECT_TRUE(first.empty());
    // A highlight that goes gives the looks back by itself.
    {
        record_highlight scoped;
        scoped.add(&member, red);
    }
    EXPECT_EQ(colour(member), (std::vector<float>{0.2f, 0.3f, 0.4f}));
    // A record deleted while held twice is passed over, and nothing of it
    // is freed twice.
    auto* doomed = new TPost;
    record_highlight once, twice;
    once.add(doomed, look);
    twice.add(doomed, red);
    twice.restyle(look);
    delete doomed;
    twice.restyle(red);
    once.restore();
    twice.restore();
    // The same, taken back newest first.
    auto* gone = new TPost;
    once.add(gone, look);
    twice.add(gone, red);
    delete gone;
    twice.restore();
    once.restore();
}

TEST_F(ViewPick, TheHighlightRowsChangeTheLookAndAreKept) {
    CCmd3_Test_Events dlg;
    CVORN_Highlight_Attribute lit;
    const CTALM_Entity_Attribute& start = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    EXPECT_EQ(lit.mo_Attribute.mu_LineWidth, start.mu_LineWidth);
    dlg.dlg_init(2, 0, 1);
    CString text;
    dlg.dlg_item_text("other", text, 0, 1);
    lit.edit_ui_simple(dlg);
    dlg.dlg_display();
    long other = -1, width = -1, color = -1, pattern = -1;
    for (const CVORN_DlgRow& r : dlg.dlg_rows()) {
        if (r.caption == "other") other = r.id;
        if (r.caption == "線寬") width = r.id;
        if (r.caption == "顏色") color = r.id;
        if (r.caption == "線型") {
            pattern = r.id;
            // The patterns in words, by their index: solid, dashed, dotted.
            EXPECT_EQ(r.choices, (std::vector<CString>{"實線", "虛線", "點線"}));
        }
    }
    ASSERT_GE(width, 0);
    ASSERT_GE(color, 0);
    ASSERT_GE(pattern, 0);
    EXPECT_EQ(dlg.dlg_set_row_value(pattern, "虛線"), "");
    EXPECT_EQ(lit.on_grid_notify(dlg, 3, pattern), 1);
    EXPECT_EQ(lit.mo_Attribute.mu_LinePattern, 1);
    EXPECT_EQ(dlg.dlg_set_row_value(width, "5"), "");
    EXPECT_EQ(lit.on_grid_notify(dlg, 3, width), 1);
    EXPECT_EQ(lit.mo_Attribute.mu_LineWidth, 5);
    EXPECT_EQ(dlg.dlg_set_row_value(color, "0,1,0.5"), "");
    EXPECT_EQ(lit.on_grid_notify(dlg, 3, color), 1);
    EXPECT_EQ(lit.mo_Attribute.mf_Blue, 0.5f);
    EXPECT_EQ(lit.on_grid_notify(dlg, 3, other), 0);
    lit.profile_io("Test_Highlight", 1);
    CVORN_Highlight_Attribute again;
    again.profile_io("Test_Highlight", 0);
    EXPECT_EQ(again.mo_Attribute.mu_LineWidth, 5);
    EXPECT_EQ(again.mo_Attribute.mu_LinePattern, 1);
    EXPECT_EQ(again.mo_Attribute.mf_Green, 1.0f);
    EXPECT_EQ(again.mo_Attribute.mf_Red, 0.0f);
}

// The highlight manager's packs: one a pick step, records held once,
// taken back newest first, out of any pack, around a change of the
// records, all at once, and restyled by the look rows.
TEST_F(ViewPick, ThePacksHoldEachRecordOnceAndGiveTheLooksBack) {
    CVORN_HighlightCtl* ctl = CVORN_HighlightCtl::get();
    ASSERT_EQ(ctl->get_packs_num(), 0);
    TPost a, b, c;
    a.set_color(0.1f, 0.1f, 0.1f);
    b.set_color(0.2f, 0.2f, 0.2f);
    c.set_color(0.3f, 0.3f, 0.3f);
    const std::vector<float> lit = {ctl->get_entity_attribute(0).mf_Red, ctl->get_entity_attribute(0).mf_Green,
                                    ctl->get_entity_attribute(0).mf_Blue};
    ASSERT_NE(lit, colour(a));

    EXPECT_EQ(ctl->push1({&a, nullptr, &b, &a}), 2) << "null and repeats passed over";
    EXPECT_EQ(ctl->push2({&b, &c}, 1, 0, -1, 1), 1) << "b is held already";
    EXPECT_EQ(ctl->push1({&a}), 0) << "no empty pack";
    EXPECT_EQ(ctl->get_packs_num(), 2);
    EXPECT_EQ(ctl->get_objects(), (std::vector<CRecord*>{&a, &b, &c}));
    EXPECT_EQ(ctl->get_objects_num(), 3);
    EXPECT_TRUE(ctl->hitest(&c));
    EXPECT_EQ(colour(a), lit);
    EXPECT_EQ(colour(c), lit);

    // Around a change of the records: their own looks, then lit again.
    ctl->packs_recover();
    EXPECT_EQ(colour(b), (std::vector<float>{0.2f, 0.2f, 0.2f}));
    b.set_color(0.25f, 0.25f, 0.25f);
    ctl->packs_rebuild();
    EXPECT_EQ(colour(b), lit);

    // Out of the first pack; the second stays lit.
    EXPECT_EQ(ctl->removeA({&a, &b}), 2);
    EXPECT_EQ(ctl->get_packs_num(), 1) << "the emptied pack goes";
    EXPECT_EQ(colour(a), (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(colour(b), (std::vector<float>{0.25f, 0.25f, 0.25f})) << "the look changed while held is kept";
    EXPECT_EQ(colour(c), lit);
    EXPECT_FALSE(ctl->hitest(&a));

    // The look rows restyle what is held.
    CCmd3_Test_Events dlg;
    dlg.dlg_init(2, 0, 1);
    ctl->edit_ui1(dlg, "梁配筋圖-");
    dlg.dlg_display();
    long color = -1;
    bool line = false;
    for (const CVORN_DlgRow& r : dlg.dlg_rows()) {
        if (r.caption == "顏色") color = r.id;
        line = line || r.caption == "梁配筋圖-線";
    }
    EXPECT_TRUE(line);
    ASSERT_GE(color, 0);
    ASSERT_EQ(dlg.dlg_set_row_value(color, "0,1,0"), "");
    EXPECT_EQ(ctl->OnGridNotify1(dlg, 3, color), 1);
    EXPECT_EQ(colour(c), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(ctl->OnGridNotify1(dlg, 20, color), 0);

    // Newest first; a record deleted while held is passed over.
    auto* gone = new TPost;
    EXPECT_EQ(ctl->push1({gone, &a}), 2);
    delete gone;
    EXPECT_EQ(ctl->get_objects(), (std::vector<CRecord*>{&c, &a}));
    EXPECT_EQ(ctl->pop(), 1);
    EXPECT_EQ(colour(a), (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(colour(c), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(ctl->recover(), 1);
    EXPECT_EQ(colour(c), (std::vector<float>{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(ctl->pop(), 0);
    EXPECT_EQ(ctl->recover(), 0);
    EXPECT_EQ(ctl->get_objects_num(), 0);
}

TEST_F(ViewPick, MenusAreAnsweredFromTheScript) {
    KTUI_reset_menus();
    KTUI_push_menu_choice(2);
    KTUI_push_menu_choice(7);
    EXPECT_EQ(KTUI_popup_menu("A: 4,4,4,4,num=1", {"1.set active", "2.edit", "3.add"}), 2);
    EXPECT_EQ(KTUI_popup_menu("A", {"1.set active", "2.edit", "3.add"}), 0) << "no such item: closed";
    EXPECT_EQ(KTUI_popup_menu("A", {"1.set active"}), 0) << "nothing scripted: closed";
    const std::vector<KTUI_menu_record> seen = KTUI_menu_records();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, "A: 4,4,4,4,num=1");
    EXPECT_EQ(seen[0].chosen, 2);
    KTUI_reset_menus();
    EXPECT_TRUE(KTUI_menu_records().empty());
}

}  // namespace view_pick_test
