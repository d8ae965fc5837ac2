/*
 * Prepares a building for force files and attaches them, either from an existing path or from text
 * first written into the test folder.
 */
#include "s3d_forces.h"

#include <memory>

#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"

namespace vorn_test {

void use_model_folder(CKT_Building& building, const TempDir& dir) {
    building.set_unit_scale(100.0, 1000.0);
    // The folder's path has no trailing slash, so one is added.
    building.get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
}

CKT_ForceFile_QUBEX* attach_s3d(CKT_Building& building, const std::string& path) {
    // A file that cannot be read throws and is not kept.
    auto file = std::make_unique<CKT_ForceFile_QUBEX>();
    CString text_path(path.c_str());
    file->read_Load_Combinations(text_path);
    // Taken before release() empties the unique_ptr; the caller gets a pointer it does not own.
    CKT_ForceFile_QUBEX* attached = file.get();
    building.get_database_channel()->add_forcefile(file.release());
    return attached;
}

CKT_ForceFile_QUBEX* attach_s3d_text(CKT_Building& building, const TempDir& dir, const std::string& name,
                                     const std::string& text) {
    write_bytes(dir.file(name), text);
    return attach_s3d(building, dir.file(name));
}

}  // namespace vorn_test
