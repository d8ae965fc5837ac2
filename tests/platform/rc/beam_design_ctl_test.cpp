// The beam design parameter sets: defaults, the list kept in the profile,
// bar counts per layer and the preferred spacings.
#include <gtest/gtest.h>

#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "private_profile.h"

// Checks how beam parameter sets are stored, loaded and used in calculations. Storing and loading
// share one call, profile_io_all: a first argument of 1 writes the list and the active id to the
// profile, 0 reads both back through the same arguments. The count and id sit in one common
// section, while the sets have numbered sections of their own, such as the one ending in -0.
// Loaded sets are heap objects that the caller must delete.
VORN_TEST_PRIVATE_PROFILE();

namespace {

using Sets = std::vector<CVORN_DesignCtl_BeamRC*>;

// The list holds plain pointers, so each set is deleted here. Clearing afterwards drops the
// dangling pointers and lets a test load into the same list again.
void free_sets(Sets& sets) {
    for (auto* s : sets) delete s;
    sets.clear();
}

TEST(BeamDesignCtl, SetsSurviveAProfileRoundTrip) {
    // Set 0 keeps its defaults, so the checks on back[0] show that the edits to set 1 do not spill
    // into its neighbour.
    Sets sets = {new CVORN_DesignCtl_BeamRC(), new CVORN_DesignCtl_BeamRC()};
    sets[1]->mo_Name = "地梁";
    sets[1]->md_Stirrup_Max_Spacing = 45.5;
    sets[1]->ml_Max_Layers[1] = 4;
    sets[1]->mb_As_Min_Check = 1;
    sets[1]->mo_Girder_Names = "";
    sets[1]->md_Stirrup_Preferred = {10, 12.5, 15};
    sets[1]->mo_Output_Option.toggle();
    long active = 1;
    CVORN_DesignCtl_BeamRC scratch;
    scratch.profile_io_all(1, active, sets);
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "version"), "2016,12,24,1");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "nSet"), "2");
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "id"), "1");

    Sets back;
    // Starts at 0, unlike the stored 1, so the later check proves that loading sets it.
    long id = 0;
    scratch.profile_io_all(0, id, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(back[1]->mo_Name, "地梁");
    EXPECT_EQ(back[1]->md_Stirrup_Max_Spacing, 45.5);
    EXPECT_EQ(back[1]->ml_Max_Layers[1], 4);
    EXPECT_EQ(back[1]->mb_As_Min_Check, 1);
    EXPECT_TRUE(back[1]->mo_Girder_Names.IsEmpty());
    EXPECT_EQ(back[1]->md_Stirrup_Preferred, (std::vector<double>{10, 12.5, 15}));
    EXPECT_EQ(back[1]->mo_Output_Option.mb_Options, sets[1]->mo_Output_Option.mb_Options);
    EXPECT_EQ(back[0]->mo_Name, "預設");
    EXPECT_EQ(back[0]->md_Stirrup_Max_Spacing, 60.0);
    free_sets(sets);
    free_sets(back);
}

TEST(BeamDesignCtl, StoredIdBeyondTheCountLoadsAsTheLast) {
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", "version", "2016,12,24,1", nullptr);
    // With three sets the valid ids are 0 to 2, so 5 comes back as 2. The test writes no section
    // for any set: the number loaded follows nSet alone.
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", "id", "5", nullptr);
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", "nSet", "3", nullptr);
    Sets sets;
    long id = 0;
    CVORN_DesignCtl_BeamRC().profile_io_all(0, id, sets);
    EXPECT_EQ(sets.size(), 3u);
    EXPECT_EQ(id, 2);
    free_sets(sets);
    // No stored list: one set from the plain section.
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", nullptr, nullptr, nullptr);
    WritePrivateProfileStringKT("CVORN_DesignCtl_BeamRC", "mo_Name", "舊設定", nullptr);
    // id still holds 2 from the load above, so the 0 expected below must come from this call.
    CVORN_DesignCtl_BeamRC().profile_io_all(0, id, sets);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(sets[0]->mo_Name, "舊設定");
    free_sets(sets);
}

TEST(BeamDesignCtl, EmptyListIsReportedAndStored) {
    CVORN_Error::Capture capture;
    Sets none;
    long id = 0;
    CVORN_DesignCtl_BeamRC().profile_io_all(1, id, none);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(ini_read("CVORN_DesignCtl_BeamRC", "nSet"), "0");
    Sets back;
    // A stored count of 0 still loads as one set, so the list read back is not empty.
    CVORN_DesignCtl_BeamRC().profile_io_all(0, id, back);
    EXPECT_EQ(back.size(), 1u);
    free_sets(back);
}

TEST(BeamDesignCtl, BarsPerLayer) {
    CVORN_DesignCtl_BeamRC ctl;
    CVORN_Material_Properties m;  // 4 cm covers
    const long stirrup = REBAR_ID("#4"), main = REBAR_ID("#8");
    // b 40: room 40 - 8 - 2.54 = 29.46; clear max(2.5, 2.54) = 2.54;
    // (29.46 + 2.54) / (2.54 + 2.54) = 6.30 → 6.
    EXPECT_EQ(ctl.cal_max_count_longitude_rebar_each_Layer(40, m, stirrup, main), 6);
    ctl.md_Main_Clear_Min_cm = 5.0;  // (29.46 + 5) / 7.54 = 4.57 → 4
    EXPECT_EQ(ctl.cal_max_count_longitude_rebar_each_Layer(40, m, stirrup, main), 4);
    // Room is 10 - 8 - 2.54 = -0.54; (-0.54 + 5) / 7.54 = 0.59, which rounds down to 0.
    EXPECT_EQ(ctl.cal_max_count_longitude_rebar_each_Layer(10, m, stirrup, main), 0);
    EXPECT_EQ(ctl.cal_max_count_longitude_rebar_each_Layer(40, m, stirrup, 99), 0);
    CString table;
    ctl.Table_Rebar_MaxCounts_write(table);
    EXPECT_NE(table.Find("   40"), -1);
}

TEST(BeamDesignCtl, PreferredSpacingsMustIncrease) {
    CVORN_DesignCtl_BeamRC ctl;
    CString message;
    EXPECT_EQ(ctl.validate_stirrup_distance(message), 1);
    // Each list breaks the rule its own way: equal neighbours, a falling pair, a zero start
    // although rising, and a lone negative value with no neighbour to compare.
    const std::vector<double> bad[] = {{10, 10}, {15, 12}, {0, 10}, {-5}};
    for (const auto& list : bad) {
        ctl.md_Stirrup_Preferred = list;
        EXPECT_EQ(ctl.validate_stirrup_distance(message), 0);
        EXPECT_NE(message.Find("4.2.4"), -1);
    }
}

}  // namespace

TEST(BeamDesignCtl, ReportOptionsStartOnAndAListOfAnotherLengthIsNotTaken) {
    // Thirteen switches: every part of the report on, the two that pick
    // beams (by group, by mark) off.
    const CVORN_DesignCtl_BeamRC fresh;
    ASSERT_EQ(fresh.mo_Output_Option.mb_Options.size(), 13u);
    EXPECT_EQ(fresh.mo_Output_Option.mb_Options[0], 0);
    EXPECT_EQ(fresh.mo_Output_Option.mb_Options[1], 0);
    for (size_t i = 2; i < 13; ++i) EXPECT_EQ(fresh.mo_Output_Option.mb_Options[i], 1) << i;
    // A profile of the six switches of an earlier list meant other things:
    // the defaults stay.
    Sets sets = {new CVORN_DesignCtl_BeamRC()};
    long active = 0;
    CVORN_DesignCtl_BeamRC scratch;
    scratch.profile_io_all(1, active, sets);
    // Must come between storing and loading, as it replaces the thirteen switches just written for
    // set 0. Taking even these six would turn on switches 0 and 1, which are off by default, and
    // the comparison below would fail.
    ini_write("CVORN_DesignCtl_BeamRC-0", "mo_Output_Option", nullptr, "%s", "111111");
    Sets back;
    scratch.profile_io_all(0, active, back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->mo_Output_Option.mb_Options, fresh.mo_Output_Option.mb_Options);
    free_sets(sets);
    free_sets(back);
}
