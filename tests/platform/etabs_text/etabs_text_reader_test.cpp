/*
 * Checks the reader that turns ETABS text into a TextModel, with forces in kgf and lengths in cm.
 * Models come either from fixture files through read_text_model or from short texts through
 * parse_text_model, and the tests then look items up by name in the result. Input the reader does
 * not take is expected in the model's skipped list, while input that cannot stand is expected as a
 * thrown CString naming the source and usually the line. The error cases mostly append a tail to
 * one shared head, so their expected line numbers depend on that head keeping its nine lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "etabs_text_reader.h"
#include "temp_dir.h"
#include "test_path.h"

using namespace vorn::etabs;

namespace {

const std::string fixtures = VORN_ETABS_FIXTURES;

std::string fixture(const char* name) { return fixtures + "/" + name; }

// The CString a reader throws, or "" when it throws nothing.
template <class F>
std::string error_of(F&& f) {
    // Only a CString is caught. Another exception type passes through and fails the test, so a
    // wrong kind of error is not mistaken for a message.
    try {
        f();
    } catch (const CString& e) {
        return e.str();
    }
    return std::string();
}

long count_lines(const TextModel& m, LineKind kind) {
    return static_cast<long>(
        std::count_if(m.lines.begin(), m.lines.end(), [&](const Line& l) { return l.kind == kind; }));
}

long count_areas(const TextModel& m, AreaKind kind) {
    return static_cast<long>(
        std::count_if(m.areas.begin(), m.areas.end(), [&](const Area& a) { return a.kind == kind; }));
}

// Both names must match exactly, and the first match wins. An empty item looks for the entry that
// stands for lines of a section as a whole. The pointer refers into the model, so the model must
// outlive it.
const SkippedItem* find_skipped(const TextModel& m, const char* section, const std::string& item) {
    for (const SkippedItem& s : m.skipped)
        if (s.section == section && s.item.str() == item) return &s;
    return nullptr;
}

// Three stories over a base and two points; the lines of each case follow
// from line 10 on.
const std::string head =
    "$ CONTROLS\n"
    "  UNITS \"TON\" \"M\"\n"
    "$ STORIES - IN SEQUENCE FROM TOP\n"
    "  STORY \"3F\" HEIGHT 3\n"
    "  STORY \"2F\" HEIGHT 3\n"
    "  STORY \"BASE\" ELEV 0\n"
    "$ POINT COORDINATES\n"
    "  POINT \"1\" 0 0\n"
    "  POINT \"2\" 5 0\n";

}  // namespace

TEST(EtabsUnits, EachUnitInKgfAndCm) {
    struct Case {
        const char* name;
        double size;  // kgf or cm
    };
    // Upper and mixed case spellings are both listed, since the lookup has to give the same size
    // for each, as for "KN" and "kN".
    const Case forces[] = {
        {"N", 0.101971621}, {"KN", 101.971621}, {"kN", 101.971621}, {"KGF", 1.0},         {"Kgf", 1.0},
        {"KG", 1.0},        {"TON", 1000.0},    {"TONF", 1000.0},    {"Ton", 1000.0},      {"LB", 0.45359237},
        {"LBS", 0.45359237}, {"KIP", 453.59237}, {"KIPS", 453.59237},
    };
    // The table gives nine figures; the program holds them exactly.
    for (const Case& c : forces) EXPECT_NEAR(force_unit_kgf(c.name), c.size, c.size * 1e-8) << c.name;

    const Case lengths[] = {
        {"MM", 0.1},  {"CM", 1.0},   {"M", 100.0},  {"m", 100.0},
        {"IN", 2.54}, {"INCH", 2.54}, {"FT", 30.48}, {"FEET", 30.48},
    };
    for (const Case& c : lengths) EXPECT_DOUBLE_EQ(length_unit_cm(c.name), c.size) << c.name;

    // A size of 0 is the answer for a name that is no such unit. That covers a unit of the other
    // sort, such as "M" asked as a force, and the empty name.
    for (const char* not_force : {"M", "KGM", "", "T"}) EXPECT_EQ(force_unit_kgf(not_force), 0.0) << not_force;
    for (const char* not_length : {"KN", "YD", "", "KM"}) EXPECT_EQ(length_unit_cm(not_length), 0.0) << not_length;
}

TEST(EtabsUnits, UnitsLineSpellings) {
    // The expected names are in upper case whatever the line holds: "Ton_m_C" gives TON and M.
    // Quoted words, a hyphen and an underscore all separate the parts, and a third part for
    // temperature changes neither size.
    struct Case {
        const char* line;
        const char* force;
        const char* length;
        double kgf;
        double cm;
    };
    const Case cases[] = {
        {"UNITS  \"TON\"  \"M\"", "TON", "M", 1000.0, 100.0},            // ETABS 9
        {"UNITS  \"KN\"  \"M\"  \"C\"", "KN", "M", 101.971621, 100.0},   // ETABS 2013, with temperature
        {"UNITS  \"KIP\"  \"IN\"  \"F\"", "KIP", "IN", 453.59237, 2.54},
        {"UNITS  \"KGF-M\"", "KGF", "M", 1.0, 100.0},
        {"UNITS  KGF-CM", "KGF", "CM", 1.0, 1.0},
        {"UNITS  \"Ton_m_C\"", "TON", "M", 1000.0, 100.0},
        {"UNITS  \"LB\"  \"FT\"", "LB", "FT", 0.45359237, 30.48},
        {"UNITS  \"N\"  \"MM\"", "N", "MM", 0.101971621, 0.1},
    };
    for (const Case& c : cases) {
        // The base story is there because a text without stories is refused, which would hide the
        // units under test.
        const std::string text = std::string("$ CONTROLS\n  ") + c.line + "\n$ STORIES\n  STORY \"BASE\" ELEV 0\n";
        const TextModel m = parse_text_model(text, "units.e2k");
        EXPECT_EQ(m.units.force.str(), c.force) << c.line;
        EXPECT_EQ(m.units.length.str(), c.length) << c.line;
        EXPECT_NEAR(m.units.kgf, c.kgf, c.kgf * 1e-8) << c.line;
        EXPECT_DOUBLE_EQ(m.units.cm, c.cm) << c.line;
    }
}

// Stresses go by force over length squared, unit weights by force over
// length cubed: a steel of E = 200 kN/mm² and 7.7e-8 kN/mm³.
TEST(EtabsUnits, StressAndUnitWeightFollowForceAndLength) {
    const TextModel m = parse_text_model(
        "$ CONTROLS\n  UNITS \"KN\" \"MM\"\n$ STORIES\n  STORY \"BASE\" ELEV 0\n"
        "$ MATERIAL PROPERTIES\n  MATERIAL \"S\" W 7.7E-08 TYPE \"ISOTROPIC\" E 200 U 0.3\n"
        "  MATERIAL \"S\" DESIGNTYPE \"STEEL\" FY 0.35\n",
        "steel.e2k");
    // Both MATERIAL lines carry the name "S", so they must merge into one material rather than
    // give two.
    ASSERT_EQ(m.materials.size(), 1u);
    const Material& s = m.materials[0];
    // TYPE says only "ISOTROPIC"; the kind has to come from DESIGNTYPE on the second line.
    EXPECT_EQ(s.kind, MaterialKind::steel);
    // One mm is 0.1 cm, so a mm² is 0.01 cm² and a mm³ is 0.001 cm³. Dividing by these turns the
    // force per mm² or mm³ into kgf per cm² or cm³.
    EXPECT_NEAR(s.E, 200.0 * 101.971621 / 0.01, 1.0);              // 2 039 432 kgf/cm²
    EXPECT_NEAR(s.fy, 0.35 * 101.971621 / 0.01, 0.01);             // 3 569 kgf/cm²
    EXPECT_NEAR(s.unit_weight, 7.7e-8 * 101.971621 / 0.001, 1e-9);  // 0.00785 kgf/cm³
}

TEST(EtabsStories, ElevationsAddUpFromTheBase) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    // The base counts as a story, so three floors give four entries. They are held from the top
    // down, with the base last.
    ASSERT_EQ(m.stories.size(), 4u);
    struct Want {
        const char* name;
        double height;
        double elevation;
    };
    // Base at ELEV -1.5 m, then 4, 3.5 and 3 m.
    const Want want[] = {{"3F", 300.0, 900.0}, {"2F", 350.0, 600.0}, {"1F", 400.0, 250.0}, {"BASE", 0.0, -150.0}};
    // Each elevation is the one below plus the story's own height: -150 + 400 = 250, then 250 +
    // 350 = 600, then 600 + 300 = 900.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m.stories[k].name.str(), want[k].name);
        EXPECT_NEAR(m.stories[k].height, want[k].height, 1e-9) << want[k].name;
        EXPECT_NEAR(m.stories[k].elevation, want[k].elevation, 1e-9) << want[k].name;
    }
    EXPECT_TRUE(m.stories[0].master_story);
    EXPECT_EQ(m.stories[1].similar_to.str(), "3F");
    EXPECT_EQ(m.story_index("1F"), 2);
    // An unknown story gives -1, which cannot be confused with the top story at index 0.
    EXPECT_EQ(m.story_index("4F"), -1);
}

// A story may give its elevation instead of its height, and the other value is worked out. 1F
// stands at 0 + 350 = 350, so 2F at 650 gets a height of 650 - 350 = 300.
TEST(EtabsStories, StoryGivenByElevationOnly) {
    const TextModel m = parse_text_model(
        "$ CONTROLS\n  UNITS \"KGF\" \"CM\"\n$ STORIES\n  STORY \"2F\" ELEV 650\n  STORY \"1F\" HEIGHT 350\n"
        "  STORY \"BASE\" ELEV 0\n",
        "elev.e2k");
    EXPECT_NEAR(m.stories[0].elevation, 650.0, 1e-9);
    EXPECT_NEAR(m.stories[0].height, 300.0, 1e-9);
}

TEST(EtabsLines, ColumnsBeamsAndBraces) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    ASSERT_EQ(m.lines.size(), 4u);

    // A column drawn on 2F that runs two stories down, through 1F to the base.
    const Line* c2 = m.find_line("C2");
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->kind, LineKind::column);
    // The count belongs to the line itself, while the story it starts from belongs to its assign.
    // Both are needed to find the lower end.
    EXPECT_EQ(c2->stories, 2);
    const LineAssign* a = m.find_line_assign("C2", "2F");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->section.str(), "COL-D60");
    // Stories run from the top down, so adding the count walks towards the base: 2F is index 1,
    // and 1 + 2 = 3 is BASE.
    EXPECT_EQ(m.stories[m.story_index(a->story.view()) + c2->stories].name.str(), "BASE");

    const Line* c1 = m.find_line("C1");
    EXPECT_EQ(c1->stories, 1);
    EXPECT_DOUBLE_EQ(m.find_line_assign("C1", "1F")->angle, 90.0);

    // A beam lies on its story: both ends there, at the points' plan positions.
    const Line* b1 = m.find_line("B1");
    EXPECT_EQ(b1->kind, LineKind::beam);
    EXPECT_EQ(b1->stories, 0);
    EXPECT_DOUBLE_EQ(m.find_point(b1->point_i.view())->x, 0.0);
    EXPECT_DOUBLE_EQ(m.find_point(b1->point_j.view())->x, 600.0);

    // Its assign is merged from two lines: section and offsets, then releases.
    const LineAssign* ba = m.find_line_assign("B1", "2F");
    ASSERT_NE(ba, nullptr);
    EXPECT_EQ(ba->section.str(), "G30X60");
    EXPECT_NEAR(ba->offset_i, 25.0, 1e-9);
    EXPECT_NEAR(ba->offset_j, 40.0, 1e-9);
    EXPECT_DOUBLE_EQ(ba->rigid_zone, 0.5);
    // The releases are bit flags joined in one value per end. Comparing the whole value also
    // proves that no other release was set.
    EXPECT_EQ(ba->release_i, release_M2 | release_M3);
    EXPECT_EQ(ba->release_j, release_T | release_M3);

    const Line* d1 = m.find_line("D1");
    EXPECT_EQ(d1->kind, LineKind::brace);
    EXPECT_EQ(d1->stories, 1);
    // B1 is assigned on two lines of the file but counts once here, because lines for the same
    // member and story are merged.
    EXPECT_EQ(m.line_assigns.size(), 4u);
}

TEST(EtabsPoints, OffsetBelowTheStoryAndSpecialPoints) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    const Point* p4 = m.find_point("4");
    ASSERT_NE(p4, nullptr);
    EXPECT_NEAR(p4->y, 500.0, 1e-9);
    // The offset is positive downwards: 120 means 1.2 m below the story, not above it.
    EXPECT_NEAR(p4->z_offset, 120.0, 1e-9);
    EXPECT_FALSE(p4->special);
    const Point* p5 = m.find_point("5");
    EXPECT_TRUE(p5->special);
    // With no offset given the value is exactly zero, so no tolerance is needed.
    EXPECT_EQ(p5->z_offset, 0.0);
}

TEST(EtabsAreas, WallPanelOfFourPoints) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    ASSERT_EQ(m.areas.size(), 1u);
    const Area& w = m.areas[0];
    EXPECT_EQ(w.kind, AreaKind::panel);
    // The four corners use only two plan points, 3 and 4, each twice. Points and stories are
    // parallel lists, so corner k takes entry k of both.
    EXPECT_EQ(w.points, (std::vector<CString>{"3", "4", "4", "3"}));
    // The first two corners lie one story away from the other two. This difference is what makes
    // an upright panel out of two plan points, and it would be lost if the lists were reordered
    // separately.
    EXPECT_EQ(w.stories, (std::vector<long>{1, 1, 0, 0}));
    const AreaAssign* a = m.find_area_assign("W1", "2F");
    ASSERT_NE(a, nullptr);
    // The assign holds only the name of its section. The thickness and material come from this
    // second lookup.
    const ShellSection* s = m.find_shell_section(a->section.view());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, ShellKind::wall);
    EXPECT_NEAR(s->thickness, 20.0, 1e-9);
    EXPECT_EQ(s->material.str(), "C28");
}

TEST(EtabsSections, ShapesAndDimensionsInCm) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    const FrameSection* rect = m.find_frame_section("C50X80");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->shape, FrameShape::rectangular);
    // Depth is D and width is B. The name C50X80 puts the width first, so swapped fields would
    // show up here as 50 and 80 exchanged.
    EXPECT_NEAR(rect->depth, 80.0, 1e-9);
    EXPECT_NEAR(rect->width, 50.0, 1e-9);
    const FrameSection* circle = m.find_frame_section("COL-D60");
    EXPECT_EQ(circle->shape, FrameShape::circular);
    EXPECT_NEAR(circle->depth, 60.0, 1e-9);

    // An I shape with its plates: D, B, TF and TW in cm, nothing listed.
    const FrameSection* steel = m.find_frame_section("H400X200");
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->shape, FrameShape::i_wide_flange);
    EXPECT_EQ(steel->shape_text.str(), "I/Wide Flange");
    EXPECT_NEAR(steel->depth, 40.0, 1e-9);
    EXPECT_NEAR(steel->width, 20.0, 1e-9);
    EXPECT_NEAR(steel->flange, 1.3, 1e-9);
    EXPECT_NEAR(steel->web, 0.8, 1e-9);
    // Find gives -1 when the text does not occur, so each skipped item must be free of the
    // section's name, wherever in the item it might stand.
    for (const SkippedItem& s : m.skipped) EXPECT_EQ(s.item.Find("H400X200"), -1) << s.item.str();

    const Material* c28 = m.find_material("C28");
    ASSERT_NE(c28, nullptr);
    EXPECT_EQ(c28->kind, MaterialKind::concrete);
    EXPECT_EQ(c28->design_type.str(), "CONCRETE");
    // The file gives stresses in kN/m². A m² is 10000 cm², hence the divisor: 27500 * 101.971621 /
    // 10000 is about 280.4.
    EXPECT_NEAR(c28->fc, 27500 * 101.971621 / 10000.0, 1e-3);  // 280.4 kgf/cm²
    EXPECT_NEAR(c28->fys, 275000 * 101.971621 / 10000.0, 1e-2);
}

TEST(EtabsSkipped, UnknownSectionsAndKeywordsAreListed) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    // The empty item asks for the entry of the unknown section as a whole. Its count is the number
    // of lines passed over, so two lines make one entry and not two.
    const SkippedItem* mine = find_skipped(m, "MY SECTION", "");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->line, 27);
    EXPECT_EQ(mine->count, 2);
    // In file order.
    EXPECT_TRUE(std::is_sorted(m.skipped.begin(), m.skipped.end(),
                               [](const SkippedItem& a, const SkippedItem& b) { return a.line < b.line; }));
}

TEST(EtabsLoads, PatternsAndCombinations) {
    const TextModel m = read_text_model(fixture("frame.e2k").c_str());
    ASSERT_EQ(m.load_patterns.size(), 2u);
    EXPECT_EQ(m.load_patterns[0].type.str(), "DEAD");
    EXPECT_DOUBLE_EQ(m.load_patterns[0].self_weight, 1.0);
    ASSERT_EQ(m.load_combinations.size(), 2u);
    // Items keep the order of the file, so the live load is expected at index 1 with its own
    // factor.
    const LoadCombination* u1 = m.find_load_combination("U1");
    EXPECT_EQ(u1->type.str(), "ADD");
    ASSERT_EQ(u1->items.size(), 2u);
    EXPECT_EQ(u1->items[1].name.str(), "LL");
    EXPECT_FALSE(u1->items[1].combo);
    EXPECT_DOUBLE_EQ(u1->items[1].factor, 1.6);
    const LoadCombination* env = m.find_load_combination("ENV");
    ASSERT_EQ(env->items.size(), 1u);
    // An item may name another combination instead of a load, and the flag tells the two apart.
    // Code that looks the name up must test it first, since loads and combinations are found in
    // different lists.
    EXPECT_TRUE(env->items[0].combo);
}

TEST(EtabsVersions, Etabs2013Spellings) {
    const TextModel m = read_text_model(fixture("etabs2013.e2k").c_str());
    // The same model types must come out of the newer spelling of the file. Its units are already
    // kgf and cm, so the strengths below are compared without conversion.
    EXPECT_EQ(m.program.str(), "ETABS 2013");
    EXPECT_EQ(m.units.force.str(), "KGF");
    ASSERT_EQ(m.stories.size(), 3u);
    EXPECT_NEAR(m.stories[0].elevation, 650.0, 1e-9);

    const Material* fc = m.find_material("FC280");
    EXPECT_EQ(fc->kind, MaterialKind::concrete);
    EXPECT_DOUBLE_EQ(fc->fc, 280.0);
    EXPECT_DOUBLE_EQ(fc->E, 250998.0);
    EXPECT_DOUBLE_EQ(fc->unit_weight, 0.0024);
    const Material* rebar = m.find_material("SD420");
    // Reinforcement is a material of its own in this fixture, with its own yield strength, rather
    // than a property of the concrete.
    EXPECT_EQ(rebar->kind, MaterialKind::rebar);
    EXPECT_DOUBLE_EQ(rebar->fy, 4200.0);

    EXPECT_EQ(m.find_frame_section("C70")->shape, FrameShape::rectangular);
    EXPECT_EQ(m.find_frame_section("CIR80")->shape, FrameShape::circular);
    EXPECT_EQ(m.find_shell_section("S15")->kind, ShellKind::slab);
    EXPECT_DOUBLE_EQ(m.find_shell_section("S15")->thickness, 15.0);
    EXPECT_DOUBLE_EQ(m.find_shell_section("W30")->thickness, 30.0);

    // A link is no line the building takes: listed, and its assign goes with it.
    EXPECT_EQ(m.lines.size(), 1u);
    EXPECT_NE(find_skipped(m, "LINE CONNECTIVITIES", "LINE LINK"), nullptr);
    // An assign whose line was skipped must not be left in the model, where find_line would give
    // nothing for it.
    EXPECT_EQ(m.line_assigns.size(), 1u);
    // The analysis cases of ETABS 2013 are no load patterns.
    EXPECT_NE(find_skipped(m, "LOAD CASES", ""), nullptr);
    EXPECT_EQ(m.load_patterns.size(), 2u);

    const LoadCombination* all = m.find_load_combination("ALL");
    ASSERT_EQ(all->items.size(), 2u);
    // The two items are told apart only by this flag and their names, so a nested combination must
    // keep it when it is read.
    EXPECT_TRUE(all->items[0].combo);
    EXPECT_EQ(m.find_load_combination("DStlS2")->items[0].name.str(), "Dead");
}

TEST(EtabsVersions, ConcreteSectionsNameTheirRebarMaterials) {
    const TextModel m = read_text_model(fixture("rebar_materials.e2k").c_str());
    // Tons and metres: 42000 tf/m² is 4200 kgf/cm².
    const Material* c280 = m.find_material("C280");
    EXPECT_EQ(c280->kind, MaterialKind::concrete);
    EXPECT_DOUBLE_EQ(c280->fc, 280.0);
    // The concrete has no yield strength of its own here and stays at zero. The value must be
    // taken from the rebar material that the concrete section names.
    EXPECT_DOUBLE_EQ(c280->fy, 0.0);
    EXPECT_EQ(m.find_material("SD420")->kind, MaterialKind::rebar);
    EXPECT_DOUBLE_EQ(m.find_material("SD420")->fy, 4200.0);
    EXPECT_DOUBLE_EQ(m.find_material("SD280")->fy, 2800.0);

    ASSERT_EQ(m.concrete_sections.size(), 2u);
    // Rebar names are held in a list apart from the frame sections and joined by the section name,
    // so the same name is valid in both lookups.
    const ConcreteSection* column = m.find_concrete_section("C60X60");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->longitudinal_rebar.str(), "SD420");
    EXPECT_EQ(column->confinement_rebar.str(), "SD420");
    const ConcreteSection* girder = m.find_concrete_section("G40X70");
    ASSERT_NE(girder, nullptr);
    // Main bars and ties are separate fields and may name different materials, so one must not be
    // copied from the other.
    EXPECT_EQ(girder->confinement_rebar.str(), "SD280");
    EXPECT_EQ(girder->line, 37);
    // Every line of the section was read.
    EXPECT_EQ(find_skipped(m, "CONCRETE SECTIONS", ""), nullptr);

    // Lines that name no rebar material, or name a frame section that is
    // not there, are listed; a later line adds to its section.
    const TextModel other = parse_text_model(
        "$ CONTROLS\n  UNITS \"KGF\" \"CM\"\n$ STORIES\n  STORY \"1F\" HEIGHT 300\n  STORY \"BASE\" ELEV 0\n"
        "$ FRAME SECTIONS\n  FRAMESECTION \"C1\" MATERIAL \"C\" SHAPE \"Rectangular\" D 50 B 50\n"
        "$ CONCRETE SECTIONS\n"                                                   // 8
        "  CONCRETESECTION \"C1\" TYPE \"COLUMN\" REBAR \"#8\"\n"                  // 9
        "  CONCRETESECTION \"C1\" LONGBARMATERIAL \"A615Gr60\"\n"                  // 10
        "  CONCRETESECTION \"C1\" CONFINEBARMATERIAL \"A615Gr40\"\n"               // 11
        "  CONCRETESECTION \"GONE\" LONGBARMATERIAL \"A615Gr60\"\n",               // 12
        CString("other.e2k"));
    const ConcreteSection* c1 = other.find_concrete_section("C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->longitudinal_rebar.str(), "A615Gr60");
    EXPECT_EQ(c1->confinement_rebar.str(), "A615Gr40");
    EXPECT_EQ(c1->line, 10);
    const SkippedItem* unread = find_skipped(other, "CONCRETE SECTIONS", "");
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->line, 9);
    EXPECT_EQ(unread->count, 1);
    // A rebar line for a frame section that does not exist is listed and not refused, so the rest
    // of the file still reads.
    const SkippedItem* gone = find_skipped(other, "CONCRETE SECTIONS", "concrete section \"GONE\" of no frame section");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->line, 12);
}

TEST(EtabsEncoding, CodePage950ReadsAsUtf8) {
    const TextModel utf8 = read_text_model(fixture("chinese_utf8.e2k").c_str());
    const TextModel big5 = read_text_model(fixture("chinese_cp950.e2k").c_str());
    // The encoding is found from the bytes, as the call passes nothing but the path.
    EXPECT_EQ(utf8.encoding, vorn::Encoding::utf8);
    EXPECT_EQ(big5.encoding, vorn::Encoding::cp950);
    ASSERT_EQ(big5.stories.size(), 3u);
    // Both files hold the same story names, so comparing them one by one shows that text from code
    // page 950 arrives in the same form as text that was UTF-8 from the start.
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(big5.stories[k].name, utf8.stories[k].name);
    EXPECT_EQ(big5.stories[0].name.str(), "屋頂層");
    EXPECT_EQ(big5.stories[1].similar_to.str(), "屋頂層");
    // The lookup keys are UTF-8 literals. They match only if names were converted before being
    // stored, not just when shown.
    const LineAssign* a = big5.find_line_assign("柱1", "二樓");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->section.str(), "柱 60X60");
    EXPECT_NE(big5.find_frame_section("柱 60X60"), nullptr);
    EXPECT_NEAR(big5.stories[0].elevation, 720.0, 1e-9);
}

TEST(EtabsErrors, BadNumberNamesTheFileAndLine) {
    const std::string path = fixture("bad_number.e2k");
    const std::string e = error_of([&] { read_text_model(path.c_str()); });
    // The message is checked in three parts, path, line and problem, so the words between them may
    // change without breaking the test.
    EXPECT_NE(e.find(path), std::string::npos) << e;
    EXPECT_NE(e.find("line 10:"), std::string::npos) << e;
    EXPECT_NE(e.find("\"7.5x\" is not a number"), std::string::npos) << e;
}

TEST(EtabsErrors, MalformedLinesNameTheLineAndProblem) {
    struct Case {
        const char* tail;  // lines from 10 on
        long line;
        const char* problem;
    };
    // Some cases hold a second fault and so fix which check speaks first: C1 uses a section "C"
    // that is not defined, yet its reach is reported. From 2F at index 1, two stories down is
    // index 3, past the base at index 2. In the last case the head's tons and metres count: -2800
    // tf/m² is -280 kgf/cm², and the bound is checked after that conversion.
    const Case cases[] = {
        {"$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"2 0\n", 11, "quoted name is not closed"},
        {"$ CONTROLS\n  UNITS \"KN\" \"YD\"\n", 11, "unknown unit \"YD\""},
        {"$ CONTROLS\n  UNITS \"KN\"\n", 11, "no length unit"},
        {"$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"9\" 0\n", 11, "point \"9\" of line \"B1\" is not defined"},
        {"$ AREA CONNECTIVITIES\n  AREA \"F1\" FLOOR 3 \"1\" \"2\" \"7\" 0 0 0\n", 11, "point \"7\" of area"},
        {"$ AREA CONNECTIVITIES\n  AREA \"F1\" FLOOR 4 \"1\" \"2\" \"1\" 0 0 0\n", 11, "fewer than 4 point labels"},
        {"$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"2\" 0\n$ LINE ASSIGNS\n"
         "  LINEASSIGN \"B1\" \"3F\" RELEASE \"M4I\"\n",
         13, "unknown end release \"M4I\""},
        {"$ LINE CONNECTIVITIES\n  LINE \"C1\" COLUMN \"1\" \"1\" 2\n$ LINE ASSIGNS\n"
         "  LINEASSIGN \"C1\" \"2F\" SECTION \"C\"\n",
         13, "reaches 2 stories down, below the base"},
        {"$ LINE ASSIGNS\n  LINEASSIGN \"C9\" \"2F\" SECTION \"C\"\n", 11, "line \"C9\" is not defined"},
        {"$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"2\" 0\n$ LINE ASSIGNS\n"
         "  LINEASSIGN \"B1\" \"9F\" SECTION \"G\"\n",
         13, "story \"9F\" is not defined"},
        {"$ POINT COORDINATES\n  POINT \"1\" 3 3\n", 11, "point \"1\" is defined again (first on line 8)"},
        {"$ LINE CONNECTIVITIES\n  LINE \"C1\" COLUMN \"1\" \"1\" -1\n", 11, "\"-1\" is not a story count"},
        {"$ FRAME SECTIONS\n  FRAMESECTION \"G\" MATERIAL \"C\" SHAPE \"Rectangular\" D 0.6\n", 11,
         "is rectangular but lacks a D and a B"},
        {"$ LOAD COMBINATIONS\n  COMBO \"U1\" LOAD \"DL\"\n", 11, "without SF"},
        {"$ STORIES\n  STORY \"4F\" HEIGHT\n", 11, "HEIGHT has no value"},
        // A member of a section not defined would be left out: refused as
        // an undefined story is.
        {"$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"2\" 0\n$ LINE ASSIGNS\n"
         "  LINEASSIGN \"B1\" \"3F\" SECTION \"G9\"\n",
         13, "frame section \"G9\" of line \"B1\" on story \"3F\" is not defined"},
        // A concrete's fc' is bounded as the other readers bound it.
        {"$ MATERIAL PROPERTIES\n  MATERIAL \"C280\" TYPE \"Concrete\" FC 0\n", 11,
         "FC of material \"C280\": fc' 0 不在 100 至 1400 之間"},
        {"$ MATERIAL PROPERTIES\n  MATERIAL \"C280\" TYPE \"Concrete\" FC -2800\n", 11, "fc' -280 不在"},
    };
    for (const Case& c : cases) {
        // Every text goes through parse_text_model under a made-up source name, so the name
        // expected in the message is this argument and no file is needed.
        const std::string e = error_of([&] { parse_text_model(head + c.tail, "bad.e2k"); });
        EXPECT_NE(e.find("\"bad.e2k\", line " + std::to_string(c.line) + ": "), std::string::npos)
            << c.tail << " -> " << e;
        // Searched apart from the line number, so that a right line with the wrong reason still
        // fails.
        EXPECT_NE(e.find(c.problem), std::string::npos) << c.tail << " -> " << e;
    }
}

// A definition given again: the same values merge (the second line adds
// nothing), other values refuse the later line naming the first.
TEST(EtabsErrors, ADefinitionGivenAgainWithOtherValues) {
    struct Case {
        const char* tail;  // lines from 10 on
        long line;         // 0: read
        const char* problem;
    };
    const char* const sec = "$ FRAME SECTIONS\n  FRAMESECTION \"C50X50\" MATERIAL \"C\" SHAPE \"Rectangular\" D 0.5 B 0.5\n";
    // This string and the next stay in named variables because the cases keep only pointers into
    // them. A temporary would be gone before the loop reads it.
    const std::string again = std::string(sec) + "  FRAMESECTION \"C50X50\" MATERIAL \"C\" SHAPE \"Rectangular\" D 0.9 B 0.2\n";
    // Values are compared as numbers, so 0.50 agrees with 0.5. JMOD was not given before, so it
    // contradicts nothing and the line is accepted.
    const std::string same = std::string(sec) + "  FRAMESECTION \"C50X50\" D 0.50 B 0.5 JMOD 0.7\n";
    const Case cases[] = {
        {again.c_str(), 12, "frame section \"C50X50\" is defined again with other values: D \"0.9\" here, \"0.5\" on line 11"},
        {same.c_str(), 0, ""},
        {"$ MATERIAL PROPERTIES\n  MATERIAL \"C\" TYPE \"Concrete\" FC 2800\n  MATERIAL \"C\" FC 3500\n", 12,
         "material \"C\" is defined again with other values: FC \"3500\" here, \"2800\" on line 11"},
        {"$ MATERIAL PROPERTIES\n  MATERIAL \"C\" TYPE \"Concrete\" FC 2800\n  MATERIAL \"C\" TYPE \"Steel\"\n", 12,
         "material \"C\" is defined again with other values: TYPE \"Steel\" here, \"Concrete\" on line 11"},
        {"$ MATERIAL PROPERTIES\n  MATERIAL \"C\" SYMTYPE \"Isotropic\" FC 2800\n  MATERIAL \"C\" E 2.5E6 FC 2800\n", 0,
         ""},
        {"$ WALL/SLAB/DECK PROPERTIES\n  SHELLPROP \"S15\" PROPTYPE \"Slab\" TM 0.15\n  SHELLPROP \"S15\" TM 0.2\n", 12,
         "shell section \"S15\" is defined again with other values: TM"},
        {"$ CONCRETE SECTIONS\n  CONCRETESECTION \"C\" LONGBARMATERIAL \"A\"\n"
         "  CONCRETESECTION \"C\" LONGBARMATERIAL \"B\"\n",
         12, "concrete section \"C\" is defined again with other values: LONGBARMATERIAL"},
        {"$ LOAD PATTERNS\n  LOADPATTERN \"DL\" TYPE \"Dead\" SELFWEIGHT 1\n  LOADPATTERN \"DL\" TYPE \"Live\"\n", 12,
         "load \"DL\" is defined again with other values: TYPE"},
        {"$ LOAD COMBINATIONS\n  COMBO \"U1\" TYPE \"Linear Add\"\n  COMBO \"U1\" TYPE \"Envelope\"\n", 12,
         "combination \"U1\" is defined again with other values: TYPE"},
        {"$ LOAD COMBINATIONS\n  COMBO \"U1\" LOAD \"DL\" SF 1.4\n  COMBO \"U1\" LOAD \"DL\" SF 1.2\n", 12,
         "combination \"U1\" is defined again with other values: LOAD DL SF \"1.2\" here, \"1.4\" on line 11"},
    };
    for (const Case& c : cases) {
        const std::string e = error_of([&] { parse_text_model(head + c.tail, "bad.e2k"); });
        if (c.line == 0) {
            EXPECT_EQ(e, "") << c.tail;
            continue;
        }
        EXPECT_NE(e.find("\"bad.e2k\", line " + std::to_string(c.line) + ": "), std::string::npos)
            << c.tail << " -> " << e;
        EXPECT_NE(e.find(c.problem), std::string::npos) << c.tail << " -> " << e;
    }
    // A combination item given again with the same factor counts once and
    // is listed with what was not read.
    const TextModel m =
        parse_text_model(head + "$ LOAD COMBINATIONS\n  COMBO \"U1\" LOAD \"DL\" SF 1.4\n  COMBO \"U1\" LOAD \"DL\" SF 1.4\n",
                         "same.e2k");
    ASSERT_EQ(m.load_combinations.size(), 1u);
    // One item and not two, because a repeated load would otherwise be counted twice in the
    // combination: 1.4 + 1.4 instead of 1.4.
    EXPECT_EQ(m.load_combinations[0].items.size(), 1u);
    bool listed = false;
    // Only part of the item's text is searched for, so the rest of its wording is left open.
    for (const SkippedItem& s : m.skipped) listed |= s.item.str().find("given again with the same SF") != std::string::npos;
    EXPECT_TRUE(listed);
}

// The lines after an END line in the middle of a file are listed with
// what was not read; a NUL byte refuses its line.
TEST(EtabsErrors, LinesAfterEndAreListedAndANulIsRefused) {
    const TextModel m = parse_text_model(head + "  END\n$ LINE CONNECTIVITIES\n  LINE \"B1\" BEAM \"1\" \"2\" 0\n\n"
                                                "$ END OF MODEL FILE\n",
                                         "end.e2k");
    // The B1 line is well formed and its points exist, so the only reason for it to be absent is
    // that it follows END.
    EXPECT_TRUE(m.lines.empty());
    ASSERT_FALSE(m.skipped.empty());
    // The entry is last because skipped items are held in file order and nothing is read after
    // END.
    const SkippedItem& s = m.skipped.back();
    EXPECT_EQ(s.section.str(), "END");
    EXPECT_EQ(s.item.str(), "the lines after the END line");
    EXPECT_EQ(s.line, 11);
    EXPECT_EQ(s.count, 2);
    // END with only the closing heading after it lists nothing.
    for (const SkippedItem& k : parse_text_model(head + "  END\n\n$ END OF MODEL FILE\n", "end.e2k").skipped)
        EXPECT_NE(k.section.str(), "END");

    // The length 18 is given because a plain literal would stop at the NUL: 7 characters, the NUL,
    // 9 more and the line end. That puts the NUL at column 8, counted from 1.
    const std::string e =
        error_of([&] { parse_text_model(head + std::string("$ FRAME\0 SECTIONS\n", 18), "nul.e2k"); });
    EXPECT_NE(e.find("\"nul.e2k\", line 10: a NUL byte at column 8: not a line of text"), std::string::npos) << e;
}

TEST(EtabsErrors, StoriesThatCannotStand) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The first text gives a height before there is a unit to convert it with. In the third, 2F at
    // -1 lies below the base at 0. The last has no line at fault, so its message names only the
    // source.
    const Case cases[] = {
        {"$ STORIES\n  STORY \"2F\" HEIGHT 3\n  STORY \"BASE\" ELEV 0\n", "comes before the UNITS line"},
        {"$ CONTROLS\n  UNITS \"TON\" \"M\"\n$ STORIES\n  STORY \"2F\" SIMILARTO \"X\"\n  STORY \"BASE\" ELEV 0\n",
         "line 4: story \"2F\" has neither HEIGHT nor ELEV"},
        {"$ CONTROLS\n  UNITS \"TON\" \"M\"\n$ STORIES\n  STORY \"2F\" ELEV -1\n  STORY \"BASE\" ELEV 0\n",
         "line 4: story \"2F\" does not stand above"},
        {"$ CONTROLS\n  UNITS \"TON\" \"M\"\n", "\"none.e2k\": no stories are defined"},
    };
    for (const Case& c : cases) {
        const std::string e = error_of([&] { parse_text_model(c.text, "none.e2k"); });
        EXPECT_NE(e.find(c.problem), std::string::npos) << c.text << " -> " << e;
    }
}

// The demo cut at a share of its bytes is refused, naming the last line
// the cut left (a cut inside a line names that line, as far as it goes);
// cut after its END line it reads whole.
TEST(EtabsErrors, ACutFileIsRefusedNamingItsLastLine) {
    const std::string demo = vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k");
    vorn_test::TempDir dir;
    // The cuts fall wherever the share of bytes ends, often inside a line, so the expected line
    // number and text are worked out from the cut itself instead of being written down.
    for (const int percent : {10, 30, 50, 70, 90}) {
        // Multiplying before dividing matters in whole numbers: percent / 100 alone would be 0 for
        // each of these shares.
        const std::string cut = demo.substr(0, demo.size() * percent / 100);
        // The last line that is not blank, and its number.
        long line = 0, last = 0;
        std::string text;
        for (size_t at = 0; at < cut.size();) {
            size_t end = cut.find('\n', at);
            if (end == std::string::npos) end = cut.size();
            // Blank lines are counted too, although they can never become the last line, because
            // the reader's numbers refer to the file as it stands.
            ++line;
            std::string l = cut.substr(at, end - at);
            while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
            if (l.find_first_not_of(' ') != std::string::npos) {
                last = line;
                // Indentation is dropped here and the trailing carriage return and spaces were
                // dropped above, which matches the form the message quotes.
                text = l.substr(l.find_first_not_of(' '));
            }
            at = end + 1;
        }
        const std::string path = dir.file("cut" + std::to_string(percent) + ".e2k");
        vorn_test::write_bytes(path, cut);
        // The cut is read from disk because the check for a proper end belongs to read_text_model.
        // The short texts given to parse_text_model in the other tests have no END line and are
        // still accepted.
        const std::string e = error_of([&] { read_text_model(path.c_str()); });
        EXPECT_NE(e.find("\"" + path + "\", line " + std::to_string(last) + ": the file ends here (\"" +
                         text.substr(0, 40)),
                  std::string::npos)
            << percent << "%: " << e;
        // Checked separately from the quoted line, so the message must also say what is wrong with
        // the file.
        EXPECT_NE(e.find("cut short"), std::string::npos) << percent << "%: " << e;
    }
    // Cut between END and its closing heading: the model is whole.
    const std::string whole = demo.substr(0, demo.find("$ END OF MODEL FILE"));
    // What remains ends with the END line. Comparing the number of lines with that of the full
    // demo shows that nothing before it was dropped.
    vorn_test::write_bytes(dir.file("whole.e2k"), whole);
    EXPECT_EQ(read_text_model(dir.file("whole.e2k").c_str()).lines.size(),
              read_text_model((std::string(VORN_DEMO_DIR) + "/demo.e2k").c_str()).lines.size());
    // The heading alone closes a model too; an empty file is refused.
    std::string heading_only = whole.substr(0, whole.rfind("END"));
    // The text now stops before the last END, so the closing heading is the only mark of the end
    // that the reader can find.
    vorn_test::write_bytes(dir.file("heading.e2k"), heading_only + "\r\n$ END OF MODEL FILE\r\n");
    EXPECT_EQ(error_of([&] { read_text_model(dir.file("heading.e2k").c_str()); }), "");
    vorn_test::write_bytes(dir.file("empty.e2k"), "");
    EXPECT_NE(error_of([&] { read_text_model(dir.file("empty.e2k").c_str()); }).find("the file is empty"),
              std::string::npos);
}

TEST(EtabsErrors, MissingFile) {
    // The path must appear in the message, because here no line number could point to the problem.
    // The error also has to be a CString, or it would escape error_of.
    const std::string e = error_of([] { read_text_model("/nonexistent/model.e2k"); });
    EXPECT_NE(e.find("/nonexistent/model.e2k"), std::string::npos) << e;
}

TEST(EtabsDemo, DemoBuildingCounts) {
    // Reads a complete building instead of a small fixture. The counts guard against lines being
    // silently dropped, and the single values below guard the conversion and the merging.
    const TextModel m = read_text_model((std::string(VORN_DEMO_DIR) + "/demo.e2k").c_str());
    EXPECT_EQ(m.version.str(), "9.7.4");
    ASSERT_EQ(m.stories.size(), 5u);
    // From the base up the stories are 400 high and then 320 three times: 400, 720, 1040, 1360.
    const double elevations[] = {1360.0, 1040.0, 720.0, 400.0, 0.0};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(m.stories[k].elevation, elevations[k], 1e-6) << k;
    EXPECT_EQ(m.stories.back().name.str(), "BASE");

    EXPECT_EQ(m.points.size(), 21u);
    EXPECT_EQ(count_lines(m, LineKind::column), 12);
    EXPECT_EQ(count_lines(m, LineKind::beam), 23);
    EXPECT_EQ(count_areas(m, AreaKind::panel), 2);
    EXPECT_EQ(count_areas(m, AreaKind::floor), 6);
    // The 12 columns and 23 beams make 35 lines, each assigned on the 4 stories above the base,
    // which gives 140. In the same way 2 panels and 6 floors give 8 * 4 = 32 area assigns.
    EXPECT_EQ(m.line_assigns.size(), 35u * 4u);
    EXPECT_EQ(m.area_assigns.size(), 8u * 4u);
    EXPECT_EQ(m.frame_sections.size(), 5u);
    EXPECT_EQ(m.shell_sections.size(), 2u);
    EXPECT_EQ(m.materials.size(), 3u);
    EXPECT_EQ(m.load_patterns.size(), 4u);
    EXPECT_EQ(m.load_combinations.size(), 10u);

    // TON and M turned into kgf and cm.
    const Material* conc = m.find_material("CONC");
    EXPECT_NEAR(conc->fc, 280.0, 1e-9);
    EXPECT_NEAR(conc->fy, 4200.0, 1e-9);
    EXPECT_NEAR(conc->fys, 2800.0, 1e-9);
    EXPECT_NEAR(conc->E, 250998.0, 1e-6);
    EXPECT_NEAR(conc->unit_weight, 0.0024, 1e-12);
    EXPECT_NEAR(m.find_frame_section("G40X70")->depth, 70.0, 1e-9);
    EXPECT_NEAR(m.find_shell_section("W25")->thickness, 25.0, 1e-9);
    EXPECT_EQ(m.find_line_assign("C1", "3F")->section.str(), "C60X60");
    // The same column has another section one story higher, so the section has to be kept per line
    // and story and not with the line.
    EXPECT_EQ(m.find_line_assign("C1", "4F")->section.str(), "C50X50");
    EXPECT_NEAR(m.find_line_assign("B1", "2F")->offset_i, 30.0, 1e-9);

    const LoadCombination* c4 = m.find_load_combination("COMB4");
    ASSERT_EQ(c4->items.size(), 3u);
    EXPECT_EQ(c4->items[2].name.str(), "EQX");
    // The sign must survive reading, because a combination can take a load in the opposite
    // direction.
    EXPECT_DOUBLE_EQ(c4->items[2].factor, -1.0);

    // What the building does not take is listed: grids, restraints, loads.
    EXPECT_NE(find_skipped(m, "GRIDS", ""), nullptr);
    EXPECT_NE(find_skipped(m, "POINT ASSIGNS", ""), nullptr);
    const SkippedItem* seismic = find_skipped(m, "STATIC LOADS", "SEISMIC");
    ASSERT_NE(seismic, nullptr);
    // Lines with the same keyword in one section share an entry, so two seismic lines are expected
    // as a count of 2.
    EXPECT_EQ(seismic->count, 2);
}
