#pragma once
// Saves the calling thread's whole selection-rule state (the current rule set,
// the stack of pushed sets and CRecord::mb_IgnoreVisible) and puts it back
// when it goes, also when a walk throws. Optionally starts a collecting walk:
// pushes the rules, adds one rule and sets mb_IgnoreVisible.
//
//   {
//       record_rules_guard guard(RUNTIME_CLASS(CKT_Beam), 2, 1);
//       collect_records_by_rules(story, beams);
//   }
#include "CObject.h"

struct record_rules_state;

class record_rules_guard {
public:
    // Saves the state only.
    record_rules_guard();
    // Saves the state, then push_rules, add_Rule(cls, mode) and
    // mb_IgnoreVisible = ignore_visible.
    record_rules_guard(const CRuntimeClass* cls, int mode, int ignore_visible);
    ~record_rules_guard();
    record_rules_guard(const record_rules_guard&) = delete;
    record_rules_guard& operator=(const record_rules_guard&) = delete;

private:
    record_rules_state* m_saved;  // owned; the guard is neither copied nor moved
};
