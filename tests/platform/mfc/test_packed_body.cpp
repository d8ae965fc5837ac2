// A file packed behind its plain head reads back as the plain file it stands
// for, through an archive as the model file reads it, and packs to the same
// bytes on any number of threads; damaged or cut files are refused with a
// CString, never read as good; a write that fails comes through.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "packed_body.h"

namespace {

// A head of texts and a body of many alike records, as a model file has.
struct Written {
    std::string file;   // as stored
    std::string plain;  // the same archive unpacked
};

void write_records(CArchive& ar, int records) {
    for (int k = 0; k < records; ++k) {
        ar << static_cast<int32_t>(k) << 1.5 * k << CString("NG: torsion") << static_cast<long long>(k % 7);
    }
}

Written written(int records, size_t block = CPackingFile::kBlockBytes) {
    Written w;
    {
        CMemFile out;
        CPackingFile packing(out, block);
        CArchive ar(&packing, CArchive::store);
        ar << CString("head") << static_cast<int32_t>(records);
        ar.Flush();
        packing.start_packing();
        write_records(ar, records);
        ar.Close();
        packing.finish();
        w.file = out.Detach();
    }
    CMemFile plain;
    {
        CArchive ar(&plain, CArchive::store);
        ar << CString("head") << static_cast<int32_t>(records);
        write_records(ar, records);
        ar.Close();
    }
    w.plain = plain.Detach();
    return w;
}

// Reads the file back through the unpacking as an archive: whether the
// records are those written. Throws what the reading throws.
bool read_back(const std::string& bytes) {
    CMemFile in(bytes);
    uint64_t head = 0, body = 0;
    if (!CUnpackingFile::find_trailer(in, head, body)) throw CString("no trailer");
    CUnpackingFile unpacking(in, head, body);
    bool same = true;
    {
        CArchive ar(&unpacking, CArchive::load);
        CString text;
        int32_t records = 0;
        ar >> text >> records;
        same = text == "head";
        for (int k = 0; k < records; ++k) {
            int32_t i = 0;
            double x = 0;
            CString message;
            long long m = 0;
            ar >> i >> x >> message >> m;
            same = same && i == k && x == 1.5 * k && message == "NG: torsion" && m == k % 7;
        }
        ar.Close();
    }
    unpacking.check_end();
    return same;
}

// VORN_READ_THREADS set while it lives, put back after.
class ReadThreads {
public:
    explicit ReadThreads(const char* threads) {
        if (const char* old = std::getenv("VORN_READ_THREADS")) m_old = old;
        setenv("VORN_READ_THREADS", threads, 1);
    }
    ~ReadThreads() {
        if (m_old.empty())
            unsetenv("VORN_READ_THREADS");
        else
            setenv("VORN_READ_THREADS", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

// head plain, then body packed in blocks of `block` bytes on `threads`.
std::string packed(const std::string& head, const std::string& body, size_t block, const char* threads) {
    ReadThreads set(threads);
    CMemFile out;
    CPackingFile packing(out, block);
    packing.Write(head.data(), static_cast<UINT>(head.size()));
    packing.start_packing();
    // In pieces of uneven sizes, as an archive's flushes come.
    for (size_t at = 0, piece = 1; at < body.size(); at += piece, piece = piece * 3 % 7919 + 1)
        packing.Write(body.data() + at, static_cast<UINT>(std::min(piece, body.size() - at)));
    packing.finish();
    return out.Detach();
}

// The plain file a packed one stands for; throws what the unpacking throws.
std::string unpacked(const std::string& bytes) {
    CMemFile in(bytes);
    uint64_t head = 0, body = 0;
    if (!CUnpackingFile::find_trailer(in, head, body)) throw CString("no trailer");
    CUnpackingFile unpacking(in, head, body);
    std::string plain(head + body, '\0');
    if (unpacking.Read(plain.data(), static_cast<UINT>(plain.size())) != plain.size()) throw CString("short");
    unpacking.check_end();
    return plain;
}

// Records of a few kinds with numbers that change: deflates, but not to
// nothing, and repeats reach over the blocks' ends.
std::string records_text(size_t size) {
    std::mt19937 random(77);
    std::string text;
    while (text.size() < size) {
        text += "B" + std::to_string(random() % 400) + " 4-#8 " + std::to_string(random() % 1000) + " NG: torsion;";
    }
    text.resize(size);
    return text;
}

// A disk that fills up: writes past `room` bytes throw as the model file's
// writer does.
class FillingFile : public CMemFile {
public:
    explicit FillingFile(size_t room) : m_room(room) {}
    void Write(const void* buf, UINT count) override {
        if (data().size() + count > m_room) throw CString("disk full");
        CMemFile::Write(buf, count);
    }

private:
    size_t m_room;
};

}  // namespace

TEST(PackedBody, ABodyOfManyBlocksIsOneStreamAndTheSameOnAnyThreads) {
    const size_t block = 4096, batch = 16 * block;
    const std::string head = "head";
    const struct {
        const char* what;
        size_t block;
        size_t size;
    } cases[] = {
        {"no body", block, 0},
        {"one byte", block, 1},
        {"exactly one block", block, block},
        {"one block and a byte", block, block + 1},
        {"exactly one batch", block, batch},
        {"one batch and a byte", block, batch + 1},
        {"several batches and a part block", block, 5 * batch + 3 * block + 17},
        {"blocks smaller than the dictionary", 1000, 50000},
        {"blocks of the file's size", CPackingFile::kBlockBytes, 2 * CPackingFile::kBlockBytes + 12345},
    };
    for (const auto& c : cases) {
        const std::string body = records_text(c.size);
        const std::string one = packed(head, body, c.block, "1");
        EXPECT_EQ(packed(head, body, c.block, "4"), one) << c.what;
        // The unpacking reads one zlib stream, its checksum included.
        EXPECT_EQ(unpacked(one), head + body) << c.what;
    }
}

TEST(PackedBody, EachBlockLooksBackIntoTheBlocksBefore) {
    // A pattern of 3000 bytes repeated over 64 blocks: each block finds
    // it in the bytes before it, so the body packs to about one pattern.
    std::mt19937 random(8);
    std::string pattern(3000, '\0');
    for (char& ch : pattern) ch = static_cast<char>(random());
    std::string body;
    while (body.size() < 64 * 4096) body += pattern;
    const std::string file = packed("", body, 4096, "4");
    EXPECT_LT(file.size(), pattern.size() + 64 * 64);
    EXPECT_EQ(unpacked(file), body);
}

TEST(PackedBody, AFailedWriteComesThroughWhereverItFalls) {
    // Several batches of small blocks on 4 threads: the disk fills up at
    // the head, at the stream's head, in a batch's blocks, at the last
    // block and at the trailer.
    ReadThreads set("4");
    const std::string body = records_text(5 * 16 * 4096 + 100);
    const std::string whole = packed("head", body, 4096, "4");
    for (const size_t room : {size_t(0), size_t(5), whole.size() / 2, whole.size() - 40, whole.size() - 1}) {
        FillingFile out(room);
        EXPECT_THROW(
            {
                CPackingFile packing(out, 4096);
                packing.Write("head", 4);
                packing.start_packing();
                for (size_t at = 0; at < body.size(); at += 65536)
                    packing.Write(body.data() + at, static_cast<UINT>(std::min<size_t>(65536, body.size() - at)));
                packing.finish();
            },
            CString)
            << room;
    }
}

TEST(PackedBody, ReadsBackAsThePlainFileAndIsAFractionOfIt) {
    const Written w = written(20000);
    // The head is plain, as a reader of the head alone sees it.
    ASSERT_EQ(w.file.substr(0, 9), w.plain.substr(0, 9));
    EXPECT_LT(w.file.size() * 5, w.plain.size());
    EXPECT_TRUE(read_back(w.file));
    // The unpacking shows the plain file's length, so an archive checks its
    // counts against the plain bytes left.
    CMemFile in(w.file);
    uint64_t head = 0, body = 0;
    ASSERT_TRUE(CUnpackingFile::find_trailer(in, head, body));
    EXPECT_EQ(head + body, w.plain.size());
    CUnpackingFile unpacking(in, head, body);
    EXPECT_EQ(unpacking.GetLength(), w.plain.size());
    std::string all(w.plain.size(), '\0');
    EXPECT_EQ(unpacking.Read(all.data(), static_cast<UINT>(all.size())), all.size());
    EXPECT_EQ(all, w.plain);
    EXPECT_NO_THROW(unpacking.check_end());
}

TEST(PackedBody, AnEmptyBodyAndAPlainFileWithoutTrailer) {
    const Written w = written(0);
    EXPECT_TRUE(read_back(w.file));
    // A plain file has no trailer: it is read as it is.
    CMemFile plain(w.plain);
    uint64_t head = 0, body = 0;
    EXPECT_FALSE(CUnpackingFile::find_trailer(plain, head, body));
    EXPECT_EQ(plain.GetPosition(), 0u);
}

TEST(PackedBody, DamagedOrCutFilesAreRefused) {
    // One block, and many small ones (a damaged byte then lies in a block
    // far from the stream's end).
    for (const size_t block : {CPackingFile::kBlockBytes, size_t(4096)}) {
        SCOPED_TRACE(block);
        const Written w = written(5000, block);
        const size_t n = w.file.size();
        auto flipped = [&](size_t at) {
            std::string bytes = w.file;
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
            return bytes;
        };
        auto with_sizes = [&](uint64_t head, uint64_t body) {
            std::string bytes = w.file;
            for (int i = 0; i < 8; ++i) {
                bytes[n - 24 + i] = static_cast<char>(head >> (8 * i));
                bytes[n - 16 + i] = static_cast<char>(body >> (8 * i));
            }
            return bytes;
        };
        CMemFile in(w.file);
        uint64_t head = 0, body = 0;
        ASSERT_TRUE(CUnpackingFile::find_trailer(in, head, body));
        const struct {
            const char* what;
            std::string bytes;
        } cases[] = {
            {"a byte of the packed body changed", flipped(head + (n - head) / 2)},
            {"the last byte of the stream changed (its checksum)", flipped(n - 25)},
            {"the body cut short, trailer kept", w.file.substr(0, head + (n - head) / 2) + w.file.substr(n - 24)},
            {"the stated body one byte longer", with_sizes(head, body + 1)},
            {"the stated body one byte shorter", with_sizes(head, body - 1)},
            {"a head beyond the file", with_sizes(n, body)},
            {"a body larger than the packed bytes can make", with_sizes(head, uint64_t(1) << 60)},
            {"bytes after the stream", w.file.substr(0, n - 24) + std::string("xx") + w.file.substr(n - 24)},
        };
        // Damaged bytes may read as other values before the stream's checksum
        // is met at its end: the file is refused all the same.
        for (const auto& c : cases) EXPECT_THROW(read_back(c.bytes), CString) << c.what;
        // A file cut anywhere loses its trailer: it is no packed file, and the
        // model file's reader then refuses its body as records.
        CMemFile cut(w.file.substr(0, n - 3));
        EXPECT_FALSE(CUnpackingFile::find_trailer(cut, head, body));
    }
}
