// A beam of the demo building designed from the demo's S3D forces, with its
// report (examples/demo/beam-2F-B1-report.txt, shown in the README).
#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "beam_design.h"
#include "etabs_import.h"
#include "golden.h"
#include "temp_dir.h"
#include "test_path.h"

TEST(DemoBeamDesign, Girder2FB1DesignsFromTheDemoForces) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.s3d"));
    CKT_Building building;
    vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString path(dir.file("demo.s3d").c_str());
    forces->read_Load_Combinations(path);
    // As the S3D attach does: the file replaces the channel's files and
    // every member reads its forces.
    building.get_database_channel()->set_filepath(dir.path().string().c_str());
    building.get_database_channel()->set_filename_force("demo.s3d");
    CString report_text;
    ASSERT_TRUE(member_read_forces_swap(building, {forces}, report_text, [] {})) << report_text.str();
    auto* beam = dynamic_cast<CKT_Beam_RC*>(building.get_floor("2F")->get_beam("B1"));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->is_girder());
    std::string report;
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const std::vector<int> kept = ctl->mo_Output_Option.mb_Options;
    ctl->mo_Output_Option = CKT_Output_Option_Beam_RC();
    for (long method : {1L, 2L}) {
        CString text;
        ASSERT_EQ(beam->design(method, text), 1) << text.str();
        const vorn::beam_design::BeamDesignSummary* d = beam->inq_design();
        ASSERT_NE(d, nullptr);
        // Bars at both ends and in the middle, stirrups in all three.
        for (int z = 0; z < 3; ++z) {
            EXPECT_GT(beam->get_rebar()->mo_Core[z].mo_Group[0].inq_count(), 0) << z;
            EXPECT_GT(beam->get_rebar()->mo_Core[z].mo_Stirrup.md_Spacing, 0.0) << z;
        }
        CString out;
        EXPECT_EQ(beam->output_report(out), 1);
        report += out.str();
    }
    ctl->mo_Output_Option.mb_Options = kept;
    EXPECT_EQ(report.find("nan"), std::string::npos);
    vorn_test::expect_golden_in(VORN_DEMO_DIR, "beam-2F-B1-report.txt", report);
}
