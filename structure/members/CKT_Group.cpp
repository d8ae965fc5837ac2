#include "CKT_Group.h"

IMPLEMENT_SERIAL(CKT_Group, CKT_Structure, 0)
