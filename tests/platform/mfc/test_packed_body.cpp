// A file packed behind its plain head reads back as the plain file it stands
// for, through an archive as the model file reads it; damaged or cut files
// are refused with a CString, never read as good.
#include <gtest/gtest.h>

#include <cstdint>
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

Written written(int records) {
    Written w;
    {
        CMemFile out;
        CPackingFile packing(out);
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

}  // namespace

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
    const Written w = written(5000);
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
