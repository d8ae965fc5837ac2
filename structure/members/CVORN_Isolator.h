#pragma once
// A seismic isolator kept in a story's isolator list. Its joints and sizes
// come with the isolator work.
#include "CKT_Member_Line.h"
#include "CKT_Structure.h"

class CVORN_Isolator : public CKT_Structure {
    DECLARE_SERIAL(CVORN_Isolator)

public:
    CVORN_Isolator() = default;
    ~CVORN_Isolator() override = default;

    // The isolator kind of member and its name.
    ENUM_MEMBER get_type() const { return MEMBER_ISOLATOR; }
    CString get_type_name() override { return "isolator"; }
};
