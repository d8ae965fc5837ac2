// The two walks: order, visibility, duplicates, roots, and the rule state
// they leave behind (also after a throw and on a worker thread).
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "CRecords.h"
#include "collect_records.h"
#include "records_fixtures.h"
#include "record_rules_guard.h"

namespace {

// building -> "Floors" -> two owners (Beam, Column lists)
struct Model {
    // Builds the tree from the top down. The walk reaches floors because it is pushed as a field
    // of root, and the order of the add_record calls is the order the tests expect in the results.
    Model() {
        floors.set_name("Floors");
        floors.set_father(&root);
        root.push_fields(&floors, nullptr);
        f1 = new TOwner;
        f1->set_name("2F");
        f2 = new TOwner;
        f2->set_name("1F");
        floors.add_record(f1);
        floors.add_record(f2);
        b1 = new TItem("B1");
        b2 = new TSubItem("B2");
        c1 = new TItem("C1");
        b3 = new TItem("B3");
        f1->beams.add_record(b1);
        f1->beams.add_record(b2);
        f1->columns.add_record(c1);
        f2->beams.add_record(b3);
    }
    CRecord root;
    CRecords<TOwner*> floors;
    TOwner* f1;
    TOwner* f2;
    // b2 points to a TSubItem through a TItem pointer, which lets the tests tell a base-class rule
    // from a subclass rule.
    TItem *b1, *b2, *c1, *b3;
};

// Runs one walk under a single rule and returns what it found. T only sets the pointer type of the
// result; cls decides what matches, so walk<TItem> with the class TSubItem gives just b2.
template <class T>
std::vector<T*> walk(CRecord* start, const CRuntimeClass* cls, bool with_root = false, int ignore_visible = 1) {
    std::vector<T*> out;
    // Lives until the function returns, so the rule covers the whole walk and the caller's rules
    // and visibility flag are back afterwards.
    record_rules_guard guard(cls, SELECT_RECORD_COLLECT, ignore_visible);
    if (with_root)
        collect_records_by_rules_with_root(start, out);
    else
        collect_records_by_rules(start, out);
    return out;
}

TEST(CollectRecords, DepthFirstInFieldOrder) {
    Model m;
    const auto items = walk<TItem>(&m.root, RUNTIME_CLASS(TItem));
    const std::vector<TItem*> expected{m.b1, m.b2, m.c1, m.b3};
    EXPECT_EQ(items, expected);
    // A base-class rule takes the subclasses; a subclass rule only them.
    const auto subs = walk<TItem>(&m.root, RUNTIME_CLASS(TSubItem));
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0], m.b2);
    // Records are listed before what lies below them.
    const auto all = walk<CRecord>(&m.root, RUNTIME_CLASS(CRecord));
    // The start is listed too, as it matches the rule. The floors, beams and columns lists are
    // missing, although the walk passes through them to reach the records.
    const std::vector<CRecord*> tree{&m.root, m.f1, m.b1, m.b2, m.c1, m.f2, m.b3};
    EXPECT_EQ(all, tree);
}

TEST(CollectRecords, CollectionsAreCollectedOnlyAsTheRoot) {
    Model m;
    const auto lists = walk<CRecord>(&m.f1->beams, RUNTIME_CLASS(CRecord));
    const std::vector<CRecord*> items{m.b1, m.b2};
    EXPECT_EQ(lists, items);
    const auto with_root = walk<CRecord>(&m.f1->beams, RUNTIME_CLASS(CRecord), true);
    const std::vector<CRecord*> rooted{&m.f1->beams, m.b1, m.b2};
    EXPECT_EQ(with_root, rooted);
}

TEST(CollectRecords, HiddenBranchesAreSkippedUnlessVisibilityIsIgnored) {
    Model m;
    // Hiding 2F takes B1, B2 and C1 with it, which leaves B3 alone.
    m.f1->set_mmVisible(0);
    const auto shown = walk<TItem>(&m.root, RUNTIME_CLASS(TItem), false, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], m.b3);
    // 2F is still hidden here; only the flag differs, and all four items come back.
    EXPECT_EQ(walk<TItem>(&m.root, RUNTIME_CLASS(TItem), false, 1).size(), 4u);

    // A hidden start gives nothing, but the root walk still lists the root.
    m.f2->set_mmVisible(0);
    EXPECT_TRUE(walk<TOwner>(m.f2, RUNTIME_CLASS(TOwner), false, 0).empty());
    const auto root_only = walk<TOwner>(m.f2, RUNTIME_CLASS(TOwner), true, 0);
    ASSERT_EQ(root_only.size(), 1u);
    EXPECT_EQ(root_only[0], m.f2);
}

TEST(CollectRecords, ARecordReachedTwiceIsListedOnceAndEarlierEntriesStay) {
    Model m;
    // c1 also appears as a field of the second story.
    m.f2->push_fields(m.c1, nullptr);
    // B3 is in the result before the walk starts. It keeps its first place and is not added again
    // when the walk reaches it under 1F.
    std::vector<TItem*> out{m.b3};
    {
        record_rules_guard guard(RUNTIME_CLASS(TItem), 2, 1);
        collect_records_by_rules(&m.root, out);
    }
    // C1 stands where the columns of 2F put it; the second meeting, as a field of 1F, adds
    // nothing.
    const std::vector<TItem*> expected{m.b3, m.b1, m.b2, m.c1};
    EXPECT_EQ(out, expected);
}

TEST(CollectRecords, NullFieldsAreSkipped) {
    struct Gappy : CRecord {
        // The fields are the record itself, a null and the child. The child comes after the null,
        // so finding it shows that the walk goes on past the gap.
        long get_fieldcount() override { return 3; }
        CRecord* get_field(long i) override {
            // A record that is its own field makes a loop, which the walk must not follow again,
            // or it would not end.
            if (i == 0) return this;
            return i == 1 ? nullptr : static_cast<CRecord*>(&child);
        }
        TItem child{"child"};
    };
    Gappy g;
    const auto items = walk<CRecord>(&g, RUNTIME_CLASS(CRecord));
    const std::vector<CRecord*> expected{&g, &g.child};
    EXPECT_EQ(items, expected);
}

TEST(CollectRecords, TwoWalksLeaveTheRulesAsTheyWere) {
    Model m;
    // The rule and the flag differ from those walk() sets (another class, and 0 against 1), so
    // anything left behind by a walk would show.
    CRecord::add_Rule(RUNTIME_CLASS(TOwner), 5);
    CRecord::mb_IgnoreVisible = 0;
    // A copy, so later changes to the live rules cannot alter what is compared.
    const auto before = CRecord::inq_rules();
    walk<TItem>(&m.root, RUNTIME_CLASS(TItem));
    walk<TOwner>(&m.root, RUNTIME_CLASS(TOwner), true);
    EXPECT_EQ(CRecord::inq_rules(), before);
    EXPECT_EQ(CRecord::inq_rules_depth(), 0u);
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
    // The rules outlive the test, and the next one expects to find none.
    CRecord::clear_Rule();
}

TEST(CollectRecords, RulesComeBackWhenAWalkThrows) {
    struct Exploding : TItem {
        Exploding() : TItem("boom") {}
        // Called only when visibility counts, which is why the guard below passes 0 as its last
        // argument.
        int is_visible() override { throw std::runtime_error("bad record"); }
    };
    Model m;
    // Comes after B3 in the last list, so the walk is well under way when it throws.
    m.f2->beams.add_record(new Exploding);
    CRecord::mb_IgnoreVisible = 0;
    std::vector<TItem*> out;
    // The guard sits inside the block, so unwinding runs its destructor before the exception is
    // caught and the state is checked.
    EXPECT_THROW(
        {
            record_rules_guard guard(RUNTIME_CLASS(TItem), 2, 0);
            collect_records_by_rules(&m.root, out);
        },
        std::runtime_error);
    EXPECT_TRUE(CRecord::inq_rules().empty());
    EXPECT_EQ(CRecord::inq_rules_depth(), 0u);
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
}

TEST(CollectRecords, AWorkerWalkDoesNotDisturbTheMainThread) {
    Model m;
    CRecord::add_Rule(RUNTIME_CLASS(TOwner), 2);
    CRecord::mb_IgnoreVisible = 0;
    std::vector<TItem*> found;
    // The lambda writes to found by reference, so the main thread reads it only after the join.
    std::thread worker([&] {
        // Opens a new level of rules in the worker without closing it. Rules and flag belong to
        // each thread, so the main thread still sees its own TOwner rule and a flag of 0.
        CRecord::push_rules();
        CRecord::add_Rule(RUNTIME_CLASS(TItem), 2);
        CRecord::mb_IgnoreVisible = 1;
        collect_records_by_rules(&m.root, found);
        // no clean-up on purpose
    });
    worker.join();
    EXPECT_EQ(found.size(), 4u);
    ASSERT_EQ(CRecord::inq_rules().size(), 1u);
    EXPECT_EQ(CRecord::inq_rules()[0].first, RUNTIME_CLASS(TOwner));
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
    // The main thread's own walk sees its own rule.
    std::vector<TOwner*> owners;
    // Runs without a guard, on the rule added at the start of the test, and finds both owners.
    collect_records_by_rules(&m.root, owners);
    EXPECT_EQ(owners.size(), 2u);
    CRecord::clear_Rule();
}

}  // namespace
