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
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "MessageService.h"
#include "beam_fixtures.h"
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
        auto* material = new CKT_Material;
        material->set_name("C280");
        material->set_fc(280);
        material->set_fy(4200);
        material->set_fys(2800);
        building.get_Materials().add_record(material);
        model.column("2F", 0, 0, 50, 50);
        model.column("2F", 600, 0, 50, 50);
        beam = model.beam("2F", "B1", 0, 0, 600, 0, 40, 60);
        beam->get_pFrame_Section()->set_pMaterial(material);
        if (extra) extra(model);
        // The beam on frame line F1, where it looks for walls.
        auto* frame = new CKT_Frame;
        frame->set_name("F1");
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000, 0, 0));
        building.get_Frames().add_record(frame);
        frame->add_record(beam);
        model.complete();
        building.set_unit_scale(100.0, 1000.0);
        building.get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
        vorn_test::write_bytes(dir.file("f.s3d"), force_text);
        auto* file = new CKT_ForceFile_QUBEX;
        CString path(dir.file("f.s3d").c_str());
        file->read_Load_Combinations(path);
        building.get_database_channel()->add_forcefile(file);
    }
};

}  // namespace girder_test
