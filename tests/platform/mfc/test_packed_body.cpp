// A file packed behind its plain head reads back as the plain file it stands
// for, through an archive as the model file reads it, and packs to the same
// bytes on any number of threads; damaged or cut files are refused with a
// CString, never read as good; a write that fails comes through.
#include <gtest/gtest.h>
#include <zlib.h>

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

uint64_t le_at(const std::string& bytes, size_t at, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Where a packed file's parts lie: the head's end, the index's start, the
// packed bytes of each block, the trailer's start.
struct Layout {
    size_t head = 0;
    size_t index = 0;
    size_t trailer = 0;
    std::vector<uint32_t> blocks;
};

Layout layout_of(const std::string& file) {
    Layout at;
    const size_t n = file.size();
    at.trailer = n - 40;
    const auto blocks = static_cast<size_t>(le_at(file, n - 32, 8));
    at.head = static_cast<size_t>(le_at(file, n - 24, 8));
    at.index = at.trailer - 4 * blocks;
    for (size_t b = 0; b < blocks; ++b) at.blocks.push_back(static_cast<uint32_t>(le_at(file, at.index + 4 * b, 4)));
    return at;
}

// A file of the first packing (one zlib stream, no index) of the plain
// file, its first head bytes plain.
std::string first_packing(const std::string& plain, size_t head) {
    const std::string body = plain.substr(head);
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
              static_cast<uLong>(body.size()), Z_BEST_SPEED);
    stream.resize(size);
    std::string file = plain.substr(0, head) + stream;
    for (const uint64_t v : {uint64_t(head), uint64_t(body.size())})
        for (int i = 0; i < 8; ++i) file += static_cast<char>(v >> (8 * i));
    return file + "[packed]";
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
    const size_t block = 4096, batch = 8 * block;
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
        {"blocks of a thousand bytes", 1000, 50000},
        {"blocks of the file's size", CPackingFile::kBlockBytes, 2 * CPackingFile::kBlockBytes + 12345},
    };
    for (const auto& c : cases) {
        const std::string body = records_text(c.size);
        const std::string one = packed(head, body, c.block, "1");
        EXPECT_EQ(packed(head, body, c.block, "4"), one) << c.what;
        // The unpacking reads every block, and the stream's checksum.
        EXPECT_EQ(unpacked(one), head + body) << c.what;
    }
}

TEST(PackedBody, OneZlibStreamWhoseBlocksUnpackEachAlone) {
    // Several batches of blocks, and a pattern repeated over them that a
    // block could otherwise find in the blocks before it.
    std::mt19937 random(8);
    std::string pattern(3000, '\0');
    for (char& ch : pattern) ch = static_cast<char>(random());
    std::string body = records_text(3 * 16 * 4096 + 999);
    while (body.size() < 5 * 16 * 4096) body += pattern;
    const std::string file = packed("head", body, 4096, "4");
    const Layout at = layout_of(file);
    ASSERT_EQ(at.blocks.size(), (body.size() + 4095) / 4096);
    // Any zlib reader reads the body as one stream.
    const std::string stream = file.substr(at.head, at.index - at.head);
    std::string plain(body.size(), '\0');
    uLongf made = static_cast<uLongf>(plain.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &made, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(made, body.size());
    EXPECT_EQ(plain, body);
    // Each block, by the index, unpacks from its own bytes alone.
    size_t from = at.head + 2;
    for (size_t b = 0; b < at.blocks.size(); ++b) {
        z_stream z{};
        ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
        std::string block(4096, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + from));
        z.avail_in = at.blocks[b];
        z.next_out = reinterpret_cast<Bytef*>(block.data());
        z.avail_out = static_cast<uInt>(block.size());
        const int result = inflate(&z, Z_SYNC_FLUSH);
        EXPECT_TRUE(result == Z_OK || result == Z_STREAM_END) << b;
        EXPECT_EQ(z.avail_in, 0u) << b;
        block.resize(block.size() - z.avail_out);
        inflateEnd(&z);
        EXPECT_EQ(block, body.substr(b * 4096, 4096)) << b;
        from += at.blocks[b];
    }
    EXPECT_EQ(from + 4, at.index);
    EXPECT_EQ(unpacked(file), "head" + body);
}

TEST(PackedBody, FilesOfTheFirstPackingStillRead) {
    // One stream without an index, and an empty body.
    for (const int records : {5000, 0}) {
        const Written w = written(records);
        EXPECT_TRUE(read_back(first_packing(w.plain, 9))) << records;
        EXPECT_EQ(unpacked(first_packing(w.plain, 9)), w.plain) << records;
    }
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
    // One block, many small ones (a damaged byte then lies in a block far
    // from the stream's end), and a file of the first packing.
    const struct {
        const char* what;
        size_t block;
        bool first;
    } kinds[] = {{"one block", CPackingFile::kBlockBytes, false},
                 {"blocks of 4096 bytes", 4096, false},
                 {"the first packing", CPackingFile::kBlockBytes, true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const Written w = written(5000, kind.block);
        const std::string file = kind.first ? first_packing(w.plain, 9) : w.file;
        const size_t n = file.size();
        // The stream's end: the index's start, or the trailer's.
        const size_t tail = kind.first ? 24 : n - layout_of(file).index;
        const size_t end = n - tail;
        auto flipped = [&](size_t at) {
            std::string bytes = file;
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
            return bytes;
        };
        auto with = [&](size_t at, uint64_t v, int size) {
            std::string bytes = file;
            for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
            return bytes;
        };
        CMemFile in(file);
        uint64_t head = 0, body = 0;
        ASSERT_TRUE(CUnpackingFile::find_trailer(in, head, body));
        std::vector<std::pair<const char*, std::string>> cases = {
            {"a byte of the packed body changed", flipped(head + (end - head) / 2)},
            {"the last byte of the stream changed (its checksum)", flipped(end - 1)},
            {"the body cut short, index and trailer kept", file.substr(0, head + (end - head) / 2) + file.substr(end)},
            {"the stated body one byte longer", with(n - 16, body + 1, 8)},
            {"the stated body one byte shorter", with(n - 16, body - 1, 8)},
            {"a head beyond the file", with(n - 24, n, 8)},
            {"a body larger than the packed bytes can make", with(n - 16, uint64_t(1) << 60, 8)},
            {"bytes after the stream", file.substr(0, end) + std::string("xx") + file.substr(end)},
        };
        if (!kind.first) {
            const Layout at = layout_of(file);
            cases.insert(cases.end(), {
                {"a block's packed bytes one more", with(at.index, at.blocks[0] + 1, 4)},
                {"a block's packed bytes zero", with(at.index, 0, 4)},
                {"the block size doubled", with(n - 40, 2 * kind.block, 8)},
                {"the block size zero", with(n - 40, 0, 8)},
                {"one block more", with(n - 32, at.blocks.size() + 1, 8)},
                {"blocks beyond the file", with(n - 32, uint64_t(1) << 61, 8)},
            });
            // Two blocks' sizes moved by a byte: the sum holds, the blocks
            // no longer end where they did.
            if (at.blocks.size() > 1)
                cases.emplace_back("a byte moved from a block to the next",
                                   with(at.index + 4, at.blocks[1] + 1, 4).replace(at.index, 4, with(at.index, at.blocks[0] - 1, 4).substr(at.index, 4)));
        }
        // Damaged bytes may read as other values before the stream's checksum
        // is met at its end: the file is refused all the same.
        for (const auto& c : cases) EXPECT_THROW(read_back(c.second), CString) << c.first;
        // A file cut anywhere loses its trailer: it is no packed file, and the
        // model file's reader then refuses its body as records.
        CMemFile cut(file.substr(0, n - 3));
        EXPECT_FALSE(CUnpackingFile::find_trailer(cut, head, body));
    }
}
