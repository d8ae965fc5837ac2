#pragma once
// Girder B1 (40 × 60, material "C280": fc' 280, fy 4200, fys 2800) of story
// 2F of the beam fixtures' model, on frame line F1 along x between columns
// 50 × 50 at x 0 and 600, with the forces of an S3D text (tonf, m) read as
// the building's force file. The model is completed after extra(model), where
// a test adds its own members.
#include <functional>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "s3d_forces.h"
#include "temp_dir.h"

namespace girder_test {

// U1 = 1.2 D + 1.6 L (tonf, m) at 0, 3 and 6 m: M3 −16, +12, −16 tf·m and
// V2 12, 0.56, −12 tf; with_reverse adds U2 = −U1.
inline std::string forces(bool with_reverse) {
    return std::string("[Load Combinations]\nbasic.names = D L\ndead.names = D\nlive.names = L\ncombo.title = U\n"
                       "combo.start = 1\n") +
           (with_reverse ? "combo.stop = 2\nU1 = 1.2 1.6\nU2 = -1.2 -1.6\n" : "combo.stop = 1\nU1 = 1.2 1.6\n") +
           "\n[BEAM FORCES]\nLoc = 3\n\n[COLUMN FORCES]\nLoc = 2\n\n"
           "[BEAM FORCES.2F]\n"
           "B1.D.0 = 0, -8, 6, 0, 0, 0, 0\n"
           "B1.D.1 = 3, 6, 0.3, 0, 0, 0, 0\n"
           "B1.D.2 = 6, -8, -6, 0, 0, 0, 0\n"
           "B1.L.0 = 0, -4, 3, 0, 0, 0, 0\n"
           "B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0\n"
           "B1.L.2 = 6, -4, -3, 0, 0, 0, 0\n";
}

struct Girder {
    vorn_test::TempDir dir;
    beam_test::Model model;
    CKT_Building& building = *model.building;
    CKT_Beam_RC* beam = nullptr;

    Girder(const std::string& force_text, const std::function<void(beam_test::Model&)>& extra) {
        vorn::MessageService::get().reset();
        beam = model.girder_2f();
        if (extra) extra(model);
        // The beam on frame line F1, where it looks for walls.
        model.frame_f1()->add_record(beam);
        model.complete();
        vorn_test::use_model_folder(building, dir);
        vorn_test::attach_s3d_text(building, dir, "f.s3d", force_text);
    }
};

}  // namespace girder_test
