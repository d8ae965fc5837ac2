/*
 * Swaps in temporary selection rules for one pick, then answers the first hit's record.
 */
#include "KTUI_pick.h"

#include <vector>

#include "CHit.h"
#include "CRecord.h"
#include "MessageService.h"
#include "record_rules_guard.h"

CRecord* KTUI_pick_first(CObject* root, std::initializer_list<const CRuntimeClass*> classes) {
    // A null root, or one that is no CRecord, leaves hits empty and so ends in the beep.
    auto* top = dynamic_cast<CRecord*>(root);
    std::vector<CHit> hits;
    if (top) {
        record_rules_guard saved;
        CRecord::clear_Rule();
        for (const CRuntimeClass* cls : classes) CRecord::add_Rule(cls, SELECT_RECORD_PICK);
        top->pickx(hits);
        CRecord::clear_Rule();
    }
    if (hits.empty() || !hits.front().mp_Record) {
        MessageBeep(MB_ICONWARNING);
        return nullptr;
    }
    return hits.front().mp_Record;
}
