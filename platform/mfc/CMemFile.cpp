/*
 * Reads and writes share one position into a byte string that grows on demand. A seek may leave
 * that position beyond the end, where a read gives 0 bytes and a write first extends the string.
 * Detach hands the bytes over and starts afresh.
 */
#include "CMemFile.h"

#include <algorithm>
#include <cstring>

UINT CMemFile::Read(void* buf, UINT count) {
    if (m_pos >= m_data.size()) return 0;
    size_t n = std::min<size_t>(count, m_data.size() - m_pos);
    std::memcpy(buf, m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buf, UINT count) {
    if (count == 0) return;
    // Writing past the end (after a seek there) fills the gap with zeros.
    if (m_data.size() < m_pos + count) m_data.resize(m_pos + count, '\0');
    std::memcpy(m_data.data() + m_pos, buf, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_pos)
                    : from == end   ? static_cast<LONGLONG>(m_data.size())
                                    : 0;
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw CString("cannot seek in a memory file: position out of range");
    // Not held to the length: after a seek to 10 in 4 bytes GetLength still answers 4.
    m_pos = static_cast<size_t>(target);
    return m_pos;
}

std::string CMemFile::Detach() {
    std::string out;
    out.swap(m_data);
    m_pos = 0;
    return out;
}
