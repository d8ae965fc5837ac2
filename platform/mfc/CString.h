#pragma once
// The text type of the whole system. Holds UTF-8; positions and lengths are
// byte offsets into that UTF-8 (use vorn::display_width / slice_columns for
// display columns). Format widths count display columns, two per Chinese
// character, so fixed-column output lines up as it did in code page 950.
#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

#include "afx_types.h"

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int len) : m_s(s ? std::string(s, static_cast<size_t>(len < 0 ? 0 : len)) : std::string()) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(char c, int repeat = 1) : m_s(static_cast<size_t>(repeat < 0 ? 0 : repeat), c) {}

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }
    CString& operator=(char c) { m_s.assign(1, c); return *this; }

    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    std::string_view view() const { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const;
    void SetAt(int i, char c);
    char operator[](int i) const { return GetAt(i); }

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char c) { m_s += c; return *this; }

    // Substrings; counts are clamped to the text as MFC does.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    CString Tokenize(const char* delims, int& start) const;

    // Searches answer a byte position or -1.
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;

    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char c);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* set);

    // Case changes touch ASCII letters only, so Chinese text is never altered.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormatV(const char* fmt, va_list args);

    // Direct buffer access for callers that fill text in place.
    char* GetBuffer(int min_length);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int new_length = -1);

private:
    std::string m_s;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.str() == (b ? b : ""); }
inline bool operator==(const char* a, const CString& b) { return b == a; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
inline bool operator>(const CString& a, const CString& b) { return a.str() > b.str(); }
inline bool operator<=(const CString& a, const CString& b) { return a.str() <= b.str(); }
inline bool operator>=(const CString& a, const CString& b) { return a.str() >= b.str(); }
// By the bytes, as the operators above. Without it a pair or tuple holding
// a CString (and a defaulted <=>) would compare the two texts' addresses
// through the conversion to const char*.
inline std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.str() <=> b.str(); }

// printf-style formatting whose field widths and precisions for %s and %c
// count display columns. The basis of CString::Format.
std::string vorn_vformat(const char* fmt, va_list args);
std::string vorn_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
