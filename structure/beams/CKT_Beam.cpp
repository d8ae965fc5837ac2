#include "CKT_Beam.h"

IMPLEMENT_SERIAL(CKT_Beam, CKT_Member_Line, 0)

CString CKT_Beam::mo_DisplayName_Format_Floor = "%floor%,";
