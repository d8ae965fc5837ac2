/*
 * Prepares the process for benches that run commands: start_commands readies the shared UI
 * manager, then import_model gives that manager a building to work on.
 */
#include "command_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "etabs_import.h"
#include "etabs_text_reader.h"
#include "plugin_loader.h"

namespace vorn_bench {

int start_commands(const char* bench, const char* plugin_folder, const std::vector<std::string>& plugins) {
    const std::string profile = (std::filesystem::temp_directory_path() / (std::string(bench) + ".ini")).string();
    // The final 0 keeps a profile already set by the caller. This comes before the plug-ins load,
    // so their code finds the variable set.
    setenv("VORN_TALM_PROFILE", profile.c_str(), 0);
    const vorn::PluginLoadResult loaded = vorn::load_plugins(plugin_folder, plugins);
    if (!loaded.missing.empty()) {
        std::fprintf(stderr, "%s", loaded.report.c_str());
        return 1;
    }
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->setup_members();
    ui->set_output_sink([](const std::string&) {});
    return 0;
}

std::unique_ptr<CKT_Building> import_model(const char* path) {
    const vorn::etabs::TextModel model = vorn::etabs::read_text_model(path);
    auto building = std::make_unique<CKT_Building>();
    std::vector<vorn::etabs::ImportNote> notes;
    vorn::etabs::build_building(model, *building, notes);
    // The manager gets a plain pointer while the caller owns the building, so reset the database
    // before the building is destroyed.
    CKTUI_Manager::get()->set_database(building.get());
    return building;
}

}  // namespace vorn_bench
