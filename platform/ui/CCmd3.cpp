/*
 * Links CCmd3 to CCmd in the runtime class chain.
 */
#include "CCmd3.h"

IMPLEMENT_DYNAMIC(CCmd3, CCmd)
