#include "CKT_Column_RC.h"

IMPLEMENT_SERIAL(CKT_Column_RC, CKT_Column, 0)
