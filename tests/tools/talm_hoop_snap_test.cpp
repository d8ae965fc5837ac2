// An inner hoop put on a drawn span through talm's mouse statements: the
// beam plug-in's "MemberRebar_BeamRC.RebarUseSet.input" takes two clicks
// near, not on, two top bars of the span's left section, snapped to them,
// and the hoop wraps those bars; clicks beyond the reach of the bars (talm
// sees the plan a pixel a cm) are taken where they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CMatrix.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUseSetA.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "model_builder.h"
#include "plugin_loader.h"
#include "private_profile.h"
#include "talm_mouse.h"

namespace talm_hoop_snap_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

// One story 3F with B1 (0, 0)-(600, 0), 40 x 70, drawn in three sections on
// a sheet at (100, 2000): #8 bars (4 top, 3 bottom), #4 hoops.
struct drawn_span {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("3F", 320).dummy_base().build();
    CKT_DrawBeams* drawing = nullptr;
    vorn::DialogDriver driver;

    drawn_span() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* f = building->get_floor("3F");
        const double z = f->get_mdElevation();
        auto* j0 = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, z));
        auto* j1 = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(600, 0, z));
        vorn_test::add_line_member<CKT_Beam_RC>(*f, "B1", j0, j1, section);
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        building->get_DrawCtl_Beam()->add_record(sheet);
        building->get_DrawCtl_Beam()->cal_sheet_location(sheet);
        drawing = new CKT_DrawBeams;
        sheet->add_record(drawing);
        drawing->init_data(100, 2000, f, 1, std::vector<CString>{"B1"});
        drawing->set_format_drawing(CKT_DrawBeams::FORMAT_SECTION3);
        CKT_DrawSpan* s = span();
        s->set_rebars(0, 0, REBAR_ID("#8"), 4, 4, 4);
        s->set_rebars(1, 0, REBAR_ID("#8"), 3, 3, 3);
        for (auto& core : s->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, REBAR_ID("#4"), 15);
        drawing->update();
    }
    ~drawn_span() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawSpan* span() { return drawing->get_DrawSpan(0); }
    // A point of the span's left section (x across, y up from its centre)
    // where the view shows it.
    MKT_Vector3d world(double x, double y) {
        CMatrix m;
        drawing->get_transform(m);
        const MKT_Vector3d& o = span()->LCS_get_cross(0).get_origin();
        const MKT_Vector2d& start = drawing->get_starting_point();
        return m.map_pt(MKT_Vector3d(start.x + o.x + x, start.y + o.y + y, 0.0));
    }
    std::string click(double x, double y) {
        const MKT_Vector3d p = world(x, y);
        return driver.run_script(vorn_format("click %.4f,%.4f", p.x, p.y));
    }
    std::vector<CVORN_RebarUseSetA*> sets() {
        std::vector<CVORN_RebarUseSetA*> out;
        for (CRecord* r : span()->get_rebar().get_children())
            if (auto* s = dynamic_cast<CVORN_RebarUseSetA*>(r)) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST(TalmHoopSnap, ClicksNearTwoTopBarsPutAHoopRoundThoseBars) {
    const char* dir = std::getenv("VORN_PLUGIN_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "VORN_PLUGIN_DIR is not set (CTest sets it)";
    const vorn::PluginLoadResult loaded =
        vorn::load_plugins(dir, {"KTDLL_Beam_RC_Cmd.DLL", "VORNLL_Beam_RC_Cmd_Code.DLL"});
    ASSERT_TRUE(loaded.missing.empty()) << loaded.report;
    CKTUI_Manager::get()->setup_members();
    talm::register_mouse_statements();

    drawn_span d;
    CKTUI_Manager::get()->run_command("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", {d.span()});
    ASSERT_NE(CKTUI_Manager::get()->active_command(), nullptr);
    // The left section's outer top bars are at x -16 and 16, y 31 (cover 4):
    // clicks 2.1 and 1.4 cm off them, within the reach of 8 pixels.
    ASSERT_EQ(d.click(-14.5, 29.5), "");
    ASSERT_EQ(d.click(17, 32), "");
    std::vector<CVORN_RebarUseSetA*> sets = d.sets();
    ASSERT_EQ(sets.size(), 1u);
    // 32 + 2.54 + 1.27, centred.
    EXPECT_NEAR(sets[0]->md_Width, 35.81, 1e-9);
    EXPECT_NEAR(sets[0]->mo_Plane.get_origin().x, 0.0, 1e-9);

    // 12 cm from the bars, beyond the reach: taken where they are, 24 apart
    // and 1 right of the centre.
    ASSERT_EQ(d.click(-11, 19), "");
    ASSERT_EQ(d.click(13, 19), "");
    sets = d.sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_NEAR(sets[1]->md_Width, 24 + 3.81, 1e-9);
    EXPECT_NEAR(sets[1]->mo_Plane.get_origin().x, 1.0, 1e-9);
}

}  // namespace talm_hoop_snap_test
