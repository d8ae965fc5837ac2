#pragma once
// A text file that replaces its file whole: what is written goes straight
// to the new file, which has no place yet (the atomic writer's temporary
// file), and Close puts it in place of the file (links written through,
// devices and FIFOs refused, the old file kept on a full disk) or throws a
// CString naming the file. Abort, or no Close, keeps the old file. For
// reports written as they are computed: a report of hundreds of megabytes
// is not held in memory.
#include <cstdio>
#include <string>

#include "CStdioFile.h"
#include "atomic_write.h"
#include "std_unique_ptr.h"

namespace vorn {

class ReplacingFile : public CStdioFile {
public:
    ReplacingFile();
    ~ReplacingFile() override;

    // Opens for the new content of path (UTF-8 path; code page 950 text
    // unless SetEncoding says otherwise). False (error set) when the target
    // cannot be replaced: a read-only file, a folder, a device or FIFO, a
    // folder without write right.
    bool open(const std::string& path, std::string* error = nullptr);
    // The stream the bytes go through, for writers that take a FILE*.
    FILE* stream() const { return m_fp; }
    // Writes the last bytes to the new file, not yet in place (so that
    // several files are all written before any replaces its old one);
    // throws a CString naming the file when it could not be written whole.
    void Finish();
    // Finish, then the new file in place of the old one; throws a CString
    // naming the file when it cannot be done (the old file kept).
    void Close() override;
    void Abort() override;

    // What the stream's writes reach (see the .cpp).
    struct Sink;

private:
    AtomicFile m_target;
    std::unique_ptr<Sink> m_sink;
    bool m_finished = false;
};

}  // namespace vorn
