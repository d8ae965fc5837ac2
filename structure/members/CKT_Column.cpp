#include "CKT_Column.h"

IMPLEMENT_SERIAL(CKT_Column, CKT_Member_Line, 0)

CString CKT_Column::mo_DisplayName_Format_Floor = "%floor%,";
