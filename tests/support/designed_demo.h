#pragma once
// The designed demo the talm tests start from: the demo's ETABS model and
// S3D force file copied into the test's folder, and talm's runs that import
// the model, attach its forces, design its RC columns and beams and lay out
// their drawings.
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"

namespace vorn_test {

// What of the design and the drawings a test asks for, after the import and
// the forces (all of it unless said otherwise).
struct DemoSteps {
    bool columns = true;        // every RC column designed
    bool beams = true;          // every RC beam designed
    bool column_sheets = true;  // column sheets of every floor group and frame line
    bool beam_sheets = true;    // beam sheets of every floor group (format 0, nested)
    // The model's files in demo_dir: <model>.e2k and <model>.s3d.
    const char* model = "demo";
};

// demo.e2k and demo.s3d of demo_dir copied into dir (or the model's files
// of that name).
void copy_demo(const std::string& demo_dir, const TempDir& dir, const char* model = "demo");

// talm's arguments for the steps, in this order: "--run" the import of
// dir's demo.e2k, "--run" its S3D forces, then "--run" each step asked for.
std::vector<std::string> designed_demo_runs(const TempDir& dir, DemoSteps steps = {});

// The demo copied into dir, designed by talm (its profile in dir) with the
// steps asked for and saved there as model (a file name in dir): talm's run.
ProcessRun save_designed_demo(const std::string& talm, const std::string& demo_dir, const TempDir& dir,
                              const std::string& model, DemoSteps steps = {});

// The demo designed with the steps asked for once for the whole test
// program (talm under the sanitizers takes seconds a process), saved as
// "designed.TALM" in a folder that lives as long as the program; copied into
// dir (over a copy already there), its path returned for talm to open.
// A design that failed fails each test that asks for it, with talm's output.
std::string copy_shared_designed_demo(const std::string& talm, const std::string& demo_dir, const TempDir& dir,
                                      DemoSteps steps = {});

}  // namespace vorn_test
