// The record part in the archive and in byte snapshots, reference records,
// and the attribute in the profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "CAttribute_Obj.h"
#include "CRecordP.h"
#include "record_archive.h"
#include "record_fixtures.h"
#include "temp_dir.h"

namespace {

using vorn_test::load_record;
using vorn_test::store_record;

TEST(RecordArchive, TheRecordPartRoundTrips) {
    CRecord r;
    r.set_name("柱 C1");
    r.set_code(12);
    r.set_Visible_Check_by_Father(1);
    r.mark_set(1, 1);
    r.set_mmDisplay(4);
    r.set_TreeNodeType(0x2002);
    r.set_color(0.25f, 0.5f, 0.75f);
    r.set_mmLineWidth(3);
    r.set_mmLayer(29);
    r.set_mmVisible(0);
    r.add_record(new TLeaf("child 1"));
    r.add_record(new TBeam("child 2"));

    CRecord back;
    load_record(store_record(r), back);
    EXPECT_EQ(back.get_name(), "柱 C1");
    EXPECT_EQ(back.get_code(), 12);
    EXPECT_EQ(back.get_Visible_Check_by_Father(), 1);
    EXPECT_EQ(back.mark_get(1), 1);
    EXPECT_EQ(back.get_mmDisplay(), 4);
    EXPECT_EQ(back.get_TreeNodeType(), 0x2002);
    EXPECT_EQ(back.get_mmVisible(), 0);
    EXPECT_EQ(back.get_mmLineWidth(), 3);
    EXPECT_EQ(back.get_mmLayer(), 29);
    float red, g, b;
    back.get_color(red, g, b);
    EXPECT_FLOAT_EQ(b, 0.75f);
    ASSERT_EQ(back.get_children().size(), 2u);
    EXPECT_EQ(back.get_children()[1]->GetRuntimeClass(), RUNTIME_CLASS(TBeam));
    EXPECT_EQ(back.get_children()[1]->get_father(), &back);
}

TEST(RecordArchive, AnUnknownVersionOrACutFileThrowsText) {
    CRecord r;
    r.set_name("x");
    std::string bytes = store_record(r);
    std::string future = bytes;
    future[0] = 9;
    CRecord back;
    EXPECT_THROW(load_record(future, back), CString);
    EXPECT_THROW(load_record(bytes.substr(0, bytes.size() - 3), back), CString);
}

TEST(RecordArchive, AHugeChildCountIsRefusedBeforeAllocating) {
    CRecord r;
    std::string bytes = store_record(r);
    // The child count is the last four bytes of a record without children.
    bytes.replace(bytes.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    CRecord back;
    EXPECT_THROW(load_record(bytes, back), CString);
}

TEST(RecordArchive, AReferenceRecordFindsItsTargetAfterLoading) {
    // The reference is written before its target: resolved once all is read.
    CRecord root;
    auto* ref = new CRecordP;
    auto* target = new TLeaf("target");
    root.add_record(ref);
    root.add_record(target);
    ref->set_obj(target);

    CRecord back;
    load_record(store_record(root), back);
    ASSERT_EQ(back.get_children().size(), 2u);
    auto* ref_back = dynamic_cast<CRecordP*>(back.get_children()[0]);
    ASSERT_NE(ref_back, nullptr);
    EXPECT_EQ(ref_back->get_obj(), back.get_children()[1]);
    CString label;
    ref_back->get_name_display(label);
    EXPECT_EQ(label, "target");
}

TEST(RecordArchive, ReferenceRecordsAreFoundAndReleased) {
    CRecord list;
    TLeaf a("a"), b("b");
    list.add_record(new CRecordP(&a));
    list.add_record(new CRecordP(&b));
    CRecordP* pb = CRecordP::find_objP(&list, &b);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->get_obj(), &b);
    EXPECT_EQ(CRecordP_find_objP(&list, &list), nullptr);
    EXPECT_EQ(pb->record_notify("releaseptr", &b), 1);  // case does not matter
    EXPECT_EQ(pb->get_obj(), nullptr);
    EXPECT_EQ(CRecordP::find_objP(&list, &b), nullptr);
}

// A record's attribute is built into the record until another is installed;
// the file must not tell the two apart: the built-in attribute is stored as
// the same object, class tag and bytes, as an installed CAttribute of the
// same values, and whatever the record holds when it is read, the stored
// attribute is what it holds afterwards.
TEST(RecordArchive, TheBuiltInAttributeIsStoredAsAnInstalledOneOfTheSameValues) {
    struct Case {
        const char* what;
        void (*paint)(CRecord&);
    };
    const Case cases[] = {
        {"never touched", [](CRecord&) {}},
        {"coloured", [](CRecord& r) { r.set_color(0.25f, 0.5f, 0.75f); }},
        {"hidden, width and layer", [](CRecord& r) {
             r.set_mmVisible(0);
             r.set_mmLineWidth(3);
             r.set_mmLinePattern(2);
             r.set_mmLayer(-7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecord built_in;
        CRecord installed;
        installed.set_attribute(new CAttribute);
        ASSERT_NE(installed.get_attribute(), built_in.get_attribute());
        c.paint(built_in);
        c.paint(installed);
        const std::string bytes = store_record(built_in);
        EXPECT_EQ(bytes, store_record(installed));

        // Read into a record holding its built-in attribute, and into one
        // holding an attribute of another class.
        CRecord back;
        load_record(bytes, back);
        CRecord back_over_obj;
        back_over_obj.set_attribute(new CAttribute_Obj);
        load_record(bytes, back_over_obj);
        for (CRecord* r : {&back, &back_over_obj}) {
            ASSERT_NE(r->get_attribute(), nullptr);
            EXPECT_EQ(r->get_attribute()->GetRuntimeClass(), RUNTIME_CLASS(CAttribute));
            EXPECT_EQ(store_record(*r), bytes);
        }
    }
}

// A record kind whose built-in attribute is of a class of its own, as the
// model's records make theirs.
class TObjRecord : public CRecord {
public:
    TObjRecord() { make_attribute<CAttribute_Obj>(); }
};

// An attribute of another class is stored with its class and read back as
// that class, whether it lives on the heap or is the record's built-in one,
// and whatever the reading record holds.
TEST(RecordArchive, AnAttributeOfAnotherClassIsReadBackAsThatClass) {
    TObjRecord built_in;
    CRecord installed;
    installed.set_attribute(new CAttribute_Obj);
    ASSERT_NE(dynamic_cast<CAttribute_Obj*>(built_in.get_attribute()), nullptr);
    for (CRecord* r : {static_cast<CRecord*>(&built_in), &installed}) {
        auto* attribute = dynamic_cast<CAttribute_Obj*>(r->get_attribute());
        attribute->set_2drv(1);
        attribute->set_color(0.5f, 0.25f, 0.125f);
    }
    const std::string bytes = store_record(built_in);
    EXPECT_EQ(bytes, store_record(installed));

    CRecord plain;
    TObjRecord obj;
    CAttribute* obj_own = obj.get_attribute();
    CRecord swapped_in;
    swapped_in.set_attribute(new CAttribute);
    for (CRecord* back : {&plain, static_cast<CRecord*>(&obj), &swapped_in}) {
        load_record(bytes, *back);
        auto* read = dynamic_cast<CAttribute_Obj*>(back->get_attribute());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->get_2drv(), 1);
        EXPECT_FLOAT_EQ(read->get_mfBlue(), 0.125f);
        EXPECT_EQ(store_record(*back), bytes);
    }
    // Read into the built-in one of the same class.
    EXPECT_EQ(obj.get_attribute(), obj_own);

    // A plain attribute stored over a record whose built-in one is of
    // another class comes back plain.
    CRecord plain_source;
    plain_source.set_color(0.0f, 0.5f, 0.0f);
    const std::string plain_bytes = store_record(plain_source);
    TObjRecord over;
    load_record(plain_bytes, over);
    EXPECT_EQ(over.get_attribute()->GetRuntimeClass(), RUNTIME_CLASS(CAttribute));
    EXPECT_EQ(store_record(over), plain_bytes);
}

TEST(RecordSnapshot, TheRecordPartComesBack) {
    CRecord r;
    r.set_name("before");
    r.set_code(3);
    r.set_color(0.1f, 0.2f, 0.3f);
    std::vector<unsigned char> bytes;
    const long written = r.write_byte(bytes);
    EXPECT_EQ(written, static_cast<long>(bytes.size()));

    r.set_name("after, and longer");
    r.set_code(4);
    r.set_color(1, 1, 1);
    EXPECT_EQ(r.read_byte(bytes.data()), written);
    EXPECT_EQ(r.get_name(), "before");
    EXPECT_EQ(r.get_code(), 3);
    float red, g, b;
    r.get_color(red, g, b);
    EXPECT_FLOAT_EQ(red, 0.1f);
}

TEST(RecordSnapshot, AReferenceToADeletedTargetComesBackEmpty) {
    auto* target = new TLeaf("t");
    CRecordP ref(target);
    std::vector<unsigned char> bytes;
    ref.write_byte(bytes);
    delete target;
    ref.read_byte(bytes.data());
    EXPECT_EQ(ref.get_obj(), nullptr);
}

TEST(RecordAttribute, ProfileKeepsColourPatternWidthAndLayer) {
    vorn_test::TempDir dir;
    const std::string profile = dir.file("test.ini");
    setenv("VORN_TALM_PROFILE", profile.c_str(), 1);
    CAttribute_Obj a;
    a.set_RGBA(0.5f, 0.25f, 1.0f, 0.75f);
    a.set_mmLinePattern(2);
    a.set_mmLineWidth(5);
    a.set_mmLayer(30);
    ASSERT_EQ(a.profile_io(1, "CKT_Test", "attribute"), 1);

    CAttribute_Obj b;
    b.profile_io(0, "CKT_Test", "attribute");
    EXPECT_FLOAT_EQ(b.get_mfGreen(), 0.25f);
    EXPECT_FLOAT_EQ(b.get_mfAlpha(), 0.75f);
    EXPECT_EQ(b.get_mmLinePattern(), 2);
    EXPECT_EQ(b.get_mmLineWidth(), 5);
    EXPECT_EQ(b.get_mmLayer(), 30);

    CAttribute_Obj c;
    c.set_mmLayer(8);
    c.profile_io(0, "CKT_Test", "missing");
    EXPECT_EQ(c.get_mmLayer(), 8);
    unsetenv("VORN_TALM_PROFILE");
}

}  // namespace
