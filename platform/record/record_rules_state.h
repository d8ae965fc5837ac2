#pragma once
// The calling thread's whole rule state, taken and put back as one value
// (used by record_rules_guard).
#include <utility>
#include <vector>

#include "CObject.h"

struct record_rules_state {
    using RuleSet = std::vector<std::pair<const CRuntimeClass*, int>>;
    RuleSet current;
    std::vector<RuleSet> saved;
    int ignore_visible = 0;

    static record_rules_state take();
    static void restore(record_rules_state state);
};
