// Tree labels, visibility, sorting and the context menu of a collection,
// listed and executed as data.
#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "CRBD_Manager.h"
#include "CRecords.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "records_fixtures.h"

namespace {

// Runs a CRecords collection's labels, visibility and menu commands without a window, then checks
// the items left, the calls a tree view got and the questions asked. A command is plain text:
// run() wraps it in a CVORN_MenuItem and hands it with a selection to Menuitem_execute. The
// message service, the UI manager and TItem::deleted are shared by the whole process, so the
// fixture clears them around the tests. An answer to a question has to be queued with push_answer
// before the command that asks it. A RecordingTree hears tree calls for as long as it lives.
class RecordsMenu : public testing::Test {
protected:
    // Singletons and the static counter outlive a test; without this, exact checks such as two
    // questions asked or three items deleted would count what an earlier test left.
    void SetUp() override {
        vorn::MessageService::get().reset();
        CKTUI_Manager::get()->clear_records();
        TItem::deleted = 0;
    }
    // Reset again here so that a queued answer or a kept message doesn't reach the tests of
    // another fixture.
    void TearDown() override { vorn::MessageService::get().reset(); }

    // The selection is taken by value: whatever a command does to the vector stays in this copy.
    // With no selection given, the command gets an empty one.
    static long run(CRecord& list, const char* command, const char* arguments = "",
                    std::vector<CRecord*> selected = {}) {
        CVORN_MenuItem item("", command, arguments);
        return list.Menuitem_execute(item, selected);
    }
    // Reads the list front to back, so a comparison checks the order as well as which items are
    // left.
    static std::vector<CString> names(const CRecords<TItem*>& list) {
        std::vector<CString> out;
        for (TItem* i : list.mo_Record_List) out.push_back(i->get_name());
        return out;
    }
    static CString label(CRecord& r) {
        CString out;
        r.get_name_display(out);
        return out;
    }
};

// An item that is a small container itself: counted with what it holds.
class TGroup : public TItem {
public:
    explicit TGroup(const char* name) : TItem(name) {
        // The inner collection is a member, not a heap record: it is registered as a field with
        // this group as its father, and goes with the group.
        members.set_father(this);
        push_fields(&members, nullptr);
    }
    CRecords<TItem*> members;
};

TEST_F(RecordsMenu, LabelsShowTheItemCountAndTheRecordsBelow) {
    TOwner owner;
    EXPECT_EQ(label(owner.beams), "Beam 0");
    owner.beams.add_record(new TItem("B1"));
    owner.beams.add_record(new TItem("B2"));
    EXPECT_EQ(label(owner.beams), "Beam 2");

    CRecords<TItem*> groups;
    groups.set_name("群組-梁");
    for (const char* g : {"G1", "G2", "G3"}) {
        auto* group = new TGroup(g);
        groups.add_record(group);
        group->members.add_record(new TItem("m1"));
    }
    // G1 now holds two members, G2 and G3 one each: 3 groups + 4 members = 7 in the brackets. The
    // three inner collections aren't counted, or it would be 10.
    dynamic_cast<TGroup*>(groups.get_at(0))->members.add_record(new TItem("m2"));
    EXPECT_EQ(label(groups), "群組-梁 3組(7)");
    // The label's walk leaves the rules as they were.
    EXPECT_TRUE(CRecord::inq_rules().empty());
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
}

TEST_F(RecordsMenu, VisibilityFollowsFatherFlagAndFirstItem) {
    struct Father : TOwner {
        int is_visible_MyChild(CRecord*) override { return show; }
        int show = 1;
    };
    Father owner;
    auto& list = owner.beams;
    list.add_record(new TItem("B1"));
    EXPECT_EQ(list.is_visible(), 1);
    // The second argument 0 keeps the change to the collection's own flag, so its item still
    // answers 1 below.
    list.set_visible(0, 0);
    EXPECT_EQ(list.is_visible(), 0);
    EXPECT_EQ(list.get_at(0)->is_visible(), 1);
    list.set_visible(1, 0);

    list.set_Visible_Check_by_Father(1);
    owner.show = 0;
    EXPECT_EQ(list.is_visible(), 0);
    // This switch is static and SetUp doesn't touch it; it must go back to 0 below or later tests
    // would run with visibility ignored.
    CRecord::mb_IgnoreVisible = 1;
    EXPECT_EQ(list.is_visible(), 0);  // asked even while visibility is ignored
    owner.show = 1;
    // Own flag off, father agreeing: the answer is still 1, so ignoring visibility passes over the
    // record's own flag but not the father's refusal.
    list.set_visible(0, 0);
    EXPECT_EQ(list.is_visible(), 1);
    CRecord::mb_IgnoreVisible = 0;
    list.set_visible(1, 0);

    // The collection's own flag is on and the father agrees, so the 0 below can come only from the
    // hidden first item.
    list.set_Visible_Check_By_Child(1);
    list.get_at(0)->set_mmVisible(0);
    EXPECT_EQ(list.is_visible(), 0);
}

TEST_F(RecordsMenu, TheFatherDecidesTheCollectionsMenu) {
    TOwner owner;
    // 0x4002 is 16386, which the next test also pairs with the label 展開. The one item added keeps
    // the entry from being grey.
    owner.beams.set_TreeNodeType(0x4002);
    owner.beams.add_record(new TItem("B1"));
    CRBD_Manager manager;
    std::vector<CVORN_MenuItem> items;
    manager.build_menu(&owner.beams, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mo_Label, "Beam");
    EXPECT_EQ(items[0].mo_Command, "NAME");
    EXPECT_EQ(items[1].mo_Command, "SEPARATOR");
    EXPECT_EQ(items[2].mo_Label, "展開");
    EXPECT_EQ(items[2].mo_Command, "TreeNode_Expand2");
    EXPECT_FALSE(items[2].is_grey());
}

TEST_F(RecordsMenu, ExpandEntryFollowsTheNodeTypeAndGreysWhenEmpty) {
    CRecords<TItem*> list;
    struct Case {
        long type;
        const char* label;
    };
    // The node type picks the label only. A type without a label, 2, still gets its entry: the
    // call answers 1 and the command is filled in.
    for (const Case& c : {Case{32770, "收斂"}, Case{16386, "展開"}, Case{8194, "收斂"}, Case{4098, "展開"},
                          Case{2, ""}}) {
        list.set_TreeNodeType(c.type);
        CVORN_MenuItem item;
        ASSERT_EQ(list.Menuitem_append1("TreeNode_Expand", item), 1);
        EXPECT_EQ(item.mo_Label, c.label);
        EXPECT_EQ(item.mo_Command, "TreeNode_Expand");
        EXPECT_EQ(item.mu_State, 1u);  // empty collection
        EXPECT_EQ(item.mu_Shown, 1u);
        EXPECT_EQ(item.ml_ID, 0);
        EXPECT_EQ(item.mp_Record, &list);
        EXPECT_EQ(item.mp_Owner, &list);
    }
    // The type is still 2 from the last case, so the state going from 1 to 0 comes from the item
    // count alone.
    list.add_record(new TItem("a"));
    CVORN_MenuItem item;
    list.Menuitem_append1("TreeNode_Expand", item);
    EXPECT_EQ(item.mu_State, 0u);
    // Other names are the record base's.
    CVORN_MenuItem other;
    EXPECT_EQ(list.Menuitem_append1("SEPARATOR", other), 1);
    EXPECT_EQ(other.mo_Command, "SEPARATOR");
}

TEST_F(RecordsMenu, ExpandCommandTogglesEachSelectedNode) {
    RecordingTree tree;
    CRecords<TItem*> a, b;
    a.set_name("a");
    b.set_name("b");
    a.set_TreeNodeType(32770);
    b.set_TreeNodeType(8194);
    // The command runs on a but acts on both selected nodes. Each type has its own partner, 32770
    // with 16386 and 8194 with 4098, and a second run brings it back.
    run(a, "TreeNode_Expand", "", {&a, &b});
    EXPECT_EQ(a.get_TreeNodeType(), 16386);
    EXPECT_EQ(b.get_TreeNodeType(), 4098);
    run(a, "TreeNode_Expand", "", {&a, &b});
    EXPECT_EQ(a.get_TreeNodeType(), 32770);
    EXPECT_EQ(b.get_TreeNodeType(), 8194);
    // The first run takes the children out of the tree, the second builds them again, each in the
    // order of the selection.
    const std::vector<CString> calls{"delete_children a", "delete_children b", "build_children a",
                                     "build_children b"};
    EXPECT_EQ(tree.calls, calls);
}

TEST_F(RecordsMenu, SortByArgument) {
    RecordingTree tree;
    TOwner owner;
    for (const char* n : {"B2", "B10", "B1"}) owner.beams.add_record(new TItem(n));
    // Adding items has already told the tree about each one; cleared so that the first four calls
    // are those of the sort.
    tree.calls.clear();
    EXPECT_EQ(run(owner.beams, "sort", "+"), 1);
    // Names compare as text, not by number: "B10" comes before "B2" because '1' is less than '2'.
    EXPECT_EQ(names(owner.beams), (std::vector<CString>{"B1", "B10", "B2"}));
    // Only exactly "+" sorts upwards; an empty argument, "-" and even "+ " with a trailing space
    // sort downwards.
    for (const char* arg : {"", "-", "+ "}) {
        // The items were added in the downward order, so without this upward sort first a command
        // that did nothing would pass.
        run(owner.beams, "sort", "+");
        run(owner.beams, "sort", arg);
        EXPECT_EQ(names(owner.beams), (std::vector<CString>{"B2", "B10", "B1"})) << arg;
    }
    EXPECT_EQ(owner.beams.search_name("B10"), owner.beams.get_at(1));
    // Redrawing is off while the node is rebuilt.
    const std::vector<CString> expected{"redraw off", "delete_children Beam", "build_children Beam", "redraw on"};
    ASSERT_GE(tree.calls.size(), 4u);
    EXPECT_EQ(std::vector<CString>(tree.calls.begin(), tree.calls.begin() + 4), expected);
}

TEST_F(RecordsMenu, SortRebuildsTheFathersNodeForASecondKindNode) {
    RecordingTree tree;
    TOwner owner;
    owner.beams.set_TreeNodeType(8194);
    owner.beams.add_record(new TItem("b"));
    owner.beams.add_record(new TItem("a"));
    tree.calls.clear();
    owner.beams.TreeNode_sort1(1);
    // For type 8194 the father's children are rebuilt, not the collection's own. The comparison is
    // exact: no redraw calls come from TreeNode_sort1 here.
    const std::vector<CString> expected{"delete_children owner", "build_children owner"};
    EXPECT_EQ(tree.calls, expected);
}

TEST_F(RecordsMenu, DelWithoutConfirmationDeletesTheSelection) {
    TOwner owner;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    auto* c = new TItem("c");
    for (TItem* i : {a, b, c}) owner.beams.add_record(i);
    // The selection order differs from the list order; what is deleted depends on the records
    // picked, not on their places.
    EXPECT_EQ(run(owner.beams, "del", "", {c, a}), 1);
    EXPECT_EQ(names(owner.beams), (std::vector<CString>{"b"}));
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
    EXPECT_EQ(run(owner.beams, "del", "confirm=yes;", {}), 1);  // nothing selected: nothing asked
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
}

TEST_F(RecordsMenu, DelAsksWhenConfirmIsYes) {
    TOwner owner;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    owner.beams.add_record(a);
    owner.beams.add_record(b);
    // Queued before the run because the question is asked and answered inside it. IDNO must leave
    // both items in place.
    vorn::MessageService::get().push_answer(IDNO);
    run(owner.beams, "del", "confirm=yes;", {a, b});
    EXPECT_EQ(owner.beams.get_count(), 2);
    vorn::MessageService::get().push_answer(IDYES);
    run(owner.beams, "del", "confirm=yes;", {a});
    EXPECT_EQ(owner.beams.get_count(), 1);
    const auto asked = vorn::MessageService::get().records();
    ASSERT_EQ(asked.size(), 2u);
    // The question names the first selected record and adds the number only when there is more
    // than one.
    EXPECT_EQ(asked[0].text, "delete a (num=2) ? (Y/N)");
    EXPECT_EQ(asked[0].type, MB_YESNO);
    EXPECT_EQ(asked[1].text, "delete a ? (Y/N)");
}

TEST_F(RecordsMenu, DelSurvivesASelectionThatHoldsTheCollectionOrRepeats) {
    // On the heap and owned by holder, because the command deletes the very collection it runs on.
    auto* list = new CRecords<TItem*>;
    auto* a = new TItem("a");
    list->add_record(a);
    CRecord holder;
    holder.add_record(list);
    // a is listed twice and would also go with list. The counter must end at 1, and list may not
    // be used after the call.
    std::vector<CRecord*> selection{a, a, list};
    CVORN_MenuItem item("", "del", "");
    EXPECT_EQ(list->Menuitem_execute(item, selection), 1);
    EXPECT_EQ(holder.is_empty(), 1);
    EXPECT_EQ(TItem::deleted, 1);
}

TEST_F(RecordsMenu, DelAllAsksWithTheLabelAndTellsTheFather) {
    TOwner owner;
    for (const char* n : {"a", "b", "c"}) owner.beams.add_record(new TItem(n));
    vorn::MessageService::get().push_answer(IDNO);
    run(owner.beams, "del all", "confirm=yes;");
    EXPECT_EQ(owner.beams.get_count(), 3);
    vorn::MessageService::get().push_answer(IDYES);
    run(owner.beams, "del all", "confirm=yes;");
    EXPECT_EQ(owner.beams.get_count(), 0);
    EXPECT_EQ(TItem::deleted, 3);
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "Beam 3 items will be deleted? (Y/N)");
    // One code for the whole emptying, not one per item; neither the refused run nor the adding of
    // items sent any.
    EXPECT_EQ(owner.notes, (std::vector<long>{4}));
}

TEST_F(RecordsMenu, DelVisibleKeepsTheHiddenInOrder) {
    TOwner owner;
    for (const char* n : {"a", "b", "c", "d"}) owner.beams.add_record(new TItem(n));
    owner.beams.get_at(1)->set_mmVisible(0);
    owner.beams.get_at(3)->set_mmVisible(0);
    vorn::MessageService::get().push_answer(IDYES);
    run(owner.beams, "del visible", "confirm=yes;");
    EXPECT_EQ(names(owner.beams), (std::vector<CString>{"b", "d"}));
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "delete visible? (Y/N)");
    // The argument is the visibility to delete: 0 takes the hidden b and d that the command kept,
    // and the answer is their number.
    EXPECT_EQ(owner.beams.del_records_by_visible(0), 2);
}

TEST_F(RecordsMenu, ToggleVisibleFlipsItemsWithTheirOwnNode) {
    RecordingTree tree;
    TOwner owner;
    run(owner.beams, "toggle visible");
    EXPECT_TRUE(tree.calls.empty());  // empty: neither redraw nor relabel

    for (const char* n : {"a", "b", "c"}) owner.beams.add_record(new TItem(n));
    owner.beams.get_at(1)->set_mmVisible(0);
    // An item without its own node is passed over: a goes 1 to 0, b 0 to 1, c stays at 1.
    owner.beams.get_at(2)->TreeNode_set_mmOwnNode(0);
    tree.calls.clear();
    run(owner.beams, "toggle visible");
    EXPECT_EQ(owner.beams.get_at(0)->get_mmVisible(), 0);
    EXPECT_EQ(owner.beams.get_at(1)->get_mmVisible(), 1);
    EXPECT_EQ(owner.beams.get_at(2)->get_mmVisible(), 1);
    const std::vector<CString> expected{"label Beam 3", "redraw_window"};
    EXPECT_EQ(tree.calls, expected);
}

TEST_F(RecordsMenu, ListGivesTheItemsToTheRecordBase) {
    // The sink swallows the text, while outputs() still keeps it for the checks. The manager is
    // shared, so the sink is taken off at the end.
    CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    TOwner owner;
    owner.beams.add_record(new TItem("B1"));
    owner.beams.add_record(new TSubItem("B2"));
    EXPECT_EQ(run(owner.beams, "list"), 1);
    const auto out = CKTUI_Manager::get()->outputs();
    ASSERT_EQ(out.size(), 1u);
    // Both items arrive as one output, one line each, and each line gives the item's actual class,
    // not the collection's item type.
    EXPECT_EQ(out[0], "class=TItem;name=B1;\nclass=TSubItem;name=B2;\n");
    CKTUI_Manager::get()->set_output_sink(nullptr);
}

TEST_F(RecordsMenu, VectorA2BStopsAtTheFirstNonRecord) {
    TItem a("a"), b("b");
    std::vector<TItem*> from{&a, nullptr, &b};
    // The target starts out holding &a: a size of 1 afterwards means the old entry isn't kept
    // beside the copied one. b, behind the null, isn't reached.
    std::vector<CRecord*> to{&a};
    EXPECT_EQ(vector_A2B(from, to), 1);
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ(to[0], &a);
    const auto asked = vorn::MessageService::get().records();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "NG: vector_A2B");
}

TEST_F(RecordsMenu, OtherCommandsGoToTheRecordBase) {
    TOwner owner;
    // A command nobody knows answers 0, where the handled ones above answer 1.
    EXPECT_EQ(run(owner.beams, "no.such.command"), 0);
}

}  // namespace
