#pragma once
// A reinforced-concrete column. Its design comes with the column work.
#include "CKT_Column.h"

class CKT_Column_RC : public CKT_Column {
    DECLARE_SERIAL(CKT_Column_RC)

public:
    CKT_Column_RC() = default;
    ~CKT_Column_RC() override = default;
};
