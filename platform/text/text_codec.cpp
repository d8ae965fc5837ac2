#include "text_codec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <atomic>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reading_threads.h"
#include "text_high_bytes.h"

namespace vorn {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input or throws CodecError at the first byte that
    // has no form in the target (never drops or replaces a character).
    std::string run(std::string_view in, const char* from_name) {
        std::string out;
        const size_t at = run_into(in, out);
        if (at != kConverted) throw CodecError(describe(in, at, from_name), at);
        return out;
    }

    static constexpr size_t kConverted = static_cast<size_t>(-1);

    // Converts the whole input into out: kConverted, or the offset of the
    // first byte that has no form in the target (out then unspecified).
    size_t run_into(std::string_view in, std::string& out) {
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char* dst = out.data();
        size_t dst_left = out.size();
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (src_left > 0) {
            size_t rc = iconv(m_cd, &src, &src_left, &dst, &dst_left);
            if (rc != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                size_t used = static_cast<size_t>(dst - out.data());
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dst_left = out.size() - used;
                continue;
            }
            return static_cast<size_t>(src - in.data());
        }
        out.resize(static_cast<size_t>(dst - out.data()));
        return kConverted;
    }

    static std::string describe(std::string_view in, size_t at, const char* from_name) {
        char buf[96];
        if (std::string_view(from_name) == "UTF-8" && is_valid_utf8(in)) {
            size_t i = at;
            char32_t c = utf8_next(in, i);
            std::snprintf(buf, sizeof buf, "character U+%04X at byte %zu has no code page 950 form",
                          static_cast<unsigned>(c), at);
            return std::string(buf) + " (\"" + std::string(in.substr(at, i - at)) + "\")";
        }
        std::snprintf(buf, sizeof buf, "invalid %s byte 0x%02X at byte %zu", from_name,
                      static_cast<unsigned char>(in[at]), at);
        return buf;
    }

private:
    iconv_t m_cd;
};

// Where the run of ASCII that starts at i ends: 64 bytes at a time (a
// file's rows are long and nearly all ASCII), then byte by byte.
size_t ascii_run_end(std::string_view in, size_t i) {
    const char* p = in.data();
    const size_t n = in.size();
#if defined(__SSE2__)
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) break;
    }
#endif
    for (uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
    return i;
}

// Walks the text in runs: ascii(from, to) for each run of ASCII (which
// stands for itself in both code pages), other(from, to, converted) for
// each run of other characters, converted by the thread's converter, in
// text order. In code page 950 a lead byte (0x81-0xFE) takes the byte after
// it, maybe one in the ASCII range, while 0x80 stands alone.
// With `high`, the blocks it holds no byte of 0x80 or over in are passed over.
// Returns Iconv::kConverted, or the offset in the text of the first byte
// that has no form in the target (the runs before it passed on).
template <class Ascii, class Other>
size_t walk_runs_until(std::string_view in, const char* to, const char* from, const Ascii& ascii,
                       const Other& other, const HighBytes* high = nullptr) {
    // iconv descriptors hold state: one per thread per direction.
    thread_local Iconv to950("CP950", "UTF-8");
    thread_local Iconv from950("UTF-8", "CP950");
    Iconv& cd = std::string_view(to) == "CP950" ? to950 : from950;
    const bool lead_pairs = std::string_view(from) == "CP950";
    size_t i = 0;
    while (i < in.size()) {
        const size_t j = high ? high->next_high(in, i) : ascii_run_end(in, i);
        if (j > i) ascii(i, j);
        if (j == in.size()) break;
        size_t k = j;
        while (k < in.size() && static_cast<unsigned char>(in[k]) >= 0x80) {
            const unsigned char c = static_cast<unsigned char>(in[k]);
            k += lead_pairs && c >= 0x81 && c <= 0xFE ? 2 : 1;
        }
        k = std::min(k, in.size());
        std::string converted;
        const size_t at = cd.run_into(in.substr(j, k - j), converted);
        if (at != Iconv::kConverted) return j + at;
        other(j, k, converted);
        i = k;
    }
    return Iconv::kConverted;
}

// walk_runs_until, throwing CodecError at a byte that has no form in the
// target.
template <class Ascii, class Other>
void walk_runs(std::string_view in, const char* to, const char* from, const Ascii& ascii, const Other& other,
               const HighBytes* high = nullptr) {
    const size_t at = walk_runs_until(in, to, from, ascii, other, high);
    if (at != Iconv::kConverted) throw CodecError(Iconv::describe(in, at, from), at);
}

// The text converted into out: Iconv::kConverted, or the offset of the
// first byte that has no form in the target (out then unspecified).
size_t convert_into(std::string_view in, const char* to, const char* from, std::string& out) {
    if (is_ascii(in)) {
        out.assign(in);
        return Iconv::kConverted;
    }
    // Only the runs of other characters go through the converter (a file's
    // Chinese texts are few among its numbers).
    out.clear();
    out.reserve(in.size() + in.size() / 4);
    return walk_runs_until(
        in, to, from, [&](size_t i, size_t j) { out.append(in.data() + i, j - i); },
        [&](size_t, size_t, const std::string& converted) { out += converted; });
}

std::string convert(std::string_view in, const char* to, const char* from) {
    std::string out;
    const size_t at = convert_into(in, to, from, out);
    if (at != Iconv::kConverted) throw CodecError(Iconv::describe(in, at, from), at);
    return out;
}

}  // namespace

int utf8_seq_len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

char32_t utf8_next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = utf8_seq_len(c);
    if (n == 1 || i + n > s.size()) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    char32_t cp = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    return cp;
}

bool is_ascii(std::string_view bytes) {
    // Eight bytes at a time: a file's rows are long and nearly all ASCII.
    const char* p = bytes.data();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

namespace {

// Where the first byte sequence that is no UTF-8 begins; the size when
// there is none.
size_t invalid_utf8_at(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII, 32 bytes at a time, then eight.
        while (i + 32 <= s.size()) {
            uint64_t w[4];
            std::memcpy(w, s.data() + i, 32);
            if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
            i += 32;
        }
        while (i + 8 <= s.size()) {
            uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= s.size()) break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = utf8_seq_len(c);
        if (n == 1 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + n > s.size()) return i;
        char32_t cp = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += n;
    }
    return s.size();
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    // A large text is checked in parts on several threads (from a megabyte
    // or so; never under 64 KB). The parts are cut where a character begins, so a text is
    // valid exactly when every part is: a cut that finds more than three
    // continuation bytes in a row is in invalid text anyway.
    const size_t threads = reading_threads(s.size() / 4096, 256);
    if (threads <= 1 || s.size() < 65536) return invalid_utf8_at(s) == s.size();
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t t = 1; t < threads; ++t) {
        size_t cut = std::max(from, s.size() * t / threads);
        for (int k = 0; k < 3 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80; ++k) ++cut;
        parts.push_back(s.substr(from, cut - from));
        from = cut;
    }
    parts.push_back(s.substr(from));
    std::atomic<bool> bad{false};
    on_threads(parts.size(), [&](size_t p) {
        if (!bad.load(std::memory_order_relaxed) && invalid_utf8_at(parts[p]) != parts[p].size()) bad = true;
    });
    return !bad;
}

HighBytes::HighBytes(size_t size)
    : m_size(size), m_marks(new std::atomic<unsigned char>[size / kBlockBytes + 1]) {
    for (size_t b = 0; b <= size / kBlockBytes; ++b) m_marks[b].store(0, std::memory_order_relaxed);
}

void HighBytes::note(const char* bytes, size_t count, size_t at) {
    // A block cut between two parts is noted by both: either may mark it.
    count = at < m_size ? std::min(count, m_size - at) : 0;
    for (size_t done = 0; done < count;) {
        const size_t block = (at + done) / kBlockBytes;
        const size_t n = std::min(count - done, (block + 1) * kBlockBytes - (at + done));
        if (ascii_run_end(std::string_view(bytes + done, n), 0) < n) m_marks[block].store(1, std::memory_order_relaxed);
        done += n;
    }
}

size_t HighBytes::next_high(std::string_view text, size_t i) const {
    const size_t n = text.size();
    while (i < n) {
        if (i >= m_size) return ascii_run_end(text, i);
        const size_t block = i / kBlockBytes;
        const size_t end = std::min(n, (block + 1) * kBlockBytes);
        if (block_has_high(block)) {
            const size_t j = ascii_run_end(text.substr(0, end), i);
            if (j < end) return j;
        }
        i = end;
    }
    return n;
}

Encoding detect_encoding(std::string_view bytes, const HighBytes* high) {
    if (!high || high->size() != bytes.size()) return is_valid_utf8(bytes) ? Encoding::utf8 : Encoding::cp950;
    // Only the stretches of marked blocks are checked, each on its own: one
    // starts where a character starts (at the start, or after a block of
    // ASCII), and a character cut at its end is cut in the text too (ASCII
    // follows it). Many such bytes are checked on the threads, whole.
    std::vector<std::string_view> stretches;
    size_t marked = 0;
    const size_t blocks = (bytes.size() + HighBytes::kBlockBytes - 1) / HighBytes::kBlockBytes;
    for (size_t b = 0; b < blocks;) {
        if (!high->block_has_high(b)) {
            ++b;
            continue;
        }
        size_t e = b;
        while (e < blocks && high->block_has_high(e)) ++e;
        const size_t from = b * HighBytes::kBlockBytes, to = std::min(bytes.size(), e * HighBytes::kBlockBytes);
        stretches.push_back(bytes.substr(from, to - from));
        marked += to - from;
        b = e;
    }
    if (marked >= (1u << 20)) return is_valid_utf8(bytes) ? Encoding::utf8 : Encoding::cp950;
    for (std::string_view stretch : stretches)
        if (invalid_utf8_at(stretch) != stretch.size()) return Encoding::cp950;
    return Encoding::utf8;
}

std::string utf8_to_cp950(std::string_view utf8) { return convert(utf8, "CP950", "UTF-8"); }

bool try_utf8_to_cp950(std::string_view utf8, std::string& cp950) {
    return convert_into(utf8, "CP950", "UTF-8", cp950) == Iconv::kConverted;
}

std::string cp950_to_utf8(std::string_view cp950) { return convert(cp950, "UTF-8", "CP950"); }

namespace {

// A stretch of ASCII that moves on the threads from this length on.
constexpr size_t kMoveApart = 1 << 20;

// Moves the bytes at from (bytes of them) by shift towards the front, in
// parts side by side: each part's last shift bytes, which the next part's
// move overwrites, are set aside first and put in place after its move.
void move_left(char* from, size_t shift, size_t bytes) {
    const size_t parts = reading_threads(bytes / 4096, 256);
    if (shift == 0) return;
    if (parts <= 1 || bytes / parts <= 2 * shift) {
        std::memmove(from - shift, from, bytes);
        return;
    }
    auto start = [&](size_t p) { return bytes * p / parts; };
    std::string aside(parts * shift, '\0');
    for (size_t p = 0; p + 1 < parts; ++p) std::memcpy(aside.data() + p * shift, from + start(p + 1) - shift, shift);
    on_threads(parts, [&](size_t p) {
        const size_t begin = start(p), end = start(p + 1);
        const size_t own = p + 1 < parts ? end - begin - shift : end - begin;
        std::memmove(from + begin - shift, from + begin, own);
        if (p + 1 < parts) std::memcpy(from + end - 2 * shift, aside.data() + p * shift, shift);
    });
}

}  // namespace

std::optional<std::string_view> cp950_to_utf8_in_place(char* buffer, size_t room, size_t size,
                                                        const HighBytes* high, size_t back_room) {
    const std::string_view in(buffer + room, size);
    // The runs of other characters converted first, the text left as it is
    // (so that an error leaves it whole): each run grows (a character takes
    // at least two bytes in UTF-8), so the decoded text, ending where the
    // text ends, starts `grown` bytes before it.
    struct Run {
        size_t from, to;
        std::string text;
    };
    std::vector<Run> runs;
    size_t grown = 0;
    bool shrinks = false;
    walk_runs(
        in, "UTF-8", "CP950", [](size_t, size_t) {},
        [&](size_t from, size_t to, const std::string& converted) {
            if (converted.size() < to - from) shrinks = true;
            grown += converted.size() - std::min(converted.size(), to - from);
            runs.push_back({from, to, converted});
        },
        high && high->size() == size ? high : nullptr);
    if (shrinks) return std::nullopt;
    // The stretch of ASCII that stays where it is: the one after the last
    // run (the text decoded ends where it ended), or, with room after the
    // text, the longest stretch before a run when what follows that run is
    // short (a file with Chinese near its head and near its end: only the
    // two ends move). The text before the stretch moves to the front, the
    // text after it to the back.
    auto before = [&](size_t k) { return runs[k].from - (k > 0 ? runs[k - 1].to : 0); };
    auto growth = [&](size_t k) { return runs[k].text.size() - (runs[k].to - runs[k].from); };
    size_t keep = runs.size(), grown_after = 0;
    if (back_room > 0 && !runs.empty()) {
        size_t k = 0;
        for (size_t j = 1; j < runs.size(); ++j)
            if (before(j) > before(k)) k = j;
        size_t after = 0;
        for (size_t j = k; j < runs.size(); ++j) after += growth(j);
        if (before(k) > size - runs.back().to && size - runs[k].from < kMoveApart && after <= back_room &&
            grown - after <= room) {
            keep = k;
            grown_after = after;
        }
    }
    const size_t grown_before = grown - grown_after;
    if (grown_before > room) return std::nullopt;
    // Written from the front: the writing never passes the reading, and
    // after the last run before the kept stretch it has caught up, so that
    // stretch stays. The longest stretch of ASCII before a run moves on the
    // threads once the text before it has moved.
    size_t longest = 0;
    for (size_t k = 1; k < keep; ++k)
        if (before(k) > before(longest)) longest = k;
    char* out = buffer + room - grown_before;
    size_t at = 0;
    for (size_t k = 0; k < keep; ++k) {
        const Run& run = runs[k];
        if (k == longest && run.from - at >= kMoveApart)
            move_left(buffer + room + at, static_cast<size_t>(buffer + room + at - out), run.from - at);
        else if (out != in.data() + at)
            std::memmove(out, in.data() + at, run.from - at);
        out += run.from - at;
        std::memcpy(out, run.text.data(), run.text.size());
        out += run.text.size();
        at = run.to;
    }
    if (keep == runs.size()) {
        if (out != in.data() + at) std::memmove(out, in.data() + at, size - at);
        return std::string_view(buffer + room - grown_before, size + grown_before);
    }
    // Written from the back: the writing never passes the reading either,
    // and has caught up at the kept stretch's end.
    char* back = buffer + room + size + grown_after;
    size_t end = size;
    for (size_t k = runs.size(); k-- > keep;) {
        const Run& run = runs[k];
        back -= end - run.to;
        std::memmove(back, in.data() + run.to, end - run.to);
        back -= run.text.size();
        std::memcpy(back, run.text.data(), run.text.size());
        end = run.from;
    }
    return std::string_view(buffer + room - grown_before, size + grown);
}

std::string decode(std::string_view bytes, Encoding enc) {
    if (enc == Encoding::cp950) return cp950_to_utf8(bytes);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const size_t at = invalid_utf8_at(bytes);
    if (at < bytes.size()) throw CodecError("invalid UTF-8 at byte " + std::to_string(at), at);
    return std::string(bytes);
}

std::string encode(std::string_view utf8, Encoding enc) {
    return enc == Encoding::cp950 ? utf8_to_cp950(utf8) : std::string(utf8);
}

int char_display_width(char32_t c) {
    // Code page 950 stores every non-ASCII character in two bytes, and the
    // fixed-column files and reports were laid out by those bytes.
    return c < 0x80 ? 1 : 2;
}

int display_width(std::string_view utf8) {
    int w = 0;
    size_t i = 0;
    while (i < utf8.size()) w += char_display_width(utf8_next(utf8, i));
    return w;
}

std::string slice_columns(std::string_view utf8, int first, int count) {
    std::string out;
    if (count <= 0) return out;
    int col = 0;
    const int last = first + count;
    size_t i = 0;
    while (i < utf8.size() && col < last) {
        size_t start = i;
        int w = char_display_width(utf8_next(utf8, i));
        if (col >= first && col + w <= last) out.append(utf8.substr(start, i - start));
        col += w;
    }
    return out;
}

}  // namespace vorn
