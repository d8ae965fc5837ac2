// The drawing's primitives as DXF entities (the writer's side).
#include "CKT_Draw.h"

int CKT_Draw::create_ACAD_entities(CDxfOut&, double*, int, CMatrix*) { return 0; }
