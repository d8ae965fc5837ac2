#pragma once
// The force file a text model file names ("   FILE=   " of an S3D file in
// its control section): when the file is opened, the building read from the
// analysis model gets that force file attached, found in the text file's
// folder, before the file's design data are laid over it. The import
// plug-in installs the reader (the force files' classes are above the model
// files). The reader throws a CString on failure.
#include "CString.h"

class CKT_Building;

namespace vorn {

using TextModelForceFileReader = void (*)(const CString& force_path, CKT_Building& building);
void set_text_model_force_file_reader(TextModelForceFileReader reader);
TextModelForceFileReader get_text_model_force_file_reader();

}  // namespace vorn
