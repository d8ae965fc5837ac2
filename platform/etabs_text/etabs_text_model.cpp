/*
 * Looks up the model's records by name through hash maps from a name to a position in its list.
 * build_index fills one map per list, and the find functions only read them, so a lookup sees the
 * lists as they were at the last build. Positions are stored rather than pointers, so the maps
 * stay usable when a list moves in memory or the model is copied.
 */
#include "etabs_text_model.h"

namespace vorn::etabs {

namespace {

template <class T, class Name>
void index_by(const std::vector<T>& list, Name name, std::unordered_map<std::string, size_t>& index) {
    // Starting empty lets a rebuild drop names that have left the list.
    index.clear();
    index.reserve(list.size());
    // The first of two equal names wins, as a search from the front would.
    for (size_t i = 0; i < list.size(); ++i) index.emplace(name(list[i]), i);
}

template <class T>
const T* look_up(const std::vector<T>& list, const std::unordered_map<std::string, size_t>& index,
                 const std::string& key) {
    auto it = index.find(key);
    // The range check covers a list that has shrunk since the index was built. It cannot tell that
    // a position now holds another record, which is why edits call for a new build_index.
    return it == index.end() || it->second >= list.size() ? nullptr : &list[it->second];
}

}  // namespace

std::string assign_key(std::string_view label, std::string_view story) {
    std::string key(label);
    // Without the separator, label "C1" on story "2F" and label "C12" on story "F" would share the
    // key "C12F".
    key += '\x1f';
    key += story;
    return key;
}

void TextModel::build_index() {
    index_by(stories, [](const Story& s) { return s.name.str(); }, m_stories);
    index_by(materials, [](const Material& m) { return m.name.str(); }, m_materials);
    index_by(frame_sections, [](const FrameSection& s) { return s.name.str(); }, m_frame_sections);
    index_by(concrete_sections, [](const ConcreteSection& s) { return s.name.str(); }, m_concrete_sections);
    index_by(shell_sections, [](const ShellSection& s) { return s.name.str(); }, m_shell_sections);
    index_by(points, [](const Point& p) { return p.label.str(); }, m_points);
    index_by(lines, [](const Line& l) { return l.label.str(); }, m_lines);
    index_by(areas, [](const Area& a) { return a.label.str(); }, m_areas);
    // An assign is known by label and story together, since one line has an assign on each story
    // it stands on. The lookups must form the key with the same function.
    index_by(line_assigns, [](const LineAssign& a) { return assign_key(a.label.view(), a.story.view()); },
             m_line_assigns);
    index_by(area_assigns, [](const AreaAssign& a) { return assign_key(a.label.view(), a.story.view()); },
             m_area_assigns);
    index_by(load_patterns, [](const LoadPattern& p) { return p.name.str(); }, m_load_patterns);
    index_by(load_combinations, [](const LoadCombination& c) { return c.name.str(); }, m_load_combinations);
}

// Positions count from the top, so a larger index is a lower story: an end one story below the
// story at index 2 is at index 3. Check for -1 before such arithmetic.
long TextModel::story_index(std::string_view name) const {
    auto it = m_stories.find(std::string(name));
    return it == m_stories.end() || it->second >= stories.size() ? -1 : static_cast<long>(it->second);
}

// The pointer leads into the list itself, here and in the other find functions, so adding or
// removing records can leave it dangling.
const Story* TextModel::find_story(std::string_view name) const {
    return look_up(stories, m_stories, std::string(name));
}

const Material* TextModel::find_material(std::string_view name) const {
    return look_up(materials, m_materials, std::string(name));
}

const FrameSection* TextModel::find_frame_section(std::string_view name) const {
    return look_up(frame_sections, m_frame_sections, std::string(name));
}

// Takes the name of the frame section. Null is an ordinary answer, as only sections naming a rebar
// material are listed.
const ConcreteSection* TextModel::find_concrete_section(std::string_view name) const {
    return look_up(concrete_sections, m_concrete_sections, std::string(name));
}

const ShellSection* TextModel::find_shell_section(std::string_view name) const {
    return look_up(shell_sections, m_shell_sections, std::string(name));
}

const Point* TextModel::find_point(std::string_view label) const {
    return look_up(points, m_points, std::string(label));
}

const Line* TextModel::find_line(std::string_view label) const {
    return look_up(lines, m_lines, std::string(label));
}

const Area* TextModel::find_area(std::string_view label) const {
    return look_up(areas, m_areas, std::string(label));
}

// Null when the line has no assign on that story, even if find_line knows the label.
const LineAssign* TextModel::find_line_assign(std::string_view label, std::string_view story) const {
    return look_up(line_assigns, m_line_assigns, assign_key(label, story));
}

const AreaAssign* TextModel::find_area_assign(std::string_view label, std::string_view story) const {
    return look_up(area_assigns, m_area_assigns, assign_key(label, story));
}

const LoadPattern* TextModel::find_load_pattern(std::string_view name) const {
    return look_up(load_patterns, m_load_patterns, std::string(name));
}

// Combinations and load patterns have separate indexes, so one name may stand in both; the combo
// flag of a CombinationItem says which to search.
const LoadCombination* TextModel::find_load_combination(std::string_view name) const {
    return look_up(load_combinations, m_load_combinations, std::string(name));
}

}  // namespace vorn::etabs
