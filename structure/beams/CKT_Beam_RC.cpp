#include "CKT_Beam_RC.h"

IMPLEMENT_SERIAL(CKT_Beam_RC, CKT_Beam, 0)
