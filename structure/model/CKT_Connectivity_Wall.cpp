/*
 * Gives the wall's point record its MFC run-time class, schema 0.
 */
#include "CKT_Connectivity_Wall.h"

IMPLEMENT_SERIAL(CKT_Connectivity_Wall, CKT_Connectivity, 0)
