#pragma once
// The design code in force, one for the process: its name is printed at the
// head of the design reports. The code this program designs by is
// 土木401-100, which follows ACI 318-11 in kgf and cm.
#include "CString.h"

class CVORN_Code {
public:
    static CVORN_Code* get();

    const CString& get_name() const { return mo_Name; }
    void set_name(const char* name) { mo_Name = name; }

private:
    CVORN_Code() = default;

    CString mo_Name = "土木401-100";
};
