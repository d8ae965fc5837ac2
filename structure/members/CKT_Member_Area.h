#pragma once
// The base of the area members (walls). Its shell section and outline come
// with the member work.
#include "CKT_Member.h"

class CKT_Member_Area : public CKT_Member {
    DECLARE_SERIAL(CKT_Member_Area)

public:
    CKT_Member_Area() = default;
    ~CKT_Member_Area() override = default;
};
