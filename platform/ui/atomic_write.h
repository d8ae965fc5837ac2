#pragma once
// Replaces a file only after its new content is completely on disk: the
// bytes go to a temporary file in the same folder, which is fsync'ed and
// renamed over the target, and the folder is fsync'ed after. A failed or
// killed write leaves the old file as it was.
//
// The temporary file has no name while it is written (O_TMPFILE) where the
// file system allows, so a process killed midway leaves nothing behind;
// elsewhere it is named "<target>.tmp-<pid>-XXXXXX" and a later save to the
// same target removes the ones whose process is gone.
//
// A symbolic link is written through: the file it points to (through links
// of links) is the one replaced, its temporary file beside it, and the link
// stays. A device, FIFO or socket is refused, never replaced by a plain file
// nor written into.
//
// A target that exists and is read-only (no write permission bit, or one the
// user may not write) is refused: renaming needs only the folder's rights,
// which would replace a file its owner protected.
#include <cstddef>
#include <string>

namespace vorn {

class AtomicFile {
public:
    AtomicFile() = default;
    // Drops the new content unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Starts the new content of path. False (error set) when the target
    // cannot be replaced: read-only, a folder, a device, FIFO or socket, or
    // no temporary file possible. Messages name the path as given (and the
    // file a link points to).
    bool open(const std::string& path, std::string* error = nullptr);
    // Appends bytes; false (error set) when they cannot be written. Once a
    // few megabytes are written the system is asked to start putting them on
    // disk, so that commit() waits only for the rest.
    bool write(const void* data, size_t count, std::string* error = nullptr);
    // Writes bytes over ones already written at offset (a count filled in
    // after its records); false (error set) when they cannot be written or
    // would reach past the end.
    bool write_at(unsigned long long offset, const void* data, size_t count, std::string* error = nullptr);
    // Puts the new content in place of the target: fsync, rename, fsync of
    // the folder. False (error set, target untouched) when any step fails.
    bool commit(std::string* error = nullptr);
    // Throws the new content away.
    void discard();

    bool is_open() const { return m_fd >= 0; }

private:
    bool failed(const char* step, std::string* error);
    std::string named() const;

    std::string m_named;   // the path as given
    std::string m_target;  // the file replaced: the path, its links followed
    std::string m_temp;    // empty while the content has no name
    int m_fd = -1;
    unsigned m_mode = 0644;
    unsigned long long m_length = 0;   // bytes written
    unsigned long long m_flushed = 0;  // of them, those already on their way to disk
};

bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace vorn
