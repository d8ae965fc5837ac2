// The archive helpers for vectors: their file forms, and counts that a file
// cannot hold.
#include <gtest/gtest.h>

#include <functional>

#include "CArchive.h"
#include "CKT_Structure.h"
#include "CMemFile.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_XAR.h"
#include "archive_vectors.h"

namespace {

// Runs write on a storing archive and hands back the bytes it produced. The inner scope closes and
// destroys the archive before Detach takes the buffer, since an archive may still hold bytes of
// its own until it is closed.
std::string stored(const std::function<void(CArchive&)>& write) {
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        write(ar);
        ar.Close();
    }
    return memory.Detach();
}

// Feeds bytes to read through a loading archive. Whatever read throws passes on to the caller,
// which the tests of bad counts rely on. Bytes left over after read are not noticed here.
void loaded(const std::string& bytes, const std::function<void(CArchive&)>& read) {
    CMemFile memory(bytes);
    CArchive ar(&memory, CArchive::load);
    read(ar);
}

// Builds the four bytes by shifting, lowest first, so the result does not depend on the machine: 3
// gives 03 00 00 00. The cast to unsigned turns -1 into FF FF FF FF without shifting a negative
// number.
std::string le32(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// Copies memory as it lies, so the expected bytes are little-endian only on a little-endian
// machine.
std::string le_bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

class ArchiveVectors : public ::testing::Test {
protected:
    // The id table is one object for the whole process; ids left by an earlier test would change
    // the numbers given out here.
    void SetUp() override { CVORN_XAR::get().XAR_clear(); }
    void TearDown() override {
        CVORN_XAR::get().FileVersioni_set_bits('@', "64M");
        CVORN_XAR::get().XAR_clear();
    }
};

// Each helper on a vector of its own kind, stored or loaded.
struct Helper {
    const char* name;
    // One function serves both ways, as the archive it is given decides whether the vector is
    // stored or loaded.
    std::function<void(CArchive&)> run;
};

// The lambdas hold the vectors by shared pointer, so these outlive this function. Each vector
// starts empty and stays the same object over repeated runs of its helper.
std::vector<Helper> helpers_on_fresh_vectors() {
    auto pointers = std::make_shared<std::vector<CKT_Structure*>>();
    auto doubles = std::make_shared<std::vector<double>>();
    auto floats = std::make_shared<std::vector<float>>();
    auto texts = std::make_shared<std::vector<CString>>();
    auto objects = std::make_shared<std::vector<CVORN_FloorGroupID>>();
    return {
        {"Serialize_pointer_vector", [=](CArchive& ar) { Serialize_pointer_vector(ar, *pointers); }},
        {"Serialize_double_vector", [=](CArchive& ar) { Serialize_double_vector(ar, *doubles); }},
        {"Serialize_double_vector_each", [=](CArchive& ar) { Serialize_double_vector_each(ar, *doubles); }},
        {"Serialize_float_vector", [=](CArchive& ar) { Serialize_float_vector(ar, *floats); }},
        {"Serialize_CString_vector", [=](CArchive& ar) { Serialize_CString_vector(ar, *texts); }},
        {"Serialize_object_vector", [=](CArchive& ar) { Serialize_object_vector(ar, *objects); }},
    };
}

}  // namespace

TEST_F(ArchiveVectors, AnEmptyVectorWritesExactlyFourZeroBytes) {
    for (const Helper& h : helpers_on_fresh_vectors()) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(stored(h.run), std::string(4, '\0'));
        EXPECT_NO_THROW(loaded(std::string(4, '\0'), h.run));
    }
}

TEST_F(ArchiveVectors, ValuesAreStoredAsCountThenElements) {
    // Both double helpers must agree on one file form, 4 bytes of count and 3 x 8 of values, so a
    // single expected string serves both. The 9.0 already in back shows that loading replaces the
    // contents and does not append.
    std::vector<double> doubles{1.5, -2.25, 1e300};
    std::string expected = le32(3) + le_bytes(doubles.data(), 24);
    for (auto helper : {&Serialize_double_vector, &Serialize_double_vector_each}) {
        EXPECT_EQ(stored([&](CArchive& ar) { helper(ar, doubles); }), expected);
        std::vector<double> back{9.0};
        loaded(expected, [&](CArchive& ar) { helper(ar, back); });
        EXPECT_EQ(back, doubles);
    }

    std::vector<float> floats{0.5f, -3.0f};
    const std::string float_bytes = le32(2) + le_bytes(floats.data(), 8);
    EXPECT_EQ(stored([&](CArchive& ar) { Serialize_float_vector(ar, floats); }), float_bytes);
    std::vector<float> floats_back;
    loaded(float_bytes, [&](CArchive& ar) { Serialize_float_vector(ar, floats_back); });
    EXPECT_EQ(floats_back, floats);

    std::vector<CString> texts{"B1", "", "屋突"};
    // Each text is a length byte and its CP950 bytes, so the two Chinese characters count as 4.
    // "\x02" stands apart from "B1" because the hex escape would otherwise swallow those
    // characters too. The empty text's zero length is added as a std::string, since a plain
    // literal would end at it.
    const std::string text_bytes = le32(3) + "\x02" "B1" + std::string(1, '\0') + "\x04\xAB\xCE\xAC\xF0";
    EXPECT_EQ(stored([&](CArchive& ar) { Serialize_CString_vector(ar, texts); }), text_bytes);
    std::vector<CString> texts_back;
    loaded(text_bytes, [&](CArchive& ar) { Serialize_CString_vector(ar, texts_back); });
    EXPECT_EQ(texts_back, texts);

    std::vector<CVORN_FloorGroupID> ids{{1, 2}, {3, -1}};
    // The length 8 is given because the literal contains zero bytes. Each id is two 16-bit
    // numbers, with -1 as FF FF.
    const std::string id_bytes = le32(2) + std::string("\x01\x00\x02\x00\x03\x00\xFF\xFF", 8);
    EXPECT_EQ(stored([&](CArchive& ar) { Serialize_object_vector(ar, ids); }), id_bytes);
    // Starting with five elements shows that loading also shrinks a vector to the stored count.
    std::vector<CVORN_FloorGroupID> ids_back(5);
    loaded(id_bytes, [&](CArchive& ar) { Serialize_object_vector(ar, ids_back); });
    EXPECT_EQ(ids_back, ids);
}

TEST_F(ArchiveVectors, PointersAreIdsResolvedWhenTheirRecordsArrive) {
    CKT_Structure a, b;
    std::vector<CKT_Structure*> list{&a, nullptr, &b, &a};
    CVORN_XAR& xar = CVORN_XAR::get();
    const std::string bytes = stored([&](CArchive& ar) { Serialize_pointer_vector(ar, list); });
    // Ids in the order the records are met: a 1, b 2; null is 0.
    std::string ids;
    for (unsigned long long id : {1ull, 0ull, 2ull, 1ull}) ids += le_bytes(&id, 8);
    EXPECT_EQ(bytes, le32(4) + ids);

    // a is known before the list is read, b only after it.
    xar.XAR_clear();
    CKT_Structure a2, b2;
    xar.add_object(1, &a2);
    std::vector<CKT_Structure*> back;
    loaded(bytes, [&](CArchive& ar) { Serialize_pointer_vector(ar, back); });
    EXPECT_EQ(back, (std::vector<CKT_Structure*>{&a2, nullptr, nullptr, &a2}));
    // The second record arrives after the list was read. Its slot in back is filled only by the
    // call that follows, so back has to stay alive until then.
    xar.add_object(2, &b2);
    xar.XAR_set_waiting_pointers();
    EXPECT_EQ(back, (std::vector<CKT_Structure*>{&a2, nullptr, &b2, &a2}));
    EXPECT_EQ(xar.inq_missed_pointers(), 0);

    // Files of 32-bit programs hold 4-byte ids.
    xar.XAR_clear();
    xar.FileVersioni_set_bits(' ', "32M");
    xar.add_object(7, &b2);
    std::vector<CKT_Structure*> narrow;
    // Twelve bytes in all: the count 2, then the ids 7 and 0 in four bytes each.
    loaded(le32(2) + le32(7) + le32(0), [&](CArchive& ar) { Serialize_pointer_vector(ar, narrow); });
    EXPECT_EQ(narrow, (std::vector<CKT_Structure*>{&b2, nullptr}));
}

TEST_F(ArchiveVectors, CountsTheFileCannotHoldThrowBeforeAnythingIsRead) {
    // A negative count, and a count far beyond the bytes that follow.
    const std::string bodies[] = {le32(-1), le32(0x7FFFFFFF) + std::string(16, '\0')};
    for (const Helper& h : helpers_on_fresh_vectors()) {
        for (const std::string& bytes : bodies) {
            SCOPED_TRACE(std::string(h.name) + " with " + std::to_string(bytes.size()) + " bytes");
            EXPECT_THROW(loaded(bytes, h.run), CString);
        }
    }
}

TEST_F(ArchiveVectors, AVectorIsLeftAsItWasWhenItsCountDoesNotFit) {
    // Three doubles announced, two in the file.
    std::vector<double> values{9.0};
    // Three doubles need 24 bytes and only 16 follow the count, so the call has to throw before it
    // touches values.
    EXPECT_THROW(loaded(le32(3) + std::string(16, '\0'), [&](CArchive& ar) { Serialize_double_vector(ar, values); }),
                 CString);
    EXPECT_EQ(values, std::vector<double>{9.0});
}
