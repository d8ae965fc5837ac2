#pragma once
// The base of a story's RC design parameter records: the prefix code
// ("PREV") that the names of the story's members of that kind begin with,
// also the label of the story in floor-group names and column tables.
//
// Stored form: the prefix code as a string.
#include "CString.h"

class CArchive;

class CKT_Parameter_RC {
public:
    virtual ~CKT_Parameter_RC() = default;

    const CString& get_prevfix() const { return mo_Prevfix; }
    void set_prevfix(const char* prefix) { mo_Prevfix = prefix; }

    virtual void Serialize(CArchive& ar);

private:
    CString mo_Prevfix;
};
