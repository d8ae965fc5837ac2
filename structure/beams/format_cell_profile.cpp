/*
 * Reads cell sizes from the profile and hands back only numbers that pass the checks, falling back
 * to the caller's default otherwise. Both readers parse into a local list first, so the caller's
 * variable never holds a half-read text. A refusal goes to the diagnostics sink as a warning and
 * shows in the return value.
 */
#include "format_cell_profile.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "CString.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"
#include "string_helpers.h"

namespace format_cell_profile {

namespace {

// The numbers of a text split at commas; false when a part is not a number.
bool parse(const char* text, std::vector<double>& out) {
    // "150.,200." gives 150 and 200. On failure out keeps the parts read so far, so it may be used
    // only after true.
    out.clear();
    std::string s = text ? text : "";
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        const std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double v = 0;
        if (!text_to_double(part, v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

void refuse(const char* section, const char* key, const CString& text, const char* def, bool above_zero) {
    CString message;
    message.Format("%s: %s \"%s\" is not a size %s (cm): \"%s\" is used", section, key, text.GetString(),
                   above_zero ? "above 0" : "of 0 or more", def);
    CVORN_Diagnostics::sink().report(message.GetString(), CVORN_Diagnostics::kWarning);
}

}  // namespace

int read_size(const char* section, const char* key, const char* def, bool above_zero, double& value) {
    const CString text = ini_read(section, key, def, nullptr);
    std::vector<double> v;
    // Requiring exactly one number refuses "10,20", and isfinite refuses infinity and NaN.
    if (parse(text.GetString(), v) && v.size() == 1 && std::isfinite(v[0]) && (above_zero ? v[0] > 0.0 : v[0] >= 0.0)) {
        value = v[0];
        return 1;
    }
    refuse(section, key, text, def, above_zero);
    // The default is not checked here, so callers must pass a valid number.
    text_to_double(def, value);
    return 0;
}

int read_sizes(const char* section, const char* key, const char* def, int count, std::vector<double>& values) {
    const CString text = ini_read(section, key, def, nullptr);
    std::vector<double> v;
    bool ok = parse(text.GetString(), v) && static_cast<int>(v.size()) == count;
    // A text that failed to parse stays refused, even if the parts read are good sizes.
    for (double x : v) ok = ok && std::isfinite(x) && x > 0.0;
    if (ok) {
        values = v;
        return 1;
    }
    refuse(section, key, text, def, true);
    parse(def, values);
    return 0;
}

}  // namespace format_cell_profile
