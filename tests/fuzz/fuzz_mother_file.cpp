// A mother file of the take-off: whatever the bytes, it is read whole or
// refused with a reason naming the file; every line read holds finite
// numbers and texts that Save can write, and written again and read back it
// gives as many lines.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "mother_file.h"

namespace vorn_fuzz {

int mother_file(const uint8_t* data, size_t size) {
    const std::string path = write_scratch(std::string_view(reinterpret_cast<const char*>(data), size), ".txt");
    mother_file::Lines lines;
    std::string why;
    if (!mother_file::read(path, lines, why)) {
        fuzz_check(why.find(path) != std::string::npos, "a file refused without its name");
        remove_scratch(path);
        return 0;
    }
    std::vector<const CKT_Material_Center*> view;
    for (const auto& l : lines) {
        fuzz_check(std::isfinite(l->get_mdUnitLength()) && std::isfinite(l->get_mdTotalLength()) &&
                       std::isfinite(l->get_mdUnitWeight()) && std::isfinite(l->get_mdTotalWeight()) &&
                       std::isfinite(l->get_mdPaintArae()) && std::isfinite(l->get_md3SidePaint()) &&
                       std::isfinite(l->get_md4SidePaint()),
                   "a line of numbers that are not finite");
        view.push_back(l.get());
    }
    std::string text;
    fuzz_check(mother_file::text_of(mother_file::Form::saved, view, text, why), "a line read that cannot be written");
    const std::string again = write_scratch(text, ".txt");
    mother_file::Lines back;
    fuzz_check(mother_file::read(again, back, why), "a file written that does not read");
    fuzz_check(back.size() == lines.size(), "a file written that reads other lines");
    remove_scratch(again);
    remove_scratch(path);
    return 0;
}

}  // namespace vorn_fuzz
