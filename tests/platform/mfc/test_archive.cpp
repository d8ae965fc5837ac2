// The archive format byte for byte, objects and back-references, and what a
// damaged archive does: a CString thrown, nothing large allocated, no crash.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "COleDateTime.h"
#include "temp_dir.h"

// The largest single allocation since the last reset: shows that a huge
// length or count in a file is refused before anything is allocated for it.
static std::atomic<size_t> g_largest_allocation{0};

// Records the size of a request before trying to serve it, so a huge request counts even when
// malloc refuses it. Tests set g_largest_allocation to 0, run a load, and then compare the maximum
// with a limit.
void* operator new(size_t n) {
    // Relaxed order is enough here: the counter is a lone number and no other data is published
    // through it.
    size_t seen = g_largest_allocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends when n is stored or when another thread has
    // already recorded something at least as large. The maximum therefore cannot go down between
    // resets.
    while (n > seen && !g_largest_allocation.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a usable pointer for size 0. Asking for one byte avoids that.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replacements pair new with malloc and delete with free, which GCC's
// optimizer does not see when it inlines them into a caller.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is needed beside the plain one because the compiler may call either, and both
// must hand the memory back to the free that matches malloc.
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// ---- classes to archive ----------------------------------------------
// Outside the anonymous namespace: registered by name for the whole program.

// The Serialize of a class that holds one value.
template <class T>
void serialize_value(CArchive& ar, T& value) {
    // One function serves both directions, so the type that is written is also the type that is
    // read. For int32_t x that is 4 bytes each way, for double r 8 bytes.
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// The smallest storable class: 4 bytes of content after its tag. The tests below compare its bytes
// exactly, so a new member in Serialize or another schema number changes their expected data.
class ArPoint : public CObject {
    DECLARE_SERIAL(ArPoint)
public:
    int32_t x = 0;
    void Serialize(CArchive& ar) override { serialize_value(ar, x); }
};
// The last argument is the schema, written as a WORD after the new-class tag (01 00). It carries
// no VERSIONABLE_SCHEMA, so data naming another schema, such as 2, is refused on reading.
IMPLEMENT_SERIAL(ArPoint, CObject, 1)

class ArShape : public CObject {
    // DYNAMIC gives the class run-time type information but no creation by name and no schema. It
    // serves as an expected base class when an ArCircle is read, and as the class that a file must
    // not be able to name.
    DECLARE_DYNAMIC(ArShape)
};
IMPLEMENT_DYNAMIC(ArShape, CObject)

class ArCircle : public ArShape {
    DECLARE_SERIAL(ArCircle)
public:
    double r = 0;
    void Serialize(CArchive& ar) override { serialize_value(ar, r); }
};
IMPLEMENT_SERIAL(ArCircle, ArShape, 0)

// Owns its child; refers to another node without owning it.
class ArNode : public CObject {
    DECLARE_SERIAL(ArNode)
public:
    CString name;
    std::unique_ptr<ArNode> child;
    ArNode* ref = nullptr;
    // The order is name, child, ref in both branches. The children are stored nested inside their
    // parent, so one WriteObject of a root writes the whole tree.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << name;
            ar.WriteObject(child.get());
            // A node that was stored before is written here as an index only. A ref should name a
            // node already stored by this point: otherwise its contents would be written here, and
            // on reading the new object would have no owner.
            ar.WriteObject(ref);
        } else {
            ar >> name;
            // Passing the run-time class makes ReadObject throw for an object of another class,
            // which is what allows the static_cast. The nested read runs the child's own Serialize
            // to its end before ref is read.
            child.reset(static_cast<ArNode*>(ar.ReadObject(RUNTIME_CLASS(ArNode))));
            // Not owned: a plain reference may point back.
            ref = static_cast<ArNode*>(ar.ReadObject(RUNTIME_CLASS(ArNode)));
        }
    }
};
IMPLEMENT_SERIAL(ArNode, CObject, 0)

// A counted list, read the way model collections are: the count is checked
// before anything is sized by it.
class ArList : public CObject {
    DECLARE_SERIAL(ArList)
public:
    std::vector<int32_t> values;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // The count is written as 4 bytes and the values follow directly, so {1, 2} takes 12
            // bytes. The test that plants a huge count finds the field by that arithmetic.
            ar << static_cast<int32_t>(values.size());
            for (int32_t v : values) ar << v;
            return;
        }
        int32_t count;
        ar >> count;
        // This must come before the cast below: as an unsigned 64-bit number, -1 would become 2^64
        // - 1 and the message would report a meaningless count.
        if (count < 0) throw CString("negative count");
        // The 4 is the stored size of one value. With 8 bytes left, a count of 2 passes and
        // 2147483647 throws, so resize is not reached with a count the data cannot back.
        ar.check_count(static_cast<ULONGLONG>(count), 4, "value");
        values.resize(static_cast<size_t>(count));
        for (int32_t& v : values) ar >> v;
    }
};
IMPLEMENT_SERIAL(ArList, CObject, 0)

// Stores schema 2 and still reads schema 1, which had no second value.
class ArVersioned : public CObject {
    DECLARE_SERIAL(ArVersioned)
public:
    // The -1 shows whether b was read: a schema 1 object leaves it untouched, while a schema 2
    // object overwrites it.
    int32_t a = 0, b = -1;
    UINT schema_seen = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << a << b;
            return;
        }
        // The schema comes from the data, not from the class, so it has to be asked for before
        // deciding which values follow. It is kept in a member so that a test can check what was
        // seen.
        schema_seen = ar.GetObjectSchema();
        ar >> a;
        // Reading b for schema 1 would take 4 bytes that belong to whatever follows the object, or
        // run past the end of the data.
        if (schema_seen >= 2) ar >> b;
    }
};
// VERSIONABLE_SCHEMA lets an object with an older schema reach Serialize instead of being refused.
// The flag itself is not stored: the file holds 02 00.
IMPLEMENT_SERIAL(ArVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class ArNotSerial : public CObject {
    // DYNCREATE allows creation by name but gives no schema, so WriteObject has to refuse an
    // object of this class.
    DECLARE_DYNCREATE(ArNotSerial)
};
IMPLEMENT_DYNCREATE(ArNotSerial, CObject)

namespace {

// ---- helpers -----------------------------------------------------------

template <class F>
std::string store(F&& write) {
    // The file is declared outside the inner scope because its bytes are taken after the archive
    // is gone. If write throws, the exception passes through to the caller and no data is
    // returned.
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        // The archive holds written bytes back in a buffer, so it must be closed before f.data()
        // is read.
        ar.Close();
    }
    return f.data();
}

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: with a signed char, 0xFF would be -1, and shifting it right would
    // index before the start of digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    // The cast keeps the low 8 bits, so 0xFF in the list becomes the byte FF. Building the string
    // byte by byte also keeps zero bytes, which a string literal without a length would end at.
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// Runs a read on the bytes and returns the CString it threw ("" if none).
template <class F>
std::string load_error(const std::string& data, F&& read) {
    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    // Just CString is caught. An exception of another type escapes to gtest and fails the test, so
    // the callers also check that damaged data is reported in the expected way.
    try {
        read(ar);
    } catch (const CString& e) {
        // An empty result means success, so an exception with an empty message must be turned into
        // some other text to remain visible as a failure.
        return e.str().empty() ? "(empty message)" : e.str();
    }
    return "";
}

// ---- primitives and strings -------------------------------------------

TEST(CArchiveFormat, PrimitivesAreLittleEndian) {
    // The operand types choose the widths: the long and unsigned long values take 4 bytes, the
    // 64-bit ones 8, and bool and char one. The 13 values make 51 bytes in total.
    const std::string data = store([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<int16_t>(-2)
           << static_cast<int32_t>(-2) << static_cast<uint32_t>(0x89ABCDEF) << -3L << 0xFFFFFFFFUL
           << 0x0102030405060708LL << static_cast<LONGLONG>(-1) << 1.5f << 1.0 << true << 'A';
    });
    EXPECT_EQ(hex(data),
              "12 "
              "56 34 "
              "FE FF "
              "FE FF FF FF "
              "EF CD AB 89 "
              "FD FF FF FF "
              "FF FF FF FF "
              "08 07 06 05 04 03 02 01 "
              "FF FF FF FF FF FF FF FF "
              "00 00 C0 3F "
              "00 00 00 00 00 00 F0 3F "
              "01 "
              "41");

    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    BYTE b;
    WORD w;
    int16_t s;
    int32_t i;
    uint32_t u;
    long l;
    unsigned long ul;
    long long ll;
    LONGLONG ll2;
    float fl;
    double d;
    bool flag;
    char c;
    // The variables must have the same types in the same order as the values stored above, since
    // the data carries no type marks. A wrong width would shift what follows, and bytes_left()
    // would not end at 0.
    ar >> b >> w >> s >> i >> u >> l >> ul >> ll >> ll2 >> fl >> d >> flag >> c;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x89ABCDEFu);
    EXPECT_EQ(l, -3L);
    EXPECT_EQ(ul, 0xFFFFFFFFUL);
    EXPECT_EQ(ll, 0x0102030405060708LL);
    EXPECT_EQ(ll2, -1);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(ar.bytes_left(), 0u);
}

// long has 64 bits where this test runs but 4 bytes in the archive. The limits themselves must
// pass, and the first values beyond them must throw instead of losing their upper half.
TEST(CArchiveFormat, LongThatDoesNotFit32BitsThrows) {
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    EXPECT_NO_THROW(ar << static_cast<long>(INT32_MIN) << static_cast<long>(INT32_MAX));
    // The addition binds tighter than <<, so the sum 2147483648 is formed first, in long, and does
    // not overflow.
    EXPECT_THROW(ar << static_cast<long>(INT32_MAX) + 1, CString);
    EXPECT_THROW(ar << static_cast<long>(INT32_MIN) - 1, CString);
    EXPECT_THROW(ar << 0x100000000UL, CString);
}

// The cases sit on both sides of each step. Up to 254 the length is one byte; FF announces a WORD.
// FF FE FF is the mark of the Unicode form, so a WORD length of 65534 would be ambiguous and the
// DWORD form starts there. 70000 is 0x11170, stored as 70 11 01 00.
TEST(CArchiveFormat, StringLengthPrefixes) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {0, bytes({0x00})},
        {1, bytes({0x01})},
        {254, bytes({0xFE})},
        {255, bytes({0xFF, 0xFF, 0x00})},
        {65533, bytes({0xFF, 0xFD, 0xFF})},
        {65534, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {65535, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        const std::string data = store([&](CArchive& ar) { ar << CString(text); });
        // This stops the test before the substr calls below if the data has another length than
        // prefix plus text.
        ASSERT_EQ(data.size(), c.prefix.size() + c.length);
        EXPECT_EQ(hex(data.substr(0, c.prefix.size())), hex(c.prefix));
        EXPECT_EQ(data.substr(c.prefix.size()), text);

        CMemFile f(data);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.str(), text);
        EXPECT_EQ(ar.bytes_left(), 0u);
    }
}

TEST(CArchiveFormat, ChineseTextIsStoredAsBig5AndCountedInItsBytes) {
    EXPECT_EQ(hex(store([](CArchive& ar) { ar << CString("中文ab"); })), "06 A4 A4 A4 E5 61 62");
    // A plain C string must give the same bytes as a CString, so callers may stream either.
    EXPECT_EQ(hex(store([](CArchive& ar) { ar << "中文ab"; })), "06 A4 A4 A4 E5 61 62");

    // 128 Chinese characters: 256 Big5 bytes (384 in UTF-8).
    std::string text;
    // Each character is 3 bytes in UTF-8 and 2 in Big5. The prefix must count 256 (FF 00 01), not
    // 384 or 128.
    for (int i = 0; i < 128; ++i) text += "樑";
    const std::string data = store([&](CArchive& ar) { ar << CString(text); });
    ASSERT_EQ(data.size(), 3u + 256u);
    EXPECT_EQ(hex(data.substr(0, 5)), "FF 00 01 BC D9");

    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back.str(), text);
}

TEST(CArchiveFormat, TextOutsideBig5IsStoredInTheUnicodeForm) {
    // Code page 950 where it can (the form the format's other readers
    // expect), MFC's Unicode form (marker FF FE FF, then UTF-16 units) where
    // it cannot: simplified Chinese, emoji.
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"3F", "02 33 46"},
        {"屋頂", "04 AB CE B3 BB"},
        {"屋顶", "FF FE FF 02 4B 5C 76 98"},
        {"ok 😀", "FF FE FF 05 6F 00 6B 00 20 00 3D D8 00 DE"},
        // one character without a form after some with one: the whole text
        // in the Unicode form
        {"梁 é", "FF FE FF 03 81 68 20 00 E9 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string data = store([&](CArchive& ar) { ar << CString(c.text); });
        // The count in the Unicode form is in UTF-16 units, not characters. "ok 😀" has four
        // characters but five units, as the emoji takes the pair D83D DE00.
        EXPECT_EQ(hex(data), c.bytes);
        CMemFile f(data);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.str(), c.text);
    }
}

TEST(CArchiveFormat, TextThatIsNotUtf8IsRefusedNamingWhy) {
    // The first text holds a byte that cannot occur in UTF-8; the second ends after two bytes of a
    // three-byte character.
    for (const char* text : {"B1 \xFF", "\xE6\xA2"}) {
        SCOPED_TRACE(text);
        try {
            // The exception leaves through store, whose archive is destroyed on the way. Reaching
            // the FAIL line means the text was accepted.
            store([&](CArchive& ar) { ar << CString(text); });
            FAIL() << "stored";
        } catch (const CString& e) {
            EXPECT_NE(e.Find("cannot store the text"), -1) << e.str();
            EXPECT_NE(e.Find("invalid UTF-8"), -1) << e.str();
        }
    }
}

TEST(CArchiveFormat, ReadsTheUnicodeStringForm) {
    struct Case {
        const char* name;
        std::string data;
        std::string text;
    };
    // 中 = U+4E2D, 😀 = D83D DE00 in UTF-16.
    std::string long_units = bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01});
    // The prefix above has FF as its one-byte length, which sends the reader to the WORD after it:
    // 00 01 is 256 units. Two bytes for each unit follow, here 2D 4E.
    for (int i = 0; i < 256; ++i) long_units += bytes({0x2D, 0x4E});
    std::string long_text;
    for (int i = 0; i < 256; ++i) long_text += "中";
    const std::vector<Case> cases = {
        {"short", bytes({0xFF, 0xFE, 0xFF, 0x04, 0x2D, 0x4E, 0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE}), "中a😀"},
        {"empty", bytes({0xFF, 0xFE, 0xFF, 0x00}), ""},
        {"word length", long_units, long_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemFile f(c.data);
        CArchive ar(&f, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.str(), c.text);
        EXPECT_EQ(ar.bytes_left(), 0u);
    }
    // One unit is announced and it is D83D, the first half of a pair. There is no second half, so
    // it stands for no character and must be refused, not passed on as broken text.
    const std::string lone_surrogate = bytes({0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8});
    EXPECT_NE(load_error(lone_surrogate, [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }).find("surrogate"),
              std::string::npos);
}

TEST(CArchiveFormat, HugeLengthsAndCountsThrowWithoutAllocating) {
    // The tail leaves bytes to read after the length field, so the error has to come from
    // comparing the length with what is left and not from running out inside the field.
    const std::string tail(64, 'x');
    struct Case {
        const char* name;
        std::string data;
    };
    const std::vector<Case> strings = {
        {"dword length", bytes({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}) + tail},
        {"64-bit length", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF}) + tail},
        {"unicode dword length", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F}) + tail},
        {"word length past the end", bytes({0xFF, 0x00, 0x10}) + tail},
    };
    for (const Case& c : strings) {
        SCOPED_TRACE(c.name);
        // Reset directly before the load, so that building the case data does not count.
        g_largest_allocation = 0;
        const std::string error = load_error(c.data, [](CArchive& ar) {
            CString s;
            ar >> s;
        });
        EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
        // The limit of 1 MiB leaves room for the archive's own buffer and the message text. For
        // the 0x1000 length, which is below it, the message check above is the real test.
        EXPECT_LT(g_largest_allocation.load(), 1u << 20);
    }

    // An object whose count says 2^31 - 1 values.
    const std::string list = store([](CArchive& ar) {
        ArList l;
        l.values = {1, 2};
        ar.WriteObject(&l);
    });
    std::string huge = list;
    // The data ends with the count (4 bytes) and two values (8 bytes), so the count starts 12
    // bytes before the end.
    const size_t count_at = list.size() - 12;
    huge.replace(count_at, 4, bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    g_largest_allocation = 0;
    const std::string error = load_error(huge, [](CArchive& ar) { delete ar.ReadObject(nullptr); });
    EXPECT_NE(error.find("value count 2147483647"), std::string::npos) << error;
    EXPECT_LT(g_largest_allocation.load(), 1u << 20);

    // The unchanged bytes must still load. This shows that the error above came from the replaced
    // count and not from the rest of the data.
    CMemFile f(list);
    CArchive ar(&f, CArchive::load);
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(ArList)));
    EXPECT_EQ(static_cast<ArList*>(back.get())->values, (std::vector<int32_t>{1, 2}));
}

TEST(CArchiveCounts, CheckCountAgainstTheBytesLeft) {
    CMemFile f(std::string(100, '\0'));
    CArchive ar(&f, CArchive::load);
    // 25 x 4 is exactly the 100 bytes present, so a full fit passes, while 26 x 4 = 104 below does
    // not.
    EXPECT_NO_THROW(ar.check_count(25, 4, "force"));
    // With an element size of 0 an item still counts as one byte: 100 pass and 101 throw.
    // Otherwise a size of 0 would accept any count.
    EXPECT_NO_THROW(ar.check_count(100, 0, "flag"));
    EXPECT_THROW(ar.check_count(26, 4, "force"), CString);
    EXPECT_THROW(ar.check_count(101, 0, "flag"), CString);
    // No overflow of count x size.
    EXPECT_THROW(ar.check_count(1ULL << 62, 8, "id"), CString);
    int32_t v;
    // The check uses the bytes left, not the file size: after 4 bytes are read, 96 remain, and the
    // 25 values that fitted before no longer do.
    ar >> v;
    EXPECT_EQ(ar.bytes_left(), 96u);
    EXPECT_THROW(ar.check_count(25, 4, "force"), CString);
}

// ---- objects -----------------------------------------------------------

TEST(CArchiveObjects, ClassAndObjectTagsAndBackReferences) {
    ArPoint p1, p2;
    p1.x = 7;
    p2.x = 8;
    const std::string data = store([&](CArchive& ar) {
        // Classes and objects share one numbering that starts at 1, in order of first appearance.
        // The third item therefore becomes a bare index, and its contents are not written again.
        ar << &p1 << &p2 << &p1;
        ar.WriteObject(nullptr);
    });
    EXPECT_EQ(hex(data),
              // new class: tag, schema 1, name length 7, "ArPoint" (index 1)
              "FF FF 01 00 07 00 41 72 50 6F 69 6E 74 "
              // p1 (index 2)
              "07 00 00 00 "
              // class seen before: 0x8000 | 1, then p2 (index 3)
              "01 80 08 00 00 00 "
              // p1 again: object index 2
              "02 00 "
              // null
              "00 00");

    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    ArPoint* a = static_cast<ArPoint*>(ar.ReadObject(RUNTIME_CLASS(ArPoint)));
    ArPoint* b = static_cast<ArPoint*>(ar.ReadObject(RUNTIME_CLASS(ArPoint)));
    ArPoint* c = static_cast<ArPoint*>(ar.ReadObject(RUNTIME_CLASS(ArPoint)));
    ArPoint* d = static_cast<ArPoint*>(ar.ReadObject(RUNTIME_CLASS(ArPoint)));
    // Two owners for four results: c is the same pointer as a, so a third owner would delete it
    // twice. They are set up before the assertion so that an early return does not leak.
    std::unique_ptr<ArPoint> own_a(a), own_b(b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x, 7);
    EXPECT_EQ(b->x, 8);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(ar.bytes_left(), 0u);
}

TEST(CArchiveObjects, AnOwnerTakesNewObjectsOnlyNeverABackReference) {
    ArPoint p1;
    const std::string data = store([&](CArchive& ar) {
        ar << &p1 << &p1;
        ar.WriteObject(nullptr);
    });
    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    ArPoint* first = nullptr;
    // Reading through >> takes the object for an owner, unlike ReadObject, which returns the
    // earlier pointer for a back-reference. Two owners of one object would delete it twice.
    ar >> first;
    std::unique_ptr<ArPoint> own(first);
    ASSERT_NE(first, nullptr);
    try {
        ArPoint* again = nullptr;
        ar >> again;
        FAIL() << "an owner took an object read before";
    } catch (const CString& e) {
        EXPECT_NE(e.Find("refers back to an object read before"), -1) << e.str();
    }

    // An owner refuses an object of another class as well, and takes null.
    ArCircle circle;
    const std::string other = store([&](CArchive& out) {
        out << &circle;
        out.WriteObject(nullptr);
    });
    CMemFile g(other);
    CArchive in(&g, CArchive::load);
    EXPECT_THROW(in.ReadOwnedObject(RUNTIME_CLASS(ArPoint)), CString);
    // The last two bytes are the null tag 00 00. Read in an archive of their own, they need no
    // object before them.
    CMemFile h(other.substr(other.size() - 2));
    CArchive nul(&h, CArchive::load);
    EXPECT_EQ(nul.ReadOwnedObject(RUNTIME_CLASS(ArPoint)), nullptr);
}

TEST(CArchiveObjects, AnOwnerCanHaveAnObjectOfItsClassReadIntoOneItHolds) {
    ArPoint p1;
    p1.x = 5;
    ArCircle circle;
    circle.r = 2.5;
    const std::string data = store([&](CArchive& ar) {
        ar << &p1 << &circle << &p1;
        ar.WriteObject(nullptr);
    });
    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    ArPoint held;
    // The stored class equals the class of held, so its contents are read into held and the same
    // pointer comes back. No new object exists, and the caller has nothing to delete.
    EXPECT_EQ(ar.ReadOwnedObject(RUNTIME_CLASS(ArPoint), &held), &held);
    EXPECT_EQ(held.x, 5);
    // Another class makes a new object, as ReadOwnedObject does.
    std::unique_ptr<CObject> made(ar.ReadOwnedObject(RUNTIME_CLASS(ArShape), &held));
    // ArShape is just the expected base. The object made is of the stored class, ArCircle, because
    // held is an ArPoint and cannot take its contents.
    auto* c = dynamic_cast<ArCircle*>(made.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->r, 2.5);
    // A later reference names the object read into.
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(ArPoint)), &held);
    // A null in the data gives null even though an object was offered, so the caller must look at
    // the result and not assume that held was filled.
    EXPECT_EQ(ar.ReadOwnedObject(RUNTIME_CLASS(ArPoint), &held), nullptr);

    // A read that fails throws and leaves the object to its owner (the
    // sanitizer build catches a delete of this one on the stack).
    CMemFile g(data.substr(0, data.find('\x05') + 2));
    // The byte 05 is the start of p1.x, and the cut keeps two of its four bytes. The class tag and
    // name are thus read in full, and the failure happens while the contents are being read.
    CArchive cut(&g, CArchive::load);
    ArPoint kept;
    EXPECT_THROW(cut.ReadOwnedObject(RUNTIME_CLASS(ArPoint), &kept), CString);
}

TEST(CArchiveObjects, BigIndexesUseTheLongTags) {
    // Class ArPoint is index 1 and the points 2 .. 0x7FFF; the next class
    // (0x8000) and everything after need the DWORD forms.
    std::vector<ArPoint> points(0x7FFE);
    // Distinct values let the test tell the points apart after loading. points[i] gets index i +
    // 2, because the class itself took index 1.
    for (size_t i = 0; i < points.size(); ++i) points[i].x = static_cast<int32_t>(i);
    ArCircle c1, c2;
    c1.r = 1;
    c2.r = 2;
    std::string data = store([&](CArchive& ar) {
        for (ArPoint& p : points) ar.WriteObject(&p);
        ar << &c1;
        const std::string mark = "|";
        // A raw byte without a tag takes no index. It marks where the bytes of interest begin
        // after the long run of points.
        ar.Write(mark.data(), 1);
        ar << &c2 << &points[0x7FFD] << &points[0x7FFC] << &c1;
    });
    // The search runs from the end because the byte of '|' (0x7C) also occurs in the points'
    // values, for example in that of point 124.
    const size_t mark = data.rfind('|');
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(hex(data.substr(mark + 1)),
              // ArCircle seen before, index 0x8000, then c2's radius
              "FF 7F 00 80 00 80 00 00 00 00 00 00 00 40 "
              // the last point (index 0x7FFF), then the one before (0x7FFE)
              "FF 7F FF 7F 00 00 FE 7F "
              // c1 (index 0x8001)
              "FF 7F 01 80 00 00");

    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    std::vector<std::unique_ptr<CObject>> owned;
    std::vector<CObject*> read;
    // The extra item is c1, so read[i] is points[i] and read[0x7FFE] is c1. The objects have to be
    // read in stored order to rebuild the same indexes. Index 0x7FFF needs the long form although
    // it fits in 15 bits, because FF 7F is itself the mark for that form.
    for (size_t i = 0; i < points.size() + 1; ++i) {
        read.push_back(ar.ReadObject(nullptr));
        owned.emplace_back(read.back());
    }
    // The mark must be consumed at the place where it was written, or its byte would be taken as
    // half of the next tag.
    char m;
    ar.Read(&m, 1);
    EXPECT_EQ(m, '|');
    CObject* r2 = ar.ReadObject(RUNTIME_CLASS(ArShape));
    owned.emplace_back(r2);
    EXPECT_EQ(ar.ReadObject(nullptr), read[0x7FFD]);
    EXPECT_EQ(ar.ReadObject(nullptr), read[0x7FFC]);
    EXPECT_EQ(ar.ReadObject(nullptr), read[0x7FFE]);
    EXPECT_EQ(static_cast<ArPoint*>(read[0x7FFD])->x, 0x7FFD);
    EXPECT_EQ(static_cast<ArCircle*>(r2)->r, 2.0);
    EXPECT_EQ(ar.bytes_left(), 0u);
}

TEST(CArchiveObjects, GraphRoundTripKeepsSharingAndCycles) {
    // root -> a -> b; a refers to root (a cycle), b to a.
    ArNode root;
    root.name = "根";
    root.child = std::make_unique<ArNode>();
    root.child->name = "a";
    root.child->ref = &root;
    root.child->child = std::make_unique<ArNode>();
    root.child->child->name = "b";
    root.child->child->ref = root.child.get();
    // This one call stores the three nodes nested in each other, with the class at index 1, root
    // at 2, a at 3 and b at 4. The refs of a and b then become the indexes 2 and 3.
    const std::string data = store([&](CArchive& ar) { ar << &root; });

    CMemFile f(data);
    CArchive ar(&f, CArchive::load);
    ArNode* loaded = nullptr;
    ar >> loaded;
    std::unique_ptr<ArNode> own(loaded);
    // The cycle is in the non-owning references only.
    ASSERT_TRUE(loaded && loaded->child && loaded->child->child);
    EXPECT_EQ(loaded->name, "根");
    EXPECT_EQ(loaded->ref, nullptr);
    EXPECT_EQ(loaded->child->name, "a");
    // The reference is met while root is still being read. It can be resolved because an object
    // enters the index table before its own contents are loaded.
    EXPECT_EQ(loaded->child->ref, loaded);
    EXPECT_EQ(loaded->child->child->name, "b");
    EXPECT_EQ(loaded->child->child->ref, loaded->child.get());
    EXPECT_EQ(loaded->child->child->child, nullptr);
    EXPECT_EQ(ar.bytes_left(), 0u);
}

TEST(CArchiveObjects, VersionableClassReadsAnOlderSchema) {
    ArVersioned v;
    v.a = 5;
    v.b = 6;
    const std::string now = store([&](CArchive& ar) { ar << &v; });
    EXPECT_EQ(hex(now.substr(0, 4)), "FF FF 02 00");

    std::string old = now;
    // Byte 2 is the low byte of the schema WORD, after the two bytes of the new-class tag.
    old[2] = 1;                    // schema 1 ...
    old.erase(old.size() - 4, 4);  // ... had no second value
    CMemFile f(old);
    CArchive ar(&f, CArchive::load);
    std::unique_ptr<CObject> back(ar.ReadObject(nullptr));
    auto* r = static_cast<ArVersioned*>(back.get());
    EXPECT_EQ(r->schema_seen, 1u);
    EXPECT_EQ(r->a, 5);
    // The default from the constructor survives, since Serialize did not touch b for schema 1.
    EXPECT_EQ(r->b, -1);
}

TEST(CArchiveObjects, BadTagsAndClassesThrow) {
    ArPoint p;
    ArCircle c;
    const std::string point = store([&](CArchive& ar) { ar << &p; });
    const std::string circle = store([&](CArchive& ar) { ar << &c; });
    std::string wrong_schema = point;
    wrong_schema[2] = 2;
    std::string unknown = point;
    // Byte 6 is the first letter of the class name, after the tag, the schema and the name length
    // of two bytes each.
    unknown[6] = 'Z';

    struct Case {
        const char* name;
        std::string data;
        const CRuntimeClass* expected;
        const char* message;
    };
    // In a single stored point, index 1 is the class and index 2 the object. The two mixed-up
    // cases append a tag that names an existing index of the wrong kind. Indexes such as 5 or
    // 0x9000 name nothing at all.
    const std::vector<Case> cases = {
        {"unknown class name", unknown, nullptr, "unknown class \"ZrPoint\""},
        {"class tag to nothing", bytes({0x05, 0x80}), nullptr, "class tag 5"},
        {"big class tag to nothing", bytes({0xFF, 0x7F, 0x00, 0x90, 0x00, 0x80}), nullptr, "points at no class"},
        {"object tag to nothing", bytes({0x05, 0x00}), nullptr, "object tag 5"},
        {"object tag to a class", point + bytes({0x01, 0x00}), nullptr, "object tag 1"},
        {"class tag to an object", point + bytes({0x02, 0x80}), nullptr, "class tag 2"},
        {"class not derived from the expected", circle, RUNTIME_CLASS(ArPoint), "ArCircle"},
        {"schema other than the class's", wrong_schema, nullptr, "schema 2"},
        {"class that cannot be stored", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00}) + "ArShape", nullptr, "ArShape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading goes on until the data is used up, because some cases start with a valid point
        // and fail at the second tag. The vector frees the objects read before the failure.
        const std::string error = load_error(c.data, [&](CArchive& ar) {
            std::vector<std::unique_ptr<CObject>> owned;
            while (ar.bytes_left() > 0) owned.emplace_back(ar.ReadObject(c.expected));
        });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // A back-reference to an object of the wrong class.
    const std::string again = store([&](CArchive& ar) { ar << &c << &c; });
    CMemFile f(again);
    CArchive ar(&f, CArchive::load);
    // ArCircle derives from ArShape, so the first read passes. The second finds the same object by
    // its index, and the class check has to apply there too.
    std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(ArShape)));
    EXPECT_THROW(ar.ReadObject(RUNTIME_CLASS(ArPoint)), CString);
}

TEST(CArchiveObjects, ClassWithoutSchemaCannotBeStored) {
    ArNotSerial n;
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    EXPECT_THROW(ar.WriteObject(&n), CString);
}

TEST(CArchiveObjects, CutShortAtEveryByteThrows) {
    ArNode root;
    root.name = "中文 root";
    root.child = std::make_unique<ArNode>();
    root.child->name = "child";
    root.child->ref = &root;
    ArList list;
    list.values = {1, 2, 3};
    ArPoint p;
    const std::string data = store([&](CArchive& ar) {
        // list is stored twice on purpose, so that the cuts also fall inside a back-reference tag.
        ar << &root << &list << &p << &list;
        ar << CString(std::string(300, 'x'));
        ar << COleDateTime(2017, 3, 24, 0, 0, 0);
    });
    auto read_all = [](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> owned;
        // The three new objects are root, list and p. The fourth read must return the pointer held
        // in owned[1] and is therefore not given to an owner.
        for (int i = 0; i < 3; ++i) owned.emplace_back(ar.ReadObject(nullptr));
        EXPECT_EQ(ar.ReadObject(nullptr), owned[1].get());
        CString s;
        COleDateTime t;
        ar >> s >> t;
    };
    // The control run: the full data must load without an error, or the failures in the loop below
    // would prove nothing about the cuts.
    EXPECT_EQ(load_error(data, read_all), "");
    // Cuts run from 0, an empty file, to one byte short of the whole. Each of them has to give a
    // message, as a partial load must not pass for a complete one.
    for (size_t cut = 0; cut < data.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(load_error(data.substr(0, cut), read_all), "");
    }
}

TEST(CArchiveObjects, CorruptedBytesThrowOrLoadButNeverCrash) {
    // Objects that own nothing, so whatever a corrupted file links up, each
    // object read is deleted exactly once.
    ArPoint p;
    p.x = 3;
    ArList list;
    list.values = {1, 2, 3};
    ArCircle c;
    const std::string data = store([&](CArchive& ar) {
        ar << &p << &list << &c << &list << &p;
        ar << CString("中文") << COleDateTime(2017, 3, 24, 0, 0, 0);
    });
    for (size_t at = 0; at < data.size(); ++at) {
        // The values are the edges of a byte and of its sign bit. They also occur in tags and
        // length prefixes, so they can turn one form into another.
        for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
            std::string bad = data;
            bad[at] = static_cast<char>(value);
            g_largest_allocation = 0;
            CMemFile f(bad);
            CArchive ar(&f, CArchive::load);
            std::vector<std::unique_ptr<CObject>> owned;
            try {
                for (int i = 0; i < 5; ++i) {
                    CObject* obj = ar.ReadObject(nullptr);
                    bool known = false;
                    // A changed tag can make a read return a pointer seen before. Comparing with
                    // what is already owned keeps one owner for each object; null needs none.
                    for (const auto& o : owned) known = known || o.get() == obj;
                    if (obj && !known) owned.emplace_back(obj);
                }
                CString s;
                COleDateTime t;
                ar >> s >> t;
            } catch (const CString& e) {
                // Either outcome is accepted, since a changed value byte still loads as other
                // data. What is required is a message when it throws and no large allocation in
                // both cases.
                EXPECT_FALSE(e.IsEmpty());
            }
            EXPECT_LT(g_largest_allocation.load(), 1u << 20) << "byte " << at << " = " << value;
        }
    }
}

// ---- the archive and its file -----------------------------------------

TEST(CArchiveFile, StoringWritesOnFlushCloseOrDestruction) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar << static_cast<int32_t>(1);
        // The value is still in the archive's buffer, so the file stays empty until the flush.
        EXPECT_EQ(f.GetLength(), 0u);
        ar.Flush();
        EXPECT_EQ(f.GetLength(), 4u);
        ar << static_cast<int32_t>(2);
    }
    // The second value reached the file through the destructor alone, with no call to Flush or
    // Close.
    EXPECT_EQ(f.GetLength(), 8u);

    // An exception on its way out drops what was not yet written.
    try {
        CArchive ar(&f, CArchive::store);
        ar << static_cast<int32_t>(3);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(f.GetLength(), 8u);

    {
        // With this flag, a normal destruction also drops unwritten data, so the 8 bytes from
        // before remain.
        CArchive ar(&f, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << static_cast<int32_t>(4);
    }
    EXPECT_EQ(f.GetLength(), 8u);

    CArchive ar(&f, CArchive::store);
    ar.Close();
    // A closed archive has let go of its file, and further writing throws instead of being lost
    // silently.
    EXPECT_EQ(ar.GetFile(), nullptr);
    EXPECT_THROW(ar << static_cast<int32_t>(5), CString);
}

TEST(CArchiveFile, WrongDirectionThrows) {
    CMemFile f(std::string(8, '\0'));
    // The data would be long enough for the value; it is the direction alone that is refused, in
    // both archives.
    CArchive in(&f, CArchive::load);
    EXPECT_THROW(in << static_cast<int32_t>(1), CString);
    CMemFile g;
    CArchive out(&g, CArchive::store);
    int32_t v;
    EXPECT_THROW(out >> v, CString);
}

TEST(CArchiveFile, LoadingFlushPutsTheFileAtTheReadingPosition) {
    // The explicit length of 12 is needed because the text contains zero bytes, at the first of
    // which a plain literal would end.
    CMemFile f(std::string("\x01\x00\x00\x00\x02\x00\x00\x00rest", 12));
    CArchive ar(&f, CArchive::load);
    int32_t v;
    ar >> v;
    // The archive may have taken more from the file than was asked for. Flush sets the file back
    // to just after the first value, at 4, so other code can go on from there.
    ar.Flush();
    EXPECT_EQ(f.GetPosition(), 4u);
    // Reading must continue with the next value after the flush, neither repeating nor skipping
    // bytes.
    ar >> v;
    EXPECT_EQ(v, 2);
    ar.Close();
    EXPECT_EQ(f.GetPosition(), 8u);
}

TEST(CArchiveFile, LargeArchiveThroughADiskFile) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.bin");
    std::string big(200000, 'q');
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        // Write adds no tag or length, so the reader has to know that exactly 6 bytes come first.
        ar.Write("[head]", 6);
        ar << CString(big) << 2.5;
        // The archive is closed before the file, as its remaining buffer still has to be written
        // to an open file.
        ar.Close();
        file.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    char head[6];
    ar.Read(head, 6);
    CString s;
    double d;
    ar >> s >> d;
    EXPECT_EQ(std::string(head, 6), "[head]");
    EXPECT_EQ(s.str(), big);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(ar.bytes_left(), 0u);
    char extra;
    try {
        ar.Read(&extra, 1);
        FAIL();
    } catch (const CString& e) {
        // Reading past the end must name the file, so that a user with several files can tell
        // which one is cut short.
        EXPECT_NE(e.Find(path.c_str()), -1) << e.str();
    }
}

// ---- run-time classes --------------------------------------------------

TEST(RuntimeClasses, CreateByNameAndIsKindOf) {
    // The name is looked up among the registered classes, and the caller owns the new object.
    std::unique_ptr<CObject> c(CRuntimeClass::CreateObject("ArCircle"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRuntimeClass(), RUNTIME_CLASS(ArCircle));
    EXPECT_TRUE(c->IsKindOf(RUNTIME_CLASS(ArShape)));
    EXPECT_TRUE(c->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(c->IsKindOf(RUNTIME_CLASS(ArPoint)));
    EXPECT_EQ(CRuntimeClass::CreateObject("ArShape"), nullptr);  // not creatable
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("ArPoint"), RUNTIME_CLASS(ArPoint));
}

// Another library's copy of ArShape (a second class object of the same name)
// and a class of that library derived from its copy.
const CRuntimeClass* object_class() { return RUNTIME_CLASS(CObject); }
// Filled in by hand as name, size, schema, creation function and base class. With schema 0xFFFF
// and no creation function it describes a class that can neither be stored nor created, like
// ArShape itself.
const CRuntimeClass g_shape_copy = {"ArShape", static_cast<int>(sizeof(ArShape)), 0xFFFF, nullptr, &object_class};
// The base is supplied through a function, so it is looked up when asked for and not while the
// static objects are being set up.
const CRuntimeClass* shape_copy() { return &g_shape_copy; }
// Its base is the copy and not this program's ArShape, so deriving from the latter can be
// recognized by name and not by address.
const CRuntimeClass g_square_on_copy = {"ArSquareOnCopy", static_cast<int>(sizeof(ArShape)), 0xFFFF, nullptr,
                                        &shape_copy};
const CRuntimeClass g_point_copy = {"ArPoint", static_cast<int>(sizeof(ArPoint)), 0xFFFF, nullptr, &object_class};

// A class derives from a class of its base's name held by another library,
// whether or not that library's classes are registered yet; names that do
// not match stay apart.
TEST(RuntimeClasses, CopiesOfOneClassInTwoLibrariesCountAsOne) {
    // The same table runs before and after the registration, because the answers must not depend
    // on it. The first run has to come first: nothing here takes a registration back.
    auto check = [](const char* when) {
        SCOPED_TRACE(when);
        struct Case {
            const CRuntimeClass* cls;
            const CRuntimeClass* base;
            bool derived;
        } cases[] = {
            {RUNTIME_CLASS(ArCircle), &g_shape_copy, true},
            {RUNTIME_CLASS(ArShape), &g_shape_copy, true},
            {&g_shape_copy, RUNTIME_CLASS(ArShape), true},
            {&g_square_on_copy, RUNTIME_CLASS(ArShape), true},
            {&g_square_on_copy, RUNTIME_CLASS(CObject), true},
            {&g_square_on_copy, RUNTIME_CLASS(ArCircle), false},
            {&g_square_on_copy, RUNTIME_CLASS(ArPoint), false},
            {RUNTIME_CLASS(ArCircle), &g_point_copy, false},
            {RUNTIME_CLASS(ArPoint), &g_point_copy, true},
            {RUNTIME_CLASS(ArShape), &g_square_on_copy, false},
            {RUNTIME_CLASS(ArCircle), RUNTIME_CLASS(ArPoint), false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.cls->IsDerivedFrom(c.base), c.derived)
                << c.cls->m_lpszClassName << " from " << c.base->m_lpszClassName;
    };
    check("copies not registered");
    // The derived class is registered before the copy of its base, so the order within the other
    // library does not matter either.
    CRuntimeClass::Register(&g_square_on_copy);
    CRuntimeClass::Register(&g_shape_copy);
    CRuntimeClass::Register(&g_point_copy);
    check("copies registered after the first library's classes");
    // The first library keeps the names.
    EXPECT_EQ(CRuntimeClass::FromName("ArShape"), RUNTIME_CLASS(ArShape));
    // This name was not taken, so its registration holds, unlike those of the two copies whose
    // names already belonged to classes here.
    EXPECT_EQ(CRuntimeClass::FromName("ArSquareOnCopy"), &g_square_on_copy);
}

}  // namespace
