#include "collect_records.h"

#include <unordered_set>

namespace collect_records_detail {

namespace {

void walk_into(CRecord* record, void (*take)(CRecord*, void*), void* context, std::unordered_set<const CRecord*>& seen) {
    if (!record) return;
    if (!CRecord::mb_IgnoreVisible && !record->is_visible()) return;
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = record->get_field(i);
        if (!f) continue;
        if (f != record) {
            walk_into(f, take, context, seen);
            continue;
        }
        CRecord* scratch = nullptr;
        if (!record->check_Rule(scratch)) continue;
        if (seen.insert(record).second) take(record, context);
    }
}

}  // namespace

void walk(CRecord* record, void (*take)(CRecord*, void*), void* context) {
    std::unordered_set<const CRecord*> seen;
    walk_into(record, take, context, seen);
}

}  // namespace collect_records_detail
