#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vorn {
namespace {

using u128 = unsigned __int128;

constexpr int kMaxPow = 22;

struct Pow10 {
    u128 v[kMaxPow + 1];
    constexpr Pow10() : v() {
        v[0] = 1;
        for (int i = 1; i <= kMaxPow; ++i) v[i] = v[i - 1] * 10;
    }
};
constexpr Pow10 kPow10;

// a = m * 2^-s exactly (a > 0 finite, below 2^53, so s >= 0).
void split(double a, uint64_t& m, int& s) {
    uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    m = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0) {  // subnormal
        s = 1074;
        return;
    }
    m |= uint64_t{1} << 52;
    s = 1075 - biased;
}

// m * 10^p / 2^s, cut toward zero, and whether the part cut off is more than
// half a unit (1), exactly half (0) or less (-1). m < 2^53 and p <= 22 keep
// the product below 2^127.
u128 scaled(uint64_t m, int p, int s, int& rest) {
    const u128 product = static_cast<u128>(m) * kPow10.v[p];
    if (s <= 0) {
        rest = -1;
        return product;
    }
    if (s >= 128) {  // below a half unit: the product is under 2^127
        rest = -1;
        return 0;
    }
    const u128 q = product >> s;
    const u128 cut = product - (q << s);
    const u128 half = static_cast<u128>(1) << (s - 1);
    rest = cut > half ? 1 : cut == half ? 0 : -1;
    return q;
}

// Rounded to the nearest, ties to even, as printf rounds the exact value.
u128 rounded(u128 q, int rest) { return rest > 0 || (rest == 0 && (q & 1)) ? q + 1 : q; }

// "00" .. "99".
struct TwoDigits {
    char v[200];
    constexpr TwoDigits() : v() {
        for (int i = 0; i < 100; ++i) {
            v[2 * i] = static_cast<char>('0' + i / 10);
            v[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr TwoDigits kTwoDigits;

// The four digits of v < 10000, leading zeros included.
void put4(char* d, uint32_t v) {
    std::memcpy(d, kTwoDigits.v + 2 * (v / 100), 2);
    std::memcpy(d + 2, kTwoDigits.v + 2 * (v % 100), 2);
}

// The eight digits of v < 10^8, leading zeros included.
void put8(char* d, uint32_t v) {
    put4(d, v / 10000);
    put4(d + 4, v % 10000);
}

// The 17 digits of 10^16 <= n < 10^17, in 32-bit pieces (the general
// conversion takes two digits a step through 64-bit divisions).
void put17(char* d, uint64_t n) {
    const auto high = static_cast<uint32_t>(n / 100000000u);  // 9 digits
    d[0] = static_cast<char>('0' + high / 100000000u);
    put8(d + 1, high % 100000000u);
    put8(d + 9, static_cast<uint32_t>(n % 100000000u));
}


}  // namespace

char* write_g17(char* at, double v) {
    const double a = std::fabs(v);
    // Fixed notation with no more than 17 significant digits between 1e-4
    // and 1e15: computed from the exact binary value; the rest (zero,
    // exponents, non-finite) by the library.
    if (std::isfinite(v) && a >= 1e-4 && a < 1e15) {
        uint64_t m = 0;
        int s = 0;
        split(a, m, s);
        // a lies in [2^(52 - s), 2^(53 - s)): its decimal exponent is this
        // estimate or the one above it.
        int x = static_cast<int>(std::floor((52 - s) * 0.30102999566398120));
        // The decimal exponent x of a: 10^16 <= a * 10^(16 - x) < 10^17.
        for (int tries = 0; tries < 3; ++tries) {
            const int p = 16 - x;
            if (p < 0 || p > kMaxPow) break;
            int rest = 0;
            const u128 q = scaled(m, p, s, rest);
            if (q < kPow10.v[16]) {
                --x;
                continue;
            }
            if (q >= kPow10.v[17]) {
                ++x;
                continue;
            }
            u128 n = rounded(q, rest);
            if (n == kPow10.v[17]) {  // rounding carried into a new digit
                n = kPow10.v[16];
                ++x;
            }
            if (x < -4 || x >= 17) break;
            char digits[17];
            put17(digits, static_cast<uint64_t>(n));
            int last = 17;
            while (last > 0 && digits[last - 1] == '0') --last;
            // At most a sign, "0.", three zeros and 17 digits.
            char* t = at;
            if (std::signbit(v)) *t++ = '-';
            if (x >= 0) {
                std::memcpy(t, digits, static_cast<size_t>(x + 1));
                t += x + 1;
                if (last > x + 1) {
                    *t++ = '.';
                    std::memcpy(t, digits + x + 1, static_cast<size_t>(last - x - 1));
                    t += last - x - 1;
                }
            } else {
                *t++ = '0';
                *t++ = '.';
                for (int k = 0; k < -x - 1; ++k) *t++ = '0';
                std::memcpy(t, digits, static_cast<size_t>(last));
                t += last;
            }
            return t;
        }
    }
    // The longest, "-2.2250738585072014e-308", is 24 characters.
    return std::to_chars(at, at + kG17Room, v, std::chars_format::general, 17).ptr;
}

void append_g17(std::string& out, double v) {
    char b[kG17Room];
    out.append(b, static_cast<size_t>(write_g17(b, v) - b));
}

namespace {

// v as "%.*f" writes it, into b (48 bytes or more), when below 2^53 with up
// to 3 decimals (the scaled value then fits 64 bits): the length, or 0 for
// the library to do.
size_t fixed_text(char* b, double v, int precision) {
    const double a = std::fabs(v);
    if (!std::isfinite(v) || precision < 0 || precision > 3 || a >= 9007199254740992.0) return 0;
    // The rounded value's whole part and its decimals as a whole number.
    uint64_t whole = 0, decimals = 0;
    if (std::trunc(a) == a) {  // most offsets, angles and grid coordinates
        whole = static_cast<uint64_t>(a);
    } else {
        uint64_t m = 0;
        int s = 0;
        split(a, m, s);
        int rest = 0;
        const u128 q = scaled(m, precision, s, rest);  // sets rest: a statement of its own
        const auto n = static_cast<uint64_t>(rounded(q, rest));
        const auto unit = static_cast<uint64_t>(kPow10.v[precision]);
        whole = n / unit;
        decimals = n % unit;
    }
    char* p = b;
    if (std::signbit(v)) *p++ = '-';
    p = std::to_chars(p, p + 24, whole).ptr;
    if (precision > 0) {
        *p++ = '.';
        if (precision == 2) {
            std::memcpy(p, kTwoDigits.v + 2 * decimals, 2);
        } else {
            for (int k = precision - 1; k >= 0; --k) {
                p[k] = static_cast<char>('0' + decimals % 10);
                decimals /= 10;
            }
        }
        p += precision;
    }
    return static_cast<size_t>(p - b);
}

// The library's text, for the values fixed_text leaves.
void append_library_fixed(std::string& out, double v, int precision) {
    char b[512];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, precision);
    if (r.ec == std::errc()) {
        out.append(b, static_cast<size_t>(r.ptr - b));
        return;
    }
    const int n = std::snprintf(b, sizeof b, "%.*f", precision, v);
    if (n > 0) out.append(b, static_cast<size_t>(std::min(n, static_cast<int>(sizeof b) - 1)));
}

}  // namespace

void append_fixed(std::string& out, double v, int precision) { append_fixed(out, v, precision, 0); }

void append_fixed(std::string& out, double v, int precision, int width) {
    char b[48];
    const size_t length = fixed_text(b, v, precision);
    if (length == 0) {
        const size_t start = out.size();
        append_library_fixed(out, v, precision);
        const size_t written = out.size() - start;
        if (width > 0 && static_cast<size_t>(width) > written)
            out.insert(start, static_cast<size_t>(width) - written, ' ');
        return;
    }
    if (width > 0 && static_cast<size_t>(width) > length) {
        // Padded in place: one append. A width beyond the buffer pads apart.
        char line[96];
        const size_t pad = static_cast<size_t>(width) - length;
        if (pad + length <= sizeof line) {
            std::memset(line, ' ', pad);
            std::memcpy(line + pad, b, length);
            out.append(line, pad + length);
            return;
        }
        out.append(pad, ' ');
    }
    out.append(b, length);
}

}  // namespace vorn
