#pragma once
// The fields of a story parameter row, split as string_2_tokens splits it
// (at the separators, no empty fields, quotes dropped), without a string per
// field: the girder, beam and column rows write an empty prefix code as "",
// the only quotes in them, so a row whose only quotes are one "" standing
// alone between separators is split around it in place. Any other row is
// split by string_2_tokens itself.
#include <cstring>
#include <string_view>
#include <vector>

#include "CString.h"
#include "string_helpers.h"

namespace vorn {

// fields: views into line, or into held; both stay the caller's and must
// not move while the fields are in use. Returns the number of fields.
inline int split_parameter_row(const CString& line, const char* separators, std::vector<std::string_view>& fields,
                               std::vector<CString>& held) {
    fields.clear();
    // string_2_tokens reads the text to its first NUL.
    const std::string_view text(line.GetString());
    const size_t quote = text.find('"');
    if (quote == std::string_view::npos) return view_2_views(text, fields, separators);
    // Blanks and tabs separate, so nothing is trimmed around a field.
    const bool blanks = separators && std::strchr(separators, ' ') && std::strchr(separators, '\t');
    auto separates = [separators](char c) { return c != '\0' && std::strchr(separators, c); };
    const size_t after = quote + 2;
    if (blanks && after <= text.size() && text[quote + 1] == '"' && (quote == 0 || separates(text[quote - 1])) &&
        (after == text.size() || separates(text[after]))) {
        std::vector<std::string_view> rest;
        if (view_2_views(text.substr(0, quote), fields, separators) >= 0 &&
            view_2_views(text.substr(after), rest, separators) >= 0) {
            fields.emplace_back();
            fields.insert(fields.end(), rest.begin(), rest.end());
            return static_cast<int>(fields.size());
        }
        fields.clear();
    }
    string_2_tokens(line.GetString(), held, separators);
    for (const CString& f : held) fields.push_back(f.view());
    return static_cast<int>(fields.size());
}

}  // namespace vorn
