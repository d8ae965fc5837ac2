#include "CStdioFile.h"

#include <algorithm>
#include <cstring>

CStdioFile::CStdioFile(const char* path, UINT flags) {
    CString error;
    if (!Open(path, flags, &error)) throw error;
}

BOOL CStdioFile::Open(const char* path, UINT flags, CString* error) {
    if (!CFile::Open(path, flags, error)) return FALSE;
    m_text.clear();
    m_pos = 0;
    if (!reading()) return TRUE;

    std::string bytes;
    try {
        // Read straight into the text's buffer, at most 1 GB a call; a file
        // that grows meanwhile is read on to its end.
        bytes.resize(static_cast<size_t>(CFile::GetLength()));
        size_t got = 0;
        UINT n = 1;
        while (got < bytes.size() && n > 0) {
            n = CFile::Read(bytes.data() + got, static_cast<UINT>(std::min<size_t>(bytes.size() - got, 1u << 30)));
            got += n;
        }
        bytes.resize(got);
        if (n > 0) {
            char chunk[65536];
            while ((n = CFile::Read(chunk, sizeof chunk)) > 0) bytes.append(chunk, n);
        }
        m_encoding = vorn::detect_encoding(bytes);
        if (m_encoding == vorn::Encoding::utf8) {
            // Found valid UTF-8 already: the bytes are the text, without a
            // byte-order mark.
            if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
            m_text = std::move(bytes);
        } else {
            m_text = vorn::decode(bytes, m_encoding);
        }
    } catch (const CString& e) {
        CFile::Abort();
        if (error) *error = e;
        return FALSE;
    } catch (const vorn::CodecError& e) {
        CFile::Abort();
        if (error) *error = "cannot read \"" + m_path.str() + "\": " + e.what();
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::Close() {
    m_text.clear();
    m_text.shrink_to_fit();
    m_pos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_text.clear();
    m_text.shrink_to_fit();
    m_pos = 0;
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
    line = CString(std::string_view(m_text).substr(m_pos, stop - m_pos));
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
    std::memcpy(buf, m_text.data() + m_pos, n);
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
