#pragma once
// The design lines of the ETABS 7 and 8 text design output, as the beam and
// column rebar records read them. Columns counted from 0 on each line:
//   0-12    story (first line of a member's block only)
//   13-24   member (first line only)
//   35-46   station, in the program's length unit
//   49-60   first value, 61-68 the combination that governs it
//   69-80   second value, 81-88 its combination
//   89-100  third value, 101-108 its combination
// A value that is a number counts as designed; any other text (ETABS prints
// "N/C", "O/S" and the like) as a section the program could not design.
// A line whose station field is empty ends the block.
#include <vector>

#include "CString.h"

class CStdioFile;
class CKT_ForceFile;
class CVORN_ForceID;

namespace vorn::design_output {

struct Field {
    double value = 0.0;  // 0 when not designed
    bool designed = false;
    CString combination;
};

struct Line {
    double station = 0.0;
    Field fields[3];
};

// Reads the `stations` lines of a member's block from the file's current
// position. Throws a text naming the file, the line and what was expected
// when the block holds fewer lines or a station is no number.
void read_block(CStdioFile& file, long stations, std::vector<Line>& out);

// The stations of the block at the file's current position (up to the first
// line with an empty station field or the end of the file), times `length`.
// Throws as read_block for a station that is no number.
void read_stations(CStdioFile& file, double length, std::vector<double>& out);

// The governing combination of a value, by name, at station: kind 1 with the
// combination's index in the force file, or kind 3 (index -1) for a name the
// force file does not know; the name is not added to the force file.
void governing(CVORN_ForceID& id, const CKT_ForceFile& force_file, long file, const CString& name, long station);

// ---- the CONKER design output of ETABS 6 ----------------------------------------------------
// A design line there holds three values, each with the number (from 1) of
// the combination that governs it: combination numbers in columns 34-35,
// 44-45 and 54-55, values in columns 58-63, 65-70 and 72-77. A value
// holding "C", "H", "K" or "#" (CONKER's "CHK#") is a failed design.

// The next line of a member's block; false at the end of the file or on a
// blank line (the block is short).
bool conker_line(CStdioFile& file, CString& line, unsigned long long& pos);

struct ConkerValue {
    bool failed = false;
    double value = 0.0;       // 0 when failed
    long combination = -1;    // index from 0; -1 when failed
};
// Value `item` (0, 1, 2) of the line read at pos, divided by `divisor`.
// Throws a text naming the file, the line, `who` and `what` for a value
// that is no number or a combination number outside 1..combinations.
ConkerValue conker_value(CStdioFile& file, unsigned long long pos, const CString& line, int item, double divisor,
                         long combinations, const CString& who, const char* what);

}  // namespace vorn::design_output
