/*
 * Turns the text of a command's "members" argument into records, appended to out in the order
 * written. Nothing already in out is cleared, and a member named twice is added twice.
 */
#include "named_members.h"

#include <map>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "string_helpers.h"
#include "string_table.h"

void collect_named_members(CKT_Model& building, const char* args, bool with_beams, std::vector<CRecord*>& out) {
    std::map<CString, CString> table;
    CString text = args ? args : "";
    string_2_table(text, table, "=", ";");
    for (const auto& [key, value] : table) {
        // The key matches in any letter case.
        if (key.CompareNoCase("members") != 0) continue;
        std::vector<CString> entries;
        string_2_tokens(value, entries, ",");
        for (CString entry : entries) {
            entry.Trim();
            // The first blank ends the story name: "1F B 2" gives story "1F" and member "B 2". An
            // entry without a blank is skipped.
            const int blank = entry.Find(' ');
            if (blank <= 0) continue;
            CKT_Floor* story = building.get_floor(entry.Left(blank));
            CString name = entry.Mid(blank + 1);
            name.Trim();
            if (!story) continue;
            CKT_Beam* beam = with_beams ? story->get_beam(name) : nullptr;
            if (beam) out.push_back(beam);
            else if (CKT_Column* c = story->get_column(name)) out.push_back(c);
            else if (CKT_Brace* b = story->get_brace(name)) out.push_back(b);
        }
    }
}
