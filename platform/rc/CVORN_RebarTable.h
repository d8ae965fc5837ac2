#pragma once
// A table of reinforcing-bar sizes: its name (the standard it follows) and
// its bars in order of size. A bar size is known to the model by its id, its
// position in the active table counted from 0; files name it by the bar's
// name ("#4").
//
// Per bar: name, nominal diameter (cm), nominal area (cm²) and unit weight
// (kgf/m).
#include <vector>

#include "CString.h"

struct CVORN_Rebar {
    CString name;
    double diameter = 0.0;
    double area = 0.0;
    double weight = 0.0;
};

class CVORN_RebarTable {
public:
    CVORN_RebarTable(const char* name, std::vector<CVORN_Rebar> bars);

    const CString& get_name() const { return mo_Name; }
    long get_count() const { return static_cast<long>(mo_Bars.size()); }
    // Bar id, null outside 0 .. get_count() - 1.
    const CVORN_Rebar* get_bar(long id) const;
    // The id of the bar of exactly that name, -1 when the table has none.
    long find_id(const char* name) const;

private:
    CString mo_Name;
    std::vector<CVORN_Rebar> mo_Bars;
};
