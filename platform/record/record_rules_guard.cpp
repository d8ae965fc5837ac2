#include "record_rules_guard.h"

#include "CRecord.h"
#include "record_rules_state.h"

record_rules_guard::record_rules_guard()
    : m_saved(new record_rules_state(record_rules_state::take())) {}

record_rules_guard::record_rules_guard(const CRuntimeClass* cls, int mode, int ignore_visible) : record_rules_guard() {
    CRecord::push_rules();
    CRecord::add_Rule(cls, mode);
    CRecord::mb_IgnoreVisible = ignore_visible;
}

record_rules_guard::~record_rules_guard() {
    record_rules_state::restore(std::move(*m_saved));
    delete m_saved;
}
