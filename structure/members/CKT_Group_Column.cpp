#include "CKT_Group_Column.h"

IMPLEMENT_SERIAL(CKT_Group_Column, CKT_Group, 0)
