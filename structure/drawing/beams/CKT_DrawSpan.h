#pragma once
// One drawn span of a continuous-beam drawing: it shows one or more RC beams
// of the model and carries their drawn rebar. The rebar, the supports and
// the layout come with the beam drawing work; here is what the model asks of
// a span.
#include <vector>

#include "CKT_Structure.h"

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
};
