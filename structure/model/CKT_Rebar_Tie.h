#pragma once
// A tie between two bar bundles of a column section: the first bundle's
// number, the second bundle's number and the side the tie hooks on (-1 or
// 1). Made by the column drawings that lay out the ties (the exchange
// text's cross ties).
#include <cstdint>

class CKT_Rebar_Tie {
public:
    CKT_Rebar_Tie(long bundle1, long bundle2, long sign)
        : ml_Bundle1(static_cast<int32_t>(bundle1)), ml_Bundle2(static_cast<int32_t>(bundle2)),
          ml_Sign(static_cast<int32_t>(sign)) {}
    CKT_Rebar_Tie(const CKT_Rebar_Tie&) = default;
    CKT_Rebar_Tie& operator=(const CKT_Rebar_Tie&) = default;

    int32_t ml_Bundle1;
    int32_t ml_Bundle2;
    int32_t ml_Sign;
};
