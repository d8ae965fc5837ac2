// What a beam answers from its forces, against hand-computed values: the
// factored gravity shear and its report lines, the moments of the thirds
// and the zone of a station.
#include <gtest/gtest.h>

#include "CKT_Beam.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CTMP_BeamEndSample.h"
#include "model_builder.h"

namespace {

// A 300 cm beam on story 1F with stations 0, 100, 200, 300 and a force file
// of basic loads D (dead), L (live) and a second dead load W.
struct beam_with_loads {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("1F", 300).build();
    CKT_Beam* beam = nullptr;
    CKT_ForceFile* file = new CKT_ForceFile;
    beam_with_loads() {
        auto* s = vorn_test::add_frame_section_rect(*building, "B", 30, 60);
        auto* i = vorn_test::add_joint_at(*building, "i", MKT_Vector3d(0, 0, 300));
        auto* j = vorn_test::add_joint_at(*building, "j", MKT_Vector3d(300, 0, 300));
        beam = vorn_test::add_line_member<CKT_Beam>(*building->get_floor("1F"), "B1", i, j, s);
        file->add_basic_load("D");
        file->add_basic_load("L");
        file->add_basic_load("W");
        file->get_loads_dead() = {0};
        file->get_loads_live() = {-1, 1};
        building->get_database_channel()->add_forcefile(file);
        *beam->get_Loc_array() = {0, 100, 200, 300};
        beam->init_forces();
    }
    CVORN_Force& at(long load, long station) { return *beam->get_basic_force(0, load, station); }
};

}  // namespace

TEST(BeamInquiries, GravityShearAndItsReport) {
    beam_with_loads b;
    b.at(0, 0).md_V2 = 2000;
    b.at(1, 0).md_V2 = 1000;
    b.at(0, 3).md_V2 = -2500;
    b.at(1, 3).md_V2 = -500;
    b.at(0, 1).md_V2 = 700;
    double vI = 0, vJ = 0;
    b.beam->get_ends_shear_forces_14DL_17LL(vI, vJ);
    // The seismic combination's gravity: 1.0 x (1.2 x 2000 + 1.0 x 1000).
    EXPECT_DOUBLE_EQ(vI, 3400.0);
    EXPECT_DOUBLE_EQ(vJ, -3500.0);
    std::vector<double> v;
    b.beam->ductile_step0_cal_shear_forces_14DL_17LL(v);
    EXPECT_EQ(v, (std::vector<double>{3400.0, 840.0, 0.0, -3500.0}));

    CString textI, textJ;
    b.beam->get_ends_shear_forces_14DL_17LL(textI, textJ);
    EXPECT_EQ(textI.str(),
              " Vw,i= 1.00 x (1.2 DL + 1.0 LL)\n     = 1.00 x (1.2 x (2.000) + 1.0 x (1.000)) = 3.400 t\n");
    EXPECT_EQ(textJ.str(),
              " Vw,i= 1.00 x (1.2 DL + 1.0 LL)\n     = 1.00 x (1.2 x (-2.500) + 1.0 x (-0.500)) = -3.500 t\n");

    // Two dead loads: the I end puts "+" only before a value not negative,
    // the J end before every value after the first.
    b.file->get_loads_dead() = {0, 2};
    b.at(0, 0).md_V2 = 2000;
    b.at(2, 0).md_V2 = -500;
    b.at(0, 3).md_V2 = 1000;
    b.at(2, 3).md_V2 = -400;
    textI.Empty();
    textJ.Empty();
    b.beam->get_ends_shear_forces_14DL_17LL(textI, textJ);
    EXPECT_NE(textI.Find("(2.000-0.500)"), -1) << textI.str();
    EXPECT_NE(textJ.Find("(1.000+-0.400)"), -1) << textJ.str();
}

TEST(BeamInquiries, MomentsOfTheThirds) {
    beam_with_loads b;
    double positive[3], negative[3];
    CKT_Beam empty;
    EXPECT_EQ(empty.inq_3_moment(positive, negative), 0);

    // One combination 1.0 D: M3 at the stations 0, 100 (a third), 200 (two
    // thirds), 300 cm.
    CKT_LoadingCombination c;
    c.add_data(1.0, 0, CKT_LoadingCombination::TERM_BASIC);
    b.file->add_LoadingCombination_EQ("C1", c);
    const double m[4] = {-5e5, 3e5, -2e5, 1e5};
    for (long j = 0; j < 4; ++j) b.at(0, j).md_M3 = m[j];
    ASSERT_EQ(b.beam->inq_3_moment(positive, negative), 1);
    // A station on a third's bound counts in both thirds.
    EXPECT_EQ(positive[0], 3e5);
    EXPECT_EQ(positive[1], 3e5);
    EXPECT_EQ(positive[2], 1e5);
    EXPECT_EQ(negative[0], -5e5);
    EXPECT_EQ(negative[1], -2e5);
    EXPECT_EQ(negative[2], -2e5);
}

TEST(BeamInquiries, ZoneOfAStation) {
    beam_with_loads b;
    *b.beam->get_Loc_array() = {0, 50, 100, 150, 200, 250, 300};
    b.beam->set_zone_counts(0, 2, 3, 2);  // top: stations 0-1 left, 2-4 middle, 5-6 right
    b.beam->set_zone_counts(1, 1, 5, 1);
    const long expected_top[7] = {0, 0, 1, 1, 1, 2, 2};
    const long expected_bottom[7] = {0, 1, 1, 1, 1, 1, 2};
    for (long s = 0; s < 7; ++s) {
        EXPECT_EQ(b.beam->inq_loc(0, s), expected_top[s]) << s;
        EXPECT_EQ(b.beam->inq_loc(1, s), expected_bottom[s]) << s;
    }
}

TEST(BeamEndSample, LocatesAndInterpolatesTheEndMoments) {
    const std::vector<double> stations = {0.0, 100.0, 200.0, 300.0};
    struct Case {
        double x;
        int answer, lo, hi;
        double w_lo;
    } cases[] = {
        {-10.0, 1, 0, 0, 1.0},   // before the first station: the first
        {0.0, 1, 0, 0, 1.0},     // on it
        {125.0, 2, 1, 2, 0.75},  // between 100 and 200
        {200.0, 2, 1, 2, 0.0},   // on a station: the upper one, weighted 1
        {350.0, 1, 3, 3, 1.0},   // past the last: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CTMP_BeamEndSample s;
        s.md_Loc_Sample = c.x;
        EXPECT_EQ(s.locate(stations), c.answer);
        EXPECT_EQ(s.ml_Station_Lo, c.lo);
        EXPECT_EQ(s.ml_Station_Hi, c.hi);
        EXPECT_DOUBLE_EQ(s.md_Weight_Lo, c.w_lo);
        EXPECT_DOUBLE_EQ(s.md_Weight_Hi, 1.0 - c.w_lo);
    }

    CTMP_BeamEndSample s;
    s.md_Loc_Sample = 125.0;
    ASSERT_EQ(s.locate(stations), 2);
    s.mo_End_Lo.md_M_Dead = 400.0, s.mo_End_Hi.md_M_Dead = 800.0;
    s.mo_End_Lo.md_M_Live = -100.0, s.mo_End_Hi.md_M_Live = 300.0;
    s.mo_End_Lo.md_M_Live2 = 40.0, s.mo_End_Hi.md_M_Live2 = 0.0;
    s.mo_End_Lo.md_M_Seismic = 1000.0, s.mo_End_Hi.md_M_Seismic = -1000.0;
    CVORN_UShear_BEnd end;
    end.md_Ast = 12.0;
    s.interpolate(end);
    EXPECT_DOUBLE_EQ(end.md_M_Dead, 500.0);  // 0.75 x 400 + 0.25 x 800
    EXPECT_DOUBLE_EQ(end.md_M_Live, 0.0);
    EXPECT_DOUBLE_EQ(end.md_M_Live2, 30.0);
    EXPECT_DOUBLE_EQ(end.md_M_Seismic, 500.0);
    EXPECT_EQ(end.md_Ast, 12.0) << "only the moments";

    // One station's own values; an empty list locates nothing.
    s.md_Loc_Sample = 0.0;
    ASSERT_EQ(s.locate(stations), 1);
    s.interpolate(end);
    EXPECT_EQ(end.md_M_Dead, 400.0);
    EXPECT_EQ(s.locate({}), 0);
    EXPECT_EQ(s.ml_Station_Lo, 0);
    EXPECT_EQ(s.ml_Station_Hi, 0);
}
