/*
 * Gives CCmd3File runtime type information, with CCmd3 as its base.
 */
#include "CCmd3File.h"

IMPLEMENT_DYNAMIC(CCmd3File, CCmd3)
