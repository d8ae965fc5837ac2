#pragma once
// The base of every structural member of a story. Its joints, solid model
// and frame queries come with the member work; here it is the record a
// story's lists hold.
#include "CKT_Structure.h"

class CKT_Member : public CKT_Structure {
    DECLARE_SERIAL(CKT_Member)

public:
    CKT_Member() = default;
    ~CKT_Member() override = default;
};
