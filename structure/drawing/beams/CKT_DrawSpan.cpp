#include "CKT_DrawSpan.h"

IMPLEMENT_SERIAL(CKT_DrawSpan, CKT_Structure, 0)

// The drawn rebar of a span comes with the beam drawing work: until then a
// span has none.
void CKT_DrawSpan::get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups) {
    main.clear();
    stirrups.clear();
}
