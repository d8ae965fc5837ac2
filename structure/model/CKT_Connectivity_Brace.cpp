/*
 * Gives the brace's point record its MFC run-time class, schema 0.
 */
#include "CKT_Connectivity_Brace.h"

IMPLEMENT_SERIAL(CKT_Connectivity_Brace, CKT_Connectivity, 0)
