#pragma once
// MFC's archive format: little-endian primitives, MFC string length prefixes
// with the text in code page 950, and objects written with class tags,
// schema numbers and back-references as MFC's persistent-object format lays
// them out. Everything read is checked against the bytes left: a bad or cut
// archive throws a CString and never allocates more than the file can hold.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CFile.h"
#include "CObject.h"
#include "CString.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }

    // Raw bytes. Read throws when fewer than count bytes are left.
    void Read(void* buf, UINT count);
    void Write(const void* buf, UINT count);
    void Flush();
    void Close();

    // Bytes that can still be read; callers check counts against it before
    // allocating (see check_count).
    ULONGLONG bytes_left() const;
    // Throws a CString when count items of at least min_item_bytes each
    // cannot fit in what is left of the archive.
    void check_count(ULONGLONG count, ULONGLONG min_item_bytes, const char* what = nullptr) const;

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(char v);
    CArchive& operator<<(signed char v);
    CArchive& operator<<(bool v);  // one byte, 0 or 1
    CArchive& operator<<(WORD v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(long v);           // 32-bit in the file; throws if it does not fit
    CArchive& operator<<(unsigned long v);  // 32-bit in the file; throws if it does not fit
    CArchive& operator<<(long long v);      // 64-bit
    CArchive& operator<<(unsigned long long v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);  // MFC length prefix + code page 950 bytes

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(signed char& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(long& v);
    CArchive& operator>>(unsigned long& v);
    CArchive& operator>>(long long& v);
    CArchive& operator>>(unsigned long long& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s);

    // Objects with class tags and back-references; null is written as tag 0.
    void WriteObject(const CObject* obj);
    // Reads an object (or a back-reference, or null). When expected is given,
    // an object of another class throws.
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);
    // Schema of the object being read (as stored with its class).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_schema = schema; }

private:
    struct Impl;
    CFile* m_file;
    UINT m_mode;
    UINT m_schema = static_cast<UINT>(-1);
    // Storing: object/class -> index. Loading: index -> object/class.
    std::unordered_map<const void*, DWORD> m_store_map;
    std::vector<const void*> m_load_objects;
    std::vector<bool> m_load_is_class;
    std::vector<UINT> m_load_schemas;
    DWORD m_map_count = 1;
    std::vector<char> m_buffer;  // pending bytes when storing
};

inline CArchive& operator<<(CArchive& ar, const CObject* obj) {
    ar.WriteObject(obj);
    return ar;
}
