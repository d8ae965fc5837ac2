/*
 * Gives CCmd0 its runtime class, without creation by name.
 */
#include "CCmd0.h"

IMPLEMENT_DYNAMIC(CCmd0, CCmd)
