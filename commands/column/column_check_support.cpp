/*
 * Gathers a model's columns and stories for the column checks and keeps one on/off switch in the
 * profile. Clearing marks walks the list that column_check_columns collects. The story choice
 * filters the building's own list in both of its branches, so the result follows the building's
 * order.
 */
#include "column_check_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "KTUI_profile.h"
#include "collect_records.h"
#include "record_rules_guard.h"

void column_check_columns(CKT_Model& building, std::vector<CKT_Column*>& out) {
    out.clear();
    // The class and rule are set before the collection, which is handed only the root and the
    // output list.
    record_rules_guard guard(RUNTIME_CLASS(CKT_Column), SELECT_RECORD_COLLECT, 1);
    collect_records_by_rules_with_root(&building, out);
}

long column_check_clear_marks(CKT_Model& building, int which) {
    std::vector<CKT_Column*> columns;
    column_check_columns(building, columns);
    long cleared = 0;
    for (CKT_Column* column : columns)
        if (column->mark_get(which)) {
            column->mark_set(which, 0);
            ++cleared;
        }
    return cleared;
}

std::vector<CKT_Floor*> column_check_stories(CKT_Model& building, const CString& selection) {
    std::vector<CKT_Floor*> all, out;
    building.get_FloorVector_No_Dummy_Base(all);
    // An empty text counts as "all". Only this branch tests the RC count, so a story picked by
    // text comes back even when it holds no RC column.
    if (selection.IsEmpty() || selection.CompareNoCase("all") == 0) {
        for (CKT_Floor* story : all) {
            long count = 0, rc = 0, steel = 0;
            story->get_column_count(count, rc, steel);
            if (rc > 0) out.push_back(story);
        }
        return out;
    }
    std::vector<CKT_Floor*> picked;
    building.get_floors(selection, 0, picked);
    // In the building's order, whatever order the selection named them in.
    for (CKT_Floor* story : all)
        if (std::find(picked.begin(), picked.end(), story) != picked.end()) out.push_back(story);
    return out;
}

void column_check_progress_io(const char* section, long write, int& flag) {
    if (write) {
        ini_write(section, "mb_UseProgressCtl", nullptr, "%ld", static_cast<long>(flag));
        return;
    }
    long value = 1;
    ini_read(section, "mb_UseProgressCtl", "1", nullptr, "%ld", &value);
    flag = value ? 1 : 0;
}
