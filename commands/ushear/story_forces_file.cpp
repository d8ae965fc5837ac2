/*
 * Turns the text of a story forces file into a checked list, and enters such a list into the
 * user's seismic loads. The two steps are separate so that a caller can finish its other checks
 * between them: read_story_forces touches no settings, and enter_story_forces has no way to
 * refuse. Forces are in tf in the text and in kgf from the list onward.
 */
#include "story_forces_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "CVORN_Auto_Seismic_User_Loads.h"
#include "string_helpers.h"
#include "field_limits.h"

namespace {

// A typed 30.5 tf is stored as 30500 kgf.
constexpr double kgf_per_tf = 1000.0;

bool known(const std::vector<CString>& names, const CString& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A run of separators counts as one, so no field is ever empty: "EQX,, RF 30.5 0" gives four. The
// carriage return of a CR LF ending is a separator too and drops out here.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t start = line.find_first_not_of(" \t,\r", pos);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(" \t,\r", start);
        if (end == std::string::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// The whole field, a NUL in it too, as one finite number.
bool to_number(const std::string& text, double& value) { return text_to_double(text, value); }

CString list_of(const std::vector<CString>& names) {
    CString text;
    for (const CString& name : names) {
        if (!text.IsEmpty()) text += " ";
        text += name;
    }
    return text;
}

}  // namespace

// Forces gather in a local list that is moved out only after the last line passes, so on false the
// caller's list is unchanged.
bool read_story_forces(const std::string& text, const std::vector<CString>& loads,
                       const std::vector<CString>& stories, std::vector<Story_Force>& forces, CString& error) {
    std::vector<Story_Force> read;
    std::set<std::pair<std::string, std::string>> seen;
    size_t pos = 0;
    int number = 0;
    // Captures number by reference, so the message names the line being read at the moment of the
    // refusal.
    auto refuse = [&](const CString& why) {
        error.Format("line %d: %s", number, why.GetString());
        return false;
    };
    // A UTF-8 byte-order mark is no part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its LF; pos then lands past the end of the text and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // Lines end in LF or CR LF: a carriage return anywhere else means
        // line ends this reader does not see (CR alone), and lines would run
        // together unseen.
        if (const size_t cr = line.find('\r'); cr != std::string::npos && cr + 1 < line.size())
            return refuse("a carriage return inside the line: lines must end in LF or CR LF, not CR alone");
        const std::vector<std::string> fields = fields_of(line);
        // The emptiness test must come first, as fields[0] exists only after it. A "#" later in
        // the line starts no comment: "EQX RF 1 0 #a" has five fields and is refused.
        if (fields.empty() || fields[0][0] == '#') continue;
        CString why;
        if (fields.size() != 4) {
            why.Format("%zu fields, a story force is \"load story Fx Fy\"", fields.size());
            return refuse(why);
        }
        Story_Force force;
        force.load = fields[0].c_str();
        force.story = fields[1].c_str();
        if (!known(loads, force.load)) {
            why.Format("unknown load \"%s\" (the basic loads: %s)", force.load.GetString(), list_of(loads).GetString());
            return refuse(why);
        }
        if (!known(stories, force.story)) {
            why.Format("unknown story \"%s\"", force.story.GetString());
            return refuse(why);
        }
        double fx = 0.0, fy = 0.0;
        if (!to_number(fields[2], fx) || !to_number(fields[3], fy)) {
            why.Format("Fx and Fy must be numbers (tf), not \"%s\" \"%s\"", fields[2].c_str(), fields[3].c_str());
            return refuse(why);
        }
        // insert reports false when this load and story pair is already in the set.
        if (!seen.insert({fields[0], fields[1]}).second) {
            why.Format("a second force of load %s at story %s", force.load.GetString(), force.story.GetString());
            return refuse(why);
        }
        // Converted before the range test because the limit is in kgf. A finite 1e306 tf already
        // overflows a double at this step.
        force.fx = fx * kgf_per_tf;
        force.fy = fy * kgf_per_tf;
        // Bounded as the forces read from an analysis are.
        if (!vorn::within(vorn::Field::member_force, force.fx) || !vorn::within(vorn::Field::member_force, force.fy)) {
            why.Format("load %s at story %s: Fx %s Fy %s tf is beyond the forces of a building (at most %g tf)",
                       force.load.GetString(), force.story.GetString(), fields[2].c_str(), fields[3].c_str(),
                       vorn::field_limit(vorn::Field::member_force).high / kgf_per_tf);
            return refuse(why);
        }
        read.push_back(std::move(force));
    }
    // A text with only blank lines or comments succeeds with an empty list, and the callers then
    // enter nothing.
    forces = std::move(read);
    return true;
}

void enter_story_forces(const std::vector<Story_Force>& forces, CVORN_Auto_Seismic_User_Loads& loads) {
    // Each load is cleared once, and all clearing is done before the first add. With EQX at RF and
    // at 2F, clearing per force while adding would lose the RF entry again.
    std::set<std::string> cleared;
    for (const Story_Force& force : forces) {
        if (!cleared.insert(force.load.GetString()).second) continue;
        // Names and entries are parallel lists, so the walk stops at the shorter one.
        for (size_t i = 0; i < loads.mo_Load_Names.size() && i < loads.mo_Loads.size(); ++i)
            if (loads.mo_Load_Names[i] == force.load) loads.mo_Loads[i].clear();
    }
    for (const Story_Force& force : forces)
        loads.add_load(force.load, CString(), force.story, CString(), force.fx, force.fy, 0.0);
}
