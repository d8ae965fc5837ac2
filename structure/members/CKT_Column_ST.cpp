#include "CKT_Column_ST.h"

IMPLEMENT_SERIAL(CKT_Column_ST, CKT_Column, 0)
