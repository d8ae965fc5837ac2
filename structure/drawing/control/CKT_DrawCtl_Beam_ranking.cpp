// The beam drawing controller's settings for ranking beam names.
#include <string_view>

#include "CKT_DrawCtl_Beam.h"

// Cuts a list at each comma followed by a blank and leaves empty parts out: "B, G, , C" gives B, G
// and C, while "B,G" stays whole.
std::vector<CString> CKT_DrawCtl_Beam::split_Rank_Prefixes(const char* text) {
    std::vector<CString> out;
    const std::string_view all(text ? text : "");
    size_t at = 0;
    while (at <= all.size()) {
        size_t end = all.find(", ", at);
        if (end == std::string_view::npos) end = all.size();
        if (end > at) out.emplace_back(CString(all.substr(at, end - at)));
        at = end + 2;
    }
    return out;
}

