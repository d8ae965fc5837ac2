#include "etabs_text_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ascii_text.h"
#include "CStdioFile.h"
#include "field_limits.h"
#include "string_helpers.h"

namespace vorn::etabs {

namespace {

// Standard gravity: 1 kgf = 9.80665 N.
constexpr double kgf_per_newton = 1.0 / 9.80665;
constexpr double kgf_per_pound = 0.45359237;

struct UnitSize {
    std::string_view name;
    double size;
};

// "TON" is the metric ton-force, as ETABS uses it.
constexpr UnitSize force_units[] = {
    {"N", kgf_per_newton},  {"KN", 1000.0 * kgf_per_newton},
    {"KGF", 1.0},           {"KG", 1.0},
    {"TON", 1000.0},        {"TONF", 1000.0},
    {"LB", kgf_per_pound},  {"LBS", kgf_per_pound},
    {"LBF", kgf_per_pound}, {"KIP", 1000.0 * kgf_per_pound},
    {"KIPS", 1000.0 * kgf_per_pound},
};

constexpr UnitSize length_units[] = {
    {"MM", 0.1},     {"CM", 1.0},     {"M", 100.0},
    {"IN", 2.54},    {"INCH", 2.54},  {"INCHES", 2.54},
    {"FT", 30.48},   {"FEET", 30.48}, {"FOOT", 30.48},
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

constexpr std::string_view kBlanks = " \t\r\v\f";

double unit_size(const UnitSize* first, const UnitSize* last, std::string_view name) {
    const std::string u = upper_ascii(trim_text(name, kBlanks));
    for (const UnitSize* it = first; it != last; ++it)
        if (it->name == u) return it->size;
    return 0.0;
}

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a data line into bare words and quoted names. A doubled quote inside
// quotes stands for one quote character. False when a quote is not closed.
bool tokenize(std::string_view s, std::vector<Token>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (is_blank(s[i])) {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            for (;;) {
                if (i >= s.size()) return false;
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        t.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s[i++];
            }
        } else {
            while (i < s.size() && !is_blank(s[i]) && s[i] != '"') t.text += s[i++];
        }
        tokens.push_back(std::move(t));
    }
    return true;
}

bool is_number(const Token& t) {
    double v = 0;
    return !t.quoted && text_to_double(t.text, v);
}

// A KEY value pair of a data line.
struct Param {
    std::string key;
    const Token* value;
};

enum class Section {
    none,
    program,
    controls,
    stories,
    materials,
    frame_sections,
    concrete_sections,
    shell_sections,
    points,
    lines,
    areas,
    line_assigns,
    area_assigns,
    load_patterns,
    load_combinations,
    other,
};

// Section headings of ETABS 9 and of ETABS 2013 and later.
Section classify(const std::string& heading) {
    if (heading == "PROGRAM INFORMATION") return Section::program;
    if (heading == "CONTROLS" || heading == "UNITS") return Section::controls;
    if (heading.rfind("STORIES", 0) == 0) return Section::stories;
    if (heading == "MATERIAL PROPERTIES") return Section::materials;
    if (heading == "FRAME SECTIONS") return Section::frame_sections;
    if (heading == "CONCRETE SECTIONS") return Section::concrete_sections;
    if (heading == "WALL/SLAB/DECK PROPERTIES" || heading == "SLAB PROPERTIES" || heading == "DECK PROPERTIES" ||
        heading == "WALL PROPERTIES")
        return Section::shell_sections;
    if (heading == "POINT COORDINATES") return Section::points;
    if (heading == "LINE CONNECTIVITIES") return Section::lines;
    if (heading == "AREA CONNECTIVITIES") return Section::areas;
    if (heading == "LINE ASSIGNS") return Section::line_assigns;
    if (heading == "AREA ASSIGNS") return Section::area_assigns;
    if (heading == "STATIC LOADS" || heading == "LOAD PATTERNS") return Section::load_patterns;
    if (heading == "LOAD COMBINATIONS") return Section::load_combinations;
    return Section::other;
}

MaterialKind material_kind(const std::string& design_type) {
    const std::string u = upper_ascii(design_type);
    if (u.find("CONCRETE") != std::string::npos) return MaterialKind::concrete;
    if (u.find("REBAR") != std::string::npos) return MaterialKind::rebar;
    if (u.find("STEEL") != std::string::npos) return MaterialKind::steel;
    return MaterialKind::other;
}

// ETABS 9 writes the symmetry of a material as its TYPE and its design type
// as DESIGNTYPE; ETABS 2013 writes the design type as TYPE and the symmetry
// as SYMTYPE.
bool is_symmetry_type(const std::string& type) {
    const std::string u = upper_ascii(type);
    return u == "ISOTROPIC" || u == "ORTHOTROPIC" || u == "ANISOTROPIC" || u == "UNIAXIAL";
}

FrameShape frame_shape(const std::string& shape_text) {
    const std::string u = upper_ascii(shape_text);
    if (u == "RECTANGULAR" || u == "RECTANGLE" || u == "CONCRETE RECTANGULAR" || u == "CONCRETE RECTANGLE")
        return FrameShape::rectangular;
    if (u == "CIRCLE" || u == "CIRCULAR" || u == "CONCRETE CIRCLE" || u == "CONCRETE CIRCULAR")
        return FrameShape::circular;
    if (u == "I/WIDE FLANGE" || u == "STEEL I/WIDE FLANGE") return FrameShape::i_wide_flange;
    if (u == "BOX/TUBE" || u == "STEEL BOX/TUBE") return FrameShape::box_tube;
    return FrameShape::other;
}

// Whether an I or a box section's plates make one: every size above 0, the
// flanges thinner than half the depth, the webs narrower than the width (a
// box's two webs than half of it).
bool plates_fit(const FrameSection& s) {
    if (!(s.depth > 0.0 && s.width > 0.0 && s.flange > 0.0 && s.web > 0.0)) return false;
    const double webs = s.shape == FrameShape::box_tube ? 2.0 * s.web : s.web;
    return 2.0 * s.flange < s.depth && webs < s.width;
}

ShellKind shell_kind(const std::string& kind_text) {
    const std::string u = upper_ascii(kind_text);
    if (u == "WALL") return ShellKind::wall;
    if (u == "SLAB") return ShellKind::slab;
    if (u == "DECK") return ShellKind::deck;
    return ShellKind::other;
}

class Parser {
public:
    explicit Parser(const CString& file_name) : m_file(file_name.str()) {}

    bool done() const { return m_done; }
    void feed(std::string_view text);
    // Lines after the model's end that are not blank: listed with what was
    // not read, from the first of them.
    void dropped_after_end(long first, long count) {
        skip("END", "the lines after the END line", first);
        m_model.skipped.back().count = count;
    }
    long line() const { return m_line; }
    TextModel finish();

private:
    struct StoryInput {
        bool has_height = false;
        bool has_elevation = false;
        double height = 0.0;
        double elevation = 0.0;
    };

    [[noreturn]] void fail(const std::string& problem) const { fail_at(m_line, problem); }
    [[noreturn]] void fail_at(long line, const std::string& problem) const {
        throw CString("ETABS text file \"" + m_file + "\", line " + std::to_string(line) + ": " + problem);
    }
    [[noreturn]] void fail_file(const std::string& problem) const {
        throw CString("ETABS text file \"" + m_file + "\": " + problem);
    }

    void start_section(std::string_view heading);
    void skip(const std::string& item) { skip(m_heading, item, m_line); }
    void skip(const std::string& section, const std::string& item, long line);

    std::vector<Param> params(size_t first, std::initializer_list<std::string_view> value_keys) const;
    static const Token* find(const std::vector<Param>& ps, std::string_view key);
    const std::string& name_at(size_t i, const char* what) const;
    double number(const Token& t, const std::string& what) const;
    // A number in the file's units times scale, refused when that is not finite.
    double converted(const Token& t, const std::string& what, double scale) const;
    long count(const Token& t, const std::string& what) const;
    double length(const Token& t, const std::string& what) const;
    double stress(const Token& t, const std::string& what) const;
    double unit_weight(const Token& t, const std::string& what) const;
    void need_units(const std::string& what) const;

    void read_program();
    void read_controls();
    void read_units();
    void read_story();
    void read_material();
    void read_frame_section();
    void read_concrete_section();
    void read_shell_section();
    void read_point();
    void read_line();
    void read_area();
    void read_line_assign();
    void read_area_assign();
    void read_load_pattern();
    void read_load_combination();
    unsigned releases(const Token& t, bool end_j) const;

    // The entry of list that key stands for: made at its first line, where
    // name sets its names; the later lines of the same key merge into it.
    template <class T, class Name>
    T& merged_entry(std::unordered_map<std::string, size_t>& index, std::vector<T>& list, const std::string& key,
                    Name name) {
        auto [it, added] = index.emplace(key, list.size());
        if (added) {
            T entry;
            name(entry);
            entry.line = m_line;
            list.push_back(std::move(entry));
        }
        return list[it->second];
    }
    template <class T>
    T& named_entry(std::unordered_map<std::string, size_t>& index, std::vector<T>& list, const std::string& name) {
        return merged_entry(index, list, name, [&](T& entry) { entry.name = CString(name); });
    }
    template <class T>
    T& assign_entry(std::unordered_map<std::string, size_t>& index, std::vector<T>& list, const std::string& label,
                    const std::string& story) {
        return merged_entry(index, list, assign_key(label, story), [&](T& entry) {
            entry.label = CString(label);
            entry.story = CString(story);
        });
    }

    // A KEY of a definition that its lines may give more than once: the
    // same value again is merged; another value refuses the line, naming the
    // line that gave the first. what is "frame section", "material", ...
    void define(const char* what, const std::string& name, std::string_view key, const Token& value);
    void define_all(const char* what, const std::string& name, const std::vector<Param>& ps) {
        for (const Param& p : ps) define(what, name, p.key, *p.value);
    }

    void set_elevations();
    void check_sections();
    void check_connectivity();
    void check_assigns();

    std::string m_file;
    long m_line = 0;
    bool m_done = false;
    Section m_section = Section::none;
    std::string m_heading;  // of the current section, as the file writes it
    std::vector<Token> m_tokens;
    std::string m_keyword;  // first word of the current line, upper case
    bool m_units_given = false;

    TextModel m_model;
    std::vector<StoryInput> m_story_input;  // beside m_model.stories
    std::unordered_map<std::string, size_t> m_stories, m_materials, m_frame_sections, m_concrete_sections,
        m_shell_sections, m_points, m_lines, m_areas, m_line_assigns, m_area_assigns, m_load_patterns,
        m_load_combinations, m_skipped;
    std::unordered_set<std::string> m_lines_not_read;  // labels of lines of a kind not read
    std::unordered_map<std::string, long> m_fc_lines;   // where a material's FC was given
    struct Given {
        long line;
        std::string text;
    };
    // what, name and KEY (NUL between) -> the line and value that first gave it.
    std::unordered_map<std::string, Given> m_given;
};

void Parser::define(const char* what, const std::string& name, std::string_view key, const Token& value) {
    std::string id = std::string(what) + '\0' + name + '\0' + std::string(key);
    auto [it, fresh] = m_given.try_emplace(std::move(id), Given{m_line, value.text});
    if (fresh) return;
    const std::string& first = it->second.text;
    if (first == value.text) return;
    double a = 0.0, b = 0.0;
    if (!value.quoted && text_to_double(first, a) && text_to_double(value.text, b) && a == b) return;
    fail(std::string(what) + " \"" + name + "\" is defined again with other values: " + std::string(key) + " \"" +
         value.text + "\" here, \"" + first + "\" on line " + std::to_string(it->second.line));
}

void Parser::feed(std::string_view text) {
    ++m_line;
    const std::string_view line = trim_text(text, kBlanks);
    if (line.empty()) return;
    // No text line holds a NUL: the bytes are damaged (and a name or a
    // heading cut at it would be cut in every message).
    if (const size_t nul = line.find('\0'); nul != std::string_view::npos)
        fail("a NUL byte at column " + std::to_string(nul + 1 + static_cast<size_t>(line.data() - text.data())) +
             ": not a line of text");
    if (line.front() == '$') {
        start_section(line.substr(1));
        return;
    }
    if (!tokenize(line, m_tokens)) fail("a quoted name is not closed");
    // A line that opens with a quoted word has no keyword; it is listed by
    // that word, quotes kept, which no keyword compares equal to.
    const Token& first = m_tokens.front();
    m_keyword = first.quoted ? "\"" + first.text + "\"" : upper_ascii(first.text);
    if (m_keyword == "END" && m_tokens.size() == 1) {
        m_done = true;
        return;
    }
    switch (m_section) {
    case Section::program: return read_program();
    case Section::controls: return read_controls();
    case Section::stories: return m_keyword == "STORY" ? read_story() : skip(m_keyword);
    case Section::materials: return m_keyword == "MATERIAL" ? read_material() : skip(m_keyword);
    case Section::frame_sections:
        return m_keyword == "FRAMESECTION" ? read_frame_section() : skip(m_keyword);
    case Section::concrete_sections:
        return m_keyword == "CONCRETESECTION" ? read_concrete_section() : skip(m_keyword);
    case Section::shell_sections: return m_keyword == "SHELLPROP" ? read_shell_section() : skip(m_keyword);
    case Section::points: return m_keyword == "POINT" ? read_point() : skip(m_keyword);
    case Section::lines: return m_keyword == "LINE" ? read_line() : skip(m_keyword);
    case Section::areas: return m_keyword == "AREA" ? read_area() : skip(m_keyword);
    case Section::line_assigns: return m_keyword == "LINEASSIGN" ? read_line_assign() : skip(m_keyword);
    case Section::area_assigns: return m_keyword == "AREAASSIGN" ? read_area_assign() : skip(m_keyword);
    case Section::load_patterns:
        return m_keyword == "LOADCASE" || m_keyword == "LOADPATTERN" ? read_load_pattern() : skip(m_keyword);
    case Section::load_combinations: return m_keyword == "COMBO" ? read_load_combination() : skip(m_keyword);
    case Section::none:
    case Section::other: return skip(std::string());
    }
}

void Parser::start_section(std::string_view heading) {
    m_heading = std::string(trim_text(heading, kBlanks));
    m_section = classify(upper_ascii(m_heading));
    if (upper_ascii(m_heading) == "END OF MODEL FILE") m_done = true;
}

// One entry per section and item, with the first line and the count.
void Parser::skip(const std::string& section, const std::string& item, long line) {
    const std::string key = assign_key(section, item);
    auto it = m_skipped.find(key);
    if (it != m_skipped.end()) {
        ++m_model.skipped[it->second].count;
        return;
    }
    m_skipped.emplace(key, m_model.skipped.size());
    m_model.skipped.push_back(SkippedItem{CString(section), CString(item), line, 1});
}

// The KEY value pairs of the current line from token first on. A key of
// value_keys always takes the next token as its value; any other key takes
// the next token when it is a number or a quoted text, which is how the file
// writes values, and stands alone (a flag) otherwise.
std::vector<Param> Parser::params(size_t first, std::initializer_list<std::string_view> value_keys) const {
    std::vector<Param> ps;
    size_t i = first;
    while (i < m_tokens.size()) {
        const Token& t = m_tokens[i];
        if (t.quoted) {
            ++i;
            continue;
        }
        std::string key = upper_ascii(t.text);
        if (std::find(value_keys.begin(), value_keys.end(), key) != value_keys.end()) {
            if (i + 1 >= m_tokens.size()) fail(key + " has no value");
            ps.push_back(Param{std::move(key), &m_tokens[i + 1]});
            i += 2;
        } else if (i + 1 < m_tokens.size() && (m_tokens[i + 1].quoted || is_number(m_tokens[i + 1]))) {
            i += 2;
        } else {
            ++i;
        }
    }
    return ps;
}

// The last value given for key, or null.
const Token* Parser::find(const std::vector<Param>& ps, std::string_view key) {
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
        if (it->key == key) return it->value;
    return nullptr;
}

const std::string& Parser::name_at(size_t i, const char* what) const {
    if (i >= m_tokens.size() || m_tokens[i].text.empty())
        fail(m_keyword + " without " + what);
    return m_tokens[i].text;
}

double Parser::number(const Token& t, const std::string& what) const {
    double v = 0;
    if (!text_to_double(t.text, v)) fail("\"" + t.text + "\" is not a number (" + what + ")");
    return v;
}

long Parser::count(const Token& t, const std::string& what) const {
    long v = 0;
    if (!text_to_long(t.text, v) || v < 0) fail("\"" + t.text + "\" is not a story count (" + what + ")");
    return v;
}

void Parser::need_units(const std::string& what) const {
    if (!m_units_given) fail(what + " comes before the UNITS line, so its unit is not known");
}

double Parser::converted(const Token& t, const std::string& what, double scale) const {
    const double v = number(t, what) * scale;
    // A value that is finite in the file's units may not be in kgf and cm.
    if (!std::isfinite(v)) fail("\"" + t.text + "\" is out of range (" + what + ")");
    return v;
}

double Parser::length(const Token& t, const std::string& what) const {
    need_units(what);
    return converted(t, what, m_model.units.cm);
}

double Parser::stress(const Token& t, const std::string& what) const {
    need_units(what);
    return converted(t, what, m_model.units.stress());
}

double Parser::unit_weight(const Token& t, const std::string& what) const {
    need_units(what);
    return converted(t, what, m_model.units.unit_weight());
}

void Parser::read_program() {
    if (m_keyword != "PROGRAM") return skip(m_keyword);
    m_model.program = CString(name_at(1, "a program name"));
    if (const Token* v = find(params(2, {"VERSION"}), "VERSION")) m_model.version = CString(v->text);
}

void Parser::read_controls() {
    if (m_keyword == "UNITS") return read_units();
    skip(m_keyword);
}

// UNITS "TON" "M" (ETABS 9), UNITS "KN" "M" "C" (ETABS 2013, with the
// temperature unit), or the joined spellings "KGF-M" and "Ton_m_C".
void Parser::read_units() {
    Units units;
    for (size_t i = 1; i < m_tokens.size(); ++i) {
        std::vector<CString> words;
        string_2_tokens(m_tokens[i].text.c_str(), words, "-_/ \t");
        for (const CString& word : words) {
            const std::string u = upper_ascii(word.view());
            if (const double kgf = force_unit_kgf(u); kgf > 0) {
                if (!units.force.IsEmpty()) fail("UNITS names two force units");
                units.force = CString(u);
                units.kgf = kgf;
            } else if (const double cm = length_unit_cm(u); cm > 0) {
                if (!units.length.IsEmpty()) fail("UNITS names two length units");
                units.length = CString(u);
                units.cm = cm;
            } else if (u != "C" && u != "F") {
                fail("unknown unit \"" + word.str() + "\" in UNITS");
            }
        }
    }
    if (units.force.IsEmpty()) fail("UNITS names no force unit");
    if (units.length.IsEmpty()) fail("UNITS names no length unit");
    m_model.units = units;
    m_units_given = true;
}

void Parser::read_story() {
    const std::string& name = name_at(1, "a story name");
    if (auto it = m_stories.find(name); it != m_stories.end())
        fail("story \"" + name + "\" is defined again (first on line " +
             std::to_string(m_model.stories[it->second].line) + ")");
    const auto ps = params(2, {"HEIGHT", "ELEV", "SIMILARTO", "MASTERSTORY"});
    Story s;
    StoryInput in;
    s.name = CString(name);
    s.line = m_line;
    if (const Token* v = find(ps, "HEIGHT")) {
        in.has_height = true;
        in.height = length(*v, "HEIGHT of story \"" + name + "\"");
    }
    if (const Token* v = find(ps, "ELEV")) {
        in.has_elevation = true;
        in.elevation = length(*v, "ELEV of story \"" + name + "\"");
    }
    if (const Token* v = find(ps, "SIMILARTO")) s.similar_to = CString(v->text);
    if (const Token* v = find(ps, "MASTERSTORY")) s.master_story = upper_ascii(v->text) == "YES";
    m_stories.emplace(name, m_model.stories.size());
    m_model.stories.push_back(std::move(s));
    m_story_input.push_back(in);
}

// A material may take several lines (ETABS 9: its symmetry and its design
// values; ETABS 2013: type, symmetry and strengths), merged by name.
void Parser::read_material() {
    const std::string& name = name_at(1, "a material name");
    Material& m = named_entry(m_materials, m_model.materials, name);
    const auto ps = params(2, {"TYPE", "DESIGNTYPE", "W", "WEIGHTPERVOLUME", "E", "FC", "FY", "FYS"});
    define_all("material", name, ps);
    const std::string of = " of material \"" + name + "\"";
    if (const Token* v = find(ps, "TYPE"); v && !is_symmetry_type(v->text)) m.design_type = CString(v->text);
    if (const Token* v = find(ps, "DESIGNTYPE")) m.design_type = CString(v->text);
    m.kind = material_kind(m.design_type.str());
    if (const Token* v = find(ps, "W")) m.unit_weight = unit_weight(*v, "W" + of);
    if (const Token* v = find(ps, "WEIGHTPERVOLUME")) m.unit_weight = unit_weight(*v, "WEIGHTPERVOLUME" + of);
    if (const Token* v = find(ps, "E")) m.E = stress(*v, "E" + of);
    if (const Token* v = find(ps, "FC")) {
        m.fc = stress(*v, "FC" + of);
        m_fc_lines[name] = m_line;
    }
    if (const Token* v = find(ps, "FY")) m.fy = stress(*v, "FY" + of);
    if (const Token* v = find(ps, "FYS")) m.fys = stress(*v, "FYS" + of);
}

// Later lines of the same section (stiffness modifiers, rebar) are merged.
void Parser::read_frame_section() {
    const std::string& name = name_at(1, "a section name");
    FrameSection& s = named_entry(m_frame_sections, m_model.frame_sections, name);
    const auto ps = params(2, {"MATERIAL", "SHAPE", "D", "B", "TF", "TW"});
    define_all("frame section", name, ps);
    const std::string of = " of frame section \"" + name + "\"";
    if (const Token* v = find(ps, "MATERIAL")) s.material = CString(v->text);
    if (const Token* v = find(ps, "SHAPE")) s.shape_text = CString(v->text);
    if (const Token* v = find(ps, "D")) s.depth = length(*v, "D" + of);
    if (const Token* v = find(ps, "B")) s.width = length(*v, "B" + of);
    if (const Token* v = find(ps, "TF")) s.flange = length(*v, "TF" + of);
    if (const Token* v = find(ps, "TW")) s.web = length(*v, "TW" + of);
}

// CONCRETESECTION "C60" LONGBARMATERIAL "SD420" CONFINEBARMATERIAL "SD280"
// TYPE "Column" ... (ETABS 2013 and later). Only the two rebar materials are
// read; a line that names neither (ETABS 9 names a bar size, REBAR "#8") is
// not read at all and is listed with the section.
void Parser::read_concrete_section() {
    const std::string& name = name_at(1, "a section name");
    const auto ps = params(2, {"LONGBARMATERIAL", "CONFINEBARMATERIAL"});
    const Token* longitudinal = find(ps, "LONGBARMATERIAL");
    const Token* confinement = find(ps, "CONFINEBARMATERIAL");
    if (!longitudinal && !confinement) return skip(std::string());
    define_all("concrete section", name, ps);
    ConcreteSection& s = named_entry(m_concrete_sections, m_model.concrete_sections, name);
    if (longitudinal) s.longitudinal_rebar = CString(longitudinal->text);
    if (confinement) s.confinement_rebar = CString(confinement->text);
}

// ETABS 9: PROPTYPE "WALL", membrane and bending thicknesses TM and TB, a
// deck's concrete in CONCMATERIAL and SLABDEPTH. ETABS 2013: WALLTHICKNESS,
// SLABTHICKNESS, DECKSLABDEPTH.
void Parser::read_shell_section() {
    const std::string& name = name_at(1, "a section name");
    ShellSection& s = named_entry(m_shell_sections, m_model.shell_sections, name);
    const auto ps = params(2, {"MATERIAL", "CONCMATERIAL", "PROPTYPE", "TM", "TB", "WALLTHICKNESS", "SLABTHICKNESS",
                               "SLABDEPTH", "DECKSLABDEPTH"});
    define_all("shell section", name, ps);
    const std::string of = " of shell section \"" + name + "\"";
    if (const Token* v = find(ps, "CONCMATERIAL"); v && s.material.IsEmpty()) s.material = CString(v->text);
    if (const Token* v = find(ps, "MATERIAL")) s.material = CString(v->text);
    if (const Token* v = find(ps, "PROPTYPE")) {
        s.kind_text = CString(v->text);
        s.kind = shell_kind(v->text);
    }
    // The membrane thickness is the section's; the bending one stands in
    // only when no other is given.
    if (const Token* v = find(ps, "TB"); v && s.thickness == 0.0) s.thickness = length(*v, "TB" + of);
    for (const char* key : {"TM", "WALLTHICKNESS", "SLABTHICKNESS", "SLABDEPTH", "DECKSLABDEPTH"})
        if (const Token* v = find(ps, key)) s.thickness = length(*v, key + of);
}

// POINT "label" x y [z] [SPECIAL]
void Parser::read_point() {
    const std::string& label = name_at(1, "a point label");
    if (auto it = m_points.find(label); it != m_points.end())
        fail("point \"" + label + "\" is defined again (first on line " +
             std::to_string(m_model.points[it->second].line) + ")");
    if (m_tokens.size() < 4) fail("point \"" + label + "\" needs x and y");
    Point p;
    p.label = CString(label);
    p.line = m_line;
    p.x = length(m_tokens[2], "x of point \"" + label + "\"");
    p.y = length(m_tokens[3], "y of point \"" + label + "\"");
    bool has_z = false;
    for (size_t i = 4; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens[i];
        if (!t.quoted && upper_ascii(t.text) == "SPECIAL") {
            p.special = true;
        } else if (!has_z && !t.quoted) {
            p.z_offset = length(t, "z of point \"" + label + "\"");
            has_z = true;
        } else {
            fail("unexpected \"" + t.text + "\" after point \"" + label + "\"");
        }
    }
    m_points.emplace(label, m_model.points.size());
    m_model.points.push_back(std::move(p));
}

// LINE "label" COLUMN|BEAM|BRACE "point i" "point j" stories
void Parser::read_line() {
    const std::string& label = name_at(1, "a line label");
    if (m_tokens.size() < 6) fail("line \"" + label + "\" needs a kind, two point labels and a story count");
    if (m_lines.count(label) || m_lines_not_read.count(label)) fail("line \"" + label + "\" is defined again");
    const std::string kind = upper_ascii(m_tokens[2].text);
    Line l;
    if (kind == "COLUMN") {
        l.kind = LineKind::column;
    } else if (kind == "BEAM") {
        l.kind = LineKind::beam;
    } else if (kind == "BRACE") {
        l.kind = LineKind::brace;
    } else {
        m_lines_not_read.insert(label);
        return skip("LINE " + m_tokens[2].text);
    }
    l.label = CString(label);
    l.point_i = CString(name_at(3, "a first point"));
    l.point_j = CString(name_at(4, "a second point"));
    l.stories = count(m_tokens[5], "line \"" + label + "\"");
    l.line = m_line;
    m_lines.emplace(label, m_model.lines.size());
    m_model.lines.push_back(std::move(l));
}

// AREA "label" PANEL|FLOOR|... n "p1" ... "pn" s1 ... sn
void Parser::read_area() {
    const std::string& label = name_at(1, "an area label");
    if (m_tokens.size() < 4) fail("area \"" + label + "\" needs a kind and a point count");
    if (m_areas.count(label)) fail("area \"" + label + "\" is defined again");
    long n = 0;
    if (!text_to_long(m_tokens[3].text, n) || n < 3)
        fail("\"" + m_tokens[3].text + "\" is not a point count of 3 or more (area \"" + label + "\")");
    const size_t corners = static_cast<size_t>(n);
    if ((m_tokens.size() - 4) / 2 < corners)
        fail("area \"" + label + "\" has fewer than " + std::to_string(n) + " point labels and story counts");
    Area a;
    a.label = CString(label);
    a.kind_text = CString(m_tokens[2].text);
    const std::string kind = upper_ascii(m_tokens[2].text);
    a.kind = kind == "PANEL" ? AreaKind::panel : kind == "FLOOR" ? AreaKind::floor : AreaKind::other;
    a.line = m_line;
    a.points.reserve(corners);
    a.stories.reserve(corners);
    for (size_t k = 0; k < corners; ++k) a.points.push_back(CString(name_at(4 + k, "a point label")));
    for (size_t k = 0; k < corners; ++k)
        a.stories.push_back(count(m_tokens[4 + corners + k], "area \"" + label + "\""));
    m_areas.emplace(label, m_model.areas.size());
    m_model.areas.push_back(std::move(a));
}

// RELEASE "M2I M3I M2J M3J": the freed actions P, V2, V3, T, M2, M3 of end I
// or J. Returns the bits of the end asked for.
unsigned Parser::releases(const Token& t, bool end_j) const {
    static const std::pair<std::string_view, unsigned> actions[] = {
        {"P", release_P}, {"V2", release_V2}, {"V3", release_V3},
        {"T", release_T}, {"M2", release_M2}, {"M3", release_M3},
    };
    unsigned bits = 0;
    std::vector<CString> words;
    string_2_tokens(t.text.c_str(), words, " \t,");
    for (const CString& w : words) {
        const std::string u = upper_ascii(w.view());
        const char end = u.empty() ? '\0' : u.back();
        unsigned bit = 0;
        for (const auto& [action, b] : actions)
            if (u.size() == action.size() + 1 && std::string_view(u).substr(0, action.size()) == action) bit = b;
        if (bit == 0 || (end != 'I' && end != 'J')) fail("unknown end release \"" + w.str() + "\"");
        if ((end == 'J') == end_j) bits |= bit;
    }
    return bits;
}

// A line's assign on one story may take several lines (section, hinges,
// releases, ...), merged by label and story.
void Parser::read_line_assign() {
    const std::string& label = name_at(1, "a line label");
    const std::string& story = name_at(2, "a story");
    LineAssign& a = assign_entry(m_line_assigns, m_model.line_assigns, label, story);
    const auto ps = params(3, {"SECTION", "ANG", "LENGTHOFFI", "LENGTHOFFJ", "RIGIDZONE", "RELEASE"});
    const std::string of = " of line \"" + label + "\" on story \"" + story + "\"";
    if (const Token* v = find(ps, "SECTION")) a.section = upper_ascii(v->text) == "NONE" ? CString() : CString(v->text);
    if (const Token* v = find(ps, "ANG")) a.angle = number(*v, "ANG" + of);
    if (const Token* v = find(ps, "LENGTHOFFI")) a.offset_i = length(*v, "LENGTHOFFI" + of);
    if (const Token* v = find(ps, "LENGTHOFFJ")) a.offset_j = length(*v, "LENGTHOFFJ" + of);
    if (const Token* v = find(ps, "RIGIDZONE")) a.rigid_zone = number(*v, "RIGIDZONE" + of);
    if (const Token* v = find(ps, "RELEASE")) {
        a.release_i = releases(*v, false);
        a.release_j = releases(*v, true);
    }
}

void Parser::read_area_assign() {
    const std::string& label = name_at(1, "an area label");
    const std::string& story = name_at(2, "a story");
    AreaAssign& a = assign_entry(m_area_assigns, m_model.area_assigns, label, story);
    if (const Token* v = find(params(3, {"SECTION"}), "SECTION"))
        a.section = upper_ascii(v->text) == "NONE" ? CString() : CString(v->text);
}

// LOADCASE "DL" TYPE "DEAD" SELFWEIGHT 1 (ETABS 9, section STATIC LOADS) or
// LOADPATTERN "Dead" TYPE "Dead" SELFWEIGHT 1 (ETABS 2013, LOAD PATTERNS).
void Parser::read_load_pattern() {
    const std::string& name = name_at(1, "a load name");
    LoadPattern& p = named_entry(m_load_patterns, m_model.load_patterns, name);
    const auto ps = params(2, {"TYPE", "SELFWEIGHT"});
    define_all("load", name, ps);
    if (const Token* v = find(ps, "TYPE")) p.type = CString(v->text);
    if (const Token* v = find(ps, "SELFWEIGHT")) p.self_weight = number(*v, "SELFWEIGHT of load \"" + name + "\"");
}

// COMBO "C1" TYPE "ADD", then one line per item: COMBO "C1" LOAD "DL" SF 1.4
// (ETABS 9: LOAD, SPEC, COMBO) or COMBO "C1" LOADCASE "Dead" SF 1.4
// (ETABS 2013: LOADCASE, LOADCOMBO).
void Parser::read_load_combination() {
    const std::string& name = name_at(1, "a combination name");
    if (m_tokens.size() < 3) fail("combination \"" + name + "\" without a TYPE or an item");
    LoadCombination& c = named_entry(m_load_combinations, m_model.load_combinations, name);
    const std::string kind = m_tokens[2].quoted ? std::string() : upper_ascii(m_tokens[2].text);
    const bool is_case = kind == "LOAD" || kind == "LOADCASE" || kind == "LOADPATTERN" || kind == "SPEC" ||
                         kind == "CASE";
    const bool is_combo = kind == "COMBO" || kind == "LOADCOMBO";
    if (!is_case && !is_combo) {
        const auto ps = params(2, {"TYPE", "SF"});
        if (find(ps, "SF")) return skip("COMBO " + m_tokens[2].text);
        if (const Token* v = find(ps, "TYPE")) {
            define("combination", name, "TYPE", *v);
            c.type = CString(v->text);
        }
        return;
    }
    CombinationItem item;
    item.name = CString(name_at(3, "an item name"));
    item.combo = is_combo;
    const Token* sf = find(params(4, {"SF"}), "SF");
    if (!sf) fail("item \"" + item.name.str() + "\" of combination \"" + name + "\" without SF");
    item.factor = number(*sf, "SF of combination \"" + name + "\"");
    // An item given again: with another factor refused, with the same one
    // listed with the skipped items and not added twice.
    const std::string key = std::string(is_combo ? "COMBO " : "LOAD ") + item.name.str();
    const size_t before = m_given.size();
    define("combination", name, key + " SF", *sf);
    if (m_given.size() == before) return skip("COMBO \"" + name + "\" " + key + " given again with the same SF");
    c.items.push_back(std::move(item));
}

// Elevations from the base up: a story with a HEIGHT stands that far above
// the one below; one with only an ELEV stands there. The base stands at its
// ELEV (0 when it has none).
void Parser::set_elevations() {
    auto& stories = m_model.stories;
    const size_t base = stories.size() - 1;
    stories[base].elevation = m_story_input[base].has_elevation ? m_story_input[base].elevation : 0.0;
    stories[base].height = m_story_input[base].has_height ? m_story_input[base].height : 0.0;
    for (size_t k = base; k-- > 0;) {
        const StoryInput& in = m_story_input[k];
        Story& s = stories[k];
        const double below = stories[k + 1].elevation;
        if (in.has_height) {
            s.height = in.height;
            s.elevation = below + in.height;
        } else if (in.has_elevation) {
            s.elevation = in.elevation;
            s.height = in.elevation - below;
        } else {
            fail_at(s.line, "story \"" + s.name.str() + "\" has neither HEIGHT nor ELEV");
        }
        if (!(s.height > 0.0))
            fail_at(s.line, "story \"" + s.name.str() + "\" does not stand above the story below it");
    }
}

void Parser::check_sections() {
    // A concrete's strength is bounded as every reader and editor of fc'
    // bounds it ("FC 0" would design every member of it as nothing).
    for (const Material& m : m_model.materials) {
        auto given = m_fc_lines.find(m.name.str());
        if (m.kind == MaterialKind::concrete && given != m_fc_lines.end() && !vorn::within(vorn::Field::fc, m.fc))
            fail_at(given->second, "FC of material \"" + m.name.str() + "\": " + vorn::out_of_bounds(vorn::Field::fc, m.fc) +
                                       " kgf/cm2");
    }
    for (FrameSection& s : m_model.frame_sections) {
        s.shape = frame_shape(s.shape_text.str());
        const std::string name = "frame section \"" + s.name.str() + "\"";
        if (s.shape == FrameShape::rectangular && !(s.depth > 0.0 && s.width > 0.0))
            fail_at(s.line, name + " is rectangular but lacks a D and a B above 0");
        if (s.shape == FrameShape::circular && !(s.depth > 0.0))
            fail_at(s.line, name + " is circular but lacks a D above 0");
        if ((s.shape == FrameShape::i_wide_flange || s.shape == FrameShape::box_tube) && !plates_fit(s)) {
            // Kept by name as before, the reason beside it: nothing is lost.
            s.shape = FrameShape::other;
            skip("FRAME SECTIONS",
                 name + " of shape \"" + s.shape_text.str() + "\" lacks a D, B, TF and TW that make one (kept by name)",
                 s.line);
            continue;
        }
        if (s.shape == FrameShape::other)
            skip("FRAME SECTIONS", name + " of shape \"" + s.shape_text.str() + "\" (kept by name)", s.line);
    }
    for (const ConcreteSection& s : m_model.concrete_sections)
        if (!m_frame_sections.count(s.name.str()))
            skip("CONCRETE SECTIONS", "concrete section \"" + s.name.str() + "\" of no frame section", s.line);
    for (const ShellSection& s : m_model.shell_sections)
        if (s.thickness < 0.0) fail_at(s.line, "shell section \"" + s.name.str() + "\" has a negative thickness");
}

void Parser::check_connectivity() {
    for (const Line& l : m_model.lines)
        for (const CString& p : {l.point_i, l.point_j})
            if (!m_points.count(p.str()))
                fail_at(l.line, "point \"" + p.str() + "\" of line \"" + l.label.str() + "\" is not defined");
    for (const Area& a : m_model.areas)
        for (const CString& p : a.points)
            if (!m_points.count(p.str()))
                fail_at(a.line, "point \"" + p.str() + "\" of area \"" + a.label.str() + "\" is not defined");
}

// Every assign names a defined object and story, and the object reaches no
// lower than the base. Assigns of lines of a kind not read go with them.
void Parser::check_assigns() {
    const long base = static_cast<long>(m_model.stories.size()) - 1;
    auto story_of = [&](const CString& story, long line) {
        auto it = m_stories.find(story.str());
        if (it == m_stories.end()) fail_at(line, "story \"" + story.str() + "\" is not defined");
        return static_cast<long>(it->second);
    };
    auto reach = [&](long story, long down, const std::string& what, const CString& story_name, long line) {
        if (down > base - story)
            fail_at(line, what + " on story \"" + story_name.str() + "\" reaches " + std::to_string(down) +
                              " stories down, below the base");
    };

    std::vector<LineAssign> kept;
    kept.reserve(m_model.line_assigns.size());
    for (LineAssign& a : m_model.line_assigns) {
        auto it = m_lines.find(a.label.str());
        if (it == m_lines.end()) {
            if (m_lines_not_read.count(a.label.str())) continue;
            fail_at(a.line, "line \"" + a.label.str() + "\" is not defined");
        }
        const long story = story_of(a.story, a.line);
        reach(story, m_model.lines[it->second].stories, "line \"" + a.label.str() + "\"", a.story, a.line);
        // A member of a section the file does not define would be left out
        // of the model: refused as an undefined story is.
        // ("NONE" is the analysis program's word for a line of no section.)
        if (!a.section.IsEmpty() && a.section.CompareNoCase("NONE") != 0 && !m_frame_sections.count(a.section.str()))
            fail_at(a.line, "frame section \"" + a.section.str() + "\" of line \"" + a.label.str() + "\" on story \"" +
                                a.story.str() + "\" is not defined");
        kept.push_back(std::move(a));
    }
    m_model.line_assigns = std::move(kept);

    for (const AreaAssign& a : m_model.area_assigns) {
        auto it = m_areas.find(a.label.str());
        if (it == m_areas.end()) fail_at(a.line, "area \"" + a.label.str() + "\" is not defined");
        const long story = story_of(a.story, a.line);
        const auto& down = m_model.areas[it->second].stories;
        reach(story, *std::max_element(down.begin(), down.end()), "area \"" + a.label.str() + "\"", a.story,
              a.line);
    }
}

TextModel Parser::finish() {
    if (m_model.stories.empty()) fail_file("no stories are defined");
    set_elevations();
    check_sections();
    check_connectivity();
    check_assigns();
    std::stable_sort(m_model.skipped.begin(), m_model.skipped.end(),
                     [](const SkippedItem& a, const SkippedItem& b) { return a.line < b.line; });
    m_model.build_index();
    return std::move(m_model);
}

}  // namespace

double force_unit_kgf(std::string_view name) {
    return unit_size(std::begin(force_units), std::end(force_units), name);
}

double length_unit_cm(std::string_view name) {
    return unit_size(std::begin(length_units), std::end(length_units), name);
}

namespace {

// Whether a line of text is one that closes a model: END, or the heading
// "$ END OF MODEL FILE".
bool closes_model(std::string_view line) {
    line = trim_text(line, kBlanks);
    if (line.empty()) return false;
    if (line.front() == '$') return upper_ascii(trim_text(line.substr(1), kBlanks)) == "END OF MODEL FILE";
    return upper_ascii(line) == "END";
}

bool any_line_closes(std::string_view text) {
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        if (closes_model(text.substr(0, eol))) return true;
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    }
    return false;
}

// A whole file that ends before a line closes its model was cut short:
// refused, naming its last line that is not blank (as far as it goes); a
// line's own fault met before that end comes first.
[[noreturn]] void refuse_cut(std::string_view text, const CString& file_name, const CString& fault = CString()) {
    long line = 0, last = 0;
    std::string_view last_text;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        ++line;
        if (const std::string_view l = trim_text(text.substr(0, eol), kBlanks); !l.empty()) {
            last = line;
            last_text = l;
        }
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    }
    const std::string file = (fault.IsEmpty() ? std::string() : fault.str() + "\n") + "ETABS text file \"" +
                             file_name.str() + "\"";
    if (last == 0) throw CString(file + ": the file is empty");
    // At most 60 bytes of the line, never half a character.
    size_t keep = std::min<size_t>(last_text.size(), 60);
    while (keep > 0 && keep < last_text.size() && (static_cast<unsigned char>(last_text[keep]) & 0xC0) == 0x80)
        --keep;
    std::string shown(last_text.substr(0, keep));
    if (keep < last_text.size()) shown += "...";
    throw CString(file + ", line " + std::to_string(last) + ": the file ends here (\"" + shown +
                  "\") without the END line and \"$ END OF MODEL FILE\" that close a model: it was cut short");
}

// The text line by line (LF or CRLF ends) until the model's end. A whole
// file must reach a line that closes its model; a line that does not read
// in a file that never does is reported with the cut (a cut inside a record
// leaves a line that does not read).
TextModel parse(std::string_view text, const CString& file_name, bool whole_file) {
    Parser parser(file_name);
    std::string_view rest = text;
    try {
        while (!parser.done() && !rest.empty()) {
            const size_t eol = rest.find('\n');
            std::string_view line = rest.substr(0, eol);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            parser.feed(line);
            if (!parser.done()) rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        }
    } catch (const CString& fault) {
        if (whole_file && !any_line_closes(rest)) refuse_cut(text, file_name, fault);
        throw;
    }
    if (whole_file && !parser.done()) refuse_cut(text, file_name);
    if (parser.done() && !rest.empty()) {
        // What follows the END line, besides "$ END OF MODEL FILE" and
        // blank lines, is not read: listed, so that nothing goes unsaid.
        long line = parser.line(), first = 0, count = 0;
        std::string_view after = rest;
        const size_t eol = after.find('\n');
        after = eol == std::string_view::npos ? std::string_view() : after.substr(eol + 1);
        while (!after.empty()) {
            const size_t end = after.find('\n');
            ++line;
            const std::string_view l = trim_text(after.substr(0, end), kBlanks);
            if (!l.empty() && !closes_model(l)) {
                if (first == 0) first = line;
                ++count;
            }
            after = end == std::string_view::npos ? std::string_view() : after.substr(end + 1);
        }
        if (count > 0) parser.dropped_after_end(first, count);
    }
    TextModel model = parser.finish();
    model.path = file_name;
    return model;
}

}  // namespace

TextModel read_text_model(const char* path) {
    CStdioFile file;
    CString error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error)) throw error;
    TextModel model = parse(file.GetText(), CString(path), true);
    model.encoding = file.GetEncoding();
    return model;
}

TextModel parse_text_model(std::string_view utf8_text, const CString& file_name) {
    return parse(utf8_text, file_name, false);
}

}  // namespace vorn::etabs
