#pragma once
// The tables of the ETABS 7/8 family's force database as the readers query
// them, built in memory (no tool here writes Access files): one place, so
// that a real analysis database can replace them later.
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"

namespace forces_test {

// Force value t (1 P, 2 V2, 3 V3, 4 T, 5 M2, 6 M3) of member m, load k at
// station j: every field of every row distinct, so that a value read from
// the wrong column, row or station shows.
inline double table_value(int m, long k, long j, int t) { return m * 1000 + (k + 1) * 100 + (j + 1) * 10 + t; }

// Fields of "Beam Forces" / "Column Forces" / "Brace Forces" (ETABS 8 names).
inline std::vector<CString> force_fields(const char* member_field) {
    return {"Story", member_field, "Load", "Loc", "P", "V2", "V3", "T", "M2", "M3"};
}

// A row of member m's load (index k when a basic load, for its values) at
// the station (m, as the database holds it) with index j.
inline std::vector<CString> force_row(const char* story, const char* member, int m, const char* load, long k,
                                      const char* station, long j) {
    std::vector<CString> r{story, member, load, station};
    for (int t = 1; t <= 6; ++t) r.emplace_back(std::to_string(table_value(m, k, j, t)));
    return r;
}

}  // namespace forces_test

namespace forces_test {

// Fields of the beam summary table of an ETABS 9 rebar database ("Concrete
// Design 2 - Beam Summary Data"); ETABS 2013 names the beam "Label" and the
// station "Station" ("Concrete Beam Summary").
inline std::vector<CString> beam_summary_fields(bool etabs2013) {
    return {"Story",      etabs2013 ? "Label" : "BayID", etabs2013 ? "Station" : "StnLoc", "AsTopCombo", "AsTop",
            "AsBotCombo", "AsBot",  "VCombo", "VRebar", "TLngRebar", "TTrnCombo", "TTrnRebar"};
}

// A summary row: station (m), then the combinations and values in the
// order of the fields.
inline std::vector<CString> beam_summary_row(const char* story, const char* beam, const char* station,
                                             const char* top_combo, double top, const char* bottom_combo,
                                             double bottom, const char* v_combo, double v, double t_long,
                                             const char* t_combo, double t) {
    auto text = [](double x) { return CString(std::to_string(x)); };
    return {story, beam, station, top_combo, text(top), bottom_combo, text(bottom), v_combo, text(v), text(t_long),
            t_combo, text(t)};
}

}  // namespace forces_test

namespace forces_test {

// Fields of the column summary table (ETABS 9 "Concrete Design 1 - Column
// Summary Data"; ETABS 2013 "Concrete Column Summary" with Label and
// Station).
inline std::vector<CString> column_summary_fields(bool etabs2013) {
    return {"Story",   etabs2013 ? "Label" : "ColLine", etabs2013 ? "Station" : "StnLoc", "PMMCombo", "PMMArea",
            "VMajCombo", "AVMajor", "VMinCombo", "AVMinor"};
}

}  // namespace forces_test
