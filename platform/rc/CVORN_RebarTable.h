#pragma once
// A table of reinforcing-bar sizes: its name (the standard it follows) and
// its bars in order of size. A bar size is known to the model by its id, its
// position in the active table counted from 0; files name it by the bar's
// name ("#4").
//
// Per bar: name, nominal diameter (cm), nominal area (cm²), unit weight
// (kgf/m) and the symbol drawings give its section (section_shape: 0 a filled
// disc, 1 a circle, 2 a circle with a cross, 3 a circle with a dot; -1 none,
// the drawings then draw the table owner's substitute).
#include <map>
#include <vector>

#include "CString.h"

struct CVORN_Rebar {
    CString name;
    double diameter = 0.0;
    double area = 0.0;
    double weight = 0.0;
    long section_shape = -1;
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
    const CVORN_Rebar* get_rebar(long id) const { return get_bar(id); }
    // The names of a bar: text1 its name in the table ("#8"); text2, mode 1,
    // its metric name: "D" and its diameter in whole millimetres ("D25"),
    // other modes the table's name. 0 and both empty for an id the table
    // does not hold, else 1.
    int id_2_name3_by_mode(long mode, long id, CString& text1, CString& text2) const;

    // The sizes of counts (size id -> bar count; sizes with no bars left
    // out) in the order mode gives: 0 largest first, 1 smallest first, 2 most
    // bars first (ties: larger first). Ids the table does not hold go last,
    // in id order. Answers the number of sizes.
    long sort_rebars(long mode, const std::map<long, long>& counts, std::vector<long>& sizes) const;
    // Total area (cm²) of the counted bars; sizes the table does not hold and
    // negative counts add nothing.
    double inq_rebars_area(const std::map<long, long>& counts) const;

private:
    CString mo_Name;
    std::vector<CVORN_Rebar> mo_Bars;
};
