// The selection rules, kept per thread.
#include <algorithm>

#include "CRecord.h"
#include "record_rules_state.h"

// Each thread has its own flag, starting at 0: hidden records are passed over.
thread_local int CRecord::mb_IgnoreVisible = 0;

namespace {

using RuleSet = std::vector<std::pair<const CRuntimeClass*, int>>;

struct Rules {
    RuleSet current;
    std::vector<RuleSet> saved;
};

Rules& rules() {
    // Created on a thread's first use, so each thread starts with no rules and an empty stack.
    thread_local Rules r;
    return r;
}

}  // namespace

record_rules_state record_rules_state::take() {
    const Rules& r = rules();
    // Copies, so later rule changes on this thread do not reach the state taken.
    return {r.current, r.saved, CRecord::mb_IgnoreVisible};
}

void record_rules_state::restore(record_rules_state state) {
    // Replaces the rules, the stack and the flag of the calling thread, which need not be the one
    // the state was taken on.
    Rules& r = rules();
    r.current = std::move(state.current);
    r.saved = std::move(state.saved);
    CRecord::mb_IgnoreVisible = state.ignore_visible;
}

void CRecord::push_rules() {
    Rules& r = rules();
    // The current rules are copied and stay in force; call clear_Rule to start from none.
    r.saved.push_back(r.current);
}

void CRecord::pop_rules() {
    Rules& r = rules();
    // A pop without a matching push leaves no rules at all.
    if (r.saved.empty()) {
        r.current.clear();
        return;
    }
    r.current = std::move(r.saved.back());
    r.saved.pop_back();
}

void CRecord::add_Rule(const CRuntimeClass* cls, int mode) {
    if (cls) rules().current.emplace_back(cls, mode);
}

void CRecord::clear_Rule() { rules().current.clear(); }

const std::vector<std::pair<const CRuntimeClass*, int>>& CRecord::inq_rules() { return rules().current; }

size_t CRecord::inq_rules_depth() { return rules().saved.size(); }

int CRecord::check_Rule(CRecord*& hit) {
    const RuleSet& current = rules().current;
    // One matching rule is enough, and classes derived from a rule's class match too. An empty set
    // passes nothing. The mode of a rule plays no part here, and hit is untouched on failure.
    const bool pass = std::any_of(current.begin(), current.end(),
                                  [this](const auto& rule) { return IsKindOf(rule.first); });
    if (pass) hit = this;
    return pass ? 1 : 0;
}

void CRecord::select_record(std::vector<CRecord*>& list, int with_hidden) { walk_select(list, with_hidden); }

void CRecord::walk_select(std::vector<CRecord*>& list, int with_hidden) {
    if (!with_hidden && !mb_IgnoreVisible && !is_visible()) return;
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = get_field(i);
        if (!f) continue;
        // A record is collected only where it lists itself as a field, at that place in the field
        // order. One that does not list itself, such as a collection, is merely walked through.
        if (f != this) {
            f->walk_select(list, with_hidden);
            continue;
        }
        CRecord* hit = nullptr;
        if (check_Rule(hit) && std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
}
