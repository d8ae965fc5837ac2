// The flexural pass over stations and combinations: extremes with their
// governing cases, and failures named case by case.
#include <gtest/gtest.h>

#include "beam_flexure_pass.h"
#include "beam_rc_design.h"

namespace {

// b 30, d 54, fc' 280, fy 4200: Mu 1 500 000 needs 7.669 cm² (the worked
// example of docs/engineering.md, "RC beam sections").
vorn::beam_design::FlexureInput beam() {
    vorn::beam_design::FlexureInput in;
    in.fy = 4200;
    in.fc = 280;
    in.b = 30;
    in.d = 54;
    in.dP_top = in.dP_bot = 6;
    in.use_As_min = 0;
    in.stations = 3;
    for (int z = 0; z < 3; ++z) {
        in.top_zone[z][0] = in.top_zone[z][1] = z;
        in.bottom_zone[z][0] = in.bottom_zone[z][1] = z;
    }
    const double Mu[2][3] = {{-1500000, 1500000, -1000000}, {-1000000, 1000000, -1500000}};
    for (long c = 0; c < 2; ++c)
        for (long k = 0; k < 3; ++k)
            in.cases.push_back({0, c, k, c == 0 ? "1.2D+1.6L" : "1.2D+1.0L+1.0E", 300.0 * k, Mu[c][k]});
    return in;
}

}  // namespace

TEST(BeamFlexurePass, ExtremesAndTheirGoverningCases) {
    vorn::beam_design::FlexureResult r;
    ASSERT_EQ(vorn::beam_design::design_flexure(beam(), r), 0) << r.message.str();
    EXPECT_NEAR(r.sections[0].md_Ast, 7.669, 1e-3);
    EXPECT_EQ(r.sections[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST].ml_Load, 0);
    EXPECT_NEAR(r.sections[1].md_Asb, 7.669, 1e-3);
    EXPECT_NEAR(r.sections[2].md_Ast, 7.669, 1e-3);
    const CVORN_ForceID& id = r.sections[2].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST];
    EXPECT_EQ(id.ml_Type, 1);
    EXPECT_EQ(id.ml_Load, 1);
    EXPECT_EQ(id.ml_Loc, 2);
    // The least steel, when passed, raises every designed case.
    auto in = beam();
    in.use_As_min = 1;
    in.As_min = 8.0;
    ASSERT_EQ(vorn::beam_design::design_flexure(in, r), 0);
    EXPECT_NEAR(r.sections[1].md_Asb, 8.0, 1e-9);
}

TEST(BeamFlexurePass, FailuresAreNamedAndTheRestDesigned) {
    auto in = beam();
    in.cases.push_back({1, 0, 1, "EQX", 300.0, 60000000});
    vorn::beam_design::FlexureResult r;
    EXPECT_EQ(vorn::beam_design::design_flexure(in, r), 1);
    EXPECT_NE(r.message.str().find("***failure in moment design   file 2  EQX  station 2 (x = 300.0 cm): Mu = 60000000"),
              std::string::npos)
        << r.message.str();
    // The failed case adds nothing; the others are all there.
    EXPECT_NEAR(r.sections[1].md_Asb, 7.669, 1e-3);
    EXPECT_NEAR(r.sections[2].md_Ast, 7.669, 1e-3);
    // No stations: one failure, the beam's message.
    in.stations = 0;
    EXPECT_EQ(vorn::beam_design::design_flexure(in, r), 1);
    EXPECT_EQ(r.message.str(), "no force data !");
}

namespace {

// b 30, h 60, d 54, fc' 280, fyt 2800, #4 two legs (2.534 cm²): Vu 20 000
// needs Av/s = 0.081346 ("RC beam sections", shear steel).
vorn::beam_design::ShearInput shear_beam() {
    vorn::beam_design::ShearInput in;
    in.fys = in.fyl = 2800;
    in.fc = 280;
    in.b = 30;
    in.h = 60;
    in.d = 54;
    in.Av = 2.534;
    cal_torsion_parameters(4, 5, 1, 30, 60, in.Acp, in.Pcp, in.Aoh, in.Ph, in.Ao);
    in.stations = 3;
    const double Vu[2][3] = {{15000, 15000, 8000}, {15000, 20000, 8000}};
    for (long c = 0; c < 2; ++c)
        for (long k = 0; k < 3; ++k) in.cases.push_back({0, c, k, c == 0 ? "C1" : "C2", 300.0 * k, 0, Vu[c][k], 0});
    for (int z = 0; z < 3; ++z) in.zone[z][0] = in.zone[z][1] = z;
    return in;
}

}  // namespace

TEST(BeamShearPass, StationAndZoneExtremesWithTheirCases) {
    vorn::beam_design::ShearResult r;
    ASSERT_EQ(vorn::beam_design::design_shear_torsion(shear_beam(), r), 1) << r.message.str();
    const CKT_Beam_Section_Rebar_Extreme& mid = r.sections[1];
    EXPECT_NEAR(mid.md_Av_s, 0.081346, 1e-6);
    EXPECT_NEAR(mid.md_Avtt_s, 0.081346, 1e-6);
    EXPECT_EQ(mid.mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S].ml_Load, 1);
    // s = min(d/2 = 27, 2.534/0.081346 = 31.15).
    EXPECT_NEAR(mid.md_s, 27, 1e-9);
    // Equal demands of both combinations: the first names the station.
    EXPECT_EQ(r.sections[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S].ml_Load, 0);
    EXPECT_DOUBLE_EQ(r.stations[2].md_Av, 2.534);
}

TEST(BeamShearPass, FirstFailureStopsAndIsNamed) {
    auto in = shear_beam();
    in.cases[4].Vu = 200000;  // C2 at station 2: more than the section can take
    vorn::beam_design::ShearResult r;
    EXPECT_EQ(vorn::beam_design::design_shear_torsion(in, r), 0);
    EXPECT_EQ(r.fail_shear, 1);
    EXPECT_EQ(r.message.str().rfind("***failure in shear design   file 1  C2  station 2 (x = 300.0 cm) :\nNG: Vs=", 0), 0u)
        << r.message.str();
    EXPECT_TRUE(r.stations.empty());
    in = shear_beam();
    in.stations = 0;
    EXPECT_EQ(vorn::beam_design::design_shear_torsion(in, r), 0);
    EXPECT_EQ(r.message.str(), "no force data !");
}
