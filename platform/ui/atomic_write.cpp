#include "atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

bool write_file_atomically(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    auto fail = [&](const char* step) {
        if (error) *error = std::string(step) + " " + path.string() + ": " + std::strerror(errno);
        return false;
    };
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmp = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail("cannot create a temporary file for");
    // The new file keeps the permissions of the one it replaces.
    struct stat st {};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(w);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
    if (!ok) errno = saved;
    int why = errno;
    ::unlink(tmp.c_str());
    errno = why;
    return fail("cannot write");
}

}  // namespace vorn
