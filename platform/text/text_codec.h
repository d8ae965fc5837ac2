#pragma once
// The one codec every file passes through. Text inside the program is UTF-8;
// files meant for other programs are code page 950 (Big5). Readers accept both
// and decide per file.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn {

enum class Encoding { utf8, cp950 };

class HighBytes;  // text_high_bytes.h

// Thrown when text cannot be converted: a character with no Big5 form, or
// bytes that are not valid in the source encoding. The message names the
// character (or byte) and its byte offset in the source.
class CodecError : public std::runtime_error {
public:
    CodecError(const std::string& what, size_t offset)
        : std::runtime_error(what), m_offset(offset) {}
    size_t offset() const { return m_offset; }

private:
    size_t m_offset;
};

std::string utf8_to_cp950(std::string_view utf8);
// utf8_to_cp950 without the exception: false, cp950 unspecified, when the
// text has a character without a code page 950 form or is not UTF-8 (for
// callers that store such text some other way, where a throw per text costs).
bool try_utf8_to_cp950(std::string_view utf8, std::string& cp950);
std::string cp950_to_utf8(std::string_view cp950);

bool is_valid_utf8(std::string_view bytes);
bool is_ascii(std::string_view bytes);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark counts for it),
// otherwise code page 950. Pure ASCII is reported as UTF-8. With `high` (the
// bytes noted), only the marked blocks are read.
Encoding detect_encoding(std::string_view bytes, const HighBytes* high = nullptr);

// Bytes of a file in the given encoding to UTF-8 (a UTF-8 byte-order mark is
// dropped) and back.
std::string decode(std::string_view bytes, Encoding enc);
std::string encode(std::string_view utf8, Encoding enc);

// Display columns of UTF-8 text: one per ASCII character, two per other
// character, as code page 950 counted its bytes.
int display_width(std::string_view utf8);
int char_display_width(char32_t c);

// The part of a UTF-8 text that lies in display columns [first, first + count).
// A wide character that straddles either edge is left out.
std::string slice_columns(std::string_view utf8, int first, int count);

// Length in bytes of the UTF-8 sequence that starts with byte c (1 for a
// stray continuation or invalid byte, so walks always advance).
int utf8_seq_len(unsigned char c);

// Decodes one UTF-8 character at s[i]; advances i. Invalid bytes give U+FFFD.
char32_t utf8_next(std::string_view s, size_t& i);

}  // namespace vorn
