#include "replacing_file.h"

#include <cerrno>
#include <cstring>

namespace vorn {

// The stream writes through to the new file. The first write that fails is
// kept for Finish to report, and the stream goes on as if written (what
// follows is dropped): a run that writes as it computes fails at its end
// naming the file, as it would had its text gathered in memory.
struct ReplacingFile::Sink {
    AtomicFile* target = nullptr;
    unsigned long long written = 0;
    std::string error;

    static ssize_t write(void* cookie, const char* bytes, size_t count) {
        auto& sink = *static_cast<Sink*>(cookie);
        if (sink.error.empty() && !sink.target->write(bytes, count, &sink.error) && sink.error.empty())
            sink.error = "cannot write";
        sink.written += count;
        return static_cast<ssize_t>(count);
    }
    // Only where the stream stands can be asked (ftell): the file is
    // written in one pass.
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto& sink = *static_cast<Sink*>(cookie);
        const auto at = static_cast<off64_t>(sink.written);
        if ((whence == SEEK_CUR && *offset == 0) || (whence == SEEK_SET && *offset == at)) {
            *offset = at;
            return 0;
        }
        errno = ESPIPE;
        return -1;
    }
};

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() { Abort(); }

bool ReplacingFile::open(const std::string& path, std::string* error) {
    if (IsOpen()) {
        if (error) *error = "cannot open " + path + ": another file is open in this object";
        return false;
    }
    if (!m_target.open(path, error)) return false;
    m_sink = std::make_unique<Sink>();
    m_sink->target = &m_target;
    cookie_io_functions_t io{};
    io.write = &Sink::write;
    io.seek = &Sink::seek;
    m_fp = ::fopencookie(m_sink.get(), "w", io);
    if (!m_fp) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        m_target.discard();
        m_sink.reset();
        return false;
    }
    // Large steps: a report is written in pieces of a few lines.
    std::setvbuf(m_fp, nullptr, _IOFBF, 1 << 16);
    m_path = CString(path.c_str());
    m_flags = modeCreate | modeWrite | typeText;
    m_finished = false;
    return true;
}

void ReplacingFile::Finish() {
    if (m_finished || !IsOpen()) return;
    try {
        // The stream's last bytes reach the file when it is closed.
        CStdioFile::Close();
    } catch (const CString&) {
        // The write's own reason names the file better than the close's.
        const std::string reason = m_sink && !m_sink->error.empty() ? m_sink->error : std::string();
        Abort();
        if (!reason.empty()) throw CString(reason.c_str());
        throw;
    }
    m_finished = true;
    if (!m_sink->error.empty()) {
        const std::string reason = m_sink->error;
        Abort();
        throw CString(reason.c_str());
    }
}

void ReplacingFile::Close() {
    if (!m_finished && !IsOpen()) return;
    Finish();
    m_finished = false;
    m_sink.reset();
    std::string error;
    if (!m_target.commit(&error)) throw CString(error.c_str());
}

void ReplacingFile::Abort() {
    CStdioFile::Abort();
    m_target.discard();
    m_sink.reset();
    m_finished = false;
}

}  // namespace vorn
