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
#include <vector>

#include "CRecord.h"
#include "std_algorithm.h"

namespace collect_records_detail {

// Calls take(record, context) for each record under `record` (itself
// included) that the rules pass, each record once (collect_records.cpp).
void walk(CRecord* record, void (*take)(CRecord* record, void* context), void* context);

}  // namespace collect_records_detail

template <class T>
void collect_records_by_rules(CRecord* record, std::vector<T*>& out) {
    if (!record) return;
    // The records already in out are not added again.
    struct Context {
        std::vector<T*>* out;
        std::vector<const T*> had;
    } context{&out, std::vector<const T*>(out.begin(), out.end())};
    std::sort(context.had.begin(), context.had.end());
    collect_records_detail::walk(
        record,
        [](CRecord* r, void* c) {
            Context& ctx = *static_cast<Context*>(c);
            T* item = dynamic_cast<T*>(r);
            if (item && !std::binary_search(ctx.had.begin(), ctx.had.end(), item)) ctx.out->push_back(item);
        },
        &context);
}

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
