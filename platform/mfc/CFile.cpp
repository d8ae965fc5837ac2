/*
 * Wraps one stdio stream per object, built on a POSIX descriptor so that the open flags, not the
 * stdio mode, decide creation and truncation. Open sets the stream, path and flags together once
 * every step has succeeded; reads, writes and seeks then share the stream's buffer and position,
 * while ReadAt goes round both. Failures after opening are thrown as text with the path and the
 * system's reason. Written bytes may wait in the buffer, so their errors can first appear in Flush
 * or Close.
 */
#include "CFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "input_file.h"

namespace {

CString file_error(const char* what, const CString& path, int err) {
    return CString(std::string(what) + " \"" + path.str() + "\": " + std::strerror(err));
}

}  // namespace

// The virtual call runs this class's Open even while a derived object is being built.
CFile::CFile(const char* path, UINT flags) {
    CString error;
    if (!Open(path, flags, &error)) throw error;
}

// A failed final write goes unreported here; a writer that must know calls Close first.
CFile::~CFile() {
    if (m_fp) std::fclose(m_fp);
}

BOOL CFile::Open(const char* path, UINT flags, CString* error) {
    auto fail = [&](const CString& text) {
        if (error) *error = text;
        return FALSE;
    };
    const CString name(path ? path : "");
    if (m_fp) return fail("cannot open \"" + name.str() + "\": another file is open in this object");
    if (name.IsEmpty()) return fail("cannot open a file without a name");

    int oflags = O_CLOEXEC;
    const char* fmode = "rb";
    switch (flags & 0x3) {
    case modeWrite:
        oflags |= O_WRONLY;
        fmode = "wb";
        break;
    case modeReadWrite:
        oflags |= O_RDWR;
        fmode = "r+b";
        break;
    default:
        oflags |= O_RDONLY;
        break;
    }
    // Write with create (0x1001) empties an existing file; adding modeNoTruncate (0x3001) keeps
    // its bytes. The "wb" given to fdopen does not truncate.
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
    }

    int fd = -1;
    if ((flags & 0x3) == modeRead) {
        // A file opened for reading only is a reader's input: a regular
        // file, looked at before it is opened.
        vorn::InputFile input;
        std::string why;
        if (!input.open(name.str(), vorn::kInputMaxModel, why)) return fail("cannot open " + why);
        fd = input.release();
    } else {
        fd = ::open(name.GetString(), oflags, 0666);
    }
    if (fd < 0) return fail(file_error("cannot open", name, errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("cannot open \"" + name.str() + "\": it is a folder");
    }
    FILE* fp = ::fdopen(fd, fmode);
    if (!fp) {
        // Saved first, because close may change errno.
        int err = errno;
        ::close(fd);
        return fail(file_error("cannot open", name, err));
    }
    m_fp = fp;
    m_path = name;
    m_flags = flags;
    return TRUE;
}

void CFile::Close() {
    if (!m_fp) return;
    FILE* fp = m_fp;
    // Cleared before fclose, which ends the stream even when it fails, so the destructor cannot
    // close it twice.
    m_fp = nullptr;
    // fclose writes what is still buffered: a full disk shows up here.
    if (std::fclose(fp) != 0) throw file_error("error closing", m_path, errno);
}

void CFile::Abort() {
    if (!m_fp) return;
    std::fclose(m_fp);
    m_fp = nullptr;
}

UINT CFile::Read(void* buf, UINT count) {
    if (!m_fp) throw CString("cannot read: no file is open");
    if (count == 0) return 0;
    size_t n = std::fread(buf, 1, count, m_fp);
    // A short count without an error is the end of the file: with 10 bytes left, asking for 16
    // returns 10, then 0.
    if (n < count && std::ferror(m_fp)) {
        int err = errno;
        std::clearerr(m_fp);
        throw file_error("error reading", m_path, err);
    }
    return static_cast<UINT>(n);
}

UINT CFile::ReadAt(void* buf, UINT count, ULONGLONG offset) const {
    if (!m_fp) throw CString("cannot read: no file is open");
    // Loops only when a signal interrupts the call, not to fill the buffer.
    for (;;) {
        const ssize_t n = ::pread(fileno(m_fp), buf, count, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<UINT>(n);
        if (errno != EINTR) throw file_error("error reading", m_path, errno);
    }
}

void CFile::Write(const void* buf, UINT count) {
    if (!m_fp) throw CString("cannot write: no file is open");
    if (count == 0) return;
    if (std::fwrite(buf, 1, count, m_fp) != count) {
        int err = errno;
        std::clearerr(m_fp);
        throw file_error("error writing", m_path, err);
    }
}

void CFile::Flush() {
    if (!m_fp) return;
    if (std::fflush(m_fp) != 0) throw file_error("error writing", m_path, errno);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!m_fp) throw CString("cannot seek: no file is open");
    // Any value other than current or end counts from the beginning.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (::fseeko(m_fp, static_cast<off_t>(offset), whence) != 0) throw file_error("cannot seek in", m_path, errno);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
    if (!m_fp) throw CString("cannot tell the position: no file is open");
    off_t pos = ::ftello(m_fp);
    if (pos < 0) throw file_error("cannot tell the position in", m_path, errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    if (!m_fp) throw CString("cannot tell the length: no file is open");
    // Seeking flushes pending writes, so the length includes them.
    off_t pos = ::ftello(m_fp);
    // The shared position moves and is put back: at 100 in a 500-byte file it goes to 500, then
    // returns to 100.
    if (pos < 0 || ::fseeko(m_fp, 0, SEEK_END) != 0) throw file_error("cannot tell the length of", m_path, errno);
    off_t len = ::ftello(m_fp);
    if (len < 0 || ::fseeko(m_fp, pos, SEEK_SET) != 0) throw file_error("cannot tell the length of", m_path, errno);
    return static_cast<ULONGLONG>(len);
}

CString CFile::GetFileName() const {
    int slash = m_path.ReverseFind('/');
    // "a/b.txt" gives "b.txt"; a path without a slash comes back whole.
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}
