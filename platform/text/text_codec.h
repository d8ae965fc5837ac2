#pragma once
// The one codec every file passes through. Text inside the program is UTF-8;
// files meant for other programs are code page 950 (Big5). Readers accept both
// and decide per file.
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn {

enum class Encoding { utf8, cp950 };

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

// Which blocks of a text hold a byte of 0x80 or over, noted as the text comes
// in (each part by the thread that reads it, while its bytes are at hand), so
// that the check and the decoding after it pass over the blocks of plain
// ASCII without reading them again. Every byte of the text must have been
// noted before the marks are asked. Noting is safe from several threads.
class HighBytes {
public:
    static constexpr size_t kBlockBytes = 4096;
    // Marks for a text of `size` bytes, none set.
    explicit HighBytes(size_t size);
    // Notes the bytes [at, at + count) of the text, found at `bytes`.
    void note(const char* bytes, size_t count, size_t at);
    // Where the first byte of 0x80 or over at or after i lies in `text` (its
    // size when there is none). Bytes past the noted size are read.
    size_t next_high(std::string_view text, size_t i) const;
    bool block_has_high(size_t block) const { return m_marks[block].load(std::memory_order_relaxed) != 0; }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    std::unique_ptr<std::atomic<unsigned char>[]> m_marks;
};

std::string utf8_to_cp950(std::string_view utf8);
// utf8_to_cp950 without the exception: false, cp950 unspecified, when the
// text has a character without a code page 950 form or is not UTF-8 (for
// callers that store such text some other way, where a throw per text costs).
bool try_utf8_to_cp950(std::string_view utf8, std::string& cp950);
std::string cp950_to_utf8(std::string_view cp950);
// The code page 950 text at buffer + room (size bytes) decoded to UTF-8 in
// the same buffer, ending where the text ended: the ASCII after the last
// other character is not moved, so a file of figures with a few Chinese
// texts near its head is decoded without being copied. With back_room bytes
// after the text, the text may grow into them too: the longest stretch of
// ASCII then stays where it is when what follows it is short (Chinese near
// the head and near the end). Empty (the buffer untouched) when the text
// would grow by more than the rooms take; throws CodecError as
// cp950_to_utf8 does, the buffer untouched. With `high` (the text's bytes
// noted), only its marked blocks are looked through for other characters.
std::optional<std::string_view> cp950_to_utf8_in_place(char* buffer, size_t room, size_t size,
                                                        const HighBytes* high = nullptr, size_t back_room = 0);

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
