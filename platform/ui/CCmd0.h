#pragma once
// A command that works on its own, without a pick or a file.
#include "CCmd.h"

class CCmd0 : public CCmd {
    DECLARE_DYNAMIC(CCmd0)
};
