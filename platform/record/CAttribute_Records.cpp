/*
 * Registers the class for runtime creation and archiving under CAttribute.
 */
#include "CAttribute_Records.h"

IMPLEMENT_SERIAL(CAttribute_Records, CAttribute, 0)
