#include "CKT_DrawSpan.h"

IMPLEMENT_SERIAL(CKT_DrawSpan, CKT_Structure, 0)

// The drawn rebar of a span comes with the beam drawing work: until then a
// span has none.
void CKT_DrawSpan::get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups) {
    main.clear();
    stirrups.clear();
}

int CKT_DrawSpan::is_ready_rebar(long kind) {
    if (kind != 1) return 0;
    for (const CKT_Beam_Section_Rebar_Core& c : mo_Rebar.mo_Core)
        if (c.mo_Group[0].inq_count() > 0 || c.mo_Group[1].inq_count() > 0) return 1;
    return 0;
}

void CKT_DrawSpan::copy(CRecord* other) {
    CKT_Structure::copy(other);
    if (auto* span = dynamic_cast<CKT_DrawSpan*>(other)) mo_Rebar.copy_rebar(span->mo_Rebar);
}
