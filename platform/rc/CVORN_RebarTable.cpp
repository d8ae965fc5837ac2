#include "CVORN_RebarTable.h"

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
