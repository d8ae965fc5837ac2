// An RC beam of a small building designed from its S3D forces: the beam
// gathers its section, settings, stations and every combination of every
// force file, designs, and keeps the design and its bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_ForceID.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "beam_design.h"
#include "temp_dir.h"

namespace {

// U1 = 1.2 D + 1.6 L (tonf, m) at 0, 3 and 6 m: M3 −16, +12, −16 tf·m and
// V2 12, 0.56, −12 tf.
std::string forces(double dead_end_moment) {
    char dead[64];
    std::snprintf(dead, sizeof dead, "%g", dead_end_moment);
    const std::string d = dead;
    return "[Load Combinations]\nbasic.names = D L\ndead.names = D\nlive.names = L\ncombo.title = U\n"
           "combo.start = 1\ncombo.stop = 1\nU1 = 1.2 1.6\n\n[BEAM FORCES]\nLoc = 3\n\n[COLUMN FORCES]\nLoc = 2\n\n"
           "[BEAM FORCES.2F]\n"
           "B1.D.0 = 0, " + d + ", 6, 0, 0, 0, 0\n"
           "B1.D.1 = 3, 6, 0.3, 0, 0, 0, 0\n"
           "B1.D.2 = 6, " + d + ", -6, 0, 0, 0, 0\n"
           "B1.L.0 = 0, -4, 3, 0, 0, 0, 0\n"
           "B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0\n"
           "B1.L.2 = 6, -4, -3, 0, 0, 0, 0\n";
}

// Story 2F (320, over 1F) of the beam fixtures' model: columns 50 × 50 at
// x 0 and 600 and beam B1 (40 × 60) between their tops; fc' 280, fy 4200,
// fys 2800; tonf and m.
struct beam_fixture {
    vorn_test::TempDir dir;
    beam_test::Model model;
    CKT_Building* building = model.building.get();
    CKT_Beam_RC* beam = nullptr;

    beam_fixture() {
        vorn::MessageService::get().reset();
        CKT_Building& b = *building;
        auto* material = new CKT_Material;
        material->set_name("C280");
        material->set_fc(280);
        material->set_fy(4200);
        material->set_fys(2800);
        b.get_Materials().add_record(material);
        model.column("2F", 0, 0, 50, 50);
        model.column("2F", 600, 0, 50, 50);
        beam = model.beam("2F", "B1", 0, 0, 600, 0, 40, 60);
        beam->get_pFrame_Section()->set_pMaterial(material);
        model.complete();
        b.set_unit_scale(100.0, 1000.0);
        b.get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
    }
    void attach(const char* name, const std::string& text) {
        vorn_test::write_bytes(dir.file(name), text);
        auto* file = new CKT_ForceFile_QUBEX;
        CString path(dir.file(name).c_str());
        file->read_Load_Combinations(path);
        building->get_database_channel()->add_forcefile(file);
    }
};

}  // namespace

TEST(BeamDesignFromForces, NonDuctileBeamKeepsItsDesign) {
    beam_fixture f;
    ASSERT_NE(f.beam, nullptr);
    f.attach("f1.s3d", forces(-8));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    const vorn::beam_design::BeamDesign* d = f.beam->inq_design();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->method, 1);
    EXPECT_EQ(f.beam->get_design_method(nullptr), 1);
    // d = 60 − (4 + 1.27 + 2.222/2) = 53.62; As,min = 14/4200 · 40 · 53.62
    // = 7.149. Ends: Mu 1.6e6, Rn = 15.458, As = 8.169; middle Mu 1.2e6
    // needs 6.07, raised to As,min.
    EXPECT_NEAR(d->As_Min, 7.149, 1e-3);
    EXPECT_NEAR(d->Extreme_LMR[0].md_Ast, 8.169, 0.01);
    EXPECT_NEAR(d->Extreme_LMR[2].md_Ast, 8.169, 0.01);
    EXPECT_NEAR(d->Extreme_LMR[1].md_Asb, 7.149, 1e-3);
    ASSERT_EQ(d->Rebar_ByForce.size(), 3u);
    // The first core holds bars.
    EXPECT_GT(d->rebar.mo_Core[0].mo_Group[0].inq_count(), 0);
    EXPECT_GT(d->rebar.mo_Core[0].mo_Stirrup.md_Spacing, 0.0f);
    // Ductile: the beam spans between two columns, a girder.
    ASSERT_TRUE(f.beam->is_girder());
    ASSERT_EQ(f.beam->design(2, text), 1) << text.str();
    EXPECT_EQ(f.beam->inq_design()->method, 2);
    EXPECT_EQ(f.beam->get_design_method(nullptr), 2);
    EXPECT_GT(f.beam->inq_design()->seismic.Shear_Seismic_CCW, 0.0);
    // The gravity shears of the ends come from the dead and live loads.
    EXPECT_GT(f.beam->inq_design()->seismic.Vu_CCW_I, f.beam->inq_design()->seismic.Shear_Seismic_CCW);
}

TEST(BeamDesignFromForces, EveryForceFileIsDesigned) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    // The second file's dead load hogs more: U1 −18.4 tf·m at the ends.
    f.attach("f2.s3d", forces(-10));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    const vorn::beam_design::BeamDesign* d = f.beam->inq_design();
    ASSERT_EQ(d->Rebar_ByForce.size(), 6u);
    const CVORN_ForceID& id = d->Extreme_LMR[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST];
    EXPECT_EQ(id.ml_File, 1);
    EXPECT_GT(d->Extreme_LMR[0].md_Ast, 9.0);
}

TEST(BeamDesignFromForces, BeamsThatCannotBeDesignedSayWhy) {
    // No force file: the reader's reason, nothing designed.
    beam_fixture f;
    CString text;
    EXPECT_EQ(f.beam->design(1, text), 0);
    EXPECT_NE(text.str().find("無法設計:此桿件無內力資料 或 內力資料不完整"), std::string::npos) << text.str();
    EXPECT_EQ(f.beam->inq_design(), nullptr);
    // Another method: not designed here.
    EXPECT_EQ(f.beam->design(5, text), 0);
    // A section too small for its forces: NG naming the case.
    beam_fixture g;
    g.attach("f1.s3d", forces(-400));
    text = "";
    EXPECT_EQ(g.beam->design(1, text), 0);
    EXPECT_NE(text.str().find("U1"), std::string::npos) << text.str();
    ASSERT_NE(g.beam->inq_design(), nullptr);
    EXPECT_GT(g.beam->inq_design()->Fail_Moment, 0);
}
