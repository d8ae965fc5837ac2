// The pointer table of the binary model file: ids written in place of
// pointers, forward references filled once their target is read, and bad
// files that lose a link instead of getting a wrong one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"

namespace {

struct Node : CObject {
    int value = 0;
    Node* next = nullptr;  // may point forward to a node written later
};

// Shares only the CObject base with Node, so a Node pointer must never be set to it.
struct Other : CObject {};

// All tests work on the one table that CVORN_XAR::get() returns, so ids, objects and waiting links
// are cleared before and after each test.
class XarTest : public testing::Test {
protected:
    void SetUp() override { CVORN_XAR::get().XAR_clear(); }
    void TearDown() override {
        CVORN_XAR::get().XAR_clear();
        // XAR_clear keeps the id width, so a test that chose four-byte ids would otherwise hand
        // them on to the next test.
        CVORN_XAR::get().FileVersioni_set_bits('@', "64M");
    }

    // Runs write on a storing archive over a memory file and returns the bytes. The archive is
    // closed and destroyed before Detach takes them. The table is not cleared here: a caller that
    // needs fresh numbering calls XAR_clear itself.
    template <class F>
    static std::string store(F&& write) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            write(ar);
            ar.Close();
        }
        return file.Detach();
    }

    CVORN_XAR& xar = CVORN_XAR::get();
};

// Each node: its own id, its value, the id of the node it points to.
void write_nodes(CArchive& ar, const std::vector<Node*>& nodes) {
    CVORN_XAR& xar = CVORN_XAR::get();
    ar << static_cast<int32_t>(nodes.size());
    for (const Node* n : nodes) {
        xar.write_ptr(ar, n);
        ar << static_cast<int32_t>(n->value);
        xar.write_ptr(ar, n->next);
    }
}

// Reads in the order write_nodes wrote. Each node is registered under its own id before its link
// is read, so links to itself or to earlier nodes resolve at once. A forward link is filled later
// in place, so nodes live on the heap, where a growing vector does not move them, and must outlive
// that filling.
std::vector<std::unique_ptr<Node>> read_nodes(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::get();
    int32_t count = 0;
    ar >> count;
    std::vector<std::unique_ptr<Node>> nodes;
    for (int32_t i = 0; i < count; ++i) {
        auto n = std::make_unique<Node>();
        xar.add_object(xar.read_ptr(ar), n.get());
        int32_t value = 0;
        ar >> value;
        n->value = value;
        xar.get_pointer(xar.read_ptr(ar), n->next);
        nodes.push_back(std::move(n));
    }
    return nodes;
}

TEST_F(XarTest, ForwardReferenceIsFilledAfterItsTargetArrives) {
    Node a, b, c;
    a.value = 1;
    b.value = 2;
    c.value = 3;
    a.next = &c;  // forward
    c.next = &b;  // backward
    // Ids go by first sight: a is 1, c is 2 (met as a.next), b is 3. The records (own id, value,
    // next id) are (1, 1, 2), (3, 2, 0), (2, 3, 3), so a's link asks for id 2 before that node is
    // read.
    const std::string bytes = store([&](CArchive& ar) { write_nodes(ar, {&a, &b, &c}); });
    xar.XAR_clear();

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    auto nodes = read_nodes(ar);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->next, nullptr);  // waiting: c was not read yet
    EXPECT_EQ(nodes[2]->next, nodes[1].get());
    EXPECT_EQ(nodes[1]->next, nullptr);
    EXPECT_EQ(xar.inq_missed_pointers(), 1);

    CVORN_Error::Capture capture;
    // Returns 1 when every waiting link found its target, and then reports no error.
    EXPECT_EQ(xar.XAR_set_waiting_pointers(), 1);
    EXPECT_EQ(nodes[0]->next, nodes[2].get());
    EXPECT_EQ(nodes[0]->next->value, 3);
    EXPECT_EQ(xar.inq_missed_pointers(), 0);
    EXPECT_EQ(capture.count(), 0u);
}

TEST_F(XarTest, IdsFollowFirstSightSoTheSameModelWritesTheSameBytes) {
    Node a, b;
    a.next = &b;
    b.next = &a;
    const std::string first = store([&](CArchive& ar) { write_nodes(ar, {&a, &b}); });
    xar.XAR_clear();
    const std::string second = store([&](CArchive& ar) { write_nodes(ar, {&a, &b}); });
    EXPECT_EQ(first, second);
    // count, then (own id, value, next id) per node: a is 1, b is 2
    const std::string expected_a_next("\x02\0\0\0\0\0\0\0", 8);
    // Skips the count (4 bytes), a's own id (8) and a's value (4); the 8 bytes from offset 16 are
    // a's link, lowest byte first.
    EXPECT_EQ(first.substr(4 + 8 + 4, 8), expected_a_next);
    EXPECT_EQ(xar.id_of(nullptr), 0u);
}

TEST_F(XarTest, UnknownIdsAndIdsOfAnotherClassAreCountedAsMissed) {
    Other other;
    Node target;
    xar.add_object(5, &target);
    xar.add_object(6, &other);

    Node holder;
    // Starts non-null, as do the pointers below, so a null afterwards proves that get_pointer
    // wrote it.
    holder.next = &holder;
    EXPECT_EQ(xar.get_pointer(0, holder.next), 1);  // id 0 is null
    EXPECT_EQ(holder.next, nullptr);
    EXPECT_EQ(xar.get_pointer(5, holder.next), 1);
    EXPECT_EQ(holder.next, &target);

    CVORN_Error::Capture capture;
    Node* wrong_class = &target;
    // Id 6 is known but belongs to an Other: the link becomes null and the error is reported at
    // once.
    EXPECT_EQ(xar.get_pointer(6, wrong_class), 0);
    EXPECT_EQ(wrong_class, nullptr);
    Node* never_read = &target;
    // An unknown id may still arrive later, so it counts as missed but raises no error yet.
    EXPECT_EQ(xar.get_pointer(99, never_read), 0);
    EXPECT_EQ(never_read, nullptr);
    EXPECT_EQ(xar.inq_missed_pointers(), 2);

    // Id 99 never came, so the result is 0 and both links stay counted as missed.
    EXPECT_EQ(xar.XAR_set_waiting_pointers(), 0);
    EXPECT_EQ(never_read, nullptr);
    EXPECT_EQ(xar.inq_missed_pointers(), 2);
    EXPECT_EQ(capture.count(), 2u);  // the wrong class, then the one summary

    xar.XAR_clear();
    EXPECT_EQ(xar.inq_missed_pointers(), 0);
    Node* after_clear = &target;
    xar.get_pointer(5, after_clear);  // the objects of the last load are forgotten
    EXPECT_EQ(after_clear, nullptr);
}

TEST_F(XarTest, TwoObjectsWithOneIdMeanADamagedFile) {
    Node a, b;
    xar.add_object(7, &a);
    // Registering the same object again is harmless; a second object under id 7 would leave links
    // to 7 ambiguous, so that throws.
    EXPECT_NO_THROW(xar.add_object(7, &a));
    EXPECT_THROW(xar.add_object(7, &b), CString);
}

TEST_F(XarTest, PointerListsRoundTripAndBadCountsAreRefused) {
    Node a, b;
    std::vector<Node*> list = {&b, nullptr, &a};
    const std::string bytes = store([&](CArchive& ar) { xar.write_ptrs(ar, list); });
    // A 4-byte count and three 8-byte ids, 28 bytes in all; the null entry takes a full id of 0.
    EXPECT_EQ(bytes.size(), 4u + 3 * 8);
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        std::vector<ULONGLONG> ids;
        EXPECT_EQ(xar.read_ptrs(ar, ids), 3);
        // The table was not cleared after writing, so id_of still gives the ids in the file: 1, 0,
        // 2.
        EXPECT_EQ(ids, (std::vector<ULONGLONG>{xar.id_of(&b), 0, xar.id_of(&a)}));
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The huge count claims 2147483647 ids with 16 bytes behind it, room for two; the last case
    // needs 16 bytes for its two ids and has 15.
    const Case bad[] = {
        {"negative count", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"huge count", std::string("\xFF\xFF\xFF\x7F", 4) + std::string(16, '\0')},
        {"one id short", std::string("\x02\0\0\0", 4) + std::string(15, '\0')},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        CMemFile file(c.bytes);
        CArchive ar(&file, CArchive::load);
        std::vector<ULONGLONG> ids;
        EXPECT_THROW(xar.read_ptrs(ar, ids), CString);
        // The count must be checked against the bytes left before memory is reserved; the huge
        // count would otherwise ask for about 16 GiB.
        EXPECT_LE(ids.capacity(), 2u);
    }
}

TEST_F(XarTest, FilesOf32BitProgramsHaveFourByteIds) {
    EXPECT_EQ(xar.FileVersioni_set_bits(' ', "32M"), 1);
    EXPECT_EQ(xar.inq_pointer_bytes(), 4);
    EXPECT_EQ(xar.inq_bits_name(), "32M");
    xar.XAR_clear();
    EXPECT_EQ(xar.inq_pointer_bytes(), 4);  // the header's choice outlives the clear before the body

    // The count 2, then two ids of four bytes; read as eight-byte ids, the remaining 8 bytes would
    // hold only one.
    const std::string bytes("\x02\0\0\0" "\x10\0\0\0" "\x20\0\0\0", 12);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::vector<ULONGLONG> ids;
    EXPECT_EQ(xar.read_ptrs(ar, ids), 2);
    EXPECT_EQ(ids, (std::vector<ULONGLONG>{0x10, 0x20}));

    CVORN_Error::Capture capture;
    // An unknown mark returns 0 with one error and leaves the width at four bytes.
    EXPECT_EQ(xar.FileVersioni_set_bits('x', "?"), 0);
    EXPECT_EQ(xar.inq_pointer_bytes(), 4);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(xar.FileVersioni_set_bits('@', "64M"), 1);
    EXPECT_EQ(xar.inq_pointer_bytes(), 8);
}

}  // namespace
