// The member base: display name, joints, solid model, bounding box, stored
// form with its version gate, and the area members' format tables.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Member.h"
#include "CKT_Member_Area.h"
#include "CKT_Shell_Section.h"
#include "CVORN_ReadContext.h"
#include "CVORN_SolidModel.h"
#include "CVORN_XAR.h"
#include "line_member_fixtures.h"

using namespace m1_test;

namespace {

// A solid that holds the points with z between 0 and 10 and counts its
// deletions.
class SlabSolid : public CVORN_SolidModel {
public:
    // The counter is optional; when given, it must outlive the solid, whose destructor writes to
    // it.
    explicit SlabSolid(int* deleted = nullptr) : m_deleted(deleted) {}
    ~SlabSolid() override {
        if (m_deleted) ++*m_deleted;
    }
    // Both ends count as inside, and x and y play no part.
    int pt_is_inside(MKT_Vector3d& p) override { return p.z >= 0 && p.z <= 10; }

private:
    int* m_deleted;
};

}  // namespace

TEST(CKT_Member, ANewMemberHasItsDisplayNameAsAFieldAndNothingElse) {
    CKT_Member m;
    EXPECT_EQ(m.get_field(1), m.get_Display_Name());
    EXPECT_EQ(m.get_Display_Name()->get_father(), &m);
    EXPECT_TRUE(m.get_Display_Name()->get_Visible_Check_by_Father());
    EXPECT_EQ(m.SolidModel_get(), nullptr);
    EXPECT_TRUE(m.get_joints().empty());
    EXPECT_EQ(m.get_frame(), nullptr);
    // Starts with one null entry, so the empty result shows that get_frames clears what the caller
    // passed in.
    std::vector<CKT_Frame*> frames{nullptr};
    m.get_frames(frames);
    EXPECT_TRUE(frames.empty()) << "a member in no frame has no frames";
    MKT_Vector3d p(0, 0, 5);
    EXPECT_EQ(m.SolidModel_pt_is_inside(p), 0);
    CString message;
    EXPECT_EQ(m.validate_data_rebar(0.1, "x", message), 1);
}

TEST(CKT_Member, SolidModelSetReplaceAndDelete) {
    // Declared before the member so that it is destroyed after it: the last solid set below still
    // points here when the test ends.
    int deleted = 0;
    CKT_Member m;
    auto* first = new SlabSolid(&deleted);
    m.SolidModel_set(first);
    EXPECT_EQ(first->get_father(), &m);
    EXPECT_TRUE(first->get_Visible_Check_by_Father());
    EXPECT_EQ(first->Menuitem_get_child_shift(), 1);
    MKT_Vector3d in(0, 0, 5), out(0, 0, 50);
    EXPECT_EQ(m.SolidModel_pt_is_inside(in), 1);
    EXPECT_EQ(m.SolidModel_pt_is_inside(out), 0);

    m.SolidModel_set(new SlabSolid(&deleted));
    EXPECT_EQ(deleted, 1) << "setting a solid deletes the one held";

    // Kept because replace drops the only other pointer to this solid; the test then has to delete
    // it itself, which takes the count from 1 to 2.
    CVORN_SolidModel* held = m.SolidModel_get();
    m.SolidModel_replace(nullptr);
    EXPECT_EQ(m.SolidModel_get(), nullptr);
    EXPECT_EQ(deleted, 1) << "replacing forgets the solid without deleting it";
    delete held;
    EXPECT_EQ(deleted, 2);

    // The slot is empty after the replace, so this set deletes nothing and only SolidModel_del
    // takes the count to 3.
    m.SolidModel_set(new SlabSolid(&deleted));
    m.SolidModel_del();
    EXPECT_EQ(deleted, 3);
    m.SolidModel_set(new SlabSolid(&deleted));
    {
        // The inner scope ends the copy's life before the count is checked. Had the copy deleted
        // the shared solid, the count would be 4.
        CKT_Member copy;
        copy = m;
        EXPECT_EQ(copy.SolidModel_get(), m.SolidModel_get()) << "an assigned copy shares the solid";
    }
    EXPECT_EQ(deleted, 3) << "the copy does not delete the shared solid";
}

TEST(CKT_Member, BoundingBoxTakesTheFieldsAndTheJointPoints) {
    // The joints live on the stack and the member only refers to them, so they are declared first
    // and outlast it.
    CKT_Joint a(MKT_Vector3d(0, 0, 0)), b(MKT_Vector3d(100, 50, 300));
    CKT_Member m;
    std::vector<CKT_Joint*> joints{&a, &b};
    m.set_joints(joints);
    MKT_RangeUVW box;
    EXPECT_EQ(m.inq_bounding_box(box), 1);
    EXPECT_EQ(box.get_low().x, 0);
    EXPECT_EQ(box.get_high().y, 50);
    EXPECT_EQ(box.get_high().z, 300);
}

TEST(CKT_Member, ArchiveRoundTripKeepsJointsSolidAndTexts) {
    CKT_Joint a(MKT_Vector3d(0, 0, 0)), b(MKT_Vector3d(0, 0, 300));
    a.set_name("J1");
    b.set_name("J2");
    CKT_Member m;
    m.set_name("M1");
    m.get_Display_Name()->set_string("C1(40x40)");
    std::vector<CKT_Joint*> joints{&a, &b};
    m.set_joints(joints);
    m.get_texts() = {"甲", "second"};
    m.SolidModel_set(new CVORN_SolidModel());

    // The joints go in before the member that refers to them, and load_objects returns the same
    // order: 0 and 1 are the joints, 2 is the member.
    const std::string bytes = store_objects({&a, &b, &m});
    std::vector<CObject*> objects = load_objects(bytes, 3);
    // The unique_ptrs take over the objects the caller owns. An object of another class would cast
    // to null and stop at the assertion below. The member is declared last, so it goes before its
    // joints.
    std::unique_ptr<CKT_Joint> ra(dynamic_cast<CKT_Joint*>(objects[0]));
    std::unique_ptr<CKT_Joint> rb(dynamic_cast<CKT_Joint*>(objects[1]));
    std::unique_ptr<CKT_Member> rm(dynamic_cast<CKT_Member*>(objects[2]));
    ASSERT_TRUE(ra && rb && rm);
    ASSERT_EQ(rm->get_joints().size(), 2u);
    EXPECT_EQ(rm->get_joints()[0], ra.get());
    EXPECT_EQ(rm->get_joints()[1], rb.get());
    EXPECT_EQ(rm->get_Display_Name()->get_string(), "C1(40x40)");
    EXPECT_EQ(rm->get_texts(), (std::vector<CString>{"甲", "second"}));
    ASSERT_NE(rm->SolidModel_get(), nullptr);
    // The father is the member just read, not the one that was written.
    EXPECT_EQ(rm->SolidModel_get()->get_father(), rm.get());
}

TEST(CKT_Member, FilesBeforeTheTextListEndTheMemberAfterItsJoints) {
    CKT_Member m;
    m.set_name("old");
    std::string bytes;
    {
        // This scope closes before the reading one opens, so the load does not start with pointers
        // left from the write.
        xar_scope table;
        bytes = vorn_test::store(m);
    }
    // An old file: the same member without the (empty, four-byte) text
    // list, and the next value right after the joints.
    bytes.resize(bytes.size() - 4);
    // A reader that still looked for a text list would take these four bytes as part of it, and
    // the comparison of next with the marker would fail.
    const int32_t marker = 12345;
    bytes.append(reinterpret_cast<const char*>(&marker), 4);

    xar_scope table;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // One step below 2017, 3, 24, 1, the version the two-thread test uses for files with the text
    // list, so the gate is tested right at its edge.
    CVORN_ReadContext old_file(CVORN_Version(2017, 3, 24, 0));
    ar.SetReadContext(&old_file);
    CKT_Member read;
    // A text is put in beforehand so that the empty list afterwards proves the old-file path
    // clears it and does not merely skip it.
    read.get_texts() = {"stale"};
    read.Serialize(ar);
    int32_t next = 0;
    ar >> next;
    EXPECT_EQ(next, marker);
    EXPECT_TRUE(read.get_texts().empty());
    EXPECT_EQ(read.get_name(), "old");
}

TEST(CKT_Member, ReadsOnTwoThreadsEachReadTheirOwnFileVersion) {
    // The same member as a current file and as a file before the text list
    // keep it, each followed by a marker; read at the same time on two
    // threads, each read through an archive that carries its own version and
    // pointer table.
    CKT_Member m;
    m.set_name("M1");
    m.get_texts() = {"甲", "second"};
    const int32_t marker = 12345;
    std::string current, old;
    {
        xar_scope table;
        current = vorn_test::store(m);
    }
    {
        // The old form needs a member without texts: only an empty list takes up exactly the four
        // bytes cut off below. Cutting them from the member with two texts would leave part of its
        // list behind.
        CKT_Member plain;
        plain.set_name("M1");
        xar_scope table;
        old = vorn_test::store(plain);
    }
    old.resize(old.size() - 4);
    for (std::string* bytes : {&current, &old}) bytes->append(reinterpret_cast<const char*>(&marker), 4);

    struct Read {
        const std::string* bytes;
        CVORN_Version version;
        std::vector<CString> texts;
        // Written by one thread only, since each thread gets its own entry, and read by the test
        // after both joins; no lock is needed.
        int wrong = 0;
    } reads[] = {{&current, CVORN_Version(2017, 3, 24, 1), {"甲", "second"}},
                 {&old, CVORN_Version(2017, 3, 24, 0), {}}};
    std::atomic<int> ready{0};
    auto read_often = [&](Read& r) {
        // Each thread counts itself in and then waits until both are there, so that the 300 reads
        // overlap instead of one thread finishing before the other starts.
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        for (int k = 0; k < 300; ++k) {
            try {
                // A new table and context for every pass. The context keeps a pointer to the
                // table, so the table is declared first and destroyed last.
                CVORN_XAR pointers;
                CVORN_ReadContext context(r.version);
                context.mp_PointerTable = &pointers;
                CMemFile file(*r.bytes);
                CArchive ar(&file, CArchive::load);
                ar.SetReadContext(&context);
                CKT_Member read;
                read.Serialize(ar);
                int32_t next = 0;
                ar >> next;
                if (next != marker || read.get_texts() != r.texts || read.get_name() != "M1") ++r.wrong;
            } catch (const CString&) {
                // A thrown text counts as a wrong read; leaving the thread function, it would end
                // the whole test process.
                ++r.wrong;
            }
        }
    };
    // std::thread copies its arguments, so std::ref hands over the array entry itself, whose count
    // is checked after the join.
    std::thread first(read_often, std::ref(reads[0]));
    std::thread second(read_often, std::ref(reads[1]));
    first.join();
    second.join();
    EXPECT_EQ(reads[0].wrong, 0);
    EXPECT_EQ(reads[1].wrong, 0);
}

TEST(CKT_Member_Area, FormatTablesAreFilledOnceAndTheShellSectionIsCopied) {
    CKT_Member_Area first;
    const std::vector<CString> names = {"分析", "分析(斷面)", "群組", "群組(斷面)", "群組,分析", "群組(斷面),分析"};
    const std::vector<CString> formats = {"%name%",         "%name%(%section%)", "%group%",
                                          "%group%(%section%)", "%group%,%name%",   "%group%(%section%),%name%"};
    EXPECT_EQ(CKT_Member_Area::mo_DisplayName_Format_Names, names);
    EXPECT_EQ(CKT_Member_Area::mo_DisplayName_Formats, formats);
    // A mark in the shared table: a second filling would either wipe out the exclamation mark or
    // grow the table from 6 to 12 entries.
    CKT_Member_Area::mo_DisplayName_Formats[0] = "%name%!";
    CKT_Member_Area second;
    EXPECT_EQ(CKT_Member_Area::mo_DisplayName_Formats.size(), 6u);
    EXPECT_EQ(CKT_Member_Area::mo_DisplayName_Formats[0], "%name%!") << "a second construction changes nothing";
    // The tables are static, so the mark has to be taken out again for other tests in the same
    // process.
    CKT_Member_Area::mo_DisplayName_Formats[0] = "%name%";

    CKT_Shell_Section shell;
    first.set_Shell_Section(&shell);
    second.copy(&first);
    // Both copy and assignment keep the same address, so the section is shared and not duplicated.
    EXPECT_EQ(second.get_Shell_Section(), &shell);
    CKT_Member_Area third;
    third = first;
    EXPECT_EQ(third.get_Shell_Section(), &shell);
}
