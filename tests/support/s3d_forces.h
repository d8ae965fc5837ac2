#pragma once
// S3D force files for the tests' buildings: the model folder the force
// files are read from, and texts written there and attached.
#include <string>

#include "temp_dir.h"

class CKT_Building;
class CKT_ForceFile_QUBEX;

namespace vorn_test {

// dir as the building's model folder, with the units of the tests' S3D
// texts: tonf and m (length scale 100, force scale 1000).
void use_model_folder(CKT_Building& building, const TempDir& dir);

// The S3D file at path read and added to the building's force files.
CKT_ForceFile_QUBEX* attach_s3d(CKT_Building& building, const std::string& path);

// text written to dir/name and attached as above.
CKT_ForceFile_QUBEX* attach_s3d_text(CKT_Building& building, const TempDir& dir, const std::string& name,
                                     const std::string& text);

}  // namespace vorn_test
