/*
 * Splits text into fields, reads numbers strictly from fields, and orders names by their runs of
 * digits and other characters. Text with double quotes is put together character by character into
 * owned strings; text without them is cut straight from the input, as views that hold only while
 * that input does. The number readers accept a field only when all of it is a number, and a plain
 * decimal can take a short path before from_chars is tried. Name sorting first breaks each name
 * into runs, then compares run by run, digits by value.
 */
#include "string_helpers.h"
#include "string_table.h"

#include "ascii_text.h"
#include "blank_runs.h"

#include <algorithm>
#include <cstdarg>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

namespace {

// strchr also finds the NUL that ends set, so without the first test '\0' would belong to every
// set.
bool in_set(char c, const char* set) { return c != '\0' && set && std::strchr(set, c) != nullptr; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The separators as a table: looked up for every character.
struct SeparatorTable {
    // Null separators leave the table empty, so nothing separates. The unsigned index keeps bytes
    // from 0x80 up from indexing below the array.
    explicit SeparatorTable(const char* separators) {
        if (separators)
            for (const char* q = separators; *q; ++q) is[static_cast<unsigned char>(*q)] = true;
    }
    bool is[256] = {};
};

// A text without quotes (most lines): each token is the text between two
// separators less its outer blanks, pushed as a view into text.
// The text ends at its first NUL, or at stop when one is given.
template <class Out>
int split_plain(const char* text, Out&& push, const SeparatorTable& table, int keep_empty,
                const char* stop = nullptr) {
    // With "," as the separator, " a ,, b" gives "a" and "b", or "a", "" and "b" when keep_empty.
    int count = 0;
    bool any = false;
    const char* start = text;
    for (const char* p = text;; ++p) {
        // p is compared with stop before it is read: a view's end need not have a readable
        // character behind it.
        const char c = p == stop ? '\0' : *p;
        if (c != '\0' && !table.is[static_cast<unsigned char>(c)]) continue;
        std::string_view token(start, static_cast<size_t>(p - start));
        while (!token.empty() && is_blank(token.front())) token.remove_prefix(1);
        while (!token.empty() && is_blank(token.back())) token.remove_suffix(1);
        if (c == '\0') {
            // An empty last token counts only after a separator: with keep_empty "a," gives "a"
            // and "", while a text of blanks alone gives nothing.
            if (!token.empty() || (keep_empty && any)) {
                push(token);
                ++count;
            }
            return count;
        }
        any = true;
        if (!token.empty() || keep_empty) {
            push(token);
            ++count;
        }
        start = p + 1;
    }
}

// Quotes group characters and are dropped themselves, so a quoted token may differ from any
// stretch of text and is gathered in cur.
template <class Out>
int split_tokens(const char* text, Out&& push, const char* separators, int keep_empty) {
    int count = 0;
    if (!text || !*text) return 0;
    const SeparatorTable table(separators);
    const bool (&is_separator)[256] = table.is;
    // With no quote to drop, every token is one unbroken stretch of text and the simpler walk
    // does.
    if (!std::strchr(text, '"'))
        return split_plain(text, [&](std::string_view token) { push(CString(token)); }, table, keep_empty);
    std::string cur;
    bool quoted = false;     // inside double quotes
    bool content = false;    // the token has something, maybe only ""
    size_t trailing = 0;     // unquoted blanks at the end of cur
    bool any_separator = false;
    auto finish = [&]() {
        // Whether a blank is inner or trailing shows only when the token ends, so blanks are added
        // as they come and the last unquoted ones are cut here: "a b " gives "a b".
        cur.resize(cur.size() - trailing);
        if (content || keep_empty) {
            push(CString(std::move(cur)));
            ++count;
        }
        // cur may have been moved from, which leaves its content unspecified; clearing makes it
        // empty for the next token.
        cur.clear();
        content = false;
        trailing = 0;
    };
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            // Even "" makes a token, so an empty field in quotes is kept without keep_empty.
            content = true;
            // Blanks before a quote are now inside the token and must not be cut: a "b" gives "a
            // b".
            trailing = 0;
            continue;
        }
        // Separators and blanks between quotes are plain text. A quote that is never closed runs
        // to the end of the text.
        if (quoted) {
            cur += c;
            continue;
        }
        // Tested before blanks, so that a blank which is also a separator ends the token instead
        // of joining it.
        if (is_separator[static_cast<unsigned char>(c)]) {
            any_separator = true;
            finish();
            continue;
        }
        if (is_blank(c)) {
            // Leading blanks are skipped, as nothing of the token has been seen yet.
            if (!content) continue;
            cur += c;
            ++trailing;
            continue;
        }
        cur += c;
        content = true;
        trailing = 0;
    }
    if (content || (keep_empty && any_separator)) finish();
    return count;
}

}  // namespace

int string_2_tokens(const char* text, std::vector<CString>& tokens, const char* separators, int keep_empty) {
    tokens.clear();
    tokens.reserve(16);  // a line's fields without growing a new vector step by step
    return split_tokens(text, [&](CString&& s) { tokens.push_back(std::move(s)); }, separators, keep_empty);
}

// The tokens point into text, which must outlive them and stay unchanged.
int string_2_views(const char* text, std::vector<std::string_view>& tokens, const char* separators) {
    tokens.clear();
    if (!text || !*text) return 0;
    // A view cannot leave out quotes inside a token, so quoted text is refused with -1 and no
    // tokens.
    if (std::strchr(text, '"')) return -1;
    return split_plain(text, [&](std::string_view token) { tokens.push_back(token); }, SeparatorTable(separators), 0);
}

int view_2_views(std::string_view text, std::vector<std::string_view>& tokens, const char* separators) {
    tokens.clear();
    if (text.empty()) return 0;
    // A NUL is refused as well: split_plain would stop at it and silently drop the rest of the
    // view.
    if (text.find('"') != std::string_view::npos || text.find('\0') != std::string_view::npos) return -1;
    // The model files' rows: blanks and tabs separate, commas too or not,
    // nothing else; a token is a run of other characters.
    bool blanks = false, tabs = false, commas = false, others = !separators;
    for (const char* q = separators; q && *q; ++q) {
        blanks |= *q == ' ';
        tabs |= *q == '\t';
        commas |= *q == ',';
        others |= *q != ' ' && *q != '\t' && *q != ',';
    }
    // Both blank and tab must separate here, because blank_runs trims nothing: a blank that did
    // not separate would stay at a token's ends.
    if (blanks && tabs && !others) {
        vorn::blank_runs(text, commas, [&](size_t start, size_t length) {
            tokens.push_back(text.substr(start, length));
            return true;
        });
        return static_cast<int>(tokens.size());
    }
    const SeparatorTable table(separators);
    if (table.is[static_cast<unsigned char>(' ')] && table.is[static_cast<unsigned char>('\t')]) {
        // Blanks separate too, among other separators: a token is a run of
        // other characters, with no blanks to take off its ends.
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            while (p < end && table.is[static_cast<unsigned char>(*p)]) ++p;
            const char* const start = p;
            while (p < end && !table.is[static_cast<unsigned char>(*p)]) ++p;
            if (p > start) tokens.emplace_back(start, static_cast<size_t>(p - start));
        }
        return static_cast<int>(tokens.size());
    }
    // Here a blank or a tab may stand at a token's ends without separating, so the trimming walk
    // is needed, with the view's end given as stop.
    return split_plain(text.data(), [&](std::string_view token) { tokens.push_back(token); }, table, 0,
                       text.data() + text.size());
}

int string_2_tokens(const char* text, CStringArray& tokens, const char* separators, int keep_empty) {
    tokens.RemoveAll();
    return split_tokens(text, [&](CString&& s) { tokens.Add(s); }, separators, keep_empty);
}

int string_2_tokens(const char* text, std::vector<double>& values, const char* separators) {
    values.clear();
    std::vector<CString> tokens;
    string_2_tokens(text, tokens, separators, 0);
    for (const CString& t : tokens) {
        double v = 0;
        // One bad token fails the whole text with -1; the values before it stay in the vector, so
        // callers must look at the result first.
        if (!text_to_double(t.view(), v)) return -1;
        values.push_back(v);
    }
    return static_cast<int>(values.size());
}

int string_2_tokens(const char* text, std::vector<long>& values, const char* separators) {
    values.clear();
    std::vector<CString> tokens;
    string_2_tokens(text, tokens, separators, 0);
    for (const CString& t : tokens) {
        long v = 0;
        // A fraction fails too: in "1.5" the integer ends at the point, which leaves text over.
        if (!text_to_long(t.view(), v)) return -1;
        values.push_back(v);
    }
    return static_cast<int>(values.size());
}

// With "=" and ";" as separators, a=1; b="x;y" gives a with 1 and b with x;y, and the result is 2.
int string_2_table(const char* text, std::map<CString, CString>& table, const char* key_separators,
                   const char* item_separators) {
    table.clear();
    if (!text) return 0;
    int count = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        // An item ends at the first item separator outside double quotes.
        size_t end = 0;
        bool quoted = false;
        while (end < rest.size() && (quoted || !in_set(rest[end], item_separators))) {
            if (rest[end] == '"') quoted = !quoted;
            ++end;
        }
        std::string_view item = rest.substr(0, end);
        // The step past the separator is held to what is left, since the last item may have none
        // and remove_prefix must not go beyond the end.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // The first key separator splits the item, later ones belong to the value: "a=b=c" gives a
        // with "b=c".
        size_t split = 0;
        while (split < item.size() && !in_set(item[split], key_separators)) ++split;
        std::string_view key = trim_text(item.substr(0, split), " \t");
        std::string_view value = split < item.size() ? trim_text(item.substr(split + 1), " \t") : std::string_view();
        // A value in quotes is the text between them.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key.empty()) continue;
        // A repeated key takes the last value but is counted again, so the result can exceed the
        // table's size.
        table[CString(key)] = CString(value);
        ++count;
    }
    return count;
}

namespace {

// Length of the text that a format writes before its first conversion.
size_t literal_prefix_length(const char* format) {
    // "%%" is two characters in the format but one in the output: for "a%%b%g" the length is 3.
    size_t n = 0;
    for (const char* p = format; *p; ++p, ++n) {
        if (*p != '%') continue;
        if (p[1] != '%') break;
        ++p;
    }
    return n;
}

}  // namespace

// With "%.3f", 2.5 is written "2.500" and trim_zeros makes it "2.5"; 3 becomes "3." and, with
// trim_point as well, "3".
CString value_2_string(double value, const char* format, int trim_zeros, int trim_point, int no_negative_zero) {
    if (!format) format = "%g";
    std::string s = vorn_format(format, value);
    // Digits in the format's own leading text are not the number: with "H2=%.2f" the search starts
    // after "H2=".
    size_t first = std::min(literal_prefix_length(format), s.size());
    while (first < s.size() && !is_digit(s[first])) ++first;
    // No digit at all, as for an infinity or a NaN: there is nothing to trim.
    if (first == s.size()) return CString(s);
    size_t int_end = first;
    while (int_end < s.size() && is_digit(s[int_end])) ++int_end;
    size_t num_end = int_end;  // end of the mantissa
    if (int_end < s.size() && s[int_end] == '.') {
        size_t frac_end = int_end + 1;
        while (frac_end < s.size() && is_digit(s[frac_end])) ++frac_end;
        size_t keep = frac_end;
        if (trim_zeros)
            while (keep > int_end + 1 && s[keep - 1] == '0') --keep;
        if (trim_point && keep == int_end + 1) keep = int_end;
        // Only the end of the fraction goes; what follows the mantissa stays, so "1.500e+03"
        // becomes "1.5e+03".
        s.erase(keep, frac_end - keep);
        num_end = keep;
    }
    // A small negative can round to zero: -0.001 with "%.2f" is "-0.00" and loses its sign. Only
    // the mantissa's digits are looked at, so an exponent or a unit behind it does not count.
    if (no_negative_zero && first > 0 && s[first - 1] == '-') {
        bool zero = true;
        for (size_t i = first; i < num_end; ++i)
            if (is_digit(s[i]) && s[i] != '0') zero = false;
        if (zero) s.erase(first - 1, 1);
    }
    return CString(s);
}

// "B12A" gives "B" and 12, and what follows the digits is ignored. Without a digit the whole text
// is the prefix, number is 0 and so is the result.
int parse_string(const char* text, CString& prefix, long& number) {
    std::string_view s(text ? text : "");
    size_t d = 0;
    while (d < s.size() && !is_digit(s[d])) ++d;
    prefix = CString(s.substr(0, d));
    number = 0;
    if (d == s.size()) return 0;
    for (size_t i = d; i < s.size() && is_digit(s[i]); ++i) {
        number = number * 10 + (s[i] - '0');
        // Checked after every digit, so where long has 64 bits the next multiplication starts from
        // at most 2147483647 and cannot overflow.
        if (number > 2147483647L) {
            number = 2147483647L;
            break;
        }
    }
    return 1;
}

// "B12-3" gives "B", "12", "-" and "3". The runs alternate between digits and other characters,
// and joined they are the text again.
int parse_string_by_alpha_digit(const char* text, std::vector<CString>& runs) {
    runs.clear();
    std::string_view s(text ? text : "");
    size_t i = 0;
    while (i < s.size()) {
        const bool digits = is_digit(s[i]);
        size_t j = i;
        while (j < s.size() && is_digit(s[j]) == digits) ++j;
        runs.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return static_cast<int>(runs.size());
}

namespace {

// all_of is true for an empty range, so an empty string has to be ruled out first.
bool all_digits(const CString& s) {
    return !s.IsEmpty() && std::all_of(s.str().begin(), s.str().end(), is_digit);
}

// Digit runs compared by value without converting, so no length overflows.
int compare_digit_runs(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    // With leading zeros gone, the run with more digits is the larger, and runs of equal length
    // compare as text in the order of their values: "007" equals "7", "9" is below "10".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// "B2" comes before "B10", since 2 is less than 10. Where one name has digits and the other does
// not, the digits come first; when all shared runs are equal, the name with fewer runs does, "B2"
// before "B2A".
int compare_string_alpha_digit(const std::vector<CString>& a, const std::vector<CString>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const bool da = all_digits(a[i]);
        const bool db = all_digits(b[i]);
        int c = 0;
        if (da && db) {
            c = compare_digit_runs(a[i].view(), b[i].view());
        } else if (da != db) {
            c = da ? -1 : 1;
        } else {
            int r = a[i].view().compare(b[i].view());
            c = r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        if (c != 0) return c;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// order receives indexes into names, which itself stays as it is. The runs are parsed once per
// name here, not again in each comparison.
void sort_mix_string(const std::vector<CString>& names, std::vector<long>& order) {
    std::vector<std::vector<CString>> runs(names.size());
    for (size_t i = 0; i < names.size(); ++i) parse_string_by_alpha_digit(names[i], runs[i]);
    order.resize(names.size());
    std::iota(order.begin(), order.end(), 0L);
    // Different names can compare equal, such as "B02" and "B2"; the stable sort leaves these in
    // their given order.
    std::stable_sort(order.begin(), order.end(), [&](long x, long y) {
        return compare_string_alpha_digit(runs[static_cast<size_t>(x)], runs[static_cast<size_t>(y)]) < 0;
    });
}

namespace {

// Drops one leading "+"; false when a sign is left in front of the number.
bool strip_plus(std::string_view& text) {
    text = trim_text(text, " \t");
    // from_chars takes a leading "-" but no "+". Once a "+" is dropped, a second sign must be
    // refused here, or "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
    }
    return !text.empty();
}

}  // namespace

bool text_to_double(std::string_view text, double& value) {
    if (!strip_plus(text)) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The number must fill the text, so "12abc" fails. from_chars also reads "inf" and "nan",
    // which the finite test turns away; value is left alone on failure.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

namespace {

bool is_field_separator(char c) { return c == ' ' || c == ',' || c == ';' || c == '\t'; }

// The digits that begin at p, read into mantissa (which wraps when there are
// more than 19): where they end.
inline const char* read_digits(const char* p, const char* const end, uint64_t& mantissa) {
    for (; p != end; ++p) {
        // A character below '0' wraps to a large unsigned number, so the one test against 9 covers
        // both sides.
        const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (digit > 9) break;
        mantissa = mantissa * 10 + digit;
    }
    return p;
}

// Reads the plain decimal ("-12", "0.125", at most 15 digits) that begins at
// p: where it ends, or null when no plain decimal begins there. An integer of
// at most 15 digits is exact in a double, and so is a power of ten up to
// 1e22: one division of the two rounds as from_chars does.
inline const char* plain_decimal(const char* p, const char* const end, double& value) {
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t mantissa = 0;
    const char* const first = p;
    p = read_digits(p, end, mantissa);
    // No digit before the point, as in ".5" or "-": not plain, so the caller must try another way.
    if (p == first) return nullptr;
    ptrdiff_t digits = p - first, decimals = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        p = read_digits(p, end, mantissa);
        decimals = p - point;
        if (decimals == 0) return nullptr;
        digits += decimals;
    }
    // Leading zeros count as digits too. The limit also keeps decimals inside the table of tens,
    // and a mantissa that wrapped is dropped here unused. "0.125" has 4 digits and becomes 125 /
    // 1000.
    if (digits > 15) return nullptr;
    double v = static_cast<double>(mantissa);
    if (decimals > 0) v /= tens[decimals];
    // Negating the double, not the integer, keeps the sign of "-0".
    value = negative ? -v : v;
    return p;
}

}  // namespace

bool read_plain_decimal(std::string_view text, double& value) {
    const char* const end = text.data() + text.size();
    double v = 0.0;
    const char* const after = plain_decimal(text.data(), end, v);
    // Something left over, like the exponent in "1e5", means the text is not a plain decimal,
    // though its start was.
    if (!after || after != end) return false;
    value = v;
    return true;
}

bool text_to_double_quick(std::string_view text, double& value) {
    // The first reader leaves value alone when it fails; the second then takes signs of "+", outer
    // blanks, exponents and longer numbers.
    return read_plain_decimal(text, value) || text_to_double(text, value);
}

// Returns the number of fields, or count + 1 when there are more than count. values must have room
// for count numbers.
int read_number_fields(std::string_view text, double* values, int count, int& bad, std::string_view& bad_text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    int fields = 0;
    bad = -1;
    bad_text = {};
    for (;;) {
        while (p != end && is_field_separator(*p)) ++p;
        if (p == end) return fields;
        // Tested before the field is read, so nothing is written beyond values[count - 1].
        if (fields == count) return count + 1;
        double v = 0.0;
        const char* const after = plain_decimal(p, end, v);
        // A decimal counts only when the field ends with it; for "12abc" or "1e5" the whole field
        // goes to text_to_double instead.
        if (after && (after == end || is_field_separator(*after))) {
            values[fields] = v;
            p = after;
        } else {
            const char* const start = p;
            while (p != end && !is_field_separator(*p)) ++p;
            const std::string_view field(start, static_cast<size_t>(p - start));
            // Only the first bad field is reported, and reading goes on. The bad field still
            // counts and its place in values keeps what it held, so callers must check bad besides
            // the result.
            if (!text_to_double(field, values[fields]) && bad < 0) {
                bad = fields;
                bad_text = field;
            }
        }
        ++fields;
    }
}

bool text_to_long(std::string_view text, long& value) {
    if (!strip_plus(text)) return false;
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // A number too large for long is refused through ec, not clamped as in parse_string.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

void throw_formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    // Has to come before the throw, which leaves the function at once.
    va_end(args);
    throw text;
}

// "BM12-3" gives "12-3": only what stands before the first digit goes. Without a digit the result
// is empty.
CString trim_leading_nondigit(const CString& text) {
    const std::string s = text.str();
    const size_t at = s.find_first_of("0123456789");
    return at == std::string::npos ? CString() : CString(s.substr(at).c_str());
}
