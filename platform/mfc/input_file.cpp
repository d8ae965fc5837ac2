/*
 * Opens a regular file under a size limit and hands out its bytes in pieces or whole. open checks
 * the path, then the opened descriptor, and only then stores the descriptor that the reads and
 * release work on. The object owns it until release gives it away, or the destructor or the next
 * open closes it. open and read_all report failure through error, read_some through -1 and errno.
 */
#include "input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

std::string megabytes(uint64_t bytes) {
    if (bytes < (uint64_t{1} << 20)) return std::to_string(bytes) + " bytes";
    // Rounds up, so a file one byte over a 1 MB limit (1048577 bytes) is reported as 2 MB, not 1
    // MB.
    const uint64_t mb = (bytes + (uint64_t{1} << 20) - 1) >> 20;
    return std::to_string(mb) + " MB";
}

// The reason a file of that status is no input for a reader, or "".
std::string refusal(const std::string& path, const struct stat& st, uint64_t max_bytes) {
    if (S_ISDIR(st.st_mode)) return path + ": a folder, not a file";
    if (!S_ISREG(st.st_mode)) return path + ": a device, pipe or socket, not a regular file";
    if (static_cast<uint64_t>(st.st_size) > max_bytes)
        return path + ": " + megabytes(static_cast<uint64_t>(st.st_size)) + ", more than the " + megabytes(max_bytes) +
               " this reader takes";
    return std::string();
}

}  // namespace

InputFile::~InputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool InputFile::open(const std::string& path, uint64_t max_bytes, std::string& error) {
    // Dropped before any check, so a failed open leaves the object closed rather than on the
    // earlier file.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_path = path;
    m_max = max_bytes;
    if (path.empty()) {
        error = "no file named";
        return false;
    }
    // Looked at before the open: a FIFO would block it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (std::string why = refusal(path, st, max_bytes); !why.empty()) {
        error = why;
        return false;
    }
    // O_NONBLOCK: should the path have become a FIFO since, the open does
    // not wait for a writer; the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Asks the descriptor, not the path: another file may have taken the name since the stat, and
    // m_size must describe the one opened.
    if (::fstat(fd, &st) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (std::string why = refusal(path, st, max_bytes); !why.empty()) {
        error = why;
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // The flag served only the open; left set, it would go along with the descriptor after
    // release.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return true;
}

long InputFile::read_some(char* to, size_t count) {
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, to, count);
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

bool InputFile::read_all(std::string& bytes, std::string& error) {
    bytes.clear();
    bytes.reserve(static_cast<size_t>(m_size));
    char chunk[65536];
    for (;;) {
        const long n = read_some(chunk, sizeof chunk);
        if (n < 0) {
            error = m_path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        // The size was checked only at open; a file that grows afterwards is stopped here. bytes
        // then still holds the chunks read so far.
        if (bytes.size() + static_cast<size_t>(n) > m_max) {
            error = m_path + ": grew past the " + megabytes(m_max) + " this reader takes";
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

// The caller must close the returned descriptor; -1 means none was open.
int InputFile::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool read_input(const std::string& path, uint64_t max_bytes, std::string& bytes, std::string& error) {
    InputFile file;
    return file.open(path, max_bytes, error) && file.read_all(bytes, error);
}

}  // namespace vorn
