#pragma once
// The base of a story's RC design parameter records: the prefix code
// ("PREV") that the names of the story's members of that kind begin with,
// also the label of the story in floor-group names and column tables.
//
// Bar sizes in the derived records are bar ids: positions in the active
// rebar table (#3 is 0, #4 is 1 ... in the CNS 560 table).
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

    bool operator==(const CKT_Parameter_RC&) const = default;

    // Bar ids of the CNS 560 table that the defaults name.
    enum : long { BAR_3 = 0, BAR_4 = 1, BAR_5 = 2, BAR_6 = 3, BAR_7 = 4, BAR_8 = 5 };

protected:
    CKT_Parameter_RC() = default;
    CKT_Parameter_RC(const CKT_Parameter_RC&) = default;
    CKT_Parameter_RC& operator=(const CKT_Parameter_RC&) = default;

private:
    CString mo_Prevfix;
};
