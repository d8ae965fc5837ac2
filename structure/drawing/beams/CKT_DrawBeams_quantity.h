#pragma once
// The rebar take-off of a continuous-beam drawing: the bars it draws as
// rebar-use records, span by span.
#include <map>

class CKT_Beam_RC;
class CKT_DrawBeams;
class CVORN_RebarUse;
template <class T>
class CVORN_Objects;

namespace beam_quantity {

// The rebar use of the drawing's drawn bars for the take-off: for every
// span, its main-bar pieces (through bars and cut-off pieces, joined over
// shared supports, anchored at the outer and stepped ends), its stirrups of
// form hoop_type (0 closed hoops, 1 U stirrup and tie, 2 U stirrup and
// double tie) and its side bars, stored under the span's model beam on the
// start story (null where there is none); a list already stored under that
// beam is replaced. Nothing without a span's bars ready. Short spans whose
// middle bars fall below both ends take the smaller end count into the
// drawing itself (the bars run through).
void material_calculate(CKT_DrawBeams& drawing, long hoop_type,
                        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>>& result);

}  // namespace beam_quantity
