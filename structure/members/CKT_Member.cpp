#include "CKT_Member.h"

IMPLEMENT_SERIAL(CKT_Member, CKT_Structure, 0)
