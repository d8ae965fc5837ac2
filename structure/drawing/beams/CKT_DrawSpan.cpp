#include "CKT_DrawSpan.h"

#include <algorithm>

#include "CKT_Beam_RC.h"

IMPLEMENT_SERIAL(CKT_DrawSpan, CKT_Structure, 0)

CKT_DrawSpan::~CKT_DrawSpan() { set_Beam_RCs({}); }

CKT_Beam_RC* CKT_DrawSpan::live(const Beam_Link& link) {
    return link.beam && CRecord::find_live(link.serial) == link.beam ? link.beam : nullptr;
}

std::vector<CKT_Beam_RC*> CKT_DrawSpan::inq_beam_RCs() const {
    std::vector<CKT_Beam_RC*> out;
    for (const Beam_Link& link : mo_Beam_RCs)
        if (CKT_Beam_RC* beam = live(link)) out.push_back(beam);
    return out;
}

void CKT_DrawSpan::set_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams) {
    // The old list is let go of first: a beam told that the span leaves it
    // must not reach back into the list being replaced.
    const std::vector<Beam_Link> old = std::move(mo_Beam_RCs);
    mo_Beam_RCs.clear();
    for (const Beam_Link& link : old)
        if (CKT_Beam_RC* beam = live(link)) beam->record_notify1(1, this);
    for (CKT_Beam_RC* beam : beams) {
        if (!beam) continue;
        mo_Beam_RCs.push_back({beam, beam->get_serial()});
        beam->add_record(this);
    }
}

void CKT_DrawSpan::add_Beam_RC(CKT_Beam_RC* beam) {
    if (!beam) return;
    for (const Beam_Link& link : mo_Beam_RCs)
        if (link.beam == beam && live(link)) return;
    mo_Beam_RCs.push_back({beam, beam->get_serial()});
}

long CKT_DrawSpan::record_notify1(long code, CRecord* r) {
    const long answer = CKT_Structure::record_notify1(code, r);
    if (code == 1 && r)
        mo_Beam_RCs.erase(std::remove_if(mo_Beam_RCs.begin(), mo_Beam_RCs.end(),
                                         [r](const Beam_Link& link) { return link.beam == r; }),
                          mo_Beam_RCs.end());
    return answer;
}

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
    if (auto* span = dynamic_cast<CKT_DrawSpan*>(other)) {
        mo_Model_Name = span->mo_Model_Name;
        mo_Rebar.copy_rebar(span->mo_Rebar);
    }
}
