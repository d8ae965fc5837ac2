#pragma once
// One drawn span of a continuous-beam drawing: it shows one or more RC beams
// of the model and carries their drawn rebar. The rebar, the supports and
// the layout come with the beam drawing work; here is what the model asks of
// a span.
//
// Rebar: the bars the drawing shows, three cores in the span's own left,
// middle and right order. The drawing work fills it and gives it its
// stored form; until then it lives with the span in memory.
#include <vector>

#include "CKT_Structure.h"
#include "CVORN_MemberRebar_BeamRC.h"

class CKT_DrawSpan : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawSpan)

public:
    CKT_DrawSpan() = default;
    ~CKT_DrawSpan() override = default;

    // Empties both lists, then fills main with the distinct main-bar ids and
    // stirrups with the distinct stirrup-bar ids (ids of the active rebar
    // table) that the span's three sections use. A span without drawn rebar
    // leaves both empty.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups);

    CVORN_MemberRebar_BeamRC& get_rebar() { return mo_Rebar; }
    void reset_rebar() { mo_Rebar.reset_data(); }
    // Kind 1: 1 when a core has top or bottom bars; 0 otherwise.
    int is_ready_rebar(long kind);
    // The record part, and the rebar of another span.
    void copy(CRecord* other) override;

private:
    CVORN_MemberRebar_BeamRC mo_Rebar;
};
