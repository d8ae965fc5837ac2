#pragma once
// The walk of one RC beam through the moments of a time-history run: the
// first time point at which one of its ends yields and the point at which
// one fails, the moments of its two end stations against the ends' moment
// capacities less their gravity moments.
//
// Units: the result table's rows come in its own units (Loc a length, M3 a
// moment of its force and length); `length` and `force` are the channel's
// unit scales that bring them to cm and kgf (a moment takes both). The end
// records are in cm and kgf·cm.
//
// Rows are matched to the ends by their Loc, not by where the database
// puts them: the k-th row at the I station and the k-th row at the J
// station are the two moments of point NP.Start + k. Rows at neither
// station are not the beam's ends and are passed over.
#include <string>
#include <vector>

#include "CString.h"

namespace vorn::time_history {

// One end of the beam as the walk sees it.
struct End {
    double loc = 0.0;     // station, cm from end I
    double mp_pos = 0.0;  // strength with the bottom bars in tension, kgf·cm
    double mp_neg = 0.0;  // strength with the top bars in tension, negated
    double m_dead = 0.0;  // gravity moments at the station, kgf·cm
    double m_live = 0.0;
};

// The four limits of one end: Y and F times (capacity − (MD + ML)).
struct Limits {
    double yield_pos = 0.0, yield_neg = 0.0, fail_pos = 0.0, fail_neg = 0.0;
};
Limits limits_of(const End& end, double yield_factor, double failure_factor);

// One row of the result table, in the table's own units.
struct Row {
    double loc = 0.0;
    double m3 = 0.0;
};

struct Walk {
    long np_start = 1;   // first and last point checked, inclusive
    long np_end = 1;
    long np = 0;         // the data set's point count: "never happened"
    double yield_factor = 1.0;
    double failure_factor = 1.0;
    double length = 1.0;  // table unit → cm
    double force = 1.0;   // table unit → kgf
};

struct Walk_Result {
    long yield = 0;    // NP when the beam never yielded
    long failure = 0;  // NP when it never failed
    // The rows ran out before NP.End (and before a failure): the last point
    // walked whole, and the warning naming the beam.
    bool short_rows = false;
    long last_point = 0;
    std::string warning;
};

// Walks points np_start .. np_end over the rows (in database order) of the
// beam named `beam` (for the warning): the I-end moment of a point first,
// then its J-end moment; |M3| below 0.05 (I end) or 0.01 (J end), in the
// table's units, is passed over. A failure ends the walk; a yield is kept
// once for the whole beam.
Walk_Result walk(const std::string& beam, const End& i, const End& j, const std::vector<Row>& rows, const Walk& w);

// What the story and building runs hand to each beam's check: the names of
// the dead and live basic loads, the walk's range, factors and scales, and
// where the warnings of rows that ran out are collected (may be null).
struct Check_Values {
    CString dead;
    CString live;
    Walk walk;
    std::vector<CString>* warnings = nullptr;
};

}  // namespace vorn::time_history
