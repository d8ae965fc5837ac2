#pragma once
// A text file that replaces its file whole: what is written gathers in
// memory, and Close puts it in place of the file through the atomic writer
// (links written through, devices and FIFOs refused, the old file kept on a
// full disk) or throws a CString naming the file. Abort, or no Close, keeps
// the old file. For reports written as they are computed.
#include <cstdio>
#include <string>

#include "CStdioFile.h"
#include "atomic_write.h"

namespace vorn {

class ReplacingFile : public CStdioFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() override;

    // Opens for the new content of path (UTF-8 path; code page 950 text
    // unless SetEncoding says otherwise). False (error set) when the target
    // cannot be replaced: a read-only file, a folder, a device or FIFO, a
    // folder without write right.
    bool open(const std::string& path, std::string* error = nullptr);
    // The stream the bytes go through, for writers that take a FILE*.
    FILE* stream() const { return m_fp; }
    // Writes what was gathered to the new file, not yet in place (so that
    // several files are all written before any replaces its old one);
    // throws a CString naming the file when it cannot be written.
    void Finish();
    // Finish, then the new file in place of the old one; throws a CString
    // naming the file when it cannot be done (the old file kept).
    void Close() override;
    void Abort() override;

private:
    void drop_memory();

    AtomicFile m_target;
    char* m_memory = nullptr;
    size_t m_memory_size = 0;
    bool m_finished = false;
};

}  // namespace vorn
