#include "CKT_Group_Beam.h"

IMPLEMENT_SERIAL(CKT_Group_Beam, CKT_Group, 0)
