#include "replacing_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorn {

ReplacingFile::~ReplacingFile() { Abort(); }

void ReplacingFile::drop_memory() {
    std::free(m_memory);
    m_memory = nullptr;
    m_memory_size = 0;
}

bool ReplacingFile::open(const std::string& path, std::string* error) {
    if (IsOpen()) {
        if (error) *error = "cannot open " + path + ": another file is open in this object";
        return false;
    }
    if (!m_target.open(path, error)) return false;
    m_fp = ::open_memstream(&m_memory, &m_memory_size);
    if (!m_fp) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        m_target.discard();
        return false;
    }
    m_path = CString(path.c_str());
    m_flags = modeCreate | modeWrite | typeText;
    m_finished = false;
    return true;
}

void ReplacingFile::Finish() {
    if (m_finished || !IsOpen()) return;
    try {
        // The stream's last bytes reach the memory when it is closed.
        CStdioFile::Close();
    } catch (const CString&) {
        Abort();
        throw;
    }
    m_finished = true;
    std::string error;
    const bool written = m_target.write(m_memory, m_memory_size, &error);
    drop_memory();
    if (!written) throw CString(error.c_str());
}

void ReplacingFile::Close() {
    if (!m_finished && !IsOpen()) return;
    Finish();
    m_finished = false;
    std::string error;
    if (!m_target.commit(&error)) throw CString(error.c_str());
}

void ReplacingFile::Abort() {
    CStdioFile::Abort();
    m_target.discard();
    drop_memory();
    m_finished = false;
}

}  // namespace vorn
