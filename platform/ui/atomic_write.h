#pragma once
// Replaces a file only after its new content is completely on disk: the
// bytes go to a temporary file in the same folder, which is then renamed
// over the target. A failed write leaves the old file as it was.
#include <filesystem>
#include <string>

namespace vorn {

bool write_file_atomically(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace vorn
