#include "CKT_Shell_Section.h"

IMPLEMENT_SERIAL(CKT_Shell_Section, CRecord, 0)
