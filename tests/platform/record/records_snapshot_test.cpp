// Byte snapshots of a collection: restoring order, names and attribute, and
// restoring safely after an item of the snapshot was deleted.
#include <gtest/gtest.h>

#include "CAttribute_Records.h"
#include "CRecords.h"
#include "CVORN_Error.h"
#include "records_fixtures.h"

namespace {

TEST(RecordsSnapshot, RestoresOrderAndRebuildsTheIndexByCurrentNames) {
    CRecords<TItem*> list;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    auto* c = new TItem("c");
    list.add_record(a);
    list.add_record(b);
    list.add_record(c);
    std::vector<unsigned char> bytes{0xEE};  // appended after what is there
    const long written = list.write_byte(bytes);
    EXPECT_EQ(written + 1, static_cast<long>(bytes.size()));

    list.TreeNode_sort1(0);  // c b a
    list.rem_record(b);
    auto* d = new TItem("d");
    list.add_record(d);
    dynamic_cast<CAttribute_Records*>(list.get_attribute())->set_mmRepeat_Allowed(0);

    EXPECT_EQ(list.read_byte(bytes.data() + 1), written);
    const std::vector<TItem*> expected{a, b, c};
    EXPECT_EQ(list.mo_Record_List, expected);
    // Each item's own block brought its name back as well.
    EXPECT_EQ(list.search_name("b"), b);
    EXPECT_EQ(b->get_father(), &list);
    EXPECT_EQ(list.search_name("d"), nullptr);
    EXPECT_EQ(d->get_father(), nullptr);  // not in the snapshot: detached
    EXPECT_EQ(dynamic_cast<CAttribute_Records*>(list.get_attribute())->get_mmRepeat_Allowed(), 1);
    delete d;
}

TEST(RecordsSnapshot, ItemsRenamedAfterTheSnapshotGetTheirOldNamesBack) {
    CRecords<TItem*> list;
    auto* a = new TItem("a");
    list.add_record(a);
    std::vector<unsigned char> bytes;
    list.write_byte(bytes);
    a->set_name("renamed");
    list.ren_child(a);
    list.read_byte(bytes.data());
    EXPECT_EQ(a->get_name(), "a");
    EXPECT_EQ(list.search_name("a"), a);
    EXPECT_EQ(list.search_name("renamed"), nullptr);
}

TEST(RecordsSnapshot, AnItemDeletedSinceIsLeftOutAndReported) {
    CRecords<TItem*> list;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    auto* c = new TItem("c");
    list.add_record(a);
    list.add_record(b);
    list.add_record(c);
    std::vector<unsigned char> bytes;
    const long written = list.write_byte(bytes);

    CRecord::del_record(b);
    // A new record may now live where the deleted one was; it must not be
    // taken for it.
    auto* newcomer = new TItem("newcomer");

    CVORN_Error::Capture errors;
    EXPECT_EQ(list.read_byte(bytes.data()), written);
    const std::vector<TItem*> expected{a, c};
    EXPECT_EQ(list.mo_Record_List, expected);
    EXPECT_EQ(list.search_name("b"), nullptr);
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(newcomer->get_father(), nullptr);
    delete newcomer;
}

}  // namespace
