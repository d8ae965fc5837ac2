#pragma once
// Stirrup zones of one beam span in the elevation drawing: how many
// stirrups each zone holds, how long each zone is and where the zones lie,
// measured from the span's left face (cm).
//
// The first stirrup stands a from the left face, the last b from the right
// face. A zone of stirrups from its first stirrup at x0 over a length Z at
// spacing s holds int((Z - x0) / s + 1.95) stirrups: the stirrups at x0,
// x0 + s, ... up to the first one at or past the zone's end, a stirrup short
// of the end by less than 5 % of a spacing counting as at the end. Zones
// that meet share no stirrup: a zone laid after its neighbour counts only
// the stirrups beyond the neighbour's last one. Zone lengths are whole
// centimetres.
//
// An empty stirrup (no bar, no set or a spacing of 0) gives its zone no
// stirrups; nothing here divides by its spacing.
#include "CVORN_Stirrup.h"

namespace vorn::stirrup_zones {

// Stirrups in a zone from its first stirrup over the length `run` (last
// position less first) at spacing s: int(run / s + 1.95), 0 for an empty
// stirrup or a negative count.
long zone_count(double run, const CVORN_Stirrup& s);

// The text of a zone: with show_count the zone's stirrup count and
// set_number (the drawing parameters' "x" or nothing), then the stirrup
// (inq_text_scale with connecting and scale). A stirrup of more than one
// hoop writes its hoops "2-#4@14": a count then always stands apart from
// them by set_number, or by "x" when that is empty ("14x2-#4@14", never
// "142-#4@14" for 14 sets of 2-#4@14).
CString zone_text(long count, bool show_count, const char* set_number, const char* connecting,
                  const CVORN_Stirrup& s, double scale);

}  // namespace vorn::stirrup_zones

// Three zones: the two end zones of length end_length (taken as end_zone of
// beam_end_zone.h does: whole centimetres, at most half the clear length Ln;
// cal_stirrup_EndLen's lengths already are) with the left and right stirrup
// and the middle zone with what remains. counts: stirrups per zone (the
// middle ones between the last stirrups of the end zones, spaced no wider
// than the middle stirrup's spacing); lengths: the three zone lengths; p:
// the first stirrup (a), the end of the left zone, the start of the right
// zone, the last stirrup (Ln - b), from the left face. 1; 0 when Ln is not
// above 0 (everything 0).
int cal_stirrup_LMR(double a, double b, double end_length, double depth, double Ln, const CVORN_Stirrup& left,
                    const CVORN_Stirrup& middle, const CVORN_Stirrup& right, long counts[3], double lengths[3],
                    double p[4]);

// Two zones meeting at `length` from the left face (whole centimetres, kept
// within the clear length): the left zone with the left stirrup, the right
// zone with the right stirrup; counts and lengths at index 0 and 2 (index 1
// is 0); p as cal_stirrup_LMR with p[1] = p[2] the meeting point. from_left
// tells which end the wall starts at (1 left, 0 right); the layout is the
// same either way. 1; 0 when Ln is not above 0.
int cal_stirrup_LR(double a, double b, int from_left, double depth, double Ln, double length,
                   const CVORN_Stirrup& left, const CVORN_Stirrup& middle, const CVORN_Stirrup& right, long counts[3],
                   double lengths[3], double p[4]);
