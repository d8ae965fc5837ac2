#pragma once
// The display name of a beam or a column from its class's name formats.
#include "CString.h"
#include "CVORN_Error.h"

// The class's floor format followed by its chosen format, with %floor%,
// %group% and %name% filled in; the member fills in the words of its own
// kind (%section%, %direction%) afterwards. A chosen format out of range is
// reported under `where` and `line`, and the name stands in its place.
template <class Member>
CString member_display_text(Member& member, const CString& floor_text, const char* where, long line) {
    CString text = Member::mo_DisplayName_Format_Floor;
    const long id = Member::ml_DisplayName_Format_ID;
    if (id >= 0 && id < static_cast<long>(Member::mo_DisplayName_Formats.size())) {
        text += Member::mo_DisplayName_Formats[static_cast<size_t>(id)];
    } else {
        CVORN_Error::report(where, line, "NGS");
        text += "%name%";
    }
    text.Replace("%floor%", floor_text);
    text.Replace("%group%", member.get_Group_Name());
    text.Replace("%name%", member.get_name());
    return text;
}
