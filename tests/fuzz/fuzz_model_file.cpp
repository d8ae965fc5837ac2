// The binary model file: a whole load into a new building, and a save of
// what was loaded, as a user opens a file and saves it again.
#include <memory>
#include <string>
#include <string_view>

#include "CArchive.h"
#include "CKT_Building.h"
#include "binary_model_file.h"
#include "CMemFile.h"
#include "CRecord.h"
#include "MessageService.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

std::string model_bytes(CKT_Building& building) {
    CMemFile memory;
    CRecord::XAR_clear();
    try {
        write_binary_model_file(building, memory);
    } catch (...) {
        CRecord::XAR_clear();
        throw;
    }
    CRecord::XAR_clear();
    return memory.Detach();
}

int model_file(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = write_scratch(bytes, ".TALM");
    {
        auto building = std::make_unique<CKT_Building>();
        CString file(path);
        if (building->load_file(file) == 1) {
            try {
                model_bytes(*building);
            } catch (const CString&) {
                // A text the file's code page cannot hold, named in the error.
            }
        }
    }
    vorn::MessageService::get().reset();
    remove_scratch(path);
    return 0;
}

}  // namespace vorn_fuzz
