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

void append_u64(std::string& out, uint64_t v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    out.append(b, static_cast<size_t>(r.ptr - b));
}

}  // namespace

void append_g17(std::string& out, double v) {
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
            char digits[24];
            const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(n));
            const int count = static_cast<int>(r.ptr - digits);  // 17
            int last = count;
            while (last > 0 && digits[last - 1] == '0') --last;
            if (std::signbit(v)) out += '-';
            if (x >= 0) {
                out.append(digits, static_cast<size_t>(x + 1));
                if (last > x + 1) {
                    out += '.';
                    out.append(digits + x + 1, static_cast<size_t>(last - x - 1));
                }
            } else {
                out += "0.";
                out.append(static_cast<size_t>(-x - 1), '0');
                out.append(digits, static_cast<size_t>(last));
            }
            return;
        }
    }
    char b[48];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 17);
    out.append(b, static_cast<size_t>(r.ptr - b));
}

void append_fixed(std::string& out, double v, int precision) {
    const double a = std::fabs(v);
    // Below 2^53 with up to 3 decimals the scaled value fits 64 bits.
    if (std::isfinite(v) && precision >= 0 && precision <= 3 && a < 9007199254740992.0) {
        uint64_t n = 0;
        if (a != 0) {
            uint64_t m = 0;
            int s = 0;
            split(a, m, s);
            int rest = 0;
            const u128 q = scaled(m, precision, s, rest);
            n = static_cast<uint64_t>(rounded(q, rest));
        }
        const auto unit = static_cast<uint64_t>(kPow10.v[precision]);
        if (std::signbit(v)) out += '-';
        append_u64(out, n / unit);
        if (precision > 0) {
            out += '.';
            char b[4];
            uint64_t frac = n % unit;
            for (int k = precision - 1; k >= 0; --k) {
                b[k] = static_cast<char>('0' + frac % 10);
                frac /= 10;
            }
            out.append(b, static_cast<size_t>(precision));
        }
        return;
    }
    char b[512];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, precision);
    if (r.ec == std::errc()) {
        out.append(b, static_cast<size_t>(r.ptr - b));
        return;
    }
    const int n = std::snprintf(b, sizeof b, "%.*f", precision, v);
    if (n > 0) out.append(b, static_cast<size_t>(std::min(n, static_cast<int>(sizeof b) - 1)));
}

}  // namespace vorn
