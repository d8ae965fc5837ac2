/*
 * Implements a byte string indexed by int and the printf-style formatter behind its Format
 * methods. The variadic functions pass their arguments on as a va_list until vorn_vformat_to walks
 * the format once: common numbers are written with to_chars, other numbers go to snprintf, and
 * text is padded by display columns. The string methods count in bytes, except where a character
 * must stay whole, and the searches answer -1 for not found. After writing through GetBuffer, a
 * caller sets the final length with ReleaseBuffer.
 */
#include "CString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "c_numeric_locale.h"
#include "text_codec.h"
#include "vorn_format_to.h"

namespace {

// strchr also finds the closing zero of the set, so a zero byte has to be ruled out separately. A
// null set holds nothing.
bool in_set(char c, const char* set) { return set && std::strchr(set, c) != nullptr && c != '\0'; }

const char* kWhite = " \t\r\n\v\f";

// Pads text to the given display width (negative = left-justified) after
// cutting it to the precision in display columns, never splitting a character.
void append_padded(std::string& out, std::string_view text, int width, bool left, int precision) {
    std::string cut;
    // A negative precision means that nothing is cut.
    if (precision >= 0 && vorn::display_width(text) > precision) {
        cut = vorn::slice_columns(text, 0, precision);
        // From here text points into cut, which must therefore live until the append below.
        text = cut;
    }
    // Without a width the caller passes -1, so pad is not positive and no space is added.
    int pad = width - vorn::display_width(text);
    if (pad > 0 && !left) out.append(static_cast<size_t>(pad), ' ');
    out.append(text);
    if (pad > 0 && left) out.append(static_cast<size_t>(pad), ' ');
}

// v with `precision` digits after the point (none and no point for 0) as
// printf's %f writes it: the exact binary value rounded, halves to even.
// Only for |v| < 2^53 and precision <= 9, where the value times 10^precision
// fits 128 bits; false otherwise (to_chars writes those).
bool fixed_digits(double v, int precision, std::to_chars_result& r, char* first, char* last) {
    // The range test is a negated "less than" so that nan fails it too. The longest result is 27
    // characters: a sign, 16 digits, the point and 9 digits.
    if (precision < 0 || precision > 9 || !(std::fabs(v) < 9007199254740992.0) || last - first < 40) return false;
    static constexpr uint64_t kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    // Holds for zero and subnormal numbers, whose exponent field is 0 and which have no implied
    // top bit.
    int exponent = -1074;
    // A normal number has a top bit that is not stored: 1.0 has field 1023, which gives mantissa
    // 2^52 and exponent -52.
    if (field != 0) {
        mantissa |= uint64_t(1) << 52;
        exponent = field - 1075;
    }
    // v = mantissa 2^exponent; q = v 10^precision rounded.
    const uint64_t scale = kPow10[precision];
    uint64_t whole = 0, fraction = 0;
    // Below 2^53 a normal number can only reach exponent 0 here: it is whole, and the fraction
    // stays 0.
    if (exponent >= 0) {
        whole = mantissa << exponent;
    } else {
        const unsigned __int128 n = static_cast<unsigned __int128>(mantissa) * scale;
        const int shift = -exponent;
        unsigned __int128 q = 0;
        // n < 2^83: beyond a shift of 127 it is less than half of one.
        if (shift < 128) {
            // 0.125 with 2 digits is 12.5 here: the rest equals half and 12 is even, so q stays 12
            // and "0.12" results. 0.375 is 37.5, and the odd 37 goes up to 38.
            q = n >> shift;
            const unsigned __int128 rest = n - (q << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        }
        // Split only after rounding, so that a carry reaches the whole part: 9.996 with 2 digits
        // gives q = 1000, hence 10 and 00.
        whole = static_cast<uint64_t>(q / scale);
        fraction = static_cast<uint64_t>(q % scale);
    }
    char* at = first;
    // The sign comes from the bit and not from a comparison, so -0.001 with 2 digits gives
    // "-0.00", as printf does.
    if (negative) *at++ = '-';
    at = std::to_chars(at, last, whole).ptr;
    if (precision > 0) {
        *at++ = '.';
        // Filled from the right, which keeps the zeros at the front of the fraction: 5 with 2
        // digits becomes "05".
        for (int k = precision - 1; k >= 0; --k) {
            at[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        at += precision;
    }
    r = {at, std::errc()};
    return true;
}

}  // namespace

// Appends to out and keeps what it already holds. No argument may point into out, as appending can
// move its storage; AppendFormatV formats into a separate buffer for that reason.
void vorn_vformat_to(std::string& out, const char* fmt, va_list args) {
    // The C locale is taken only for what printf itself formats.
    std::optional<vorn::c_numeric_locale> numbers;
    // Leaves before va_copy, so no va_end is owed.
    if (!fmt) return;
    va_list ap;
    // Arguments are taken from a copy; the caller's list is not advanced and remains the caller's
    // to end.
    va_copy(ap, args);
    const char* p = fmt;
    while (*p) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        const char* spec_begin = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\'') flags += *p++;
        int width = -1;
        bool left = flags.find('-') != std::string::npos;
        if (*p == '*') {
            width = va_arg(ap, int);
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++p;
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            width = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) width = width * 10 + (*p++ - '0');
        }
        // -1 stands for no precision, while a point without digits means 0. A negative value from
        // '*' also counts as none, since the tests below only ask for the sign.
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(ap, int);
                ++p;
            } else {
                while (std::isdigit(static_cast<unsigned char>(*p))) precision = precision * 10 + (*p++ - '0');
            }
        }
        std::string length;
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't') length += *p++;
        char conv = *p;
        // The format ends inside a conversion: the unfinished piece is copied as text, so "%5"
        // gives "%5".
        if (!conv) {
            out.append(spec_begin);
            break;
        }
        ++p;

        // Rebuild the conversion with the width and precision resolved, for
        // the numeric kinds that snprintf formats exactly.
        char buf[512];
        // Plain conversions (no flag but '-', '+' and ' ') are written with
        // to_chars, which gives printf's digits exactly at a fraction of its
        // cost; the numbers of model files and reports are nearly all of
        // this kind. '+' and ' ' put their sign before what does not start
        // with '-' (as printf does, nan and inf included).
        const bool plain = flags.find_first_not_of("-+ ") == std::string::npos;
        // '+' wins over ' ' when both are given, as in printf.
        const char sign = flags.find('+') != std::string::npos   ? '+'
                          : flags.find(' ') != std::string::npos ? ' '
                                                                 : '\0';
        // Appends what to_chars left in buf, with sign and padding. On false, to_chars had no room
        // and out is untouched, so the caller can still fall back to emit.
        auto fast = [&](std::to_chars_result r) {
            if (r.ec != std::errc()) return false;
            const bool signed_here = sign != '\0' && buf[0] != '-';
            // The sign counts toward the width: "%+6d" of 42 has n = 3, so 3 spaces come before
            // "+42".
            const size_t n = static_cast<size_t>(r.ptr - buf) + (signed_here ? 1 : 0);
            const size_t pad = width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
            if (!left) out.append(pad, ' ');
            if (signed_here) out += sign;
            out.append(buf, static_cast<size_t>(r.ptr - buf));
            if (left) out.append(pad, ' ');
            return true;
        };
        // Formats one argument with snprintf. The type of value must be the one that length and
        // conv announce, which is why the cases below adjust length first.
        auto emit = [&](auto value) {
            // Made at the first number that needs it and kept until the function returns, so later
            // numbers do not pay again.
            if (!numbers) numbers.emplace();
            std::string full = "%" + flags;
            if (width >= 0) full += std::to_string(width);
            if (precision >= 0) full += "." + std::to_string(precision);
            full += length;
            full += conv;
            int n = std::snprintf(buf, sizeof buf, full.c_str(), value);
            // A negative answer is an encoding or format error; nothing is appended for this
            // conversion.
            if (n < 0) return;
            if (static_cast<size_t>(n) < sizeof buf) {
                out.append(buf, static_cast<size_t>(n));
            } else {
                // snprintf answers the length it needed, so a result of 512 bytes or more, such as
                // from "%.600f", is formatted again into a string of the exact size plus the
                // closing zero.
                std::string big(static_cast<size_t>(n) + 1, '\0');
                std::snprintf(big.data(), big.size(), full.c_str(), value);
                out.append(big.data(), static_cast<size_t>(n));
            }
        };
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (length == "ll" || length == "q" || length == "j") {
                // "q" and "j" are read as long long too, and emit must then name that same type to
                // snprintf.
                length = "ll";
                const long long v = va_arg(ap, long long);
                // Only signed decimals without a precision take the fast way: "%.3d" asks for
                // leading zeros, which fast does not add, and u, o, x and X read the value as
                // unsigned.
                if (!(plain && precision < 0 && (conv == 'd' || conv == 'i') && fast(std::to_chars(buf, buf + sizeof buf, v))))
                    emit(v);
            } else if (length == "l") {
                const long v = va_arg(ap, long);
                if (!(plain && precision < 0 && (conv == 'd' || conv == 'i') && fast(std::to_chars(buf, buf + sizeof buf, v))))
                    emit(v);
            } else if (length == "z" || length == "t") {
                emit(va_arg(ap, size_t));
            } else {
                // hh and h are promoted to int through varargs.
                const int v = va_arg(ap, int);
                // With h or hh the value must go to snprintf, which narrows the int first: "%hhd"
                // of 300 prints 44.
                if (!(plain && precision < 0 && length.empty() && (conv == 'd' || conv == 'i') &&
                      fast(std::to_chars(buf, buf + sizeof buf, v))))
                    emit(v);
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == "L") {
                emit(va_arg(ap, long double));
            } else {
                // An l before a floating conversion changes nothing in printf, and the argument is
                // a double either way.
                length.clear();
                const double v = va_arg(ap, double);
                // F, E, G, a and A fall to general here as well, but the test below sends them to
                // emit before kind is used.
                const std::chars_format kind = conv == 'f'   ? std::chars_format::fixed
                                               : conv == 'e' ? std::chars_format::scientific
                                                             : std::chars_format::general;
                // printf's precision is 6 when none is given.
                const int digits = precision < 0 ? 6 : precision;
                std::to_chars_result r{};
                // fixed_digits declines nan, inf, values from 2^53 on and more than 9 digits.
                // Those go to to_chars, and to snprintf when buf is too small for the digits.
                if (plain && conv == 'f' && fixed_digits(v, digits, r, buf, buf + sizeof buf)) {
                    fast(r);
                } else if (!(plain && (conv == 'f' || conv == 'e' || conv == 'g') &&
                             fast(std::to_chars(buf, buf + sizeof buf, v, kind, digits)))) {
                    emit(v);
                }
            }
            break;
        case 'c': {
            char c = static_cast<char>(va_arg(ap, int));
            // Passed with its length, so a zero character is appended as a byte instead of ending
            // the text. A precision is ignored.
            append_padded(out, std::string_view(&c, 1), width, left, -1);
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            // Width and precision count display columns, where printf counts bytes. A null pointer
            // prints as "(null)" and is cut and padded like other text.
            append_padded(out, s ? s : "(null)", width, left, precision);
            break;
        }
        case 'p':
            length.clear();
            emit(va_arg(ap, void*));
            break;
        default:
            // An unknown conversion is copied as it stands; it takes no argument.
            out.append(spec_begin, static_cast<size_t>(p - spec_begin));
            break;
        }
    }
    va_end(ap);
}

std::string vorn_vformat(const char* fmt, va_list args) {
    std::string out;
    vorn_vformat_to(out, fmt, args);
    return out;
}

void vorn_format_to(std::string& out, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vorn_vformat_to(out, fmt, ap);
    va_end(ap);
}

std::string vorn_format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vorn_vformat(fmt, ap);
    va_end(ap);
    return s;
}

// Answers '\0' outside the text, which cannot be told from a zero byte within it.
char CString::GetAt(int i) const {
    if (i < 0 || i >= GetLength()) return '\0';
    return m_s[static_cast<size_t>(i)];
}

void CString::SetAt(int i, char c) {
    if (i >= 0 && i < GetLength()) m_s[static_cast<size_t>(i)] = c;
}

// The count is in bytes, here and in Right and Mid, so the caller must choose a place between
// characters to keep UTF-8 whole. A count beyond the length gives the whole text.
CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    // Also keeps the subtraction below from wrapping around when count exceeds the length.
    if (count >= GetLength()) return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    // Must come before substr, which throws when the start lies beyond the end. A count reaching
    // past the end is cut there.
    if (first >= GetLength() || count <= 0) return CString();
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && in_set(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

// With a null set the whole text comes back, where SpanIncluding gives an empty one.
CString CString::SpanExcluding(const char* set) const {
    size_t n = 0;
    while (n < m_s.size() && !in_set(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

// Called with start at 0 and then with the start it left, until that becomes -1. Runs of
// delimiters are skipped, so no token is empty: "a,,b" split at "," gives "a" with start 2, "b"
// with start 4, and then an empty string with start -1.
CString CString::Tokenize(const char* delims, int& start) const {
    if (start < 0) return CString();
    size_t i = static_cast<size_t>(start);
    while (i < m_s.size() && in_set(m_s[i], delims)) ++i;
    if (i >= m_s.size()) {
        start = -1;
        return CString();
    }
    size_t j = i;
    while (j < m_s.size() && !in_set(m_s[j], delims)) ++j;
    start = static_cast<int>(j < m_s.size() ? j + 1 : j);
    return CString(m_s.substr(i, j - i));
}

int CString::Find(char c, int start) const {
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t pos = m_s.find(c, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const {
    if (!sub) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is let through, since an empty sub is found there.
    if (start > GetLength()) return -1;
    size_t pos = m_s.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char c) const {
    size_t pos = m_s.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* set) const {
    if (!set) return -1;
    size_t pos = m_s.find_first_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

namespace {

// Replaces every occurrence of `from` (not empty) in `s`, left to right, the
// search going on after each inserted `to`; neither may lie in `s`.
int replace_all(std::string& s, std::string_view from, std::string_view to) {
    size_t pos = s.find(from);
    if (pos == std::string::npos) return 0;
    size_t next = s.find(from, pos + from.size());
    if (next == std::string::npos) {
        // A single occurrence is replaced in place, without building a second string.
        s.replace(pos, from.size(), to);
        return 1;
    }
    // The text after the last occurrence handled is still the original, so
    // the result is built once instead of shifting the tail at each one.
    std::string out;
    // A first estimate for two replacements, the least there can be at this point; append grows
    // the string for more.
    out.reserve(s.size() + 2 * to.size());
    size_t done = 0;
    int n = 0;
    // Each round copies the text between two occurrences and then the replacement: "a.b.c" with
    // "." to "::" appends "a", "::", "b", "::", and the "c" follows after the loop.
    for (;;) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
        ++n;
        if (next == std::string::npos) break;
        pos = next;
        next = s.find(from, pos + from.size());
    }
    out.append(s, done, std::string::npos);
    s.swap(out);
    return n;
}

}  // namespace

int CString::Replace(const char* from, const char* to) {
    // An empty from is found at every position, and replace_all would never move on.
    if (!from || !*from) return 0;
    if (!to) to = "";
    // `from` or `to` may be this very text (or a part of it), which the
    // replacing changes: then work from copies.
    const std::less_equal<const char*> le;
    const char* begin = m_s.data();
    const char* end = begin + m_s.size();
    // std::less_equal orders pointers into different objects as well, which a plain <= does not
    // promise. The end counts as inside, because an empty string may point at the closing zero.
    auto inside = [&](const char* p) { return le(begin, p) && le(p, end); };
    if (inside(from) || inside(to)) return replace_all(m_s, std::string(from), std::string(to));
    return replace_all(m_s, from, to);
}

int CString::Remove(char c) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char c) {
    // An index outside the text moves to the nearer end: a negative one inserts at the front, a
    // large one appends.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(static_cast<size_t>(index), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // erase stops at the end, so count may reach beyond it. A negative index was moved to 0
    // without shortening count.
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft(const char* set) {
    size_t n = 0;
    while (n < m_s.size() && in_set(m_s[n], set)) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const char* set) {
    size_t n = m_s.size();
    while (n > 0 && in_set(m_s[n - 1], set)) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }
CString& CString::TrimLeft(char c) {
    // For a zero c the set is empty, and nothing is trimmed.
    char set[2] = {c, 0};
    return TrimLeft(set);
}
CString& CString::TrimRight(char c) {
    char set[2] = {c, 0};
    return TrimRight(set);
}
// Trimming the right end first leaves TrimLeft fewer bytes to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

// Changes ASCII letters only. The bytes of other UTF-8 characters are 0x80 or above and fall
// outside the range, so they stay whole.
CString& CString::MakeUpper() {
    for (char& c : m_s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return *this;
}

CString& CString::MakeReverse() {
    // Reverses characters, not bytes, so the result stays valid UTF-8.
    std::string out;
    out.reserve(m_s.size());
    size_t i = m_s.size();
    while (i > 0) {
        // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character,
        // whose bytes then keep their order: 61 C3 A9 becomes C3 A9 61.
        size_t start = i - 1;
        while (start > 0 && (static_cast<unsigned char>(m_s[start]) & 0xC0) == 0x80) --start;
        out.append(m_s, start, i - start);
        i = start;
    }
    m_s.swap(out);
    return *this;
}

int CString::Compare(const char* s) const {
    // Compares up to the first zero byte, by unsigned byte value, which for UTF-8 is the order of
    // the code points. Null counts as empty.
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
    int r = strcasecmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The new text is complete before it replaces m_s, so an argument may point into this very string.
void CString::FormatV(const char* fmt, va_list args) { m_s = vorn_vformat(fmt, args); }

void CString::AppendFormatV(const char* fmt, va_list args) {
    // Formatted into a buffer of the thread's first, as an argument may be
    // this very text; the buffer is kept, so appending allocates no
    // temporary.
    thread_local std::string buffer;
    buffer.clear();
    vorn_vformat_to(buffer, fmt, args);
    m_s += buffer;
}

void CString::Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    AppendFormatV(fmt, ap);
    va_end(ap);
}

// Never shortens the text. The bytes added are zeros, so ReleaseBuffer can find the end of what
// was written. The pointer holds only until the string is next changed in length.
char* CString::GetBuffer(int min_length) {
    if (min_length > GetLength()) m_s.resize(static_cast<size_t>(min_length));
    return m_s.data();
}

// Unlike GetBuffer this also cuts the text when length is smaller; a negative length counts as 0.
char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return m_s.data();
}

void CString::ReleaseBuffer(int new_length) {
    // A negative length asks for the end to be found at the first zero byte.
    if (new_length < 0) new_length = static_cast<int>(std::strlen(m_s.c_str()));
    // Can only shorten: a length beyond the current one is held to it, so GetBuffer must have
    // asked for enough.
    m_s.resize(static_cast<size_t>(std::min(new_length, GetLength())));
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
// A null pointer adds nothing, here and in the operator below.
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(a + b.str()); }
