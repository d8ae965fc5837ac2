#include "CKT_WorkingPlaneCtl.h"

IMPLEMENT_SERIAL(CKT_WorkingPlaneCtl, CRecord, 0)
