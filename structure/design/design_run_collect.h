#pragma once
// The members the design runs take from a story: the records of one kind
// below it, hidden ones included.
#include <vector>

#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "collect_records.h"
#include "record_rules_guard.h"

template <class T>
void collect_below(CKT_Floor* story, std::vector<T*>& out) {
    record_rules_guard guard(RUNTIME_CLASS(T), SELECT_RECORD_COLLECT, 1);
    collect_records_by_rules(story, out);
}

// The records of kind T below the story (members) and how many of them
// carry a design (designed).
template <class T>
void count_designed_below(CKT_Floor* story, long& members, long& designed) {
    std::vector<T*> records;
    collect_below(story, records);
    members = static_cast<long>(records.size());
    designed = 0;
    for (T* r : records)
        if (r->is_designed()) ++designed;
}

// The story's RC braces, then its RC columns, appended to out.
inline void collect_RC_braces_columns(CKT_Floor* story, std::vector<CKT_Member_Line*>& out) {
    std::vector<CKT_Brace_RC*> braces;
    std::vector<CKT_Column_RC*> columns;
    collect_below(story, braces);
    collect_below(story, columns);
    out.insert(out.end(), braces.begin(), braces.end());
    out.insert(out.end(), columns.begin(), columns.end());
}
