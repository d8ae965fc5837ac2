/*
 * Gives the column's point record its MFC run-time class, schema 0.
 */
#include "CKT_Connectivity_Column.h"

IMPLEMENT_SERIAL(CKT_Connectivity_Column, CKT_Connectivity, 0)
