// Force files with damage in them: every attach refused with the file, the
// line and the member, and the model left byte for byte as it was. Also the
// CONKER input's material and column redefinitions, which change the model
// only when the attach succeeds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_ETABS6.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_ETABS6_Redefinition.h"
#include "forces_fixtures.h"
#include "model_builder.h"

namespace damaged_forces_test {

using namespace forces_test;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const ETABS6 = "CCmd3_Open_ETABS6_Model";
const char* const S3D = "CCmd3_Open_QUBEX_Model";

// Story 2F of the force fixtures with the material and the column section
// the redefinitions name.
struct conker_building : fixture_building {
    CKT_Material* c280 = nullptr;
    CKT_Frame_Section* co1 = nullptr;
    conker_building() : fixture_building("3F/../x", false) {
        c280 = new CKT_Material;
        c280->set_name("C280");
        c280->set_fc(210);
        c280->set_fy(2800);
        c280->set_fys(2800);
        c280->set_E(217000);
        c280->set_Poisson(0.15);
        c280->set_Weight(0.0023);
        building->get_Materials().add_record(c280);
        co1 = vorn_test::add_frame_section_rect(*building, "CO1", 60, 40);
    }
};

}  // namespace

// The redefinition lines are read by the tokens' count from 1 and converted
// from the file's units (TONF, M) into kgf and cm (docs/engineering.md,
// "Force files: CONKER redefinitions"): stresses x 0.1, weights x 0.001,
// areas x 10000.
TEST(ConkerRedefinitions, MaterialAndColumnLinesChangeTheModelWhenTheAttachSucceeds) {
    vorn_test::TempDir dir;
    conker_building f;
    write_etabs6_model(dir, "etabs6.out", "etabs6_redefined.con");
    const command_result r = run_with_file(*f.building, ETABS6, dir.file("frame.EKO"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_DOUBLE_EQ(f.c280->get_E(), 250000.0);
    EXPECT_DOUBLE_EQ(f.c280->get_Poisson(), 0.2);
    EXPECT_DOUBLE_EQ(f.c280->get_Weight(), 0.0024);
    EXPECT_DOUBLE_EQ(f.c280->get_fy(), 4200.0);
    EXPECT_DOUBLE_EQ(f.c280->get_fc(), 280.0);
    EXPECT_DOUBLE_EQ(f.c280->get_fys(), 2800.0);
    const CVORN_ETABS6_Redefinition& co1 = f.co1->get_ETABS6_Redefinition();
    EXPECT_TRUE(co1.is_present());
    EXPECT_EQ(co1.get_text().str(), "RR-5-3");
    EXPECT_NEAR(co1.get_value1(), 2.85, 1e-9);
    EXPECT_NEAR(co1.get_value2(), 3.14, 1e-9);
    // Section CO2 is not in the model: its line is passed over.
    EXPECT_FALSE(f.building->get_Frame_Sections().search_name("CO2"));
}

TEST(ConkerRedefinitions, AMaterialLineWithoutItsStrengthsLeavesTheMaterial) {
    vorn_test::TempDir dir;
    conker_building f;
    write_etabs6_model(dir, "etabs6.out");
    edited_fixture(dir, "etabs6_redefined.con", "C280", "C280   1   2.5e6   0.2   2.4   0.5   7   42000   0   28000   9",
                   "frame.CIN");
    const command_result r = run_with_file(*f.building, ETABS6, dir.file("frame.EKO"));
    ASSERT_EQ(r.status, KTUI_CMD_FINISHED) << r.errors;
    EXPECT_DOUBLE_EQ(f.c280->get_fc(), 210.0) << "the model file's material is kept";
    EXPECT_DOUBLE_EQ(f.c280->get_E(), 217000.0);
    EXPECT_TRUE(f.co1->get_ETABS6_Redefinition().is_present());
}

// Each damaged file is refused with its file, line and member, and the model
// saved afterwards is the model saved before, byte for byte.
TEST(DamagedForceFiles, Etabs6RefusalsNameTheLineAndLeaveTheModel) {
    vorn_test::TempDir dir;
    conker_building f;
    write_etabs6_model(dir, "etabs6.out", "etabs6.con", "etabs6.cot");
    ASSERT_EQ(run_with_file(*f.building, ETABS6, dir.file("frame.EKO")).status, KTUI_CMD_FINISHED);
    const std::string before = model_bytes(*f.building);
    const double m3 = f.b1_2f->get_basic_force(0, 3, 4)->md_M3;

    struct Case {
        const char* file;  // the fixture edited
        const char* start;
        const char* replacement;
        const char* expected;
    } cases[] = {
        // A damaged station word: the station is not searched for in the
        // next load case.
        {"etabs6.out", "               BOTTOM   181", "               BOTT0M   181 182",
         "frame.OUT, line 14: col: 2F C1, BOTTOM: the station line is missing: the next load case begins here"},
        {"etabs6.out", "            END-J   151", "            END-j   151 152", "B1, END-J: the station line is missing"},
        {"etabs6.out", "            1/2-PT   331", "            1/2-PX   331 332", "B1, 1/2-PT: the station line is missing"},
        {"etabs6.out", "            3/4-PT   241", "", "B1, 3/4-PT: the station line is missing"},
        // Values and stations that overflow once converted.
        {"etabs6.out", " B1 CASE 1", " B1 CASE 1  END-I   1e308 112 113 114 115 116",
         "B1, END-I: a value is too large in the model's units"},
        {"etabs6.out", " C1 CASE 3", " C1 CASE 3    TOP   361 362 363 364 1e306 366",
         "2F C1, TOP: a value is too large in the model's units"},
        // An empty design output is reported against itself.
        {"etabs6.cot", nullptr, "", "frame.COT: NG: no beam data in <frame.COT>"},
        // The CONKER input's numbers.
        {"etabs6_redefined.con", "  1  1  2  1  2", "  1  1  2  99  2  1  2  0  0  0  0  0",
         "frame.CIN, line 3: ICODE: the dead-load number 99 names no basic load"},
        {"etabs6_redefined.con", "  1  1  2  1  2", "  1  1  2  1  -5  1  2  0  0  0  0  0",
         "frame.CIN, line 3: ICODE: the live-load number -5 names no basic load"},
        {"etabs6_redefined.con", "  1  1  2  1  2", "  1  1  9.9  1  2  1  2  0  0  0  0  0",
         "frame.CIN, line 3: ICODE: a whole number expected, not \"9.9\""},
        {"etabs6_redefined.con", "U1", "U1   0   +-   0   0   0   0   0   0   0",
         "frame.CIN, line 5: combination U1: a factor from -1000 to 1000 expected, not \"+-\""},
        {"etabs6_redefined.con", "U2", "U2   0   1.4   --1   0   0   0   0   0   0",
         "frame.CIN, line 6: combination U2: a factor from -1000 to 1000 expected, not \"--1\""},
        {"etabs6_redefined.con", "U2", "U2   0   1.4   1e308   0   0   0   0   0   0",
         "frame.CIN, line 6: combination U2: a factor from -1000 to 1000 expected, not \"1e308\""},
        {"etabs6_redefined.con", "1      RR-5-3", "1      RR-5-3     5    0.6   0.4   0.04    0.000285   x",
         "frame.CIN, line 10: COLUMN PROPERTY REDEFINITION DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        // The other files are good ones; the redefinitions (which would
        // change the model) come with every damaged output.
        write_etabs6_model(dir, "etabs6.out", "etabs6_redefined.con", "etabs6.cot");
        const std::string ext = std::filesystem::path(c.file).extension().string();
        const std::string name = ext == ".out" ? "frame.OUT" : ext == ".cot" ? "frame.COT" : "frame.CIN";
        if (c.start)
            edited_fixture(dir, c.file, c.start, c.replacement, name);
        else
            vorn_test::write_bytes(dir.file(name), c.replacement);
        const command_result r = run_with_file(*f.building, ETABS6, dir.file("frame.EKO"));
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(r.errors, c.expected)) << r.errors;
        EXPECT_TRUE(model_bytes(*f.building) == before) << "the model changed";
        EXPECT_DOUBLE_EQ(f.b1_2f->get_basic_force(0, 3, 4)->md_M3, m3);
        EXPECT_DOUBLE_EQ(f.c280->get_fc(), 210.0);
    }
}

TEST(DamagedForceFiles, S3DRefusalsNameTheLineAndLeaveTheModel) {
    vorn_test::TempDir dir;
    fixture_building f;
    ASSERT_EQ(run_with_file(*f.building, S3D, copy_fixture(dir, "s3d_small.s3d")).status, KTUI_CMD_FINISHED);
    const std::string before = model_bytes(*f.building);
    struct Case {
        const char* start;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"B1.D.0", "B1.D.0 = 1e30, 1111, 1112, 1113, 1114, 1115, 1116",
         "line 19: B1.D.0: beam: 2F B1: the station 1e+32 lies outside the member (0 to 500)"},
        {"B1.D.1", "B1.D.1 = -5 1121 1122 1123 1124 1125 1126", "B1.D.1: beam: 2F B1: the station -500 lies outside"},
        {"C1.D.1", "C1.D.1 = 7 2121 2122 2123 2124 2125 2126", "C1.D.1: col: 2F C1: the station 700 lies outside"},
        {"B1.L.2", "B1.L.2 = 11.9, 1e308, 1232, 1233, 1234, 1235, 1236",
         "B1.L.2: beam: 2F B1: a value is too large in the model's units"},
        // Finite, but no building carries it.
        {"B1.L.2", "B1.L.2 = 11.9, -8.7e300, 1232, 1233, 1234, 1235, 1236",
         "B1.L.2: beam: 2F B1: a value is too large in the model's units"},
        // One station kept, the others dropped without a word: refused.
        {"Loc = 3", "Loc = 1", "[BEAM FORCES]Loc=1, but B1.D.1 gives a further station of beam: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        const command_result r =
            run_with_file(*f.building, S3D, edited_fixture(dir, "s3d_small.s3d", c.start, c.replacement, "bad.s3d"));
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(r.errors, c.expected)) << r.errors;
        EXPECT_TRUE(model_bytes(*f.building) == before) << "the model changed";
    }
}

// A device or a folder named as a force file is refused before it is read
// (reading /dev/zero would never end).
TEST(DamagedForceFiles, DevicesAndFoldersAreNoForceFiles) {
    vorn_test::TempDir dir;
    conker_building f;
    write_etabs6_model(dir, "etabs6.out", "etabs6.con");
    const std::string before = model_bytes(*f.building);
    struct Case {
        const char* command;
        std::string path;
        const char* args;
        const char* expected;
    } cases[] = {
        {S3D, "/dev/zero", nullptr, "/dev/zero: a device or pipe, not a regular file"},
        {S3D, dir.path().string(), nullptr, "a folder, not a file"},
        {ETABS6, "/dev/null", nullptr, "/dev/null: a device or pipe, not a regular file"},
        {ETABS6, dir.file("frame.EKO"), "force=/dev/zero;", "the force output /dev/zero: a device or pipe"},
        {ETABS6, dir.file("frame.EKO"), "conker_input=/dev/zero;", "the CONKER input /dev/zero: a device or pipe"},
        {ETABS6, dir.file("frame.EKO"), "conker_output=/dev/zero;", "the CONKER output /dev/zero: a device or pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.args ? c.args : ""));
        const command_result r = run_with_file(*f.building, c.command, c.path, c.args);
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(r.errors, c.expected)) << r.errors;
        EXPECT_TRUE(model_bytes(*f.building) == before);
    }
}

// A refused attach over a model without forces, or with another file's
// stations, leaves the beams' zones and status as they were (the reading
// lays its own stations and zones before it fails).
TEST(DamagedForceFiles, ARefusedAttachKeepsTheZonesOfOtherStations) {
    vorn_test::TempDir dir;
    conker_building f;
    write_etabs6_model(dir, "etabs6.out", "etabs6.con");
    edited_fixture(dir, "etabs6.out", "            END-J   351", "            END-J   351 x", "frame.OUT");
    // Story 2F of the S3D fixture alone: three stations on B1.
    std::string s3d;
    {
        std::istringstream in(vorn_test::read_bytes(fixture("s3d_norebar.s3d")));
        bool upper = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '[') upper = line.find("3F/../x") != std::string::npos;
            if (!upper) s3d += line + "\n";
        }
    }
    vorn_test::write_bytes(dir.file("2f.s3d"), s3d);
    {
        // The S3D reading of B1 lays its zones; C1 then fails.
        const std::string before = model_bytes(*f.building);
        std::string bad = s3d;
        bad.replace(bad.find("C1.D.1 = 3"), 10, "C1.D.1 = 3 x");
        vorn_test::write_bytes(dir.file("bad.s3d"), bad);
        const command_result r = run_with_file(*f.building, S3D, dir.file("bad.s3d"));
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(model_bytes(*f.building) == before) << "the model changed";
        EXPECT_EQ(f.b1_2f->get_zone_count(0, 1), 0);
    }
    for (const bool with_s3d : {false, true}) {
        SCOPED_TRACE(with_s3d ? "over the S3D forces" : "over no forces");
        if (with_s3d) { ASSERT_EQ(run_with_file(*f.building, S3D, dir.file("2f.s3d")).status, KTUI_CMD_FINISHED); }
        const long zone = f.b1_2f->get_zone_count(0, 1);
        const std::string before = model_bytes(*f.building);
        const command_result r = run_with_file(*f.building, ETABS6, dir.file("frame.EKO"));
        EXPECT_EQ(r.status, KTUI_CMD_FAILED);
        EXPECT_TRUE(contains(r.errors, "B1, END-J: a field is no number")) << r.errors;
        EXPECT_TRUE(model_bytes(*f.building) == before) << "the model changed";
        EXPECT_EQ(f.b1_2f->get_zone_count(0, 1), zone);
        EXPECT_EQ(f.b1_2f->get_Loc_count(), with_s3d ? 3 : 0);
    }
}

}  // namespace damaged_forces_test
