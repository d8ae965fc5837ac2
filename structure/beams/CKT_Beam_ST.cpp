#include "CKT_Beam_ST.h"

IMPLEMENT_SERIAL(CKT_Beam_ST, CKT_Beam, 0)
