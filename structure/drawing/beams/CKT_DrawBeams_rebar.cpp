#include "CKT_DrawBeams.h"

// The bar layout of the continuous elevation.
void CKT_DrawBeams::drawing_rebar_Taiwan() {}
