#include "CKT_DrawCtl_Beam.h"

IMPLEMENT_SERIAL(CKT_DrawCtl_Beam, CKT_Structure, 0)

CKT_DrawCtl_Beam::CKT_DrawCtl_Beam() { set_name("梁配筋圖"); }
