#pragma once
// Opening a file a reader takes in. Every reader of outside files opens
// through here: only a regular file is opened. The path is looked at before
// it is opened (a FIFO would block the open until a writer came, a device
// such as /dev/zero never ends), and the open file is looked at again, so a
// path swapped in between is refused too. Each reader names the most bytes
// it takes: a larger file is refused before anything is read.
//
// Refusals name the path and the reason:
//   "<path>: No such file or directory" (the system's reason),
//   "<path>: a folder, not a file",
//   "<path>: a device, pipe or socket, not a regular file",
//   "<path>: 600 MB, more than the 512 MB this reader takes".
#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

// Size caps of the readers, in bytes.
inline constexpr uint64_t kInputMaxModel = uint64_t{16} << 30;  // model, analysis and force files
inline constexpr uint64_t kInputMaxText = uint64_t{256} << 20;  // hand-edited texts (TYPE_K, SKETRA)
inline constexpr uint64_t kInputMaxDrawing = uint64_t{1} << 30;  // DXF drawings
inline constexpr uint64_t kInputMaxSmall = uint64_t{16} << 20;  // short lists (story forces)

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path for reading: true, or false with the reason in error.
    bool open(const std::string& path, uint64_t max_bytes, std::string& error);
    // Reads at most count bytes; 0 at the end. -1 on a read error (errno).
    long read_some(char* to, size_t count);
    // Reads the rest of the file into bytes: false with the reason when a
    // read fails or the file grew past the cap meanwhile.
    bool read_all(std::string& bytes, std::string& error);
    // The file's size when opened.
    uint64_t size() const { return m_size; }
    // Hands the descriptor over (blocking reads again); the object is closed.
    int release();

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_max = 0;
    std::string m_path;
};

// The whole of a regular file of at most max_bytes: true with its bytes, or
// false with the reason (naming the path) in error.
bool read_input(const std::string& path, uint64_t max_bytes, std::string& bytes, std::string& error);

}  // namespace vorn
