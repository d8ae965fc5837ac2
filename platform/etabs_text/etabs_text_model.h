#pragma once
// The analysis model as an ETABS text model file (".e2k" of ETABS 9 and
// later, ".$et" of ETABS 8 and 9) describes it, in plain records that know
// nothing of the building model. Values are what the file says, turned into
// kgf and cm; names are UTF-8 exactly as the file quotes them (blanks and
// Chinese included).
//
// ETABS places objects on stories: a point is a plan position (x, y) that
// exists on every story; a line or an area is drawn once in plan and then
// "assigned" to the stories it exists on. So the plan objects (points, lines,
// areas) and their per-story assigns are separate lists, joined by label and
// story name.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CString.h"
#include "text_codec.h"

namespace vorn::etabs {

// The force and length units of the file, as it names them, and their sizes
// in the program's units.
struct Units {
    CString force;     // "TON", "KN", "KGF", ...
    CString length;    // "M", "MM", "CM", ...
    double kgf = 1.0;  // one force unit of the file in kgf
    double cm = 1.0;   // one length unit of the file in cm

    double stress() const { return kgf / (cm * cm); }            // to kgf/cm²
    double unit_weight() const { return kgf / (cm * cm * cm); }  // to kgf/cm³
};

// A story level. The file lists the stories from the top down and the model
// keeps that order: the last story is the base of the building.
struct Story {
    CString name;
    double height = 0.0;     // cm, from the level below up to this one; 0 for the base
    double elevation = 0.0;  // cm
    CString similar_to;      // story this one is similar to, "" when none
    bool master_story = false;
    long line = 0;           // line of the file that defines it
};

enum class MaterialKind { concrete, steel, rebar, other };

struct Material {
    CString name;
    CString design_type;  // as the file names it: "CONCRETE", "STEEL", "Concrete", "Rebar", ...
    MaterialKind kind = MaterialKind::other;
    double fc = 0.0;           // kgf/cm², concrete strength fc'
    double fy = 0.0;           // kgf/cm², yield strength of the main bars (of a steel: the steel's)
    double fys = 0.0;          // kgf/cm², yield strength of the shear bars
    double unit_weight = 0.0;  // kgf/cm³
    double E = 0.0;            // kgf/cm², modulus of elasticity
    long line = 0;             // first line that names it
};

// Rectangular and circular sections, and the steel I (wide flange) and box
// (tube) sections, carry their dimensions here; every other shape (Section
// Designer, tees, angles, ...) is kept by name and shape text only, and so
// is an I or a box whose plates do not make one. Whether a section is of
// concrete is told by its material.
enum class FrameShape { rectangular, circular, i_wide_flange, box_tube, other };

struct FrameSection {
    CString name;
    CString material;
    CString shape_text;  // as the file names it: "Rectangular", "Concrete Circle", "I/Wide Flange", ...
    FrameShape shape = FrameShape::other;
    double depth = 0.0;   // cm, D: depth of a rectangle, an I or a box, diameter of a circle
    double width = 0.0;   // cm, B: width of a rectangle, an I's flanges, a box
    double flange = 0.0;  // cm, TF: flange thickness of an I or a box
    double web = 0.0;     // cm, TW: web thickness of an I or a box
    long line = 0;
};

// The rebar materials a concrete frame section names ("$ CONCRETE
// SECTIONS" of ETABS 2013 and later, whose concrete materials hold no bar
// strength): one for the main bars, one for the ties or stirrups. The rest
// of the section's design data (pattern, covers, bar sizes) is not read.
struct ConcreteSection {
    CString name;                  // the frame section's name
    CString longitudinal_rebar;    // LONGBARMATERIAL, "" when none
    CString confinement_rebar;     // CONFINEBARMATERIAL, "" when none
    long line = 0;
};

enum class ShellKind { wall, slab, deck, other };

struct ShellSection {
    CString name;
    CString material;
    ShellKind kind = ShellKind::other;
    CString kind_text;       // as the file names it: "WALL", "Slab", ...
    double thickness = 0.0;  // cm; of a deck, the concrete depth over the ribs
    long line = 0;
};

struct Point {
    CString label;
    double x = 0.0;  // cm
    double y = 0.0;  // cm
    // The file's optional third coordinate: how far below the story level
    // the point lies wherever it is used (cm); 0 for a point on the level.
    double z_offset = 0.0;
    bool special = false;  // kept by ETABS even when nothing connects to it
    long line = 0;
};

enum class LineKind { column, beam, brace };

struct Line {
    CString label;
    LineKind kind = LineKind::beam;
    CString point_i;  // first end; of a column or a brace, the lower end
    CString point_j;
    // How many stories below the story it is assigned to its I end lies:
    // 1 for a column of one story height, 2 for one that runs through a
    // level, 0 for a beam on its story.
    long stories = 0;
    long line = 0;
};

// End releases of a line, one bit per freed action at each end.
enum Release : unsigned {
    release_P = 1u,
    release_V2 = 2u,
    release_V3 = 4u,
    release_T = 8u,
    release_M2 = 16u,
    release_M3 = 32u,
};

// What a line is on one story. The file may spread it over several lines;
// they are merged here.
struct LineAssign {
    CString label;
    CString story;
    CString section;          // "" when the file gives none
    double angle = 0.0;       // degrees, rotation of the section about the line's axis
    double offset_i = 0.0;    // cm, rigid end length at I (end offset)
    double offset_j = 0.0;    // cm, rigid end length at J
    double rigid_zone = 0.0;  // part of the end lengths taken as rigid (0 to 1)
    unsigned release_i = 0;   // Release bits at I
    unsigned release_j = 0;   // Release bits at J
    long line = 0;
};

enum class AreaKind { panel, floor, other };

struct Area {
    CString label;
    AreaKind kind = AreaKind::other;
    CString kind_text;            // "PANEL", "FLOOR", ...
    std::vector<CString> points;  // corner point labels, in order
    // For each corner, how many stories below the assigned story it lies:
    // a wall of one story height has 1 at its two lower corners.
    std::vector<long> stories;
    long line = 0;
};

struct AreaAssign {
    CString label;
    CString story;
    CString section;  // "" when none (ETABS writes "NONE" for an opening)
    long line = 0;
};

struct LoadPattern {
    CString name;
    CString type;              // "DEAD", "LIVE", "QUAKE", "Dead", ...
    double self_weight = 0.0;  // self-weight multiplier
    long line = 0;
};

struct CombinationItem {
    CString name;         // a load pattern or case, or a combination
    bool combo = false;   // true when name is another combination
    double factor = 0.0;  // scale factor
};

struct LoadCombination {
    CString name;
    CString type;  // "ADD", "ENVE", "Linear Add", ...; "" when the file gives none
    std::vector<CombinationItem> items;
    long line = 0;
};

// Something of the file that was not read, for the import report: a whole
// section (item empty), or the lines of one keyword in a section that is
// read, or an object kept by name only (a frame section of an unknown shape).
struct SkippedItem {
    CString section;  // section heading without the "$ " ("GRIDS", "STATIC LOADS", ...)
    CString item;     // "" for the whole section, else the keyword or the object
    long line = 0;    // first line concerned
    long count = 0;   // lines concerned
};

struct TextModel {
    CString path;
    vorn::Encoding encoding = vorn::Encoding::utf8;
    CString program;  // "ETABS"
    CString version;  // "9.7.4"
    Units units;

    std::vector<Story> stories;  // from the top down; the last is the base
    std::vector<Material> materials;
    std::vector<FrameSection> frame_sections;
    std::vector<ConcreteSection> concrete_sections;  // only those naming a rebar material
    std::vector<ShellSection> shell_sections;
    std::vector<Point> points;
    std::vector<Line> lines;
    std::vector<LineAssign> line_assigns;
    std::vector<Area> areas;
    std::vector<AreaAssign> area_assigns;
    std::vector<LoadPattern> load_patterns;
    std::vector<LoadCombination> load_combinations;
    std::vector<SkippedItem> skipped;  // in file order

    // Lookups by name; nullptr (or -1) when absent. They use an index that
    // the reader builds; code that edits the lists calls build_index again.
    long story_index(std::string_view name) const;
    const Story* find_story(std::string_view name) const;
    const Material* find_material(std::string_view name) const;
    const FrameSection* find_frame_section(std::string_view name) const;
    const ConcreteSection* find_concrete_section(std::string_view name) const;
    const ShellSection* find_shell_section(std::string_view name) const;
    const Point* find_point(std::string_view label) const;
    const Line* find_line(std::string_view label) const;
    const Area* find_area(std::string_view label) const;
    const LineAssign* find_line_assign(std::string_view label, std::string_view story) const;
    const AreaAssign* find_area_assign(std::string_view label, std::string_view story) const;
    const LoadPattern* find_load_pattern(std::string_view name) const;
    const LoadCombination* find_load_combination(std::string_view name) const;

    void build_index();

private:
    using Index = std::unordered_map<std::string, size_t>;
    Index m_stories, m_materials, m_frame_sections, m_concrete_sections, m_shell_sections, m_points, m_lines,
        m_areas, m_line_assigns, m_area_assigns, m_load_patterns, m_load_combinations;
};

// Key of a per-story assign in the indexes: label and story, joined by a
// character no name holds.
std::string assign_key(std::string_view label, std::string_view story);

}  // namespace vorn::etabs
