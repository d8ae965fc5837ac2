#pragma once
// A file whose body is deflated behind its plain head: a model file keeps
// its head (magic, versions, names) readable as it always was and packs
// the records after it, which are runs of alike values that deflate some
// eight to one.
//
//   head       the bytes written before start_packing, plain
//   body       one zlib stream of the bytes written after it, in blocks
//              that each unpack alone (below)
//   index      uint32 the packed bytes of each block, in order
//   trailer    uint64 bytes a block unpacks to (the last one fewer),
//              uint64 blocks, uint64 head bytes, uint64 body bytes
//              unpacked, the mark "[blocks]" (8 bytes); integers
//              little-endian
//
// Files of the first packing have no index and the trailer uint64 head
// bytes, uint64 body bytes, "[packed]"; their blocks look back into the
// blocks before, so their body unpacks as one stream only. They are read
// as they were.
//
// Both sides show an archive the file as it would be unpacked: positions
// and the length count the body's unpacked bytes after the head, so that
// the archive's checks of counts against the bytes left hold as before.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "CFile.h"
#include "std_unique_ptr.h"

// Writes to out: plain until start_packing, then deflated; finish ends the
// stream and writes the trailer. Write failures of out come through as
// out throws them (CString).
//
// The body is deflated in blocks of a fixed size side by side, a batch of
// blocks at a time, as pigz does (a full batch on a thread of its own while
// the writer fills the next, so that the writing waits for neither): each block raw deflate of its own bytes
// only, ended on a byte boundary (a sync flush; the last block ends the
// stream), between the zlib head and the Adler-32 of the whole body. The
// stream is one zlib stream as any reader reads it, a block unpacks without
// the blocks before it (libdeflate, twice zlib's speed, unpacks it whole),
// and the stream's bytes depend on the block size only, never on the
// threads: those of vorn::reading_threads (VORN_READ_THREADS, else one for
// a batch of a few blocks and the cores from there).
class CPackingFile : public CFile {
public:
    // The bytes of a block.
    static constexpr size_t kBlockBytes = size_t(1) << 20;

    // A smaller block_bytes (at least 1) only to show several blocks on a
    // small body.
    explicit CPackingFile(CFile& out, size_t block_bytes = kBlockBytes);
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
    struct Block;
    struct Deflater;
    // The bytes of a batch (filled of them), and its blocks once deflated.
    struct Batch {
        std::vector<unsigned char> bytes;
        size_t filled = 0;
        std::vector<Block> blocks;
        size_t deflated = 0;
    };
    // Writes the batch deflated meanwhile, then deflates the batch being
    // filled: meanwhile, on a thread of its own, unless last, which ends
    // the stream and is written at once.
    void pack_batch(bool last);
    void deflate_batch(Batch& batch, bool last);
    void write_out(Batch& batch);
    // Waits for the batch being deflated and writes it (or throws what its
    // deflating threw).
    void write_deflated();

    CFile& m_out;
    const size_t m_block_bytes;
    const size_t m_batch_bytes;
    bool m_packing = false;
    uint64_t m_head = 0;
    uint64_t m_body = 0;
    bool m_finished = false;
    // The batch being filled and the one being deflated.
    Batch m_batches[2];
    int m_filling = 0;
    std::thread m_packer;
    std::exception_ptr m_failed;
    unsigned long m_adler = 1;
    // The packed bytes of each block written.
    std::vector<uint32_t> m_index;
    std::vector<std::unique_ptr<Deflater>> m_deflaters;
};

// Reads a file written by CPackingFile as the plain file it stands for:
// block by block where the file has an index, else as one stream.
class CUnpackingFile : public CFile {
public:
    // Whether file ends with a trailer (its position is put back to the
    // start): head and body are then its sizes. A trailer or an index that
    // the file cannot hold throws CString.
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
    struct Blocks;
    UINT read_body(void* buf, UINT count);
    UINT read_blocks(void* buf, UINT count);
    // Reads the next block's packed bytes and unpacks them; after the last,
    // the stream's checksum.
    void unpack_block();
    // Reads exactly count bytes of the packed body.
    void read_packed(void* buf, size_t count);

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
    // Set for a file with an index.
    std::unique_ptr<Blocks> m_blocks;
};
