// What the import gives the stories beyond their members: the slab
// thickness from the slabs on each story, and the beam floor groups, which
// keep stories whose beams rest on supports of other widths apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "floor_groups.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CVORN_FloorGroup.h"
#include "etabs_import.h"
#include "etabs_text_reader.h"

using namespace vorn::etabs;

namespace {

// Four stories over the base on a 5 m grid: columns C1 and C2 at points 1
// and 2 with the girder B1 between them on every story; the columns are
// 50 x 50 on 4F and 60 x 60 below. Slabs: S15 and S20 (slab), DK12 (deck)
// and the wall section W25; each floor area is 5 x 5 m except F2 (10 x 5).
const std::string kModel =
    "$ PROGRAM INFORMATION\n"
    "  PROGRAM \"ETABS\" VERSION \"9.7.4\"\n"
    "$ CONTROLS\n"
    "  UNITS \"TON\" \"M\"\n"
    "$ STORIES - IN SEQUENCE FROM TOP\n"
    "  STORY \"4F\" HEIGHT 3\n"
    "  STORY \"3F\" HEIGHT 3\n"
    "  STORY \"2F\" HEIGHT 3\n"
    "  STORY \"1F\" HEIGHT 4\n"
    "  STORY \"BASE\" ELEV 0\n"
    "$ MATERIAL PROPERTIES\n"
    "  MATERIAL \"CONC\" M 0.24 W 2.4 TYPE \"ISOTROPIC\" E 2509980\n"
    "  MATERIAL \"CONC\" DESIGNTYPE \"CONCRETE\" FY 42000 FC 2800 FYS 28000\n"
    "$ FRAME SECTIONS\n"
    "  FRAMESECTION \"C50\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 0.5 B 0.5\n"
    "  FRAMESECTION \"C60\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 0.6 B 0.6\n"
    "  FRAMESECTION \"G40\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 0.7 B 0.4\n"
    "$ WALL/SLAB/DECK PROPERTIES\n"
    "  SHELLPROP \"W25\" MATERIAL \"CONC\" PROPTYPE \"WALL\" TM 0.25 TB 0.25\n"
    "  SHELLPROP \"S15\" MATERIAL \"CONC\" PROPTYPE \"SLAB\" TM 0.15 TB 0.15\n"
    "  SHELLPROP \"S20\" MATERIAL \"CONC\" PROPTYPE \"SLAB\" TM 0.2 TB 0.2\n"
    "  SHELLPROP \"DK12\" MATERIAL \"CONC\" PROPTYPE \"DECK\" TM 0.12 TB 0.12\n"
    "$ POINT COORDINATES\n"
    "  POINT \"1\" 0 0\n"
    "  POINT \"2\" 5 0\n"
    "  POINT \"3\" 5 5\n"
    "  POINT \"4\" 0 5\n"
    "  POINT \"5\" 15 0\n"
    "  POINT \"6\" 15 5\n"
    "  POINT \"7\" 0 10\n"
    "  POINT \"8\" 5 10\n"
    "$ LINE CONNECTIVITIES\n"
    "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
    "  LINE \"C2\" COLUMN \"2\" \"2\" 1\n"
    "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"
    "$ AREA CONNECTIVITIES\n"
    "  AREA \"F1\" FLOOR 4 \"1\" \"2\" \"3\" \"4\" 0 0 0 0\n"
    "  AREA \"F2\" FLOOR 4 \"2\" \"5\" \"6\" \"3\" 0 0 0 0\n"
    "  AREA \"F3\" FLOOR 4 \"4\" \"3\" \"8\" \"7\" 0 0 0 0\n"
    "  AREA \"W1\" PANEL 4 \"1\" \"2\" \"2\" \"1\" 1 1 0 0\n"
    "$ LINE ASSIGNS\n"
    "  LINEASSIGN \"C1\" \"4F\" SECTION \"C50\"\n"
    "  LINEASSIGN \"C2\" \"4F\" SECTION \"C50\"\n"
    "  LINEASSIGN \"C1\" \"3F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"C2\" \"3F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"C1\" \"2F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"C2\" \"2F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"C1\" \"1F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"C2\" \"1F\" SECTION \"C60\"\n"
    "  LINEASSIGN \"B1\" \"4F\" SECTION \"G40\"\n"
    "  LINEASSIGN \"B1\" \"3F\" SECTION \"G40\"\n"
    "  LINEASSIGN \"B1\" \"2F\" SECTION \"G40\"\n"
    "  LINEASSIGN \"B1\" \"1F\" SECTION \"G40\"\n"
    "$ AREA ASSIGNS\n"
    // 4F: 25 m² of S20 against 50 m² of S15.
    "  AREAASSIGN \"F1\" \"4F\" SECTION \"S20\"\n"
    "  AREAASSIGN \"F2\" \"4F\" SECTION \"S15\"\n"
    // 3F: 25 m² each of S15 and S20: the thicker.
    "  AREAASSIGN \"F1\" \"3F\" SECTION \"S15\"\n"
    "  AREAASSIGN \"F3\" \"3F\" SECTION \"S20\"\n"
    // 2F: a deck, an opening and a wall.
    "  AREAASSIGN \"F1\" \"2F\" SECTION \"DK12\"\n"
    "  AREAASSIGN \"F2\" \"2F\" SECTION \"NONE\"\n"
    "  AREAASSIGN \"W1\" \"2F\" SECTION \"W25\"\n";
// 1F: no slab.

std::unique_ptr<CKT_Building> imported(const std::string& text) {
    const TextModel model = parse_text_model(text, CString("test.e2k"));
    auto building = std::make_unique<CKT_Building>();
    std::vector<ImportNote> notes;
    build_building(model, *building, notes);
    return building;
}

}  // namespace

TEST(ImportedStories, SlabThicknessOfTheSlabsCoveringTheMostArea) {
    auto b = imported(kModel);
    const struct {
        const char* story;
        double thickness;
    } cases[] = {{"4F", 15.0}, {"3F", 20.0}, {"2F", 12.0}, {"1F", 0.0}};
    for (const auto& c : cases) {
        CKT_Floor* story = b->get_floor(c.story);
        ASSERT_NE(story, nullptr) << c.story;
        EXPECT_DOUBLE_EQ(story->get_mpParameter_RC_Slab()->get_Thickness(), c.thickness) << c.story;
        // The file does not tell of slabs level with the beams' soffits.
        EXPECT_DOUBLE_EQ(story->get_mpParameter_RC_Slab()->get_Thickness_Lower(), 0.0) << c.story;
    }
}

// 4F's girder rests on 50 cm columns, the girders below on 60 cm ones: 4F
// is a floor group of its own, 3F to 1F share one (their drawing's supports
// are 60 cm wide, as every story of it has them).
TEST(ImportedStories, BeamFloorGroupsKeepStoriesOfOtherSupportsApart) {
    auto b = imported(kModel);
    floorgroup_update(*b, RUNTIME_CLASS(CKT_Beam));
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*b, RUNTIME_CLASS(CKT_Beam));
    ASSERT_NE(groups, nullptr);
    std::vector<std::string> names;
    for (const CVORN_FloorGroup& g : *groups) names.push_back(g.get_name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"4F", "1F~2F~3F"}));
    ASSERT_EQ(groups->size(), 2u);
    CKT_Beam* top = (*groups)[0].get_floors().front()->get_beam("B1");
    CKT_Beam* lower = (*groups)[1].get_floors().front()->get_beam("B1");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_FLOAT_EQ(top->inq_support(1, 0, 1).get_width1(), 50.0f);
    EXPECT_FLOAT_EQ(lower->inq_support(1, 0, 1).get_width1(), 60.0f);

    // Alike columns everywhere: one group of all four stories.
    std::string same = kModel;
    // The assigns only: the section's own definition stays (a second
    // "C60" of other sizes would be refused).
    for (size_t at = same.find(" SECTION \"C50\""); at != std::string::npos; at = same.find(" SECTION \"C50\""))
        same.replace(at, 14, " SECTION \"C60\"");
    auto b2 = imported(same);
    floorgroup_update(*b2, RUNTIME_CLASS(CKT_Beam));
    ASSERT_EQ(floorgroup_get(*b2, RUNTIME_CLASS(CKT_Beam))->size(), 1u);
    EXPECT_EQ(floorgroup_get(*b2, RUNTIME_CLASS(CKT_Beam))->front().get_name(), "1F~2F~3F~4F");
}
