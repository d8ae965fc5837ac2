#include "CKT_Wall.h"

IMPLEMENT_SERIAL(CKT_Wall, CKT_Member_Area, 0)
