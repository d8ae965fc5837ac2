/*
 * Flattens a row's entries to bare drawing pointers, nulls included.
 */
#include "CLocal_Row.h"

void CLocal_Row::inq_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
    for (const CLocal_DrawBeams& entry : mo_DrawBeams) out.push_back(entry.mp_DrawBeams);
}
