// The beam drawing controller's settings for ranking beam names.
#include "CKT_DrawCtl_Beam.h"
#include "KTUI_profile.h"

namespace {

constexpr const char* kSection = "DrawBeams Parameters";
constexpr const char* kDefaultPrefixes = "B, G, b, FB, FG, fb, Fg";

}  // namespace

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

long CKT_DrawCtl_Beam::profile_io_ranking(long mode) {
    if (mode == 0) {
        int on = ml_Rank_Girders;
        if (ini_read(kSection, "scope.m_Girder", "1", nullptr, "%d", &on) == 1) ml_Rank_Girders = on;
        on = ml_Rank_Beams;
        if (ini_read(kSection, "scope.m_Beam", "1", nullptr, "%d", &on) == 1) ml_Rank_Beams = on;
        mo_Rank_Excluded = ini_read(kSection, "mo_Ordering_Ignored_Head_Characters", "cC", nullptr);
        mo_Rank_Prefixes =
            split_Rank_Prefixes(ini_read(kSection, "mo_Ordering_Table_Ascending_Header", kDefaultPrefixes, nullptr));
        return 1;
    }
    if (mode != 1) return 1;
    CString prefixes;
    for (const CString& p : mo_Rank_Prefixes) prefixes += (prefixes.IsEmpty() ? "" : ", ") + p;
    int ok = 1;
    ok &= ini_write(kSection, "scope.m_Girder", nullptr, "%d", ml_Rank_Girders);
    ok &= ini_write(kSection, "scope.m_Beam", nullptr, "%d", ml_Rank_Beams);
    // An empty setting cannot be written as a profile line; the key keeps
    // what it held.
    if (!mo_Rank_Excluded.IsEmpty())
        ok &= ini_write(kSection, "mo_Ordering_Ignored_Head_Characters", nullptr, "%s", mo_Rank_Excluded.GetString());
    if (!prefixes.IsEmpty())
        ok &= ini_write(kSection, "mo_Ordering_Table_Ascending_Header", nullptr, "%s", prefixes.GetString());
    return ok;
}
