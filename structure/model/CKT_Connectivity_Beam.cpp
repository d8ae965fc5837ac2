/*
 * Gives the beam's point record its MFC run-time class, schema 0.
 */
#include "CKT_Connectivity_Beam.h"

IMPLEMENT_SERIAL(CKT_Connectivity_Beam, CKT_Connectivity, 0)
