// The steel take-off of a small building: its steel members grouped by
// story, section, material and length key, weighed from the example tables,
// from a name a table's prefix makes, from the model's I and box sizes, or
// not at all; RC and plain members counted and left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace_ST.h"
#include "CKT_Column_ST.h"
#include "CKT_Frame_Section_BoxTube.h"
#include "CKT_Frame_Section_I_Wide_Flange.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Steel_Table.h"
#include "KTUI_profile.h"
#include "model_builder.h"
#include "private_profile.h"
#include "take_off_fixture.h"
#include "take_off_lines.h"

VORN_TEST_PRIVATE_PROFILE();

namespace take_off_test {

struct Expect {
    const char* story;
    const char* section;
    double unit_length;  // m
    int quantity;
    double unit_weight;  // kg/m
    double paint3;       // m²/m
    double paint4;
};

// By hand (areas in mm² × 7850 kg/m³; perimeters in mm):
//   I250X125X6X9 (model I):   (250 − 18)·6 + 2·125·9 = 3642 → 28.590; 2·(250 − 6) + 500 − 125 = 863, 988
//   RH250X125X6X9 (by name):  the same section
//   RH300X150X6.5X9 (table):  35.584 (the row); 1037, 1187
//   TUBE150X150X6 (model box): 2·(150 − 12)·6 + 2·150·6 = 3456 → 27.130; 600
//   P100: found nowhere, nothing.
// A story's lines by section (numbers by value), material, length.
const Expect kLines[] = {
    {"3F", "RH300X150X6.5X9", 6.0, 1, 35.584, 1.037, 1.187},
    {"2F", "I250X125X6X9", 3.2, 1, 28.5897, 0.863, 0.988},
    {"2F", "P100", 4.0, 1, 0, 0, 0},
    {"2F", "RH250X125X6X9", 6.8, 1, 28.5897, 0.863, 0.988},
    {"2F", "RH300X150X6.5X9", 6.0, 2, 35.584, 1.037, 1.187},  // 600.00 and 600.02 cm
    {"2F", "RH300X150X6.5X9", 6.001, 1, 35.584, 1.037, 1.187},
    {"2F", "TUBE150X150X6", 0.0, 1, 27.1296, 0.6, 0.6},  // no length: yellow
    {"2F", "TUBE150X150X6", 5.0, 1, 27.1296, 0.6, 0.6},
};

TEST(TakeOff, LinesMatchTheHandFigures) {
    take_off_fixture::Building f;
    CKT_Steel_DataBase tables;
    ASSERT_EQ(take_off_fixture::read_example_tables(tables), 1);
    for (int paint4 : {0, 1}) {
        SCOPED_TRACE(paint4);
        TakeOff t;
        take_off(*f.building, tables, paint4, t);
        std::string got;
        for (const auto& l : t.lines)
            got += std::string(l->get_moFloor()) + " " + l->get_moArchitecture() + " " +
                   std::to_string(l->get_mdUnitLength()) + "\n";
        ASSERT_EQ(t.lines.size(), std::size(kLines)) << got;
        for (size_t i = 0; i < t.lines.size(); ++i) {
            SCOPED_TRACE(i);
            const CKT_Material_Center& l = *t.lines[i];
            const Expect& e = kLines[i];
            EXPECT_STREQ(l.get_moFloor(), e.story);
            EXPECT_STREQ(l.get_moArchitecture(), e.section);
            EXPECT_STREQ(l.get_moMaterail(), "SS400");
            EXPECT_STREQ(l.get_moName(), "");
            EXPECT_NEAR(l.get_mdUnitLength(), e.unit_length, 1e-9);
            EXPECT_EQ(l.get_mnQuanity(), e.quantity);
            EXPECT_EQ(l.get_mnMultiple(), 1);
            EXPECT_NEAR(l.get_mdTotalLength(), e.quantity * e.unit_length, 1e-9);
            EXPECT_NEAR(l.get_mdUnitWeight(), e.unit_weight, 1e-4);
            EXPECT_NEAR(l.get_mdTotalWeight(), e.unit_weight * e.quantity * e.unit_length, 1e-3);
            EXPECT_NEAR(l.get_md3SidePaint(), e.paint3, 1e-9);
            EXPECT_NEAR(l.get_md4SidePaint(), e.paint4, 1e-9);
            EXPECT_NEAR(l.get_mdPaintArae(), (paint4 ? e.paint4 : e.paint3) * e.quantity * e.unit_length, 1e-9);
            EXPECT_EQ(l.get_mnBoltQuanity() + l.get_mnBoltTotal() + l.get_mnNailQuanity() + l.get_mnNailTotal(), 0);
        }
        // Listed once each, in the order first met.
        std::vector<std::string> missing;
        for (const CString& m : t.missing) missing.push_back(m.str());
        EXPECT_EQ(missing, (std::vector<std::string>{"TUBE150X150X6", "P100", "I250X125X6X9", "RH250X125X6X9"}));
        // All members counted, steel or not.
        const std::vector<std::string> outputs(t.outputs.begin(), t.outputs.end());
        EXPECT_EQ(outputs, (std::vector<std::string>{
                               " floor  :   beam   column  brace \r\n", "-------------------------------\r\n",
                               "     3F :       1       0       0\r\n", "     2F :       8       1       1\r\n",
                               "-------------------------------\r\n", " total  :       9       1       1\r\n",
                               "--------------------------\r\n", "無型鋼斷面資料者:\r\n", "TUBE150X150X6\r\n",
                               "P100\r\n", "I250X125X6X9\r\n", "RH250X125X6X9\r\n",
                               "--------------------------\r\n"}));
    }
    float r = 0, g = 0, b = 0;
    f.no_length->get_color(r, g, b);
    EXPECT_EQ(std::vector<float>({r, g, b}), std::vector<float>({1, 1, 0}));
}

TEST(TakeOff, AnRcBuildingGivesNoLineAndCountsItsMembers) {
    auto building = vorn_test::model_builder().story("2F", 320).dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    CKT_Joint* a = vorn_test::add_joint_at(*building, "1", {0, 0, 320});
    CKT_Joint* b = vorn_test::add_joint_at(*building, "2", {600, 0, 320});
    vorn_test::add_line_member<CKT_Beam_RC>(*building->get_floor("2F"), "B1", a, b, section);
    CKT_Steel_DataBase tables;
    TakeOff t;
    take_off(*building, tables, 0, t);
    EXPECT_TRUE(t.lines.empty());
    EXPECT_TRUE(t.missing.empty());
    ASSERT_GE(t.outputs.size(), 3u);
    EXPECT_EQ(t.outputs[2].str(), "     2F :       1       0       0\r\n");
}

}  // namespace take_off_test
