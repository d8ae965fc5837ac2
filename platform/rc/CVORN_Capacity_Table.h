#pragma once
// A column capacity table: a named column schedule entry whose capacity
// surface the column design builds. Here it carries its name and the steel
// ratio of the main bars at the column end.
#include "CString.h"

class CVORN_Capacity_Table {
public:
    CVORN_Capacity_Table() = default;
    virtual ~CVORN_Capacity_Table() = default;

    const CString& get_name() const { return mo_Name; }
    void set_name(const char* name) { mo_Name = name; }
    // Steel ratio of the main bars at the column end (As / Ag).
    double inq_end_ratio() const { return md_End_Ratio; }
    void set_end_ratio(double ratio) { md_End_Ratio = ratio; }

private:
    CString mo_Name;
    double md_End_Ratio = 0.0;
};
