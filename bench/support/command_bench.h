#pragma once
// What the benches of commands driven as talm drives them share: the
// command plug-ins loaded, the settings in a profile of the bench's own, and
// a building imported from an ETABS text model (bench/make_synthetic_e2k.py).
#include <memory>
#include <string>
#include <vector>

class CKT_Building;

namespace vorn_bench {

// Loads the plug-ins named from the folder and sets the UI manager up (its
// output dropped). The settings go to <temporary folder>/<bench>.ini unless
// VORN_TALM_PROFILE names a profile. 0, or 1 with the loader's report on
// stderr.
int start_commands(const char* bench, const char* plugin_folder, const std::vector<std::string>& plugins);

// The building of the ETABS text model at path, built as the import command
// builds it and made the UI manager's database. Throws the reader's CString.
std::unique_ptr<CKT_Building> import_model(const char* path);

}  // namespace vorn_bench
