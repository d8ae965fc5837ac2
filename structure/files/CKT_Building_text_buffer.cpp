#include "CKT_Building_text_buffer.h"

#include <algorithm>

#include "atomic_write.h"
#include "text_codec.h"

CKT_TextFileBuffer::CKT_TextFileBuffer(const CString& path) {
    m_path = path;
    m_flags = modeCreate | modeWrite | typeText;
}

void CKT_TextFileBuffer::stream_to(vorn::AtomicFile* sink, size_t chunk) {
    m_sink = sink;
    m_chunk = std::max<size_t>(chunk, 1);
}

void CKT_TextFileBuffer::finish() {
    if (!m_sink || m_bytes.empty()) return;
    hand_on(m_bytes);
    m_base += m_bytes.size();
    m_bytes.clear();
}

void CKT_TextFileBuffer::hand_on(std::string_view bytes) {
    std::string error;
    if (!m_sink->write(bytes.data(), bytes.size(), &error)) throw CString(error);
}

void CKT_TextFileBuffer::Write(const void* buf, UINT count) {
    std::string_view text(static_cast<const char*>(buf), count);
    std::string crlf;
    if (IsCRLF()) {
        crlf.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        text = crlf;
    }
    // ASCII is the same in every encoding the file takes: most rows go in as
    // they are, and of the others only the runs of other characters are
    // converted (a UTF-8 character is all bytes above 127, so no run cuts one).
    if (GetEncoding() != vorn::Encoding::cp950 || vorn::is_ascii(text)) {
        put(text);
        return;
    }
    std::string encoded;
    encoded.reserve(text.size());
    try {
        size_t i = 0;
        while (i < text.size()) {
            size_t j = i;
            while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80) ++j;
            encoded.append(text.substr(i, j - i));
            i = j;
            while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) ++j;
            if (j > i) encoded += vorn::encode(text.substr(i, j - i), GetEncoding());
            i = j;
        }
    } catch (const vorn::CodecError&) {
        // Said of the whole text, where it stands in it.
        try {
            encoded = vorn::encode(text, GetEncoding());
        } catch (const vorn::CodecError& e) {
            throw CString("cannot write to \"" + m_path.str() + "\": " + e.what());
        }
    }
    put(encoded);
}

void CKT_TextFileBuffer::put(std::string_view bytes) {
    if (m_at < m_base) {  // back into what the sink already has: a count
        const size_t n = std::min(bytes.size(), m_base - m_at);
        std::string error;
        if (!m_sink->write_at(m_at, bytes.data(), n, &error)) throw CString(error);
        m_at += n;
        bytes.remove_prefix(n);
        if (bytes.empty()) return;
    }
    const size_t at = m_at - m_base;
    if (at == m_bytes.size()) {  // at the end, where nearly every row goes
        if (m_sink && m_bytes.size() + bytes.size() >= m_chunk) {
            // What waits and the new bytes go on, a large piece without a copy.
            if (!m_bytes.empty()) hand_on(m_bytes);
            hand_on(bytes);
            m_base += m_bytes.size() + bytes.size();
            m_bytes.clear();
        } else {
            m_bytes.append(bytes);
        }
        m_at += bytes.size();
        return;
    }
    const size_t keep = std::min(bytes.size(), m_bytes.size() - at);
    m_bytes.replace(at, keep, bytes);
    m_at += bytes.size();
}

ULONGLONG CKT_TextFileBuffer::Seek(LONGLONG offset, UINT from) {
    const LONGLONG length = static_cast<LONGLONG>(GetLength());
    const LONGLONG base = from == current ? static_cast<LONGLONG>(m_at) : from == end ? length : 0;
    LONGLONG to = 0;
    if (__builtin_add_overflow(base, offset, &to) || to < 0 || to > length)
        throw CString("cannot seek in \"" + m_path.str() + "\": position out of range");
    m_at = static_cast<size_t>(to);
    return m_at;
}
