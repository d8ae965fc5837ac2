// The typed record collection: admission and refusals with their messages,
// the name index, insertion, ownership, copies, extents and the archive.
#include <gtest/gtest.h>

#include <memory>

#include "CArchive.h"
#include "CAttribute_Records.h"
#include "CMemFile.h"
#include "CRecordP.h"
#include "CRecords.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"
#include "MessageService.h"
#include "records_fixtures.h"
#include "record_archive.h"

// Exercises a typed record collection through its calls and checks the outcome in the list itself,
// in the texts left at the message service and in a count of deleted items. A record that is
// admitted belongs to the list, which deletes it when destroyed, while one taken out again or
// refused stays with the caller; the tests free their items by that rule. The message service and
// the counter are shared by the whole program, so the fixture resets them for each test. The
// archive tests store a list as bytes, load these into a second list and compare the two.
IMPLEMENT_SERIAL(TItem, CRecord, 0)
IMPLEMENT_SERIAL(TSubItem, TItem, 0)
IMPLEMENT_SERIAL(TBoxItem, TItem, 0)
IMPLEMENT_SERIAL(TOwner, CRecord, 0)
int TItem::deleted = 0;

namespace {

using vorn_test::load_record;
using vorn_test::store_record;

class Records : public testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        TItem::deleted = 0;
    }
    void TearDown() override { vorn::MessageService::get().reset(); }

    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& r : vorn::MessageService::get().records()) texts.push_back(r.text);
        return texts;
    }
    // Gives null when the attribute is of another class. The first test asserts that a new list
    // has the right one; the later tests use the result unchecked.
    static CAttribute_Records* attribute(CRecord& r) { return dynamic_cast<CAttribute_Records*>(r.get_attribute()); }
};

TEST_F(Records, ANewCollectionAcceptsEmptyAndRepeatedNames) {
    CRecords<TItem*> list;
    ASSERT_NE(attribute(list), nullptr);
    EXPECT_EQ(attribute(list)->get_mmRepeat_Allowed(), 1);
    EXPECT_EQ(attribute(list)->get_mmName_Required(), 0);
    EXPECT_EQ(list.get_TreeNodeType(), 32770);

    auto* unnamed = new TItem("");
    auto* first = new TItem("B1");
    auto* second = new TItem("B1");
    EXPECT_EQ(list.add_record(unnamed), 1);
    EXPECT_EQ(list.add_record(first), 1);
    EXPECT_EQ(list.add_record(second), 1);
    EXPECT_EQ(list.search_name(""), unnamed);
    // Both records stay in the list, but the index keeps one record for a name, so the later one
    // takes the entry over.
    EXPECT_EQ(list.search_name("B1"), second);
    EXPECT_EQ(list.search_name("B2"), nullptr);
    EXPECT_TRUE(messages().empty());

    // Removing the second also leaves the first without an index entry.
    EXPECT_EQ(list.rem_record(second), 1);
    EXPECT_EQ(list.search_name("B1"), nullptr);
    EXPECT_EQ(list.get_count(), 2);
    // Taking a record out clears its father and hands it back, so the test has to delete it; the
    // list's destructor no longer will.
    EXPECT_EQ(second->get_father(), nullptr);
    delete second;
}

TEST_F(Records, RefusalsLeaveTheListAsItWasAndSayWhy) {
    const std::string repeated_name =
        "NG: repeated name= B1\n to allow repeated name, do below: \t\nCRecords <CMyClass *> *pRecords = ...\t\n"
        "CAttribute_Records *pAttr = (CAttribute_Records *)pRecords->get_attribute();\t\n"
        "pAttr->set_mmRepeat_Allowed(1)";
    // A null name stands for a null record, while "" makes a real record whose name is empty. The
    // two are refused on different grounds, and only the first silently.
    struct Case {
        const char* what;
        bool repeat_allowed, name_required, with_father;
        const char* name;
        std::string message;  // empty: refused silently
    };
    const Case cases[] = {
        {"null record", true, false, false, nullptr, ""},
        {"repeated name", false, false, false, "B1", repeated_name},
        {"empty name, no father", true, true, false, "", "NG: name is empty\nfather= NULL\nobject= TItem"},
        {"empty name, father", true, true, true, "", "NG: name is empty\nfather= TOwner\nobject= TItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn::MessageService::get().reset();
        // Declared before the list so that it is destroyed after it, as the list may have it as
        // father.
        TOwner owner;
        CRecords<TItem*> list;
        if (c.with_father) list.set_father(&owner);
        // The flags are set before the first item goes in. "B1" still passes in all four cases,
        // being neither empty nor, in an empty list, a repeat.
        attribute(list)->set_mmRepeat_Allowed(c.repeat_allowed);
        attribute(list)->set_mmName_Required(c.name_required);
        list.add_record(new TItem("B1"));
        // The smart pointer keeps ownership because the refused record is not taken into the list.
        // Were it admitted, both would delete it.
        std::unique_ptr<TItem> candidate(c.name ? new TItem(c.name) : nullptr);
        EXPECT_EQ(list.add_record(candidate.get()), 0);
        EXPECT_EQ(list.get_count(), 1);
        if (c.message.empty()) {
            EXPECT_TRUE(messages().empty());
        } else {
            // An assertion that stops the test, since the next lines read element 0.
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0], c.message);
            EXPECT_EQ(vorn::MessageService::get().records()[0].type, MB_OK);
        }
        if (candidate) {
            EXPECT_EQ(candidate->get_father(), nullptr);
        }
    }
}

TEST_F(Records, TheSameObjectTwiceIsRefused) {
    CRecords<TItem*> list;
    auto* b = new TItem("B1");
    list.add_record(b);
    // Repeated names are allowed in a new list, so it is the identity of the object that is
    // refused here, not its name. Listed twice, it would be deleted twice.
    EXPECT_EQ(list.add_record(b), 0);
    EXPECT_EQ(list.get_count(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "NG: try to add a repeated object\nname= B1\nobject= TItem\n");
}

TEST_F(Records, RenamedItemIsFoundByItsNewNameAfterRenChild) {
    CRecords<TItem*> list;
    auto* b = new TItem("old");
    list.add_record(b);
    b->set_name("new");
    EXPECT_EQ(list.search_name("old"), b);  // the index follows only through ren_child
    EXPECT_EQ(list.ren_child(b), 1);
    EXPECT_EQ(list.search_name("new"), b);
    EXPECT_EQ(list.search_name("old"), nullptr);
    TItem stranger("x");
    // A record that is not in the list cannot be renamed there, which the result 0 tells.
    EXPECT_EQ(list.ren_child(&stranger), 0);
}

TEST_F(Records, InsertBeforeAnIndexOrAppendPastTheEnd) {
    CRecords<TItem*> list;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    auto* front = new TItem("front");
    auto* end1 = new TItem("end1");
    auto* end2 = new TItem("end2");
    list.add_record(a);
    list.add_record(b);
    // Index 0 turns a, b into front, a, b. The count is then 3, so inserting at 3 appends, and so
    // does -1.
    EXPECT_EQ(list.ins_record(0, front), 1);
    EXPECT_EQ(list.ins_record(list.get_count(), end1), 1);
    EXPECT_EQ(list.ins_record(-1, end2), 1);
    const std::vector<TItem*> expected{front, a, b, end1, end2};
    EXPECT_EQ(list.mo_Record_List, expected);
    EXPECT_EQ(front->get_father(), &list);
    EXPECT_EQ(list.ins_record(1, nullptr), 0);
}

TEST_F(Records, FieldsAreTheItems) {
    CRecords<TItem*> list;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    list.add_record(a);
    list.add_record(b);
    EXPECT_EQ(list.get_fieldcount(), 2);
    EXPECT_EQ(list.get_field(0), a);
    // Valid indexes are 0 and 1 here; one equal to the count gives null.
    EXPECT_EQ(list.get_field(2), nullptr);
    EXPECT_EQ(list.get_field("b"), b);
    EXPECT_EQ(list._$get_fieldid(b), 1);
    EXPECT_EQ(b->get_fieldid(), 1);
    EXPECT_EQ(b->get_prev(), a);
    TItem stranger("s");
    EXPECT_EQ(list._$get_fieldid(&stranger), -1);
    EXPECT_EQ(list.is_CRecords(), 1);
    EXPECT_EQ(list.is_CRecords(RUNTIME_CLASS(TItem)), 1);
    EXPECT_EQ(list.is_CRecords(RUNTIME_CLASS(TSubItem)), 0);  // exactly the element class
    // The list reports the plain record class as its runtime class, so that class cannot tell a
    // collection from a single record; is_CRecords is what does.
    EXPECT_EQ(list.GetRuntimeClass(), RUNTIME_CLASS(CRecord));
}

// Only with CRecord* as element does the list's add_record have the signature of the base's
// virtual one and override it. With TItem* the parameter differs, so a call through a CRecord
// reference reaches the base version, and the record lands among the children instead of in the
// list.
TEST_F(Records, OnlyTheRecordListReplacesTheBasesAddRecord) {
    CRecords<CRecord*> any;
    CRecord& as_record = any;
    auto* a = new TItem("a");
    EXPECT_EQ(as_record.add_record(a), 1);
    EXPECT_EQ(any.get_count(), 1);  // the list's own add_record

    CRecords<TItem*> typed;
    CRecord& typed_as_record = typed;
    auto* b = new TItem("b");
    EXPECT_EQ(typed_as_record.add_record(b), 1);
    EXPECT_EQ(typed.get_count(), 0);  // the record base's add_record
    EXPECT_EQ(typed.get_children().size(), 1u);
}

TEST_F(Records, RemRecordsHandsEveryItemBack) {
    std::vector<TItem*> items{new TItem("a"), new TItem("b")};
    {
        CRecords<TItem*> list;
        for (TItem* i : items) list.add_record(i);
        // Empties the list and its index without deleting. Had the list kept the two items, its
        // destructor at the end of this block would bring the counter to 2.
        EXPECT_EQ(list.rem_records(), 1);
        EXPECT_EQ(list.get_count(), 0);
        EXPECT_EQ(list.search_name("a"), nullptr);
    }
    EXPECT_EQ(TItem::deleted, 0);
    for (TItem* i : items) {
        EXPECT_EQ(i->get_father(), nullptr);
        delete i;
    }
}

TEST_F(Records, DeletingGoesThroughTheCollection) {
    TOwner owner;
    auto* a = new TItem("a");
    auto* b = new TItem("b");
    auto* c = new TItem("c");
    owner.beams.add_record(a);
    owner.beams.add_record(b);
    owner.beams.add_record(c);
    EXPECT_EQ(owner.beams.del_child(b), 1);
    EXPECT_EQ(TItem::deleted, 1);
    EXPECT_EQ(owner.beams.search_name("b"), nullptr);
    // This static call names no list, yet the record leaves the one it is in: of a, b and c only c
    // remains.
    EXPECT_EQ(CRecord::del_record(a), 1);
    EXPECT_EQ(owner.beams.get_count(), 1);
    EXPECT_EQ(owner.beams.del_all_records(), 1);
    EXPECT_EQ(TItem::deleted, 3);
    EXPECT_EQ(owner.beams.is_empty(), 1);

    CVORN_Error::Capture errors;
    TItem stranger("s");
    // The stranger lives on the stack, so the list must refuse it and not delete it. The refusal
    // is reported as one error.
    EXPECT_EQ(owner.beams.del_child(&stranger), 0);
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(owner.beams.del_child(nullptr), 0);
}

TEST_F(Records, DestroyingTheCollectionDeletesItsItems) {
    {
        CRecords<TItem*> list;
        list.add_record(new TItem("a"));
        list.add_record(new TSubItem("b"));
    }
    EXPECT_EQ(TItem::deleted, 2);
}

TEST_F(Records, BoundingBoxIsTheUnionOfTheItemsThatHaveOne) {
    CRecords<TItem*> list;
    MKT_RangeUVW box(MKT_Vector3d(5, 5, 5), MKT_Vector3d(6, 6, 6));
    list.add_record(new TItem("no box"));
    // With no box among the items the call returns 0 and leaves the caller's box as it was, low x
    // still 5.
    EXPECT_EQ(list.inq_bounding_box(box), 0);
    EXPECT_EQ(box.get_low().x, 5);

    list.add_record(new TBoxItem(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1, 1, 1)));
    list.add_record(new TBoxItem(MKT_Vector3d(-2, 0.5, 0), MKT_Vector3d(0, 3, 0.5)));
    // Low x is the smaller of 0 and -2, high y the larger of 1 and 3, high z the larger of 1 and
    // 0.5. The box passed in is replaced, not joined: its high y of 6 would otherwise win.
    ASSERT_EQ(list.inq_bounding_box(box), 1);
    EXPECT_EQ(box.get_low().x, -2);
    EXPECT_EQ(box.get_high().y, 3);
    EXPECT_EQ(box.get_high().z, 1);
}

TEST_F(Records, CopyImportDuplicatesItemsAndNestsCollectionsOfItsOwnType) {
    CRecords<CRecord*> source;
    source.set_name("src");
    source.add_record(new TItem("a"));
    auto* nested = new CRecords<CRecord*>;
    nested->set_name("nested");
    nested->add_record(new TSubItem("n1"));
    nested->add_record(new TItem("n2"));
    source.add_record(nested);

    CRecords<CRecord*> target;
    target.set_name("target");
    target.add_record(new TItem("old"));
    // The import first deletes what the target holds, then fills it with duplicates. The target
    // keeps its own name.
    ASSERT_EQ(target.copy_import(&source, nullptr), 1);
    EXPECT_EQ(TItem::deleted, 1);  // "old" went first
    EXPECT_EQ(target.get_name(), "target");
    ASSERT_EQ(target.get_count(), 2);
    EXPECT_NE(target.get_at(0), source.get_at(0));
    EXPECT_EQ(target.get_at(0)->get_name(), "a");
    auto* copy = dynamic_cast<CRecords<CRecord*>*>(target.get_at(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, nested);
    // A nested collection is copied with its items, but its own name does not come along, whereas
    // the items keep theirs.
    EXPECT_TRUE(copy->get_name().IsEmpty());
    ASSERT_EQ(copy->get_count(), 2);
    // The copy has the class of the original object, not that of the list's element type.
    EXPECT_EQ(copy->get_at(0)->GetRuntimeClass(), RUNTIME_CLASS(TSubItem));
    EXPECT_EQ(copy->get_at(1)->get_name(), "n2");
    EXPECT_EQ(copy->get_father(), &target);
}

TEST_F(Records, CopyAssignmentSharesTheItems) {
    CRecords<TItem*> a;
    a.add_record(new TItem("x"));
    {
        CRecords<TItem*> b;
        b = a;
        EXPECT_EQ(b.search_name("x"), a.get_at(0));
        // Assigning a list to itself must not lose its items or its index.
        b = b;
        EXPECT_EQ(b.search_name("x"), a.get_at(0));
        // Without this, the destructor of b would delete x while a still lists it, and a would
        // later delete it a second time.
        b.rem_records();  // b lists records a owns
    }
    EXPECT_EQ(TItem::deleted, 0);
}

TEST_F(Records, RbdFileAndIconNames) {
    TOwner owner;
    std::vector<CString> files{"stale"};
    // The vector is replaced, not added to: the stale entry is gone and one file name, built from
    // the element class, is left.
    EXPECT_EQ(owner.beams.get_RBD_files(files), 1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "CRecords_TItem.ini");
    struct Father : CRecord {
        void get_bitmap_name(CRecord* child, CString& out) override { out = "icon of " + child->get_name(); }
    };
    Father father;
    owner.beams.set_father(&father);
    CString icon;
    // Called without a child, the list asks its father for the icon and passes itself as the
    // child. With no father it falls back to a fixed name, as the list below shows.
    owner.beams.get_bitmap_name(icon);
    EXPECT_EQ(icon, "icon of Beam");  // the father's answer for its child
    // The local father is destroyed before the owner, so the list gets its owner back as father
    // before that pointer goes stale.
    owner.beams.set_father(&owner);
    CRecords<TItem*> alone;
    alone.get_bitmap_name(icon);
    EXPECT_EQ(icon, "CNodePattern");
    TItem child("c");
    alone.get_bitmap_name(&child, icon);
    EXPECT_EQ(icon, "CNodePattern");
}

TEST_F(Records, ArchiveRoundTripAppendsToWhatIsThere) {
    CRecords<TItem*> list;
    list.set_name("Beam");
    list.add_record(new TItem("B1"));
    list.add_record(new TSubItem("B2"));
    const std::string bytes = store_record(list);

    CRecords<TItem*> back;
    back.add_record(new TItem("B0"));
    // Loading keeps B0 and adds the two stored items behind it, which makes 3. The name is taken
    // from the archive.
    load_record(bytes, back);
    EXPECT_EQ(back.get_name(), "Beam");
    ASSERT_EQ(back.get_count(), 3);
    EXPECT_EQ(back.get_at(0)->get_name(), "B0");
    EXPECT_EQ(back.get_at(1)->get_name(), "B1");
    EXPECT_EQ(back.get_at(2)->GetRuntimeClass(), RUNTIME_CLASS(TSubItem));
    EXPECT_EQ(back.get_at(2)->get_father(), &back);
    EXPECT_EQ(back.search_name("B2"), back.get_at(2));
}

TEST_F(Records, ReferenceListsKeepTheirTargetsThroughTheArchive) {
    CRecords<CRecord*> owner_list;
    auto* target = new TItem("C1");
    auto* refs = new CRecords<CRecordP*>;
    owner_list.add_record(target);
    // The reference list is stored after the target, as owners store them.
    CRecords<CRecordP*> reference_list;
    reference_list.add_record(new CRecordP(target));
    // This object is shared by the whole program, so it is cleared before storing and again before
    // loading, to keep the two passes apart.
    CVORN_XAR::get().XAR_clear();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        owner_list.Serialize(ar);
        reference_list.Serialize(ar);
        ar.Close();
    }
    delete refs;
    CVORN_XAR::get().XAR_clear();
    CMemFile in(file.Detach());
    CRecords<CRecord*> owner_back;
    CRecords<CRecordP*> refs_back;
    {
        CArchive ar(&in, CArchive::load);
        owner_back.Serialize(ar);
        refs_back.Serialize(ar);
    }
    // Has to come after both lists are read and before the clearing, as only then can the
    // references be set to the loaded target. The check below compares with the new object, not
    // the one stored.
    CVORN_XAR::get().XAR_set_waiting_pointers();
    CVORN_XAR::get().XAR_clear();
    ASSERT_EQ(refs_back.get_count(), 1);
    EXPECT_EQ(refs_back.get_at(0)->get_obj(), owner_back.get_at(0));
    reference_list.empty();
}

TEST_F(Records, ACorruptCountIsRefusedBeforeAllocating) {
    CRecords<TItem*> list;
    std::string bytes = store_record(list);
    // An empty list's bytes end with its item count, low byte first, so this makes it 0x40000000,
    // over a billion. The explicit length 4 is needed because the text starts with a zero byte.
    // The second try sets all bits, which is -1 when read as signed.
    bytes.replace(bytes.size() - 4, 4, std::string("\x00\x00\x00\x40", 4));
    CRecords<TItem*> back;
    EXPECT_THROW(load_record(bytes, back), CString);
    bytes.replace(bytes.size() - 4, 4, std::string("\xff\xff\xff\xff", 4));
    EXPECT_THROW(load_record(bytes, back), CString);
}

TEST_F(Records, AnObjectOfAnotherClassFailsTheRead) {
    CRecords<CRecord*> mixed;
    mixed.add_record(new TItem("item"));
    // The foreign object comes second on purpose, so that one good item has been read by the time
    // the load throws.
    mixed.add_record(new TOwner);
    const std::string bytes = store_record(mixed);
    CRecords<TItem*> items;
    try {
        load_record(bytes, items);
        FAIL() << "a list took an object of another class";
    } catch (const CString& e) {
        EXPECT_NE(e.Find("where TItem belongs"), -1) << e.str();
    }
    // What was read before the refusal is the list's, and goes with it.
    EXPECT_EQ(items.get_count(), 1);
}

}  // namespace
