#pragma once
// The span table of a beam sheet as plain lists: the names and drawn spans
// of the sheet's drawings, their boxes on the sheet and their frames in, the
// lines of the summary text out. CKT_DrawSheet_Beam gathers what its drawings
// say and lets these functions lay it out; the tests feed them directly.
//
// Widths are counted in display columns: a character outside ASCII (a
// Chinese floor or span name) takes two, as it does in the CAD font the
// summary is drawn with, so the columns of the table stay aligned.
#include <map>
#include <vector>

#include "CString.h"
#include "MKT_RangeUV.h"

namespace span_table {

// One line of the table before it is laid out: a name and its spans.
struct Entry {
    CString name;
    std::vector<CString> spans;
};

// What the table needs of one drawing of the sheet.
struct Drawing {
    CString name;                  // floor-group text of the drawing
    std::vector<CString> spans;    // the drawing names of its spans, in order
    bool from_model = false;       // every span stands for a model beam
    long group_index = -1;         // its floor group among the building's beam floor groups
    MKT_RangeUV box;               // its extent on the sheet
    const void* frame = nullptr;   // its frame line (null: none)
};

// A row of drawings on the sheet: the union of their boxes and the indexes
// of the drawings (into the list the row was made from).
struct Group {
    MKT_RangeUV box;
    std::vector<size_t> members;
};

// Display columns of a text (ASCII one each, any other character two).
long display_width(const char* text);

// By name: entries in key order, spans cut into lines of per_line.
void layout_alphabetical(const std::map<long, Entry>& entries, long per_line, const char* separator,
                         std::vector<CString>& lines);
// The keyed entries of the drawings: the model's drawings under their floor
// group's index (one entry per group, spans appended), the others after all
// floor groups (from floor_groups on), in the order of their names.
void entries_alphabetical(const std::vector<Drawing>& drawings, long floor_groups, std::map<long, Entry>& out);

// Rows by location: drawings overlapping in y share a row; rows from the
// top down, drawings in a row by the right edge of their box.
void rows_by_location(const std::vector<MKT_RangeUV>& boxes, std::vector<Group>& rows);
// By location: one line per entry (one per drawing, or the drawings of a
// row that share a name together), no wrapping. lines is cleared first.
void layout_location(const std::vector<Drawing>& drawings, int one_per_line, const char* separator,
                     std::vector<CString>& lines);
// Drawings grouped by frame, groups in reading order.
void groups_by_frame(const std::vector<Drawing>& drawings, std::vector<Group>& groups);

// The whole table of a sheet for a summary method (0 .. 5; any other leaves
// lines as they were).
void create(long method, const std::vector<Drawing>& drawings, long floor_groups, const char* separator,
            long per_line, std::vector<CString>& lines);

}  // namespace span_table
