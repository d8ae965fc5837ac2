#pragma once
// An inclined line member of one story. Its frame, design and labels come
// with the brace work.
#include "CKT_Member_Line.h"

class CKT_Brace : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Brace)

public:
    CKT_Brace() = default;
    ~CKT_Brace() override = default;
};
