#include "packed_body.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

#include "reading_threads.h"

namespace {

constexpr char kMark[8] = {'[', 'p', 'a', 'c', 'k', 'e', 'd', ']'};
constexpr uint64_t kTrailerBytes = 24;
// Deflate makes no more than about 1032 bytes of one.
constexpr uint64_t kMostBytesPerPacked = 1100;
constexpr size_t kChunk = 256 * 1024;

void put_le(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t get_le(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

// ---- packing -------------------------------------------------------------------------

namespace {

// Deflate looks back 32 KB: a block's dictionary.
constexpr size_t kDictionaryBytes = 32 * 1024;
// Blocks deflated side by side at a time: a few for each thread.
constexpr size_t kBatchBlocks = 16;
// Under this many blocks a batch is deflated on the calling thread.
constexpr size_t kFewBlocks = 8;
// The zlib stream's head: deflate, 32 KB window, the fastest level, no
// dictionary of its own.
constexpr unsigned char kZlibHead[2] = {0x78, 0x01};

}  // namespace

// One block's deflated bytes and the Adler-32 of its bytes.
struct CPackingFile::Block {
    std::unique_ptr<unsigned char[]> out;
    size_t room = 0;
    size_t made = 0;
    unsigned long adler = 1;
};

// A raw deflate stream that a thread reuses for block after block.
struct CPackingFile::Deflater {
    z_stream z{};
    bool started = false;
    ~Deflater() {
        if (started) deflateEnd(&z);
    }
    void start() {
        // The fastest level: most of the ratio for a fraction of the time.
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw CString("NG: cannot start packing the file");
        started = true;
    }
    // Deflates count bytes at p with the dictionary bytes before them.
    void pack(const unsigned char* p, size_t count, size_t dictionary, bool last, Block& block) {
        if (!started) start();
        if (deflateReset(&z) != Z_OK) throw CString("NG: packing the file failed");
        if (dictionary > 0 && deflateSetDictionary(&z, p - dictionary, static_cast<uInt>(dictionary)) != Z_OK)
            throw CString("NG: packing the file failed");
        // A sync flush adds its empty stored block (5 bytes) and the bits
        // that end the last code.
        const size_t bound = deflateBound(&z, static_cast<uLong>(count)) + 16;
        if (block.room < bound) {
            block.out.reset(new unsigned char[bound]);
            block.room = bound;
        }
        z.next_in = const_cast<Bytef*>(p);
        z.avail_in = static_cast<uInt>(count);
        block.made = 0;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            z.next_out = block.out.get() + block.made;
            z.avail_out = static_cast<uInt>(block.room - block.made);
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) throw CString("NG: packing the file failed");
            block.made = block.room - z.avail_out;
            const bool done = last ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
            if (done) break;
            // Not expected within the bound: more room, the same flush.
            std::unique_ptr<unsigned char[]> more(new unsigned char[2 * block.room]);
            std::memcpy(more.get(), block.out.get(), block.made);
            block.out = std::move(more);
            block.room *= 2;
        }
        block.adler = adler32(1, p, static_cast<uInt>(count));
    }
};

CPackingFile::CPackingFile(CFile& out, size_t block_bytes)
    : m_out(out),
      m_block_bytes(std::clamp<size_t>(block_bytes, 1, kBlockBytes)),
      m_batch_bytes(kBatchBlocks * m_block_bytes) {}

CPackingFile::~CPackingFile() = default;

void CPackingFile::start_packing() {
    if (m_packing) return;
    m_bytes.resize(kDictionaryBytes + m_batch_bytes);
    m_blocks.resize(kBatchBlocks);
    m_out.Write(kZlibHead, sizeof kZlibHead);
    m_packing = true;
}

void CPackingFile::pack_batch(bool last) {
    unsigned char* const batch = m_bytes.data() + kDictionaryBytes;
    // The last batch has at least one block, empty when the body is.
    const size_t blocks = std::max<size_t>((m_filled + m_block_bytes - 1) / m_block_bytes, 1);
    const size_t threads = std::min(vorn::reading_threads(blocks, kFewBlocks), blocks);
    while (m_deflaters.size() < threads) m_deflaters.push_back(std::make_unique<Deflater>());
    // Each thread takes the next block not yet taken.
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t t) {
        Deflater& deflater = *m_deflaters[t];
        for (size_t b = next++; b < blocks; b = next++) {
            const size_t from = b * m_block_bytes;
            const size_t count = std::min(m_block_bytes, m_filled - from);
            const size_t dictionary = std::min(kDictionaryBytes, m_kept + from);
            deflater.pack(batch + from, count, dictionary, last && b + 1 == blocks, m_blocks[b]);
        }
    });
    for (size_t b = 0; b < blocks; ++b) {
        const Block& block = m_blocks[b];
        const size_t count = std::min(m_block_bytes, m_filled - b * m_block_bytes);
        m_adler = adler32_combine(m_adler, block.adler, static_cast<z_off_t>(count));
        m_out.Write(block.out.get(), static_cast<UINT>(block.made));
    }
    // The batch's last 32 KB are the next batch's dictionary.
    const size_t keep = std::min(kDictionaryBytes, m_kept + m_filled);
    std::memmove(batch - keep, batch + m_filled - keep, keep);
    m_kept = keep;
    m_filled = 0;
}

void CPackingFile::Write(const void* buf, UINT count) {
    if (m_finished) throw CString("NG: the packed file is finished");
    if (!m_packing) {
        m_out.Write(buf, count);
        m_head += count;
        return;
    }
    const auto* p = static_cast<const unsigned char*>(buf);
    size_t left = count;
    while (left > 0) {
        // A full batch is packed only once a byte follows it: the body's
        // last block, whatever the batches, is the one that ends the stream.
        if (m_filled == m_batch_bytes) pack_batch(false);
        const size_t step = std::min(left, m_batch_bytes - m_filled);
        std::memcpy(m_bytes.data() + kDictionaryBytes + m_filled, p, step);
        m_filled += step;
        m_body += step;
        p += step;
        left -= step;
    }
}

void CPackingFile::finish() {
    if (m_finished) return;
    if (!m_packing) start_packing();
    pack_batch(true);
    unsigned char tail[4 + kTrailerBytes];
    for (int i = 0; i < 4; ++i) tail[i] = static_cast<unsigned char>(m_adler >> (8 * (3 - i)));
    put_le(tail + 4, m_head);
    put_le(tail + 12, m_body);
    std::memcpy(tail + 20, kMark, sizeof kMark);
    m_out.Write(tail, static_cast<UINT>(sizeof tail));
    m_finished = true;
    // The batch's bytes are not needed again.
    std::vector<unsigned char>().swap(m_bytes);
    m_blocks.clear();
    m_deflaters.clear();
}

UINT CPackingFile::Read(void*, UINT) { throw CString("NG: a file being written is not read"); }

ULONGLONG CPackingFile::Seek(LONGLONG, UINT) { throw CString("NG: a packed file is written in one pass"); }

// ---- unpacking -----------------------------------------------------------------------

struct CUnpackingFile::Stream {
    z_stream z{};
};

bool CUnpackingFile::find_trailer(CFile& file, uint64_t& head, uint64_t& body) {
    const ULONGLONG length = file.GetLength();
    if (length < kTrailerBytes) return false;
    unsigned char trailer[kTrailerBytes];
    file.Seek(static_cast<LONGLONG>(length - kTrailerBytes), CFile::begin);
    const UINT got = file.Read(trailer, static_cast<UINT>(kTrailerBytes));
    file.Seek(0, CFile::begin);
    if (got != kTrailerBytes || std::memcmp(trailer + 16, kMark, sizeof kMark) != 0) return false;
    head = get_le(trailer);
    body = get_le(trailer + 8);
    if (head >= length - kTrailerBytes) throw CString("NG: the packed file's head is larger than the file");
    const uint64_t packed = length - kTrailerBytes - head;
    if (body / kMostBytesPerPacked > packed) throw CString("NG: the packed file's size is not possible for its bytes");
    return true;
}

CUnpackingFile::CUnpackingFile(CFile& in, uint64_t head, uint64_t body)
    : m_in(in), m_stream(std::make_unique<Stream>()), m_head(head), m_body(body) {
    m_packed_left = in.GetLength() - kTrailerBytes - head;
    if (inflateInit(&m_stream->z) != Z_OK) throw CString("NG: cannot start unpacking the file");
    m_input.resize(kChunk);
}

CUnpackingFile::~CUnpackingFile() { inflateEnd(&m_stream->z); }

UINT CUnpackingFile::read_body(void* buf, UINT count) {
    z_stream& z = m_stream->z;
    z.next_out = static_cast<Bytef*>(buf);
    z.avail_out = count;
    while (z.avail_out > 0 && !m_ended) {
        if (z.avail_in == 0) {
            if (m_packed_left == 0) throw CString("NG: the packed file ends early");
            const auto want = static_cast<UINT>(std::min<uint64_t>(m_packed_left, m_input.size()));
            const UINT got = m_in.Read(m_input.data(), want);
            if (got == 0) throw CString("NG: the packed file ends early");
            m_packed_left -= got;
            z.next_in = m_input.data();
            z.avail_in = got;
        }
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_ended = true;
        } else if (result != Z_OK) {
            throw CString("NG: the packed file is damaged (") + (z.msg ? z.msg : "unpacking failed") + ")";
        }
    }
    const UINT made = count - z.avail_out;
    m_unpacked += made;
    if (m_unpacked > m_body) throw CString("NG: the packed file holds more than its trailer says");
    return made;
}

UINT CUnpackingFile::Read(void* buf, UINT count) {
    if (m_moved_back) throw CString("NG: a packed file is read in one pass");
    auto* out = static_cast<unsigned char*>(buf);
    UINT done = 0;
    if (m_position < m_head) {
        const auto want = static_cast<UINT>(std::min<uint64_t>(count, m_head - m_position));
        const UINT got = m_in.Read(out, want);
        m_position += got;
        done += got;
        if (got < want) return done;
    }
    const uint64_t left = m_head + m_body - m_position;
    const auto want = static_cast<UINT>(std::min<uint64_t>(count - done, left));
    if (want == 0) return done;
    const UINT got = read_body(out + done, want);
    if (got < want) throw CString("NG: the packed file ends before its stated size");
    m_position += got;
    return done + got;
}

ULONGLONG CUnpackingFile::Seek(LONGLONG offset, UINT from) {
    const auto base = static_cast<LONGLONG>(from == CFile::begin ? 0 : from == CFile::current ? m_position : GetLength());
    const LONGLONG target = base + offset;
    if (target < 0) throw CString("NG: seek before the start of the file");
    const auto to = static_cast<uint64_t>(target);
    if (to < m_position) {
        m_moved_back = true;
        m_position = to;
        return m_position;
    }
    unsigned char skip[4096];
    while (m_position < to && !m_moved_back) {
        const auto step = static_cast<UINT>(std::min<uint64_t>(sizeof skip, to - m_position));
        if (Read(skip, step) == 0) break;
    }
    return m_position;
}

void CUnpackingFile::Write(const void*, UINT) { throw CString("NG: a packed file is not written in place"); }

void CUnpackingFile::check_end() {
    unsigned char rest[4096];
    while (!m_ended) {
        if (m_unpacked >= m_body) {
            // The stream must end here: no byte more.
            unsigned char one;
            if (read_body(&one, 1) != 0 || !m_ended) throw CString("NG: the packed file holds more than its trailer says");
            break;
        }
        read_body(rest, static_cast<UINT>(std::min<uint64_t>(sizeof rest, m_body - m_unpacked)));
    }
    if (m_unpacked != m_body) throw CString("NG: the packed file ends before its stated size");
    if (m_packed_left != 0 || m_stream->z.avail_in != 0) throw CString("NG: the packed file has bytes after its body");
}
