#pragma once
// The base of the model commands: picks and edits records of the model.
#include "CCmd.h"

class CCmd3 : public CCmd {
    DECLARE_DYNAMIC(CCmd3)
};
