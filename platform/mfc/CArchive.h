#pragma once
// MFC's archive format: little-endian primitives, MFC string length prefixes
// with the text in code page 950, and objects written with class tags,
// schema numbers and back-references as MFC's persistent-object format lays
// them out. Everything read is checked against the bytes left: a bad or cut
// archive throws a CString and never allocates more than the file can hold.
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "CFile.h"
#include "CObject.h"
#include "CString.h"

class CVORN_ReadContext;

// A class whose stored schema may differ from its own: its Serialize asks
// GetObjectSchema() and reads the older layout itself.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // A loading archive reads from the file's current position; a storing
    // archive writes there. The file must stay open while the archive is used.
    CArchive(CFile* file, UINT mode);
    // A storing archive flushes what it holds unless an exception is on its
    // way out (then the pending bytes are dropped). Never throws.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }
    // The context of the read this archive belongs to (the file's versions:
    // see CVORN_ReadContext), set by whoever reads a file through it; null
    // for an archive in this program's own form. The header's reader records
    // in it what the header says. Not owned: it must outlive the reading.
    void SetReadContext(CVORN_ReadContext* context) { m_read_context = context; }
    CVORN_ReadContext* GetReadContext() const { return m_read_context; }

    // Raw bytes. Read throws when fewer than count bytes are left.
    void Read(void* buf, UINT count);
    void Write(const void* buf, UINT count);
    // Storing: writes the pending bytes to the file. Loading: puts the file
    // back at the archive's reading position, so the file can be used directly.
    void Flush();
    // Flushes and detaches from the file; the archive cannot be used after.
    void Close();

    // Bytes that can still be read (0 when storing); callers check counts
    // against it before allocating (see check_count).
    ULONGLONG bytes_left() const;
    // Throws a CString when count items of at least min_item_bytes each
    // cannot fit in what is left of the archive. An item is taken to need at
    // least one byte.
    void check_count(ULONGLONG count, ULONGLONG min_item_bytes, const char* what = nullptr) const;

    // The numbers are written inline, as they are read.
    CArchive& operator<<(BYTE v) { return write_number(v); }
    CArchive& operator<<(char v) { return write_number(static_cast<BYTE>(v)); }
    CArchive& operator<<(signed char v) { return write_number(static_cast<BYTE>(v)); }
    CArchive& operator<<(bool v) { return write_number(static_cast<BYTE>(v ? 1 : 0)); }  // one byte, 0 or 1
    CArchive& operator<<(WORD v) { return write_number(v); }
    CArchive& operator<<(int16_t v) { return write_number(static_cast<WORD>(v)); }
    CArchive& operator<<(int32_t v) { return write_number(static_cast<uint32_t>(v)); }
    CArchive& operator<<(uint32_t v) { return write_number(v); }
    // long is 32 bits in the file, as on the platform the format comes from.
    // int64_t is long here: write 64-bit values as LONGLONG (long long).
    CArchive& operator<<(long v);           // 32-bit in the file; throws if it does not fit
    CArchive& operator<<(unsigned long v);  // 32-bit in the file; throws if it does not fit
    CArchive& operator<<(long long v) { return write_number(static_cast<unsigned long long>(v)); }  // 64-bit
    CArchive& operator<<(unsigned long long v) { return write_number(v); }
    CArchive& operator<<(float v) { return write_number(std::bit_cast<uint32_t>(v)); }
    CArchive& operator<<(double v) { return write_number(static_cast<unsigned long long>(std::bit_cast<uint64_t>(v))); }
    CArchive& operator<<(const CString& s);  // MFC length prefix + code page 950 bytes
    // As a CString (a literal would otherwise be taken for a bool).
    CArchive& operator<<(const char* s) { return *this << CString(s); }

    // The numbers are read inline: a model file is millions of them.
    CArchive& operator>>(BYTE& v) { return read_number(v); }
    CArchive& operator>>(char& v) { return read_number(v); }
    CArchive& operator>>(signed char& v) { return read_number(v); }
    CArchive& operator>>(bool& v) {
        BYTE b;
        read_number(b);
        v = b != 0;
        return *this;
    }
    CArchive& operator>>(WORD& v) { return read_number(v); }
    CArchive& operator>>(int16_t& v) { return read_number(v); }
    CArchive& operator>>(int32_t& v) { return read_number(v); }
    CArchive& operator>>(uint32_t& v) { return read_number(v); }
    // 32-bit in the file.
    CArchive& operator>>(long& v) {
        int32_t i;
        read_number(i);
        v = i;
        return *this;
    }
    CArchive& operator>>(unsigned long& v) {
        uint32_t u;
        read_number(u);
        v = u;
        return *this;
    }
    CArchive& operator>>(long long& v) { return read_number(v); }
    CArchive& operator>>(unsigned long long& v) { return read_number(v); }
    CArchive& operator>>(float& v) {
        uint32_t u;
        read_number(u);
        v = std::bit_cast<float>(u);
        return *this;
    }
    CArchive& operator>>(double& v) {
        uint64_t u;
        read_number(u);
        v = std::bit_cast<double>(u);
        return *this;
    }
    // Also reads the Unicode form (UTF-16 text) that MFC's Unicode builds write.
    CArchive& operator>>(CString& s);

    // Objects with class tags (each object's GetStoredClass) and
    // back-references; null is written as tag 0. An object without a stored
    // class throws before anything of it is written.
    void WriteObject(const CObject* obj);
    // Reads an object (or a back-reference, or null). When expected is given,
    // an object of another class throws. A new object belongs to the caller;
    // if its Serialize throws, it is deleted before the exception goes on.
    CObject* ReadObject(const CRuntimeClass* expected);
    // Reads an object that the caller takes over: a new object or null. A
    // reference back to an object read before is refused (it already has an
    // owner, or is being read: taking it would free it twice or make a
    // cycle), as is an object of a class other than expected. Every reader
    // that owns what it reads uses this, or the operator>> below.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);
    // ReadOwnedObject, but a stored object of exactly the class of `into`
    // is read into that object, which the caller already owns, instead of
    // into a new one: answers into, a new object of another class, or null.
    CObject* ReadOwnedObject(const CRuntimeClass* expected, CObject* into);
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);
    // Schema of the object being read (as stored with its class).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_schema = schema; }

private:
    // The bytes a storing archive gathers before it writes them, and a
    // loading one reads ahead.
    static constexpr size_t kBufferSize = 65536;
    // One entry of the loading map: index 0 is null, then classes and
    // objects in the order they were first read.
    struct LoadEntry {
        CObject* object;
        const CRuntimeClass* cls;  // the class itself for a class entry
        UINT schema;               // schema stored with a class entry
        bool is_class;
    };

    // Most reads are a few bytes that the buffer already holds.
    void read_exact(void* buf, size_t count) {
        if (m_file && (m_mode & load) && count <= m_buffer_size - m_buffer_pos && count > 0) {
            std::memcpy(buf, m_buffer + m_buffer_pos, count);
            m_buffer_pos += count;
            return;
        }
        read_exact_slow(buf, count);
    }
    void read_exact_slow(void* buf, size_t count);
    // An integer of sizeof(T) bytes, little-endian in the file.
    template <class T>
    CArchive& read_number(T& v) {
        unsigned char b[sizeof(T)];
        read_exact(b, sizeof b);
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
        v = static_cast<T>(u);
        return *this;
    }
    // Most writes are a few bytes that the buffer still has room for.
    void write_bytes(const void* buf, size_t count) {
        if (m_file && !(m_mode & load) && count <= kBufferSize - m_buffer_size && count > 0) {
            std::memcpy(m_buffer + m_buffer_size, buf, count);
            m_buffer_size += count;
            return;
        }
        write_bytes_slow(buf, count);
    }
    void write_bytes_slow(const void* buf, size_t count);
    // An unsigned integer of sizeof(U) bytes, little-endian in the file.
    template <class U>
    CArchive& write_number(U u) {
        static_assert(std::is_unsigned_v<U>);
        unsigned char b[sizeof(U)];
        for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
        write_bytes(b, sizeof b);
        return *this;
    }
    void fill_buffer();
    void check_usable() const;
    [[noreturn]] void fail(const std::string& what) const;
    // Reads an object of class cls into a new object, or into `into` (kept
    // by its owner also when the read fails).
    CObject* read_new_object(const CRuntimeClass* cls, UINT schema, CObject* into = nullptr);
    const CRuntimeClass* read_class_tag(const CRuntimeClass* expected, UINT* schema, DWORD* object_tag);
    DWORD next_map_index();

    CFile* m_file;
    UINT m_mode;
    CVORN_ReadContext* m_read_context = nullptr;
    UINT m_schema = static_cast<UINT>(-1);
    int m_exceptions_at_start;
    int m_depth = 0;
    // Storing: class -> index; objects carry theirs (m_archive_tag). Made
    // at the first class stored, owned (deleted with the archive).
    struct ClassIndex;
    ClassIndex* m_store_map = nullptr;
    uint32_t m_serial;
    std::vector<LoadEntry> m_load_map;
    DWORD m_map_count = 1;
    // Storing: pending bytes. Loading: bytes read ahead, m_buffer_pos next.
    // kBufferSize bytes, left unwritten until used: the first m_buffer_size
    // hold bytes. Owned: made by the constructor, deleted with the archive.
    char* m_buffer = nullptr;
    size_t m_buffer_size = 0;
    size_t m_buffer_pos = 0;
    ULONGLONG m_file_length = 0;  // loading: length of the file when opened
};

inline CArchive& operator<<(CArchive& ar, const CObject* obj) {
    ar.WriteObject(obj);
    return ar;
}

// Reads an object of class T (or derived from it) that the caller takes over.
template <class T>
    requires std::derived_from<T, CObject>
CArchive& operator>>(CArchive& ar, T*& obj) {
    obj = static_cast<T*>(ar.ReadOwnedObject(RUNTIME_CLASS(T)));
    return ar;
}
