#include "CKT_Joint.h"

IMPLEMENT_SERIAL(CKT_Joint, CKT_Point3d, 0)
