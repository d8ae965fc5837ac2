#pragma once
// Decoding a file's text where it lies, helped by marks of the blocks that
// hold other than ASCII (kept out of text_codec.h, which most sources
// include: the readers of files alone use these).
#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>

#include "std_unique_ptr.h"
#include "text_codec.h"

namespace vorn {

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

}  // namespace vorn
