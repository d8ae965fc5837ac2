// Selection rules: classes with their subclasses, the stack of saved sets,
// the per-thread state and the guard that restores it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "CRecord.h"
#include "record_fixtures.h"
#include "record_rules_guard.h"

namespace {

class RecordRules : public testing::Test {
protected:
    void TearDown() override {
        while (CRecord::inq_rules_depth() > 0) CRecord::pop_rules();
        CRecord::clear_Rule();
        CRecord::mb_IgnoreVisible = 0;
    }
};

TEST_F(RecordRules, ARulePassesItsClassAndSubclassesOnly) {
    TLeaf leaf;
    TBeam beam;
    CRecord plain;
    CRecord* hit = nullptr;
    EXPECT_EQ(beam.check_Rule(hit), 0);  // an empty set passes nothing
    CRecord::add_Rule(RUNTIME_CLASS(TLeaf), SELECT_RECORD_COLLECT);
    EXPECT_EQ(leaf.check_Rule(hit), 1);
    EXPECT_EQ(hit, &leaf);
    EXPECT_EQ(beam.check_Rule(hit), 1);
    EXPECT_EQ(plain.check_Rule(hit), 0);
    CRecord::add_Rule(RUNTIME_CLASS(CRecord), SELECT_RECORD_PICK);
    EXPECT_EQ(plain.check_Rule(hit), 1);
    CRecord::clear_Rule();
    EXPECT_EQ(leaf.check_Rule(hit), 0);
}

TEST_F(RecordRules, PushAndPopSaveAndRestoreTheWholeSet) {
    TLeaf leaf;
    TBeam beam;
    CRecord* hit = nullptr;
    CRecord::add_Rule(RUNTIME_CLASS(TBeam), 2);
    CRecord::push_rules();
    CRecord::add_Rule(RUNTIME_CLASS(TLeaf), 2);
    EXPECT_EQ(leaf.check_Rule(hit), 1);
    CRecord::clear_Rule();
    EXPECT_EQ(beam.check_Rule(hit), 0);
    CRecord::pop_rules();
    EXPECT_EQ(beam.check_Rule(hit), 1);
    EXPECT_EQ(leaf.check_Rule(hit), 0);
    EXPECT_EQ(CRecord::inq_rules_depth(), 0u);
}

TEST_F(RecordRules, SelectRecordCollectsDepthFirstAndSkipsHiddenBranches) {
    CRecord root;
    auto* a = new TLeaf("a");
    auto* b = new TBeam("b");
    auto* c = new TLeaf("c");
    root.add_record(a);
    a->add_record(b);
    root.add_record(c);
    a->set_mmVisible(0);
    CRecord::add_Rule(RUNTIME_CLASS(TLeaf), 2);
    std::vector<CRecord*> list;
    root.select_record(list, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], c);
    list.clear();
    root.select_record(list, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[2], c);
}

TEST_F(RecordRules, TheGuardRestoresRulesStackAndIgnoreVisibleAfterAThrow) {
    CRecord::add_Rule(RUNTIME_CLASS(TBeam), 5);
    CRecord::push_rules();
    CRecord::mb_IgnoreVisible = 0;
    const auto rules_before = CRecord::inq_rules();
    EXPECT_THROW(
        {
            record_rules_guard guard(RUNTIME_CLASS(TLeaf), 2, 1);
            CRecord::push_rules();  // left unbalanced by the failing walk
            CRecord::pop_rules();
            CRecord::pop_rules();
            EXPECT_EQ(CRecord::mb_IgnoreVisible, 1);
            throw std::runtime_error("walk failed");
        },
        std::runtime_error);
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
    EXPECT_EQ(CRecord::inq_rules(), rules_before);
    EXPECT_EQ(CRecord::inq_rules_depth(), 1u);
}

TEST_F(RecordRules, AWorkerThreadHasRulesOfItsOwn) {
    CRecord::add_Rule(RUNTIME_CLASS(TBeam), 2);
    CRecord::mb_IgnoreVisible = 0;
    int worker_saw_rules = -1;
    int worker_ignore = -1;
    std::thread worker([&] {
        worker_saw_rules = static_cast<int>(CRecord::inq_rules().size());
        CRecord::push_rules();
        CRecord::add_Rule(RUNTIME_CLASS(TLeaf), 2);
        CRecord::mb_IgnoreVisible = 1;
        worker_ignore = CRecord::mb_IgnoreVisible;
        // left as it is: the thread's state ends with it
    });
    worker.join();
    EXPECT_EQ(worker_saw_rules, 0);
    EXPECT_EQ(worker_ignore, 1);
    ASSERT_EQ(CRecord::inq_rules().size(), 1u);
    EXPECT_EQ(CRecord::inq_rules()[0].first, RUNTIME_CLASS(TBeam));
    EXPECT_EQ(CRecord::inq_rules_depth(), 0u);
    EXPECT_EQ(CRecord::mb_IgnoreVisible, 0);
}

}  // namespace
