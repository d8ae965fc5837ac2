#pragma once
// The shape the beam and column readings of the ETABS 6 force output share:
// the member's block, its stations, the unit scales and the loop over the
// file's load cases; the member reads the station lines of one case itself.
#include <cstddef>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CKT_Member_Line;
class CStdioFile;

namespace vorn::forces {

// Stops the read: the station word and what is wrong with its line (see
// etabs6_fail). 0.
using Etabs6Fail = std::function<int(const char* word, const char* what)>;
// Finds the line of a station of the load case in hand, within the member's
// block: fields set to the fields after the station word, 1; otherwise the
// read stops (Etabs6Fail), 0. The case's first station is the line
// "<member> CASE <n> <word> ..." of this member and case; every other
// station is the next line that begins with a station word, and it must be
// `word`. A line that begins another case, another member or another story
// comes before it, or the file ends: refused, so that a damaged station
// word never makes the later cases read another case's lines.
using Etabs6Station = std::function<int(const char* word, bool first, std::vector<CString>& fields)>;

// Reads the member's forces of force file `file` from its block of the ETABS
// 6 force output. A member without stations lays them down with
// lay_stations (0 from it ends the read with 0); one with other than
// `stations` stations is refused. The first file clears the member's forces.
// Each load case of the file is then handed to read_case with its basic
// load (-1 for a case of no basic load, whose lines are still to be passed)
// and the building's length and force scales; a case of a basic load the
// file lacks fails at first_word. A value that is not finite once scaled
// fails (check_value). loads is the file's basic-load count when every case
// is read. 1, or 0 with the reason appended to message.
int read_etabs6(CKT_Member_Line& member, long file, long& loads, CString& message, size_t stations,
                const char* first_word, const std::function<int()>& lay_stations,
                const std::function<int(long basic, const Etabs6Station& station, double length, double force,
                                        const Etabs6Fail& fail)>& read_case);

}  // namespace vorn::forces
