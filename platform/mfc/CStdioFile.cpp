#include "CStdioFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "reading_threads.h"
#include "text_high_bytes.h"

CStdioFile::CStdioFile(const char* path, UINT flags) {
    CString error;
    if (!Open(path, flags, &error)) throw error;
}

namespace {

// The bytes a thread reads at least when a file is read in parts.
constexpr size_t BYTES_A_PART = 4096;

}  // namespace

std::unique_ptr<vorn::HighBytes> CStdioFile::read_bytes() {
    // The buffer is not filled before the read: a large file is read in
    // parts side by side (from a megabyte or so), each straight into its
    // place. A file that shrinks meanwhile is read to its new end, one that
    // grows is read on to its end. The bytes stand between two rooms that a
    // code page 950 text grows into as it is decoded in place (pages never
    // touched cost nothing).
    size_t size = static_cast<size_t>(CFile::GetLength());
    m_room = size / 8 + 4096;
    m_bytes.reset(new char[m_room + size + m_room]);
    char* const into = m_bytes.get() + m_room;
    const size_t threads = size < 65536 ? 1 : vorn::reading_threads(size / BYTES_A_PART, 256);
    // Each part's bytes are looked through for other characters as soon as
    // they are read, while the thread that read them still has them at hand.
    auto high = std::make_unique<vorn::HighBytes>(size);
    m_size = vorn::read_in_parts(into, size, threads, [this, &high](char* to, size_t count, size_t at) {
        const size_t n = ReadAt(to, static_cast<UINT>(std::min<size_t>(count, 1u << 30)), at);
        high->note(to, n, at);
        return n;
    });
    if (m_size < size) return high;
    // Grown meanwhile: the rest follows.
    if (::fseeko(m_fp, static_cast<off_t>(m_size), SEEK_SET) != 0)
        throw CString("error reading \"" + m_path.str() + "\": " + std::strerror(errno));
    char chunk[65536];
    while (const UINT n = CFile::Read(chunk, sizeof chunk)) {
        if (m_size + n > size) {
            size = std::max(2 * size, m_size + n);
            std::unique_ptr<char[]> more(new char[m_room + size + m_room]);
            std::memcpy(more.get() + m_room, m_bytes.get() + m_room, m_size);
            m_bytes = std::move(more);
        }
        std::memcpy(m_bytes.get() + m_room + m_size, chunk, n);
        m_size += n;
    }
    if (m_size != high->size()) return nullptr;
    return high;
}

void CStdioFile::drop_text() {
    m_text = {};
    m_bytes.reset();
    m_room = 0;
    m_size = 0;
    std::string().swap(m_decoded);
    m_pos = 0;
}

BOOL CStdioFile::Open(const char* path, UINT flags, CString* error) {
    if (!CFile::Open(path, flags, error)) return FALSE;
    drop_text();
    if (!reading()) return TRUE;

    try {
        const std::unique_ptr<vorn::HighBytes> high = read_bytes();
        std::string_view bytes(m_bytes.get() + m_room, m_size);
        m_encoding = vorn::detect_encoding(bytes, high.get());
        if (m_encoding == vorn::Encoding::utf8) {
            // Found valid UTF-8 already: the bytes are the text, without a
            // byte-order mark.
            if (bytes.substr(0, 3) == std::string_view("\xEF\xBB\xBF")) bytes.remove_prefix(3);
            m_text = bytes;
        } else if (const auto text = vorn::cp950_to_utf8_in_place(m_bytes.get(), m_room, m_size, high.get(), m_room)) {
            m_text = *text;
        } else {
            m_decoded = vorn::decode(bytes, m_encoding);
            m_bytes.reset();
            m_size = 0;
            m_text = m_decoded;
        }
    } catch (const CString& e) {
        drop_text();
        CFile::Abort();
        if (error) *error = e;
        return FALSE;
    } catch (const vorn::CodecError& e) {
        // The bytes are still as read: the line of the bad byte is counted there.
        std::string line;
        if (m_bytes && e.offset() <= m_size) {
            const char* const first = m_bytes.get() + m_room;
            line = " (line " + std::to_string(std::count(first, first + e.offset(), '\n') + 1) + ")";
        }
        drop_text();
        CFile::Abort();
        if (error) *error = "cannot read \"" + m_path.str() + "\": " + e.what() + line;
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::Close() {
    drop_text();
    CFile::Close();
}

void CStdioFile::Abort() {
    drop_text();
    CFile::Abort();
}

BOOL CStdioFile::ReadString(CString& line) {
    if (!IsOpen() || !reading()) throw CString("cannot read lines: \"" + m_path.str() + "\" is not open for reading");
    if (m_pos >= m_text.size()) {
        line.Empty();
        return FALSE;
    }
    size_t eol = m_text.find('\n', m_pos);
    size_t next = eol == std::string::npos ? m_text.size() : eol + 1;
    size_t stop = eol == std::string::npos ? m_text.size() : eol;
    if (stop > m_pos && m_text[stop - 1] == '\r') --stop;
    line = CString(m_text.substr(m_pos, stop - m_pos));
    m_pos = next;
    return TRUE;
}

void CStdioFile::WriteString(const char* text) {
    if (!text) return;
    Write(text, static_cast<UINT>(std::strlen(text)));
}

UINT CStdioFile::Read(void* buf, UINT count) {
    if (!reading()) return CFile::Read(buf, count);
    if (!IsOpen()) throw CString("cannot read: no file is open");
    size_t n = std::min<size_t>(count, m_text.size() - std::min(m_pos, m_text.size()));
    if (n > 0) std::memcpy(buf, m_text.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buf, UINT count) {
    if (reading()) throw CString("cannot write: \"" + m_path.str() + "\" is open for reading");
    std::string text(static_cast<const char*>(buf), count);
    if (m_crlf) {
        std::string crlf;
        crlf.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        text.swap(crlf);
    }
    std::string bytes;
    try {
        bytes = vorn::encode(text, m_encoding);
    } catch (const vorn::CodecError& e) {
        // Nothing of this text is written: a partly written line would hide
        // the fault in the file.
        throw CString("cannot write to \"" + m_path.str() + "\": " + e.what());
    }
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    if (!reading()) return CFile::Seek(offset, from);
    if (!IsOpen()) throw CString("cannot seek: no file is open");
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_pos)
                    : from == end   ? static_cast<LONGLONG>(m_text.size())
                                    : 0;
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0) throw CString("cannot seek in \"" + m_path.str() + "\": position out of range");
    m_pos = std::min(static_cast<size_t>(target), m_text.size());
    return m_pos;
}

ULONGLONG CStdioFile::GetPosition() const {
    if (!reading()) return CFile::GetPosition();
    if (!IsOpen()) throw CString("cannot tell the position: no file is open");
    return m_pos;
}

ULONGLONG CStdioFile::GetLength() const {
    if (!reading()) return CFile::GetLength();
    if (!IsOpen()) throw CString("cannot tell the length: no file is open");
    return m_text.size();
}
