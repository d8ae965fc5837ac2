// The beam strength the column ductility check takes at a beam end (Mnb):
// the drawn bars of the end core, their centroids from the covers, and the
// doubly reinforced section by strain compatibility, against the hand
// working of docs/engineering.md.
#include <gtest/gtest.h>

#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Material.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_end_moments.h"

namespace {

// Bar ids of the rebar table (#3 is 0).
constexpr long kBar8 = 5, kBar4 = 1;

// 40 x 70 girder end: 4-#8 top, 3-#8 bottom, #4 hoops, clear cover 4 cm.
CKT_Beam_Section_Rebar_Core girder_end() {
    CKT_Beam_Section_Rebar_Core core;
    core.mo_Group[CKT_Beam_Section_Rebar_Core::TOP].ml_Size = kBar8;
    core.mo_Group[CKT_Beam_Section_Rebar_Core::TOP].set_count(4);
    core.mo_Group[CKT_Beam_Section_Rebar_Core::BOTTOM].ml_Size = kBar8;
    core.mo_Group[CKT_Beam_Section_Rebar_Core::BOTTOM].set_count(3);
    core.mo_Stirrup.ml_Size = kBar4;
    return core;
}

void concrete_280(CKT_Material& m) {
    m.set_fc(280);
    m.set_fy(4200);
    m.set_Es(2.04e6);
    m.set_ecu(0.003);
}

}  // namespace

TEST(DuctileBeamStrength, MnbOfAGirderEndByHand) {
    ASSERT_NEAR(REBAR_DIAMETER(kBar8), 2.54, 0.01);
    ASSERT_NEAR(REBAR_DIAMETER(kBar4), 1.27, 0.01);
    CKT_Beam_Section_Rebar_Core core = girder_end();
    CKT_Material m;
    concrete_280(m);
    // Hand values (docs/engineering.md, "Mnb of a girder end"): top bars in
    // tension, d = 70 − (4 + 1.27 + 1.27) = 63.46, d' = 6.54,
    // c = 8.41, fs' = 1361, Mn = 50.47 t-m, Mnb = 0.9 Mn = 45.42 t-m.
    const vorn::beam_ends::Core_Moment top = vorn::beam_ends::core_moment(core, false, 40, 70, 4, 4, m, 0.9, 1.0);
    EXPECT_NEAR(top.As_Top, 4 * REBAR_AREA(kBar8), 1e-9);
    EXPECT_NEAR(top.As_Bot, 3 * REBAR_AREA(kBar8), 1e-9);
    EXPECT_NEAR(top.d, 63.46, 0.01);
    EXPECT_NEAR(top.Mp / 1e5, 45.42, 0.05);
    // The probable moment of the same end: ψ 1.0, α 1.25 (fy' = 5250).
    // c = 9.78, fs' = 2029, Mpr = 62.45 t-m.
    const vorn::beam_ends::Core_Moment pr = vorn::beam_ends::core_moment(core, false, 40, 70, 4, 4, m, 1.0, 1.25);
    EXPECT_NEAR(pr.Mp / 1e5, 62.45, 0.05);
    // Bottom bars in tension: the three bars against the four.
    const vorn::beam_ends::Core_Moment bottom = vorn::beam_ends::core_moment(core, true, 40, 70, 4, 4, m, 0.9, 1.0);
    EXPECT_NEAR(bottom.d, 63.46, 0.01);
    EXPECT_LT(bottom.Mp, top.Mp);
}
