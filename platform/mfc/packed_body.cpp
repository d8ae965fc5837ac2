#include "packed_body.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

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

struct CPackingFile::Stream {
    z_stream z{};
};

CPackingFile::CPackingFile(CFile& out) : m_out(out) {}

CPackingFile::~CPackingFile() {
    if (m_stream) deflateEnd(&m_stream->z);
}

void CPackingFile::start_packing() {
    if (m_stream) return;
    auto stream = std::make_unique<Stream>();
    // The fastest level: most of the ratio for a fraction of the time.
    if (deflateInit(&stream->z, Z_BEST_SPEED) != Z_OK) throw CString("NG: cannot start packing the file");
    m_stream = std::move(stream);
    m_buffer.resize(kChunk);
}

void CPackingFile::deflate_some(const void* buf, size_t count, bool last) {
    z_stream& z = m_stream->z;
    const auto* p = static_cast<const unsigned char*>(buf);
    do {
        const auto step = static_cast<uInt>(std::min<size_t>(count, std::numeric_limits<uInt>::max()));
        z.next_in = const_cast<Bytef*>(p);
        z.avail_in = step;
        const bool finishing = last && step == count;
        int result = Z_OK;
        do {
            z.next_out = m_buffer.data();
            z.avail_out = static_cast<uInt>(m_buffer.size());
            result = deflate(&z, finishing ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) throw CString("NG: packing the file failed");
            const size_t made = m_buffer.size() - z.avail_out;
            if (made > 0) m_out.Write(m_buffer.data(), static_cast<UINT>(made));
        } while (z.avail_out == 0 || (finishing && result != Z_STREAM_END));
        p += step;
        count -= step;
    } while (count > 0);
}

void CPackingFile::Write(const void* buf, UINT count) {
    if (m_finished) throw CString("NG: the packed file is finished");
    if (!m_stream) {
        m_out.Write(buf, count);
        m_head += count;
        return;
    }
    if (count == 0) return;
    deflate_some(buf, count, false);
    m_body += count;
}

void CPackingFile::finish() {
    if (m_finished) return;
    if (!m_stream) start_packing();
    deflate_some(nullptr, 0, true);
    unsigned char trailer[kTrailerBytes];
    put_le(trailer, m_head);
    put_le(trailer + 8, m_body);
    std::memcpy(trailer + 16, kMark, sizeof kMark);
    m_out.Write(trailer, static_cast<UINT>(kTrailerBytes));
    m_finished = true;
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
