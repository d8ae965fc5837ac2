#include "atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace vorn {

namespace {

std::filesystem::path folder_of(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// The prefix of the named temporary files of a target.
std::string temp_prefix(const std::filesystem::path& target) { return target.filename().string() + ".tmp-"; }

// Removes temporary files of the target left by saves whose process is gone
// (killed midway). Files of a running process, or not of this pattern, stay.
void remove_stale_temps(const std::filesystem::path& target) {
    const std::string prefix = temp_prefix(target);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_of(target), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || rest.size() - dash - 1 != 6) continue;
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end != rest.c_str() + dash || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove(entry.path(), ignored);
    }
}

// The kind of a file that is neither a plain file nor a folder, for messages.
const char* special_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The file that path names: a symbolic link (and a link to a link) followed
// to the file it points to, which need not exist yet; path itself when it
// is no link. False (errno set) for a loop of links or a link unreadable.
bool follow_links(const std::filesystem::path& path, std::filesystem::path& target) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) >= to.size()) {  // the link changed meanwhile
            errno = EAGAIN;
            return false;
        }
        to.resize(static_cast<size_t>(n));
        const std::filesystem::path next(to);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// How much is written before the system is asked to start putting it on disk.
constexpr unsigned long long kWritebackStep = 2ull << 20;

bool fsync_folder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

std::string AtomicFile::named() const {
    if (std::filesystem::path(m_target) == std::filesystem::path(m_named)) return m_named;
    return m_named + " (a link to " + m_target + ")";
}

bool AtomicFile::failed(const char* step, std::string* error) {
    const int why = errno;
    if (error) *error = std::string(step) + " " + named() + ": " + std::strerror(why);
    discard();
    errno = why;
    return false;
}

bool AtomicFile::open(const std::string& path, std::string* error) {
    discard();
    m_named = path;
    m_target = path;
    m_mode = 0644;
    m_length = m_flushed = 0;
    std::filesystem::path target;
    const bool followed = follow_links(path, target);
    m_target = target.string();
    if (!followed) return failed("cannot save", error);
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return failed("cannot save over", error);
        }
        // A device, FIFO or socket is written through, never replaced by a
        // plain file, and a save is not a stream: refused.
        if (!S_ISREG(st.st_mode)) {
            if (error)
                *error = "cannot save over " + named() + ": it is " + special_kind(st.st_mode) + ", not a file";
            discard();
            errno = EINVAL;
            return false;
        }
        // A file without any write permission is protected by its owner,
        // whoever asks (root included).
        if ((st.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0) {
            if (errno == 0 || (st.st_mode & 0222) == 0) errno = EACCES;
            if (error) *error = "cannot save over " + named() + ": the file is read-only";
            discard();
            return false;
        }
        m_mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failed("cannot save", error);
    }

    const std::filesystem::path dir = folder_of(m_target);
    remove_stale_temps(m_target);
#ifdef O_TMPFILE
    // The unnamed file gets its name through /proc when it is complete.
    if (::access("/proc/self/fd", X_OK) == 0) m_fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
    if (m_fd < 0) {
        std::string name =
            (dir / (temp_prefix(m_target) + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX")).string();
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0) return failed("cannot create a temporary file for", error);
        m_temp = name;
    }
    // The new file keeps the permissions of the one it replaces.
    ::fchmod(m_fd, m_mode);
    return true;
}

bool AtomicFile::write(const void* data, size_t count, std::string* error) {
    if (m_fd < 0) {
        errno = EBADF;
        return failed("cannot write", error);
    }
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t w = ::write(m_fd, p, count);
        if (w < 0) {
            if (errno == EINTR) continue;
            return failed("cannot write", error);
        }
        p += w;
        count -= static_cast<size_t>(w);
        m_length += static_cast<unsigned long long>(w);
    }
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // Only starts the writing out, without waiting: the fsync of commit()
    // still stands for the whole file; its errors are the ones reported.
    if (m_length - m_flushed >= kWritebackStep) {
        (void)::sync_file_range(m_fd, static_cast<off_t>(m_flushed), static_cast<off_t>(m_length - m_flushed),
                                SYNC_FILE_RANGE_WRITE);
        m_flushed = m_length;
    }
#endif
    return true;
}

bool AtomicFile::write_at(unsigned long long offset, const void* data, size_t count, std::string* error) {
    if (m_fd < 0) {
        errno = EBADF;
        return failed("cannot write", error);
    }
    if (offset > m_length || count > m_length - offset) {
        errno = EINVAL;
        return failed("cannot write", error);
    }
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t w = ::pwrite(m_fd, p, count, static_cast<off_t>(offset));
        if (w < 0) {
            if (errno == EINTR) continue;
            return failed("cannot write", error);
        }
        p += w;
        offset += static_cast<unsigned long long>(w);
        count -= static_cast<size_t>(w);
    }
    return true;
}

bool AtomicFile::commit(std::string* error) {
    if (m_fd < 0) {
        errno = EBADF;
        return failed("cannot write", error);
    }
    if (::fsync(m_fd) != 0) return failed("cannot write", error);
    const std::filesystem::path dir = folder_of(m_target);
    if (m_temp.empty()) {
        // Give the unnamed content a name beside the target, then rename.
        std::string name;
        for (int attempt = 0; attempt < 100 && name.empty(); ++attempt) {
            std::string candidate = (dir / (temp_prefix(m_target) + std::to_string(static_cast<long>(::getpid())) +
                                            "-" + std::to_string(100000 + (std::rand() % 900000))))
                                        .string();
            const std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                name = candidate;
                break;
            }
            if (errno != EEXIST) return failed("cannot write", error);
        }
        if (name.empty()) return failed("cannot write", error);
        m_temp = name;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return failed("cannot write", error);
    // The file replaced is held open across the rename: the system frees its
    // blocks when the last hold goes, which then happens on a thread of its
    // own instead of in the rename the save waits for.
    const int old = ::open(m_target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct ReleaseOld {
        int fd;
        ~ReleaseOld() {
            if (fd < 0) return;
            try {
                std::thread([f = fd] { ::close(f); }).detach();
            } catch (const std::system_error&) {
                ::close(fd);
            }
        }
    } release{old};
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) return failed("cannot write", error);
    m_temp.clear();
    if (!fsync_folder(dir)) {
        if (error) *error = "saved " + named() + ", but its folder could not be synced: " + std::strerror(errno);
        return false;
    }
    return true;
}

void AtomicFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* error) {
    AtomicFile file;
    return file.open(path, error) && file.write(bytes.data(), bytes.size(), error) && file.commit(error);
}

}  // namespace vorn
