#include "CArchive.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "text_codec.h"

namespace {

// Tags of MFC's persistent-object format.
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000u;

// Deeper nesting than any model has; a crafted file cannot exhaust the stack.
constexpr int kMaxDepth = 1000;

template <class U>
U get_le(const unsigned char* p) {
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
}

// Class names come from the file: shown with anything unprintable escaped.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The MFC string length prefix. A WORD 0xFFFE after the first 0xFF marks
// UTF-16 text, whose own prefix follows and counts UTF-16 units.
ULONGLONG read_string_length(CArchive& ar, bool& utf16) {
    utf16 = false;
    BYTE b;
    ar >> b;
    if (b < 0xFF) return b;
    WORD w;
    ar >> w;
    if (w == 0xFFFE) {
        utf16 = true;
        ar >> b;
        if (b < 0xFF) return b;
        ar >> w;
    }
    if (w < 0xFFFE) return w;
    uint32_t d;
    ar >> d;
    if (d < 0xFFFFFFFFu) return d;
    unsigned long long q;
    ar >> q;
    return q;
}

}  // namespace

namespace {

// Every storing archive has its own serial, so the objects it numbered are
// told from those another archive numbered before. 0 is never given.
uint32_t next_archive_serial() {
    static std::atomic<uint32_t> serial{0};
    uint32_t s = ++serial;
    while (s == 0) s = ++serial;
    return s;
}

}  // namespace

CArchive::CArchive(CFile* file, UINT mode)
    : m_file(file), m_mode(mode), m_exceptions_at_start(std::uncaught_exceptions()),
      m_serial(next_archive_serial()) {
    if (!m_file) throw CString("archive: no file");
    m_load_map.push_back({nullptr, nullptr, 0, false});  // index 0: null
    if (IsLoading()) m_file_length = m_file->GetLength();
    m_buffer = new char[kBufferSize];  // last: nothing after it throws
}

struct CArchive::ClassIndex {
    std::unordered_map<const void*, DWORD> map;
};

CArchive::~CArchive() {
    struct Owned {
        CArchive* ar;
        ~Owned() {
            delete ar->m_store_map;
            delete[] ar->m_buffer;
        }
    } owned{this};  // freed after the flush below
    if (!m_file) return;
    try {
        if (IsLoading()) {
            Flush();
        } else if (!(m_mode & bNoFlushOnDelete) && std::uncaught_exceptions() == m_exceptions_at_start) {
            Flush();
        }
    } catch (...) {
        // A destructor must not throw; callers who need to know call Close().
    }
}

void CArchive::fail(const std::string& what) const {
    std::string where = "archive";
    if (m_file && !m_file->GetFilePath().IsEmpty()) where += " \"" + m_file->GetFilePath().str() + "\"";
    throw CString(where + ": " + what);
}

void CArchive::check_usable() const {
    if (!m_file) fail("used after it was closed");
}

DWORD CArchive::next_map_index() {
    // Indexes above this cannot be told from class tags.
    if (m_map_count >= dwBigClassTag - 1) fail("too many objects and classes");
    return m_map_count++;
}

// ---- raw bytes ---------------------------------------------------------

void CArchive::write_bytes_slow(const void* buf, size_t count) {
    check_usable();
    if (IsLoading()) fail("cannot write to a loading archive");
    if (count == 0) return;
    const char* p = static_cast<const char*>(buf);
    if (m_buffer_size + count > kBufferSize) {
        Flush();
        // Large blocks go straight to the file.
        while (count >= kBufferSize) {
            m_file->Write(p, static_cast<UINT>(kBufferSize));
            p += kBufferSize;
            count -= kBufferSize;
        }
    }
    std::memcpy(m_buffer + m_buffer_size, p, count);
    m_buffer_size += count;
}

void CArchive::fill_buffer() {
    const size_t have = m_buffer_size - m_buffer_pos;
    if (have > 0 && m_buffer_pos > 0) std::memmove(m_buffer, m_buffer + m_buffer_pos, have);
    m_buffer_pos = 0;
    m_buffer_size = have;
    UINT got = m_file->Read(m_buffer + have, static_cast<UINT>(kBufferSize - have));
    m_buffer_size = have + got;
}

void CArchive::read_exact_slow(void* buf, size_t count) {
    check_usable();
    if (IsStoring()) fail("cannot read from a storing archive");
    if (count == 0) return;
    if (count <= m_buffer_size - m_buffer_pos) {
        std::memcpy(buf, m_buffer + m_buffer_pos, count);
        m_buffer_pos += count;
        return;
    }
    ULONGLONG left = bytes_left();
    if (count > left)
        fail("the data ends early: " + std::to_string(count) + " bytes needed, " + std::to_string(left) + " left");
    char* out = static_cast<char*>(buf);
    while (count > 0) {
        size_t avail = m_buffer_size - m_buffer_pos;
        if (avail == 0) {
            if (count >= kBufferSize) {
                UINT got = m_file->Read(out, static_cast<UINT>(std::min<size_t>(count, UINT_MAX)));
                if (got == 0) fail("the file ended before its length said");
                out += got;
                count -= got;
                continue;
            }
            fill_buffer();
            if (m_buffer_size == 0) fail("the file ended before its length said");
            continue;
        }
        size_t n = std::min(avail, count);
        std::memcpy(out, m_buffer + m_buffer_pos, n);
        m_buffer_pos += n;
        out += n;
        count -= n;
    }
}

void CArchive::Read(void* buf, UINT count) { read_exact(buf, count); }

void CArchive::Write(const void* buf, UINT count) { write_bytes(buf, count); }

void CArchive::Flush() {
    check_usable();
    if (IsStoring()) {
        if (m_buffer_size == 0) return;
        // Emptied whether the write succeeds or throws (a failed write is
        // not written again).
        struct emptied {
            size_t& size;
            ~emptied() { size = 0; }
        } guard{m_buffer_size};
        m_file->Write(m_buffer, static_cast<UINT>(m_buffer_size));
        return;
    }
    size_t unread = m_buffer_size - m_buffer_pos;
    m_buffer_size = 0;
    m_buffer_pos = 0;
    if (unread > 0) m_file->Seek(-static_cast<LONGLONG>(unread), CFile::current);
}

void CArchive::Close() {
    if (!m_file) return;
    Flush();
    m_file = nullptr;
}

ULONGLONG CArchive::bytes_left() const {
    if (!m_file || IsStoring()) return 0;
    ULONGLONG pos = m_file->GetPosition();
    ULONGLONG in_file = m_file_length > pos ? m_file_length - pos : 0;
    return (m_buffer_size - m_buffer_pos) + in_file;
}

void CArchive::check_count(ULONGLONG count, ULONGLONG min_item_bytes, const char* what) const {
    ULONGLONG per = std::max<ULONGLONG>(min_item_bytes, 1);
    ULONGLONG left = bytes_left();
    if (count <= left / per) return;
    fail(std::string(what && *what ? what : "item") + " count " + std::to_string(count) + " of at least " +
         std::to_string(per) + " bytes each does not fit in the " + std::to_string(left) + " bytes left");
}

// ---- primitives --------------------------------------------------------

CArchive& CArchive::operator<<(long v) {
    if (v < INT32_MIN || v > INT32_MAX) fail("value " + std::to_string(v) + " does not fit a 32-bit long");
    return *this << static_cast<int32_t>(v);
}
CArchive& CArchive::operator<<(unsigned long v) {
    if (v > UINT32_MAX) fail("value " + std::to_string(v) + " does not fit a 32-bit unsigned long");
    return *this << static_cast<uint32_t>(v);
}

// ---- strings -----------------------------------------------------------

namespace {

// MFC's length prefix: one byte, or 0xFF and a word, or 0xFFFF and a
// double word, or all ones and a quad word.
void write_string_length(CArchive& ar, ULONGLONG n) {
    if (n < 0xFF) {
        ar << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else if (n < 0xFFFFFFFFull) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<uint32_t>(n);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<uint32_t>(0xFFFFFFFFu) << n;
    }
}

// UTF-16LE units of valid UTF-8 text; false when the text is not valid UTF-8.
bool utf8_to_utf16le(std::string_view utf8, std::string& out, ULONGLONG& units) {
    if (!vorn::is_valid_utf8(utf8)) return false;
    out.clear();
    out.reserve(utf8.size() * 2);
    units = 0;
    auto put = [&](uint32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
        ++units;
    };
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = vorn::utf8_next(utf8, i);
        if (c >= 0x10000) {
            const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
            put(0xD800 + (v >> 10));
            put(0xDC00 + (v & 0x3FF));
        } else {
            put(static_cast<uint32_t>(c));
        }
    }
    return true;
}

}  // namespace

// Text with a code page 950 form is stored in it, as the format's other
// readers expect; text without one (simplified Chinese, emoji) in MFC's
// Unicode form, a marker and UTF-16 units, which every reader of the format
// accepts.
CArchive& CArchive::operator<<(const CString& s) {
    std::string bytes;
    if (!vorn::try_utf8_to_cp950(s.view(), bytes)) {
        ULONGLONG units = 0;
        if (!utf8_to_utf16le(s.view(), bytes, units)) {
            std::string why = "not UTF-8";
            try {
                vorn::utf8_to_cp950(s.view());
            } catch (const vorn::CodecError& e) {
                why = e.what();
            }
            fail("cannot store the text \"" + s.str() + "\": " + why);
        }
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
        write_string_length(*this, units);
        write_bytes(bytes.data(), bytes.size());
        return *this;
    }
    write_string_length(*this, bytes.size());
    write_bytes(bytes.data(), bytes.size());
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    bool utf16 = false;
    const ULONGLONG n = read_string_length(*this, utf16);
    if (!utf16) {
        check_count(n, 1, "text byte");
        std::string bytes(static_cast<size_t>(n), '\0');
        read_exact(bytes.data(), bytes.size());
        try {
            s = vorn::cp950_to_utf8(bytes);
        } catch (const vorn::CodecError& e) {
            fail(std::string("bad text: ") + e.what());
        }
        return *this;
    }

    check_count(n, 2, "UTF-16 text unit");
    std::string raw(static_cast<size_t>(n) * 2, '\0');
    read_exact(raw.data(), raw.size());
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    std::string out;
    out.reserve(raw.size() + raw.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = get_le<uint16_t>(p + 2 * i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            char32_t lo = get_le<uint16_t>(p + 2 * (i + 1));
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) fail("bad UTF-16 text: unpaired surrogate at unit " + std::to_string(i));
        append_utf8(out, c);
    }
    s = CString(std::move(out));
    return *this;
}

// ---- objects -----------------------------------------------------------

void CArchive::WriteClass(const CRuntimeClass* cls) {
    if (!cls) fail("no class to store");
    if (cls->m_wSchema == 0xFFFF) fail(std::string("objects of class ") + cls->m_lpszClassName + " cannot be stored");
    if (!m_store_map) m_store_map = new ClassIndex;
    auto it = m_store_map->map.find(cls);
    if (it != m_store_map->map.end()) {
        if (it->second < wBigObjectTag) {
            *this << static_cast<WORD>(wClassTag | it->second);
        } else {
            *this << wBigObjectTag << static_cast<uint32_t>(dwBigClassTag | it->second);
        }
        return;
    }
    const size_t len = std::strlen(cls->m_lpszClassName);
    if (len > 0xFFFF) fail("class name too long");
    *this << wNewClassTag << static_cast<WORD>(cls->m_wSchema & 0xFFFF) << static_cast<WORD>(len);
    write_bytes(cls->m_lpszClassName, len);
    m_store_map->map[cls] = next_map_index();
}

void CArchive::WriteObject(const CObject* obj) {
    if (!obj) {
        *this << wNullTag;
        return;
    }
    if (obj->m_archive_tag.serial == m_serial) {
        const DWORD index = obj->m_archive_tag.index;
        if (index < wBigObjectTag) {
            *this << static_cast<WORD>(index);
        } else {
            *this << wBigObjectTag << static_cast<uint32_t>(index);
        }
        return;
    }
    const CRuntimeClass* cls = obj->GetStoredClass();
    if (!cls)
        fail(std::string("objects of class ") + obj->GetRuntimeClass()->m_lpszClassName + " cannot be stored");
    WriteClass(cls);
    // Numbered before its own contents, as a reader meets it.
    obj->m_archive_tag.serial = m_serial;
    obj->m_archive_tag.index = next_map_index();
    const_cast<CObject*>(obj)->Serialize(*this);
}

const CRuntimeClass* CArchive::read_class_tag(const CRuntimeClass* expected, UINT* schema, DWORD* object_tag) {
    WORD w;
    *this >> w;
    DWORD tag;
    if (w == wBigObjectTag) {
        uint32_t d;
        *this >> d;
        tag = d;
    } else {
        tag = (static_cast<DWORD>(w & wClassTag) << 16) | (w & ~wClassTag);
    }
    if (!(tag & dwBigClassTag)) {
        *object_tag = tag;
        return nullptr;
    }

    const CRuntimeClass* cls = nullptr;
    UINT stored = 0;
    if (w == wNewClassTag) {
        WORD file_schema, len;
        *this >> file_schema >> len;
        check_count(len, 1, "class name byte");
        std::string name(len, '\0');
        read_exact(name.data(), name.size());
        if (name.find('\0') == std::string::npos) cls = CRuntimeClass::FromName(name.c_str());
        if (!cls) fail("unknown class \"" + printable(name) + "\"");
        if (cls->m_wSchema == 0xFFFF) fail("class " + name + " cannot be loaded");
        // A class that is not versionable reads only its own schema.
        if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != file_schema && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
            fail("class " + name + " has schema " + std::to_string(file_schema) + " in the file, " +
                 std::to_string(cls->m_wSchema) + " in this program");
        stored = file_schema;
        if (m_load_map.size() >= dwBigClassTag - 1) fail("too many objects and classes");
        m_load_map.push_back({nullptr, cls, stored, true});
    } else {
        DWORD index = tag & ~dwBigClassTag;
        if (index == 0 || index >= m_load_map.size() || !m_load_map[index].is_class)
            fail("class tag " + std::to_string(index) + " points at no class");
        cls = m_load_map[index].cls;
        stored = m_load_map[index].schema;
    }
    if (expected && !cls->IsDerivedFrom(expected))
        fail(std::string("found class ") + cls->m_lpszClassName + " where " + expected->m_lpszClassName + " belongs");
    if (schema) *schema = stored;
    return cls;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema) {
    DWORD tag = 0;
    const CRuntimeClass* cls = read_class_tag(expected, schema, &tag);
    if (!cls) fail("found an object tag where a class belongs");
    return cls;
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected) { return ReadOwnedObject(expected, nullptr); }

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected, CObject* into) {
    UINT schema = 0;
    DWORD tag = 0;
    const CRuntimeClass* cls = read_class_tag(expected, &schema, &tag);
    if (cls) return read_new_object(cls, schema, into && into->GetRuntimeClass() == cls ? into : nullptr);
    if (tag == 0) return nullptr;
    if (tag >= m_load_map.size() || m_load_map[tag].is_class)
        fail("object tag " + std::to_string(tag) + " points at no object");
    // An owned object is stored once, where its owner is: a reference back
    // to an object read before would give it two owners.
    fail("object tag " + std::to_string(tag) + " refers back to an object read before, where an object of its own belongs");
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
    UINT schema = 0;
    DWORD tag = 0;
    const CRuntimeClass* cls = read_class_tag(expected, &schema, &tag);
    if (cls) return read_new_object(cls, schema);

    if (tag >= m_load_map.size() || m_load_map[tag].is_class)
        fail("object tag " + std::to_string(tag) + " points at no object");
    CObject* obj = m_load_map[tag].object;
    if (obj && expected && !obj->IsKindOf(expected))
        fail(std::string("found an object of class ") + obj->GetRuntimeClass()->m_lpszClassName + " where " +
             expected->m_lpszClassName + " belongs");
    return obj;
}

CObject* CArchive::read_new_object(const CRuntimeClass* cls, UINT schema, CObject* into) {
    if (m_depth >= kMaxDepth) fail("objects are nested too deeply");
    CObject* obj = into ? into : cls->CreateObject();
    if (!obj) fail(std::string("class ") + cls->m_lpszClassName + " cannot be created by name");
    if (m_load_map.size() >= dwBigClassTag - 1) {
        if (!into) delete obj;
        fail("too many objects and classes");
    }
    // Numbered before its contents are read: they may refer back to it.
    const size_t index = m_load_map.size();
    m_load_map.push_back({obj, cls, schema, false});
    const UINT saved_schema = m_schema;
    m_schema = schema;
    ++m_depth;
    try {
        obj->Serialize(*this);
    } catch (...) {
        --m_depth;
        m_schema = saved_schema;
        m_load_map[index].object = nullptr;
        if (!into) delete obj;
        throw;
    }
    --m_depth;
    m_schema = saved_schema;
    return obj;
}

UINT CArchive::GetObjectSchema() { return m_schema; }
