#pragma once
// The two walks that find every record of one kind under a record. The kind
// and the treatment of hidden records are the thread's current selection
// rules (CRecord::add_Rule with mode 2, CRecord::mb_IgnoreVisible); callers
// set them up around the walk with a record_rules_guard:
//
//   std::vector<CKT_Beam*> beams;
//   {
//       record_rules_guard guard(RUNTIME_CLASS(CKT_Beam), 2, 1);
//       collect_records_by_rules(story, beams);
//   }
//
// A record is tested at the place of its own self-field among its fields, so
// the order is depth first in field order. Collections do not list
// themselves among their fields and are never collected by the walk itself.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "CRecord.h"

// Appends every record under record (itself included when it lists itself as
// a field) that passes the rules and is of type T, each at most once; records
// already in out stay in front and are not added again. A hidden record and
// everything under it is skipped unless mb_IgnoreVisible is set. Null fields
// are skipped; fields added while the walk runs are not visited.
namespace collect_records_detail {

// The walk itself; seen holds what out holds, so a record is looked up once
// however large the story.
template <class T>
void walk(CRecord* record, std::vector<T*>& out, std::unordered_set<const T*>& seen) {
    if (!record) return;
    if (!CRecord::mb_IgnoreVisible && !record->is_visible()) return;
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = record->get_field(i);
        if (!f) continue;
        if (f != record) {
            walk(f, out, seen);
            continue;
        }
        CRecord* scratch = nullptr;
        if (!record->check_Rule(scratch)) continue;
        T* item = dynamic_cast<T*>(record);
        if (item && seen.insert(item).second) out.push_back(item);
    }
}

}  // namespace collect_records_detail

template <class T>
void collect_records_by_rules(CRecord* record, std::vector<T*>& out) {
    if (!record) return;
    std::unordered_set<const T*> seen(out.begin(), out.end());
    collect_records_detail::walk(record, out, seen);
}

// Empties out, walks as above, then puts root first when it passes the rules
// (tested without regard to its visibility) and is not listed yet.
template <class T>
void collect_records_by_rules_with_root(CRecord* root, std::vector<T*>& out) {
    out.clear();
    if (!root) return;
    collect_records_by_rules(root, out);
    T* item = dynamic_cast<T*>(root);
    if (!item || std::find(out.begin(), out.end(), item) != out.end()) return;
    CRecord* scratch = nullptr;
    if (root->check_Rule(scratch)) out.insert(out.begin(), item);
}
