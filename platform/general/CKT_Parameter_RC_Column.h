#pragma once
// RC column design parameters of a story: the prefix code of its column
// names. Bar sizes and tie spacings come with the column design work.
#include "CKT_Parameter_RC.h"

class CKT_Parameter_RC_Column : public CKT_Parameter_RC {};
