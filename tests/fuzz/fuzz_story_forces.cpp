// The user's story forces file of the story-shear settings: whatever the
// bytes, it reads or refuses naming a line, and every force it takes is a
// finite number of kgf of a known load and story, at most one a line.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "story_forces_file.h"

namespace vorn_fuzz {

int story_forces(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::vector<CString> loads{"DL", "LL", "EQX", "EQY"}, stories{"RF", "3F", "2F", "1F"};
    std::vector<Story_Force> forces;
    CString error;
    if (!read_story_forces(text, loads, stories, forces, error)) {
        fuzz_check(error.Find("line ") == 0, "story forces refused without a line");
        fuzz_check(forces.empty(), "story forces refused but taken");
        return 0;
    }
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    fuzz_check(forces.size() <= lines, "more story forces than lines");
    for (const Story_Force& f : forces) {
        fuzz_check(std::isfinite(f.fx) && std::isfinite(f.fy), "a story force that is not finite");
        fuzz_check(std::find(loads.begin(), loads.end(), f.load) != loads.end(), "a story force of an unknown load");
        fuzz_check(std::find(stories.begin(), stories.end(), f.story) != stories.end(),
                   "a story force at an unknown story");
    }
    return 0;
}

}  // namespace vorn_fuzz
