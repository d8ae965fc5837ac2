#pragma once
// The fields of a model file's row where blanks separate (and commas, where
// they do too): runs of other characters, found 64 characters at a time
// from a mask of the separators instead of a test and a branch per
// character. A row of the model files is some sixty characters of short
// fields, which the character-by-character walk mispredicts at every field.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

namespace blank_runs_detail {

// Bit k set when character k of the 64 at p is a separator (' ', '\t', and
// ',' when commas); p holds 64 characters.
inline uint64_t separator_mask(const char* p, bool commas) {
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    const __m128i comma = _mm_set1_epi8(commas ? ',' : ' ');
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)),
                                         _mm_cmpeq_epi8(v, comma));
        mask |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hit))) << (16 * k);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (int k = 0; k < 64; ++k) {
        const char c = p[k];
        mask |= static_cast<uint64_t>(c == ' ' || c == '\t' || (commas && c == ',')) << k;
    }
    return mask;
#endif
}

}  // namespace blank_runs_detail

// Calls take(start, length) for each run of characters other than ' ' and
// '\t' (and ',' when commas) in text, in order; as soon as take answers
// false, stops and answers false.
template <class Take>
bool blank_runs(std::string_view text, bool commas, Take&& take) {
    const char* const p = text.data();
    const size_t size = text.size();
    uint64_t before = 1;  // whether the character before the block separates
    bool in_run = false;
    size_t run_start = 0;
    for (size_t base = 0; base < size; base += 64) {
        uint64_t mask;
        if (size - base >= 64) {
            mask = blank_runs_detail::separator_mask(p + base, commas);
        } else {
            // The last characters, blanks after them.
            char last[64];
            std::memset(last, ' ', sizeof last);
            std::memcpy(last, p + base, size - base);
            mask = blank_runs_detail::separator_mask(last, commas);
        }
        // A run starts or ends wherever a character separates and the one
        // before it does not, or the other way round.
        uint64_t edges = mask ^ ((mask << 1) | before);
        before = mask >> 63;
        while (edges) {
            const size_t at = base + static_cast<size_t>(std::countr_zero(edges));
            edges &= edges - 1;
            if (!in_run) {
                run_start = at;
                in_run = true;
            } else {
                in_run = false;
                if (!take(run_start, at - run_start)) return false;
            }
        }
    }
    if (in_run) return take(run_start, size - run_start);
    return true;
}

}  // namespace vorn
