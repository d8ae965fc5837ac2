#pragma once
// Text helpers shared by every module: splitting texts into tokens and
// key/value tables, writing numbers for reports, and names that mix letters
// and numbers ("B12", "2F", "G3a").
//
// Separator sets are ASCII characters; UTF-8 text (Chinese names) passes
// through untouched because its bytes are never ASCII.
#include <string_view>
#include <vector>

#include "CString.h"
#include "CStringArray.h"

// Splits text at any character of separators, in order.
// - Blanks and tabs around a token are dropped even when they are no
//   separators ("name= G1" split at "=" gives "name" and "G1").
// - A run of separators is one break and no empty tokens are made, unless
//   keep_empty is non-zero ("a,,b" at "," then gives "a", "", "b").
// - Text between double quotes belongs to one token whatever it holds, and
//   the quotes themselves are dropped, so "\"G1 A\"(40*60)" split at " (*)"
//   gives "G1 A", "40", "60". An unclosed quote runs to the end.
// Returns the number of tokens; tokens is emptied first.
int string_2_tokens(const char* text, std::vector<CString>& tokens, const char* separators, int keep_empty = 0);
int string_2_tokens(const char* text, CStringArray& tokens, const char* separators, int keep_empty = 0);
// The same (keep_empty 0) as views into text, for a text without quotes;
// -1 when it has one (its tokens are no plain parts of it then).
int string_2_views(const char* text, std::vector<std::string_view>& tokens, const char* separators);
// The same for a view of a text (no NUL needed after it); -1 also when it
// holds a NUL (the forms above end the text there).
int view_2_views(std::string_view text, std::vector<std::string_view>& tokens, const char* separators);
// The same, each token read as a number in the C locale. Returns the number
// of values, or -1 when a token is no number (values holds those before it).
int string_2_tokens(const char* text, std::vector<double>& values, const char* separators);
int string_2_tokens(const char* text, std::vector<long>& values, const char* separators);

// Writes value with a printf format holding one floating conversion
// ("%.2lf", "%.2lf x 10^3 ", "H=%.1lf") and then tidies the number it wrote:
// trim_zeros drops trailing zeros of the fraction ("3.50" -> "3.5"),
// trim_point drops a decimal point left with nothing after it ("300." -> "300"),
// no_negative_zero writes a value that shows as zero without its minus sign.
CString value_2_string(double value, const char* format, int trim_zeros = 1, int trim_point = 1,
                       int no_negative_zero = 1);

// Splits a name into the text before its first digit and the number that the
// digits there make: "G12" gives "G" and 12, "FB3a" gives "FB" and 3 (what
// follows the number is not looked at). A name without digits gives the whole
// name and 0. Numbers beyond 2147483647 are held at 2147483647. Returns 1 when
// the name has a number, else 0.
int parse_string(const char* text, CString& prefix, long& number);

// Splits text into alternating runs of digits and of other characters:
// "B12a3" gives "B", "12", "a", "3". Returns the number of runs; runs is
// emptied first.
int parse_string_by_alpha_digit(const char* text, std::vector<CString>& runs);

// Compares two run lists as made by parse_string_by_alpha_digit, run by run:
// two digit runs by their numeric value ("9" before "10"), a digit run before
// any other run, other runs byte by byte; when one list is a beginning of the
// other, the shorter comes first. Returns -1, 0 or 1.
int compare_string_alpha_digit(const std::vector<CString>& a, const std::vector<CString>& b);

// The order that sorts names as compare_string_alpha_digit does ("B2" before
// "B10"), names that compare equal keeping their order: order[k] is the index
// of the k-th name.
void sort_mix_string(const std::vector<CString>& names, std::vector<long>& order);

// Strict number reading in the C locale, whatever the process locale: the
// whole text (blanks around it allowed) must be one number. A leading "+" is
// accepted; infinities and NaN are not numbers; integers must fit in a long.
bool text_to_double(std::string_view text, double& value);
bool text_to_long(std::string_view text, long& value);
// text_to_double with a quick path for the plain decimals of exchange files
// ("-12", "0.125", at most 15 digits): the same value, correctly rounded, and
// the same answer for every other text, which text_to_double reads.
bool text_to_double_quick(std::string_view text, double& value);
// Only that quick path: true when the whole text is such a plain decimal
// (value then as from_chars reads it), false (value kept) otherwise.
bool read_plain_decimal(std::string_view text, double& value);
// The numbers of a value of fields split at blanks, tabs, commas and
// semicolons, each read as text_to_double_quick reads it, in one pass: up to
// count values are stored, and the answer is the number of fields, count + 1
// when there are more. bad is the index of the first field that is no number
// (-1 when every one is), bad_text that field.
int read_number_fields(std::string_view text, double* values, int count, int& bad, std::string_view& bad_text);

// Throws the text that format and its values make, as a CString: how a
// design or a reader fails with its message.
[[noreturn]] void throw_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text from its first decimal digit on ("G12A" gives "12A"); empty when
// it holds no digit. How exchange files name members by number.
CString trim_leading_nondigit(const CString& text);
