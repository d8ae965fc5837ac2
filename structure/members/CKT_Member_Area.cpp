#include "CKT_Member_Area.h"

IMPLEMENT_SERIAL(CKT_Member_Area, CKT_Member, 0)
