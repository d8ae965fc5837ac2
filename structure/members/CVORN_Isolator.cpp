#include "CVORN_Isolator.h"

IMPLEMENT_SERIAL(CVORN_Isolator, CKT_Structure, 0)
