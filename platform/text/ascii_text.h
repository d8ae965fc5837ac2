#pragma once
// Texts trimmed and compared without regard to case. Only the ASCII letters
// are folded and only ASCII blanks dropped, so names in Chinese or other
// UTF-8 text stay as they are.
#include <string>
#include <string_view>

// The characters that trim_text drops by default: blanks, tabs and line ends.
inline constexpr std::string_view kTextBlanks = " \t\r\n\v\f";

// The text without the characters of `blanks` at its start and its end; a
// view into text, also when it is empty (it then stands at text's end), so
// that a reader may measure offsets from it.
inline std::string_view trim_text(std::string_view text, std::string_view blanks = kTextBlanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The text with its letters A to Z in small letters.
inline std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text with its letters a to z in capitals.
inline std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
