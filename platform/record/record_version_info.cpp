// The version block of the record library, registered when the library is
// loaded: model files name it, and a file written by a newer record library
// is refused.
#include "vorn_project_version.h"

namespace {

const bool g_version_block_registered = (vorn_register_version_block("KTDLL_Record", "KTDLL_Record"), true);

}  // namespace
