/*
 * Prepares a demo model for tests by running talm as a separate process on copied input files. The
 * requested steps become a list of "--run" arguments, which are framed by the profile and the
 * "--save" target and passed to the process. Results can also be shared: a design is made once for
 * each combination of demo folder and steps, kept for the life of the program, and copied to each
 * caller, so a test may change its copy freely.
 */
#include "designed_demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace vorn_test {

// Both files are needed, as the runs open the .e2k and then the .s3d under the same base name.
void copy_demo(const std::string& demo_dir, const TempDir& dir, const char* model) {
    for (const char* ext : {".e2k", ".s3d"}) {
        const std::string name = std::string(model) + ext;
        write_bytes(dir.file(name), read_bytes(demo_dir + "/" + name));
    }
}

std::vector<std::string> designed_demo_runs(const TempDir& dir, DemoSteps steps) {
    const std::string model = steps.model;
    std::vector<std::string> runs{"--run", "Import_ETABS_Text path=" + dir.file(model + ".e2k") + ";",
                                  "--run", "Open_QUBEX_Model path=" + dir.file(model + ".s3d") + ";"};
    // Adds the flag and its command together, so the list stays in pairs even when steps are left
    // out.
    auto run = [&runs](const char* command) {
        runs.push_back("--run");
        runs.push_back(command);
    };
    if (steps.columns) run("CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;");
    if (steps.beams) run("CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;");
    if (steps.column_sheets) run("RC.DrawSheet_Column.Create groups=all;frames=all;");
    if (steps.beam_sheets) run("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;");
    return runs;
}

ProcessRun save_designed_demo(const std::string& talm, const std::string& demo_dir, const TempDir& dir,
                              const std::string& model, DemoSteps steps) {
    copy_demo(demo_dir, dir, steps.model);
    std::vector<std::string> argv{talm, "--profile", dir.file("talm.ini")};
    // The strings can be moved out because the list is a temporary that the loop keeps alive to
    // its end.
    for (std::string& run : designed_demo_runs(dir, steps)) argv.push_back(std::move(run));
    argv.insert(argv.end(), {"--save", dir.file(model)});
    return run_process(std::move(argv), dir);
}

std::string copy_shared_designed_demo(const std::string& talm, const std::string& demo_dir, const TempDir& dir,
                                      DemoSteps steps) {
    struct Made {
        TempDir dir;
        ProcessRun run;
    };
    // The model name is held as a string in the key, so two steps with equal names match by text
    // and not by the address of their pointers.
    static std::map<std::tuple<std::string, std::string, bool, bool, bool, bool>, std::unique_ptr<Made>> made;
    // A reference to the map's slot, which is created empty on first use, so filling it below
    // stores the result for later callers.
    std::unique_ptr<Made>& shared =
        made[{demo_dir, steps.model, steps.columns, steps.beams, steps.column_sheets, steps.beam_sheets}];
    if (!shared) {
        shared = std::make_unique<Made>();
        shared->run = save_designed_demo(talm, demo_dir, shared->dir, "designed.TALM", steps);
    }
    // Checked on every call and not only when the design is made. A failed run stays in the map,
    // so talm is not started again for it.
    EXPECT_EQ(shared->run.status, 0) << shared->run.out << shared->run.err;
    std::filesystem::copy_file(shared->dir.file("designed.TALM"), dir.file("designed.TALM"),
                               std::filesystem::copy_options::overwrite_existing);
    return dir.file("designed.TALM");
}

}  // namespace vorn_test
