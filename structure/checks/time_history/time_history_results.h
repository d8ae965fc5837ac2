#pragma once
// The results database of a time-history run, as the time-history member
// check reads it: a table "Beam Forces" of the ETABS force database layout
// (Story, Beam, Load, Loc, M3, ...) holding one row per beam end and time
// point.
//
// The check asks, per beam, for the rows of its two end stations: rows of
// the story and beam (names compared as data, quoted) whose Loc lies within
// 0.01 of either end station, bounds excluded, in the order the database
// holds them. The walk then takes two rows per time point, I end first.
#include <vector>

#include "CString.h"

class CKT_AdoDataBase;

namespace vorn::time_history {

// The table the check reads.
constexpr const char* kBeamTable = "Beam Forces";

// One row of a beam end: station (the table's length unit) and moment M3.
struct EndMoment {
    double loc = 0.0;
    double m3 = 0.0;
};

// The head of a story's query, as the check builds it: "SELECT Story, Beam,
// Load, Loc, M3 FROM [<table>] WHERE ((Story=<story quoted>)".
CString story_query(const char* table, const CString& story);

// The rows of beam `beam` of story `story` within 0.01 of loc_i or loc_j
// (exclusive), in database order. 1 on success; 0 with the reason in error
// when the table is missing, a field is missing or no number, or the query
// fails. No row at all is a failure too: the check would walk nothing.
int beam_end_moments(CKT_AdoDataBase& db, const CString& story, const CString& beam, double loc_i, double loc_j,
                     std::vector<EndMoment>& out, CString& error);

}  // namespace vorn::time_history
