#pragma once
// How many fields a model file's row has, counted without keeping them: as
// view_2_views counts them (-1 for a row with a quote or a NUL), for rows
// whose only check is their count (the coordinates row under each member
// transform row, some twenty thousand in a big building's file); and a
// row's first few fields alone, for rows whose rest is told apart whole.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "string_helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

class Field_Count {
public:
    // The separators as view_2_views is given them.
    explicit Field_Count(const char* separators) : m_separators(separators) {
        bool blanks = false, tabs = false, others = !separators;
        for (const char* q = separators; q && *q; ++q) {
            blanks |= *q == ' ';
            tabs |= *q == '\t';
            m_commas |= *q == ',';
            others |= *q != ' ' && *q != '\t' && *q != ',';
        }
        m_blank_runs = blanks && tabs && !others;
    }

    int operator()(std::string_view text) {
#if defined(__SSE2__)
        // Blanks and tabs separate (commas too, or not): a field is a run of
        // other characters; 16 characters at a time.
        if (m_blank_runs) return count_runs(text);
#endif
        return view_2_views(text, m_spare, m_separators);
    }

    // The first n fields of a row as view_2_views splits it, into
    // fields[0 .. n - 1], and where the rest of the row starts (where field
    // n + 1 starts, else the row's end): so the row's count is n plus the
    // rest's. False, telling nothing, when the row has fewer fields, or a
    // quote or a NUL before the rest, or the separators are others than
    // blanks and tabs (and commas): then the row is split whole.
    bool head(std::string_view text, size_t n, std::string_view* fields, size_t& rest) const {
        if (!m_blank_runs) return false;
#if defined(__SSE2__)
        return head_runs(text, n, fields, rest);
#else
        const char* const p = text.data();
        const size_t size = text.size();
        const bool commas = m_commas;
        auto separates = [commas](char c) { return c == ' ' || c == '\t' || (commas && c == ','); };
        size_t at = 0;
        for (size_t k = 0; k < n; ++k) {
            while (at < size && separates(p[at])) ++at;
            if (at == size) return false;
            const size_t start = at;
            for (; at < size && !separates(p[at]); ++at)
                if (p[at] == '"' || p[at] == '\0') return false;
            fields[k] = text.substr(start, at - start);
        }
        while (at < size && separates(p[at])) ++at;
        rest = at;
        return true;
#endif
    }

private:
#if defined(__SSE2__)
    // The 16 characters from base (blanks after the text's end): bit k of
    // separators set when character base + k separates, of stops when it is
    // a quote or a NUL.
    void block(std::string_view text, size_t base, uint32_t& separators, uint32_t& stops) const {
        const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
        const __m128i comma = _mm_set1_epi8(m_commas ? ',' : ' ');
        const __m128i quote = _mm_set1_epi8('"'), nul = _mm_setzero_si128();
        __m128i v;
        if (text.size() - base >= 16) {
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + base));
        } else {
            char last[16];
            std::memset(last, ' ', sizeof last);
            std::memcpy(last, text.data() + base, text.size() - base);
            v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        }
        separators = static_cast<uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)), _mm_cmpeq_epi8(v, comma))));
        stops = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, nul))));
    }

    // Where runs of other characters than the separators start and end, and
    // the first quote or NUL, a block at a time.
    bool head_runs(std::string_view text, size_t n, std::string_view* fields, size_t& rest) const {
        const size_t size = text.size();
        size_t bad = SIZE_MAX;  // where the first quote or NUL is
        uint32_t before = 1;    // whether the character before the block separates
        bool in_run = false;
        size_t start = 0, k = 0;
        for (size_t base = 0; base < size; base += 16) {
            uint32_t mask = 0, stops = 0;
            block(text, base, mask, stops);
            if (stops && bad == SIZE_MAX) bad = base + static_cast<size_t>(std::countr_zero(stops));
            // A run starts or ends wherever a character separates and the one
            // before it does not, or the other way round.
            uint32_t edges = (mask ^ ((mask << 1) | before)) & 0xFFFFu;
            before = mask >> 15;
            while (edges) {
                const size_t at = base + static_cast<size_t>(std::countr_zero(edges));
                edges &= edges - 1;
                if (k == n) {
                    // Where the field after them starts.
                    rest = at;
                    return bad >= at;
                }
                if (!in_run) {
                    start = at;
                    in_run = true;
                } else {
                    fields[k++] = text.substr(start, at - start);
                    in_run = false;
                }
            }
        }
        // A run to the text's end (a text of whole blocks).
        if (in_run && k < n) fields[k++] = text.substr(start, size - start);
        if (k < n) return false;
        rest = size;
        return bad == SIZE_MAX;
    }

    int count_runs(std::string_view text) const {
        uint32_t before = 1;  // whether the character before the block separates
        int count = 0;
        for (size_t base = 0; base < text.size(); base += 16) {
            uint32_t mask = 0, stops = 0;
            block(text, base, mask, stops);
            if (stops) return -1;
            // A field starts where a character does not separate and the one
            // before it does.
            count += std::popcount(~mask & ((mask << 1) | before) & 0xFFFFu);
            before = mask >> 15;
        }
        return count;
    }
#endif

    const char* m_separators;
    bool m_commas = false;
    bool m_blank_runs = false;
    std::vector<std::string_view> m_spare;
};

}  // namespace vorn
