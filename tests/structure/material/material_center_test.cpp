// Take-off lines: their length key and order, their copy; the material
// settings and the readiness guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Globals_Material.h"
#include "CKT_Material_Center.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"
#include "MessageService.h"

namespace {

// The key is the length in centimetres times ten, rounded to the nearest whole number, so lengths
// compare as integers rather than as doubles.
TEST(MaterialCenter, LengthKeyIsTheLengthToATenthOfACentimetre) {
    struct Case {
        double a, b;
        // True when both lengths must give the same key. Rounding, not cutting off, decides:
        // 599.96 gives 5999.6 and so 6000, the same as 600.04, while 1234.56 gives 12346 against
        // 12345 for 1234.5.
        bool same;
    } cases[] = {
        {600.00, 600.02, true},  {600.00, 600.10, false}, {600.04, 599.96, true},
        {600.049, 600.0, true},  {600.06, 600.10, true},   {0.0, 0.04, true},
        {1234.5, 1234.56, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(material_length_key(c.a) == material_length_key(c.b), c.same);
    }
    EXPECT_EQ(material_length_key(600.02), 6000);
    EXPECT_EQ(material_length_key(600.10), 6001);
    CKT_Material_Center line;
    // A line holds its length in metres, while the plain overload takes centimetres: 6.0002 m is
    // 600.02 cm, which gives 6000.
    line.set_mdUnitLength(6.0002);  // m
    EXPECT_EQ(material_length_key(line), 6000);
}

TEST(MaterialCenter, LinesOfAStoryAreOrderedBySectionMaterialThenLength) {
    struct Line {
        const char* section;
        const char* material;
        double length_m;
    };
    // No two lines agree in section, material and length key together, so exactly one order is
    // right. The input is out of order at each of the three levels.
    const Line given[] = {
        {"RH400X200X8X13", "SN490B", 6.0},  {"H1000X300X16X28", "SN490B", 6.0}, {"H200X100X5.5X8", "SS400", 4.5},
        {"H200X100X5.5X8", "SN490B", 6.001}, {"H200X100X5.5X8", "SN490B", 4.5},  {"RH400X200X8X13", "A572", 7.0},
    };
    // The lines are held by pointer, so the sort moves pointers and the comparison has to look
    // through them.
    std::vector<std::unique_ptr<CKT_Material_Center>> lines;
    for (const Line& l : given) {
        lines.push_back(std::make_unique<CKT_Material_Center>());
        lines.back()->set_moArchitecture(l.section);
        lines.back()->set_moMaterail(l.material);
        lines.back()->set_mdUnitLength(l.length_m);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return material_line_before(*a, *b); });
    std::vector<std::string> order;
    for (const auto& l : lines)
        order.push_back(std::string(l->get_moArchitecture()) + " " + l->get_moMaterail() + " " +
                        std::to_string(material_length_key(*l)));
    // Sizes within a section name compare as numbers: H200 comes before H1000, which plain text
    // order would reverse. Material outranks length, so the 7 m A572 line precedes the 6 m SN490B
    // one.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "H200X100X5.5X8 SN490B 4500", "H200X100X5.5X8 SN490B 6001", "H200X100X5.5X8 SS400 4500",
                         "H1000X300X16X28 SN490B 6000", "RH400X200X8X13 A572 7000", "RH400X200X8X13 SN490B 6000"}));
}

// Every value set here differs from the others, so a field that is skipped or copied from its
// neighbour shows up in the checks.
TEST(MaterialCenter, AssignmentCopiesEveryField) {
    CKT_Material_Center a;
    a.set_moFloor("2F");
    a.set_moName("B1");
    a.set_moArchitecture("RH300X150X6.5X9");
    a.set_moMaterail("SS400");
    a.set_moBoltName("M22");
    a.set_moNailName("φ19");
    a.set_mdUnitLength(6);
    a.set_mdTotalLength(12);
    a.set_mdUnitWeight(35.584);
    a.set_mdTotalWeight(427.008);
    a.set_mdPaintArae(12.444);
    a.set_md3SidePaint(1.037);
    a.set_md4SidePaint(1.187);
    a.set_mnQuanity(2);
    a.set_mnMultiple(1);
    a.set_mnBoltQuanity(8);
    a.set_mnBoltTotal(16);
    a.set_mnNailQuanity(10);
    a.set_mnNailTotal(20);
    CKT_Material_Center b;
    // The target is built first and then assigned, so this runs the assignment operator and not
    // the copy constructor.
    b = a;
    EXPECT_STREQ(b.get_moFloor(), "2F");
    EXPECT_STREQ(b.get_moName(), "B1");
    EXPECT_STREQ(b.get_moArchitecture(), "RH300X150X6.5X9");
    EXPECT_STREQ(b.get_moMaterail(), "SS400");
    EXPECT_STREQ(b.get_moBoltName(), "M22");
    EXPECT_STREQ(b.get_moNailName(), "φ19");
    EXPECT_EQ(b.get_mdUnitLength(), 6);
    EXPECT_EQ(b.get_mdTotalLength(), 12);
    // Exact comparison is right even for fractions, since a copy does no arithmetic.
    EXPECT_EQ(b.get_mdUnitWeight(), 35.584);
    EXPECT_EQ(b.get_mdTotalWeight(), 427.008);
    EXPECT_EQ(b.get_mdPaintArae(), 12.444);
    EXPECT_EQ(b.get_md3SidePaint(), 1.037);
    EXPECT_EQ(b.get_md4SidePaint(), 1.187);
    EXPECT_EQ(b.get_mnQuanity(), 2);
    EXPECT_EQ(b.get_mnMultiple(), 1);
    EXPECT_EQ(b.get_mnBoltQuanity(), 8);
    EXPECT_EQ(b.get_mnBoltTotal(), 16);
    EXPECT_EQ(b.get_mnNailQuanity(), 10);
    EXPECT_EQ(b.get_mnNailTotal(), 20);
}

TEST(MaterialGlobals, ProfileKeysAndTheReadinessGuard) {
    // The null key drops the whole section, so values stored by an earlier run cannot stand in for
    // the defaults checked below.
    WritePrivateProfileStringKT("Material_Parameter", nullptr, nullptr, nullptr);
    // Set beforehand so that the 0 below can only come from the init.
    global_CKT_Globals_Material.mbReady = 1;
    init_CKT_Globals_Material();
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 0);
    EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "*.txt");
    EXPECT_EQ(global_CKT_Globals_Material.moFilePath_Base, "");

    // A run's file name and folder are read back at the next start; the
    // start is never ready.
    global_CKT_Globals_Material.mbReady = 1;
    // The name has a space and non-ASCII characters, which must survive the round trip through the
    // profile.
    global_CKT_Globals_Material.moFileName_Base = "母檔 2F.txt";
    global_CKT_Globals_Material.moFilePath_Base = "/home/eng/take-off/";
    write_CKT_Globals_Material();
    // Wipes the values in memory, so what the next init yields must come from the profile.
    global_CKT_Globals_Material = CKT_Globals_Material();
    init_CKT_Globals_Material();
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 0);
    EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "母檔 2F.txt");
    EXPECT_EQ(global_CKT_Globals_Material.moFilePath_Base, "/home/eng/take-off/");

    // The guard reports to the diagnostics sink, no box of its own.
    vorn::MessageService::get().reset();
    // Must exist before the guard is called, as it collects what the guard reports.
    CVORN_Diagnostics::Capture capture;
    EXPECT_EQ(material_basefile_is_ready(), 0);
    auto shown = capture.reports();
    // Stops the test here if nothing was reported, since shown[0] would then read past the end.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "尚無母檔資料,不執行!");
    EXPECT_EQ(shown[0].kind, CVORN_Diagnostics::kError);
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
    global_CKT_Globals_Material.mbReady = 1;
    EXPECT_EQ(material_basefile_is_ready(), 1);
    // Still the one report from the refused call: a ready guard returns 1 and stays silent.
    EXPECT_EQ(capture.reports().size(), 1u);
    // The global outlives this test, so the flag is put back to not ready for whatever runs next.
    global_CKT_Globals_Material.mbReady = 0;
}

}  // namespace
