// The name index of the record collections: the table itself against a plain
// ordered map under a long mixed run of indexing, erasing and re-indexing,
// and what a collection shows of it: the latest record of a name, renames through ren_child, repeated-name
// refusals, copies, and no table for a collection never filled.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CAttribute_Records.h"
#include "CRecords.h"
#include "CRecords_name_index.h"
#include "MessageService.h"
#include "records_fixtures.h"

namespace {

// Names of every length around the short-string limit, the empty name
// among them.
std::vector<CString> sample_names(int n) {
    std::vector<CString> names{CString("")};
    for (int i = 1; i < n; ++i) {
        std::string s = "B" + std::to_string(i);
        if (i % 3 == 0) s += "-a-name-longer-than-the-short-string-limit";
        names.emplace_back(s);
    }
    return names;
}

TEST(RecordsNameIndex, AgreesWithAnOrderedMapThroughAMixedRun) {
    std::vector<CRecord> records(64);
    const std::vector<CString> names = sample_names(300);
    CRecords_name_index<CRecord*> index;
    std::map<CString, CRecord*> model;
    std::mt19937 random(20261213);
    for (int step = 0; step < 20000; ++step) {
        // Phases that mostly fill and mostly empty, so the table grows
        // and loses long runs of neighbours.
        const bool filling = (step / 2500) % 2 == 0;
        const CString& name = names[random() % names.size()];
        CRecord* record = &records[random() % records.size()];
        const unsigned what = random() % 10;
        if (what < (filling ? 7u : 3u)) {
            index.assign(name, record);
            model[name] = record;
        } else if (what < 9) {
            EXPECT_EQ(index.erase(name.view()), model.erase(name) == 1) << step;
        } else {
            // The first name in name order that maps to the record goes.
            auto it = model.begin();
            while (it != model.end() && it->second != record) ++it;
            EXPECT_EQ(index.erase_first_of(record), it != model.end()) << step;
            if (it != model.end()) model.erase(it);
        }
        ASSERT_EQ(index.size(), model.size()) << step;
        if (step % 97 == 0) {
            for (const CString& n : names) {
                auto it = model.find(n);
                ASSERT_EQ(index.find(n.view()), it == model.end() ? nullptr : it->second) << step << " " << n.GetString();
            }
        }
    }
}

TEST(RecordsNameIndex, CopiesAreIndependentAndClearGivesTheTableBack) {
    CRecord a, b;
    CRecords_name_index<CRecord*> index;
    EXPECT_EQ(index.capacity(), 0u);
    EXPECT_EQ(index.find(""), nullptr);
    EXPECT_FALSE(index.erase("x"));
    EXPECT_FALSE(index.erase_first_of(&a));
    index.assign("x", &a);
    CRecords_name_index<CRecord*> copy(index);
    copy.assign("x", &b);
    copy.assign("y", &b);
    EXPECT_EQ(index.find("x"), &a);
    EXPECT_EQ(index.find("y"), nullptr);
    EXPECT_EQ(copy.find("x"), &b);
    index = copy;
    EXPECT_EQ(index.find("y"), &b);
    index.clear();
    EXPECT_EQ(index.capacity(), 0u);
    EXPECT_EQ(index.find("x"), nullptr);
    EXPECT_EQ(copy.find("x"), &b);
}

TEST(RecordsNameIndex, AMovedFromIndexIsLeftEmptyAndUsable) {
    CRecord a, b;
    CRecords_name_index<CRecord*> index;
    index.assign("x", &a);
    index.assign("", &b);
    CRecords_name_index<CRecord*> moved(std::move(index));
    EXPECT_EQ(moved.find("x"), &a);
    EXPECT_EQ(moved.find(""), &b);
    // The index moved from finds nothing and can be filled again.
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find("x"), nullptr);
    EXPECT_FALSE(index.erase_first_of(&a));
    index.assign("y", &a);
    EXPECT_EQ(index.find("y"), &a);
    moved = std::move(index);
    EXPECT_EQ(moved.find("y"), &a);
    EXPECT_EQ(moved.find("x"), nullptr);
    EXPECT_EQ(index.find("y"), nullptr);
}

class RecordsNames : public testing::Test {
protected:
    void SetUp() override { vorn::MessageService::get().reset(); }
    void TearDown() override { vorn::MessageService::get().reset(); }
};

TEST_F(RecordsNames, ACollectionNeverFilledHoldsNoTable) {
    CRecords<TItem*> list;
    EXPECT_EQ(list.mo_Name_Index.capacity(), 0u);
    EXPECT_EQ(list.search_name("B1"), nullptr);
    EXPECT_EQ(list.search_name(nullptr), nullptr);
    list.add_record(new TItem("B1"));
    EXPECT_GT(list.mo_Name_Index.capacity(), 0u);
    list.empty();
    EXPECT_EQ(list.mo_Name_Index.capacity(), 0u);
    // Nor does one of unnamed records only (the reference lists).
    auto* unnamed = new TItem("");
    list.add_record(new TItem(""));
    list.add_record(unnamed);
    EXPECT_EQ(list.mo_Name_Index.capacity(), 0u);
    EXPECT_EQ(list.search_name(""), unnamed);
    EXPECT_EQ(list.search_name(nullptr), unnamed);
}

TEST_F(RecordsNames, ALargeListFindsTheLatestOfEachName) {
    const std::vector<CString> names = sample_names(400);
    CRecords<TItem*> list;
    std::vector<TItem*> latest(400);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 400; ++i) {
            latest[i] = new TItem(names[i]);
            ASSERT_EQ(list.add_record(latest[i]), 1);
        }
    for (int i = 0; i < 400; ++i) EXPECT_EQ(list.search_name(names[i]), latest[i]) << i;
    // Taking an item out forgets its name, whichever record the name found.
    TItem* first_b7 = list.get_at(7);
    EXPECT_EQ(list.rem_record(first_b7), 1);
    EXPECT_EQ(list.search_name("B7"), nullptr);
    delete first_b7;
    for (int i = 0; i < 400; ++i) {
        if (i != 7) {
            EXPECT_EQ(list.search_name(names[i]), latest[i]) << i;
        }
    }
}

// A record indexed twice (renamed and offered to check_name without
// ren_child) loses the first of its names in name order on ren_child, then
// gets its current name.
TEST_F(RecordsNames, RenChildDropsTheFirstNameInNameOrder) {
    struct Case {
        const char* first;
        const char* second;
        const char* current;
        const char* kept;  // the old name still found after ren_child
    };
    const Case cases[] = {
        {"b", "a", "c", "b"},
        {"a", "b", "c", "b"},
        {"", "a", "z", "a"},
        {"m", "", "m", "m"},
    };
    for (const Case& c : cases) {
        CRecords<TItem*> list;
        auto* item = new TItem(c.first);
        list.add_record(item);
        item->set_name(c.second);
        list.check_name(item);
        item->set_name(c.current);
        EXPECT_EQ(list.ren_child(item), 1) << c.first << c.second;
        EXPECT_EQ(list.search_name(c.current), item) << c.first << c.second;
        EXPECT_EQ(list.search_name(c.kept), item) << c.first << c.second;
        EXPECT_EQ(list.mo_Name_Index.size(), std::string(c.kept) == c.current ? 1u : 2u) << c.first << c.second;
    }
}

TEST_F(RecordsNames, RepeatedNamesAreRefusedOnlyWhileTheNameIsIndexed) {
    CRecords<TItem*> list;
    dynamic_cast<CAttribute_Records*>(list.get_attribute())->set_mmRepeat_Allowed(0);
    auto* a = new TItem("A");
    ASSERT_EQ(list.add_record(a), 1);
    TItem twin("A");
    EXPECT_EQ(list.check_name(&twin), 0);
    ASSERT_EQ(vorn::MessageService::get().records().size(), 1u);
    // Two unnamed records never clash.
    auto* u1 = new TItem("");
    auto* u2 = new TItem("");
    EXPECT_EQ(list.add_record(u1), 1);
    EXPECT_EQ(list.add_record(u2), 1);
    EXPECT_EQ(list.search_name(""), u2);
    EXPECT_EQ(list.rem_name_index(a), 1);
    EXPECT_EQ(list.rem_name_index(a), 0);
    EXPECT_EQ(list.check_name(&twin), 1);
    EXPECT_EQ(list.search_name("A"), &twin);
    list.rem_name_index(&twin);
}

}  // namespace
