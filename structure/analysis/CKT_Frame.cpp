#include "CKT_Frame.h"

IMPLEMENT_SERIAL(CKT_Frame, CKT_Structure, 0)
