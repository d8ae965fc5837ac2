#pragma once
// The text model file as it is written: converted like a file on disk (code
// page 950 unless set otherwise), its positions byte positions in the
// content, so a count written after its records can go back in place.
//
// Held in memory; or, once streamed to a file being saved, handed on to it a
// chunk at a time while the rest is still being formatted. A count that goes
// back into a part already handed on is written over it in the file.
#include <cstddef>
#include <string>
#include <string_view>

#include "CStdioFile.h"

namespace vorn {
class AtomicFile;
}

class CKT_TextFileBuffer : public CStdioFile {
public:
    explicit CKT_TextFileBuffer(const CString& path);

    // From now on the content goes to `sink` whenever `chunk` bytes or more
    // are waiting at the end (the ones so far included).
    void stream_to(vorn::AtomicFile* sink, size_t chunk);
    // Hands the rest of the content to the sink.
    void finish();

    void Write(const void* buf, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_at; }
    ULONGLONG GetLength() const override { return m_base + m_bytes.size(); }
    bool IsOpen() const override { return true; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    // The content not yet handed on (all of it without a sink).
    const std::string& bytes() const { return m_bytes; }

private:
    void put(std::string_view bytes);
    void hand_on(std::string_view bytes);

    std::string m_bytes;  // the content from m_base on
    size_t m_base = 0;    // bytes already handed to the sink
    size_t m_at = 0;      // the position, in the whole content
    vorn::AtomicFile* m_sink = nullptr;
    size_t m_chunk = 0;
};
