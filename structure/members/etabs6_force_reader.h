#pragma once
// The shape the beam and column readings of the ETABS 6 force output share:
// the member's block, its stations, the unit scales and the loop over the
// file's load cases; the member reads the station lines of one case itself.
#include <cstddef>
#include <functional>

#include "CString.h"

class CKT_Member_Line;
class CStdioFile;

namespace vorn::forces {

// Stops the read: the station word and what is wrong with its line (see
// etabs6_fail). 0.
using Etabs6Fail = std::function<int(const char* word, const char* what)>;

// Reads the member's forces of force file `file` from its block of the ETABS
// 6 force output. A member without stations lays them down with
// lay_stations (0 from it ends the read with 0); one with other than
// `stations` stations is refused. The first file clears the member's forces.
// Each load case of the file is then handed to read_case with its basic
// load (-1 for a case of no basic load, whose lines are still to be passed)
// and the building's length and force scales; a case of a basic load the
// file lacks fails at first_word. loads is the file's basic-load count when
// every case is read. 1, or 0 with the reason appended to message.
int read_etabs6(CKT_Member_Line& member, long file, long& loads, CString& message, size_t stations,
                const char* first_word, const std::function<int()>& lay_stations,
                const std::function<int(long basic, CStdioFile& text, double length, double force,
                                        const Etabs6Fail& fail)>& read_case);

}  // namespace vorn::forces
