#pragma once
// Keys compared without regard to case: only A-Z are folded, so names in
// Chinese or other UTF-8 text stay as they are.
#include <string>
#include <string_view>

inline std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
