#pragma once
// A steel column.
#include "CKT_Column.h"

class CKT_Column_ST : public CKT_Column {
    DECLARE_SERIAL(CKT_Column_ST)

public:
    CKT_Column_ST() = default;
    ~CKT_Column_ST() override = default;
};
