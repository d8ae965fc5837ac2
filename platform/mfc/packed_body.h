#pragma once
// A file whose body is deflated behind its plain head: a model file keeps
// its head (magic, versions, names) readable as it always was and packs
// the records after it, which are runs of alike values that deflate some
// eight to one.
//
//   head       the bytes written before start_packing, plain
//   body       one zlib stream of the bytes written after it
//   trailer    uint64 head bytes, uint64 body bytes unpacked, the mark
//              "[packed]" (8 bytes); integers little-endian
//
// Both sides show an archive the file as it would be unpacked: positions
// and the length count the body's unpacked bytes after the head, so that
// the archive's checks of counts against the bytes left hold as before.
#include <cstdint>
#include <memory>
#include <vector>

#include "CFile.h"

// Writes to out: plain until start_packing, then deflated; finish ends the
// stream and writes the trailer. Write failures of out come through as
// out throws them (CString).
class CPackingFile : public CFile {
public:
    explicit CPackingFile(CFile& out);
    ~CPackingFile() override;

    void start_packing();
    void finish();

    void Write(const void* buf, UINT count) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    UINT Read(void*, UINT) override;
    ULONGLONG Seek(LONGLONG, UINT) override;
    ULONGLONG GetPosition() const override { return m_head + m_body; }
    ULONGLONG GetLength() const override { return m_head + m_body; }
    bool IsOpen() const override { return true; }

private:
    struct Stream;
    void deflate_some(const void* buf, size_t count, bool last);

    CFile& m_out;
    std::unique_ptr<Stream> m_stream;
    uint64_t m_head = 0;
    uint64_t m_body = 0;
    bool m_finished = false;
    std::vector<unsigned char> m_buffer;
};

// Reads a file written by CPackingFile as the plain file it stands for.
class CUnpackingFile : public CFile {
public:
    // Whether file ends with the trailer (its position is put back to the
    // start): head and body are then its sizes. A trailer whose sizes the
    // file cannot hold throws CString.
    static bool find_trailer(CFile& file, uint64_t& head, uint64_t& body);

    CUnpackingFile(CFile& in, uint64_t head, uint64_t body);
    ~CUnpackingFile() override;

    UINT Read(void* buf, UINT count) override;
    // Forward moves unpack and pass over; a move back is kept as the
    // position only (nothing is read after it: a Read then throws).
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_head + m_body; }
    void Write(const void*, UINT) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    // Unpacks what is left of the body and checks that the stream ends
    // where the trailer says, with its checksum: CString otherwise.
    void check_end();

private:
    struct Stream;
    UINT read_body(void* buf, UINT count);

    CFile& m_in;
    std::unique_ptr<Stream> m_stream;
    uint64_t m_head;
    uint64_t m_body;
    uint64_t m_packed_left;
    uint64_t m_position = 0;
    uint64_t m_unpacked = 0;
    bool m_moved_back = false;
    bool m_ended = false;
    std::vector<unsigned char> m_input;
};
