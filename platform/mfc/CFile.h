#pragma once
// Binary files. Paths are UTF-8. Errors opening give FALSE from Open; the
// constructor that opens, and failed reads or writes, throw a CString that
// names the file and the reason.
#include <cstdio>

#include "CObject.h"
#include "CString.h"

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const char* path, UINT flags);  // throws CString on failure
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* path, UINT flags, CString* error = nullptr);
    virtual void Close();
    virtual void Abort();  // closes without throwing
    virtual UINT Read(void* buf, UINT count);
    // Reads at most count bytes from offset of a file opened for reading,
    // without moving the position; several threads may read at once. 0 at
    // the end of the file; throws CString on a read error.
    UINT ReadAt(void* buf, UINT count, ULONGLONG offset) const;
    virtual void Write(const void* buf, UINT count);
    virtual void Flush();
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual bool IsOpen() const { return m_fp != nullptr; }
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }

    const CString& GetFilePath() const { return m_path; }
    CString GetFileName() const;

protected:
    CString m_path;
    UINT m_flags = 0;
    FILE* m_fp = nullptr;
};
