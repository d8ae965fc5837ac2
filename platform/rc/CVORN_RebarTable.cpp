/*
 * Looks up bars by position or exact name, orders and totals a map of counted sizes, and writes
 * display names. get_bar holds the one range check; sorting, area totals and naming go through it,
 * so ids the table lacks may be passed to them. After construction the methods only read the
 * table.
 */
#include "CVORN_RebarTable.h"

#include <algorithm>
#include <utility>

CVORN_RebarTable::CVORN_RebarTable(const char* name, std::vector<CVORN_Rebar> bars)
    : mo_Name(name), mo_Bars(std::move(bars)) {}

const CVORN_Rebar* CVORN_RebarTable::get_bar(long id) const {
    if (id < 0 || id >= get_count()) return nullptr;
    return &mo_Bars[static_cast<size_t>(id)];
}

long CVORN_RebarTable::find_id(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < mo_Bars.size(); ++i)
        if (mo_Bars[i].name == name) return static_cast<long>(i);
    return -1;
}

long CVORN_RebarTable::sort_rebars(long mode, const std::map<long, long>& counts, std::vector<long>& sizes) const {
    sizes.clear();
    for (const auto& [id, n] : counts)
        if (n > 0) sizes.push_back(id);
    const auto known = [this](long id) { return get_bar(id) != nullptr; };
    // Dereferences without a check, so the comparator must settle unknown ids first, as its two
    // opening tests do.
    const auto diameter = [this](long id) { return get_bar(id)->diameter; };
    std::stable_sort(sizes.begin(), sizes.end(), [&](long a, long b) {
        if (known(a) != known(b)) return known(a);
        if (!known(a)) return a < b;
        // counts.at cannot throw, as sizes was filled from the keys of counts. Equal counts fall
        // through to the diameter.
        if (mode == 2 && counts.at(a) != counts.at(b)) return counts.at(a) > counts.at(b);
        if (diameter(a) != diameter(b)) return mode == 1 ? diameter(a) < diameter(b) : diameter(a) > diameter(b);
        return mode == 1 ? a < b : a > b;
    });
    return static_cast<long>(sizes.size());
}

double CVORN_RebarTable::inq_rebars_area(const std::map<long, long>& counts) const {
    double area = 0.0;
    for (const auto& [id, n] : counts)
        if (const CVORN_Rebar* bar = get_bar(id); bar && n > 0) area += static_cast<double>(n) * bar->area;
    return area;
}

int CVORN_RebarTable::id_2_name3_by_mode(long mode, long id, CString& text1, CString& text2) const {
    text1.Empty();
    text2.Empty();
    const CVORN_Rebar* bar = get_bar(id);
    if (!bar) return 0;
    text1 = bar->name;
    // 1.27 cm becomes 12.7 and is rounded to "D13".
    if (mode == 1)
        text2.Format("D%.0f", bar->diameter * 10.0);
    else
        text2 = bar->name;
    return 1;
}
