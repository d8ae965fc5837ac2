#include "packed_body.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include "reading_threads.h"

namespace {

// The first packing's trailer: head, body, mark.
constexpr char kMark[8] = {'[', 'p', 'a', 'c', 'k', 'e', 'd', ']'};
constexpr uint64_t kTrailerBytes = 24;
// With an index: block bytes, blocks, head, body, mark; the index before it.
constexpr char kBlocksMark[8] = {'[', 'b', 'l', 'o', 'c', 'k', 's', ']'};
constexpr uint64_t kBlocksTrailerBytes = 40;
constexpr uint64_t kIndexEntryBytes = 4;
// The zlib stream's head and its Adler-32.
constexpr uint64_t kZlibHeadBytes = 2;
constexpr uint64_t kAdlerBytes = 4;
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

// Blocks deflated side by side at a time: one for each thread. A batch is
// deflated while the next is written (two batches in memory).
constexpr size_t kBatchBlocks = 8;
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
    // Deflates count bytes at p, on their own.
    void pack(const unsigned char* p, size_t count, bool last, Block& block) {
        if (!started) start();
        if (deflateReset(&z) != Z_OK) throw CString("NG: packing the file failed");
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

CPackingFile::~CPackingFile() {
    // A write that failed meanwhile leaves the batch being deflated: its
    // bytes are not wanted.
    if (m_packer.joinable()) m_packer.join();
}

void CPackingFile::start_packing() {
    if (m_packing) return;
    for (Batch& b : m_batches) {
        b.bytes.resize(m_batch_bytes);
        b.blocks.resize(kBatchBlocks);
    }
    m_out.Write(kZlibHead, sizeof kZlibHead);
    m_packing = true;
}

void CPackingFile::deflate_batch(Batch& batch, bool last) {
    // The last batch has at least one block, empty when the body is.
    const size_t blocks = std::max<size_t>((batch.filled + m_block_bytes - 1) / m_block_bytes, 1);
    const size_t threads = std::min(vorn::reading_threads(blocks, kFewBlocks), blocks);
    while (m_deflaters.size() < threads) m_deflaters.push_back(std::make_unique<Deflater>());
    // Each thread takes the next block not yet taken.
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t t) {
        Deflater& deflater = *m_deflaters[t];
        for (size_t b = next++; b < blocks; b = next++) {
            const size_t from = b * m_block_bytes;
            const size_t count = std::min(m_block_bytes, batch.filled - from);
            deflater.pack(batch.bytes.data() + from, count, last && b + 1 == blocks, batch.blocks[b]);
        }
    });
    batch.deflated = blocks;
}

void CPackingFile::write_out(Batch& batch) {
    for (size_t b = 0; b < batch.deflated; ++b) {
        const Block& block = batch.blocks[b];
        const size_t count = std::min(m_block_bytes, batch.filled - b * m_block_bytes);
        m_adler = adler32_combine(m_adler, block.adler, static_cast<z_off_t>(count));
        m_out.Write(block.out.get(), static_cast<UINT>(block.made));
        m_index.push_back(static_cast<uint32_t>(block.made));
    }
    batch.filled = 0;
    batch.deflated = 0;
}

void CPackingFile::write_deflated() {
    if (!m_packer.joinable()) return;
    m_packer.join();
    Batch& done = m_batches[1 - m_filling];
    if (m_failed) {
        const std::exception_ptr failed = m_failed;
        m_failed = nullptr;
        done.filled = 0;
        std::rethrow_exception(failed);
    }
    write_out(done);
}

void CPackingFile::pack_batch(bool last) {
    // The batch deflated meanwhile is written first, in the order of the
    // body.
    write_deflated();
    Batch& batch = m_batches[m_filling];
    if (last) {
        deflate_batch(batch, true);
        write_out(batch);
        return;
    }
    // A full batch with more to come: deflated on a thread of its own (its
    // blocks side by side on the pool) while the next batch is filled.
    m_filling = 1 - m_filling;
    m_packer = std::thread([this, &batch] {
        try {
            deflate_batch(batch, false);
        } catch (...) {
            m_failed = std::current_exception();
        }
    });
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
        Batch& batch = m_batches[m_filling];
        if (batch.filled == m_batch_bytes) {
            pack_batch(false);
            continue;
        }
        const size_t step = std::min(left, m_batch_bytes - batch.filled);
        std::memcpy(batch.bytes.data() + batch.filled, p, step);
        batch.filled += step;
        m_body += step;
        p += step;
        left -= step;
    }
}

void CPackingFile::finish() {
    if (m_finished) return;
    if (!m_packing) start_packing();
    pack_batch(true);
    std::vector<unsigned char> tail(kAdlerBytes + kIndexEntryBytes * m_index.size() + kBlocksTrailerBytes);
    unsigned char* at = tail.data();
    for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>(m_adler >> (8 * (3 - i)));
    for (const uint32_t packed : m_index)
        for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>(packed >> (8 * i));
    put_le(at, m_block_bytes);
    put_le(at + 8, m_index.size());
    put_le(at + 16, m_head);
    put_le(at + 24, m_body);
    std::memcpy(at + 32, kBlocksMark, sizeof kBlocksMark);
    m_out.Write(tail.data(), static_cast<UINT>(tail.size()));
    m_finished = true;
    // The batches' bytes are not needed again.
    for (Batch& b : m_batches) b = Batch();
    m_deflaters.clear();
}

UINT CPackingFile::Read(void*, UINT) { throw CString("NG: a file being written is not read"); }

ULONGLONG CPackingFile::Seek(LONGLONG, UINT) { throw CString("NG: a packed file is written in one pass"); }

// ---- unpacking -----------------------------------------------------------------------

struct CUnpackingFile::Stream {
    z_stream z{};
};

// A body with an index, unpacked a block at a time.
struct CUnpackingFile::Blocks {
    uint64_t block_bytes = 0;
    std::vector<uint32_t> index;
    size_t next = 0;  // the next block to unpack
    bool head_read = false;
    uint32_t adler = 1;
    // The block unpacked last, read up to at.
    std::vector<unsigned char> unpacked;
    size_t made = 0;
    size_t at = 0;
    // A block's packed bytes, two more for the end added to it.
    std::vector<unsigned char> packed;
    libdeflate_decompressor* decompressor = nullptr;
    ~Blocks() {
        if (decompressor) libdeflate_free_decompressor(decompressor);
    }
};

namespace {

// The trailer and index of a file with an index (none: blocks empty).
struct Trailer {
    uint64_t head = 0;
    uint64_t body = 0;
    uint64_t block_bytes = 0;
    uint64_t blocks = 0;
    uint64_t tail = kTrailerBytes;  // trailer and index bytes
};

// Reads the trailer of file, of either kind; false when it has none. Its
// position is left where it was not: callers put it back.
bool read_trailer(CFile& file, Trailer& t) {
    const ULONGLONG length = file.GetLength();
    if (length < kTrailerBytes) return false;
    unsigned char mark[sizeof kMark];
    file.Seek(static_cast<LONGLONG>(length - sizeof mark), CFile::begin);
    if (file.Read(mark, sizeof mark) != sizeof mark) return false;
    if (std::memcmp(mark, kMark, sizeof kMark) == 0) {
        unsigned char sizes[16];
        file.Seek(static_cast<LONGLONG>(length - kTrailerBytes), CFile::begin);
        if (file.Read(sizes, sizeof sizes) != sizeof sizes) return false;
        t.head = get_le(sizes);
        t.body = get_le(sizes + 8);
        t.tail = kTrailerBytes;
    } else if (std::memcmp(mark, kBlocksMark, sizeof kBlocksMark) == 0) {
        if (length < kBlocksTrailerBytes) return false;
        unsigned char sizes[32];
        file.Seek(static_cast<LONGLONG>(length - kBlocksTrailerBytes), CFile::begin);
        if (file.Read(sizes, sizeof sizes) != sizeof sizes) return false;
        t.block_bytes = get_le(sizes);
        t.blocks = get_le(sizes + 8);
        t.head = get_le(sizes + 16);
        t.body = get_le(sizes + 24);
        // A block as the writer makes it, and as many as the body needs (an
        // empty body has one, empty).
        if (t.block_bytes == 0 || t.block_bytes > CPackingFile::kBlockBytes)
            throw CString("NG: the packed file's block size is not possible");
        if (t.blocks != std::max<uint64_t>(1, (t.body + t.block_bytes - 1) / t.block_bytes))
            throw CString("NG: the packed file's blocks do not make its size");
        if (t.blocks > (length - kBlocksTrailerBytes) / kIndexEntryBytes)
            throw CString("NG: the packed file's index is larger than the file");
        t.tail = kBlocksTrailerBytes + kIndexEntryBytes * t.blocks;
    } else {
        return false;
    }
    if (t.head >= length - t.tail) throw CString("NG: the packed file's head is larger than the file");
    const uint64_t packed = length - t.tail - t.head;
    if (t.body / kMostBytesPerPacked > packed) throw CString("NG: the packed file's size is not possible for its bytes");
    return true;
}

}  // namespace

bool CUnpackingFile::find_trailer(CFile& file, uint64_t& head, uint64_t& body) {
    Trailer t;
    bool found = false;
    try {
        found = read_trailer(file, t);
    } catch (...) {
        file.Seek(0, CFile::begin);
        throw;
    }
    file.Seek(0, CFile::begin);
    if (!found) return false;
    head = t.head;
    body = t.body;
    return true;
}

CUnpackingFile::CUnpackingFile(CFile& in, uint64_t head, uint64_t body)
    : m_in(in), m_stream(std::make_unique<Stream>()), m_head(head), m_body(body) {
    Trailer t;
    const bool found = read_trailer(in, t);
    if (!found || t.head != head || t.body != body) {
        in.Seek(0, CFile::begin);
        throw CString("NG: the packed file's trailer is not the one found");
    }
    m_packed_left = in.GetLength() - t.tail - head;
    if (t.blocks > 0) {
        // The index, each block's packed bytes: with the zlib head and the
        // checksum they make the packed body.
        auto blocks = std::make_unique<Blocks>();
        blocks->block_bytes = t.block_bytes;
        std::vector<unsigned char> index(kIndexEntryBytes * t.blocks);
        in.Seek(static_cast<LONGLONG>(in.GetLength() - t.tail), CFile::begin);
        if (in.Read(index.data(), static_cast<UINT>(index.size())) != index.size()) {
            in.Seek(0, CFile::begin);
            throw CString("NG: the packed file's index is cut short");
        }
        in.Seek(0, CFile::begin);
        uint64_t sum = kZlibHeadBytes + kAdlerBytes;
        blocks->index.resize(t.blocks);
        uint32_t largest = 0;
        for (size_t b = 0; b < t.blocks; ++b) {
            const unsigned char* p = index.data() + kIndexEntryBytes * b;
            const uint32_t packed = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            blocks->index[b] = packed;
            largest = std::max(largest, packed);
            sum += packed;
        }
        if (sum != m_packed_left) throw CString("NG: the packed file's index does not make its packed bytes");
        blocks->decompressor = libdeflate_alloc_decompressor();
        if (!blocks->decompressor) throw CString("NG: cannot start unpacking the file");
        blocks->unpacked.resize(static_cast<size_t>(std::min(t.block_bytes, std::max<uint64_t>(body, 1))));
        blocks->packed.resize(size_t(largest) + 2);
        m_blocks = std::move(blocks);
    } else {
        in.Seek(0, CFile::begin);
        if (inflateInit(&m_stream->z) != Z_OK) throw CString("NG: cannot start unpacking the file");
        m_input.resize(kChunk);
    }
}

CUnpackingFile::~CUnpackingFile() {
    if (!m_blocks) inflateEnd(&m_stream->z);
}

void CUnpackingFile::read_packed(void* buf, size_t count) {
    if (count > m_packed_left) throw CString("NG: the packed file ends early");
    auto* out = static_cast<unsigned char*>(buf);
    while (count > 0) {
        const auto want = static_cast<UINT>(std::min<size_t>(count, size_t(1) << 30));
        const UINT got = m_in.Read(out, want);
        if (got == 0) throw CString("NG: the packed file ends early");
        m_packed_left -= got;
        out += got;
        count -= got;
    }
}

void CUnpackingFile::unpack_block() {
    Blocks& b = *m_blocks;
    if (!b.head_read) {
        // A zlib head: deflate, a window of at most 32 KB, no dictionary.
        unsigned char head[kZlibHeadBytes];
        read_packed(head, sizeof head);
        if ((head[0] & 0x0F) != 8 || (head[0] >> 4) > 7 || (head[1] & 0x20) != 0 || ((head[0] << 8) | head[1]) % 31 != 0)
            throw CString("NG: the packed file is damaged (not a zlib stream)");
        b.head_read = true;
    }
    const size_t k = b.next;
    const bool last = k + 1 == b.index.size();
    const uint64_t from = k * b.block_bytes;
    const auto expected = static_cast<size_t>(std::min<uint64_t>(b.block_bytes, m_body - std::min(m_body, from)));
    const size_t packed = b.index[k];
    read_packed(b.packed.data(), packed);
    // A block but the last ends on an empty stored block that does not end
    // the stream: a last empty block of fixed codes (03 00) closes it for an
    // unpacking that reads a whole stream.
    size_t given = packed;
    if (!last) {
        b.packed[given++] = 0x03;
        b.packed[given++] = 0x00;
    }
    size_t used = 0, made = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(b.decompressor, b.packed.data(), given,
                                                                      b.unpacked.data(), expected, &used, &made);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) throw CString("NG: the packed file holds more than its trailer says");
    if (result != LIBDEFLATE_SUCCESS || used != given)
        throw CString("NG: the packed file is damaged (a block does not unpack)");
    if (made != expected) throw CString("NG: the packed file ends before its stated size");
    b.adler = static_cast<uint32_t>(libdeflate_adler32(b.adler, b.unpacked.data(), made));
    b.made = made;
    b.at = 0;
    b.next = k + 1;
    if (last) {
        unsigned char check[kAdlerBytes];
        read_packed(check, sizeof check);
        const uint32_t stored = uint32_t(check[0]) << 24 | uint32_t(check[1]) << 16 | uint32_t(check[2]) << 8 | check[3];
        if (stored != b.adler) throw CString("NG: the packed file is damaged (incorrect data check)");
        m_ended = true;
    }
}

UINT CUnpackingFile::read_blocks(void* buf, UINT count) {
    Blocks& b = *m_blocks;
    auto* out = static_cast<unsigned char*>(buf);
    UINT done = 0;
    while (done < count) {
        if (b.at == b.made) {
            if (m_ended) break;
            unpack_block();
            continue;
        }
        const auto step = static_cast<UINT>(std::min<size_t>(count - done, b.made - b.at));
        std::memcpy(out + done, b.unpacked.data() + b.at, step);
        b.at += step;
        done += step;
    }
    m_unpacked += done;
    return done;
}

UINT CUnpackingFile::read_body(void* buf, UINT count) {
    if (m_blocks) return read_blocks(buf, count);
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
    if (m_blocks) {
        // Every block unpacks to its size and the checksum holds.
        while (!m_ended) read_blocks(rest, sizeof rest);
        if (m_unpacked != m_body) throw CString("NG: the packed file ends before its stated size");
        if (m_packed_left != 0) throw CString("NG: the packed file has bytes after its body");
        return;
    }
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
