#pragma once
// The display name of a beam or a column from its class's name formats.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "CString.h"
#include "CVORN_Error.h"

class CKT_Frame_Section;

// A section as the %section% word of a display name shows it: "40.0X60.0"
// for a rectangle, "∮60.0" for a circle; empty for any other section or none.
CString section_display_text(const CKT_Frame_Section* section);

namespace member_display_detail {

// Fills in %floor%, %group% and %name% in one walk over the text, when that
// is sure to give what replacing the three words one after the other gives:
// every "%" of the text opens or closes a word, the text between two words
// holds a character a word is not made of (not a lower-case letter), and no
// value holds a "%". Then no word the replacing makes can be found again by
// a later replacing, and no "%" of a value can start or end one. Answers
// false, the text untouched, when that is not sure.
inline bool fill_words_at_once(CString& text, std::string_view floor, std::string_view group, std::string_view name) {
    size_t longest = 0;
    for (std::string_view value : {floor, group, name}) {
        for (char c : value)
            if (c == '%') return false;
        longest = std::max(longest, value.size());
    }
    const std::string_view t = text.view();
    // A word ("%" and "%" around at least nothing) gives way to a value
    // no longer than the longest.
    char room[256];
    if (t.size() + t.size() / 2 * longest > sizeof room) return false;
    char* out = room;
    bool after_word = false, marked = false;
    for (size_t at = 0; at < t.size();) {
        const char c = t[at];
        if (c != '%') {
            *out++ = c;
            marked = marked || c < 'a' || c > 'z';
            ++at;
            continue;
        }
        if (after_word && !marked) return false;
        size_t close = at + 1;
        while (close < t.size() && t[close] != '%') ++close;
        if (close == t.size()) return false;
        const std::string_view word = t.substr(at + 1, close - at - 1);
        std::string_view value = t.substr(at, close - at + 1);
        if (word.size() == 5 && std::memcmp(word.data(), "floor", 5) == 0)
            value = floor;
        else if (word.size() == 5 && std::memcmp(word.data(), "group", 5) == 0)
            value = group;
        else if (word.size() == 4 && std::memcmp(word.data(), "name", 4) == 0)
            value = name;
        for (char v : value) *out++ = v;
        after_word = true;
        marked = false;
        at = close + 1;
    }
    text.str().assign(room, static_cast<size_t>(out - room));
    return true;
}

}  // namespace member_display_detail

// %floor%, %group% and %name% of `text` replaced by the three values, in
// that order, as three CString::Replace calls do it.
inline void fill_display_words(CString& text, const char* floor, const char* group, const char* name) {
    if (member_display_detail::fill_words_at_once(text, floor, group, name)) return;
    text.Replace("%floor%", floor);
    text.Replace("%group%", group);
    text.Replace("%name%", name);
}

// A format for a member without a group: the group word stands for the
// member's name, and a name that would follow it (with the mark between
// them) goes, so that "%group%,%name%" reads "%name%" and
// "%group%(%section%)" reads "%name%(%section%)".
inline CString format_without_group(const CString& format) {
    std::string f = format.GetString();
    const size_t group = f.find("%group%");
    if (group == std::string::npos) return format;
    if (const size_t name = f.find("%name%"); name != std::string::npos) {
        size_t from = name;
        if (from > 0 && std::strchr(",;:-_/ ", f[from - 1])) --from;
        f.erase(from, name + 6 - from);
    }
    for (size_t at = f.find("%group%"); at != std::string::npos; at = f.find("%group%", at + 6))
        f.replace(at, 7, "%name%");
    return CString(f);
}

// The class's floor format followed by its chosen format, with %floor%,
// %group% and %name% filled in; the member fills in the words of its own
// kind (%section%, %direction%) afterwards. A chosen format out of range is
// reported under `where` and `line`, and the name stands in its place.
// Without a story text the floor format adds nothing, and a member without
// a group is named by its own name (format_without_group): a column of a
// story without a column prefix reads "C1", never ",C1".
template <class Member>
CString member_display_text(Member& member, const CString& floor_text, const char* where, long line) {
    CString text = floor_text.IsEmpty() ? CString() : Member::mo_DisplayName_Format_Floor;
    const long id = Member::ml_DisplayName_Format_ID;
    CString format;
    if (id >= 0 && id < static_cast<long>(Member::mo_DisplayName_Formats.size())) {
        format = Member::mo_DisplayName_Formats[static_cast<size_t>(id)];
    } else {
        CVORN_Error::report(where, line, "NGS");
        format = "%name%";
    }
    const CString group = member.get_Group_Name();
    text += group.IsEmpty() ? format_without_group(format) : format;
    fill_display_words(text, floor_text, group, member.get_name());
    return text;
}
