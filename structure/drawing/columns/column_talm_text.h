#pragma once
// Small helpers shared by the column drawing records of the text file
// (rectangular and circular): hoop texts that always make one field, and
// numbers read strictly with the line named when they are not numbers.
#include <vector>

#include "CString.h"
#include "CVORN_Stirrup.h"

class CKT_Model;
class CKT_Floor;
class CVORN_Ctl_CStdioFile;

namespace column_talm {

// The hoop's text ("2-#4@10"); "-" for an empty hoop, so that a hoop line
// keeps its four fields.
CString hoop_text(const CVORN_Stirrup& hoop);
// Reads a hoop text of a record: "-" (or "0") is an empty hoop; anything
// that is not a hoop text throws "<what>: <text>" naming the line.
CVORN_Stirrup hoop_read(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what);
// A simple table line's hoops: one size for the three zones (that of the
// first zone with a hoop; "-" when no zone has one) and each zone's spacing,
// 0 for a zone without a hoop, so that every zone reads back as written.
CString simple_hoop_size(const CVORN_Stirrup hoops[3]);
// Reads them back from fields[at] (the size) and the three spacings after
// it: a spacing above 0 is a hoop of that size, 0 (or the size "-") none; a
// spacing that is not a number or is negative, or a size that makes no hoop,
// is refused naming the field and the line.
void simple_hoops_read(CVORN_Ctl_CStdioFile& file, const std::vector<CString>& fields, size_t at, const char* what,
                       CVORN_Stirrup hoops[3]);
// The field as a number, else a text naming the record, the field's
// position (from 1) and the line.
double number(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field);
long whole(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field);
// A count that is the only field of its line, not negative, else error
// thrown. Each of the items counted takes `least` bytes of the file at
// least: a count the bytes left cannot hold is refused before anything is
// made for it, naming the line.
long count(CVORN_Ctl_CStdioFile& file, const char* error, size_t least);
// A section's size (cm): a number from 0 to kMaxSize, else a text naming
// the record, the field and the line. No column is 100 m across; a size of
// 1e308 would overflow every drawing of it.
constexpr double kMaxSize = 10000.0;
double size(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field);
// A table's offset on its sheet: a number within +-kMaxOffset.
constexpr double kMaxOffset = 1.0e7;
double offset(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field);
// The column floor group named by its stories ("3F~1F", by_names non-zero
// first) or its table label: its first story and its number of stories;
// null and 0 when there is none.
void floor_group_run(CKT_Model* building, const CString& label, int by_names, CKT_Floor*& start, short& count);
// A name or label as one field: in double quotes when it is empty or holds
// a blank, comma or tab.
CString field(const CString& name);
// The label at row, "" past the list.
CString row_name(const std::vector<CString>& names, long row);
// Writes text to the bound file.
void write(CVORN_Ctl_CStdioFile& file, const CString& text);

}  // namespace column_talm
