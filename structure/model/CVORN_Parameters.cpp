/*
 * Supplies the run-time class support that lets objects be created dynamically.
 */
#include "CVORN_Parameters.h"

IMPLEMENT_DYNCREATE(CVORN_Parameters, CObject)
