/*
 * Builds a text that lists, story by story, the members that fail can_read_rebars, and shows it in
 * the editor. One template walks the stories for beams and columns alike and appends to the
 * caller's report. Showing is a separate last step that puts the warning line before the finished
 * text.
 */
#include "rebar_info_report.h"

#include <filesystem>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "KTUI_text_editor.h"

namespace vorn::forces {

namespace {

// "  %s: %ld" and the names, "\n\t" before every 20th after the first.
void append_story(CString& report, const CString& story, const std::vector<CString>& names) {
    report.AppendFormat("  %s: %ld", story.GetString(), static_cast<long>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // With 45 names the line breaks before the 21st and the 41st (i = 20 and 40); i > 0 keeps
        // the first name on the story's own line.
        if (i > 0 && i % 20 == 0) report += "\n\t";
        report.AppendFormat("  %s", names[i].GetString());
    }
    report += "\n";
}

template <class Member>
void append_kind(CKT_Model& building, CRecords<Member*>& (CKT_Floor::*list)(), const char* heading,
                 CString& report) {
    bool first = true;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        std::vector<CString> names;
        for (Member* m : (story->*list)().get_list())
            if (!m->can_read_rebars()) names.push_back(m->get_name());
        // A story with nothing to list adds neither heading nor line, so a report that came in
        // empty stays empty when no member fails, and show_rebar_report then returns at once.
        if (names.empty()) continue;
        if (first) report += heading;
        first = false;
        append_story(report, story->get_name(), names);
    }
}

}  // namespace

void append_members_without_rebar(CKT_Model& building, bool beams, bool columns, CString& report) {
    if (beams) append_kind<CKT_Beam>(building, &CKT_Floor::get_Beams, "  這些梁無配筋資料或配筋資料異常:\n", report);
    if (columns)
        append_kind<CKT_Column>(building, &CKT_Floor::get_Columns, "\n  這些柱無配筋資料或配筋資料異常:\n", report);
}

void show_rebar_report(CKT_Model& building, const CString& file, const CString& report) {
    if (report.IsEmpty()) return;
    CString head;
    head.Format("***Warning***: 無配筋資料或配筋資料異常 <%s>\n", file.GetString());
    const std::filesystem::path at =
        std::filesystem::path(building.get_database_channel()->get_filepath().str()) / "tmp-rebar-info.txt";
    KTUI_invoke_text_editor2(at.string().c_str(), 0, (head + report).GetString());
}

}  // namespace vorn::forces
