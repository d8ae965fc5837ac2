// The record tree: fields, ownership, deletion, visibility, copies, extents.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CAttribute.h"
#include "CRecord.h"
#include "CRecords.h"
#include "CRecordP.h"
#include "CVORN_Error.h"
#include "record_fixtures.h"

IMPLEMENT_SERIAL(TLeaf, CRecord, 0)
IMPLEMENT_SERIAL(TBeam, TLeaf, 0)
IMPLEMENT_SERIAL(TBox, CRecord, 0)
int TLeaf::deleted = 0;

namespace {

// A record with one member field (not owned) and one owned field.
class TStory : public CRecord {
public:
    TStory() {
        part.set_name("part");
        part.set_father(this);
        push_fields(&part, nullptr);
        link = new TLeaf("link");
        link->set_father(this);
        push_field2(link);
    }
    TLeaf part{"part"};
    TLeaf* link;
};

TEST(RecordTree, FieldsListTheRecordItselfFirstThenRegisteredFieldsThenChildren) {
    TStory story;
    auto* a = new TLeaf("a");
    auto* b = new TLeaf("b");
    ASSERT_EQ(story.add_record(a), 1);
    ASSERT_EQ(story.add_record(b), 1);

    ASSERT_EQ(story.get_fieldcount(), 5);
    EXPECT_EQ(story.get_field(0), &story);
    EXPECT_EQ(story.get_field(1), &story.part);
    EXPECT_EQ(story.get_field(2), story.link);
    EXPECT_EQ(story.get_field(3), a);
    EXPECT_EQ(story.get_field(4), b);
    EXPECT_EQ(story.get_field(5), nullptr);
    EXPECT_EQ(story.get_field(-1), nullptr);
    EXPECT_EQ(story.get_field("b"), b);
    EXPECT_EQ(story.get_field("none"), nullptr);

    EXPECT_EQ(a->get_father(), &story);
    EXPECT_EQ(a->get_fieldid(), 3);
    EXPECT_EQ(a->get_prev(), story.link);
    EXPECT_EQ(a->get_next(), b);
    EXPECT_EQ(b->get_next(), nullptr);
    EXPECT_EQ(story.part.get_prev(), nullptr);  // the neighbour would be the father itself
    EXPECT_EQ(story._$get_fieldid(&story), 0);
    TLeaf stranger;
    EXPECT_EQ(story._$get_fieldid(&stranger), -1);
    EXPECT_EQ(stranger.get_fieldid(), -1);
}

TEST(RecordTree, AddRecordRefusesNullSelfAndRepeats) {
    CRecord r;
    auto* a = new TLeaf("a");
    EXPECT_EQ(r.add_record(nullptr), 0);
    EXPECT_EQ(r.add_record(&r), 0);
    EXPECT_EQ(r.add_record(a), 1);
    EXPECT_EQ(r.add_record(a), 0);
    EXPECT_EQ(r.get_children().size(), 1u);
    auto* first = new TLeaf("first");
    EXPECT_EQ(r.ins_record(0, first), 1);
    auto* last = new TLeaf("last");
    EXPECT_EQ(r.ins_record(99, last), 1);
    ASSERT_EQ(r.get_children().size(), 3u);
    EXPECT_EQ(r.get_children()[0], first);
    EXPECT_EQ(r.get_children()[2], last);
}

TEST(RecordTree, AncestorAndDatabaseWalkUpFromTheFather) {
    CRecord root;
    auto* mid = new TBeam("mid");
    auto* leaf = new TLeaf("leaf");
    root.add_record(mid);
    mid->add_record(leaf);
    EXPECT_EQ(leaf->get_ancestor(RUNTIME_CLASS(TLeaf)), mid);  // TBeam is a TLeaf
    EXPECT_EQ(mid->get_ancestor(RUNTIME_CLASS(TLeaf)), nullptr);  // not the record itself
    EXPECT_EQ(leaf->get_ancestor(RUNTIME_CLASS(CRecord)), mid);
    EXPECT_EQ(leaf->get_database(), &root);
    EXPECT_EQ(root.get_database(), &root);
}

TEST(RecordTree, DelRecordNotifiesTakesOutAndDeletes) {
    TLeaf::deleted = 0;
    CRecord root;
    auto* a = new TLeaf("a");
    auto* b = new TLeaf("b");
    root.add_record(a);
    root.add_record(b);
    EXPECT_EQ(CRecord::del_record(a), 1);
    EXPECT_EQ(TLeaf::deleted, 1);
    ASSERT_EQ(root.get_children().size(), 1u);
    EXPECT_EQ(root.get_children()[0], b);

    auto* lone = new TLeaf("lone");
    EXPECT_EQ(CRecord::del_record(lone), 1);  // no father: deleted all the same
    EXPECT_EQ(TLeaf::deleted, 2);
    EXPECT_EQ(CRecord::del_record(nullptr), 0);
}

TEST(RecordTree, DelRecordSendsPreDestroyFirst) {
    // Writes what it hears to a list that outlives it.
    struct Listener : CRecord {
        explicit Listener(std::vector<CString>* out) : heard(out) {}
        ~Listener() override { heard->push_back("deleted"); }
        long record_notify(const char* what, void*, void*, CVORN_MenuItem*) override {
            heard->push_back(what);
            return 0;
        }
        std::vector<CString>* heard;
    };
    std::vector<CString> heard;
    CRecord root;
    root.add_record(new Listener(&heard));
    CRecord::del_record(root.get_children()[0]);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "System_PreDestory");
    EXPECT_EQ(heard[1], "deleted");
    EXPECT_EQ(root.is_empty(), 1);
}

// Whatever in the tree linked to a deleted record (or to a record below it)
// lets go: a plain link is cleared, a reference item in a list goes with
// its target, a reference held as a field is emptied; links to records
// that stay are kept.
TEST(RecordTree, DelRecordUnlinksTheRecordAndWhatWentWithItEverywhere) {
    struct Holder : CRecord {
        long release_links(const gone_records& gone) override {
            long dropped = CRecord::release_links(gone);
            for (CRecord*& link : links)
                if (is_gone(gone, link)) {
                    link = nullptr;
                    ++dropped;
                }
            return dropped;
        }
        std::vector<CRecord*> links;
    };
    CRecord root;
    auto* beams = new CRecords<CRecordP*>;
    auto* a = new TLeaf("a");
    auto* under_a = new TLeaf("under a");
    a->add_record(under_a);
    auto* b = new TLeaf("b");
    auto* holder = new Holder;
    auto* held = new CRecordP(under_a);
    holder->add_record(held);
    root.add_record(a);
    root.add_record(b);
    root.add_record(beams);
    root.add_record(holder);
    beams->add_record(new CRecordP(a));
    beams->add_record(new CRecordP(b));
    holder->links = {a, under_a, b};
    EXPECT_EQ(CRecord::del_record(a), 1);
    EXPECT_EQ(holder->links, (std::vector<CRecord*>{nullptr, nullptr, b}));
    ASSERT_EQ(beams->get_count(), 1);
    EXPECT_EQ(beams->get_at(0)->get_obj(), b);
    EXPECT_EQ(held->get_obj(), nullptr);
    EXPECT_EQ(holder->get_children().size(), 1u);

    // A list emptied at once: its items are let go of together, after the
    // last one went.
    auto* leaves = new CRecords<TLeaf*>;
    root.add_record(leaves);
    auto* c = new TLeaf("c");
    auto* d = new TLeaf("d");
    leaves->add_record(c);
    leaves->add_record(d);
    beams->add_record(new CRecordP(c));
    holder->links = {c, d, b};
    EXPECT_EQ(leaves->del_all_records(), 2);
    EXPECT_EQ(holder->links, (std::vector<CRecord*>{nullptr, nullptr, b}));
    ASSERT_EQ(beams->get_count(), 1);
    EXPECT_EQ(beams->get_at(0)->get_obj(), b);
}

TEST(RecordTree, ARecordMadeInsideABatchKeepsItsLinksWhenTheBatchEnds) {
    // A batch lets go of the gone records' links by address when it ends: a
    // record made meanwhile must not be at one of those addresses, however
    // the allocator would hand them out (a union's members given back their
    // frame references while the union's went).
    CRecord root;
    auto* beams = new CRecords<CRecordP*>;
    root.add_record(beams);
    std::vector<TLeaf*> made;
    {
        CRecord::deletion_batch batch;
        std::vector<const void*> freed;
        for (int i = 0; i < 64; ++i) {
            auto* old_leaf = new TLeaf("old");
            root.add_record(old_leaf);
            auto* ref = new CRecordP(old_leaf);
            beams->add_record(ref);
            freed.push_back(old_leaf);
            EXPECT_EQ(CRecord::del_record(old_leaf), 1);
            auto* leaf = new TLeaf("new");
            root.add_record(leaf);
            beams->add_record(new CRecordP(leaf));
            made.push_back(leaf);
            for (const void* gone : freed) EXPECT_NE(static_cast<const void*>(leaf), gone);
        }
    }
    // The references to the old leaves went; every new leaf keeps its own.
    ASSERT_EQ(beams->get_count(), static_cast<long>(made.size()));
    for (long i = 0; i < beams->get_count(); ++i) EXPECT_EQ(beams->get_at(i)->get_obj(), made[i]);
}

// Records deleted one by one by serial inside a batch (a reader deleting
// what its file leaves out): a serial of a record that went, or went with
// another, answers nothing at once; what links to them is let go of when the
// batch ends, once for all of them.
TEST(RecordTree, ABatchAnswersGoneSerialsAtOnceAndLetsGoOfLinksAtItsEnd) {
    struct Holder : CRecord {
        long release_links(const gone_records& gone) override {
            ++walks;
            long dropped = CRecord::release_links(gone);
            for (CRecord*& link : links)
                if (is_gone(gone, link)) {
                    link = nullptr;
                    ++dropped;
                }
            return dropped;
        }
        std::vector<CRecord*> links;
        int walks = 0;
    };
    CRecord root;
    auto* holder = new Holder;
    root.add_record(holder);
    auto* a = new TLeaf("a");
    auto* under_a = new TLeaf("under a");
    a->add_record(under_a);
    auto* b = new TLeaf("b");
    auto* c = new TLeaf("c");
    for (CRecord* r : {static_cast<CRecord*>(a), static_cast<CRecord*>(b), static_cast<CRecord*>(c)})
        root.add_record(r);
    holder->links = {a, under_a, b, c};
    const std::vector<ULONGLONG> serials = {a->get_serial(), under_a->get_serial(), b->get_serial()};
    std::vector<CString> deleted;
    {
        CRecord::deletion_batch batch;
        for (ULONGLONG serial : serials) {
            CRecord* r = CRecord::find_live(serial);
            if (!r) continue;
            deleted.push_back(r->get_name());
            EXPECT_EQ(CRecord::del_record(r), 1);
            EXPECT_EQ(CRecord::find_live(serial), nullptr);
        }
        // Nothing is let go of before the batch ends.
        EXPECT_EQ(holder->walks, 0);
        EXPECT_EQ(holder->links[2], b);
    }
    // "under a" went with a: passed over, not deleted twice.
    EXPECT_EQ(deleted, (std::vector<CString>{"a", "b"}));
    EXPECT_EQ(holder->walks, 1);
    EXPECT_EQ(holder->links, (std::vector<CRecord*>{nullptr, nullptr, nullptr, c}));
    EXPECT_EQ(CRecord::find_live(c->get_serial()), c);
}

TEST(RecordTree, AMemberFieldIsNeverDeletedByDelRecord) {
    TStory story;
    CVORN_Error::Capture errors;
    TLeaf::deleted = 0;
    EXPECT_EQ(CRecord::del_record(&story.part), 0);
    EXPECT_EQ(TLeaf::deleted, 0);
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(story.get_field(1), &story.part);

    // An owned field is taken out and deleted.
    TLeaf* link = story.link;
    EXPECT_EQ(CRecord::del_record(link), 1);
    EXPECT_EQ(TLeaf::deleted, 1);
    EXPECT_EQ(story.get_fieldcount(), 2);
}

TEST(RecordTree, RemRecordDetachesWithoutDeleting) {
    CRecord root;
    auto* a = new TLeaf("a");
    root.add_record(a);
    TLeaf::deleted = 0;
    EXPECT_EQ(root.rem_record(a), 1);
    EXPECT_EQ(a->get_father(), nullptr);
    EXPECT_EQ(root.is_empty(), 1);
    EXPECT_EQ(TLeaf::deleted, 0);
    delete a;
}

TEST(RecordTree, DestructorDeletesOwnedRecordsOnly) {
    TLeaf::deleted = 0;
    {
        TStory story;
        story.add_record(new TLeaf("a"));
    }
    // the child, the owned link and the member part
    EXPECT_EQ(TLeaf::deleted, 3);
}

TEST(RecordTree, VisibilityByFlagFatherChildAndIgnore) {
    // A father that decides its children's visibility by a switch of its own.
    struct Father : CRecord {
        int is_visible_MyChild(CRecord* child) override { return show_children; }
        int show_children = 1;
    };
    Father father;
    auto* child = new TLeaf("c");
    father.add_record(child);
    EXPECT_EQ(child->is_visible(), 1);

    child->set_Visible_Check_by_Father(1);
    father.show_children = 0;
    EXPECT_EQ(child->is_visible(), 0);
    CRecord::mb_IgnoreVisible = 1;
    EXPECT_EQ(child->is_visible(), 0);  // the father's verdict holds even then
    child->set_mmVisible(0);
    father.show_children = 1;
    EXPECT_EQ(child->is_visible(), 1);
    CRecord::mb_IgnoreVisible = 0;
    EXPECT_EQ(child->is_visible(), 0);
    child->set_mmVisible(1);

    // By default a father lets its children be seen when it is seen itself.
    CRecord plain;
    auto* inner = new TLeaf("inner");
    plain.add_record(inner);
    inner->set_Visible_Check_by_Father(1);
    plain.set_mmVisible(0);
    EXPECT_EQ(inner->is_visible(), 0);
    plain.set_mmVisible(1);
    EXPECT_EQ(inner->is_visible(), 1);

    father.set_mmVisible(1);
    father.set_Visible_Check_By_Child(1);
    child->set_mmVisible(0);
    EXPECT_EQ(father.is_visible(), 0);
    child->set_mmVisible(1);
    EXPECT_EQ(father.is_visible(), 1);
}

TEST(RecordTree, SetVisibleWithChildrenReachesEveryFieldBelow) {
    CRecord root;
    auto* a = new TLeaf("a");
    auto* b = new TLeaf("b");
    root.add_record(a);
    a->add_record(b);
    root.set_visible(0, 0);
    EXPECT_EQ(root.get_mmVisible(), 0);
    EXPECT_EQ(b->get_mmVisible(), 1);
    root.set_visible(0, 1);
    EXPECT_EQ(a->get_mmVisible(), 0);
    EXPECT_EQ(b->get_mmVisible(), 0);
}

TEST(RecordTree, MarksAndDisplayByte) {
    CRecord r;
    r.mark_set(1, 1);
    r.mark_set(2, 1);
    r.mark_set(2, 0);
    r.mark_set(9, 1);
    EXPECT_EQ(r.mark_get(1), 1);
    EXPECT_EQ(r.mark_get(2), 0);
    EXPECT_EQ(r.mark_get(9), 0);
    r.set_mmDisplay(4);
    EXPECT_EQ(r.get_mmDisplay(), 4);
}

TEST(RecordTree, AssignmentCopiesTheRecordPartOnly) {
    CRecord a, b;
    a.set_name("A");
    a.set_code(7);
    a.mark_set(3, 1);
    a.set_TreeNodeType(0x4002);
    a.set_color(0.1f, 0.2f, 0.3f);
    CAttribute* own = b.get_attribute();
    b = a;
    EXPECT_EQ(b.get_name(), "A");
    EXPECT_EQ(b.get_code(), 7);
    EXPECT_EQ(b.mark_get(3), 1);
    EXPECT_EQ(b.get_TreeNodeType(), 0x4002);
    EXPECT_EQ(b.get_attribute(), own);
    float r, g, bl;
    b.get_color(r, g, bl);
    EXPECT_FLOAT_EQ(r, 1.0f);
}

TEST(RecordTree, DuplicateMakesTheSameClassWithRecordPartAndAttribute) {
    TBeam beam("B1");
    beam.set_color(0.5f, 0.25f, 1.0f);
    beam.set_mmLineWidth(3);
    beam.add_record(new TLeaf("child"));
    std::unique_ptr<CRecord> copy(beam.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(TBeam));
    EXPECT_EQ(copy->get_name(), "B1");
    EXPECT_NE(copy->get_attribute(), beam.get_attribute());
    float r, g, b;
    copy->get_color(r, g, b);
    EXPECT_FLOAT_EQ(g, 0.25f);
    EXPECT_EQ(copy->get_mmLineWidth(), 3);
    EXPECT_EQ(copy->get_children().size(), 0u);
    EXPECT_NE(copy->get_serial(), beam.get_serial());
}

TEST(RecordTree, SerialsNameLiveRecordsOnly) {
    auto* r = new TLeaf("x");
    const ULONGLONG serial = r->get_serial();
    EXPECT_EQ(CRecord::find_live(serial), r);
    delete r;
    EXPECT_EQ(CRecord::find_live(serial), nullptr);
    TLeaf again;
    EXPECT_NE(again.get_serial(), serial);
    // Made after the only record near its serial went: found all the same.
    EXPECT_EQ(CRecord::find_live(again.get_serial()), &again);
    // Serials never given name nothing.
    EXPECT_EQ(CRecord::find_live(0), nullptr);
    EXPECT_EQ(CRecord::find_live(again.get_serial() + 1000000), nullptr);
}

// The registry grows and shrinks with the records alive; survivors spaced
// by strides of serials, records deleted out of order and records made on
// several threads at once are all found while they live and never after.
TEST(RecordTree, SerialsStayFoundThroughGrowthShrinkageAndThreads) {
    for (const size_t stride : {1u, 3u, 64u, 1024u, 4096u}) {
        std::vector<std::unique_ptr<TLeaf>> made(20000);
        for (auto& r : made) r = std::make_unique<TLeaf>("x");
        std::vector<ULONGLONG> gone;
        // Delete all but every stride-th, odd places first, then even ones.
        for (size_t pass = 0; pass < 2; ++pass)
            for (size_t i = pass == 0 ? 1 : 0; i < made.size(); i += 2)
                if (i % stride != 0) {
                    gone.push_back(made[i]->get_serial());
                    made[i].reset();
                }
        for (const auto& r : made) {
            if (r) {
                ASSERT_EQ(CRecord::find_live(r->get_serial()), r.get()) << stride;
            }
        }
        for (ULONGLONG serial : gone) ASSERT_EQ(CRecord::find_live(serial), nullptr) << stride;
    }

    std::vector<std::thread> workers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&wrong] {
            for (int round = 0; round < 50; ++round) {
                std::vector<std::unique_ptr<CRecord>> mine(200);
                for (auto& r : mine) r = std::make_unique<CRecord>();
                for (const auto& r : mine)
                    if (CRecord::find_live(r->get_serial()) != r.get()) ++wrong;
                for (size_t i = mine.size(); i-- > 0;) {
                    const ULONGLONG serial = mine[i]->get_serial();
                    mine[i].reset();
                    if (CRecord::find_live(serial)) ++wrong;
                }
            }
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(RecordTree, SwapAttributeHandsBackTheOldOne) {
    CRecord r;
    r.set_color(0.2f, 0.2f, 0.2f);
    CAttribute* highlight = r.get_attribute()->duplicate();
    highlight->set_color(1.0f, 0.5f, 0.0f);
    CAttribute* saved = r.swap_attribute(highlight);
    float red, g, b;
    r.get_color(red, g, b);
    EXPECT_FLOAT_EQ(g, 0.5f);
    delete r.swap_attribute(saved);
    r.get_color(red, g, b);
    EXPECT_FLOAT_EQ(g, 0.2f);
}

// The built-in attribute handed out by swap_attribute comes back the same
// object; whatever the record holds at the end is freed once (the sanitizer
// build catches a built-in attribute deleted or a heap one leaked or freed
// twice).
TEST(RecordTree, TheBuiltInAttributeGoesOutAndComesBackWhole) {
    struct Case {
        const char* what;
        // Runs on a record coloured green 0.2; answers the green it should
        // show afterwards, -1 for no attribute (get_color answers white).
        float (*run)(CRecord&);
    };
    const Case cases[] = {
        {"swapped out and back", [](CRecord& r) {
             CAttribute* own = r.get_attribute();
             CAttribute* saved = r.swap_attribute(new CAttribute);
             EXPECT_EQ(saved, own);
             delete r.swap_attribute(saved);
             EXPECT_EQ(r.get_attribute(), own);
             return 0.2f;
         }},
        {"swapped out, set back", [](CRecord& r) {
             CAttribute* own = r.get_attribute();
             CAttribute* saved = r.swap_attribute(new CAttribute);
             r.set_attribute(saved);  // frees the one swapped in
             EXPECT_EQ(r.get_attribute(), own);
             return 0.2f;
         }},
        {"replaced by a heap one", [](CRecord& r) {
             auto* other = new CAttribute;
             other->set_color(0, 0.7f, 0);
             r.set_attribute(other);
             EXPECT_EQ(r.get_attribute(), other);
             return 0.7f;
         }},
        {"replaced twice", [](CRecord& r) {
             r.set_attribute(new CAttribute);
             r.set_attribute(new CAttribute);
             return 1.0f;
         }},
        {"dropped", [](CRecord& r) {
             r.set_attribute(nullptr);
             EXPECT_EQ(r.get_attribute(), nullptr);
             return -1.0f;
         }},
        {"set to itself", [](CRecord& r) {
             r.set_attribute(r.get_attribute());
             return 0.2f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = std::make_unique<CRecord>();
        r->set_color(0.2f, 0.2f, 0.2f);
        const float green = c.run(*r);
        float red, g, b;
        r->get_color(red, g, b);
        EXPECT_FLOAT_EQ(g, green < 0 ? 1.0f : green);
        r.reset();
    }
}

TEST(RecordTree, FocusInputIsClearedWhenItsRecordGoes) {
    auto* r = new CRecord;
    CRecord::mpFocus_Input = r;
    delete r;
    EXPECT_EQ(CRecord::mpFocus_Input, nullptr);
}

TEST(RecordTree, TreeViewHearsNewChildrenUnlessSyncIsOff) {
    RecordingView view;
    CRecord root;
    root.add_record(new TLeaf("a"));
    CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = 0;
    root.add_record(new TLeaf("b"));
    CRecord::mbSync_Maintain_CTreeCtrlKT_Doc = 1;
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0], "maintain a");
}

TEST(RecordTree, BoundingBoxIsTheUnionOfTheFieldsBelow) {
    CRecord root;
    MKT_RangeUVW box(MKT_Vector3d(9, 9, 9), MKT_Vector3d(9, 9, 9));
    EXPECT_EQ(root.inq_bounding_box(box), 0);
    EXPECT_EQ(box.get_low().x, 9);

    root.add_record(new TBox(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1, 2, 3)));
    root.add_record(new TLeaf("no box"));
    root.add_record(new TBox(MKT_Vector3d(-1, 5, 0), MKT_Vector3d(0, 6, 1)));
    ASSERT_EQ(root.inq_bounding_box(box), 1);
    EXPECT_EQ(box.get_low().x, -1);
    EXPECT_EQ(box.get_high().y, 6);
    MKT_Vector3d lo, hi;
    ASSERT_EQ(root.inq_bounding_box2(lo, hi), 1);
    EXPECT_EQ(hi.z, 3);
}

// Box (0,0,0)-(2,4,6). Seen in plan from (0,0,1000) with up y the extent is
// the world x and y; seen from the front, eye (0,-1000,0), up z: x to the
// right, y is world z, view z is -world y.
TEST(RecordTree, ExtremeViewGivesTheBoxInTheViewFrame) {
    TBox box(MKT_Vector3d(0, 0, 0), MKT_Vector3d(2, 4, 6));
    MKT_Vector3d lo, hi;
    ASSERT_EQ(box.inq_extreme_view(3, lo, hi, {0, 0, 1000}, {0, 0, 0}, {0, 1, 0}), 1);
    EXPECT_DOUBLE_EQ(lo.x, 0);
    EXPECT_DOUBLE_EQ(hi.x, 2);
    EXPECT_DOUBLE_EQ(hi.y, 4);
    EXPECT_DOUBLE_EQ(hi.z, 6);
    ASSERT_EQ(box.inq_extreme_view(3, lo, hi, {1, -1000, 0}, {1, 0, 0}, {0, 0, 1}), 1);
    EXPECT_DOUBLE_EQ(lo.x, -1);
    EXPECT_DOUBLE_EQ(hi.x, 1);
    EXPECT_DOUBLE_EQ(lo.y, 0);
    EXPECT_DOUBLE_EQ(hi.y, 6);
    EXPECT_DOUBLE_EQ(lo.z, -4);
    EXPECT_DOUBLE_EQ(hi.z, 0);
    // eye on the target: no frame
    EXPECT_EQ(box.inq_extreme_view(3, lo, hi, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}), 0);
}

}  // namespace
