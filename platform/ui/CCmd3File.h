#pragma once
// A model command that reads or writes a file.
#include "CCmd3.h"

class CCmd3File : public CCmd3 {
    DECLARE_DYNAMIC(CCmd3File)
};
