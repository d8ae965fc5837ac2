#include "CKT_DrawBeams.h"

IMPLEMENT_SERIAL(CKT_DrawBeams, CKT_Structure, 0)

int CKT_DrawBeams::init_data(double, double, CKT_Floor*, long, std::vector<CKT_Beam_RC*>&) { return 0; }

int CKT_DrawBeams::init_data(double, double, CKT_Floor*, long, const char*) { return 0; }
