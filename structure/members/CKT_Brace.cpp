#include "CKT_Brace.h"

IMPLEMENT_SERIAL(CKT_Brace, CKT_Member_Line, 0)
