// The column design from the ductile column-end forces: those forces are
// nominal (the strong-column moment δ·Me, the other moment and P already
// divided by φ), so the bars are checked against the unreduced surface;
// the combined forces keep φ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Force.h"
#include "MessageService.h"
#include "column_brace_design.h"
#include "line_member_fixtures.h"
#include "temp_dir.h"

using namespace m1_test;

namespace {

// A 40 x 60 RC column of fc' 280, fy 4200 (#8 bars, #4 hoops, cover 4),
// stations 0, 150, 300; capacity tables in a folder of the test's own.
struct ductile_design_fixture {
    vorn_test::TempDir data;
    std::unique_ptr<CKT_Building> building = one_story_building();
    CKT_Material material;
    CKT_Frame_Section_Rectangle rect{40, 60};
    CKT_Parameter_RC_Column parameters;
    CKT_Column_RC* column = new CKT_Column_RC();
    ductile_design_fixture() {
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        vorn::MessageService::get().reset();
        material.set_fc(280);
        material.set_fy(4200);
        material.set_fys(2800);
        rect.set_pMaterial(&material);
        column->set_name("C1");
        column->set_pFrame_Section(&rect);
        building->get_floor("1F")->add_record(column);
        *column->get_Loc_array() = {0, 150, 300};
    }
    ~ductile_design_fixture() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    int design(const CVORN_Force& force) {
        std::vector<CVORN_Force> forces{force};
        std::vector<double> As, fai;
        CVORN_Capacity_Table* table = nullptr;
        CString text;
        return column->design_by_forces(material, parameters, 4.0, forces, As, fai, table, text);
    }
    CMemRebar_Column& rebar() { return *column->ColumnBrace_get_rebar(); }
};

// Bending over the depth D = 60 (M3, Column_Axes) at the column top, no
// axial force.
CVORN_Force bending(int kind, double m3) {
    CVORN_Force f;
    f.ml_Type = kind;
    f.ml_Load = 0;
    f.ml_Loc = 2;
    f.md_M3 = m3;
    return f;
}

}  // namespace

TEST(ColumnDuctileDesign, DuctileForcesAreCheckedWithoutPhi) {
    // The least steel (1 %, 24 cm²) is 6 #8 on this section: 2 bars in each
    // of three rows across h, at d' = 4 + 1.27 + 1.27 = 6.54, 30 and
    // d = 53.46 (As = 10.134 cm² a row). Pure bending, by hand (ACI 318-11
    // 10.2, β1 0.85, the compression bars' displaced concrete taken off):
    // the middle and bottom rows yield, T = 20.27 x 4200 = 85 134 kgf;
    // 8 092 c + 10.134 (6 120 (c − 6.54)/c − 238) = 85 134 gives c = 8.83,
    // a = 7.50, Cc = 71 444, Cs = 13 668;
    // Mn = 71 444 (30 − 3.75) + 13 668 (30 − 6.54) + 42 567 (53.46 − 30)
    //    = 31.95 t-m; εt = 0.003 (53.46 − 8.83)/8.83 = 0.0152: φ = 0.9,
    // φMn = 28.75 t-m.
    const double Mn = 31.95e5;
    const double M = 0.95 * Mn;  // above φMn, within Mn

    // A ductile force of 0.95 Mn: the least steel holds it, at a ratio of
    // about 0.95 (the surface of the bars as laid out, unreduced).
    ductile_design_fixture ductile;
    ASSERT_EQ(ductile.design(bending(2, M)), 1) << ductile.column->get_status_text().GetString();
    EXPECT_EQ(ductile.rebar().ml_Bars_Edge[0], 2);
    EXPECT_EQ(ductile.rebar().ml_Bars_Edge[1], 3);
    EXPECT_NEAR(ductile.rebar().mo_Checks.ratio, 0.95, 0.015);

    // The same moment as a combined force is above φMn: more bars.
    ductile_design_fixture combined;
    ASSERT_EQ(combined.design(bending(1, M)), 1) << combined.column->get_status_text().GetString();
    const long* e = combined.rebar().ml_Bars_Edge;
    EXPECT_GT(2 * e[0] + 2 * e[1] - 4, 6);
    EXPECT_LE(combined.rebar().mo_Checks.ratio, 1.0);

}
